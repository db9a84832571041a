#pragma once

#include "sheet/scoresheet.h"

#include <QString>

namespace pinrolla {

// The two table rows of the game on the sheet: 37 lines, CR LF after each but the
// last, every value put in its cell exactly as the sheet holds it.
QString scoreRows(const ScoreSheet &sheet);

// テーブル作成: fills every empty throw box with the full-width blank, appends the
// game's rows to the sheet's rows and moves the focus on to テーブル追加.
void makeRows(ScoreSheet &sheet);

} // namespace pinrolla
