/*
 * Drives a Session through its public calls and checks both its state and the signals it emits,
 * recording every signal with QSignalSpy through the Recorder helper. Each test builds its own
 * Session, so the only thing tests share is the temporary folder they write files into. Keys
 * arrive either one at a time through keyPress or as a string through type, after setFocus picks
 * the control that handles them. The tests keep three cases apart: changes the session makes
 * itself, which are reported cell by cell; user edits, which only mark the work changed; and
 * loading, which only redisplays.
 */
#include "workfixtures.h"

#include "common/filefixtures.h"
#include "page/cp932.h"
#include "table/scorerows.h"
#include "table/tableassembly.h"
#include "work/session.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pinrolla;

// Registers FocusTarget with the meta-type system so it can be a QTest data column and can be read
// back out of a spied signal's arguments with value().
Q_DECLARE_METATYPE(pinrolla::FocusTarget)

class TestSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithTheHeaderRow();
    void keysGoToTheFocusedControl_data();
    void keysGoToTheFocusedControl();
    void changesAreReportedCellByCell();
    void commandsReportTheirPieces();
    void userEditsChangeTheWorkQuietly();
    void edits_data();
    void edits();
    void writePageSettlesOnlyWhenWritten();
    void saveAndOpen();
    void showWorkIsNotAChange();
    void copyFailureIsReported();

private:
    // One temporary folder for the whole test object, made when the object is built and removed
    // with it; tests write work files and a page into it under different names.
    QTemporaryDir m_folder;
};

namespace {

// Spies on all seven session signals at once. The counts start when the Recorder is built, so a
// test that prepares the session first sees only the signals that come later.
struct Recorder
{
    explicit Recorder(Session &session)
        : sheet(&session, &Session::sheetChanged), rows(&session, &Session::gameRowsChanged),
          table(&session, &Session::tableChanged), page(&session, &Session::pageSettingsChanged),
          focus(&session, &Session::focusMoved), work(&session, &Session::workChanged),
          settled(&session, &Session::workSettled)
    {}
    // Each last* helper reads the first argument of the most recent emission, so call it only
    // after at least one signal of that kind has been recorded.
    SheetChange lastSheet() const { return sheet.last().at(0).value<SheetChange>(); }
    TextChange lastRows() const { return rows.last().at(0).value<TextChange>(); }
    TextChange lastTable() const { return table.last().at(0).value<TextChange>(); }

    QSignalSpy sheet, rows, table, page, focus, work, settled;
};

// A clipboard whose clear succeeds but whose setText fails, so that copyGame fails when it sets
// the text.
class FailingClipboard : public Clipboard
{
public:
    bool clear() override { return true; }
    bool setText(const QString &) override { return false; }
};

} // namespace

void TestSession::startsWithTheHeaderRow()
{
    Session session;
    QCOMPARE(session.table(), headerRow());
    QCOMPARE(session.headerWork(), headerRow());
    QCOMPARE(session.focus(), FocusTarget{});
}

void TestSession::keysGoToTheFocusedControl_data()
{
    QTest::addColumn<FocusTarget>("focus");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("bowler");
    QTest::addColumn<QString>("firstThrows");
    QTest::addColumn<QString>("total");
    QTest::addColumn<FocusTarget>("focusAfter");

    // In the first row, Enter in the name box leads into the throw boxes and the final Enter
    // scores the game. The marks show a dot becoming × or ／ and a 0 becoming Ｇ or －, depending on
    // the box. Only the leading marks are compared.
    const FocusTarget name = FocusTarget::of(Control::NameBox);
    QTest::newRow("name, Enter, a game")
        << name << u"Aki\r.7.90..08816...7.\r"_qs << u"Aki"_qs << u"×7／9－××Ｇ8"_qs << u"170"_qs
        << FocusTarget::of(Control::MakeRowsButton);
    QTest::newRow("a dot in the name is a dot")
        << name << u"A.B"_qs << u"A.B"_qs << QString() << QString() << name;
    QTest::newRow("backspace in the name")
        << name << u"Abc\b"_qs << u"Ab"_qs << QString() << QString() << name;
    QTest::newRow("keys at a button go nowhere")
        << FocusTarget::of(Control::ClearButton) << u"9.\r"_qs << QString() << QString()
        << QString() << FocusTarget::of(Control::ClearButton);
    // Twelve dots from box 0 fill frames one to nine and the three boxes of frame ten, leaving
    // focus on box 20. The row expects twelve ×, a total of 300 and no further move, though no
    // Enter is typed.
    QTest::newRow("last box: 0 scores")
        << FocusTarget::throwBox(0) << u"............0"_qs << QString() << u"××××××××××××"_qs
        << u"300"_qs << FocusTarget::throwBox(20);
}

