/*
 * Tests DirectoryChooser against a fake volume list built in a temporary work tree, with volume
 * roots A, A/nested and B. The chooser gets a FakeVolumes that shares one VolumeState with the
 * test, so a test can mark a root not ready after the chooser exists. Each test starts with the
 * process current directory on A/docs, because a new chooser opens on whatever is current.
 * expectShowing then checks that the directory, the path text, the file list path, the listed file
 * names and the process current directory all agree. Settings and the home folder are redirected
 * into temporary folders before any lookup, so confirmations and desktop lookups stay inside them.
 */
#include "settings/chooser.h"
#include "settings/dirs.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/fakevolumes.h"

#ifdef Q_OS_WIN
#include "windowsregistry.h"
#endif

using namespace pinrolla;

class TestChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void startsFromTheCurrentDirectory();
    void volumeOf_data();
    void volumeOf();
    void directoryChangeMovesEverything();
    void noDirectoryChangesNothing_data();
    void noDirectoryChangesNothing();
    void driveShowsTheDirectoryLastShownOnIt();
    void driveNotReadyKeepsTheDirectory();
    void typedPath_data();
    void typedPath();
    void desktopJump();
    void desktopMissingChangesNothing();
    void confirm_data();
    void confirm();
    void systemVolumes();

private:
    // The canonical native path of a folder of the work tree ("" is its top).
    QString path(const QString &relative) const;
    // Each chooser gets its own FakeVolumes over the shared m_volumes, so changes made to
    // m_volumes after construction, such as notReady entries, reach the chooser.
    std::unique_ptr<DirectoryChooser> makeChooser();
    // Checks that the five views of the shown folder agree; the expected file list is QDir's
    // listing of plain files sorted case-insensitively, which leaves hidden files out by default.
    void expectShowing(const DirectoryChooser &chooser, const QString &directory);

    // Redirect target for XDG_CONFIG_HOME, so QSettings files land here.
    QTemporaryDir m_config;
    // Holds the folders and files every test browses; B/home stands in as HOME.
    QTemporaryDir m_work;
    // The tests move the process current directory, so cleanup returns to this one.
    QString m_startDirectory;
    // Recreated in init, so notReady entries and root lists never carry over between tests.
    std::shared_ptr<VolumeState> m_volumes;
#ifdef Q_OS_WIN
    // The confirmation stores under the program's own name, in the registry.
    SavedRegistry m_savedRegistry;
#endif
};

// canonicalPath resolves symlinks in the temporary path and returns empty for a missing folder;
// the fallback then cleans the absolute path, so path("B/home/Desktop") still gives a usable
// native path before that folder exists.
QString TestChooser::path(const QString &relative) const
{
    const QString absolute = relative.isEmpty() ? m_work.path() : m_work.filePath(relative);
    const QString canonical = QDir(absolute).canonicalPath();
    return QDir::toNativeSeparators(canonical.isEmpty() ? QDir::cleanPath(absolute) : canonical);
}

