/*
 * Checks throwKeyPress, which handles one key in one of the 21 throw boxes: it may set the box to
 * a mark, write pin cells, calculate, move focus and hand the key back for the caller to type.
 * decisionTable pins down each kind of slot against each class of key, sequences and workedExample
 * type whole runs through SheetTyper, and editingABoxByHand changes a box after entry. Two seeded
 * random tests check that any key sequence leaves pin cells empty or decimal, and that legal games
 * typed as keys score the way tenPinScore counts them.
 */
#include "common/sheettyper.h"
#include "sheet/scoring.h"
#include "sheet/throwentry.h"

#include <QRandomGenerator>
#include <QTest>

using namespace pinrolla;

// Pin cells given as "slot=value,slot=value".
using PinMap = QMap<int, QString>;
Q_DECLARE_METATYPE(PinMap)

static PinMap pinsOf(const QString &cells)
{
    PinMap pins;
    // Empty parts are skipped, so an empty string gives an empty map; a pair without "=" maps its
    // slot to an empty string.
    for (const QString &pair : cells.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(u'=');
        pins.insert(parts[0].toInt(), parts.value(1));
    }
    return pins;
}

class TestThrowEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decisionTable_data();
    void decisionTable();
    void sequences_data();
    void sequences();
    void workedExample();
    void editingABoxByHand();
    void everyKeyInEverySlotIsSafe();
    void legalGamesScoreLikeTenPin();
};

