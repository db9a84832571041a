// Keying a whole game (the worked example, then Enter) through the real main window with
// real key events, against typing as many characters into plain QLineEdits, a box at a
// time. Usage: bench_keying [--rounds N]

#include "benchkeys.h"
#include "benchwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

int main(int argc, char *argv[])
{
    bench::WindowBench bench(argc, argv);
    const int rounds = bench::intOption(bench.arguments(), QStringLiteral("--rounds"), 200);
    pinrolla::MainWindow *started = bench.window();
    if (!started)
        return 1;
    pinrolla::MainWindow &window = *started;
    const auto &c = window.controls();

    // The baseline: one plain QLineEdit for each throw box, in a column in a top-level window of
    // their own, doing nothing with the keys but showing them.
    QWidget plain;
    auto *layout = new QVBoxLayout(&plain);
    std::vector<QLineEdit *> boxes;
    for (int i = 0; i < pinrolla::ScoreSheet::ThrowCount; ++i) {
        boxes.push_back(new QLineEdit(&plain));
        layout->addWidget(boxes.back());
    }
    plain.show();

    // Every key goes to whichever widget holds focus, so the main window's own handling moves
    // focus from box to box; events are flushed once, after Enter.
    const auto keyRealGame = [&] {
        for (const QChar ch : bench::WorkedExampleKeys)
            bench::keypadClick(QApplication::focusWidget(), ch);
        QApplication::processEvents();
    };
    // Plain line edits do not move on by themselves, so focus is moved after each key; once the
    // keys outnumber the boxes, the rest land in the last box.
    const auto keyPlainBoxes = [&] {
        qsizetype box = 0;
        for (const QChar ch : bench::WorkedExampleKeys) {
            bench::keypadClick(QApplication::focusWidget(), ch);
            if (++box < qsizetype(boxes.size()))
                boxes[box]->setFocus();
        }
        QApplication::processEvents();
    };

    QList<double> realMs, plainMs;
    for (int round = -5; round < rounds; ++round) { // five rounds to warm up
        // Activation goes back and forth each round, because the plain window's turn takes it away
        // and the keys go to the focus widget of the active window.
        if (!bench::activate(&window)) {
            bench::progress(QStringLiteral("the main window did not become active"));
            return 1;
        }
        c.clearButton->click(); // クリア
        c.throwBoxes[0]->setFocus();
        QApplication::processEvents();
        const double real = bench::timeMs(keyRealGame);
        // A total other than 170 means keys went astray, and the time would then be of some other
        // work.
        if (c.totalCell->text() != QStringLiteral("170")) {
            bench::progress(QStringLiteral("the worked example scored ") + c.totalCell->text());
            return 1;
        }

        if (!bench::activate(&plain)) {
            bench::progress(QStringLiteral("the plain window did not become active"));
            return 1;
        }
        for (QLineEdit *box : boxes)
            box->clear();
        boxes.front()->setFocus();
        QApplication::processEvents();
        const double bare = bench::timeMs(keyPlainBoxes);
        if (round >= 0) {
            realMs << real;
            plainMs << bare;
        }
    }
    bench::progress(QStringLiteral("keying: %1 games each").arg(rounds));
    // Goal 2: the main window's median may be at most twice the plain boxes' median.
    bench::report(
        QStringLiteral("2 keying one game (%1 keys)").arg(bench::WorkedExampleKeys.size()),
        QStringLiteral("main window"), bench::median(realMs), QStringLiteral("plain QLineEdits"),
        bench::median(plainMs), QStringLiteral("ms"), QStringLiteral("2"));
    return 0;
}
