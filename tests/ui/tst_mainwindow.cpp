/*
 * Drives the main window through Qt Test and checks that what the user does reaches its controls,
 * its Session, the clipboard, the URLs it opens and the page it writes. Each test builds a fresh
 * MainWindow with showWindow and reaches widgets through the MainControls struct or by design
 * name; tests driven by keys compare the window against a windowless ScoreSheet or Session fed the
 * same keys through fixtures::SheetTyper or Session::type. init wipes the settings before each
 * test, and tests that need a base directory store one with storeBaseDirectory before showWindow,
 * because startUp shows the window taking it from the store when built. Message boxes are scripted
 * and read back through MessageBox::takeShown, and m_urls records opened URLs.
 */
#include "shownwork.h"
#include "ui/aboutbox.h"
#include "ui/addresses.h"
#include "ui/chooserwindow.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"
#include "ui/windowservices.h"

#include "common/filefixtures.h"
#include "common/sheettyper.h"
#include "page/cp932.h"
#include "settings/currentdir.h"
#include "settings/dirs.h"
#include "sheet/sheetcommands.h"
#include "table/scorerows.h"
#include "table/tableassembly.h"
#include "text/linebreaks.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#include "common/urlcatcher.h"

using namespace pinrolla;

// Registering FocusTarget with QMetaType lets it serve as a QTest data column.
Q_DECLARE_METATYPE(pinrolla::FocusTarget)

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startUp_data();
    void startUp();
    void controlsInPlace();
    void keyboardCycleOfTwoBowlers();
    void keypadDecimalUnderCommaLayout();
    void lettersAndBackspaceInAThrowBox();
    void windowKeysAreTheSessionsKeys_data();
    void windowKeysAreTheSessionsKeys();
    void altAndCtrlLettersAreNeverText_data();
    void altAndCtrlLettersAreNeverText();
    void editsInTheTableReachTheSession();
    void failedCopySaysSo();
    void pasteOrDropKeysTheText_data();
    void pasteOrDropKeysTheText();
    void pastedTextTravelsAsTyped_data();
    void pastedTextTravelsAsTyped();
    void undoRedoAndCutLeaveTheBox_data();
    void undoRedoAndCutLeaveTheBox();
    void enterInRowsBoxMovesOn();
    void tabFromNameBoxGoesToFirstThrowBox();
    void headerAndRebuild();
    void writePageThroughTheButton();
    void writePageFailsForMissingDirectory();
    void emptyFileNameAsksForOne();
    void addressShortcuts();
    void baseDirectoryOpensFileBrowser_data();
    void baseDirectoryOpensFileBrowser();
    void copyToClipboardUsesCrLf();
    void nameReachesEveryOutputUnchanged_data();
    void nameReachesEveryOutputUnchanged();
    void chooserAndAboutBoxOpenOnceAndCloseWithTheWindow();

