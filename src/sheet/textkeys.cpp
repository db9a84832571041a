/*
 * Walks the text once, emitting one code per character. A CR LF pair yields a single Enter. A lone
 * surrogate, being at least 0x20, passes through as its own unit.
 */
#include "textkeys.h"

#include "scoresheet.h"

namespace pinrolla {

QList<int> keyCodesOfText(QStringView text)
{
    QList<int> codes;
    // One code per UTF-16 unit is the most there can be.
    codes.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
            codes.append(key::Enter);
        } else if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
            codes.append(int(QChar::surrogateToUcs4(c, text[i + 1])));
            ++i;
        } else if (c.unicode() >= 0x20 && c.unicode() != 0x7F) {
            codes.append(c.unicode());
        }
    }
    return codes;
}

} // namespace pinrolla
