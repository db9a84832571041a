/*
 * Gives printable labels for focus targets, plus the sheet's fixed heading texts. Each heading
 * text is built once, on first call, and returned by reference.
 */
#include "scoresheet.h"

namespace pinrolla {

QString describe(const FocusTarget &target)
{
    switch (target.control) {
    case Control::Other:
        return QStringLiteral("Other");
    case Control::NameBox:
        return QStringLiteral("NameBox");
    case Control::ThrowBox:
        // Only a throw box carries its slot, so only it shows an index, as in "ThrowBox(3)".
        return QStringLiteral("ThrowBox(%1)").arg(target.index);
    case Control::RowsBox:
        return QStringLiteral("RowsBox");
    case Control::CalculateButton:
        return QStringLiteral("CalculateButton");
    case Control::ClearButton:
        return QStringLiteral("ClearButton");
    case Control::MakeRowsButton:
        return QStringLiteral("MakeRowsButton");
    case Control::AppendButton:
        return QStringLiteral("AppendButton");
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

const QStringList &frameHeadings()
{
    // Eleven entries: ten frame numbers, then the total's heading at index 10.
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