private:
    void showWindow();
    QWidget *focused() const { return QApplication::focusWidget(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void typeKeys(const QString &keys);
    void storeBaseDirectory(const QString &path);
    QMenu *openContextMenu(QWidget *box);
    ScoreSheet shownSheet() const;

    QTemporaryDir m_config;
    QTemporaryDir m_work;
    QString m_startDirectory;
    // Records URLs of these three schemes when the window opens them;
    // baseDirectoryOpensFileBrowser reads m_urls.urls.
    UrlCatcher m_urls{{QStringLiteral("file"), QStringLiteral("https"), QStringLiteral("http")}};
    // Owned here so cleanup's reset destroys the window before the next test builds its own.
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(m_config.isValid() && m_work.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    m_startDirectory = QDir::currentPath();
    MessageBox::setScripted(true);
}

void TestMainWindow::init()
{
    // Removing the settings file makes each test a first run unless it stores something itself.
    QFile::remove(m_config.filePath(QStringLiteral("Pinrolla/Pinrolla.conf")));
    // Where the store is the registry, the file above is not it.
    QSettings(ApplicationName, ApplicationName).clear();
    MessageBox::setScripted(true);
    m_urls.urls.clear();
}

void TestMainWindow::cleanup()
{
    m_window.reset();
    QDir::setCurrent(m_startDirectory);
}

void TestMainWindow::showWindow()
{
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // The window is activated and awaited because press and typeKeys send their keys to
    // QApplication::focusWidget.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestMainWindow::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Sends one key to whichever widget has the focus right now, so focus moves made by earlier
    // keys are followed.
    QWidget *target = focused();
    // A failed QVERIFY here only returns from this helper; the calling test carries on.
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

void TestMainWindow::typeKeys(const QString &keys)
{
    // Maps each character of a script to a key: "\r" is Return, "\b" Backspace, "." and digits
    // come from the keypad, and anything else is typed as text; for example "9." sends keypad 9,
    // then keypad period, and the focus is looked up again before each character.
    for (const QChar c : keys) {
        QWidget *target = focused();
        QVERIFY(target);
        if (c == u'\r')
            QTest::keyClick(target, Qt::Key_Return);
        else if (c == u'\b')
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (c == u'.')
            QTest::keyClick(target, Qt::Key_Period, Qt::KeypadModifier);
        else if (c.isDigit())
            QTest::keyClick(target, Qt::Key(Qt::Key_0 + c.digitValue()), Qt::KeypadModifier);
        else
            QTest::keyClicks(target, QString(c));
    }
}

void TestMainWindow::storeBaseDirectory(const QString &path)
{
    QSettings settings(ApplicationName, ApplicationName);
    // Writes startup/firstdir in the same store that init clears.
    settings.setValue(QStringLiteral("startup/firstdir"), path);
}

QMenu *TestMainWindow::openContextMenu(QWidget *box)
{
    // Sends a mouse context-menu event at the box's centre and returns the popup it opened, or
    // null if no popup became active.
    box->setFocus();
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

namespace {

// An entry of a text box's right-click menu, by its label without the shortcut.
QAction *menuEntry(QMenu *menu, const QString &label)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        // Standard entries are labelled as label, tab, shortcut, so a match on the part before the
        // tab also counts.
        if (action->text() == label || action->text().startsWith(label + u'\t'))
            return action;
    }
    // Null when no entry matches; callers QVERIFY the result.
    return nullptr;
}

void clickEntry(QMenu *menu, QAction *action)
{
    // Clicks the centre of the entry's rectangle inside the menu, as a mouse user would.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// The design name of the control a focus target names.
QString designNameOf(const FocusTarget &target)
{
    // Maps a focus target to the objectName of its widget, so a bare Session's focus can be
    // compared with the window's; throw boxes carry their index, so throwBox(3) gives "Text2(3)",
    // and Other gives an empty name.
    switch (target.control) {
    case Control::NameBox:
        return u"Text3"_qs;
    case Control::ThrowBox:
        return u"Text2(%1)"_qs.arg(target.index);
    case Control::RowsBox:
        return u"Text1"_qs;
    case Control::CalculateButton:
        return u"Command2"_qs;
    case Control::ClearButton:
        return u"Command3"_qs;
    case Control::MakeRowsButton:
        return u"Command5"_qs;
    case Control::AppendButton:
        return u"Command7"_qs;
    case Control::Other:
        break;
    }
    return {};
}

class FailingClipboard : public Clipboard
{
public:
    // Clearing succeeds but every setText fails, which sends the window's copy down its failure
    // path.
    bool clear() override { return true; }
    bool setText(const QString &) override { return false; }
};

} // namespace

// The sheet as the window shows it (name and rows left out).
ScoreSheet TestMainWindow::shownSheet() const
{
    const MainControls &c = m_window->controls();
    ScoreSheet sheet;
    // Reads each throw box and its pin cell, and records the focus only for a throw box or the
    // make-rows button; any other focus leaves the default from ScoreSheet().
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        sheet.throws[k] = c.throwBoxes[k]->text();
        sheet.pins[k] = c.pinCells[k]->text();
        if (focused() == c.throwBoxes[k])
            sheet.focus = FocusTarget::throwBox(k);
    }
    for (int f = 0; f < ScoreSheet::FrameCount; ++f)
        sheet.frameScores[f] = c.frameCells[f]->text();
    sheet.total = c.totalCell->text();
    if (focused() == c.makeRowsButton)
        sheet.focus = FocusTarget::of(Control::MakeRowsButton);
    return sheet;
}

void TestMainWindow::startUp_data()
{
    // stored is a name under the work root and exists says whether it is created; an empty stored
    // means nothing is stored.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("exists");
    QTest::newRow("first run") << QString() << false;
    QTest::newRow("stored directory") << QStringLiteral("games") << true;
    QTest::newRow("stored directory gone") << QStringLiteral("gone") << false;
}

void TestMainWindow::startUp()
{
    QFETCH(QString, stored);
    QFETCH(bool, exists);

    QString path;
    if (!stored.isEmpty()) {
        path = m_work.filePath(stored);
        if (exists)
            QVERIFY(QDir().mkpath(path));
        storeBaseDirectory(path);
    }
    // A folder of the test's own: where each drive keeps a current directory of its own,
    // the stored path's drive is this one.
    QDir::setCurrent(m_work.path());
    const QString before = QDir::currentPath();
    showWindow();
    const MainControls &c = m_window->controls();

    // The label shows the path exactly as stored, and is empty when nothing was stored.
    QCOMPARE(c.baseDirectoryLabel->text(), path);
    // Only an existing stored directory becomes current; a missing one leaves the directory the
    // test set.
    if (exists)
        QCOMPARE(QDir::currentPath(), QDir(path).canonicalPath());
    else
        QCOMPARE(QDir::currentPath(), before);
    // A new window's table starts as the header row alone, and its hidden work box holds the same
    // once passed through withCrLf.
    QCOMPARE(fixtures::tableOf(*m_window), headerRow());
    QCOMPARE(withCrLf(c.headerWorkBox->toPlainText()), headerRow());
    QCOMPARE(c.tabs->currentIndex(), 0);
    QCOMPARE(focused(), c.chooseDirectoryButton);
    QVERIFY(c.backgroundOptions[0]->isChecked());
    QCOMPARE(m_window->pos(), QPoint(27, 27));
}

void TestMainWindow::controlsInPlace()
{
    showWindow();
    const MainControls &c = m_window->controls();
    QCOMPARE(m_window->windowTitle(), QStringLiteral(u"Ｐｉｎｒｏｌｌａ"));
    // The fixed size belongs to the central widget, not to the frame around it.
    QCOMPARE(m_window->centralWidget()->size(), QSize(729, 550));
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());

    // Positions: 15 layout units a pixel, measured from each control's container.
    QCOMPARE(c.throwBoxes[0]->geometry(), QRect(88, 56, 25, 25));
    QCOMPARE(c.throwBoxes[20]->geometry(), QRect(568, 56, 25, 25));
    QCOMPARE(c.frameCells[9]->geometry(), QRect(520, 80, 73, 25));
    QCOMPARE(c.tabs->geometry(), QRect(8, 160, 713, 313));
    // The rows box's parent sits at the origin of its container.
    QCOMPARE(c.rowsBox->parentWidget()->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(c.backgroundOptions[8]->geometry(), QRect(8, 36, 81, 17));
    QCOMPARE(c.writePageButton->geometry(), QRect(600, 520, 121, 25));

    // The pin cells exist but stay hidden.
    for (const QLabel *pins : c.pinCells)
        QVERIFY(pins->isHidden());
    QVERIFY(c.headerWorkBox->isHidden());
    QCOMPARE(c.fileNameBox->text(), QStringLiteral("index.html"));
    QCOMPARE(c.backgroundImageBox->text(), QStringLiteral("http://"));
    QCOMPARE(c.titleBox->text(), QStringLiteral(u"ここにタイトル！"));
    QCOMPARE(c.backLinkBox->text(), QStringLiteral("http://"));
    QCOMPARE(c.exampleImageLabel->text(), QStringLiteral(u"例　：　") + ExampleImageAddress);
    QCOMPARE(c.exampleBackLinkLabel->text(), QStringLiteral(u"例　：　") + ExampleBackLink);
    QCOMPARE(c.headingCells[9]->text(), QStringLiteral(u"１０"));
    QCOMPARE(c.headingCells[10]->text(), QStringLiteral(u"合計"));
    QCOMPARE(c.tabs->tabBar()->tabText(0), QStringLiteral(u"ボーリングスコア"));
    QCOMPARE(c.tabs->tabBar()->tabText(1), QStringLiteral(u"テーブル"));

    // Menus: "ファイル保存" and "ファイル読込", a separator, then "終了".
    const QList<QAction *> fileEntries = c.fileMenu->actions();
    QCOMPARE(fileEntries.size(), 4);
    QCOMPARE(fileEntries[0], c.saveWorkAction);
    QCOMPARE(fileEntries[1], c.openWorkAction);
    QVERIFY(fileEntries[2]->isSeparator());
    QCOMPARE(fileEntries[3], c.exitAction);
    for (QAction *entry : fileEntries)
        QVERIFY(entry->isVisible());
    QCOMPARE(c.saveWorkAction->text(), u"ファイル保存"_qs);
    QCOMPARE(c.openWorkAction->text(), u"ファイル読込"_qs);
    QCOMPARE(c.unusedListMenu->actions().size(), 3);

    // Exactly one option selected at a time.
    c.backgroundOptions[3]->click();
    QVERIFY(c.backgroundOptions[3]->isChecked() && !c.backgroundOptions[0]->isChecked());
}

void TestMainWindow::keyboardCycleOfTwoBowlers()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.nameBox->setFocus();

    // The same game for both bowlers: "." is keypad period, which shows a strike mark in the box,
    // and the final "\r" leaves the focus on the make-rows button.
    const QString game = QStringLiteral(".7.90..08816...7.\r");
    QString expected = headerRow();
    for (const QString &name : {QStringLiteral("Aki"), QStringLiteral("Bo")}) {
        QCOMPARE(focused(), c.nameBox);
        // Selecting all makes the second name replace the first instead of being appended to it.
        c.nameBox->selectAll();
        typeKeys(name + QStringLiteral("\r"));
        QCOMPARE(focused(), c.throwBoxes[0]);
        typeKeys(game);
        QCOMPARE(c.totalCell->text(), QStringLiteral("170"));
        QCOMPARE(c.throwBoxes[0]->text(), QStringLiteral(u"×"));
        QCOMPARE(c.throwBoxes[14]->text(), QStringLiteral("6"));
        // Space presses the focused button, and the focus then moves from make-rows to append to
        // clear.
        QCOMPARE(focused(), c.makeRowsButton);
        press(Qt::Key_Space); // テーブル作成
        QCOMPARE(focused(), c.appendButton);
        press(Qt::Key_Space); // テーブル追加
        QCOMPARE(focused(), c.clearButton);

        // What the same keys give on a windowless sheet.
        ScoreSheet sheet;
        sheet.bowler = name;
        sheet.focus = FocusTarget::throwBox(0);
        fixtures::SheetTyper(sheet).type(game);
        makeRows(sheet);
        QCOMPARE(fixtures::rowsOf(*m_window), sheet.gameRows);
        // Each append adds two CR LF and then the game's rows after the table so far.
        expected += QStringLiteral("\r\n\r\n") + sheet.gameRows;

        press(Qt::Key_Space); // クリア
    }
    // Clear returns the focus to the name box and keeps the name, but empties the throws, the
    // total and the rows box.
    QCOMPARE(focused(), c.nameBox);
    QCOMPARE(c.nameBox->text(), QStringLiteral("Bo"));
    QVERIFY(c.throwBoxes[0]->text().isEmpty() && c.totalCell->text().isEmpty());
    QVERIFY(fixtures::rowsOf(*m_window).isEmpty());
    QCOMPARE(fixtures::tableOf(*m_window), expected);
}

void TestMainWindow::keypadDecimalUnderCommaLayout()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.throwBoxes[0]->setFocus();
    // Keypad Comma counts as "." in a throw box: a strike in the first box, pins 10 and 0, and the
    // focus skips to box 2, the next frame.
    press(Qt::Key_Comma, Qt::KeypadModifier);
    QCOMPARE(c.throwBoxes[0]->text(), QStringLiteral(u"×"));
    QCOMPARE(c.pinCells[0]->text(), QStringLiteral("10"));
    QCOMPARE(c.pinCells[1]->text(), QStringLiteral("0"));
    QCOMPARE(focused(), c.throwBoxes[2]);

    // In the name box the key is typed as ".".
    c.nameBox->setFocus();
    press(Qt::Key_Comma, Qt::KeypadModifier);
    QCOMPARE(c.nameBox->text(), QStringLiteral("."));
}

