#include "workfixtures.h"

#include "common/filefixtures.h"
#include "work/recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace pinrolla;

namespace {

// Set in a child that keeps work under a lock until it is killed: the folder.
constexpr const char *HolderVariable = "PINROLLA_TEST_HOLD_RECOVERY";
constexpr const char *HolderTableVariable = "PINROLLA_TEST_HOLDER_TABLE";
constexpr const char *HolderSettledVariable = "PINROLLA_TEST_HOLDER_SETTLED";

Work workWithTable(const QString &table)
{
    Work work = fixtures::busyWork();
    work.table = table;
    return work;
}

// The child: a program that keeps its work, unsettled or settled, and then waits to be
// killed. It tells the parent its recovery file once the file is written.
int holdRecovery()
{
    const Work work = workWithTable(qEnvironmentVariable(HolderTableVariable));
    WorkKeeper keeper(qEnvironmentVariable(HolderVariable), [&] { return work; });
    if (!keeper.claim())
        return 2;
    keeper.changed();
    if (qEnvironmentVariableIsSet(HolderSettledVariable))
        keeper.settled();
    keeper.flush();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 3;
    out.write(QFile::encodeName(keeper.recoveryPath()) + '\n');
    out.flush();
    for (;;)
        QThread::sleep(3600);
}

QString tableIn(const QString &path)
{
    const WorkFile::ReadResult read = WorkFile::load(path);
    return read.status == WorkFile::Status::Read ? read.file.work.table : u"(unreadable)"_qs;
}

bool setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(when, QFileDevice::FileModificationTime);
}

#ifdef Q_OS_LINUX
// The file itself, wherever it is named: moved, it keeps its identity; copied, it does not.
QString identity(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(info.st_dev).arg(info.st_ino);
}

// Opens a FIFO's writing end when a reader is still waiting for one long after it should
// be done, so that a reader that blocks fails the test instead of hanging the suite.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString &path)
        : m_path(QFile::encodeName(path)), m_thread([this] { run(); })
    {}
    ~FifoWatchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    bool releasedABlockedReader() const { return m_released; }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::seconds(20), [this] { return m_done; })) {
            // Without blocking, a FIFO opens for writing only while a reader has it open.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_released = true;
                ::close(fd);
            }
        }
    }

    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_released = false;
    std::thread m_thread;
};
#endif

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void changesAreWrittenSoonAndTogether();
    void closingWritesTheLastChange();
    void settledWorkIsNeverOffered();
    void unsettledWorkIsOffered();
    void settingAsideNeverReplacesAFile();
    void unreadableRecoveryIsSetAside_data();
    void unreadableRecoveryIsSetAside();
    void failedWriteIsReportedOnceOnTheKeepersThread_data();
    void failedWriteIsReportedOnceOnTheKeepersThread();
    void offWritesNothing();
    void eachRunningProgramKeepsItsOwnFile();
    void lockIsTakenOnlyFromAnEndedProgram_data();
    void lockIsTakenOnlyFromAnEndedProgram();
    void workLeftByEveryEndedProgramIsKept_data();
    void workLeftByEveryEndedProgramIsKept();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    Work m_work = fixtures::busyWork();
    int m_snapshots = 0;
    QList<QThread *> m_snapshotThreads;
    std::vector<std::unique_ptr<QProcess>> m_holders;

    std::unique_ptr<WorkKeeper> keeper(const QString &folder)
    {
        auto result = std::make_unique<WorkKeeper>(folder, [this] {
            ++m_snapshots;
            m_snapshotThreads << QThread::currentThread();
            return m_work;
        });
        result->setDelay(50);
        return result;
    }
    // Starts a program that keeps `table` in the folder; its recovery file, or empty.
    QString startHolder(const QString &table, bool settled = false);
    static void put(const QString &path, const QByteArray &bytes)
    {
        QVERIFY(fixtures::writeFile(path, bytes));
    }
};

void TestRecovery::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_work = fixtures::busyWork();
    m_snapshots = 0;
    m_snapshotThreads.clear();
}

