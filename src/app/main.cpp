#include "ui/application.h"
#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    pinrolla::prepareApplication();

    pinrolla::MainWindow window;
    window.show();
    return app.exec();
}
