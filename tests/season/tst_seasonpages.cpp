/*
 * Tests writing the season's HTML pages. Before each test, init makes a fresh temporary folder
 * holding two evening pages and builds a SeasonFile that lists them. readSeason then reads those
 * pages and computes the SeasonFigures that write() hands to writeSeasonPages together with the
 * file. Test data changes m_file and calls write() again, with readSeason only needed if the
 * evenings change. The checks cover the names and order of written files, code page 932 bytes with
 * CR LF, escaping, the body line for each background, validation by tidy and headless Chromium
 * when installed, and that failures leave existing pages alone.
 */
#include "common/filefixtures.h"
#include "common/seasonfixtures.h"

#include "season/eveningpage.h"
#include "season/seasonfigures.h"
#include "season/seasonpages.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pinrolla;

class TestSeasonPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void writesEveryPage();
    void pagesAreOurs();
    void pageLook_data();
    void pageLook();
    void passTidy();
    void renderInChromium();
    void failureLeavesTheSeasonPageAlone();
    void refusesToReplaceAnEveningPage_data();
    void refusesToReplaceAnEveningPage();

private:
    // The season of the two evenings, read from their pages in m_folder.
    void readSeason();
    SeasonPagesResult write() const;

    // QTest calls init before every test, and replacing this pointer destroys the previous
    // QTemporaryDir, which removes its folder, so no test sees another's pages.
    std::unique_ptr<QTemporaryDir> m_folder;
    SeasonFile m_file;
    // pointers() hands out addresses of these elements, so the list must not change between
    // building those pointers and using them; readSeason rebuilds the list before recomputing the
    // figures.
    QList<EveningPage> m_pages;
    SeasonFigures m_figures;
};

namespace {

// The pointers refer to the caller's list elements, so the list passed must outlive the returned
// pointers.
QList<const EveningPage *> pointers(const QList<EveningPage> &pages)
{
    QList<const EveningPage *> result;
    for (const EveningPage &page : pages)
        result << &page;
    return result;
}

// The page as text, with the line breaks it has.
QString pageText(const QString &path)
{
    // decodeCp932 keeps the bytes' CR LF, so searches must include "\r\n" where line ends matter.
    return decodeCp932(fixtures::fileBytes(path));
}

} // namespace

void TestSeasonPages::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(fixtures::writeTwoEvenings(m_folder->path()));
    m_file = SeasonFile();
    m_file.title = QStringLiteral(u"2026年度 <春> & \"夏\"");
    // The later evening is listed first, so pagesAreOurs can check that the season page sorts
    // evenings by date rather than by file order.
    m_file.evenings = {
        {QStringLiteral("2026-04-17.html"), QDate(2026, 4, 17), QString()},
        {QStringLiteral("2026-04-10.html"), QDate(2026, 4, 10), QStringLiteral(u"開幕 & 初回")},
    };
    // Handicap is enabled, which is why renderInChromium expects a handicap standings table.
    m_file.handicap = {true, 200, 80, 0};
    m_file.minimumGames = 3;
    m_file.background = Background::SkyBlue;
    m_file.backLink = QStringLiteral("http://pinrolla.example/league/");
    readSeason();
}

void TestSeasonPages::readSeason()
{
    m_pages.clear();
    for (const SeasonEvening &evening : std::as_const(m_file.evenings))
        m_pages << readEveningPage(fixtures::fileBytes(m_folder->filePath(evening.page)));
    m_figures = computeSeason(m_file, pointers(m_pages));
}

SeasonPagesResult TestSeasonPages::write() const
{
    return writeSeasonPages(m_folder->path(), m_file, pointers(m_pages), m_figures);
}

void TestSeasonPages::writesEveryPage()
{
    // The two fixture evenings give three bowlers, hence three bowler pages.
    QCOMPARE(m_figures.standings.size(), 3);
    const SeasonPagesResult result = write();
    QVERIFY2(result.ok, qPrintable(result.reason));
    const QDir folder(m_folder->path());
    const QStringList expected{
        QDir::toNativeSeparators(folder.filePath(QStringLiteral("season-bowler-001.html"))),
        QDir::toNativeSeparators(folder.filePath(QStringLiteral("season-bowler-002.html"))),
        QDir::toNativeSeparators(folder.filePath(QStringLiteral("season-bowler-003.html"))),
        QDir::toNativeSeparators(folder.filePath(QStringLiteral("season.html"))),
    };
    // Bowler pages come first, numbered 001 to 003, and the season page last; with pageFile left
    // at its default, that page is season.html. Paths are reported with native separators.
    QCOMPARE(result.written, expected);
    QCOMPARE(result.folder, QDir::toNativeSeparators(m_folder->path()));
    for (const QString &path : expected)
        QVERIFY(QFileInfo::exists(path));
    // Numbers by first appearance: 山田 bowled first on the earliest evening.
    QVERIFY(pageText(expected[0]).contains(QStringLiteral(u"<h1>山田　太郎 - ")));
}

