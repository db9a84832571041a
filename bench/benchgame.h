#pragma once

// The game the benchmarks key and collect: the worked example with a name.

#include "work/session.h"

#include <QString>

namespace bench {

// Its two table rows, with CR LF line breaks.
inline QString workedExampleRows()
{
    pinrolla::Session session;
    session.setBowler(QStringLiteral(u"ボウラー１"));
    session.setFocus(pinrolla::FocusTarget::throwBox(0));
    session.type(u".7.90..08816...7.\r");
    session.makeRows();
    return session.sheet().gameRows;
}

} // namespace bench
