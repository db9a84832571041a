#include "eveningdate.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace pinrolla {

QDate dateInFileName(QStringView fileName)
{
    // Eight digits, or four, two and two joined by one kind of separator, with no digit
    // either side.
    static const QRegularExpression datePattern(
        QStringLiteral("(?<![0-9])([0-9]{4})([-_]?)([0-9]{2})\\2([0-9]{2})(?![0-9])"));
    QRegularExpressionMatchIterator matches = datePattern.globalMatch(fileName.toString());
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QDate date(match.capturedView(1).toInt(), match.capturedView(3).toInt(),
                         match.capturedView(4).toInt());
        if (date.isValid())
            return date;
    }
    return {};
}

QDate eveningDate(const QString &path)
{
    const QFileInfo info(path);
    const QDate named = dateInFileName(info.fileName());
    if (named.isValid())
        return named;
    return info.lastModified().date();
}

} // namespace pinrolla
