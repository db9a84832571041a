/*
 * Checks keyCodesOfText, which turns text into the key codes the sheet takes: each line break,
 * whether CR, LF or CRLF, becomes one Enter, other control characters are dropped, and every other
 * character, a surrogate pair included, becomes its code point. keyedTextEqualsTyping presses
 * those codes on one sheet, types the plain keys on another, and expects the two sheets to be
 * equal.
 */
#include "common/sheettyper.h"
#include "sheet/scoresheet.h"
#include "sheet/textkeys.h"

#include <QTest>

using namespace pinrolla;

class TestTextKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codes_data();
    void codes();
    void keyedTextEqualsTyping_data();
    void keyedTextEqualsTyping();
};

void TestTextKeys::codes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("codes");
    const int enter = key::Enter;
    QTest::newRow("empty") << QString() << QList<int>{};
    QTest::newRow("digit and dot") << u"9."_qs << QList<int>{key::Nine, key::Dot};
    QTest::newRow("marks are characters like any other") << u"×／"_qs << QList<int>{0xD7, 0xFF0F};
    QTest::newRow("each line break is one Enter")
        << u"1\r\n2\r3\n4\r\r\n"_qs
        << QList<int>{'1', enter, '2', enter, '3', enter, '4', enter, enter};
    QTest::newRow("other control characters are left out")
        << u"\t1\b\x1b\x7f\u0000"_qs << QList<int>{'1'};
    QTest::newRow("no-break and paragraph separators are characters")
        << u"\u00A0\u2029"_qs << QList<int>{0xA0, 0x2029};
    QTest::newRow("surrogate pair is one character")
        << u"a\U0001F3B3b"_qs << QList<int>{'a', 0x1F3B3, 'b'};
    // A high surrogate with no low half is kept as its own code.
    QTest::newRow("lone surrogate stays") << u"a\xD83C"_qs << QList<int>{'a', 0xD83C};
}

void TestTextKeys::codes()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, codes);
    QCOMPARE(keyCodesOfText(text), codes);
}

void TestTextKeys::keyedTextEqualsTyping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed"); // fixtures::SheetTyper keys: "\r" is Enter
    QTest::newRow("spare") << u"9."_qs << u"9."_qs;
    // The CRLF must act as the single Enter typed into the other sheet.
    QTest::newRow("a frame and Enter") << u"72\r\n"_qs << u"72\r"_qs;
    // A strike moves on two boxes, so 4 and 5 land in frame 2 on both sheets.
    QTest::newRow("strike skips a box") << u".45"_qs << u".45"_qs;
}

// Keyed into a sheet, the codes do what typing the same keys does.
void TestTextKeys::keyedTextEqualsTyping()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    ScoreSheet keyed;
    keyed.focus = FocusTarget::throwBox(0);
    fixtures::SheetTyper driver(keyed);
    for (const int code : keyCodesOfText(text))
        driver.press(code);

    ScoreSheet expected;
    expected.focus = FocusTarget::throwBox(0);
    fixtures::SheetTyper(expected).type(typed);
    QCOMPARE(keyed, expected);
}

QTEST_APPLESS_MAIN(TestTextKeys)
#include "tst_textkeys.moc"
