#pragma once

#include "files/safefile.h"
#include "page/pagesettings.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace pinrolla {

inline const QString SeasonFileSuffix = QStringLiteral("pinrolla-season");
inline const QString DefaultSeasonPageFile = QStringLiteral("season.html");
inline const QString NotASeasonFileReason =
    QStringLiteral(u"Pinrolla のシーズンファイルではありません。");
// Followed by the file's version number.
inline const QString NewerSeasonFileReason =
    QStringLiteral(u"新しい版の Pinrolla で保存されたシーズンファイルです。版: ");

// One evening of the season: its page, relative to the season file's folder with "/"
// as separator on every system.
struct SeasonEvening
{
    QString page;
    QDate date;
    QString label; // empty: the page's own title is shown

    bool operator==(const SeasonEvening &other) const = default;
};

struct HandicapRule
{
    static constexpr int HighestBasis = 300;
    static constexpr int HighestPercent = 100;

    bool enabled = false;
    int basis = 200;
    int percent = 80;
    int cap = 0; // 0: no cap

    bool operator==(const HandicapRule &other) const = default;
};

// A season file: UTF-8 JSON with exactly the fields below, kept beside the pages.
struct SeasonFile
{
    static constexpr int Version = 1;
    static constexpr int HighestAverage = 300;
    // Far beyond any season; a larger file is refused before it is read.
    static constexpr qint64 SizeLimit = qint64(16) * 1024 * 1024;

    QString title;
    QString pageFile = DefaultSeasonPageFile;
    QList<SeasonEvening> evenings;
    int minimumGames = 0;
    HandicapRule handicap;
    // Names as written on the pages; each group is one bowler, keyed by its first name.
    QList<QStringList> sameBowler;
    // Entering average by name as written on the pages.
    QMap<QString, int> enteringAverages;
    Background background = Background::White;
    QString backgroundImage = QStringLiteral("http://");
    QString backLink = QStringLiteral("http://");

    bool operator==(const SeasonFile &other) const = default;

    // A new season takes the page options of the main window as they are now.
    static SeasonFile withPageOptions(const PageSettings &page);
    // The look of the season's pages: the title, background and back link.
    PageSettings pageSettings() const;

    QByteArray toJson() const;

    enum class Status
    {
        Read,
        NotASeasonFile, // wrong format, a missing or mistyped field, a value out of range
        NewerVersion,
        Unreadable, // the file itself could not be read
    };
    struct ReadResult;
    static ReadResult fromJson(const QByteArray &bytes);
    static ReadResult load(const QString &path);
};

struct SeasonFile::ReadResult
{
    Status status = Status::NotASeasonFile;
    SeasonFile file; // only with Status::Read
    QString reason;  // why it was not read, naming the field where one is at fault
};

// `path`, with ".pinrolla-season" added unless its name already ends in it.
QString withSeasonFileSuffix(const QString &path);

// Writes `file` to `path` through the safe writer: an older file survives a failure.
FileWriteResult saveSeasonFile(const QString &path, const SeasonFile &file);

} // namespace pinrolla
