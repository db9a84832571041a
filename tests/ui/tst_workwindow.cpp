// The work file and recovery as a user meets them, through the real main window.

#include "common/filefixtures.h"
#include "files/safefile.h"
#include "shownwork.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"
#include "ui/windowservices.h"
#include "work/workfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

#include <csignal>

#ifdef Q_OS_WIN
#include <windows.h>
#undef MessageBox
#endif

using namespace pinrolla;

namespace {

// Set in the child that keys two games and is then killed.
constexpr const char *KillChildVariable = "PINROLLA_TEST_KEY_AND_DIE";

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Keys `keys` into whatever has the focus, the keypad way: digits and "." from the
// keypad, "\r" as Enter, " " as Space (a click on a focused button), anything else typed.
void typeKeys(const QString &keys)
{
    for (const QChar c : keys) {
        QWidget *target = focused();
        // QVERIFY returns only from this helper, so a missing focus widget ends the keying at that
        // character and records a failure, while the calling test goes on.
        QVERIFY(target);
        // Space becomes a key event only on a push button; on any other widget it falls to the
        // last branch and is typed as text.
        if (c == u'\r')
            QTest::keyClick(target, Qt::Key_Return);
        else if (c == u' ' && qobject_cast<QPushButton *>(target))
            QTest::keyClick(target, Qt::Key_Space);
        else if (c == u'.')
            QTest::keyClick(target, Qt::Key_Period, Qt::KeypadModifier);
        else if (c.isDigit())
            QTest::keyClick(target, Qt::Key(Qt::Key_0 + c.digitValue()), Qt::KeypadModifier);
        else // a character as an input method commits it
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A whole game from the name box: name, Enter, the throws, Enter (計算), then
// テーブル作成 and テーブル追加 by Space; the focus ends on クリア.
void keyGame(MainWindow &window, const QString &name, const QString &throws)
{
    // クリア keeps the name: the next one is typed over it.
    window.controls().nameBox->setFocus();
    // Selecting first makes the typed name replace the one left in the box, rather than be
    // appended to it.
    window.controls().nameBox->selectAll();
    typeKeys(name);
    typeKeys(u"\r"_qs + throws + u"\r  "_qs);
}

// Two games added to the table, the second one left on the sheet, and every page option
// changed: the work a user would hate to lose.
void keyTwoGames(MainWindow &window)
{
    const MainControls &c = window.controls();
    // The names carry a paragraph separator and a no-break space; saveThenOpenInANewWindow checks
    // that the table holds the first name unchanged after a save and an open.
    keyGame(window, u"山田\u2029一郎"_qs, u".7.90..08816...7."_qs);
    typeKeys(u" "_qs); // クリア
    keyGame(window, u"A\u00a0B"_qs, u"9.8.7.6.5.4.3.2.1.9.9"_qs);
    // Picks the fifth background option; saveThenOpenInANewWindow and killedProgramGetsItsWorkBack
    // check that this option is the checked one after reopening or recovery.
    c.backgroundOptions[4]->click();
    // The title has full-width spaces at both ends, and saveThenOpenInANewWindow expects it back
    // spaces included, so nothing on the way may trim it.
    c.titleBox->setText(u"　月例会　"_qs);
    c.backLinkBox->setText(u"http://bowl.example/"_qs);
    c.fileNameBox->setText(u"kekka.html"_qs);
    c.backgroundImageBox->setText(u"http://bowl.example/back.gif"_qs);
}

// Shows the window, asks for it to become the active one and waits for that; returns false if it
// is not active within QTest's default wait.
bool activate(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// The child: keys two games with recovery on, waits for the keeper to write, writes
// what it holds for the parent to compare, and is killed.
int keyTwoGamesAndDie()
{
    // The child is a new run of this same test binary with no arguments, so the parent's temporary
    // folder reaches it only through the environment.
    const QString folder = qEnvironmentVariable("PINROLLA_TEST_FOLDER");
    MainWindow window;
    if (!activate(&window))
        return 2;
    // The child keeps its work in the same "recovery" subfolder that the parent's recoveryFolder()
    // names, so the parent's next start finds it there.
    window.startKeepingWork(folder + u"/recovery"_qs);
    keyTwoGames(window);
    // "At most about a second after the change", with room to spare.
    QTest::qWait(1600);
    // What the window holds after keying is written as a work file, so the parent can compare the
    // recovered work with it once this process is gone.
    WorkFile expected;
    expected.work = fixtures::workOf(window);
    QFile out(folder + u"/expected.json"_qs);
    // Exit codes 2 and 3 mean the window never became active or the write failed; either way the
    // parent then finds no readable expected.json.
    if (!out.open(QIODevice::WriteOnly) || out.write(expected.toJson()) <= 0)
        return 3;
    out.close();
#ifdef Q_OS_WIN
    // The process ends at once, with no close event or destructors, as in a crash; return 4 is
    // reached only if the kill did not happen.
    TerminateProcess(GetCurrentProcess(), 9);
#else
    std::raise(SIGKILL);
#endif
    return 4;
}

} // namespace

// QTest runs the slots in declaration order, calling init before each one and cleanup after it;
// the window of the current slot lives in m_window, so cleanup can destroy it even when a check
// fails partway.
class TestWorkWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void saveThenOpenInANewWindow();
    void openedSheetIsTheOneScored();
    void openingRefusedFilesChangesNothing_data();
    void openingRefusedFilesChangesNothing();
    void openingWhatIsNoWorkFileNeverHangs_data();
    void openingWhatIsNoWorkFileNeverHangs();
    void failedSaveKeepsTheOlderFile();
    void savedNames_data();
    void savedNames();
    void openAsksBeforeDiscardingUnsavedWork();
    void killedProgramGetsItsWorkBack();
    void writtenPageIsNotOfferedAgain();
    void answeringNoKeepsACopyToOpen();
    void unreadableRecoveryIsSetAsideSilently();
    void failingAutosaveSaysSoOnce();

private:
    MainWindow &showWindow();
    // The recovery folder is inside m_folder, so the wipe in init also clears any recovery files
    // the previous slot left.
    QString recoveryFolder() const { return m_folder.filePath(u"recovery"_qs); }

    // m_config is a private configuration home for the whole run, so settings written by the
    // windows stay out of the user's own.
    QTemporaryDir m_config;
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void TestWorkWindow::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Set before any window exists, so every window in this process reads and writes its settings
    // under the temporary folder, where XDG_CONFIG_HOME is honoured.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestWorkWindow::init()
{
    QVERIFY(m_folder.isValid());
    // Wiping and recreating the same path gives each slot an empty folder without a new
    // QTemporaryDir; the folder is still removed when the test object is destroyed.
    QDir(m_folder.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_folder.path()));
    // With both scripted, the tests give answers and file names in advance through setNextAnswer
    // and setNextFileName, and read back what was shown through takeShown.
    MessageBox::setScripted(true);
    FileDialog::setScripted(true);
}

void TestWorkWindow::cleanup()
{
    // Destroying the slot's window here keeps windows from piling up from one slot to the next.
    m_window.reset();
}

MainWindow &TestWorkWindow::showWindow()
{
    // Assigning a new window destroys any earlier one this slot showed.
    m_window = std::make_unique<MainWindow>();
    if (!activate(m_window.get()))
        qWarning("the main window did not become active");
    return *m_window;
}

void TestWorkWindow::saveThenOpenInANewWindow()
{
    MainWindow &first = showWindow();
    keyTwoGames(first);
    const Work keyed = fixtures::workOf(first);
    // 154 is the total of the second game, the one left on the sheet; the first game is kept only
    // in the table.
    QCOMPARE(keyed.sheet.total, u"154"_qs);
    QVERIFY(keyed.table.contains(u"山田\u2029一郎"_qs));

    // A name without a suffix gets the work file's own.
    FileDialog::setNextFileName(m_folder.filePath(u"月例会"_qs));
    first.controls().saveWorkAction->trigger();
    const QList<FileDialog::Shown> saveDialog = FileDialog::takeShown();
    QCOMPARE(saveDialog.size(), 1);
    QVERIFY(saveDialog[0].save);
    // The save dialog opens in the folder shown in baseDirectoryLabel.
    QCOMPARE(saveDialog[0].folder, first.controls().baseDirectoryLabel->text());
    QCOMPARE(saveDialog[0].filter, u"Pinrolla 作業ファイル (*.pinrolla)"_qs);
    // An empty list shows the save went through with no error and no overwrite question.
    QVERIFY(MessageBox::takeShown().isEmpty());
    const QString saved = m_folder.filePath(u"月例会.pinrolla"_qs);
    QVERIFY(QFile::exists(saved));
    // A successful save settles the work, so the keeper no longer counts it as unsaved.
    QVERIFY(!first.workKeeper().hasUnsettledChanges());

    MainWindow second;
    QVERIFY(activate(&second));
    FileDialog::setNextFileName(saved);
    second.controls().openWorkAction->trigger();
    QVERIFY(MessageBox::takeShown().isEmpty()); // nothing to discard in a fresh window
    const QList<FileDialog::Shown> openDialog = FileDialog::takeShown();
    QCOMPARE(openDialog.size(), 1);
    QVERIFY(!openDialog[0].save);
    QCOMPARE(openDialog[0].filter, u"Pinrolla 作業ファイル (*.pinrolla);;すべてのファイル (*)"_qs);

    const Work opened = fixtures::workOf(second);
    // Work equality checks the data; the loops below check what each control actually shows.
    QVERIFY(opened == keyed);
    // Every control, as the user sees it.
    const MainControls &a = first.controls();
    const MainControls &b = second.controls();
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        QCOMPARE(b.throwBoxes[k]->text(), a.throwBoxes[k]->text());
        QCOMPARE(b.pinCells[k]->text(), a.pinCells[k]->text());
    }
    for (int f = 0; f < ScoreSheet::FrameCount; ++f)
        QCOMPARE(b.frameCells[f]->text(), a.frameCells[f]->text());
    QCOMPARE(b.nameBox->text(), a.nameBox->text());
    QCOMPARE(b.totalCell->text(), a.totalCell->text());
    QCOMPARE(fixtures::rowsOf(second), fixtures::rowsOf(first));
    QCOMPARE(fixtures::tableOf(second), fixtures::tableOf(first));
    QCOMPARE(b.titleBox->text(), u"　月例会　"_qs);
    QVERIFY(b.backgroundOptions[4]->isChecked() && !b.backgroundOptions[0]->isChecked());
    // QTRY_COMPARE polls, so the check passes once the focus reaches the name box after the open.
    QTRY_COMPARE(focused(), b.nameBox);
    // Work that has just been opened counts as settled, like work that has just been saved.
    QVERIFY(!second.workKeeper().hasUnsettledChanges());
}

// The handlers after an open work on the opened sheet, pin cells included, not on what
// the window held before.
void TestWorkWindow::openedSheetIsTheOneScored()
{
    MainWindow &first = showWindow();
    keyGame(first, u"Ｈ"_qs, u".7.90..08816...7."_qs);
    const QString saved = m_folder.filePath(u"game.pinrolla"_qs);
    FileDialog::setNextFileName(saved);
    first.controls().saveWorkAction->trigger();
    const Work keyed = fixtures::workOf(first);

    MainWindow second;
    QVERIFY(activate(&second));
    // The second window first holds a different game, so a handler still reading the old sheet
    // would give a different total.
    keyGame(second, u"Ｉ"_qs, u"9090909090909090909090"_qs);
    // Settling the keyed work means the open below asks no question about discarding it.
    second.workKeeper().settled();
    FileDialog::setNextFileName(saved);
    second.controls().openWorkAction->trigger();
    QVERIFY(fixtures::workOf(second) == keyed);

    // 計算 after the open recomputes from the opened sheet; the work must stay equal and the total
    // must be 170, the first game's own.
    second.controls().calculateButton->click(); // 計算
    QVERIFY(fixtures::workOf(second) == keyed);
    QCOMPARE(second.controls().totalCell->text(), u"170"_qs);
}

void TestWorkWindow::openingRefusedFilesChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // Each row gives a file name, its bytes and the exact third line expected in the message; an
    // empty reason marks the row whose path is made a folder instead.
    QTest::newRow("a page, not a work file")
        << u"index.html"_qs << QByteArray("<HTML>\r\n</HTML>\r\n") << NotAWorkFileReason;
    QTest::newRow("cut short") << u"cut.pinrolla"_qs
                               << QByteArray("{\"format\": \"Pinrolla work\", \"version\": 1, \"sh")
                               << QString(DamagedWorkFileReason + u"（46 バイト目）"_qs);
    QTest::newRow("newer version")
        << u"newer.pinrolla"_qs << QByteArray("{\"format\": \"Pinrolla work\", \"version\": 3}")
        << QString(NewerWorkFileReason + u"3"_qs);
    // A folder cannot be read as a file, whoever runs the test.
    QTest::newRow("unreadable") << u"folder.pinrolla"_qs << QByteArray() << QString();
}

