// A season read from its evenings' pages, computed and written as season pages: a year
// of 52 evenings with 60 games each against glibc's iconv decoding the same pages from
// CP932, run as a process; ten years against one; and a rule change with a year loaded
// against one frame of the window.
// Usage: bench_season [--samples N] [--keep FOLDER]

#include "season/season.h"
#include "page/pagewriter.h"
#include "work/session.h"

#include "benchutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

namespace {

// 52 evenings of 20 bowlers with 3 games each: 60 games an evening, 3,120 a year and 31,200 in ten
// years.
constexpr int EveningsAYear = 52;
constexpr int BowlersAnEvening = 20;
constexpr int GamesEach = 3;
constexpr double FrameMs = 16.0;

// Six family names by four given ones make 24 names joined by an ASCII space, built once on the
// first call.
const QStringList &bowlerNames()
{
    static const QStringList names = [] {
        const QStringList family{QStringLiteral(u"山田"), QStringLiteral(u"鈴木"),
                                 QStringLiteral(u"佐藤"), QStringLiteral(u"高橋"),
                                 QStringLiteral(u"田中"), QStringLiteral(u"伊藤")};
        const QStringList given{QStringLiteral(u"太郎"), QStringLiteral(u"花子"),
                                QStringLiteral(u"一郎"), QStringLiteral(u"次郎")};
        QStringList result;
        for (const QString &f : family)
            for (const QString &g : given)
                result << f + u' ' + g;
        return result;
    }();
    return names;
}

// The keys of one game, as a bowler of some skill throws it.
class GameKeys
{
public:
    // A fixed seed gives the same games on every run.
    explicit GameKeys(quint32 seed) : m_random(seed) {}

    // Frames one to nine take one key for a strike and two keys otherwise; the tenth adds the
    // balls it earns, and Enter ends the game.
    QString next()
    {
        QString keys;
        for (int frame = 0; frame < 9; ++frame) {
            const int first = firstBall();
            if (first == 10) {
                keys += u'.';
                continue;
            }
            keys += digit(first);
            keys += secondBall(10 - first);
        }
        const int first = firstBall();
        // A strike in the tenth earns two more balls: a second strike brings a fill ball, and
        // otherwise the last two balls share the ten fresh pins.
        if (first == 10) {
            keys += u'.';
            const int second = firstBall();
            if (second == 10) {
                keys += u'.';
                keys += fillBall(firstBall());
            } else {
                keys += digit(second);
                // With noZero a miss is keyed as 1, since this is the game's last ball, as with
                // the fill ball below.
                keys += secondBall(10 - second, true);
            }
        } else {
            keys += digit(first);
            const QString second = secondBall(10 - first);
            keys += second;
            if (second == u'.')
                keys += fillBall(firstBall());
        }
        return keys + u'\r';
    }

private:
    int firstBall()
    {
        // Roll 0 to 99: below 30 is a strike; otherwise it is 5 plus the roll mod 5, so 47 gives
        // 7, and first balls run from 5 to 10.
        const int roll = int(m_random() % 100);
        if (roll < 30)
            return 10;
        return 5 + roll % 5;
    }

    // "." clears the standing pins; "0" is a miss.
    QString secondBall(int standing, bool noZero = false)
    {
        // 55 rolls in 100 clear the standing pins; the rest knock down 0 to standing minus one (3
        // standing gives 0, 1 or 2), and standing is never 0 here.
        const int roll = int(m_random() % 100);
        if (roll < 55)
            return QStringLiteral(".");
        const int pins = int(m_random() % standing);
        return pins == 0 && noZero ? QStringLiteral("1") : digit(pins);
    }

    // The fill ball: "0" there scores at once, so it is never keyed.
    static QString fillBall(int pins)
    {
        return pins == 10 ? QStringLiteral(".") : QString::number(std::max(1, pins));
    }

    static QString digit(int pins) { return QString::number(pins); }

    std::mt19937 m_random;
};

// Writes the evenings' pages with the program's own page writer and the season file.
bool makeSeason(const QString &folder, int years, GameKeys &keys)
{
    pinrolla::SeasonFile file;
    file.title = QStringLiteral(u"ベンチマーク リーグ");
    file.handicap = {true, 200, 80, 0};
    file.minimumGames = 9;
    pinrolla::PageSettings page;
    page.backLink = QStringLiteral("http://pinrolla.example/league/");
    page.background = pinrolla::Background::SkyBlue;
    const QDate start(2016, 4, 1);
    const QStringList &names = bowlerNames();
    // One session per evening: each game is keyed, made into rows and appended to that session's
    // table, then the sheet is cleared for the next game.
    for (int evening = 0; evening < years * EveningsAYear; ++evening) {
        pinrolla::Session session;
        for (int b = 0; b < BowlersAnEvening; ++b) {
            // Names shift by one each evening, so each evening's 20 are a sliding window over the
            // 24; where evening plus bowler is a multiple of 7, an ideographic space is used
            // instead.
            QString name = names[(evening + b) % names.size()];
            if ((evening + b) % 7 == 0)
                name.replace(u' ', u'\u3000');
            for (int g = 0; g < GamesEach; ++g) {
                session.setBowler(name);
                session.setFocus(pinrolla::FocusTarget::throwBox(0));
                session.type(keys.next());
                session.makeRows();
                session.appendGame();
                session.clear();
            }
        }
        // Evenings fall a week apart, and the yyyy-MM-dd file names sort by date, which
        // eveningPages relies on.
        const QDate date = start.addDays(7 * evening);
        page.fileName = date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".html");
        page.title = QStringLiteral(u"第%1回 例会").arg(evening + 1);
        if (pinrolla::writePage(folder, page, session.table()).outcome !=
            pinrolla::PageResult::Outcome::Written)
            return false;
        file.evenings.append({page.fileName, date, QString()});
    }
    // The season file sits beside its pages and lists them in order; the result is whether it was
    // saved.
    return pinrolla::saveSeasonFile(folder + QStringLiteral("/league.pinrolla-season"), file).ok;
}

