// Shows the base directory chooser and the about box as the program shows them, and saves
// a picture of each: dialogshots OUTPUT-FOLDER (writes chooser.png and about.png).
#include "ui/aboutbox.h"
#include "ui/chooserwindow.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget &window, const QString &file)
{
    window.show();
    window.raise();
    window.activateWindow();
    settle(1500);
    if (!window.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("Wrote %s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialogshots OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));

    // A folder tree of its own, and settings that go nowhere near the user's. /var/tmp keeps
    // the neighbouring folders in the picture few and tidy.
    const QString temporary =
        QDir(QStringLiteral("/var/tmp")).exists() ? QStringLiteral("/var/tmp") : QDir::tempPath();
    QTemporaryDir work(temporary + QStringLiteral("/pinrolla-XXXXXX"));
    if (!work.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    const QString league = work.filePath(QStringLiteral(u"league/2026春季リーグ"));
    QDir().mkpath(league);
    QDir().mkpath(work.filePath(QStringLiteral("league/2025")));
    QDir().mkpath(work.filePath(QStringLiteral(u"league/2026春季リーグ/images")));
    for (const QString &name : {QStringLiteral("index.htm"), QStringLiteral("round1.htm"),
                                QStringLiteral("round2.htm"), QStringLiteral("back.gif")}) {
        QFile file(league + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly);
    }
    QDir::setCurrent(league);

    pinrolla::installJapaneseFonts();

    pinrolla::ChooserWindow chooser([](const QString &) {});
    pinrolla::AboutBox about;
    const bool saved = save(chooser, output.filePath(QStringLiteral("chooser.png"))) &&
                       save(about, output.filePath(QStringLiteral("about.png")));
    return saved ? 0 : 1;
}
