/*
 * Runs the built program as a child process in a temporary folder and checks its exit code, its
 * output and error lines, and the files it leaves. init runs before each test function. It seeds a
 * fresh folder with two fixture evenings, a hand-written third evening whose only row cannot be
 * read, and a season file that lists all three. run starts the program with that folder as its
 * working directory, so relative names in the arguments resolve there. The failure tests compare a
 * listing of the folder before and after to show that nothing was written.
 */
#include "common/filefixtures.h"
#include "season/seasoncommand.h"
#include "season/seasonfile.h"
#include "version/version.h"

#include "common/seasonfixtures.h"
#include "season/eveningpage.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace pinrolla;

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void versionAndHelp_data();
    void versionAndHelp();
    void writesTheSeason();
    void failures_data();
    void failures();
    void failedPagesLeaveTheSeasonPageAlone();
#ifdef Q_OS_WIN
    void reachesTheConsoleThatStartedIt();
#endif

private:
    // exitCode stays -1 when the program times out or does not exit normally, so a later
    // comparison with 0 or 1 fails.
    struct Run
    {
        int exitCode = -1;
        QStringList out;
        QStringList err;
    };
    Run run(const QStringList &arguments) const;
    QString seasonPath() const
    {
        return m_folder->filePath(QStringLiteral("league.pinrolla-season"));
    }

    // Held by pointer so init can replace it each test; the QTemporaryDir that is replaced removes
    // its folder by default.
    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

// The program name comes from the build as PINROLLA_PROGRAM and is looked up next to the test
// executable.
QString program()
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(QStringLiteral(PINROLLA_PROGRAM)));
}

// Removing \r makes Windows line ends compare equal, and SkipEmptyParts drops blank lines and the
// trailing newline.
QStringList lines(const QByteArray &bytes)
{
    // The program writes the system's encoding.
    return QString::fromLocal8Bit(bytes).remove(u'\r').split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TestCommandLine::Run TestCommandLine::run(const QStringList &arguments) const
{
    QProcess process;
    // Relative arguments such as "none.pinrolla-season" in failures_data resolve against this
    // folder.
    process.setWorkingDirectory(m_folder->path());
    process.start(program(), arguments);
    Run result;
    // 120000 ms is two minutes; on a timeout or a crash the result keeps its defaults and its
    // output is not read.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = lines(process.readAllStandardOutput());
    result.err = lines(process.readAllStandardError());
    return result;
}

void TestCommandLine::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(fixtures::writeTwoEvenings(m_folder->path()));
    // A third evening written by hand, with a row the season cannot read.
    QVERIFY(fixtures::writeFile(
        m_folder->filePath(QStringLiteral("2026-04-24.html")),
        encodeCp932(QStringLiteral(u"<html><head><title>第3回</title></head><body><table>"
                                   u"<tr><td>雨天中止</td></tr></table></body></html>"))));
    // The season names all three evenings, so the program must meet the unreadable third one.
    SeasonFile file;
    file.title = QStringLiteral(u"2026年度");
    file.evenings = {
        {QStringLiteral("2026-04-10.html"), QDate(2026, 4, 10), QString()},
        {QStringLiteral("2026-04-17.html"), QDate(2026, 4, 17), QString()},
        {QStringLiteral("2026-04-24.html"), QDate(2026, 4, 24), QString()},
    };
    file.handicap.enabled = true;
    QVERIFY(saveSeasonFile(seasonPath(), file).ok);
}

void TestCommandLine::versionAndHelp_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");

    QTest::newRow("--version") << QStringLiteral("--version")
                               << QStringLiteral("pinrolla ") + ProgramVersion;
    QTest::newRow("-v") << QStringLiteral("-v") << QStringLiteral("pinrolla ") + ProgramVersion;
    QTest::newRow("--help") << QStringLiteral("--help") << QStringLiteral("--season <FILE>");
    // Checking "--csv <OUT>" here and "--season <FILE>" in the other help rows shows that both
    // options appear in help.
    QTest::newRow("-h") << QStringLiteral("-h") << QStringLiteral("--csv <OUT>");
    QTest::newRow("--help-all") << QStringLiteral("--help-all")
                                << QStringLiteral("--season <FILE>");
}

void TestCommandLine::versionAndHelp()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    const Run result = run({option});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.join(u'\n').contains(expected), qPrintable(result.out.join(u'\n')));
    QVERIFY(result.err.isEmpty());
}

void TestCommandLine::writesTheSeason()
{
    const QString csv = m_folder->filePath(QStringLiteral("standings.csv"));
    // The CSV path is given with native separators, so on Windows the program receives
    // backslashes.
    const Run result = run({QStringLiteral("--season"), seasonPath(), QStringLiteral("--csv"),
                            QDir::toNativeSeparators(csv)});
    QCOMPARE(result.err, QStringList());
    QCOMPARE(result.exitCode, 0);
    const QDir folder(m_folder->path());
    const auto native = [&](const QString &name) {
        return QDir::toNativeSeparators(folder.filePath(name));
    };
    // The order is checked exactly: the unreadable row's check line, each bowler page, the season
    // page, a summary with the folder and its four pages (three bowler pages plus season.html),
    // then the CSV.
    const QStringList expected{
        QStringLiteral(u"確認: 2026-04-24.html 1 行目: ") + UnreadableRowCheck +
            QStringLiteral(u"（雨天中止）"),
        QStringLiteral(u"作成: ") + native(QStringLiteral("season-bowler-001.html")),
        QStringLiteral(u"作成: ") + native(QStringLiteral("season-bowler-002.html")),
        QStringLiteral(u"作成: ") + native(QStringLiteral("season-bowler-003.html")),
        QStringLiteral(u"作成: ") + native(QStringLiteral("season.html")),
        SeasonPagesWritten + u' ' + QDir::toNativeSeparators(folder.absolutePath()) +
            QStringLiteral(u"（4 ページ）"),
        QStringLiteral(u"作成: ") + QDir::toNativeSeparators(csv),
    };
    QCOMPARE(result.out, expected);
    // The CSV starts with the UTF-8 byte order mark.
    QVERIFY(fixtures::fileBytes(csv).startsWith("\xEF\xBB\xBF"));
    QVERIFY(fixtures::fileBytes(folder.filePath(QStringLiteral("season.html")))
                .contains("season-bowler-003.html"));
}