void TestRecovery::cleanup()
{
    for (const auto &holder : m_holders) {
        holder->kill();
        holder->waitForFinished();
    }
    m_holders.clear();
}

QString TestRecovery::startHolder(const QString &table, bool settled)
{
    auto holder = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(HolderVariable), m_folder->path());
    environment.insert(QString::fromLatin1(HolderTableVariable), table);
    if (settled)
        environment.insert(QString::fromLatin1(HolderSettledVariable), u"1"_qs);
    holder->setProcessEnvironment(environment);
    holder->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder->start(QCoreApplication::applicationFilePath(), {});
    while (!holder->canReadLine() && holder->waitForReadyRead(60000)) {
    }
    const QString path = QFile::decodeName(holder->readLine().trimmed());
    m_holders.push_back(std::move(holder));
    return path;
}

void TestRecovery::changesAreWrittenSoonAndTogether()
{
    const QString folder = m_folder->filePath("data/Pinrolla");
    auto first = keeper(folder);
    QVERIFY(!first->hasUnsettledChanges());
    for (int i = 0; i < 50; ++i)
        first->changed();
    QVERIFY(first->hasUnsettledChanges());
    QCOMPARE(m_snapshots, 0);
    QTRY_VERIFY(QFile::exists(first->recoveryPath()));
    QCOMPARE(m_snapshots, 1);

    first->flush();
    const WorkFile::ReadResult read = WorkFile::load(first->recoveryPath());
    QCOMPARE(read.status, WorkFile::Status::Read);
    QVERIFY(read.file.work == m_work);
    QVERIFY(!read.file.settled);

    // A flush writes a pending change at once, and returns when it is written; the
    // latest work is the one written.
    m_work.table += u"more"_qs;
    first->changed();
    m_work.table += u" and more"_qs;
    first->flush();
    QCOMPARE(m_snapshots, 2);
    QCOMPARE(WorkFile::load(first->recoveryPath()).file.work.table, m_work.table);
    // The work is read where it lives, never from the writer's thread.
    QCOMPARE(m_snapshotThreads, QList<QThread *>(2, QThread::currentThread()));
}

void TestRecovery::closingWritesTheLastChange()
{
    QString path;
    {
        auto first = keeper(m_folder->path());
        first->setDelay(60000);
        first->changed();
        path = first->recoveryPath();
        m_work.table = u"the last change"_qs;
    }
    QCOMPARE(tableIn(path), u"the last change"_qs);
}

void TestRecovery::settledWorkIsNeverOffered()
{
    auto first = keeper(m_folder->path());
    first->changed();
    first->settled();
    QVERIFY(!first->hasUnsettledChanges());
    first->flush();
    QVERIFY(WorkFile::load(first->recoveryPath()).file.settled);
    first.reset();

    auto next = keeper(m_folder->path());
    QVERIFY(!next->unsettledWork().has_value());
    QVERIFY(QFile::exists(next->recoveryPath()));
    QVERIFY(next->otherWorkSetAside().isEmpty());
}

void TestRecovery::unsettledWorkIsOffered()
{
    auto first = keeper(m_folder->path());
    first->changed();
    first->flush();
    first.reset();

    auto next = keeper(m_folder->path());
    const std::optional<Work> offered = next->unsettledWork();
    QVERIFY(offered.has_value());
    QVERIFY(*offered == m_work);
}

