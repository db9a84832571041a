#pragma once

#include "eveningpage.h"
#include "seasonfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pinrolla {

// A line of the "確認" list.
struct CheckEntry
{
    QString page; // as the season file names it
    int row = 0;
    QString text;

    bool operator==(const CheckEntry &other) const = default;
};

// One game of a bowler: the evening (index into SeasonFile::evenings) and the game
// (index into that evening's PageGame list).
struct GameRef
{
    int evening = 0;
    int game = 0;

    bool operator==(const GameRef &other) const = default;
};

// What a bowler bowled on one evening.
struct BowlerEvening
{
    int evening = 0; // index into SeasonFile::evenings
    int games = 0;
    int pins = 0;
    int handicap = 0; // 0 when the handicap is off
};

struct BowlerFigures
{
    QString key;
    QString name;          // as written on the latest evening the bowler bowled
    int number = 0;        // by first appearance, from 1; names the bowler's page
    QStringList spellings; // every name the pages write, in order of first appearance
    int group = -1;        // index into SeasonFile::sameBowler, -1 when in none
    std::optional<int> enteringAverage;

    int games = 0;
    qint64 pins = 0;
    int average = 0; // floor(pins / games)
    int highGame = 0;
    int highSeries = 0;
    int highSeriesGames = 0;

    // Over the games whose marks count.
    int markGames = 0;
    int strikes = 0;
    int strikeChances = 0;
    int spares = 0;
    int spareChances = 0;
    int openFrames = 0;
    int cleanGames = 0;
    int longestStrikeRun = 0;
    qint64 firstBallPins = 0;
    qint64 firstBalls = 0;

    // Only with the handicap on.
    int nextHandicap = 0;
    qint64 handicapTotal = 0; // HDCP込みトータル

    int rank = 0; // 0: unranked (fewer games than the minimum)
    int handicapRank = 0;

    QList<BowlerEvening> evenings; // in season order
    QList<GameRef> gameList;       // every counted game, in season order

    bool ranked() const { return rank > 0; }
    double exactAverage() const { return games > 0 ? double(pins) / games : 0; }
};

struct EveningFigures
{
    int evening = 0; // index into SeasonFile::evenings
    QString label;   // the season's label, else the page's title
    bool read = false;
    int games = 0; // counted games
    int highGame = 0;
    QStringList highGameNames;
    int highSeries = 0;
    QStringList highSeriesNames;
    // Only with the handicap on.
    int handicapHighGame = 0;
    QStringList handicapHighGameNames;
    int handicapHighSeries = 0;
    QStringList handicapHighSeriesNames;
};

struct SeasonFigures
{
    bool handicap = false;
    int minimumGames = 0;
    // Ranked bowlers by exact average, high first; ties share a rank and the next rank
    // skips; within a tie more games first, then the key in code-point order. Unranked
    // bowlers follow in the same order.
    QList<BowlerFigures> standings;
    // Indexes into standings ordered by HDCP込みトータル, ranked first; empty when the
    // handicap is off.
    QList<int> handicapStandings;
    QList<int> eveningOrder;        // indexes into SeasonFile::evenings by date, then list place
    QList<EveningFigures> evenings; // in season order
    QList<CheckEntry> checks;       // in season order, then by row

    // Index into standings, or -1.
    int bowlerIndex(const QString &key) const;
    // Indexes into standings by first appearance.
    QList<int> bowlersByNumber() const;
};

// The handicap for a bowler with average A: max(0, floor((basis − A) × percent / 100)),
// at most cap when cap > 0; 0 with no average or with the handicap off.
int handicapFor(const HandicapRule &rule, std::optional<int> average);

// Every figure of the season from its evenings' pages, each page at the index of its
// evening; an evening whose page is null (not read) adds nothing.
SeasonFigures computeSeason(const SeasonFile &file, const QList<const EveningPage *> &pages);

// part / whole as a percentage truncated to one decimal ("45.2"); "-" when whole is 0.
QString percentText(qint64 part, qint64 whole);
// sum / count truncated to one decimal ("8.7"); "-" when count is 0.
QString tenthsText(qint64 sum, qint64 count);

} // namespace pinrolla