void TestWorkWindow::openingRefusedFilesChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const QString path = m_folder.filePath(name);
    // The empty reason picks the folder case; the files in the other rows are written with their
    // bytes.
    if (reason.isEmpty())
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(fixtures::writeFile(path, bytes));

    MainWindow &window = showWindow();
    keyGame(window, u"Ａ"_qs, u"90"_qs);
    const Work before = fixtures::workOf(window);
    window.workKeeper().settled(); // nothing to discard: no question first

    FileDialog::setNextFileName(path);
    window.controls().openWorkAction->trigger();
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    // The message is an error, not a question.
    QVERIFY(!shown[0].question);
    // The message has three lines separated by CRLF: what failed, the path in native form, and the
    // reason.
    const QStringList lines = shown[0].text.split(u"\r\n"_qs);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], u"作業ファイルを読み込めませんでした。"_qs);
    QCOMPARE(lines[1], QDir::toNativeSeparators(path));
    if (!reason.isEmpty())
        QCOMPARE(lines[2], reason);
    else
        QVERIFY(!lines[2].isEmpty());
    QVERIFY(fixtures::workOf(window) == before);
}

void TestWorkWindow::openingWhatIsNoWorkFileNeverHangs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << u"fifo"_qs << u"通常のファイルではありません。"_qs;
    QTest::newRow("character device") << u"device"_qs << u"通常のファイルではありません。"_qs;
    // The expected reasons are compared with startsWith in the test below, so any text after them
    // is not checked.
    QTest::newRow("sparse file past the limit") << u"sparse"_qs << u"ファイルが大きすぎます"_qs;
}

