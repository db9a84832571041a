#include "common/filefixtures.h"
#include "files/safefile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace pinrolla;
using namespace fixtures;

namespace {

QByteArray content(int size, char fill)
{
    return QByteArray(size, fill);
}

#ifdef Q_OS_LINUX
// writeFileSafely run in a child process, after `prepare` there; `skipped` says why the
// child could not run it.
struct ChildWrite
{
    QString skipped;
    bool ok = false;
    QString reason;
};

ChildWrite writeInChild(const QString &path, const QByteArray &bytes,
                        const std::function<QString()> &prepare)
{
    const ChildRun run = runInChild([&] {
        QByteArray output;
        QDataStream out(&output, QIODevice::WriteOnly);
        if (const QString skipped = prepare(); !skipped.isEmpty()) {
            out << skipped;
            return output;
        }
        const FileWriteResult result = writeFileSafely(path, bytes);
        out << QString() << result.ok << result.reason;
        return output;
    });
    ChildWrite write;
    if (!run.exited) {
        write.skipped = u"signal "_qs + QString::number(run.signal);
        return write;
    }
    QDataStream in(run.output);
    in >> write.skipped >> write.ok >> write.reason;
    return write;
}
#endif

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesOrCreates_data();
    void replacesOrCreates();
    void replacesWithANewFile();
    void keepsModeAndOwner();
    void followsSymbolicLinks();
    void inPlace_data();
    void inPlace();
    void fileSizeSignal_data();
    void fileSizeSignal();
};

void TestSafeFile::replacesOrCreates_data()
{
    QTest::addColumn<int>("oldSize"); // -1: no file yet
    QTest::addColumn<int>("newSize");

    QTest::newRow("new file") << -1 << 3000;
    QTest::newRow("longer old file") << 50000 << 100;
    QTest::newRow("shorter old file") << 10 << 50000;
    QTest::newRow("nothing to write") << 100 << 0;
}

void TestSafeFile::replacesOrCreates()
{
    QFETCH(int, oldSize);
    QFETCH(int, newSize);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.html"_qs);
    if (oldSize >= 0)
        QVERIFY(writeFile(path, content(oldSize, 'o')));

    const FileWriteResult result = writeFileSafely(path, content(newSize, 'n'));

    QVERIFY(result.ok);
    QVERIFY(result.reason.isEmpty());
    QCOMPARE(fileBytes(path), content(newSize, 'n'));
    QCOMPARE(folderListing(dir.path()), QStringList{path + u' ' + QString::number(newSize)});
}

// Anyone still reading the old file reads it whole: it is replaced, not rewritten.
void TestSafeFile::replacesWithANewFile()
{
#ifdef Q_OS_LINUX
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.html"_qs);
    QVERIFY(writeFile(path, content(5000, 'o')));
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));

    QVERIFY(writeFileSafely(path, content(100, 'n')).ok);

    QCOMPARE(reader.readAll(), content(5000, 'o'));
    QCOMPARE(fileBytes(path), content(100, 'n'));
#else
    QSKIP("reads a replaced file through an open descriptor");
#endif
}

void TestSafeFile::keepsModeAndOwner()
{
#ifdef Q_OS_LINUX
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.html"_qs);
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(writeFile(path, "old"));
    QVERIFY(::chmod(name.constData(), 0604) == 0);
    const bool root = ::geteuid() == 0;
    if (root)
        QVERIFY(::chown(name.constData(), 65534, 65534) == 0);

    QVERIFY(writeFileSafely(path, "new").ok);

    QCOMPARE(fileBytes(path), QByteArray("new"));
    QCOMPARE(modeOf(path), 0604);
    if (root) {
        QCOMPARE(QFileInfo(path).ownerId(), 65534u);
        QCOMPARE(QFileInfo(path).groupId(), 65534u);
    }

    const mode_t mask = ::umask(022);
    ::umask(mask);
    const QString fresh = dir.filePath(u"fresh.html"_qs);
    QVERIFY(writeFileSafely(fresh, "new").ok);
    QCOMPARE(modeOf(fresh), int(0666 & ~mask));
#else
    QSKIP("reads Unix modes and owners");
#endif
}