void TestRecovery::settingAsideNeverReplacesAFile()
{
    auto first = keeper(m_folder->path());
    const QString olderCopy = m_folder->filePath(u"recovery-previous.pinrolla"_qs);
    put(olderCopy, "a copy set aside by an earlier version");

    QStringList copies;
    for (const QString &table : {u"first"_qs, u"second"_qs, u"third"_qs}) {
        m_work.table = table;
        first->changed();
        first->flush();
        // The name the copy would take from the file's time, already taken.
        const QString stamp =
            QFileInfo(first->recoveryPath()).lastModified().toString(u"yyyyMMdd-HHmmss"_qs);
        const QString taken =
            m_folder->filePath(u"recovery-previous-"_qs + stamp + u".pinrolla"_qs);
        if (!QFile::exists(taken))
            put(taken, "someone else's");

        const QString copy = first->setAside();
        QVERIFY(!copy.isEmpty());
        QCOMPARE(first->previousPath(), copy);
        QVERIFY(!QFile::exists(first->recoveryPath()));
        QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(first->recoveryPath()).absolutePath());
        QVERIFY(copy.endsWith(u".pinrolla"_qs));
        QVERIFY(!copies.contains(copy));
        copies << copy;
        if (copy != taken)
            QCOMPARE(fixtures::fileBytes(taken), QByteArray("someone else's"));
    }
    for (int i = 0; i < copies.size(); ++i)
        QCOMPARE(tableIn(copies[i]), (QStringList{u"first"_qs, u"second"_qs, u"third"_qs}[i]));
    QCOMPARE(fixtures::fileBytes(olderCopy), QByteArray("a copy set aside by an earlier version"));
}

void TestRecovery::unreadableRecoveryIsSetAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut short") << u"bytes"_qs
                               << QByteArray("{\"format\": \"Pinrolla work\", \"vers");
    QTest::newRow("garbage") << u"bytes"_qs << QByteArray("\x00\xff\xfe garbage", 11);
    QTest::newRow("newer version")
        << u"bytes"_qs << QByteArray("{\"format\": \"Pinrolla work\", \"version\": 7}");
    QTest::newRow("empty") << u"bytes"_qs << QByteArray();
    // A program that read these would hang at start-up or run out of memory.
    QTest::newRow("FIFO") << u"fifo"_qs << QByteArray();
    QTest::newRow("endless device") << u"device"_qs << QByteArray();
    QTest::newRow("sparse 64 GiB") << u"sparse"_qs << QByteArray();
}

void TestRecovery::unreadableRecoveryIsSetAside()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    auto next = keeper(m_folder->path());
    QVERIFY(next->claim());
    const QString path = next->recoveryPath();
    QString before;
#ifdef Q_OS_LINUX
    std::unique_ptr<FifoWatchdog> watchdog;
    if (kind == u"fifo"_qs) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        watchdog = std::make_unique<FifoWatchdog>(path);
    } else if (kind == u"device"_qs) {
        QVERIFY(QFile::link(u"/dev/zero"_qs, path));
    } else if (kind == u"sparse"_qs) {
        QFile sparse(path);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        if (!sparse.resize(qint64(64) * 1024 * 1024 * 1024))
            QSKIP("The file system holds no sparse file this large");
    }
#else
    if (kind != u"bytes"_qs)
        QSKIP("FIFOs, /dev/zero and sparse files are made the Linux way");
#endif
    if (kind == u"bytes"_qs)
        put(path, bytes);
#ifdef Q_OS_LINUX
    before = identity(path);
#endif

    QVERIFY(!next->unsettledWork().has_value());
#ifdef Q_OS_LINUX
    if (watchdog)
        QVERIFY2(!watchdog->releasedABlockedReader(), "the start waited for the FIFO");
#endif
    // Set aside, not removed, and not worth a word: it holds no work to offer.
    QVERIFY(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink());
    const QString copy = next->previousPath();
    QVERIFY(!copy.isEmpty());
    QVERIFY(next->otherWorkSetAside().isEmpty());
    if (kind == u"bytes"_qs)
        QCOMPARE(fixtures::fileBytes(copy), bytes);
#ifdef Q_OS_LINUX
    QCOMPARE(identity(copy), before);
#endif
}

void TestRecovery::failedWriteIsReportedOnceOnTheKeepersThread_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("blocker");
    // Nothing can be made under a regular file: no folder, no lock.
    QTest::newRow("a file where the folder goes") << u"blocked/Pinrolla"_qs << u"blocked"_qs;
    // The folder and the lock are fine; the write itself fails, on the writer's thread.
    QTest::newRow("a folder where the file goes")
        << u"Pinrolla"_qs << u"Pinrolla/recovery.pinrolla/"_qs;
}

