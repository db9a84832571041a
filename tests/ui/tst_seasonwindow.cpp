// シーズン集計 as a secretary meets it: opened from the main window's menu and driven with
// clicks and keys on its own widgets.

#include "common/filefixtures.h"
#include "common/seasonfixtures.h"
#include "ui/bowlersmodel.h"
#include "ui/controls.h"
#include "ui/eveningsmodel.h"
#include "ui/mainwindow.h"
#include "ui/seasonwindow.h"
#include "ui/standingsmodel.h"
#include "ui/windowservices.h"

#include "page/cp932.h"
#include "season/bowlerkey.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace pinrolla;

namespace {

// The dates in these names order the evenings: added in any order, they are listed by date.
const QString FirstPage = u"2026-04-10.html"_qs;
const QString SecondPage = u"2026-04-17.html"_qs;
// Written from pageWithAnUnreadableTotal, so it gives an evening with no counted games and one
// check.
const QString CheckedPage = u"2026-04-24.html"_qs;

// 170, 90 and 300.
const QString Game170 = u".7.90..08816...7.\r"_qs;
const QString Game90 = u"90909090909090909090\r"_qs;
const QString Game300 = u"............\r"_qs;

// A page written by hand whose only game has a total that does not read.
QByteArray pageWithAnUnreadableTotal()
{
    QString row = u"<tr><td rowspan=\"2\">佐藤</td>"_qs;
    // 21 throw cells, two for each of nine frames and three for the tenth, all holding 9.
    for (int slot = 0; slot < 21; ++slot)
        row += u"<td>9</td>"_qs;
    // The total cell holds text that is not a number; this alone makes the evening show 0 games
    // and 確認 1 件.
    row += u"<td rowspan=\"2\">abc</td></tr>\r\n<tr>"_qs;
    for (int frame = 0; frame < 10; ++frame)
        row += u"<td>9</td>"_qs;
    row += u"</tr>\r\n"_qs;
    // The title 第3回 becomes the evening's 見出し; the page is encoded as CP932.
    return encodeCp932(u"<html><head><title>第3回</title></head><body><table>\r\n"_qs + row +
                       u"</table></body></html>\r\n"_qs);
}

// Reads the display text through the model, which is what the user sees in that cell.
QString cell(const QTableView *view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// The row of `view` whose `column` shows `text`, or -1.
int rowShowing(const QTableView *view, int column, const QString &text)
{
    // Linear scan; the first match wins, and -1 when none matches, which later helpers turn into a
    // readable failure.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (cell(view, row, column) == text)
            return row;
    }
    return -1;
}

void clickCell(QTableView *view, int row, int column, Qt::KeyboardModifiers modifiers = {})
{
    // scrollTo comes before visualRect, because an index scrolled out of view has no on-screen
    // rectangle to click.
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      view->visualRect(index).center());
}