void TestSafeFile::followsSymbolicLinks()
{
#ifdef Q_OS_LINUX
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"real"_qs));
    const QString target = dir.filePath(u"real/page.html"_qs);
    const QString link = dir.filePath(u"page.html"_qs);
    QVERIFY(writeFile(target, "old"));
    QVERIFY(QFile::link(target, link));
    const QString danglingTarget = dir.filePath(u"real/later.html"_qs);
    const QString dangling = dir.filePath(u"later.html"_qs);
    QVERIFY(QFile::link(danglingTarget, dangling));

    QVERIFY(writeFileSafely(link, "new").ok);
    QVERIFY(writeFileSafely(dangling, "later").ok);

    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(target), QByteArray("new"));
    QVERIFY(QFileInfo(dangling).isSymLink());
    QCOMPARE(fileBytes(danglingTarget), QByteArray("later"));
    QCOMPARE(QDir(dir.filePath(u"real"_qs)).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"later.html"_qs, u"page.html"_qs}));
#else
    QSKIP("makes symbolic links");
#endif
}

void TestSafeFile::inPlace_data()
{
    QTest::addColumn<int>("oldSize");
    QTest::addColumn<int>("newSize");
    QTest::addColumn<int>("sizeLimit"); // 0: none
    QTest::addColumn<bool>("written");

    QTest::newRow("grows") << 100 << 20000 << 0 << true;
    QTest::newRow("shrinks") << 20000 << 100 << 0 << true;
    QTest::newRow("grows past the file-size limit") << 1000 << 100000 << 50000 << false;
    QTest::newRow("grows one byte past the file-size limit") << 1000 << 50001 << 50000 << false;
}

// A folder of mode 555 refuses the temporary file; permission bits do not bind root, so
// the write runs as the user nobody in a child process when the test runs as root.
void TestSafeFile::inPlace()
{
#ifdef Q_OS_LINUX
    QFETCH(int, oldSize);
    QFETCH(int, newSize);
    QFETCH(int, sizeLimit);
    QFETCH(bool, written);

    QTemporaryDir dir;
    QVERIFY(openToOthers(dir.path()));
    QVERIFY(QDir(dir.path()).mkdir(u"site"_qs));
    const QString folder = dir.filePath(u"site"_qs);
    const QString path = folder + u"/page.html"_qs;
    QVERIFY(writeFile(path, content(oldSize, 'o')));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    const auto writable =
        qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0755); });

    const ChildWrite result = writeInChild(path, content(newSize, 'n'), [&] {
        QString skipped = becomeUnprivileged();
        if (skipped.isEmpty() && ::access(QFile::encodeName(folder).constData(), X_OK) != 0)
            skipped = u"the user nobody cannot reach "_qs + folder;
        if (skipped.isEmpty() && sizeLimit > 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(sizeLimit), rlim_t(sizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                skipped = u"cannot limit the file size"_qs;
        }
        return skipped;
    });
    if (!result.skipped.isEmpty())
        QSKIP(qPrintable(result.skipped));

    QCOMPARE(result.ok, written);
    QCOMPARE(result.reason, written ? QString() : systemReason(EFBIG));
    const QByteArray expected = written ? content(newSize, 'n') : content(oldSize, 'o');
    QCOMPARE(fileBytes(path), expected);
    QCOMPARE(folderListing(folder), QStringList{path + u' ' + QString::number(expected.size())});
    QCOMPARE(modeOf(path), 0666);
#else
    QSKIP("runs as another user");
#endif
}

void TestSafeFile::fileSizeSignal_data()
{
    QTest::addColumn<bool>("ignored");

    QTest::newRow("default action") << false;
    QTest::newRow("ignored") << true;
}

// Without ignoreFileSizeSignal a write past the limit ends the whole program.
void TestSafeFile::fileSizeSignal()
{
#ifdef Q_OS_LINUX
    QFETCH(bool, ignored);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.html"_qs);
    QVERIFY(writeFile(path, "old"));

    const ChildWrite result = writeInChild(path, content(100000, 'n'), [&] {
        ::signal(SIGXFSZ, SIG_DFL);
        if (ignored)
            ignoreFileSizeSignal();
        rlimit limit = {};
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
            return u"cannot read the file-size limit"_qs;
        limit.rlim_cur = 4096;
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? QString()
                                                      : u"cannot limit the file size"_qs;
    });

    QCOMPARE(fileBytes(path), QByteArray("old"));
    if (!ignored) {
        QCOMPARE(result.skipped, u"signal "_qs + QString::number(SIGXFSZ));
        // Killed in the middle of the write, it leaves no temporary file behind.
        QCOMPARE(folderListing(dir.path()), QStringList{path + u" 3"_qs});
        return;
    }
    QVERIFY2(result.skipped.isEmpty(), qPrintable(result.skipped));
    QVERIFY(!result.ok);
    QCOMPARE(result.reason, systemReason(EFBIG));
    QCOMPARE(folderListing(dir.path()), QStringList{path + u" 3"_qs});
#else
    QSKIP("sets RLIMIT_FSIZE");
#endif
}

QTEST_APPLESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
