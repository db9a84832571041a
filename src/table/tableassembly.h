#pragma once

#include "clipboard.h"
#include "sheet/scoresheet.h"

#include <QString>

namespace pinrolla {

// The header row of frame numbers: 14 lines, each followed by CR LF. The only place
// that knows its markup.
const QString &headerRow();

// The collected table (Text7) and the header work text (Text8) of the main window.
struct CollectedTable
{
    QString Text7;
    QString Text8;
};

// 再作成 (Command8), also run at start-up: both texts become the bare header row and
// every collected game is gone.
void saisakusei(CollectedTable &table);

// ヘッダー追加 (Command9): Text7 + CR LF + header row.
void addtbl(CollectedTable &table);

// What テーブル追加 adds to the end of Text7 for the rows of one game, so that a
// window can append it without rebuilding the whole text.
QString appendedGame(const QString &rows);

// テーブル追加 (Command7): appends Text1 to the collected table; focus to クリア.
void appendGame(CollectedTable &table, ScoreSheet &sheet);

// ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ (Command6): empties the clipboard, then places Text1 on it. False when
// the clipboard could not be emptied or written; nothing is placed after a failed
// emptying.
bool copyGame(const ScoreSheet &sheet, Clipboard &clipboard);

} // namespace pinrolla
