#include "scoresheet.h"

namespace pinrolla {

QString describe(const FocusTarget &target)
{
    switch (target.control) {
    case Control::Other:
        return QStringLiteral("Other");
    case Control::Text3:
        return QStringLiteral("Text3");
    case Control::Text2:
        return QStringLiteral("Text2(%1)").arg(target.index);
    case Control::Text1:
        return QStringLiteral("Text1");
    case Control::Command2:
        return QStringLiteral("Command2");
    case Control::Command3:
        return QStringLiteral("Command3");
    case Control::Command5:
        return QStringLiteral("Command5");
    case Control::Command7:
        return QStringLiteral("Command7");
    }
    return {};
}

const QStringList &frameHeadings()
{
    static const QStringList headings{
        QStringLiteral(u"１"),   QStringLiteral(u"２"),   QStringLiteral(u"３"),
        QStringLiteral(u"４"),   QStringLiteral(u"５"),   QStringLiteral(u"６"),
        QStringLiteral(u"７"),   QStringLiteral(u"８"),   QStringLiteral(u"９"),
        QStringLiteral(u"１０"), QStringLiteral(u"合計"),
    };
    return headings;
}

const QString &nameHeading()
{
    static const QString heading = QStringLiteral("NAME");
    return heading;
}

} // namespace pinrolla
