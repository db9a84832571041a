#pragma once

#include "scoresheet.h"

#include <QStringView>

#include <array>

namespace pinrolla {

// The number at the start of a text: blanks skipped, an optional sign, digits and an
// optional fraction after "."; reading stops at the first other character. No number
// reads 0. Exponents and radix prefixes are not read.
double numericReading(QStringView text);

// The shortest decimal form of a value: "0", "17", "300".
QString decimalText(double value);

struct ScoreResult
{
    std::array<QString, ScoreSheet::FrameCount> frames; // running score of each frame
    QString total;
};

// The score calculation as a function of texts. Frame cells that no rule writes keep
// their text and serve as the base of the next frame, so they belong to the input.
ScoreResult calculateScores(const std::array<QString, ScoreSheet::ThrowCount> &throwBoxes,
                            const std::array<QString, ScoreSheet::ThrowCount> &pinCells,
                            const std::array<QString, ScoreSheet::FrameCount> &frameCells);

// Runs the calculation on the sheet, writing its frame scores and total.
void calculateScores(ScoreSheet &sheet);

} // namespace pinrolla
