/*
 * Shows one season and hands every user action to the Season it owns. The constructor builds the
 * controls, starts an empty season, binds three models to the views (bowlers and standings through
 * sorting proxies, evenings directly), then connects the buttons. Season signals drive the show*
 * methods, which copy the season into the widgets while m_showing is set, so the widgets' own
 * change signals do not send those values back. Pages are read only through readPages. m_reading
 * keeps it from starting a second read inside the first, and m_readingStopped keeps a read the
 * user cancelled from starting again each time the window comes to the front.
 */
#include "seasonwindow.h"

#include "appicon.h"
#include "bowlersmodel.h"
#include "eveningsmodel.h"
#include "standingsmodel.h"
#include "texts.h"
#include "windowservices.h"

#include "page/pagewriter.h"
#include "work/session.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>
#include <limits>

namespace pinrolla {

namespace {

// An evening's date, edited with a calendar at hand.
class DateDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only builds the editor. Loading the date and writing it back are left to
    // QStyledItemDelegate, which passes the value through the editor's user property, the
    // QDateEdit's date.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *editor = new QDateEdit(parent);
        editor->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        editor->setCalendarPopup(true);
        return editor;
    }
};

// 前期アベレージ: a whole number from 0 to 300, or nothing.
class AverageDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        // Empty is a value too: it removes the average.
        static const QRegularExpression averages(QStringLiteral("|300|[12][0-9]{2}|[1-9]?[0-9]"));
        // The validator has to match the whole text, so "250" and "" are accepted, while "301" and
        // "07" cannot be typed.
        editor->setValidator(new QRegularExpressionValidator(averages, editor));
        editor->setAlignment(Qt::AlignRight);
        return editor;
    }
};

// True for any character in the Cc category, such as a line feed or a tab.
bool hasControlCharacter(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Paths are kept with forward slashes and turned into the platform's separators only for messages
// and labels.
QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Sorting uses SortRole, so numeric columns compare as numbers and not as text, and names compare
// without regard to case. `parent` owns the proxy.
QSortFilterProxyModel *sortedModel(QAbstractItemModel *source, QObject *parent)
{
    auto *sorted = new QSortFilterProxyModel(parent);
    sorted->setSourceModel(source);
    sorted->setSortRole(SeasonTableModel::SortRole);
    sorted->setSortCaseSensitivity(Qt::CaseInsensitive);
    return sorted;
}

} // namespace

