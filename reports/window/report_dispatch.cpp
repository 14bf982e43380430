/*
 * Runs report providers and plans each report's provider call. ReportProviders keeps one factory
 * per ProviderKind, plus one file export, one fund file writer and one e-mail host callback, each
 * replaced when registered again. Run builds a provider, calls Main once, and releases the engine
 * through RptTerminate however Main ends. The planning half looks a report code up in a static
 * table that gives its provider kind, definition file, resource id, title flag and the filter
 * slots it fills from the control snapshot. PlanReportCall blanks all eleven slots, fills the
 * listed ones, then applies the extra rules of 703, 720 and 520.
 */
#include "reports/window/report_dispatch.h"

#include "common/sql_literals.h"
#include "platform/db/database.h"

#include <QDate>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace reports {

// Stores the factory under its kind, replacing any factory already there, and returns *this so
// that registrations can be chained.
ReportProviders &ReportProviders::Register(ProviderKind kind, Factory factory)
{
    factories_[kind] = std::move(factory);
    return *this;
}

// Only one file export is held; a later registration replaces the earlier one, as do the fund file
// writer and e-mail host below.
ReportProviders &ReportProviders::RegisterFileExport(FileExport fileExport)
{
    fileExport_ = std::move(fileExport);
    return *this;
}

ReportProviders &ReportProviders::RegisterFundFileWriter(FundFileWriter writer)
{
    fundFileWriter_ = std::move(writer);
    return *this;
}

ReportProviders &ReportProviders::RegisterEmailHost(EmailHost host)
{
    emailHost_ = std::move(host);
    return *this;
}

// True once Register was called for the kind; it does not look at whether the stored factory can
// build anything.
bool ReportProviders::Has(ProviderKind kind) const
{
    return factories_.count(kind) > 0;
}

std::unique_ptr<ReportRunner> ReportProviders::Create(ProviderKind kind,
                                                      const ProviderServices &services) const
{
    // An unregistered kind gives null; otherwise the factory's own result is returned, which may
    // also be null, so callers must check it.
    const auto found = factories_.find(kind);
    if (found == factories_.end())
        return nullptr;
    return found->second(services);
}

bool ReportProviders::Run(ProviderKind kind, const ProviderServices &services,
                          const ReportCall &call) const
{
    std::unique_ptr<ReportRunner> provider = Create(kind, services);
    // Nothing has been called yet at this point, so false means no provider of this kind ran at
    // all.
    if (!provider)
        return false;
    // Scope guard: its destructor calls RptTerminate when Run leaves, whether Main returned or
    // threw. It is declared after `provider`, so it is destroyed first and the provider object is
    // still alive during RptTerminate. Any exception from RptTerminate is swallowed, because a
    // second exception thrown while Main's exception unwinds would end the program.
    struct Release {
        ReportRunner &provider;
        ~Release()
        {
            try {
                provider.RptTerminate();
            } catch (...) {
            }
        }
    } release{*provider};
    // If Main throws, the exception reaches Run's caller after the guard has released the engine;
    // true is returned only when Main returns normally.
    provider->Main(call);
    return true;
}

