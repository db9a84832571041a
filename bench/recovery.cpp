// Keying one game into the real main window while the collected table holds 1,000 games,
// with recovery on (the keeper writes the work a second after a change) against recovery
// off, in the same run. Games are keyed back to back, so the keeper's writes fall among
// the keystrokes as they do for a user; the figure is the mean time of a game, writes
// included. Usage: bench_recovery [--rounds N]: at least N games each way

#include "table/tableassembly.h"
#include "ui/application.h"
#include "ui/mainwindow.h"

#include "benchgame.h"
#include "benchkeys.h"
#include "benchutil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

double mean(const QList<double> &values)
{
    double sum = 0;
    for (const double value : values)
        sum += value;
    return values.isEmpty() ? 0 : sum / double(values.size());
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
    const int rounds = bench::intOption(QApplication::arguments(), QStringLiteral("--rounds"), 400);

    pinrolla::MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        return 1;
    const auto &c = window.controls();

    pinrolla::Work work = window.session().work();
    const QString game = pinrolla::appendedGame(bench::workedExampleRows());
    work.table = pinrolla::headerRow();
    for (int i = 0; i < 1000; ++i)
        work.table += game;
    window.session().showWork(work);
    window.startKeepingWork(data.path());
    pinrolla::WorkKeeper &keeper = window.workKeeper();

    QObject::connect(&keeper, &pinrolla::WorkKeeper::writeFailed, [] {
        bench::progress(QStringLiteral("the recovery file could not be written"));
        std::exit(1);
    });

    const auto keyGame = [&] {
        c.clearButton->click(); // クリア
        c.throwBoxes[0]->setFocus();
        for (const QChar ch : bench::WorkedExampleKeys)
            bench::keypadClick(QApplication::focusWidget(), ch);
        QApplication::processEvents();
    };

    // Blocks of games take turns, so that drift in the machine's speed touches both alike.
    // A block lasts a few of the keeper's seconds, so that its writes fall among the games.
    constexpr qint64 BlockMs = 3000;
    QList<double> onMs, offMs;
    const QString recovery = keeper.recoveryPath();
    for (int block = -1; onMs.size() < rounds || offMs.size() < rounds; ++block) {
        for (const bool on : {true, false}) {
            keeper.setEnabled(on);
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < BlockMs) {
                const double ms = bench::timeMs(keyGame);
                if (c.totalCell->text() != QStringLiteral("170")) {
                    bench::progress(QStringLiteral("the game scored ") + c.totalCell->text());
                    return 1;
                }
                if (block >= 0) // the first block each way warms up
                    (on ? onMs : offMs) << ms;
            }
        }
    }
    if (!QFileInfo::exists(recovery)) {
        bench::progress(QStringLiteral("the keeper wrote nothing"));
        return 1;
    }
    bench::progress(QStringLiteral("recovery: %1 games each way, %2 KiB recovery file")
                        .arg(onMs.size())
                        .arg(QFileInfo(recovery).size() / 1024));
    bench::report(QStringLiteral("6 keying a game, 1,000 games held"),
                  QStringLiteral("recovery on"), mean(onMs), QStringLiteral("recovery off"),
                  mean(offMs), QStringLiteral("ms"), QStringLiteral("1.1"));
    return 0;
}
