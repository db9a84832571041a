#include "consoleoutput.h"

#include "files/safefile.h"
#include "season/seasoncommand.h"
#include "ui/application.h"
#include "ui/mainwindow.h"
#include "version/version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringConverter>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// Options that ask for the command line instead of the window.
bool wantsCommandLine(int argc, char *argv[])
{
    static const char *const options[] = {"--season", "--csv",      "--help",    "-h",
                                          "-?",       "--help-all", "--version", "-v"};
    for (int i = 1; i < argc; ++i) {
        for (const char *option : options) {
            const std::size_t length = std::strlen(option);
            if (std::strncmp(argv[i], option, length) == 0 &&
                (argv[i][length] == '\0' || argv[i][length] == '='))
                return true;
        }
    }
    return false;
}

// pinrolla --season FILE [--csv OUT], --help, --version: no window at all.
int runCommandLine(int argc, char *argv[])
{
    pinrolla::attachParentConsole();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pinrolla"));
    QCoreApplication::setApplicationVersion(pinrolla::ProgramVersion);

    // The system's encoding: UTF-8 on Linux, the code page of a Japanese Windows console.
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::System);
    err.setEncoding(QStringConverter::System);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        u"ボウリングのスコアページを作ります。オプションなしではウィンドウを開きます。"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption seasonOption(
        QStringLiteral("season"),
        QStringLiteral(
            u"シーズンファイル FILE のシーズンのページを、ウィンドウを開かずに作成します。"),
        QStringLiteral("FILE"));
    const QCommandLineOption csvOption(
        QStringLiteral("csv"),
        QStringLiteral(u"成績を CSV ファイル OUT にも出力します（--season と共に）。"),
        QStringLiteral("OUT"));
    parser.addOption(seasonOption);
    parser.addOption(csvOption);

    // Help and version are printed here rather than by the parser, which shows a message
    // box in a Windows window program.
    if (!parser.parse(QCoreApplication::arguments())) {
        err << parser.errorText() << '\n' << parser.helpText();
        return 1;
    }
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        out << parser.helpText();
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << '\n';
        return 0;
    }
    if (!parser.isSet(seasonOption)) {
        err << QStringLiteral(u"--csv は --season と共に指定してください。") << '\n';
        return 1;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << QStringLiteral(u"余分な引数があります: ") << parser.positionalArguments().join(u' ')
            << '\n';
        return 1;
    }
    return pinrolla::runSeasonCommand(parser.value(seasonOption), parser.value(csvOption), out,
                                      err);
}

} // namespace

int main(int argc, char *argv[])
{
    // A page too big for the file-size limit must fail with a message, not end the program
    // and lose the games keyed so far.
    pinrolla::ignoreFileSizeSignal();
    if (wantsCommandLine(argc, argv))
        return runCommandLine(argc, argv);

    QApplication app(argc, argv);
    pinrolla::prepareApplication();

    pinrolla::MainWindow window;
    window.show();
    // Once the window is up: offer what an earlier run left unsaved, then keep the work.
    QTimer::singleShot(0, &window, [&window] { window.startKeepingWork(); });
    return app.exec();
}