// Characters as an input method commits them: Japanese text has no keys of its own.
void typeText(QWidget *target, const QString &text)
{
    // Each character is sent as a key with Qt::Key_unknown carrying the text; line edits insert
    // the text of such events.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A check box is clicked on its box, whatever width the layout gives it.
void clickCheckBox(QCheckBox *box)
{
    // x = 8 lands on the indicator at the box's left edge; the widget's middle can be empty
    // stretch that does not toggle it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Types a number over a spin box's value, as a user who clicked into it would.
void typeNumber(QSpinBox *box, int value)
{
    QTest::mouseClick(box, Qt::LeftButton);
    // Ctrl+A selects the old value, so the typed digits replace it instead of being appended.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
}

// Every message box shown, text first line by line.
QStringList onlyMessageLines()
{
    // takeShown also empties the record, so the next call sees only new boxes.
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    // Anything but one box returns a single line such as "2 boxes", so a failing comparison shows
    // the count.
    if (shown.size() != 1)
        return {u"%1 boxes"_qs.arg(shown.size())};
    return shown[0].text.split(u"\r\n"_qs);
}

bool activate(QWidget *window)
{
    window->show();
    // raise as well as activate, since the season window and the main window compete for the
    // front.
    window->raise();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace

// Every test starts from init's fresh league folder and main window; cleanup drops any season
// window unsaved.
class TestSeasonWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void menuOpensOneWindowWithoutBlocking();
    void newSeasonTakesTheMainWindowsPageOptions();
    void addedPagesShowEveningsStandingsAndChecks();
    void pagesAlreadyInTheSeasonAreRefused();
    void editingDateAndLabel();
    void removingEvenings();
    void handicapChangesTheStandings_data();
    void handicapChangesTheStandings();
    void minimumGamesLeavesBowlersUnranked();
    void enteringAverageIsEditable();
    void mergeAndSplit();
    void standingsSortByEveryColumn();
    void writtenPageIsOffered();
    void writeSeasonPages_data();
    void writeSeasonPages();
    void csvOfTheStandings();
    void saveAndOpen();
    void openingARefusedFileChangesNothing();
    void closingWithUnsavedChanges_data();
    void closingWithUnsavedChanges();
    void mainWindowClosesTheSeasonWindowFirst_data();
    void mainWindowClosesTheSeasonWindowFirst();
    void exitAsksOnceAndKeepsTheWindows();
    void progressShowsOnlyWhenReadingTakesLong();
    void stoppedReadingIsFinishedLater();
    void tabReachesEveryControl();

private:
    SeasonWindow &openFromMenu();
    // The default adds the two evenings that hold games, leaving CheckedPage out.
    SeasonWindow &openWithPages(const QStringList &pages = {FirstPage, SecondPage});
    QString league(const QString &name = {}) const
    {
        // With no name, the league folder itself; otherwise a file inside it.
        return name.isEmpty() ? m_folder.filePath(u"league"_qs)
                              : m_folder.filePath(u"league/"_qs + name);
    }
    // The standings row of a bowler, by the name shown.
    int standingsRow(const QString &name) const;
    // The cell of `column` in a bowler's standings row, or a text naming the missing bowler.
    QString standing(const QString &name, int column) const;

    // Points the configuration location, set in initTestCase, away from the user's own.
    QTemporaryDir m_config;
    // Wiped and refilled by init before each test function.
    QTemporaryDir m_folder;
    // Made afresh in init and destroyed in cleanup, so no state crosses test functions.
    std::unique_ptr<MainWindow> m_main;
};

void TestSeasonWindow::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Set before any window exists, so every setting read or written during the run lands in the
    // temporary directory.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestSeasonWindow::init()
{
    QVERIFY(m_folder.isValid());
    // removeRecursively deletes the temporary directory itself; mkpath on the league path
    // recreates it with its parent.
    QDir(m_folder.path()).removeRecursively();
    QVERIFY(QDir().mkpath(league()));
    QVERIFY(fixtures::writeFile(
        league(FirstPage), fixtures::eveningPage(u"第1回 月例会"_qs, {{u"山田 太郎"_qs, Game170},
                                                                      {u"鈴木 一郎"_qs, Game90}})));
    QVERIFY(fixtures::writeFile(
        league(SecondPage),
        fixtures::eveningPage(
            u"第2回 月例会"_qs,
            {{u"山田 太郎"_qs, Game90}, {u"鈴木 一郎"_qs, Game300}, {u"山田　太朗"_qs, Game170}})));
    QVERIFY(fixtures::writeFile(league(CheckedPage), pageWithAnUnreadableTotal()));
    // Boxes and dialogs then take answers queued with setNextAnswer and setNextFileName(s), and
    // what they showed is read back with takeShown.
    MessageBox::setScripted(true);
    FileDialog::setScripted(true);

    m_main = std::make_unique<MainWindow>();
    // The season window takes its folder from the session; the label is set to match what the main
    // window would show.
    m_main->session().setBaseDirectory(league());
    m_main->controls().baseDirectoryLabel->setText(league());
    QVERIFY(activate(m_main.get()));
}

void TestSeasonWindow::cleanup()
{
    // Whatever a test left unsaved is dropped without a question.
    if (m_main && m_main->seasonWindow()) {
        // Answers the unsaved-changes question with いいえ, so deleting the window discards the
        // season without saving.
        MessageBox::setNextAnswer(MessageBox::Answer::No);
        delete m_main->seasonWindow();
    }
    // The main window goes after its season window has been dropped.
    m_main.reset();
    MessageBox::setScripted(false);
    FileDialog::setScripted(false);
}

SeasonWindow &TestSeasonWindow::openFromMenu()
{
    const MainControls &c = m_main->controls();
    QMenuBar *bar = m_main->menuBar();
    // Clicks the centre of the シーズン entry on the menu bar as a mouse user would, rather than
    // triggering the action directly.
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(c.seasonMenu->menuAction()).center());
    if (!QTest::qWaitFor([&c] { return c.seasonMenu->isVisible(); }))
        qWarning("the シーズン menu did not open");
    QTest::mouseClick(c.seasonMenu, Qt::LeftButton, {},
                      c.seasonMenu->actionGeometry(c.seasonAction).center());
    // A missing window is fatal because the caller gets a reference to it; the two earlier waits
    // only warn.
    if (!QTest::qWaitFor([this] { return m_main->seasonWindow(); }))
        qFatal("シーズン集計 did not open");
    SeasonWindow *window = m_main->seasonWindow();
    if (!activate(window))
        qWarning("シーズン集計 did not become active");
    return *window;
}

SeasonWindow &TestSeasonWindow::openWithPages(const QStringList &pages)
{
    SeasonWindow &window = openFromMenu();
    QStringList paths;
    for (const QString &page : pages)
        paths << league(page);
    // Queued paths answer the add-pages file dialog.
    FileDialog::setNextFileNames(paths);
    click(window.controls().addPagesButton);
    // Clears the dialog record, so each test's takeShown counts only its own dialogs.
    FileDialog::takeShown();
    return window;
}

int TestSeasonWindow::standingsRow(const QString &name) const
{
    // Finds the row by name because the standings are ordered by average, not by the order bowlers
    // were read.
    return rowShowing(m_main->seasonWindow()->controls().standingsView, StandingsModel::NameColumn,
                      name);
}

QString TestSeasonWindow::standing(const QString &name, int column) const
{
    const int row = standingsRow(name);
    // A text naming the bowler, so a failing QCOMPARE says whose row is missing rather than
    // comparing an empty cell.
    if (row < 0)
        return u"(no row of %1)"_qs.arg(name);
    return cell(m_main->seasonWindow()->controls().standingsView, row, column);
}

void TestSeasonWindow::menuOpensOneWindowWithoutBlocking()
{
    // The menu bar: ファイル, シーズン, ソフト情報.
    const QList<QAction *> entries = m_main->menuBar()->actions();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0]->text(), u"ファイル"_qs);
    QCOMPARE(entries[1]->text(), u"シーズン"_qs);
    QCOMPARE(entries[2]->text(), u"ソフト情報"_qs);
    QCOMPARE(m_main->controls().seasonAction->text(), u"シーズン集計…"_qs);

    SeasonWindow &window = openFromMenu();
    // "[*]" is Qt's placeholder that shows only while isWindowModified is true.
    QCOMPARE(window.windowTitle(), u"シーズン集計[*]"_qs);
    QVERIFY(!window.isWindowModified());
    QVERIFY(!window.isModal());
    // No modal widget at all, so the main window keeps taking input.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // Again: the same window, no second one.
    SeasonWindow *first = &window;
    openFromMenu();
    QCOMPARE(m_main->seasonWindow(), first);
    int shown = 0;
    // Counts visible season windows among all top-level widgets, which would catch a second one
    // the main window had lost track of.
    for (const QWidget *widget : QApplication::topLevelWidgets())
        shown += qobject_cast<const SeasonWindow *>(widget) && widget->isVisible() ? 1 : 0;
    QCOMPARE(shown, 1);

    // The main window still takes keys while it is open.
    QVERIFY(activate(m_main.get()));
    m_main->controls().titleBox->setFocus();
    // Typing reaches the main window's title box while the season window is open.
    QTest::keyClicks(m_main->controls().titleBox, u"X"_qs);
    QVERIFY(m_main->controls().titleBox->text().endsWith(u"X"_qs));

    // Closed, it is made afresh next time.
    window.close();
    // QTRY_VERIFY lets events run until the main window's pointer clears.
    QTRY_VERIFY(!m_main->seasonWindow());
    openFromMenu();
    QVERIFY(m_main->seasonWindow());
}

void TestSeasonWindow::newSeasonTakesTheMainWindowsPageOptions()
{
    const MainControls &main = m_main->controls();
    // backgroundOptions is indexed by the enum value minus one.
    main.backgroundOptions[int(Background::Green) - 1]->click();
    main.backLinkBox->setText(u"http://bowl.example/"_qs);
    SeasonWindow &window = openFromMenu();
    QCOMPARE(window.season().file().background, Background::Green);
    QCOMPARE(window.season().file().backLink, u"http://bowl.example/"_qs);
    QCOMPARE(window.season().folder(), QDir(league()).absolutePath());
    QCOMPARE(window.controls().folderLabel->text(), QDir::toNativeSeparators(league()));

    // 新規 takes them as they are at that moment, in the base directory of that moment.
    main.backgroundOptions[int(Background::Image) - 1]->click();
    main.backgroundImageBox->setText(u"http://bowl.example/back.gif"_qs);
    const QString other = m_folder.filePath(u"other"_qs);
    QVERIFY(QDir().mkpath(other));
    // The base directory and options are changed after the window was made, to show 新規 reads them
    // again at that moment.
    m_main->session().setBaseDirectory(other);
    click(window.controls().newButton);
    // No evenings were added, so 新規 asks nothing before starting over.
    QVERIFY(MessageBox::takeShown().isEmpty()); // nothing to lose
    QCOMPARE(window.season().file().background, Background::Image);
    QCOMPARE(window.season().file().backgroundImage, u"http://bowl.example/back.gif"_qs);
    QCOMPARE(window.season().folder(), QDir(other).absolutePath());
}

