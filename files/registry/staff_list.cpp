/*
 * Builds the staff-list export of the labour registry. StaffListSql gives one row per contract and
 * timetable row. BuildXML_404 walks those rows one ahead. AddDay gathers each row's day into the
 * contract's two week texts, and at the contract's last row the builder works out the wage and
 * writes one Ergazomenos record through RecordWriter and Record. CreateXML_404 runs the builder
 * inside RunRegistryExport, with root Ergazomenoi, form SK and a two-blank indentation unit, and
 * adds the success text when the file is written.
 */
#include "files/registry/staff_list.h"

#include "common/sql_literals.h"
#include "common/texts.h"
#include "files/common/xml_text.h"
#include "files/registry/registry_values.h"
#include "files/registry/registry_wage.h"
#include "platform/locale/regional.h"

#include <cmath>
#include <optional>

namespace registry {

namespace {

// A null value gives an empty string rather than the text of a null.
QString Text(const db::Value &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Integer and double columns are taken as they are. Any other type is read as trimmed text through
// the regional parser, so text that is not a number gives no value.
std::optional<double> NumberOf(const db::Value &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.type() == db::Value::Type::Integer || value.type() == db::Value::Type::Double)
        return value.toDouble();
    return regional::ParseNumber(value.toString().trimmed());
}

// A slot past the end of the list, or one that does not parse, gives 0. A fractional value is cut
// toward zero by the cast, so 3.7 gives 3.
int SlotNumber(const QVariantList &filters, int index)
{
    if (index >= filters.size())
        return 0;
    return static_cast<int>(
        regional::ParseNumber(filters.at(index).toString().trimmed()).value_or(0));
}

// The two week texts of the contract being gathered.
struct Weeks {
    QString first;
    QString second;
};

// Chooses the week for this row. When the company's ProgramHours is not true, every row goes to
// the first week. Otherwise only WorkingWeek 1 does, and any other week (null included) goes to
// the second.
void AddDay(Weeks &weeks, const db::Recordset &row)
{
    const auto r = [&row](const QString &column) { return row.Field(column); };
    const db::Value week = r(QStringLiteral("WorkingWeek"));
    const bool firstWeek =
        !RegistryTrue(r(QStringLiteral("ProgramHours"))) || (!week.isNull() && week.toInt() == 1);
    QString &target = firstWeek ? weeks.first : weeks.second;
    QString day;
    // Each of the five slots adds " from-to" when it has a start time, or else three blanks and
    // its literal. A row without a timetable, such as the one the left join gives, therefore
    // yields only blanks.
    for (int slot = 0; slot < 5; ++slot) {
        const QString from = Text(r(QStringLiteral("WorkingHoursFrom%1").arg(slot)));
        if (!from.trimmed().isEmpty())
            day += u' ' + from + u'-' + Text(r(QStringLiteral("WorkingHoursTo%1").arg(slot)));
        else
            day +=
                QStringLiteral("   ") + Text(r(QStringLiteral("WorkingHoursLiteral%1").arg(slot)));
    }
    // A day with content is written as the weekday name and the slots, trimmed, then ", ". A blank
    // day only matters while the week is still blank, and it then sets the week to TWorkingHours,
    // or "0" when that is null.
    if (!day.trimmed().isEmpty()) {
        const db::Value weekday = r(QStringLiteral("WorkingOrderNo"));
        const QString name =
            weekday.isNull() ? QString() : WeekdayName(static_cast<int>(weekday.toInt()));
        target += (name + day).trimmed() + QStringLiteral(", ");
    } else if (target.trimmed().isEmpty()) {
        const db::Value freeText = r(QStringLiteral("TWorkingHours"));
        target = freeText.isNull() ? QStringLiteral("0") : freeText.toString();
    }
}

// Writes the record's elements four blanks in, each required one checked against the row.
class RecordWriter {
public:
    // Sets the employee, so that texts Element refuses are listed against this row's names.
    RecordWriter(RegistryDocument &document, CheckResults &checks, const db::Recordset &row)
        : document_(document), checks_(checks), row_(row)
    {
        // Every element of the record speaks of the row's employee.
        document_.SetEmployee(&row_);
    }

