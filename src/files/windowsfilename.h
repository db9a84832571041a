#pragma once

#include <QString>

namespace pinrolla {

// Whether Windows gives the last component of `path` (either separator; a drive such as
// "C:" in front is not part of it) another meaning than a file of that name, or refuses
// it: a device name (NUL, CON, AUX, PRN, COM1-COM9, LPT1-LPT9, CONIN$, CONOUT$, in any
// case, with any extension, with the spaces Windows strips before the extension), a
// character Windows does not allow in names (< > : " / \ | ? * and U+0000-U+001F; a colon
// would name a hidden stream of a file), or a space or dot at the end, which Windows
// strips. An empty last component (a folder) is no name and is not refused.
bool windowsRefusesFileName(const QString &path);

// Whether the last component of `path` is one of those device names.
bool isWindowsDeviceName(const QString &path);

// The reason given for such a name.
QString windowsFileNameReason();

} // namespace pinrolla
