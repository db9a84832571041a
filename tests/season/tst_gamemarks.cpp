/*
 * Checks how written marks turn into knocked-down pins and what is derived from them. pinsOfMark
 * reads one box given the first throw of its rack, and pinsOfMarks reads a whole game or refuses
 * it. marksAgree compares written running scores and a total with the ones the marks give, and
 * markFigures counts strikes, spares and their chances from the pins. Each case starts from the
 * short notation of fixtures::marksOf and, where scores are needed, from the program's own
 * scoring.
 */
#include "common/seasonfixtures.h"

#include "season/gamemarks.h"

#include <QTest>

using namespace pinrolla;

// A QTest column needs a registered meta-type, so this lets MarkFigures be a column of
// chances_data.
Q_DECLARE_METATYPE(pinrolla::MarkFigures)

class TestGameMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markToPins_data();
    void markToPins();
    void gameToPins_data();
    void gameToPins();
    void agreement_data();
    void agreement();
    void chances_data();
    void chances();
};

void TestGameMarks::markToPins_data()
{
    QTest::addColumn<QString>("mark");
    // rackFirst holds the pins of the earlier throw at the same rack, or NotThrown when the box
    // starts a fresh rack.
    QTest::addColumn<int>("rackFirst");
    QTest::addColumn<int>("pins"); // -2: does not read

    QTest::newRow("strike") << mark::Strike << int(NotThrown) << 10;
    // A spare reads as the pins left standing: after a 7 that is 10 - 7 = 3, and after a gutter it
    // is 10. With no throw before it there is nothing to spare.
    QTest::newRow("spare after 7") << mark::Spare << 7 << 3;
    QTest::newRow("spare after gutter") << mark::Spare << 0 << 10;
    QTest::newRow("spare at a full rack") << mark::Spare << int(NotThrown) << -2;
    QTest::newRow("gutter") << mark::Gutter << int(NotThrown) << 0;
    QTest::newRow("miss") << mark::Miss << 4 << 0;
    QTest::newRow("zero") << QStringLiteral("0") << int(NotThrown) << 0;
    QTest::newRow("nine") << QStringLiteral("9") << int(NotThrown) << 9;
    // Surrounding white space is trimmed, but only a single ASCII digit from 0 to 9 reads as pins.
    QTest::newRow("digit with spaces") << QStringLiteral(" \t5\r\n") << int(NotThrown) << 5;
    QTest::newRow("full-width blank") << mark::Filler << int(NotThrown) << int(NotThrown);
    QTest::newRow("empty") << QString() << int(NotThrown) << int(NotThrown);
    // Empty, the full-width blank and white space alone, ideographic space included, all mean the
    // box was not thrown.
    QTest::newRow("only white space") << QStringLiteral(" \u3000\t") << 3 << int(NotThrown);
    QTest::newRow("ten is no mark") << QStringLiteral("10") << int(NotThrown) << -2;
    QTest::newRow("full-width digit") << QStringLiteral(u"５") << int(NotThrown) << -2;
    // Only the mark constants read, so a latin x or an ASCII slash is not the strike or spare
    // mark.
    QTest::newRow("latin x") << QStringLiteral("x") << int(NotThrown) << -2;
    QTest::newRow("ascii slash") << QStringLiteral("/") << 3 << -2;
    QTest::newRow("letter") << QStringLiteral("F") << int(NotThrown) << -2;
}

void TestGameMarks::markToPins()
{
    QFETCH(QString, mark);
    QFETCH(int, rackFirst);
    QFETCH(int, pins);
    const std::optional<int> read = pinsOfMark(mark, rackFirst);
    QCOMPARE(read.has_value(), pins != -2);
    if (read)
        QCOMPARE(*read, pins);
}

