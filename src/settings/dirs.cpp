#include "dirs.h"

#include "currentdir.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace pinrolla {

namespace {

const QString Section = QStringLiteral("startup");
const QString Key = QStringLiteral("firstdir");

} // namespace

QString startdir(short mode, const QString &application)
{
    // The organisation and the application share the name, so on Linux the store is
    // $XDG_CONFIG_HOME/<application>/<application>.conf.
    QSettings settings(application, application);
    if (mode == 1) {
        if (settings.status() != QSettings::NoError)
            return {};
        settings.beginGroup(Section);
        const QVariant value = settings.value(Key);
        settings.endGroup();
        if (!value.isValid() || value.typeId() != QMetaType::QString)
            return {};
        return value.toString();
    }

    settings.beginGroup(Section);
    settings.setValue(Key, currentDirectory());
    settings.endGroup();
    settings.sync();
    return {};
}

QString deskdir()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QFileInfo(desktop).isDir())
        return {};
    return QDir::toNativeSeparators(desktop);
}

} // namespace pinrolla
