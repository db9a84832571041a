#pragma once

#include <QString>

namespace pinrolla {

inline const QString ApplicationName = QStringLiteral("Pinrolla");

// The remembered base directory: the empty text when nothing is stored or the store
// cannot be read.
QString readBaseDirectory(const QString &application);

// Stores the process's current directory as the base directory. A failed save is silent.
void saveBaseDirectory(const QString &application);

// The user's desktop folder, or the empty text when there is none.
QString desktopDirectory();

} // namespace pinrolla
