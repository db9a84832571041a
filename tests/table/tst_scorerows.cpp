/*
 * Tests makeRows and scoreRows, which turn a score sheet into two HTML table rows joined by CRLF:
 * a row with the bowler's name, 21 throw cells and the total, then a row with ten frame-score
 * cells. A sheet is keyed through SheetTyper, so its throws, pins and frame scores come from the
 * real input path. makeRows fills empty boxes with fillers, appends the rows to gameRows and moves
 * focus to the append button. scoreRows only builds the text. The checks cover a worked game,
 * repeated appends, sheets with nothing keyed, raw cell values, and whether fillers alter the
 * calculation.
 */
#include "common/sheettyper.h"
#include "sheet/scoring.h"
#include "table/scorerows.h"

#include <QTest>

using namespace pinrolla;

namespace {

QString joinedLines(const QStringList &lines)
{
    // No break follows the last line, matching gameRows, which ends in "</tr>".
    return lines.join(QStringLiteral("\r\n"));
}

// The rows of a sheet on which no throw was keyed and nothing was calculated.
QString emptyGameRows(const QString &name)
{
    // The first row holds a name cell spanning both rows, 21 throw cells each showing the blank of
    // a filler box, and an empty total cell spanning both rows. The second row holds nine
    // two-throw frame cells and one three-throw tenth-frame cell, all empty. The name goes in
    // untouched, so markup and blanks survive.
    QStringList lines{u"<tr>"_qs,
                      u"<td nowrap align=\"center\" rowspan=\"2\"><b>"_qs + name + u"</b></td>"_qs};
    for (int k = 0; k < 21; ++k)
        lines << u"<td nowrap align=\"center\">　</td>"_qs;
    lines << u"<td nowrap align=\"center\" rowspan=\"2\"></td>"_qs << u"</tr>"_qs << u"<tr>"_qs;
    for (int f = 0; f < 9; ++f)
        lines << u"<td nowrap align=\"center\" colspan=\"2\"></td>"_qs;
    lines << u"<td nowrap align=\"center\" colspan=\"3\"></td>"_qs << u"</tr>"_qs;
    return joinedLines(lines);
}

} // namespace

class TestScoreRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExample();
    void rowsTwiceWithoutClearing();
    void sheetsWithoutThrows_data();
    void sheetsWithoutThrows();
    void valuesGoInAsHeld();
    void fillersLeavePinsAndScoresAlone();
};

void TestScoreRows::workedExample()
{
    ScoreSheet sheet;
    sheet.bowler = u"ボウラー１"_qs;
    sheet.focus = FocusTarget::throwBox(0);
    // Typing the whole game fills every throw box and leaves focus on the make-rows button, which
    // the check below requires before makeRows runs.
    fixtures::SheetTyper(sheet).type(u".7.90..08816...7.\r");
    QCOMPARE(sheet.focus, FocusTarget::of(Control::MakeRowsButton));

    makeRows(sheet);

    // The frame cells hold running totals, traced: strike+7+3=20; spare+9 gives 39; 9 and a miss
    // gives 48; strike, strike, gutter gives 68; strike, gutter, 8 gives 86; gutter and 8 gives
    // 94; 8 and 1 gives 103; spare+strike gives 123; strike, strike, 7 gives 150; the tenth's
    // strike, 7 and spare gives 170.
    const QString expected = joinedLines({
        u"<tr>"_qs,
        u"<td nowrap align=\"center\" rowspan=\"2\"><b>ボウラー１</b></td>"_qs,
        u"<td nowrap align=\"center\">×</td>"_qs,
        u"<td nowrap align=\"center\">　</td>"_qs,
        u"<td nowrap align=\"center\">7</td>"_qs,
        u"<td nowrap align=\"center\">／</td>"_qs,
        u"<td nowrap align=\"center\">9</td>"_qs,
        u"<td nowrap align=\"center\">－</td>"_qs,
        u"<td nowrap align=\"center\">×</td>"_qs,
        u"<td nowrap align=\"center\">　</td>"_qs,
        u"<td nowrap align=\"center\">×</td>"_qs,
        u"<td nowrap align=\"center\">　</td>"_qs,
        u"<td nowrap align=\"center\">Ｇ</td>"_qs,
        u"<td nowrap align=\"center\">8</td>"_qs,
        u"<td nowrap align=\"center\">8</td>"_qs,
        u"<td nowrap align=\"center\">1</td>"_qs,
        u"<td nowrap align=\"center\">6</td>"_qs,
        u"<td nowrap align=\"center\">／</td>"_qs,
        u"<td nowrap align=\"center\">×</td>"_qs,
        u"<td nowrap align=\"center\">　</td>"_qs,
        u"<td nowrap align=\"center\">×</td>"_qs,
        u"<td nowrap align=\"center\">7</td>"_qs,
        u"<td nowrap align=\"center\">／</td>"_qs,
        u"<td nowrap align=\"center\" rowspan=\"2\">170</td>"_qs,
        u"</tr>"_qs,
        u"<tr>"_qs,
        u"<td nowrap align=\"center\" colspan=\"2\">20</td>"_qs,
        u"<td nowrap align=\"center\" colspan=\"2\">39</td>"_qs,
        u"<td nowrap align=\"center\" colspan=\"2\">48</td>"_qs,
        u"<td nowrap align=\"center\" colspan=\"2\">68</td>"_qs,
        u"<td nowrap align=\"center\" colspan=\"2\">86</td>"_qs,
        u"<td nowrap align=\"center\" colspan=\"2\">94</td>"_qs,
        u"<td nowrap align=\"center\" colspan=\"2\">103</td>"_qs,
        u"<td nowrap align=\"center\" colspan=\"2\">123</td>"_qs,
        u"<td nowrap align=\"center\" colspan=\"2\">150</td>"_qs,
        u"<td nowrap align=\"center\" colspan=\"3\">170</td>"_qs,
        u"</tr>"_qs,
    });
    QCOMPARE(sheet.gameRows, expected);
    // There are 37 lines, so 36 breaks, and none after the final "</tr>".
    QCOMPARE(sheet.gameRows.count(QStringLiteral("\r\n")), 36);
    QVERIFY(sheet.gameRows.endsWith(u"</tr>"));
    QCOMPARE(sheet.focus, FocusTarget::of(Control::AppendButton));
    // Slots 1, 7, 9 and 17 are the second boxes of frames 1, 4, 5 and 9. Each of those frames
    // opens with a strike, so makeRows writes a filler there.
    for (int slot : {1, 7, 9, 17})
        QCOMPARE(sheet.throws[slot], mark::Filler);
    // The pin count behind the filler slot after the first strike reads 0.
    QCOMPARE(sheet.pins[1], u"0"_qs);
    // scoreRows rebuilds the same text. Because gameRows was empty before the single makeRows, the
    // two must agree.
    QCOMPARE(scoreRows(sheet), expected);
}