void TestGameMarks::gameToPins_data()
{
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("pins"); // one value a box, "." not thrown; empty: does not read

    QTest::newRow("perfect") << QStringLiteral("X_X_X_X_X_X_X_X_X_XXX")
                             << QStringLiteral(
                                    "10 . 10 . 10 . 10 . 10 . 10 . 10 . 10 . 10 . 10 10 10");
    // Each spare is scored against the first throw of its own frame, so 7 then a spare gives 3 and
    // a gutter then a spare gives 10. Each strike before the tenth leaves its second box not
    // thrown.
    QTest::newRow("spares against their own first throw")
        << QStringLiteral("7/G/9-81X_X_X_X_X_9/X")
        << QStringLiteral("7 3 0 10 9 0 8 1 10 . 10 . 10 . 10 . 10 . 9 1 10");
    // In the tenth a strike resets the rack, so the spare on the third box counts against the 4
    // and gives 6.
    QTest::newRow("tenth: strike then spare")
        << QStringLiteral("GG GG GG GG GG GG GG GG GGX4/").remove(u' ')
        << QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 10 4 6");
    QTest::newRow("tenth: open, no third throw")
        << QStringLiteral("--------------------_").replace(u'-', u'G')
        << QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 .");
    // These games are refused: a spare with no throw before it, a spare after a strike, a third
    // box sparing after two strikes or after an open pair, and an unknown mark.
    QTest::newRow("spare in a first box") << QStringLiteral("/3") << QString();
    QTest::newRow("spare after a strike in the same frame") << QStringLiteral("X/") << QString();
    QTest::newRow("tenth: spare after two strikes")
        << QStringLiteral("__________________XX/") << QString();
    QTest::newRow("tenth: spare after an open frame")
        << QStringLiteral("__________________45/") << QString();
    QTest::newRow("unknown mark") << QStringLiteral("7?") << QString();
}

void TestGameMarks::gameToPins()
{
    QFETCH(QString, marks);
    QFETCH(QString, pins);
    const std::optional<GamePins> read = pinsOfMarks(fixtures::marksOf(marks));
    QCOMPARE(read.has_value(), !pins.isEmpty());
    if (!read)
        return;
    QStringList values;
    // Boxes not thrown are written as "." so the whole game compares as one string.
    for (const int value : *read)
        values << (value == NotThrown ? QStringLiteral(".") : QString::number(value));
    QCOMPARE(values.join(u' '), pins);
}

void TestGameMarks::agreement_data()
{
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("changedFrame"); // -1 none, 10 the total
    QTest::addColumn<QString>("changedTo");
    QTest::addColumn<bool>("agree");

    const QString game = QStringLiteral("7/G/9-81X_X_X_X_X_9/X");
    QTest::newRow("as scored") << game << -1 << QString() << true;
    // "PAD" is no score: it wraps the frame's score in white space and an ideographic space, which
    // marksAgree must ignore.
    QTest::newRow("scores with spaces around") << game << 3 << QStringLiteral("PAD") << true;
    // Running score index 4 is 77 for this game and its total is 206, so "58" and "199" are both
    // off.
    QTest::newRow("one running score off") << game << 4 << QStringLiteral("58") << false;
    QTest::newRow("total off") << game << 10 << QStringLiteral("199") << false;
    // An empty running score in the first frame counts as disagreement.
    QTest::newRow("running score missing") << game << 0 << QString() << false;
    QTest::newRow("perfect") << QStringLiteral("X_X_X_X_X_X_X_X_X_XXX") << -1 << QString() << true;
    QTest::newRow("gutter game") << QStringLiteral("GGGGGGGGGGGGGGGGGGGG_") << -1 << QString()
                                 << true;
}

void TestGameMarks::agreement()
{
    QFETCH(QString, marks);
    QFETCH(int, changedFrame);
    QFETCH(QString, changedTo);
    QFETCH(bool, agree);

    const GameMarks gameMarks = fixtures::marksOf(marks);
    const std::optional<GamePins> pins = pinsOfMarks(gameMarks);
    QVERIFY(pins);
    const ScoreResult scored = fixtures::scoresOf(gameMarks, *pins);
    RunningScores running = scored.frames;
    QString total = scored.total;
    // changed refers to the total for frame 10 and to a running score otherwise. max keeps the
    // index valid when no frame is changed, and the reference is then left alone.
    QString &changed = changedFrame == 10 ? total : running[std::max(0, changedFrame)];
    if (changedTo == QStringLiteral("PAD"))
        changed = QStringLiteral(" \r\n") + changed + QStringLiteral(u"\u3000");
    else if (changedFrame >= 0)
        changed = changedTo;
    QCOMPARE(marksAgree(gameMarks, *pins, running, total), agree);
}

