#pragma once

#include "scoresheet.h"

namespace pinrolla {

// 計算 (Command2): the score calculation on demand; focus to テーブル作成.
void calculate(ScoreSheet &sheet);

// クリア (Command3): empties everything but the name box; focus to the name box.
void clearSheet(ScoreSheet &sheet);

// Key press in the name box Text3: Enter is swallowed and moves on to Text2(0).
int nameBoxKeyPress(ScoreSheet &sheet, int keyCode);

// Key press in the rows box Text1: Enter is swallowed and moves on to テーブル追加.
int rowsBoxKeyPress(ScoreSheet &sheet, int keyCode);

} // namespace pinrolla
