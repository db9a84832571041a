// The Windows forms of the settings and folders: the registry, the desktop folder's
// registry record in the system code page, and drive letters with a current directory
// each. Run under Wine with LC_ALL=ja_JP.UTF-8 (code page 932) and the drive P: of
// scripts/windows-wine-prefix.
#include "settings/chooser.h"
#include "settings/currentdir.h"
#include "settings/dirs.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "windowsregistry.h"

#include <optional>
#include <string>

using namespace pinrolla;

namespace {

// An application name of the tests' own, so the program's real setting stays untouched.
const QString TestApplication = QStringLiteral("PinrollaWindowsTest");

// Bytes of `text` in the system code page.
int ansiBytes(const QString &text)
{
    // The explicit length keeps the terminating NUL out of the count.
    const std::wstring wide = text.toStdWString();
    // With a null output buffer, WideCharToMultiByte returns the number of bytes the conversion
    // would need.
    return WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0,
                               nullptr, nullptr);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(QDir(path).canonicalPath());
}

QStringList logicalDrives()
{
    QStringList roots;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (mask & (1u << i))
            roots.append(QString(QChar(u'A' + i)) + QStringLiteral(":\\"));
    }
    return roots;
}

// A drive letter that names nothing the file system can reach, like a drive without a
// medium; removed again when the object goes.
class UnreadyDrive
{
public:
    // Only the first letter from Y down to Q that is not in use is tried; if defining it fails,
    // m_root stays empty, which the tests check before use.
    UnreadyDrive()
    {
        const QStringList used = logicalDrives();
        for (char16_t letter = u'Y'; letter >= u'Q'; --letter) {
            const QString root = QString(QChar(letter)) + QStringLiteral(":\\");
            if (used.contains(root))
                continue;
            const std::wstring name = root.left(2).toStdWString();
            if (DefineDosDeviceW(DDD_RAW_TARGET_PATH, name.c_str(), Target)) {
                m_root = root;
                m_name = name;
            }
            return;
        }
    }
    // Removes only the mapping to this object's own target, so that exact definition is the one
    // taken away.
    ~UnreadyDrive()
    {
        if (!m_root.isEmpty())
            DefineDosDeviceW(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION |
                                 DDD_EXACT_MATCH_ON_REMOVE,
                             m_name.c_str(), Target);
    }
    // Copying is deleted so that each definition is removed once.
    UnreadyDrive(const UnreadyDrive &) = delete;
    UnreadyDrive &operator=(const UnreadyDrive &) = delete;

    QString root() const { return m_root; }

private:
    // A raw device path that the definition points the letter at, so the letter is listed but
    // cannot be read.
    static constexpr const wchar_t *Target = L"\\Device\\PinrollaNoMedia";
    QString m_root;
    std::wstring m_name;
};

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void settingsLiveInTheRegistry();
    void desktopFromTheRegistry_data();
    void desktopFromTheRegistry();
    void desktopValueMissing();
    void eachDriveKeepsItsDirectory();
    void driveChangeFailsOnAMissingDrive();
    void drivesFollowTheMappings();
    void pickingADriveShowsItsOwnDirectory();
    void pickingAnUnreadyDriveKeepsTheDirectory();

private:
    void needDriveP();

    QTemporaryDir m_work;
    QString m_startDirectory;
    SavedRegistry m_saved;
};

void TestWindows::initTestCase()
{
    // c/inner gives tests a folder two levels deep on the system drive.
    QVERIFY(m_work.isValid());
    QVERIFY(QDir(m_work.path()).mkpath(QStringLiteral("c/inner")));
    m_startDirectory = QDir::currentPath();
}

void TestWindows::cleanupTestCase()
{
    // An empty key removes every entry the tests wrote under their own application name.
    QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\") + TestApplication,
              QSettings::NativeFormat)
        .remove(QString());
}

void TestWindows::cleanup()
{
    // The current directory is process-wide and remembered per drive, so each test returns to the
    // start.
    changeDirectory(m_startDirectory);
}

void TestWindows::needDriveP()
{
    // Tests that need the mapped drive skip when its folder is not there.
    if (!QFileInfo(QStringLiteral("P:\\work\\inner")).isDir())
        QSKIP("needs the drive P: that scripts/windows-wine-prefix maps");
}