// "ファイル読込" on a FIFO nobody writes to, on /dev/zero, or on a huge sparse file: the
// window answers at once with the reason and keeps the work (it hung or ran out of memory).
void TestWorkWindow::openingWhatIsNoWorkFileNeverHangs()
{
#ifdef Q_OS_LINUX
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    QString path = m_folder.filePath(kind + u".pinrolla"_qs);
    if (kind == u"fifo"_qs) {
        // The FIFO has no writer, so a reader that opened it the blocking way would wait forever.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == u"device"_qs) {
        // /dev/zero takes the place of the path, so this row creates no file in m_folder.
        path = u"/dev/zero"_qs;
    } else {
        QFile sparse(path);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        // Resizing an empty file to one byte past WorkFile::SizeLimit makes a file that large
        // without writing its bytes.
        QVERIFY(sparse.resize(WorkFile::SizeLimit + 1));
    }

    MainWindow &window = showWindow();
    keyGame(window, u"Ａ"_qs, u"90"_qs);
    const Work before = fixtures::workOf(window);
    window.workKeeper().settled();
    FileDialog::setNextFileName(path);
    window.controls().openWorkAction->trigger();
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    const QStringList lines = shown[0].text.split(u"\r\n"_qs);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], u"作業ファイルを読み込めませんでした。"_qs);
    // The path is compared as given, not through toNativeSeparators, because only Linux runs this
    // test.
    QCOMPARE(lines[1], path);
    QVERIFY2(lines[2].startsWith(reason), qPrintable(lines[2]));
    QVERIFY(fixtures::workOf(window) == before);
