#include "mainwindow.h"

#include "aboutbox.h"
#include "addresses.h"
#include "chooserwindow.h"
#include "controls.h"
#include "twips.h"
#include "windowservices.h"

#include "documenttext.h"
#include "page/pagewriter.h"
#include "settings/currentdir.h"
#include "settings/dirs.h"
#include "sheet/keycodes.h"
#include "sheet/sheetcommands.h"
#include "sheet/textkeys.h"
#include "sheet/throwentry.h"
#include "table/scorerows.h"
#include "table/tableassembly.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

#include <algorithm>

namespace pinrolla {

namespace {

const QString FileBrowserFailed = QStringLiteral(u"ファイルブラウザを起動できませんでした。");
const QString SaveCaption = QStringLiteral(u"ファイル保存");
const QString LoadCaption = QStringLiteral(u"ファイル読込");

void appendText(QPlainTextEdit *box, const QString &text)
{
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    insertExactText(cursor, text);
}

void replaceText(QPlainTextEdit *box, const QString &text)
{
    box->clear();
    appendText(box, text);
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), m_controls(buildMainForm(*this)),
      m_keeper(WorkKeeper::defaultFolder(), [this] { return currentWork(); })
{
    // Nothing is kept until startKeepingWork(): a window made for a test or a
    // benchmark leaves no recovery file behind.
    m_keeper.setEnabled(false);
    wireEvents();
    startUp();
    watchWork();
}

MainWindow::~MainWindow() = default;

ChooserWindow *MainWindow::chooser() const
{
    return m_chooser;
}

AboutBox *MainWindow::aboutBox() const
{
    return m_about;
}

void MainWindow::wireEvents()
{
    auto &c = m_controls;
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        c.Text2[k]->installEventFilter(this);
        connect(c.Text2[k], &ThrowBox::textOffered, this,
                [this, k](const QString &text) { keyTextIntoThrowBoxes(k, text); });
    }
    c.Text1->installEventFilter(this);
    c.Text3->installEventFilter(this);
    connect(c.Command2, &QPushButton::clicked, this, &MainWindow::calculateClicked);
    connect(c.Command3, &QPushButton::clicked, this, &MainWindow::clearClicked);
    connect(c.Command5, &QPushButton::clicked, this, &MainWindow::makeRowsClicked);
    connect(c.Command7, &QPushButton::clicked, this, &MainWindow::appendGameClicked);
    connect(c.Command6, &QPushButton::clicked, this, &MainWindow::copyGameClicked);
    connect(c.Command8, &QPushButton::clicked, this, &MainWindow::rebuildTableClicked);
    connect(c.Command9, &QPushButton::clicked, this, &MainWindow::addHeaderClicked);
    connect(c.Command4, &QPushButton::clicked, this, &MainWindow::writePageClicked);
    connect(c.Command1, &QPushButton::clicked, this, &MainWindow::chooseDirectoryClicked);
    connect(c.Label1, &ClickableLabel::clicked, this, &MainWindow::baseDirectoryClicked);
    connect(c.Label16, &ClickableLabel::doubleClicked, this,
            &MainWindow::exampleImageDoubleClicked);
    connect(c.Label25, &ClickableLabel::clicked, this, &MainWindow::exampleBackLinkClicked);
    connect(c.fsave, &QAction::triggered, this, &MainWindow::saveWorkClicked);
    connect(c.fload, &QAction::triggered, this, &MainWindow::loadWorkClicked);
    // Ending the program closes this window, which keeps the last changes first.
    connect(c.eexit, &QAction::triggered, this, [] { endProgram(); });
    connect(c.about, &QAction::triggered, this, &MainWindow::showAboutBox);
}

void MainWindow::startUp()
{
    auto &c = m_controls;
    c.Label1->setText(startdir(1, ApplicationName));
    changeDrive(c.Label1->text());
    changeDirectory(c.Label1->text());
    move(px(400), px(400));
    rebuildTableClicked();
    c.SSTab1->setCurrentIndex(0);
    c.Command1->setFocus();
}

QString MainWindow::collectedTable() const
{
    return exactText(*m_controls.Text7->document());
}

QString MainWindow::currentRows() const
{
    return exactText(*m_controls.Text1->document());
}

void MainWindow::readSheet()
{
    const auto &c = m_controls;
    m_sheet.Text3 = c.Text3->text();
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k)
        m_sheet.Text2[k] = c.Text2[k]->text();
    m_sheet.Text1 = currentRows();
    m_rowsAsRead = m_sheet.Text1;

