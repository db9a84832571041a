// Starts Pinrolla the way src/app/main.cpp does and quits on the first idle moment after
// the window is shown, printing the time from launch to that moment and the peak
// resident memory. With "--games N" it first
// collects N games through the テーブル追加 button.

#include "text/linebreaks.h"
#include "ui/application.h"
#include "ui/mainwindow.h"

#include "benchgame.h"
#include "benchutil.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    pinrolla::prepareApplication();

    const int games = bench::intOption(QApplication::arguments(), QStringLiteral("--games"), 0, 0);

    pinrolla::MainWindow window;
    window.show();
    double idleMs = -1;
    QTimer::singleShot(0, &app, [&] {
        idleMs = bench::msSinceLaunch();
        if (games > 0) {
            const auto &c = window.controls();
            c.rowsBox->setPlainText(pinrolla::withLf(bench::workedExampleRows()));
            for (int i = 0; i < games; ++i)
                c.appendButton->click();
            QApplication::processEvents();
        }
        QApplication::quit();
    });
    const int status = app.exec();
    bench::printStartFigures(idleMs);
    return status;
}