#else
    QSKIP("FIFOs, /dev/zero and sparse files are Linux's");
#endif
}

void TestWorkWindow::savedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved"); // empty: refused
    QTest::addColumn<QString>("message");

    QTest::newRow("trailing dot") << u"work."_qs << u"work.pinrolla"_qs << QString();
    QTest::newRow("a suffix of its own") << u"game.v2"_qs << u"game.v2.pinrolla"_qs << QString();
    // A typed newline is refused; %1 is filled with the typed name plus the suffix the window
    // would have added.
    QTest::newRow("line break typed in")
        << u"a\nb"_qs << QString()
        << u"ファイルを保存できませんでした。\r\n%1\r\nファイル名に制御文字が含まれています。"_qs;
}

// The name from the save dialog: always saved with the work file's suffix, so the open
// dialog shows it, and never with a control character in it.
void TestWorkWindow::savedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QString, message);

    MainWindow &window = showWindow();
    keyGame(window, u"Ａ"_qs, u"90"_qs);
    const QStringList before = QDir(m_folder.path()).entryList(QDir::Files);
    FileDialog::setNextFileName(m_folder.filePath(typed));
    window.controls().saveWorkAction->trigger();
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    if (saved.isEmpty()) {
        QCOMPARE(shown.size(), 1);
        // The path in the message is the typed name with ".pinrolla" appended, in native
        // separators.
        const QString path = QDir::toNativeSeparators(m_folder.filePath(typed + u".pinrolla"_qs));
        QCOMPARE(shown[0].text, message.arg(path));
        // A refused save leaves the folder's file list as it was before.
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), before);
        return;
    }
    QVERIFY(shown.isEmpty());
    // The file lands under the suffixed name and loads as a work file.
    QCOMPARE(WorkFile::load(m_folder.filePath(saved)).status, WorkFile::Status::Read);

    // Saved again under the same typed name, the file with the suffix is asked about.
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    FileDialog::setNextFileName(m_folder.filePath(typed));
    window.controls().saveWorkAction->trigger();
    const QList<MessageBox::Shown> asked = MessageBox::takeShown();
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].question);
    // The question names the suffixed file, so the check for an existing file is made after the
    // suffix is added.
    QVERIFY(asked[0].text.contains(QDir::toNativeSeparators(m_folder.filePath(saved))));
}

