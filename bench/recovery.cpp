// Keying games into the real main window while the collected table holds 5,000 games,
// with recovery on (the keeper writes the work a second after a change) against recovery
// off, in the same run. Each keystroke is one pass of the window's event loop, as a
// user's keys come, so the keeper's writes fall among the keystrokes. Two figures: the
// mean time of a game, writes included, and the longest stall of the event loop, the
// longest time it spent between the end of one keystroke and the start of the next.
// Usage: bench_recovery [--rounds N]: at least N games each way

#include "table/tableassembly.h"

#include "benchgame.h"
#include "benchkeys.h"
#include "benchwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

constexpr int GamesHeld = 5000;
// One frame at 60 Hz: a longer stall is one the user can see.
constexpr double FrameMs = 16.0;

double mean(const QList<double> &values)
{
    double sum = 0;
    for (const double value : values)
        sum += value;
    return values.isEmpty() ? 0 : sum / double(values.size());
}

// Runs the steps of one game, one per pass of the event loop, and measures the game and
// the gaps between its steps.
class GameDriver
{
public:
    GameDriver(std::vector<std::function<void()>> steps) : m_steps(std::move(steps))
    {
        m_clock.start();
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
    }

    // Keys one game; its time in milliseconds. `gaps` gets the time the loop spent
    // between steps.
    double run(QList<double> &gaps)
    {
        m_gaps = &gaps;
        m_next = 0;
        m_lastEnd = -1;
        m_start = m_clock.nsecsElapsed();
        m_timer.start();
        m_loop.exec();
        return double(m_end - m_start) / 1e6;
    }

private:
    void step()
    {
        const qint64 begin = m_clock.nsecsElapsed();
        if (m_lastEnd >= 0)
            *m_gaps << double(begin - m_lastEnd) / 1e6;
        m_steps[m_next++]();
        m_lastEnd = m_clock.nsecsElapsed();
        if (m_next == m_steps.size()) {
            m_timer.stop();
            m_end = m_lastEnd;
            m_loop.quit();
        }
    }

    std::vector<std::function<void()>> m_steps;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QEventLoop m_loop;
    QList<double> *m_gaps = nullptr;
    size_t m_next = 0;
    qint64 m_start = 0, m_end = 0, m_lastEnd = -1;
};

} // namespace

int main(int argc, char *argv[])
{
    bench::WindowBench bench(argc, argv);
    const int rounds = bench::intOption(bench.arguments(), QStringLiteral("--rounds"), 400);
    const QTemporaryDir data;
    pinrolla::MainWindow *started = bench.window();
    if (!started || !data.isValid())
        return 1;
    pinrolla::MainWindow &window = *started;
    const auto &c = window.controls();

    pinrolla::Work work = window.session().work();
    const QString game = pinrolla::appendedGame(bench::workedExampleRows());
    work.table = pinrolla::headerRow();
    for (int i = 0; i < GamesHeld; ++i)
        work.table += game;
    window.session().showWork(work);
    window.startKeepingWork(data.path());
    pinrolla::WorkKeeper &keeper = window.workKeeper();

    QObject::connect(&keeper, &pinrolla::WorkKeeper::writeFailed, [] {
        bench::progress(QStringLiteral("the recovery file could not be written"));
        std::exit(1);
    });

    std::vector<std::function<void()>> steps;
    steps.emplace_back([&] {
        c.clearButton->click(); // クリア
        c.throwBoxes[0]->setFocus();
    });
    for (const QChar ch : bench::WorkedExampleKeys)
        steps.emplace_back([ch] { bench::keypadClick(QApplication::focusWidget(), ch); });
    GameDriver driver(std::move(steps));

    // Blocks of games take turns, so that drift in the machine's speed touches both alike.
    // A block lasts a few of the keeper's seconds, so that its writes fall among the games.
    constexpr qint64 BlockMs = 3000;
    QList<double> onMs, offMs, onGaps, offGaps, warmUpGaps;
    const QString recovery = keeper.recoveryPath();
    for (int block = -1; onMs.size() < rounds || offMs.size() < rounds; ++block) {
        for (const bool on : {true, false}) {
            // A write still under way belongs to the block before.
            keeper.flush();
            keeper.setEnabled(on);
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < BlockMs) {
                const bool counted = block >= 0; // the first block each way warms up
                const double ms = driver.run(counted ? (on ? onGaps : offGaps) : warmUpGaps);
                if (c.totalCell->text() != QStringLiteral("170")) {
                    bench::progress(QStringLiteral("the game scored ") + c.totalCell->text());
                    return 1;
                }
                if (counted)
                    (on ? onMs : offMs) << ms;
            }
        }
    }
    keeper.flush();
    if (!QFileInfo::exists(recovery)) {
        bench::progress(QStringLiteral("the keeper wrote nothing"));
        return 1;
    }
    const auto longest = [](const QList<double> &gaps) {
        return gaps.isEmpty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    };
    const auto over = [](const QList<double> &gaps) {
        return std::count_if(gaps.begin(), gaps.end(), [](double ms) { return ms > FrameMs; });
    };
    bench::progress(QStringLiteral("recovery: %1 games each way, %2 KiB recovery file; stalls "
                                   "over %3 ms: %4 of %5 on, %6 of %7 off")
                        .arg(onMs.size())
                        .arg(QFileInfo(recovery).size() / 1024)
                        .arg(FrameMs)
                        .arg(over(onGaps))
                        .arg(onGaps.size())
                        .arg(over(offGaps))
                        .arg(offGaps.size()));
    bench::report(QStringLiteral("6 keying a game, 5,000 games held"),
                  QStringLiteral("recovery on"), mean(onMs), QStringLiteral("recovery off"),
                  mean(offMs), QStringLiteral("ms"), QStringLiteral("1.1"));
    // The goal is absolute, a frame: the figure names it.
    bench::report(QStringLiteral("6 longest stall (on <= 16 ms)"), QStringLiteral("recovery on"),
                  longest(onGaps), QStringLiteral("recovery off"), longest(offGaps),
                  QStringLiteral("ms"));
    return 0;
}
