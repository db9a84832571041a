#include "ui/aboutbox.h"
#include "ui/addresses.h"
#include "ui/chooserwindow.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"
#include "ui/windowservices.h"

#include "page/cp932.h"
#include "settings/currentdir.h"
#include "settings/dirs.h"
#include "sheet/keydriver.h"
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
    UrlCatcher m_urls{{QStringLiteral("file"), QStringLiteral("https"), QStringLiteral("http")}};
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
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestMainWindow::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = focused();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

void TestMainWindow::typeKeys(const QString &keys)
{
    for (const QChar c : keys) {
        QWidget *target = focused();
        QVERIFY(target);
        if (c == u'\r')
            QTest::keyClick(target, Qt::Key_Return);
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
    settings.setValue(QStringLiteral("startup/firstdir"), path);
}

QMenu *TestMainWindow::openContextMenu(QWidget *box)
{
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
        if (action->text() == label || action->text().startsWith(label + u'\t'))
            return action;
    }
    return nullptr;
}

void clickEntry(QMenu *menu, QAction *action)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

} // namespace

// The sheet as the window shows it (name and rows left out).
ScoreSheet TestMainWindow::shownSheet() const
{
    const MainControls &c = m_window->controls();
    ScoreSheet sheet;
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        sheet.Text2[k] = c.Text2[k]->text();
        sheet.Label7[k] = c.Label7[k]->text();
        if (focused() == c.Text2[k])
            sheet.focus = FocusTarget::throwBox(k);
    }
    for (int f = 0; f < ScoreSheet::FrameCount; ++f)
        sheet.Label4[f] = c.Label4[f]->text();
    sheet.Label5 = c.Label5->text();
    if (focused() == c.Command5)
        sheet.focus = FocusTarget::of(Control::Command5);
    return sheet;
}

void TestMainWindow::startUp_data()
{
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

    QCOMPARE(c.Label1->text(), path);
    if (exists)
        QCOMPARE(QDir::currentPath(), QDir(path).canonicalPath());
    else
        QCOMPARE(QDir::currentPath(), before);
    QCOMPARE(m_window->collectedTable(), headerRow());
    QCOMPARE(withCrLf(c.Text8->toPlainText()), headerRow());
    QCOMPARE(c.SSTab1->currentIndex(), 0);
    QCOMPARE(focused(), c.Command1);
    QVERIFY(c.Option[0]->isChecked());
    QCOMPARE(m_window->pos(), QPoint(27, 27));
}

void TestMainWindow::controlsInPlace()
{
    showWindow();
    const MainControls &c = m_window->controls();
    QCOMPARE(m_window->windowTitle(), QStringLiteral(u"Ｐｉｎｒｏｌｌａ"));
    QCOMPARE(m_window->centralWidget()->size(), QSize(729, 550));
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());

    // Positions: 15 layout units a pixel, measured from each control's container.
    QCOMPARE(c.Text2[0]->geometry(), QRect(88, 56, 25, 25));
    QCOMPARE(c.Text2[20]->geometry(), QRect(568, 56, 25, 25));
    QCOMPARE(c.Label4[9]->geometry(), QRect(520, 80, 73, 25));
    QCOMPARE(c.SSTab1->geometry(), QRect(8, 160, 713, 313));
    QCOMPARE(c.Text1->parentWidget()->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(c.Option[8]->geometry(), QRect(8, 36, 81, 17));
    QCOMPARE(c.Command4->geometry(), QRect(600, 520, 121, 25));

    for (const QLabel *pins : c.Label7)
        QVERIFY(pins->isHidden());
    QVERIFY(c.Text8->isHidden());
    QCOMPARE(c.Text4->text(), QStringLiteral("index.html"));
    QCOMPARE(c.Text5->text(), QStringLiteral("http://"));
    QCOMPARE(c.Text6->text(), QStringLiteral(u"ここにタイトル！"));
    QCOMPARE(c.Text9->text(), QStringLiteral("http://"));
    QCOMPARE(c.Label16->text(), QStringLiteral(u"例　：　") + ExampleImageAddress);
    QCOMPARE(c.Label25->text(), QStringLiteral(u"例　：　") + ExampleBackLink);
    QCOMPARE(c.Label6[9]->text(), QStringLiteral(u"１０"));
    QCOMPARE(c.Label6[10]->text(), QStringLiteral(u"合計"));
    QCOMPARE(c.SSTab1->tabBar()->tabText(0), QStringLiteral(u"ボーリングスコア"));
    QCOMPARE(c.SSTab1->tabBar()->tabText(1), QStringLiteral(u"テーブル"));

    // Menus: "ファイル保存" and "ファイル読込", a separator, then "終了".
    const QList<QAction *> fileEntries = c.file->actions();
    QCOMPARE(fileEntries.size(), 4);
    QCOMPARE(fileEntries[0], c.fsave);
    QCOMPARE(fileEntries[1], c.fload);
    QVERIFY(fileEntries[2]->isSeparator());
    QCOMPARE(fileEntries[3], c.eexit);
    for (QAction *entry : fileEntries)
        QVERIFY(entry->isVisible());
    QCOMPARE(c.fsave->text(), u"ファイル保存"_qs);
    QCOMPARE(c.fload->text(), u"ファイル読込"_qs);
    QCOMPARE(c.listrclk->actions().size(), 3);

    // Exactly one option selected at a time.
    c.Option[3]->click();
    QVERIFY(c.Option[3]->isChecked() && !c.Option[0]->isChecked());
}

