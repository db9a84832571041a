#include "fileerror.h"
#include "safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinrolla {

namespace {

constexpr char TemporaryPrefix[] = ".pinrolla-";
constexpr int TemporaryLetterCount = 6;
constexpr char TemporaryLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

FileWriteResult failed(int error)
{
    return {false, fileErrorReason(error)};
}

// Follows a chain of symbolic links to the name at its end, which need not exist.
QString linkTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

QByteArray folderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : name.left(slash);
}

// 0 when done, else the error.
int writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count =
            ::pwrite(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            return EIO;
        done += count;
    }
    return 0;
}

int syncFile(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Closes `fd` and keeps the first error: a deferred write error can come with the close.
int closeFile(int fd, int error)
{
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        return errno;
    return error;
}

bool isTemporaryName(const char *name)
{
    const size_t prefixLength = sizeof TemporaryPrefix - 1;
    if (std::strlen(name) != prefixLength + TemporaryLetterCount ||
        std::strncmp(name, TemporaryPrefix, prefixLength) != 0)
        return false;
    for (const char *letter = name + prefixLength; *letter != '\0'; ++letter) {
        if (std::strchr(TemporaryLetters, *letter) == nullptr)
            return false;
    }
    return true;
}

// A writer holds an exclusive lock on its temporary file from its creation until it has
// replaced the old file, so a temporary file nobody holds a lock on was left by a writer
// that was killed or lost its power. Those are removed here; any other file, a folder, a
// link or a file in use is left alone.
void removeStaleTemporaryFiles(const QByteArray &folder)
{
    DIR *listing = ::opendir(folder.constData());
    if (listing == nullptr)
        return;
    const int dir = ::dirfd(listing);
    while (const dirent *entry = ::readdir(listing)) {
        struct stat named = {};
        // Opening anything but a plain file (a device, say) could have effects of its own.
        if (!isTemporaryName(entry->d_name) ||
            ::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode))
            continue;
        // Where flock is made of fcntl locks (NFS), an exclusive lock needs a writable file.
        constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(dir, entry->d_name, O_RDWR | flags);
        if (fd < 0)
            fd = ::openat(dir, entry->d_name, O_RDONLY | flags);
        if (fd < 0)
            continue;
        struct stat opened = {};
        // Checked again once locked: the name must still be this very file.
        if (::fstat(fd, &opened) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(dir, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

// Waits for the lock; false when the file system has no locks, so that no writer can
// lock there and none removes another's file either.
bool lockFile(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

struct TemporaryFile
{
    int fd = -1;
    QByteArray name; // empty while the file has no name
    int error = 0;
};

QByteArray temporaryName(const QByteArray &folder)
{
    QByteArray name = folder + '/' + TemporaryPrefix;
    for (int i = 0; i < TemporaryLetterCount; ++i)
        name +=
            TemporaryLetters[QRandomGenerator::global()->bounded(int(sizeof TemporaryLetters) - 1)];
    return name;
}

TemporaryFile createNamedFile(const QByteArray &folder)
{
    TemporaryFile temp;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.name = temporaryName(folder);
        temp.fd = ::open(temp.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.fd < 0) {
            error = errno;
            if (error == EEXIST || error == EINTR)
                continue;
            break;
        }
        // Another writer may have taken it for stale and removed it before the lock was
        // ours; then it has no name any more.
        struct stat info = {};
        if (!lockFile(temp.fd) || (::fstat(temp.fd, &info) == 0 && info.st_nlink > 0))
            return temp;
        ::close(temp.fd);
        temp.fd = -1;
        error = EEXIST;
    }
    temp.name.clear();
    temp.error = error;
    return temp;
}

// A file without a name in `folder`: a program killed while writing it leaves nothing
// behind. Where the file system cannot make one, a hidden named file instead.
TemporaryFile createTemporaryFile(const QByteArray &folder)
{
#ifdef O_TMPFILE
    TemporaryFile temp;
    temp.fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (temp.fd >= 0) {
        lockFile(temp.fd);
        return temp;
    }
    temp.error = errno;
    if (temp.error != EOPNOTSUPP && temp.error != EISDIR && temp.error != EINVAL &&
        temp.error != ENOENT)
        return temp;
#endif
    return createNamedFile(folder);
}

// Names an unnamed temporary file, just before it replaces the old file.
int giveName(TemporaryFile &temp, const QByteArray &folder)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(temp.fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(folder);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) ==
            0) {
            temp.name = name;
            return 0;
        }
        if (errno != EEXIST && errno != EINTR)
            return errno;
    }
    return EEXIST;
}

FileWriteResult writeInPlace(const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failed(errno);
    struct stat old = {};
    int error = ::fstat(fd, &old) != 0 ? errno : 0;
    if (error == 0 && bytes.size() > old.st_size && ::fallocate(fd, 0, 0, bytes.size()) != 0) {
        // Reserving the room first makes a full disk fail while the old bytes are intact.
        // A file system that cannot reserve is written all the same.
        if (errno != EOPNOTSUPP && errno != ENOSYS) {
            error = errno;
            [[maybe_unused]] const int undone = ::ftruncate(fd, old.st_size);
        }
    }
    if (error == 0)
        error = writeAll(fd, bytes);
    if (error == 0 && ::ftruncate(fd, bytes.size()) != 0)
        error = errno;
    if (error == 0)
        error = syncFile(fd);
    error = closeFile(fd, error);
    return error == 0 ? FileWriteResult{true, {}} : failed(error);
}

} // namespace

FileWriteResult writeFileSafely(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(linkTarget(path));
    struct stat old = {};
    const bool exists = ::stat(name.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failed(errno);
    if (exists && S_ISDIR(old.st_mode))
        return failed(EISDIR);
    if (exists && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return failed(errno);

    const QByteArray folder = folderOf(name);
    removeStaleTemporaryFiles(folder);
    TemporaryFile temp = createTemporaryFile(folder);
    if (temp.fd < 0) {
        if ((temp.error == EACCES || temp.error == EPERM) && exists && S_ISREG(old.st_mode))
            return writeInPlace(name, bytes);
        return failed(temp.error);
    }
    if (exists) {
        // Best effort: only a privileged process can keep another owner. The mode goes
        // after the owner, which clears the set-id bits.
        [[maybe_unused]] const int owned = ::fchown(temp.fd, old.st_uid, old.st_gid);
        [[maybe_unused]] const int moded = ::fchmod(temp.fd, old.st_mode & 07777);
    }

    int error = writeAll(temp.fd, bytes);
    if (error == 0)
        error = syncFile(temp.fd);
    if (error == 0 && temp.name.isEmpty())
        error = giveName(temp, folder);
    // The lock lives on in this copy of the descriptor until the file has its final name;
    // the checked close of the original comes before that.
    const int lockHolder = ::fcntl(temp.fd, F_DUPFD_CLOEXEC, 0);
    if (error == 0 && lockHolder < 0)
        error = errno;
    error = closeFile(temp.fd, error);
    if (error == 0 && ::rename(temp.name.constData(), name.constData()) != 0)
        error = errno;
    if (error != 0 && !temp.name.isEmpty())
        ::unlink(temp.name.constData());
    if (lockHolder >= 0)
        ::close(lockHolder);
    if (error != 0)
        return failed(error);

    // Makes the rename itself last; the page is already in place, so a failure here is
    // not reported.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {true, {}};
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace pinrolla
