/*
 * Drives Season, which holds a season file, its evening pages and the figures computed from them,
 * through whole user actions against real pages on disk. Before each test, init makes a fresh
 * temporary folder holding two evening pages. Most tests then start a season there, add both pages
 * and read them. Each test then checks the file contents, evening states, figures and emitted
 * signals. Adding, reading, rule changes, merging, saving and opening are checked both for what
 * they change and for what they leave alone.
 */
#include "common/filefixtures.h"
#include "common/seasonfixtures.h"

#include "season/bowlerkey.h"
#include "season/season.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pinrolla;

// QTest runs each private slot as one test and calls init before each of them.
class TestSeason : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void newSeasonTakesThePageOptions();
    void addingEvenings();
    void readingKeepsPages();
    void readingCanStop();
    void rulesRecomputeFromKeptGames();
    void mergeAndSplit();
    void enteringAverages();
    void saveOpenAndSaveAs();
    void refusedFileChangesNothing();
    void unreadablePageStopsThePages();

private:
    QStringList eveningPaths() const;
    // A season of the two evenings, read.
    void startTwoEvenings(Season &season);

    // Recreated by init before every test function, so each test sees only its own freshly written
    // pages; replacing the pointer deletes the previous folder.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSeason::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(fixtures::writeTwoEvenings(m_folder->path()));
}

QStringList TestSeason::eveningPaths() const
{
    // The later-dated page is listed first, and the tests below show that Season keeps the order
    // of adding, so evening index 0 is the later evening.
    return {m_folder->filePath(QStringLiteral("2026-04-17.html")),
            m_folder->filePath(QStringLiteral("2026-04-10.html"))};
}

void TestSeason::startTwoEvenings(Season &season)
{
    season.newSeason(m_folder->path(), PageSettings{});
    // added counts only the pages taken in; pages turned away are listed in refused instead.
    QCOMPARE(season.addEvenings(eveningPaths()).added, 2);
    // With no progress callback every page still to read is read; true means reading was not
    // stopped, which can hold even when a page fails, as the unreadable-page test shows.
    QVERIFY(season.readPages());
}

void TestSeason::newSeasonTakesThePageOptions()
{
    Season season;
    PageSettings page;
    page.title = QStringLiteral(u"月例会");
    page.background = Background::Pink;
    page.backgroundImage = QStringLiteral("http://pinrolla.example/bg.png");
    page.backLink = QStringLiteral("http://pinrolla.example/");
    QSignalSpy modified(&season, &Season::modifiedChanged);
    // A new season has no file path until saved, keeps its folder as an absolute path, starts
    // unmodified and has no evenings or standings; the page options are copied into the file and
    // the page file name is the default one.
    season.newSeason(m_folder->path(), page);
    QCOMPARE(season.file().background, Background::Pink);
    QCOMPARE(season.file().backgroundImage, page.backgroundImage);
    QCOMPARE(season.file().backLink, page.backLink);
    QCOMPARE(season.file().pageFile, DefaultSeasonPageFile);
    QVERIFY(season.path().isEmpty());
    QCOMPARE(season.folder(), QDir(m_folder->path()).absolutePath());
    QVERIFY(!season.isModified());
    QCOMPARE(season.eveningCount(), 0);
    QCOMPARE(season.figures().standings.size(), 0);
}