namespace {

// How a filter slot takes its value from the controls.
enum class From {
    ItemData,    // the item data of the combo's entry
    Value,       // the number or date of the input
    DateOrBlank, // the date of the input, else one blank
    State,       // a check box: 0 or 1
    Text,        // the text of a text box
    MonthOr0,    // the display month, or 0 when the list has no entries
    Schools,     // the departments the statement took
    Categories,  // the categories the statement took
    Funds,       // the codes of the ticked funds
    Texts6,      // the six boxes of the control name "_0" to "_5", each followed by "#"
    OptionIndex, // the index of the chosen option, empty when none is chosen
};

// One filter value of a report. `index` is the position in ReportCall::filters and must lie in
// 0..10. `control` is the key into FilterSnapshot::values, or the prefix for Texts6. It is empty
// for Schools, Categories and Funds, which take their value from the selection or the fund codes.
struct Slot {
    int index;
    From from;
    const char *control;
};

// The table row of one or more report codes. A row names the provider kind, the definition file
// and its resource id, whether the title is plain, and the slots it fills. Slots it does not list
// stay empty text.
struct Row {
    std::vector<int> codes;
    ProviderKind kind;
    const char *rpt;
    int resId;
    bool plainTitle;
    std::vector<Slot> fills;
};

// The first six slots shared by the pay reports 504, 505 and 520.
const std::vector<Slot> kPaySlots = {
    {0, From::ItemData, "cmbPayTermFrom"}, {1, From::Value, "mhYearFrom"},
    {2, From::ItemData, "cmbPayTermTo"},   {3, From::Value, "mhYearTo"},
    {4, From::ItemData, "cmbViewExtra"},   {5, From::State, "chkExtraIKADays"}};

// Takes `fills` by value, so the shared vector is copied and extended. kPaySlots itself stays
// unchanged for 505, which uses it as is.
std::vector<Slot> Plus(std::vector<Slot> fills, std::initializer_list<Slot> more)
{
    fills.insert(fills.end(), more);
    return fills;
}

const std::vector<Row> &Rows()
{
    using K = ProviderKind;
    const std::vector<Slot> termRange = {{0, From::ItemData, "cmbPayTermFrom"},
                                         {1, From::Value, "mhYearFrom"},
                                         {2, From::ItemData, "cmbPayTermTo"},
                                         {3, From::Value, "mhYearTo"}};
    const std::vector<Slot> loans = {{0, From::Value, "mhTotalLoanAmntFrom"},
                                     {1, From::Value, "mhTotalLoanAmntTo"}};
    const std::vector<Slot> hours = {{0, From::DateOrBlank, "mhDateFrom"},
                                     {1, From::DateOrBlank, "mhDateTo"}};
    const std::vector<Slot> month = {{0, From::Value, "mhMonth"}, {1, From::Value, "mhYear"}};
    const std::vector<Slot> expiry = {{0, From::DateOrBlank, "mhExpireDateFrom"},
                                      {1, From::DateOrBlank, "mhExpireDateTo"}};
    const std::vector<Slot> receipt = {{0, From::ItemData, "cmbPayTermFrom"},
                                       {1, From::Value, "mhYearFrom"},
                                       {3, From::ItemData, "cmbViewExtra"},
                                       {5, From::MonthOr0, "cmbPayMonths"}};
    // Built on the first call only. RowOf takes the first row that lists a code, so each code must
    // appear in one row only. Codes 506 and 711 reuse the definitions of 505 and 710 (same file
    // and resource id) with slot layouts of their own.
    static const std::vector<Row> rows = {
        {{100, 101, 102}, K::General, "TeachersGeneral.rpt", 100, false, {}},
        {{200}, K::General, "TeachersRelations.rpt", 200, false, {}},
        {{403}, K::General, "TeachersHoursPro.rpt", 403, false, {}},
        {{700}, K::General, "TeachersForms1.rpt", 700, false, {}},
        {{701}, K::General, "TeachersForms2.rpt", 701, false, {}},
        {{702}, K::General, "TeachersForms3.rpt", 702, false, {}},
        {{707}, K::General, "TeachersForms707.rpt", 707, false, {}},
        {{708}, K::General, "TeachersForms708.rpt", 708, false, {}},
        {{300}, K::General, "TeachersLoansA.rpt", 300, false, loans},
        {{301}, K::General, "TeachersLoans.rpt", 301, false, loans},
        {{400}, K::General, "TeachersHours.rpt", 400, false, hours},
        {{401}, K::General, "TeachersHoursA.rpt", 401, false, hours},
        {{402}, K::General, "TeachersHoursM.rpt", 402, false, month},
        {{404},
         K::General,
         "TeachersCondition.rpt",
         404,
         false,
         {{0, From::ItemData, "cmbPayTermFrom"},
          {1, From::Value, "mhYearFrom"},
          {2, From::State, "chkExtraIKADays"}}},
        {{406}, K::MonthHours, "TeachersMonthHours.rpt", 406, false, month},
        {{504},
         K::General,
         "TeachersPayA.rpt",
         504,
         false,
         Plus(kPaySlots, {{6, From::State, "chkVirtualFMY"},
                          {7, From::Schools, ""},
                          {8, From::Categories, ""}})},
        {{505}, K::General, "TeachersPay.rpt", 505, false, kPaySlots},
        {{506},
         K::General,
         "TeachersPay.rpt",
         505,
         false,
         {{0, From::ItemData, "cmbPayTermFrom"},
          {1, From::Value, "mhYearFrom"},
          {2, From::ItemData, "cmbViewExtra"},
          {3, From::ItemData, "cmbSecondPage"},
          {4, From::MonthOr0, "cmbPayMonths"},
          {5, From::ItemData, "cmbReceiptText"},
          {6, From::State, "chkVirtualFMY"},
          {7, From::Schools, ""},
          {8, From::Categories, ""}}},
        {{507},
         K::General,
         "TeachersPayII.rpt",
         507,
         false,
         {{0, From::ItemData, "cmbPayTermFrom"},
          {1, From::Value, "mhYearFrom"},
          {2, From::ItemData, "cmbViewExtra"}}},
        {{508}, K::General, "TeachersSec2.rpt", 508, false, termRange},
        {{509}, K::General, "TeachersSec3.rpt", 509, false, termRange},
        {{510},
         K::General,
         "TeachersSec4.rpt",
         510,
         false,
         {{0, From::ItemData, "cmbPayTermFrom"},
          {1, From::Value, "mhYearFrom"},
          {2, From::ItemData, "cmbViewExtra"},
          {4, From::MonthOr0, "cmbPayMonths"},
          {5, From::Funds, ""},
          {6, From::ItemData, "cmbPayTermTo"},
          {7, From::Value, "mhYearTo"},
          {8, From::State, "chkPerTeacher"}}},
        {{512},
         K::General,
         "TeachersSec1.rpt",
         512,
         false,
         {{0, From::ItemData, "cmbPayTermFrom"},
          {1, From::Value, "mhYearFrom"},
          {2, From::ItemData, "cmbViewExtra"},
          {4, From::MonthOr0, "cmbPayMonths"}}},
        {{513},
         K::General,
         "TeachersFMY.rpt",
         513,
         false,
         {{0, From::ItemData, "cmbFMY_Month"}, {1, From::Value, "mhFMY_Year"}}},
        {{514},
         K::General,
         "TeachersFMYA.rpt",
         514,
         false,
         {{0, From::Value, "mhFMY_Year"},
          {1, From::Texts6, "tbNum"},
          {2, From::Texts6, "tbDate"},
          {3, From::State, "chkAccountant"},
          {4, From::State, "chkSplitAnadromika514"},
          {5, From::State, "chkIncludeType07514"}}},
        {{517},
         K::General,
         "TeachersBook.rpt",
         517,
         true,
         {{0, From::ItemData, "cmbPayTermFrom"},
          {1, From::Value, "mhYearFrom"},
          {2, From::ItemData, "cmbPayTermTo"},
          {3, From::Value, "mhYearTo"},
          {4, From::ItemData, "cmbViewExtra"}}},
        {{518},
         K::Subsidised,
         "Teachers518.rpt",
         518,
         true,
         {{0, From::ItemData, "cmbAPD_Freq"},
          {1, From::ItemData, "cmbAPD_Month"},
          {2, From::Value, "mhAPD_Year"}}},
        {{520},
         K::Logistic,
         "TeachersLogistic.rpt",
         520,
         false,
         Plus(kPaySlots,
              {{8, From::MonthOr0, "cmbPayMonths"}, {10, From::State, "chkSplitAmnts"}})},
        {{524},
         K::General,
         "TeachersFMYM.rpt",
         524,
         true,
         {{0, From::Value, "mhFMY_Year"}, {6, From::ItemData, "cmbFMY_Month"}}},
        {{703},
         K::General,
         "TeachersForms4.rpt",
         703,
         false,
         {{0, From::ItemData, "cmbBaseAmnt"}, {1, From::ItemData, "cmbReportType"}}},
        {{704}, K::General, "TeachersForms5.rpt", 704, false, expiry},
        {{705}, K::General, "TeachersForms6.rpt", 705, false, {{0, From::ItemData, "cmbReport"}}},
        {{709},
         K::General,
         "TeachersForms709.rpt",
         709,
         false,
         Plus(expiry, {{2, From::Text, "txtHeader"}})},
        {{710},
         K::General,
         "TeachersReceipt.rpt",
         710,
         false,
         {{0, From::ItemData, "cmbPayTermFrom"},
          {1, From::Value, "mhYearFrom"},
          {2, From::ItemData, "cmbReceiptText"},
          {3, From::ItemData, "cmbViewExtra"},
          {4, From::ItemData, "cmbHours"},
          {5, From::MonthOr0, "cmbPayMonths"},
          {6, From::State, "chkReceiptText"},
          {7, From::State, "chkShowMK"}}},
        {{711}, K::General, "TeachersReceipt.rpt", 710, false, receipt},
        {{712},
         K::General,
         "TeachersSalary.rpt",
         712,
         false,
         {{0, From::Value, "mhYear"},
          {1, From::State, "chkAccountant712"},
          {2, From::Text, "tbBKDate"},
          {3, From::OptionIndex, "obAutoDates"},
          {4, From::State, "chkSplitAnadromika712"},
          {5, From::State, "chkIncludeType07"}}},
        {{720},
         K::PaperDeclaration,
         "TeachersAPD.rpt",
         720,
         false,
         {{0, From::ItemData, "cmbAPD_Freq"},
          {1, From::ItemData, "cmbAPD_Month"},
          {2, From::Value, "mhAPD_Year"},
          {3, From::ItemData, "cmbAPD_Type"}}},
        {{722}, K::InsuranceCertificate, "Teachers722.rpt", 722, false, termRange},
    };
    return rows;
}

// A linear search over the table that returns the first row listing `code`, or null when no row
// lists it.
const Row *RowOf(int code)
{
    const auto &rows = Rows();
    const auto row = std::find_if(rows.begin(), rows.end(), [code](const Row &r) {
        return std::find(r.codes.begin(), r.codes.end(), code) != r.codes.end();
    });
    return row == rows.end() ? nullptr : &*row;
}

// A value of the controls; the empty text when nothing is chosen.
QVariant Chosen(const FilterSnapshot &f, const QString &name)
{
    const QVariant value = f.values.value(name);
    // An absent control gives an invalid QVariant. It is replaced by empty text so that the slot
    // matches the blank that every slot starts with.
    return value.isValid() ? value : QVariant(QString());
}

QVariant SlotValue(const Slot &slot, const FilterSnapshot &f, const ReportSelection &selection,
                   const QString &fundCodes)
{
    const QString name = QString::fromLatin1(slot.control);
    switch (slot.from) {
    case From::ItemData:
    case From::Value:
        return Chosen(f, name);
    case From::DateOrBlank: {
        const QVariant value = f.values.value(name);
        // Only a valid QDate passes through. An absent entry, a null date or a value of any other
        // type becomes a single space, not the empty text.
        if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
            return value;
        return QStringLiteral(" ");
    }
    case From::State:
        // Any non-zero value becomes qint16 1 and an absent box reads as 0. For example, a check
        // state of 2 gives 1.
        return QVariant::fromValue<qint16>(qint16(f.values.value(name).toInt() != 0 ? 1 : 0));
    case From::Text:
        // An absent text box yields the empty text.
        return f.values.value(name).toString();
    case From::MonthOr0:
        // With an empty month list the slot is qint16 0 whatever the combo holds. With, for
        // example, three months it carries the chosen entry, or empty text when nothing is chosen.
        return f.payMonthsCount > 0 ? Chosen(f, name) : QVariant::fromValue<qint16>(0);
    case From::Schools:
        return selection.schoolNames;
    case From::Categories:
        return selection.categoryList;
    case From::Funds:
        return fundCodes;
    case From::Texts6: {
        QString text;
        // The control "tbNum" reads tbNum_0 to tbNum_5. If only tbNum_0 holds "a", the result is
        // "a######": each box adds its text and one "#", so six absent boxes give "######".
        for (int i = 0; i < 6; ++i)
            text += f.values.value(QStringLiteral("%1_%2").arg(name).arg(i)).toString() +
                    QLatin1Char('#');
        return text;
    }
    case From::OptionIndex: {
        const QVariant index = f.values.value(name);
        // An absent option gives empty text; otherwise the index as qint16.
        return index.isValid() ? QVariant::fromValue<qint16>(qint16(index.toInt()))
                               : QVariant(QString());
    }
    }
    // Reached only for a From value that the switch does not handle.
    return QString();
}

// Declaration type 2 gives the pause date; type 3 its repeated type, and the pause date when
// that is 2.
void ApplyDeclarationType(const FilterSnapshot &f, std::array<QVariant, 11> &fills)
{
    // Reads slot 3, which row 720 filled from cmbAPD_Type; empty text converts to 0 and changes
    // nothing. Example: type 3 with repeat type 2 sets slot 5 to 2 and slot 4 to the pause date.
    // With repeat type 1, slot 4 stays empty.
    const int type = fills[3].toInt();
    if (type == 2) {
        fills[4] = Chosen(f, QStringLiteral("mhPauseDate"));
    } else if (type == 3) {
        fills[5] = Chosen(f, QStringLiteral("cmbAPD_Repeat_Type"));
        if (fills[5].toInt() == 2)
            fills[4] = Chosen(f, QStringLiteral("mhPauseDate"));
    }
}

} // namespace