void TestMainWindow::keyboardCycleOfTwoBowlers()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.Text3->setFocus();

    const QString game = QStringLiteral(".7.90..08816...7.\r");
    QString expected = headerRow();
    for (const QString &name : {QStringLiteral("Aki"), QStringLiteral("Bo")}) {
        QCOMPARE(focused(), c.Text3);
        c.Text3->selectAll();
        typeKeys(name + QStringLiteral("\r"));
        QCOMPARE(focused(), c.Text2[0]);
        typeKeys(game);
        QCOMPARE(c.Label5->text(), QStringLiteral("170"));
        QCOMPARE(c.Text2[0]->text(), QStringLiteral(u"×"));
        QCOMPARE(c.Text2[14]->text(), QStringLiteral("6"));
        QCOMPARE(focused(), c.Command5);
        press(Qt::Key_Space); // テーブル作成
        QCOMPARE(focused(), c.Command7);
        press(Qt::Key_Space); // テーブル追加
        QCOMPARE(focused(), c.Command3);

        // What the same keys give on a windowless sheet.
        ScoreSheet sheet;
        sheet.Text3 = name;
        sheet.focus = FocusTarget::throwBox(0);
        KeyDriver(sheet).type(game);
        makeRows(sheet);
        QCOMPARE(m_window->currentRows(), sheet.Text1);
        expected += QStringLiteral("\r\n\r\n") + sheet.Text1;

        press(Qt::Key_Space); // クリア
    }
    QCOMPARE(focused(), c.Text3);
    QCOMPARE(c.Text3->text(), QStringLiteral("Bo"));
    QVERIFY(c.Text2[0]->text().isEmpty() && c.Label5->text().isEmpty());
    QVERIFY(m_window->currentRows().isEmpty());
    QCOMPARE(m_window->collectedTable(), expected);
}

void TestMainWindow::keypadDecimalUnderCommaLayout()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.Text2[0]->setFocus();
    press(Qt::Key_Comma, Qt::KeypadModifier);
    QCOMPARE(c.Text2[0]->text(), QStringLiteral(u"×"));
    QCOMPARE(c.Label7[0]->text(), QStringLiteral("10"));
    QCOMPARE(c.Label7[1]->text(), QStringLiteral("0"));
    QCOMPARE(focused(), c.Text2[2]);

    // In the name box the key is typed as ".".
    c.Text3->setFocus();
    press(Qt::Key_Comma, Qt::KeypadModifier);
    QCOMPARE(c.Text3->text(), QStringLiteral("."));
}

void TestMainWindow::lettersAndBackspaceInAThrowBox()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.Text2[3]->setFocus();
    QTest::keyClicks(c.Text2[3], QStringLiteral("a"));
    QCOMPARE(c.Text2[3]->text(), QStringLiteral("a"));
    QCOMPARE(focused(), c.Text2[4]);
    QVERIFY(c.Label7[3]->text().isEmpty());

    c.Text2[3]->setFocus();
    c.Text2[3]->end(false);
    press(Qt::Key_Backspace);
    QVERIFY(c.Text2[3]->text().isEmpty());
    QCOMPARE(focused(), c.Text2[4]);

    // A digit shows in the box that received it while the caret waits in the next.
    c.Text2[6]->setFocus();
    press(Qt::Key_4);
    QCOMPARE(c.Text2[6]->text(), QStringLiteral("4"));
    QCOMPARE(c.Label7[6]->text(), QStringLiteral("4"));
    QCOMPARE(focused(), c.Text2[7]);

    // Arrows keep their meaning and do not move to the next box.
    c.Text2[6]->setFocus();
    press(Qt::Key_Left);
    QCOMPARE(focused(), c.Text2[6]);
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
    c.Command3->click(); // クリア
    QCOMPARE(focused(), c.Text3);
    QApplication::clipboard()->setText(QStringLiteral("9"));

    if (how == QStringLiteral("drop")) {
        // Dropped onto the box while the focus is still in the name box.
        QMimeData text;
        text.setText(QStringLiteral("9"));
        const QPointF at = c.Text2[0]->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(c.Text2[0], &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.Text2[0], &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction); // the source keeps its text
    } else if (how == QStringLiteral("menu")) {
        QMenu *menu = openContextMenu(c.Text2[0]);
        QVERIFY(menu);
        QAction *paste = menuEntry(menu, QStringLiteral("&Paste"));
        QVERIFY(paste && paste->isEnabled());
        clickEntry(menu, paste);
        QTRY_VERIFY(!menu->isVisible());
    } else {
        c.Text2[0]->setFocus();
        if (how == QStringLiteral("Ctrl+V"))
            press(Qt::Key_V, Qt::ControlModifier);
        else
            press(Qt::Key_Insert, Qt::ShiftModifier);
    }
    QCOMPARE(c.Text2[0]->text(), QStringLiteral("9"));
    QCOMPARE(c.Label7[0]->text(), QStringLiteral("9"));
    QCOMPARE(focused(), c.Text2[1]);

    c.Text2[2]->setFocus();
    typeKeys(QStringLiteral("34"));
    c.Command2->click(); // 計算
    QCOMPARE(c.Label4[0]->text(), QStringLiteral("9"));
    QCOMPARE(c.Label4[1]->text(), QStringLiteral("16"));
    QCOMPARE(c.Label5->text(), QStringLiteral("16"));
}

