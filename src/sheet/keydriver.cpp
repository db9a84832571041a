/*
 * Feeds key codes to the sheet's handlers and types each key they let through into the box that
 * received it, so the sheet can be driven without a window.
 */
#include "keydriver.h"

#include "sheetcommands.h"
#include "throwentry.h"

namespace pinrolla {

namespace {

void typeInto(QString &box, int keyCode)
{
    if (keyCode == key::Backspace)
        box.chop(1);
    else if (keyCode == key::Enter)
        box += CrLf;
    else
        box += QChar(keyCode);
}

} // namespace

void KeyDriver::press(int keyCode)
{
    // The focus is copied before the handler runs, because the handlers move it; the key still
    // lands in the box that had the focus.
    const FocusTarget target = m_sheet.focus;
    switch (target.control) {
    case Control::Text2:
        // A zero result is key::None, the handler swallowing the key, so nothing is typed.
        if (const int k = throwKeyPress(m_sheet, target.index, keyCode))
            typeInto(m_sheet.Text2[target.index], k);
        break;
    case Control::Text3:
        if (const int k = nameBoxKeyPress(m_sheet, keyCode))
            typeInto(m_sheet.Text3, k);
        break;
    case Control::Text1:
        if (const int k = rowsBoxKeyPress(m_sheet, keyCode))
            typeInto(m_sheet.Text1, k);
        break;
    default:
        break;
    }
}

void KeyDriver::type(QStringView keys)
{
    for (const QChar c : keys)
        press(c.unicode());
}

} // namespace pinrolla
