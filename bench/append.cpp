// テーブル追加 (a click on Command7) into a collected table that already holds 10, 100
// and 1,000 games; the 1,000 case against the 10 case. Usage: bench_append [--samples N]

#include "benchgame.h"
#include "benchwindow.h"
#include "table/tableassembly.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <map>

int main(int argc, char *argv[])
{
    bench::WindowBench bench(argc, argv);
    const int samples = bench::intOption(bench.arguments(), QStringLiteral("--samples"), 15);
    pinrolla::MainWindow *started = bench.window();
    if (!started)
        return 1;
    pinrolla::MainWindow &window = *started;
    const auto &c = window.controls();
    c.rowsBox->setPlainText(bench::workedExampleRows());

    const auto clickAppend = [&] {
        QTest::mouseClick(c.appendButton, Qt::LeftButton);
        QApplication::processEvents();
    };

    // Each sample fills the table to the size, then times the next click (the first,
    // with caches cold from the filling) and the median of the following ones (the
    // steady cost of an append). The sizes take turns, so that drift in the machine's
    // speed touches them alike.
    constexpr int SteadyClicks = 5;
    const std::array<int, 3> sizes{10, 100, 1000};
    std::map<int, QList<double>> firstMs, steadyMs;
    for (int sample = -1; sample < samples; ++sample) { // one sample to warm up
        for (const int games : sizes) {
            c.rebuildButton->click(); // 再作成: the bare header row again
            for (int i = 0; i < games; ++i)
                c.appendButton->click();
            QApplication::processEvents();
            const double first = bench::timeMs(clickAppend);
            QList<double> steady;
            for (int i = 0; i < SteadyClicks; ++i)
                steady << bench::timeMs(clickAppend);
            if (sample >= 0) {
                firstMs[games] << first;
                steadyMs[games] << bench::median(steady);
            }
        }
    }
    const qsizetype expected = pinrolla::headerRow().size() +
                               (sizes.back() + 1 + SteadyClicks) *
                                   pinrolla::appendedGame(window.session().sheet().gameRows).size();
    if (window.session().table().size() != expected) {
        bench::progress(QStringLiteral("the collected table has an unexpected size"));
        return 1;
    }
    bench::progress(QStringLiteral("append: %1 samples each").arg(samples));

    const double base = bench::median(steadyMs[10]);
    bench::report(QStringLiteral("3 append, 100 games held"), QStringLiteral("100 games"),
                  bench::median(steadyMs[100]), QStringLiteral("10 games"), base,
                  QStringLiteral("ms"));
    bench::report(QStringLiteral("3 append, 1,000 games held"), QStringLiteral("1,000 games"),
                  bench::median(steadyMs[1000]), QStringLiteral("10 games"), base,
                  QStringLiteral("ms"), QStringLiteral("1.5"));
    bench::report(QStringLiteral("3 first append after filling, 1,000"),
                  QStringLiteral("1,000 games"), bench::median(firstMs[1000]),
                  QStringLiteral("10 games"), bench::median(firstMs[10]), QStringLiteral("ms"));
    return 0;
}
