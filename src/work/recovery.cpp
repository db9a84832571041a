#include "recovery.h"

#include "files/filereader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pinrolla {

namespace {

constexpr int Slots = 9;

const QString FolderNotMadeReason = QStringLiteral(u"フォルダを作成できませんでした。");
const QString AllSlotsTakenReason =
    QStringLiteral(u"ほかの Pinrolla がすべての復元ファイルを使っています。");

QString systemReason(int error)
{
    return qt_error_string(error);
}

} // namespace

// A lock that the system lets go of when the process ends, however it ends, so that a
// killed program's lock is never mistaken for a live one, whatever process id the next
// program gets: an flock on the open lock file on Linux, a handle opened without sharing
// on Windows. The lock file itself stays: another program may be opening it.
class SlotLock
{
public:
    enum class State
    {
        Locked,
        HeldElsewhere,
        Failed,
    };

    explicit SlotLock(const QString &path);
    ~SlotLock();
    SlotLock(const SlotLock &) = delete;
    SlotLock &operator=(const SlotLock &) = delete;

    State state() const { return m_state; }
    QString reason() const { return m_reason; } // when Failed

private:
    State m_state = State::Failed;
    QString m_reason;
#ifdef Q_OS_WIN
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    int m_fd = -1;
#endif
};

#ifdef Q_OS_WIN

SlotLock::SlotLock(const QString &path)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    m_handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION) {
            m_state = State::HeldElsewhere;
        } else {
            m_state = State::Failed;
            m_reason = systemReason(int(error));
        }
        return;
    }
    if (GetFileType(m_handle) != FILE_TYPE_DISK) {
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        m_reason = systemReason(ERROR_INVALID_HANDLE);
        return;
    }
    m_state = State::Locked;
}

SlotLock::~SlotLock()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
}

#else

SlotLock::SlotLock(const QString &path)
{
    // Not blocking: a FIFO in the lock's place must not hang the start.
    m_fd = ::open(QFile::encodeName(path).constData(),
                  O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (m_fd < 0) {
        m_reason = systemReason(errno);
        return;
    }
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_reason = systemReason(EINVAL);
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // Each open file has a lock of its own, so two keepers of one process exclude each
    // other as two programs do.
    int result;
    while ((result = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        m_state = State::Locked;
        return;
    }
    if (errno == EWOULDBLOCK)
        m_state = State::HeldElsewhere;
    else
        m_reason = systemReason(errno);
    ::close(m_fd);
    m_fd = -1;
}

SlotLock::~SlotLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

#endif

// Builds and writes the recovery file away from the window's thread. One write at a time;
// a snapshot handed over while another is written waits, and a newer one replaces it.
class RecoveryWriter
{
public:
    struct Job
    {
        QString folder;
        QString path;
        WorkFile file;
    };
    // Called on the writer's thread when a write failed: the folder and the reason.
    using Failed = std::function<void(const QString &folder, const QString &reason)>;

    explicit RecoveryWriter(Failed failed) : m_failed(std::move(failed)) {}
    // Writes what waits, then ends.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter &) = delete;
    RecoveryWriter &operator=(const RecoveryWriter &) = delete;

    void post(Job job);
    // Returns once nothing waits and nothing is being written.
    void waitUntilIdle();

private:
    void run();
    void write(const Job &job);

    Failed m_failed;
    std::mutex m_mutex;
    std::condition_variable m_wake; // a job, or the end
    std::condition_variable m_idle;
    std::optional<Job> m_waiting;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_thread; // started by the first job
};

RecoveryWriter::~RecoveryWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void RecoveryWriter::post(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_waiting = std::move(job);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void RecoveryWriter::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_waiting && !m_writing; });
}

void RecoveryWriter::write(const Job &job)
{
    FileWriteResult result;
    if (!QDir().mkpath(job.folder))
        result.reason = FolderNotMadeReason;
    else
        result = saveWorkFile(job.path, job.file);
    if (!result.ok)
        m_failed(job.folder, result.reason);
}