// The dispatch the window's keys go through: the focused control's key handler, then
// the key typed into that box when it passes.
void TestSession::keysGoToTheFocusedControl()
{
    QFETCH(FocusTarget, focus);
    QFETCH(QString, keys);
    QFETCH(QString, bowler);
    QFETCH(QString, firstThrows);
    QFETCH(QString, total);
    QFETCH(FocusTarget, focusAfter);

    Session session;
    session.setFocus(focus);
    session.type(keys);
    QCOMPARE(session.sheet().bowler, bowler);
    QString throws;
    // The boxes are joined into one string and only the expected prefix is compared, so a row need
    // not spell out every box.
    for (const QString &box : session.sheet().throws)
        throws += box;
    QCOMPARE(throws.left(firstThrows.size()), firstThrows);
    QCOMPARE(session.sheet().total, total);
    QCOMPARE(describe(session.focus()), describe(focusAfter));
}

void TestSession::changesAreReportedCellByCell()
{
    Session session;
    Recorder record(session);
    session.setFocus(FocusTarget::throwBox(0));

    // "9" passes into the box: the handler sets the pin cell, the typing the box.
    QCOMPARE(session.keyPress(u'9'), int(u'9'));
    // keyPress returns the key still to be typed, here 9 itself. Only the pin cell is reported,
    // because the box text comes from the user's own typing.
    QCOMPARE(record.sheet.size(), 1);
    SheetChange change = record.lastSheet();
    QVERIFY(change.pins[0]);
    QCOMPARE(int(change.pins.count()), 1);
    QVERIFY(!change.throws.any() && !change.frameScores.any() && !change.total);
    // The passed key also moves the focus on one box, reported once.
    QCOMPARE(record.focus.size(), 1);
    QCOMPARE(describe(record.focus.last().at(0).value<FocusTarget>()), u"ThrowBox(1)"_qs);
    QCOMPARE(record.work.size(), 1);

    // "." in the second box is a spare: mark and pins, swallowed.
    QCOMPARE(session.keyPress(key::Dot), key::None);
    change = record.lastSheet();
    QVERIFY(change.throws[1] && change.pins[1]);
    // The handler writes the spare mark itself, so the throw cell is reported along with the pins:
    // two cells in all.
    QCOMPARE(int(change.throws.count() + change.pins.count()), 2);

    // Enter scores: every frame cell that changes, and the total.
    session.keyPress(key::Enter);
    change = record.lastSheet();
    // With only a 9 and a spare in frame one, scoring still changes all ten frame cells, and the
    // total becomes 10.
    QCOMPARE(int(change.frameScores.count()), 10);
    QVERIFY(change.total);
    QCOMPARE(session.sheet().total, u"10"_qs);

    // A key that changes nothing reports no change, only where the focus is.
    const int before = record.sheet.size();
    session.setFocus(FocusTarget::of(Control::NameBox));
    session.keyPress(u'x');
    QCOMPARE(record.sheet.size(), before);
}