void TestSeasonWindow::addedPagesShowEveningsStandingsAndChecks()
{
    SeasonWindow &window = openFromMenu();
    const SeasonControls &c = window.controls();
    // Chosen in any order, the pages come in date order.
    FileDialog::setNextFileNames({league(CheckedPage), league(SecondPage), league(FirstPage)});
    click(c.addPagesButton);
    const QList<FileDialog::Shown> dialogs = FileDialog::takeShown();
    QCOMPARE(dialogs.size(), 1);
    // One dialog that takes several files and opens rather than saves.
    QVERIFY(dialogs[0].multiple && !dialogs[0].save);
    QCOMPARE(dialogs[0].folder, league());
    QCOMPARE(dialogs[0].filter, u"html ファイル (*.html *.htm)"_qs);
    QVERIFY(MessageBox::takeShown().isEmpty());
    QVERIFY(window.isWindowModified());

    const QTableView *evenings = c.eveningsView;
    // Three evenings; CheckedPage counts 0 games and shows its check in 状態.
    QCOMPARE(evenings->model()->rowCount(), 3);
    const QStringList headings{u"日付"_qs, u"見出し"_qs, u"ページ"_qs, u"ゲーム数"_qs, u"状態"_qs};
    for (int column = 0; column < headings.size(); ++column)
        QCOMPARE(evenings->model()->headerData(column, Qt::Horizontal).toString(),
                 headings[column]);
    const QList<QStringList> rows{
        {u"2026/04/10"_qs, u"第1回 月例会"_qs, FirstPage, u"2"_qs, u"読込済"_qs},
        {u"2026/04/17"_qs, u"第2回 月例会"_qs, SecondPage, u"3"_qs, u"読込済"_qs},
        {u"2026/04/24"_qs, u"第3回"_qs, CheckedPage, u"0"_qs, u"確認 1 件"_qs},
    };
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < headings.size(); ++column)
            QCOMPARE(cell(evenings, row, column), rows[row][column]);
    }

    // Three bowlers: 鈴木 390 in 2, 山田　太朗 170 in 1, 山田 太郎 260 in 2.
    const QTableView *standings = c.standingsView;
    QCOMPARE(standings->model()->rowCount(), 3);
    QCOMPARE(standings->model()
                 ->headerData(StandingsModel::HandicapTotalColumn, Qt::Horizontal)
                 .toString(),
             u"HDCP込みトータル"_qs);
    const QList<QStringList> expected{
        {u"1"_qs, u"鈴木 一郎"_qs, u"2"_qs, u"390"_qs, u"195"_qs, u"300"_qs},
        {u"2"_qs, u"山田　太朗"_qs, u"1"_qs, u"170"_qs, u"170"_qs, u"170"_qs},
        {u"3"_qs, u"山田 太郎"_qs, u"2"_qs, u"260"_qs, u"130"_qs, u"170"_qs},
    };
    const QList<int> columns{StandingsModel::RankColumn,    StandingsModel::NameColumn,
                             StandingsModel::GamesColumn,   StandingsModel::PinsColumn,
                             StandingsModel::AverageColumn, StandingsModel::HighGameColumn};
    for (int row = 0; row < expected.size(); ++row) {
        for (int i = 0; i < columns.size(); ++i)
            QCOMPARE(cell(standings, row, columns[i]), expected[row][i]);
    }
    // Highest series, 300, in one game, since 鈴木 bowled one game an evening.
    QCOMPARE(cell(standings, 0, StandingsModel::HighSeriesColumn), u"300（1G）"_qs);
    // The perfect game: 12 strikes in 12 chances, no spare chance.
    QCOMPARE(cell(standings, 0, StandingsModel::StrikesColumn), u"12"_qs);
    QCOMPARE(cell(standings, 0, StandingsModel::StrikeRunColumn), u"12"_qs);
    QCOMPARE(cell(standings, 0, StandingsModel::CleanGamesColumn), u"1"_qs);

    const QTableView *bowlers = c.bowlersView;
    QCOMPARE(bowlers->model()->rowCount(), 3);
    // Not in standings order: 山田 太郎 is first here though third in the standings.
    QCOMPARE(cell(bowlers, 0, BowlersModel::NameColumn), u"山田 太郎"_qs);
    QCOMPARE(cell(bowlers, 0, BowlersModel::AverageColumn), u"130"_qs);
    QCOMPARE(cell(bowlers, 2, BowlersModel::NameColumn), u"山田　太朗"_qs);

    QCOMPARE(c.checksList->topLevelItemCount(), 1);
    const QTreeWidgetItem *check = c.checksList->topLevelItem(0);
    QCOMPARE(check->text(0), CheckedPage);
    QCOMPARE(check->text(1), u"1"_qs);
    // The check text begins with the shared UncountedTotalCheck wording; what follows is not
    // compared.
    QVERIFY(check->text(2).startsWith(UncountedTotalCheck));
    // 5 games is 2 + 3 + 0 across the three evenings.
    QCOMPARE(c.summaryLabel->text(), u"開催日 3 回　5 ゲーム　3 人　確認 1 件"_qs);
}

void TestSeasonWindow::pagesAlreadyInTheSeasonAreRefused()
{
    // Starts with FirstPage and SecondPage, so of the two chosen next only FirstPage is already
    // present.
    SeasonWindow &window = openWithPages();
    FileDialog::setNextFileNames({league(FirstPage), league(CheckedPage)});
    click(window.controls().addPagesButton);
    const QStringList lines = onlyMessageLines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], u"追加できなかったページがあります。"_qs);
    // The refused page's line begins with its native path and a colon, then a reason not compared
    // here.
    QVERIFY(lines[1].startsWith(QDir::toNativeSeparators(league(FirstPage)) + u": "_qs));
    // Two evenings plus the accepted CheckedPage make 3.
    QCOMPARE(window.controls().eveningsView->model()->rowCount(), 3);

    // Cancelled, nothing changes.
    click(window.controls().addPagesButton);
    // Two dialogs: the one before, whose record was not taken, and this cancelled one.
    QCOMPARE(FileDialog::takeShown().size(), 2);
    QVERIFY(MessageBox::takeShown().isEmpty());
    QCOMPARE(window.controls().eveningsView->model()->rowCount(), 3);
}

