#include "currentdir.h"

#include <QDir>

namespace pinrolla {

bool changeDrive(const QString &path)
{
#ifdef Q_OS_WIN
    if (path.isEmpty() || !path.at(0).isLetter())
        return false;
    return QDir::setCurrent(path.left(1) + QStringLiteral(":"));
#else
    Q_UNUSED(path);
    return true;
#endif
}

bool changeDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QDir::setCurrent(path);
}

QString currentDirectory()
{
    return QDir::toNativeSeparators(QDir::currentPath());
}

} // namespace pinrolla
