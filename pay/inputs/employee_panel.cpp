/*
 * Builds the employee selection panel: a filter group, a table over a shell::RecordList, and a
 * navigator that shows the record count. The panel opens on the filters, and "Συνέχεια" runs
 * ContinueSelect. That reads the list under the filters and the working context, checks that the
 * first employee still exists, then swaps the filters for the table. Each move of the list's
 * current row comes back through Repositioned, which checks the employee again and updates
 * shownMasterId_ and the heading, unless rereading_ is set. ListRead records what a read was made
 * under, so ListMayHaveChanged can tell when ReadListAgain is due.
 */
#include "pay/inputs/employee_panel.h"

#include "common/lookups.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/named_widget.h"
#include "shell/controls/record_list.h"
#include "shell/controls/record_navigator.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace payinputs {

namespace {

// The warning ContinueSelect gives when the filters list no employee.
const QString kNoRowsText =
    QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε...");

using shell::Named;

} // namespace

EmployeeSelectionPanel::EmployeeSelectionPanel(PanelVariant variant, shell::WorkingContext &context,
                                               shell::MessageService &messages, shell::frmMdi *mdi,
                                               const QString &formName, const QString &caption,
                                               QWidget *parent)
    : QWidget(parent), variant_(variant), context_(context), messages_(messages), mdi_(mdi),
      formName_(formName), caption_(caption), listContext_(shell::HoldContext(context))
{
    // The list over the application database; the table and the navigator both show it.
    list_ = new shell::RecordList(context_.AppDatabase, this);

    sspFilters = Named(new QGroupBox(QStringLiteral("Φίλτρα Επιλογής"), this), "sspFilters");
    Label1 = Named(new QLabel(QStringLiteral("Ταξινόμηση"), sspFilters), "Label1");
    cmbOrder = Named(new QComboBox(sspFilters), "cmbOrder");
    lbPause = Named(new QLabel(QStringLiteral("Εμφάνιση"), sspFilters), "lbPause");
    cmbPause = Named(new QComboBox(sspFilters), "cmbPause");
    cmdContinueSelect =
        Named(new QPushButton(QStringLiteral("Συνέχεια"), sspFilters), "cmdContinueSelect");
    cmdExitFilters =
        Named(new QPushButton(QStringLiteral("Κλείσιμο"), sspFilters), "cmdExitFilters");
    auto *filters = new QGridLayout(sspFilters);
    filters->addWidget(Label1, 0, 0);
    filters->addWidget(cmbOrder, 0, 1);
    filters->addWidget(lbPause, 1, 0);
    filters->addWidget(cmbPause, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdContinueSelect);
    buttons->addWidget(cmdExitFilters);
    filters->addLayout(buttons, 2, 0, 1, 2);
    cmbPause->setMinimumContentsLength(32);

    tdbg = Named(new QTableView(this), "tdbg");
    tdbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    tdbg->setSelectionMode(QAbstractItemView::SingleSelection);
    tdbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tdbg->verticalHeader()->setDefaultSectionSize(20);
    // No model has been set on the view yet, so this call sets only the list's columns; the widths
    // wait for a later call made once the view has one.
    SetupTeacherListColumns();
    shell::ShowRecordList(*tdbg, *list_);

    navigator_ = new QWidget(this);
    lbRowsFrom = Named(new QLabel(QStringLiteral("Εγγραφή:"), navigator_), "lbRowsFrom");
    dDs = Named(new shell::RecordNavigator(*list_, navigator_), "dDs");
    lbRows = Named(new QLabel(QStringLiteral("Από:0"), navigator_), "lbRows");
    auto *navigation = new QHBoxLayout(navigator_);
    navigation->setContentsMargins(0, 0, 0, 0);
    navigation->addWidget(lbRowsFrom);
    navigation->addWidget(dDs);
    navigation->addWidget(lbRows);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(sspFilters);
    top->addStretch();
    layout->addLayout(top);
    layout->addWidget(tdbg, 1);
    layout->addStretch();

    connect(cmdContinueSelect, &QPushButton::clicked, this, [this] {
        shell::Guarded(messages_, caption_, formName_ + QStringLiteral("_cmdContinueSelect_Click"),
                       [this] { ContinueSelect(); });
    });
    connect(cmdExitFilters, &QPushButton::clicked, this, &EmployeeSelectionPanel::closeRequested);
    connect(list_, &shell::RecordList::repositioned, this, &EmployeeSelectionPanel::Repositioned);

    FillFilterCombos();
    // The panel opens on the filters; the table and the navigator appear only after a list with
    // rows is read.
    sspFilters->setVisible(true);
    tdbg->setVisible(false);
    navigator_->setVisible(false);
}

