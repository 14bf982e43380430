#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QDialog>
#include <array>

class QCalendarWidget;
class QComboBox;
class QListWidget;
class QPushButton;
class QTableView;

namespace shell {

class ContextHost;
class MessageService;
class WorkingContext;

// One appointment row of a day: kind ("1" urgent, "2" simple, "0" or "" none), time "hh:mm" and
// text. Rows without text are never stored.
struct CalendarEntry {
    QString kind;
    QString time;
    QString text;
    bool operator==(const CalendarEntry &other) const = default;
};
inline constexpr int kCalendarDayRows = 100;
using CalendarDayTable = std::array<CalendarEntry, kCalendarDayRows>;

// The stored appointments of a date with text, in time order.
CalendarDayTable LoadCalendarDay(db::Database &database, const QDate &date);
// Replaces the date's appointments by the rows with text, all or nothing.
void SaveCalendarDay(db::Database &database, const QDate &date, const CalendarDayTable &table);
// The dates that have appointments.
std::vector<QDate> CalendarDates(db::Database &database);
// "07:00" to "23:45" in steps of 15 minutes.
QStringList CalendarTimes();

class CalendarDayModel;

// The appointments calendar: dated appointments and tasks of the installation, and the current
// company's choice whether the calendar opens by itself at start-up.
class frmCalendar : public QDialog {
    Q_OBJECT
public:
    frmCalendar(WorkingContext &context, MessageService &messages, ContextHost &host,
                QWidget *parent = nullptr);
    ~frmCalendar() override;

    QDate ShownDate() const;
    // Refills the list of dates with appointments.
    void CheckRandevous();

protected:
    bool event(QEvent *event) override;
    void done(int result) override;

private:
    void LoadDay(const QDate &date);
    void ReadDay(const QDate &date);
    void DayUnread(const QDate &date);
    void FillDates();
    // Saves the shown date's rows; false on failure: under another workstation's hold the rows
    // stay for the next try, on any other failure the window closes.
    bool SaveDay();
    void FocusChanged(QWidget *old, QWidget *now);
    void AutoCalendarChosen(int index);

    WorkingContext &context_;
    MessageService &messages_;
    ContextHost &host_;
    QDate shown_;
    CalendarDayModel *model_ = nullptr;
    bool restored_ = false;
    bool dayRead_ = false;

    QCalendarWidget *Calendar = nullptr;
    QTableView *tdbg = nullptr;
    QListWidget *LstRandevous = nullptr;
    QComboBox *cmbCalendar = nullptr;
    QPushButton *cmdExit = nullptr;
};

} // namespace shell
