#pragma once

#include "scoresheet.h"

#include <QStringView>

namespace pinrolla {

// Types keys into a sheet the way a user at the keyboard would, without a window:
// each key goes to the control that has the focus, through that control's key
// handler, and a key that passes is then typed into the box that received it
// (appended; Backspace removes the last character). Keys that reach a control
// without a key handler (a button) are dropped.
class KeyDriver
{
public:
    explicit KeyDriver(ScoreSheet &sheet) : m_sheet(sheet) {}

    void press(int keyCode);
    // Each character of `keys` as one keystroke; "\r" is Enter, "\b" Backspace.
    void type(QStringView keys);

private:
    ScoreSheet &m_sheet;
};

} // namespace pinrolla