void TestCommandLine::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the start of the first line on standard error
    QTest::addColumn<QString>("named");   // what the message names besides

    QTest::newRow("no season file")
        << QStringList{QStringLiteral("--season"), QStringLiteral("none.pinrolla-season")}
        << SeasonFileNotOpened << QStringLiteral("none.pinrolla-season");
    QTest::newRow("not a season file")
        << QStringList{QStringLiteral("--season"), QStringLiteral("2026-04-10.html")}
        << SeasonFileNotOpened << NotASeasonFileReason;
    // The file written in failures claims version 2, which the program must refuse as newer.
    QTest::newRow("a newer season file")
        << QStringList{QStringLiteral("--season"), QStringLiteral("newer.pinrolla-season")}
        << SeasonFileNotOpened << NewerSeasonFileReason;
    // missing.pinrolla-season lists gone.html, which never exists in the folder.
    QTest::newRow("a missing evening")
        << QStringList{QStringLiteral("--season"), QStringLiteral("missing.pinrolla-season")}
        << EveningPageNotRead << QStringLiteral("gone.html");
    QTest::newRow("a CSV that cannot be written")
        << QStringList{QStringLiteral("--season"), QStringLiteral("league.pinrolla-season"),
                       QStringLiteral("--csv"), QStringLiteral("no-such-folder/out.csv")}
        << CsvFailed << QStringLiteral("out.csv");
    QTest::newRow("--csv alone") << QStringList{QStringLiteral("--csv"), QStringLiteral("out.csv")}
                                 << QStringLiteral("--csv") << QStringLiteral("--season");
    // An empty message matches any first line, so only the named text is checked for these rows.
    QTest::newRow("--season without a file")
        << QStringList{QStringLiteral("--season")} << QString() << QStringLiteral("season");
    QTest::newRow("an unknown option")
        << QStringList{QStringLiteral("--season"), QStringLiteral("league.pinrolla-season"),
                       QStringLiteral("--colour")}
        << QString() << QStringLiteral("colour");
}

void TestCommandLine::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(QString, named);

    // These files are written before the listing, so they belong to "before" and their presence is
    // no change.
    QVERIFY(fixtures::writeFile(m_folder->filePath(QStringLiteral("newer.pinrolla-season")),
                                "{\"format\": \"Pinrolla season\", \"version\": 2}"));
    SeasonFile missing;
    missing.evenings = {{QStringLiteral("gone.html"), QDate(2026, 1, 1), QString()}};
    QVERIFY(
        saveSeasonFile(m_folder->filePath(QStringLiteral("missing.pinrolla-season")), missing).ok);
    const QStringList before = fixtures::folderListing(m_folder->path());

    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(!result.err.isEmpty());
    QVERIFY2(result.err.first().startsWith(message), qPrintable(result.err.first()));
    QVERIFY2(result.err.join(u'\n').contains(named), qPrintable(result.err.join(u'\n')));
    // In writesTheSeason's output the pages come before the CSV, so in this row the folder may
    // change even though the run fails.
    if (QTest::currentDataTag() != QByteArrayLiteral("a CSV that cannot be written"))
        QCOMPARE(fixtures::folderListing(m_folder->path()), before);
}

void TestCommandLine::failedPagesLeaveTheSeasonPageAlone()
{
    const QString seasonPage = m_folder->filePath(QStringLiteral("season.html"));
    QVERIFY(fixtures::writeFile(seasonPage, "last week's page"));
    // A folder at the name of the second bowler page makes writing that page fail.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("season-bowler-002.html")));
    const Run result = run({QStringLiteral("--season"), seasonPath()});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(!result.err.isEmpty());
    // The first error line names the page that could not be written, with native separators.
    QVERIFY(result.err.first().startsWith(
        SeasonPagesFailed + u' ' +
        QDir::toNativeSeparators(m_folder->filePath(QStringLiteral("season-bowler-002.html")))));
    // The season page from before survives when a bowler page fails.
    QCOMPARE(fixtures::fileBytes(seasonPage), QByteArray("last week's page"));
    // No temporary file of the safe writer is left behind.
    const QStringList hidden =
        QDir(m_folder->path())
            .entryList({QStringLiteral(".pinrolla-*")}, QDir::Hidden | QDir::Files);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u' ')));
}

#ifdef Q_OS_WIN
void TestCommandLine::reachesTheConsoleThatStartedIt()
{
    // cmd passes a window program no handles of its own: the program finds the console.
    QProcess shell;
    shell.setWorkingDirectory(m_folder->path());
    // cmd /c starts the program and waits for it, so its output reaches the shell's standard
    // output.
    shell.start(
        QStringLiteral("cmd.exe"),
        {QStringLiteral("/c"), QDir::toNativeSeparators(program()), QStringLiteral("--version")});
    QVERIFY(shell.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(shell.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("pinrolla ") + ProgramVersion), qPrintable(out));
}
#endif

// No GUI application object is made; the tests only start processes and read files.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