void TestMainWindow::lettersAndBackspaceInAThrowBox()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.throwBoxes[3]->setFocus();
    // A letter stays as typed but counts no pins, and the focus still moves on.
    QTest::keyClicks(c.throwBoxes[3], QStringLiteral("a"));
    QCOMPARE(c.throwBoxes[3]->text(), QStringLiteral("a"));
    QCOMPARE(focused(), c.throwBoxes[4]);
    QVERIFY(c.pinCells[3]->text().isEmpty());

    c.throwBoxes[3]->setFocus();
    // end(false) puts the caret after the letter so Backspace deletes it; the focus again moves to
    // the next box.
    c.throwBoxes[3]->end(false);
    press(Qt::Key_Backspace);
    QVERIFY(c.throwBoxes[3]->text().isEmpty());
    QCOMPARE(focused(), c.throwBoxes[4]);

    // A digit shows in the box that received it while the caret waits in the next.
    c.throwBoxes[6]->setFocus();
    press(Qt::Key_4);
    QCOMPARE(c.throwBoxes[6]->text(), QStringLiteral("4"));
    QCOMPARE(c.pinCells[6]->text(), QStringLiteral("4"));
    QCOMPARE(focused(), c.throwBoxes[7]);

    // Arrows keep their meaning and do not move to the next box.
    c.throwBoxes[6]->setFocus();
    press(Qt::Key_Left);
    QCOMPARE(focused(), c.throwBoxes[6]);
}

