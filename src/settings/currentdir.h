#pragma once

#include <QString>

namespace pinrolla {

// The process's current drive and directory, which carry the base directory between
// start-up, the chooser and the settings store.

// Makes the drive named by the first character of `path` current, at that drive's own
// current directory. On a system without drive letters there is nothing to change and
// this reports success.
bool changeDrive(const QString &path);

// Makes `path` the current directory; false when it cannot (missing folder, empty path).
// On Windows the drive also remembers it as its own current directory.
bool changeDirectory(const QString &path);

// The full path of the current directory, in the platform's own notation.
QString currentDirectory();

// The current directory of the drive whose root is `root` ("D:\"), in native notation: the
// directory last made current on that drive, else its root. Empty for anything that is not
// a drive root, and on a system without drive letters.
QString driveDirectory(const QString &root);

} // namespace pinrolla
