/*
 * Turns a game's marks into pins per throw, checks them against the page's scores, and counts what
 * the pins show. pinsOfMarks reads the boxes two at a time with pinsOfMark, giving each second box
 * the first throw of its rack so that a spare can be valued. marksAgree rescores those pins and
 * compares the result with the page, text for text. markFigures walks the same pins frame by frame
 * through a ThrowCounter that adds into one MarkFigures.
 */
#include "gamemarks.h"

#include "sheet/scoring.h"

#include <algorithm>

namespace pinrolla {

namespace {

constexpr int FullRack = 10;
// Slots 18 to 20 are the tenth frame's three boxes, so the loops stop here and handle that frame
// on its own.
constexpr int LastFrameSlot = 18;

QString pinText(int pins)
{
    return pins == NotThrown ? QString() : QString::number(pins);
}

// Counts the throws of a game in order: chances, strikes, spares and the strike run.
class ThrowCounter
{
public:
    explicit ThrowCounter(MarkFigures &figures) : m_figures(figures) {}

    void firstBall(int pins)
    {
        m_figures.firstBallPins += pins;
        ++m_figures.firstBalls;
    }

    // Every throw at ten standing pins is a strike chance. The strike run counts strikes in a row
    // across frames and ends at the first throw at a full rack that is not a strike. Example:
    // strikes in frames 1 to 3 give a run of 3, then a 7 in frame 4 sets it back to 0 while
    // longestStrikeRun stays 3.
    void atFullRack(int pins)
    {
        ++m_figures.strikeChances;
        if (pins == FullRack) {
            ++m_figures.strikes;
            ++m_run;
            m_figures.longestStrikeRun = std::max(m_figures.longestStrikeRun, m_run);
        } else {
            m_run = 0;
        }
    }

    // A throw at the pins the rack's first throw left; true when it cleared them.
    bool atStandingPins(int first, int pins)
    {
        ++m_figures.spareChances;
        m_run = 0;
        const bool cleared = first + pins >= FullRack;
        if (cleared)
            ++m_figures.spares;
        return cleared;
    }

    void openFrame() { ++m_figures.openFrames; }

private:
    MarkFigures &m_figures;
    int m_run = 0;
};

} // namespace

std::optional<int> pinsOfMark(QStringView mark, int rackFirst)
{
    const QStringView text = mark.trimmed();
    if (text.isEmpty())
        return NotThrown;
    if (text == mark::Strike)
        return FullRack;
    if (text == mark::Spare) {
        if (rackFirst == NotThrown || rackFirst >= FullRack)
            return std::nullopt;
        return FullRack - rackFirst;
    }
    if (text == mark::Gutter || text == mark::Miss)
        return 0;
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9')
        return text[0].unicode() - u'0';
    return std::nullopt;
}

std::optional<GamePins> pinsOfMarks(const GameMarks &marks)
{
    GamePins pins{};
    // The first throw of the rack the next throw is made at, or NotThrown at a full rack.
    const auto read = [&](int slot, int rackFirst) {
        const std::optional<int> value = pinsOfMark(marks[slot], rackFirst);
        if (value)
            pins[slot] = *value;
        return value.has_value();
    };
    // After a strike the next box starts a fresh rack, so a "／" there does not read.
    const auto rackAfter = [](int first) { return first == FullRack ? NotThrown : first; };

    for (int slot = 0; slot < LastFrameSlot; slot += 2) {
        if (!read(slot, NotThrown) || !read(slot + 1, rackAfter(pins[slot])))
            return std::nullopt;
    }
    if (!read(18, NotThrown) || !read(19, rackAfter(pins[18])))
        return std::nullopt;
    // The third throw finishes the rack of the second only after a strike and a throw
    // that did not clear it.
    const bool secondLeftPins =
        pins[18] == FullRack && pins[19] != NotThrown && pins[19] < FullRack;
    // Example: ×, 7, ／ reads as 10, 7, 3. 7, ／, ／ fails, because the third box faces a full rack.
    if (!read(20, secondLeftPins ? pins[19] : NotThrown))
        return std::nullopt;
    return pins;
}

bool marksAgree(const GameMarks &marks, const GamePins &pins, const RunningScores &runningScores,
                const QString &total)
{
    GameMarks boxes;
    GameMarks pinCells;
    for (int slot = 0; slot < ScoreSheet::ThrowCount; ++slot) {
        boxes[slot] = marks[slot].trimmed();
        pinCells[slot] = pinText(pins[slot]);
    }
    // The scoring gets the trimmed boxes and each pin count as text, blank for NotThrown, with
    // empty running scores; any frame or the total differing from the page gives false.
    const ScoreResult scored = calculateScores(boxes, pinCells, RunningScores{});
    for (int frame = 0; frame < ScoreSheet::FrameCount; ++frame) {
        if (scored.frames[frame] != runningScores[frame].trimmed())
            return false;
    }
    return scored.total == total.trimmed();
}

MarkFigures markFigures(const GamePins &pins)
{
    MarkFigures figures;
    ThrowCounter count(figures);
    for (int slot = 0; slot < LastFrameSlot; slot += 2) {
        const int first = pins[slot];
        const int second = pins[slot + 1];
        // An unthrown first box leaves the frame out of every figure, firstBalls included.
        if (first == NotThrown)
            continue;
        count.firstBall(first);
        count.atFullRack(first);
        if (first == FullRack)
            continue;
        if (second == NotThrown || !count.atStandingPins(first, second))
            count.openFrame();
    }

    const int first = pins[18];
    const int second = pins[19];
    const int third = pins[20];
    if (first == NotThrown)
        return figures;
    count.firstBall(first);
    count.atFullRack(first);
    // A tenth-frame strike gives a second throw at a full rack. The third throw is a strike chance
    // after a second strike, and otherwise a spare chance at what the second throw left. Example:
    // ×, 7, 3 gives 2 strike chances, 1 strike, 1 spare chance, 1 spare and no open frame.
    if (first == FullRack) {
        if (second == NotThrown)
            return figures;
        count.atFullRack(second);
        if (third == NotThrown)
            return figures;
        if (second == FullRack)
            count.atFullRack(third);
        else
            count.atStandingPins(second, third);
        return figures;
    }
    if (second == NotThrown || !count.atStandingPins(first, second)) {
        count.openFrame();
        return figures;
    }
    if (third != NotThrown)
        count.atFullRack(third);
    return figures;
}

} // namespace pinrolla