void TestMainWindow::windowKeysAreTheSessionsKeys_data()
{
    QTest::addColumn<QString>("start"); // design name of the box that has the focus
    QTest::addColumn<FocusTarget>("focus");
    QTest::addColumn<QString>("keys");

    const FocusTarget name = FocusTarget::of(Control::NameBox);
    const FocusTarget first = FocusTarget::throwBox(0);
    QTest::newRow("a bowler and a game") << u"Text3"_qs << name << u"Aki\r.7.90..08816...7.\r"_qs;
    QTest::newRow("perfect game, 0 in the last box")
        << u"Text2(0)"_qs << first << u"............0"_qs;
    QTest::newRow("letters, backspace and a spare")
        << u"Text2(0)"_qs << first << u"ab\b9.4\b\b5\r"_qs;
    QTest::newRow("tenth frame spare and strike")
        << u"Text2(0)"_qs << first << u"0000000000000000007.."_qs;
    QTest::newRow("enter in the rows box")
        << u"Text1"_qs << FocusTarget::of(Control::RowsBox) << u"ab\r"_qs;
}

// The keys the user types into the real window go through the session's own dispatch:
// the window ends up with the sheet and the focus a bare session gets from the same keys.
void TestMainWindow::windowKeysAreTheSessionsKeys()
{
    QFETCH(QString, start);
    QFETCH(FocusTarget, focus);
    QFETCH(QString, keys);

    showWindow();
    auto *box = m_window->findChild<QWidget *>(start);
    QVERIFY(box);
    box->setFocus();
    typeKeys(keys);

    Session bare;
    // The bare session starts from the focus the window's test began in, then takes the same
    // script.
    bare.setFocus(focus);
    bare.type(keys);
    QCOMPARE(m_window->session().sheet(), bare.sheet());
    // Compared with ==, so a mismatch fails without printing both values.
    QVERIFY(fixtures::workShownIn(*m_window) == m_window->session().work());
    // designNameOf turns the session's final focus into the widget name that the window must have
    // focused.
    QCOMPARE(focused(), m_window->findChild<QWidget *>(designNameOf(bare.focus())));
}

