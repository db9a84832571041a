/*
 * Tests computeSeason and its helpers, which turn a season file and the games of each read evening
 * into standings, figures for each evening, and handicaps. Evenings builds the file's evening list
 * and the page list in step, one of each per add call. compute passes pointers to those pages, and
 * a null pointer marks an evening not read. Table-driven tests pin the handicap formula, the tie
 * rules and the truncated percent and tenths texts. Others check how spellings merge into one
 * bowler, how marks feed strike and spare counts, and how evenings are ordered by date.
 */
#include "common/seasonfixtures.h"

#include "season/bowlerkey.h"
#include "season/seasonfigures.h"

#include <QTest>

using namespace pinrolla;

class TestSeasonFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handicapRows_data();
    void handicapRows();
    void handicapFormula_data();
    void handicapFormula();
    void ties_data();
    void ties();
    void oneBowlerWhateverTheSpelling();
    void figuresOfTheMarks();
    void eveningFigures();
    void gamesThatDoNotCount();
    void numbersByFirstAppearance();
    void truncatedTexts_data();
    void truncatedTexts();
};

namespace {

// Builds a game with its key from bowlerKey. Marks are parsed and mark figures filled only when
// notation is given, and pinsOfMarks is dereferenced unchecked, so the notation must parse. A game
// without notation counts for pins and highs but not for mark figures.
PageGame game(const QString &name, int total, const QString &notation = QString())
{
    PageGame game;
    game.name = name;
    game.ownKey = bowlerKey(name);
    game.total = total;
    game.totalText = QString::number(total);
    if (!notation.isEmpty()) {
        game.marks = fixtures::marksOf(notation);
        game.pins = *pinsOfMarks(game.marks);
        game.marksCount = true;
        game.markFigures = markFigures(game.pins);
    }
    return game;
}

// A season of evenings, each given by its date and its games.
struct Evenings
{
    SeasonFile file;
    QList<EveningPage> pages;

    void add(const QDate &date, const QList<PageGame> &games, const QString &title = {})
    {
        // The name uses the page count before appending, so the first evening is evening-1.html,
        // and pages[i] belongs to file.evenings[i]; the label is left empty.
        file.evenings.append(
            {QStringLiteral("evening-%1.html").arg(pages.size() + 1), date, QString()});
        EveningPage page;
        page.title = title;
        page.games = games;
        pages.append(page);
    }

    SeasonFigures compute() const
    {
        // These point into pages and stay valid because this const object is not changed during
        // the call.
        QList<const EveningPage *> pointers;
        for (const EveningPage &page : pages)
            pointers << &page;
        return computeSeason(file, pointers);
    }
};

const BowlerFigures &bowler(const SeasonFigures &figures, const QString &name)
{
    // qFatal ends the run when no bowler has that name, instead of indexing with -1.
    const int index = figures.bowlerIndex(bowlerKey(name));
    if (index < 0)
        qFatal("no bowler %s", qPrintable(name));
    return figures.standings[index];
}

// Bowler A over four evenings, two of them on the same date: 150 160 | 170 | 180 | 140.
Evenings fourEvenings()
{
    // In date order the evenings run first, third, fourth, second, and the two sharing a date keep
    // list order, so A bowls 150 160, 170, 180, 140: 800 pins in five games.
    Evenings season;
    const QString a = QStringLiteral("A");
    season.add(QDate(2026, 4, 1), {game(a, 150), game(a, 160)});
    season.add(QDate(2026, 4, 15), {game(a, 140)});
    season.add(QDate(2026, 4, 8), {game(a, 170)});
    season.add(QDate(2026, 4, 8), {game(a, 180)});
    return season;
}

} // namespace

