/*
 * Builds the XML announcement records of the registry export, one per row of a caller's query.
 * Each record is a fixed sequence of elements: Head's employee and company data, then either
 * Hire's hiring data (report "E3") or Departure's leaving data, then Tail. RecordWriter writes
 * each element into the RegistryDocument. Labelled elements are also checked against the row's
 * employee, and the results go to CheckResults. BuildXML_200 drives the loop and reports progress.
 * CreateXML_200 runs it inside RunRegistryExport under the file name from AnnouncementForm.
 */
#include "files/registry/announcements.h"

#include "files/common/xml_text.h"
#include "files/registry/registry_timetable.h"
#include "files/registry/registry_values.h"
#include "files/registry/registry_wage.h"
#include "platform/locale/regional.h"

namespace registry {

namespace {

// Oaed sends the check to CheckXMLValueOAED; any other value goes to CheckXMLValue.
enum class Check { None, Plain, Oaed };

// Writes the elements of one announcement, each on its own line four blanks in, and checks the
// required ones against the row's employee.
class RecordWriter {
public:
    // Holds references only, so the document, the checks and the row must outlive the writer.
    // BuildXML_200 makes a new writer for each row.
    RecordWriter(RegistryDocument &document, CheckResults &checks, const db::Recordset &row)
        : document_(document), checks_(checks), row_(row)
    {
        // Every element of the record speaks of the row's employee.
        document_.SetEmployee(&row_);
    }

    // `checked` is what the check sees when it differs from what is written.
    void Put(const char *name, const QString &text, const char *fieldText = nullptr,
             Check check = Check::Plain, const QString *checked = nullptr)
    {
        // Only elements given a label are checked. Elements without one are written as they are.
        if (fieldText != nullptr) {
            // For example, a start time is written through RegistryTimeText, while the check sees
            // the text as stored.
            const QString value = checked ? *checked : text;
            const QString label = QString::fromUtf8(fieldText);
            if (check == Check::Oaed)
                CheckXMLValueOAED(value, checks_, row_, label);
            else
                CheckXMLValue(value, checks_, &row_, label);
        }
        document_.Element(QLatin1String(name), text);
        document_.Indent(2);
    }

    // Writes an empty element and checks nothing.
    void Empty(const char *name) { Put(name, QString()); }

