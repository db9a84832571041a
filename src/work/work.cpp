/*
 * Compares two works on every field while ignoring the sheet's focus.
 */
#include "work.h"

namespace pinrolla {

bool Work::operator==(const Work &other) const
{
    ScoreSheet otherSheet = other.sheet;
    otherSheet.focus = sheet.focus;
    return sheet == otherSheet && table == other.table && page == other.page;
}

} // namespace pinrolla
