#pragma once

#include <QString>

namespace pinrolla {

// The process's current drive and directory, which carry the base directory between
// start-up, the chooser and the settings store.

// Makes the drive named by the first character of `path` current. On a system
// without drive letters there is nothing to change and this reports success.
bool changeDrive(const QString &path);

// Makes `path` the current directory; false when it cannot (missing folder, empty path).
bool changeDirectory(const QString &path);

// The full path of the current directory, in the platform's own notation.
QString currentDirectory();

} // namespace pinrolla
