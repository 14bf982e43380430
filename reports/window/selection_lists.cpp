// The tick lists of the report window: their panels over the filter panel, the choice markers
// and the employee list built from the report's list statement.
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/settlement_check.h"

#include "common/texts.h"
#include "platform/db/database.h"
#include "shell/context/working_context.h"
#include "shell/controls/list_helpers.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/window_coordination.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <set>

namespace reports {

namespace {

// Indexes into lists_, in the same order as the panels table of BuildListPanels; the two must stay
// in step.
enum Which { kTeachers = 0, kRelations = 1, kSchools = 2, kCategories = 3 };

// The bold state of an opener button is the marker that a choice on its list is in force:
// CloseList sets it from the list's selection, and cmdTeachers_Click and FillTeacherList read it
// back. QWidget::font returns a copy, so the font is changed and set again.
void SetBold(QWidget *widget, bool bold)
{
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

// Auto-default is off so that focus alone never makes these buttons the default; the Enter key
// goes to whichever button ToggleListPanel made the default.
QPushButton *PanelButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Each of the four lists is wrapped in a hidden group box named ssp<suffix>, with select-all,
// clear and close buttons below it. The close button goes to CloseList(i). The employee opener
// goes to cmdTeachers_Click, which fills the list from the database; the other openers only show
// their panel. Every handler runs through Guarded under its handler name. lists_ must be filled
// here before PlaceListPanels or ToggleListPanel read it.
void frmTeachersReports0::BuildListPanels()
{
    const struct {
        const char *suffix;
        const char *caption;
        QListWidget *list;
        QPushButton *opener;
    } panels[] = {{"Teachers", "Εργαζόμενοι", f_.lstTeachers, cmdTeachers},
                  {"Relations", "Συμβάσεις", f_.lstRelations, cmdRelations},
                  {"Schools", "Τμήματα / Τομείς", f_.lstSchools, cmdSchools},
                  {"Categories", "Κατηγορίες", f_.lstCategories, cmdCategories}};
    // The count of four matches both the panels table and kTeachers..kCategories.
    for (int i = 0; i < 4; ++i) {
        const QString suffix = QString::fromLatin1(panels[i].suffix);
        ListPanel &entry = lists_[i];
        // The panel is a child of the window, not of the filter panel, so it can be laid over the
        // filter panel and raised above it.
        entry.panel = new QGroupBox(QString::fromUtf8(panels[i].caption), this);
        entry.panel->setObjectName(QStringLiteral("ssp") + suffix);
        // The panel fills its own background, so the filter panel beneath does not show through.
        entry.panel->setAutoFillBackground(true);
        entry.list = panels[i].list;
        entry.opener = panels[i].opener;
        auto *select =
            PanelButton(QStringLiteral("cmdSelect") + suffix, QStringLiteral("Επιλογή Όλων"));
        auto *clear =
            PanelButton(QStringLiteral("cmdClear") + suffix, QStringLiteral("Μηδενισμός"));
        entry.close = PanelButton(QStringLiteral("cmdClose") + suffix, QStringLiteral("Κλείσιμο"));
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(select);
        buttons->addWidget(clear);
        buttons->addStretch(1);
        buttons->addWidget(entry.close);
        auto *layout = new QVBoxLayout(entry.panel);
        // Adding the list moves it into the panel. Stretch 1 gives the list all spare height above
        // the button row.
        layout->addWidget(entry.list, 1);
        layout->addLayout(buttons);
        // The list itself stays shown, so it is visible as soon as its panel is.
        entry.list->show();
        entry.panel->hide();

        // The select and clear lambdas capture the list pointer, because the panels table is local
        // to this function.
        QListWidget *list = entry.list;
        connect(select, &QPushButton::clicked, this,
                [list] { shell::SetAllListItemsSelected(*list, true); });
        connect(clear, &QPushButton::clicked, this,
                [list] { shell::SetAllListItemsSelected(*list, false); });
        connect(entry.close, &QPushButton::clicked, this,
                [this, i] { Guarded("cmdCloseList_Click", [this, i] { CloseList(i); }); });
        // Only the employee list is refilled when it opens; the other lists keep their items.
        if (i == kTeachers)
            connect(entry.opener, &QPushButton::clicked, this,
                    [this] { Guarded("cmdTeachers_Click", [this] { cmdTeachers_Click(); }); });
        else
            connect(entry.opener, &QPushButton::clicked, this,
                    [this, i] { Guarded("cmdList_Click", [this, i] { OpenFilterList(i); }); });
    }
}

// The panels lie over the filter panel, a little below its top.
void frmTeachersReports0::PlaceListPanels()
{
    // The top edge moves down 20 pixels and the bottom stays put. For example, a filter panel at y
    // 40 with height 200 gives panels at y 60 with height 180.
    const QRect area = sspMainFilters->geometry().adjusted(0, 20, 0, 0);
    for (const ListPanel &entry : lists_)
        if (entry.panel)
            entry.panel->setGeometry(area);
}

// The base class is handled first; then the panels follow the filter panel's new geometry on every
// resize.
void frmTeachersReports0::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceListPanels();
}

// With `hide` true the main view comes back: the find button is shown, the filter panel is
// enabled, Show, Print and Close are visible, Show is the default, and the panel is hidden. With
// `hide` false it is all reversed, and the panel is raised over the filter panel. The geometry is
// refreshed before the panel is shown, so it opens where the filter panel is now.
void frmTeachersReports0::ToggleListPanel(QGroupBox *which, bool hide)
{
    shell::ShowFindButton(mdi_, objectName(), hide);
    sspMainFilters->setEnabled(hide);
    cmdShow->setDefault(hide);
    for (QPushButton *button : {cmdShow, cmdPrint, cmdCloseMainFilters})
        button->setVisible(hide);
    PlaceListPanels();
    which->setVisible(!hide);
    which->setEnabled(!hide);
    // Only the close button of the panel being toggled changes its default state.
    for (const ListPanel &entry : lists_)
        if (entry.panel == which)
            entry.close->setDefault(!hide);
    if (!hide)
        which->raise();
}

// Opening any other list empties the employee list and clears its marker. The next press of the
// employee opener therefore rebuilds it from the current filters, not from an old choice.
void frmTeachersReports0::OpenFilterList(int which)
{
    f_.lstTeachers->clear();
    SetBold(cmdTeachers, false);
    ToggleListPanel(lists_[which].panel, false);
    lists_[which].list->setFocus(Qt::OtherFocusReason);
}

void frmTeachersReports0::CloseList(int which)
{
    const ListPanel &entry = lists_[which];
    // For every list the marker is bold only when at least one item is selected.
    if (which == kTeachers) {
        SetBold(entry.opener, shell::AnyListItemSelected(*entry.list));
        ToggleListPanel(entry.panel, true);
        return;
    }
    ToggleListPanel(entry.panel, true);
    SetBold(entry.opener, shell::AnyListItemSelected(*entry.list));
    // The bold state has just been set from the selection, so this means no school is chosen;
    // chkVirtualFMY is then unchecked.
    if (which == kSchools && !entry.opener->font().bold())
        f_.chkVirtualFMY->setChecked(false);
}

void frmTeachersReports0::cmdTeachers_Click()
{
    // A choice in force is shown again as it was left.
    if (cmdTeachers->font().bold()) {
        SetBold(cmdTeachers, false);
        if (f_.lstTeachers->count() > 0)
            f_.lstTeachers->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        ToggleListPanel(lists_[kTeachers].panel, false);
        return;
    }
    // The list is emptied and unmarked before filling. A fill that returns early, on a blank
    // statement, then leaves an empty list and leads to the message below.
    f_.lstTeachers->clear();
    SetBold(cmdTeachers, false);
    FillTeacherList();
    if (f_.lstTeachers->count() > 0) {
        ToggleListPanel(lists_[kTeachers].panel, false);
        f_.lstTeachers->setFocus(Qt::OtherFocusReason);
        return;
    }
    messages_.Show({shell::MessageIcon::Critical, shell::MessageButtons::Ok, windowTitle(),
                    QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! "
                                   "Παρακαλώ διορθώστε...")});
}

// One entry per employee: two rows are one entry only when they are the same employee.
void frmTeachersReports0::FillTeacherList()
{
    const int code = wRptCode;
    // For codes 514, 524 and 712 an employee is listed only if the row's contract has a pay row
    // with a non-zero base amount in the report year, and, for 524, in the chosen month.
    const bool payProbe = code == 514 || code == 524 || code == 712;
    // The report year is written to the context before the statement is built; the probe below
    // reads it back as its year parameter.
    if (code == 514 || code == 524)
        context_.SelectedReportYear = QString::number(f_.mhFMY_Year->value());
    else if (code == 712)
        context_.SelectedReportYear = QString::number(f_.mhYear->value());
    const QString sql = FixBrowseSql(false);
    // A blank statement leaves the list empty.
    if (sql.trimmed().isEmpty())
        return;
    // The contract's relation text is added only when the contracts marker is bold or the order
    // choice is index 2, and only if the statement returns that column.
    const bool withContract = cmdRelations->font().bold() || cmbOrder->currentIndex() == 2;
    db::Database &db = context_.AppDatabase;
    // An id enters `listed` only when its row is added. A row whose pay probe finds nothing does
    // not block a later row of the same employee, which gets its own probe.
    std::set<qlonglong> listed;
    for (db::Recordset rs = db.Query(sql); !rs.Eof(); rs.MoveNext()) {
        const qlonglong id = rs.Field(QStringLiteral("TeachersCompaniesMasterId")).toInt();
        if (listed.count(id))
            continue;
        if (payProbe) {
            // The placeholders take the contract values in the order employee, company, contract
            // type, then the year, then the month for 524.
            QString probe = QStringLiteral("SELECT PayTermId FROM TeachersPay WHERE ") +
                            ListRowContractCondition() +
                            QStringLiteral(" AND PayYear = ? AND PayTotalBaseAmnt <> 0");
            db::Params params = ListRowContractValues(rs);
            params.push_back(context_.SelectedReportYear.toInt());
            if (code == 524) {
                probe += QStringLiteral(" AND PayMonth = ?");
                // Month indexes start at 0: index 0 is PayMonth 1.
                params.push_back(f_.cmbFMY_Month->currentIndex() + 1);
            }
            if (db.Query(probe, params).Eof())
                continue;
        }
        const db::Value regNo = rs.Field(QStringLiteral("RegNo"));
        // The register number is trimmed and put in parentheses, so " 17 " becomes "(17)". A blank
        // number becomes an empty text, which JoinNonEmpty drops.
        const QString number =
            regNo.toString().trimmed().isEmpty()
                ? QString()
                : QStringLiteral("(") + regNo.toString().trimmed() + QStringLiteral(")");
        const db::Value relation = withContract && rs.HasField(QStringLiteral("Relation"))
                                       ? rs.Field(QStringLiteral("Relation"))
                                       : db::Value();
        // The entry reads, for example, "SurName Name FathersName (17)", followed by the relation
        // when it is included.
        const QString text =
            JoinNonEmpty(QStringLiteral(" "),
                         {rs.Field(QStringLiteral("SurName")), rs.Field(QStringLiteral("Name")),
                          rs.Field(QStringLiteral("FathersName")), db::Value(number), relation});
        auto *item = new QListWidgetItem(text, f_.lstTeachers);
        // Each entry is checkable, starts unchecked and carries the employee id under
        // Qt::UserRole.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, id);
        listed.insert(id);
    }
}

} // namespace reports
