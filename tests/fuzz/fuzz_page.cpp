// Fuzz target: the page writer on arbitrary field texts. The page text encoded for code
// page 932 always decodes without error; read back character by character it is the page
// text, where each character the code page lacks stands as "&#N;"; every line break is
// CR LF; and the last line is "</HTML>". Now and then the page is also written with
// writePage into a temporary folder and read back.
//
// Field texts come as UTF-8 (malformed sequences included) or as raw UTF-16 code units
// (lone surrogates included).

#include "page/cp932.h"
#include "page/cp932table.h"
#include "page/pagewriter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pinrolla;

namespace {

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "invariant broken: %s [%s]\n", what, qPrintable(detail));
    std::abort();
}

QString fieldText(FuzzedDataProvider &input)
{
    const std::string bytes = input.ConsumeRandomLengthString(2048);
    if (input.ConsumeBool())
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QString units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += QChar(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return units;
}

// Reads code page 932 back through the encoder's own table: every code it writes
// stands for exactly one character. (The table itself is checked against the system's
// converter by the encoder's tests.) Returns false on a byte sequence it never writes.
bool decodeCp932(const QByteArray &bytes, QString &text)
{
    static const QHash<quint16, char16_t> characters = [] {
        QHash<quint16, char16_t> result;
        for (const quint32 entry : Cp932Table)
            result.insert(quint16(entry & 0xFFFF), char16_t(entry >> 16));
        return result;
    }();
    text.clear();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar byte = uchar(bytes[i]);
        if (byte < 0x80) {
            text += QChar(byte);
            continue;
        }
        if (const auto single = characters.constFind(byte); single != characters.cend()) {
            text += QChar(*single);
            continue;
        }
        if (i + 1 == bytes.size())
            return false;
        const auto pair = characters.constFind(quint16(byte << 8 | uchar(bytes[++i])));
        if (pair == characters.cend())
            return false;
        text += QChar(*pair);
    }
    return true;
}

// Walks the page text and the decoded bytes side by side.
void checkReadBack(const QString &page, const QString &decoded)
{
    qsizetype d = 0;
    for (qsizetype p = 0; p < page.size();) {
        char32_t codePoint = page[p].unicode();
        qsizetype units = 1;
        if (page[p].isHighSurrogate() && p + 1 < page.size() && page[p + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(page[p], page[p + 1]);
            units = 2;
        }
        const QStringView character = QStringView(page).sliced(p, units);
        const QString expected = character.toString();
        const QString reference = QStringLiteral("&#%1;").arg(uint(codePoint));
        // A character the code page lacks never comes back from the decoder, so where
        // it stood the decoded text holds its reference.
        if (QStringView(decoded).sliced(d).startsWith(expected)) {
            d += expected.size();
        } else if (codePoint >= 0x80 && QStringView(decoded).sliced(d).startsWith(reference)) {
            d += reference.size();
        } else {
            fail("page does not read back", QStringLiteral("at %1 of %2, U+%3")
                                                .arg(p)
                                                .arg(page.size())
                                                .arg(uint(codePoint), 4, 16, QLatin1Char('0')));
        }
        p += units;
    }
    if (d != decoded.size())
        fail("decoded page has more text than the page");
}

void checkBytes(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            fail("lone CR", QString::number(i));
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            fail("lone LF", QString::number(i));
    }
    if (!bytes.endsWith("\r\n</HTML>\r\n"))
        fail("last line is not </HTML>");
}

QTemporaryDir &pageFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        fail("no temporary folder");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    PageSettings settings;
    settings.background = Background(input.ConsumeIntegralInRange(0, BackgroundChoices));
    const bool writeFile = input.ConsumeIntegralInRange(0, 15) == 0;
    settings.title = fieldText(input);
    settings.backLink = fieldText(input);
    settings.backgroundImage = fieldText(input);
    const QString table = fieldText(input);

    const QString page = pageText(settings, table);
    const QByteArray bytes = encodeCp932(page);
    QString decoded;
    if (!decodeCp932(bytes, decoded))
        fail("bytes do not decode as code page 932");
    checkReadBack(page, decoded);
    checkBytes(bytes);

    if (writeFile) {
        // The file name is fixed: fuzzed names could point anywhere on the disk.
        settings.fileName = QStringLiteral(" page.html\u3000");
        PageSettings written = settings;
        const PageResult result = writePage(pageFolder().path(), written, table);
        if (result.outcome != PageResult::Outcome::Written)
            fail("page not written", result.reason);
        const bool blankTitle = std::all_of(settings.title.cbegin(), settings.title.cend(),
                                            [](QChar c) { return c == u' ' || c == u'\u3000'; });
        if (written.title != (blankTitle ? FallbackTitle : settings.title))
            fail("title after writing", written.title);
        QFile file(pageFolder().filePath(QStringLiteral("page.html")));
        if (!file.open(QIODevice::ReadOnly))
            fail("written page cannot be read");
        if (file.readAll() != encodeCp932(pageText(written, table)))
            fail("written page differs from the encoded page text");
    }
    return 0;
}