void TestWindows::settingsLiveInTheRegistry()
{
    const QString folder = native(m_work.filePath(QStringLiteral("c/inner")));
    // saveBaseDirectory records the current directory, so the folder is entered first.
    QVERIFY(changeDirectory(folder));
    saveBaseDirectory(TestApplication);

    wchar_t buffer[1024] = {};
    // RegGetValueW takes the buffer size in bytes, so sizeof gives 2048 for 1024 wide characters.
    DWORD size = sizeof buffer;
    // The application name appears twice in the key path, as organization and application,
    // followed by the startup group.
    const std::wstring key = (QStringLiteral("Software\\") + TestApplication +
                              QStringLiteral("\\") + TestApplication + QStringLiteral("\\startup"))
                                 .toStdWString();
    // RRF_RT_REG_SZ accepts only a plain string value, so a value of another type fails here.
    QCOMPARE(RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"firstdir", RRF_RT_REG_SZ, nullptr,
                          buffer, &size),
             LONG(ERROR_SUCCESS));
    QCOMPARE(QString::fromWCharArray(buffer), folder);
    QCOMPARE(readBaseDirectory(TestApplication), folder);
}

void TestWindows::desktopFromTheRegistry_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("expected");

    const QString kana = QStringLiteral(u"あ");
    const QString fits = QStringLiteral("C:\\") + kana.repeated(123);
    const QString tooLong = QStringLiteral("C:\\x") + kana.repeated(123);
    // Half-width ﾃ takes one byte, so 3 + 246 = 249; one more makes 250.
    const QString halfWidth = QStringLiteral("C:\\") + QStringLiteral(u"ﾃ").repeated(246);
    const QString japanese = QStringLiteral(u"C:\\users\\山田\\デスクトップ");
    // The rows show the limit counted in code-page bytes: 249 bytes come back whole, 250 give an
    // empty result, whatever the character count.
    QTest::newRow("249 bytes, two a character") << fits << 249 << fits;
    QTest::newRow("250 bytes") << tooLong << 250 << QString();
    QTest::newRow("249 bytes, one a character") << halfWidth << 249 << halfWidth;
    QTest::newRow("half-width over the limit")
        << halfWidth + QStringLiteral(u"ﾃ") << 250 << QString();
    QTest::newRow("japanese") << japanese << 26 << japanese;
    QTest::newRow("plain") << QStringLiteral("C:\\Desktop") << 10 << QStringLiteral("C:\\Desktop");
}

void TestWindows::desktopFromTheRegistry()
{
    QFETCH(QString, value);
    QFETCH(int, bytes);
    QFETCH(QString, expected);
    // The byte counts above hold only for that code page, so other systems skip.
    if (GetACP() != 932)
        QSKIP("needs the Japanese system code page 932 (LC_ALL=ja_JP.UTF-8 under Wine)");
    // Checks the byte count the row claims before testing the limit.
    QCOMPARE(ansiBytes(value), bytes);

    QVERIFY(writeDesktopValue(value.toStdWString()));
    const QString desktop = desktopDirectory();
    QCOMPARE(desktop, expected);
    // No NUL from the byte buffer may leak into the returned text.
    QVERIFY(!desktop.contains(QChar(0)));
}

void TestWindows::desktopValueMissing()
{
    // With the value removed, desktopDirectory gives an empty string.
    QVERIFY(writeDesktopValue(std::nullopt));
    QCOMPARE(desktopDirectory(), QString());
}

void TestWindows::eachDriveKeepsItsDirectory()
{
    needDriveP();
    const QString onC = native(m_work.filePath(QStringLiteral("c/inner")));
    // Entering a folder on P: and then one on C: leaves P:'s own current directory at
    // P:\work\inner.
    QVERIFY(changeDirectory(QStringLiteral("P:\\work\\inner")));
    QVERIFY(changeDirectory(onC));
    QCOMPARE(driveDirectory(QStringLiteral("P:\\")), QStringLiteral("P:\\work\\inner"));

    // Only the drive letter counts and case is ignored, so this lands on P:'s remembered folder.
    QVERIFY(changeDrive(QStringLiteral("p:\\whatever follows")));
    QCOMPARE(currentDirectory(), QStringLiteral("P:\\work\\inner"));
    QCOMPARE(driveDirectory(QStringLiteral("C:\\")), onC);
    QVERIFY(changeDrive(onC));
    QCOMPARE(currentDirectory(), onC);

    // driveDirectory wants a root with its backslash; a bare letter or a deeper folder gives
    // empty.
    QCOMPARE(driveDirectory(QStringLiteral("P:")), QString());
    QCOMPARE(driveDirectory(QStringLiteral("P:\\work")), QString());
}