void TestRecovery::failedWriteIsReportedOnceOnTheKeepersThread()
{
    QFETCH(QString, folderName);
    QFETCH(QString, blocker);
    if (blocker.endsWith(u'/'))
        QVERIFY(QDir().mkpath(m_folder->filePath(blocker)));
    else
        put(m_folder->filePath(blocker), "a file");
    const QString folder = m_folder->filePath(folderName);
    auto first = keeper(folder);
    QSignalSpy failures(first.get(), &WorkKeeper::writeFailed);
    QList<QThread *> threads;
    connect(first.get(), &WorkKeeper::writeFailed, this,
            [&threads] { threads << QThread::currentThread(); });

    first->changed();
    first->flush();
    first->changed();
    first->flush();
    first->settled();
    first->flush();
    QCoreApplication::processEvents();
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures[0][0].toString(), QDir::toNativeSeparators(folder));
    QVERIFY(!failures[0][1].toString().isEmpty());
    QCOMPARE(threads, QList<QThread *>{QThread::currentThread()});
    // The work itself is unaffected, and the state still follows the changes.
    QVERIFY(!first->hasUnsettledChanges());
}

void TestRecovery::offWritesNothing()
{
    auto first = keeper(m_folder->path());
    first->setEnabled(false);
    first->changed();
    QTest::qWait(150);
    first->settled();
    first->flush();
    QVERIFY(!QFile::exists(first->recoveryPath()));
    QCOMPARE(m_snapshots, 0);
}

void TestRecovery::eachRunningProgramKeepsItsOwnFile()
{
    auto first = keeper(m_folder->path());
    QVERIFY(first->claim());
    first->changed();
    first->flush();

    // A second window started meanwhile neither sees nor overwrites the first's work.
    const Work firstWork = m_work;
    m_work.table = u"the second window's table"_qs;
    auto second = keeper(m_folder->path());
    QVERIFY(second->claim());
    QVERIFY(second->recoveryPath() != first->recoveryPath());
    QVERIFY(!second->unsettledWork().has_value());
    QVERIFY(second->otherWorkSetAside().isEmpty());
    second->changed();
    second->flush();
    QVERIFY(WorkFile::load(first->recoveryPath()).file.work == firstWork);

    // Once the first program is gone, the next start finds its work.
    const QString firstPath = first->recoveryPath();
    first->setEnabled(false);
    first.reset();
    auto next = keeper(m_folder->path());
    QVERIFY(next->claim());
    const std::optional<Work> offered = next->unsettledWork();
    QVERIFY(offered.has_value());
    QVERIFY(*offered == firstWork);
    QCOMPARE(next->recoveryPath(), firstPath);
}

void TestRecovery::lockIsTakenOnlyFromAnEndedProgram_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a running program") << u"running"_qs << false;
    QTest::newRow("a killed program") << u"killed"_qs << true;
    // The lock of a killed program whose process id is now this program's own, as after
    // a restart or under Wine: nothing but the record says it is held.
    QTest::newRow("a killed program with this one's id") << u"same id"_qs << true;
}