void TestThrowEntry::decisionTable_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<QString>("before");  // pins set before, "slot=value,…"
    QTest::addColumn<QString>("box18");   // throw box 18 before
    QTest::addColumn<QString>("box19");   // throw box 19 before
    QTest::addColumn<QString>("box");     // throw box slot after
    QTest::addColumn<QString>("written"); // pin cells written
    // calculated is judged from a non-empty total, and passes from whether the key comes back
    // instead of key::None.
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("passes");

    const QString x = mark::Strike, s = mark::Spare, g = mark::Gutter, m = mark::Miss;
    // The letter covers keys that the throw boxes do not handle themselves.
    const int dot = key::Dot, zero = key::Zero, seven = u'7', enter = key::Enter, other = u'a';

    // Even slots 0 to 16 (first throw of frames 1 to 9), taking slot 4.
    QTest::newRow("E dot") << 4 << dot << ""
                           << ""
                           << "" << x << "4=10,5=0" << false << "ThrowBox(6)" << false;
    // Like the strike above, which fills both pin cells of the frame and jumps to slot 6, zero is
    // handled in the box: a gutter mark, pin 0, and focus one box on.
    QTest::newRow("E zero") << 4 << zero << ""
                            << ""
                            << "" << g << "4=0" << false << "ThrowBox(5)" << false;
    QTest::newRow("E digit") << 4 << seven << ""
                             << ""
                             << ""
                             << ""
                             << "4=7" << false << "ThrowBox(5)" << true;
    // Enter writes nothing but calculates; digits and other keys pass back for the caller to type;
    // all three move focus one box on.
    QTest::newRow("E enter") << 4 << enter << ""
                             << ""
                             << ""
                             << ""
                             << "" << true << "ThrowBox(5)" << false;
    QTest::newRow("E other") << 4 << other << ""
                             << ""
                             << ""
                             << ""
                             << "" << false << "ThrowBox(5)" << true;
    QTest::newRow("E dot slot 0") << 0 << dot << ""
                                  << ""
                                  << "" << x << "0=10,1=0" << false << "ThrowBox(2)" << false;
    // Slot 16's strike moves on to box 18, the start of frame 10.
    QTest::newRow("E dot slot 16") << 16 << dot << ""
                                   << ""
                                   << "" << x << "16=10,17=0" << false << "ThrowBox(18)" << false;

    // Box 18 is the first throw of frame 10: a strike still writes 19=0, but focus moves only to
    // box 19, so frame 10 keeps its second throw.
    QTest::newRow("18 dot") << 18 << dot << ""
                            << ""
                            << "" << x << "18=10,19=0" << false << "ThrowBox(19)" << false;
    QTest::newRow("18 zero") << 18 << zero << ""
                             << ""
                             << "" << g << "18=0" << false << "ThrowBox(19)" << false;
    QTest::newRow("18 digit") << 18 << seven << ""
                              << ""
                              << ""
                              << ""
                              << "18=7" << false << "ThrowBox(19)" << true;
    QTest::newRow("18 enter") << 18 << enter << ""
                              << ""
                              << ""
                              << ""
                              << "" << true << "ThrowBox(19)" << false;
    QTest::newRow("18 other") << 18 << other << ""
                              << ""
                              << ""
                              << ""
                              << "" << false << "ThrowBox(19)" << true;

    // Odd slots 1 to 17, taking slot 5 after a first throw of 3.
    QTest::newRow("O dot") << 5 << dot << "4=3"
                           << ""
                           << "" << s << "5=7" << false << "ThrowBox(6)" << false;
    // A spare's pin is what the first throw left, 10 - 3 = 7; zero in a second box writes a miss,
    // not a gutter.
    QTest::newRow("O zero") << 5 << zero << "4=3"
                            << ""
                            << "" << m << "5=0" << false << "ThrowBox(6)" << false;
    QTest::newRow("O digit") << 5 << seven << "4=3"
                             << ""
                             << ""
                             << ""
                             << "5=7" << false << "ThrowBox(6)" << true;
    QTest::newRow("O enter") << 5 << enter << "4=3"
                             << ""
                             << ""
                             << ""
                             << "" << true << "ThrowBox(6)" << false;
    QTest::newRow("O other") << 5 << other << "4=3"
                             << ""
                             << ""
                             << ""
                             << "" << false << "ThrowBox(6)" << true;
    // After a first pin of 10 the spare pin is 0, and an empty first cell reads 0, so there the
    // spare pin becomes 10.
    QTest::newRow("O dot after strike") << 1 << dot << "0=10"
                                        << ""
                                        << "" << s << "1=0" << false << "ThrowBox(2)" << false;
    QTest::newRow("O dot empty cell before")
        << 5 << dot << ""
        << ""
        << "" << s << "5=10" << false << "ThrowBox(6)" << false;

    // Box 19 takes a strike, with pin 10, only when box 18 holds the strike mark; after a 7 in box
    // 18, a dot is a spare of 3.
    QTest::newRow("19 dot after strike")
        << 19 << dot << "18=10" << x << "" << x << "19=10" << false << "ThrowBox(20)" << false;
    QTest::newRow("19 dot spare") << 19 << dot << "18=7"
                                  << "7"
                                  << "" << s << "19=3" << false << "ThrowBox(20)" << false;
    // Zero in box 19 writes a miss mark, even after a strike.
    QTest::newRow("19 zero") << 19 << zero << "18=10" << x << "" << m << "19=0" << false
                             << "ThrowBox(20)" << false;
    QTest::newRow("19 digit") << 19 << seven << "18=2"
                              << "2"
                              << ""
                              << ""
                              << "19=7" << false << "ThrowBox(20)" << true;
    QTest::newRow("19 enter") << 19 << enter << ""
                              << ""
                              << ""
                              << ""
                              << "" << true << "ThrowBox(20)" << false;
    QTest::newRow("19 other") << 19 << other << ""
                              << ""
                              << ""
                              << ""
                              << "" << false << "ThrowBox(20)" << true;

    // Box 20 gives a strike after a strike or a spare in box 19; after an open 7 and 2 it is a
    // spare of 10 - 2 = 8, counted from box 19 alone, and an empty box 19 gives a spare of 10.
    QTest::newRow("20 dot after strike")
        << 20 << dot << "19=10" << x << x << x << "20=10" << false << "ThrowBox(20)" << false;
    QTest::newRow("20 dot after spare")
        << 20 << dot << "18=7,19=3"
        << "7" << s << x << "20=10" << false << "ThrowBox(20)" << false;
    QTest::newRow("20 dot after open") << 20 << dot << "18=7,19=2"
                                       << "7"
                                       << "2" << s << "20=8" << false << "ThrowBox(20)" << false;
    QTest::newRow("20 dot empty cell before")
        << 20 << dot << ""
        << ""
        << "" << s << "20=10" << false << "ThrowBox(20)" << false;
    // Zero in box 20 writes neither a mark nor a pin, yet the total shows that a calculation ran;
    // focus stays.
    QTest::newRow("20 zero") << 20 << zero << ""
                             << ""
                             << ""
                             << ""
                             << "" << true << "ThrowBox(20)" << false;
    QTest::newRow("20 digit") << 20 << seven << ""
                              << ""
                              << ""
                              << ""
                              << "20=7" << false << "ThrowBox(20)" << true;
    // Only Enter leaves box 20, moving to MakeRowsButton after calculating; other keys keep focus
    // on box 20.
    QTest::newRow("20 enter") << 20 << enter << ""
                              << ""
                              << ""
                              << ""
                              << "" << true << "MakeRowsButton" << false;
    QTest::newRow("20 other") << 20 << other << ""
                              << ""
                              << ""
                              << ""
                              << "" << false << "ThrowBox(20)" << true;
    // Backspace and comma are not handled here: they pass back, and focus still moves on.
    QTest::newRow("backspace passes") << 3 << int(key::Backspace) << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "" << false << "ThrowBox(4)" << true;
    QTest::newRow("comma passes") << 3 << int(u',') << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "" << false << "ThrowBox(4)" << true;
}

