#pragma once

#include <QString>

namespace pinrolla {

// `path` with ".`suffix`" added unless its name already ends in it (in any case); the dots
// a name ends with are dropped first, so "work." becomes "work.`suffix`".
inline QString withFileSuffix(const QString &path, const QString &suffix)
{
    const QString ending = u'.' + suffix;
    if (path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    QString base = path;
    while (base.endsWith(u'.') && !base.endsWith(QStringLiteral("/.")) &&
           !base.endsWith(QStringLiteral("\\.")))
        base.chop(1);
    return base + ending;
}

} // namespace pinrolla
