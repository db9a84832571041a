/*
 * Tests the free functions that save and read the base directory, find the desktop folder and
 * change the current directory or drive. saveBaseDirectory stores the process current directory,
 * not a given path, under the startup group as firstdir; readBaseDirectory gives it back as a
 * canonical native path, and an empty string when the value is missing, a list, another type or
 * unreadable. Off Windows the store is an INI file under XDG_CONFIG_HOME, which is pointed at a
 * temporary folder; on Windows it is a registry key under a test name. init clears the store so
 * each test begins as a first run, and cleanup returns the process to its starting folder.
 */
#include "settings/currentdir.h"
#include "settings/dirs.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include "windowsregistry.h"

#include <QSettings>
#endif

using namespace pinrolla;

namespace {

#ifdef Q_OS_WIN
// The registry has no folder to redirect: the tests keep to a key of their own.
const QString Application = QStringLiteral("PinrollaDirsTest");
// The application name appears again below this key, as the key that unreadableStoreReadsEmpty
// writes shows.
const QString Store = QStringLiteral("HKEY_CURRENT_USER\\Software\\") + Application;
#else
// Off Windows the store lives in the temporary config folder, so the real name is used.
const QString Application = ApplicationName;
#endif

} // namespace

class TestDirs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstRunReadsEmpty();
    void saveStoresTheCurrentDirectory_data();
    void saveStoresTheCurrentDirectory();
    void storeIsTheIniFileUnderXdgConfigHome();
    void unreadableStoreReadsEmpty_data();
    void unreadableStoreReadsEmpty();
    void failedSaveIsSilent();
    void desktopFolder();
    void changeDirectoryFailsOnMissingFolder();

private:
    // Where the INI store for Application is expected under the redirected config folder.
    QString settingsFile() const;
    void clearStore();

    QTemporaryDir m_config;
    QTemporaryDir m_work;
    QString m_startDirectory;
};

void TestDirs::initTestCase()
{
    QVERIFY(m_config.isValid() && m_work.isValid());
    // QSettings resolves its folder once per process: point it away from the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    m_startDirectory = QDir::currentPath();
}

void TestDirs::init()
{
    clearStore();
}

void TestDirs::clearStore()
{
#ifdef Q_OS_WIN
    // An empty key makes QSettings remove every entry under the test's key.
    QSettings(Store, QSettings::NativeFormat).remove(QString());
#else
    QFile::remove(settingsFile());
#endif
}

void TestDirs::cleanup()
{
    QDir::setCurrent(m_startDirectory);
#ifdef Q_OS_WIN
    // The registry store outlives the test, unlike the temporary config folder, so it is cleared
    // here as well.
    clearStore();
#endif
}

QString TestDirs::settingsFile() const
{
    return m_config.filePath(QStringLiteral("Pinrolla/Pinrolla.conf"));
}

void TestDirs::firstRunReadsEmpty()
{
    QCOMPARE(readBaseDirectory(Application), QString());
}

void TestDirs::saveStoresTheCurrentDirectory_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << QStringLiteral("plain");
    // The comma matters because the INI format reads an unquoted comma as a list separator, as the
    // "list instead of text" row shows; the Japanese and the blank test that the text round-trips
    // intact.
    QTest::newRow("japanese, blank and comma") << QStringLiteral(u"ボウリング 結果,2026");
}

void TestDirs::saveStoresTheCurrentDirectory()
{
    QFETCH(QString, folder);

    const QString path = m_work.filePath(folder);
    QVERIFY(QDir().mkpath(path));
    QVERIFY(changeDirectory(path));
    // The save takes no path: it records whatever is current, so the folder must be entered first.
    saveBaseDirectory(Application);
    // Moving away before reading shows that the value comes from the store, not from the current
    // directory.
    QVERIFY(changeDirectory(m_startDirectory));

    QCOMPARE(readBaseDirectory(Application), QDir::toNativeSeparators(QDir(path).canonicalPath()));
}

void TestDirs::storeIsTheIniFileUnderXdgConfigHome()
{
#ifdef Q_OS_WIN
    QSKIP("the store is the registry on Windows (tst_windows)");
#endif
    QVERIFY(changeDirectory(m_work.path()));
    saveBaseDirectory(Application);
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The value sits in a [startup] group under the key firstdir.
    QVERIFY(content.contains("[startup]"));
    QVERIFY(content.contains("firstdir="));
}

void TestDirs::unreadableStoreReadsEmpty_data()
{
#ifdef Q_OS_WIN
    // Registry values of other types, or under another name.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // A number, a list and a key of another name must all read as empty.
    QTest::newRow("number") << "startup/firstdir" << QVariant(42);
    QTest::newRow("list instead of text")
        << "startup/firstdir" << QVariant(QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    QTest::newRow("other key") << "startup/seconddir" << QVariant(QStringLiteral("C:\\"));
    // Returning here keeps the Windows run from adding the INI column.
    return;
#endif
    QTest::addColumn<QByteArray>("content");
    // Nine bytes given by explicit length, so the embedded NUL does not end the array.
    QTest::newRow("garbage") << QByteArray("\x00\xff[[[=\n\x01", 9);
    // INI parsing turns "a, b" into a two-item list, which is not accepted as a folder.
    QTest::newRow("list instead of text") << QByteArray("[startup]\nfirstdir=a, b\n");
    QTest::newRow("other key") << QByteArray("[startup]\nseconddir=/tmp\n");
}

void TestDirs::unreadableStoreReadsEmpty()
{
#ifdef Q_OS_WIN
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    // The same nested key layout that the save uses.
    QSettings(Store + QStringLiteral("\\") + Application, QSettings::NativeFormat)
        .setValue(key, value);
    QCOMPARE(readBaseDirectory(Application), QString());
    return;
#endif
    QFETCH(QByteArray, content);
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QCOMPARE(readBaseDirectory(Application), QString());
}

void TestDirs::failedSaveIsSilent()
{
#ifdef Q_OS_WIN
    QSKIP("a registry key cannot be blocked the way a file can");
#endif
    // A directory where the file should be: the save cannot happen, and nothing breaks.
    QVERIFY(QDir().mkpath(settingsFile()));
    saveBaseDirectory(Application);
    // Nothing was stored, and the read stays empty rather than failing.
    QCOMPARE(readBaseDirectory(Application), QString());
    // Removed so later tests can create the file again.
    QVERIFY(QDir(settingsFile()).removeRecursively());
}

void TestDirs::desktopFolder()
{
#ifdef Q_OS_WIN
    QSKIP("the desktop folder comes from the registry on Windows (tst_windows)");
#endif
    // The expectation depends on whether the test-mode desktop location exists as a folder; test
    // mode is switched off again so it does not affect other tests.
    QStandardPaths::setTestModeEnabled(true);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (QFileInfo(desktop).isDir())
        QCOMPARE(desktopDirectory(), QDir::toNativeSeparators(desktop));
    else
        QCOMPARE(desktopDirectory(), QString());
    QStandardPaths::setTestModeEnabled(false);
}

void TestDirs::changeDirectoryFailsOnMissingFolder()
{
    // Both a missing folder and a null path are refused, and the current directory stays where it
    // was.
    QVERIFY(!changeDirectory(m_work.filePath(QStringLiteral("missing"))));
    QVERIFY(!changeDirectory(QString()));
    QCOMPARE(QDir::currentPath(), m_startDirectory);
    // A path on an existing drive or volume is accepted by changeDrive.
    QVERIFY(changeDrive(m_work.path()));
}

QTEST_GUILESS_MAIN(TestDirs)
#include "tst_dirs.moc"