    m_sheet.focus = {};
    const QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return;
    QList<FocusTarget> targets{
        FocusTarget::of(Control::Text3),    FocusTarget::of(Control::Text1),
        FocusTarget::of(Control::Command2), FocusTarget::of(Control::Command3),
        FocusTarget::of(Control::Command5), FocusTarget::of(Control::Command7),
    };
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k)
        targets.append(FocusTarget::throwBox(k));
    for (const FocusTarget &target : targets) {
        if (widgetFor(target) == focused)
            m_sheet.focus = target;
    }
}

void MainWindow::writeSheet()
{
    const auto &c = m_controls;
    const auto update = [](auto *widget, const QString &text) {
        if (widget->text() == text)
            return false;
        widget->setText(text);
        return true;
    };
    // The boxes tell of their own changes; the cells are labels, which tell nobody.
    bool cellsChanged = false;
    update(c.Text3, m_sheet.Text3);
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        update(c.Text2[k], m_sheet.Text2[k]);
        cellsChanged |= update(c.Label7[k], m_sheet.Label7[k]);
    }
    for (int f = 0; f < ScoreSheet::FrameCount; ++f)
        cellsChanged |= update(c.Label4[f], m_sheet.Label4[f]);
    cellsChanged |= update(c.Label5, m_sheet.Label5);
    if (cellsChanged)
        workChanged();

    const QString &shown = m_rowsAsRead;
    if (shown != m_sheet.Text1) {
        if (m_sheet.Text1.startsWith(shown)) {
            appendText(c.Text1, m_sheet.Text1.mid(shown.size()));
        } else {
            replaceText(c.Text1, m_sheet.Text1);
        }
        c.Text1->moveCursor(QTextCursor::End);
    }
}

QWidget *MainWindow::widgetFor(const FocusTarget &target) const
{
    const auto &c = m_controls;
    switch (target.control) {
    case Control::Text3:
        return c.Text3;
    case Control::Text2:
        return c.Text2[target.index];
    case Control::Text1:
        return c.Text1;
    case Control::Command2:
        return c.Command2;
    case Control::Command3:
        return c.Command3;
    case Control::Command5:
        return c.Command5;
    case Control::Command7:
        return c.Command7;
    case Control::Other:
        break;
    }
    return nullptr;
}

void MainWindow::applyFocus()
{
    QWidget *target = widgetFor(m_sheet.focus);
    if (target && !target->hasFocus())
        target->setFocus();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);

    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int code = characterCode(keyEvent->key(), keyEvent->modifiers(), keyEvent->text());
    if (code < 0)
        return false;

    const auto &c = m_controls;
    int passed = code;
    if (const auto box = std::find(c.Text2.begin(), c.Text2.end(), watched); box != c.Text2.end()) {
        passed = throwBoxKeyPress(int(box - c.Text2.begin()), code);
    } else if (watched == c.Text3 || watched == c.Text1) {
        readSheet();
        passed =
            watched == c.Text3 ? nameBoxKeyPress(m_sheet, code) : rowsBoxKeyPress(m_sheet, code);
        writeSheet();
        applyFocus();
    } else {
        return false;
    }

    if (passed == key::None)
        return true;
    if (passed == key::Dot && keyEvent->text() != QStringLiteral(".")) {
        // The keypad's decimal key under a layout that gives another character.
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            line->insert(QStringLiteral("."));
        else if (auto *multi = qobject_cast<QPlainTextEdit *>(watched))
            multi->insertPlainText(QStringLiteral("."));
        return true;
    }
    // The box that received the key takes it as ordinary typing, at its caret.
    return false;
}

int MainWindow::throwBoxKeyPress(int slot, int code)
{
    readSheet();
    m_sheet.focus = FocusTarget::throwBox(slot); // the box that receives the key
    const int passed = throwKeyPress(m_sheet, slot, code);
    writeSheet();
    applyFocus();
    return passed;
}

