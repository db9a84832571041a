#include "dirs.h"

#include "currentdir.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>
#include <string>
#endif

namespace pinrolla {

namespace {

const QString Section = QStringLiteral("startup");
const QString Key = QStringLiteral("firstdir");

#ifdef Q_OS_WIN
QString fromSystemCodePage(const char *text, size_t length)
{
    if (length == 0)
        return {};
    const int size = static_cast<int>(length);
    const int wide = MultiByteToWideChar(CP_ACP, 0, text, size, nullptr, 0);
    if (wide <= 0)
        return {};
    std::wstring converted(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, size, converted.data(), wide);
    return QString::fromStdWString(converted);
}
#endif

} // namespace

// The organisation and the application share the name, so on Linux the store is
// $XDG_CONFIG_HOME/<application>/<application>.conf, and on Windows the registry key
// HKEY_CURRENT_USER\Software\<application>\<application>.

QString readBaseDirectory(const QString &application)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, application, application);
    if (settings.status() != QSettings::NoError)
        return {};
    settings.beginGroup(Section);
    const QVariant value = settings.value(Key);
    settings.endGroup();
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return {};
    return value.toString();
}

void saveBaseDirectory(const QString &application)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, application, application);
    settings.beginGroup(Section);
    settings.setValue(Key, currentDirectory());
    settings.endGroup();
    settings.sync();
}

QString desktopDirectory()
{
#ifdef Q_OS_WIN
    // The Explorer's own record, in the system code page; a path that needs more than the
    // buffer (with its NUL) makes the query fail and gives the empty text.
    char buffer[250] = {};
    DWORD size = sizeof buffer;
    DWORD type = REG_SZ;
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER,
                  "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                  KEY_ALL_ACCESS, &key);
    const LONG status =
        RegQueryValueExA(key, "Desktop", nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size);
    QString result;
    if (status == ERROR_SUCCESS)
        result = fromSystemCodePage(buffer, strnlen(buffer, sizeof buffer));
    RegCloseKey(key);
    return result;
#else
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QFileInfo(desktop).isDir())
        return {};
    return QDir::toNativeSeparators(desktop);
#endif
}

} // namespace pinrolla