    // Reports an empty value for the label without writing any element.
    void Missing(const char *fieldText)
    {
        CheckXMLValue(QString(), checks_, &row_, QString::fromUtf8(fieldText));
    }

private:
    RegistryDocument &document_;
    CheckResults &checks_;
    const db::Recordset &row_;
};

using values::Text;

// The first column's date when it holds one, else the second's.
QString DateOrElse(const db::Value &first, const db::Value &second)
{
    // For example, if the first column yields no date text, the second column's date is used. If
    // both yield none, the result is empty.
    const QString text = RegistryDateText(first);
    return text.isEmpty() ? RegistryDateText(second) : text;
}

QString SpecialityText(const db::Recordset &row)
{
    const QString own = Text(row.Field(QStringLiteral("SpecialityCodeOAED")));
    // A code that is only blanks counts as missing, so the contract's TSpecialityCode is used
    // instead.
    return own.trimmed().isEmpty() ? Text(row.Field(QStringLiteral("TSpecialityCode"))) : own;
}

QString StatusText(const db::Recordset &row)
{
    const QString status = RegistryText(row.Field(QStringLiteral("RelationStatus")));
    // "-1" is written as an empty status, and so checked as missing.
    return status == QLatin1String("-1") ? QString() : status;
}

// The hourly amount as stored; "" when it is not a number or is 0.
QString HourAmountText(const db::Value &value)
{
    if (value.isNull())
        return {};
    std::optional<double> number;
    // Numeric columns convert directly. Text is parsed with the regional number rules.
    if (value.type() == db::Value::Type::Integer || value.type() == db::Value::Type::Double)
        number = value.toDouble();
    else
        number = regional::ParseNumber(value.toString());
    // Text that cannot be parsed and a value of 0 both give an empty element.
    if (!number || *number == 0)
        return {};
    return RegistryNumber2(*number);
}

using values::NumberOrZero;

// The order of these calls is the order of the elements in the record. `r` reads the employee row
// and `c` reads the company row.
void Head(RecordWriter &w, const db::Recordset &row, const db::Recordset &company)
{
    const auto r = [&row](const char *column) { return row.Field(QLatin1String(column)); };
    const auto c = [&company](const char *column) { return company.Field(QLatin1String(column)); };
    w.Put("f_aa_pararthmatos", RegistryBranchText(r("TBranch")), "[ΣΥΜΒΑΣΗ] - ΑΑ ΠΑΡΑΡΤΗΜΑΤΟΣ");
    w.Empty("f_rel_protocol");
    w.Empty("f_rel_date");
    w.Put("f_ypiresia_sepe", RegistryText(c("SEPECode")), "[ΕΤΑΙΡΙΑ] - ΚΩΔΙΚΟΣ ΥΠΗΡΕΣΙΑΣ ΣΕΠΕ");
    w.Put("f_ypiresia_oaed", RegistryText(c("OAEDCode")), "[ΕΤΑΙΡΙΑ] - ΚΩΔΙΚΟΣ ΥΠΗΡΕΣΙΑΣ ΟΑΕΔ");
    w.Empty("f_ergodotikh_organwsh");
    w.Put("f_kad_kyria", RegistryText(c("KADCodeTax")), "[ΕΤΑΙΡΙΑ] - Κ.Α.Δ. (για τον ΟΑΕΔ)");
    for (const char *name : {"f_kad_deyt_1", "f_kad_deyt_2", "f_kad_deyt_3", "f_kad_deyt_4"})
        w.Empty(name);
    // Comes from the same KADCodeTax column as f_kad_kyria, with the same label.
    w.Put("f_kad_pararthmatos", RegistryText(c("KADCodeTax")), "[ΕΤΑΙΡΙΑ] - Κ.Α.Δ. (για τον ΟΑΕΔ)");
    w.Put("f_kallikratis_pararthmatos", RegistryText(c("KALCommunityCode")),
          "[ΕΤΑΙΡΙΑ] - ΚΩΔ. ΚΑΛΛΙΚΡΑΤ. ΔΗΜΟΤ. ΕΝΟΤΗΤΑΣ");
    w.Put("f_eponymo", RegistryText(r("SurName")), "ΕΠΩΝΥΜΟ");
    w.Put("f_onoma", RegistryText(r("Name")), "ΟΝΟΜΑ");
    w.Empty("f_eponymo_patros");
    w.Put("f_onoma_patros", RegistryText(r("FathersName")), "ΟΝΟΜΑ ΠΑΤΕΡΑ");
    w.Put("f_eponymo_mitros", RegistryText(r("MothersSurName")));
    w.Put("f_onoma_mitros", RegistryText(r("MothersName")), "ΟΝΟΜΑ ΜΗΤΕΡΑΣ");
    w.Put("f_topos_gennhshs", RegistryText(r("PlaceOfBirth")));
    w.Put("f_birthdate", RegistryDateText(r("DateOfBirth")), "ΗΜΕΡΟΜΗΝΙΑ ΓΕΝΝΗΣΗΣ");
    w.Put("f_sex", RegistrySexCode(r("Sex")));
    w.Put("f_yphkoothta", RegistryText(r("NationalityCode")), "ΚΩΔΙΚΟΣ ΥΠΗΚΟΟΤΗΤΑΣ");
    w.Put("f_typos_taytothtas", RegistryIdTypeCode(r("IdCardType")), "ΤΥΠΟΣ ΤΑΥΤΟΤΗΤΑΣ");
    w.Put("f_ar_taytothtas", RegistryText(r("IdCardNo")), "ΑΡΙΘΜΟΣ ΤΑΥΤΟΤΗΤΑΣ");
    w.Put("f_ekdousa_arxh", RegistryText(r("IdCardOffice")));
    w.Put("f_date_ekdosis", RegistryDateText(r("IdCardDate")));
    for (const char *name :
         {"f_date_ekdosis_lixi", "f_res_permit_inst", "f_res_permit_inst_type",
          "f_res_permit_inst_ar", "f_res_permit_inst_lixi", "f_res_permit_ap",
          "f_res_permit_ap_type", "f_res_permit_ap_ar", "f_res_permit_ap_lixi", "f_res_permit_visa",
          "f_res_permit_visa_ar", "f_res_permit_visa_from", "f_res_permit_visa_to"})
        w.Empty(name);
    w.Put("f_marital_status", RegistryMaritalCode(r("FamilyStatus")), "ΟΙΚΟΓ. ΚΑΤΑΣΤΑΣΗ");
    w.Put("f_arithmos_teknon", RegistryChildrenText(r("Children")));
    w.Put("f_afm", RegistryText(r("TaxNo")), "(Α.Φ.Μ.)");
    w.Empty("f_doy");
    w.Put("f_amika", RegistryInsuranceNumber(r("IKANumber")));
    w.Put("f_amka", RegistryNumericText(r("AMKA")), "(Α.Μ.Κ.Α.)");
    w.Empty("f_code_anergias");
    w.Put("f_ar_vivliou_anilikou", RegistryChildBookText(r("IKAChildNumber")));
    w.Put("f_dieythinsi", RegistryText(r("Address")));
    w.Empty("f_kallikratis");
    w.Put("f_tk", RegistryText(r("ZipCode")));
    w.Put("f_til", RegistryText(r("Phone0")));
    w.Empty("f_fax");
    w.Put("f_email", RegistryText(r("Email")));
    w.Put("f_epipedo_morfosis", RegistryText(r("EducationLevelCode")), "ΕΠΙΠΕΔΟ ΜΟΡΦΩΣΗΣ");
    for (const char *name :
         {"f_professional_education", "f_expertise_field", "f_subject_area", "f_subject_group",
          "f_education_agency", "f_education_date_from", "f_education_date_to", "f_duration",
          "f_education_year", "f_fl1", "f_fl2", "f_fl3", "f_fl4", "f_pc", "f_pc_other"})
        w.Empty(name);
}

// Writes the hiring elements. relationId and masterId feed the timetable and the monthly wage
// lookups.
void Hire(RecordWriter &w, db::Database &db, const pay::EngineContext &context,
          const db::Recordset &row, const db::Recordset &company, std::int64_t relationId,
          std::int64_t masterId)
{
    const auto r = [&row](const char *column) { return row.Field(QLatin1String(column)); };
    const auto c = [&company](const char *column) { return company.Field(QLatin1String(column)); };
    // The OAED start date when it gives date text, otherwise the contract's start date.
    w.Put("f_proslipsidate", DateOrElse(r("StartDateForOAED"), r("StartDate")));
    const QString start = Text(r("StartTime"));
    const QString leave = Text(r("Apoxwrisitime"));
    w.Put("f_proslipsitime", RegistryTimeText(start), "[ΣΥΜΒΑΣΗ] - ΩΡΑ ΕΝΑΡΞΗΣ ΕΡΓΑΣΙΑΣ",
          Check::Plain, &start);
    w.Put("f_apoxwrisitime", RegistryTimeText(leave), "[ΣΥΜΒΑΣΗ] - ΩΡΑ ΑΠΟΧΩΡΗΣΗΣ ΑΠΟ ΤΗΝ ΕΡΓΑΣΙΑ",
          Check::Plain, &leave);
    const db::Value digital = r("Working_time_digital_organization");
    w.Put("f_orario", RegistryTimetableText(db, relationId, digital, r("TWorkingHours")));
    // "1" only when a timetable file is flagged and digital organisation of working time is not.
    w.Put("f_wresexternal", RegistryTrue(r("HasTimetableFileForOAED")) && !RegistryTrue(digital)
                                ? QStringLiteral("1")
                                : QStringLiteral("0"));
    // Missing or empty hours count as 0 and are written in RegistryNumber1's form.
    w.Put("f_week_hours", RegistryNumber1(NumberOrZero(r("WeekHoursForOAED"))));
    w.Put("f_orariodialeima", RegistryFieldText(r("RestHours")));
    w.Put("f_eidikothta", SpecialityText(row), "[ΣΥΜΒΑΣΗ] ΚΩΔΙΚΟΣ ΕΙΔΙΚΟΤΗΤΑΣ");
    w.Put("f_proipiresia", RegistryPrevServiceText(r("PrevService")), "ΠΡΟΥΠΗΡΕΣΙΑ", Check::Oaed);
    w.Put("f_apodoxes",
          RegistryNumber2(RegistryMonthlyWage(db, context, relationId, masterId, r("PayWay"),
                                              r("HourAmntForOAED"), r("WeekHoursForOAED"))));
    w.Put("f_hour_apodoxes", HourAmountText(r("HourAmntForOAED")), "[ΣΥΜΒΑΣΗ] ΩΡΟΜΙΣΘΙΟ",
          Check::Oaed);
    w.Put("f_protiergasia", RegistryFlag(r("IsFirstTimeInsurance")));
    const bool fixedTerm = RegistryTrue(r("SubRelation"));
    w.Put("f_sxeshapasxolisis", RegistryFlag(r("SubRelation")));
    // The fixed-term dates are written only when SubRelation is true. Otherwise both elements are
    // empty.
    w.Put("f_orismenou_apo", fixedTerm ? RegistryDateText(r("StartDate")) : QString());
    w.Put("f_orismenou_ews", fixedTerm ? RegistryDateText(r("EndDate")) : QString());

    w.Put("f_kathestosapasxolisis", StatusText(row), "[ΣΥΜΒΑΣΗ] - ΚΑΘΕΣΤΩΣ ΑΠΑΣΧΟΛΗΣΗΣ");
    w.Put("f_xaraktirismos", RegistryText(r("CharacterizationForOAED")),
          "[ΣΥΜΒΑΣΗ] - ΧΑΡΑΚΤΗΡΙΣΜΟΣ ΕΡΓΑΖΟΜΕΝΟΥ");
    const QString special = RegistryText(r("SpecialCaseForOAED"));
    // A stored "0" is written as an empty element.
    w.Put("f_special_case", special == QLatin1String("0") ? QString() : special);
    for (const char *name :
         {"f_apoalliperioxi", "f_nationalityalli", "f_kallikratisalli", "f_responsible_position"})
        w.Empty(name);
    w.Put("f_working_time_digital_organization", RegistryFlag(digital));
    const double fullHours = NumberOrZero(r("Full_employment_hours"));
    // Worked case: 0 or missing hours give an empty element, and the check sees an empty value. 40
    // hours are written through RegistryNumber1, and the check sees PlainNumberText(40).
    const QString fullText = fullHours == 0 ? QString() : regional::PlainNumberText(fullHours);
    w.Put("f_full_employment_hours", fullText.isEmpty() ? QString() : RegistryNumber1(fullHours),
          "[ΣΥΜΒΑΣΗ] - ΣΥΜΒΑΤΙΚΕΣ ΕΒΔΟΜΑΔΙΑΙΕΣ ΩΡΕΣ ΠΛΗΡΟΥΣ ΑΠΑΣΧΟΛΗΣΗΣ", Check::Plain, &fullText);
    const double weekDays = NumberOrZero(r("Week_days"));
    // 0 or missing days are written as "5".
    w.Put("f_week_days", weekDays == 0 ? QStringLiteral("5") : regional::PlainNumberText(weekDays));
    w.Put("f_euelikto_wrario_minutes", RegistryText(r("Euelikto_wrario_minutes")));
    w.Put("f_working_card", RegistryFlag(r("Working_card")));
    w.Put("f_dialeimma_minutes", RegistryText(r("Dialeimma_minutes")));
    w.Put("f_dialeimma_entos_wrariou", RegistryFlag(r("Dialeimma_entos_wrariou")));
    w.Put("f_topothetisiepistoli", RegistryFlag(r("HasOaedReference")));
    w.Put("f_topothetisioaed", RegistryFlag(r("IsByOaed")));
    // The program code is checked only when IsByOaed is true. Otherwise the element is empty and
    // unchecked.
    if (RegistryTrue(r("IsByOaed")))
        w.Put("f_programaoaed", RegistryText(r("OaedProgramCode")),
              "[ΣΥΜΒΑΣΗ] - ΠΡΟΓΡΑΜΜΑ ΑΠΑΣΧΟΛΗΣΗΣ ΟΑΕΔ");
    else
        w.Empty("f_programaoaed");
    for (const char *name :
         {"f_replaceprograma", "f_replaceprograma_afm", "f_replaceprograma_amka"})
        w.Empty(name);
    w.Put("f_epidomaoaed", RegistryFlag(r("HasOaedEpidoma")));
    // The same rule as the program code: checked only with the allowance flag set.
    if (RegistryTrue(r("HasOaedEpidoma")))
        w.Put("f_epidoma_ypiresia_oaed", RegistryText(r("EpidomaOaedCode")),
              "[ΣΥΜΒΑΣΗ] - ΚΩΔΙΚΟΣ ΥΠΗΡΕΣΙΑΣ ΟΑΕΔ ΠΟΥ ΛΑΜΒΑΝΕΙ ΕΠΙΔΟΜΑ");
    else
        w.Empty("f_epidoma_ypiresia_oaed");
    for (const char *name : {"f_sk_protocol", "f_sk_date", "f_comments"})
        w.Empty(name);

    // The responsible person is "surname name", cut at every single blank.
    const QStringList parts = Text(c("Responsible")).split(u' ');
    // For example, "A B" gives two parts. "A B C", a doubled blank or a null value fails the test.
    // Neither name element is then written, and the label is reported with an empty value.
    if (!c("Responsible").isNull() && parts.size() == 2) {
        w.Put("f_eponymo_idiotitas", parts[0], "[ΕΤΑΙΡΙΑ] - Ονοματεπώνυμο ΥΠΕΥΘΥΝΟΥ");
        w.Put("f_onoma_idiotitas", parts[1], "[ΕΤΑΙΡΙΑ] - Ονοματεπώνυμο ΥΠΕΥΘΥΝΟΥ");
    } else {
        w.Missing("[ΕΤΑΙΡΙΑ] - Ονοματεπώνυμο ΥΠΕΥΘΥΝΟΥ");
    }
    w.Put("f_idiotita_idiotitas", RegistryText(c("ResponsibleProperty")),
          "[ΕΤΑΙΡΙΑ] - ΙΔΙΟΤΗΤΑ ΥΠΕΥΘΥΝΟΥ");
    w.Put("f_dieythinsi_idiotitas", RegistryText(c("ResponsibleAddress")),
          "[ΕΤΑΙΡΙΑ] - ΔΙΕΥΘΥΝΣΗ ΚΑΤΟΙΚΙΑΣ ΥΠΕΥΘΥΝΟΥ");
    w.Put("f_afm_idiotitas", RegistryNonZeroText(c("ResponsibleTaxNo")),
          "[ΕΤΑΙΡΙΑ] - Α.Φ.Μ. ΥΠΕΥΘΥΝΟΥ");
}

// Writes the leaving elements. The company row is not used here.
void Departure(RecordWriter &w, db::Database &db, const pay::EngineContext &context,
               const db::Recordset &row, std::int64_t relationId, std::int64_t masterId)
{
    const auto r = [&row](const char *column) { return row.Field(QLatin1String(column)); };
    w.Put("f_xaraktirismos", RegistryText(r("CharacterizationForOAED")),
          "[ΣΥΜΒΑΣΗ] - ΧΑΡΑΚΤΗΡΙΣΜΟΣ ΕΡΓΑΖΟΜΕΝΟΥ");
    // "1" for a fixed-term relation, "2" otherwise, unlike Hire's RegistryFlag.
    w.Put("f_sxeshapasxolisis",
          RegistryTrue(r("SubRelation")) ? QStringLiteral("1") : QStringLiteral("2"));
    w.Put("f_kathestosapasxolisis", StatusText(row), "[ΣΥΜΒΑΣΗ] - ΚΑΘΕΣΤΩΣ ΑΠΑΣΧΟΛΗΣΗΣ");
    w.Put("f_oros", RegistryFlag(r("HasTermsForRelation")));
    w.Put("f_eidikothta", SpecialityText(row), "[ΣΥΜΒΑΣΗ] ΚΩΔΙΚΟΣ ΕΙΔΙΚΟΤΗΤΑΣ");
    // The departure states what the contract's items come to, whatever its payment way.
    w.Put("f_apodoxes", RegistryNumber2(RegistryPayInSum(db, context, relationId, masterId)));
    w.Put("f_proslipsidate", DateOrElse(r("StartDateForOAED"), r("StartDate")));
    // The real end date when it gives date text, else the contract's end date. f_apolysisdate
    // below always uses EndDate.
    w.Put("f_lixisymbashdate", DateOrElse(r("RealEndDate"), r("EndDate")));
    w.Put("f_apolysisdate", RegistryDateText(r("EndDate")), "[ΣΥΜΒΑΣΗ] - ΗΜ/ΝΙΑ ΛΗΞΗΣ ΣΥΜΒΑΣΗΣ");
    // Comments are cut to 100 by CutXmlText, then trimmed.
    w.Put("f_comments", filetools::CutXmlText(Text(r("CommentsForOAED")), 100).trimmed());
    w.Put("f_logosperatosis", RegistryText(r("RelationEndReason")), "[ΣΥΜΒΑΣΗ] - ΛΟΓΟΣ ΠΕΡΑΤΩΣΗΣ");
    w.Empty("f_logosperatosiscomments");
}

// Closes every record with the responsible person's tax number and three empty file elements.
void Tail(RecordWriter &w, const db::Recordset &company)
{
    w.Put("f_afm_proswpoy", RegistryNonZeroText(company.Field(QStringLiteral("ResponsibleTaxNo"))),
          "[ΕΤΑΙΡΙΑ] - Α.Φ.Μ. ΥΠΕΥΘΥΝΟΥ");
    for (const char *name : {"f_file", "f_foreign_file", "f_young_file"})
        w.Empty(name);
}

} // namespace

// Returns NoRows, Stopped or Built. It throws when the company row is absent.
BuildOutcome BuildXML_200(db::Database &db, const pay::EngineContext &context,
                          std::int64_t companyId, const QString &sql, const QString &report,
                          RegistryDocument &document, CheckResults &checks,
                          const RegistryProgress &progress)
{
    RunRows run = ReadRunRows(db, sql);
    db::Recordset &rows = run.rows;
    // An empty query returns before the company is read, so a missing company is only reported
    // when there are rows.
    if (rows.Eof())
        return BuildOutcome::NoRows;
    db::Recordset company = db.Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"),
                                     {db::Value(static_cast<long long>(companyId))});
    if (company.Eof())
        throw db::Error(db::Error::Kind::NotFound, 0,
                        QStringLiteral("Δεν βρέθηκαν τα στοιχεία της εταιρίας."));
    // For example, report "e3" gives the record name "AnaggeliaE3".
    const QString recordName = QStringLiteral("Anaggelia") + report.toUpper();
    // The comparison is exact. Any other report text writes departure elements.
    const bool hire = report == QLatin1String("E3");
    const int total = run.total;
    // `done` counts the records finished so far, for the progress callback.
    for (int done = 0; !rows.Eof(); rows.MoveNext()) {
        const std::int64_t relationId = rows.Field(QStringLiteral("Id")).toInt();
        const std::int64_t masterId = rows.Field(QStringLiteral("MasterId")).toInt();
        document.StartRecord(recordName);
        // The record's first element goes on its own line at record depth. Indent(1) below returns
        // to the outer depth for the next record.
        document.Indent(2);
        RecordWriter writer(document, checks, rows);
        Head(writer, rows, company);
        if (hire)
            Hire(writer, db, context, rows, company, relationId, masterId);
        else
            Departure(writer, db, context, rows, relationId, masterId);
        Tail(writer, company);
        document.EndRecord();
        document.Indent(1);
        // Progress is asked after EndRecord, so stopping leaves only complete records. For
        // example, with 5 rows, a false from progress(2, 5) leaves 2 records and returns Stopped.
        if (progress && !progress(++done, total))
            return BuildOutcome::Stopped;
    }
    return BuildOutcome::Built;
}

