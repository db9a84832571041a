/*
 * Maps a Qt key event to the code the sheet's key handlers take. Enter and Backspace are checked
 * first, so they count whatever modifiers are held. After that, a shortcut or empty text gives -1,
 * and the keypad's period or comma gives Dot.
 */
#include "keycodes.h"

#include "scoresheet.h"

namespace pinrolla {

int characterCode(int qtKey, Qt::KeyboardModifiers modifiers, QStringView text)
{
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
        return key::Enter;
    if (qtKey == Qt::Key_Backspace)
        return key::Backspace;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return -1;
    if ((modifiers & Qt::KeypadModifier) && (qtKey == Qt::Key_Period || qtKey == Qt::Key_Comma))
        return key::Dot;
    if (text.isEmpty())
        return -1;
    // A surrogate pair is read as one code point, so a character outside the basic plane gives its
    // full code and not half of a pair.
    const char32_t first = text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate()
                               ? QChar::surrogateToUcs4(text[0], text[1])
                               : text[0].unicode();
    if (first < 0x20 || first == 0x7F)
        return -1;
    return int(first);
}

} // namespace pinrolla
