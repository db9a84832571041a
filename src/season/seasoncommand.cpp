/*
 * Runs the season from the command line. It opens the season file, reads every page, and stops at
 * the first evening whose page was not read. It then prints each 確認 entry, writes the season's
 * pages and, when a CSV path is given, writes the standings CSV. Each failure is reported once
 * through failure() on err and makes the function return 1; any lines already on out are flushed
 * before that message.
 */
#include "seasoncommand.h"

#include "season.h"

#include <QDir>
#include <QFileInfo>

namespace pinrolla {

namespace {

// Writes one line with the message, the path in the platform's separators and the reason, then
// flushes so the line is out before the program ends.
void failure(QTextStream &err, const QString &message, const QString &path, const QString &reason)
{
    err << message << ' ' << QDir::toNativeSeparators(path) << ": " << reason << '\n';
    err.flush();
}

} // namespace

int runSeasonCommand(const QString &seasonPath, const QString &csvPath, QTextStream &out,
                     QTextStream &err)
{
    Season season;
    const SeasonFile::ReadResult opened = season.open(seasonPath);
    if (opened.status != SeasonFile::Status::Read) {
        failure(err, SeasonFileNotOpened, seasonPath, opened.reason);
        return 1;
    }
    // The result is ignored: no progress callback is given, and each evening's state, checked
    // next, decides whether the command goes on.
    season.readPages();
    for (int i = 0; i < season.eveningCount(); ++i) {
        const EveningState state = season.eveningState(i);
        if (state.status != EveningState::Status::Read) {
            failure(err, EveningPageNotRead, season.eveningPath(i), state.reason);
            return 1;
        }
    }
    for (const CheckEntry &check : season.checks())
        out << QStringLiteral(u"確認: %1 %2 行目: %3")
                   .arg(check.page)
                   .arg(check.row)
                   .arg(check.text)
            << '\n';

    const SeasonPagesResult pages = season.writePages();
    for (const QString &path : pages.written)
        out << QStringLiteral(u"作成: ") << path << '\n';
    if (!pages.ok) {
        // Flushed before the error so the 作成 lines already printed are written out ahead of it.
        out.flush();
        failure(err, SeasonPagesFailed, pages.failedPath, pages.reason);
        return 1;
    }
    out << SeasonPagesWritten << ' ' << pages.folder
        << QStringLiteral(u"（%1 ページ）").arg(pages.written.size()) << '\n';

    if (!csvPath.isEmpty()) {
        const FileWriteResult csv = season.writeCsv(csvPath);
        if (!csv.ok) {
            out.flush();
            failure(err, CsvFailed, csvPath, csv.reason);
            return 1;
        }
        out << QStringLiteral(u"作成: ") << QDir::toNativeSeparators(csvPath) << '\n';
    }
    out.flush();
    return 0;
}

} // namespace pinrolla
