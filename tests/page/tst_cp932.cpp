#include "page/cp932.h"

#include <QCryptographicHash>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace pinrolla;

class TestCp932 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encode_data();
    void encode();
    void onlyFailingLinesAreTakenApart();
    void everyCodePoint();
    void agreesWithTheSystemConverter();
};

namespace {

// One code point, a lone surrogate as itself (QString::fromUcs4 would drop U+FEFF as
// a byte-order mark).
QString codePointText(char32_t codePoint)
{
    if (!QChar::requiresSurrogates(codePoint))
        return QString(QChar(char16_t(codePoint)));
    const QChar pair[] = {QChar(QChar::highSurrogate(codePoint)),
                          QChar(QChar::lowSurrogate(codePoint))};
    return QString(pair, 2);
}

// What the system's own converter writes for one character above U+007F, or nothing
// when it has no code for it that reads back as the same character.
std::optional<QByteArray> systemCode(char32_t codePoint)
{
    const QString text = codePointText(codePoint);
#ifdef Q_OS_WIN
    BOOL usedDefault = FALSE;
    char bytes[8];
    const int size = WideCharToMultiByte(
        932, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t *>(text.utf16()),
        int(text.size()), bytes, sizeof bytes, nullptr, &usedDefault);
    if (size <= 0 || usedDefault)
        return std::nullopt;
    return QByteArray(bytes, size);
#else
    // ICU's table for this name is IBM's Windows-compatible one (ibm-943_P15A); its
    // one-way fallbacks do not read back and so count as having no code.
    QStringEncoder encoder("Shift_JIS");
    QStringDecoder decoder("Shift_JIS");
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || decoder.decode(bytes) != text || decoder.hasError())
        return std::nullopt;
    return bytes;
#endif
}

} // namespace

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
    // Bytes that Windows reads as these five characters and writes back the same way.
    QTest::newRow("single bytes outside ASCII")
        << u"\u0080\uf8f0\uf8f1\uf8f2\uf8f3"_qs << QByteArray::fromHex("80a0fdfeff");
    QTest::newRow("user-defined area")
        << u"\ue000\ue757\ue758"_qs << QByteArray::fromHex("f040f9fc") + "&#59224;";
    QTest::newRow("ibm extension before its nec-selected copy")
        << u"髙ⅰ"_qs << QByteArray::fromHex("fbfcfa40");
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

// One digest of the code of every code point, the same on every system the page is
// written on.
void TestCp932::everyCodePoint()
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        digest.addData(encodeCp932(codePointText(codePoint)));
        digest.addData("\n");
    }
    QCOMPARE(digest.result().toHex(),
             QByteArray("89193347741d42ad667e5556725ef75d9aa6813374f8fd8ed60fc9ad0d5db8c9"));
}

void TestCp932::agreesWithTheSystemConverter()
{
#ifndef Q_OS_WIN
    if (!QStringEncoder("Shift_JIS").isValid())
        QSKIP("This Qt has no Shift_JIS converter to compare with (built without ICU)");
#endif
    // Code page 932 reads these single bytes as these characters and Windows writes them
    // back the same way; ICU's table leaves them out.
    const QList<char32_t> singleBytes{0x80, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3};
    int compared = 0;
    for (char32_t codePoint = 0x80; codePoint <= 0x10FFFF; ++codePoint) {
        if (QChar::isSurrogate(codePoint))
            continue;
#ifndef Q_OS_WIN
        if (singleBytes.contains(codePoint))
            continue;
#endif
        const QByteArray ours = encodeCp932(codePointText(codePoint));
        const QByteArray expected =
            systemCode(codePoint).value_or("&#" + QByteArray::number(uint(codePoint)) + ';');
        if (ours != expected)
            QFAIL(qPrintable(QStringLiteral("U+%1: %2, the system writes %3")
                                 .arg(uint(codePoint), 4, 16, QChar(u'0'))
                                 .arg(QString::fromLatin1(ours.toHex()),
                                      QString::fromLatin1(expected.toHex()))));
        ++compared;
    }
    QVERIFY(compared > 0);
}

QTEST_APPLESS_MAIN(TestCp932)
#include "tst_cp932.moc"
