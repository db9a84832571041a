#pragma once

// The registry values the Windows tests set, and put back afterwards.

#include <QSettings>
#include <QString>
#include <QVariant>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>
#include <string>

inline const wchar_t ShellFoldersKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

inline std::optional<std::wstring> readDesktopValue()
{
    wchar_t buffer[2048] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, ShellFoldersKey, L"Desktop", RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(buffer);
}

// Sets the Explorer's desktop record; no value removes it.
inline bool writeDesktopValue(const std::optional<std::wstring> &value)
{
    if (!value)
        return RegDeleteKeyValueW(HKEY_CURRENT_USER, ShellFoldersKey, L"Desktop") == ERROR_SUCCESS;
    const auto bytes = static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t));
    return RegSetKeyValueW(HKEY_CURRENT_USER, ShellFoldersKey, L"Desktop", REG_SZ, value->c_str(),
                           bytes) == ERROR_SUCCESS;
}

// Keeps the desktop record and the program's remembered base directory as they were
// before the test, whatever the test stores there.
class SavedRegistry
{
public:
    SavedRegistry() : m_desktop(readDesktopValue())
    {
        QSettings settings(Key, QSettings::NativeFormat);
        m_firstdir = settings.value(Name);
    }
    ~SavedRegistry()
    {
        writeDesktopValue(m_desktop);
        QSettings settings(Key, QSettings::NativeFormat);
        if (m_firstdir.isValid())
            settings.setValue(Name, m_firstdir);
        else
            settings.remove(Name);
    }
    SavedRegistry(const SavedRegistry &) = delete;
    SavedRegistry &operator=(const SavedRegistry &) = delete;

private:
    static inline const QString Key =
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Pinrolla\\Pinrolla");
    static inline const QString Name = QStringLiteral("startup/firstdir");

    std::optional<std::wstring> m_desktop;
    QVariant m_firstdir;
};
