/*
 * Tests writeFileSafely, which replaces a file's contents so that a failure leaves the old file
 * whole and no stray files behind. Each case builds files in a temporary folder, calls the writer,
 * then compares ok, the reason, the bytes and folderListing, which gives each entry's path and
 * size. Linux cases also cover modes and owners, symbolic links, the file-size limit and its
 * signal, stale temporary files, and several processes writing at once. Writes that need another
 * user or limits run in a forked child through writeInChild. Windows cases cover refused names and
 * in-place writes on a prepared drive.
 */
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
#include <sys/file.h>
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

// These are the expected sentences shared by several cases.
const QString FolderMissing = u"フォルダが見つかりません。"_qs;
const QString IsFolder = u"ファイルではなくフォルダです。"_qs;
const QString DiskFull = u"ディスクがいっぱいです。"_qs;
const QString TooLarge = u"ファイルが大きすぎます。"_qs;

#ifdef Q_OS_LINUX
// Whether `folder` takes files without a name. The same tests run a second time with
// open(O_TMPFILE) failing everywhere, as on vfat, exFAT and network shares.
bool makesUnnamedFiles(const QString &folder)
{
    // The probe opens the folder itself with O_TMPFILE. It fails under the notmpfile preload and
    // on file systems without unnamed files.
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The names in `folder` that look like the writer's temporary files.
QStringList temporaryFiles(const QString &folder)
{
    // Each "?" matches one character, so the pattern counts names with six characters after the
    // prefix.
    return QDir(folder).entryList({u".pinrolla-??????"_qs},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
}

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
    // The child streams its answer in order: the skip cause, then ok and the reason. An empty skip
    // cause means the write ran.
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
    // A child killed by a signal wrote nothing. The signal number goes into skipped so that
    // fileSizeSignal can check which signal it was.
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
    void inPlaceOnWindows_data();
    void inPlaceOnWindows();
    void fileSizeSignal_data();
    void fileSizeSignal();
    void refusals_data();
    void refusals();
    void readOnlyFile();
    void fullDisk();
    void readOnlyFileSystem();
    void removesStaleTemporaryFiles();
    void concurrentWriters();
    void windowsNames_data();
    void windowsNames();
};

void TestSafeFile::replacesOrCreates_data()
{
    // The row's second number is the new size. An old size of -1 means no file exists before the
    // write.
    QTest::addColumn<int>("oldSize"); // -1: no file yet
    QTest::addColumn<int>("newSize");

    QTest::newRow("new file") << -1 << 3000;
    QTest::newRow("longer old file") << 50000 << 100;
    QTest::newRow("shorter old file") << 10 << 50000;
    // Writing zero bytes leaves an empty file in place, not a removed one.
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
    // The listing must have exactly one entry, which shows that no temporary file was left behind.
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

    // The reader still sees all 5000 old bytes, which holds only if the path now names a new file
    // rather than the old one truncated.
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
    // Mode 0604 is one that no usual creation mask produces, so finding it afterwards shows the
    // mode was carried over. Under root the owner and group are also set away from root.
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

    // The creation mask can only be read by setting it, so it is set and put straight back. A new
    // file should then get 0666 less the mask, for example 0644 under 022.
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
    // This link points at a file that does not exist yet, so the write must create the target
    // rather than replace the link.
    QVERIFY(QFile::link(danglingTarget, dangling));

    QVERIFY(writeFileSafely(link, "new").ok);
    QVERIFY(writeFileSafely(dangling, "later").ok);

    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(target), QByteArray("new"));
    QVERIFY(QFileInfo(dangling).isSymLink());
    QCOMPARE(fileBytes(danglingTarget), QByteArray("later"));
    // Both writes went through the links into real/, and the listing includes hidden names so that
    // a leftover temporary file there would show.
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
    // A sizeLimit of 0 means no limit is set.
    QTest::addColumn<int>("sizeLimit"); // 0: none
    QTest::addColumn<bool>("written");

    QTest::newRow("grows") << 100 << 20000 << 0 << true;
    QTest::newRow("shrinks") << 20000 << 100 << 0 << true;
    QTest::newRow("grows past the file-size limit") << 1000 << 100000 << 50000 << false;
    // Growing from 1000 to 50,001 bytes against a limit of 50,000 is refused by a single byte.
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
    // The page stays writable by anyone, but the folder refuses new entries, so the writer cannot
    // make a temporary file there and has to rewrite the page in place.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    // The folder's write permission is restored afterwards so the temporary folder can be removed.
    const auto writable =
        qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0755); });

    const ChildWrite result = writeInChild(path, content(newSize, 'n'), [&] {
        QString skipped = becomeUnprivileged();
        // The user nobody needs execute permission on every folder on the way to the page. Without
        // it the case is skipped rather than failed.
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
    QCOMPARE(result.reason, written ? QString() : TooLarge);
    // A refused in-place write must keep the old bytes, neither truncated nor half overwritten.
    const QByteArray expected = written ? content(newSize, 'n') : content(oldSize, 'o');
    QCOMPARE(fileBytes(path), expected);
    QCOMPARE(folderListing(folder), QStringList{path + u' ' + QString::number(expected.size())});
    QCOMPARE(modeOf(path), 0666);
#else
    QSKIP("runs as another user");
#endif
}

void TestSafeFile::inPlaceOnWindows_data()
{
    QTest::addColumn<int>("oldSize");
    QTest::addColumn<int>("newSize");
    QTest::addColumn<bool>("diskFull");

    QTest::newRow("grows") << 100 << 20000 << false;
    QTest::newRow("shrinks") << 20000 << 100 << false;
    QTest::newRow("grows on a full disk") << 100000 << 200000 << true;
    QTest::newRow("shrinks on a full disk") << 100000 << 5000 << true;
}

// Wine, run as root, lets every folder of the prefix take new files; a folder marked
// immutable does not.
void TestSafeFile::inPlaceOnWindows()
{
#ifdef Q_OS_WIN
    QFETCH(int, oldSize);
    QFETCH(int, newSize);
    QFETCH(bool, diskFull);

    const LockedFolderDrive drive;
    if (!drive.isReady())
        QSKIP(qPrintable(drive.whyNot()));
    const QString path = drive.page();
    QVERIFY(writeFile(path, content(oldSize, 'o')));
    QVERIFY(QFile::resize(path, oldSize));
    if (diskFull)
        QVERIFY(drive.fill());
    // On a full disk an in-place write can still shrink the page, since it needs no new space, but
    // cannot grow it. So 100,000 to 5000 bytes is written, while 100,000 to 200,000 is refused.
    const bool written = !diskFull || newSize <= oldSize;

    const FileWriteResult result = writeFileSafely(path, content(newSize, 'n'));

    QCOMPARE(result.ok, written);
    QCOMPARE(result.reason, written ? QString() : DiskFull);
    const QByteArray expected = written ? content(newSize, 'n') : content(oldSize, 'o');
    QCOMPARE(fileBytes(path), expected);
    QCOMPARE(folderListing(drive.folder()),
             QStringList{path + u' ' + QString::number(expected.size())});
#else
    QSKIP("uses a drive letter of the Windows suite");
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
        // Only the soft limit drops, to 4096 bytes. That is far below the 100,000 bytes written
        // but above the 3 bytes already in the file.
        limit.rlim_cur = 4096;
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? QString()
                                                      : u"cannot limit the file size"_qs;
    });

    // In both rows the page keeps its 3 old bytes.
    QCOMPARE(fileBytes(path), QByteArray("old"));
    if (!ignored) {
        QCOMPARE(result.skipped, u"signal "_qs + QString::number(SIGXFSZ));
        // Killed in the middle of the write, it leaves no temporary file behind; where
        // the file system makes only named ones, the next write removes the one left.
        if (makesUnnamedFiles(dir.path())) {
            QCOMPARE(folderListing(dir.path()), QStringList{path + u" 3"_qs});
            return;
        }
        // With named temporary files the killed write leaves exactly one behind. The next write of
        // "next", 4 bytes, removes it, so only the page remains.
        QCOMPARE(temporaryFiles(dir.path()).size(), 1);
        QVERIFY(writeFileSafely(path, "next").ok);
        QCOMPARE(folderListing(dir.path()), QStringList{path + u" 4"_qs});
        return;
    }
    QVERIFY2(result.skipped.isEmpty(), qPrintable(result.skipped));
    QVERIFY(!result.ok);
    QCOMPARE(result.reason, TooLarge);
    QCOMPARE(folderListing(dir.path()), QStringList{path + u" 3"_qs});
