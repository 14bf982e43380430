/*
 * Serves the salary steps of one set to a table view as eight fixed columns over a vector of
 * ScaleRow. Only column kAmountColumn can be edited, and only while editable_ is set. Typed text
 * is parsed with the regional symbols, and invalid or negative input is stored as 0. SetRows and
 * SetEditable reset the whole model, so views re-read rows, flags and colours. SetAmounts rewrites
 * amounts in place and signals a change over the amount column only.
 */
#include "parameters/scale_grid_model.h"

#include "common/money.h"

#include <QApplication>
#include <QPalette>

namespace parameters {

namespace {

// A month of 0 means no month, so it is shown as an empty cell rather than "0".
QString MonthText(int month)
{
    return month == 0 ? QString() : QString::number(month);
}

} // namespace

ScaleGridModel::ScaleGridModel(ScaleGeneration generation, const regional::Symbols &symbols,
                               QObject *parent)
    : QAbstractTableModel(parent), generation_(generation), symbols_(symbols)
{
}

int ScaleGridModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: a valid parent has no children, for rows and columns alike.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ScaleGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 8;
}

QVariant ScaleGridModel::data(const QModelIndex &index, int role) const
{
    // Guards against a stale index after the rows were replaced.
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const ScaleRow &row = rows_[std::size_t(index.row())];
    const int column = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (column) {
        case 0:
            return QString::number(row.id);
        case 1:
            return row.category;
        case 2:
            return QString::number(row.year);
        case 3:
            return QString::number(row.yearPrev);
        case 4:
            return row.description;
        // An editor gets plain number text it can parse back, while display uses the grouped
        // two-decimal pattern.
        case kAmountColumn:
            return role == Qt::EditRole
                       ? regional::PlainNumberText(row.amount, symbols_)
                       : regional::FormatNumber(row.amount, u"#,###,##0.00", symbols_);
        case 6:
            return MonthText(row.monthFrom);
        case 7:
            return MonthText(row.monthTo);
        default:
            return {};
        }
    }
    // Category (1) and description (4) keep the default left alignment, and every other column is
    // right-aligned.
    if (role == Qt::TextAlignmentRole && column != 1 && column != 4)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::BackgroundRole && column == kAmountColumn)
        return QApplication::palette().color(editable_ ? QPalette::Base : QPalette::Button);
    return {};
}

bool ScaleGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only edit-role writes to the amount column of an existing row are accepted, and only while
    // editable.
    if (!index.isValid() || role != Qt::EditRole || index.column() != kAmountColumn || !editable_ ||
        index.row() >= int(rows_.size()))
        return false;
    const std::optional<double> typed = regional::ParseNumber(value.toString(), symbols_);
    double amount = 0;
    // Unparsable text or a negative number leaves amount at 0.
    if (typed && *typed >= 0)
        amount = ComputeDouble(*typed, QStringLiteral("*"), 1);
    // The 0 is stored and true is returned, so the view closes the editor with the cell reset to 0
    // instead of keeping the bad text.
    rows_[std::size_t(index.row())].amount = amount;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ScaleGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (editable_ && index.column() == kAmountColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant ScaleGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Old-generation sets label column 4 as a salary step and name column 3, while other
    // generations label column 4 by grade and leave column 3's header empty.
    const bool old = generation_ == ScaleGeneration::Old;
    switch (section) {
    case 0:
        return QStringLiteral("Id");
    case 1:
        return QStringLiteral("Κατηγορία");
    case 2:
        return QStringLiteral("Έτος Ισχύος");
    case 3:
        return old ? QStringLiteral("Ετη Πρ/σίας") : QString();
    case 4:
        return old ? QStringLiteral("Μισθολ. Κλιμάκιο") : QStringLiteral("Βαθμός - Μ.Κ.");
    case kAmountColumn:
        return QStringLiteral("Βασικός Μισθός");
    case 6:
        return QStringLiteral("Από");
    case 7:
        return QStringLiteral("Εως");
    default:
        return {};
    }
}

void ScaleGridModel::SetRows(std::vector<ScaleRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Amounts are copied by position up to the shorter of the two lists, so extra amounts are ignored
// and extra rows keep their old amounts.
void ScaleGridModel::SetAmounts(const std::vector<double> &amounts)
{
    for (std::size_t i = 0; i < rows_.size() && i < amounts.size(); ++i)
        rows_[i].amount = amounts[i];
    // With no rows, index(-1, ...) would be invalid, so the signal is skipped.
    if (!rows_.empty())
        emit dataChanged(index(0, kAmountColumn), index(int(rows_.size()) - 1, kAmountColumn));
}

void ScaleGridModel::SetEditable(bool editable)
{
    // A reset rather than dataChanged is used, because flags and background change for every
    // amount cell and views must query them again.
    beginResetModel();
    editable_ = editable;
    endResetModel();
}

} // namespace parameters
