#pragma once

#include <QString>

namespace pinrolla {

// Why a file could not be read or written, as the user reads it: the common reasons in
// Japanese whatever the system's language, the system's own text for the rest. `error` is
// errno on Linux and GetLastError()'s code on Windows.
QString fileErrorReason(int error);

// The reason when a file is to be written where a folder of that name is.
QString folderReason();

} // namespace pinrolla
