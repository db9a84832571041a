/*
 * Reads a whole file into memory only when it is a regular file within a byte limit. Windows
 * handles and POSIX descriptors each have their own implementation, and both use the same Japanese
 * failure reasons. readRegularFile opens the path without blocking. readOpenFile then checks the
 * open file's type and size, reads in chunks, and stops as soon as more than the limit has
 * arrived. Every failure returns ok false with empty bytes and a reason.
 */
#include "filereader.h"

#include "fileerror.h"

#include <QFile>
#include <QLocale>

#ifdef Q_OS_WIN
#include "windowsfilename.h"

#include <QDir>

#include <string>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pinrolla {

namespace {

// Largest single read: 64 KiB.
constexpr qint64 ReadChunk = 64 * 1024;

FileReadResult failed(const QString &reason)
{
    return {false, {}, reason};
}

FileReadResult notRegular()
{
    return failed(QStringLiteral("通常のファイルではありません。"));
}

// The numbers use Japanese digit grouping, so 1234 shows as "1,234".
FileReadResult tooLarge(qint64 size, qint64 limit)
{
    const QLocale numbers(QLocale::Japanese, QLocale::Japan);
    return failed(QStringLiteral("ファイルが大きすぎます（%1 バイト、上限 %2 バイト）。")
                      .arg(numbers.toString(size), numbers.toString(limit)));
}

FileReadResult notFound()
{
    return failed(QStringLiteral("ファイルが見つかりません。"));
}

} // namespace

#ifdef Q_OS_WIN

namespace {

FileReadResult readOpenFile(HANDLE file, qint64 limit)
{
    if (GetFileType(file) != FILE_TYPE_DISK)
        return notRegular();
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return failed(fileErrorReason(int(GetLastError())));
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return notRegular();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size))
        return failed(fileErrorReason(int(GetLastError())));
    if (size.QuadPart > limit)
        return tooLarge(size.QuadPart, limit);

    FileReadResult result{true, {}, {}};
    result.bytes.reserve(qsizetype(size.QuadPart));
    for (;;) {
        const qsizetype done = result.bytes.size();
        // One byte past the limit tells a file that grew since it was measured.
        const qint64 wanted = limit - done < ReadChunk ? limit - done + 1 : ReadChunk;
        result.bytes.resize(done + qsizetype(wanted));
        DWORD count = 0;
        if (!ReadFile(file, result.bytes.data() + done, DWORD(wanted), &count, nullptr))
            return failed(fileErrorReason(int(GetLastError())));
        // The buffer is shrunk to what was actually read. A count of 0 means end of file, and the
        // result holds exactly the file's bytes.
        result.bytes.resize(done + qsizetype(count));
        if (count == 0)
            return result;
        if (result.bytes.size() > limit) {
            GetFileSizeEx(file, &size);
            // Reports the larger of the re-measured size and the bytes read, so the reason never
            // shows less than the limit plus one.
            return tooLarge(qMax(size.QuadPart, qint64(result.bytes.size())), limit);
        }
    }
}

} // namespace

FileReadResult readRegularFile(const QString &path, qint64 limit)
{
    // A device is refused by its name, unopened: opening a port or the console may wait
    // or take it from its user.
    if (isWindowsDeviceName(path))
        return notRegular();
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // A folder is refused by its attributes before anything is opened. If the attributes cannot be
    // read, CreateFileW reports the error instead.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return notRegular();
    // The share flags let other programs keep writing, renaming or deleting the file while it is
    // read.
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Only a missing file gives notFound. A missing folder goes through fileErrorReason, which
        // words it as a folder not found.
        return error == ERROR_FILE_NOT_FOUND ? notFound() : failed(fileErrorReason(int(error)));
    }
    FileReadResult result = readOpenFile(file, limit);
    CloseHandle(file);
    return result;
}

#else

namespace {

// Tests the part of the name before the last slash: "a/b" tests "a", "/b" tests "/", and a bare
// "b" tests ".".
bool folderExists(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArrayLiteral(".")
                              : slash == 0 ? QByteArrayLiteral("/")
                                           : name.left(slash);
    struct stat info = {};
    return ::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

FileReadResult readOpenFile(int fd, qint64 limit)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return failed(fileErrorReason(errno));
    if (!S_ISREG(info.st_mode))
        return notRegular();
    if (info.st_size > limit)
        return tooLarge(info.st_size, limit);
    // O_NONBLOCK is needed only to open the file, so it is cleared here to keep the reads below
    // ordinary blocking reads.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return failed(fileErrorReason(errno));

    FileReadResult result{true, {}, {}};
    result.bytes.reserve(qsizetype(info.st_size));
    for (;;) {
        const qsizetype done = result.bytes.size();
        // One byte past the limit tells a file that grew since it was measured.
        const qint64 wanted = limit - done < ReadChunk ? limit - done + 1 : ReadChunk;
        result.bytes.resize(done + qsizetype(wanted));
        const ssize_t count = ::read(fd, result.bytes.data() + done, size_t(wanted));
        // The buffer is resized before count is checked; a negative count counts as zero read, so
        // no unread bytes stay in the result.
        result.bytes.resize(done + qMax(qsizetype(count), qsizetype(0)));
        // A read interrupted by a signal is retried with the same chunk.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return failed(fileErrorReason(errno));
        if (count == 0)
            return result;
        if (result.bytes.size() > limit) {
            // If fstat fails here, the size falls back to the bytes already read.
            const qint64 size = ::fstat(fd, &info) == 0 ? qint64(info.st_size) : 0;
            return tooLarge(qMax(size, qint64(result.bytes.size())), limit);
        }
    }
}

} // namespace

FileReadResult readRegularFile(const QString &path, qint64 limit)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do {
        // The open is retried when a signal interrupts it. O_NOCTTY keeps a terminal from becoming
        // the controlling terminal, and O_CLOEXEC keeps the descriptor out of child processes.
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // ENOENT while the containing folder exists means the file itself is missing. Otherwise
        // ENOENT goes through fileErrorReason as a missing folder.
        return error == ENOENT && folderExists(name) ? notFound() : failed(fileErrorReason(error));
    }
    // The descriptor is closed whatever readOpenFile returns.
    FileReadResult result = readOpenFile(fd, limit);
    ::close(fd);
    return result;
}

#endif

} // namespace pinrolla