void TestSeason::addingEvenings()
{
    Season season;
    season.newSeason(m_folder->path(), PageSettings{});
    QSignalSpy evenings(&season, &Season::eveningsChanged);
    // Both pages are new to the season, so both are taken and the season becomes modified.
    const Season::AddResult added = season.addEvenings(eveningPaths());
    QCOMPARE(added.added, 2);
    QVERIFY(added.refused.isEmpty());
    QVERIFY(season.isModified());
    QVERIFY(evenings.count() >= 1);
    QCOMPARE(season.evening(0).page, QStringLiteral("2026-04-17.html"));
    QCOMPARE(season.evening(0).date, QDate(2026, 4, 17));
    QCOMPARE(season.eveningState(0).status, EveningState::Status::NotRead);

    // A page already in the season is refused, under any spelling of its path.
    const Season::AddResult again =
        season.addEvenings({m_folder->path() + QStringLiteral("/./2026-04-10.html")});
    // The extra '/./' still names a file already in the season, so that path is refused, nothing
    // is added and exactly one path is listed as refused.
    QCOMPARE(again.added, 0);
    QCOMPARE(again.refused.size(), 1);

    // A page in a folder beside the season's is kept relative, "/" between its parts.
    const QString other = m_folder->filePath(QStringLiteral("other"));
    // This season's folder is a subfolder named other, so the original pages sit one level above
    // it and the copy sits two levels below it.
    QVERIFY(QDir().mkpath(other + QStringLiteral("/sub")));
    QVERIFY(QFile::copy(eveningPaths()[0], other + QStringLiteral("/sub/night.html")));
    Season inOther;
    inOther.newSeason(other, PageSettings{});
    QCOMPARE(
        inOther.addEvenings({eveningPaths()[1], other + QStringLiteral("/sub/night.html")}).added,
        2);
    // Stored page names are relative to the season folder: a page above it gets a leading '..'
    // part, and a page below it gets its path from the folder down.
    QCOMPARE(inOther.evening(0).page, QStringLiteral("../2026-04-10.html"));
    QCOMPARE(inOther.evening(1).page, QStringLiteral("sub/night.html"));

    // 作成したページを追加: dated as given.
    const Season::AddResult made = inOther.addEvening(
        m_folder->filePath(QStringLiteral("2026-04-17.html")), QDate(2026, 5, 1));
    // addEvening uses the date given. The file added here has the same content as night.html but a
    // different path, and it still counts as a third evening.
    QCOMPARE(made.added, 1);
    QCOMPARE(inOther.evening(2).date, QDate(2026, 5, 1));

    // Date and label are edited by index; removing index 0 moves the remaining evening down to
    // index 0.
    season.setEveningDate(0, QDate(2026, 4, 24));
    season.setEveningLabel(0, QStringLiteral(u"第2回"));
    QCOMPARE(season.evening(0).date, QDate(2026, 4, 24));
    QCOMPARE(season.eveningLabel(0), QStringLiteral(u"第2回"));
    season.removeEvening(0);
    QCOMPARE(season.eveningCount(), 1);
    QCOMPARE(season.evening(0).page, QStringLiteral("2026-04-10.html"));
}

void TestSeason::readingKeepsPages()
{
    Season season;
    season.newSeason(m_folder->path(), PageSettings{});
    season.addEvenings(eveningPaths());
    // Both added pages stay to read until readPages has read them.
    QCOMPARE(season.pagesToRead(), 2);
    QList<QPair<int, int>> calls;
    QSignalSpy figures(&season, &Season::figuresChanged);
    // The callback gets pages done and pages in total, and returning true lets reading go on; it
    // is called at least at the start with (0, 2) and at the end with (2, 2).
    QVERIFY(season.readPages([&](int done, int total) {
        calls.append({done, total});
        return true;
    }));
    QVERIFY(calls.size() >= 2);
    QCOMPARE(calls.first(), qMakePair(0, 2));
    QCOMPARE(calls.last(), qMakePair(2, 2));
    QVERIFY(figures.count() >= 1);
    QCOMPARE(season.pagesToRead(), 0);
    QCOMPARE(season.eveningState(0).status, EveningState::Status::Read);
    // Game counts come from the fixture pages, four on one evening and nine on the other. Evening
    // 1 has a label here although none was set, so it comes from what was read.
    QCOMPARE(season.eveningState(0).games, 4);
    QCOMPARE(season.eveningState(1).games, 9);
    QCOMPARE(season.eveningLabel(1), QStringLiteral(u"第1回"));
    QCOMPARE(season.figures().standings.size(), 3);

    // Nothing is read again until a page changes on disk.
    QVERIFY(season.readPages());
    QCOMPARE(season.pagesToRead(), 0);
    QVERIFY(fixtures::writeEveningPage(
        m_folder->path(), QStringLiteral("2026-04-17.html"), QStringLiteral(u"第2回"),
        {{QStringLiteral(u"新人"), QStringLiteral("............\r")}}));
    // The page is rewritten with one new bowler and its modification time is moved a minute ahead,
    // so it surely differs from the time seen at the last read even if the rewrite lands in the
    // same second.
    QFile changed(eveningPaths()[0]);
    QVERIFY(changed.open(QIODevice::ReadWrite));
    QVERIFY(changed.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                QFileDevice::FileModificationTime));
    changed.close();
    // Only the changed page is read again; its new bowler leads the standings and takes the count
    // from three to four.
    QCOMPARE(season.pagesToRead(), 1);
    QVERIFY(season.readPages());
    QCOMPARE(season.figures().standings.size(), 4);
    QCOMPARE(season.figures().standings.first().name, QStringLiteral(u"新人"));
}

