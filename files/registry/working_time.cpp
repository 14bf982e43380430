/*
 * Builds the registry's working-time XML files: status changes of contracts, a fixed weekly
 * timetable, a day-by-day timetable over a period, and the days of leave pays with a correction
 * form. Every export goes through RunWorkingTime, which reads the company row and the caller's
 * listing, hands both to a builder, and fills in the record count and success text. The timetable
 * exports share RunTimetables, BuildWtoCompany and TimetableRecord, with BuildXML_WTOAnalytics
 * writing one day's slots. EachRow walks the rows, counting them and asking the progress callback
 * whether to go on. Faults are listed through BuilderChecks against their row, or with no row for
 * company-level values.
 */
#include "files/registry/working_time.h"

#include "common/lookups.h"
#include "common/texts.h"
#include "files/registry/registry_values.h"
#include "pay/engine/day_lines.h"
#include "pay/engine/timetable.h"
#include "platform/locale/regional.h"

#include <QDate>
#include <QRegularExpression>
#include <functional>
#include <optional>

namespace registry {

namespace {

// Shared by the weekly and daily exports and by TimetableRecord when a contract or a day has no
// row.
const QString kNoTimetable = QStringLiteral("ΔΕΝ ΥΠΑΡΧΕΙ ΩΡΟΛΟΓΙΟ ΠΡΟΓΡΑΜΜΑ");
// Label of the branch check in both kinds of company element.
const QString kBranchLabel = QStringLiteral("[ΕΤΑΙΡΙΑ] - ΑΑ ΠΑΡΑΡΤΗΜΑΤΟΣ");

// A slot past the list's end reads as an invalid variant, so a short filter list acts as empty.
QVariant Slot(const QVariantList &filters, int index)
{
    return index < filters.size() ? filters.at(index) : QVariant();
}

// Text of a slot, or empty for a missing or null one.
QString SlotText(const QVariantList &filters, int index)
{
    const QVariant value = Slot(filters, index);
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// A valid date or date-time value is used directly; anything else is parsed from its trimmed text
// by the regional parser, so "1/3/2024" gives 1 March 2024. A missing or null value gives no date.
std::optional<QDate> FilterDate(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        const QDate date = value.toDate();
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    return regional::ParseDate(value.toString().trimmed());
}

// The registry's dates carry "/" whatever the regional settings.
QString Dmy(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

using values::Text;

// A null column reads as "0"; otherwise the column's integer value as text.
QString WholeText(const db::Value &value)
{
    return value.isNull() ? QStringLiteral("0") : QString::number(value.toInt());
}

// A null branch becomes "0", while a blank one trims to empty and so fails the branch check.
QString CompanyBranchText(const db::Recordset &company)
{
    const db::Value branch = company.Field(QStringLiteral("CompanyBranch"));
    return branch.isNull() ? QStringLiteral("0") : branch.toString().trimmed();
}

// No company row for the id gives no value, which RunWorkingTime reports as no rows.
std::optional<db::Recordset> CompanyRow(db::Database &db, std::int64_t companyId)
{
    db::Recordset company = db.Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"),
                                     {db::Value(static_cast<long long>(companyId))});
    if (company.Eof())
        return std::nullopt;
    return company;
}

// Accepts only 24-hour HH:MM from 00:00 to 23:59 with two digits each, so "830" and "8:30" both
// fail.
bool ClockTime(const QString &text)
{
    static const QRegularExpression kClock(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return kClock.match(text).hasMatch();
}

// Writes an element with its text and the line break that follows it.
void Put(RegistryDocument &document, const char *name, const QString &text, int tabs,
         int blanks = 0)
{
    document.Element(QLatin1String(name), text);
    document.Break(tabs, blanks);
}

// Tax number, surname and name of the row's employee, each checked.
void Names(RegistryDocument &document, BuilderChecks &checks, const db::Recordset &row, int tabs)
{
    document.SetEmployee(&row);
    const QString taxNo = RegistryText(row.Field(QStringLiteral("TaxNo")));
    // Each value is checked and written with the same text, so an empty value is both listed under
    // its label and written empty.
    checks.Check(taxNo, &row, QStringLiteral("(Α.Φ.Μ.)"));
    Put(document, "f_afm", taxNo, tabs);
    const QString surname = RegistryText(row.Field(QStringLiteral("surname")));
    checks.Check(surname, &row, QStringLiteral("ΕΠΩΝΥΜΟ"));
    Put(document, "f_eponymo", surname, tabs);
    const QString name = RegistryText(row.Field(QStringLiteral("Name")));
    checks.Check(name, &row, QStringLiteral("ΟΝΟΜΑ"));
    Put(document, "f_onoma", name, tabs);
}

std::int64_t ContractKey(const db::Recordset &row)
{
    // The contract's columns come first in the listing, so its key is the first "Id".
    return row.Field(QStringLiteral("Id")).toInt();
}

// The employee builder of a run: counts its records, lists its failures.
using EmployeeBuilder =
    std::function<BuildOutcome(RunRows &rows, BuilderChecks &checks, int &count)>;

// Values of a company element: the rel fields stay empty and unchecked unless relRequired, and
// fromDate and toDate hold the filter texts or stay empty.
struct CompanyHead {
    QString branch;
    QString relProtocol;
    QString relDate;
    bool relRequired = false; // a correction names the declaration it corrects
    QString fromDate;
    QString toDate;
};

// The company element of the working-time files (level 2) around the employee list.
BuildOutcome BuildWtoCompany(RegistryDocument &document, CheckResults &results,
                             const CompanyHead &head, RunRows &rows,
                             const EmployeeBuilder &employees, int &count)
{
    // Company-level checks carry no row, so their lines have an empty surname.
    BuilderChecks own(results);
    document.StartRecord(QStringLiteral("WTO"));
    document.Break(2);
    own.Check(head.branch, nullptr, kBranchLabel);
    Put(document, "f_aa_pararthmatos", head.branch, 2);
    // The protocol and its date are always written, empty outside a correction, but are checked
    // only in one.
    if (head.relRequired) {
        own.Check(head.relProtocol, nullptr,
                  QStringLiteral("ΔΕΝ ΕΧΕΙ ΣΥΜΠΛΗΘΩΘΕΙ Ο ΑΡ. ΠΡΩΤΟΚΟΛΛΟΥ ΑΡΧΙΚΗΣ ΔΗΛΩΣΗΣ"));
    }
    Put(document, "f_rel_protocol", head.relProtocol, 2);
    if (head.relRequired) {
        own.Check(head.relDate, nullptr,
                  QStringLiteral("ΔΕΝ ΕΧΕΙ ΣΥΜΠΛΗΘΩΘΕΙ Η ΗΜΕΡΟΜΗΝΙΑ ΑΡ. ΠΡΩΤΟΚΟΛΛΟΥ ΑΡΧΙΚΗΣ "
                                 "ΔΗΛΩΣΗΣ"));
    }
    Put(document, "f_rel_date", head.relDate, 2);
    // The comments element is always written empty.
    Put(document, "f_comments", QString(), 2);
    Put(document, "f_from_date", head.fromDate, 2);
    Put(document, "f_to_date", head.toDate, 2);
    // The employee list is built by the given builder inside EmployeesRecord with the checks it
    // supplies; the builder's count comes back through the reference.
    return EmployeesRecord(document, results, own, 3, 2, [&](BuilderChecks &employeeChecks) {
        return employees(rows, employeeChecks, count);
    });
}

// The slots of one timetable day (level 4): kind, from and to of each slot in use. Stops at the
// day's first fault, listed once with the weekday's name. No row: the day has no timetable.
bool BuildXML_WTOAnalytics(db::Database &db, RegistryDocument &document, CheckResults &results,
                           const db::Recordset *day, const db::Recordset &contract)
{
    // A missing row lists nothing here, because TimetableRecord has already listed the missing
    // timetable; it only needs the false.
    if (day == nullptr || day->Eof())
        return false;
    BuilderChecks checks(results);
    const auto field = [day](const QString &name, int slot) {
        return day->Field(name + QString::number(slot));
    };
    // A null WorkingOrderNo is passed as weekday 0.
    const QString dayName =
        WeekdayName(static_cast<int>(day->Field(QStringLiteral("WorkingOrderNo")).isNull()
                                         ? 0
                                         : day->Field(QStringLiteral("WorkingOrderNo")).toInt()));
    // Lists the day once, with the label followed by the weekday name, and ends the day; each
    // fault returns through here, so a day gets at most one line.
    const auto fail = [&](const QString &label) {
        checks.Check(QString(), &contract, label + dayName);
        return false;
    };
    for (int slot = 0; slot < 5; ++slot) {
        QString kind;
        QString from;
        QString to;
        const db::Value type = field(QStringLiteral("WorkingTypeId"), slot);
        // A slot with a non-zero kind takes its code from WorkTypes, and a code outside the four
        // known ones is written as ΕΡΓ.
        if (!type.isNull() && type.toInt() != 0) {
            kind = Text(db.Scalar(QStringLiteral("SELECT WorkTypeType FROM WorkTypes WHERE Id = ?"),
                                  {type}))
                       .trimmed();
            static const QStringList kKinds = {QStringLiteral("ΜΕ"), QStringLiteral("ΤΗΛ"),
                                               QStringLiteral("ΑΝ"), QStringLiteral("ΕΡΓ")};
            if (!kKinds.contains(kind))
                kind = QStringLiteral("ΕΡΓ");
            from = SlotTimeText(Text(field(QStringLiteral("WorkingHoursFrom"), slot)));
            to = SlotTimeText(Text(field(QStringLiteral("WorkingHoursTo"), slot)));
            // Two codes take no times and every other kind needs both from and to; a timeless code
            // with any time fails, as does a timed one missing either time.
            const bool free = kind == QStringLiteral("ΑΝ") || kind == QStringLiteral("ΜΕ");
            const bool hasFrom = !from.trimmed().isEmpty();
            const bool hasTo = !to.trimmed().isEmpty();
            // A time the registry cannot read is refused with the slot's other faults.
            const bool readable =
                (!hasFrom || ClockTime(from.trimmed())) && (!hasTo || ClockTime(to.trimmed()));
            if ((free && (hasFrom || hasTo)) || (!free && (!hasFrom || !hasTo)) || !readable)
                return fail(QStringLiteral("ΩΡΑΡΙΟ ΕΡΓΑΣΙΑΣ ΣΤΟ ΩΡΟΛΟΓΙΟ: "));
        } else if (slot == 0) {
            return fail(QStringLiteral("ΛΕΙΠΕΙ Η ΑΠΑΣΧΟΛΗΣΗ: "));
        } else {
            // A later slot without a kind must have no times: they are read raw, and an empty slot
            // is skipped without writing anything.
            from = Text(field(QStringLiteral("WorkingHoursFrom"), slot));
            to = Text(field(QStringLiteral("WorkingHoursTo"), slot));
            if (!from.trimmed().isEmpty() || !to.trimmed().isEmpty())
                return fail(QStringLiteral("ΩΡΑΡΙΟ ΧΩΡΙΣ ΑΠΑΣΧΟΛΗΣΗ: "));
            continue;
        }
        // Only a slot that passed all its rules reaches this point, so the day's records up to a
        // fault are the ones written.
        document.StartRecord(QStringLiteral("ErgazomenosWTOAnalytics"));
        document.Break(6);
        Put(document, "f_type", kind, 6);
        Put(document, "f_from", from.trimmed(), 6);
        Put(document, "f_to", to.trimmed(), 5);
        document.EndRecord();
        document.Break(5);
        // A first slot without a time (rest, no work) is the whole day.
        if (slot == 0 && from.isEmpty())
            break;
    }
    // Every fault returns early, so the loop ends only when this day's checks have listed nothing.
    return checks.Passed();
}

// One timetable record of a contract (level 3): the employee, the day or date, the slots.
void TimetableRecord(db::Database &db, RegistryDocument &document, CheckResults &results,
                     BuilderChecks &checks, const db::Recordset &contract, const char *dayElement,
                     const QString &dayText, bool dayRequired, const db::Recordset *day)
{
    document.StartRecord(QStringLiteral("ErgazomenoiWTO"));
    document.Break(4);
    Names(document, checks, contract, 4);
    // Only the daily file has its date checked; the weekly day number is written unchecked.
    if (dayRequired)
        checks.Check(dayText, &contract, QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ"));
    Put(document, dayElement, dayText, 4);
    // A missing row is listed here once, and the slot builder then returns false without a second
    // line.
    if (day == nullptr)
        checks.Check(QString(), &contract, kNoTimetable);
    document.StartRecord(QStringLiteral("ErgazomenosAnalytics"));
    document.Break(5);
    // A failed day counts against the contract's checks; its line was listed by the slot builder
    // or just above.
    if (!BuildXML_WTOAnalytics(db, document, results, day, contract))
        checks.CountFailure();
    // Closes the analytics and then the ErgazomenoiWTO record, whether the day passed or not.
    document.EndRecord();
    document.Break(3);
    document.EndRecord();
    document.Break(3);
}

// Visits every row from the current position, counting before each call, so count includes the row
// after which progress asked to stop. The count starts at 0 on every call, and an empty progress
// never stops the walk.
BuildOutcome EachRow(RunRows &run, const RegistryProgress &progress, int &count,
                     const std::function<void(const db::Recordset &)> &record)
{
    db::Recordset &rows = run.rows;
    const int total = run.total;
    count = 0;
    for (; !rows.Eof(); rows.MoveNext()) {
        ++count;
        record(rows);
        if (progress && !progress(count, total))
            return BuildOutcome::Stopped;
    }
    return BuildOutcome::Built;
}

// File layout for RunRegistryExport plus the success sentence and the text that follows its count.
struct WtoForm {
    RegistryExport form;
    QString sentence;
    QString countEnd;
};

// Runs a working-time export: company row and rows first (either missing: no rows), then the
// builder; the success text counts the records.
ExportResult
RunWorkingTime(db::Database &db, std::int64_t companyId, const QString &folder, const QString &sql,
               const WtoForm &form,
               const std::function<BuildOutcome(RegistryDocument &, CheckResults &,
                                                const db::Recordset &, RunRows &, int &)> &build)
{
    // The count stays 0 when no builder runs, so a no-rows result reports 0 records.
    int count = 0;
    ExportResult result = RunRegistryExport(
        db, companyId, folder, form.form, [&](RegistryDocument &document, CheckResults &checks) {
            // The company row is read before the listing, and either one missing ends in NoRows,
            // not Failures.
            const std::optional<db::Recordset> company = CompanyRow(db, companyId);
            if (!company)
                return BuildOutcome::NoRows;
            RunRows rows = ReadRunRows(db, sql);
            if (rows.rows.Eof())
                return BuildOutcome::NoRows;
            return build(document, checks, *company, rows, count);
        });
    result.recordCount = count;
    // Only a written file gets a success text, built from the sentence, the path, the count and
    // the ending.
    if (result.outcome == ExportOutcome::Written)
        result.successText = WrittenCountText(form.sentence, result.path, count, form.countEnd);
    return result;
}

// Layout shared by the timetable and leave files, which differ only in their file ending and
// sentence.
WtoForm WtoFile(const char *ending, const QString &sentence)
{
    return {{QStringLiteral("WTOS"), QStringLiteral("WTO"), QStringLiteral("\t"),
             QLatin1String(ending)},
            sentence,
            QStringLiteral(" εγγραφές")};
}

// The timetable exports over the period of the filters: one call of `record` per contract.
ExportResult
RunTimetables(db::Database &db, std::int64_t companyId, const QString &folder, const QString &sql,
              const QVariantList &filters, const RegistryProgress &progress, const WtoForm &form,
              const std::function<void(RegistryDocument &, CheckResults &, BuilderChecks &,
                                       const db::Recordset &)> &record)
{
    return RunWorkingTime(
        db, companyId, folder, sql, form,
        [&](RegistryDocument &document, CheckResults &results, const db::Recordset &company,
            RunRows &rows, int &count) {
            // Weekly runs set only slot 1, so their to date is empty; daily runs write both ends
            // of the period.
            const CompanyHead head{
                CompanyBranchText(company),      {}, {}, false, FilterDateText(Slot(filters, 1)),
                FilterDateText(Slot(filters, 2))};
            return BuildWtoCompany(
                document, results, head, rows,
                [&](RunRows &contracts, BuilderChecks &checks, int &records) {
                    // Each contract row counts as one record, however many day records it writes.
                    return EachRow(contracts, progress, records, [&](const db::Recordset &row) {
                        record(document, results, checks, row);
                    });
                },
                count);
        });
}

} // namespace

// A value that parses as a date comes out as dd/MM/yyyy; other text, such as "abc", is kept as is,
// and a missing value gives an empty text.
QString FilterDateText(const QVariant &value)
{
    if (const std::optional<QDate> date = FilterDate(value))
        return Dmy(*date);
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// Four characters become HH:MM, so "0800" gives "08:00". Any other length, and a blank
// four-character text, is returned unchanged, so "830" stays as it is and later fails the clock
// check.
QString SlotTimeText(const QString &stored)
{
    if (stored.size() == 4 && !stored.trimmed().isEmpty())
        return stored.left(2) + u':' + stored.right(2);
    return stored;
}

// Writes one Ergazomenos per contract of the listing with its status values, under a single
// company element whose branch is the filter's or the company's.
ExportResult CreateXML_WSC(db::Database &db, std::int64_t companyId, const QString &folder,
                           const QString &sql, const QVariantList &filters,
                           const RegistryProgress &progress)
{
    const WtoForm form{{QStringLiteral("WorkingStatusChanges"), QStringLiteral("WorkingStatus"),
                        QStringLiteral("\t"), QStringLiteral("-WorkingStatusChanges.xml")},
                       QStringLiteral("Το Αρχείο [Μεταβολών] αποθηκεύτηκε στο "),
                       QStringLiteral(" εγγραφές")};
    // Slot 1 is the effect date written on every employee unchecked; slot 2, when not empty,
    // replaces the company's branch.
    const QString effect = FilterDateText(Slot(filters, 1));
    const QString chosenBranch = SlotText(filters, 2);
    return RunWorkingTime(
        db, companyId, folder, sql, form,
        [&](RegistryDocument &document, CheckResults &results, const db::Recordset &company,
            RunRows &rows, int &count) {
            BuilderChecks own(results);
            document.StartRecord(QStringLiteral("WorkingStatusChange"));
            document.Break(2);
            const QString branch =
                chosenBranch.isEmpty() ? CompanyBranchText(company) : chosenBranch.trimmed();
            own.Check(branch, nullptr, kBranchLabel);
            Put(document, "f_aa_pararthmatos", branch, 2);
            // The status file has no correction, so these are always empty.
            for (const char *name : {"f_rel_protocol", "f_rel_date", "f_comments"})
                Put(document, name, QString(), 2);
            return EmployeesRecord(document, results, own, 2, 1, [&](BuilderChecks &checks) {
                return EachRow(rows, progress, count, [&](const db::Recordset &row) {
                    const auto r = [&row](const char *c) { return row.Field(QLatin1String(c)); };
                    document.StartRecord(QStringLiteral("Ergazomenos"));
                    document.Break(3);
                    Names(document, checks, row, 3);
                    Put(document, "f_date", effect, 3);
                    // Only a true digital-organisation flag writes "1"; anything else writes an
                    // empty value and is listed.
                    const QString digital = RegistryTrue(r("working_time_digital_organization"))
                                                ? QStringLiteral("1")
                                                : QString();
                    checks.Check(digital, &row,
                                 QStringLiteral("[ΣΥΜΒΑΣΗ] - ΨΗΦΙΑΚΗ ΟΡΓΑΝΩΣΗ ΧΡΟΝΟΥ ΕΡΓΑΣΙΑΣ-"
                                                "(ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΝΑΙ)"));
                    Put(document, "f_working_time_digital_organization", digital, 3);
                    const db::Value fullValue = r("full_employment_hours");
                    // Null hours read as 0, which is written empty and listed; other values are
                    // checked in regional form and written through RegistryNumber1.
                    const double full = fullValue.isNull() ? 0.0 : fullValue.toDouble();
                    checks.Check(full == 0 ? QString() : regional::PlainNumberText(full), &row,
                                 QStringLiteral("[ΣΥΜΒΑΣΗ] - ΣΥΜΒΑΤΙΚΕΣ ΕΒΔΟΜΑΔΙΑΙΕΣ ΩΡΕΣ "
                                                "ΠΛΗΡΟΥΣ ΑΠΑΣΧΟΛΗΣΗΣ"));
                    Put(document, "f_full_employment_hours",
                        full == 0 ? QString() : RegistryNumber1(full), 3);
                    const QString days = WholeText(r("week_days"));
                    // Zero or null week days are written as 5.
                    Put(document, "f_week_days", days == QLatin1String("0") ? "5" : days, 3);
                    const bool card = RegistryTrue(r("working_card"));
                    // Flexible minutes are written only with a working card; without one they are
                    // written as 0 whatever is stored.
                    Put(document, "f_euelikto_wrario_minutes",
                        card ? WholeText(r("euelikto_wrario_minutes")) : QStringLiteral("0"), 3);
                    Put(document, "f_working_card", RegistryFlag(r("working_card")), 3);
                    // Null break minutes are written as 0.
                    Put(document, "f_dialeimma_minutes", WholeText(r("dialeimma_minutes")), 3);
                    Put(document, "f_dialeimma_entos_wrariou",
                        RegistryFlag(r("dialeimma_entos_wrariou")), 2);
                    document.EndRecord();
                    document.Break(2);
                });
            });
        });
}

// Writes, for each contract, one record per stored week-1 day with its slots, numbered by
// WorkingOrderNo.
ExportResult CreateXML_WTOWEEKLY(db::Database &db, std::int64_t companyId, const QString &folder,
                                 const QString &sql, const QVariantList &filters,
                                 const RegistryProgress &progress)
{
    const WtoForm form = WtoFile(
        "-WTOWEEKLY.xml",
        QStringLiteral(
            "Το Αρχείο [Οργάνωση Χρόνου Εργασίας - Σταθερό Εβδομαδιαίο] αποθηκεύτηκε στο "));
    return RunTimetables(
        db, companyId, folder, sql, filters, progress, form,
        [&](RegistryDocument &document, CheckResults &results, BuilderChecks &checks,
            const db::Recordset &row) {
            // Ordering by WorkingOrderNo puts Sunday (7) last whatever the insert order; week-2
            // rows are never read.
            db::Recordset days =
                db.Query(QStringLiteral("SELECT * FROM TeachersWorkingHours "
                                        "WHERE TeacherRelationId = ? AND WorkingWeek = 1 "
                                        "ORDER BY WorkingOrderNo"),
                         {db::Value(static_cast<long long>(ContractKey(row)))});
            // A contract without week-1 rows gets one missing-timetable line and no records.
            if (days.Eof()) {
                checks.Check(QString(), &row, kNoTimetable);
                return;
            }
            for (; !days.Eof(); days.MoveNext()) {
                QString day = Text(days.Field(QStringLiteral("WorkingOrderNo")));
                // The file numbers Sunday as 0, so 7 becomes 0 and 1 to 6 stay as they are.
                if (day == QLatin1String("7"))
                    day = QStringLiteral("0");
                // The recordset is passed at its current row, which the slot builder reads for
                // this day.
                TimetableRecord(db, document, results, checks, row, "f_day", day, false, &days);
            }
        });
}

// Refuses a period that is missing, runs backwards or spans two months before anything runs.
// Otherwise it writes one record for each day of the period per contract, with that weekday's
// week-1 slots.
ExportResult CreateXML_WTO(db::Database &db, std::int64_t companyId, const QString &folder,
                           const QString &sql, const QVariantList &filters,
                           const RegistryProgress &progress)
{
    const std::optional<QDate> first = FilterDate(Slot(filters, 1));
    const std::optional<QDate> last = FilterDate(Slot(filters, 2));
    // A refusal returns a result that carries only its message, and no file is written.
    ExportResult refused;
    if (!first || !last) {
        refused.message = QStringLiteral("Συμπληρώστε την περίοδο του αρχείου με ημερομηνίες "
                                         "Από και Έως. Δεν γράφτηκε αρχείο.");
        return refused;
    }
    if (*last < *first) {
        refused.message = QStringLiteral("Η ημερομηνία Έως (%1) είναι πριν από την ημερομηνία "
                                         "Από (%2). Δεν γράφτηκε αρχείο.")
                              .arg(Dmy(*last), Dmy(*first));
        return refused;
    }
    // Both the year and the month must match, so 25/09/2024 to 05/10/2024 is refused.
    if (last->year() != first->year() || last->month() != first->month()) {
        // The registry's daily file covers the days of one month: a longer period would be
        // declared only in part.
        refused.message = QStringLiteral("Η περίοδος %1 - %2 ξεπερνά τον μήνα της ημερομηνίας "
                                         "Από. Δημιουργήστε ένα αρχείο για κάθε μήνα. Δεν "
                                         "γράφτηκε αρχείο.")
                              .arg(Dmy(*first), Dmy(*last));
        return refused;
    }
    const WtoForm form =
        WtoFile("-WTODAILY.xml",
                QStringLiteral("Το Αρχείο [Οργάνωση Χρόνου Εργασίας - Μεταβαλλόμενο ανά ημέρα] "
                               "αποθηκεύτηκε στο "));
    return RunTimetables(
        db, companyId, folder, sql, filters, progress, form,
        [&](RegistryDocument &document, CheckResults &results, BuilderChecks &checks,
            const db::Recordset &row) {
            const std::int64_t contract = ContractKey(row);
            pay::WeekTimetable week1;
            pay::WeekTimetable week2;
            // Both timetable weeks are loaded and handed to BuildDayLines, which fills lines for
            // the period up to lastLine; lastLine starts at -1, so no line is written when none is
            // added.
            pay::LoadWeeklyTimetable(db, false, contract, week1, week2, false);
            pay::DayLines lines;
            int weekNo = 1;
            int lastLine = -1;
            pay::BuildDayLines(db, contract, *first, *last, weekNo, lastLine, false, lines, week1,
                               week2, true);
            for (int i = 0; i <= lastLine; ++i) {
                const QDate date = pay::DayLineDate(lines[i]);
                // A line whose date does not parse falls back to its stored date text, trimmed; an
                // empty text then fails the date check.
                const QString dateText =
                    date.isValid() ? Dmy(date) : lines[i][pay::line::Date].trimmed();
                // The slots come from the week-1 row of the line's weekday; a missing row becomes
                // a null pointer and is listed as a missing timetable.
                db::Recordset day =
                    db.Query(QStringLiteral("SELECT * FROM TeachersWorkingHours "
                                            "WHERE TeacherRelationId = ? AND WorkingWeek = 1 "
                                            "AND WorkingOrderNo = ?"),
                             {db::Value(static_cast<long long>(contract)),
                              lines[i][pay::line::Weekday].toInt()});
                TimetableRecord(db, document, results, checks, row, "f_date", dateText, true,
                                day.Eof() ? nullptr : &day);
            }
        });
}

// Writes one ErgazomenoiWTO per stored absence day of each pay in the listing, under a company
// head that becomes a correction when filter slot 3 is 1.
ExportResult CreateXML_WTOHoliday(db::Database &db, std::int64_t companyId, const QString &folder,
                                  const QString &sql, const QVariantList &filters,
                                  const RegistryProgress &progress)
{
    // Only the value 1 makes a correction, which goes to its own file; any other value gives the
    // plain file.
    const bool correction = Slot(filters, 3).toInt() == 1;
    WtoForm form = WtoFile(correction ? "-WTOHolidayCor.xml" : "-WTOHoliday.xml",
                           QStringLiteral("Το Αρχείο [Οργάνωση Χρόνου Εργασίας - Αδειών] "
                                          "αποθηκεύτηκε στο "));
    form.form.schemaFirst = true;
    // The count is of pays, not days, so three days of one pay report 1.
    form.countEnd = QStringLiteral(" εγγραφές μισθοδοσίας [Άδειας Ληφθείσας]");
    return RunWorkingTime(
        db, companyId, folder, sql, form,
        [&](RegistryDocument &document, CheckResults &results, const db::Recordset &company,
            RunRows &rows, int &count) {
            CompanyHead head;
            head.branch = CompanyBranchText(company);
            // A correction takes its protocol from slot 4, trimmed, and its date from slot 5 as
            // dd/MM/yyyy; a missing one is left empty and listed by the company checks.
            if (correction) {
                head.relRequired = true;
                head.relProtocol = SlotText(filters, 4).trimmed();
                const std::optional<QDate> date = FilterDate(Slot(filters, 5));
                head.relDate = date ? Dmy(*date) : QString();
            }
            return BuildWtoCompany(
                document, results, head, rows,
                [&](RunRows &pays, BuilderChecks &checks, int &records) {
                    return EachRow(pays, progress, records, [&](const db::Recordset &pay) {
                        const auto p = [&pay](const char *c) {
                            return pay.Field(QLatin1String(c));
                        };
                        // Both absence dates must parse, or the pay is listed once and writes
                        // nothing.
                        if (!FilterDate(p("PayAbsentStartDate").toVariant()) ||
                            !FilterDate(p("PayAbsentEndDate").toVariant())) {
                            checks.Check(
                                QString(), &pay,
                                QStringLiteral("ΛΑΝΘΑΣΜΕΝΕΣ ΗΜΕΡΟΜΗΝΙΕΣ ΑΔΕΙΩΝ [ΑΠΟ-ΕΩΣ]"));
                            return;
                        }
                        // Null dates are skipped and the rest come in date order, so days stored
                        // as 14, 12 and 13 are written 12, 13, 14.
                        db::Recordset days = db.Query(
                            QStringLiteral("SELECT * FROM TeachersPayDates WHERE AbsentDate IS "
                                           "NOT NULL AND PayId = ? ORDER BY AbsentDate"),
                            {p("PayId")});
                        if (days.Eof()) {
                            checks.Check(QString(), &pay,
                                         QStringLiteral("ΔΕΝ ΒΡΕΘΗΚΑΝ ΕΠΙΛΕΓΜΕΝΕΣ ΗΜΕΡΕΣ ΣΤΗΝ "
                                                        "ΜΙΣΘΟΔΟΣΙΑ"));
                            return;
                        }
                        const db::Value kind = p("PayWTOTypeId");
                        // A null kind gives no code; otherwise the registry code comes from
                        // WtoTypeText, trimmed.
                        const QString code =
                            kind.isNull() ? QString() : WtoTypeText(db, kind.toInt(), 1).trimmed();
                        // A leave without a kind the registry knows cannot be declared.
                        const bool kindKnown =
                            !kind.isNull() && kind.toInt() > 0 && !code.isEmpty();
                        // Every day of the pay gets its own record with names and date checked
                        // again, so a bad kind is listed once per day: three lines for three days.
                        for (; !days.Eof(); days.MoveNext()) {
                            document.StartRecord(QStringLiteral("ErgazomenoiWTO"));
                            document.Break(4);
                            Names(document, checks, pay, 4);
                            const std::optional<QDate> day =
                                FilterDate(days.Field(QStringLiteral("AbsentDate")).toVariant());
                            const QString dayText = day ? Dmy(*day) : QString();
                            checks.Check(dayText, &pay, QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ"));
                            Put(document, "f_date", dayText, 4);
                            // A bad kind still writes the day's record, which is why the line
                            // repeats for every day.
                            if (!kindKnown)
                                checks.Check(QString(), &pay,
                                             QStringLiteral("ΛΑΝΘΑΣΜΕΝΟΣ ΤΥΠΟΣ ΑΔΕΙΑΣ"));
                            document.StartRecord(QStringLiteral("ErgazomenosAnalytics"));
                            document.Break(4, 2);
                            // The analytics slot is written only when there is a code, with empty
                            // from and to.
                            if (!code.isEmpty()) {
                                document.StartRecord(QStringLiteral("ErgazomenosWTOAnalytics"));
                                document.Break(5);
                                Put(document, "f_type", code, 5);
                                Put(document, "f_from", QString(), 5);
                                Put(document, "f_to", QString(), 4, 2);
                                document.EndRecord();
                                document.Break(4);
                            }
                            document.EndRecord();
                            document.Break(3);
                            document.EndRecord();
                            document.Break(3);
                        }
                    });
                },
                count);
        });
}

} // namespace registry
