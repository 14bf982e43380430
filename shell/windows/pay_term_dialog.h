#pragma once

#include "shell/windows/change_dialogs.h"

#include <QDate>

class QComboBox;
class QListWidget;
class QPushButton;

namespace shell {

// Changes the current pay term and with it the working date, whose year and month choose the
// pay month. A month term or the year-end settlement needs only the term and a date; every other
// term also needs the month in which it is paid, asked for in a second step.
class frmChangePayTerm : public ChangeDialog {
    Q_OBJECT
public:
    frmChangePayTerm(WorkingContext &context, MessageService &messages, ContextHost &host,
                     QWidget *parent = nullptr);

protected:
    void Activate() override;

private:
    void PayTermClicked();
    void DateFocusEntered();
    void DateFocusLeft();
    void ChangeClicked();
    void ShowMonthPrompt();
    void SelectPayTerm(int row);
    QDate LastDayOf(int month, int year) const;

    bool MonthPromptPending = true;
    std::optional<QDate> DateAtFocus;

    QListWidget *lstPayTerms = nullptr;
    DateBox *mhDate = nullptr;
    QComboBox *cmbPayTerm = nullptr;
    QPushButton *cmdChange = nullptr;
    QPushButton *cmdCancel = nullptr;
};

// The status-bar text of a pay period: the year of the working date, "/" and the term's name;
// for an extra term (above 12, not the year-end settlement 17) the month's name in brackets.
QString PayPeriodPanelText(int year, std::int64_t payTermId, const QString &payTermName,
                           const QString &monthName);

} // namespace shell
