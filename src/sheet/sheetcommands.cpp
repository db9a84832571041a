/*
 * Carries out the sheet's button and box commands, each moving the focus to the control that
 * usually comes next. The key handlers return key::None to tell the caller that the key was
 * swallowed.
 */
#include "sheetcommands.h"

#include "scoring.h"

namespace pinrolla {

void calculate(ScoreSheet &sheet)
{
    calculateScores(sheet);
    sheet.focus = FocusTarget::of(Control::MakeRowsButton);
}

void clearSheet(ScoreSheet &sheet)
{
    // The bowler's name is left untouched, so it stays for the next game.
    sheet.gameRows.clear();
    sheet.total.clear();
    for (int i = 0; i < ScoreSheet::ThrowCount; ++i) {
        sheet.throws[i].clear();
        sheet.pins[i].clear();
    }
    for (QString &frame : sheet.frameScores)
        frame.clear();
    sheet.focus = FocusTarget::of(Control::NameBox);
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
    sheet.focus = FocusTarget::of(Control::AppendButton);
    return key::None;
}

} // namespace pinrolla
