/*
 * Tests readRegularFile, which reads a whole file up to a byte limit and returns ok, the bytes,
 * and a Japanese reason on failure. The cases cover sizes on both sides of the limit, missing
 * files and folders, and paths that are not regular files: folders, FIFOs and devices. They also
 * cover files whose reported size differs from what reading yields, and a read refused by
 * permissions. Linux-only cases use the filefixtures helpers to write files, run a child as
 * another user and open folders to others; on other systems they skip.
 */
#include "common/filefixtures.h"
#include "files/filereader.h"

#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace pinrolla;
using namespace fixtures;

namespace {

// Folders, FIFOs and devices all give this one sentence.
const QString NotRegular = u"通常のファイルではありません。"_qs;

} // namespace

class TestFileReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizes_data();
    void sizes();
    void missing_data();
    void missing();
    void folder();
    void fifo();
    void devices_data();
    void devices();
    void sparseFile();
    void growingFile();
    void unreadable();
};

void TestFileReader::sizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("reason"); // empty: read

    QTest::newRow("empty") << 0 << 100 << QString();
    QTest::newRow("small") << 5 << 100 << QString();
    // A limit of 1,000,000 keeps this row about reading 300,000 bytes in several pieces, not about
    // the limit.
    QTest::newRow("several read chunks") << 300000 << 1000000 << QString();
    // The limit is inclusive: 300,000 bytes against a limit of 300,000 are read, while 300,001 are
    // refused. The sentence shows both numbers with thousands separators.
    QTest::newRow("exactly the limit") << 300000 << 300000 << QString();
    QTest::newRow("one byte over the limit")
        << 300001 << 300000
        << u"ファイルが大きすぎます（300,001 バイト、上限 300,000 バイト）。"_qs;
    // A limit of 0 still admits an empty file, but a single byte is refused.
    QTest::newRow("empty limit") << 1 << 0
                                 << u"ファイルが大きすぎます（1 バイト、上限 0 バイト）。"_qs;
}

void TestFileReader::sizes()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"work.pinrolla"_qs);
    QByteArray bytes(size, 'x');
    // Every 997th byte differs, so a chunk read twice, dropped or put out of order changes the
    // content the comparison sees.
    for (int i = 0; i < size; i += 997)
        bytes[i] = char('a' + i % 26);
    QVERIFY(writeFile(path, bytes));

    const FileReadResult result = readRegularFile(path, limit);

    QCOMPARE(result.ok, reason.isEmpty());
    QCOMPARE(result.reason, reason);
    // A refusal must return no bytes at all, not a partial read.
    QCOMPARE(result.bytes, reason.isEmpty() ? bytes : QByteArray());
}

void TestFileReader::missing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("file") << u"missing.pinrolla"_qs << u"ファイルが見つかりません。"_qs;
    // A missing parent folder gives the folder sentence, while a missing file in an existing
    // folder gives the file sentence.
    QTest::newRow("folder") << u"missing/work.pinrolla"_qs << u"フォルダが見つかりません。"_qs;
}

void TestFileReader::missing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const FileReadResult result = readRegularFile(dir.filePath(name), 1000);

    QVERIFY(!result.ok);
    QCOMPARE(result.reason, reason);
    QVERIFY(result.bytes.isEmpty());
}

void TestFileReader::folder()
{
    QTemporaryDir dir;

    const FileReadResult result = readRegularFile(dir.path(), 1000);

    QVERIFY(!result.ok);
    QCOMPARE(result.reason, NotRegular);
}

// Opening a FIFO that nobody writes to would wait for a writer for ever.
void TestFileReader::fifo()
{
#ifdef Q_OS_LINUX
    QTemporaryDir dir;
    const QString path = dir.filePath(u"work.pinrolla"_qs);
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);

    const FileReadResult result = readRegularFile(path, 1000);

    QVERIFY(!result.ok);
    QCOMPARE(result.reason, NotRegular);
#else
    QSKIP("makes a FIFO");
#endif
}

