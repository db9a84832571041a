#include "application.h"

#include "appicon.h"
#include "fonts.h"
#include "qttranslation.h"

#include "settings/dirs.h"
#include "version/version.h"

#include <QApplication>

namespace pinrolla {

void prepareApplication()
{
    QApplication::setApplicationName(ApplicationName);
    QApplication::setOrganizationName(ApplicationName);
    QApplication::setApplicationVersion(ProgramVersion);
    QApplication::setWindowIcon(appIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("pinrolla"));
    installJapaneseFonts();
    // Without it the program runs as well, with Qt's standard buttons and menus in
    // English; a dialog about it at every start would help nobody, so it is only noted.
    if (installQtTranslation().isEmpty())
        qWarning("qtbase_ja.qm not found in %s: Qt's standard buttons and menus stay in English",
                 qPrintable(qtTranslationFolders().join(QStringLiteral(", "))));
}

} // namespace pinrolla