// For example, "e3" gives "AnaggeliesE3", "E3", two blanks and "-AnaggeliesE3.xml", passed to
// RunRegistryExport in that order.
RegistryExport AnnouncementForm(const QString &report)
{
    const QString code = report.toUpper();
    return {QStringLiteral("Anaggelies") + code, code, QStringLiteral("  "),
            QStringLiteral("-Anaggelies") + code + QStringLiteral(".xml")};
}

// The lambda captures by reference, so it must run within this call. The current company is used
// both for the export and for the record data.
ExportResult CreateXML_200(db::Database &db, const pay::EngineContext &context,
                           const QString &folder, const QString &sql, const QString &report,
                           const RegistryProgress &progress)
{
    ExportResult result =
        RunRegistryExport(db, context.CurrentCompanyId, folder, AnnouncementForm(report),
                          [&](RegistryDocument &document, CheckResults &checks) {
                              return BuildXML_200(db, context, context.CurrentCompanyId, sql,
                                                  report, document, checks, progress);
                          });
    // The success text is set only when the file was written. Other outcomes return as
    // RunRegistryExport gave them.
    if (result.outcome == ExportOutcome::Written)
        result.successText = WrittenText(AnnouncementWrittenLine(result.path));
    return result;
}

QString AnnouncementWrittenLine(const QString &path)
{
    // The success line is this fixed prefix followed by the saved path.
    return QStringLiteral("Το Αρχείο Προσωπικού αποθηκεύτηκε στο ") + path;
}

} // namespace registry
