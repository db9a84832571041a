#pragma once

#include <QString>
#include <QTextStream>

namespace pinrolla {

inline const QString SeasonPagesWritten = QStringLiteral(u"シーズンのページを作成しました。");
inline const QString SeasonPagesFailed =
    QStringLiteral(u"シーズンのページを作成できませんでした。");
inline const QString SeasonFileNotOpened = QStringLiteral(u"シーズンファイルを開けませんでした。");
inline const QString EveningPageNotRead = QStringLiteral(u"ページを読めませんでした。");
inline const QString CsvWritten = QStringLiteral(u"CSV を出力しました。");
inline const QString CsvFailed = QStringLiteral(u"CSV を出力できませんでした。");

// pinrolla --season FILE [--csv OUT]: reads the season and its pages, writes the season's
// pages (and the CSV). Prints one line per file written and one per "確認" entry on `out`;
// on any failure the message, the path and the reason on `err`. Returns the exit code:
// 0, or 1 on failure.
int runSeasonCommand(const QString &seasonPath, const QString &csvPath, QTextStream &out,
                     QTextStream &err);

} // namespace pinrolla
