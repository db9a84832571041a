#pragma once

#include <QByteArray>
#include <QString>

namespace pinrolla {

struct FileWriteResult
{
    bool ok = false;
    QString reason; // on failure, why (fileErrorReason)
};

// Replaces the whole content of `path` with `bytes`.
//
// The bytes go to a temporary file in the same folder; it is written, synced and closed,
// every step checked, before it replaces the older file in one step. On any failure the
// older file is unchanged and the temporary file is removed. An existing file that is not
// writable, or a folder, is refused.
//
// Where the folder refuses a temporary file (no permission) but `path` itself is a
// writable existing file, the file is written in place: its room is reserved first, so a
// full disk or a file-size limit fails before any old byte changes, and it is synced
// before returning. Only an error of the disk itself part way through can then leave it
// damaged.
//
// On Linux the temporary file has no name until it is complete (O_TMPFILE), so a program
// killed while writing leaves nothing behind. Where the file system cannot make such a
// file (vfat, exFAT, some network shares) it is a hidden ".pinrolla-" and six random
// characters, locked (flock) by its writer until it has replaced the older file; every
// write removes the files of that pattern in its folder that nobody holds a lock on, left
// there by a writer that was killed. A replaced file keeps its mode and, where allowed, its
// owner. A symbolic link is followed: the file it names is replaced. Reserving the room
// in place is skipped where the file system cannot reserve.
//
// On Windows the temporary file is ".pinrolla-" and six random characters too, replaced
// with MoveFileExW (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH); a replaced file
// keeps its hidden, system and archive attributes, and a read-only one is refused. A file
// name Windows gives another meaning (windowsRefusesFileName: a device such as NUL, a
// colon naming a hidden stream) is refused before anything is written.
FileWriteResult writeFileSafely(const QString &path, const QByteArray &bytes);

// Makes a write past the process's file-size limit (RLIMIT_FSIZE) fail with its error
// instead of killing the program with SIGXFSZ. Call once at start-up. Nothing on Windows.
void ignoreFileSizeSignal();

} // namespace pinrolla
