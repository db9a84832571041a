#pragma once

#include "seasontablemodel.h"

namespace pinrolla {

class Season;

// The evenings of a season in the file's order: 日付 and 見出し editable, then ページ,
// ゲーム数 and 状態. Edits go to the season.
class EveningsModel : public SeasonTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        DateColumn,
        LabelColumn,
        PageColumn,
        GamesColumn,
        StateColumn,
        ColumnCount
    };

    explicit EveningsModel(Season &season, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The evening a row shows.
    int eveningOf(int row) const { return sourceIndex(row); }

private:
    void seasonChanged();
    int sourceCount() const override;
    QVariant cellData(int evening, int column, int role) const override;

    Season &m_season;
};

} // namespace pinrolla