#else
    QSKIP("sets RLIMIT_FSIZE");
#endif
}

void TestSafeFile::refusals_data()
{
    QTest::addColumn<QString>("name"); // in the test folder, which holds page.html and sub/
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing folder") << u"missing/page.html"_qs << FolderMissing;
    // A path that runs through a file gives the folder sentence, the same as a missing folder.
    QTest::newRow("folder on the way is a file") << u"page.html/page.html"_qs << FolderMissing;
    QTest::newRow("name of a folder") << u"sub"_qs << IsFolder;
}

void TestSafeFile::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"page.html"_qs), "old"));
    QVERIFY(QDir(dir.path()).mkdir(u"sub"_qs));
    const QStringList listing = folderListing(dir.path());

    const FileWriteResult result = writeFileSafely(dir.filePath(name), "new");

    QVERIFY(!result.ok);
    QCOMPARE(result.reason, reason);
    // A refused write must leave the listing exactly as it was, with no new files.
    QCOMPARE(folderListing(dir.path()), listing);
}

// Permission bits do not bind root, so on Linux the write runs as the user nobody in a
// child process when the test runs as root.
void TestSafeFile::readOnlyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.html"_qs);
    QVERIFY(writeFile(path, "old"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup |
                                            QFile::ReadOther));
    // Write permission comes back at the end so the temporary folder can be removed.
    const auto writable = qScopeGuard(
        [&] { QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner); });
    const QStringList listing = folderListing(dir.path());