void TestSeasonWindow::editingDateAndLabel()
{
    SeasonWindow &window = openWithPages();
    const SeasonControls &c = window.controls();
    QTableView *evenings = c.eveningsView;
    // With the handicap on, 鈴木 gets 88 on the second evening from his 90 on the first.
    clickCheckBox(c.handicapBox);
    QCOMPARE(standing(u"鈴木 一郎"_qs, StandingsModel::HandicapTotalColumn), u"478"_qs);

    // The second evening moved before the first: now the 300 comes first, so 鈴木's 90
    // evening gets (200 − 300) → 0, and 山田 太郎's 170 evening (200 − 90) × 80% = 88.
    clickCell(evenings, 1, EveningsModel::DateColumn);
    // F2 opens the editor, which takes focus and is found through QApplication::focusWidget.
    QTest::keyClick(evenings, Qt::Key_F2);
    auto *dateEditor = qobject_cast<QDateEdit *>(QApplication::focusWidget());
    QVERIFY(dateEditor);
    QTest::keyClicks(dateEditor, u"20260403"_qs);
    QTest::keyClick(dateEditor, Qt::Key_Return);
    // QTRY_COMPARE because the edited date reaches the table after the editor commits.
    QTRY_COMPARE(cell(evenings, 1, EveningsModel::DateColumn), u"2026/04/03"_qs);
    QCOMPARE(window.season().evening(1).date, QDate(2026, 4, 3));
    QCOMPARE(standing(u"鈴木 一郎"_qs, StandingsModel::HandicapTotalColumn), u"390"_qs);
    // 鈴木 is 300 + 90 = 390 with no handicap; 山田 太郎 is 90 + 170 + 88 = 348.
    QCOMPARE(standing(u"山田 太郎"_qs, StandingsModel::HandicapTotalColumn), u"348"_qs);

    // 見出し typed over; emptied, the page's own title shows again.
    clickCell(evenings, 0, EveningsModel::LabelColumn);
    QTest::keyClick(evenings, Qt::Key_F2);
    auto *labelEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(labelEditor);
    // selectAll so the typed title replaces the old one instead of joining it.
    labelEditor->selectAll();
    typeText(labelEditor, u"春の大会"_qs);
    QTest::keyClick(labelEditor, Qt::Key_Return);
    QTRY_COMPARE(cell(evenings, 0, EveningsModel::LabelColumn), u"春の大会"_qs);
    QCOMPARE(window.season().evening(0).label, u"春の大会"_qs);

    clickCell(evenings, 0, EveningsModel::LabelColumn);
    QTest::keyClick(evenings, Qt::Key_F2);
    labelEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(labelEditor);
    labelEditor->selectAll();
    QTest::keyClick(labelEditor, Qt::Key_Delete);
    QTest::keyClick(labelEditor, Qt::Key_Return);
    // An empty 見出し is stored as empty, and the table falls back to the page's own title.
    QTRY_COMPARE(cell(evenings, 0, EveningsModel::LabelColumn), u"第1回 月例会"_qs);
    QVERIFY(window.season().evening(0).label.isEmpty());

    // ページ, ゲーム数 and 状態 are not edited.
    clickCell(evenings, 0, EveningsModel::PageColumn);
    QTest::keyClick(evenings, Qt::Key_F2);
    // Focus stays on the table, so no editor opened for ページ.
    QCOMPARE(QApplication::focusWidget(), evenings);
}

void TestSeasonWindow::removingEvenings()
{
    SeasonWindow &window = openWithPages({FirstPage, SecondPage, CheckedPage});
    const SeasonControls &c = window.controls();
    // Disabled until an evening is selected.
    QVERIFY(!c.removeEveningButton->isEnabled());

    clickCell(c.eveningsView, 0, EveningsModel::PageColumn);
    QVERIFY(c.removeEveningButton->isEnabled());
    click(c.removeEveningButton);
    QCOMPARE(c.eveningsView->model()->rowCount(), 2);
    QCOMPARE(cell(c.eveningsView, 0, EveningsModel::PageColumn), SecondPage);
    // With the first evening gone, 山田 太郎 has only his second-evening game.
    QCOMPARE(standing(u"山田 太郎"_qs, StandingsModel::GamesColumn), u"1"_qs);

    // The Delete key in the table removes the evening now selected there.
    QCOMPARE(cell(c.eveningsView, c.eveningsView->currentIndex().row(), EveningsModel::PageColumn),
             SecondPage);
    c.eveningsView->setFocus();
    QTest::keyClick(c.eveningsView, Qt::Key_Delete);
    QCOMPARE(c.eveningsView->model()->rowCount(), 1);
    QCOMPARE(cell(c.eveningsView, 0, EveningsModel::PageColumn), CheckedPage);
    // The remaining evening counted no games, so the standings are empty while its check stays.
    QCOMPARE(c.standingsView->model()->rowCount(), 0);
    QCOMPARE(c.checksList->topLevelItemCount(), 1);
}

void TestSeasonWindow::handicapChangesTheStandings_data()
{
    QTest::addColumn<int>("basis");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("cap");
    // 山田 太郎 (130), 鈴木 一郎 (195), 山田　太朗 (170).
    QTest::addColumn<QList<int>>("next");
    // On the second evening 山田 太郎 and 鈴木 bowl with their first evening's 170 and 90.
    QTest::addColumn<QList<int>>("totals");

    // Next handicap from the average, e.g. (200 − 130) × 80% = 56 and (200 − 195) × 80% = 4; 鈴木's
    // total is 390 + (200 − 90) × 80% = 478.
    QTest::newRow("200 80%") << 200 << 80 << 0 << QList<int>{56, 4, 24}
                             << QList<int>{284, 478, 170};
    // (220 − 195) × 90% = 22.5 shows as 22; 山田 太郎's total is 260 + (220 − 170) × 90% = 305.
    QTest::newRow("220 90%") << 220 << 90 << 0 << QList<int>{81, 22, 45}
                             << QList<int>{305, 507, 170};
    // The cap cuts 56 to 30 and 鈴木's second-evening 88 to 30, giving 390 + 30 = 420.
    QTest::newRow("capped at 30") << 200 << 80 << 30 << QList<int>{30, 4, 24}
                                  << QList<int>{284, 420, 170};
    // A basis below every average gives no handicap, so the totals are the plain pins.
    QTest::newRow("basis 100") << 100 << 100 << 0 << QList<int>{0, 0, 0}
                               << QList<int>{260, 400, 170};
    // 0% gives no handicap whatever the basis.
    QTest::newRow("no percent") << 250 << 0 << 0 << QList<int>{0, 0, 0}
                                << QList<int>{260, 390, 170};
}

void TestSeasonWindow::handicapChangesTheStandings()
{
    QFETCH(int, basis);
    QFETCH(int, percent);
    QFETCH(int, cap);
    QFETCH(QList<int>, next);
    QFETCH(QList<int>, totals);

    SeasonWindow &window = openWithPages();
    const SeasonControls &c = window.controls();
    const QStringList names{u"山田 太郎"_qs, u"鈴木 一郎"_qs, u"山田　太朗"_qs};
    QTableView *standings = c.standingsView;

    // Off: the handicap's columns are hidden and its boxes wait.
    for (int column = 0; column < StandingsModel::ColumnCount; ++column)
        QCOMPARE(standings->isColumnHidden(column), StandingsModel::isHandicapColumn(column));
    QVERIFY(!c.basisBox->isEnabled());

    clickCheckBox(c.handicapBox);
    QVERIFY(window.season().file().handicap.enabled);
    QVERIFY(c.basisBox->isEnabled() && c.percentBox->isEnabled() && c.capBox->isEnabled());
    QVERIFY(!standings->isColumnHidden(StandingsModel::NextHandicapColumn));
    QVERIFY(!standings->isColumnHidden(StandingsModel::HandicapTotalColumn));
    // A cap of 0 shows as なし.
    QCOMPARE(c.capBox->text(), u"なし"_qs);

    // Each figure changes as the number is typed, before the box is left.
    typeNumber(c.basisBox, basis);
    typeNumber(c.percentBox, percent);
    typeNumber(c.capBox, cap);
    const HandicapRule rule = window.season().file().handicap;
    QCOMPARE(rule.basis, basis);
    QCOMPARE(rule.percent, percent);
    QCOMPARE(rule.cap, cap);
    // The standings are checked right after typing, before focus leaves the last box.
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(standing(names[i], StandingsModel::NextHandicapColumn), QString::number(next[i]));
        QCOMPARE(standing(names[i], StandingsModel::HandicapTotalColumn),
                 QString::number(totals[i]));
    }

    // Off again: the columns go, the figures stay in the file for next time.
    clickCheckBox(c.handicapBox);
    QVERIFY(standings->isColumnHidden(StandingsModel::HandicapTotalColumn));
    QVERIFY(!c.basisBox->isEnabled());
    // The rule's figures survive switching the handicap off.
    QCOMPARE(window.season().file().handicap.basis, basis);
}

