#pragma once

// Files, folders, full disks and other users for the tests of the page and file writers.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStorageInfo>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstring>

#ifdef Q_OS_LINUX
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fixtures {

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Every entry under a folder, hidden ones included, with the size of each file.
inline QStringList folderListing(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + u' ' + QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

inline QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes blocks to a new file `path` until the disk refuses more.
inline void fillDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    while (file.write(block) == block.size()) {
    }
}

#ifdef Q_OS_WIN

// A fresh folder on drive S:, a small tmpfs where scripts/windows-test-drives can mount
// one, removed with its files when this goes.
class SmallDrive
{
public:
    SmallDrive()
    {
        const QStorageInfo drive(QStringLiteral("S:/"));
        if (!drive.isValid() || !drive.isReady()) {
            m_whyNot =
                QStringLiteral("no drive S: (scripts/windows-test-drives mounts a tmpfs there)");
            return;
        }
        if (drive.bytesTotal() > 64 * 1024 * 1024) {
            m_whyNot = QStringLiteral("drive S: is no small disk");
            return;
        }
        m_path = QStringLiteral("S:/") + QUuid::createUuid().toString(QUuid::Id128);
        if (!QDir().mkdir(m_path)) {
            m_whyNot = QStringLiteral("cannot make a folder on drive S:");
            m_path.clear();
        }
    }
    ~SmallDrive()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    SmallDrive(const SmallDrive &) = delete;
    SmallDrive &operator=(const SmallDrive &) = delete;

    bool isMounted() const { return !m_path.isEmpty(); }
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + u'/' + name; }
    qint64 freeBytes() const { return QStorageInfo(m_path).bytesAvailable(); }

    bool fill(const QString &name) const
    {
        fillDisk(filePath(name));
        return freeBytes() == 0;
    }

private:
    QString m_path;
    QString m_whyNot;
};

using SmallDisk = SmallDrive;

// Drive R:, a small tmpfs where scripts/windows-test-drives can mount one, whose folder
// site/ takes no new files while its page.html may be written, and whose folder spare/
// takes any; what this puts in spare/ goes with it.
class LockedFolderDrive
{
public:
    LockedFolderDrive()
    {
        if (!QFile::exists(page())) {
            m_whyNot = QStringLiteral("no drive R: with site/page.html "
                                      "(scripts/windows-test-drives mounts a tmpfs there)");
            return;
        }
        QFile probe(QStringLiteral("R:/site/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            m_whyNot = QStringLiteral("the folder R:/site takes new files");
            return;
        }
        m_ready = true;
    }
    ~LockedFolderDrive()
    {
        if (m_ready)
            QFile::remove(filler());
    }
    LockedFolderDrive(const LockedFolderDrive &) = delete;
    LockedFolderDrive &operator=(const LockedFolderDrive &) = delete;

    bool isReady() const { return m_ready; }
    QString whyNot() const { return m_whyNot; }
    static QString folder() { return QStringLiteral("R:/site"); }
    static QString page() { return QStringLiteral("R:/site/page.html"); }
    static QString spare() { return QStringLiteral("R:/spare"); }
    static QString filler() { return QStringLiteral("R:/spare/filler"); }
    qint64 freeBytes() const { return QStorageInfo(spare()).bytesAvailable(); }

    bool fill() const
    {
        fillDisk(filler());
        return freeBytes() == 0;
    }

private:
    bool m_ready = false;
    QString m_whyNot;
};

#endif

#ifdef Q_OS_LINUX

// Writes past the limit fail as on a full disk while this lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes) : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        if (getrlimit(RLIMIT_FSIZE, &m_oldLimit) != 0)
            return;
        rlimit lowered = m_oldLimit;
        lowered.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    void (*m_oldHandler)(int) = SIG_DFL;
    rlimit m_oldLimit{};
    bool m_active = false;
};

// A real, small tmpfs mounted on a fresh folder while this lives. The test process first
// moves into a mount namespace of its own, so the mount goes with the process even when
// a test crashes before unmounting.
class SmallTmpfs
{
public:
    explicit SmallTmpfs(qint64 bytes = 1024 * 1024)
    {
        if (!m_folder.isValid()) {
            m_whyNot = QStringLiteral("no temporary folder");
            return;
        }
        // Mounting needs root with CAP_SYS_ADMIN, which not every test machine gives.
        static const QString namespaceError = ownMountNamespace();
        if (!namespaceError.isEmpty()) {
            m_whyNot = namespaceError;
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            m_whyNot = QStringLiteral("no small tmpfs: cannot mount it: ") + systemReason(errno);
            return;
        }
        m_mounted = true;
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool isMounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    qint64 freeBytes() const
    {
        struct statvfs info = {};
        if (::statvfs(QFile::encodeName(path()).constData(), &info) != 0)
            return -1;
        return qint64(info.f_bavail) * qint64(info.f_frsize);
    }

    // Fills every free byte with a file of the given name.
    bool fill(const QString &name) const
    {
        fillDisk(filePath(name));
        return freeBytes() == 0;
    }

    // Mounts it again read-only.
    bool makeReadOnly() const
    {
        return m_mounted && ::mount(nullptr, QFile::encodeName(path()).constData(), nullptr,
                                    MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    static QString ownMountNamespace()
    {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("no small tmpfs: cannot make a mount namespace: ") +
                   systemReason(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("no small tmpfs: cannot make the mounts private: ") +
                   systemReason(errno);
        return {};
    }

    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_whyNot;
};

using SmallDisk = SmallTmpfs;

struct ChildRun
{
    bool exited = false; // false when a signal ended the child
    int signal = 0;
    QByteArray output; // what the work returned
};

// Runs `work` in a forked child and hands back what it returned.
inline ChildRun runInChild(const std::function<QByteArray()> &work)
{
    ChildRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const QByteArray output = work();
        for (qsizetype done = 0; done < output.size();) {
            const ssize_t count = ::write(pipeEnds[1], output.constData() + done,
                                          static_cast<size_t>(output.size() - done));
            if (count <= 0)
                break;
            done += count;
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    char buffer[4096];
    for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        run.output.append(buffer, count);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exited = child > 0 && WIFEXITED(status);
    run.signal = child > 0 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

// In a child: as root, becomes the user nobody, for whom permission bits count; as
// anyone else, stays. Empty when done, else why not.
inline QString becomeUnprivileged()
{
    if (::geteuid() != 0)
        return {};
    const passwd *nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
        return QStringLiteral("cannot become the user nobody: ") + systemReason(errno);
    return {};
}

// The permission bits of a file, -1 when it cannot be read.
inline int modeOf(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Lets the user nobody reach the files under `folder`.
inline bool openToOthers(const QString &folder)
{
    return QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadOther |
                                             QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
}

#endif

} // namespace fixtures