void RecoveryWriter::run()
{
    // The window's keys come first where the cores are busy.
#ifdef Q_OS_WIN
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#else
    // Linux gives each thread its own nice value.
    const auto thread = id_t(::gettid());
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, thread, std::min(nice + 5, 19));
#endif
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_waiting || m_stopping; });
        if (!m_waiting)
            return;
        std::optional<Job> job = std::exchange(m_waiting, std::nullopt);
        m_writing = true;
        lock.unlock();

        write(*job);
        // Whatever the job alone still holds is freed here, not under the lock.
        job.reset();

        lock.lock();
        m_writing = false;
        m_idle.notify_all();
    }
}

namespace {

enum class ReadOutcome
{
    Missing,
    Read,
    Unreadable, // not a regular file, too large, or not read as a work file
};

struct RecoveryRead
{
    ReadOutcome outcome = ReadOutcome::Missing;
    WorkFile file;
    QDateTime modified;
};

RecoveryRead readRecovery(const QString &path)
{
    RecoveryRead read;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return read;
    // Never blocking, and never reading more than a work file can hold: a FIFO or a
    // device in the recovery file's place must not hang the start.
    read.outcome = ReadOutcome::Unreadable;
    const FileReadResult file = readRegularFile(path, WorkFile::SizeLimit);
    if (!file.ok)
        return read;
    read.modified = info.lastModified();
    const QByteArray &bytes = file.bytes;
    const WorkFile::ReadResult result = WorkFile::fromJson(bytes);
    if (result.status != WorkFile::Status::Read)
        return read;
    read.outcome = ReadOutcome::Read;
    read.file = result.file;
    return read;
}

enum class MoveOutcome
{
    Moved,
    TargetExists,
    Failed,
};

// Renames `from` to `to` unless `to` exists; never replaces a file, even one made at
// the same moment by another program.
MoveOutcome moveWithoutReplacing(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    // Without MOVEFILE_REPLACE_EXISTING an existing target is an error.
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        return MoveOutcome::Moved;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? MoveOutcome::TargetExists
                                                                       : MoveOutcome::Failed;
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return MoveOutcome::Moved;
    if (errno == EEXIST)
        return MoveOutcome::TargetExists;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return MoveOutcome::Failed;
    // A file system without the flag: a hard link fails on an existing name as well.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return MoveOutcome::Moved;
    }
    if (errno == EEXIST)
        return MoveOutcome::TargetExists;
    // Nor hard links (vfat): only a look first is left.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return MoveOutcome::TargetExists;
    return ::rename(source.constData(), target.constData()) == 0 ? MoveOutcome::Moved
                                                                 : MoveOutcome::Failed;
#endif
}

} // namespace

WorkKeeper::WorkKeeper(const QString &folder, std::function<Work()> snapshot, QObject *parent)
    : QObject(parent), m_folder(folder), m_snapshot(std::move(snapshot))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &WorkKeeper::write);
    m_writer = std::make_unique<RecoveryWriter>([this](const QString &at, const QString &reason) {
        // From the writer's thread: the window hears of it on its own.
        QMetaObject::invokeMethod(
            this, [this, at, reason] { reportFailure(at, reason); }, Qt::QueuedConnection);
    });
}

QString WorkKeeper::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

WorkKeeper::~WorkKeeper()
{
    flush();
    m_writer.reset();
}

void WorkKeeper::setFolder(const QString &folder)
{
    // A write under way finishes in the old folder while its lock is still held.
    m_writer->waitUntilIdle();
    m_lock.reset();
    m_slot = 1;
    m_folder = folder;
}

QString WorkKeeper::slotPath(int slot, const QString &suffix) const
{
    const QString name =
        slot == 1 ? QStringLiteral("recovery.") : QStringLiteral("recovery-%1.").arg(slot);
    return QDir(m_folder).filePath(name + suffix);
}

bool WorkKeeper::claim()
{
    if (m_lock)
        return true;
    if (!QDir().mkpath(m_folder)) {
        m_claimFailure = FolderNotMadeReason;
        return false;
    }
    QString failure;
    for (int slot = 1; slot <= Slots; ++slot) {
        auto lock = std::make_unique<SlotLock>(slotPath(slot, QStringLiteral("lock")));
        if (lock->state() == SlotLock::State::Locked) {
            m_slot = slot;
            m_lock = std::move(lock);
            m_claimFailure.clear();
            return true;
        }
        if (lock->state() == SlotLock::State::Failed && failure.isEmpty())
            failure = lock->reason();
    }
    m_claimFailure = failure.isEmpty() ? AllSlotsTakenReason : failure;
    return false;
}

