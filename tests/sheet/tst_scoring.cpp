/*
 * Checks the scoring code: numericReading takes the number at the start of a cell's text,
 * decimalText prints a score, and calculateScores fills a sheet's running frame scores and total
 * from its pin cells and the marks in its throw boxes. sheetOf builds a sheet from a compact
 * string, and frames compares all ten running scores and the total, which must equal frame 10. The
 * last three tests check that a frame no rule scores keeps its earlier text, that recalculating a
 * finished sheet changes nothing, and that frame 10 adds all three of its throws.
 */
#include "common/sheettyper.h"
#include "sheet/scoring.h"

#include <QTest>

using namespace pinrolla;

class TestScoring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numericReading_data();
    void numericReading();
    void decimalTextForms_data();
    void decimalTextForms();
    void frames_data();
    void frames();
    void unscoredFrameKeepsItsText();
    void calculationIsRepeatable();
    void frameTenAddsThreeThrows();
};

void TestScoring::numericReading_data()
{
    // The rows show that the reader takes optional leading blanks, one sign, digits and one dot,
    // and stops at the first other character; when it reads no digits, as for a mark or a lone
    // sign, the value is 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("digit") << QStringLiteral("7") << 7.0;
    QTest::newRow("ten") << QStringLiteral("10") << 10.0;
    QTest::newRow("leading blanks") << QStringLiteral("  12") << 12.0;
    QTest::newRow("sign") << QStringLiteral("-3") << -3.0;
    QTest::newRow("plus sign") << QStringLiteral("+4") << 4.0;
    QTest::newRow("fraction") << QStringLiteral("2.5") << 2.5;
    QTest::newRow("fraction only") << QStringLiteral(".5") << 0.5;
    QTest::newRow("stops at letter") << QStringLiteral("12abc") << 12.0;
    QTest::newRow("no number") << QStringLiteral("abc") << 0.0;
    QTest::newRow("mark") << mark::Strike << 0.0;
    QTest::newRow("filler") << mark::Filler << 0.0;
    QTest::newRow("lone sign") << QStringLiteral("-") << 0.0;
    // No exponent or radix prefix is read: "1e3" stops at the e, and "0x1F" stops after its 0.
    QTest::newRow("no exponent") << QStringLiteral("1e3") << 1.0;
    QTest::newRow("no radix prefix") << QStringLiteral("0x1F") << 0.0;
    QTest::newRow("second dot stops") << QStringLiteral("1.2.3") << 1.2;
    QTest::newRow("inner blank stops") << QStringLiteral("1 2") << 1.0;
}

void TestScoring::numericReading()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(pinrolla::numericReading(text), value);
}

void TestScoring::decimalTextForms_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    // Negative zero prints without a sign.
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
    QTest::newRow("seventeen") << 17.0 << QStringLiteral("17");
    QTest::newRow("perfect") << 300.0 << QStringLiteral("300");
}

void TestScoring::decimalTextForms()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(decimalText(value), text);
}

// A sheet is given as 21 "box:pin" pairs separated by "|"; a missing pair is empty.
static ScoreSheet sheetOf(const QString &throws)
{
    ScoreSheet sheet;
    const QStringList cells = throws.split(u'|');
    // Cells past ThrowCount are ignored, and slots with no cell stay empty.
    for (int i = 0; i < cells.size() && i < ScoreSheet::ThrowCount; ++i) {
        const QStringList parts = cells[i].split(u':');
        // QStringList::value gives an empty string for a missing part, so a cell of "3" leaves its
        // pin cell empty and ":" leaves both empty.
        sheet.throws[i] = parts.value(0);
        sheet.pins[i] = parts.value(1);
    }
    return sheet;
}

