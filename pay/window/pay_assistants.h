#pragma once

#include "pay/engine/pay_state.h"

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace db {
class Database;
}
namespace shell {
class DateBox;
class MessageService;
class NumberInput;
class WorkingContext;
} // namespace shell

// The two assistants of the pay window's "Αυτόματος Υπολογισμός Αποδοχών...": the hours and
// amount of a retroactive pay, and the answers a sick-leave pay is computed from.
namespace paywindow {

// --- Retroactive pay -------------------------------------------------------------------------

// A period of a retroactive pay: both dates, the first strictly before the second.
bool RetroPeriodValid(const std::optional<QDate> &from, const std::optional<QDate> &to);

// The hours of the employee's stored pays whose month lies in the months of the period: total
// rows only (a department row repeats its total's hours), of the current company's contracts.
double RetroHours(db::Database &database, std::int64_t masterId, std::int64_t companyId,
                  const QDate &from, const QDate &to);

// "Υπολογισμός Αναδρομικών": period, wage difference, hours; hours × difference. "Κλείσιμο"
// after a positive result hands the period back (accepted); anything else hands back nothing.
class frmANAD : public QDialog {
    Q_OBJECT
public:
    frmANAD(shell::WorkingContext &context, shell::MessageService &messages, std::int64_t masterId,
            QWidget *parent = nullptr);

    QDate FromDate() const;
    QDate ToDate() const;
    double Amount() const;

    bool IsRetroPeriodValid() const;
    void SumRetroHours();
    void ComputeRetroAmount();
    void cmdAction_Click(int index);

private:
    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    std::int64_t masterId_ = 0;
    shell::DateBox *mhFromDate = nullptr;
    shell::DateBox *mhToDate = nullptr;
    shell::NumberInput *mhAmnt = nullptr;
    shell::NumberInput *mhHours = nullptr;
    shell::NumberInput *mhANADAmnt = nullptr;
    QWidget *result_ = nullptr;
    QPushButton *cmdAction[2] = {};
};

// --- Sick-leave pay --------------------------------------------------------------------------

// A sickness limited to the working month: `from`..`to` is the part inside the month (the
// period a timetable contract is computed over); the absence dates are the given dates that lie
// in the month (year and month compared), invalid for the others. A sickness over the whole
// month hands back the month's first and last day.
struct SickPeriod {
    QDate from;
    QDate to;
    QDate absentFrom;
    QDate absentTo;
};
SickPeriod ClipSickPeriod(const QDate &from, const QDate &to, const QDate &workDate);

// "Υπολογισμός Αποδοχών Ασθενείας": period, amount collected from the fund and, by the pay way,
// the real days (and hours) of absence. "Υπολογισμός" stores the answers in the pay state and
// accepts; "Ακύρωση" and the close box empty the absence dates and reject.
class frmAST : public QDialog {
    Q_OBJECT
public:
    frmAST(const shell::WorkingContext &context, shell::MessageService &messages,
           pay::PayState &state, QWidget *parent = nullptr);

    bool IsSickPeriodValid() const;
    void StoreSickLeaveInputs();
    void cmdAction_Click(int index);

public slots:
    void reject() override;

private:
    const shell::WorkingContext &context_;
    shell::MessageService &messages_;
    pay::PayState &state_;
    shell::DateBox *mhFromDate = nullptr;
    shell::DateBox *mhToDate = nullptr;
    shell::NumberInput *mhAmnt = nullptr;
    QGroupBox *Frame3 = nullptr;
    QLabel *lb2ndFrame = nullptr;
    shell::NumberInput *mhDays = nullptr;
    QLabel *lbHours = nullptr;
    shell::NumberInput *mhHours = nullptr;
    QPushButton *cmdAction[2] = {};
};

} // namespace paywindow
