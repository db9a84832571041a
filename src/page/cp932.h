#pragma once

#include <QByteArray>
#include <QStringView>

namespace pinrolla {

// The text in code page 932 (Shift_JIS as Windows writes it), without a byte-order
// mark, the same on every system. A character the code page has no code for (an emoji,
// Hangul, "€", "¥", a lone surrogate) is written as a decimal numeric character
// reference of its code point, one per code point: "&#128512;".
QByteArray encodeCp932(QStringView text);

} // namespace pinrolla
