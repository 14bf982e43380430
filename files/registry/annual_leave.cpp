/*
 * Builds the yearly annual-leave declaration. It writes a company record (YearHolidayEA) and the
 * company's employee list, and each employee element (ErgazomenoiEA) carries identity values, the
 * days of regular leave due and granted, and the leave earnings of that year's pays in the
 * company. CreateXML_517 first refuses a year or reference term that is not a whole number, then
 * hands BuildXML_517 to RunRegistryExport. BuildXML_517 writes the company fields and, through
 * EmployeesRecord, calls BuildXML_517Employees. That reads the filter slots once into LeaveFilters
 * and, for each row, queries the employee's pays through EmployeePays.
 */
#include "files/registry/annual_leave.h"

#include "common/money.h"
#include "files/registry/registry_values.h"
#include "pay/engine/pay_terms.h"
#include "platform/locale/regional.h"

#include <cmath>
#include <optional>

namespace registry {

namespace {

using pay::terms::kLeaveAllowance;
using pay::terms::kLeaveTaken;
const QString kDaysRightLabel = QStringLiteral("ΑΡΙΘΜΟΣ ΗΜΕΡΩΝ ΔΙΚΑΙΟΥΜΕΝΗΣ ΚΑΝΟΝΙΚΗΣ ΑΔΕΙΑΣ");

// A slot past the list's end reads as an invalid QVariant, so a short filter list counts as
// switches off and an unset year.
QVariant Slot(const QVariantList &filters, int index)
{
    return index < filters.size() ? filters.at(index) : QVariant();
}

// A switch is on only when its text, trimmed, is the whole number 1 (" 1 " counts) or it is a bool
// true; "2", "yes" or an empty slot are off.
bool On(const QVariantList &filters, int index)
{
    bool ok = false;
    const int value = Slot(filters, index).toString().trimmed().toInt(&ok);
    return (ok && value == 1) ||
           (Slot(filters, index).typeId() == QMetaType::Bool && Slot(filters, index).toBool());
}

// Text that is empty or not a whole number gives nullopt, so callers can tell an unset slot from a
// slot holding 0.
std::optional<int> WholeSlot(const QVariantList &filters, int index)
{
    bool ok = false;
    const int value = Slot(filters, index).toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The switches and keys of one run, read once.
struct LeaveFilters {
    int year = 0;
    // Stays kLeaveTaken unless slot 8 is on, in which case ReadFilters puts slot 2 here.
    int term = kLeaveTaken;     // the term of the granted days and the leave earnings
    bool fromReference = false; // slot 8
    bool countNotTaken = false; // slot 5
    bool addEarnings = false;   // slot 6
    bool comments = false;      // slot 7
    bool daysFromRight = false; // slot 9
};

// Whole days of the pays: each pay's days to the even neighbour, a pay of 0 days counts 1.
double PayDays(db::Recordset &pays)
{
    double days = 0;
    for (; !pays.Eof(); pays.MoveNext()) {
        const db::Value value = pays.Field(QStringLiteral("PayIKADays"));
        if (value.isNull())
            continue;
        // nearbyint rounds halves to the even neighbour under the default rounding mode: 2.5 gives
        // 2 and 3.5 gives 4. A pay of 0.4 days rounds to 0 and so counts 1, while a null pay is
        // skipped and counts nothing.
        const double whole = std::nearbyint(value.toDouble());
        days += whole == 0 ? 1 : whole;
    }
    return days;
}

// Sums the base amounts through ComputeDouble and skips nulls; no pays give 0.
double PayAmount(db::Recordset &pays)
{
    double sum = 0;
    for (; !pays.Eof(); pays.MoveNext()) {
        const db::Value value = pays.Field(QStringLiteral("PayTotalBaseAmnt"));
        if (!value.isNull())
            sum = ComputeDouble(sum, QStringLiteral("+"), value.toDouble());
    }
    return sum;
}

// The pays of an employee in the year and the company, of one term or of leave not taken.
class EmployeePays {
public:
    EmployeePays(db::Database &db, std::int64_t companyId, int year, std::int64_t masterId)
        : db_(db), companyId_(companyId), year_(year), masterId_(masterId)
    {
    }

    // Each call runs its own query and reads the recordset to its end, so Days and Amount for one
    // term run the query twice.
    double Days(std::optional<int> term)
    {
        db::Recordset pays = Pays(term);
        return PayDays(pays);
    }
    double Amount(std::optional<int> term)
    {
        db::Recordset pays = Pays(term);
        return PayAmount(pays);
    }

private:
    // No term: the leave not taken, terms 16 and 33.
    db::Recordset Pays(std::optional<int> term)
    {
        // The parameters must follow the placeholders in order: master, year, the term only when
        // one is given, then company. Without a term the IN list takes the term placeholder's
        // place.
        const QString termCondition =
            term ? QStringLiteral("TeachersPay.PayTermId = ?")
                 : QStringLiteral("TeachersPay.PayTermId IN (%1)")
                       .arg(pay::terms::SqlTerms(
                           {pay::terms::kUntakenLeave, pay::terms::kUntakenLeaveInsured},
                           QStringLiteral(", ")));
        db::Params params{db::Value(static_cast<long long>(masterId_)), db::Value(year_)};
        if (term)
            params.push_back(db::Value(*term));
        params.push_back(db::Value(static_cast<long long>(companyId_)));
        // Only pays with PaySchools_Id 0 whose contract belongs to the company are read.
        return db_.Query(
            QStringLiteral("SELECT TeachersPay.PayIKADays, TeachersPay.PayTotalBaseAmnt "
                           "FROM TeachersRelations INNER JOIN TeachersPay "
                           "ON TeachersRelations.Id = TeachersPay.PayTeacherRelationId "
                           "WHERE TeachersPay.PayMasterId = ? "
                           "AND TeachersPay.PayYear = ? AND ") +
                termCondition +
                QStringLiteral(" AND TeachersPay.PaySchools_Id = 0 "
                               "AND TeachersRelations.CompanyId = ?"),
            params);
    }

    db::Database &db_;
    std::int64_t companyId_;
    int year_;
    std::int64_t masterId_;
};

// Rounds halves to even before printing: 12.5 gives "12" and 13.5 gives "14".
QString WholeText(double value)
{
    return QString::number(static_cast<long long>(std::nearbyint(value)));
}

// Writes elements at one level, each followed by the level's line break.
void Put(RegistryDocument &document, const char *name, const QString &text, int tabs)
{
    document.Element(QLatin1String(name), text);
    document.Break(tabs);
}

void EmployeeElements(RegistryDocument &document, BuilderChecks &checks, db::Database &db,
                      std::int64_t companyId, const LeaveFilters &f, const db::Recordset &row,
                      int number)
{
    // The employee row is set before any value is written, and the checks get the same row.
    document.SetEmployee(&row);
    const auto r = [&row](const char *column) { return row.Field(QLatin1String(column)); };
    const auto put = [&](const char *name, const QString &text, const QString &label = {}) {
        if (!label.isEmpty())
            checks.Check(text, &row, label);
        Put(document, name, text, 3);
    };
    put("f_aa", QString::number(number));
    put("f_afm", RegistryText(r("TaxNo")), QStringLiteral("(Α.Φ.Μ.)"));
    const QString amka = RegistryNumericText(r("AMKA"));
    // An AMKA of any other length than 11 digits is written empty, so its labelled check reports
    // it.
    put("f_amka", amka.size() == 11 ? amka : QString(), QStringLiteral("(Α.Μ.Κ.Α.)"));
    put("f_amika", RegistryInsuranceNumber(r("IKANumber")));
    put("f_eponymo", RegistryText(r("SurName")), QStringLiteral("ΕΠΩΝΥΜΟ"));
    put("f_onoma", RegistryText(r("Name")), QStringLiteral("ΟΝΟΜΑ"));
    put("f_proslipsidate", RegistryDateText(r("CompanyStartDate")),
        QStringLiteral("[Στοιχεία Εργαζομένου] Ημερομηνία Πρόσληψης στην Επιχείρηση"));

    EmployeePays pays(db, companyId, f.year, r("Id").toInt());
    const db::Value rightValue = r("DaysRight");
    const double daysRight = rightValue.isNull() ? 0.0 : rightValue.toDouble();
    // Slot 9 example: 20 days due and 3 days not taken make 17 granted. With 2 due and 5 not
    // taken, the max gives 0 granted.
    double granted = pays.Days(f.term);
    const double otherDays = pays.Days(std::nullopt);
    // Days due that are not filled in cannot give the days granted: the value is reported
    // missing rather than a negative number of days declared.
    bool rightMissing = false;
    if (f.daysFromRight) {
        if (daysRight <= 0)
            rightMissing = true;
        else
            granted = std::max(0.0, daysRight - otherDays);
    }
    QString comment;
    double notTaken = 0;
    // Reading from the reference term turns off counting the days not taken. The comment text
    // grows only when there are days to report.
    if (!f.fromReference && f.countNotTaken) {
        notTaken = otherDays;
        if (notTaken > 0)
            comment += QStringLiteral(" - Χορηγήθηκαν ") + regional::PlainNumberText(notTaken) +
                       QStringLiteral(" Ημέρες Μη Ληφθείσας Άδειας");
    }
    // When no days due are filled in, they are derived: 10 granted plus 2 not taken give 12. If
    // that is still 0, or slot 9 found no days due, the value is written empty and its label check
    // reports it.
    double entitled = daysRight;
    if (entitled == 0)
        entitled = granted + notTaken;
    put("f_days_right", entitled == 0 || rightMissing ? QString() : WholeText(entitled),
        kDaysRightLabel);
    put("f_days_received", WholeText(granted));

    // With slot 8 on, this is the reference term's earnings; otherwise the earnings of the
    // leave-taken term.
    const double leaveEarnings = pays.Amount(f.term);
    double earningsNotTaken = 0;
    if (!f.fromReference && f.addEarnings) {
        earningsNotTaken = pays.Amount(std::nullopt);
        if (earningsNotTaken > 0)
            comment += QStringLiteral(" - Χορηγήθηκαν ") +
                       regional::PlainNumberText(earningsNotTaken) +
                       QStringLiteral(" Ευρώ, σε Αποδοχές Μη Ληφθείσας Άδειας");
    }
    // The not-taken earnings stay 0 unless slot 6 is on and slot 8 is off. Example: 150 plus 600
    // writes 750 with two decimals.
    put("f_apodoxes",
        RegistryNumber2(ComputeDouble(earningsNotTaken, QStringLiteral("+"), leaveEarnings)));
    // The allowance is always read from kLeaveAllowance, whatever the reference term.
    put("f_apodoxes_sup", RegistryNumber2(pays.Amount(kLeaveAllowance)));
    // The comment is written only with slot 7 on and slot 8 off. Otherwise the element is written
    // empty, since it carries no label.
    put("f_comments", !f.fromReference && f.comments ? comment : QString());
}

// An unparsable year or term becomes 0 here. CreateXML_517 has already refused these before any
// build runs.
LeaveFilters ReadFilters(const QVariantList &filters)
{
    LeaveFilters f;
    f.year = WholeSlot(filters, 1).value_or(0);
    f.fromReference = On(filters, 8);
    if (f.fromReference)
        f.term = WholeSlot(filters, 2).value_or(0);
    f.countNotTaken = On(filters, 5);
    f.addEarnings = On(filters, 6);
    f.comments = On(filters, 7);
    f.daysFromRight = On(filters, 9);
    return f;
}

} // namespace

// Returns NoRows before reading the filters when the statement gives no employee.
BuildOutcome BuildXML_517Employees(db::Database &db, std::int64_t companyId, const QString &sql,
                                   const QVariantList &filters, RegistryDocument &document,
                                   BuilderChecks &checks, const RegistryProgress &progress)
{
    RunRows run = ReadRunRows(db, sql);
    db::Recordset &rows = run.rows;
    if (rows.Eof())
        return BuildOutcome::NoRows;
    const LeaveFilters f = ReadFilters(filters);
    const int total = run.total;
    int number = 0;
    for (; !rows.Eof(); rows.MoveNext()) {
        ++number;
        // The record opens at level 3 for its fields and closes with a level-2 break, ready for
        // the next employee.
        document.StartRecord(QStringLiteral("ErgazomenoiEA"));
        document.Break(3);
        EmployeeElements(document, checks, db, companyId, f, rows, number);
        document.EndRecord();
        document.Break(2);
        // The progress callback gets the employee's running number and the run's total after each
        // employee. A false answer ends the build with Stopped.
        if (progress && !progress(number, total))
            return BuildOutcome::Stopped;
    }
    return BuildOutcome::Built;
}

BuildOutcome BuildXML_517(db::Database &db, std::int64_t companyId, const QString &sql,
                          const QVariantList &filters, RegistryDocument &document,
                          CheckResults &checks, const RegistryProgress &progress)
{
    // A missing company gives NoRows before any element is written.
    db::Recordset company = db.Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"),
                                     {db::Value(static_cast<long long>(companyId))});
    if (company.Eof())
        return BuildOutcome::NoRows;
    const auto c = [&company](const char *column) { return company.Field(QLatin1String(column)); };
    // Company values are checked through `own` with no employee row.
    BuilderChecks own(checks);
    const auto put = [&](const char *name, const QString &text, const char *label = nullptr) {
        if (label != nullptr)
            own.Check(text, nullptr, QString::fromUtf8(label));
        Put(document, name, text, 2);
    };
    document.StartRecord(QStringLiteral("YearHolidayEA"));
    document.Break(2);
    const db::Value branch = c("CompanyBranch");
    // A company with no branch is written as branch "0".
    put("f_aa_pararthmatos", branch.isNull() ? QStringLiteral("0") : RegistryText(branch),
        "[ΕΤΑΙΡΙΑ] - ΑΑ ΠΑΡΑΡΤΗΜΑΤΟΣ");
    put("f_rel_protocol", QString());
    put("f_rel_date", QString());
    // The filters are read again here only for the year; an unset year writes "0".
    put("f_year", QString::number(ReadFilters(filters).year));
    put("f_ypiresia_sepe", RegistryText(c("SEPECode")), "[ΕΤΑΙΡΙΑ] - ΚΩΔΙΚΟΣ ΥΠΗΡΕΣΙΑΣ ΣΕΠΕ");
    put("f_ergodotikh_organwsh", QString());
    put("f_kad_kyria", RegistryText(c("KADCodeTax")), "[ΕΤΑΙΡΙΑ] - Κ.Α.Δ. (για τον ΟΑΕΔ)");
    for (const char *name : {"f_kad_deyt_1", "f_kad_deyt_2", "f_kad_deyt_3", "f_kad_deyt_4"})
        put(name, QString());
    // The branch's activity code is the same KADCodeTax column as the main one.
    put("f_kad_pararthmatos", RegistryText(c("KADCodeTax")), "[ΕΤΑΙΡΙΑ] - Κ.Α.Δ. (για τον ΟΑΕΔ)");
    put("f_kallikratis_pararthmatos", RegistryText(c("KALCommunityCode")),
        "[ΕΤΑΙΡΙΑ] - ΚΩΔ. ΚΑΛΛΙΚΡΑΤ. ΔΗΜΟΤ. ΕΝΟΤΗΤΑΣ");
    put("f_comments", QString());
    put("f_afm_proswpoy", RegistryNonZeroText(c("ResponsibleTaxNo")),
        "[ΕΤΑΙΡΙΑ] - Α.Φ.Μ. ΥΠΕΥΘΥΝΟΥ");
    return EmployeesRecord(document, checks, own, 2, -1, [&](BuilderChecks &employeeChecks) {
        return BuildXML_517Employees(db, companyId, sql, filters, document, employeeChecks,
                                     progress);
    });
}

ExportResult CreateXML_517(db::Database &db, std::int64_t companyId, const QString &folder,
                           const QString &sql, const QVariantList &filters,
                           const RegistryProgress &progress)
{
    // The year and the term go to the pay queries as numbers, so anything else is refused.
    const auto refuse = [](const QString &what, const QVariant &value) {
        ExportResult refused;
        refused.message = QStringLiteral("%1 (%2) δεν είναι ακέραιος αριθμός. Δεν γράφτηκε αρχείο.")
                              .arg(what, value.toString());
        return refused;
    };
    if (!WholeSlot(filters, 1))
        return refuse(QStringLiteral("Το έτος της δήλωσης"), Slot(filters, 1));
    // The reference term is checked only when slot 8 is on, because only then is it read.
    if (On(filters, 8) && !WholeSlot(filters, 2))
        return refuse(QStringLiteral("Η μισθολογική περίοδος αναφοράς"), Slot(filters, 2));
    ExportResult result = RunRegistryExport(
        db, companyId, folder,
        {QStringLiteral("YearHolidaysEA"), QStringLiteral("EA"), QStringLiteral("\t"),
         QStringLiteral("-YearHolidaysEA.xml")},
        [&](RegistryDocument &document, CheckResults &checks) {
            return BuildXML_517(db, companyId, sql, filters, document, checks, progress);
        });
    // The success text is set only when the file was written; any other outcome keeps what
    // RunRegistryExport returned.
    if (result.outcome == ExportOutcome::Written)
        result.successText = WrittenText(
            QStringLiteral("Το Αρχείο [Γνωστοποιήσεις Στοιχείων Ετήσιας Κανονικής Άδειας] "
                           "αποθηκεύτηκε στο ") +
            result.path);
    return result;
}

} // namespace registry
