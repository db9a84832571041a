// The collected table at its worst: one line of several megabytes with no break, from a
// damaged work file or a paste. Shown in the real window (the テーブル tab brought up and
// painted) against a table of ordinary lines of the same size.
// Usage: bench_hugetable [--megabytes N]

#include "benchwindow.h"

#include "table/tableassembly.h"
#include "ui/controls.h"

#include <QPlainTextEdit>

int main(int argc, char *argv[])
{
    bench::WindowBench bench(argc, argv);
    const int megabytes = bench::intOption(bench.arguments(), QStringLiteral("--megabytes"), 10);
    pinrolla::MainWindow *window = bench.window();
    if (!window)
        return 1;
    const auto &c = window->controls();
    const qsizetype size = qsizetype(megabytes) * 1024 * 1024;

    const auto showTable = [&](const QString &table) {
        pinrolla::Work work = window->session().work();
        work.table = table;
        return bench::timeMs([&] {
            window->session().showWork(work);
            c.tabs->setCurrentIndex(1);
            c.tableBox->moveCursor(QTextCursor::End);
            c.tableBox->repaint();
            QApplication::processEvents();
        });
    };
    const auto typeAtEnd = [&] {
        return bench::timeMs([&] {
            QTest::keyClick(c.tableBox, Qt::Key_X);
            c.tableBox->repaint();
            QApplication::processEvents();
        });
    };

    QString ordinary = pinrolla::headerRow();
    while (ordinary.size() < size)
        ordinary += QStringLiteral("<td nowrap align=\"center\">x</td>\r\n");
    const QString oneLine(size, u'x');

    const double ordinaryShow = showTable(ordinary);
    c.tableBox->setFocus();
    const double ordinaryKey = typeAtEnd();
    const double longShow = showTable(oneLine);
    c.tableBox->setFocus();
    const double longKey = typeAtEnd();
    if (window->session().table().size() != size) {
        bench::progress(QStringLiteral("the long line did not stay whole"));
        return 1;
    }

    const QString figure = QStringLiteral("7 table of one %1 MB line").arg(megabytes);
    bench::report(figure + QStringLiteral(", shown"), QStringLiteral("one line"), longShow,
                  QStringLiteral("ordinary lines"), ordinaryShow, QStringLiteral("ms"),
                  QStringLiteral("-"));
    bench::report(figure + QStringLiteral(", a key"), QStringLiteral("one line"), longKey,
                  QStringLiteral("ordinary lines"), ordinaryKey, QStringLiteral("ms"),
                  QStringLiteral("-"));
    return 0;
}