void TestThrowEntry::decisionTable()
{
    QFETCH(int, slot);
    QFETCH(int, keyCode);
    QFETCH(QString, before);
    QFETCH(QString, box18);
    QFETCH(QString, box19);
    QFETCH(QString, box);
    QFETCH(QString, written);
    QFETCH(bool, calculated);
    QFETCH(QString, focus);
    QFETCH(bool, passes);

    ScoreSheet sheet;
    const PinMap pinsBefore = pinsOf(before);
    for (auto it = pinsBefore.begin(); it != pinsBefore.end(); ++it)
        sheet.pins[it.key()] = it.value();
    // The box under test starts empty, so the after column shows only what throwKeyPress wrote.
    if (slot != 18)
        sheet.throws[18] = box18;
    if (slot != 19)
        sheet.throws[19] = box19;
    sheet.focus = FocusTarget::throwBox(slot);

    // Called directly, a passed key is not typed, so digit rows leave the box empty.
    const int result = throwKeyPress(sheet, slot, keyCode);

    QCOMPARE(result, passes ? keyCode : key::None);
    QCOMPARE(sheet.throws[slot], box);
    // Expected pins are the before cells with the written ones laid over them; every other cell
    // must stay empty.
    PinMap expected = pinsBefore;
    const PinMap writes = pinsOf(written);
    for (auto it = writes.begin(); it != writes.end(); ++it)
        expected.insert(it.key(), it.value());
    for (int i = 0; i < ScoreSheet::ThrowCount; ++i)
        QCOMPARE(sheet.pins[i], expected.value(i));
    // A new sheet's total is empty, so any text there means scores were calculated.
    QCOMPARE(!sheet.total.isEmpty(), calculated);
    QCOMPARE(describe(sheet.focus), focus);
}

void TestThrowEntry::sequences_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("boxes"); // "slot=text"
    QTest::addColumn<QString>("pins");
    QTest::addColumn<QString>("focus");

    const QString x = mark::Strike, s = mark::Spare, m = mark::Miss;
    // SheetTyper types passed keys into the box, so the 3 shows in box 0.
    QTest::newRow("spare in frame 1") << 0 << "3." << QStringList{"0=3", "1=" + s} << "0=3,1=7"
                                      << "ThrowBox(2)";
    // 7 and 8 in one frame are accepted as typed; the pin cells are not checked against ten.
    QTest::newRow("no check of 15 pins") << 0 << "78" << QStringList{"0=7", "1=8"} << "0=7,1=8"
                                         << "ThrowBox(2)";
    QTest::newRow("frame 10 three strikes")
        << 18 << "..." << QStringList{"18=" + x, "19=" + x, "20=" + x} << "18=10,19=10,20=10"
        << "ThrowBox(20)";
    // After a miss in box 19, the dot in box 20 is a spare of 10 - 0 = 10.
    QTest::newRow("frame 10 strike miss spare")
        << 18 << ".0." << QStringList{"18=" + x, "19=" + m, "20=" + s} << "18=10,19=0,20=10"
        << "ThrowBox(20)";
    QTest::newRow("frame 10 spare then strike")
        << 18 << "7.." << QStringList{"18=7", "19=" + s, "20=" + x} << "18=7,19=3,20=10"
        << "ThrowBox(20)";
    // Zero in box 20 leaves both the box and its pin cell empty.
    QTest::newRow("zero in box 20 leaves it")
        << 18 << "720" << QStringList{"18=7", "19=2", "20="} << "18=7,19=2"
        << "ThrowBox(20)";
    // A letter passes and is typed into the box, with no pin written.
    QTest::newRow("letter in box 3") << 3 << "a" << QStringList{"3=a"} << ""
                                     << "ThrowBox(4)";
}