void TestSession::commandsReportTheirPieces()
{
    Session session;
    session.setBowler(u"Aki"_qs);
    session.setFocus(FocusTarget::throwBox(0));
    session.type(u".7.90..08816...7.\r");
    // Built after the game is typed, so the spies count only the commands below.
    Recorder record(session);

    // Each command emits one text change. appended set means the text is added to the end of what
    // is shown; appended cleared means the text replaces it, as clear and rebuildTable show.
    session.makeRows();
    QCOMPARE(record.rows.size(), 1);
    QVERIFY(record.lastRows().appended);
    QCOMPARE(record.lastRows().text, session.sheet().gameRows);
    QCOMPARE(describe(session.focus()), u"AppendButton"_qs);

    session.appendGame();
    QCOMPARE(record.table.size(), 1);
    QVERIFY(record.lastTable().appended);
    QCOMPARE(record.lastTable().text, appendedGame(session.sheet().gameRows));
    QCOMPARE(session.table(), headerRow() + appendedGame(session.sheet().gameRows));

    // addHeader appends a line break and then a fresh header row to the table.
    session.addHeader();
    QCOMPARE(record.lastTable().text, u"\r\n"_qs + headerRow());

    // clear empties the game rows, reported as a replacement with empty text. It keeps the
    // bowler's name and sends the focus back to the name box.
    session.clear();
    QVERIFY(session.sheet().gameRows.isEmpty());
    QVERIFY(!record.lastRows().appended);
    QVERIFY(record.lastRows().text.isEmpty());
    QCOMPARE(session.sheet().bowler, u"Aki"_qs);
    QCOMPARE(describe(session.focus()), u"NameBox"_qs);

    // rebuildTable drops every appended game and leaves only the header row.
    session.rebuildTable();
    QVERIFY(!record.lastTable().appended);
    QCOMPARE(record.lastTable().text, headerRow());
    QCOMPARE(session.table(), headerRow());
}

void TestSession::userEditsChangeTheWorkQuietly()
{
    Session session;
    Recorder record(session);
    // Three user edits, the name, box 3 and the page title, each emit workChanged once and no
    // display signal.
    session.setBowler(u"Aki"_qs);
    session.setThrow(3, u"x"_qs);
    PageSettings settings;
    settings.title = u"月例会"_qs;
    session.setPageSettings(settings);
    // What the user typed is already shown: nothing is shown again.
    QCOMPARE(record.sheet.size(), 0);
    QCOMPARE(record.page.size(), 0);
    QCOMPARE(record.work.size(), 3);
    QCOMPARE(session.sheet().throws[3], u"x"_qs);
    QCOMPARE(session.pageSettings().title, u"月例会"_qs);

    // The same text again is no change.
    session.setBowler(u"Aki"_qs);
    session.setPageSettings(settings);
    QCOMPARE(record.work.size(), 3);
}

void TestSession::edits_data()
{
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("table");

    // Rows are written relative to the header row. CR LF counts as two characters, so the
    // line-break row puts it in place of the header's second character.
    const QString h = headerRow();
    QTest::newRow("typed at the end") << h.size() << qsizetype(0) << u"x"_qs << h + u"x"_qs;
    QTest::newRow("typed at the start") << qsizetype(0) << qsizetype(0) << u"x"_qs << u"x"_qs + h;
    QTest::newRow("line break replaces a character")
        << qsizetype(1) << qsizetype(1) << u"\r\n"_qs << u"<\r\nr>"_qs + h.mid(4);
    QTest::newRow("everything removed") << qsizetype(0) << h.size() << QString() << QString();
    // A position beyond the end is clamped to the end, where the removal count finds nothing left
    // to remove.
    QTest::newRow("past the end is clamped")
        << h.size() + 5 << qsizetype(9) << u"!"_qs << h + u"!"_qs;
}

void TestSession::edits()
{
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, removed);
    QFETCH(QString, inserted);
    QFETCH(QString, table);

    Session session;
    Recorder record(session);
    // editTable mirrors an edit already made in the table view, so it emits no tableChanged, only
    // one workChanged.
    session.editTable(position, removed, inserted);
    QCOMPARE(session.table(), table);
    QCOMPARE(record.table.size(), 0);
    QCOMPARE(record.work.size(), 1);
}

