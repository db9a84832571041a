#pragma once

#include "text/linebreaks.h"

#include <QString>

// The sentences the windows say to the user: messages, questions and dialog captions.
// The libraries give reasons; these are what the windows put around them.
namespace pinrolla::texts {

// Main window
inline const QString NeedFileName = QStringLiteral(u"右下のｈｔｍｌファイル名を入れてください。");
inline const QString PageWritten = QStringLiteral(u"作成しました。");
inline const QString PageNotWritten = QStringLiteral(u"ファイルを作成できませんでした。");
inline const QString CopyFailed = QStringLiteral(u"クリップボードにコピーできませんでした。");
inline const QString FileBrowserFailed =
    QStringLiteral(u"ファイルブラウザを起動できませんでした。");

// A box whose text has a line too long to lay out is shown folded and read only.
inline const QString FoldedText = QStringLiteral(
    u"長すぎる行があるため、折り返して表示だけにしています。内容はそのまま保存・作成されます。");

// Work files and recovery
inline const QString SaveWorkCaption = QStringLiteral(u"ファイル保存");
inline const QString OpenWorkCaption = QStringLiteral(u"ファイル読込");
inline const QString WorkFileFilter = QStringLiteral(u"Pinrolla 作業ファイル (*.pinrolla)");
inline const QString AllFilesFilter = QStringLiteral(u"すべてのファイル (*)");
inline const QString WorkNotSaved = QStringLiteral(u"ファイルを保存できませんでした。");
inline const QString WorkNotRead = QStringLiteral(u"作業ファイルを読み込めませんでした。");
inline const QString RestoreQuestion =
    QStringLiteral(u"前回の作業内容が保存されていません。復元しますか？");
inline const QString DiscardQuestion =
    QStringLiteral(u"保存されていない作業があります。破棄して読み込みますか？");
inline const QString AutosaveFailed = QStringLiteral(u"作業内容を自動保存できませんでした。");
// Followed by CR LF and the files, one per line.
inline const QString OtherWorkSetAside =
    QStringLiteral(u"ほかにも保存されていない作業がありました。次のファイルに残してあります。"
                   u"「ファイル読込」で開けます。");

inline QString replaceQuestion(const QString &path)
{
    return QStringLiteral(u"%1 は既に存在します。置き換えますか？").arg(path);
}

// Base directory chooser
inline const QString DirectoryNotFound = QStringLiteral(u"指定したディレクトリが見つかりません。");
inline const QString DesktopNotFound = QStringLiteral(u"デスクトップフォルダが見つかりません。");

// About box
inline const QString OnlineQuestion = QStringLiteral(u"\nインターネットに接続していますか？\n");
inline const QString OnlineQuestionTitle = QStringLiteral(u"インターネット接続");

// A failure as the user reads it: what failed, CR LF, the path, CR LF, why.
inline QString failureMessage(const QString &message, const QString &path, const QString &reason)
{
    return message + CrLf + path + CrLf + reason;
}

// Season window
inline const QString SeasonWindowTitle = QStringLiteral(u"シーズン集計");
inline const QString SeasonPagesWritten = QStringLiteral(u"シーズンのページを作成しました。");
inline const QString SeasonPagesNotWritten =
    QStringLiteral(u"シーズンのページを作成できませんでした。");
inline const QString UnsavedSeasonQuestion =
    QStringLiteral(u"シーズンの変更が保存されていません。保存しますか？");
inline const QString SeasonNotSaved = QStringLiteral(u"シーズンファイルを保存できませんでした。");
inline const QString SeasonNotRead = QStringLiteral(u"シーズンファイルを読み込めませんでした。");
inline const QString CsvWritten = QStringLiteral(u"CSV ファイルを作成しました。");
inline const QString CsvNotWritten = QStringLiteral(u"CSV ファイルを作成できませんでした。");
// Followed by CR LF and a line per page: the path and why.
inline const QString PagesNotAdded = QStringLiteral(u"追加できなかったページがあります。");
inline const QString ReadingPages = QStringLiteral(u"ページを読み込んでいます…");
inline const QString OpenSeasonCaption = QStringLiteral(u"シーズンファイルを開く");
inline const QString SaveSeasonCaption = QStringLiteral(u"シーズンファイルを保存");
inline const QString AddPagesCaption = QStringLiteral(u"ページ追加");
inline const QString CsvCaption = QStringLiteral(u"CSV 出力");
inline const QString SeasonFileFilter =
    QStringLiteral(u"Pinrolla シーズンファイル (*.pinrolla-season)");
inline const QString PageFileFilter = QStringLiteral(u"html ファイル (*.html *.htm)");
inline const QString CsvFileFilter = QStringLiteral(u"CSV ファイル (*.csv)");

// The season's pages were written: the sentence, CR LF, the folder, CR LF, how many.
inline QString seasonPagesWritten(const QString &folder, qsizetype pages)
{
    return SeasonPagesWritten + CrLf + folder + CrLf + QStringLiteral(u"%1 ページ").arg(pages);
}

} // namespace pinrolla::texts