void TestScoreRows::rowsTwiceWithoutClearing()
{
    ScoreSheet sheet;
    sheet.bowler = u"ボウラー１"_qs;
    sheet.focus = FocusTarget::throwBox(0);
    fixtures::SheetTyper(sheet).type(u".7.90..08816...7.\r");

    makeRows(sheet);
    const QString once = sheet.gameRows;
    makeRows(sheet);

    // makeRows appends to whatever gameRows already holds and puts no break between, so the seam
    // reads "</tr><tr>" exactly once.
    QCOMPARE(sheet.gameRows, once + once);
    QVERIFY(sheet.gameRows.contains(u"</tr><tr>\r\n"));
    QCOMPARE(sheet.gameRows.count(u"</tr><tr>"), 1);
}

void TestScoreRows::sheetsWithoutThrows_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << u"山田"_qs;
    QTest::newRow("empty name") << QString();
    QTest::newRow("markup in name") << u"<i>A&B</i> \"x\""_qs;
    QTest::newRow("blanks kept") << u"  名前　"_qs;
}

void TestScoreRows::sheetsWithoutThrows()
{
    QFETCH(QString, name);
    ScoreSheet sheet;
    sheet.bowler = name;
    // This prefix shows that makeRows appends rather than replaces, even when no throw was keyed.
    sheet.gameRows = u"before"_qs;

    makeRows(sheet);

    QCOMPARE(sheet.gameRows, u"before"_qs + emptyGameRows(name));
    // With nothing keyed, every throw box becomes a filler, while pins and total stay empty.
    for (const QString &box : sheet.throws)
        QCOMPARE(box, mark::Filler);
    for (const QString &pins : sheet.pins)
        QVERIFY(pins.isEmpty());
    QVERIFY(sheet.total.isEmpty());
}

void TestScoreRows::valuesGoInAsHeld()
{
    ScoreSheet sheet;
    // Only scoreRows runs here. Cells take the values as held, with no escaping, trimming or
    // filling, and the sheet is not changed.
    sheet.throws[0] = u"12"_qs;
    sheet.throws[20] = u" 7 "_qs;
    sheet.frameScores[0] = u"<b>"_qs;
    sheet.frameScores[9] = u"300"_qs;
    sheet.total = u"&amp;"_qs;

    const QStringList lines = scoreRows(sheet).split(u"\r\n"_qs);

    QCOMPARE(lines.size(), 37);
    QCOMPARE(lines[2], u"<td nowrap align=\"center\">12</td>"_qs);
    QCOMPARE(lines[3], u"<td nowrap align=\"center\"></td>"_qs); // gameRows fills nothing
    QCOMPARE(lines[22], u"<td nowrap align=\"center\"> 7 </td>"_qs);
    QCOMPARE(lines[23], u"<td nowrap align=\"center\" rowspan=\"2\">&amp;</td>"_qs);
    QCOMPARE(lines[26], u"<td nowrap align=\"center\" colspan=\"2\"><b></td>"_qs);
    QCOMPARE(lines[35], u"<td nowrap align=\"center\" colspan=\"3\">300</td>"_qs);
    QVERIFY(sheet.throws[1].isEmpty());
}

void TestScoreRows::fillersLeavePinsAndScoresAlone()
{
    ScoreSheet sheet;
    sheet.focus = FocusTarget::throwBox(0);
    fixtures::SheetTyper(sheet).type(u".7.90..08816...7.\r");
    const auto pinsBefore = sheet.pins;
    const auto framesBefore = sheet.frameScores;

    makeRows(sheet);
    // Recalculating after the fillers are in gives the same pins and frame scores as before, and
    // the worked total of 170.
    calculateScores(sheet);

    QCOMPARE(sheet.pins, pinsBefore);
    QCOMPARE(sheet.frameScores, framesBefore);
    QCOMPARE(sheet.total, u"170"_qs);
}

// No QApplication is built, since these checks touch no widgets.
QTEST_APPLESS_MAIN(TestScoreRows)
#include "tst_scorerows.moc"