void TestScoring::frames_data()
{
    QTest::addColumn<QString>("throws");
    QTest::addColumn<QStringList>("frames");

    const QString x = mark::Strike;
    const QString s = mark::Spare;
    // Frame scores are running totals, so after the last scored frame the same value repeats in
    // every later frame.
    const auto all = [](const QString &v) { return QStringList(10, v); };

    QTest::newRow("empty sheet") << QString() << all(QStringLiteral("0"));
    QTest::newRow("open frame 1 only") << QStringLiteral("3:3|4:4") << all(QStringLiteral("7"));
    QTest::newRow("first throw only") << QStringLiteral("3:3|:") << all(QStringLiteral("3"));
    // With nothing thrown after it, the strike adds two empty cells that read 0, so every frame
    // shows 10.
    QTest::newRow("strike in frame 1 only")
        << (x + QStringLiteral(":10|:0")) << all(QStringLiteral("10"));
    // Frame 1 is 10 plus the 10 of frame 2 plus an empty cell, 20; frame 2 adds 10 and two empty
    // cells, giving 30.
    QTest::newRow("two strikes") << (x + QStringLiteral(":10|:0|") + x + QStringLiteral(":10|:0"))
                                 << (QStringList{QStringLiteral("20")} +
                                     QStringList(9, QStringLiteral("30")));

    QStringList twelve;
    for (int f = 0; f < 9; ++f)
        twelve << (x + QStringLiteral(":10")) << QStringLiteral(":0");
    // Nine strikes, then three in frame 10: frame 8's strike reaches past the empty second box of
    // frame 9 to box 18, so each frame adds 30 and frame 10 shows 300.
    twelve << (x + QStringLiteral(":10")) << (x + QStringLiteral(":10"))
           << (x + QStringLiteral(":10"));
    QStringList perfect;
    for (int f = 1; f <= 10; ++f)
        perfect << QString::number(30 * f);
    QTest::newRow("twelve strikes") << twelve.join(u'|') << perfect;

    QStringList spares;
    for (int f = 0; f < 10; ++f)
        spares << QStringLiteral("5:5") << (s + QStringLiteral(":5"));
    spares << QStringLiteral("5:5");
    QStringList fifteens;
    for (int f = 1; f <= 10; ++f)
        fifteens << QString::number(15 * f);
    QTest::newRow("all 5 and spare") << spares.join(u'|') << fifteens;

    // 7 and 5 without a mark: no rule applies, the empty cell reads 0 for frame 2.
    QTest::newRow("unmarked ten or more")
        << QStringLiteral("7:7|5:5|1:1|1:1")
        << (QStringList{QString()} + QStringList(9, QStringLiteral("2")));

    // Strike box with a spare mark in the second box: the strike rule, tested last, wins.
    QTest::newRow("strike rule wins over spare")
        << (x + QStringLiteral(":10|") + s + QStringLiteral(":0|3:3|4:4"))
        << (QStringList{QStringLiteral("17"), QStringLiteral("24")} +
            QStringList(8, QStringLiteral("24")));

    // Gutter, miss and filler marks earn no bonus: frame 1 is 0 + 0, and frame 2 is 3 + 4, since
    // the blank box text does not stop its pin from counting.
    QTest::newRow("marks other than strike and spare count nothing")
        << (mark::Gutter + QStringLiteral(":0|") + mark::Miss + QStringLiteral(":0|") +
            mark::Filler + QStringLiteral(":3|  :4"))
        << (QStringList{QStringLiteral("0"), QStringLiteral("7")} +
            QStringList(8, QStringLiteral("7")));

    // Frame 9 strike takes the two throws of frame 10 whatever box 18 holds.
    QStringList ninth(16, QStringLiteral(":0"));
    ninth << (x + QStringLiteral(":10")) << QStringLiteral(":0") << (x + QStringLiteral(":10"))
          << (x + QStringLiteral(":10")) << QStringLiteral("5:5");
    // Frame 9 is 10 + 10 + 10 = 30, and frame 10 adds 10 + 10 + 5 = 25, giving 55.
    QTest::newRow("frame 9 strike")
        << ninth.join(u'|')
        << (QStringList(8, QStringLiteral("0")) << QStringLiteral("30") << QStringLiteral("55"));
}

void TestScoring::frames()
{
    QFETCH(QString, throws);
    QFETCH(QStringList, frames);

    ScoreSheet sheet = sheetOf(throws);
    calculateScores(sheet);
    for (int f = 0; f < ScoreSheet::FrameCount; ++f)
        QCOMPARE(sheet.frameScores[f], frames[f]);
    // The total must match the running score of frame 10.
    QCOMPARE(sheet.total, frames[9]);
}

void TestScoring::unscoredFrameKeepsItsText()
{
    // An earlier run's value stays where no rule applies, and the next frame builds on it.
    ScoreSheet sheet = sheetOf(QStringLiteral("7:7|5:5|1:1|1:1"));
    sheet.frameScores[0] = QStringLiteral("40");
    calculateScores(sheet);
    QCOMPARE(sheet.frameScores[0], QStringLiteral("40"));
    // Frame 2 builds on the kept 40: 40 + 1 + 1 = 42.
    QCOMPARE(sheet.frameScores[1], QStringLiteral("42"));
    QCOMPARE(sheet.total, QStringLiteral("42"));
}

void TestScoring::calculationIsRepeatable()
{
    ScoreSheet sheet;
    fixtures::SheetTyper driver(sheet);
    sheet.focus = FocusTarget::throwBox(0);
    driver.type(u".7.90..08816...7.\r");
    const ScoreSheet once = sheet;
    // The typed keys end with Enter in box 20, which already calculates, so a second calculation
    // must leave the sheet equal to the copy.
    calculateScores(sheet);
    QCOMPARE(sheet, once);
}

void TestScoring::frameTenAddsThreeThrows()
{
    QStringList open(18, QStringLiteral(":0"));
    open << QStringLiteral("3:3") << QStringLiteral("4:4") << QStringLiteral("5:5");
    ScoreSheet sheet = sheetOf(open.join(u'|'));
    calculateScores(sheet);
    // Frame 10 is open (3 + 4 = 7), yet its third cell of 5 is still added, giving 12.
    QCOMPARE(sheet.frameScores[9], QStringLiteral("12"));
    QCOMPARE(sheet.total, QStringLiteral("12"));
}

QTEST_APPLESS_MAIN(TestScoring)
#include "tst_scoring.moc"
