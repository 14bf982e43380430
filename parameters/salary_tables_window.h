#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace parameters {

// Pictures of the official salary tables, one per period, for reference while entering a set.
class frmMKlimTable : public QWidget {
    Q_OBJECT
public:
    explicit frmMKlimTable(QWidget *parent = nullptr);

    // The picture of period `index` (0 the prompt, 1 to 7 the periods of the list).
    static QString PicturePath(int index);

private:
    void PeriodChosen(int index);

    QComboBox *cmbMKPeriods = nullptr;
    QLabel *Picture1[8] = {};
};

} // namespace parameters
