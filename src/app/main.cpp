#include "files/safefile.h"
#include "ui/application.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    // A page too big for the file-size limit must fail with a message, not end the program
    // and lose the games keyed so far.
    pinrolla::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    pinrolla::prepareApplication();

    pinrolla::MainWindow window;
    window.show();
    // Once the window is up: offer what an earlier run left unsaved, then keep the work.
    QTimer::singleShot(0, &window, [&window] { window.startKeepingWork(); });
    return app.exec();
}