void TestChooser::initTestCase()
{
    QVERIFY(m_config.isValid() && m_work.isValid());
    // Before any QSettings use, so nothing reaches the user's own settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // The desktop folder is looked up under the home folder in test mode.
    qputenv("HOME", QFile::encodeName(m_work.filePath(QStringLiteral("B/home"))));
    QStandardPaths::setTestModeEnabled(true);
    // Taken before any test changes it, for cleanup.
    m_startDirectory = QDir::currentPath();

    const QDir work(m_work.path());
    // A/nestedness shares the text prefix of the A/nested root, to check that volume matching is
    // by folder, not by string.
    for (const char *folder :
         {"A/docs/deeper", "A/docs/Sub", "A/nested/inner", "A/nestedness", "B/x", "B/home"})
        QVERIFY(work.mkpath(QString::fromLatin1(folder)));
    // The names cover the listing rules: .hidden must be left out, and C.htm must sort between
    // b.txt and, after, nothing, as a, b, C in case-insensitive order.
    for (const char *file :
         {"A/docs/b.txt", "A/docs/a.txt", "A/docs/C.htm", "A/docs/.hidden", "B/x/page.htm"}) {
        QFile f(work.filePath(QString::fromLatin1(file)));
        // Opening write-only creates the empty file; it closes when f leaves scope.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void TestChooser::init()
{
    m_volumes = std::make_shared<VolumeState>();
    // A comes first because a folder on no volume falls back to the first root; A/nested comes
    // after A and still wins for folders below it, so the pick does not rest on order alone.
    m_volumes->roots = {path(QStringLiteral("A")), path(QStringLiteral("A/nested")),
                        path(QStringLiteral("B"))};
    // A new chooser opens on the current directory, so every test starts on A/docs.
    QVERIFY(QDir::setCurrent(path(QStringLiteral("A/docs"))));
    // driveShowsTheDirectoryLastShownOnIt deletes B/x, so it is made again before each test.
    QVERIFY(QDir(m_work.path()).mkpath(QStringLiteral("B/x")));
}

void TestChooser::cleanup()
{
    QDir::setCurrent(m_startDirectory);
    // desktopJump creates the desktop folder; removing it lets desktopMissingChangesNothing find
    // none.
    QDir(m_work.filePath(QStringLiteral("B/home/Desktop"))).removeRecursively();
}

std::unique_ptr<DirectoryChooser> TestChooser::makeChooser()
{
    return std::make_unique<DirectoryChooser>(std::make_unique<FakeVolumes>(m_volumes));
}

void TestChooser::expectShowing(const DirectoryChooser &chooser, const QString &directory)
{
    QCOMPARE(chooser.directory(), directory);
    QCOMPARE(chooser.pathText(), directory);
    QCOMPARE(chooser.fileListPath(), directory);
    QCOMPARE(chooser.fileNames(),
             QDir(directory).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), directory);
}

void TestChooser::startsFromTheCurrentDirectory()
{
    const auto chooser = makeChooser();
    QCOMPARE(chooser->volumeRoots(), m_volumes->roots);
    // A/docs lies under A and not under A/nested, so both drive and tree root are A.
    QCOMPARE(chooser->drive(), path(QStringLiteral("A")));
    QCOMPARE(chooser->treeRoot(), path(QStringLiteral("A")));
    expectShowing(*chooser, path(QStringLiteral("A/docs")));
    // Files only, hidden ones left out, in name order regardless of case.
    QCOMPARE(chooser->fileNames(), QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt"),
                                                QStringLiteral("C.htm")}));
}

void TestChooser::volumeOf_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("volume");
    QTest::newRow("root itself") << "A"
                                 << "A";
    QTest::newRow("below a root") << "A/docs/deeper"
                                  << "A";
    QTest::newRow("nested volume wins") << "A/nested/inner"
                                        << "A/nested";
    // The text A/nestedness begins with A/nested but is a sibling folder, so its volume is A.
    QTest::newRow("same prefix, other folder") << "A/nestedness"
                                               << "A";
    QTest::newRow("other volume") << "B/x"
                                  << "B";
    // The empty folder maps to the work tree's top, which lies under none of the roots.
    QTest::newRow("on no volume: the first") << ""
                                             << "A";
}

void TestChooser::volumeOf()
{
    QFETCH(QString, folder);
    QFETCH(QString, volume);
    QCOMPARE(makeChooser()->volumeOf(path(folder)), path(volume));
}

void TestChooser::directoryChangeMovesEverything()
{
    const auto chooser = makeChooser();
    // A folder with no files gives an empty list while all other views still move.
    QVERIFY(chooser->setDirectory(path(QStringLiteral("A/docs/deeper"))));
    expectShowing(*chooser, path(QStringLiteral("A/docs/deeper")));
    QCOMPARE(chooser->fileNames(), QStringList());

    // Another spelling of a folder becomes its one canonical path.
    QVERIFY(chooser->setDirectory(m_work.filePath(QStringLiteral("A/docs/deeper/../Sub/"))));
    expectShowing(*chooser, path(QStringLiteral("A/docs/Sub")));
    QCOMPARE(chooser->drive(), path(QStringLiteral("A")));
}

void TestChooser::noDirectoryChangesNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("missing") << m_work.filePath(QStringLiteral("A/missing"));
    QTest::newRow("a file") << m_work.filePath(QStringLiteral("A/docs/a.txt"));
    // A null string, which names no folder at all.
    QTest::newRow("empty") << QString();
}

void TestChooser::noDirectoryChangesNothing()
{
    QFETCH(QString, target);
    const auto chooser = makeChooser();
    // A refused target returns false and leaves everything on A/docs.
    QVERIFY(!chooser->setDirectory(target));
    expectShowing(*chooser, path(QStringLiteral("A/docs")));
}