void TestSeasonWindow::minimumGamesLeavesBowlersUnranked()
{
    SeasonWindow &window = openWithPages();
    const SeasonControls &c = window.controls();
    typeNumber(c.minimumGamesBox, 2);
    QCOMPARE(window.season().file().minimumGames, 2);
    QCOMPARE(cell(c.standingsView, 0, StandingsModel::NameColumn), u"鈴木 一郎"_qs);
    QCOMPARE(cell(c.standingsView, 1, StandingsModel::NameColumn), u"山田 太郎"_qs);
    QCOMPARE(cell(c.standingsView, 1, StandingsModel::RankColumn), u"2"_qs);
    QCOMPARE(cell(c.standingsView, 2, StandingsModel::NameColumn), u"山田　太朗"_qs);
    // The unranked bowler stays listed below the ranked ones, with "-" as his rank.
    QCOMPARE(cell(c.standingsView, 2, StandingsModel::RankColumn), u"-"_qs);
}

void TestSeasonWindow::enteringAverageIsEditable()
{
    SeasonWindow &window = openWithPages();
    const SeasonControls &c = window.controls();
    clickCheckBox(c.handicapBox);
    // 山田　太朗 bowled only on the second evening: with no average before it, no handicap.
    const QString taro = u"山田　太朗"_qs;
    QCOMPARE(standing(taro, StandingsModel::HandicapTotalColumn), u"170"_qs);

    QTableView *bowlers = c.bowlersView;
    const int row = rowShowing(bowlers, BowlersModel::NameColumn, taro);
    QVERIFY(row >= 0);
    clickCell(bowlers, row, BowlersModel::EnteringAverageColumn);
    // The first key opens the editor holding "1"; the next two digits make 150.
    QTest::keyClick(bowlers, Qt::Key_1); // typing starts the editor
    QTest::keyClicks(QApplication::focusWidget(), u"50"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(cell(bowlers, row, BowlersModel::EnteringAverageColumn), u"150"_qs);
    // (200 − 150) × 80% = 40 on his one game.
    QCOMPARE(standing(taro, StandingsModel::HandicapTotalColumn), u"210"_qs);
    QCOMPARE(window.season().file().enteringAverages.value(taro), 150);

    // Beyond 300 the editor takes no more digits: "3" and "0" stay, "1" is refused.
    clickCell(bowlers, row, BowlersModel::EnteringAverageColumn);
    QTest::keyClick(bowlers, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, u"301"_qs);
    QCOMPARE(editor->text(), u"30"_qs);
    // Escape drops the edit, so the stored 150 stays.
    QTest::keyClick(editor, Qt::Key_Escape);

    // Emptied, it is gone.
    clickCell(bowlers, row, BowlersModel::EnteringAverageColumn);
    QTest::keyClick(bowlers, Qt::Key_F2);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    // An emptied entry is removed from enteringAverages, and his total goes back to the plain 170.
    QTRY_COMPARE(cell(bowlers, row, BowlersModel::EnteringAverageColumn), QString());
    QVERIFY(window.season().file().enteringAverages.isEmpty());
    QCOMPARE(standing(taro, StandingsModel::HandicapTotalColumn), u"170"_qs);
}

void TestSeasonWindow::mergeAndSplit()
{
    SeasonWindow &window = openWithPages();
    const SeasonControls &c = window.controls();
    QTableView *bowlers = c.bowlersView;
    QVERIFY(!c.mergeButton->isEnabled());
    QVERIFY(!c.splitButton->isEnabled());

    const int taro = rowShowing(bowlers, BowlersModel::NameColumn, u"山田 太郎"_qs);
    const int taro2 = rowShowing(bowlers, BowlersModel::NameColumn, u"山田　太朗"_qs);
    clickCell(bowlers, taro, BowlersModel::NameColumn);
    // One selected bowler is not enough to merge.
    QVERIFY(!c.mergeButton->isEnabled());
    // Ctrl adds the second bowler to the selection.
    clickCell(bowlers, taro2, BowlersModel::NameColumn, Qt::ControlModifier);
    QVERIFY(c.mergeButton->isEnabled());
    QVERIFY(!c.splitButton->isEnabled());

    click(c.mergeButton);
    // Stored as one group of spellings.
    QCOMPARE(window.season().file().sameBowler,
             QList<QStringList>({{u"山田 太郎"_qs, u"山田　太朗"_qs}}));
    QCOMPARE(bowlers->model()->rowCount(), 2);
    QCOMPARE(c.standingsView->model()->rowCount(), 2);
    // The name shown is the latest evening's later entry; the games are all three.
    const int merged = rowShowing(bowlers, BowlersModel::NameColumn, u"山田　太朗"_qs);
    QVERIFY(merged >= 0);
    QCOMPARE(cell(bowlers, merged, BowlersModel::GamesColumn), u"3"_qs);
    QCOMPARE(cell(bowlers, merged, BowlersModel::SpellingsColumn), u"山田 太郎、山田　太朗"_qs);
    // All three games, (170 + 90 + 170) / 3 = 143.3, shown as 143.
    QCOMPARE(standing(u"山田　太朗"_qs, StandingsModel::AverageColumn), u"143"_qs);
    // The merged bowler stays selected, ready to be split again.
    QCOMPARE(bowlers->selectionModel()->selectedRows().size(), 1);
    QVERIFY(c.splitButton->isEnabled());
    QVERIFY(!c.mergeButton->isEnabled());

    click(c.splitButton);
    QVERIFY(window.season().file().sameBowler.isEmpty());
    QCOMPARE(bowlers->model()->rowCount(), 3);
    // Split, 山田 太郎's average is his own 260 / 2 again.
    QCOMPARE(standing(u"山田 太郎"_qs, StandingsModel::AverageColumn), u"130"_qs);
    // Merging and splitting back still leaves the season modified.
    QVERIFY(window.isWindowModified());
}

void TestSeasonWindow::standingsSortByEveryColumn()
{
    SeasonWindow &window = openWithPages();
    QTableView *standings = window.controls().standingsView;
    QHeaderView *header = standings->horizontalHeader();
    // Clicks the middle of the heading, measured in the header viewport's coordinates.
    const auto clickHeading = [&](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    };
    const auto names = [&] {
        QStringList shown;
        for (int row = 0; row < standings->model()->rowCount(); ++row)
            shown << cell(standings, row, StandingsModel::NameColumn);
        return shown;
    };
    const QStringList byAverage{u"鈴木 一郎"_qs, u"山田　太朗"_qs, u"山田 太郎"_qs};
    QCOMPARE(names(), byAverage);

    // ゲーム数 ascending: 太朗's one game first.
    standings->scrollTo(standings->model()->index(0, StandingsModel::GamesColumn));
    clickHeading(StandingsModel::GamesColumn);
    QCOMPARE(header->sortIndicatorSection(), int(StandingsModel::GamesColumn));
    QCOMPARE(names().value(0), u"山田　太朗"_qs);
    // トータルピン both ways: 170, 260, 390.
    standings->scrollTo(standings->model()->index(0, StandingsModel::PinsColumn));
    clickHeading(StandingsModel::PinsColumn);
    // The first click sorts ascending and the second reverses it.
    QCOMPARE(names(), QStringList({u"山田　太朗"_qs, u"山田 太郎"_qs, u"鈴木 一郎"_qs}));
    clickHeading(StandingsModel::PinsColumn);
    QCOMPARE(names(), QStringList({u"鈴木 一郎"_qs, u"山田 太郎"_qs, u"山田　太朗"_qs}));
    // 順位 again.
    standings->scrollTo(standings->model()->index(0, StandingsModel::RankColumn));
    clickHeading(StandingsModel::RankColumn);
    // The first click on 順位 may give either order, so a second click is made when it is not
    // ascending.
    if (header->sortIndicatorOrder() != Qt::AscendingOrder)
        clickHeading(StandingsModel::RankColumn);
    QCOMPARE(names(), byAverage);
}

void TestSeasonWindow::writtenPageIsOffered()
{
    // Nothing written in this run yet.
    SeasonWindow &window = openFromMenu();
    const SeasonControls &c = window.controls();
    QVERIFY(!c.addWrittenPageButton->isEnabled());

    // html 作成 in the main window, with the season window open.
    Session &session = m_main->session();
    // The game is entered through the session rather than the widgets; only the page writing goes
    // through a click.
    session.setBowler(u"高橋"_qs);
    session.setFocus(FocusTarget::throwBox(0));
    session.type(Game170);
    session.makeRows();
    session.appendGame();
    const MainControls &main = m_main->controls();
    main.fileNameBox->setText(u"today.html"_qs);
    click(main.writePageButton);
    QCOMPARE(onlyMessageLines(), QStringList{u"作成しました。"_qs});
    // Writing the page enables the button in the already open season window.
    QVERIFY(c.addWrittenPageButton->isEnabled());

    QVERIFY(activate(&window));
    click(c.addWrittenPageButton);
    QCOMPARE(window.season().eveningCount(), 1);
    QCOMPARE(window.season().evening(0).page, u"today.html"_qs);
    // A page added this way is dated today.
    QCOMPARE(window.season().evening(0).date, QDate::currentDate());
    QCOMPARE(standing(u"高橋"_qs, StandingsModel::PinsColumn), u"170"_qs);
    // Once in the season, it is not offered again.
    QVERIFY(!c.addWrittenPageButton->isEnabled());

    // A window opened later is offered the page too.
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    window.close();
    QTRY_VERIFY(!m_main->seasonWindow());
    // The written page is still offered after the window is made again.
    QVERIFY(openFromMenu().controls().addWrittenPageButton->isEnabled());
}

void TestSeasonWindow::writeSeasonPages_data()
{
    QTest::addColumn<bool>("blocked");
    QTest::newRow("written") << false;
    // A folder where the season page would go.
    QTest::newRow("season page blocked") << true;
}

void TestSeasonWindow::writeSeasonPages()
{
    QFETCH(bool, blocked);
    SeasonWindow &window = openWithPages();
    const QString seasonPage = league(u"season.html"_qs);
    if (blocked)
        QVERIFY(QDir().mkpath(seasonPage + u"/inside"_qs));

    click(window.controls().writePagesButton);
    const QStringList lines = onlyMessageLines();
    QCOMPARE(lines.size(), 3);
    if (!blocked) {
        QCOMPARE(lines[0], u"シーズンのページを作成しました。"_qs);
        QCOMPARE(lines[1], QDir::toNativeSeparators(QDir(league()).absolutePath()));
        QCOMPARE(lines[2], u"4 ページ"_qs); // three bowlers and the season
        QVERIFY(QFileInfo(seasonPage).isFile());
        // bowlerPageName numbers the bowler pages 1 to 3 here.
        for (int number = 1; number <= 3; ++number)
            QVERIFY(QFileInfo::exists(league(bowlerPageName(number))));
    } else {
        QCOMPARE(lines[0], u"シーズンのページを作成できませんでした。"_qs);
        QCOMPARE(lines[1],
                 QDir::toNativeSeparators(QDir(league()).absoluteFilePath(u"season.html"_qs)));
        QVERIFY(!lines[2].isEmpty());
        // Still a folder: the failed write did not replace it.
        QVERIFY(QFileInfo(seasonPage).isDir());
    }
}

void TestSeasonWindow::csvOfTheStandings()
{
    SeasonWindow &window = openWithPages();
    const QString path = league(u"成績.csv"_qs);
    FileDialog::setNextFileName(path);
    click(window.controls().csvButton);
    const QList<FileDialog::Shown> dialogs = FileDialog::takeShown();
    QCOMPARE(dialogs.size(), 1);
    QVERIFY(dialogs[0].save);
    // The suggested name is season.csv in the season's folder.
    QCOMPARE(dialogs[0].folder, QDir(league()).absoluteFilePath(u"season.csv"_qs));
    QCOMPARE(dialogs[0].filter, u"CSV ファイル (*.csv)"_qs);
    QCOMPARE(onlyMessageLines(),
             QStringList({u"CSV ファイルを作成しました。"_qs, QDir::toNativeSeparators(path)}));
    const QByteArray csv = fixtures::fileBytes(path);
    // The three bytes of the UTF-8 byte order mark open the file, and mid(3) skips them.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList records = QString::fromUtf8(csv.mid(3)).split(u"\r\n"_qs);
    // Splitting after the final CRLF leaves one empty string: 1 heading + 3 bowlers + 1 = 5.
    QCOMPARE(records.size(), 5); // heading, three bowlers, the last line break
    QVERIFY(records[0].startsWith(u"順位,名前,ゲーム数"_qs));
    // The first record matches 鈴木's standings row: rank, name, games, pins, average and high game.
    QVERIFY(records[1].startsWith(u"1,鈴木 一郎,2,390,195,300,300,"_qs));

    // Cancelled: nothing written, nothing said.
    click(window.controls().csvButton);
    QCOMPARE(FileDialog::takeShown().size(), 1);
    QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestSeasonWindow::saveAndOpen()
{
    SeasonWindow &window = openWithPages();
    const SeasonControls &c = window.controls();
    // The click puts focus in the title box, so the typed characters reach it.
    QTest::mouseClick(c.titleBox, Qt::LeftButton);
    typeText(c.titleBox, u"2026年度"_qs);
    clickCheckBox(c.handicapBox);
    QCOMPARE(window.season().file().title, u"2026年度"_qs);

    // 保存 of a season never saved asks for a name; the suffix is added.
    FileDialog::setNextFileName(league(u"2026"_qs));
    click(c.saveButton);
    QList<FileDialog::Shown> dialogs = FileDialog::takeShown();
    QCOMPARE(dialogs.size(), 1);
    QVERIFY(dialogs[0].save);
    QCOMPARE(dialogs[0].filter, u"Pinrolla シーズンファイル (*.pinrolla-season)"_qs);
    // The name given had no suffix; the saved file has .pinrolla-season added.
    const QString path = league(u"2026.pinrolla-season"_qs);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!window.isWindowModified());
    QCOMPARE(c.fileLabel->text(), u"シーズンファイル: "_qs +
                                      QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));

    // Then 保存 writes to it without asking.
    typeText(c.titleBox, u" シーズン"_qs);
    QVERIFY(window.isWindowModified());
    click(c.saveButton);
    QVERIFY(FileDialog::takeShown().isEmpty());
    QVERIFY(!window.isWindowModified());
    // Read back from the file to see that the second save wrote it.
    QCOMPARE(SeasonFile::load(path).file.title, u"2026年度 シーズン"_qs);

    // 名前を付けて保存 always asks.
    const QString copy = league(u"copy.pinrolla-season"_qs);
    FileDialog::setNextFileName(copy);
    click(c.saveAsButton);
    QCOMPARE(FileDialog::takeShown().size(), 1);
    QVERIFY(QFileInfo::exists(copy));

    // 開く in a fresh window: evenings read, rules and title shown.
    window.close();
    QTRY_VERIFY(!m_main->seasonWindow());
    SeasonWindow &opened = openFromMenu();
    FileDialog::setNextFileName(path);
    click(opened.controls().openButton);
    dialogs = FileDialog::takeShown();
    QCOMPARE(dialogs.size(), 1);
    // Opening lists all files as well, unlike saving.
    QCOMPARE(dialogs[0].filter,
             u"Pinrolla シーズンファイル (*.pinrolla-season);;すべてのファイル (*)"_qs);
    const SeasonControls &o = opened.controls();
    QCOMPARE(o.titleBox->text(), u"2026年度 シーズン"_qs);
    QVERIFY(o.handicapBox->isChecked());
    QCOMPARE(o.eveningsView->model()->rowCount(), 2);
    // The opened season reads its evenings again, so 状態 is 読込済.
    QCOMPARE(cell(o.eveningsView, 1, EveningsModel::StateColumn), u"読込済"_qs);
    // The saved handicap rule is back: 390 + 88 = 478.
    QCOMPARE(standing(u"鈴木 一郎"_qs, StandingsModel::HandicapTotalColumn), u"478"_qs);
    QVERIFY(!opened.isWindowModified());
}

