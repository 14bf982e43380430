/*
 * Builds the report window's filter widgets and fills its combos and tick lists, either from fixed
 * entries or from database queries. CreateFilterControls must run first: it creates every widget
 * as a hidden, named child of the host, and the fill functions then work on those pointers,
 * dereferencing them in FillFilterLists. Naming lets other window code find a control with
 * findChild. Pay-term fills read PayTerms, where ids up to kDecember are months and higher ids are
 * special terms. Fixed fills rebuild a combo with its signals blocked, so listeners never see the
 * half-built list.
 */
#include "reports/window/filter_controls.h"

#include "pay/engine/pay_terms.h"
#include "platform/db/database.h"
#include "shell/controls/date_box.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/locale_inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace reports {

namespace {

// Parenting to host gives ownership to Qt's parent–child tree, so the widget is deleted with the
// host. It stays hidden until a panel shows it.
template <typename W> W *Named(QWidget &host, const QString &name)
{
    auto *widget = new W(&host);
    widget->setObjectName(name);
    widget->hide();
    return widget;
}

// Each date box is given the working context at construction.
shell::DateBox *DateInput(QWidget &host, const shell::WorkingContext &context, const QString &name)
{
    auto *box = new shell::DateBox(context, &host);
    box->setObjectName(name);
    box->hide();
    return box;
}

QSpinBox *YearInput(QWidget &host, const QString &name)
{
    // A year is never empty: it keeps a value of the range whatever is typed.
    auto *box = Named<QSpinBox>(host, name);
    // Setting the range moves the spin box's initial value of 0 to 1990. Typed values outside the
    // range are clamped.
    box->setRange(1990, 2050);
    return box;
}

QCheckBox *Check(QWidget &host, const QString &name, const QString &text = QString())
{
    auto *box = Named<QCheckBox>(host, name);
    box->setText(text);
    return box;
}

QLabel *Caption(QWidget &host, const QString &name, const QString &text)
{
    auto *label = Named<QLabel>(host, name);
    label->setText(text);
    return label;
}

// Item data of the fixed lists: an int so that the run hands it on as the list gives it.
void Fill(QComboBox &combo, std::initializer_list<std::pair<const char *, int>> entries,
          int selected)
{
    // The blocker lasts to the end of the function, so clearing, adding and the final
    // setCurrentIndex all happen without emitting change signals.
    const QSignalBlocker block(combo);
    combo.clear();
    for (const auto &[text, data] : entries)
        combo.addItem(QString::fromUtf8(text), data);
    // A selected value of -1 leaves no entry chosen. FillViewExtraCombo and FillContractFormCombo
    // use this.
    combo.setCurrentIndex(selected);
}

// The month-only query embeds kDecember in the SQL text rather than binding it. Both forms order
// terms by Id.
void FillTerms(db::Database &db, QComboBox &combo, bool monthsOnly)
{
    shell::FillComboFromTable(
        combo, db,
        monthsOnly ? QStringLiteral("SELECT * FROM PayTerms WHERE Id <= %1 ORDER BY Id")
                         .arg(pay::terms::kDecember)
                   : QStringLiteral("SELECT * FROM PayTerms ORDER BY Id"),
        false, QString(), QStringLiteral("Id"), QStringLiteral("PayTerm"));
}

void AddTickItem(QListWidget &list, const QString &text, const QVariant &data)
{
    // Constructing the item with the list as parent appends it to that list.
    auto *item = new QListWidgetItem(text, &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    // An invalid QVariant leaves Qt::UserRole unset, which is how the category list stores only
    // text.
    if (data.isValid())
        item->setData(Qt::UserRole, data);
}

// Rows whose text field is null are skipped. Each id is stored under Qt::UserRole as a qlonglong
// made from the field's int value.
void FillList(db::Database &db, QListWidget &list, const QString &sql, const db::Params &params,
              const QString &textField, const QString &idField)
{
    list.clear();
    for (db::Recordset rs = db.Query(sql, params); !rs.Eof(); rs.MoveNext()) {
        const db::Value text = rs.Field(textField);
        if (text.isNull())
            continue;
        AddTickItem(list, text.toString(),
                    idField.isEmpty() ? QVariant()
                                      : QVariant::fromValue<qlonglong>(rs.Field(idField).toInt()));
    }
}

} // namespace

void CreateFilterControls(FilterControls &c, QWidget &host, const shell::WorkingContext &context)
{
    c.lstTeachers = Named<QListWidget>(host, QStringLiteral("lstTeachers"));
    c.lstRelations = Named<QListWidget>(host, QStringLiteral("lstRelations"));
    c.lstSchools = Named<QListWidget>(host, QStringLiteral("lstSchools"));
    c.lstCategories = Named<QListWidget>(host, QStringLiteral("lstCategories"));
    c.lstPayTerms = Named<QListWidget>(host, QStringLiteral("lstPayTerms"));
    c.lstSystemPayOut = Named<QListWidget>(host, QStringLiteral("lstSystemPayOut"));

    c.cmbPayTermFrom = Named<QComboBox>(host, QStringLiteral("cmbPayTermFrom"));
    c.cmbPayTermTo = Named<QComboBox>(host, QStringLiteral("cmbPayTermTo"));
    c.cmbPayMonths = Named<QComboBox>(host, QStringLiteral("cmbPayMonths"));
    c.lbPayMonths = Caption(host, QStringLiteral("lbPayMonths"), QStringLiteral("Μήνας Εμφάνισης"));
    c.cmbViewExtra = Named<QComboBox>(host, QStringLiteral("cmbViewExtra"));
    c.lbViewExtra = Caption(host, QStringLiteral("lbViewExtra"), QString());
    c.cmbSecondPage = Named<QComboBox>(host, QStringLiteral("cmbSecondPage"));
    c.cmbReceiptText = Named<QComboBox>(host, QStringLiteral("cmbReceiptText"));
    c.cmbHours = Named<QComboBox>(host, QStringLiteral("cmbHours"));
    c.cmbReport = Named<QComboBox>(host, QStringLiteral("cmbReport"));
    c.cmbBaseAmnt = Named<QComboBox>(host, QStringLiteral("cmbBaseAmnt"));
    c.cmbAPD_Type = Named<QComboBox>(host, QStringLiteral("cmbAPD_Type"));
    c.cmbAPD_Repeat_Type = Named<QComboBox>(host, QStringLiteral("cmbAPD_Repeat_Type"));
    c.cmbAPD_Freq = Named<QComboBox>(host, QStringLiteral("cmbAPD_Freq"));
    c.cmbAPD_Month = Named<QComboBox>(host, QStringLiteral("cmbAPD_Month"));
    c.cmbFMY_Month = Named<QComboBox>(host, QStringLiteral("cmbFMY_Month"));

    c.mhYearFrom = YearInput(host, QStringLiteral("mhYearFrom"));
    c.mhYearTo = YearInput(host, QStringLiteral("mhYearTo"));
    c.mhYear = YearInput(host, QStringLiteral("mhYear"));
    c.mhFMY_Year = YearInput(host, QStringLiteral("mhFMY_Year"));
    c.mhAPD_Year = YearInput(host, QStringLiteral("mhAPD_Year"));
    c.mhMonth = Named<QSpinBox>(host, QStringLiteral("mhMonth"));
    // The month box allows 1 to 12 and starts at 1.
    c.mhMonth->setRange(1, 12);
    c.mhTotalLoanAmntFrom = Named<shell::NumberInput>(host, QStringLiteral("mhTotalLoanAmntFrom"));
    c.mhTotalLoanAmntTo = Named<shell::NumberInput>(host, QStringLiteral("mhTotalLoanAmntTo"));
    c.mhDateFrom = DateInput(host, context, QStringLiteral("mhDateFrom"));
    c.mhDateTo = DateInput(host, context, QStringLiteral("mhDateTo"));
    c.mhStartDateFrom = DateInput(host, context, QStringLiteral("mhStartDateFrom"));
    c.mhStartDateTo = DateInput(host, context, QStringLiteral("mhStartDateTo"));
    c.mhExpireDateFrom = DateInput(host, context, QStringLiteral("mhExpireDateFrom"));
    c.mhExpireDateTo = DateInput(host, context, QStringLiteral("mhExpireDateTo"));
    c.mhPauseDate = DateInput(host, context, QStringLiteral("mhPauseDate"));
    c.mhWSCDate = DateInput(host, context, QStringLiteral("mhWSCDate"));
    c.mhWtowFrom = DateInput(host, context, QStringLiteral("mhWtowFrom"));
    c.mhWtowTo = DateInput(host, context, QStringLiteral("mhWtowTo"));
    c.mhWTOFrom = DateInput(host, context, QStringLiteral("mhWTOFrom"));
    c.mhWTOTo = DateInput(host, context, QStringLiteral("mhWTOTo"));
    c.lbStartDateFrom = Caption(host, QStringLiteral("lbStartDateFrom"),
                                QStringLiteral("Ημ/νία Έναρξης Σύμβασης Από"));
    c.lbExpireDateFrom = Caption(host, QStringLiteral("lbExpireDateFrom"), QString());
    c.lbInfo = Caption(host, QStringLiteral("lbInfo"), QString());

    c.chkExtraIKADays = Check(host, QStringLiteral("chkExtraIKADays"));
    c.chkVirtualFMY = Check(host, QStringLiteral("chkVirtualFMY"));
    c.chkPerTeacher = Check(host, QStringLiteral("chkPerTeacher"));
    c.chkAccountant = Check(host, QStringLiteral("chkAccountant"));
    c.chkSplitAnadromika514 = Check(host, QStringLiteral("chkSplitAnadromika514"));
    c.chkIncludeType07514 = Check(host, QStringLiteral("chkIncludeType07514"));
    c.chkSplitAmnts = Check(host, QStringLiteral("chkSplitAmnts"));
    c.chkReceiptText = Check(host, QStringLiteral("chkReceiptText"));
    c.chkShowMK = Check(host, QStringLiteral("chkShowMK"));
    c.chkAccountant712 = Check(host, QStringLiteral("chkAccountant712"));
    c.chkSplitAnadromika712 = Check(host, QStringLiteral("chkSplitAnadromika712"));
    c.chkIncludeType07 = Check(host, QStringLiteral("chkIncludeType07"));
    c.chkCopyAmnts = Check(host, QStringLiteral("chkCopyAmnts"));
    c.lbSelectExtra = Caption(host, QStringLiteral("lbSelectExtra"), QStringLiteral("Επιλογή >>"));
    // Six numbered pairs are created, tbNum_0..tbNum_5 and tbDate_0..tbDate_5, limited to 50 and
    // 20 characters.
    for (int i = 0; i < 6; ++i) {
        c.tbNum[i] = Named<QLineEdit>(host, QStringLiteral("tbNum_%1").arg(i));
        c.tbNum[i]->setMaxLength(50);
        c.tbDate[i] = Named<QLineEdit>(host, QStringLiteral("tbDate_%1").arg(i));
        c.tbDate[i]->setMaxLength(20);
    }
    c.tbBKDate = Named<QLineEdit>(host, QStringLiteral("tbBKDate"));
    c.txtHeader = Named<QLineEdit>(host, QStringLiteral("txtHeader"));
    for (int i = 0; i < 3; ++i)
        c.obAutoDates[i] = Named<QRadioButton>(host, QStringLiteral("obAutoDates_%1").arg(i));
    // Of obAutoDates_0..2, the second starts chosen.
    c.obAutoDates[1]->setChecked(true);

    // Entries are chosen by their ticks.
    for (QListWidget *list : {c.lstTeachers, c.lstRelations, c.lstSchools, c.lstCategories,
                              c.lstPayTerms, c.lstSystemPayOut})
        list->setSelectionMode(QAbstractItemView::NoSelection);
}

void FillApdTypeCombo(QComboBox &combo)
{
    Fill(combo, {{"01 - Κανονική", 1}, {"02 - Έκτακτη", 2}, {"03 - Επανυποβολή", 3}}, 0);
}

void FillApdRepeatTypeCombo(QComboBox &combo)
{
    Fill(combo, {{"Παρακαλώ επιλέξτε..", 0}, {"01 - Κανονική", 1}, {"02 - Έκτακτη", 2}}, 0);
}

void FillApdFreqCombo(QComboBox &combo)
{
    Fill(combo, {{"Μήνας", 1}, {"Τρίμηνο", 2}}, 0);
}

void FillReceiptTextCombo(QComboBox &combo)
{
    // The item data is 0 for Ναι and 1 for Όχι, and Όχι starts chosen.
    Fill(combo, {{"Ναι", 0}, {"Όχι", 1}}, 1);
}

void FillHoursCombo(QComboBox &combo)
{
    Fill(combo, {{"Ναι", 0}, {"Όχι", 1}}, 1);
}

void FillViewExtraCombo(QComboBox &combo)
{
    // The data is -1 for Ναι and 0 for Όχι. Because -1 is selected, neither entry starts chosen.
    Fill(combo, {{"Ναι", -1}, {"Όχι", 0}}, -1);
}

void FillSecondPageCombo(QComboBox &combo)
{
    // Index 1 selects Όχι, whose data is 0.
    Fill(combo, {{"Ναι", -1}, {"Όχι", 0}}, 1);
}

void FillContractFormCombo(QComboBox &combo)
{
    // With selection -1, neither contract form starts chosen.
    Fill(combo,
         {{"ΔΗΛΩΣΗ ΕΝΑΡΞΗΣ ΣΥΜΒΑΣΗΣ ΜΕΡΙΚΗΣ ΑΠΑΣΧΟΛΗΣΗΣ", 1},
          {"ΣΥΜΒΑΣΗ ΕΡΓΑΣΙΑΣ ΟΡΙΣΜΕΝΟΥ ΧΡΟΝΟΥ", 2}},
         -1);
}

void FillBaseAmntCombo(QComboBox &combo)
{
    Fill(combo,
         {{"Μέσο Μικτό Ωρομίσθιο", 1},
          {"Μέσο Μικτό Ημερομίσθιο", 2},
          {"Μέσος Μικτός Μηνιαίος Μισθός", 3}},
         0);
}

void FillReportTypeCombo(QComboBox &combo)
{
    Fill(combo, {{"Κοινού Τύπου", 0}, {"Άλλου Τύπου", 1}}, 0);
}

void FillPayTermCombos(db::Database &db, int code, QComboBox &from, QComboBox &to)
{
    // A code in this list limits both combos to month terms. For example, 404 gives months only,
    // while 510 gives every term.
    static const int kMonthRanges[] = {404, 504, 505, 507, 508, 509, 517, 722};
    const bool monthsOnly =
        std::find(std::begin(kMonthRanges), std::end(kMonthRanges), code) != std::end(kMonthRanges);
    FillTerms(db, from, monthsOnly);
    FillTerms(db, to, monthsOnly);
}

void FillPayMonthsCombo(db::Database &db, QComboBox &combo)
{
    // FillTerms runs outside the blocker below, which covers only the prompt that is inserted at
    // index 0 with data 0.
    FillTerms(db, combo, true);
    const QSignalBlocker block(combo);
    combo.insertItem(0, QStringLiteral("Παρακαλώ επιλέξτε Μήνα Εμφάνισης"),
                     QVariant::fromValue<qlonglong>(0));
}

void FillFmyMonthCombo(db::Database &db, int code, int month, QComboBox &combo)
{
    FillTerms(db, combo, true);
    const QSignalBlocker block(combo);
    // For 513 only, the six periods are appended after the month rows, with data 51 through 56.
    if (code == 513) {
        static const char *const kPeriods[] = {
            "1ο Δίμηνο (Ιανουάριος - Φεβρουάριος)", "2ο Δίμηνο (Μάρτιος - Απρίλιος)",
            "3ο Δίμηνο (Μάϊος - Ιούνιος)",          "4ο Δίμηνο (Ιούλιος - Άυγουστος)",
            "5ο Δίμηνο (Σεπτέμβριος - Οκτώβριος)",  "6ο Δίμηνο (Νοέμβριος - Δεκέμβριος)"};
        for (int i = 0; i < 6; ++i)
            combo.addItem(QString::fromUtf8(kPeriods[i]), QVariant::fromValue<qlonglong>(51 + i));
    }
    // The month is used as a 1-based row number: month 3 selects index 2, the third row.
    combo.setCurrentIndex(month - 1);
}

void FillExtraPayTerms(db::Database &db, QListWidget &list)
{
    // The list shows only terms with ids above kDecember, sorted by name, each with its id and
    // unticked.
    FillList(db, list,
             QStringLiteral("SELECT PayTerm, Id FROM PayTerms WHERE Id > %1 ORDER BY PayTerm")
                 .arg(pay::terms::kDecember),
             {}, QStringLiteral("PayTerm"), QStringLiteral("Id"));
}

void FillBranchCombo(db::Database &db, QComboBox &combo)
{
    // The leading "Όλοι οι κωδικοί" entry carries no item data.
    const QSignalBlocker block(combo);
    combo.clear();
    combo.addItem(QStringLiteral("Όλοι οι κωδικοί"));
    // The query is not filtered by company, so it lists distinct branch values from every contract
    // relation. Null values are left out.
    for (db::Recordset rs = db.Query(
             QStringLiteral("SELECT DISTINCT TBranch FROM TeachersRelations ORDER BY TBranch"));
         !rs.Eof(); rs.MoveNext()) {
        const db::Value branch = rs.Field(0);
        if (!branch.isNull())
            combo.addItem(branch.toString());
    }
    combo.setCurrentIndex(0);
}

void FillFilterLists(db::Database &db, int code, std::int32_t companyId, const FilterControls &c)
{
    // Only code 510 fills the fund list, leaving out code F06 through a bound value.
    if (code == 510)
        FillList(db, *c.lstSystemPayOut,
                 QStringLiteral("SELECT * FROM SystemPayOut WHERE Code <> ? ORDER BY Code"),
                 {QStringLiteral("F06")}, QStringLiteral("Description"), QStringLiteral("id"));
    FillList(db, *c.lstRelations,
             QStringLiteral("SELECT * FROM Relations ORDER BY RelationType, Relation"), {},
             QStringLiteral("Relation"), QStringLiteral("id"));
    // Departments are limited to the current company through a bound company id.
    FillList(db, *c.lstSchools,
             QStringLiteral("SELECT * FROM Schools WHERE Companies_ID = ? ORDER BY SchoolAA"),
             {companyId}, QStringLiteral("SchoolDescription"), QStringLiteral("id"));
    // Categories are stored without ids and exclude the single-space value. Neither lstTeachers
    // nor lstPayTerms is filled here.
    FillList(db, *c.lstCategories,
             QStringLiteral("SELECT DISTINCT TeachersCategory FROM TeachersMaster "
                            "WHERE TeachersCategory <> ' ' ORDER BY TeachersCategory"),
             {}, QStringLiteral("TeachersCategory"), QString());
}

} // namespace reports
