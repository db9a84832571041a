/*
 * Holds the evening's work and applies every command to it, reporting each change by signal. Sheet
 * commands run through onSheet, which copies the sheet, runs the rule and lets report compare the
 * copy with the result to emit only the cells and rows that differ, then workChanged. Edits from
 * the free boxes write into the work directly and emit workChanged alone. Table changes go through
 * changeTable, which either appends a piece or replaces the whole text. Saving, opening and a
 * written page emit workSettled.
 */
#include "session.h"

#include "sheet/scoring.h"
#include "sheet/sheetcommands.h"
#include "sheet/throwentry.h"
#include "table/scorerows.h"
#include "table/tableassembly.h"

namespace pinrolla {

namespace {

// Reports only the added tail when `after` extends `before`: "ab" to "abcd" gives {true, "cd"},
// while "abc" to "abX" gives {false, "abX"}.
TextChange changeOf(const QString &before, const QString &after)
{
    if (after.size() > before.size() && after.startsWith(before))
        return {true, after.mid(before.size())};
    return {false, after};
}

// Key codes other than Backspace and Enter are taken as one Unicode code point. Backspace on an
// empty box leaves it empty.
void typeInto(QString &box, int keyCode)
{
    if (keyCode == key::Backspace) {
        box.chop(1);
    } else if (keyCode == key::Enter) {
        box += CrLf;
    } else {
        const char32_t character = char32_t(keyCode);
        box += QString::fromUcs4(&character, 1);
    }
}

// Clamps both numbers to the text, so an edit past the end appends. With a text of 5 characters,
// position 7 and removed 3 become 5 and 0.
void replaceRange(QString &text, qsizetype position, qsizetype removed, const QString &inserted)
{
    position = qBound(qsizetype(0), position, text.size());
    removed = qBound(qsizetype(0), removed, text.size() - position);
    text.replace(position, removed, inserted);
}

} // namespace

// Starts with the table rebuildTable makes. No signal is emitted here, since nothing can be
// connected yet.
Session::Session(QObject *parent) : QObject(parent)
{
    CollectedTable table;
    pinrolla::rebuildTable(table);
    m_work.table = table.table;
    m_headerWork = table.headerWork;
}

// The sheet is copied before the rule runs, and report runs only after it. A rule that returns a
// value has that value handed back after the signals.
template <typename Rule> auto Session::onSheet(Rule &&rule)
{
    const ScoreSheet before = m_work.sheet;
    if constexpr (std::is_void_v<decltype(rule(m_work.sheet))>) {
        rule(m_work.sheet);
        report(before);
    } else {
        auto result = rule(m_work.sheet);
        report(before);
        return result;
    }
}

// Focus is not compared, so a rule that only moves the focus emits nothing here. The signals come
// in a fixed order: sheetChanged, gameRowsChanged, then workChanged.
void Session::report(const ScoreSheet &before)
{
    const ScoreSheet &after = m_work.sheet;
    SheetChange change;
    change.bowler = before.bowler != after.bowler;
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        change.throws[k] = before.throws[k] != after.throws[k];
        change.pins[k] = before.pins[k] != after.pins[k];
    }
    for (int f = 0; f < ScoreSheet::FrameCount; ++f)
        change.frameScores[f] = before.frameScores[f] != after.frameScores[f];
    change.total = before.total != after.total;
    const bool rowsChanged = before.gameRows != after.gameRows;

    if (change.any())
        Q_EMIT sheetChanged(change);
    if (rowsChanged)
        Q_EMIT gameRowsChanged(changeOf(before.gameRows, after.gameRows));
    if (change.any() || rowsChanged)
        Q_EMIT workChanged();
}

void Session::reportFocus()
{
    Q_EMIT focusMoved(m_work.sheet.focus);
}

// Controls without a key handler return at once and emit no focusMoved. Handled keys always emit
// focusMoved, even when the focus stays where it was.
int Session::keyPress(int keyCode)
{
    const FocusTarget target = focus();
    int passed = keyCode;
    switch (target.control) {
    case Control::ThrowBox:
        passed =
            onSheet([&](ScoreSheet &sheet) { return throwKeyPress(sheet, target.index, keyCode); });
        break;
    case Control::NameBox:
        passed = onSheet([&](ScoreSheet &sheet) { return nameBoxKeyPress(sheet, keyCode); });
        break;
    case Control::RowsBox:
        passed = onSheet([&](ScoreSheet &sheet) { return rowsBoxKeyPress(sheet, keyCode); });
        break;
    default:
        return keyCode;
    }
    reportFocus();
    return passed;
}

void Session::type(int keyCode)
{
    // Taken before keyPress, which may move the focus, so the passed key lands in the box that
    // received it.
    const FocusTarget target = focus();
    const int passed = keyPress(keyCode);
    if (passed == key::None)
        return;
    // A second onSheet, so the typed character is reported apart from what the key handler
    // changed.
    onSheet([&](ScoreSheet &sheet) {
        switch (target.control) {
        case Control::ThrowBox:
            typeInto(sheet.throws[target.index], passed);
            break;
        case Control::NameBox:
            typeInto(sheet.bowler, passed);
            break;
        case Control::RowsBox:
            typeInto(sheet.gameRows, passed);
            break;
        default:
            break;
        }
    });
}

void Session::type(QStringView keys)
{
    for (const QChar c : keys)
        type(c.unicode());
}

