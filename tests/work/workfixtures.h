/*
 * Builds one fully populated Work whose strings stress text handling, for tests to round-trip.
 */
#pragma once

#include "work/work.h"

namespace fixtures {

// A work with every field set, and texts that a careless reader or writer would change.
inline pinrolla::Work busyWork()
{
    using namespace pinrolla;
    Work work;
    ScoreSheet &sheet = work.sheet;
    // Mixes a non-breaking space, line and paragraph separators, Unicode noncharacters, an
    // unpaired surrogate, a quote and a backslash.
    sheet.bowler = QStringLiteral(u"山田\u00a0太郎\u2028\u2029\ufdd0\ufdd1") + QChar(0xD800) +
                   QStringLiteral("\"\\");
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        // Odd indices get the spare mark and even ones a digit, so k = 12 gives "2".
        sheet.throws[k] = k % 2 ? mark::Spare : QString::number(k % 10);
        sheet.pins[k] = QString::number(k % 11);
    }
    for (int f = 0; f < ScoreSheet::FrameCount; ++f)
        sheet.frameScores[f] = QString::number(17 * (f + 1));
    sheet.total = QStringLiteral("170");
    // Combines CRLF endings, a blank line, a lone CR, a lone LF and an embedded NUL.
    sheet.gameRows = QStringLiteral("<tr>\r\n<td>a</td>\r\n</tr>\r\n\r\nlone\rcr\nlf\u0000end");
    work.table = QStringLiteral(u"<tr>\r\n<td>×</td>\r\n</tr>\r\n😀");
    work.page.fileName = QStringLiteral(u" index.html\u3000");
    work.page.backgroundImage = QStringLiteral("http://example.invalid/back.gif");
    work.page.title = QStringLiteral(u"月例会\r\n");
    // Left as a null QString, which Qt distinguishes from an empty one.
    work.page.backLink = QString();
    work.page.background = Background::Image;
    return work;
}

} // namespace fixtures
