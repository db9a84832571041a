#include "application.h"

#include "appicon.h"
#include "fonts.h"

#include "settings/dirs.h"

#include <QApplication>

namespace pinrolla {

void prepareApplication()
{
    QApplication::setApplicationName(ApplicationName);
    QApplication::setOrganizationName(ApplicationName);
    QApplication::setApplicationVersion(QStringLiteral("1.02"));
    QApplication::setWindowIcon(appIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("pinrolla"));
    installJapaneseFonts();
}

} // namespace pinrolla
