// Shows the season window with a year of a league's pages added and the handicap on,
// then prints "READY WxH+X+Y" (the window on the screen) and waits to be ended:
// scripts/season-screenshot takes the picture.
#include "common/sampleseason.h"
#include "ui/application.h"
#include "ui/mainwindow.h"
#include "ui/seasonwindow.h"
#include "ui/windowservices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    QApplication app(argc, argv);
    pinrolla::prepareApplication();

    const QString league = work.filePath(QStringLiteral("league"));
    QDir().mkpath(league);
    const QStringList pages = fixtures::writeSampleSeason(league, 52);
    if (pages.isEmpty())
        return 1;

    pinrolla::MainWindow main;
    main.session().setBaseDirectory(league);
    main.show();
    main.controls().seasonAction->trigger();
    pinrolla::SeasonWindow *window = main.seasonWindow();
    const pinrolla::SeasonControls &c = window->controls();

    pinrolla::FileDialog::setScripted(true);
    pinrolla::FileDialog::setNextFileNames(pages);
    c.addPagesButton->click();
    c.titleBox->setText(QStringLiteral(u"2026年度 シーズン成績"));
    window->season().setTitle(c.titleBox->text());
    c.minimumGamesBox->setValue(60);
    c.handicapBox->setChecked(true);
    c.eveningsView->selectRow(4);
    window->move(0, 0);

    QTimer::singleShot(2000, [window] {
        const QRect frame = window->frameGeometry();
        std::printf("READY %dx%d+%d+%d\n", frame.width(), frame.height(), frame.x(), frame.y());
        std::fflush(stdout);
    });
    return app.exec();
}
