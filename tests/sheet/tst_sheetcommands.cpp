/*
 * Checks the sheet-wide commands: a default ScoreSheet and the headings, calculate on an empty
 * sheet, clearSheet, the key handling of the name and rows boxes, and one bowler's full keyboard
 * cycle from name to total. Keys go through SheetTyper or straight to the box handlers, and
 * results are compared field by field or as whole sheets.
 */
#include "common/sheettyper.h"
#include "sheet/scoring.h"
#include "sheet/sheetcommands.h"

#include <QTest>

using namespace pinrolla;

class TestSheetCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newSheetIsEmpty();
    void calculateOnEmptySheet();
    void clearKeepsTheName_data();
    void clearKeepsTheName();
    void enterInNameAndRowsBoxes_data();
    void enterInNameAndRowsBoxes();
    void keyboardCycleOfOneBowler();
};

void TestSheetCommands::newSheetIsEmpty()
{
    const ScoreSheet sheet;
    QVERIFY(sheet.bowler.isEmpty() && sheet.gameRows.isEmpty() && sheet.total.isEmpty());
    for (int i = 0; i < ScoreSheet::ThrowCount; ++i)
        QVERIFY(sheet.throws[i].isEmpty() && sheet.pins[i].isEmpty());
    for (const QString &frame : sheet.frameScores)
        QVERIFY(frame.isEmpty());
    // There are eleven headings: ten frames numbered in full-width digits, and one more for the
    // total.
    QCOMPARE(frameHeadings(),
             (QStringList{u"１"_qs, u"２"_qs, u"３"_qs, u"４"_qs, u"５"_qs, u"６"_qs, u"７"_qs,
                          u"８"_qs, u"９"_qs, u"１０"_qs, u"合計"_qs}));
    QCOMPARE(nameHeading(), QStringLiteral("NAME"));
}

void TestSheetCommands::calculateOnEmptySheet()
{
    ScoreSheet sheet;
    // Unlike calculateScores, calculate also moves focus to MakeRowsButton; empty cells read 0, so
    // every frame and the total show 0.
    calculate(sheet);
    for (const QString &frame : sheet.frameScores)
        QCOMPARE(frame, QStringLiteral("0"));
    QCOMPARE(sheet.total, QStringLiteral("0"));
    QCOMPARE(sheet.focus, FocusTarget::of(Control::MakeRowsButton));
}

void TestSheetCommands::clearKeepsTheName_data()
{
    QTest::addColumn<int>("times");
    QTest::newRow("once") << 1;
    QTest::newRow("twice") << 2;
}

void TestSheetCommands::clearKeepsTheName()
{
    QFETCH(int, times);
    ScoreSheet sheet;
    sheet.bowler = u"ボウラー１"_qs;
    sheet.focus = FocusTarget::throwBox(0);
    fixtures::SheetTyper(sheet).type(u".7.90..08816...7.\r");
    // Rows text and a filler mark are set as well, so the comparison shows that clearSheet empties
    // them too.
    sheet.gameRows = u"<tr>\r\n</tr>"_qs;
    sheet.throws[1] = mark::Filler;

    // Clearing twice must give the same sheet as clearing once.
    for (int n = 0; n < times; ++n)
        clearSheet(sheet);

    // Only the bowler name survives, and focus goes back to the name box.
    ScoreSheet expected;
    expected.bowler = u"ボウラー１"_qs;
    expected.focus = FocusTarget::of(Control::NameBox);
    QCOMPARE(sheet, expected);
}

void TestSheetCommands::enterInNameAndRowsBoxes_data()
{
    QTest::addColumn<bool>("nameBox");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("focus");

    // Enter is taken as key::None and moves focus on, to box 0 from the name box or to
    // AppendButton from the rows box; other keys come back unchanged and focus stays.
    QTest::newRow("name enter") << true << int(key::Enter) << int(key::None) << "ThrowBox(0)";
    QTest::newRow("name letter") << true << int(u'a') << int(u'a') << "NameBox";
    QTest::newRow("name dot") << true << int(key::Dot) << int(key::Dot) << "NameBox";
    QTest::newRow("rows enter") << false << int(key::Enter) << int(key::None) << "AppendButton";
    QTest::newRow("rows letter") << false << int(u'x') << int(u'x') << "RowsBox";
    QTest::newRow("rows backspace")
        << false << int(key::Backspace) << int(key::Backspace) << "RowsBox";
}

void TestSheetCommands::enterInNameAndRowsBoxes()
{
    QFETCH(bool, nameBox);
    QFETCH(int, keyCode);
    QFETCH(int, result);
    QFETCH(QString, focus);

    ScoreSheet sheet;
    sheet.focus = FocusTarget::of(nameBox ? Control::NameBox : Control::RowsBox);
    const ScoreSheet before = sheet;
    const int k = nameBox ? nameBoxKeyPress(sheet, keyCode) : rowsBoxKeyPress(sheet, keyCode);
    QCOMPARE(k, result);
    QCOMPARE(describe(sheet.focus), focus);
    // Focus is put back, so the whole-sheet comparison proves that nothing but focus changed.
    sheet.focus = before.focus;
    QCOMPARE(sheet, before);
}

void TestSheetCommands::keyboardCycleOfOneBowler()
{
    ScoreSheet sheet;
    sheet.focus = FocusTarget::of(Control::NameBox);
    fixtures::SheetTyper driver(sheet);
    driver.type(u"Aki\r");
    QCOMPARE(sheet.bowler, QStringLiteral("Aki"));
    QCOMPARE(sheet.focus, FocusTarget::throwBox(0));
    // Twelve dots from box 0 are twelve strikes, each in frames 1 to 9 skipping its second box;
    // Enter in box 20 then calculates 300.
    driver.type(u"............\r");
    QCOMPARE(sheet.total, QStringLiteral("300"));
    QCOMPARE(sheet.focus, FocusTarget::of(Control::MakeRowsButton));
    // Once focus is on the button, typed keys leave the total as it was.
    driver.type(u"ignored by a button");
    QCOMPARE(sheet.total, QStringLiteral("300"));
}

QTEST_APPLESS_MAIN(TestSheetCommands)
#include "tst_sheetcommands.moc"