void TestSeasonPages::pagesAreOurs()
{
    // The season page and the last bowler page are sampled; both must follow the same encoding and
    // markup rules.
    QVERIFY(write().ok);
    const QStringList pages{QStringLiteral("season.html"),
                            QStringLiteral("season-bowler-003.html")};
    for (const QString &name : pages) {
        const QByteArray bytes = fixtures::fileBytes(m_folder->filePath(name));
        // Code page 932 exactly as the evening page writer encodes, CR LF line ends.
        QCOMPARE(bytes, encodeCp932(decodeCp932(bytes)));
        // Equal counts mean every line feed is part of a CR LF pair.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QVERIFY(bytes.endsWith("</html>\r\n"));
        const QString text = decodeCp932(bytes);
        QVERIFY(text.startsWith(QStringLiteral("<!DOCTYPE html>\r\n")));
        QVERIFY(text.contains(QStringLiteral("<meta charset=\"Shift_JIS\">")));
        QVERIFY(text.contains(QStringLiteral("<meta name=\"viewport\"")));
        // Neither scripts nor src attributes may appear, so the pages load nothing from elsewhere.
        QVERIFY(!text.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        QVERIFY(!text.contains(QStringLiteral(" src="), Qt::CaseInsensitive));
        QVERIFY(text.contains(QStringLiteral(u"2026年度 &lt;春&gt; &amp; &quot;夏&quot;")));
        QVERIFY(!text.contains(QStringLiteral(u"<春>")));
    }
    const QString season = pageText(m_folder->filePath(QStringLiteral("season.html")));
    // A bowler name from the evening fixtures is escaped on the season page just as the title is.
    QVERIFY(season.contains(QStringLiteral(u"佐藤 &quot;A&amp;B&quot; &lt;1&gt;")));
    QVERIFY(season.contains(QStringLiteral(u"開幕 &amp; 初回")));
    QVERIFY(season.contains(QStringLiteral(u"規定ゲーム数: 3 ゲーム")));
    // The evenings in date order, each linked by a relative link.
    QVERIFY(season.indexOf(QStringLiteral("href=\"2026-04-10.html\"")) <
            season.indexOf(QStringLiteral("href=\"2026-04-17.html\"")));
}

void TestSeasonPages::pageLook_data()
{
    QTest::addColumn<int>("background");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("backLink");
    QTest::addColumn<QString>("bodyLine");
    QTest::addColumn<bool>("backLinkShown");

    QTest::newRow("sky blue with a back link")
        << int(Background::SkyBlue) << QString() << QStringLiteral("http://pinrolla.example/l/")
        << QStringLiteral("<BODY bgcolor=\"#84FFFF\">") << true;
    QTest::newRow("none, address too short")
        << int(Background::Unselected) << QString() << QStringLiteral("http://")
        << QStringLiteral("<body>") << false;
    QTest::newRow("image") << int(Background::Image)
                           << QStringLiteral("http://pinrolla.example/bg.gif") << QString()
                           << QStringLiteral("<BODY background=\"http://pinrolla.example/bg.gif\">")
                           << false;
}

void TestSeasonPages::pageLook()
{
    QFETCH(int, background);
    QFETCH(QString, image);
    QFETCH(QString, backLink);
    QFETCH(QString, bodyLine);
    QFETCH(bool, backLinkShown);

    // Only the look changes, so the figures from init still apply and readSeason is not rerun.
    m_file.background = Background(background);
    m_file.backgroundImage = image;
    m_file.backLink = backLink;
    QVERIFY(write().ok);
    for (const QString &name :
         {QStringLiteral("season.html"), QStringLiteral("season-bowler-001.html")}) {
        const QString text = pageText(m_folder->filePath(name));
        // The body line must stand alone between CR LF on both the season page and a bowler page.
        QVERIFY2(text.contains(QStringLiteral("\r\n") + bodyLine + QStringLiteral("\r\n")),
                 qPrintable(name));
        QCOMPARE(text.contains(QStringLiteral(u"target=\"_top\">戻る</A>")), backLinkShown);
    }
}

void TestSeasonPages::passTidy()
{
#ifdef Q_OS_WIN
    QSKIP("Debian's tidy checks the pages in the Linux suite; Windows writes the same bytes");
#endif
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    // Without tidy the test is skipped rather than failed, so the suite still runs on machines
    // without it.
    if (tidy.isEmpty())
        QSKIP("Debian's tidy is not installed (scripts/test installs it)");
    QVERIFY(write().ok);
    // The "season*.html" pattern picks up the season page and the three bowler pages but not the
    // evening pages, hence four.
    const QStringList names =
        QDir(m_folder->path()).entryList({QStringLiteral("season*.html")}, QDir::Files);
    QCOMPARE(names.size(), 4);
    for (const QString &name : names) {
        QProcess run;
        // "-shiftjis" makes tidy read the pages in their own encoding, and "-e" limits its report
        // to errors and warnings.
        run.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-shiftjis"),
                         m_folder->filePath(name)});
        QVERIFY(run.waitForFinished(60000));
        const QString report = QString::fromUtf8(run.readAllStandardError());
        // 0: clean, 1: warnings only, 2: errors.
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() < 2,
                 qPrintable(name + u'\n' + report));
        // Warnings do not fail the test but are printed for whoever reads the log.
        if (!report.trimmed().isEmpty())
            qInfo("tidy warnings for %s:\n%s", qPrintable(name), qPrintable(report.trimmed()));
    }
}

