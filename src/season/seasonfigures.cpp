/*
 * Computes every season figure from the season file and the pages read. computeSeason walks the
 * evenings in date order and groups each counted game under its bowler's merged key. It then
 * derives averages and high series, applies the handicap per bowler, ranks the standings and
 * builds the per-evening figures. applyHandicap and computeEvenings rely on each bowler's evenings
 * and games having been appended in that season order. Averages are compared exactly by
 * cross-multiplication but stored floored, and remaining ties fall to the key in code point order.
 */
#include "seasonfigures.h"

#include "bowlerkey.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace pinrolla {

namespace {

// UTF-16 units weighted so that comparing them orders texts by code point: the
// surrogates, which stand for code points above U+FFFF, go above U+E000 to U+FFFF.
int codePointWeight(char16_t unit)
{
    // Surrogates D800–DFFF move to F800–FFFF, above everything else, and E000–FFFF move down to
    // D800–F7FF. For example, high surrogate D83D weighs F83D, above FFFF's weight F7FF. Units
    // below D800 keep their value.
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit + 0x2000;
    if (unit >= 0xE000)
        return unit - 0x800;
    return unit;
}

bool codePointLess(const QString &a, const QString &b)
{
    return std::lexicographical_compare(
        a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](QChar x, QChar y) {
            return codePointWeight(x.unicode()) < codePointWeight(y.unicode());
        });
}

// Compares pinsA / gamesA with pinsB / gamesB exactly: negative, 0 or positive.
int compareAverages(qint64 pinsA, int gamesA, qint64 pinsB, int gamesB)
{
    // Avoids division. 600 pins in 3 games against 401 in 2 compares 1200 with 1203, so the second
    // is higher even though both floor to 200.
    const qint64 left = pinsA * gamesB;
    const qint64 right = pinsB * gamesA;
    return left < right ? -1 : (left > right ? 1 : 0);
}

int floorAverage(qint64 pins, int games)
{
    // Integer division, so 1203 pins in 6 games gives 200. Zero games gives 0 rather than dividing
    // by zero.
    return games > 0 ? int(pins / games) : 0;
}

void addMarks(BowlerFigures &bowler, const MarkFigures &marks)
{
    // markGames counts only the games passed here, those whose marks were counted, so it can be
    // lower than games.
    ++bowler.markGames;
    bowler.strikes += marks.strikes;
    bowler.strikeChances += marks.strikeChances;
    bowler.spares += marks.spares;
    bowler.spareChances += marks.spareChances;
    bowler.openFrames += marks.openFrames;
    if (marks.clean())
        ++bowler.cleanGames;
    bowler.longestStrikeRun = std::max(bowler.longestStrikeRun, marks.longestStrikeRun);
    bowler.firstBallPins += marks.firstBallPins;
    bowler.firstBalls += marks.firstBalls;
}

