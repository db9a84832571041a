#pragma once

#include "page/pagesettings.h"
#include "sheet/scoresheet.h"

#include <QString>

namespace pinrolla {

// The evening's work: what a work file holds and recovery keeps. The base directory is
// not part of it; it stays the one stored setting.
struct Work
{
    ScoreSheet sheet; // the current game and its rows
    QString table;    // the collected table
    PageSettings page;

    // The keyboard focus is not work: it is left out of the comparison.
    bool operator==(const Work &other) const;
};

} // namespace pinrolla