void TestSeason::readingCanStop()
{
    Season season;
    season.newSeason(m_folder->path(), PageSettings{});
    season.addEvenings(eveningPaths());
    // A callback returning false stops reading: readPages returns false and nothing is kept, so
    // both pages stay to read and there are no standings.
    QVERIFY(!season.readPages([](int, int) { return false; }));
    QCOMPARE(season.pagesToRead(), 2);
    QCOMPARE(season.figures().standings.size(), 0);
}

void TestSeason::rulesRecomputeFromKeptGames()
{
    Season season;
    startTwoEvenings(season);
    // The pages are kept: removing them from disk changes nothing now.
    for (const QString &path : eveningPaths())
        QVERIFY(QFile::remove(path));
    QSignalSpy figures(&season, &Season::figuresChanged);

    // One rule change emits figuresChanged exactly once. With a minimum of six, every bowler gets
    // rank 0, because the 13 games split as 5, 5 and 3 and nobody reaches six.
    season.setMinimumGames(6);
    QCOMPARE(figures.count(), 1);
    QCOMPARE(season.file().minimumGames, 6);
    QStringList ranked;
    for (const BowlerFigures &bowler : season.figures().standings)
        ranked << QString::number(bowler.rank);
    QCOMPARE(ranked, QStringList({"0", "0", "0"}));

    season.setMinimumGames(3);
    season.setHandicap({true, 220, 90, 40});
    QCOMPARE(season.file().handicap, HandicapRule({true, 220, 90, 40}));
    QVERIFY(season.figures().handicap);
    // With the handicap on, a second ranking by handicap is built, with one entry for each of the
    // three bowlers.
    QCOMPARE(season.figures().handicapStandings.size(), 3);
    // Out of range values are kept in range.
    season.setHandicap({true, 999, 150, -3});
    QCOMPARE(season.file().handicap, HandicapRule({true, 300, 100, 0}));
    // The deleted files leave both pages to read, while the figures still come from the games kept
    // in memory.
    QCOMPARE(season.pagesToRead(), 2);
}

void TestSeason::mergeAndSplit()
{
    Season season;
    startTwoEvenings(season);
    // bowlerKey turns a written name into the key by which standings, merges and entering averages
    // are looked up.
    const QString yamada = bowlerKey(QStringLiteral(u"山田太郎"));
    const QString suzuki = bowlerKey(QStringLiteral(u"鈴木"));
    season.setEnteringAverage(suzuki, 150);
    // A merge needs at least two keys, each of a bowler in the figures; otherwise it returns
    // false.
    QVERIFY(!season.mergeBowlers({yamada}));
    QVERIFY(!season.mergeBowlers({yamada, QStringLiteral("nobody")}));

    // The group is stored in the file as display names: the first key's bowler name comes first,
    // then the spellings seen for the other bowler, here two that differ only in the kind of
    // space.
    QVERIFY(season.mergeBowlers({suzuki, yamada}));
    QCOMPARE(season.figures().standings.size(), 2);
    QCOMPARE(season.file().sameBowler.size(), 1);
    QCOMPARE(season.file().sameBowler[0].first(), QStringLiteral(u"鈴木"));
    QVERIFY(season.file().sameBowler[0].contains(QStringLiteral(u"山田 太郎")));
    QVERIFY(season.file().sameBowler[0].contains(QStringLiteral(u"山田　太郎")));
    const BowlerFigures &merged = season.figures().standings[season.figures().bowlerIndex(suzuki)];
    // The merged bowler sums the five games of each. Its group is 0, the index of its sameBowler
    // entry, and it keeps the entering average set under the first key.
    QCOMPARE(merged.games, 5 + 5);
    QCOMPARE(merged.group, 0);
    QCOMPARE(merged.enteringAverage, std::optional<int>(150));
    QVERIFY(season.isModified());

    // A third bowler joins the group, which stays one group under the first key.
    const QString sato = season.figures().standings[0].key == suzuki
                             ? season.figures().standings[1].key
                             : season.figures().standings[0].key;
    // Merging into a key that already heads a group extends that entry instead of adding a second
    // one, leaving one bowler in the standings.
    QVERIFY(season.mergeBowlers({suzuki, sato}));
    QCOMPARE(season.file().sameBowler.size(), 1);
    QCOMPARE(season.figures().standings.size(), 1);

    QVERIFY(!season.splitBowler(QStringLiteral("nobody")));
    // Splitting by the group's key removes the whole entry, so all three bowlers return, and the
    // entering average still belongs to the first key's bowler.
    QVERIFY(season.splitBowler(suzuki));
    QVERIFY(season.file().sameBowler.isEmpty());
    QCOMPARE(season.figures().standings.size(), 3);
    QCOMPARE(season.figures().standings[season.figures().bowlerIndex(suzuki)].enteringAverage,
             std::optional<int>(150));
}

