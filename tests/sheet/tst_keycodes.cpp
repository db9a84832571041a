/*
 * Checks characterCode, which reduces a Qt key, its modifiers and the event text to one character
 * code for the sheet, or to -1 for a key the sheet does not take. codes_data holds one row per key
 * case, and codes passes each row through characterCode and compares the result with the expected
 * code.
 */
#include "sheet/keycodes.h"
#include "sheet/scoresheet.h"

#include <QTest>

using namespace pinrolla;

class TestKeyCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codes_data();
    void codes();
};

void TestKeyCodes::codes_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");

    // Modifiers are kept in an int column and turned back into Qt::KeyboardModifiers in codes.
    const int none = Qt::NoModifier, keypad = Qt::KeypadModifier;
    QTest::newRow("digit") << int(Qt::Key_7) << none << "7" << int(u'7');
    QTest::newRow("keypad digit") << int(Qt::Key_0) << keypad << "0" << int(key::Zero);
    QTest::newRow("dot") << int(Qt::Key_Period) << none << "." << int(key::Dot);
    QTest::newRow("keypad decimal") << int(Qt::Key_Period) << keypad << "." << int(key::Dot);
    // A keypad decimal key whose text is a comma still gives key::Dot, while the same comma from
    // the main keyboard keeps its own code.
    QTest::newRow("keypad decimal giving comma")
        << int(Qt::Key_Comma) << keypad << "," << int(key::Dot);
    QTest::newRow("main keyboard comma") << int(Qt::Key_Comma) << none << "," << int(u',');
    QTest::newRow("return") << int(Qt::Key_Return) << none << "\r" << int(key::Enter);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << keypad << "\r" << int(key::Enter);
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "\b" << int(key::Backspace);
    QTest::newRow("letter") << int(Qt::Key_A) << none << "a" << int(u'a');
    QTest::newRow("shifted letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A" << int(u'A');
    QTest::newRow("space") << int(Qt::Key_Space) << none << " " << int(u' ');
    // Rows with Qt key 0 get their code from the text alone; in the next row the four UTF-8 bytes
    // become a surrogate pair in QString, yet the expected code is the single code point 0x1F600,
    // not either half.
    QTest::newRow("kana") << 0 << none << QStringLiteral(u"あ") << int(u'あ');
    QTest::newRow("emoji") << 0 << none << QString::fromUtf8("\xF0\x9F\x98\x80") << 0x1F600;
    // Tab, delete, escape and keys with empty text all give -1, even where the text holds a
    // control character.
    QTest::newRow("tab") << int(Qt::Key_Tab) << none << "\t" << -1;
    QTest::newRow("delete") << int(Qt::Key_Delete) << none << "\x7f" << -1;
    QTest::newRow("keypad delete, num lock off") << int(Qt::Key_Delete) << keypad << "" << -1;
    QTest::newRow("arrow") << int(Qt::Key_Left) << keypad << "" << -1;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << -1;
    QTest::newRow("function key") << int(Qt::Key_F1) << none << "" << -1;
    // With Control or Alt held the key gives -1, even when the text is a printable digit.
    QTest::newRow("copy shortcut") << int(Qt::Key_C) << int(Qt::ControlModifier) << "\x03" << -1;
    QTest::newRow("alt digit") << int(Qt::Key_1) << int(Qt::AltModifier) << "1" << -1;
}

void TestKeyCodes::codes()
{
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, code);
    QCOMPARE(characterCode(qtKey, Qt::KeyboardModifiers(modifiers), text), code);
}

QTEST_APPLESS_MAIN(TestKeyCodes)
#include "tst_keycodes.moc"
