// A bare Qt Widgets window, started and ended like start_pinrolla.cpp: the baseline of
// the start-up and memory figures. With "--label" the window shows one label of
// Japanese text, which shows what loading a font alone costs.

#include "benchutil.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    if (QApplication::arguments().contains(QStringLiteral("--label")))
        window.setCentralWidget(new QLabel(QStringLiteral(u"ボーリングスコア")));
    window.show();
    double idleMs = -1;
    QTimer::singleShot(0, &app, [&] {
        idleMs = bench::msSinceLaunch();
        QApplication::quit();
    });
    const int status = app.exec();
    bench::printStartFigures(idleMs);
    return status;
}