void TestMainWindow::altAndCtrlLettersAreNeverText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("modifiers");
    // Ten rows: five boxes, each with Alt+F and with Ctrl+F.
    for (const QString &box : {u"Text3"_qs, u"Text2(4)"_qs, u"Text1"_qs, u"Text6"_qs, u"Text7"_qs})
        for (const int modifiers : {int(Qt::AltModifier), int(Qt::ControlModifier)})
            QTest::addRow("%s %s", qPrintable(box),
                          modifiers == Qt::AltModifier ? "Alt+F" : "Ctrl+F")
                << box << modifiers;
}

void TestMainWindow::altAndCtrlLettersAreNeverText()
{
    QFETCH(QString, box);
    QFETCH(int, modifiers);

    showWindow();
    const Work before = m_window->session().work();
    auto *target = m_window->findChild<QWidget *>(box);
    QVERIFY(target);
    // Text7 is on the second tab, so that tab is shown before it gets the focus; the other boxes
    // use the first tab.
    m_window->controls().tabs->setCurrentIndex(box == u"Text7"_qs ? 1 : 0);
    target->setFocus();
    // Sent directly with the text "f", so the event does carry a character that the box must not
    // insert.
    QKeyEvent event(QEvent::KeyPress, Qt::Key_F, Qt::KeyboardModifiers(modifiers), u"f"_qs);
    QApplication::sendEvent(target, &event);
    QVERIFY(fixtures::workOf(*m_window) == before);
}

void TestMainWindow::editsInTheTableReachTheSession()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.nameBox->setFocus();
    typeKeys(u"Aki\r.7.90..08816...7.\r"_qs);
    c.makeRowsButton->click();
    c.appendButton->click();
    c.tabs->setCurrentIndex(1);
    // A comment line typed at the start and two Backspaces at the end edit the table box by hand.
    c.tableBox->setFocus();
    c.tableBox->moveCursor(QTextCursor::Start);
    QTest::keyClicks(c.tableBox, u"<!-- week 1 -->"_qs);
    QTest::keyClick(c.tableBox, Qt::Key_Return);
    c.tableBox->moveCursor(QTextCursor::End);
    QTest::keyClick(c.tableBox, Qt::Key_Backspace);
    QTest::keyClick(c.tableBox, Qt::Key_Backspace);

    const QString table = m_window->session().table();
    // The session's table now starts with the comment and its CR LF, and ends two characters short
    // of "</tr>".
    QVERIFY(table.startsWith(u"<!-- week 1 -->\r\n<tr>\r\n"_qs));
    QVERIFY(table.endsWith(u"\r\n</t"_qs));
    QCOMPARE(fixtures::tableOf(*m_window), table);

    // The page carries the table as edited.
    storeBaseDirectory(m_work.path());
    m_window->session().setBaseDirectory(m_work.path());
    c.writePageButton->click();
    QCOMPARE(MessageBox::takeShown().constFirst().text, u"作成しました。"_qs);
    QVERIFY(fixtures::fileBytes(m_work.filePath(u"index.html"_qs)).contains(encodeCp932(table)));
}

void TestMainWindow::failedCopySaysSo()
{
    showWindow();
    FailingClipboard clipboard;
    // From here the window copies through this clipboard, whose setText fails.
    m_window->setClipboard(&clipboard);
    m_window->controls().copyButton->click();
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, u"クリップボードにコピーできませんでした。"_qs);
}