void TestWorkWindow::failedSaveKeepsTheOlderFile()
{
#ifdef Q_OS_LINUX
    MainWindow &window = showWindow();
    keyTwoGames(window);
    const QString path = m_folder.filePath(u"work.pinrolla"_qs);
    FileDialog::setNextFileName(path);
    window.controls().saveWorkAction->trigger();
    // This first save makes the older file whose bytes must survive the failed save below.
    const QByteArray older = fixtures::fileBytes(path);
    QVERIFY(older.size() > 1000);

    // More games make a bigger file than the file-size limit lets through.
    for (int i = 0; i < 20; ++i)
        window.controls().appendButton->click();
    QVERIFY(window.workKeeper().hasUnsettledChanges());
    {
        // The limit leaves only 100 bytes more than the older file and holds only inside this
        // block, so the bigger save fails while it writes.
        const fixtures::FileSizeLimit limit(older.size() + 100);
        QVERIFY(limit.isActive());
        FileDialog::setNextFileName(path);
        window.controls().saveWorkAction->trigger();
    }
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(
        shown[0].text.startsWith(u"ファイルを保存できませんでした。\r\n"_qs + path + u"\r\n"_qs));
    QCOMPARE(fixtures::fileBytes(path), older);
    // Hidden files are listed too, so a temporary file left behind by the failed save would also
    // make this check fail.
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"work.pinrolla"_qs});
    // A failed save does not settle the work.
    QVERIFY(window.workKeeper().hasUnsettledChanges());
#else
    QSKIP("The file-size limit that makes the save fail is Linux's");
#endif
}

