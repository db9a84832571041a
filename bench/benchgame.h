#pragma once

// The game the benchmarks key and collect: the worked example with a name.

#include "sheet/keydriver.h"
#include "table/scorerows.h"

#include <QString>

namespace bench {

// Its two table rows, with CR LF line breaks.
inline QString workedExampleRows()
{
    pinrolla::ScoreSheet sheet;
    sheet.Text3 = QStringLiteral(u"ボウラー１");
    sheet.focus = pinrolla::FocusTarget::throwBox(0);
    pinrolla::KeyDriver(sheet).type(u".7.90..08816...7.\r");
    pinrolla::makeRows(sheet);
    return sheet.Text1;
}

} // namespace bench