// True exactly for the codes listed in the table, so this agrees with PlanReportCall returning a
// value.
bool ReportRunLanded(int code)
{
    return RowOf(code) != nullptr;
}

// Looks the code up, copies the row's kind, title flag, definition and resource id, fills the
// slots, then applies the code-specific rules. The order matters, because each rule reads or
// overwrites slots that were already filled.
std::optional<PlannedRun> PlanReportCall(int code, const FilterSnapshot &filters,
                                         const ReportSelection &selection, const QString &fundCodes)
{
    const Row *row = RowOf(code);
    if (!row)
        return std::nullopt;
    PlannedRun run;
    run.kind = row->kind;
    run.plainTitle = row->plainTitle;
    run.call.scriptCode = code;
    run.call.rpt = QString::fromLatin1(row->rpt);
    run.call.rptResId = row->resId;
    // Default-constructed QVariants are invalid, so every slot is set to empty text first. A
    // provider then always sees a text for the slots its row does not list.
    for (QVariant &slot : run.call.filters)
        slot = QString();
    // Slots are written in list order, so a later entry with the same index would overwrite an
    // earlier one.
    for (const Slot &slot : row->fills)
        run.call.filters[slot.index] = SlotValue(slot, filters, selection, fundCodes);
    // Report type 0 of 703 switches to the 4A definition and resource 706. The slots filled for
    // 703 stay, and scriptCode remains 703.
    if (code == 703 && filters.reportTypeIndex == 0) {
        run.call.rpt = QStringLiteral("TeachersForms4A.rpt");
        run.call.rptResId = 706;
    }
    // This must follow the fill loop, because it reads the declaration type from slot 3.
    if (code == 720)
        ApplyDeclarationType(filters, run.call.filters);
    // Code 520 also takes the logistic fund and adjustment statements and, in slot 9, the by-year
    // choice from the selection. Slot 9 is not among 520's listed slots.
    if (code == 520) {
        run.call.sql2 = selection.logisticFundSql;
        run.call.sql3 = selection.logisticAdjustSql;
        run.call.filters[9] = selection.logisticByYear;
    }
    return run;
}

// One bound-id lookup of the Code field in SystemPayOut per ticked fund, in list order. Codes "A"
// and "B" give "A#B" with no trailing "#", and no ticked funds give empty text.
QString FundCodes(db::Database &db, const ListChoice &funds)
{
    QStringList codes;
    for (const QVariant &id : funds.data)
        codes << GetFieldValues(db, QStringLiteral("SystemPayOut"), QStringLiteral("ID = ?"),
                                {id.toLongLong()}, QStringLiteral("Code"), false, QString());
    return codes.join(QLatin1Char('#'));
}

} // namespace reports
