/*
 * Turns the season's figures into standings rows, one per bowler, in the order the season computed
 * them. Each figuresChanged hands the bowlers' keys to showRows, so a recomputation that keeps the
 * same bowlers only refreshes cells. Display text comes from shownValue, and sort keys come from
 * sortValue, which gives numbers where the text is formatted. Handicap columns are left empty
 * while the figures carry no handicap.
 */
#include "standingsmodel.h"

#include "season/season.h"

#include <QPalette>

#include <numeric>

namespace pinrolla {

namespace {

// Gives -1 when there were no chances, so such bowlers sort below any real rate, 0% included.
// Example: 3 strikes in 12 chances give 0.25.
double ratio(qint64 part, qint64 whole)
{
    return whole > 0 ? double(part) / double(whole) : -1;
}

} // namespace

StandingsModel::StandingsModel(Season &season, QObject *parent)
    : SeasonTableModel(parent), m_season(season)
{
    // Called once here, so the rows exist before the first figuresChanged.
    connect(&m_season, &Season::figuresChanged, this, &StandingsModel::seasonChanged);
    seasonChanged();
}

void StandingsModel::seasonChanged()
{
    const QList<BowlerFigures> &standings = m_season.figures().standings;
    QStringList keys;
    keys.reserve(standings.size());
    for (const BowlerFigures &bowler : standings)
        keys << bowler.key;
    // Source indexes are identity: row i shows standings[i]. Reordering is left to the sorting
    // proxy.
    QList<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    showRows(keys, order);
}

int StandingsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

int StandingsModel::sourceCount() const
{
    // The base class uses this to skip rows that a pending reset has made stale.
    return int(m_season.figures().standings.size());
}

QVariant StandingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList headings{
        QStringLiteral(u"順位"),
        QStringLiteral(u"名前"),
        QStringLiteral(u"ゲーム数"),
        QStringLiteral(u"トータルピン"),
        QStringLiteral(u"アベレージ"),
        QStringLiteral(u"次回ハンディキャップ"),
        QStringLiteral(u"HDCP込みトータル"),
        QStringLiteral(u"HDCP込み順位"),
        QStringLiteral(u"ハイゲーム"),
        QStringLiteral(u"ハイシリーズ"),
        QStringLiteral(u"ストライク"),
        QStringLiteral(u"ストライク機会"),
        QStringLiteral(u"ストライク率"),
        QStringLiteral(u"スペア"),
        QStringLiteral(u"スペア機会"),
        QStringLiteral(u"スペア率"),
        QStringLiteral(u"オープンフレーム"),
        QStringLiteral(u"ノーミスゲーム"),
        QStringLiteral(u"最長連続ストライク"),
        QStringLiteral(u"初球平均"),
    };
    // The list is looked up by section, so its order has to follow the column numbers. Any section
    // outside the list gives an empty value.
    return headings.value(section);
}

QVariant StandingsModel::cellData(int bowler, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return shownValue(bowler, column);
    case SortRole:
        return sortValue(bowler, column);
    case Qt::TextAlignmentRole:
        // Every column except the name is right-aligned.
        if (column != NameColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Qt::ForegroundRole:
        // Bowlers for whom ranked() is false are drawn in the palette's disabled text colour.
        if (!m_season.figures().standings[bowler].ranked())
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        break;
    case Qt::ToolTipRole:
        if (column == RankColumn && !m_season.figures().standings[bowler].ranked())
            return QStringLiteral(u"規定ゲーム数に届いていません。");
        break;
    default:
        break;
    }
    return {};
}

QVariant StandingsModel::shownValue(int bowler, int column) const
{
    const SeasonFigures &figures = m_season.figures();
    const BowlerFigures &b = figures.standings[bowler];
    // Handicap columns show nothing when the figures carry no handicap, whatever the bowler's
    // values are.
    if (isHandicapColumn(column) && !figures.handicap)
        return {};
    switch (column) {
    case RankColumn:
        return b.ranked() ? QString::number(b.rank) : QStringLiteral("-");
    case NameColumn:
        return b.name;
    case GamesColumn:
        return b.games;
    case PinsColumn:
        return b.pins;
    case AverageColumn:
        return b.average;
    case HighGameColumn:
        return b.highGame;
    case HighSeriesColumn:
        // Example: a series of 612 over 3 games shows "612（3G）".
        return QStringLiteral(u"%1（%2G）").arg(b.highSeries).arg(b.highSeriesGames);
    case StrikesColumn:
        return b.strikes;
    case StrikeChancesColumn:
        return b.strikeChances;
    case StrikeRateColumn:
        return percentText(b.strikes, b.strikeChances);
    case SparesColumn:
        return b.spares;
    case SpareChancesColumn:
        return b.spareChances;
    case SpareRateColumn:
        return percentText(b.spares, b.spareChances);
    case OpenFramesColumn:
        return b.openFrames;
    case CleanGamesColumn:
        return b.cleanGames;
    case StrikeRunColumn:
        return b.longestStrikeRun;
    case FirstBallColumn:
        return tenthsText(b.firstBallPins, b.firstBalls);
    case NextHandicapColumn:
        return b.nextHandicap;
    case HandicapTotalColumn:
        return b.handicapTotal;
    case HandicapRankColumn:
        // A handicap rank of 0 or less is shown as "-".
        return b.handicapRank > 0 ? QString::number(b.handicapRank) : QStringLiteral("-");
    default:
        return {};
    }
}

QVariant StandingsModel::sortValue(int bowler, int column) const
{
    const SeasonFigures &figures = m_season.figures();
    const BowlerFigures &b = figures.standings[bowler];
    switch (column) {
    case RankColumn:
        // Standings order: ties in their order, the unranked last.
        return bowler;
    case NameColumn:
        return b.name;
    case AverageColumn:
        // Sorting uses exactAverage() rather than the shown average.
        return b.exactAverage();
    case HighSeriesColumn:
        // The series alone is the key, so the "（3G）" text does not affect the order.
        return b.highSeries;
    case StrikeRateColumn:
        return ratio(b.strikes, b.strikeChances);
    case SpareRateColumn:
        return ratio(b.spares, b.spareChances);
    case FirstBallColumn:
        return ratio(b.firstBallPins, b.firstBalls);
    case HandicapRankColumn:
        // The position in handicapStandings is the key. A bowler not in that list gets -1 from
        // indexOf.
        return figures.handicapStandings.indexOf(bowler);
    default:
        // Every other column sorts on its shown value, which is a number for the counting columns.
        return shownValue(bowler, column);
    }
}

} // namespace pinrolla
