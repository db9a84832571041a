#include "cp932.h"

#include "cp932table.h"

#include <algorithm>

namespace pinrolla {

namespace {

// The code of a character above U+007F, or 0 when code page 932 has none.
quint32 codeOf(char32_t codePoint)
{
    if (codePoint > 0xFFFF)
        return 0;
    const quint32 key = quint32(codePoint) << 16;
    const auto found = std::lower_bound(Cp932Table.begin(), Cp932Table.end(), key);
    if (found == Cp932Table.end() || (*found >> 16) != codePoint)
        return 0;
    return *found & 0xFFFF;
}

void appendReference(QByteArray &out, char32_t codePoint)
{
    out += "&#";
    out += QByteArray::number(uint(codePoint));
    out += ';';
}

} // namespace

QByteArray encodeCp932(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 4);
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        // A page is mostly ASCII markup, which code page 932 keeps as it is.
        qsizetype asciiEnd = i;
        while (asciiEnd < size && units[asciiEnd] < 0x80)
            ++asciiEnd;
        if (asciiEnd > i) {
            const qsizetype at = out.size();
            out.resize(at + (asciiEnd - i));
            std::copy(units + i, units + asciiEnd, out.data() + at);
            i = asciiEnd;
            continue;
        }

        char32_t codePoint = units[i++];
        if (QChar::isHighSurrogate(codePoint) && i < size && QChar::isLowSurrogate(units[i]))
            codePoint = QChar::surrogateToUcs4(char16_t(codePoint), units[i++]);
        // A lone surrogate has no code either and is written as a reference of its own.
        const quint32 code = QChar::isSurrogate(codePoint) ? 0 : codeOf(codePoint);
        if (code == 0)
            appendReference(out, codePoint);
        else if (code < 0x100)
            out += char(code);
        else
            out.append(char(code >> 8)).append(char(code & 0xFF));
    }
    return out;
}

} // namespace pinrolla
