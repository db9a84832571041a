#include "fonts.h"

#include <QApplication>

namespace pinrolla {

void registerFontSubstitutions()
{
    QFont::insertSubstitutions(MinchoFamily,
                               {QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho")});
    QFont::insertSubstitutions(PGothicFamily,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic")});
    QFont::insertSubstitutions(QStringLiteral(u"ＭＳ ゴシック"), {QStringLiteral("IPAGothic")});
}

void installJapaneseFonts()
{
    registerFontSubstitutions();
    QApplication::setFont(namedFont(PGothicFamily, 9));
}

QFont namedFont(const QString &family, qreal pointSize, bool bold)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace pinrolla
