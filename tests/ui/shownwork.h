/*
 * workShownIn rebuilds a Work purely from the texts of the window's widgets. workOf compares that
 * with the session's work and, on a mismatch, warns and appends a marker to the table text.
 * tableOf and rowsOf return single parts of that checked work.
 */
#pragma once

// The work of a main window as its session holds it, checked against what the window's
// widgets show: a window whose widgets show something else gives a work that compares
// unequal to anything a test expects.

#include "ui/documenttext.h"
#include "ui/mainwindow.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtDebug>

namespace fixtures {

inline pinrolla::Work workShownIn(const pinrolla::MainWindow &window)
{
    using namespace pinrolla;
    const MainControls &c = window.controls();
    Work work;
    ScoreSheet &sheet = work.sheet;
    sheet.bowler = c.nameBox->text();
    // Throw boxes and pin cells share one index running over ThrowCount slots.
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        sheet.throws[k] = c.throwBoxes[k]->text();
        sheet.pins[k] = c.pinCells[k]->text();
    }
    for (int f = 0; f < ScoreSheet::FrameCount; ++f)
        sheet.frameScores[f] = c.frameCells[f]->text();
    sheet.total = c.totalCell->text();
    sheet.gameRows = exactText(*c.rowsBox->document());
    work.table = exactText(*c.tableBox->document());
    work.page.fileName = c.fileNameBox->text();
    work.page.title = c.titleBox->text();
    work.page.backLink = c.backLinkBox->text();
    work.page.backgroundImage = c.backgroundImageBox->text();
    // All background options sit in one button group, and its checked id selects the background.
    work.page.background = backgroundOfChoice(c.backgroundOptions[0]->group()->checkedId());
    return work;
}

inline pinrolla::Work workOf(const pinrolla::MainWindow &window)
{
    const pinrolla::Work held = window.session().work();
    if (workShownIn(window) == held)
        return held;
    qWarning("the window does not show the work its session holds");
    pinrolla::Work wrong = held;
    wrong.table += QStringLiteral("<the window shows something else>");
    return wrong;
}

inline QString tableOf(const pinrolla::MainWindow &window)
{
    return workOf(window).table;
}

inline QString rowsOf(const pinrolla::MainWindow &window)
{
    const pinrolla::Work work = workOf(window);
    // The marker goes on the table, not the rows. rowsOf therefore returns the marker itself,
    // otherwise a mismatch would pass unseen in a test that reads only rows.
    return work.table.endsWith(QStringLiteral("<the window shows something else>"))
               ? QStringLiteral("<the window shows something else>")
               : work.sheet.gameRows;
}

} // namespace fixtures