void TestSeasonWindow::openingARefusedFileChangesNothing()
{
    SeasonWindow &window = openWithPages();
    const QString path = league(u"bad.pinrolla-season"_qs);
    // Has the format and version fields but nothing else, and is refused.
    QVERIFY(fixtures::writeFile(path, "{\"format\": \"Pinrolla season\", \"version\": 1}"));
    // Unsaved changes: asked first; いいえ lets the file be opened.
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    FileDialog::setNextFileName(path);
    click(window.controls().openButton);
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    // The save question, then the read error.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, u"シーズンの変更が保存されていません。保存しますか？"_qs);
    const QStringList lines = shown[1].text.split(u"\r\n"_qs);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], u"シーズンファイルを読み込めませんでした。"_qs);
    QCOMPARE(lines[1], QDir::toNativeSeparators(path));
    QVERIFY(!lines[2].isEmpty());
    QCOMPARE(window.season().eveningCount(), 2);
    // Refused, the season keeps its evenings and its unsaved state.
    QVERIFY(window.isWindowModified());
}

void TestSeasonWindow::closingWithUnsavedChanges_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QList<MessageBox::Answer>>("answers");
    QTest::addColumn<QString>("saveAs"); // the name the save dialog is given
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");

    using A = MessageBox::Answer;
    QTest::newRow("nothing changed") << false << QList<A>{} << QString() << true << false;
    // Saved as league/season, which gets the suffix and is checked as season.pinrolla-season.
    QTest::newRow("はい, saved") << true << QList<A>{A::Yes} << u"season"_qs << true << true;
    // はい with an empty file name: the save dialog is cancelled, so the close is abandoned.
    QTest::newRow("はい, save dialog cancelled")
        << true << QList<A>{A::Yes} << QString() << false << false;
    QTest::newRow("いいえ") << true << QList<A>{A::No} << QString() << true << false;
    QTest::newRow("キャンセル") << true << QList<A>{A::Cancel} << QString() << false << false;
}

