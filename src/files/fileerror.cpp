/*
 * Turns a system error code into a reason the user can read. A few common codes map to fixed
 * Japanese texts whatever the system's language, and every other code falls back to the system's
 * own message: FormatMessageW on Windows, strerror elsewhere. folderReason is kept separate so
 * that writers refusing a folder use the same text as EISDIR.
 */
#include "fileerror.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace pinrolla {

namespace {

#ifdef Q_OS_WIN

// Missing from MinGW-w64's headers.
constexpr int DiskQuotaExceeded = 1295; // ERROR_DISK_QUOTA_EXCEEDED

// FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate `text`, which is why it is released
// with LocalFree. trimmed() drops the line break the message ends with. When no message exists,
// the bare code is given instead, as "Windows error 5".
QString systemText(int error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(error), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = length > 0 ? QString::fromWCharArray(text, int(length)).trimmed()
                                : QStringLiteral("Windows error %1").arg(error);
    LocalFree(text);
    return reason;
}

#else

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

#endif

} // namespace

QString folderReason()
{
    return QStringLiteral("ファイルではなくフォルダです。");
}

QString fileErrorReason(int error)
{
    // Several codes share one reason each: disk full and quota exceeded, or denied and not
    // permitted, read the same to the user.
    switch (error) {
#ifdef Q_OS_WIN
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case DiskQuotaExceeded:
        return QStringLiteral("ディスクがいっぱいです。");
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
        return QStringLiteral("アクセスが拒否されました。");
    case ERROR_WRITE_PROTECT:
        return QStringLiteral("読み取り専用のファイルシステムです。");
    case ERROR_FILE_TOO_LARGE:
        return QStringLiteral("ファイルが大きすぎます。");
    case ERROR_FILE_NOT_FOUND:
        return QStringLiteral("ファイルが見つかりません。");
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("フォルダが見つかりません。");
#else
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクがいっぱいです。");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが拒否されました。");
    case EROFS:
        return QStringLiteral("読み取り専用のファイルシステムです。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    // A missing name, or a file where a folder is named, on the way to the file: what
    // Windows calls a path not found.
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("フォルダが見つかりません。");
    case EISDIR:
        return folderReason();
#endif
    default:
        return systemText(error);
    }
}

} // namespace pinrolla