void MainWindow::keyTextIntoThrowBoxes(int slot, const QString &text)
{
    // Each character goes to the box that has the focus by then, as typing would; once
    // the focus has left the throw boxes, the rest is dropped.
    m_controls.Text2[slot]->setFocus();
    for (const int code : keyCodesOfText(text)) {
        const int passed = throwBoxKeyPress(slot, code);
        if (passed != key::None) {
            const char32_t character = char32_t(passed);
            m_controls.Text2[slot]->insert(QString::fromUcs4(&character, 1));
        }
        if (m_sheet.focus.control != Control::Text2)
            return;
        slot = m_sheet.focus.index;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_chooser)
        m_chooser->close();
    if (m_about)
        m_about->close();
    // The window closes at once, as ever; the last changes are kept first.
    m_keeper.flush();
    event->accept();
}

void MainWindow::calculateClicked()
{
    readSheet();
    calculate(m_sheet);
    writeSheet();
    applyFocus();
}

void MainWindow::clearClicked()
{
    readSheet();
    clearSheet(m_sheet);
    writeSheet();
    applyFocus();
}

void MainWindow::makeRowsClicked()
{
    readSheet();
    makeRows(m_sheet);
    writeSheet();
    applyFocus();
}

void MainWindow::appendGameClicked()
{
    readSheet();
    // Only the new piece goes into the widget, so a long table is never rebuilt.
    CollectedTable piece;
    appendGame(piece, m_sheet);
    appendText(m_controls.Text7, piece.Text7);
    writeSheet();
    applyFocus();
}

void MainWindow::copyGameClicked()
{
    readSheet();
    SystemClipboard clipboard;
    copyGame(m_sheet, clipboard);
}

void MainWindow::rebuildTableClicked()
{
    CollectedTable table;
    saisakusei(table);
    replaceText(m_controls.Text8, table.Text8);
    replaceText(m_controls.Text7, table.Text7);
}

void MainWindow::addHeaderClicked()
{
    CollectedTable piece;
    addtbl(piece);
    appendText(m_controls.Text7, piece.Text7);
}

int MainWindow::selectedOption() const
{
    for (int i = 0; i < 9; ++i) {
        if (m_controls.Option[i]->isChecked())
            return i + 1;
    }
    return 0;
}

void MainWindow::writePageClicked()
{
    auto &c = m_controls;
    PageOptions options;
    options.Label1 = c.Label1->text();
    options.Text4 = c.Text4->text();
    options.Text6 = c.Text6->text();
    options.Text9 = c.Text9->text();
    options.Text5 = c.Text5->text();
    options.Text7 = collectedTable();
    options.selectedOption = selectedOption();

    const PageResult result = writePage(options);
    if (options.Text6 != c.Text6->text())
        c.Text6->setText(options.Text6);
    if (result.outcome == PageResult::Outcome::Written)
        m_keeper.settled();
    MessageBox::inform(this, result.message);
}

void MainWindow::selectOption(int option)
{
    QButtonGroup *group = m_controls.Option[0]->group();
    if (option >= 1 && option <= 9) {
        m_controls.Option[option - 1]->setChecked(true);
        return;
    }
    // An exclusive group never lets go of its last checked button by itself.
    group->setExclusive(false);
    for (QRadioButton *button : m_controls.Option)
        button->setChecked(false);
    group->setExclusive(true);
}

Work MainWindow::currentWork()
{
    const auto &c = m_controls;
    Work work;
    ScoreSheet &sheet = work.sheet;
    sheet.Text3 = c.Text3->text();
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        sheet.Text2[k] = c.Text2[k]->text();
        sheet.Label7[k] = c.Label7[k]->text();
    }
    for (int f = 0; f < ScoreSheet::FrameCount; ++f)
        sheet.Label4[f] = c.Label4[f]->text();
    sheet.Label5 = c.Label5->text();
    sheet.Text1 = currentRows();
    // A thousand games make a long table; keying in the sheet does not touch it.
    if (m_tableChanged) {
        m_tableAsKept = collectedTable();
        m_tableChanged = false;
    }
    work.Text7 = m_tableAsKept;
    work.Text4 = c.Text4->text();
    work.Text5 = c.Text5->text();
    work.Text6 = c.Text6->text();
    work.Text9 = c.Text9->text();
    work.selectedOption = selectedOption();
    return work;
}

void MainWindow::showWork(const Work &work)
{
    const auto &c = m_controls;
    m_showingWork = true;
    // The sheet goes through the record the handlers work on, pin cells and all, so the
    // next handler starts from the work shown.
    m_rowsAsRead = currentRows();
    m_sheet = work.sheet;
    writeSheet();
    replaceText(c.Text7, work.Text7);
    m_tableChanged = true;
    c.Text4->setText(work.Text4);
    c.Text5->setText(work.Text5);
    c.Text6->setText(work.Text6);
    c.Text9->setText(work.Text9);
    selectOption(work.selectedOption);
    m_showingWork = false;
}

