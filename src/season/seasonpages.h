#pragma once

#include "eveningpage.h"
#include "seasonfigures.h"
#include "seasonfile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pinrolla {

// The file name of a bowler's page: "season-bowler-007.html".
QString bowlerPageName(int number);

// The pages as text, before encoding; line breaks CR LF.
QString seasonPageText(const SeasonFile &file, const QList<const EveningPage *> &pages,
                       const SeasonFigures &figures);
QString bowlerPageText(const SeasonFile &file, const QList<const EveningPage *> &pages,
                       const SeasonFigures &figures, int standingsIndex);

struct SeasonPagesResult
{
    bool ok = false;
    QString folder;
    QStringList written; // paths in the order written, the season page last
    QString failedPath;  // on failure: the page that could not be written
    QString reason;
};

// Writes every bowler's page, then the season page, into `folder` in code page 932,
// each through the safe writer; stops at the first failure, so the season page never
// links to a page that was not written. A page file name that would replace an
// evening's page or a bowler's page, or that is not a plain file name, is refused before
// anything is written.
SeasonPagesResult writeSeasonPages(const QString &folder, const SeasonFile &file,
                                   const QList<const EveningPage *> &pages,
                                   const SeasonFigures &figures);

} // namespace pinrolla