// Emits nothing. The window already shows where it put the focus.
void Session::setFocus(const FocusTarget &target)
{
    m_work.sheet.focus = target;
}

// Only workChanged is emitted: the box already shows the text, so there is no sheetChanged.
void Session::setBowler(const QString &bowler)
{
    if (bowler == m_work.sheet.bowler)
        return;
    m_work.sheet.bowler = bowler;
    Q_EMIT workChanged();
}

void Session::setThrow(int slot, const QString &text)
{
    // A slot outside the sheet's throws is ignored without a signal.
    if (slot < 0 || slot >= ScoreSheet::ThrowCount || text == m_work.sheet.throws[slot])
        return;
    m_work.sheet.throws[slot] = text;
    Q_EMIT workChanged();
}

void Session::editGameRows(qsizetype position, qsizetype removed, const QString &inserted)
{
    if (removed == 0 && inserted.isEmpty())
        return;
    replaceRange(m_work.sheet.gameRows, position, removed, inserted);
    Q_EMIT workChanged();
}

void Session::editTable(qsizetype position, qsizetype removed, const QString &inserted)
{
    if (removed == 0 && inserted.isEmpty())
        return;
    replaceRange(m_work.table, position, removed, inserted);
    Q_EMIT workChanged();
}

// Unlike editGameRows, this runs through onSheet, so gameRowsChanged carries the new text back to
// the box.
void Session::replaceInGameRows(qsizetype position, qsizetype removed, const QString &inserted)
{
    onSheet([&](ScoreSheet &sheet) { replaceRange(sheet.gameRows, position, removed, inserted); });
}

void Session::replaceInTable(qsizetype position, qsizetype removed, const QString &inserted)
{
    // Edits a copy, so the change is reported as the whole new table and not as an append.
    QString table = m_work.table;
    replaceRange(table, position, removed, inserted);
    changeTable({false, table});
}

void Session::setPageSettings(const PageSettings &settings)
{
    if (settings == m_work.page)
        return;
    m_work.page = settings;
    Q_EMIT workChanged();
}

void Session::calculate()
{
    onSheet([](ScoreSheet &sheet) { pinrolla::calculate(sheet); });
    reportFocus();
}

void Session::clear()
{
    onSheet([](ScoreSheet &sheet) { clearSheet(sheet); });
    reportFocus();
}

void Session::makeRows()
{
    onSheet([](ScoreSheet &sheet) { pinrolla::makeRows(sheet); });
    reportFocus();
}

// Both signals are emitted even when the text is unchanged.
void Session::changeTable(const TextChange &change)
{
    if (change.appended)
        m_work.table += change.text;
    else
        m_work.table = change.text;
    Q_EMIT tableChanged(change);
    Q_EMIT workChanged();
}

void Session::appendGame()
{
    // Only the new piece is reported, so a long table is never shown again whole.
    CollectedTable piece;
    pinrolla::appendGame(piece, m_work.sheet);
    changeTable({true, piece.table});
    reportFocus();
}

bool Session::copyGame(Clipboard &clipboard) const
{
    return pinrolla::copyGame(m_work.sheet, clipboard);
}

void Session::rebuildTable()
{
    CollectedTable table;
    pinrolla::rebuildTable(table);
    m_headerWork = table.headerWork;
    // Emitted before the table so that listeners see the new header work first.
    Q_EMIT headerWorkChanged();
    changeTable({false, table.table});
}

void Session::addHeader()
{
    CollectedTable piece;
    pinrolla::addHeader(piece);
    changeTable({true, piece.table});
}

PageResult Session::writePage()
{
    PageSettings settings = m_work.page;
    // The writer may adjust the settings it is given. The work only takes them, and signals, when
    // they differ.
    const PageResult result = pinrolla::writePage(m_baseDirectory, settings, m_work.table);
    if (settings != m_work.page) {
        m_work.page = settings;
        Q_EMIT pageSettingsChanged();
        Q_EMIT workChanged();
    }
    if (result.outcome == PageResult::Outcome::Written)
        Q_EMIT workSettled();
    return result;
}

FileWriteResult Session::saveWork(const QString &path)
{
    WorkFile file;
    file.work = m_work;
    const FileWriteResult result = saveWorkFile(path, file);
    if (result.ok)
        Q_EMIT workSettled();
    return result;
}

WorkFile::ReadResult Session::openWork(const QString &path)
{
    // A failed read returns without touching the work or emitting anything.
    WorkFile::ReadResult read = WorkFile::load(path);
    if (read.status != WorkFile::Status::Read)
        return read;
    showWork(read.file.work);
    Q_EMIT workSettled();
    // Set after showWork, which keeps the old focus, so an opened file always starts at the name
    // box.
    m_work.sheet.focus = FocusTarget::of(Control::NameBox);
    reportFocus();
    return read;
}

void Session::showWork(const Work &work)
{
    // Not a change the user made: shown in full, but workChanged is left to the caller.
    const FocusTarget focus = m_work.sheet.focus;
    m_work.sheet = work.sheet;
    m_work.sheet.focus = focus;
    m_work.page = work.page;
    m_work.table = work.table;

    SheetChange change;
    change.bowler = true;
    change.throws.set();
    change.pins.set();
    change.frameScores.set();
    change.total = true;
    Q_EMIT sheetChanged(change);
    Q_EMIT gameRowsChanged({false, m_work.sheet.gameRows});
    Q_EMIT tableChanged({false, m_work.table});
    Q_EMIT pageSettingsChanged();
}

} // namespace pinrolla