// The evenings by date, then by their place in the list.
QList<int> seasonOrder(const SeasonFile &file)
{
    QList<int> order(file.evenings.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps evenings of the same date in their list order.
    std::stable_sort(order.begin(), order.end(), [&file](int a, int b) {
        return file.evenings[a].date < file.evenings[b].date;
    });
    return order;
}

// Each evening's handicap, the handicapped total and the next handicap of one bowler.
void applyHandicap(BowlerFigures &bowler, const SeasonFile &file)
{
    // Pins of the current date are held apart and folded into the running totals only when a later
    // date starts, so every evening on one date uses the average from earlier dates. Example: 400
    // pins in 2 games on the first date, then evenings on the next date use average 200. The first
    // date uses enteringAverage, or gets handicap 0 when there is none.
    qint64 pinsBefore = 0;
    int gamesBefore = 0;
    qint64 pinsOfDate = 0;
    int gamesOfDate = 0;
    QDate date;
    // Starts from scratch pins; each evening then adds its handicap once per game.
    bowler.handicapTotal = bowler.pins;
    for (BowlerEvening &evening : bowler.evenings) {
        const QDate eveningDate = file.evenings[evening.evening].date;
        if (eveningDate != date) {
            // Only evenings strictly before this date make the average.
            pinsBefore += pinsOfDate;
            gamesBefore += gamesOfDate;
            pinsOfDate = 0;
            gamesOfDate = 0;
            date = eveningDate;
        }
        const std::optional<int> average =
            gamesBefore > 0 ? std::optional<int>(floorAverage(pinsBefore, gamesBefore))
                            : bowler.enteringAverage;
        evening.handicap = handicapFor(file.handicap, average);
        bowler.handicapTotal += qint64(evening.handicap) * evening.games;
        pinsOfDate += evening.pins;
        gamesOfDate += evening.games;
    }
    // The next handicap uses the floored average of the whole season, last date included.
    bowler.nextHandicap = handicapFor(file.handicap, bowler.average);
}

// Ranks in order: ties share a rank and the next rank skips.
template <typename Tied> void assignRanks(QList<int> &ranks, Tied &&tied)
{
    // Example: averages 210, 200, 200, 190 get ranks 1, 2, 2, 4.
    for (qsizetype i = 0; i < ranks.size(); ++i)
        ranks[i] = (i > 0 && tied(i - 1, i)) ? ranks[i - 1] : int(i + 1);
}

void rankStandings(SeasonFigures &figures)
{
    QList<BowlerFigures> &bowlers = figures.standings;
    const int minimum = figures.minimumGames;
    // Bowlers with at least minimumGames come first. Then comes the higher exact average, then
    // more games, then the key by code point. All ranked bowlers therefore precede the unranked
    // ones, and the first `ranked` entries are the ones numbered below.
    std::sort(bowlers.begin(), bowlers.end(),
              [minimum](const BowlerFigures &a, const BowlerFigures &b) {
                  const bool rankedA = a.games >= minimum;
                  const bool rankedB = b.games >= minimum;
                  if (rankedA != rankedB)
                      return rankedA;
                  if (const int order = compareAverages(a.pins, a.games, b.pins, b.games))
                      return order > 0;
                  if (a.games != b.games)
                      return a.games > b.games;
                  return codePointLess(a.key, b.key);
              });
    const qsizetype ranked = std::count_if(bowlers.cbegin(), bowlers.cend(),
                                           [minimum](const auto &b) { return b.games >= minimum; });
    QList<int> ranks(ranked);
    // A tie is equal exact averages alone. Bowlers the sort separated only by games still share a
    // rank.
    assignRanks(ranks, [&bowlers](qsizetype a, qsizetype b) {
        return compareAverages(bowlers[a].pins, bowlers[a].games, bowlers[b].pins,
                               bowlers[b].games) == 0;
    });
    for (qsizetype i = 0; i < ranked; ++i)
        bowlers[i].rank = ranks[i];

    if (!figures.handicap)
        return;
    // handicapStandings holds indexes into standings and leaves standings in scratch order. Only
    // the first `ranked` places of this order get a handicapRank.
    QList<int> &order = figures.handicapStandings;
    order.resize(bowlers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&bowlers](int a, int b) {
        const BowlerFigures &x = bowlers[a];
        const BowlerFigures &y = bowlers[b];
        if (x.ranked() != y.ranked())
            return x.ranked();
        if (x.handicapTotal != y.handicapTotal)
            return x.handicapTotal > y.handicapTotal;
        if (x.games != y.games)
            return x.games > y.games;
        return codePointLess(x.key, y.key);
    });
    QList<int> handicapRanks(ranked);
    assignRanks(handicapRanks, [&](qsizetype a, qsizetype b) {
        return bowlers[order[a]].handicapTotal == bowlers[order[b]].handicapTotal;
    });
    for (qsizetype i = 0; i < ranked; ++i)
        bowlers[order[i]].handicapRank = handicapRanks[i];
}

// Keeps the highest value and every name that reached it.
void keepHighest(int value, const QString &name, int &highest, QStringList &names)
{
    // An empty list means nothing has been kept yet, so the first value is taken whatever the
    // field held. A name already listed at the same value is not added twice.
    if (names.isEmpty() || value > highest) {
        highest = value;
        names = QStringList{name};
    } else if (value == highest && !names.contains(name)) {
        names << name;
    }
}

void computeEvenings(SeasonFigures &figures, const SeasonFile &file,
                     const QList<const EveningPage *> &pages)
{
    // Maps an evening's index in the file to its place in figures.evenings, which follows season
    // order.
    QHash<int, qsizetype> placeOfEvening;
    for (const int index : std::as_const(figures.eveningOrder)) {
        EveningFigures evening;
        evening.evening = index;
        // QList::value gives null both for an unread page and for an index past the list.
        const EveningPage *page = pages.value(index);
        evening.read = page != nullptr;
        evening.label = file.evenings[index].label;
        if (evening.label.isEmpty() && page)
            evening.label = page->title;
        placeOfEvening.insert(index, figures.evenings.size());
        figures.evenings.append(evening);
    }
    for (const BowlerFigures &bowler : std::as_const(figures.standings)) {
        qsizetype next = 0;
        for (const BowlerEvening &played : bowler.evenings) {
            // Bowler evenings exist only for evenings whose page was read, so the lookup always
            // finds a place here.
            EveningFigures &evening = figures.evenings[placeOfEvening.value(played.evening)];
            evening.games += played.games;
            keepHighest(played.pins, bowler.name, evening.highSeries, evening.highSeriesNames);
            // The handicapped series adds the evening's handicap once per game; the handicapped
            // high game below adds it once.
            if (figures.handicap)
                keepHighest(played.pins + played.handicap * played.games, bowler.name,
                            evening.handicapHighSeries, evening.handicapHighSeriesNames);
            // The bowler's games are in season order, so this evening's come next.
            for (; next < bowler.gameList.size() && bowler.gameList[next].evening == played.evening;
                 ++next) {
                const GameRef &ref = bowler.gameList[next];
                // The page is not null: gameList holds only games of pages that were read.
                const int total = pages[ref.evening]->games[ref.game].total;
                keepHighest(total, bowler.name, evening.highGame, evening.highGameNames);
                if (figures.handicap)
                    keepHighest(total + played.handicap, bowler.name, evening.handicapHighGame,
                                evening.handicapHighGameNames);
            }
        }
    }
}

} // namespace

