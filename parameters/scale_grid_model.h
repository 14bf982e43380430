#pragma once

#include "parameters/salary_scale_rules.h"
#include "platform/locale/regional.h"

#include <QAbstractTableModel>
#include <vector>

namespace parameters {

// The steps of the shown set, as many as the set has. Only the amount column is edited, and only
// while the window edits or enters a set.
class ScaleGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kAmountColumn = 5;

    ScaleGridModel(ScaleGeneration generation, const regional::Symbols &symbols,
                   QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // An amount typed empty becomes 0; one that is not a number, or is below 0, is reset to 0.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::vector<ScaleRow> &Rows() const { return rows_; }
    void SetRows(std::vector<ScaleRow> rows);
    void SetAmounts(const std::vector<double> &amounts);
    bool Editable() const { return editable_; }
    void SetEditable(bool editable);

private:
    ScaleGeneration generation_;
    regional::Symbols symbols_;
    std::vector<ScaleRow> rows_;
    bool editable_ = false;
};

} // namespace parameters
