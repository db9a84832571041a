// Shows the season window as a secretary has it after a year: 52 evenings' pages added,
// one with a note row the season cannot read, the handicap on and two entering averages;
// then prints "READY WxH+X+Y" (the window on the screen) and waits to be ended.
// scripts/season-screenshot takes the picture. Usage: seasonshot FOLDER (an empty folder
// for the pages).
#include "common/sampleseason.h"
#include "page/cp932.h"
#include "season/bowlerkey.h"
#include "ui/application.h"
#include "ui/mainwindow.h"
#include "ui/seasonwindow.h"
#include "ui/windowservices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace {

// A row a secretary added by hand below the games.
bool addNoteRow(const QString &page)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const QByteArray note = pinrolla::encodeCp932(
        QStringLiteral(u"<tr><td colspan=\"23\">欠席: 前田 聡</td></tr>\r\n"));
    const qsizetype end = bytes.lastIndexOf("</TABLE>");
    if (end < 0)
        return false;
    bytes.insert(end, note);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: seasonshot FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    pinrolla::prepareApplication();

    const QString league = folder.filePath(QStringLiteral(u"2026年度リーグ"));
    QDir().mkpath(league);
    const QStringList pages = fixtures::writeSampleSeason(league, 52);
    if (pages.isEmpty() || !addNoteRow(pages[30]))
        return 1;

    pinrolla::MainWindow main;
    main.session().setBaseDirectory(league);
    main.show();
    main.controls().seasonAction->trigger();
    pinrolla::SeasonWindow *window = main.seasonWindow();
    const pinrolla::SeasonControls &c = window->controls();
    window->move(0, 0);

    pinrolla::FileDialog::setScripted(true);
    pinrolla::FileDialog::setNextFileNames(pages);
    c.addPagesButton->click();
    const QString title = QStringLiteral(u"2026年度 シーズン成績");
    c.titleBox->setText(title);
    window->season().setTitle(title);
    c.minimumGamesBox->setValue(100);
    c.handicapBox->setChecked(true);
    c.basisBox->setValue(220);
    window->season().setEnteringAverage(pinrolla::bowlerKey(QStringLiteral(u"山田 太郎")), 152);
    window->season().setEnteringAverage(pinrolla::bowlerKey(QStringLiteral(u"鈴木 一郎")), 168);

    QTimer::singleShot(2000, [window, &c] {
        // The evening with the note row, and the leader.
        c.eveningsView->selectRow(30);
        c.eveningsView->scrollTo(c.eveningsView->currentIndex());
        c.standingsView->selectRow(0);
        c.standingsView->setFocus();
        QApplication::processEvents();
        const QRect frame = window->frameGeometry();
        std::printf("READY %dx%d+%d+%d\n", frame.width(), frame.height(), frame.x(), frame.y());
        std::fflush(stdout);
    });
    return app.exec();
}