void TestSeasonPages::renderInChromium()
{
#ifdef Q_OS_WIN
    QSKIP("Debian's chromium renders the pages in the Linux suite; Windows writes the same bytes");
#endif
    QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("Debian's chromium is not installed (scripts/test installs it)");
    QVERIFY(write().ok);
    QTemporaryDir profile;
    QVERIFY(profile.isValid());

    // Renders one page headless with its own throwaway profile and returns Chromium's serialised
    // DOM; a timeout or a non-zero exit returns an empty string, which the callers treat as
    // failure.
    const auto dom = [&](const QString &name) {
        QProcess run;
        run.start(chromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                             QStringLiteral("--disable-gpu"),
                             QStringLiteral("--disable-background-networking"),
                             QStringLiteral("--disable-component-update"),
                             QStringLiteral("--disable-sync"), QStringLiteral("--no-first-run"),
                             QStringLiteral("--user-data-dir=") + profile.path(),
                             QStringLiteral("--dump-dom"),
                             QUrl::fromLocalFile(m_folder->filePath(name)).toString()});
        if (!run.waitForFinished(120000) || run.exitCode() != 0)
            return QString();
        return QString::fromUtf8(run.readAllStandardOutput());
    };
    // The parts of the rendered DOM, serialised by Chromium itself.
    const auto section = [](const QString &text, const QString &start, const QString &end) {
        const qsizetype from = text.indexOf(start);
        return from < 0 ? QString() : text.mid(from, text.indexOf(end, from) - from);
    };
    // Counts the space-separated coordinate pairs in each polyline's points attribute, one list
    // entry per polyline.
    const auto pointCounts = [](const QString &text) {
        QList<int> counts;
        static const QRegularExpression points(
            QStringLiteral("<polyline[^>]* points=\"([^\"]*)\""));
        for (const QRegularExpressionMatch &match : points.globalMatch(text))
            counts << int(match.captured(1).split(u' ', Qt::SkipEmptyParts).size());
        return counts;
    };

    const QString season = dom(QStringLiteral("season.html"));
    QVERIFY2(!season.isEmpty(), "chromium rendered nothing");
    const QString standings =
        section(season, QStringLiteral("<table id=\"standings\">"), QStringLiteral("</table>"));
    // One header row plus one row per bowler.
    QCOMPARE(standings.count(QStringLiteral("<tr>")), 1 + 3);
    QVERIFY(standings.contains(QStringLiteral("<tbody>"))); // parsed, not just our text
    const QString evenings =
        section(season, QStringLiteral("<table id=\"evenings\">"), QStringLiteral("</table>"));
    QCOMPARE(evenings.count(QStringLiteral("<tr>")), 1 + 2);
    QVERIFY(evenings.contains(QStringLiteral(u"<a href=\"2026-04-10.html\">開幕 &amp; 初回</a>")));
    for (const QString &page :
         {QStringLiteral("season-bowler-001.html"), QStringLiteral("season-bowler-002.html"),
          QStringLiteral("season-bowler-003.html")})
        QVERIFY2(standings.contains(QStringLiteral("<a href=\"") + page + u'"'), qPrintable(page));
    // Chromium serialises the quotes unescaped but keeps &amp; and &lt;, so the name arrived
    // intact through parsing.
    QVERIFY(standings.contains(QStringLiteral(u"佐藤 \"A&amp;B\" &lt;1&gt;")));
    // A line for each ranked bowler, one point a game: 山田 5, 鈴木 5, 佐藤 3.
    QList<int> counts = pointCounts(standings);
    // Lines may appear in any order, so the counts are sorted before comparing.
    std::sort(counts.begin(), counts.end());
    QCOMPARE(counts, QList<int>({3, 5, 5}));
    QCOMPARE(season.count(QStringLiteral("<table id=\"handicap-standings\">")), 1);

    const BowlerFigures &yamada =
        m_figures.standings[m_figures.bowlerIndex(QStringLiteral(u"山田太郎"))];
    const QString bowler = dom(bowlerPageName(yamada.number));
    QVERIFY2(!bowler.isEmpty(), "chromium rendered nothing");
    QVERIFY(bowler.contains(QStringLiteral("<a href=\"season.html\">")));
    const QString chart =
        section(bowler, QStringLiteral("<svg id=\"chart\""), QStringLiteral("</svg>"));
    // 山田 bowled five games, so both the score line and the running average line have five points.
    QCOMPARE(pointCounts(chart), QList<int>({5, 5})); // scores and running average
    QVERIFY(chart.contains(QStringLiteral(u">ゲーム</text>")));
    QVERIFY(chart.contains(QStringLiteral(u">スコア</text>")));
    // Every game as the evening page shows it: a header row and two rows a game.
    const qsizetype games = bowler.count(QStringLiteral("<table class=\"game\">"));
    QCOMPARE(games, 2);
    const QString firstEvening =
        section(bowler, QStringLiteral("<table class=\"game\">"), QStringLiteral("</table>"));
    // The first evening's table has a header row and two rows for each of 山田's three games that
    // evening, with each game's cell spanning two rows.
    QCOMPARE(firstEvening.count(QStringLiteral("<tr>")), 1 + 2 * 3);
    QCOMPARE(firstEvening.count(QStringLiteral("rowspan=\"2\"")), 2 * 3);
}