void TestMainWindow::pasteOrDropKeysTheText_data()
{
    QTest::addColumn<QString>("how");
    for (const char *how : {"Ctrl+V", "Shift+Insert", "menu", "drop"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// A "9" put into the first box by paste or drop counts as a keyed 9.
void TestMainWindow::pasteOrDropKeysTheText()
{
    QFETCH(QString, how);
    showWindow();
    const MainControls &c = m_window->controls();
    c.clearButton->click(); // クリア
    QCOMPARE(focused(), c.nameBox);
    // Both the clipboard and the dropped data carry a single "9".
    QApplication::clipboard()->setText(QStringLiteral("9"));

    if (how == QStringLiteral("drop")) {
        // Dropped onto the box while the focus is still in the name box.
        QMimeData text;
        text.setText(QStringLiteral("9"));
        const QPointF at = c.throwBoxes[0]->rect().center();
        // The enter event must be accepted before the drop is delivered, as during a real drag.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(c.throwBoxes[0], &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.throwBoxes[0], &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction); // the source keeps its text
    } else if (how == QStringLiteral("menu")) {
        QMenu *menu = openContextMenu(c.throwBoxes[0]);
        QVERIFY(menu);
        QAction *paste = menuEntry(menu, QStringLiteral("&Paste"));
        QVERIFY(paste && paste->isEnabled());
        clickEntry(menu, paste);
        // QTRY_VERIFY waits for the menu to close after its entry fires.
        QTRY_VERIFY(!menu->isVisible());
    } else {
        c.throwBoxes[0]->setFocus();
        if (how == QStringLiteral("Ctrl+V"))
            press(Qt::Key_V, Qt::ControlModifier);
        else
            press(Qt::Key_Insert, Qt::ShiftModifier);
    }
    // All four routes count as keying 9: the box shows 9, the pins show 9 and the focus is on the
    // second box.
    QCOMPARE(c.throwBoxes[0]->text(), QStringLiteral("9"));
    QCOMPARE(c.pinCells[0]->text(), QStringLiteral("9"));
    QCOMPARE(focused(), c.throwBoxes[1]);

    // Then 3 and 4 in the second frame: frame 1 is 9, frame 2 adds 7 to give 16, and the total is
    // 16.
    c.throwBoxes[2]->setFocus();
    typeKeys(QStringLiteral("34"));
    c.calculateButton->click(); // 計算
    QCOMPARE(c.frameCells[0]->text(), QStringLiteral("9"));
    QCOMPARE(c.frameCells[1]->text(), QStringLiteral("16"));
    QCOMPARE(c.totalCell->text(), QStringLiteral("16"));
}

void TestMainWindow::pastedTextTravelsAsTyped_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typed"); // the same keys for a windowless sheet
    QTest::newRow("digit then spare") << 0 << u"9."_qs << u"9."_qs;
    QTest::newRow("strike then a frame") << 2 << u".45"_qs << u".45"_qs;
    // A pasted CR LF counts as a single Enter, so the windowless script has one "\r" in its place.
    QTest::newRow("line break is Enter") << 4 << u"7\r\n2"_qs << u"7\r2"_qs;
    QTest::newRow("mark passes as a character") << 0 << u"×"_qs << u"×"_qs;
    QTest::newRow("tenth frame") << 18 << u"...0"_qs << u"...0"_qs;
    // Box 20 is the last one; the windowless sheet takes the same keys, so it drops what does not
    // fit in the same way.
    QTest::newRow("rest dropped after the last box") << 20 << u"7\n55"_qs << u"7\r55"_qs;
}

// Each pasted character goes to the box that has the focus by then, as when typing.
void TestMainWindow::pastedTextTravelsAsTyped()
{
    QFETCH(int, slot);
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    showWindow();
    const MainControls &c = m_window->controls();
    QApplication::clipboard()->setText(pasted);
    c.throwBoxes[slot]->setFocus();
    // A single paste, which the window feeds on character by character.
    press(Qt::Key_V, Qt::ControlModifier);

    ScoreSheet expected;
    expected.focus = FocusTarget::throwBox(slot);
    fixtures::SheetTyper(expected).type(typed);
    // shownSheet leaves the bowler and rows at their defaults, which the expected sheet also has.
    QCOMPARE(shownSheet(), expected);
}

void TestMainWindow::undoRedoAndCutLeaveTheBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("afterUndo"); // something to redo
    // Rows naming a menu entry keep its mnemonic "&"; the test tells them from key sequences by a
    // leading "&" or "Cu".
    QTest::newRow("Ctrl+Z") << "Ctrl+Z" << false;
    QTest::newRow("Ctrl+Y") << "Ctrl+Y" << true;
    QTest::newRow("Ctrl+Shift+Z") << "Ctrl+Shift+Z" << true;
    QTest::newRow("Ctrl+X") << "Ctrl+X" << false;
    QTest::newRow("Shift+Delete") << "Shift+Delete" << false;
    QTest::newRow("menu undo") << "&Undo" << false;
    QTest::newRow("menu redo") << "&Redo" << true;
    QTest::newRow("menu cut") << "Cu&t" << false;
}

// No key rule covers them, so they change nothing in a throw box.
void TestMainWindow::undoRedoAndCutLeaveTheBox()
{
    QFETCH(QString, how);
    QFETCH(bool, afterUndo);
    showWindow();
    const MainControls &c = m_window->controls();
    QLineEdit *box = c.throwBoxes[0];
    box->setFocus();
    typeKeys(QStringLiteral("9"));
    QCOMPARE(box->text(), QStringLiteral("9"));
    // A known clipboard value shows that cut copied nothing.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    if (afterUndo)
        box->undo();
    box->setFocus();
    box->selectAll();
    const QString before = box->text();

    if (how.startsWith(u'&') || how.startsWith(QStringLiteral("Cu"))) {
        QMenu *menu = openContextMenu(box);
        QVERIFY(menu);
        QAction *entry = menuEntry(menu, how);
        QVERIFY(entry);
        // The menu entry must be disabled, and clicking it anyway must change nothing.
        QVERIFY(!entry->isEnabled());
        clickEntry(menu, entry);
        // Closed by hand in case the click on the disabled entry left the menu open.
        menu->close();
    } else {
        const QKeySequence keys(how);
        QTest::keySequence(box, keys);
    }
    // The text, pins, clipboard and focus are all as they were before the command.
    QCOMPARE(box->text(), before);
    QCOMPARE(c.pinCells[0]->text(), QStringLiteral("9"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    QCOMPARE(focused(), box);
}

void TestMainWindow::enterInRowsBoxMovesOn()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.rowsBox->setFocus();
    QTest::keyClicks(c.rowsBox, QStringLiteral("ab"));
    // Keypad Enter in the multi-line rows box adds no line break and moves the focus to the append
    // button.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(c.rowsBox->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(focused(), c.appendButton);
}

void TestMainWindow::tabFromNameBoxGoesToFirstThrowBox()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.nameBox->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(focused(), c.throwBoxes[0]);
    // From the calculate button, Tab wraps round to the name box.
    c.calculateButton->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(focused(), c.nameBox);
}

void TestMainWindow::headerAndRebuild()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.tabs->setCurrentIndex(1);
    c.addHeaderButton->click();
    // Add header appends a header row after a CR LF, and rebuild resets the table to the header
    // alone.
    QCOMPARE(fixtures::tableOf(*m_window), headerRow() + QStringLiteral("\r\n") + headerRow());
    c.rebuildButton->click();
    QCOMPARE(fixtures::tableOf(*m_window), headerRow());

    // Hand edits in the table stay and later appends go after them.
    c.tableBox->moveCursor(QTextCursor::End);
    // The typed comment stays, and the next header follows it after a CR LF.
    QTest::keyClicks(c.tableBox, QStringLiteral("<!-- note -->"));
    c.addHeaderButton->click();
    QCOMPARE(fixtures::tableOf(*m_window),
             headerRow() + QStringLiteral("<!-- note -->\r\n") + headerRow());
}

