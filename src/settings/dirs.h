#pragma once

#include <QString>

namespace pinrolla {

inline const QString ApplicationName = QStringLiteral("Pinrolla");

// The remembered base directory. Mode 1 reads it (the empty text when nothing is
// stored or the store cannot be read); any other mode saves the current directory
// and returns the empty text. A failed save is silent.
QString startdir(short mode, const QString &application);

// The user's desktop folder, or the empty text when there is none.
QString deskdir();

} // namespace pinrolla