void TestMainWindow::pastedTextTravelsAsTyped_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typed"); // the same keys for a windowless sheet
    QTest::newRow("digit then spare") << 0 << u"9."_qs << u"9."_qs;
    QTest::newRow("strike then a frame") << 2 << u".45"_qs << u".45"_qs;
    QTest::newRow("line break is Enter") << 4 << u"7\r\n2"_qs << u"7\r2"_qs;
    QTest::newRow("mark passes as a character") << 0 << u"×"_qs << u"×"_qs;
    QTest::newRow("tenth frame") << 18 << u"...0"_qs << u"...0"_qs;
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
    c.Text2[slot]->setFocus();
    press(Qt::Key_V, Qt::ControlModifier);

    ScoreSheet expected;
    expected.focus = FocusTarget::throwBox(slot);
    KeyDriver(expected).type(typed);
    QCOMPARE(shownSheet(), expected);
}

void TestMainWindow::undoRedoAndCutLeaveTheBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("afterUndo"); // something to redo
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
    QLineEdit *box = c.Text2[0];
    box->setFocus();
    typeKeys(QStringLiteral("9"));
    QCOMPARE(box->text(), QStringLiteral("9"));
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
        QVERIFY(!entry->isEnabled());
        clickEntry(menu, entry);
        menu->close();
    } else {
        const QKeySequence keys(how);
        QTest::keySequence(box, keys);
    }
    QCOMPARE(box->text(), before);
    QCOMPARE(c.Label7[0]->text(), QStringLiteral("9"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    QCOMPARE(focused(), box);
}

void TestMainWindow::enterInRowsBoxMovesOn()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.Text1->setFocus();
    QTest::keyClicks(c.Text1, QStringLiteral("ab"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(c.Text1->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(focused(), c.Command7);
}

void TestMainWindow::tabFromNameBoxGoesToFirstThrowBox()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.Text3->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(focused(), c.Text2[0]);
    c.Command2->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(focused(), c.Text3);
}

void TestMainWindow::headerAndRebuild()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.SSTab1->setCurrentIndex(1);
    c.Command9->click();
    QCOMPARE(m_window->collectedTable(), headerRow() + QStringLiteral("\r\n") + headerRow());
    c.Command8->click();
    QCOMPARE(m_window->collectedTable(), headerRow());

    // Hand edits in the table stay and later appends go after them.
    c.Text7->moveCursor(QTextCursor::End);
    QTest::keyClicks(c.Text7, QStringLiteral("<!-- note -->"));
    c.Command9->click();
    QCOMPARE(m_window->collectedTable(),
             headerRow() + QStringLiteral("<!-- note -->\r\n") + headerRow());
}

void TestMainWindow::writePageThroughTheButton()
{
    const QString base = m_work.filePath(QStringLiteral("page"));
    QVERIFY(QDir().mkpath(base));
    storeBaseDirectory(base);
    showWindow();
    const MainControls &c = m_window->controls();

    c.Text3->setFocus();
    typeKeys(QStringLiteral(u"Aki\r.7.90..08816...7.\r"));
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    c.Option[2]->click();
    c.Text6->setText(QStringLiteral(u"　"));
    c.Command4->click();

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral(u"作成しました。"));
    QCOMPARE(shown[0].title, QStringLiteral("Pinrolla"));
    QCOMPARE(c.Text6->text(), QStringLiteral(u"ボーリングスコアＨＰ"));

    QFile file(base + QStringLiteral("/index.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("<HTML>\r\n<HEAD>\r\n<TITLE>"));
    QVERIFY(bytes.contains("<BODY bgcolor=\"#FFFF84\">\r\n"));
    QVERIFY(bytes.contains(encodeCp932(m_window->collectedTable() + QStringLiteral("\r\n"))));
    QVERIFY(bytes.contains("<td nowrap align=\"center\">\x81\x7e</td>\r\n"));
    QVERIFY(bytes.endsWith("</BODY>\r\n</HTML>\r\n"));
    QVERIFY(!bytes.contains("\n\n"));
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
}

void TestMainWindow::writePageFailsForMissingDirectory()
{
    const QString missing = m_work.filePath(QStringLiteral("missing"));
    storeBaseDirectory(missing);
    showWindow();
    const MainControls &c = m_window->controls();
    c.Text6->setText(QString());
    c.Command4->click();

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith(QStringLiteral(u"ファイルを作成できませんでした。\r\n") +
                                     missing + QDir::separator() +
                                     QStringLiteral("index.html\r\n")));
    QCOMPARE(c.Text6->text(), QString()); // a failed open changes no field
    QVERIFY(!QFileInfo::exists(missing));
}

void TestMainWindow::emptyFileNameAsksForOne()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.Text4->clear();
    c.Text6->clear();
    c.Command4->click();
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral(u"右下のｈｔｍｌファイル名を入れてください。"));
    QCOMPARE(c.Text6->text(), QString());
}