void TestMainWindow::writePageThroughTheButton()
{
    const QString base = m_work.filePath(QStringLiteral("page"));
    QVERIFY(QDir().mkpath(base));
    storeBaseDirectory(base);
    showWindow();
    const MainControls &c = m_window->controls();

    c.nameBox->setFocus();
    typeKeys(QStringLiteral(u"Aki\r.7.90..08816...7.\r"));
    // Space twice, from the focus the game's last Enter left: make rows, then append.
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    c.backgroundOptions[2]->click();
    // A title of a single full-width space is replaced by the default title when the page is
    // written.
    c.titleBox->setText(QStringLiteral(u"　"));
    c.writePageButton->click();

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral(u"作成しました。"));
    QCOMPARE(shown[0].title, QStringLiteral("Pinrolla"));
    QCOMPARE(c.titleBox->text(), QStringLiteral(u"ボーリングスコアＨＰ"));

    QFile file(base + QStringLiteral("/index.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("<HTML>\r\n<HEAD>\r\n<TITLE>"));
    QVERIFY(bytes.contains("<BODY bgcolor=\"#FFFF84\">\r\n"));
    QVERIFY(bytes.contains(encodeCp932(fixtures::tableOf(*m_window) + QStringLiteral("\r\n"))));
    QVERIFY(bytes.contains("<td nowrap align=\"center\">\x81\x7e</td>\r\n"));
    QVERIFY(bytes.endsWith("</BODY>\r\n</HTML>\r\n"));
    // Every line ends in CR LF: no LF stands alone and no empty LF-only line appears.
    QVERIFY(!bytes.contains("\n\n"));
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
}

void TestMainWindow::writePageFailsForMissingDirectory()
{
    const QString missing = m_work.filePath(QStringLiteral("missing"));
    storeBaseDirectory(missing);
    showWindow();
    const MainControls &c = m_window->controls();
    c.titleBox->setText(QString());
    c.writePageButton->click();

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    // The message starts with the failure text, then the full path built from the missing
    // directory, the native separator and index.html.
    QVERIFY(shown[0].text.startsWith(QStringLiteral(u"ファイルを作成できませんでした。\r\n") +
                                     missing + QDir::separator() +
                                     QStringLiteral("index.html\r\n")));
    QCOMPARE(c.titleBox->text(), QString()); // a failed open changes no field
    // A failed write must not create the missing directory.
    QVERIFY(!QFileInfo::exists(missing));
}

void TestMainWindow::emptyFileNameAsksForOne()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.fileNameBox->clear();
    c.titleBox->clear();
    c.writePageButton->click();
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral(u"右下のｈｔｍｌファイル名を入れてください。"));
    // As with a failed open, the empty title is not filled in.
    QCOMPARE(c.titleBox->text(), QString());
}

void TestMainWindow::addressShortcuts()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.backgroundOptions[1]->click();
    c.backgroundImageBox->setText(QStringLiteral("typed before"));

    QTest::mouseClick(c.exampleImageLabel, Qt::LeftButton);
    QCOMPARE(c.backgroundImageBox->text(),
             QStringLiteral("typed before")); // a single click does nothing
    // A double-click copies the example address into the box, selects option 8 and clears option
    // 1.
    QTest::mouseDClick(c.exampleImageLabel, Qt::LeftButton);
    QCOMPARE(c.backgroundImageBox->text(), ExampleImageAddress);
    QVERIFY(c.backgroundOptions[8]->isChecked());
    QVERIFY(!c.backgroundOptions[1]->isChecked());

    c.backLinkBox->setText(QStringLiteral("http://mine.example/"));
    // Unlike the image example, a single click on the back-link example replaces the box with
    // MakerHomePage.
    QTest::mouseClick(c.exampleBackLinkLabel, Qt::LeftButton);
    QCOMPARE(c.backLinkBox->text(), MakerHomePage);
}