void TestGameMarks::chances_data()
{
    QTest::addColumn<QString>("marks");
    QTest::addColumn<MarkFigures>("figures");

    // strikes, strike chances, spares, spare chances, open frames, longest run, first-ball
    // pins, first balls
    QTest::newRow("perfect") << QStringLiteral("X_X_X_X_X_X_X_X_X_XXX")
                             << MarkFigures{12, 12, 0, 0, 0, 12, 100, 10};
    QTest::newRow("gutter game") << QStringLiteral("GGGGGGGGGGGGGGGGGGGG_")
                                 << MarkFigures{0, 10, 0, 10, 10, 0, 0, 10};
    // A spare in the tenth gives an eleventh strike chance on the fill ball.
    QTest::newRow("all spares, strike on the fill ball")
        << QStringLiteral("9/9/9/9/9/9/9/9/9/9/X") << MarkFigures{1, 11, 10, 10, 0, 1, 90, 10};
    QTest::newRow("tenth: strike, then a spare chance on the third")
        << QStringLiteral("9-9-9-9-9-9-9-9-9-X7/") << MarkFigures{1, 11, 1, 10, 9, 1, 91, 10};
    // The 9 on the third ball leaves pins with no ball to come, so it is no spare chance; the nine
    // come from the first nine frames.
    QTest::newRow("tenth: strike, strike, nine")
        << QStringLiteral("9-9-9-9-9-9-9-9-9-XX9") << MarkFigures{2, 12, 0, 9, 9, 2, 91, 10};
    // The 7 on the second ball after a strike leaves pins with a ball to come, which adds a tenth
    // spare chance, and the tenth is not counted as an open frame.
    QTest::newRow("tenth: strike, seven, two left standing")
        << QStringLiteral("9-9-9-9-9-9-9-9-9-X72") << MarkFigures{1, 11, 0, 10, 9, 1, 91, 10};
    // An open tenth with no third box gives one spare chance and one open frame, and the
    // first-ball pins are nine tens and an 8, so 98.
    QTest::newRow("tenth: open, no third")
        << QStringLiteral("X_X_X_X_X_X_X_X_X_81_") << MarkFigures{9, 10, 0, 1, 1, 9, 98, 10};
    // Strikes in frames 1, 2, 4 to 6, 8 and 9 make seven, with a longest run of three. The fill
    // after the tenth's spare adds an eleventh strike chance, and the gutter then miss of frame 7
    // is the only open frame; first balls give 70 + 7 + 0 + 9 = 86.
    QTest::newRow("runs broken by spares")
        << QStringLiteral("X_X_7/X_X_X_G-X_X_9/-") << MarkFigures{7, 11, 2, 3, 1, 3, 86, 10};
}

void TestGameMarks::chances()
{
    QFETCH(QString, marks);
    QFETCH(MarkFigures, figures);
    const std::optional<GamePins> pins = pinsOfMarks(fixtures::marksOf(marks));
    QVERIFY(pins);
    // The figures are counted from the pins, not from the marks.
    const MarkFigures counted = markFigures(*pins);
    QCOMPARE(counted.strikes, figures.strikes);
    QCOMPARE(counted.strikeChances, figures.strikeChances);
    QCOMPARE(counted.spares, figures.spares);
    QCOMPARE(counted.spareChances, figures.spareChances);
    QCOMPARE(counted.openFrames, figures.openFrames);
    QCOMPARE(counted.longestStrikeRun, figures.longestStrikeRun);
    QCOMPARE(counted.firstBallPins, figures.firstBallPins);
    QCOMPARE(counted.firstBalls, figures.firstBalls);
}

QTEST_GUILESS_MAIN(TestGameMarks)
#include "tst_gamemarks.moc"