void TestSeasonFigures::handicapRows_data()
{
    QTest::addColumn<HandicapRule>("rule");
    QTest::addColumn<int>("enteringAverage");  // -1 none
    QTest::addColumn<QList<int>>("handicaps"); // by evening in season order
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("handicapTotal");

    // Averages before each date: none, 155 (310/2), 155 again on the same date, 165
    // (660/4); over every evening 160.
    QTest::newRow("no entering average: the first evening has none")
        << HandicapRule{true, 200, 80, 0} << -1 << QList<int>{0, 36, 36, 28} << 32 << 900;
    QTest::newRow("entering average for the first evening")
        << HandicapRule{true, 200, 80, 0} << 165 << QList<int>{28, 36, 36, 28} << 32 << 956;
    QTest::newRow("cap") << HandicapRule{true, 200, 80, 30} << 165 << QList<int>{28, 30, 30, 28}
                         << 30 << 944;
    QTest::newRow("rounded down") << HandicapRule{true, 201, 33, 0} << -1
                                  << QList<int>{0, 15, 15, 11} << 13 << 841;
    QTest::newRow("average above the basis")
        << HandicapRule{true, 150, 80, 0} << 100 << QList<int>{40, 0, 0, 0} << 0 << 880;
    QTest::newRow("percent 0") << HandicapRule{true, 200, 0, 0} << 100 << QList<int>{0, 0, 0, 0}
                               << 0 << 800;
    QTest::newRow("full percent") << HandicapRule{true, 300, 100, 0} << 0
                                  << QList<int>{300, 145, 145, 135} << 140 << 800 + 600 + 425;
    QTest::newRow("off") << HandicapRule{false, 200, 80, 0} << 100 << QList<int>{0, 0, 0, 0} << 0
                         << 0;
}

void TestSeasonFigures::handicapRows()
{
    QFETCH(HandicapRule, rule);
    QFETCH(int, enteringAverage);
    QFETCH(QList<int>, handicaps);
    QFETCH(int, next);
    QFETCH(int, handicapTotal);

    Evenings season = fourEvenings();
    season.file.handicap = rule;
    // The map key is lowercase while the bowler is written A, yet the 165 row shows the average
    // applying to A.
    if (enteringAverage >= 0)
        season.file.enteringAverages.insert(QStringLiteral("a"), enteringAverage);
    const SeasonFigures figures = season.compute();
    const BowlerFigures &a = bowler(figures, QStringLiteral("A"));
    QList<int> eachEvening;
    for (const BowlerEvening &evening : a.evenings)
        eachEvening << evening.handicap;
    QCOMPARE(eachEvening, handicaps);
    QCOMPARE(a.nextHandicap, next);
    QCOMPARE(a.handicapTotal, handicapTotal);
    // The plain average, 800 / 5 = 160, is the same under every rule.
    QCOMPARE(a.average, 160);
    QCOMPARE(figures.handicapStandings.size(), rule.enabled ? 1 : 0);
}

void TestSeasonFigures::handicapFormula_data()
{
    QTest::addColumn<HandicapRule>("rule");
    QTest::addColumn<int>("average"); // -1 none
    QTest::addColumn<int>("handicap");

    QTest::newRow("no average") << HandicapRule{true, 200, 80, 0} << -1 << 0;
    QTest::newRow("basis minus average") << HandicapRule{true, 200, 100, 0} << 150 << 50;
    // (200 − 199) × 0.8 = 0.8 and, below, (200 − 199) × 0.99 = 0.99 both floor to 0, so a fraction
    // is never rounded up.
    QTest::newRow("floor of the fraction") << HandicapRule{true, 200, 80, 0} << 199 << 0;
    QTest::newRow("just below a whole pin") << HandicapRule{true, 200, 99, 0} << 199 << 0;
    QTest::newRow("never negative") << HandicapRule{true, 100, 80, 0} << 300 << 0;
    // (200 − 100) × 0.8 = 80: a cap of 100 leaves it and a cap of 79 lowers it, while cap 0 in the
    // rows above means no cap at all.
    QTest::newRow("cap above the handicap") << HandicapRule{true, 200, 80, 100} << 100 << 80;
    QTest::newRow("cap below the handicap") << HandicapRule{true, 200, 80, 79} << 100 << 79;
}

