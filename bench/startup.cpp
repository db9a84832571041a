// Start-up time and peak memory: runs bench_start_pinrolla and bench_start_bare (found
// next to this program) as processes, taking turns, headless, and compares medians.
// Start-up is the time from just before the process is started to the first idle moment
// after its window is shown, as the started program reads the launcher's clock.
// Usage: bench_startup [--runs N]

#include "benchutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Figures that one child run printed; a figure stays 0 when its line is missing from the child's
// output.
struct Run
{
    double idleMs = 0;
    qint64 peakKiB = 0;
};

class Starter
{
public:
    // Every child gets the offscreen platform, so no display is needed, and the same temporary
    // XDG_CONFIG_HOME, so it reads no settings from the user's own configuration folder.
    explicit Starter(const QString &configHome)
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    }

    // Ends the whole benchmark with exit(1), printing the child's standard error, when the child
    // runs past 60 seconds, crashes or exits nonzero. Output lines are parsed by prefix: "IDLE_MS
    // 123.4" gives idleMs 123.4 (mid(8) skips the eight characters of "IDLE_MS "), and "VmHWM
    // 45678" gives peakKiB 45678.
    Run run(const QString &program, const QStringList &arguments = {}) const
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        QProcessEnvironment environment = m_environment;
        // The clock is read into a copy of the environment just before start(), so the child's
        // idle time also counts process creation. Copying also keeps m_environment unchanged,
        // which lets run stay const.
        environment.insert(QString::fromLatin1(bench::LaunchClockVariable),
                           QString::number(bench::steadyClockNs()));
        process.setProcessEnvironment(environment);
        process.start();
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            bench::progress(program + QStringLiteral(" failed: ") +
                            QString::fromLocal8Bit(process.readAllStandardError()));
            std::exit(1);
        }
        Run result;
        const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("IDLE_MS "))
                result.idleMs = line.mid(8).toDouble();
            else if (line.startsWith("VmHWM "))
                result.peakKiB = line.mid(6).toLongLong();
        }
        return result;
    }

private:
    QProcessEnvironment m_environment;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // 41 runs of each program unless --runs says otherwise.
    const int runs = bench::intOption(QCoreApplication::arguments(), QStringLiteral("--runs"), 41);

    // The folder and everything the children write into it are removed when `config` is destroyed
    // at the end of main.
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    const Starter starter(config.path());
    const QDir here(QCoreApplication::applicationDirPath());
    const QString pinrolla = here.filePath(QStringLiteral("bench_start_pinrolla"));
    const QString bare = here.filePath(QStringLiteral("bench_start_bare"));
    const QStringList withLabel{QStringLiteral("--label")};

    // Warm the file cache and the font cache first.
    for (int i = 0; i < 3; ++i) {
        // The results of these warm-up runs are discarded.
        starter.run(pinrolla);
        starter.run(bare);
        starter.run(bare, withLabel);
    }

    QList<double> pinrollaMs, bareMs, labelMs, pinrollaKiB, bareKiB;
    // Each round runs all three programs in turn, so a change in machine load during the benchmark
    // affects each program alike.
    for (int i = 0; i < runs; ++i) {
        const Run p = starter.run(pinrolla);
        const Run b = starter.run(bare);
        const Run l = starter.run(bare, withLabel);
        pinrollaMs << p.idleMs;
        bareMs << b.idleMs;
        labelMs << l.idleMs;
        // Converted to double because median takes a list of doubles.
        pinrollaKiB << double(p.peakKiB);
        bareKiB << double(b.peakKiB);
    }
    bench::progress(QStringLiteral("start-up: %1 runs each").arg(runs));

    // Memory with 1,000 games comes from 5 separate, untimed runs and is compared with the bare
    // window's median from the main loop.
    QList<double> gamesKiB;
    for (int i = 0; i < 5; ++i)
        gamesKiB << double(
            starter.run(pinrolla, {QStringLiteral("--games"), QStringLiteral("1000")}).peakKiB);

    const QString bareName = QStringLiteral("bare QMainWindow");
    bench::report(QStringLiteral("1 start-up to idle"), QStringLiteral("Pinrolla"),
                  bench::median(pinrollaMs), bareName, bench::median(bareMs), QStringLiteral("ms"),
                  QStringLiteral("1.3"));
    bench::report(QStringLiteral("1 (reference) one Japanese label"),
                  QStringLiteral("QMainWindow + QLabel"), bench::median(labelMs), bareName,
                  bench::median(bareMs), QStringLiteral("ms"));
    // KiB divided by 1024 gives MiB: for example, 51,200 KiB is reported as 50 MiB.
    bench::report(QStringLiteral("5 peak RSS after start-up"), QStringLiteral("Pinrolla"),
                  bench::median(pinrollaKiB) / 1024, bareName, bench::median(bareKiB) / 1024,
                  QStringLiteral("MiB"));
    bench::report(QStringLiteral("5 peak RSS, 1,000 games"), QStringLiteral("Pinrolla"),
                  bench::median(gamesKiB) / 1024, bareName, bench::median(bareKiB) / 1024,
                  QStringLiteral("MiB"));
    return 0;
}
