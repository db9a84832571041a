/*
 * Connects the form's widgets to a Session in both directions: edits, key presses, focus moves and
 * clicks go to the session, and the session's change signals come back to refresh only the widgets
 * that differ. The constructor fixes the order: page fields are read into the session, then the
 * bindings, commands and start-up state are set up, and last the WorkKeeper is connected to the
 * session's workChanged and workSettled signals. The keeper stays disabled until startKeepingWork.
 * An event filter sends typed characters through the session's key handler before the boxes see
 * them, and the secondary windows are held by guarded pointers.
 */
#include "mainwindow.h"

#include "aboutbox.h"
#include "addresses.h"
#include "chooserwindow.h"
#include "controls.h"
#include "documenttext.h"
#include "seasonwindow.h"
#include "texts.h"
#include "twips.h"
#include "windowservices.h"

#include "page/pagewriter.h"
#include "settings/currentdir.h"
#include "settings/dirs.h"
#include "sheet/keycodes.h"
#include "sheet/textkeys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

#include <algorithm>

namespace pinrolla {

namespace {

// QLineEdit::setText resets the caret and the undo history, so skipping an unchanged value leaves
// the user's caret in place while the session echoes back what was just typed.
void setTextIfChanged(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

// Same check for labels, so a cell whose value did not change is not set again.
void setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// True when any UTF-16 unit is in the Unicode control category (Cc), such as a tab, line feed or
// carriage return; an empty view gives false.
bool hasControlCharacter(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

// Members are built in declaration order (m_controls, m_session, then m_keeper), so the form
// exists before anything reads it, and the session exists before the keeper's callback can ask it
// for the work.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), m_controls(buildMainForm(*this)),
      m_keeper(WorkKeeper::defaultFolder(), [this] { return m_session.work(); })
{
    // Nothing is kept until startKeepingWork(): a window made for a test or a
    // benchmark leaves no recovery file behind.
    m_keeper.setEnabled(false);
    // Done before bindSession, so any pageSettingsChanged this emits reaches no slot yet and the
    // session simply takes the form's initial page fields.
    m_session.setPageSettings(pageSettingsShown());
    bindSession();
    bindEdits();
    wireCommands();
    // Runs after the bindings, so the base directory and the rebuilt table it sets in the session
    // are shown through the signals just connected.
    startUp();
    // Connected only after startUp, so whatever start-up emits is not passed to the keeper.
    connect(&m_session, &Session::workChanged, &m_keeper, &WorkKeeper::changed);
    connect(&m_session, &Session::workSettled, &m_keeper, &WorkKeeper::settled);
    connect(&m_keeper, &WorkKeeper::writeFailed, this, &MainWindow::autosaveFailed);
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

SeasonWindow *MainWindow::seasonWindow() const
{
    return m_seasonWindow;
}

// Session-to-widget direction, plus the two multi-line boxes, which report each of their edits to
// the session as a splice.
void MainWindow::bindSession()
{
    const auto &c = m_controls;
    connect(&m_session, &Session::sheetChanged, this, &MainWindow::showSheetChange);
    connect(&m_session, &Session::gameRowsChanged, this, [this](const TextChange &change) {
        // After the rows are shown, the caret goes to the end, where the newest rows are.
        showTextChange(m_controls.rowsBox, m_session.sheet().gameRows, change);
        m_controls.rowsBox->moveCursor(QTextCursor::End);
    });
    connect(&m_session, &Session::tableChanged, this, [this](const TextChange &change) {
        showTextChange(m_controls.tableBox, m_session.table(), change);
    });
    connect(&m_session, &Session::headerWorkChanged, this,
            [this] { m_controls.headerWorkBox->showText(m_session.headerWork()); });
    connect(&m_session, &Session::pageSettingsChanged, this, &MainWindow::showPageSettings);
    connect(&m_session, &Session::focusMoved, this, &MainWindow::showFocus);

    // Each edit in the box reaches the session as a position, a count of removed characters and
    // the inserted text; typing "X" at position 5 gives (5, 0, "X"), and deleting two characters
    // there gives (5, 2, "").
    c.rowsBox->followEdits(&m_session.sheet().gameRows,
                           [this](qsizetype at, qsizetype removed, const QString &inserted) {
                               m_session.editGameRows(at, removed, inserted);
                           });
    c.tableBox->followEdits(&m_session.table(),
                            [this](qsizetype at, qsizetype removed, const QString &inserted) {
                                m_session.editTable(at, removed, inserted);
                            });
    connect(c.rowsBox, &TextBox::longTextOffered, &m_session, &Session::replaceInGameRows);
    connect(c.tableBox, &TextBox::longTextOffered, &m_session, &Session::replaceInTable);
}

void MainWindow::bindEdits()
{
    const auto &c = m_controls;
    // k is captured by value, so each throw box's signals name its own slot; the filter lets
    // eventFilter see its key presses before the box does.
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        c.throwBoxes[k]->installEventFilter(this);
        connect(c.throwBoxes[k], &QLineEdit::textChanged, this,
                [this, k](const QString &text) { m_session.setThrow(k, text); });
        connect(c.throwBoxes[k], &ThrowBox::textOffered, this,
                [this, k](const QString &text) { keyTextIntoThrowBoxes(k, text); });
    }
    // These boxes get the same filter; the key routing in eventFilter acts only for the throw,
    // name and rows boxes.
    for (QWidget *box :
         std::initializer_list<QWidget *>{c.nameBox, c.rowsBox, c.tableBox, c.titleBox,
                                          c.fileNameBox, c.backLinkBox, c.backgroundImageBox})
        box->installEventFilter(this);
    connect(c.nameBox, &QLineEdit::textChanged, &m_session, &Session::setBowler);

    // m_showingPage is true while showPageSettings writes the session's values into the fields;
    // each setText fires textChanged, and without the guard each one would push a half-updated
    // PageSettings back, such as the new file name with the old title.
    const auto pageEdited = [this] {
        if (!m_showingPage)
            m_session.setPageSettings(pageSettingsShown());
    };
    for (QLineEdit *box : {c.fileNameBox, c.titleBox, c.backLinkBox, c.backgroundImageBox})
        connect(box, &QLineEdit::textChanged, this, pageEdited);
    // idToggled fires for the button that goes off and for the one that comes on, so pageEdited
    // can run twice per switch; the last run reads the final choice.
    connect(c.backgroundOptions[0]->group(), &QButtonGroup::idToggled, this, pageEdited);

    // Only focus moves into this window are recorded; a widget that targetOf does not list is
    // passed on as an empty target.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == this)
            m_session.setFocus(targetOf(now));
    });
}

void MainWindow::wireCommands()
{
    const auto &c = m_controls;
    connect(c.calculateButton, &QPushButton::clicked, &m_session, &Session::calculate);
    connect(c.clearButton, &QPushButton::clicked, &m_session, &Session::clear);
    connect(c.makeRowsButton, &QPushButton::clicked, &m_session, &Session::makeRows);
    connect(c.appendButton, &QPushButton::clicked, &m_session, &Session::appendGame);
    connect(c.copyButton, &QPushButton::clicked, this, &MainWindow::copyGameClicked);
    connect(c.rebuildButton, &QPushButton::clicked, &m_session, &Session::rebuildTable);
    connect(c.addHeaderButton, &QPushButton::clicked, &m_session, &Session::addHeader);
    connect(c.writePageButton, &QPushButton::clicked, this, &MainWindow::writePageClicked);
    connect(c.chooseDirectoryButton, &QPushButton::clicked, this,
            &MainWindow::chooseDirectoryClicked);
    connect(c.baseDirectoryLabel, &ClickableLabel::clicked, this,
            &MainWindow::baseDirectoryClicked);
    connect(c.exampleImageLabel, &ClickableLabel::doubleClicked, this,
            &MainWindow::exampleImageDoubleClicked);
    // The new back link reaches the session through textChanged and pageEdited, like typing would.
    connect(c.exampleBackLinkLabel, &ClickableLabel::clicked, this,
            [this] { m_controls.backLinkBox->setText(MakerHomePage); });
    connect(c.saveWorkAction, &QAction::triggered, this, &MainWindow::saveWorkClicked);
    connect(c.openWorkAction, &QAction::triggered, this, &MainWindow::openWorkClicked);
    // Ending the program closes this window, which keeps the last changes first.
    connect(c.exitAction, &QAction::triggered, this, [] { endProgram(); });
    connect(c.aboutAction, &QAction::triggered, this, &MainWindow::showAboutBox);
    connect(c.seasonAction, &QAction::triggered, this, &MainWindow::showSeasonWindow);
}

void MainWindow::startUp()
{
    auto &c = m_controls;
    // The base directory is shown on the label and handed to the session before the table is
    // rebuilt.
    const QString baseDirectory = readBaseDirectory(ApplicationName);
    c.baseDirectoryLabel->setText(baseDirectory);
    m_session.setBaseDirectory(baseDirectory);
    changeDrive(baseDirectory);
    changeDirectory(baseDirectory);
    move(px(400), px(400));
    m_session.rebuildTable();
    // Opens on the first tab, with the focus on the choose-directory button.
    c.tabs->setCurrentIndex(0);
    c.chooseDirectoryButton->setFocus();
}

// Each flag in SheetChange marks one field the session changed; only those cells are refreshed,
// and setTextIfChanged then skips any that already match.
void MainWindow::showSheetChange(const SheetChange &change)
{
    const auto &c = m_controls;
    const ScoreSheet &sheet = m_session.sheet();
    if (change.bowler)
        setTextIfChanged(c.nameBox, sheet.bowler);
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        if (change.throws[k])
            setTextIfChanged(c.throwBoxes[k], sheet.throws[k]);
        if (change.pins[k])
            setTextIfChanged(c.pinCells[k], sheet.pins[k]);
    }
    for (int f = 0; f < ScoreSheet::FrameCount; ++f) {
        if (change.frameScores[f])
            setTextIfChanged(c.frameCells[f], sheet.frameScores[f]);
    }
    if (change.total)
        setTextIfChanged(c.totalCell, sheet.total);
}

void MainWindow::showTextChange(TextBox *box, const QString &text, const TextChange &change)
{
    // The session already holds the text: the box only has to show it.
    if (change.appended)
        box->showAppended(change.text, text);
    else
        box->showText(change.text);
}

// Writes the session's page settings into the fields, with m_showingPage set so the resulting
// textChanged and idToggled signals are not sent back.
void MainWindow::showPageSettings()
{
    const auto &c = m_controls;
    const PageSettings &settings = m_session.pageSettings();
    m_showingPage = true;
    setTextIfChanged(c.fileNameBox, settings.fileName);
    setTextIfChanged(c.titleBox, settings.title);
    setTextIfChanged(c.backLinkBox, settings.backLink);
    setTextIfChanged(c.backgroundImageBox, settings.backgroundImage);
    const int choice = int(settings.background);
    // Background values 1 to BackgroundChoices map to option index value - 1, so 2 checks
    // backgroundOptions[1]; any other value, 0 included, leaves all options unchecked.
    if (choice >= 1 && choice <= BackgroundChoices) {
        c.backgroundOptions[choice - 1]->setChecked(true);
    } else {
        // An exclusive group never lets go of its last checked button by itself.
        QButtonGroup *group = c.backgroundOptions[0]->group();
        group->setExclusive(false);
        for (QRadioButton *button : c.backgroundOptions)
            button->setChecked(false);
        // Exclusivity is restored so that the user's later clicks again uncheck the other options.
        group->setExclusive(true);
    }
    m_showingPage = false;
}

// The focus moves only when it is not already there, so the focusChanged echo from bindEdits does
// not start a loop; a null widget (Other, or a throw index out of range) is ignored.
void MainWindow::showFocus(const FocusTarget &target)
{
    QWidget *widget = widgetFor(target);
    if (widget && !widget->hasFocus())
        widget->setFocus();
}

// Reads the form into a fresh PageSettings; checkedId is -1 when no option is checked, and
// backgroundOfChoice receives it as it is.
PageSettings MainWindow::pageSettingsShown() const
{
    const auto &c = m_controls;
    PageSettings settings;
    settings.fileName = c.fileNameBox->text();
    settings.title = c.titleBox->text();
    settings.backLink = c.backLinkBox->text();
    settings.backgroundImage = c.backgroundImageBox->text();
    settings.background = backgroundOfChoice(c.backgroundOptions[0]->group()->checkedId());
    return settings;
}

// Throw boxes map by their position in the array, so the third box gives throwBox(2); the six
// listed controls map to their Control values, and any other widget gets a default-built target.
FocusTarget MainWindow::targetOf(const QObject *widget) const
{
    const auto &c = m_controls;
    if (const auto box = std::find(c.throwBoxes.begin(), c.throwBoxes.end(), widget);
        box != c.throwBoxes.end())
        return FocusTarget::throwBox(int(box - c.throwBoxes.begin()));
    const std::pair<const QObject *, Control> others[] = {
        {c.nameBox, Control::NameBox},
        {c.rowsBox, Control::RowsBox},
        {c.calculateButton, Control::CalculateButton},
        {c.clearButton, Control::ClearButton},
        {c.makeRowsButton, Control::MakeRowsButton},
        {c.appendButton, Control::AppendButton},
    };
    for (const auto &[control, target] : others) {
        if (control == widget)
            return FocusTarget::of(target);
    }
    return {};
}

// Inverse of targetOf; an out-of-range throw index or Other gives nullptr, which the callers
// ignore.
QWidget *MainWindow::widgetFor(const FocusTarget &target) const
{
    const auto &c = m_controls;
    switch (target.control) {
    case Control::NameBox:
        return c.nameBox;
    case Control::ThrowBox:
        return target.index >= 0 && target.index < ScoreSheet::ThrowCount
                   ? c.throwBoxes[target.index]
                   : nullptr;
    case Control::RowsBox:
        return c.rowsBox;
    case Control::CalculateButton:
        return c.calculateButton;
    case Control::ClearButton:
        return c.clearButton;
    case Control::MakeRowsButton:
        return c.makeRowsButton;
    case Control::AppendButton:
        return c.appendButton;
    case Control::Other:
        break;
    }
    return nullptr;
}

// Key presses in the filtered boxes go through the session's key handler first; every other event
// goes to the base class.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);

    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    // A letter with Alt held is a shortcut that nothing took, never text. (Qt types no
    // letter with Ctrl held, and Ctrl with Alt is AltGr, which types characters.)
    const Qt::KeyboardModifiers held = keyEvent->modifiers();
    if (held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::ControlModifier) &&
        !keyEvent->text().isEmpty() && keyEvent->text().front().isPrint())
        return true;
    // A negative code leaves the key to the box's own handling.
    const int code = characterCode(keyEvent->key(), keyEvent->modifiers(), keyEvent->text());
    if (code < 0)
        return false;
    const FocusTarget target = targetOf(watched);
    if (target.control != Control::ThrowBox && target.control != Control::NameBox &&
        target.control != Control::RowsBox)
        return false;

    // The box that receives the key is the one the key handler runs for.
    m_session.setFocus(target);
    // The session returns the code the box should receive, or key::None when it consumed the key;
    // returning true stops the event there.
    const int passed = m_session.keyPress(code);
    if (passed == key::None)
        return true;
    // Letting this event through would type whatever character the layout gives, such as a comma,
    // so a dot is inserted directly and the event stopped.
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