void TestMainWindow::addressShortcuts()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.Option[1]->click();
    c.Text5->setText(QStringLiteral("typed before"));

    QTest::mouseClick(c.Label16, Qt::LeftButton);
    QCOMPARE(c.Text5->text(), QStringLiteral("typed before")); // a single click does nothing
    QTest::mouseDClick(c.Label16, Qt::LeftButton);
    QCOMPARE(c.Text5->text(), ExampleImageAddress);
    QVERIFY(c.Option[8]->isChecked());
    QVERIFY(!c.Option[1]->isChecked());

    c.Text9->setText(QStringLiteral("http://mine.example/"));
    QTest::mouseClick(c.Label25, Qt::LeftButton);
    QCOMPARE(c.Text9->text(), MakerHomePage);
}

void TestMainWindow::baseDirectoryOpensFileBrowser_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened");
    QTest::newRow("folder") << m_work.path() << m_work.path();
    QTest::newRow("empty opens home") << QString() << QDir::homePath();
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
    QTest::mouseClick(m_window->controls().Label1, Qt::LeftButton);
    QCOMPARE(m_urls.urls, QList<QUrl>{QUrl::fromLocalFile(opened)});
    QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestMainWindow::copyToClipboardUsesCrLf()
{
    showWindow();
    const MainControls &c = m_window->controls();
    c.Text1->setPlainText(QStringLiteral("<tr>\n</tr>"));
    c.Command6->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<tr>\r\n</tr>"));
}

void TestMainWindow::nameReachesEveryOutputUnchanged_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("written");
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
    c.Text3->setText(name);
    QCOMPARE(c.Text3->text(), name);

    ScoreSheet sheet;
    sheet.Text3 = name;
    calculate(sheet);
    makeRows(sheet);
    QVERIFY(sheet.Text1.contains(QStringLiteral("<b>") + name + QStringLiteral("</b>")));

    c.Command2->click(); // 計算
    c.Command5->click(); // テーブル作成
    QCOMPARE(m_window->currentRows(), sheet.Text1);
    c.Command7->click(); // テーブル追加
    QCOMPARE(m_window->collectedTable(), headerRow() + QStringLiteral("\r\n\r\n") + sheet.Text1);
    c.Command6->click(); // ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ
    QCOMPARE(QApplication::clipboard()->text(), sheet.Text1);

    // テーブル作成 again reads the rows box back before it appends.
    c.Command5->click();
    QCOMPARE(m_window->currentRows(), sheet.Text1 + gameRows(sheet));

    c.Command4->click(); // html 作成
    QCOMPARE(MessageBox::takeShown().size(), 1);
    QFile file(base + QStringLiteral("/index.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains(written));
    QVERIFY(bytes.contains(encodeCp932(m_window->collectedTable())));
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

    c.Command1->click();
    c.Command1->click();
    c.about->trigger();
    c.about->trigger();
    QVERIFY(m_window->chooser() && m_window->chooser()->isVisible());
    QVERIFY(m_window->aboutBox() && m_window->aboutBox()->isVisible());
    QCOMPARE(openWindows(), 3);

    m_window->close();
    QTRY_VERIFY(!m_window->chooser());
    QTRY_VERIFY(!m_window->aboutBox());
    QCOMPARE(openWindows(), 0);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
