#include "page/cp932.h"

#include <QTest>

using namespace pinrolla;

class TestCp932 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encode_data();
    void encode();
    void onlyFailingLinesAreTakenApart();
};

void TestCp932::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << u"<td>A\\~</td>\r\n"_qs << QByteArray("<td>A\\~</td>\r\n");
    QTest::newRow("strike") << u"×"_qs << QByteArray::fromHex("817e");
    QTest::newRow("spare") << u"／"_qs << QByteArray::fromHex("815e");
    QTest::newRow("gutter") << u"Ｇ"_qs << QByteArray::fromHex("8266");
    QTest::newRow("miss") << u"－"_qs << QByteArray::fromHex("817c");
    QTest::newRow("filler") << u"　"_qs << QByteArray::fromHex("8140");
    QTest::newRow("wave") << u"～"_qs << QByteArray::fromHex("8160");
    QTest::newRow("kana and kanji")
        << u"ボウラー合計"_qs << QByteArray::fromHex("837b83458389815b8d878c76");
    QTest::newRow("half-width katakana") << u"ﾌｧｲﾙ"_qs << QByteArray::fromHex("cca7b2d9");
    // Where Windows has two codes for a character it writes these ones.
    QTest::newRow("duplicates") << u"≒∵Ⅰⅰ￢①"_qs << QByteArray::fromHex("81e081e68754fa4081ca8740");
    QTest::newRow("control codes") << u"\u001a\u001c\u007f\t"_qs << QByteArray("\x1a\x1c\x7f\t");
    QTest::newRow("emoji") << u"a😀b"_qs << QByteArray("a&#128512;b");
    QTest::newRow("two emoji") << u"😀😀"_qs << QByteArray("&#128512;&#128512;");
    QTest::newRow("hangul") << u"한국"_qs << QByteArray("&#54620;&#44397;");
    QTest::newRow("euro and yen") << u"€¥"_qs << QByteArray("&#8364;&#165;");
    QTest::newRow("cent, pound, not sign") << u"¢£¬"_qs << QByteArray("&#162;&#163;&#172;");
    QTest::newRow("wave dash and minus") << u"\u301c\u2212"_qs << QByteArray("&#12316;&#8722;");
    QTest::newRow("one-way fallback") << u"\uf86f"_qs << QByteArray("&#63599;");
    QTest::newRow("invisible characters")
        << u"a\ufeffb\u00adc"_qs << QByteArray("a&#65279;b&#173;c");
    QTest::newRow("replacement character") << u"\ufffd"_qs << QByteArray("&#65533;");
    QTest::newRow("lone high surrogate at end")
        << (u"×"_qs + QChar(0xD83D)) << QByteArray::fromHex("817e") + "&#55357;";
    QTest::newRow("lone low surrogate")
        << (u"a"_qs + QChar(0xDE00) + u"b"_qs) << QByteArray("a&#56832;b");
    QTest::newRow("surrogates in wrong order")
        << (QString(QChar(0xDE00)) + QChar(0xD83D)) << QByteArray("&#56832;&#55357;");
    QTest::newRow("mixed lines") << u"×\r\n한\r\n\r\nＧ"_qs
                                 << QByteArray::fromHex("817e0d0a") + "&#54620;" +
                                        QByteArray::fromHex("0d0a0d0a8266");
}

void TestCp932::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeCp932(text), bytes);
}

void TestCp932::onlyFailingLinesAreTakenApart()
{
    QString line = u"<td nowrap align=\"center\">×</td>\r\n"_qs;
    QString text;
    for (int i = 0; i < 500; ++i)
        text += line;
    const QByteArray clean = encodeCp932(text);
    QCOMPARE(clean.size(), 500 * (line.size() + 1));

    QString withEmoji = text;
    withEmoji.insert(line.size() * 250, u"😀"_qs);
    withEmoji += u"末\u00a5"_qs;
    QByteArray expected = clean;
    expected.insert((line.size() + 1) * 250, "&#128512;");
    expected += QByteArray::fromHex("9696") + "&#165;";
    QCOMPARE(encodeCp932(withEmoji), expected);
}

QTEST_APPLESS_MAIN(TestCp932)
#include "tst_cp932.moc"