void TestSeasonWindow::closingWithUnsavedChanges()
{
    QFETCH(bool, changed);
    QFETCH(QList<MessageBox::Answer>, answers);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(bool, saved);

    // Adding pages marks the season modified; a window only opened is not.
    SeasonWindow &window = changed ? openWithPages() : openFromMenu();
    for (const MessageBox::Answer answer : answers)
        MessageBox::setNextAnswer(answer);
    // An empty name stands for a cancelled save dialog.
    FileDialog::setNextFileName(saveAs.isEmpty() ? QString() : league(saveAs));

    window.close();
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), changed ? 1 : 0);
    if (changed) {
        QCOMPARE(shown[0].text, u"シーズンの変更が保存されていません。保存しますか？"_qs);
        // The question offers キャンセル as well as はい and いいえ.
        QVERIFY(shown[0].question && shown[0].cancellable);
    }
    if (closes)
        QTRY_VERIFY(!m_main->seasonWindow());
    else
        QVERIFY(m_main->seasonWindow() && m_main->seasonWindow()->isVisible());
    QCOMPARE(QFileInfo::exists(league(u"season.pinrolla-season"_qs)), saved);
}

void TestSeasonWindow::mainWindowClosesTheSeasonWindowFirst_data()
{
    QTest::addColumn<MessageBox::Answer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("いいえ") << MessageBox::Answer::No << true;
    QTest::newRow("キャンセル") << MessageBox::Answer::Cancel << false;
}

void TestSeasonWindow::mainWindowClosesTheSeasonWindowFirst()
{
    QFETCH(MessageBox::Answer, answer);
    QFETCH(bool, closes);
    openWithPages();
    MessageBox::setNextAnswer(answer);
    // QWidget::close returns whether the main window closed; a キャンセル on the season window's
    // question keeps both.
    QCOMPARE(m_main->close(), closes);
    // Asked once, for the season window.
    QCOMPARE(MessageBox::takeShown().size(), 1);
    QCOMPARE(m_main->isVisible(), !closes);
    if (closes)
        QTRY_VERIFY(!m_main->seasonWindow());
    else
        QVERIFY(m_main->seasonWindow()->isVisible());
}

// 終了 closes every window, then ends the program's event loop; a キャンセル keeps both
// windows open and the program running, and is asked once.
void TestSeasonWindow::exitAsksOnceAndKeepsTheWindows()
{
    openWithPages();
    MessageBox::setNextAnswer(MessageBox::Answer::Cancel);
    bool running = false;
    // Triggered from inside the event loop, as a menu choice would be.
    QTimer::singleShot(0, this, [this] { m_main->controls().exitAction->trigger(); });
    // Fires only if the loop is still running 300 ms later; if 終了 had ended the loop, exec would
    // return first and running would stay false.
    QTimer::singleShot(300, this, [&running] {
        running = true;
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    QVERIFY(running);
    QCOMPARE(MessageBox::takeShown().size(), 1);
    QVERIFY(m_main->isVisible());
    QVERIFY(m_main->seasonWindow() && m_main->seasonWindow()->isVisible());
}

// Watches for the progress dialog; can stop the reading the first time it shows.
class ProgressWatcher : public QObject
{
public:
    // When true, the dialog is cancelled as soon as it shows.
    bool stop = false;
    int shown = 0;
    QString label;
    int maximum = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QProgressDialog *>(watched)) {
                // Counts Show events, so a dialog shown twice counts twice.
                ++shown;
                label = dialog->labelText();
                maximum = dialog->maximum();
                if (stop)
                    dialog->cancel(); // キャンセル at once
            }
        }
        // Returns false, so the Show event still reaches the dialog.
        return false;
    }
};

