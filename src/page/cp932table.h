#pragma once

#include <QtGlobal>

#include <array>

namespace pinrolla {

// Every character above U+007F that code page 932 encodes, as Windows encodes it with
// no best-fit replacement: (character << 16) | code, ordered by character. A code
// below 0x100 is a single byte, any other is a lead byte and a trail byte.
extern const std::array<quint32, 9274> Cp932Table;

} // namespace pinrolla
