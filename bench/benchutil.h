#pragma once

// Helpers shared by the benchmark programs. Each program prints its figures as lines
//   RESULT <tab> figure <tab> measured <tab> value <tab> baseline <tab> value <tab> unit <tab> goal
// on standard output (goal: the largest acceptable ratio, or "-"); scripts/bench gathers
// them into one table. Progress goes to standard error.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bench {

// Runs offscreen with settings in `config`, away from the user's own; call before the
// QApplication is made. False when the temporary folder could not be made.
inline bool useScratchSettings(const QTemporaryDir &config)
{
    if (!config.isValid())
        return false;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

// The whole number given after `name` on the command line, at least `minimum`.
inline int intOption(const QStringList &arguments, const QString &name, int fallback,
                     int minimum = 1)
{
    const qsizetype at = arguments.indexOf(name);
    if (at < 0)
        return fallback;
    return std::max(minimum, arguments.value(at + 1).toInt());
}

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    if (values.size() % 2)
        return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

// Milliseconds taken by `work`.
template <typename Work> double timeMs(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Peak resident set size of this process so far (VmHWM), in KiB; 0 when unknown.
inline qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // Files under /proc report a size of 0, so read to the end rather than to a size.
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The environment variable through which a launcher hands its clock reading (steady
// clock, in nanoseconds) taken just before it started this process.
inline constexpr const char *LaunchClockVariable = "PINROLLA_BENCH_LAUNCH_NS";

inline qint64 steadyClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Milliseconds since the launcher started this process, or -1 when not launched so.
inline double msSinceLaunch()
{
    bool ok = false;
    const qint64 launched = qEnvironmentVariable(LaunchClockVariable).toLongLong(&ok);
    if (!ok)
        return -1;
    return double(steadyClockNs() - launched) / 1e6;
}

// What a started program reports to its launcher, on standard output.
inline void printStartFigures(double idleMs)
{
    std::printf("IDLE_MS %.3f\nVmHWM %lld\n", idleMs, static_cast<long long>(peakResidentKiB()));
    std::fflush(stdout);
}

inline void report(const QString &figure, const QString &measured, double value,
                   const QString &baseline, double baselineValue, const QString &unit,
                   const QString &goal = QStringLiteral("-"))
{
    QTextStream out(stdout);
    out << "RESULT\t" << figure << '\t' << measured << '\t' << QString::number(value, 'f', 3)
        << '\t' << baseline << '\t' << QString::number(baselineValue, 'f', 3) << '\t' << unit
        << '\t' << goal << '\n';
    out.flush();
}

inline void progress(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

} // namespace bench