void EmployeeSelectionPanel::FillFilterCombos()
{
    // BuildListSql passes the order and kind on as bare combo indices, so the item order here must
    // match what BuildTeacherListSql reads.
    FillComboFromArray(*cmbOrder, {QStringLiteral("Αλφαβητικά"), QStringLiteral("Ανα Μητρώο")});
    FillComboFromArray(*cmbPause, {QStringLiteral("Εργαζομένων χωρίς ενεργή σύμβαση"),
                                   QStringLiteral("Εργαζομένων με ενεργή σύμβαση"),
                                   QStringLiteral("Όλων των Εργαζομένων")});
    cmbOrder->setCurrentIndex(kAlphabetical);
    cmbPause->setCurrentIndex(DefaultListKind(variant_, context_.CurrentPayTermId));
}

QString EmployeeSelectionPanel::BuildListSql() const
{
    ListFilter filter;
    filter.order = cmbOrder->currentIndex();
    filter.kind = cmbPause->currentIndex();
    filter.companyId = context_.CurrentCompanyId;
    filter.payTermId = context_.CurrentPayTermId;
    return BuildTeacherListSql(variant_, filter);
}

void EmployeeSelectionPanel::SetListSource()
{
    list_->SetRecordSource(BuildListSql());
}

QString EmployeeSelectionPanel::PgPublicSql() const
{
    return list_->RecordSource();
}

void EmployeeSelectionPanel::SetupTeacherListColumns()
{
    list_->SetColumns({{QStringLiteral("Μητρώο"), QStringLiteral("RegNo")},
                       {QStringLiteral("Επώνυμο"), QStringLiteral("SurName")},
                       {QStringLiteral("Όνομα"), QStringLiteral("Name")},
                       {QStringLiteral("Όνομα Πατέρα"), QStringLiteral("FathersName")},
                       {QStringLiteral("1ο Τηλέφωνο"), QStringLiteral("Phone0")}});
    // Widths are set only when the view has a model; the five widths follow the five columns
    // above, in order.
    if (tdbg->model()) {
        const int widths[] = {80, 150, 120, 130, 110};
        for (int column = 0; column < 5; ++column)
            tdbg->setColumnWidth(column, widths[column]);
    }
}

bool EmployeeSelectionPanel::ContinueSelect()
{
    if (onBeforeList)
        onBeforeList();
    if (mdi_) {
        shell::SetToolbarForForm(*mdi_, formName_, true);
        shell::FindUserUseAuthoritiesToolBar(*mdi_);
    }
    shell::WaitCursor wait;
    if (variant_ != PanelVariant::Hours)
        SetupTeacherListColumns();
    // The list and its first employee are read before anything shows: a read that fails leaves
    // the window as it was.
    const QString sql = BuildListSql();
    shell::RecordList::Rows rows = list_->ReadRows(sql);
    // The first employee is checked only for a non-empty list outside the Loans variant; an empty
    // list or Loans counts as there.
    const bool firstThere = rows.IsEmpty() || variant_ == PanelVariant::Loans ||
                            EmployeeThere(rows.Value(0, QStringLiteral("ID")).toInt());
    {
        // rereading_ makes Repositioned ignore the moves ShowRows causes. ShowListRow below does
        // that work once, with the check already made.
        const QScopedValueRollback<bool> quiet(rereading_, true);
        list_->ShowRows(sql, std::move(rows));
    }
    ShowListRow(firstThere);
    ListRead();
    // listCount_ comes from ListRead, so the count checked is the one just read.
    if (listCount_ == 0) {
        messages_.Warning(caption_, kNoRowsText);
        // With no rows the filters come back, and the hooks for a shown list do not run.
        ShowFilterPanel(true);
        return false;
    }
    if (onListState)
        onListState();
    ShowFilterPanel(false);
    if (onAfterListShown)
        onAfterListShown();
    return true;
}