void TestSeasonFigures::handicapFormula()
{
    QFETCH(HandicapRule, rule);
    QFETCH(int, average);
    QFETCH(int, handicap);
    QCOMPARE(handicapFor(rule, average < 0 ? std::nullopt : std::optional<int>(average)), handicap);
}

void TestSeasonFigures::ties_data()
{
    QTest::addColumn<int>("minimumGames");
    QTest::addColumn<QStringList>("games");     // "name:total" in page order
    QTest::addColumn<QStringList>("standings"); // "name:rank", 0 unranked

    QTest::newRow("by average") << 0
                                << QStringList{"A:200", "A:200", "B:150", "B:150", "C:170", "C:170"}
                                << QStringList{"A:1", "C:2", "B:3"};
    // A and B both average 200 and share rank 1, with B listed first for its three games to A's
    // two; C then gets rank 3, not 2.
    QTest::newRow("a tie shares the rank, the next skips; more games first")
        << 0 << QStringList{"A:200", "A:200", "B:200", "B:200", "B:200", "C:150", "D:100"}
        << QStringList{"B:1", "A:1", "C:3", "D:4"};
    // A averages 401 / 2 = 200.5, which shows as 200 like B, yet ranks ahead on the exact value.
    QTest::newRow("the exact quotient, not the shown average")
        << 0 << QStringList{"A:200", "A:201", "B:200"} << QStringList{"A:1", "B:2"};
    QTest::newRow("same average and games: key in code-point order")
        << 0 << QStringList{"b:200", "a:200", "c:199"} << QStringList{"a:1", "b:1", "c:3"};
    // 😀 is U+1F600 and comes after U+E000 by code point, though its first UTF-16 unit, 0xD83D, is
    // lower; the expected order follows code points.
    QTest::newRow("code points beyond U+FFFF after the private area")
        << 0 << QStringList{QStringLiteral(u"😀:200"), QStringLiteral(u"\uE000:200")}
        << QStringList{QStringLiteral(u"\uE000:1"), QStringLiteral(u"😀:1")};
    // With a minimum of three, A's single 300 game gets rank 0 and goes last. B and C both average
    // 150 and share rank 1, with C first for four games to three.
    QTest::newRow("fewer games than the minimum: no rank, after the ranked")
        << 3 << QStringList{"A:300", "B:150", "B:150", "B:150", "C:150", "C:150", "C:150", "C:150"}
        << QStringList{"C:1", "B:1", "A:0"};
    // Nobody reaches nine games, so every rank is 0, yet the order is the one ranking would give:
    // B and C at 110 with B first for two games, then A at 100.
    QTest::newRow("nobody ranked: the same order")
        << 9 << QStringList{"A:100", "B:120", "B:100", "C:110"} << QStringList{"B:0", "C:0", "A:0"};
}

void TestSeasonFigures::ties()
{
    QFETCH(int, minimumGames);
    QFETCH(QStringList, games);
    QFETCH(QStringList, standings);

    QList<PageGame> pageGames;
    for (const QString &entry : games) {
        // Splitting at the last colon lets a name hold a colon itself.
        const qsizetype colon = entry.lastIndexOf(u':');
        pageGames << game(entry.left(colon), entry.mid(colon + 1).toInt());
    }
    Evenings season;
    season.file.minimumGames = minimumGames;
    season.add(QDate(2026, 4, 1), pageGames);
    const SeasonFigures figures = season.compute();
    QStringList order;
    for (const BowlerFigures &bowler : figures.standings)
        order << bowler.name + u':' + QString::number(bowler.rank);
    QCOMPARE(order, standings);
}

