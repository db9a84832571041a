#pragma once

#include <QStringView>
#include <Qt>

namespace pinrolla {

// The character code a key handler receives for a keystroke, or -1 when the keystroke
// is no character (arrows, Tab, Delete, function keys, shortcuts with Ctrl, Alt or
// Meta), which keeps its normal meaning. Enter (either key) is 13 and Backspace 8.
// The keypad's decimal key is "." whatever character the keyboard layout gives it.
int characterCode(int qtKey, Qt::KeyboardModifiers modifiers, QStringView text);

} // namespace pinrolla
