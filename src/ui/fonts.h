#pragma once

#include <QFont>
#include <QString>

namespace pinrolla {

// Font families the windows name; where they are missing, metric-compatible IPA fonts
// stand in.
inline const QString MinchoFamily = QStringLiteral(u"ＭＳ 明朝");
inline const QString PGothicFamily = QStringLiteral(u"ＭＳ Ｐゴシック");

// Lets the IPA fonts stand in for the named families where those are missing; safe to
// repeat.
void registerFontSubstitutions();

// Registers the substitutions and makes a Japanese font the application's default.
void installJapaneseFonts();

QFont namedFont(const QString &family, qreal pointSize, bool bold = false);

} // namespace pinrolla