void TestSeasonFigures::oneBowlerWhateverTheSpelling()
{
    Evenings season;
    season.file.sameBowler = {{QStringLiteral(u"山田太郎"), QStringLiteral(u"山田 太朗")}};
    season.file.enteringAverages = {{QStringLiteral(u"山田　太朗"), 150}};
    // Spellings that differ only by spaces fall under the group; the full-width and the lowercase
    // plain spelling of the other name share a key too. The group thus has 100 + 110 + 130 = 340
    // in three games, and the other bowler 120 + 140 in two.
    season.add(QDate(2026, 4, 8), {game(QStringLiteral(u"山田 太郎"), 100)});
    season.add(QDate(2026, 4, 1), {game(QStringLiteral(u"山田　太郎"), 110),
                                   game(QStringLiteral(u"Ｙａｍａｄａ"), 120)});
    season.add(QDate(2026, 4, 8),
               {game(QStringLiteral(u"山田太朗"), 130), game(QStringLiteral("yamada"), 140)});
    const SeasonFigures figures = season.compute();

    QCOMPARE(figures.standings.size(), 2);
    const BowlerFigures &yamadaTaro = bowler(figures, QStringLiteral(u"山田太郎"));
    QCOMPARE(yamadaTaro.games, 3);
    QCOMPARE(yamadaTaro.pins, 340);
    // Latest date, and on that date the later evening in the list.
    QCOMPARE(yamadaTaro.name, QStringLiteral(u"山田太朗"));
    // The key equals the first name of the sameBowler entry, and group 0 is that entry's index; a
    // bowler in no group has group -1.
    QCOMPARE(yamadaTaro.key, QStringLiteral(u"山田太郎"));
    QCOMPARE(yamadaTaro.group, 0);
    // Each spelling is listed once, in date order and then list order: the full-width space from
    // the earliest evening, then the ASCII space, then the spelling used as the name.
    QCOMPARE(yamadaTaro.spellings,
             QStringList({QStringLiteral(u"山田　太郎"), QStringLiteral(u"山田 太郎"),
                          QStringLiteral(u"山田太朗")}));
    QCOMPARE(yamadaTaro.enteringAverage, std::optional<int>(150));
    const BowlerFigures &yamada = bowler(figures, QStringLiteral("yamada"));
    QCOMPARE(yamada.games, 2);
    QCOMPARE(yamada.name, QStringLiteral("yamada"));
    QCOMPARE(yamada.group, -1);
    QCOMPARE(yamada.enteringAverage, std::nullopt);
}

void TestSeasonFigures::figuresOfTheMarks()
{
    Evenings season;
    const QString a = QStringLiteral("A");
    // Twelve strikes, then ten open nines, then a game with no marks; later ten spares with a
    // strike as the fill ball. Pins total 300 + 90 + 200 + 150 = 740, and 740 / 4 = 185.
    season.add(QDate(2026, 4, 1), {game(a, 300, QStringLiteral("X_X_X_X_X_X_X_X_X_XXX")),
                                   game(a, 90, QStringLiteral("9-9-9-9-9-9-9-9-9-9-_")),
                                   game(a, 200)}); // marks that do not count
    season.add(QDate(2026, 4, 8), {game(a, 150, QStringLiteral("9/9/9/9/9/9/9/9/9/9/X"))});
    const SeasonFigures computed = season.compute();
    const BowlerFigures &figures = bowler(computed, a);
    QCOMPARE(figures.games, 4);
    QCOMPARE(figures.pins, 740);
    QCOMPARE(figures.average, 185);
    QCOMPARE(figures.highGame, 300);
    // The high series is the first evening's 300 + 90 + 200 = 590 over three games; the other
    // evening has one game.
    QCOMPARE(figures.highSeries, 590);
    QCOMPARE(figures.highSeriesGames, 3);
    QCOMPARE(figures.markGames, 3);
    // Strike chances count fill balls too (12, 10 and 11), while first balls and first-ball pins
    // count one per frame: 30 balls and 100 + 90 + 90 pins. The clean games are the 300 and the
    // spare game, the ones with no open frame.
    QCOMPARE(figures.strikes, 13);
    QCOMPARE(figures.strikeChances, 12 + 10 + 11);
    QCOMPARE(figures.spares, 10);
    QCOMPARE(figures.spareChances, 10 + 10);
    QCOMPARE(figures.openFrames, 10);
    QCOMPARE(figures.cleanGames, 2);
    QCOMPARE(figures.longestStrikeRun, 12);
    QCOMPARE(figures.firstBallPins, 100 + 90 + 90);
    QCOMPARE(figures.firstBalls, 30);
}