// Opens the season, reads every page, computes and writes the season pages, as the
// command line does.
void readAndWrite(const QString &folder)
{
    // Any failure ends the process, so a broken season never yields a figure.
    pinrolla::Season season;
    if (season.open(folder + QStringLiteral("/league.pinrolla-season")).status !=
            pinrolla::SeasonFile::Status::Read ||
        !season.readPages() || !season.writePages().ok)
        std::exit(1);
}

// The evening pages only, found by name pattern and sorted by name; called right after the pages
// are made, before any season pages exist.
QStringList eveningPages(const QString &folder)
{
    QStringList pages;
    const QDir directory(folder);
    for (const QString &name :
         directory.entryList({QStringLiteral("20*.html")}, QDir::Files, QDir::Name))
        pages << directory.filePath(name);
    return pages;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int samples = bench::intOption(arguments, QStringLiteral("--samples"), 7);
    // Index 0 is the program, so only a later --keep counts; the year then goes to that folder and
    // outlives the run, while the decade stays in the temporary one.
    const qsizetype keepAt = arguments.indexOf(QStringLiteral("--keep"));

    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    const QString year =
        keepAt > 0 ? arguments.value(keepAt + 1) : work.filePath(QStringLiteral("year"));
    const QString decade = work.filePath(QStringLiteral("decade"));
    // Both seasons draw from one generator, so the decade's games follow on from the year's
    // instead of repeating them.
    GameKeys keys(20260410);
    if (!QDir().mkpath(year) || !QDir().mkpath(decade) || !makeSeason(year, 1, keys) ||
        !makeSeason(decade, 10, keys))
        return 1;
    const QStringList pages = eveningPages(year);
    qint64 bytes = 0;
    for (const QString &page : pages)
        bytes += QFileInfo(page).size();
    bench::progress(QStringLiteral("season: %1 evening pages a year, %2 KiB")
                        .arg(pages.size())
                        .arg(bytes / 1024));

    const QString decoded = work.filePath(QStringLiteral("decoded.txt"));
    // One iconv process decodes every evening page into a single file; a failure, a crash or a
    // minute without finishing ends the benchmark.
    const auto runIconv = [&] {
        QProcess iconv;
        iconv.start(QStringLiteral("iconv"),
                    QStringList{QStringLiteral("-f"), QStringLiteral("CP932"), QStringLiteral("-t"),
                                QStringLiteral("UTF-8"), QStringLiteral("-o"), decoded} +
                        pages);
        if (!iconv.waitForFinished(60000) || iconv.exitStatus() != QProcess::NormalExit ||
            iconv.exitCode() != 0)
            std::exit(1);
    };

    QList<double> yearMs, decadeMs, iconvMs;
    // The three jobs run in turn within each sample, so drift in the machine's speed touches them
    // alike.
    for (int sample = -1; sample < samples; ++sample) { // one sample to warm up
        const double ours = bench::timeMs([&] { readAndWrite(year); });
        const double theirs = bench::timeMs(runIconv);
        const double ten = bench::timeMs([&] { readAndWrite(decade); });
        if (sample >= 0) {
            yearMs << ours;
            iconvMs << theirs;
            decadeMs << ten;
        }
    }

    // A rule change with a year read: the figures again from the kept games.
    pinrolla::Season season;
    // Opened and read once, outside the timing, so only the rule change itself is timed.
    if (season.open(year + QStringLiteral("/league.pinrolla-season")).status !=
            pinrolla::SeasonFile::Status::Read ||
        !season.readPages())
        return 1;
    QList<double> ruleMs;
    pinrolla::HandicapRule rule = season.file().handicap;
    for (int change = 0; change < 200; ++change) {
        // The percent alternates between 90 and 80, so each call brings a rule that differs from
        // the last.
        rule.percent = change % 2 ? 80 : 90;
        ruleMs << bench::timeMs([&] { season.setHandicap(rule); });
    }

    // Goal 3: the year may take up to three times iconv's decoding of the same pages.
    bench::report(QStringLiteral("7 season: a year (52 x 60 games)"),
                  QStringLiteral("read+figures+pages"), bench::median(yearMs),
                  QStringLiteral("iconv -f CP932"), bench::median(iconvMs), QStringLiteral("ms"),
                  QStringLiteral("3"));
    // Goal 11: ten times the games may take up to eleven times as long as the year.
    bench::report(QStringLiteral("7 season: ten years (31,200 games)"), QStringLiteral("ten years"),
                  bench::median(decadeMs), QStringLiteral("one year"), bench::median(yearMs),
                  QStringLiteral("ms"), QStringLiteral("11"));
    // Goal 1: the rule change's median must fit in one frame.
    bench::report(QStringLiteral("7 season: rule change, a year read"),
                  QStringLiteral("figures again"), bench::median(ruleMs),
                  QStringLiteral("one frame"), FrameMs, QStringLiteral("ms"), QStringLiteral("1"));
    return 0;
}
