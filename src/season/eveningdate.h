#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace pinrolla {

// The date a file name holds as YYYYMMDD, YYYY-MM-DD or YYYY_MM_DD ("2026-04-10.html",
// "league_20260410.htm"); invalid when it holds no real date.
QDate dateInFileName(QStringView fileName);

// An evening's date: from its file name, else the file's modification date.
QDate eveningDate(const QString &path);

} // namespace pinrolla
