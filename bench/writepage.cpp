// Writing the page of a 1,000-game table with writePage, against glibc's iconv turning
// the same page text from UTF-8 into CP932 in a file, run as a process.
// Usage: bench_writepage [--samples N]

#include "page/cp932.h"
#include "page/pagewriter.h"
#include "work/session.h"

#include "benchutil.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int samples =
        bench::intOption(QCoreApplication::arguments(), QStringLiteral("--samples"), 21);

    QTemporaryDir work;
    if (!work.isValid())
        return 1;

    // The table is built by driving a session: the keys are typed into the first throw box, rows
    // are made, and the game is appended 1,000 times.
    pinrolla::Session session;
    session.setBowler(QStringLiteral(u"ボウラー１"));
    session.setFocus(pinrolla::FocusTarget::throwBox(0));
    session.type(u".7.90..08816...7.\r");
    session.makeRows();
    for (int i = 0; i < 1000; ++i)
        session.appendGame();
    const QString table = session.table();

    pinrolla::PageSettings settings;
    settings.fileName = QStringLiteral("page.html");
    settings.title = QStringLiteral(u"ボーリング大会");
    settings.backLink = QStringLiteral("http://pinrolla.example/~bowler/");
    settings.background = pinrolla::Background::SkyBlue;

    // The UTF-8 file is written once, before any timing, so iconv converts the same page text that
    // writePage encodes. Only iconv's own run is timed.
    const QString utf8Path = work.filePath(QStringLiteral("page-utf8.html"));
    const QString iconvPath = work.filePath(QStringLiteral("page-iconv.html"));
    {
        QFile utf8(utf8Path);
        if (!utf8.open(QIODevice::WriteOnly) ||
            utf8.write(pinrolla::pageText(settings, table).toUtf8()) < 0)
            return 1;
    }

    // Each call writes page.html into the work folder again, over the previous copy. Any outcome
    // other than Written ends the benchmark.
    const auto writeOurs = [&] {
        if (pinrolla::writePage(work.path(), settings, table).outcome !=
            pinrolla::PageResult::Outcome::Written)
            std::exit(1);
    };
    // This time includes starting the iconv process as well as its conversion and file write.
    const auto runIconv = [&] {
        QProcess iconv;
        iconv.start(QStringLiteral("iconv"),
                    {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                     QStringLiteral("CP932"), QStringLiteral("-o"), iconvPath, utf8Path});
        if (!iconv.waitForFinished(60000) || iconv.exitStatus() != QProcess::NormalExit ||
            iconv.exitCode() != 0)
            std::exit(1);
    };

    QList<double> oursMs, iconvMs;
    // Counting from -2 gives two discarded warm-up rounds. With the default of 21, 23 rounds run
    // and 21 are kept.
    for (int sample = -2; sample < samples; ++sample) { // two samples to warm up
        const double ours = bench::timeMs(writeOurs);
        const double theirs = bench::timeMs(runIconv);
        if (sample >= 0) {
            oursMs << ours;
            iconvMs << theirs;
        }
    }

    // The last outputs of both writers are compared byte for byte. A difference is only reported,
    // and the benchmark does not fail.
    QFile ours(work.filePath(settings.fileName));
    QFile theirs(iconvPath);
    if (!ours.open(QIODevice::ReadOnly) || !theirs.open(QIODevice::ReadOnly))
        return 1;
    const qint64 size = ours.size();
    bench::progress(QStringLiteral("write page: %1 samples each, %2 bytes, %3 iconv's")
                        .arg(samples)
                        .arg(size)
                        .arg(ours.readAll() == theirs.readAll() ? QStringLiteral("identical to")
                                                                : QStringLiteral("differs from")));
    // Integer division: a 150,000-byte page is labelled 146 KiB.
    bench::report(QStringLiteral("4 page of 1,000 games (%1 KiB)").arg(size / 1024),
                  QStringLiteral("writePage"), bench::median(oursMs),
                  QStringLiteral("iconv UTF-8 to CP932"), bench::median(iconvMs),
                  QStringLiteral("ms"), QStringLiteral("2"));
    return 0;
}