// The season page is written last, so a failure on a bowler page must leave last week's season
// page untouched.
void TestSeasonPages::failureLeavesTheSeasonPageAlone()
{
    const QString seasonPage = m_folder->filePath(QStringLiteral("season.html"));
    QVERIFY(fixtures::writeFile(seasonPage, "last week's page"));
    // A folder where the second bowler's page would go cannot be replaced.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("season-bowler-002.html")));
    const SeasonPagesResult result = write();
    QVERIFY(!result.ok);
    QCOMPARE(result.failedPath, QDir::toNativeSeparators(
                                    m_folder->filePath(QStringLiteral("season-bowler-002.html"))));
    QVERIFY(!result.reason.isEmpty());
    // Only the first bowler page was written, and writing stopped there, so the third never
    // appears.
    QCOMPARE(result.written.size(), 1);
    QCOMPARE(fixtures::fileBytes(seasonPage), QByteArray("last week's page"));
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("season-bowler-003.html"))));
}

// Each row makes a page that would be written collide with an evening page, whether by exact name,
// by name differing in case, by an evening using a bowler page's name, or by a season page outside
// the folder.
void TestSeasonPages::refusesToReplaceAnEveningPage_data()
{
    QTest::addColumn<QString>("pageFile");
    QTest::addColumn<QString>("eveningPage");

    QTest::newRow("season page named as an evening")
        << QStringLiteral("2026-04-10.html") << QStringLiteral("2026-04-10.html");
    QTest::newRow("the same name in other case")
        << QStringLiteral("2026-04-10.HTML") << QStringLiteral("2026-04-10.html");
    QTest::newRow("an evening named as a bowler's page")
        << QStringLiteral("season.html") << QStringLiteral("season-bowler-002.html");
    QTest::newRow("a page file in another folder")
        << QStringLiteral("../season.html") << QStringLiteral("2026-04-10.html");
}

void TestSeasonPages::refusesToReplaceAnEveningPage()
{
    QFETCH(QString, pageFile);
    QFETCH(QString, eveningPage);

    QVERIFY(QFile::copy(m_folder->filePath(QStringLiteral("2026-04-10.html")),
                        m_folder->filePath(QStringLiteral("copy.html"))));
    const QStringList before = fixtures::folderListing(m_folder->path());
    m_file.pageFile = pageFile;
    // Index 1 is the 2026-04-10 evening set up in init, so renaming it keeps the other evening
    // valid.
    m_file.evenings[1].page = eveningPage;
    if (!QFileInfo::exists(m_folder->filePath(eveningPage)))
        QVERIFY(QFile::copy(m_folder->filePath(QStringLiteral("copy.html")),
                            m_folder->filePath(eveningPage)));
    // The listing is taken after setup so the comparison shows that write() created or removed
    // nothing.
    const QStringList listing = fixtures::folderListing(m_folder->path());
    // The clash must be found before anything is written, so the written list stays empty.
    const SeasonPagesResult result = write();
    QVERIFY(!result.ok);
    QVERIFY(!result.reason.isEmpty());
    QVERIFY(result.written.isEmpty());
    QCOMPARE(fixtures::folderListing(m_folder->path()), listing);
    Q_UNUSED(before);
}

QTEST_GUILESS_MAIN(TestSeasonPages)
#include "tst_seasonpages.moc"
