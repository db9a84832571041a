/*
 * Replaces a file on Windows so that readers see either the old bytes or all of the new ones. The
 * bytes go into a randomly named temporary file beside the target and are flushed, then
 * MoveFileExW puts that file in the target's place. Before that, writeFileSafely refuses names
 * Windows treats specially, folders, read-only files and files it cannot open for writing. When
 * the folder refuses new files but the target itself is writable, writeInPlace overwrites the
 * target instead and reserves the room first. Errors travel as Win32 codes until failed turns them
 * into a reason.
 */
#include "fileerror.h"
#include "safefile.h"
#include "windowsfilename.h"

#include <QDir>
#include <QRandomGenerator>

#include <string>
#include <windows.h>

namespace pinrolla {

namespace {

// The attributes a replaced file hands on to its successor; read-only files are refused.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

FileWriteResult failed(DWORD error)
{
    return {false, fileErrorReason(int(error))};
}

// Everything before the file's name: its folder with the separator, or a drive such as
// "C:" alone, or nothing.
QString folderPrefix(const QString &nativePath)
{
    // Only backslashes count, because callers pass a path already converted by
    // QDir::toNativeSeparators. "C:\pages\a.html" gives "C:\pages\", "C:a.html" gives "C:", and
    // "a.html" gives nothing, so the temporary file is made in the current folder.
    const qsizetype separator = nativePath.lastIndexOf(u'\\');
    if (separator >= 0)
        return nativePath.left(separator + 1);
    if (nativePath.size() >= 2 && nativePath[1] == u':')
        return nativePath.left(2);
    return {};
}

QString temporaryName()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = QStringLiteral(".pinrolla-");
    // Six letters from 36 give 36^6, about 2.2 billion names, so a clash only costs the caller
    // another attempt.
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return name;
}

// 0 when done, else the error.
DWORD writeAll(HANDLE file, const QByteArray &bytes)
{
    // WriteFile takes a DWORD length, so the bytes go in pieces of at most 1 MiB. A write of zero
    // bytes becomes ERROR_WRITE_FAULT so that the loop cannot spin forever.
    constexpr qsizetype chunk = 1 << 20;
    for (qsizetype done = 0; done < bytes.size();) {
        DWORD written = 0;
        const DWORD wanted = DWORD(qMin(chunk, bytes.size() - done));
        if (!WriteFile(file, bytes.constData() + done, wanted, &written, nullptr))
            return GetLastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        done += written;
    }
    return 0;
}

DWORD setEnd(HANDLE file, qint64 size)
{
    // Seeks to `size` and cuts or extends the file there. The pointer stays at `size` afterwards,
    // so a caller that writes next must seek back first.
    LARGE_INTEGER position;
    position.QuadPart = size;
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !SetEndOfFile(file))
        return GetLastError();
    return 0;
}

// Closes `file` and keeps the first error.
DWORD closeFile(HANDLE file, DWORD error)
{
    // A failed close is reported only when nothing failed before it.
    if (!CloseHandle(file) && error == 0)
        return GetLastError();
    return error;
}

FileWriteResult writeInPlace(const std::wstring &target, const QByteArray &bytes)
{
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failed(GetLastError());
    LARGE_INTEGER oldSize;
    DWORD error = GetFileSizeEx(file, &oldSize) ? 0 : GetLastError();
    if (error == 0 && bytes.size() > oldSize.QuadPart) {
        // The room is taken before any old byte changes, so a full disk fails here.
        error = setEnd(file, bytes.size());
        // Gives the room back when reserving it failed. A failure of this undo is not reported, so
        // the first error is the one returned.
        if (error != 0)
            setEnd(file, oldSize.QuadPart);
    }
    // setEnd left the pointer at the new end, so the writing must start again from byte 0.
    LARGE_INTEGER start;
    start.QuadPart = 0;
    if (error == 0 && !SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        error = GetLastError();
    if (error == 0)
        error = writeAll(file, bytes);
    // Cuts what is left of a longer old file: with an old file of 100 bytes and new bytes of 60,
    // bytes 60 to 99 go.
    if (error == 0)
        error = setEnd(file, bytes.size());
    if (error == 0 && !FlushFileBuffers(file))
        error = GetLastError();
    error = closeFile(file, error);
    return error == 0 ? FileWriteResult{true, {}} : failed(error);
}

} // namespace

FileWriteResult writeFileSafely(const QString &path, const QByteArray &bytes)
{
    if (windowsRefusesFileName(path))
        return {false, windowsFileNameReason()};
    const QString nativePath = QDir::toNativeSeparators(path);
    const std::wstring target = nativePath.toStdWString();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND)
        return failed(GetLastError());
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {false, folderReason()};
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return failed(ERROR_ACCESS_DENIED);
    if (exists) {
        // A file its permissions keep from being written is not replaced either.
        const HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE)
            return failed(GetLastError());
        CloseHandle(probe);
    }

    // FILE_ATTRIBUTE_NORMAL is valid only alone, so it is used when the old file had none of the
    // kept attributes. A hidden target gets a hidden temporary file and is still hidden after the
    // move.
    const DWORD kept = exists ? attributes & KeptAttributes : 0;
    std::wstring tempPath;
    HANDLE temp = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_FILE_EXISTS;
    // Up to 100 random names are tried. CREATE_NEW never opens an existing file, so a clash gives
    // ERROR_FILE_EXISTS or ERROR_ALREADY_EXISTS and another name is tried. Any other error stops
    // the search. Share mode 0 keeps others out of the file while it is written.
    for (int attempt = 0; attempt < 100 && temp == INVALID_HANDLE_VALUE; ++attempt) {
        tempPath = (folderPrefix(nativePath) + temporaryName()).toStdWString();
        temp = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (temp != INVALID_HANDLE_VALUE)
            break;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    if (temp == INVALID_HANDLE_VALUE) {
        // The folder refuses new files, but the target passed the write probe above, so the target
        // is overwritten where it is, without the all-or-nothing replacement.
        if (error == ERROR_ACCESS_DENIED && exists)
            return writeInPlace(target, bytes);
        return failed(error);
    }

    error = writeAll(temp, bytes);
    // The bytes are flushed before the move so that the target name never points at bytes still
    // held only in memory.
    if (error == 0 && !FlushFileBuffers(temp))
        error = GetLastError();
    error = closeFile(temp, error);
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move itself is on disk.
    if (error == 0 && !MoveFileExW(tempPath.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != 0) {
        // Whatever failed, the temporary file is deleted. The move is the last step, so the target
        // has not been touched.
        DeleteFileW(tempPath.c_str());
        return failed(error);
    }
    return {true, {}};
}

// Does nothing on this platform.
void ignoreFileSizeSignal() {}

} // namespace pinrolla