void TestChooser::driveShowsTheDirectoryLastShownOnIt()
{
    const auto chooser = makeChooser();

    // B has nothing remembered yet, so picking it shows its root.
    chooser->setDrive(path(QStringLiteral("B")));
    QCOMPARE(chooser->drive(), path(QStringLiteral("B")));
    QCOMPARE(chooser->treeRoot(), path(QStringLiteral("B")));
    expectShowing(*chooser, path(QStringLiteral("B")));

    // Each volume remembers the last folder shown on it: B keeps B/x while A keeps A/docs, and
    // switching back and forth returns to each.
    QVERIFY(chooser->setDirectory(path(QStringLiteral("B/x"))));
    chooser->setDrive(path(QStringLiteral("A")));
    expectShowing(*chooser, path(QStringLiteral("A/docs")));
    chooser->setDrive(path(QStringLiteral("B")));
    expectShowing(*chooser, path(QStringLiteral("B/x")));

    // A remembered folder that has gone gives way to the volume's root.
    chooser->setDrive(path(QStringLiteral("A")));
    // Removed while A is showing, so the next pick of B finds its remembered folder gone.
    QVERIFY(QDir(path(QStringLiteral("B/x"))).removeRecursively());
    chooser->setDrive(path(QStringLiteral("B")));
    expectShowing(*chooser, path(QStringLiteral("B")));
}

void TestChooser::driveNotReadyKeepsTheDirectory()
{
    const auto chooser = makeChooser();
    // Inserted after the chooser exists; the shared VolumeState makes the chooser see it.
    m_volumes->notReady.insert(path(QStringLiteral("B")));
    // The pick makes the shown directory current again, wherever the process had gone.
    QVERIFY(QDir::setCurrent(m_work.path()));

    chooser->setDrive(path(QStringLiteral("B")));
    // The drive selection follows the pick, but tree root and shown folder stay on A because B
    // cannot be read.
    QCOMPARE(chooser->drive(), path(QStringLiteral("B")));
    QCOMPARE(chooser->treeRoot(), path(QStringLiteral("A")));
    expectShowing(*chooser, path(QStringLiteral("A/docs")));

    m_volumes->notReady.clear();
    chooser->setDrive(path(QStringLiteral("A")));
    // Once B is ready again it shows its root, since the refused pick remembered nothing for B.
    expectShowing(*chooser, path(QStringLiteral("A/docs")));
    chooser->setDrive(path(QStringLiteral("B")));
    expectShowing(*chooser, path(QStringLiteral("B")));
}

void TestChooser::typedPath_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // empty: the text names no directory
    QTest::addColumn<QString>("drive");
    QTest::newRow("on another volume") << path(QStringLiteral("B/x")) << "B/x"
                                       << "B";
    // A relative text is taken from the shown A/docs, giving A/docs/deeper.
    QTest::newRow("relative to the shown one") << "deeper"
                                               << "A/docs/deeper"
                                               << "A";
    QTest::newRow("other spelling") << m_work.filePath(QStringLiteral("B/x/../x/")) << "B/x"
                                    << "B";
    QTest::newRow("on a nested volume")
        << path(QStringLiteral("A/nested/inner")) << "A/nested/inner"
        << "A/nested";
    // Nothing is shown, so the drive stays A.
    QTest::newRow("missing") << m_work.filePath(QStringLiteral("B/nothing")) << ""
                             << "A";
    QTest::newRow("a file") << path(QStringLiteral("A/docs/a.txt")) << ""
                            << "A";
    QTest::newRow("empty") << ""
                           << ""
                           << "A";
}

void TestChooser::typedPath()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, drive);

    const auto chooser = makeChooser();
    chooser->setPathText(typed);
    // goToTypedPath reports true just when the row expects a shown folder.
    QCOMPARE(chooser->goToTypedPath(), !shown.isEmpty());
    QCOMPARE(chooser->drive(), path(drive));
    if (shown.isEmpty()) {
        // On refusal the typed text is left in the field rather than reset to the shown folder.
        QCOMPARE(chooser->pathText(), typed);
        QCOMPARE(chooser->directory(), path(QStringLiteral("A/docs")));
        QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), path(QStringLiteral("A/docs")));
    } else {
        expectShowing(*chooser, path(shown));
    }
}

void TestChooser::desktopJump()
{
    const QString desktop = path(QStringLiteral("B/home/Desktop"));
    // Made under B/home, the HOME set in initTestCase, so the desktop lies on volume B.
    QVERIFY(QDir().mkpath(desktop));
#ifdef Q_OS_WIN
    QVERIFY(writeDesktopValue(desktop.toStdWString()));
#endif
    QFile memo(desktop + QDir::separator() + QStringLiteral("memo.txt"));
    QVERIFY(memo.open(QIODevice::WriteOnly));
    memo.close();
    // desktopDirectory gives the native canonical path of the folder just made.
    QCOMPARE(desktopDirectory(), desktop);

    const auto chooser = makeChooser();
    QVERIFY(chooser->jumpToDesktop());
    // Jumping to a folder on B moves the drive and tree root to B as well.
    QCOMPARE(chooser->drive(), path(QStringLiteral("B")));
    QCOMPARE(chooser->treeRoot(), path(QStringLiteral("B")));
    expectShowing(*chooser, desktop);
    QCOMPARE(chooser->fileNames(), QStringList(QStringLiteral("memo.txt")));
}

