/*
 * Checks that fileErrorReason turns system error codes into Japanese sentences for the user: Win32
 * error codes on Windows, errno values elsewhere. A data-driven table pairs each code with its
 * expected sentence, and several codes share one sentence. A second test checks that codes outside
 * the table keep the system's own text.
 */
#include "files/fileerror.h"

#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

using namespace pinrolla;

class TestFileError : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commonReasons_data();
    void commonReasons();
    void otherReasons();
};

void TestFileError::commonReasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");

    // Codes share sentences. Disk full and quota exceeded both give the full-disk sentence, and a
    // missing path gives the folder sentence.
    const QString full = u"ディスクがいっぱいです。"_qs;
    const QString denied = u"アクセスが拒否されました。"_qs;
    const QString folderMissing = u"フォルダが見つかりません。"_qs;
#ifdef Q_OS_WIN
    QTest::newRow("disk full") << int(ERROR_DISK_FULL) << full;
    QTest::newRow("handle disk full") << int(ERROR_HANDLE_DISK_FULL) << full;
    QTest::newRow("quota") << 1295 << full; // ERROR_DISK_QUOTA_EXCEEDED
    QTest::newRow("access denied") << int(ERROR_ACCESS_DENIED) << denied;
    QTest::newRow("write protected")
        << int(ERROR_WRITE_PROTECT) << u"読み取り専用のファイルシステムです。"_qs;
    QTest::newRow("file too large") << int(ERROR_FILE_TOO_LARGE) << u"ファイルが大きすぎます。"_qs;
    QTest::newRow("file not found")
        << int(ERROR_FILE_NOT_FOUND) << u"ファイルが見つかりません。"_qs;
    // On Windows the two not-found codes differ: a missing file gives the file sentence, a missing
    // path the folder sentence.
    QTest::newRow("path not found") << int(ERROR_PATH_NOT_FOUND) << folderMissing;
#else
    QTest::newRow("no space") << ENOSPC << full;
    QTest::newRow("quota") << EDQUOT << full;
    QTest::newRow("permission") << EACCES << denied;
    QTest::newRow("operation not permitted") << EPERM << denied;
    QTest::newRow("read-only file system") << EROFS << u"読み取り専用のファイルシステムです。"_qs;
    QTest::newRow("file too large") << EFBIG << u"ファイルが大きすぎます。"_qs;
    // ENOENT gives the folder sentence here, the same as ENOTDIR.
    QTest::newRow("no such file or folder") << ENOENT << folderMissing;
    QTest::newRow("not a folder") << ENOTDIR << folderMissing;
    QTest::newRow("a folder") << EISDIR << u"ファイルではなくフォルダです。"_qs;
#endif
}

void TestFileError::commonReasons()
{
    QFETCH(int, error);
    QFETCH(QString, reason);

    QCOMPARE(fileErrorReason(error), reason);
}

// The rest keep the system's own words.
void TestFileError::otherReasons()
{
#ifdef Q_OS_WIN
    // The system's text depends on the Windows language, so the test only requires that some text
    // came back and that it is not a generic fallback starting "Windows error".
    const QString reason = fileErrorReason(ERROR_SHARING_VIOLATION);
    QVERIFY(!reason.isEmpty());
    QVERIFY(!reason.startsWith(u"Windows error"_qs));
#else
    // The expected text is the C library's strerror, decoded from the local 8-bit encoding.
    QCOMPARE(fileErrorReason(EIO), QString::fromLocal8Bit(std::strerror(EIO)));
    QCOMPARE(fileErrorReason(ENAMETOOLONG), QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
#endif
}

// No application object is created; the functions under test need none.
QTEST_APPLESS_MAIN(TestFileError)
#include "tst_fileerror.moc"