void TestSeason::enteringAverages()
{
    Season season;
    startTwoEvenings(season);
    const QString yamada = bowlerKey(QStringLiteral(u"山田太郎"));
    season.setEnteringAverage(yamada, 170);
    // Kept under the name shown, one entry a bowler.
    QCOMPARE(season.file().enteringAverages,
             (QMap<QString, int>{{QStringLiteral(u"山田　太郎"), 170}}));
    // Values are clamped, so 999 is stored as 300, and nullopt removes the entry.
    season.setEnteringAverage(yamada, 999);
    QCOMPARE(season.file().enteringAverages.value(QStringLiteral(u"山田　太郎")), 300);
    season.setEnteringAverage(yamada, std::nullopt);
    QVERIFY(season.file().enteringAverages.isEmpty());
}

void TestSeason::saveOpenAndSaveAs()
{
    Season season;
    startTwoEvenings(season);
    season.setTitle(QStringLiteral(u"2026年度"));
    QVERIFY(!season.save().ok); // no path yet
    const QString path = m_folder->filePath(QStringLiteral("league.pinrolla-season"));
    QSignalSpy modified(&season, &Season::modifiedChanged);
    // saveAs stores the absolute path, clears modified and emits modifiedChanged exactly once.
    QVERIFY(season.saveAs(path).ok);
    QVERIFY(!season.isModified());
    QCOMPARE(modified.count(), 1);
    QCOMPARE(season.path(), QFileInfo(path).absoluteFilePath());

    Season opened;
    // Opening reads back an equal file but reads no pages, so both evenings are still to read.
    QCOMPARE(opened.open(path).status, SeasonFile::Status::Read);
    QVERIFY(opened.file() == season.file());
    QVERIFY(!opened.isModified());
    QCOMPARE(opened.pagesToRead(), 2);

    // Saved elsewhere, the evenings are named from the new folder.
    const QString elsewhere = m_folder->filePath(QStringLiteral("seasons/2026"));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(opened.saveAs(elsewhere + QStringLiteral("/league.pinrolla-season")).ok);
    // The new file sits two folders below the pages, so each stored name gains a '../../' prefix
    // and the folder follows the new path; reading still finds all three bowlers.
    QCOMPARE(opened.evening(0).page, QStringLiteral("../../2026-04-17.html"));
    QCOMPARE(opened.folder(), QDir(elsewhere).absolutePath());
    QVERIFY(opened.readPages());
    QCOMPARE(opened.figures().standings.size(), 3);
    // Any rule change marks the season modified, and save then reuses the path set by saveAs.
    opened.setMinimumGames(1);
    QVERIFY(opened.isModified());
    QVERIFY(opened.save().ok);
    QVERIFY(!opened.isModified());
}

void TestSeason::refusedFileChangesNothing()
{
    Season season;
    startTwoEvenings(season);
    const QString path = m_folder->filePath(QStringLiteral("bad.pinrolla-season"));
    // A season file claiming version 7 is refused as NewerVersion, and the season keeps its file,
    // its empty path and its three-bowler figures.
    QVERIFY(fixtures::writeFile(path, "{\"format\": \"Pinrolla season\", \"version\": 7}"));
    const SeasonFile before = season.file();
    const SeasonFile::ReadResult read = season.open(path);
    QCOMPARE(read.status, SeasonFile::Status::NewerVersion);
    QVERIFY(season.file() == before);
    QVERIFY(season.path().isEmpty());
    QCOMPARE(season.figures().standings.size(), 3);
}

void TestSeason::unreadablePageStopsThePages()
{
    Season season;
    season.newSeason(m_folder->path(), PageSettings{});
    season.addEvenings(eveningPaths());
    // One page is deleted before reading: readPages still returns true but marks that evening
    // Unreadable with a reason.
    QVERIFY(QFile::remove(eveningPaths()[0]));
    QVERIFY(season.readPages());
    QCOMPARE(season.eveningState(0).status, EveningState::Status::Unreadable);
    QVERIFY(!season.eveningState(0).reason.isEmpty());
    // writePages refuses while an evening is unreadable. It reports that page's path with native
    // separators and writes no season page at all.
    const SeasonPagesResult result = season.writePages();
    QVERIFY(!result.ok);
    QCOMPARE(result.failedPath, QDir::toNativeSeparators(eveningPaths()[0]));
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("season.html"))));
}

QTEST_GUILESS_MAIN(TestSeason)
#include "tst_season.moc"
