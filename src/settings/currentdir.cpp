#include "currentdir.h"

#include <QDir>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#endif

namespace pinrolla {

namespace {

#ifdef Q_OS_WIN
bool isDriveLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Windows keeps one current directory per process; the directory of every other drive
// lives in the environment variable "=X:", which GetFullPathName reads for "X:". The C
// runtime's _chdir keeps it up to date the same way.
void rememberOnDrive(const QString &directory)
{
    if (directory.size() < 2 || !isDriveLetter(directory.at(0)) || directory.at(1) != u':')
        return;
    const QString name = QStringLiteral("=") + directory.at(0).toUpper() + QStringLiteral(":");
    SetEnvironmentVariableW(name.toStdWString().c_str(), directory.toStdWString().c_str());
}

QString fullPathOfDrive(QChar letter)
{
    const std::wstring drive = (QString(letter.toUpper()) + QStringLiteral(":")).toStdWString();
    const DWORD needed = GetFullPathNameW(drive.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return {};
    std::wstring buffer(needed, L'\0');
    const DWORD written = GetFullPathNameW(drive.c_str(), needed, buffer.data(), nullptr);
    if (written == 0 || written >= needed)
        return {};
    buffer.resize(written);
    return QDir::toNativeSeparators(QDir::cleanPath(QString::fromStdWString(buffer)));
}
#endif

} // namespace

bool changeDrive(const QString &path)
{
#ifdef Q_OS_WIN
    if (path.isEmpty() || !isDriveLetter(path.at(0)))
        return false;
    // The drive being left keeps its directory for the next time it is picked.
    rememberOnDrive(currentDirectory());
    const QString directory = fullPathOfDrive(path.at(0));
    return !directory.isEmpty() && QDir::setCurrent(directory);
#else
    Q_UNUSED(path);
    return true;
#endif
}

bool changeDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (!QDir::setCurrent(path))
        return false;
#ifdef Q_OS_WIN
    rememberOnDrive(currentDirectory());
#endif
    return true;
}

QString currentDirectory()
{
    return QDir::toNativeSeparators(QDir::currentPath());
}

QString driveDirectory(const QString &root)
{
#ifdef Q_OS_WIN
    const bool isRoot = root.size() == 3 && isDriveLetter(root.at(0)) && root.at(1) == u':' &&
                        (root.at(2) == u'\\' || root.at(2) == u'/');
    if (!isRoot)
        return {};
    return fullPathOfDrive(root.at(0));
#else
    Q_UNUSED(root);
    return {};
#endif
}

} // namespace pinrolla