void TestThrowEntry::sequences()
{
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(QStringList, boxes);
    QFETCH(QString, pins);
    QFETCH(QString, focus);

    ScoreSheet sheet;
    sheet.focus = FocusTarget::throwBox(start);
    fixtures::SheetTyper(sheet).type(keys);

    for (const QString &box : boxes) {
        // The text before '=' is the slot and the rest is the expected box text, so "20=" expects
        // an empty box.
        const int slot = box.section(u'=', 0, 0).toInt();
        QCOMPARE(sheet.throws[slot], box.section(u'=', 1));
    }
    const PinMap expected = pinsOf(pins);
    for (int i = 0; i < ScoreSheet::ThrowCount; ++i)
        QCOMPARE(sheet.pins[i], expected.value(i));
    QCOMPARE(describe(sheet.focus), focus);
}

void TestThrowEntry::workedExample()
{
    ScoreSheet sheet;
    sheet.focus = FocusTarget::throwBox(0);
    // A dot is a strike when it is first in its frame and a spare when it is second, and a 0 is a
    // gutter or a miss. Running totals: 10+7+3 = 20, +7+3+9 = 39, +9 = 48, +10+10+0 = 68, +10+0+8
    // = 86, +8 = 94, +9 = 103, +6+4+10 = 123, +10+10+7 = 150, +10+7+3 = 170.
    fixtures::SheetTyper(sheet).type(u".7.90..08816...7.\r");

    const QString x = mark::Strike, s = mark::Spare;
    const QStringList boxes{x,   "",  "7", s,   "9", mark::Miss, x,  "", x,   "", mark::Gutter,
                            "8", "8", "1", "6", s,   x,          "", x,  "7", s};
    const QStringList pins{"10", "0", "7", "3", "9", "0",  "10", "0",  "10", "0", "0",
                           "8",  "8", "1", "6", "4", "10", "0",  "10", "7",  "3"};
    for (int i = 0; i < ScoreSheet::ThrowCount; ++i) {
        QCOMPARE(sheet.throws[i], boxes[i]);
        QCOMPARE(sheet.pins[i], pins[i]);
    }
    const QStringList frames{"20", "39", "48", "68", "86", "94", "103", "123", "150", "170"};
    for (int f = 0; f < ScoreSheet::FrameCount; ++f)
        QCOMPARE(sheet.frameScores[f], frames[f]);
    QCOMPARE(sheet.total, QStringLiteral("170"));
    // Enter in box 20 ends the run on MakeRowsButton.
    QCOMPARE(sheet.focus, FocusTarget::of(Control::MakeRowsButton));
}

void TestThrowEntry::editingABoxByHand()
{
    ScoreSheet sheet;
    sheet.focus = FocusTarget::throwBox(2);
    fixtures::SheetTyper driver(sheet);
    // The 3 lands in box 2, and the dot makes box 3 a spare with pin 7.
    driver.type(u"3.");

    // Back in box 3: a digit joins the mark and overwrites the pin cell.
    sheet.focus = FocusTarget::throwBox(3);
    driver.type(u"5");
    QCOMPARE(sheet.throws[3], mark::Spare + QStringLiteral("5"));
    QCOMPARE(sheet.pins[3], QStringLiteral("5"));
    // With box 3 no longer a bare spare mark, frame 2 counts its pins, 3 + 5 = 8.
    calculateScores(sheet);
    QCOMPARE(sheet.frameScores[1], QStringLiteral("8")); // no longer a spare

    // Backspace passes and deletes; the pin cell stays.
    sheet.focus = FocusTarget::throwBox(3);
    driver.press(key::Backspace);
    QCOMPARE(sheet.throws[3], mark::Spare);
    QCOMPARE(sheet.pins[3], QStringLiteral("5"));
    QCOMPARE(sheet.focus, FocusTarget::throwBox(4));
}

void TestThrowEntry::everyKeyInEverySlotIsSafe()
{
    // Any key in any slot, on a sheet in any state, leaves pin cells empty or decimal.
    QRandomGenerator random(20261216);
    const QString keys = QStringLiteral("0123456789.\r\bax, ");
    for (int round = 0; round < 300; ++round) {
        ScoreSheet sheet;
        for (int n = 0; n < 60; ++n) {
            // Slots are drawn at random, so keys arrive out of order and a box can be hit many
            // times.
            const int slot = int(random.bounded(ScoreSheet::ThrowCount));
            const int k = keys.at(int(random.bounded(keys.size()))).unicode();
            // A nonzero result other than Enter is appended to the box, so later keys meet boxes
            // holding marks mixed with typed characters.
            if (const int passed = throwKeyPress(sheet, slot, k); passed && passed != key::Enter)
                sheet.throws[slot] += QChar(passed);
        }
        calculateScores(sheet);
        for (const QString &pin : sheet.pins) {
            bool ok = pin.isEmpty();
            // toUInt reads the cell in base 10; a cell it cannot read fails the check, with its
            // text printed.
            if (!ok)
                pin.toUInt(&ok);
            QVERIFY2(ok, qPrintable(pin));
        }
    }
}