void TestFileReader::devices_data()
{
    QTest::addColumn<QString>("path");

#ifdef Q_OS_WIN
    QTest::newRow("NUL") << u"NUL"_qs;
    // On Windows a device name still names the device inside any folder and with an extension.
    QTest::newRow("NUL in a folder") << QDir::tempPath() + u"/nul.pinrolla"_qs;
    QTest::newRow("CON") << u"CON"_qs;
#else
    QTest::newRow("/dev/zero") << u"/dev/zero"_qs;
    QTest::newRow("/dev/null") << u"/dev/null"_qs;
#endif
}

// Devices never end or are empty whatever is asked: neither is read.
void TestFileReader::devices()
{
    QFETCH(QString, path);

    const FileReadResult result = readRegularFile(path, 1000);

    QVERIFY(!result.ok);
    QCOMPARE(result.reason, NotRegular);
}

// A file of 100 GB takes no room where the file system keeps holes; it is refused by its
// size before a byte is read.
void TestFileReader::sparseFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"work.pinrolla"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    qint64 size = 100'000'000'000;
    // Where the file system refuses a size of 100 GB, 200,000,000 bytes are used instead, which is
    // still twenty times the 10,000,000 limit.
    if (!file.resize(size)) {
        size = 200'000'000;
        QVERIFY2(file.resize(size), qPrintable(file.errorString()));
    }
    file.close();

    const FileReadResult result = readRegularFile(path, 10'000'000);

    QVERIFY(!result.ok);
    // The expected sentence formats whichever size was used, for example "100,000,000,000".
    QCOMPARE(result.reason, u"ファイルが大きすぎます（%1 バイト、上限 10,000,000 バイト）。"_qs.arg(
                                QLocale(QLocale::Japanese).toString(size)));
    QVERIFY(result.bytes.isEmpty());
}

// A file whose size is not known before it is read is limited all the same: the files of
// /proc tell a size of 0.
void TestFileReader::growingFile()
{
#ifdef Q_OS_LINUX
    const QString path = u"/proc/self/maps"_qs;
    // This is a precondition: a reported size of 0 is what makes the case worth testing.
    QVERIFY(QFileInfo(path).size() == 0);

    const FileReadResult whole = readRegularFile(path, 10'000'000);
    const FileReadResult limited = readRegularFile(path, 100);

    QVERIFY(whole.ok);
    // The process's memory map is longer than 100 bytes, so the limit of 100 must trip while
    // reading. The count in that sentence varies, so only its start and end are checked.
    QVERIFY(whole.bytes.size() > 100);
    QVERIFY(!limited.ok);
    QVERIFY(limited.reason.startsWith(u"ファイルが大きすぎます（"_qs));
    QVERIFY(limited.reason.endsWith(u"バイト、上限 100 バイト）。"_qs));
#else
    QSKIP("reads /proc");
#endif
}

// Permission bits do not bind root, so the read runs as the user nobody in a child.
void TestFileReader::unreadable()
{
#ifdef Q_OS_LINUX
    QTemporaryDir dir;
    // The unprivileged child must be able to pass through the temporary folder to reach the file.
    QVERIFY(openToOthers(dir.path()));
    const QString path = dir.filePath(u"work.pinrolla"_qs);
    QVERIFY(writeFile(path, "secret"));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
    // Under root the file is given to root, so with mode 0600 the child's user is neither its
    // owner nor allowed to read it.
    if (::geteuid() == 0)
        QVERIFY(::chown(QFile::encodeName(path).constData(), 0, 0) == 0);

    // The child reports "skipped: " and a cause, "read", or the refusal sentence.
    const ChildRun run = runInChild([&] {
        if (const QString skipped = becomeUnprivileged(); !skipped.isEmpty())
            return QByteArray("skipped: ") + skipped.toUtf8();
        if (::geteuid() == 0)
            return QByteArray("skipped: still root");
        const FileReadResult result = readRegularFile(path, 1000);
        return result.ok ? QByteArray("read") : result.reason.toUtf8();
    });
    if (run.output.startsWith("skipped: "))
        QSKIP(run.output.constData());
    // Run without root, the file belongs to the test's own user, so a successful read is no
    // failure of the reader.
    if (::getuid() != 0 && run.output == "read")
        QSKIP("the test's own user owns the file");

    QCOMPARE(QString::fromUtf8(run.output), u"アクセスが拒否されました。"_qs);
#else
    QSKIP("runs as another user");
#endif
}

QTEST_APPLESS_MAIN(TestFileReader)
#include "tst_filereader.moc"
