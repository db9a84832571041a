/*
 * Shows a season's bowlers as table rows, with one column editable. Each time the season reports
 * new figures, seasonChanged() hands showRows() the bowlers' keys together with their indices into
 * the standings. cellData() then receives such an index and reads that bowler's figures fresh for
 * every role. An edit to 前期アベレージ goes back to the Season through setEnteringAverage, keyed by the
 * row's id.
 */
#include "bowlersmodel.h"

#include "season/season.h"

namespace pinrolla {

BowlersModel::BowlersModel(Season &season, QObject *parent)
    : SeasonTableModel(parent), m_season(season)
{
    // Connected before the first fill so that every later change of figures rebuilds the rows. The
    // direct call fills the table at construction.
    connect(&m_season, &Season::figuresChanged, this, &BowlersModel::seasonChanged);
    seasonChanged();
}

void BowlersModel::seasonChanged()
{
    const SeasonFigures &figures = m_season.figures();
    // The keys are collected in the order bowlersByNumber() gives, and each key sits at the same
    // position as its index in `order`.
    const QList<int> order = figures.bowlersByNumber();
    QStringList keys;
    keys.reserve(order.size());
    for (const int bowler : order)
        keys << figures.standings[bowler].key;
    showRows(keys, order);
}

int BowlersModel::columnCount(const QModelIndex &parent) const
{
    // A flat table: no item has child columns.
    return parent.isValid() ? 0 : ColumnCount;
}

int BowlersModel::sourceCount() const
{
    return int(m_season.figures().standings.size());
}

QVariant BowlersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return QStringLiteral(u"名前");
    case SpellingsColumn:
        return QStringLiteral(u"ページ上の表記");
    case GamesColumn:
        return QStringLiteral(u"ゲーム数");
    case AverageColumn:
        return QStringLiteral(u"アベレージ");
    case EnteringAverageColumn:
        return QStringLiteral(u"前期アベレージ");
    default:
        return {};
    }
}

Qt::ItemFlags BowlersModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == EnteringAverageColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant BowlersModel::cellData(int bowler, int column, int role) const
{
    const BowlerFigures &shown = m_season.figures().standings[bowler];
    const auto entering = [&shown]() -> QVariant {
        return shown.enteringAverage ? QString::number(*shown.enteringAverage) : QString();
    };
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case NameColumn:
            return shown.name;
        case SpellingsColumn:
            return shown.spellings.join(QStringLiteral(u"、"));
        case GamesColumn:
            return shown.games;
        case AverageColumn:
            return shown.average;
        case EnteringAverageColumn:
            return entering();
        }
        break;
    case Qt::EditRole:
        if (column == EnteringAverageColumn)
            return entering();
        break;
    case SortRole:
        switch (column) {
        case GamesColumn:
            return shown.games;
        case AverageColumn:
            // The sort uses exactAverage() rather than the shown average.
            return shown.exactAverage();
        case EnteringAverageColumn:
            // A bowler without a value sorts as -1, below any real average from 0 up.
            return shown.enteringAverage.value_or(-1);
        default:
            // The name and spelling columns sort by their display text.
            return cellData(bowler, column, Qt::DisplayRole);
        }
    case Qt::ToolTipRole:
        // Only bowlers with a non-negative group get this hint.
        if (column == SpellingsColumn && shown.group >= 0)
            return QStringLiteral(u"同一人物にまとめた名前です。「分ける」で別の人に戻せます。");
        if (column == EnteringAverageColumn)
            return QStringLiteral(
                u"前のシーズンのアベレージ（0〜300）。ハンディキャップの計算に使います。"
                u"空欄にすると消えます。");
        break;
    case Qt::TextAlignmentRole:
        if (column != NameColumn && column != SpellingsColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return {};
}

bool BowlersModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the 前期アベレージ column accepts edits, and only with a valid index.
    if (role != Qt::EditRole || index.column() != EnteringAverageColumn ||
        !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const QString key = data(index, IdRole).toString();
    const QString text = value.toString().trimmed();
    // Blank or all-space text clears the value. For example "  " trims to "" and passes
    // std::nullopt.
    if (text.isEmpty()) {
        m_season.setEnteringAverage(key, std::nullopt);
        return true;
    }
    bool ok = false;
    const int average = text.toInt(&ok);
    // Text that is not a whole number, such as "12a", or that lies outside 0 to HighestAverage is
    // refused with false, and the season is left untouched.
    if (!ok || average < 0 || average > SeasonFile::HighestAverage)
        return false;
    m_season.setEnteringAverage(key, average);
    return true;
}

} // namespace pinrolla
