#pragma once

#include "sheet/scoresheet.h"

#include <QString>

namespace pinrolla {

// The work of the main window: what a work file holds and recovery keeps. The base
// directory is not part of it; it stays the one stored setting.
struct Work
{
    ScoreSheet sheet;       // the name, throw boxes, pin cells, frame cells, total and Text1
    QString Text7;          // the collected table
    QString Text4;          // file name of the page
    QString Text5;          // background image address
    QString Text6;          // title
    QString Text9;          // back-link address
    int selectedOption = 1; // 1..9 for Option1..Option9, 0 for none

    // The keyboard focus is not work: it is left out of the comparison.
    bool operator==(const Work &other) const;
};

} // namespace pinrolla