void TestChooser::desktopMissingChangesNothing()
{
#ifdef Q_OS_WIN
    // The registry still names the folder, which is gone.
    const QString desktop = path(QStringLiteral("B/home/Desktop"));
    QVERIFY(writeDesktopValue(desktop.toStdWString()));
    QCOMPARE(desktopDirectory(), desktop);
#else
    // cleanup removed the folder, so off Windows no desktop is found.
    QCOMPARE(desktopDirectory(), QString());
#endif
    const auto chooser = makeChooser();
    // With no desktop the jump fails and A/docs stays shown.
    QVERIFY(!chooser->jumpToDesktop());
    QCOMPARE(chooser->drive(), path(QStringLiteral("A")));
    expectShowing(*chooser, path(QStringLiteral("A/docs")));
}

void TestChooser::confirm_data()
{
    QTest::addColumn<QString>("browseTo");
    QTest::addColumn<QString>("typed");  // null: left as the chooser filled it
    QTest::addColumn<QString>("chosen"); // empty: refused
    // Nothing browsed or typed: the chooser confirms the folder it opened on.
    QTest::newRow("as opened") << "" << QString() << "A/docs";
    QTest::newRow("browsed") << "B/x" << QString() << "B/x";
    QTest::newRow("typed over a browsed one")
        << "B/x" << path(QStringLiteral("A/docs/deeper")) << "A/docs/deeper";
    QTest::newRow("typed in another spelling")
        << "" << m_work.filePath(QStringLiteral("A/docs/Sub/")) << "A/docs/Sub";
    QTest::newRow("typed missing") << "B/x" << m_work.filePath(QStringLiteral("missing")) << "";
    // Empty but not null, so setPathText("") runs and the confirmation is refused.
    QTest::newRow("emptied") << ""
                             << ""
                             << "";
}

void TestChooser::confirm()
{
    QFETCH(QString, browseTo);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);

    // A stored value that only a confirmation could replace.
    QVERIFY(QDir::setCurrent(m_work.path()));
    saveBaseDirectory(ApplicationName);
    QVERIFY(QDir::setCurrent(path(QStringLiteral("A/docs"))));

    const auto chooser = makeChooser();
    if (!browseTo.isEmpty())
        QVERIFY(chooser->setDirectory(path(browseTo)));
    if (!typed.isNull())
        chooser->setPathText(typed);

    QStringList received;
    const bool confirmed =
        chooser->confirm([&received](const QString &text) { received.append(text); });
    // confirm returns true just for rows with a chosen folder.
    QCOMPARE(confirmed, !chosen.isEmpty());
    if (chosen.isEmpty()) {
        QCOMPARE(received, QStringList());
        // A refused confirmation leaves the stored value at the work tree's top.
        QCOMPARE(readBaseDirectory(ApplicationName), path(QString()));
        // The refused rows all type a text, so the field still holds it, for example the missing
        // path in the "typed missing" row.
        QCOMPARE(chooser->pathText(), typed);
        const QString shown = path(browseTo.isEmpty() ? QStringLiteral("A/docs") : browseTo);
        QCOMPARE(chooser->directory(), shown);
        QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), shown);
    } else {
        // The display and the store get the same path.
        QCOMPARE(received, QStringList(path(chosen)));
        QCOMPARE(readBaseDirectory(ApplicationName), path(chosen));
        expectShowing(*chooser, path(chosen));
    }
}

void TestChooser::systemVolumes()
{
    // The real system's volumes, not the fake.
    const SystemVolumes volumes;
    const QStringList roots = volumes.roots();
    QVERIFY(!roots.isEmpty());
#ifndef Q_OS_WIN
    // On Unix-like systems "/" is the first root and appears once, and it is ready.
    QCOMPARE(roots.first(), QStringLiteral("/"));
    QCOMPARE(roots.count(QStringLiteral("/")), 1);
    QVERIFY(volumes.isReady(QStringLiteral("/")));
    // A plain folder is no volume of its own.
    QVERIFY(!roots.contains(path(QStringLiteral("A"))));
    // A is a plain folder, so isReady is false even though it exists.
    QVERIFY(!volumes.isReady(path(QStringLiteral("A"))));
#endif
    // A missing path is not ready on any platform.
    QVERIFY(!volumes.isReady(m_work.filePath(QStringLiteral("missing"))));
}

QTEST_GUILESS_MAIN(TestChooser)
#include "tst_chooser.moc"