// Feeds offered text into the throw boxes one code at a time through keyPress, as if typed; the
// session may move the focus after any character, so the slot is re-read each time. If the first
// character finishes box 0 and the session moves the focus to throw box 1, the next character goes
// to box 1.
void MainWindow::keyTextIntoThrowBoxes(int slot, const QString &text)
{
    // Each character goes to the box that has the focus by then, as typing would; once
    // the focus has left the throw boxes, the rest is dropped.
    m_controls.throwBoxes[slot]->setFocus();
    for (const int code : keyCodesOfText(text)) {
        m_session.setFocus(FocusTarget::throwBox(slot));
        const int passed = m_session.keyPress(code);
        if (passed != key::None) {
            // The passed value is used as a Unicode code point; fromUcs4 with length 1 makes a
            // one-character string that is inserted at the box's caret.
            const char32_t character = char32_t(passed);
            m_controls.throwBoxes[slot]->insert(QString::fromUcs4(&character, 1));
        }
        if (m_session.focus().control != Control::ThrowBox)
            return;
        slot = m_session.focus().index;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The season window asks about its unsaved changes; キャンセル keeps both open.
    if (m_seasonWindow && !m_seasonWindow->close()) {
        // Ignoring the event keeps the main window open.
        event->ignore();
        return;
    }
    // The chooser and about box are closed with the main window; their closing is not checked.
    if (m_chooser)
        m_chooser->close();
    if (m_about)
        m_about->close();
    // The window closes at once, as ever; the last changes are kept first.
    m_keeper.flush();
    event->accept();
}

// m_clipboard, set through setClipboard, takes the place of the local SystemClipboard when it is
// not null; a false result from copyGame only shows a message.
void MainWindow::copyGameClicked()
{
    SystemClipboard system;
    if (!m_session.copyGame(m_clipboard ? *m_clipboard : system))
        MessageBox::inform(this, texts::CopyFailed);
}

void MainWindow::writePageClicked()
{
    const PageResult result = m_session.writePage();
    switch (result.outcome) {
    case PageResult::Outcome::NeedFileName:
        MessageBox::inform(this, texts::NeedFileName);
        break;
    case PageResult::Outcome::Written:
        // Remembered so a season window opened later also receives the page; an open one is told
        // at once.
        m_writtenPage = result.path;
        if (m_seasonWindow)
            m_seasonWindow->setWrittenPage(m_writtenPage);
        MessageBox::inform(this, texts::PageWritten);
        break;
    case PageResult::Outcome::Failed:
        MessageBox::inform(
            this, texts::failureMessage(texts::PageNotWritten, result.path, result.reason));
        break;
    }
}

// The keeper is enabled only at the end, after any leftover work has been offered, so showing
// restored work is not kept on its own.
void MainWindow::startKeepingWork(const QString &folder)
{
    m_keeper.setFolder(folder);
    // Another window of the program keeps its own file; a folder that cannot be used
    // is reported by the first write.
    m_keeper.claim();
    // Yes is the default answer, so accepting the offer is the default.
    if (const std::optional<Work> left = m_keeper.unsettledWork()) {
        if (MessageBox::ask(this, texts::RestoreQuestion, {}, MessageBox::Icon::Question,
                            MessageBox::Answer::Yes) == MessageBox::Answer::Yes) {
            m_session.showWork(*left);
            // Still neither saved nor written: it stays on offer until it is.
            m_keeper.changed();
        } else {
            // Declining sets the leftover aside instead of showing it.
            m_keeper.setAside();
        }
    }
    // Work of other programs that ended without saving: where to open it, said once.
    if (const QStringList others = m_keeper.otherWorkSetAside(); !others.isEmpty()) {
        QString message = texts::OtherWorkSetAside;
        for (const QString &path : others)
            message += CrLf + QDir::toNativeSeparators(path);
        MessageBox::inform(this, message);
    }
    m_keeper.setEnabled(true);
}

void MainWindow::autosaveFailed(const QString &folder, const QString &reason)
{
    MessageBox::inform(this, texts::failureMessage(texts::AutosaveFailed, folder, reason));
}

// Asks for a file name, adds the work-file suffix, rejects names with control characters, asks
// again before replacing a file only the suffixed name matches, and then saves through the
// session.
void MainWindow::saveWorkClicked()
{
    const QString chosen =
        FileDialog::saveFileName(this, texts::SaveWorkCaption, m_session.baseDirectory(),
                                 texts::WorkFileFilter, WorkFileSuffix);
    // An empty name ends here without a message.
    if (chosen.isEmpty())
        return;
    const QString path = withWorkFileSuffix(chosen);
    const QString shownPath = QDir::toNativeSeparators(path);
    // A line break typed or pasted into the dialog would name a file nobody meant.
    if (hasControlCharacter(QFileInfo(path).fileName())) {
        MessageBox::inform(this, texts::failureMessage(texts::WorkNotSaved, shownPath,
                                                       ControlCharacterInNameReason));
        return;
    }
    // The dialog asked about the name as typed; the suffix may name another file.
    if (path != chosen && QFileInfo::exists(path) &&
        MessageBox::ask(this, texts::replaceQuestion(shownPath), {}) != MessageBox::Answer::Yes)
        return;
    const FileWriteResult result = m_session.saveWork(path);
    if (!result.ok)
        MessageBox::inform(this,
                           texts::failureMessage(texts::WorkNotSaved, shownPath, result.reason));
}

// Unsettled changes must be discarded first; No is the default answer, so anything but Yes keeps
// the current work.
void MainWindow::openWorkClicked()
{
    if (m_keeper.hasUnsettledChanges() &&
        MessageBox::ask(this, texts::DiscardQuestion, {}, MessageBox::Icon::Warning,
                        MessageBox::Answer::No) != MessageBox::Answer::Yes)
        return;
    // ";;" separates the two filters in Qt's file dialog filter syntax.
    const QString chosen = FileDialog::openFileName(
        this, texts::OpenWorkCaption, m_session.baseDirectory(),
        texts::WorkFileFilter + QStringLiteral(";;") + texts::AllFilesFilter);
    if (chosen.isEmpty())
        return;
    const WorkFile::ReadResult read = m_session.openWork(chosen);
    // Any status other than Read shows the reason; the session handles what is shown.
    if (read.status != WorkFile::Status::Read)
        MessageBox::inform(this,
                           texts::failureMessage(texts::WorkNotRead,
                                                 QDir::toNativeSeparators(chosen), read.reason));
}

void MainWindow::chooseDirectoryClicked()
{
    // The chooser's callback puts the chosen path on the label and in the session.
    showSingle<ChooserWindow>(m_chooser, [this] {
        return new ChooserWindow(
            [this](const QString &path) {
                m_controls.baseDirectoryLabel->setText(path);
                m_session.setBaseDirectory(path);
            },
            this);
    });
}

void MainWindow::baseDirectoryClicked()
{
    // A false result from openFileBrowser shows a message.
    if (!openFileBrowser(m_session.baseDirectory()))
        MessageBox::inform(this, texts::FileBrowserFailed);
}

void MainWindow::exampleImageDoubleClicked()
{
    m_controls.backgroundImageBox->setText(ExampleImageAddress);
    // Uses the same value - 1 mapping as showPageSettings; both changes reach the session through
    // pageEdited.
    m_controls.backgroundOptions[int(Background::Image) - 1]->setChecked(true);
}

void MainWindow::showAboutBox()
{
    showSingle<AboutBox>(m_about, [this] { return new AboutBox(this); });
}

void MainWindow::showSeasonWindow()
{
    showSingle<SeasonWindow>(m_seasonWindow, [this] {
        // A new season window works on this window's session and starts with the page written last
        // in this run, if any.
        auto *window = new SeasonWindow(m_session, this);
        window->setWrittenPage(m_writtenPage);
        return window;
    });
}

} // namespace pinrolla