void TestSession::writePageSettlesOnlyWhenWritten()
{
    Session session;
    Recorder record(session);
    PageSettings settings;
    settings.fileName = u"index.html"_qs;
    // A blank title, which a successful write replaces with FallbackTitle.
    settings.title = u" "_qs;
    session.setPageSettings(settings);

    // No such folder: not written, not settled, the title left as typed.
    session.setBaseDirectory(m_folder.filePath(u"missing"_qs));
    PageResult result = session.writePage();
    QCOMPARE(result.outcome, PageResult::Outcome::Failed);
    QVERIFY(!result.reason.isEmpty());
    QCOMPARE(record.settled.size(), 0);
    QCOMPARE(session.pageSettings().title, u" "_qs);

    // In an existing folder the page is written and the work settles once. The replaced title is
    // reported once through pageSettingsChanged.
    session.setBaseDirectory(m_folder.path());
    result = session.writePage();
    QCOMPARE(result.outcome, PageResult::Outcome::Written);
    QCOMPARE(record.settled.size(), 1);
    QCOMPARE(record.page.size(), 1);
    QCOMPARE(session.pageSettings().title, FallbackTitle);
    // The file holds the page text built from the updated settings and the table, encoded with
    // encodeCp932.
    QCOMPARE(fixtures::fileBytes(result.path),
             encodeCp932(pageText(session.pageSettings(), session.table())));
}

void TestSession::saveAndOpen()
{
    Session first;
    // showWork loads the content without marking it changed, so the save below is what settles it.
    first.showWork(fixtures::busyWork());
    const QString path = m_folder.filePath(u"work.pinrolla"_qs);
    QSignalSpy firstSettled(&first, &Session::workSettled);
    QVERIFY(first.saveWork(path).ok);
    QCOMPARE(firstSettled.size(), 1);
    // A save into a missing folder fails and does not settle the work again.
    QVERIFY(!first.saveWork(m_folder.filePath(u"no/such/work.pinrolla"_qs)).ok);
    QCOMPARE(firstSettled.size(), 1);

    Session second;
    Recorder record(second);
    // Opening settles the work but is not a change, and it moves the focus to the name box.
    QCOMPARE(second.openWork(path).status, WorkFile::Status::Read);
    QVERIFY(second.work() == fixtures::busyWork());
    QCOMPARE(record.settled.size(), 1);
    QCOMPARE(record.work.size(), 0);
    QCOMPARE(describe(second.focus()), u"NameBox"_qs);

    // A file that cannot be read changes nothing.
    Session third;
    // HTML bytes can be read from disk but are refused as NotAWorkFile.
    QVERIFY(fixtures::writeFile(m_folder.filePath(u"page.html"_qs), "<HTML></HTML>"));
    const Work before = third.work();
    QCOMPARE(third.openWork(m_folder.filePath(u"page.html"_qs)).status,
             WorkFile::Status::NotAWorkFile);
    QVERIFY(third.work() == before);
}

void TestSession::showWorkIsNotAChange()
{
    Session session;
    Recorder record(session);
    session.setFocus(FocusTarget::throwBox(4));
    // Loading emits one display signal for each part of the work but no workChanged, because it is
    // not a user change.
    session.showWork(fixtures::busyWork());
    QCOMPARE(record.work.size(), 0);
    QCOMPARE(record.sheet.size(), 1);
    QCOMPARE(record.rows.size(), 1);
    QCOMPARE(record.table.size(), 1);
    QCOMPARE(record.page.size(), 1);
    // The focus stays where the user left it.
    QCOMPARE(describe(session.focus()), u"ThrowBox(4)"_qs);
    QVERIFY(session.work() == fixtures::busyWork());
}

void TestSession::copyFailureIsReported()
{
    Session session;
    FailingClipboard clipboard;
    // copyGame reports the clipboard's refusal by returning false.
    QVERIFY(!session.copyGame(clipboard));
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