void EmployeeSelectionPanel::ListRead()
{
    // Only a read that went through names what the list shows: one that failed is asked again.
    listContext_ = shell::HoldContext(context_);
    listCount_ = list_->RecordCount();
    lbRows->setText(QStringLiteral("Από:") + QString::number(listCount_));
    // The user and the database's content mark, together with listContext_, are what
    // ListMayHaveChanged compares against.
    listUser_ = context_.CurrentUserId;
    listMark_ = context_.AppDatabase.Content();
}

bool EmployeeSelectionPanel::ListMayHaveChanged() const
{
    // True on any single difference; ListRead takes all five together, so a read that went through
    // clears them all.
    return listContext_.companyId != context_.CurrentCompanyId ||
           listContext_.payTermId != context_.CurrentPayTermId ||
           listContext_.workDate != context_.WorkDate || listUser_ != context_.CurrentUserId ||
           listMark_ != context_.AppDatabase.Content();
}

void EmployeeSelectionPanel::ReadListAgain()
{
    // This is 0 when the list is empty, and then no row is sought after the refresh.
    const std::int64_t chosen = ListMasterId();
    // The list stays where the clerk scrolled it, a turn of the wheel just before included: the
    // chosen row is followed only while in sight.
    const QModelIndex shown = tdbg->currentIndex();
    // In sight means the current row's rectangle meets the visible part of the viewport, partly
    // shown rows included.
    const bool inSight =
        shown.isValid() && tdbg->viewport()->rect().intersects(tdbg->visualRect(shown));
    const int scrolled = tdbg->verticalScrollBar()->value();
    const bool scrolls = tdbg->hasAutoScroll();
    // With auto-scroll off, moving the current row during the refresh and FindByKey does not
    // scroll the view. The guard restores the former setting on every exit, thrown errors
    // included.
    tdbg->setAutoScroll(false);
    const auto scrollsAgain = qScopeGuard([this, scrolls] { tdbg->setAutoScroll(scrolls); });
    {
        const QScopedValueRollback<bool> quiet(rereading_, true);
        // rereading_ keeps Repositioned from checking and naming each row the refresh passes.
        SetListSource();
        list_->Refresh();
        if (chosen != 0)
            list_->FindByKey(QStringLiteral("ID"), chosen);
    }
    // The rows laid out anew before the list goes back where it was.
    tdbg->doItemsLayout();
    // The scroll position is restored first. Only a chosen row that was in sight is then brought
    // back into view, which may move the list away from that position.
    tdbg->verticalScrollBar()->setValue(scrolled);
    if (inSight)
        tdbg->scrollTo(tdbg->currentIndex());
    ListRead();
    // Repositioned runs once here, with rereading_ cleared, to check and name whichever row is now
    // current.
    Repositioned();
}

void EmployeeSelectionPanel::ShowFilterPanel(bool show)
{
    // The toolbar buttons from kFindButton to kBrowseButton are hidden both when the filters are
    // shown and when they are hidden.
    if (mdi_)
        for (int button = shell::kFindButton; button <= shell::kBrowseButton; ++button)
            mdi_->HideButton(button);
    sspFilters->setVisible(show);
    sspFilters->setEnabled(show);
    // Enter triggers "Συνέχεια" only while the filters are shown.
    cmdContinueSelect->setDefault(show);
    cmdContinueSelect->setAutoDefault(show);
    tdbg->setVisible(!show);
    navigator_->setVisible(!show);
    if (onFiltersShown)
        onFiltersShown(show);
}

bool EmployeeSelectionPanel::FiltersShown() const
{
    // isHidden reports the group's own state, so this holds even while the window itself is not
    // shown, where isVisible would be false.
    return !sspFilters->isHidden();
}

std::int64_t EmployeeSelectionPanel::MasterId() const
{
    return shownMasterId_;
}

