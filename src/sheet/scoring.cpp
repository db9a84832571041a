/*
 * Turns the sheet's texts into scores. numericReading parses the leading number of any cell and
 * decimalText formats results. calculateScores walks frames 1 to 9 by their two throw slots, then
 * frame 10 over slots 18 to 20. Each frame adds to the number read back from the previous frame's
 * cell.
 */
#include "scoring.h"

#include <cmath>

namespace pinrolla {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double numericReading(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    double value = 0;
    bool anyDigit = false;
    while (i < n && isDigit(text[i])) {
        value = value * 10 + (text[i].unicode() - u'0');
        anyDigit = true;
        ++i;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        // Example: "  -3.5x" reads 3, then adds .5 at scale 0.1 and stops at x, giving -3.5. A
        // lone "." has no digit and reads 0.
        double scale = 0.1;
        while (i < n && isDigit(text[i])) {
            value += (text[i].unicode() - u'0') * scale;
            scale /= 10;
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit)
        return 0;
    return negative ? -value : value;
}

QString decimalText(double value)
{
    // Negative zero also compares equal to 0, so it prints as "0" too.
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    // Whole values print without a fraction, so 300.0 gives "300". A value like 2.5 falls through
    // to 15 significant digits and gives "2.5".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

ScoreResult calculateScores(const std::array<QString, ScoreSheet::ThrowCount> &throwBoxes,
                            const std::array<QString, ScoreSheet::ThrowCount> &pinCells,
                            const std::array<QString, ScoreSheet::FrameCount> &frameCells)
{
    ScoreResult result;
    result.frames = frameCells;

    const auto pins = [&](int slot) { return numericReading(pinCells[slot]); };
    const auto strike = [&](int slot) { return throwBoxes[slot] == mark::Strike; };
    const auto spare = [&](int slot) { return throwBoxes[slot] == mark::Spare; };

    for (int f = 0; f < 9; ++f) {
        const double base = f == 0 ? 0 : numericReading(result.frames[f - 1]);
        const int first = 2 * f;
        const int second = first + 1;
        // The three rules are independent; where several apply, the last one wins.
        if (pins(first) + pins(second) < 10)
            result.frames[f] = decimalText(base + pins(first) + pins(second));
        if (spare(second))
            result.frames[f] = decimalText(base + pins(first) + pins(second) + pins(first + 2));
        if (strike(first)) {
            double bonus;
            // Frame 9's strike bonus is slots 18 and 19, the tenth frame's first two throws, which
            // have no empty partner slot between them.
            if (f == 8)
                bonus = pins(18) + pins(19);
            else if (strike(first + 2))
                bonus = pins(first + 2) + pins(first + 4);
            else
                bonus = pins(first + 2) + pins(first + 3);
            result.frames[f] = decimalText(base + pins(first) + bonus);
        }
    }

    const double base = numericReading(result.frames[8]);
    result.frames[9] = decimalText(base + pins(18) + pins(19) + pins(20));
    // The total is frame 10's text read back and reformatted.
    result.total = decimalText(numericReading(result.frames[9]));
    return result;
}

void calculateScores(ScoreSheet &sheet)
{
    ScoreResult result = calculateScores(sheet.throws, sheet.pins, sheet.frameScores);
    sheet.frameScores = std::move(result.frames);
    sheet.total = std::move(result.total);
}

} // namespace pinrolla
