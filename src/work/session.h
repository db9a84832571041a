#pragma once

#include "work.h"
#include "workfile.h"

#include "page/pagewriter.h"
#include "table/clipboard.h"

#include <QObject>
#include <QStringView>

#include <bitset>

namespace pinrolla {

// Which cells of the sheet a command changed.
struct SheetChange
{
    bool bowler = false;
    std::bitset<ScoreSheet::ThrowCount> throws;
    std::bitset<ScoreSheet::ThrowCount> pins;
    std::bitset<ScoreSheet::FrameCount> frameScores;
    bool total = false;

    bool any() const { return bowler || throws.any() || pins.any() || frameScores.any() || total; }
};

// A changed text: either a piece added at its end, or the whole new text.
struct TextChange
{
    bool appended = false;
    QString text;
};

// The evening's work and every command on it, without a window. A window binds its
// widgets to a session: it hands over keys, clicks and the edits the user makes in the
// free boxes, and shows what the signals report changed. Tests, fuzzers and benchmarks
// drive the same session.
class Session : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Session)

public:
    explicit Session(QObject *parent = nullptr);

    const Work &work() const { return m_work; }
    const ScoreSheet &sheet() const { return m_work.sheet; }
    const QString &table() const { return m_work.table; }
    const QString &headerWork() const { return m_headerWork; }
    const PageSettings &pageSettings() const { return m_work.page; }
    FocusTarget focus() const { return m_work.sheet.focus; }

    QString baseDirectory() const { return m_baseDirectory; }
    void setBaseDirectory(const QString &directory) { m_baseDirectory = directory; }

    // One character keystroke (see characterCode) at the control with the focus, before
    // the box takes it. Returns the code that passes into the box, or key::None when the
    // key is swallowed; a key at a control without a key handler passes unchanged.
    int keyPress(int keyCode);
    // keyPress, then the key that passed typed at the end of the box that received it
    // (Backspace removes the last character): typing without a window.
    void type(int keyCode);
    // Each character of `keys` as one keystroke; "\r" is Enter, "\b" Backspace.
    void type(QStringView keys);

    // The control that now has the focus.
    void setFocus(const FocusTarget &target);

    // Edits the user makes in the boxes the window lets them type into freely. Positions
    // count characters of the texts as the session holds them, CR LF line breaks included.
    void setBowler(const QString &bowler);
    void setThrow(int slot, const QString &text);
    void editGameRows(qsizetype position, qsizetype removed, const QString &inserted);
    void editTable(qsizetype position, qsizetype removed, const QString &inserted);
    void setPageSettings(const PageSettings &settings);
    // A text that replaces part of the rows or the table and is shown again from here
    // (a paste the box does not take as typing).
    void replaceInGameRows(qsizetype position, qsizetype removed, const QString &inserted);
    void replaceInTable(qsizetype position, qsizetype removed, const QString &inserted);

    // The commands of the buttons.
    void calculate();
    void clear();
    void makeRows();
    void appendGame();
    bool copyGame(Clipboard &clipboard) const;
    void rebuildTable();
    void addHeader();
    PageResult writePage();

    // The work as a whole: saved to and opened from a work file, or replaced by work kept
    // elsewhere (recovery). Saving and opening settle the work; showWork does not.
    FileWriteResult saveWork(const QString &path);
    WorkFile::ReadResult openWork(const QString &path);
    void showWork(const Work &work);

Q_SIGNALS:
    void sheetChanged(const pinrolla::SheetChange &change);
    void gameRowsChanged(const pinrolla::TextChange &change);
    void tableChanged(const pinrolla::TextChange &change);
    void headerWorkChanged();
    void pageSettingsChanged();
    // After every key and every command that moves it, even to where it was.
    void focusMoved(const pinrolla::FocusTarget &target);
    // Any change of the work, including the user's edits in the free boxes.
    void workChanged();
    // The work was saved to a work file or written as a page.
    void workSettled();

private:
    // Runs a rule on the sheet and reports what it changed.
    template <typename Rule> auto onSheet(Rule &&rule);
    void report(const ScoreSheet &before);
    void reportFocus();
    void changeTable(const TextChange &change);

    Work m_work;
    QString m_headerWork;
    QString m_baseDirectory;
};

} // namespace pinrolla