#ifdef Q_OS_LINUX
    QVERIFY(openToOthers(dir.path()));
    // The folder is opened to others first so that the unprivileged child can reach the page.
    const ChildWrite result = writeInChild(path, "new", [] { return becomeUnprivileged(); });
    if (!result.skipped.isEmpty())
        QSKIP(qPrintable(result.skipped));
#else
    const FileWriteResult result = writeFileSafely(path, "new");
#endif

    QVERIFY(!result.ok);
    QCOMPARE(result.reason, u"アクセスが拒否されました。"_qs);
    QCOMPARE(fileBytes(path), QByteArray("old"));
    QCOMPARE(folderListing(dir.path()), listing);
}

// Replacing a page on a full disk keeps the old page and leaves no temporary file.
void TestSafeFile::fullDisk()
{
    const SmallDisk disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString path = disk.filePath(u"index.html"_qs);
    const QByteArray oldPage = content(100000, 'o');
    QVERIFY(writeFile(path, oldPage));
    // The filler leaves no room for the 200,000 new bytes, while the 100,000-byte old page is
    // already on the disk.
    QVERIFY(disk.fill(u"filler"_qs));
    const QStringList listing = folderListing(disk.path());

    const FileWriteResult result = writeFileSafely(path, content(200000, 'n'));

    QVERIFY(!result.ok);
    QCOMPARE(result.reason, DiskFull);
    QCOMPARE(fileBytes(path), oldPage);
    QCOMPARE(folderListing(disk.path()), listing);
}

void TestSafeFile::readOnlyFileSystem()
{
#ifdef Q_OS_LINUX
    const SmallTmpfs disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString path = disk.filePath(u"index.html"_qs);
    QVERIFY(writeFile(path, "old"));
    QVERIFY(disk.makeReadOnly());

    const FileWriteResult result = writeFileSafely(path, "new");

    QVERIFY(!result.ok);
    QCOMPARE(result.reason, u"読み取り専用のファイルシステムです。"_qs);
    QCOMPARE(fileBytes(path), QByteArray("old"));
#else
    QSKIP("remounts a tmpfs read-only");
#endif
}

// Only the writer's own temporary files that no writer holds are removed: files of other
// names, folders, links, FIFOs and a file another writer holds stay, and so do files in
// other folders.
void TestSafeFile::removesStaleTemporaryFiles()
{
#ifdef Q_OS_LINUX
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"site"_qs));
    const QString site = dir.filePath(u"site"_qs);
    const QString path = site + u"/page.html"_qs;
    QVERIFY(writeFile(path, "old"));
    // These two are the only names shaped like the writer's own temporary files, and they are the
    // only ones expected to go.
    for (const QString &stale : {u".pinrolla-abc123"_qs, u".pinrolla-0z9y8x"_qs})
        QVERIFY(writeFile(site + u'/' + stale, content(10000, 's')));
    // Each of these names breaks the pattern in one way: a suffix of five or seven characters, no
    // leading dot, upper case, a dot or underscore in place, or text before the dot.
    const QStringList others = {u".pinrolla-abc12"_qs,  u".pinrolla-abc1234"_qs,
                                u"pinrolla-abc123"_qs,  u".pinrolla-ABC123"_qs,
                                u".pinrolla-abc12."_qs, u".pinrolla_abc123"_qs,
                                u"x.pinrolla-abc123"_qs};
    for (const QString &other : others)
        QVERIFY(writeFile(site + u'/' + other, "other"));
    QVERIFY(QDir(site).mkdir(u".pinrolla-folder"_qs));
    const QString elsewhere = dir.filePath(u".pinrolla-abc123"_qs);
    QVERIFY(writeFile(elsewhere, "elsewhere"));
    // The link points outside the folder. It must stay, and so must the file it points to.
    QVERIFY(QFile::link(elsewhere, site + u"/.pinrolla-link01"_qs));
    QVERIFY(::mkfifo(QFile::encodeName(site + u"/.pinrolla-fifo01"_qs).constData(), 0600) == 0);
    const QString held = site + u"/.pinrolla-held01"_qs;
    QVERIFY(writeFile(held, "held"));
    QFile holder(held);
    QVERIFY(holder.open(QIODevice::ReadOnly));
    // An exclusive lock marks this file as held by a writer. flock locks belong to an open file,
    // so the writer's own attempt to lock it fails even in this process.
    QVERIFY(::flock(holder.handle(), LOCK_EX | LOCK_NB) == 0);
    // The expected listing is the current one without the two stale files, with the page grown
    // from 3 to 3000 bytes.
    QStringList expected = folderListing(dir.path());
    expected.removeOne(site + u"/.pinrolla-abc123 10000"_qs);
    expected.removeOne(site + u"/.pinrolla-0z9y8x 10000"_qs);
    expected.replaceInStrings(path + u" 3"_qs, path + u" 3000"_qs);

    QVERIFY(writeFileSafely(path, content(3000, 'n')).ok);

    QCOMPARE(folderListing(dir.path()), expected);
    QCOMPARE(fileBytes(held), QByteArray("held"));