SeasonWindow::SeasonWindow(const Session &session, QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(session), m_controls(buildSeasonForm(*this))
{
    setObjectName(QStringLiteral("seasonWindow"));
    // Qt replaces the "[*]" placeholder with an asterisk while windowModified is true, and shows
    // nothing otherwise.
    setWindowTitle(texts::SeasonWindowTitle + QStringLiteral("[*]"));
    setWindowIcon(appIcon());
    // With an available area of 1280×720, the cap is 1216×684 and boundedTo takes the smaller
    // value in each dimension, so the window opens at 1216×684.
    QSize size(1240, 860);
    if (const QScreen *shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() * 0.95);
    resize(size);

    // The season is filled before the models exist, because StandingsModel reads the figures in
    // its constructor.
    m_season.newSeason(m_session.baseDirectory(), m_session.pageSettings());
    bindViews();
    wireCommands();
    // The signals of this first newSeason fired before bindViews connected them, so each view is
    // brought up to date here by hand.
    showFile();
    showFigures();
    showEveningButtons();
    m_controls.addPagesButton->setFocus();
}

SeasonWindow::~SeasonWindow()
{
    // The views ask the models, and the models the season, until the window is gone.
    for (QAbstractItemView *view :
         {m_controls.eveningsView, m_controls.bowlersView, m_controls.standingsView})
        view->setModel(nullptr);
}

// Re-evaluates whether the add-written-page button is enabled and what its tooltip says, since
// both depend on this path.
void SeasonWindow::setWrittenPage(const QString &path)
{
    m_writtenPage = path;
    showEveningButtons();
}

// The evenings view has no proxy, so its row numbers are the model's. selectedEvenings and
// removeEveningClicked depend on that.
void SeasonWindow::bindViews()
{
    const auto &c = m_controls;
    m_evenings = new EveningsModel(m_season, this);
    c.eveningsView->setModel(m_evenings);
    c.eveningsView->setItemDelegateForColumn(EveningsModel::DateColumn, new DateDelegate(this));
    QHeaderView *eveningsHeader = c.eveningsView->horizontalHeader();
    eveningsHeader->setSectionResizeMode(QHeaderView::ResizeToContents);
    eveningsHeader->setSectionResizeMode(EveningsModel::LabelColumn, QHeaderView::Stretch);

    m_bowlers = new BowlersModel(m_season, this);
    // From here on, the bowlers view's indexes are proxy indexes. Code that needs a bowler reads
    // IdRole through them rather than using a row number.
    m_sortedBowlers = sortedModel(m_bowlers, this);
    c.bowlersView->setModel(m_sortedBowlers);
    c.bowlersView->setItemDelegateForColumn(BowlersModel::EnteringAverageColumn,
                                            new AverageDelegate(this));
    // Until the user picks a column, bowlers stand in order of first appearance.
    c.bowlersView->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    c.bowlersView->horizontalHeader()->setSectionResizeMode(BowlersModel::SpellingsColumn,
                                                            QHeaderView::Stretch);

    m_standings = new StandingsModel(m_season, this);
    m_sortedStandings = sortedModel(m_standings, this);
    c.standingsView->setModel(m_sortedStandings);
    // sortValue gives the source row for RankColumn, so this order is the standings order the
    // season computed.
    c.standingsView->sortByColumn(StandingsModel::RankColumn, Qt::AscendingOrder);

    // Column widths follow the rows when they change, not every figure.
    connect(m_bowlers, &QAbstractItemModel::modelReset, c.bowlersView,
            &QTableView::resizeColumnsToContents);
    connect(m_standings, &QAbstractItemModel::modelReset, c.standingsView,
            &QTableView::resizeColumnsToContents);
    // The models reset once while they were being built, before these connections existed, so the
    // first fit is done here.
    c.bowlersView->resizeColumnsToContents();
    c.standingsView->resizeColumnsToContents();

    connect(&m_season, &Season::fileChanged, this, &SeasonWindow::showFile);
    connect(&m_season, &Season::modifiedChanged, this, &QWidget::setWindowModified);
    connect(&m_season, &Season::figuresChanged, this, &SeasonWindow::showFigures);
    connect(&m_season, &Season::eveningsChanged, this, &SeasonWindow::showEveningButtons);
    // A change in the evenings selection decides whether the remove button is enabled.
    connect(c.eveningsView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SeasonWindow::showEveningButtons);
    connect(c.bowlersView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SeasonWindow::showBowlerButtons);
}

void SeasonWindow::wireCommands()
{
    const auto &c = m_controls;
    connect(c.newButton, &QPushButton::clicked, this, &SeasonWindow::newClicked);
    connect(c.openButton, &QPushButton::clicked, this, &SeasonWindow::openClicked);
    connect(c.saveButton, &QPushButton::clicked, this, &SeasonWindow::saveClicked);
    connect(c.saveAsButton, &QPushButton::clicked, this, &SeasonWindow::saveAsClicked);
    // textEdited fires only for typing, not for showFile's setText, so the title shown from the
    // file is not written back to the season.
    connect(c.titleBox, &QLineEdit::textEdited, &m_season, &Season::setTitle);

    connect(c.addPagesButton, &QPushButton::clicked, this, &SeasonWindow::addPagesClicked);
    connect(c.addWrittenPageButton, &QPushButton::clicked, this,
            &SeasonWindow::addWrittenPageClicked);
    connect(c.removeEveningButton, &QPushButton::clicked, this,
            &SeasonWindow::removeEveningClicked);
    // The action belongs to the evenings view and uses WidgetShortcut context, so Delete removes
    // evenings only while that view has focus.
    auto *removeKey = new QAction(c.eveningsView);
    removeKey->setShortcut(QKeySequence::Delete);
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    c.eveningsView->addAction(removeKey);
    connect(removeKey, &QAction::triggered, this, &SeasonWindow::removeEveningClicked);

    // When showFile sets the box, valueChanged fires as well. The guard keeps that value, which
    // the season already holds, from being handed back to it.
    connect(c.minimumGamesBox, &QSpinBox::valueChanged, this, [this](int games) {
        if (!m_showing)
            m_season.setMinimumGames(games);
    });
    // The signal's argument is dropped: handicapEdited reads all four controls, so whichever one
    // changed, the season gets the whole rule.
    connect(c.handicapBox, &QCheckBox::toggled, this, &SeasonWindow::handicapEdited);
    for (QSpinBox *box : {c.basisBox, c.percentBox, c.capBox})
        connect(box, &QSpinBox::valueChanged, this, &SeasonWindow::handicapEdited);

    connect(c.mergeButton, &QPushButton::clicked, this, &SeasonWindow::mergeClicked);
    connect(c.splitButton, &QPushButton::clicked, this, &SeasonWindow::splitClicked);
    connect(c.writePagesButton, &QPushButton::clicked, this, &SeasonWindow::writePagesClicked);
    connect(c.csvButton, &QPushButton::clicked, this, &SeasonWindow::csvClicked);
}

void SeasonWindow::showFile()
{
    const auto &c = m_controls;
    const SeasonFile &file = m_season.file();
    m_showing = true;
    // The text is set only when it differs, so a title the user is typing keeps its cursor
    // position and undo history.
    if (c.titleBox->text() != file.title)
        c.titleBox->setText(file.title);
    c.fileLabel->setText(m_season.path().isEmpty()
                             ? QStringLiteral(u"シーズンファイル: まだ保存していません")
                             : QStringLiteral(u"シーズンファイル: ") + shownPath(m_season.path()));
    c.folderLabel->setText(shownPath(m_season.folder()));
    c.minimumGamesBox->setValue(file.minimumGames);
    c.handicapBox->setChecked(file.handicap.enabled);
    c.basisBox->setValue(file.handicap.basis);
    c.percentBox->setValue(file.handicap.percent);
    c.capBox->setValue(file.handicap.cap);
    // Basis, percent and cap can be edited only while the handicap is switched on.
    for (QSpinBox *box : {c.basisBox, c.percentBox, c.capBox})
        box->setEnabled(file.handicap.enabled);
    // The constructor calls this before any modifiedChanged could be caught, so the title's mark
    // is set here too.
    setWindowModified(m_season.isModified());
    m_showing = false;
}

void SeasonWindow::showFigures()
{
    const auto &c = m_controls;
    const SeasonFigures &figures = m_season.figures();
    // A handicap column is hidden when the figures carry no handicap, and shown again once they
    // do.
    for (int column = 0; column < StandingsModel::ColumnCount; ++column) {
        if (StandingsModel::isHandicapColumn(column))
            c.standingsView->setColumnHidden(column, !figures.handicap);
    }

    // The list is rebuilt only when the checks themselves change, so a selection or scroll
    // position in it survives a recomputation that finds the same checks.
    if (figures.checks != m_shownChecks) {
        m_shownChecks = figures.checks;
        c.checksList->clear();
        QList<QTreeWidgetItem *> items;
        items.reserve(m_shownChecks.size());
        for (const CheckEntry &check : std::as_const(m_shownChecks)) {
            // simplified() folds line breaks and runs of spaces into single spaces to fit the text
            // on one row. The tooltip keeps the full text.
            auto *item = new QTreeWidgetItem(
                {check.page, QString::number(check.row), check.text.simplified()});
            item->setToolTip(2, check.text);
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        c.checksList->addTopLevelItems(items);
        c.checksList->resizeColumnToContents(0);
        c.checksList->resizeColumnToContents(1);
    }

    qint64 games = 0;
    for (const BowlerFigures &bowler : figures.standings)
        games += bowler.games;
    QString summary = QStringLiteral(u"開催日 %1 回　%2 ゲーム　%3 人")
                          .arg(m_season.eveningCount())
                          .arg(games)
                          .arg(figures.standings.size());
    if (!figures.checks.isEmpty())
        summary += QStringLiteral(u"　確認 %1 件").arg(figures.checks.size());
    c.summaryLabel->setText(summary);
    // A recomputation can change which bowlers belong to a group, so the split button is
    // re-evaluated.
    showBowlerButtons();
}

void SeasonWindow::showEveningButtons()
{
    const auto &c = m_controls;
    // Enabled only when a page has been written in this run and that page is not already one of
    // the evenings.
    c.addWrittenPageButton->setEnabled(!m_writtenPage.isEmpty() && !writtenPageInSeason());
    c.addWrittenPageButton->setToolTip(
        m_writtenPage.isEmpty()
            ? QStringLiteral(u"「html 作成」で作成したページを、今日の日付で追加します。")
            : shownPath(m_writtenPage));
    c.removeEveningButton->setEnabled(!selectedEvenings().isEmpty());
}

void SeasonWindow::showBowlerButtons()
{
    const QStringList keys = selectedBowlers();
    const SeasonFigures &figures = m_season.figures();
    // A key that the figures no longer contain gives index -1 and does not count. Any selected
    // bowler with group ≥ 0 enables the split button.
    const bool grouped = std::any_of(keys.cbegin(), keys.cend(), [&figures](const QString &key) {
        const int index = figures.bowlerIndex(key);
        return index >= 0 && figures.standings[index].group >= 0;
    });
    // A merge needs at least two bowlers.
    m_controls.mergeButton->setEnabled(keys.size() >= 2);
    m_controls.splitButton->setEnabled(grouped);
}

void SeasonWindow::handicapEdited()
{
    if (m_showing)
        return;
    const auto &c = m_controls;
    // The rule is rebuilt from all four controls each time, so a change to one control never sends
    // the season a partial rule.
    HandicapRule rule;
    rule.enabled = c.handicapBox->isChecked();
    rule.basis = c.basisBox->value();
    rule.percent = c.percentBox->value();
    rule.cap = c.capBox->value();
    m_season.setHandicap(rule);
}

void SeasonWindow::newClicked()
{
    if (!settleChanges())
        return;
    // Each command that needs the pages clears the stop, so a read the user cancelled earlier does
    // not hold back this one.
    m_readingStopped = false;
    m_season.newSeason(m_session.baseDirectory(), m_session.pageSettings());
}

void SeasonWindow::openClicked()
{
    if (!settleChanges())
        return;
    const QString chosen = FileDialog::openFileName(
        this, texts::OpenSeasonCaption, m_season.folder(),
        texts::SeasonFileFilter + QStringLiteral(";;") + texts::AllFilesFilter);
    if (chosen.isEmpty())
        return;
    // When the read fails, only a message is shown and no pages are read.
    const SeasonFile::ReadResult read = m_season.open(chosen);
    if (read.status != SeasonFile::Status::Read) {
        MessageBox::inform(
            this, texts::failureMessage(texts::SeasonNotRead, shownPath(chosen), read.reason));
        return;
    }
    m_readingStopped = false;
    readPages();
}

bool SeasonWindow::saveClicked()
{
    // A season that has never been saved has no path, so Save turns into Save As. The result is
    // returned so that settleChanges can tell whether the save happened.
    if (m_season.path().isEmpty())
        return saveAsClicked();
    const FileWriteResult result = m_season.save();
    if (!result.ok)
        MessageBox::inform(this, texts::failureMessage(texts::SeasonNotSaved,
                                                       shownPath(m_season.path()), result.reason));
    return result.ok;
}

bool SeasonWindow::saveAsClicked()
{
    // The dialog starts at the current file when there is one, and in the season's folder
    // otherwise.
    const QString start = m_season.path().isEmpty() ? m_season.folder() : m_season.path();
    const QString chosen = FileDialog::saveFileName(this, texts::SaveSeasonCaption, start,
                                                    texts::SeasonFileFilter, SeasonFileSuffix);
    if (chosen.isEmpty())
        return false;
    const QString path = withSeasonFileSuffix(chosen);
    // A line break typed or pasted into the dialog would name a file nobody meant.
    if (hasControlCharacter(QFileInfo(path).fileName())) {
        MessageBox::inform(this, texts::failureMessage(texts::SeasonNotSaved, shownPath(path),
                                                       ControlCharacterInNameReason));
        return false;
    }
    // The dialog asked about the name as typed; the suffix may name another file.
    if (path != chosen && QFileInfo::exists(path) &&
        MessageBox::ask(this, texts::replaceQuestion(shownPath(path)), {}) !=
            MessageBox::Answer::Yes)
        return false;
    const FileWriteResult result = m_season.saveAs(path);
    if (!result.ok)
        MessageBox::inform(
            this, texts::failureMessage(texts::SeasonNotSaved, shownPath(path), result.reason));
    return result.ok;
}

void SeasonWindow::addPagesClicked()
{
    QStringList chosen = FileDialog::openFileNames(
        this, texts::AddPagesCaption, m_session.baseDirectory(), texts::PageFileFilter);
    if (chosen.isEmpty())
        return;
    // Pages named by their dates come in date order.
    std::sort(chosen.begin(), chosen.end());
    // Pages the season refused come back by name. They are reported after reading, so the message
    // appears once the progress dialog is gone.
    const Season::AddResult added = m_season.addEvenings(chosen);
    m_readingStopped = false;
    readPages();
    reportRefused(added.refused);
}

void SeasonWindow::addWrittenPageClicked()
{
    if (m_writtenPage.isEmpty())
        return;
    // The written page is added as an evening dated today.
    const Season::AddResult added = m_season.addEvening(m_writtenPage, QDate::currentDate());
    m_readingStopped = false;
    readPages();
    reportRefused(added.refused);
}

void SeasonWindow::removeEveningClicked()
{
    QList<int> evenings = selectedEvenings();
    if (evenings.isEmpty())
        return;
    // The current row is taken before any removal, while it still points at the row the user was
    // on.
    const int current = m_controls.eveningsView->currentIndex().row();
    // Evenings are removed from the highest index down, so each removal leaves the lower indexes
    // in place. With 1 and 3 selected, removing 1 first would move 3 to index 2.
    std::sort(evenings.begin(), evenings.end(), std::greater<>());
    for (const int evening : std::as_const(evenings))
        m_season.removeEvening(evening);
    // The next evening takes the place of the one removed, for the next Delete.
    const int rows = m_evenings->rowCount();
    // Example: with 5 rows and the current row 4 removed, 4 rows remain. The clamp turns 4 into 3,
    // which is the new last row.
    if (rows > 0) {
        const QModelIndex next =
            m_evenings->index(std::clamp(current, 0, rows - 1), EveningsModel::DateColumn);
        m_controls.eveningsView->selectionModel()->setCurrentIndex(
            next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void SeasonWindow::mergeClicked()
{
    const QStringList keys = selectedBowlers();
    if (!m_season.mergeBowlers(keys))
        return;
    // The merged bowler keeps the first one's key: select it.
    for (int row = 0; row < m_sortedBowlers->rowCount(); ++row) {
        // selectedBowlers sorts by view row, so keys.first() is the topmost selected bowler.
        // Because sorting moves rows, the merged row is found by its id, not by its position.
        const QModelIndex index = m_sortedBowlers->index(row, BowlersModel::NameColumn);
        if (index.data(SeasonTableModel::IdRole).toString() == keys.first()) {
            m_controls.bowlersView->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            break;
        }
    }
}

void SeasonWindow::splitClicked()
{
    // The keys are all taken before any split, so a model reset caused by one split does not
    // change which bowlers the loop goes through.
    for (const QString &key : selectedBowlers())
        m_season.splitBowler(key);
}

void SeasonWindow::writePagesClicked()
{
    // Pending pages are read first, so the pages written reflect every evening read so far.
    m_readingStopped = false;
    readPages();
    const SeasonPagesResult result = m_season.writePages();
    if (result.ok)
        MessageBox::inform(this, texts::seasonPagesWritten(result.folder, result.written.size()));
    else
        MessageBox::inform(this, texts::failureMessage(texts::SeasonPagesNotWritten,
                                                       result.failedPath, result.reason));
}

void SeasonWindow::csvClicked()
{
    m_readingStopped = false;
    readPages();
    // The suggested name comes from the page file's complete base name: "league.html" gives
    // "league.csv" in the season's folder.
    const QString start = QDir(m_season.folder())
                              .filePath(QFileInfo(m_season.file().pageFile).completeBaseName() +
                                        QStringLiteral(".csv"));
    const QString path = FileDialog::saveFileName(this, texts::CsvCaption, start,
                                                  texts::CsvFileFilter, QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    if (hasControlCharacter(QFileInfo(path).fileName())) {
        MessageBox::inform(this, texts::failureMessage(texts::CsvNotWritten, shownPath(path),
                                                       ControlCharacterInNameReason));
        return;
    }
    const FileWriteResult result = m_season.writeCsv(path);
    if (result.ok)
        MessageBox::inform(this, texts::CsvWritten + CrLf + shownPath(path));
    else
        MessageBox::inform(
            this, texts::failureMessage(texts::CsvNotWritten, shownPath(path), result.reason));
}

bool SeasonWindow::settleChanges()
{
    if (!m_season.isModified())
        return true;
    // Yes saves and succeeds only if the save did. No drops the changes. キャンセル, or any other
    // answer, keeps the window as it is.
    switch (MessageBox::askOrCancel(this, texts::UnsavedSeasonQuestion, {})) {
    case MessageBox::Answer::Yes:
        return saveClicked();
    case MessageBox::Answer::No:
        return true;
    default:
        return false;
    }
}

bool SeasonWindow::readPages()
{
    // processEvents inside the callback can deliver an activation change or a click that calls
    // back in here. This guard keeps that from starting a second read inside the first.
    if (m_reading)
        return false;
    // When nothing is left to read, any earlier stop is cleared and the call succeeds without a
    // dialog.
    const int count = m_season.pagesToRead();
    if (count == 0) {
        m_readingStopped = false;
        return true;
    }
    m_reading = true;
    QProgressDialog progress(texts::ReadingPages, QStringLiteral(u"キャンセル"), 0, count, this);
    progress.setObjectName(QStringLiteral("readingProgress"));
    progress.setWindowTitle(texts::SeasonWindowTitle);
    progress.setWindowModality(Qt::WindowModal);
    // Shown here, once reading has taken longer than the delay, not by its own guess.
    progress.setMinimumDuration(std::numeric_limits<int>::max());
    // Without these two settings, reaching the maximum would hide and reset the dialog. The
    // callback decides alone when the dialog is visible.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QElapsedTimer clock;
    clock.start();
    // The season calls this after each page and stops reading as soon as it returns false.
    const bool finished = m_season.readPages([&](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        // Example: with a 500 ms delay and 20 ms per page, the dialog appears at about page 25,
        // and only if pages remain.
        if (!progress.isVisible() && done < total && clock.elapsed() >= m_progressDelay)
            progress.show();
        // キャンセル is clicked, and the dialog painted, while the pages are read.
        if (progress.isVisible())
            QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    // A cancelled read is remembered, so changeEvent does not start it again. The next command
    // that needs the pages clears the stop.
    m_reading = false;
    m_readingStopped = !finished;
    return finished;
}

void SeasonWindow::reportRefused(const QStringList &refused)
{
    // Refused pages are listed one per line under the message.
    if (!refused.isEmpty())
        MessageBox::inform(this, texts::PagesNotAdded + CrLf + refused.join(CrLf));
}

QStringList SeasonWindow::selectedBowlers() const
{
    QModelIndexList rows = m_controls.bowlersView->selectionModel()->selectedRows();
    // selectedRows() returns rows in no set order. Sorting them by view row puts the topmost
    // selected bowler first, which mergeClicked relies on.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList keys;
    for (const QModelIndex &row : std::as_const(rows))
        keys << row.data(SeasonTableModel::IdRole).toString();
    return keys;
}

QList<int> SeasonWindow::selectedEvenings() const
{
    QList<int> evenings;
    // eveningOf turns a view row into the season's evening index.
    for (const QModelIndex &row : m_controls.eveningsView->selectionModel()->selectedRows())
        evenings << m_evenings->eveningOf(row.row());
    return evenings;
}

bool SeasonWindow::writtenPageInSeason() const
{
    // Both sides are made absolute, cleaned and given forward slashes, so "C:\pages\a.html" and
    // "C:/pages/./a.html" compare equal. The comparison is case-sensitive.
    const QString written = QDir::cleanPath(QFileInfo(m_writtenPage).absoluteFilePath());
    for (int i = 0; i < m_season.eveningCount(); ++i) {
        if (QDir::cleanPath(QDir::fromNativeSeparators(m_season.eveningPath(i))) == written)
            return true;
    }
    return false;
}

void SeasonWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open with its changes.
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    event->accept();
}

void SeasonWindow::changeEvent(QEvent *event)
{
    // No read starts while one is running, nor after the user has stopped one.
    QWidget::changeEvent(event);
    // A page written again since it was read is read again when the user comes back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_reading &&
        !m_readingStopped)
        readPages();
}

} // namespace pinrolla
