#pragma once

#include "clipboard.h"
#include "sheet/scoresheet.h"

#include <QString>

namespace pinrolla {

// The header row of frame numbers: 14 lines, each followed by CR LF. The only place
// that knows its markup.
const QString &headerRow();

// The collected table and the hidden header work text it is rebuilt from.
struct CollectedTable
{
    QString table;
    QString headerWork;
};

// 再作成, also run at start-up: both texts become the bare header row and
// every collected game is gone.
void rebuildTable(CollectedTable &table);

// ヘッダー追加: the table + CR LF + header row.
void addHeader(CollectedTable &table);

// What テーブル追加 adds to the end of the table for the rows of one game, so that a
// window can append it without rebuilding the whole text.
QString appendedGame(const QString &rows);

// テーブル追加: appends the sheet's rows to the collected table; focus to クリア.
void appendGame(CollectedTable &table, ScoreSheet &sheet);

// ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ: empties the clipboard, then places the sheet's rows on it. False when
// the clipboard could not be emptied or written; nothing is placed after a failed
// emptying.
bool copyGame(const ScoreSheet &sheet, Clipboard &clipboard);

} // namespace pinrolla
