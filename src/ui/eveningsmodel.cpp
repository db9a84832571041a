/*
 * Shows each evening of a Season as one table row and writes date and label edits back to the
 * season. The constructor subscribes to the season's evenings signal and rebuilds the row mapping
 * at once and on every later signal. Through SeasonTableModel, each view row maps to an evening
 * index. cellData answers every role from that evening's stored data and its current EveningState.
 * setData turns edits into season setter calls.
 */
#include "eveningsmodel.h"

#include "season/season.h"

#include <QBrush>
#include <QPalette>

#include <numeric>

namespace pinrolla {

namespace {

// A zero-padded year, month and day, separated by slashes, used for the date column's display
// text.
const QString DateFormat = QStringLiteral("yyyy/MM/dd");

// A read evening with one or more checks shows their count, e.g. checks 2 gives "確認 2 件". A read
// evening with no checks gets the plain read label.
QString stateText(const EveningState &state)
{
    switch (state.status) {
    case EveningState::Status::NotRead:
        return QStringLiteral(u"未読");
    case EveningState::Status::Unreadable:
        return QStringLiteral(u"読めません");
    case EveningState::Status::Read:
        break;
    }
    if (state.checks > 0)
        return QStringLiteral(u"確認 %1 件").arg(state.checks);
    return QStringLiteral(u"読込済");
}

} // namespace

EveningsModel::EveningsModel(Season &season, QObject *parent)
    : SeasonTableModel(parent), m_season(season)
{
    connect(&m_season, &Season::eveningsChanged, this, &EveningsModel::seasonChanged);
    // Called directly so the rows exist before any signal arrives.
    seasonChanged();
}

void EveningsModel::seasonChanged()
{
    QStringList pages;
    for (int i = 0; i < m_season.eveningCount(); ++i)
        pages << m_season.evening(i).page;
    // Fills 0, 1, 2, … so each page is paired with its own evening index, e.g. three evenings give
    // {0, 1, 2}.
    QList<int> evenings(pages.size());
    std::iota(evenings.begin(), evenings.end(), 0);
    showRows(pages, evenings);
}

int EveningsModel::columnCount(const QModelIndex &parent) const
{
    // Child indexes have no columns, which keeps the model a flat table.
    return parent.isValid() ? 0 : ColumnCount;
}

int EveningsModel::sourceCount() const
{
    return m_season.eveningCount();
}

QVariant EveningsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display text is supplied here; every other header request goes to the base
    // class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case DateColumn:
        return QStringLiteral(u"日付");
    case LabelColumn:
        return QStringLiteral(u"見出し");
    case PageColumn:
        return QStringLiteral(u"ページ");
    case GamesColumn:
        return QStringLiteral(u"ゲーム数");
    case StateColumn:
        return QStringLiteral(u"状態");
    default:
        return {};
    }
}

Qt::ItemFlags EveningsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the two columns that setData accepts are marked editable.
    if (index.column() == DateColumn || index.column() == LabelColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant EveningsModel::cellData(int evening, int column, int role) const
{
    const SeasonEvening &shown = m_season.evening(evening);
    const EveningState state = m_season.eveningState(evening);
    const bool read = state.status == EveningState::Status::Read;
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case DateColumn:
            return shown.date.toString(DateFormat);
        case LabelColumn:
            return m_season.eveningLabel(evening);
        case PageColumn:
            return shown.page;
        case GamesColumn:
            // The game count exists only for a read evening, so other states leave the cell empty.
            return read ? QVariant(state.games) : QVariant();
        case StateColumn:
            return stateText(state);
        }
        break;
    case Qt::EditRole:
        if (column == DateColumn)
            return shown.date;
        if (column == LabelColumn)
            return shown.label;
        break;
    case SortRole:
        switch (column) {
        case DateColumn:
            return shown.date;
        case GamesColumn:
            // Unread or unreadable evenings sort as -1, below a read evening with 0 games.
            return read ? state.games : -1;
        default:
            // Other columns sort by their display text.
            return cellData(evening, column, Qt::DisplayRole);
        }
    case Qt::ToolTipRole:
        if (column == PageColumn)
            return m_season.eveningPath(evening);
        if (column == StateColumn && state.status == EveningState::Status::Unreadable)
            return state.reason;
        if (column == LabelColumn && shown.label.isEmpty())
            return QStringLiteral(u"空欄のときは、ページのタイトルを使います。");
        break;
    case Qt::ForegroundRole:
        // The page's own title, shown where the season gives no label.
        if (column == LabelColumn && shown.label.isEmpty())
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        if (column == StateColumn && state.status == EveningState::Status::Unreadable)
            return QBrush(Qt::darkRed);
        break;
    case Qt::TextAlignmentRole:
        if (column == GamesColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return {};
}

bool EveningsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    // The view row may differ from the evening index, so the row is mapped back before the season
    // is changed.
    const int evening = eveningOf(index.row());
    if (index.column() == DateColumn) {
        const QDate date = value.toDate();
        // A value that converts to no valid date is refused, and the season keeps its old date.
        if (!date.isValid())
            return false;
        m_season.setEveningDate(evening, date);
        return true;
    }
    if (index.column() == LabelColumn) {
        // The label is trimmed before it is stored. A label that ends up empty is kept as empty,
        // and the page title then shows greyed in its place.
        m_season.setEveningLabel(evening, value.toString().trimmed());
        return true;
    }
    return false;
}

} // namespace pinrolla
