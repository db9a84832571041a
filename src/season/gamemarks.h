#pragma once

#include "sheet/scoresheet.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace pinrolla {

using GameMarks = std::array<QString, ScoreSheet::ThrowCount>;
using RunningScores = std::array<QString, ScoreSheet::FrameCount>;

// Pins of every throw of a game; NotThrown where the box is blank.
constexpr int NotThrown = -1;
using GamePins = std::array<int, ScoreSheet::ThrowCount>;

// The pins of one mark: "×" 10, "／" 10 minus the rack's first throw, "Ｇ" and "－" 0,
// "0" to "9" their value; U+3000, an empty box or only white space is NotThrown. White
// space around a mark is ignored. Nothing when the mark does not read, and for "／"
// where the rack has no first throw (`rackFirst` NotThrown).
std::optional<int> pinsOfMark(QStringView mark, int rackFirst);

// Every mark of a game as pins, each "／" against the first throw of its own rack;
// nothing when any mark does not read.
std::optional<GamePins> pinsOfMarks(const GameMarks &marks);

// Whether the program's own frame scoring of the marks gives exactly these running
// scores and this total (each compared after trimming white space).
bool marksAgree(const GameMarks &marks, const GamePins &pins, const RunningScores &runningScores,
                const QString &total);

// What the marks of one game show, for a game whose marks count.
struct MarkFigures
{
    int strikes = 0;
    int strikeChances = 0; // throws made at a full rack
    int spares = 0;
    int spareChances = 0; // throws made at a rack its first throw did not clear
    int openFrames = 0;
    int longestStrikeRun = 0;
    int firstBallPins = 0; // first throw of each frame thrown
    int firstBalls = 0;

    bool clean() const { return openFrames == 0; }
    bool operator==(const MarkFigures &other) const = default;
};

MarkFigures markFigures(const GamePins &pins);

} // namespace pinrolla