void TestSeasonFigures::eveningFigures()
{
    Evenings season;
    // Basis 200 at 100 percent: B's entering average of 100 gives 100 per game on this first
    // evening, so 150 and 200 become 250 and 300 and the series 550; A and C, with no entering
    // average, get 0.
    season.file.handicap = {true, 200, 100, 0};
    season.file.enteringAverages = {{QStringLiteral("B"), 100}};
    season.add(QDate(2026, 4, 1),
               {game(QStringLiteral("A"), 200), game(QStringLiteral("B"), 150),
                game(QStringLiteral("A"), 150), game(QStringLiteral("C"), 200),
                game(QStringLiteral("B"), 200)},
               QStringLiteral(u"第1回"));
    // A label set in the file wins over the page title; the empty evening has no label and shows
    // its page title.
    season.file.evenings[0].label = QStringLiteral(u"開幕戦");
    season.add(QDate(2026, 3, 1), {}, QStringLiteral(u"練習"));
    const SeasonFigures figures = season.compute();

    QCOMPARE(figures.evenings.size(), 2);
    // figures.evenings is in date order, and evening holds the index in the file's list, so the
    // earlier-dated evening added second comes first with index 1.
    QCOMPARE(figures.evenings[0].evening, 1); // by date
    QCOMPARE(figures.evenings[0].label, QStringLiteral(u"練習"));
    QCOMPARE(figures.evenings[0].games, 0);
    QVERIFY(figures.evenings[0].highGameNames.isEmpty());

    const EveningFigures &first = figures.evenings[1];
    QCOMPARE(first.label, QStringLiteral(u"開幕戦"));
    QCOMPARE(first.games, 5);
    QCOMPARE(first.highGame, 200);
    // Ties are named in standings order.
    QCOMPARE(first.highGameNames, QStringList({"C", "A", "B"}));
    // A's 200 + 150 and B's 150 + 200 tie at 350. In the standings C (200) precedes A and B, who
    // both average 175 over two games.
    QCOMPARE(first.highSeries, 350);
    QCOMPARE(first.highSeriesNames, QStringList({"A", "B"}));
    // B starts with a handicap of 100 from the entering average, the others with none.
    QCOMPARE(first.handicapHighGame, 300);
    QCOMPARE(first.handicapHighGameNames, QStringList({"B"}));
    QCOMPARE(first.handicapHighSeries, 550);
    QCOMPARE(first.handicapHighSeriesNames, QStringList({"B"}));
    QCOMPARE(figures.standings[figures.handicapStandings.first()].name, QStringLiteral("B"));
    // Handicap totals are B 550, A 350 and C 200, so C has handicap rank 3.
    QCOMPARE(bowler(figures, QStringLiteral("B")).handicapRank, 1);
    QCOMPARE(bowler(figures, QStringLiteral("C")).handicapRank, 3);
}