void TestWindows::driveChangeFailsOnAMissingDrive()
{
    const UnreadyDrive unready;
    QVERIFY(!unready.root().isEmpty());
    const QString before = currentDirectory();
    // An unreadable letter, a non-letter and an empty string are all refused without moving the
    // current directory.
    QVERIFY(!changeDrive(unready.root()));
    QVERIFY(!changeDrive(QStringLiteral("1:\\")));
    QVERIFY(!changeDrive(QString()));
    QCOMPARE(currentDirectory(), before);
}

void TestWindows::drivesFollowTheMappings()
{
    const SystemVolumes volumes;
    // The roots are exactly the letters the system reports, in the same order.
    QCOMPARE(volumes.roots(), logicalDrives());
    QVERIFY(volumes.roots().contains(QStringLiteral("C:\\")));
    QVERIFY(volumes.isReady(QStringLiteral("C:\\")));

    QString added;
    {
        const UnreadyDrive unready;
        added = unready.root();
        QVERIFY(!added.isEmpty());
        // The roots are read again on each call, so a letter defined after construction appears,
        // and after the destructor runs it is gone again.
        QVERIFY(volumes.roots().contains(added));
        QVERIFY(!volumes.isReady(added));
    }
    QVERIFY(!volumes.roots().contains(added));
}

void TestWindows::pickingADriveShowsItsOwnDirectory()
{
    needDriveP();
    const QString onC = native(m_work.filePath(QStringLiteral("c")));
    QVERIFY(changeDirectory(QStringLiteral("P:\\work\\inner")));
    QVERIFY(changeDirectory(onC));
    {
        // A default chooser works on the real drives and opens on the current directory, here the
        // folder on C:.
        DirectoryChooser chooser;
        QCOMPARE(chooser.drive(), QStringLiteral("C:\\"));
        QCOMPARE(chooser.directory(), onC);

        // Picking P: shows P:'s own current directory, not the drive root.
        chooser.setDrive(QStringLiteral("P:\\"));
        QCOMPARE(chooser.directory(), QStringLiteral("P:\\work\\inner"));
        QCOMPARE(chooser.pathText(), QStringLiteral("P:\\work\\inner"));
        QCOMPARE(currentDirectory(), QStringLiteral("P:\\work\\inner"));
        QVERIFY(chooser.setDirectory(QStringLiteral("P:\\work")));

        chooser.setDrive(QStringLiteral("C:\\"));
        QCOMPARE(chooser.directory(), onC);
        QCOMPARE(currentDirectory(), onC);
        // The folder c holds only the subfolder inner, so the file list is empty.
        QVERIFY(chooser.fileNames().isEmpty());
    }
    // The drive's directory belongs to the process, not to one chooser.
    DirectoryChooser again;
    again.setDrive(QStringLiteral("P:\\"));
    // The new chooser finds P:\work, set through the first chooser, so per-drive folders live in
    // the process.
    QCOMPARE(again.directory(), QStringLiteral("P:\\work"));
    QCOMPARE(again.treeRoot(), QStringLiteral("P:\\"));
    QCOMPARE(currentDirectory(), QStringLiteral("P:\\work"));
}

void TestWindows::pickingAnUnreadyDriveKeepsTheDirectory()
{
    const QString onC = native(m_work.filePath(QStringLiteral("c/inner")));
    QVERIFY(changeDirectory(onC));
    const UnreadyDrive unready;
    QVERIFY(!unready.root().isEmpty());

    DirectoryChooser chooser;
    QVERIFY(chooser.volumeRoots().contains(unready.root()));
    // The unready letter is listed and selected, but the shown folder, tree root and current
    // directory all stay on C:.
    chooser.setDrive(unready.root());
    QCOMPARE(chooser.drive(), unready.root());
    QCOMPARE(chooser.directory(), onC);
    QCOMPARE(chooser.pathText(), onC);
    QCOMPARE(chooser.treeRoot(), QStringLiteral("C:\\"));
    QCOMPARE(currentDirectory(), onC);
}

QTEST_GUILESS_MAIN(TestWindows)
#include "tst_windows.moc"