    // With a label, `checked` (or the text itself when none is given) is tested, and the run's
    // headings become "OAED" on its first failure. The element is written even when the check
    // fails, so every record keeps all its elements.
    void Put(const char *name, const QString &text, const char *label = nullptr,
             const QString *checked = nullptr)
    {
        if (label != nullptr)
            CheckXMLValueOAED(checked ? *checked : text, checks_, row_, QString::fromUtf8(label));
        document_.Element(QLatin1String(name), text);
        // Line break and four blanks: the next element, or the record's end tag, starts four
        // blanks in.
        document_.Break(0, 4);
    }

private:
    RegistryDocument &document_;
    CheckResults &checks_;
    const db::Recordset &row_;
};

QString PrevServiceText(const db::Value &value)
{
    if (value.isNull())
        return QStringLiteral("0");
    const std::optional<double> number = NumberOf(value);
    return number ? QString::number(static_cast<long long>(std::nearbyint(*number))) : QString();
}

void Record(RecordWriter &w, const db::Recordset &row, const Weeks &weeks, double wage, int number)
{
    const auto r = [&row](const char *column) { return row.Field(QLatin1String(column)); };
    // The running number of the contract in the run, counted from 1.
    w.Put("f_aa", QString::number(number));
    w.Put("f_afm", Text(r("MasterTaxNo")), "(Α.Φ.Μ.)");
    const QString amka = Text(r("amka"));
    // The AMKA is kept only when its trimmed text has 11 characters and reads as numeric.
    // Otherwise an empty element is written and listed as missing.
    const bool amkaValid = amka.trimmed().size() == 11 && !RegistryNumericText(r("amka")).isEmpty();
    w.Put("f_amka", amkaValid ? amka : QString(), "(Α.Μ.Κ.Α.)");
    w.Put("f_amika", RegistryInsuranceNumber(r("IKANumber")));
    w.Put("f_eponymo", Text(r("surname")), "ΕΠΩΝΥΜΟ");
    w.Put("f_onoma", Text(r("Name")), "ΟΝΟΜΑ");
    w.Put("f_onoma_patera", Text(r("FathersName")), "ΟΝΟΜΑ ΠΑΤΕΡΑ");
    w.Put("f_onoma_miteras", Text(r("MothersName")), "ΟΝΟΜΑ ΜΗΤΕΡΑΣ");
    w.Put("f_sex", RegistrySexCode(r("Sex")));
    w.Put("f_birthdate", RegistryDateText(r("Dateofbirth")), "ΗΜΕΡΟΜΗΝΙΑ ΓΕΝΝΗΣΗΣ");
    w.Put("f_marital_status", RegistryMaritalCode(r("FamilyStatus")), "ΟΙΚΟΓ. ΚΑΤΑΣΤΑΣΗ");
    w.Put("f_arithmos_teknon", RegistryChildrenText(r("Children")));
    w.Put("f_eidikothta", Text(r("Speciality")));
    // The registry's own hiring date wins; startdate is used only when that date is empty or
    // unreadable.
    const QString ownStart = RegistryDateText(r("StartDateForOAED"));
    w.Put("f_date_proslipsis", ownStart.isEmpty() ? RegistryDateText(r("startdate")) : ownStart);
    w.Put("f_proipiresia", PrevServiceText(r("PrevService")), "ΠΡΟΥΠΗΡΕΣΙΑ");
    const QString announced = Text(r("EmploymentDate"));
    const QString announcedDate = RegistryDateText(r("EmploymentDate"));
    // A blank announcement date is written empty and not checked. A non-blank one that does not
    // read as a date is written empty and listed as missing.
    if (announced.trimmed().isEmpty())
        w.Put("f_date_anaggelias", QString());
    else
        w.Put("f_date_anaggelias", announcedDate,
              announcedDate.isEmpty() ? "ΗΜΕΡΟΜΗΝΙΑ ΑΝΑΓΓΕΛΙΑΣ ΠΡΟΣΛΗΨΗΣ" : nullptr);
    w.Put("f_arithmos_vivliou_anilikou", filetools::CutXmlText(Text(r("IKAChildNumber")), 20));
    w.Put("f_arithmos_adeias_ergasias", filetools::CutXmlText(Text(r("ForeignNumber")), 20));
    // With a timetable file, the hours and rest elements stay empty. f_wres_external is "1" only
    // when there is a file and the contract is not digitally organised.
    const bool file = RegistryTrue(r("HasTimetableFileForOAED"));
    w.Put("f_wres_ergasias",
          file ? QString() : filetools::CutXmlText(weeks.first + u' ' + weeks.second, 200));
    w.Put("f_wres_external", file && !RegistryTrue(r("working_time_digital_organization"))
                                 ? QStringLiteral("1")
                                 : QStringLiteral("0"));
    w.Put("f_wres_dialeimatos", file ? QString() : Text(r("RestHours")));
    w.Put("f_apodoxes", RegistryNumber2(wage));
    w.Put("f_parathrhseis", Text(r("CommentsForOAED")));
    const QString special = Text(r("SpecialCaseForOAED"));
    w.Put("f_special_case", special == QLatin1String("0") ? QString() : special);
    w.Put("f_responsible_position", QString());
    w.Put("f_xaraktirismos", Text(r("CharacterizationForOAED")));
    w.Put("f_week_hours", RegistryNumber1(NumberOf(r("WeekHoursForOAED")).value_or(0)));
    w.Put("f_change_date", RegistryDateText(r("ChangeDateForOAED")));
    // Checked as stored, written in the registry's form.
    const std::optional<double> hourAmount = NumberOf(r("HourAmntForOAED"));
    // The hourly amount counts as missing when it is not a number, is stored as the text "0", or
    // equals zero. The stored text is what is checked, and the written value is its two-decimal
    // form.
    const QString hourText =
        !hourAmount || Text(r("HourAmntForOAED")) == QLatin1String("0") || *hourAmount == 0
            ? QString()
            : Text(r("HourAmntForOAED"));
    const QString hourWritten = hourText.isEmpty() ? QString() : RegistryNumber2(*hourAmount);
    w.Put("f_hour_apodoxes", hourWritten, "ΩΡΟΜΙΣΘΙΟ", &hourText);
    const QString own = Text(r("SpecialityCodeOAED"));
    w.Put("f_step", own.trimmed().isEmpty() ? Text(r("TSpecialityCode")) : own,
          "[ΣΥΜΒΑΣΗ] ΚΩΔΙΚΟΣ ΕΙΔΙΚΟΤΗΤΑΣ");
    w.Put("f_sxeshapasxolisis", RegistryFlag(r("SubRelation")));
    const QString status = RegistryText(r("relationstatus"));
    // A status of "-1" is written empty and so is listed as missing.
    w.Put("f_kathestosapasxolisis", status == QLatin1String("-1") ? QString() : status,
          "[ΣΥΜΒΑΣΗ] - ΚΑΘΕΣΤΩΣ ΑΠΑΣΧΟΛΗΣΗΣ");
}

} // namespace

// The company id goes in as an SQL literal. The ordering puts the relation Id before the timetable
// columns, so each contract's rows stay consecutive even when two employees share a surname and
// name. BuildXML_404 relies on that to find the end of a contract.
QString StaffListSql(std::int64_t companyId)
{
    return QStringLiteral(
               "SELECT TeachersRelations.Id AS RelationKey, TeachersMaster.ID AS MasterKey, "
               "TeachersMaster.TaxNo AS MasterTaxNo, TeachersMaster.*, TeachersRelations.*, "
               "TeachersWorkingHours.*, Companies.ProgramHours "
               "FROM ((TeachersRelations INNER JOIN TeachersMaster "
               "ON TeachersRelations.MasterId = TeachersMaster.ID) "
               "INNER JOIN Companies ON Companies.Id = TeachersRelations.CompanyId) "
               "LEFT JOIN TeachersWorkingHours "
               "ON TeachersWorkingHours.TeacherRelationId = TeachersRelations.Id "
               "WHERE TeachersRelations.CompanyId = ") +
           SqlId(companyId) +
           QStringLiteral(" AND TeachersRelations.EnabledRelation <> 0 "
                          "ORDER BY TeachersMaster.SurName, TeachersMaster.Name, "
                          "TeachersRelations.Id, TeachersWorkingHours.WorkingWeek, "
                          "TeachersWorkingHours.WorkingOrderNo, TeachersWorkingHours.rowid");
}

BuildOutcome BuildXML_404(db::Database &db, const pay::EngineContext &context, const QString &sql,
                          const QVariantList &filters, RegistryDocument &document,
                          CheckResults &checks, const RegistryProgress &progress)
{
    // The record is written at a contract's last row: the walk reads one row ahead.
    RunRows run = ReadRunRows(db, sql, true);
    db::Recordset &rows = run.rows;
    if (rows.Eof())
        return BuildOutcome::NoRows;
    const int total = run.total;
    // Slot 0 is the month, slot 1 the year, and slot 2, when not zero, asks for every current item
    // instead of the base salary.
    const int month = SlotNumber(filters, 0);
    const int year = SlotNumber(filters, 1);
    const bool allItems = SlotNumber(filters, 2) != 0;
    Weeks weeks;
    int number = 0;
    for (int done = 0; !rows.Eof(); ++done) {
        const std::int64_t relationId = rows.Field(QStringLiteral("RelationKey")).toInt();
        AddDay(weeks, rows);
        // The record is written at the contract's last row of the run.
        rows.MoveNext();
        const bool last =
            rows.Eof() || rows.Field(QStringLiteral("RelationKey")).toInt() != relationId;
        rows.MovePrevious();
        if (last) {
            // The contract and employee columns repeat on each of the contract's rows, so its last
            // row serves for the wage.
            const double wage = RegistryStaffListWage(
                db, context, relationId, rows.Field(QStringLiteral("MasterKey")).toInt(),
                rows.Field(QStringLiteral("PayWay")), rows.Field(QStringLiteral("HourAmntForOAED")),
                rows.Field(QStringLiteral("WeekHoursForOAED")), month, year, allItems);
            document.StartRecord(QStringLiteral("Ergazomenos"));
            document.Break(0, 4);
            RecordWriter writer(document, checks, rows);
            // The number counts records, not rows: one per contract.
            Record(writer, rows, weeks, wage, ++number);
            document.EndRecord();
            document.Break(0, 2);
            // Clears the week texts so that the next contract starts blank.
            weeks = {};
        }
        rows.MoveNext();
        // Progress counts rows, not records. A stop returns after the current row's record, if
        // any, has been written, and RunRegistryExport then writes no file.
        if (progress && !progress(done + 1, total))
            return BuildOutcome::Stopped;
    }
    return BuildOutcome::Built;
}

ExportResult CreateXML_404(db::Database &db, const pay::EngineContext &context,
                           const QString &folder, const QString &sql, const QVariantList &filters,
                           const RegistryProgress &progress)
{
    ExportResult result = RunRegistryExport(
        db, context.CurrentCompanyId, folder,
        {QStringLiteral("Ergazomenoi"), QStringLiteral("SK"), QStringLiteral("  "),
         QStringLiteral("-Katastasi_Prosopikou.xml")},
        [&](RegistryDocument &document, CheckResults &checks) {
            return BuildXML_404(db, context, sql, filters, document, checks, progress);
        });
    // Only a written file gets a success text; the other outcomes are returned as
    // RunRegistryExport set them.
    if (result.outcome == ExportOutcome::Written)
        result.successText =
            WrittenText(QStringLiteral("Το Αρχείο Προσωπικού αποθηκεύτηκε στο ") + result.path);
    return result;
}

} // namespace registry
