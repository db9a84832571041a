#include "seasontablemodel.h"

namespace pinrolla {

int SeasonTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant SeasonTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == IdRole)
        return m_ids[index.row()];
    // While a reset is announced, the rows are still the old ones and the season the new.
    const int source = m_sourceIndexes[index.row()];
    if (source >= sourceCount())
        return {};
    return cellData(source, index.column(), role);
}

void SeasonTableModel::showRows(const QStringList &ids, const QList<int> &sourceIndexes)
{
    if (ids == m_ids) {
        m_sourceIndexes = sourceIndexes;
        if (!m_ids.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_ids = ids;
    m_sourceIndexes = sourceIndexes;
    endResetModel();
}

} // namespace pinrolla