void TestSeasonWindow::progressShowsOnlyWhenReadingTakesLong()
{
    ProgressWatcher watcher;
    // Installed on the application, so it sees dialogs created after this point.
    qApp->installEventFilter(&watcher);
    SeasonWindow &window = openFromMenu();
    // Three small pages take far less than half a second.
    FileDialog::setNextFileNames({league(FirstPage), league(SecondPage), league(CheckedPage)});
    click(window.controls().addPagesButton);
    // Under the default delay the dialog never appeared.
    QCOMPARE(watcher.shown, 0);

    // With no delay the dialog shows at once, with the number of pages to read.
    window.setProgressDelay(0);
    QStringList more;
    for (int week = 1; week <= 4; ++week) {
        // New dated names, 2026-05-01 to 2026-05-04, for copies of the second page.
        const QString name = u"2026-05-0%1.html"_qs.arg(week);
        QVERIFY(QFile::copy(league(SecondPage), league(name)));
        more << league(name);
    }
    FileDialog::setNextFileNames(more);
    click(window.controls().addPagesButton);
    qApp->removeEventFilter(&watcher);
    QCOMPARE(watcher.shown, 1);
    QCOMPARE(watcher.label, u"ページを読み込んでいます…"_qs);
    // The maximum is this batch's 4 pages, not the season's 7.
    QCOMPARE(watcher.maximum, 4);
    // 3 earlier evenings + 4 new = 7, all read.
    QCOMPARE(window.season().eveningCount(), 7);
    for (int evening = 0; evening < 7; ++evening)
        QCOMPARE(window.season().eveningState(evening).status, EveningState::Status::Read);
}

void TestSeasonWindow::stoppedReadingIsFinishedLater()
{
    ProgressWatcher watcher;
    watcher.stop = true;
    SeasonWindow &window = openFromMenu();
    // Delay 0 so the dialog shows, and the watcher cancels it before any page is read.
    window.setProgressDelay(0);
    qApp->installEventFilter(&watcher);
    FileDialog::setNextFileNames({league(FirstPage), league(SecondPage), league(CheckedPage)});
    click(window.controls().addPagesButton);
    qApp->removeEventFilter(&watcher);
    QCOMPARE(watcher.shown, 1);

    // Stopped before the first page: the evenings are there, unread, and coming back to
    // the window does not start reading again.
    const QTableView *evenings = window.controls().eveningsView;
    QCOMPARE(evenings->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(cell(evenings, row, EveningsModel::StateColumn), u"未読"_qs);
    QCOMPARE(window.controls().standingsView->model()->rowCount(), 0);
    QVERIFY(activate(m_main.get()));
    QVERIFY(activate(&window));
    // Switching to the main window and back did not start reading.
    QCOMPARE(cell(evenings, 2, EveningsModel::StateColumn), u"未読"_qs);
    window.setProgressDelay(500);

    // Writing the pages reads them first.
    click(window.controls().writePagesButton);
    QCOMPARE(onlyMessageLines().value(0), u"シーズンのページを作成しました。"_qs);
    // Writing read the pages, so the third evening now shows its check.
    QCOMPARE(cell(evenings, 2, EveningsModel::StateColumn), u"確認 1 件"_qs);

    // A page written again while the window is in the back is read when it comes back.
    QVERIFY(activate(m_main.get()));
    // Rewritten with a third bowler while the main window is in front.
    QVERIFY(fixtures::writeFile(
        league(FirstPage), fixtures::eveningPage(u"第1回 月例会"_qs, {{u"山田 太郎"_qs, Game300},
                                                                      {u"鈴木 一郎"_qs, Game90},
                                                                      {u"高橋"_qs, Game90}})));
    QVERIFY(activate(&window));
    // Coming back to the season window reads the changed page again; QTRY_COMPARE waits for that.
    QTRY_COMPARE(cell(evenings, 0, EveningsModel::GamesColumn), u"3"_qs);
    QCOMPARE(standing(u"山田 太郎"_qs, StandingsModel::HighGameColumn), u"300"_qs);
}

void TestSeasonWindow::tabReachesEveryControl()
{
    SeasonWindow &window = openWithPages();
    const SeasonControls &c = window.controls();
    // Every control enabled: the handicap on, an evening selected, a merged bowler and
    // another selected, a page written in this run.
    clickCheckBox(c.handicapBox);
    clickCell(c.eveningsView, 0, EveningsModel::PageColumn);
    QTableView *bowlers = c.bowlersView;
    clickCell(bowlers, rowShowing(bowlers, BowlersModel::NameColumn, u"山田 太郎"_qs),
              BowlersModel::NameColumn);
    clickCell(bowlers, rowShowing(bowlers, BowlersModel::NameColumn, u"山田　太朗"_qs),
              BowlersModel::NameColumn, Qt::ControlModifier);
    // The merged row is left selected; the Ctrl-click below adds 鈴木, so both merge and split are
    // enabled.
    click(c.mergeButton);
    clickCell(bowlers, rowShowing(bowlers, BowlersModel::NameColumn, u"鈴木 一郎"_qs),
              BowlersModel::NameColumn, Qt::ControlModifier);
    // Enables the button that adds the page written in this run.
    window.setWrittenPage(league(CheckedPage));

    const QList<QWidget *> controls{
        c.newButton,
        c.openButton,
        c.saveButton,
        c.saveAsButton,
        c.titleBox,
        c.eveningsView,
        c.addPagesButton,
        c.addWrittenPageButton,
        c.removeEveningButton,
        c.minimumGamesBox,
        c.handicapBox,
        c.basisBox,
        c.percentBox,
        c.capBox,
        c.bowlersView,
        c.mergeButton,
        c.splitButton,
        c.standingsView,
        c.checksList,
        c.csvButton,
        c.writePagesButton,
    };
    for (QWidget *control : controls)
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));

    c.newButton->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), c.newButton);
    QList<QWidget *> reached{c.newButton};
    // One Tab per control: 21 Tabs starting on 新規 pass every other control and come back to it.
    for (int step = 0; step < controls.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        QVERIFY(now);
        // A spin box's own line edit stands for the box.
        while (now && !controls.contains(now))
            now = now->parentWidget();
        QVERIFY(now);
        reached << now;
    }
    // 新規 at the start plus one entry per Tab: 22 in all.
    QCOMPARE(reached.size(), controls.size() + 1);
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(reached[i]->objectName(), controls[i]->objectName());
    // Round the window and back to the start.
    QCOMPARE(reached.last(), c.newButton);
}

// Builds the QApplication and runs the test functions.
QTEST_MAIN(TestSeasonWindow)
#include "tst_seasonwindow.moc"
