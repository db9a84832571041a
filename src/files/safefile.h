#pragma once

#include <QByteArray>
#include <QString>

namespace pinrolla {

struct FileWriteResult
{
    bool ok = false;
    QString reason; // the system's reason on failure
};

// Replaces the whole content of `path` with `bytes`.
//
// The bytes go to a hidden temporary file beside the file (".pinrolla-" and six random
// characters); it is written, synced and closed, every step checked, before it is renamed
// over the older file. On any failure the older file is unchanged and the temporary file
// is removed. A replaced file keeps its mode and, where allowed, its owner. A symbolic link
// is followed: the file it names is replaced. An existing file that is not writable, or a
// folder, is refused.
//
// Where the folder refuses a temporary file (no permission) but `path` itself is a
// writable existing file, the file is written in place: its room is reserved first where
// the file system can, so a full disk or a file-size limit fails before any old byte
// changes, and it is synced before returning. Only an error of the disk itself part way
// through can then leave it damaged.
//
// On Windows the same is left to QSaveFile, unbuffered, with its direct-write fallback; a
// failed sync goes unreported there, and the in-place write empties the file first.
FileWriteResult writeFileSafely(const QString &path, const QByteArray &bytes);

// Makes a write past the process's file-size limit (RLIMIT_FSIZE) fail with its error
// instead of killing the program with SIGXFSZ. Call once at start-up.
void ignoreFileSizeSignal();

} // namespace pinrolla