#else
    QSKIP("locks files with flock");
#endif
}

// Writers in several processes share one folder; none takes another's temporary file for
// stale.
void TestSafeFile::concurrentWriters()
{
#ifdef Q_OS_LINUX
    constexpr int writers = 4;
    constexpr int rounds = 40;
    QTemporaryDir dir;
    QList<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        const pid_t child = ::fork();
        // Each child writes its own page 40 times, one byte longer each round. _exit ends the
        // child without running the parent's test teardown.
        if (child == 0) {
            const QString path = dir.filePath(u"page%1.html"_qs.arg(writer));
            int failures = 0;
            for (int round = 0; round < rounds; ++round)
                failures +=
                    writeFileSafely(path, content(20000 + round, char('a' + writer))).ok ? 0 : 1;
            ::_exit(failures == 0 ? 0 : 1);
        }
        QVERIFY(child > 0);
        children << child;
    }
    int failed = 0;
    for (const pid_t child : children) {
        int status = 0;
        // waitpid is retried when a signal interrupts it.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // A child killed by a signal counts as failed, the same as one that exited with 1.
        failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }

    QCOMPARE(failed, 0);
    QStringList expected;
    for (int writer = 0; writer < writers; ++writer)
        expected << dir.filePath(u"page%1.html %2"_qs.arg(writer).arg(20000 + rounds - 1));
    QCOMPARE(folderListing(dir.path()), expected);
#else
    QSKIP("forks writers");
#endif
}

void TestSafeFile::windowsNames_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("device") << u"NUL"_qs;
    QTest::newRow("device in lower case with an extension") << u"con.html"_qs;
    QTest::newRow("device with spaces before the extension") << u"aux  .html"_qs;
    QTest::newRow("port") << u"COM1"_qs;
    QTest::newRow("stream of a page") << u"index.html:x"_qs;
    QTest::newRow("question mark") << u"page?.html"_qs;
    QTest::newRow("control character") << u"page\x01.html"_qs;
    QTest::newRow("trailing dot") << u"index.html."_qs;
    QTest::newRow("trailing space") << u"index.html "_qs;
}

// Windows gives these names another meaning or strips them; Linux takes them as they are.
void TestSafeFile::windowsNames()
{
    QFETCH(QString, name);

    QTemporaryDir dir;
    const QString page = dir.filePath(u"index.html"_qs);
    QVERIFY(writeFile(page, "old"));
    const QStringList listing = folderListing(dir.path());

    const FileWriteResult result = writeFileSafely(dir.filePath(name), "new");

#ifdef Q_OS_WIN
    QVERIFY(!result.ok);
    QCOMPARE(result.reason, u"Windows ではこのファイル名は使えません。"_qs);
    QCOMPARE(folderListing(dir.path()), listing);
    QCOMPARE(fileBytes(page), QByteArray("old"));
#else
    // On Linux every one of these names is written as given, and the existing page is left alone.
    QVERIFY(result.ok);
    QCOMPARE(fileBytes(dir.filePath(name)), QByteArray("new"));
    QCOMPARE(fileBytes(page), QByteArray("old"));
#endif
}

QTEST_APPLESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