std::int64_t EmployeeSelectionPanel::ListMasterId() const
{
    return list_->IsEmpty() ? 0 : list_->Field(QStringLiteral("ID")).toInt();
}

QString EmployeeSelectionPanel::TeacherHeading() const
{
    if (list_->IsEmpty())
        return QString();
    const QString surName = list_->Field(QStringLiteral("SurName")).toString();
    const QString name = list_->Field(QStringLiteral("Name")).toString();
    const QString fathersName = list_->Field(QStringLiteral("FathersName")).toString();
    // Blank parts are left out, but non-blank ones are kept untrimmed: surname "A", a blank name,
    // father's name "B" and register number 7 give "A B (7)".
    QString heading = surName.trimmed().isEmpty() ? QString() : surName;
    if (!name.trimmed().isEmpty())
        heading += QLatin1Char(' ') + name;
    if (!fathersName.trimmed().isEmpty())
        heading += QLatin1Char(' ') + fathersName;
    return heading + QStringLiteral(" (") + list_->Field(QStringLiteral("RegNo")).toString() +
           QLatin1Char(')');
}

bool EmployeeSelectionPanel::EmployeeThere(std::int64_t masterId) const
{
    // Any row of the inner join is enough, so an employee with no TeachersCompanies row counts as
    // gone; LIMIT 1 stops at the first match.
    return !context_.AppDatabase
                .Query(
                    QStringLiteral(
                        "SELECT TeachersMaster.*, TeachersCompanies.* FROM TeachersMaster INNER "
                        "JOIN TeachersCompanies ON TeachersMaster.ID = "
                        "TeachersCompanies.TeachersCompaniesMasterId WHERE TeachersMaster.ID = ? "
                        "LIMIT 1"),
                    {db::Value(static_cast<long long>(masterId))})
                .IsEmpty();
}

bool EmployeeSelectionPanel::ReloadTeacherRow()
{
    return ShowTeacherRow(EmployeeThere(ListMasterId()));
}

bool EmployeeSelectionPanel::ShowTeacherRow(bool there)
{
    if (!there) {
        // For a missing employee, shownMasterId_ and the heading keep what they named before; the
        // list is refreshed and its count read again.
        messages_.Warning(caption_, shell::EmployeeGoneText(context_, ListMasterId()));
        list_->Refresh();
        ListRead();
        return false;
    }
    shownMasterId_ = ListMasterId();
    emit headingChanged(TeacherHeading());
    return true;
}

void EmployeeSelectionPanel::ShowListRow(bool there)
{
    if (list_->IsEmpty()) {
        // An empty list names no employee, and Loans runs no onEmptyList.
        shownMasterId_ = 0;
        if (variant_ != PanelVariant::Loans && onEmptyList)
            onEmptyList();
        return;
    }
    // Loans names the row without the existence check.
    if (variant_ == PanelVariant::Loans) {
        shownMasterId_ = ListMasterId();
        emit headingChanged(TeacherHeading());
        return;
    }
    ShowTeacherRow(there);
}

void EmployeeSelectionPanel::Repositioned()
{
    // Moves during a reread, or while the list is returning to an earlier row, are not the clerk's
    // choice and leave the heading as it is.
    if (rereading_ || list_->Returning())
        return;
    try {
        // Read before the heading changes.
        ShowListRow(list_->IsEmpty() || variant_ == PanelVariant::Loans ||
                    EmployeeThere(ListMasterId()));
    } catch (const std::exception &error) {
        // The heading names the employee it named: the list goes back to that employee, so that
        // the next command acts on whom the window names. An employee no longer listed is named
        // no more: the commands on an employee wait until the list's is read.
        if (!list_->ReturnTo(QStringLiteral("ID"), shownMasterId_)) {
            shownMasterId_ = 0;
            emit headingChanged(QString());
        }
        // When shell::ToldBusy does not handle the error, ShowException reports it under this
        // handler's name.
        if (!shell::ToldBusy(messages_, caption_,
                             QStringLiteral("η επιλογή Εργαζομένου δεν άλλαξε"), error))
            shell::ShowException(messages_, caption_, formName_ + QStringLiteral("_dDs_Reposition"),
                                 error);
    }
}

} // namespace payinputs