QString WorkKeeper::recoveryPath() const
{
    return slotPath(m_slot, WorkFileSuffix);
}

void WorkKeeper::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        m_timer.stop();
}

void WorkKeeper::changed()
{
    m_unsettled = true;
    // A change does not push a pending write further away, so a user who keys without a
    // pause is still covered every `delay`.
    if (m_enabled && !m_timer.isActive())
        m_timer.start();
}

void WorkKeeper::settled()
{
    m_unsettled = false;
    if (m_enabled)
        write();
}

void WorkKeeper::flush()
{
    if (m_timer.isActive())
        write();
    m_writer->waitUntilIdle();
}

void WorkKeeper::write()
{
    m_timer.stop();
    if (!m_enabled)
        return;
    // Only the holder of a recovery file's lock writes it.
    if (!claim()) {
        reportFailure(m_folder, m_claimFailure);
        return;
    }
    RecoveryWriter::Job job;
    job.folder = m_folder;
    job.path = recoveryPath();
    job.file.work = m_snapshot();
    job.file.settled = !m_unsettled;
    m_writer->post(std::move(job));
}

void WorkKeeper::reportFailure(const QString &folder, const QString &reason)
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    Q_EMIT writeFailed(QDir::toNativeSeparators(folder), reason);
}

std::optional<Work> WorkKeeper::unsettledWork()
{
    if (!claim())
        return std::nullopt;
    struct Left
    {
        int slot;
        std::unique_ptr<SlotLock> lock; // none for the keeper's own slot
        QDateTime modified;
        Work work;
    };
    std::vector<Left> left;
    for (int slot = 1; slot <= Slots; ++slot) {
        std::unique_ptr<SlotLock> lock;
        if (slot != m_slot) {
            // A slot whose lock is held belongs to a running program. Held while its
            // file is looked at, so that no program starting meanwhile takes it.
            lock = std::make_unique<SlotLock>(slotPath(slot, QStringLiteral("lock")));
            if (lock->state() != SlotLock::State::Locked)
                continue;
        }
        const QString path = slotPath(slot, WorkFileSuffix);
        RecoveryRead read = readRecovery(path);
        if (read.outcome == ReadOutcome::Unreadable)
            setAside(path);
        else if (read.outcome == ReadOutcome::Read && !read.file.settled)
            left.push_back({slot, std::move(lock), read.modified, std::move(read.file.work)});
    }
    if (left.empty())
        return std::nullopt;

    std::stable_sort(left.begin(), left.end(),
                     [](const Left &a, const Left &b) { return a.modified > b.modified; });
    for (auto other = left.begin() + 1; other != left.end(); ++other) {
        const QString copy = setAside(slotPath(other->slot, WorkFileSuffix));
        if (!copy.isEmpty())
            m_otherWorkSetAside << copy;
    }
    // The keeper goes on in the slot of the work it offers, whose lock it now holds.
    Left &newest = left.front();
    if (newest.slot != m_slot) {
        m_lock = std::move(newest.lock);
        m_slot = newest.slot;
    }
    return std::move(newest.work);
}

QString WorkKeeper::setAside()
{
    return setAside(recoveryPath());
}

QString WorkKeeper::setAside(const QString &path)
{
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const QString stamp = (modified.isValid() ? modified : QDateTime::currentDateTime())
                              .toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = QDir(m_folder).filePath(QStringLiteral("recovery-previous-") + stamp);
    constexpr int Tries = 1000;
    for (int number = 1; number <= Tries; ++number) {
        const QString copy =
            (number == 1 ? base : base + u'-' + QString::number(number)) + u'.' + WorkFileSuffix;
        switch (moveWithoutReplacing(path, copy)) {
        case MoveOutcome::Moved:
            m_previousPath = copy;
            return copy;
        case MoveOutcome::TargetExists:
            continue;
        case MoveOutcome::Failed:
            return {};
        }
    }
    return {};
}

} // namespace pinrolla
