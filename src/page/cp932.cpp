#include "cp932.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <optional>

namespace pinrolla {

namespace {

// The ICU converter behind this name is IBM's Windows-compatible table for code page
// 932 (ibm-943_P15A).
constexpr const char *EncodingName = "Shift_JIS";

// A code page 932 byte below 0x40, or 0x7F, is always a whole character: no lead or
// trail byte takes these values.
constexpr bool isSingleByteOnly(int byte)
{
    return byte < 0x40 || byte == 0x7F;
}

// IBM's table swaps the control codes U+001A, U+001C and U+007F; Windows writes every
// ASCII code as itself. Learnt once from the converter, so that a table without the
// swap is left alone.
struct AsciiRepair
{
    std::array<char, 256> byteFor{};
    bool needed = false;
};

const AsciiRepair &asciiRepair()
{
    static const AsciiRepair repair = [] {
        AsciiRepair result;
        for (int b = 0; b < 256; ++b)
            result.byteFor[b] = char(b);
        QString ascii(0x80, Qt::Uninitialized);
        for (int c = 0; c < 0x80; ++c)
            ascii[c] = QChar(c);
        QStringEncoder encoder(EncodingName);
        const QByteArray codes = encoder.encode(ascii);
        if (encoder.hasError() || codes.size() != ascii.size())
            return result;
        for (int c = 0; c < 0x80; ++c) {
            const int code = uchar(codes[c]);
            if (code != c && isSingleByteOnly(code) && isSingleByteOnly(c)) {
                result.byteFor[code] = char(c);
                result.needed = true;
            }
        }
        return result;
    }();
    return repair;
}

void repairAscii(QByteArray &bytes)
{
    const AsciiRepair &repair = asciiRepair();
    if (!repair.needed)
        return;
    for (char &byte : bytes)
        byte = repair.byteFor[uchar(byte)];
}

void appendReference(QByteArray &out, char32_t codePoint)
{
    out += "&#";
    out += QByteArray::number(uint(codePoint));
    out += ';';
}

class Cp932Encoder
{
public:
    // The bytes of `piece`, or nothing when any character of it has no code of its
    // own. Beside reported errors this catches what the converter does silently: a
    // one-way fallback (U+F86F becomes the code of "№"), and a high surrogate at the
    // end of the input, which it keeps back waiting for its pair.
    std::optional<QByteArray> exactly(QStringView piece)
    {
        QByteArray bytes = m_encoder->encode(piece);
        if (m_encoder->hasError()) {
            restart();
            return std::nullopt;
        }
        const QString readBack = m_decoder->decode(bytes);
        if (m_decoder->hasError() || readBack != piece) {
            restart();
            return std::nullopt;
        }
        repairAscii(bytes);
        return bytes;
    }

    // The bytes of the character at text[i] (one code unit, or a surrogate pair) onto
    // `out`; returns the number of code units it took.
    qsizetype appendCharacter(QByteArray &out, QStringView text, qsizetype i)
    {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendCodePoint(out, QChar::surrogateToUcs4(c, text[i + 1]), text.sliced(i, 2));
            return 2;
        }
        appendCodePoint(out, c.unicode(), text.sliced(i, 1));
        return 1;
    }

private:
    // The converters' error flags survive resetState(), and a converter may hold back
    // part of its input, so after any failure both start afresh.
    void restart()
    {
        m_encoder.emplace(EncodingName);
        m_decoder.emplace(EncodingName);
    }

    void appendCodePoint(QByteArray &out, char32_t codePoint, QStringView units)
    {
        if (codePoint < 0x80) { // code page 932 keeps ASCII as it is
            out += char(codePoint);
            return;
        }
        auto known = m_codes.constFind(codePoint);
        if (known == m_codes.cend()) {
            std::optional<QByteArray> bytes;
            if (!QChar::isSurrogate(codePoint))
                bytes = exactly(units);
            known = m_codes.insert(codePoint, bytes.value_or(QByteArray()));
        }
        if (known->isEmpty())
            appendReference(out, codePoint);
        else
            out += *known;
    }

    std::optional<QStringEncoder> m_encoder{std::in_place, EncodingName};
    std::optional<QStringDecoder> m_decoder{std::in_place, EncodingName};
    // Codes of the characters met so far; empty for those without one.
    QHash<char32_t, QByteArray> m_codes;
};

} // namespace

QByteArray encodeCp932(QStringView text)
{
    // The code page has no shift states, so each character is encoded on its own: ASCII
    // as itself, every other character once through the converter and then from the
    // encoder's table. A page is mostly ASCII markup with a few dozen distinct others.
    Cp932Encoder encoder;
    QByteArray out;
    out.reserve(text.size() + text.size() / 4);
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        qsizetype asciiEnd = i;
        while (asciiEnd < size && units[asciiEnd] < 0x80)
            ++asciiEnd;
        if (asciiEnd > i) {
            const qsizetype at = out.size();
            out.resize(at + (asciiEnd - i));
            char *bytes = out.data() + at;
            for (qsizetype k = i; k < asciiEnd; ++k)
                *bytes++ = char(units[k]);
            i = asciiEnd;
            continue;
        }
        i += encoder.appendCharacter(out, text, i);
    }
    return out;
}

} // namespace pinrolla
