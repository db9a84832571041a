// Starts Pinrolla the way src/app/main.cpp does and quits on the first idle moment after
// the window is shown, printing the time from launch to that moment and the peak
// resident memory. With "--games N" it first
// collects N games through the テーブル追加 button.

#include "settings/dirs.h"
#include "sheet/keydriver.h"
#include "sheet/linebreaks.h"
#include "table/scorerows.h"
#include "ui/appicon.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"

#include "benchutil.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

QString workedExampleRows()
{
    pinrolla::ScoreSheet sheet;
    sheet.Text3 = QStringLiteral(u"ボウラー１");
    sheet.focus = pinrolla::FocusTarget::throwBox(0);
    pinrolla::KeyDriver(sheet).type(u".7.90..08816...7.\r");
    pinrolla::makeRows(sheet);
    return sheet.Text1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(pinrolla::ApplicationName);
    QApplication::setOrganizationName(pinrolla::ApplicationName);
    QApplication::setApplicationVersion(QStringLiteral("1.02"));
    QApplication::setWindowIcon(pinrolla::appIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("pinrolla"));
    pinrolla::installJapaneseFonts();

    int games = 0;
    const QStringList arguments = QApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--games")); at > 0)
        games = arguments.value(at + 1).toInt();

    pinrolla::MainWindow window;
    window.show();
    double idleMs = -1;
    QTimer::singleShot(0, &app, [&] {
        idleMs = bench::msSinceLaunch();
        if (games > 0) {
            const auto &c = window.controls();
            c.Text1->setPlainText(pinrolla::withLf(workedExampleRows()));
            for (int i = 0; i < games; ++i)
                c.Command7->click();
            QApplication::processEvents();
        }
        QApplication::quit();
    });
    const int status = app.exec();
    bench::printStartFigures(idleMs);
    return status;
}
