#include "settings/dirs.h"
#include "ui/appicon.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(pinrolla::ApplicationName);
    QApplication::setOrganizationName(pinrolla::ApplicationName);
    QApplication::setApplicationVersion(QStringLiteral("1.02"));
    QApplication::setWindowIcon(pinrolla::appIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("pinrolla"));
    pinrolla::installJapaneseFonts();

    pinrolla::MainWindow window;
    window.show();
    return app.exec();
}
