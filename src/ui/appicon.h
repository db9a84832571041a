#pragma once

#include <QIcon>

namespace pinrolla {

// The application's icon (a bowling ball and pins), for every window of the program.
QIcon appIcon();

} // namespace pinrolla