void MainWindow::watchWork()
{
    const auto &c = m_controls;
    connect(c.Text7, &QPlainTextEdit::textChanged, this, [this] {
        m_tableChanged = true;
        workChanged();
    });
    connect(c.Text1, &QPlainTextEdit::textChanged, this, &MainWindow::workChanged);
    for (QLineEdit *box : {c.Text3, c.Text4, c.Text5, c.Text6, c.Text9})
        connect(box, &QLineEdit::textChanged, this, &MainWindow::workChanged);
    for (QLineEdit *box : c.Text2)
        connect(box, &QLineEdit::textChanged, this, &MainWindow::workChanged);
    connect(c.Option[0]->group(), &QButtonGroup::idToggled, this, &MainWindow::workChanged);
    connect(&m_keeper, &WorkKeeper::writeFailed, this, &MainWindow::autosaveFailed);
}

void MainWindow::workChanged()
{
    if (!m_showingWork)
        m_keeper.changed();
}

void MainWindow::startKeepingWork(const QString &folder)
{
    m_keeper.setFolder(folder);
    // Another window of the program keeps its own file; a folder that cannot be used
    // is reported by the first write.
    m_keeper.claim();
    if (const std::optional<Work> left = m_keeper.unsettledWork()) {
        if (MessageBox::ask(this, RestoreQuestion, {}, MessageBox::Icon::Question,
                            MessageBox::Answer::Yes) == MessageBox::Answer::Yes) {
            showWork(*left);
            // Still neither saved nor written: it stays on offer until it is.
            m_keeper.changed();
        } else {
            m_keeper.setAside();
        }
    }
    m_keeper.setEnabled(true);
}

void MainWindow::autosaveFailed(const QString &folder, const QString &reason)
{
    MessageBox::inform(this, AutosaveFailedMessage + CrLf + folder + CrLf + reason);
}

void MainWindow::saveWorkClicked()
{
    QString chosen = FileDialog::saveFileName(this, SaveCaption, m_controls.Label1->text(),
                                              WorkFileFilter, WorkFileSuffix);
    if (chosen.isEmpty())
        return;
    chosen = withWorkFileSuffix(chosen);
    const QString path = QDir::toNativeSeparators(chosen);
    WorkFile file;
    file.work = currentWork();
    const FileWriteResult result = saveWorkFile(chosen, file);
    if (!result.ok) {
        MessageBox::inform(this, workFileMessage(WorkNotSavedMessage, path, result.reason));
        return;
    }
    m_keeper.settled();
}

void MainWindow::loadWorkClicked()
{
    if (m_keeper.hasUnsettledChanges() &&
        MessageBox::ask(this, DiscardQuestion, {}, MessageBox::Icon::Warning,
                        MessageBox::Answer::No) != MessageBox::Answer::Yes)
        return;
    const QString chosen =
        FileDialog::openFileName(this, LoadCaption, m_controls.Label1->text(), WorkFileFilter);
    if (chosen.isEmpty())
        return;
    const WorkFile::ReadResult read = WorkFile::load(chosen);
    if (read.status != WorkFile::Status::Read) {
        MessageBox::inform(this, workFileMessage(WorkNotReadMessage,
                                                 QDir::toNativeSeparators(chosen), read.reason));
        return;
    }
    showWork(read.file.work);
    m_keeper.settled();
    m_controls.Text3->setFocus();
}

void MainWindow::chooseDirectoryClicked()
{
    showSingle<ChooserWindow>(m_chooser, [this] {
        return new ChooserWindow([this](const QString &path) { m_controls.Label1->setText(path); },
                                 this);
    });
}

void MainWindow::baseDirectoryClicked()
{
    if (!openFileBrowser(m_controls.Label1->text()))
        MessageBox::inform(this, FileBrowserFailed);
}

void MainWindow::exampleImageDoubleClicked()
{
    m_controls.Text5->setText(ExampleImageAddress);
    m_controls.Option[8]->setChecked(true);
}

void MainWindow::exampleBackLinkClicked()
{
    m_controls.Text9->setText(MakerHomePage);
}

void MainWindow::showAboutBox()
{
    showSingle<AboutBox>(m_about, [this] { return new AboutBox(this); });
}

} // namespace pinrolla