void TestWorkWindow::openAsksBeforeDiscardingUnsavedWork()
{
    MainWindow &window = showWindow();
    const QString other = m_folder.filePath(u"other.pinrolla"_qs);
    // An empty WorkFile is saved, so opening it later must leave a default Work.
    QVERIFY(saveWorkFile(other, WorkFile{}).ok);

    keyGame(window, u"Ｂ"_qs, u"54"_qs);
    const Work keyed = fixtures::workOf(window);
    QVERIFY(window.workKeeper().hasUnsettledChanges());

    // No (the default) keeps the work and shows no dialog.
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    FileDialog::setNextFileName(other);
    window.controls().openWorkAction->trigger();
    QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, u"保存されていない作業があります。破棄して読み込みますか？"_qs);
    QVERIFY(shown[0].question);
    QCOMPARE(shown[0].icon, MessageBox::Icon::Warning);
    QCOMPARE(shown[0].defaultAnswer, MessageBox::Answer::No);
    // No file dialog means the open stopped at the question.
    QVERIFY(FileDialog::takeShown().isEmpty());
    QVERIFY(fixtures::workOf(window) == keyed);

    // Yes opens the file.
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    // No new file name is set: the one given before the declined open was never used and is
    // expected here.
    window.controls().openWorkAction->trigger();
    QCOMPARE(MessageBox::takeShown().size(), 1);
    QCOMPARE(FileDialog::takeShown().size(), 1);
    QVERIFY(fixtures::workOf(window) == Work{});

    // Written as a page, the work is safe: no question.
    keyGame(window, u"Ｃ"_qs, u"72"_qs);
    window.controls().fileNameBox->setText(u"page.html"_qs);
    const QString pageFolder = m_folder.filePath(u"pages"_qs);
    QVERIFY(QDir().mkpath(pageFolder));
    // Setting the label directly sends the page to a fresh folder under m_folder.
    window.controls().baseDirectoryLabel->setText(pageFolder);
    window.controls().writePageButton->click();
    QCOMPARE(MessageBox::takeShown().value(0).text, u"作成しました。"_qs);
    FileDialog::setNextFileName(other);
    window.controls().openWorkAction->trigger();
    // Once the page is written, opening asks no question and goes straight to the file dialog.
    QVERIFY(MessageBox::takeShown().isEmpty());
    QCOMPARE(FileDialog::takeShown().size(), 1);
}

void TestWorkWindow::killedProgramGetsItsWorkBack()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(KillChildVariable), u"1"_qs);
    environment.insert(u"PINROLLA_TEST_FOLDER"_qs, m_folder.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    // The child gets up to a minute to key its games, wait and be killed.
    QVERIFY(child.waitForFinished(60000));
#ifndef Q_OS_WIN
    // The crash status is checked only off Windows, where the child ends by a signal rather than
    // TerminateProcess.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
#endif
    const WorkFile::ReadResult expected = WorkFile::load(m_folder.filePath(u"expected.json"_qs));
    QCOMPARE(expected.status, WorkFile::Status::Read);
    // A non-empty table shows the child got through both games before writing.
    QVERIFY(!expected.file.work.table.isEmpty());

    // Started again, the real question appears; Enter answers it.
    MessageBox::setScripted(false);
    MainWindow window;
    QVERIFY(activate(&window));
    QString question;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The timer fires while the modal question is open; it waits for the box, records its text and
    // icon, and presses Enter, which accepts the box's default button.
    QTimer::singleShot(0, &window, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        question = box->text();
        icon = box->icon();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // This call shows the question, so the lambda has recorded the question and icon by the time
    // the comparisons run.
    window.startKeepingWork(recoveryFolder());
    QCOMPARE(question, u"前回の作業内容が保存されていません。復元しますか？"_qs);
    QCOMPARE(icon, QMessageBox::Question);
    QVERIFY(fixtures::workOf(window) == expected.file.work);
    QCOMPARE(fixtures::tableOf(window), expected.file.work.table);
    // 154 is the total of the sheet the child had when it was killed.
    QCOMPARE(window.controls().totalCell->text(), u"154"_qs);
    QVERIFY(window.controls().backgroundOptions[4]->isChecked());
    // Still unsaved: closing now and starting again offers it again.
    QVERIFY(window.workKeeper().hasUnsettledChanges());
}

void TestWorkWindow::writtenPageIsNotOfferedAgain()
{
    {
        MainWindow &window = showWindow();
        // Keeping starts before keying, so the keyed game is recorded in the recovery file.
        window.startKeepingWork(recoveryFolder());
        keyGame(window, u"Ｄ"_qs, u"81"_qs);
        window.controls().baseDirectoryLabel->setText(m_folder.path());
        window.controls().writePageButton->click();
        QCOMPARE(MessageBox::takeShown().value(0).text, u"作成しました。"_qs);
        window.close();
        m_window.reset();
    }
    MainWindow &next = showWindow();
    next.startKeepingWork(recoveryFolder());
    // Writing the page settled the work, so the next start asks nothing and the name box is empty.
    QVERIFY(MessageBox::takeShown().isEmpty());
    QCOMPARE(next.controls().nameBox->text(), QString());
}

void TestWorkWindow::answeringNoKeepsACopyToOpen()
{
    Work keyed;
    {
        MainWindow &window = showWindow();
        window.startKeepingWork(recoveryFolder());
        keyGame(window, u"Ｅ"_qs, u"63"_qs);
        keyed = fixtures::workOf(window);
        window.close(); // closing keeps the last change at once
        m_window.reset();
    }
    MainWindow &next = showWindow();
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    next.startKeepingWork(recoveryFolder());
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, MessageBox::Icon::Question);
    // The restore question defaults to Yes, while the discard question in
    // openAsksBeforeDiscardingUnsavedWork defaults to No.
    QCOMPARE(shown[0].defaultAnswer, MessageBox::Answer::Yes);
    // After the No answer the window starts empty.
    QCOMPARE(next.controls().nameBox->text(), QString());

    // The work set aside opens like any work file.
    const QString copy = next.workKeeper().previousPath();
    QVERIFY(QFile::exists(copy));
    FileDialog::setNextFileName(copy);
    next.controls().openWorkAction->trigger();
    QVERIFY(fixtures::workOf(next) == keyed);
}

