#pragma once

#include "pay/inputs/teacher_list_sql.h"
#include "platform/db/database.h"
#include "shell/context/held_context.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace shell {
class MessageService;
class RecordList;
class RecordNavigator;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace payinputs {

// The employee selection panel with which the pay, hours and loans windows begin: the filters
// ("Ταξινόμηση", "Εμφάνιση"), the list of the current company's employees and its record
// navigator. The window places the panel (filters above the list) and the navigator (in its own
// command bar), and adds its own steps through the hooks.
//
// Object names: sspFilters, Label1, cmbOrder, lbPause, cmbPause, cmdContinueSelect,
// cmdExitFilters, tdbg; the navigator: lbRowsFrom, dDs, lbRows.
class EmployeeSelectionPanel : public QWidget {
    Q_OBJECT
public:
    // `formName` and `caption` are the window's ("frmTeachersPay", "Ενημέρωση Μισθοδοσίας");
    // `mdi` may be null when the window stands alone.
    EmployeeSelectionPanel(PanelVariant variant, shell::WorkingContext &context,
                           shell::MessageService &messages, shell::frmMdi *mdi,
                           const QString &formName, const QString &caption,
                           QWidget *parent = nullptr);

    // The order and kind lists with their defaults.
    void FillFilterCombos();
    // The list query of the filters and the working context.
    QString BuildListSql() const;
    // The list query last applied; empty before the first "Συνέχεια".
    QString PgPublicSql() const;
    // Applies the list query of the filters and the working context; the list holds that context
    // once a read of it went through.
    void SetListSource();
    // Whether what the list shows may have changed since it was read: the working company,
    // period, date or user is another, or rows changed in the file since (a save here or at
    // another workstation).
    bool ListMayHaveChanged() const;
    // Reads the list again under the working context and stays on the employee that was
    // current while it is still listed; the first row otherwise.
    void ReadListAgain();

    // "Συνέχεια": lists the employees; false (after the warning) when there are none.
    bool ContinueSelect();
    // Between the filters (true) and the list (false).
    void ShowFilterPanel(bool show);
    bool FiltersShown() const;

    // Reads the selected employee again: false (after the warning, with the list read again)
    // when another user deleted it. The heading follows the current row.
    bool ReloadTeacherRow();
    // "Surname Name FathersName (RegNo)" of the current row.
    QString TeacherHeading() const;

    // The employee (TeachersMaster.ID) the heading names, the current row's once read; 0 for an
    // empty list, and for a row whose read another workstation's hold stopped (the heading
    // empty): the commands on an employee act on this one, or wait.
    std::int64_t MasterId() const;
    int ListCount() const { return listCount_; }
    shell::RecordList &List() const { return *list_; }
    // lbRowsFrom, dDs and lbRows, for the window's command bar.
    QWidget *Navigator() const { return navigator_; }

    // The window's own steps.
    std::function<void()> onBeforeList;       // at the start of "Συνέχεια"
    std::function<void()> onListState;        // a non-empty list, before the filters go
    std::function<void()> onAfterListShown;   // after the list is shown
    std::function<void()> onEmptyList;        // the list moved onto no row
    std::function<void(bool)> onFiltersShown; // ShowFilterPanel ran with its argument

signals:
    void headingChanged(const QString &heading);
    void closeRequested(); // "Κλείσιμο" of the filters

private:
    void Repositioned();
    // The current row's employee; 0 for an empty list.
    std::int64_t ListMasterId() const;
    // Whether the employee is still linked to a company: another user may have deleted him.
    bool EmployeeThere(std::int64_t masterId) const;
    // The heading of the current row, read as there (true) or gone (told, the list read again).
    bool ShowTeacherRow(bool there);
    // What the window shows of the list's current row, read before.
    void ShowListRow(bool there);
    void SetupTeacherListColumns();
    // The count shown and what the list was read under.
    void ListRead();

    PanelVariant variant_;
    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi *mdi_;
    QString formName_;
    QString caption_;
    int listCount_ = 0;
    shell::HeldContext listContext_;
    std::int32_t listUser_ = 0;
    db::Database::ContentMark listMark_;
    // While the list is read again the rows it passes are no choice of the clerk's.
    bool rereading_ = false;
    // The employee the heading names; 0 for none.
    std::int64_t shownMasterId_ = 0;

    shell::RecordList *list_ = nullptr;
    QGroupBox *sspFilters = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cmbOrder = nullptr;
    QLabel *lbPause = nullptr;
    QComboBox *cmbPause = nullptr;
    QPushButton *cmdContinueSelect = nullptr;
    QPushButton *cmdExitFilters = nullptr;
    QTableView *tdbg = nullptr;
    QWidget *navigator_ = nullptr;
    QLabel *lbRowsFrom = nullptr;
    shell::RecordNavigator *dDs = nullptr;
    QLabel *lbRows = nullptr;
};

} // namespace payinputs