// Linear search by merged key; returns -1 when no bowler has it.
int SeasonFigures::bowlerIndex(const QString &key) const
{
    for (qsizetype i = 0; i < standings.size(); ++i) {
        if (standings[i].key == key)
            return int(i);
    }
    return -1;
}

// number records the order in which bowlers first appear in season order, so this lists them as
// they first bowled.
QList<int> SeasonFigures::bowlersByNumber() const
{
    QList<int> order(standings.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [this](int a, int b) { return standings[a].number < standings[b].number; });
    return order;
}

int handicapFor(const HandicapRule &rule, std::optional<int> average)
{
    if (!rule.enabled || !average)
        return 0;
    // The percent of (basis − average) is truncated to whole pins and floored at 0. The product is
    // taken in 64 bits. Example: basis 220, average 180 and percent 80 give 3200, then 32, and a
    // cap of 30 lowers that to 30.
    const qint64 scaled = qint64(rule.basis - *average) * rule.percent;
    int handicap = scaled > 0 ? int(scaled / 100) : 0;
    if (rule.cap > 0)
        handicap = std::min(handicap, rule.cap);
    return handicap;
}

SeasonFigures computeSeason(const SeasonFile &file, const QList<const EveningPage *> &pages)
{
    SeasonFigures figures;
    figures.handicap = file.handicap.enabled;
    figures.minimumGames = file.minimumGames;
    figures.eveningOrder = seasonOrder(file);

    // Entering averages are re-keyed to merged keys. When several keys of one group carry one, the
    // first met in iteration wins.
    const BowlerIdentity identity(file.sameBowler);
    QHash<QString, int> enteringAverages;
    for (auto it = file.enteringAverages.begin(); it != file.enteringAverages.end(); ++it) {
        const QString key = identity.keyOf(it.key());
        if (!key.isEmpty() && !enteringAverages.contains(key))
            enteringAverages.insert(key, it.value());
    }

    QList<BowlerFigures> &bowlers = figures.standings;
    QHash<QString, qsizetype> bowlerOfKey;
    for (const int index : std::as_const(figures.eveningOrder)) {
        const EveningPage *page = pages.value(index);
        if (!page)
            continue;
        for (const PageCheck &check : page->checks)
            figures.checks.append({file.evenings[index].page, check.row, check.text});
        for (qsizetype g = 0; g < page->games.size(); ++g) {
            const PageGame &game = page->games[g];
            // Such games are left out of every figure, the evening figures included.
            if (!game.counts() || game.ownKey.isEmpty())
                continue;
            const QString key = identity.keyOfKey(game.ownKey);
            qsizetype at = bowlerOfKey.value(key, -1);
            if (at < 0) {
                at = bowlers.size();
                bowlerOfKey.insert(key, at);
                BowlerFigures bowler;
                bowler.key = key;
                bowler.number = int(at + 1);
                bowler.group = identity.groupOf(key);
                if (enteringAverages.contains(key))
                    bowler.enteringAverage = enteringAverages.value(key);
                bowlers.append(bowler);
            }
            BowlerFigures &bowler = bowlers[at];
            // name follows the latest spelling met in season order, and every distinct spelling is
            // kept.
            bowler.name = game.name;
            if (!bowler.spellings.contains(game.name))
                bowler.spellings << game.name;
            // Evenings are visited one at a time, so comparing with the last entry groups all of a
            // bowler's games on one page.
            if (bowler.evenings.isEmpty() || bowler.evenings.last().evening != index)
                bowler.evenings.append({index, 0, 0, 0});
            BowlerEvening &evening = bowler.evenings.last();
            ++evening.games;
            evening.pins += game.total;
            ++bowler.games;
            bowler.pins += game.total;
            bowler.highGame = std::max(bowler.highGame, game.total);
            bowler.gameList.append({index, int(g)});
            if (game.marksCount)
                addMarks(bowler, game.markFigures);
        }
    }

    for (BowlerFigures &bowler : bowlers) {
        bowler.average = floorAverage(bowler.pins, bowler.games);
        for (const BowlerEvening &evening : std::as_const(bowler.evenings)) {
            // highSeriesGames == 0 takes the first evening even at 0 pins; a later equal series
            // keeps the earlier evening.
            if (evening.pins > bowler.highSeries || bowler.highSeriesGames == 0) {
                bowler.highSeries = evening.pins;
                bowler.highSeriesGames = evening.games;
            }
        }
        if (figures.handicap)
            applyHandicap(bowler, file);
    }
    rankStandings(figures);
    computeEvenings(figures, file, pages);
    return figures;
}

QString percentText(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return QStringLiteral("-");
    // Truncated to one decimal: 37 of 120 gives 308 tenths, shown as "30.8". A zero whole gives
    // "-".
    const qint64 tenths = part * 1000 / whole;
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

QString tenthsText(qint64 sum, qint64 count)
{
    if (count <= 0)
        return QStringLiteral("-");
    // Example: sum 1234 over 7 gives 1762 tenths, shown as "176.2".
    const qint64 tenths = sum * 10 / count;
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

} // namespace pinrolla