void TestWorkWindow::unreadableRecoveryIsSetAsideSilently()
{
    QVERIFY(QDir().mkpath(recoveryFolder()));
    // The bytes are a work file cut short inside a key, which cannot be read.
    const QByteArray garbage("{\"format\": \"Pinrolla work\", \"versi");
    QVERIFY(fixtures::writeFile(recoveryFolder() + u"/recovery.pinrolla"_qs, garbage));
    MainWindow &window = showWindow();
    window.startKeepingWork(recoveryFolder());
    QVERIFY(MessageBox::takeShown().isEmpty());
    // The copy set aside keeps the exact bytes of the unreadable file.
    QCOMPARE(fixtures::fileBytes(window.workKeeper().previousPath()), garbage);
}

void TestWorkWindow::failingAutosaveSaysSoOnce()
{
    // A regular file stands where the recovery folder's parent should be, so no folder can be made
    // under it.
    const QString blocked = m_folder.filePath(u"blocked"_qs);
    QVERIFY(fixtures::writeFile(blocked, "a file, not a folder"));
    const QString folder = blocked + u"/Pinrolla"_qs;
    MainWindow &window = showWindow();
    // A 20 ms delay makes the keeper attempt its write soon after each change.
    window.workKeeper().setDelay(20);
    window.startKeepingWork(folder);

    keyGame(window, u"Ｆ"_qs, u"90"_qs);
    QList<MessageBox::Shown> shown;
    // QTRY_VERIFY keeps adding the messages shown so far and polls until exactly one failure
    // report has arrived.
    QTRY_VERIFY((shown += MessageBox::takeShown()).size() == 1);
    QVERIFY(shown[0].text.startsWith(u"作業内容を自動保存できませんでした。\r\n"_qs +
                                     QDir::toNativeSeparators(folder) + u"\r\n"_qs));
    window.controls().titleBox->setText(u"次の変更"_qs);
    // The wait is ten times the delay, long enough for another write attempt; no second message
    // may appear.
    QTest::qWait(200);
    QVERIFY(MessageBox::takeShown().isEmpty());
    // The program goes on with all its work.
    QCOMPARE(window.controls().nameBox->text(), u"Ｆ"_qs);
    // The sheet still totals 9 for the keyed "90", so the failed writes did not disturb the work.
    QCOMPARE(window.controls().totalCell->text(), u"9"_qs);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The same binary is both the test and, when KillChildVariable is set, the child that keys two
    // games and is killed; the QApplication is created first because both need one.
    if (qEnvironmentVariableIsSet(KillChildVariable))
        return keyTwoGamesAndDie();
    TestWorkWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workwindow.moc"
