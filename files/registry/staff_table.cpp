/*
 * Builds the E4 staff-table export. BuildXML_E4 reads the company row and writes an SKE4 record:
 * branch and codes, head counts from StaffCounts, the responsible person, the safety technician
 * and the doctor, then an empty f_file. EmployeesRecord then adds Ergazomenoi, in which
 * BuildXML_E4Employees writes one ErgazomenoiE4 record per row of the query. Company values are
 * checked through the `own` BuilderChecks and employee values through checks of their own; a
 * failure among the employees is counted against the company's checks. LevelWriter ties each
 * element to its check and its indentation level. CreateXML_E4 wraps this in RunRegistryExport
 * with tab indentation and reports the record count.
 */
#include "files/registry/staff_table.h"

#include "common/texts.h"
#include "files/common/xml_text.h"
#include "files/registry/registry_values.h"
#include "files/registry/registry_wage.h"
#include "organisation/company_fields.h"
#include "platform/locale/regional.h"

#include <QStringList>

namespace registry {

namespace {

QString Text(const db::Value &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Null, or text that does not parse, gives 0, so the elements built from it are never empty.
double NumberOrZero(const db::Value &value)
{
    if (value.isNull())
        return 0.0;
    if (value.type() == db::Value::Type::Integer || value.type() == db::Value::Type::Double)
        return value.toDouble();
    return regional::ParseNumber(value.toString().trimmed()).value_or(0.0);
}

// Writes elements at one level, each followed by the level's line break.
class LevelWriter {
public:
    // A null row is used for the company level, so its failures are listed with empty names.
    LevelWriter(RegistryDocument &document, BuilderChecks &checks, const db::Recordset *row,
                int tabs)
        : document_(document), checks_(checks), row_(row), tabs_(tabs)
    {
        // Every element of the level speaks of the row's employee (none for the company's).
        document_.SetEmployee(row_);
    }

    void Put(const char *name, const QString &text, const char *label = nullptr)
    {
        PutAt(name, text, label, tabs_);
    }

    // The last element of a container: its break stands one level out, before the end tag.
    void PutLast(const char *name, const QString &text, const char *label = nullptr)
    {
        // With level 3, the last break is at 2 tabs, so the end tag of ErgazomenoiE4 lines up with
        // its start tag at 2 tabs.
        PutAt(name, text, label, tabs_ - 1);
    }

    // Checks an empty value, so it always lists the label and counts one failure.
    void Missing(const char *label) { checks_.Check(QString(), row_, QString::fromUtf8(label)); }

private:
    // The check runs before the element is written, and the element is written whatever the
    // check's result.
    void PutAt(const char *name, const QString &text, const char *label, int tabs)
    {
        if (label != nullptr)
            checks_.Check(text, row_, QString::fromUtf8(label));
        document_.Element(QLatin1String(name), text);
        document_.Break(tabs);
    }

    RegistryDocument &document_;
    BuilderChecks &checks_;
    const db::Recordset *row_;
    int tabs_;
};

// Men and women among the people with an enabled, digitally organised contract of the company;
// a person with several such contracts counts once.
std::pair<int, int> StaffCounts(db::Database &db, std::int64_t companyId)
{
    // DISTINCT runs over surname, name, tax number and sex, so one person's several contracts give
    // one row. Both flags must hold the value -1 exactly.
    auto people =
        db.Query(QStringLiteral("SELECT DISTINCT TeachersMaster.Surname, TeachersMaster.Name, "
                                "TeachersMaster.TaxNo, TeachersMaster.Sex "
                                "FROM TeachersRelations INNER JOIN TeachersMaster "
                                "ON TeachersRelations.MasterId = TeachersMaster.ID "
                                "WHERE TeachersRelations.working_time_digital_organization = -1 "
                                "AND TeachersRelations.EnabledRelation = -1 "
                                "AND TeachersRelations.CompanyId = ?"),
                 {db::Value(static_cast<long long>(companyId))});
    int men = 0;
    int women = 0;
    for (; !people.Eof(); people.MoveNext()) {
        // Only a sex text starting with Γ counts as a woman; anything else, null or empty
        // included, counts as a man.
        if (Text(people.Field(QStringLiteral("Sex"))).startsWith(u'Γ'))
            ++women;
        else
            ++men;
    }
    return {men, women};
}

QString HoursText(const QString &field)
{
    // A blank or zero value gives "". A parsable one takes the one-decimal form, and any other
    // text is kept as it is.
    const QString blanked = RegistryNonZeroText(db::Value(field));
    if (blanked.isEmpty())
        return {};
    const std::optional<double> number = regional::ParseNumber(blanked);
    return number ? RegistryNumber1(*number) : blanked;
}

// One label per detail part, in the same order as the element names in PersonDetails.
const char *const kTechnicianLabels[] = {
    "[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ ΕΠΩΝΥΜΟ",
    "[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ ΟΝΟΜΑ",
    "[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ Α.Φ.Μ.",
    "[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ ΕΤΗΣΙΕΣ ΩΡΕΣ",
    "[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ Α.Π.  ΗΜΕΡΟΜΗΝΙΑ ΚΑΤΑΘΕΣΗΣ ΔΙΚ/ΚΩΝ",
    "[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ ΗΜΕΡΟΜΗΝΙΑ ΚΑΤΑΘΕΣΗΣ ΔΙΚ/ΚΩΝ ΙΣΧΥΣ ΕΩΣ",
    "[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ ΩΡΑΡΙΟ ΑΠΑΣΧΟΛΗΣΗΣ",
};

// The seven elements of the safety technician ("texnikos", checked) or the doctor ("iatros").
void PersonDetails(LevelWriter &w, const db::Value &stored, const char *suffix, bool checked,
                   const char *blankLabel)
{
    // A blank stored value writes none of the seven elements and lists the blank label once. This
    // holds for the doctor too, although the doctor's parts are not checked.
    if (Text(stored).trimmed().isEmpty()) {
        w.Missing(blankLabel);
        return;
    }
    // value(i) below gives "" for a part the stored value lacks.
    const QStringList parts = organisation::UnpackDetails(stored, organisation::kPersonDetailParts);
    const char *const names[] = {"f_eponymo_",  "f_onoma_", "f_afm_",   "f_year_hours_",
                                 "f_protocol_", "f_date_",  "f_orario_"};
    for (int i = 0; i < organisation::kPersonDetailParts; ++i) {
        QString text = parts.value(i);
        if (i == 3)
            text = RegistryNonZeroText(db::Value(text));
        else if (i == 5)
            text = RegistryDateText(db::Value(text));
        // The suffix completes the name: "f_eponymo_" with "texnikos" gives "f_eponymo_texnikos".
        const QByteArray name = QByteArray(names[i]) + suffix;
        // The hours are checked before they take the registry's form.
        w.Put(name.constData(), i == 3 ? HoursText(text) : text,
              checked ? kTechnicianLabels[i] : nullptr);
    }
}

void CompanyElements(LevelWriter &w, db::Database &db, std::int64_t companyId,
                     const db::Recordset &company)
{
    const auto c = [&company](const char *column) { return company.Field(QLatin1String(column)); };
    const db::Value branch = c("CompanyBranch");
    // A null branch is written as "0", which passes the check.
    w.Put("f_aa_pararthmatos", branch.isNull() ? QStringLiteral("0") : RegistryText(branch),
          "[ΕΤΑΙΡΙΑ] - ΑΑ ΠΑΡΑΡΤΗΜΑΤΟΣ");
    const QStringList protocol =
        organisation::UnpackDetails(c("ProtocolDetails"), organisation::kProtocolDetailParts);
    // The protocol number and date are written unchecked, each empty when the part is absent.
    w.Put("f_rel_protocol", protocol.value(0));
    w.Put("f_rel_date", protocol.value(1));
    w.Put("f_ypiresia_sepe", RegistryText(c("SEPECode")), "[ΕΤΑΙΡΙΑ] - ΚΩΔΙΚΟΣ ΥΠΗΡΕΣΙΑΣ ΣΕΠΕ");
    w.Put("f_kad_pararthmatos", RegistryText(c("KADCodeTax")), "[ΕΤΑΙΡΙΑ] - Κ.Α.Δ. (για τον ΟΑΕΔ)");
    const char *const community = "[ΕΤΑΙΡΙΑ] - ΚΩΔ. ΚΑΛΛΙΚΡΑΤ. ΔΗΜΟΤ. ΕΝΟΤΗΤΑΣ";
    w.Put("f_kallikratis_pararthmatos", RegistryText(c("KALCommunityCode")), community);
    // f_underage is always "0", and the total is the sum of the two counts.
    const auto [men, women] = StaffCounts(db, companyId);
    w.Put("f_men", QString::number(men));
    w.Put("f_women", QString::number(women));
    w.Put("f_underage", QStringLiteral("0"));
    w.Put("f_total", QString::number(men + women));
    w.Put("f_comments", QString());
    const char *const taxLabel = "[ΕΤΑΙΡΙΑ] - Α.Φ.Μ. ΥΠΕΥΘΥΝΟΥ";
    // Read once and written twice under the same label, so a blank value is listed twice.
    const QString responsibleTaxNo = RegistryNonZeroText(c("ResponsibleTaxNo"));
    w.Put("f_afm_proswpoy", responsibleTaxNo, taxLabel);
    w.Put("f_kallikratis_proswpoy", RegistryText(c("KALCommunityCode")), community);

    // "surname name": double blanks become single in one pass, then the text is cut at blanks.
    const QString responsible =
        Text(c("Responsible")).replace(QStringLiteral("  "), QStringLiteral(" "));
    // Exactly two words are needed. "A  B" becomes "A B", which passes. "A   B" becomes "A  B"
    // after the single pass and splits into three parts, so it is listed as missing; so is a
    // leading blank or a single word, and in those cases neither name element is written.
    const QStringList words = responsible.isEmpty() ? QStringList() : responsible.split(u' ');
    if (words.size() == 2) {
        w.Put("f_eponymo_idiotitas", words[0].trimmed(), "[ΕΤΑΙΡΙΑ] - Επώνυμο ΥΠΕΥΘΥΝΟΥ");
        w.Put("f_onoma_idiotitas", words[1].trimmed(), "[ΕΤΑΙΡΙΑ] - Ονομα ΥΠΕΥΘΥΝΟΥ");
    } else {
        w.Missing("[ΕΤΑΙΡΙΑ] - Ονοματεπώνυμο ΥΠΕΥΘΥΝΟΥ");
    }
    w.Put("f_idiotita_idiotitas", RegistryText(c("ResponsibleProperty")),
          "[ΕΤΑΙΡΙΑ] - ΙΔΙΟΤΗΤΑ ΥΠΕΥΘΥΝΟΥ");
    w.Put("f_dieythinsi_idiotitas", RegistryText(c("ResponsibleAddress")),
          "[ΕΤΑΙΡΙΑ] - ΔΙΕΥΘΥΝΣΗ ΚΑΤΟΙΚΙΑΣ ΥΠΕΥΘΥΝΟΥ");
    w.Put("f_til_idiotitas", RegistryText(c("ResponsiblePhone0")));
    w.Put("f_afm_idiotitas", responsibleTaxNo, taxLabel);
    w.Put("f_doy_idiotitas", RegistryNonZeroText(c("ResponsibleTaxCode")),
          "[ΕΤΑΙΡΙΑ] - ΚΩΔΙΚΟΣ ΔΟΥ ΥΠΕΥΘΥΝΟΥ");
    // The technician's parts are checked against kTechnicianLabels; the doctor's are written
    // without checks.
    PersonDetails(w, c("TechnicianDetails"), "texnikos", true,
                  "[ΕΤΑΙΡΙΑ] - ΣΤΟΙΧΕΙΑ ΤΕΧΝΙΚΟΥ ΑΣΦΑΛΕΙΑΣ");
    PersonDetails(w, c("DoctorDetails"), "iatros", false, "[ΕΤΑΙΡΙΑ] - ΣΤΟΙΧΕΙΑ ΙΑΤΡΟΥ ΕΤΑΙΡΙΑΣ");
}

QString SpecialityCode(const db::Recordset &row)
{
    const QString own = Text(row.Field(QStringLiteral("SpecialityCodeOAED")));
    return own.trimmed().isEmpty() ? Text(row.Field(QStringLiteral("TSpecialityCode"))) : own;
}

void EmployeeElements(LevelWriter &w, db::Database &db, const pay::EngineContext &context,
                      const db::Recordset &row, int number)
{
    const auto r = [&row](const char *column) { return row.Field(QLatin1String(column)); };
    // The contract's columns come first in the listing, so its key is the first "Id".
    const std::int64_t relationId = r("Id").toInt();
    const std::int64_t masterId = r("MasterId").toInt();
    w.Put("f_aa", QString::number(number));
    w.Put("f_afm", RegistryText(r("TaxNo")), "[ΒΑΣ. ΣΤΟΙΧΕΙΑ] - (Α.Φ.Μ.)");
    // The AMKA is written as stored when it reads as numeric; otherwise it is written empty and
    // listed as missing.
    w.Put("f_amka", RegistryNumericText(r("amka")).isEmpty() ? QString() : Text(r("amka")),
          "[ΒΑΣ. ΣΤΟΙΧΕΙΑ] - (Α.Μ.Κ.Α.)");
    w.Put("f_amika", RegistryInsuranceNumber(r("IKANumber")));
    w.Put("f_eponymo", RegistryText(r("surname")), "[ΒΑΣ. ΣΤΟΙΧΕΙΑ] - ΕΠΩΝΥΜΟ");
    w.Put("f_onoma", RegistryText(r("Name")), "[ΒΑΣ. ΣΤΟΙΧΕΙΑ] - ΟΝΟΜΑ");
    w.Put("f_onoma_patera", Text(r("FathersName")), "[ΒΑΣ. ΣΤΟΙΧΕΙΑ] - ΟΝΟΜΑ ΠΑΤΕΡΑ");
    w.Put("f_onoma_miteras", Text(r("MothersName")), "[ΒΑΣ. ΣΤΟΙΧΕΙΑ] - ΟΝΟΜΑ ΜΗΤΕΡΑΣ");
    w.Put("f_sex", RegistrySexCode(r("Sex")));
    w.Put("f_birthdate", RegistryDateText(r("Dateofbirth")),
          "[ΒΑΣ. ΣΤΟΙΧΕΙΑ] - ΗΜΕΡΟΜΗΝΙΑ ΓΕΝΝΗΣΗΣ");
    w.Put("f_marital_status", RegistryMaritalCode(r("FamilyStatus")),
          "[ΒΑΣ. ΣΤΟΙΧΕΙΑ] - ΟΙΚΟΓ. ΚΑΤΑΣΤΑΣΗ");
    w.Put("f_arithmos_teknon", RegistryChildrenText(r("Children")));
    const QString speciality = Text(r("Speciality"));
    w.Put("f_eidikothta", speciality.trimmed().isEmpty() ? QString() : speciality,
          "[ΣΥΜΒΑΣΗ] - ΕΙΔΙΚΟΤΗΤΑ");
    const QString ownStart = RegistryDateText(r("StartDateForOAED"));
    w.Put("f_date_proslipsis", ownStart.isEmpty() ? RegistryDateText(r("startdate")) : ownStart);
    w.Put("f_proipiresia", RegistryPrevServiceText(r("PrevService")), "[ΣΥΜΒΑΣΗ] - ΠΡΟΥΠΗΡΕΣΙΑ");
    w.Put("f_date_anaggelias", RegistryDateText(r("EmploymentDate")),
          "[ΣΥΜΒΑΣΗ] - ΗΜΕΡΟΜΗΝΙΑ ΑΝΑΓΓΕΛΙΑΣ ΠΡΟΣΛΗΨΗΣ");
    w.Put("f_arithmos_vivliou_anilikou", filetools::CutXmlText(Text(r("IKAChildNumber")), 20));
    w.Put("f_arithmos_adeias_ergasias", filetools::CutXmlText(Text(r("ForeignNumber")), 20));
    // The timetable comes from its own query, not from the row.
    w.Put("f_wres_ergasias", StaffTableHoursText(db, relationId, row));
    const bool file = RegistryTrue(r("HasTimetableFileForOAED"));
    const bool digital = RegistryTrue(r("working_time_digital_organization"));
    w.Put("f_wres_external", file && !digital ? QStringLiteral("1") : QStringLiteral("0"));
    // The rest hours are left empty for a timetable file or a digitally organised contract.
    w.Put("f_wres_dialeimatos", file || digital ? QString() : RegistryFieldText(r("RestHours")));
    // The items as they stand, whatever the way of pay.
    w.Put("f_apodoxes", RegistryNumber2(RegistryPayInSum(db, context, relationId, masterId)));
    // Comments are cut to 500 characters.
    w.Put("f_parathrhseis", filetools::CutXmlText(Text(r("CommentsForOAED")), 500));
    const QString special = RegistryText(r("SpecialCaseForOAED"));
    w.Put("f_special_case", special == QLatin1String("0") ? QString() : special);
    w.Put("f_responsible_position", QString());
    w.Put("f_xaraktirismos", RegistryText(r("CharacterizationForOAED")));
    w.Put("f_week_hours", RegistryNumber1(NumberOrZero(r("WeekHoursForOAED"))));
    w.Put("f_change_date", RegistryDateText(r("ChangeDateForOAED")));
    // Unlike the staff list, the hourly amount is not checked: a null or zero amount is written as
    // its two-decimal zero.
    w.Put("f_hour_apodoxes", RegistryNumber2(NumberOrZero(r("HourAmntForOAED"))));
    w.Put("f_step", SpecialityCode(row), "[ΣΥΜΒΑΣΗ] - ΚΩΔΙΚΟΣ ΕΙΔΙΚΟΤΗΤΑΣ");
    w.Put("f_sxeshapasxolisis", RegistryFlag(r("SubRelation")));
    const QString status = RegistryText(r("relationstatus"));
    // The last element of the record, so its break steps one level out.
    w.PutLast("f_kathestosapasxolisis", status == QLatin1String("-1") ? QString() : status,
              "[ΣΥΜΒΑΣΗ] - ΚΑΘΕΣΤΩΣ ΑΠΑΣΧΟΛΗΣΗΣ");
}

} // namespace

QString StaffTableHoursText(db::Database &db, std::int64_t relationId, const db::Recordset &row)
{
    // A timetable file or a digitally organised contract gives no text at all.
    if (RegistryTrue(row.Field(QStringLiteral("HasTimetableFileForOAED"))) ||
        RegistryTrue(row.Field(QStringLiteral("working_time_digital_organization"))))
        return {};
    const db::Value freeText = row.Field(QStringLiteral("TWorkingHours"));
    // TWorkingHours stands in for a blank timetable, or "0" when that column is null.
    const QString fallback = freeText.isNull() ? QStringLiteral("0") : freeText.toString();
    // Week and weekday order, so that a timetable stored out of order reads the same.
    auto days = db.Query(QStringLiteral("SELECT * FROM TeachersWorkingHours "
                                        "WHERE TeacherRelationId = ? "
                                        "ORDER BY WorkingWeek, WorkingOrderNo, rowid"),
                         {db::Value(static_cast<long long>(relationId))});
    QString weeks[2];
    for (; !days.Eof(); days.MoveNext()) {
        const db::Value weekValue = days.Field(QStringLiteral("WorkingWeek"));
        // WorkingWeek 1 fills the first text; any other week, null included, fills the second. No
        // company flag is consulted here.
        QString &week = weeks[!weekValue.isNull() && weekValue.toInt() == 1 ? 0 : 1];
        QString day;
        for (int slot = 0; slot < 5; ++slot) {
            const QString from = Text(days.Field(QStringLiteral("WorkingHoursFrom%1").arg(slot)));
            if (!from.trimmed().isEmpty())
                day += u' ' + from + u'-' +
                       Text(days.Field(QStringLiteral("WorkingHoursTo%1").arg(slot)));
            else
                day += u' ' + Text(days.Field(QStringLiteral("WorkingHoursLiteral%1").arg(slot)));
        }
        // A blank day is skipped, except that it sets a still-blank week to the fallback.
        if (day.trimmed().isEmpty()) {
            if (week.trimmed().isEmpty())
                week = fallback;
            continue;
        }
        const db::Value weekday = days.Field(QStringLiteral("WorkingOrderNo"));
        day = (weekday.isNull() ? QString() : WeekdayName(static_cast<int>(weekday.toInt()), 2)) +
              day;
        // Each day ends with a blank, so days follow one another with a blank between them.
        week += day.trimmed() + u' ';
    }
    QString text = weeks[0];
    // Two blank weeks give the fallback. Identical weeks are written once, and different weeks are
    // joined by a blank. The result is cut to 200 characters.
    if ((weeks[0] + weeks[1]).trimmed().isEmpty())
        text = fallback;
    else if (weeks[0] != weeks[1])
        text = weeks[0] + u' ' + weeks[1];
    return filetools::CutXmlText(text, 200);
}

BuildOutcome BuildXML_E4Employees(db::Database &db, const pay::EngineContext &context,
                                  const QString &sql, RegistryDocument &document,
                                  BuilderChecks &checks, int &count,
                                  const RegistryProgress &progress)
{
    RunRows run = ReadRunRows(db, sql);
    db::Recordset &rows = run.rows;
    if (rows.Eof())
        return BuildOutcome::NoRows;
    const int total = run.total;
    // The count is reset only once rows are found. On NoRows, the caller's value stays as it was.
    count = 0;
    for (; !rows.Eof(); rows.MoveNext()) {
        ++count;
        document.StartRecord(QStringLiteral("ErgazomenoiE4"));
        // The elements sit at 3 tabs, and the record's end tag returns to 2 through PutLast.
        document.Break(3);
        LevelWriter writer(document, checks, &rows, 3);
        EmployeeElements(writer, db, context, rows, count);
        document.EndRecord();
        document.Break(2);
        // Progress is told once per record. A stop leaves the record just written in place, and no
        // file is written for the run.
        if (progress && !progress(count, total))
            return BuildOutcome::Stopped;
    }
    return BuildOutcome::Built;
}

BuildOutcome BuildXML_E4(db::Database &db, const pay::EngineContext &context, const QString &sql,
                         RegistryDocument &document, CheckResults &checks, int &count,
                         const RegistryProgress &progress)
{
    const std::int64_t companyId = context.CurrentCompanyId;
    db::Recordset company = db.Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"),
                                     {db::Value(static_cast<long long>(companyId))});
    // Without a company row, nothing has been written yet, and the run ends as NoRows.
    if (company.Eof())
        return BuildOutcome::NoRows;
    // Counts the company-level failures. EmployeesRecord also counts an employee failure here, so
    // this one object decides whether the whole build passed.
    BuilderChecks own(checks);
    document.StartRecord(QStringLiteral("SKE4"));
    document.Break(2);
    LevelWriter writer(document, own, nullptr, 2);
    CompanyElements(writer, db, companyId, company);
    // Written directly, with no check and no employee: f_file always stays empty.
    document.Element(QStringLiteral("f_file"), QString());
    document.Break(0, 4);
    // Ergazomenoi opens at 2 tabs, and 1 tab goes between the two closing tags.
    return EmployeesRecord(document, checks, own, 2, 1, [&](BuilderChecks &employeeChecks) {
        return BuildXML_E4Employees(db, context, sql, document, employeeChecks, count, progress);
    });
}

ExportResult CreateXML_E4(db::Database &db, const pay::EngineContext &context,
                          const QString &folder, const QString &sql,
                          const RegistryProgress &progress)
{
    int count = 0;
    ExportResult result = RunRegistryExport(db, context.CurrentCompanyId, folder,
                                            {QStringLiteral("SKsE4"), QStringLiteral("E4"),
                                             QStringLiteral("\t"), QStringLiteral("-E4.xml")},
                                            [&](RegistryDocument &document, CheckResults &checks) {
                                                return BuildXML_E4(db, context, sql, document,
                                                                   checks, count, progress);
                                            });
    // The count is stored whatever the outcome, so a stopped run reports how many records were
    // built before the stop.
    result.recordCount = count;
    if (result.outcome == ExportOutcome::Written)
        result.successText =
            WrittenCountText(QStringLiteral("Το Αρχείο [Μεταβολών] αποθηκεύτηκε στο "), result.path,
                             count, QStringLiteral(" εγγραφές"));
    return result;
}

} // namespace registry
