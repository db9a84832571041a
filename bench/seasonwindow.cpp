// The season window with a year loaded (52 evenings of 60 games, pages written by the
// program's own page writer): a rule changed, the figures computed again, the standings
// and the bowler list updated and painted, against one frame (16 ms). The rules change
// in turn: the handicap on and off, its basis, and the minimum games. Painted as the
// event loop paints (what changed); for reference, again with the whole window painted
// each time.
// Usage: bench_seasonwindow [--changes N]

#include "ui/seasonwindow.h"
#include "common/sampleseason.h"
#include "ui/application.h"
#include "ui/mainwindow.h"
#include "ui/windowservices.h"

#include "benchutil.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// Counts the paintings of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double percentile(QList<double> values, double share)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype at =
        std::min(values.size() - 1, qsizetype(std::ceil(share * values.size())) - 1);
    return values[std::max<qsizetype>(0, at)];
}

} // namespace

int main(int argc, char *argv[])
{
    const QTemporaryDir config;
    const QTemporaryDir data;
    if (!bench::useScratchSettings(config) || !data.isValid())
        return 1;

    QApplication app(argc, argv);
    pinrolla::prepareApplication();
    const int changes =
        bench::intOption(QApplication::arguments(), QStringLiteral("--changes"), 300);

    bench::progress(QStringLiteral("season window: writing a year of pages"));
    const QStringList pages = fixtures::writeSampleSeason(data.path(), 52);
    if (pages.size() != 52)
        return 1;

    pinrolla::MainWindow main;
    main.session().setBaseDirectory(data.path());
    main.show();
    main.controls().seasonAction->trigger();
    pinrolla::SeasonWindow *window = main.seasonWindow();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return 1;
    const pinrolla::SeasonControls &c = window->controls();
    pinrolla::FileDialog::setScripted(true);
    pinrolla::FileDialog::setNextFileNames(pages);
    c.addPagesButton->click();
    qint64 games = 0;
    for (int evening = 0; evening < window->season().eveningCount(); ++evening)
        games += window->season().eveningState(evening).games;
    if (games != 52 * 60) {
        bench::progress(QStringLiteral("the season holds %1 games").arg(games));
        return 1;
    }
    // Everything the user sees of the standings, the handicap's columns included.
    c.handicapBox->click();
    QApplication::processEvents();

    const QList<std::function<void(int)>> rules{
        [&](int) { c.handicapBox->click(); },
        [&](int round) { c.basisBox->setValue(round % 2 ? 220 : 200); },
        [&](int round) { c.minimumGamesBox->setValue(round % 2 ? 100 : 0); },
    };
    const QString firstName = c.standingsView->model()->index(0, 1).data().toString();
    PaintCounter standingsPaints;
    c.standingsView->viewport()->installEventFilter(&standingsPaints);
    // A rule changes, then the window is painted: by the event loop, or in full.
    const auto measure = [&](bool whole) {
        QList<double> ms;
        for (int round = -int(rules.size()); round < changes; ++round) {
            const int rule = (round + int(rules.size())) % int(rules.size());
            const double took = bench::timeMs([&] {
                rules[rule](round);
                if (whole)
                    window->repaint();
                else
                    QApplication::processEvents();
            });
            if (round >= 0) // a round of each rule warms up
                ms << took;
            QApplication::processEvents();
        }
        return ms;
    };
    const QList<double> changed = measure(false);
    const int paints = standingsPaints.paints;
    const QList<double> whole = measure(true);
    if (paints < changes || c.standingsView->model()->index(0, 1).data().toString() != firstName ||
        c.standingsView->model()->rowCount() != int(fixtures::leagueBowlers().size())) {
        bench::progress(
            QStringLiteral("the standings were not painted as they were (%1 paints)").arg(paints));
        return 1;
    }
    bench::progress(QStringLiteral("season window: %1 rule changes each way, %2 games, %3 bowlers; "
                                   "95th percentile %4 ms, whole window %5 ms")
                        .arg(changes)
                        .arg(games)
                        .arg(c.standingsView->model()->rowCount())
                        .arg(percentile(changed, 0.95), 0, 'f', 2)
                        .arg(percentile(whole, 0.95), 0, 'f', 2));
    constexpr double FrameMs = 16.0;
    bench::report(QStringLiteral("9 season window: a rule, a year loaded"),
                  QStringLiteral("updated and painted"), bench::median(changed),
                  QStringLiteral("one frame"), FrameMs, QStringLiteral("ms"), QStringLiteral("1"));
    // For reference: more than a rule change paints, as when the window is uncovered.
    bench::report(QStringLiteral("9 (reference) the same, whole window"),
                  QStringLiteral("whole window painted"), bench::median(whole),
                  QStringLiteral("one frame"), FrameMs, QStringLiteral("ms"));
    pinrolla::FileDialog::setScripted(false);
    return 0;
}