// A complete, legal game as rolls and as keys, scored the usual ten-pin way.
struct Game
{
    // Pins knocked down by each roll, in order, as tenPinScore reads them.
    QList<int> rolls;
    // The same game as keystrokes: digits, '.' for a strike or spare, and a closing Enter.
    QString keys;
};

static Game randomGame(QRandomGenerator &random)
{
    Game game;
    const auto roll = [&](int pins) {
        game.rolls << pins;
        return pins;
    };
    // A pin count below 10 is typed as one digit character, so 0 types as '0'.
    const auto digit = [](int pins) { return QChar(u'0' + pins); };
    for (int frame = 0; frame < 9; ++frame) {
        // bounded(11) gives 0 to 10; a strike takes one key and no second roll.
        const int first = roll(int(random.bounded(11)));
        if (first == 10) {
            game.keys += u'.';
            continue;
        }
        game.keys += digit(first);
        // The second roll never exceeds the pins left, so a frame totals at most 10, and clearing
        // them is typed as a spare dot.
        const int second = roll(int(random.bounded(11 - first)));
        game.keys += first + second == 10 ? QChar(u'.') : digit(second);
    }
    const int first = roll(int(random.bounded(11)));
    game.keys += first == 10 ? QChar(u'.') : digit(first);
    // After a strike in frame 10, the rack is full again for the second roll.
    const int second = roll(int(random.bounded(first == 10 ? 11 : 11 - first)));
    const bool secondClears = first == 10 ? second == 10 : first + second == 10;
    game.keys += secondClears ? QChar(u'.') : digit(second);
    // A third roll is thrown only after a strike or a spare in frame 10.
    if (first == 10 || first + second == 10) {
        // After a strike and a second roll below 10, only 10 - second pins stand: a strike then 4
        // leaves 6, and a third roll of 6 is typed as a dot. Otherwise the rack is full.
        const int standing = (first == 10 && second < 10) ? 10 - second : 10;
        const int third = roll(int(random.bounded(standing + 1)));
        game.keys += third == standing ? QChar(u'.') : digit(third);
    }
    // Enter in box 20 calculates the sheet.
    game.keys += u'\r';
    return game;
}

static int tenPinScore(const QList<int> &rolls)
{
    int score = 0;
    int i = 0;
    // i indexes the first roll of each frame; a strike uses one roll, and other frames use two.
    for (int frame = 0; frame < 10; ++frame) {
        if (rolls[i] == 10) {
            // A strike adds the next two rolls whatever frames they belong to; in frame 10 these
            // are its bonus rolls, which randomGame supplies after every strike or spare there.
            score += 10 + rolls[i + 1] + rolls[i + 2];
            i += 1;
        } else if (rolls[i] + rolls[i + 1] == 10) {
            score += 10 + rolls[i + 2];
            i += 2;
        } else {
            score += rolls[i] + rolls[i + 1];
            i += 2;
        }
    }
    return score;
}

void TestThrowEntry::legalGamesScoreLikeTenPin()
{
    QRandomGenerator random(1216);
    // The seed is fixed, so the same 5000 games are played on every run.
    for (int n = 0; n < 5000; ++n) {
        const Game game = randomGame(random);
        ScoreSheet sheet;
        sheet.focus = FocusTarget::throwBox(0);
        // Strikes in frames 1 to 9 skip their second box, so the keys end with Enter in box 20
        // whether frame 10 took two throws or three.
        fixtures::SheetTyper(sheet).type(game.keys);
        // Landing on MakeRowsButton shows that the Enter reached box 20.
        QCOMPARE(sheet.focus, FocusTarget::of(Control::MakeRowsButton));
        // The total is compared as text, and the keys are printed when it differs.
        QVERIFY2(sheet.total == QString::number(tenPinScore(game.rolls)), qPrintable(game.keys));
    }
}

QTEST_APPLESS_MAIN(TestThrowEntry)
#include "tst_throwentry.moc"
