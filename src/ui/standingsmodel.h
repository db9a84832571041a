#pragma once

#include "seasontablemodel.h"

namespace pinrolla {

class Season;

// The standings of a season, every figure of every bowler, in standings order: ranked
// bowlers first, then the unranked. The handicap's columns, beside the average, are
// empty while it is off.
class StandingsModel : public SeasonTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        RankColumn,
        NameColumn,
        GamesColumn,
        PinsColumn,
        AverageColumn,
        NextHandicapColumn,
        HandicapTotalColumn,
        HandicapRankColumn,
        HighGameColumn,
        HighSeriesColumn,
        StrikesColumn,
        StrikeChancesColumn,
        StrikeRateColumn,
        SparesColumn,
        SpareChancesColumn,
        SpareRateColumn,
        OpenFramesColumn,
        CleanGamesColumn,
        StrikeRunColumn,
        FirstBallColumn,
        ColumnCount
    };

    explicit StandingsModel(Season &season, QObject *parent = nullptr);

    static bool isHandicapColumn(int column)
    {
        return column >= NextHandicapColumn && column <= HandicapRankColumn;
    }

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void seasonChanged();
    int sourceCount() const override;
    QVariant cellData(int bowler, int column, int role) const override;
    QVariant shownValue(int bowler, int column) const;
    QVariant sortValue(int bowler, int column) const;

    Season &m_season;
};

} // namespace pinrolla
