#pragma once

#include "scoresheet.h"

namespace pinrolla {

// 計算: the score calculation on demand; focus to テーブル作成.
void calculate(ScoreSheet &sheet);

// クリア: empties everything but the name box; focus to the name box.
void clearSheet(ScoreSheet &sheet);

// Key press in the name box: Enter is swallowed and moves on to the first throw box.
int nameBoxKeyPress(ScoreSheet &sheet, int keyCode);

// Key press in the rows box: Enter is swallowed and moves on to テーブル追加.
int rowsBoxKeyPress(ScoreSheet &sheet, int keyCode);

} // namespace pinrolla
