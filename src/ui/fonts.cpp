#include "fonts.h"

#include <QApplication>

namespace pinrolla {

void registerFontSubstitutions()
{
    // A named family that is installed is used as it is; the substitutes are tried only
    // when it is missing. Windows may know the families by their English names only.
    QStringList mincho = {QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho")};
    QStringList pgothic = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic")};
    QStringList gothic = {QStringLiteral("IPAGothic")};
#ifdef Q_OS_WIN
    mincho.prepend(QStringLiteral("MS Mincho"));
    pgothic.prepend(QStringLiteral("MS PGothic"));
    gothic.prepend(QStringLiteral("MS Gothic"));
#endif
    QFont::insertSubstitutions(MinchoFamily, mincho);
    QFont::insertSubstitutions(PGothicFamily, pgothic);
    QFont::insertSubstitutions(QStringLiteral(u"ＭＳ ゴシック"), gothic);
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
