#include "settings/currentdir.h"
#include "settings/dirs.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pinrolla;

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
    QString settingsFile() const;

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
    QFile::remove(settingsFile());
}

void TestDirs::cleanup()
{
    QDir::setCurrent(m_startDirectory);
}

QString TestDirs::settingsFile() const
{
    return m_config.filePath(QStringLiteral("Pinrolla/Pinrolla.conf"));
}

void TestDirs::firstRunReadsEmpty()
{
    QCOMPARE(startdir(1, ApplicationName), QString());
}

void TestDirs::saveStoresTheCurrentDirectory_data()
{
    QTest::addColumn<short>("mode");
    QTest::addColumn<QString>("folder");
    QTest::newRow("mode 2") << short(2) << QStringLiteral("plain");
    QTest::newRow("mode 0 saves too") << short(0) << QStringLiteral("zero");
    QTest::newRow("japanese, blank and comma")
        << short(2) << QStringLiteral(u"ボウリング 結果,2026");
}

void TestDirs::saveStoresTheCurrentDirectory()
{
    QFETCH(short, mode);
    QFETCH(QString, folder);

    const QString path = m_work.filePath(folder);
    QVERIFY(QDir().mkpath(path));
    QVERIFY(changeDirectory(path));
    QCOMPARE(startdir(mode, ApplicationName), QString());
    QVERIFY(changeDirectory(m_startDirectory));

    QCOMPARE(startdir(1, ApplicationName), QDir::toNativeSeparators(QDir(path).canonicalPath()));
}

void TestDirs::storeIsTheIniFileUnderXdgConfigHome()
{
    QVERIFY(changeDirectory(m_work.path()));
    startdir(2, ApplicationName);
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("[startup]"));
    QVERIFY(content.contains("firstdir="));
}

void TestDirs::unreadableStoreReadsEmpty_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage") << QByteArray("\x00\xff[[[=\n\x01", 9);
    QTest::newRow("list instead of text") << QByteArray("[startup]\nfirstdir=a, b\n");
    QTest::newRow("other key") << QByteArray("[startup]\nseconddir=/tmp\n");
}

void TestDirs::unreadableStoreReadsEmpty()
{
    QFETCH(QByteArray, content);
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QCOMPARE(startdir(1, ApplicationName), QString());
}

void TestDirs::failedSaveIsSilent()
{
    // A directory where the file should be: the save cannot happen, and nothing breaks.
    QVERIFY(QDir().mkpath(settingsFile()));
    QCOMPARE(startdir(2, ApplicationName), QString());
    QCOMPARE(startdir(1, ApplicationName), QString());
    QVERIFY(QDir(settingsFile()).removeRecursively());
}

void TestDirs::desktopFolder()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (QFileInfo(desktop).isDir())
        QCOMPARE(deskdir(), QDir::toNativeSeparators(desktop));
    else
        QCOMPARE(deskdir(), QString());
    QStandardPaths::setTestModeEnabled(false);
}

void TestDirs::changeDirectoryFailsOnMissingFolder()
{
    QVERIFY(!changeDirectory(m_work.filePath(QStringLiteral("missing"))));
    QVERIFY(!changeDirectory(QString()));
    QCOMPARE(QDir::currentPath(), m_startDirectory);
    QVERIFY(changeDrive(m_work.path()));
}

QTEST_GUILESS_MAIN(TestDirs)
#include "tst_dirs.moc"