void TestSeasonFigures::gamesThatDoNotCount()
{
    Evenings season;
    PageGame uncounted = game(QStringLiteral("A"), 0);
    // A total of -1 leaves the game out, and the game whose name is only a full-width space is
    // left out too, so B is the only bowler.
    uncounted.total = -1;
    season.add(QDate(2026, 4, 1),
               {uncounted, game(QStringLiteral(u"　"), 250), game(QStringLiteral("B"), 100)});
    // Checks are listed by evening date, so the earlier-dated second evening comes first, then
    // each evening's checks in page order.
    season.pages[0].checks = {{3, QStringLiteral("x")}, {7, QStringLiteral("y")}};
    season.add(QDate(2026, 3, 1), {});
    season.pages[1].checks = {{2, QStringLiteral("z")}};
    const SeasonFigures figures = season.compute();
    QCOMPARE(figures.standings.size(), 1);
    QCOMPARE(figures.standings[0].name, QStringLiteral("B"));
    // evenings[1] is the first-listed evening, second by date, and only B's game counts there.
    QCOMPARE(figures.evenings[1].games, 1);
    const QList<CheckEntry> checks{{QStringLiteral("evening-2.html"), 2, QStringLiteral("z")},
                                   {QStringLiteral("evening-1.html"), 3, QStringLiteral("x")},
                                   {QStringLiteral("evening-1.html"), 7, QStringLiteral("y")}};
    QCOMPARE(figures.checks, checks);

    // An evening not read adds nothing.
    const SeasonFigures unread = computeSeason(season.file, {nullptr, &season.pages[1]});
    QCOMPARE(unread.standings.size(), 0);
    // The null pointer is the first-listed evening, which sorts second by date, so evenings[1]
    // keeps its place with read false.
    QCOMPARE(unread.evenings.size(), 2);
    QVERIFY(!unread.evenings[1].read);
}

void TestSeasonFigures::numbersByFirstAppearance()
{
    Evenings season;
    season.add(QDate(2026, 4, 8), {game(QStringLiteral("C"), 100), game(QStringLiteral("A"), 100)});
    season.add(QDate(2026, 4, 1), {game(QStringLiteral("B"), 300), game(QStringLiteral("A"), 100)});
    const SeasonFigures figures = season.compute();
    // Numbers follow first appearance by date and then game order: the earlier evening gives B 1
    // and A 2, and the later one gives C 3, though A comes first in list order.
    QCOMPARE(bowler(figures, QStringLiteral("B")).number, 1);
    QCOMPARE(bowler(figures, QStringLiteral("A")).number, 2);
    QCOMPARE(bowler(figures, QStringLiteral("C")).number, 3);
    QList<int> byNumber;
    // bowlersByNumber gives indices into standings, ordered by number.
    for (const int index : figures.bowlersByNumber())
        byNumber << figures.standings[index].number;
    QCOMPARE(byNumber, QList<int>({1, 2, 3}));
}

void TestSeasonFigures::truncatedTexts_data()
{
    QTest::addColumn<qint64>("part");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("tenths");

    QTest::newRow("none") << qint64(0) << qint64(0) << QStringLiteral("-") << QStringLiteral("-");
    // Both texts truncate rather than round: 2 / 3 is 66.66… percent, shown as 66.6, and 0.66…,
    // shown as 0.6; a whole of 0 gives '-'.
    QTest::newRow("two thirds") << qint64(2) << qint64(3) << QStringLiteral("66.6")
                                << QStringLiteral("0.6");
    QTest::newRow("just below") << qint64(999) << qint64(1000) << QStringLiteral("99.9")
                                << QStringLiteral("0.9");
    QTest::newRow("whole") << qint64(12) << qint64(12) << QStringLiteral("100.0")
                           << QStringLiteral("1.0");
    // The part may exceed the whole: 87 / 10 gives 870.0 as a percent and 8.7 in tenths.
    QTest::newRow("first balls") << qint64(87) << qint64(10) << QStringLiteral("870.0")
                                 << QStringLiteral("8.7");
}

void TestSeasonFigures::truncatedTexts()
{
    QFETCH(qint64, part);
    QFETCH(qint64, whole);
    QFETCH(QString, percent);
    QFETCH(QString, tenths);
    QCOMPARE(percentText(part, whole), percent);
    QCOMPARE(tenthsText(part, whole), tenths);
}

QTEST_GUILESS_MAIN(TestSeasonFigures)
#include "tst_seasonfigures.moc"
