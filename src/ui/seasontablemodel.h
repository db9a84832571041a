#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace pinrolla {

// A table of a season whose rows come from figures computed afresh on every change.
// When the rows stand for the same things as before, only their cells are reported
// changed, so a view keeps its selection, its current cell and an open editor; otherwise
// the model is reset.
class SeasonTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Every cell's value for sorting: a number where the cell shows one.
    static constexpr int SortRole = Qt::UserRole;
    // The row's id (a bowler's key, an evening's page).
    static constexpr int IdRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    using QAbstractTableModel::QAbstractTableModel;

    // What each row now stands for, and where the season holds it.
    void showRows(const QStringList &ids, const QList<int> &sourceIndexes);
    int sourceIndex(int row) const { return m_sourceIndexes[row]; }

    // How many things the season holds now; rows beyond are not asked for.
    virtual int sourceCount() const = 0;
    // A cell of a row whose source index is below sourceCount().
    virtual QVariant cellData(int sourceIndex, int column, int role) const = 0;

private:
    QStringList m_ids;
    QList<int> m_sourceIndexes;
};

} // namespace pinrolla
