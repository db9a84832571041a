#pragma once

#include "seasontablemodel.h"

namespace pinrolla {

class Season;

// The bowlers of a season in order of first appearance: the name shown, ゲーム数,
// アベレージ, the editable 前期アベレージ and every name the pages write for them.
class BowlersModel : public SeasonTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn,
        GamesColumn,
        AverageColumn,
        EnteringAverageColumn,
        SpellingsColumn,
        ColumnCount
    };

    explicit BowlersModel(Season &season, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // 前期アベレージ: a whole number from 0 to 300, or an empty text to remove it.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void seasonChanged();
    int sourceCount() const override;
    QVariant cellData(int bowler, int column, int role) const override;

    Season &m_season;
};

} // namespace pinrolla
