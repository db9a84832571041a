#pragma once

#include <QString>

namespace pinrolla {

inline const QString CrLf = QStringLiteral("\r\n");

// Every generated text uses CR LF line breaks, while multi-line widgets store bare LF
// (or paragraph separators). These convert between the two at the widget boundary.

// Any CR LF, lone CR or lone LF becomes CR LF.
QString withCrLf(const QString &text);

// Any CR LF or lone CR becomes LF, for showing a text in a multi-line widget.
QString withLf(const QString &text);

} // namespace pinrolla