void TestMainWindow::baseDirectoryOpensFileBrowser_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened");
    QTest::newRow("folder") << m_work.path() << m_work.path();
    // With nothing stored, the home folder is opened.
    QTest::newRow("empty opens home") << QString() << QDir::homePath();
    // The ; and & characters must reach the URL as part of the path.
    QTest::newRow("shell characters are just a path")
        << (m_work.path() + QStringLiteral("/a;b&c")) << (m_work.path() + QStringLiteral("/a;b&c"));
}

void TestMainWindow::baseDirectoryOpensFileBrowser()
{
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    if (!stored.isEmpty())
        storeBaseDirectory(stored);
    showWindow();
    QTest::mouseClick(m_window->controls().baseDirectoryLabel, Qt::LeftButton);
    // Exactly one URL, the file URL of the expected folder, and no message.
    QCOMPARE(m_urls.urls, QList<QUrl>{QUrl::fromLocalFile(opened)});
    QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestMainWindow::copyToClipboardUsesCrLf()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.rowsBox->setPlainText(QStringLiteral("<tr>\n</tr>"));
    c.copyButton->click();
    // A bare LF in the rows box reaches the clipboard as CR LF.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<tr>\r\n</tr>"));
}

void TestMainWindow::nameReachesEveryOutputUnchanged_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("written");
    // Each character of the name appears in the page as a decimal character reference, for example
    // U+00A0 as &#160;.
    QTest::newRow("no-break space") << u"A\u00A0B"_qs << QByteArray("<b>A&#160;B</b>");
    QTest::newRow("line separator") << u"A\u2028B"_qs << QByteArray("<b>A&#8232;B</b>");
    QTest::newRow("paragraph separator") << u"A\u2029B"_qs << QByteArray("<b>A&#8233;B</b>");
    QTest::newRow("U+FDD0") << u"A\uFDD0B"_qs << QByteArray("<b>A&#64976;B</b>");
    QTest::newRow("U+FDD1") << u"A\uFDD1B"_qs << QByteArray("<b>A&#64977;B</b>");
}

// The rows box and the collected table hand on every character of the name as the
// name box holds it: to the rows, the table, the clipboard and the page.
void TestMainWindow::nameReachesEveryOutputUnchanged()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, written);
    const QString base = m_work.filePath(QStringLiteral("exact"));
    QVERIFY(QDir().mkpath(base));
    storeBaseDirectory(base);
    showWindow();
    const MainControls &c = m_window->controls();
    c.nameBox->setText(name);
    QCOMPARE(c.nameBox->text(), name);

    // A windowless sheet with the same name gives the rows the window must produce.
    ScoreSheet sheet;
    sheet.bowler = name;
    calculate(sheet);
    makeRows(sheet);
    QVERIFY(sheet.gameRows.contains(QStringLiteral("<b>") + name + QStringLiteral("</b>")));

    c.calculateButton->click(); // 計算
    c.makeRowsButton->click();  // テーブル作成
    QCOMPARE(fixtures::rowsOf(*m_window), sheet.gameRows);
    c.appendButton->click(); // テーブル追加
    QCOMPARE(fixtures::tableOf(*m_window),
             headerRow() + QStringLiteral("\r\n\r\n") + sheet.gameRows);
    c.copyButton->click(); // ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ
    QCOMPARE(QApplication::clipboard()->text(), sheet.gameRows);

    // テーブル作成 again reads the rows box back before it appends.
    c.makeRowsButton->click();
    // The second make-rows appends new rows after the rows box contents, which must still be the
    // first rows, unchanged.
    QCOMPARE(fixtures::rowsOf(*m_window), sheet.gameRows + scoreRows(sheet));

    c.writePageButton->click(); // html 作成
    // The write is confirmed by a single message.
    QCOMPARE(MessageBox::takeShown().size(), 1);
    QFile file(base + QStringLiteral("/index.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains(written));
    QVERIFY(bytes.contains(encodeCp932(fixtures::tableOf(*m_window))));
}

void TestMainWindow::chooserAndAboutBoxOpenOnceAndCloseWithTheWindow()
{
    showWindow();
    const MainControls &c = m_window->controls();
    const auto openWindows = [] {
        int count = 0;
        for (const QWidget *widget : QApplication::topLevelWidgets())
            count += widget->isVisible() ? 1 : 0;
        return count;
    };

    // Each is asked for twice, and the second request must reuse the open window, so three windows
    // are visible: main, chooser and about box.
    c.chooseDirectoryButton->click();
    c.chooseDirectoryButton->click();
    c.aboutAction->trigger();
    c.aboutAction->trigger();
    QVERIFY(m_window->chooser() && m_window->chooser()->isVisible());
    QVERIFY(m_window->aboutBox() && m_window->aboutBox()->isVisible());
    QCOMPARE(openWindows(), 3);

    // Closing the main window takes both with it; QTRY_VERIFY waits until the pointers clear.
    m_window->close();
    QTRY_VERIFY(!m_window->chooser());
    QTRY_VERIFY(!m_window->aboutBox());
    QCOMPARE(openWindows(), 0);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
