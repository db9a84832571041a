#pragma once

#include "seasonfigures.h"

#include "files/safefile.h"

#include <QByteArray>
#include <QString>

namespace pinrolla {

// The standings for spreadsheets: UTF-8 with a byte-order mark, CR LF, RFC 4180
// quoting, a header row then one row per bowler in standings order.
QByteArray standingsCsv(const SeasonFigures &figures);

FileWriteResult writeStandingsCsv(const QString &path, const SeasonFigures &figures);

} // namespace pinrolla