void TestRecovery::lockIsTakenOnlyFromAnEndedProgram()
{
    QFETCH(QString, holder);
    QFETCH(bool, taken);
    const QString table = u"the earlier program's table"_qs;
    QString held;
    if (holder == u"same id"_qs) {
        held = m_folder->filePath(u"recovery.pinrolla"_qs);
        WorkFile left;
        left.work = workWithTable(table);
        left.settled = false;
        QVERIFY(saveWorkFile(held, left).ok);
        // The record an earlier program with this process id would have left.
        const QString lockPath = m_folder->filePath(u"recovery.lock"_qs);
        QByteArray record;
        {
            QLockFile lock(lockPath);
            QVERIFY(lock.tryLock(0));
            record = fixtures::fileBytes(lockPath);
        }
        QVERIFY(record.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        put(lockPath, record);
    } else {
        held = startHolder(table);
        QVERIFY(!held.isEmpty());
        if (holder == u"killed"_qs) {
            m_holders.back()->kill();
            QVERIFY(m_holders.back()->waitForFinished());
        }
    }

    auto next = keeper(m_folder->path());
    QVERIFY(next->claim());
    const std::optional<Work> offered = next->unsettledWork();
    QCOMPARE(next->recoveryPath() == held, taken);
    QCOMPARE(offered.has_value(), taken);
    if (taken)
        QCOMPARE(offered->table, table);
    QCOMPARE(tableIn(held), table);
    QVERIFY(next->otherWorkSetAside().isEmpty());
}

void TestRecovery::workLeftByEveryEndedProgramIsKept_data()
{
    // Programs started one after another, each with its own recovery file: K killed with
    // unsettled work, S killed with settled work, R still running; the number is how many
    // minutes ago the killed one last wrote.
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<int>("offered"); // the program whose work is offered, or -1
    QTest::addColumn<QList<int>>("setAside");

    QTest::newRow("two killed, the second newer") << QStringList{"K10", "K1"} << 1 << QList{0};
    QTest::newRow("two killed, the first newer") << QStringList{"K1", "K10"} << 0 << QList{1};
    QTest::newRow("three killed") << QStringList{"K5", "K1", "K20"} << 1 << QList{0, 2};
    QTest::newRow("one running, one killed") << QStringList{"R", "K5"} << 1 << QList<int>{};
    QTest::newRow("settled work is left") << QStringList{"S1", "K5"} << 1 << QList<int>{};
    QTest::newRow("one running only") << QStringList{"R"} << -1 << QList<int>{};
}

void TestRecovery::workLeftByEveryEndedProgramIsKept()
{
    QFETCH(QStringList, programs);
    QFETCH(int, offered);
    QFETCH(QList<int>, setAside);

    QStringList paths;
    for (int i = 0; i < programs.size(); ++i) {
        paths << startHolder(u"program %1"_qs.arg(i), programs[i].startsWith(u'S'));
        QVERIFY(!paths.last().isEmpty());
    }
    QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), programs.size());
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < programs.size(); ++i) {
        if (programs[i].startsWith(u'R'))
            continue;
        m_holders[size_t(i)]->kill();
        QVERIFY(m_holders[size_t(i)]->waitForFinished());
        QVERIFY(setModified(paths[i], now.addSecs(-60 * programs[i].mid(1).toInt())));
    }

    auto next = keeper(m_folder->path());
    QVERIFY(next->claim());
    const std::optional<Work> work = next->unsettledWork();
    QCOMPARE(work.has_value(), offered >= 0);
    if (offered >= 0) {
        QCOMPARE(work->table, u"program %1"_qs.arg(offered));
        // The keeper goes on in the file of the work it offers.
        QCOMPARE(tableIn(next->recoveryPath()), work->table);
    }

    // Every other unsettled work is set aside, to be told; running programs' files and
    // settled ones stay where they are.
    const QStringList copies = next->otherWorkSetAside();
    QStringList tablesSetAside;
    for (const QString &copy : copies) {
        QVERIFY(!paths.contains(copy));
        tablesSetAside << tableIn(copy);
    }
    tablesSetAside.sort();
    QStringList expected;
    for (const int i : setAside)
        expected << u"program %1"_qs.arg(i);
    expected.sort();
    QCOMPARE(tablesSetAside, expected);
    for (int i = 0; i < programs.size(); ++i) {
        if (i != offered && !setAside.contains(i))
            QCOMPARE(tableIn(paths[i]), u"program %1"_qs.arg(i));
    }

    // Answered no, the offered work is set aside as well, beside the others.
    if (offered >= 0) {
        const QString declined = next->setAside();
        QVERIFY(!declined.isEmpty() && !copies.contains(declined));
        QCOMPARE(tableIn(declined), u"program %1"_qs.arg(offered));
        for (int i = 0; i < copies.size(); ++i)
            QCOMPARE(tableIn(copies[i]), u"program %1"_qs.arg(setAside[i]));
    }
    next.reset();

    // Nothing is offered or set aside twice.
    auto last = keeper(m_folder->path());
    QVERIFY(last->claim());
    QVERIFY(!last->unsettledWork().has_value());
    QVERIFY(last->otherWorkSetAside().isEmpty());
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(HolderVariable))
        return holdRecovery();
    TestRecovery test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
