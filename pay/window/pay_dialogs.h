#pragma once

#include "pay/window/pay_rules.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Database;
}
namespace shell {
class MessageService;
}

namespace paywindow {

// The existing-pay choice: how an earlier pay of the same leave kind counts. The three options
// are Option1_0 to Option1_2, the button cmdAction; closing the dialog any way answers with the
// option selected.
class frmPayConfirm : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        int payTermId = 0;
        QString payTermName;
        int year = 0;
        QString monthName; // of the working month
        int priorYear = 0; // the earlier allowance (term 15)
        QString priorMonthName;
        QDate restartDate;
    };
    explicit frmPayConfirm(const Texts &texts, QWidget *parent = nullptr);

    int SelectedOption() const;
    EarlierPayChoice Answer(bool foundBefore) const
    {
        return EarlierPayChoiceOf(SelectedOption(), foundBefore);
    }

private:
    QLabel *Label1 = nullptr;
    QRadioButton *Option1[3] = {};
    QPushButton *cmdAction = nullptr;
};

} // namespace paywindow
