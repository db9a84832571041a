#include "sheetcommands.h"

#include "scoring.h"

namespace pinrolla {

void calculate(ScoreSheet &sheet)
{
    keisan(sheet);
    sheet.focus = FocusTarget::of(Control::Command5);
}

void clearSheet(ScoreSheet &sheet)
{
    sheet.Text1.clear();
    sheet.Label5.clear();
    for (int i = 0; i < ScoreSheet::ThrowCount; ++i) {
        sheet.Text2[i].clear();
        sheet.Label7[i].clear();
    }
    for (QString &frame : sheet.Label4)
        frame.clear();
    sheet.focus = FocusTarget::of(Control::Text3);
}

int nameBoxKeyPress(ScoreSheet &sheet, int keyCode)
{
    if (keyCode != key::Enter)
        return keyCode;
    sheet.focus = FocusTarget::throwBox(0);
    return key::None;
}

int rowsBoxKeyPress(ScoreSheet &sheet, int keyCode)
{
    if (keyCode != key::Enter)
        return keyCode;
    sheet.focus = FocusTarget::of(Control::Command7);
    return key::None;
}

} // namespace pinrolla
