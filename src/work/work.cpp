#include "work.h"

namespace pinrolla {

bool Work::operator==(const Work &other) const
{
    ScoreSheet otherSheet = other.sheet;
    otherSheet.focus = sheet.focus;
    return sheet == otherSheet && Text7 == other.Text7 && Text4 == other.Text4 &&
           Text5 == other.Text5 && Text6 == other.Text6 && Text9 == other.Text9 &&
           selectedOption == other.selectedOption;
}

} // namespace pinrolla
