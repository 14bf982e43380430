/*
 * Describes the teacher record as a table that pairs each stored column name with a widget name, a
 * load rule and, for text columns, a length limit. Alongside it are fixed choice lists for the
 * combo boxes and a builder for a display heading. TeacherFields builds its table on the first
 * call and hands back that same static vector on every later call. Each choice list begins with an
 * empty string, so a blank value has its own first slot ahead of the real choices.
 */
#include "people/teacher_fields.h"

namespace people {

// Returns a reference to a function-local static, so all callers share one vector that lives until
// program exit. C++11 makes its one-time initialization thread-safe.
const std::vector<TeacherField> &TeacherFields()
{
    using R = LoadRule;
    // The widget prefix follows the rule: tb for Text, cmb for Entry, ComboText, Code and
    // EntryOrFirst, mh for Date and Number, and chk for Check. Only Text rows carry a nonzero
    // fourth value; every other rule has 0.
    static const std::vector<TeacherField> kFields = {
        {"RegNo", "tbRegNo", R::Text, 10},
        {"SurName", "tbSurName", R::Text, 40},
        {"Name", "tbName", R::Text, 30},
        {"FathersName", "tbFathersName", R::Text, 30},
        {"MothersSurName", "tbMothersSurName", R::Text, 40},
        {"MothersName", "tbMothersName", R::Text, 30},
        {"HusbandsSurName", "tbHusbandsSurName", R::Text, 40},
        {"HusbandsName", "tbHusbandsName", R::Text, 30},
        {"Sex", "cmbSex", R::Entry, 0},
        {"DateOfBirth", "mhDateOfBirth", R::Date, 0},
        {"PlaceOfBirth", "tbPlaceofBirth", R::Text, 30},
        {"TaxNo", "tbTaxNo", R::Text, 9},
        {"TaxOffice", "tbTaxOffice", R::Text, 30},
        {"IdCardNo", "tbIdCardNo", R::Text, 10},
        {"IdCardDate", "mhIdCardDate", R::Date, 0},
        {"IdCardOffice", "tbIdCardOffice", R::Text, 30},
        {"Address", "tbAddress", R::Text, 30},
        {"Area", "tbArea", R::Text, 20},
        {"ZipCode", "tbZipCode", R::Text, 5},
        {"Phone0", "tbPhone0", R::Text, 12},
        {"Phone1", "tbPhone1", R::Text, 12},
        {"Phone2", "tbPhone2", R::Text, 12},
        {"Email", "tbEmail", R::Text, 50},
        {"Bank", "cmbBank", R::ComboText, 0},
        {"BankCode", "cmbBankCode", R::Code, 0},
        {"BankAccount", "tbBankAccount", R::Text, 30},
        {"iban", "tbIBAN", R::Text, 27},
        {"BankResponsible", "tbBankResponsible", R::Text, 40},
        {"FamilyStatus", "cmbFamilyStatus", R::Entry, 0},
        {"Children", "mhChildren", R::Number, 0},
        {"DaysRight", "mhDaysRight", R::Number, 0},
        {"ChildrenChecked", "chkChildren", R::Check, 0},
        {"Speciality", "cmbSpeciality", R::ComboText, 0},
        {"Education", "cmbEducation", R::ComboText, 0},
        {"TechnicalEducation", "cmbTechnicalEducation", R::ComboText, 0},
        {"AdditionalSkills", "cmbAdditionalSkills", R::ComboText, 0},
        {"BaseStudies", "tbBaseStudies", R::Text, 40},
        {"EducationLevelCode", "tbEducationLevelCode", R::Text, 2},
        {"NationalityCode", "tbNationalityCode", R::Text, 3},
        {"OtherStudies", "tbOtherStudies", R::Text, 40},
        {"Nationality", "tbNationality", R::Text, 40},
        {"Passport", "tbPassport", R::Text, 40},
        {"ForeignNumber", "tbForeignNumber", R::Text, 20},
        {"IKANumber", "tbIKANumber", R::Text, 20},
        {"IKAChildNumber", "tbIKAChildNumber", R::Text, 20},
        {"TEAXNumber", "tbTEAXNumber", R::Text, 20},
        {"TEAXChildNumber", "tbTEAXChildNumber", R::Text, 20},
        {"TEAIGENumber", "tbTEAIGENumber", R::Text, 20},
        {"TEAIGEChildNumber", "tbTEAIGEChildNumber", R::Text, 20},
        {"TeachersCategory", "tbTeachersCategory", R::Text, 15},
        {"TeachersLicense", "tbTeachersLicense", R::Text, 50},
        {"AMKA", "tbAMKA", R::Text, 20},
        {"DateOfDuty", "mhDateOfDuty", R::Date, 0},
        {"FEK", "tbFEK", R::Text, 30},
        {"DateOfStartDuty", "mhDateOfStartDuty", R::Date, 0},
        {"CompanyStartDate", "mhCompanyStartDate", R::Date, 0},
        {"MKlim", "cmbMKlim", R::Entry, 0},
        {"MKlimUnified", "cmbMKlimUnified", R::Entry, 0},
        {"MKlimUnifiedTwo", "cmbMKlimUnifiedTwo", R::Entry, 0},
        {"MKlimCategory", "cmbMKlimCategory", R::Entry, 0},
        {"MKlimDate", "mhMKlimDate", R::Date, 0},
        {"MKlimDateUnified", "mhMKlimDateUnified", R::Date, 0},
        {"MKlimDateUnifiedTwo", "mhMKlimDateUnifiedTwo", R::Date, 0},
        {"CompanyExtraGrade", "cmbCompanyExtraGrade", R::Entry, 0},
        {"CompanyExtraDate", "mhCompanyExtraDate", R::Date, 0},
        {"DutyGrade", "tbDutyGrade", R::Text, 5},
        {"DutyGradeDate", "mhDutyGradeDate", R::Date, 0},
        {"ExtraYearPercent", "tbExtraYearPercent", R::Text, 5},
        {"PECode", "tbPECode", R::Text, 30},
        {"IsNewInsurance", "chkIsNewInsurance", R::Check, 0},
        {"IdCardType", "cmbIdCardType", R::EntryOrFirst, 0},
    };
    return kFields;
}

QString FreeFieldColumn(int row)
{
    // Appends the row number in decimal, so row 3 gives "Free3" and row 0 gives "Free0"; a
    // negative row keeps its minus sign, as in "Free-2".
    return QStringLiteral("Free%1").arg(row);
}

QStringList SexEntries()
{
    // Three entries, with the blank at index 0 and the two choices at indexes 1 and 2.
    return {QString(), QStringLiteral("Άνδρας"), QStringLiteral("Γυναίκα")};
}

QStringList FamilyStatusEntries()
{
    // Five entries: index 0 is blank and indexes 1 to 4 hold the four statuses.
    return {QString(), QStringLiteral("Άγαμος/η"), QStringLiteral("Έγγαμος/η"),
            QStringLiteral("Διαζευγμένος/η"), QStringLiteral("Χήρος/α")};
}

// "ΔAT" holds a Latin A and T, as the stored rows do.
QStringList IdCardTypeEntries()
{
    // Twelve entries: a blank, then eleven of the form code, " - ", description, kept in this
    // order.
    return {QString(),
            QStringLiteral("ΑΔΑ - ΑΔΕΙΑ ΔΙΑΜΟΝΗΣ (ΒΙΝΙΕΤΑ)"),
            QStringLiteral("ΑΔΠΑΕ - ΑΔΕΙΕΣ ΔΙΑΜΟΝΗΣ ΜΕ ΠΡΟΫΠΟΘΕΣΗ ΑΔΕΙΑ ΕΡΓΑΣΙΑΣ"),
            QStringLiteral("ΒΕΕ - ΒΕΒΑΙΩΣΗ ΕΓΓΡΑΦΗΣ ΠΟΛΙΤΩΝ Ε.Ε."),
            QStringLiteral("ΒΚΑΕΑΔ - ΒΕΒΑΙΩΣΗ ΚΑΤΑΘΕΣΗΣ ΑΙΤΗΣΗΣ ΓΙΑ ΑΔΕΙΑ ΔΙΑΜΟΝΗΣ"),
            QStringLiteral("ΔAT - ΔΕΛΤΙΟ ΑΣΤΥΝΟΜΙΚΗΣ ΤΑΥΤΟΤΗΤΑΣ"),
            QStringLiteral("ΔΔΤΧ - ΔΕΛΤΙΟ ΔΙΑΜΟΝΗΣ ΠΟΛΙΤΩΝ ΤΡΙΤΩΝ ΧΩΡΩΝ"),
            QStringLiteral("ΔΕΕ - ΔΕΛΤΙΟ ΜΟΝΙΜΗΣ ΔΙΑΜΟΝΗΣ ΠΟΛΙΤΩΝ Ε.Ε."),
            QStringLiteral("ΔΙΑ - ΔΙΑΒΑΤΗΡΙΟ"),
            QStringLiteral("ΕΒΝΔ - ΕΙΔΙΚΗ ΒΕΒΑΙΩΣΗ ΝΟΜΙΜΗΣ ΔΙΑΜΟΝΗΣ"),
            QStringLiteral("ΕΔΤΟ - ΕΙΔΙΚΟ ΔΕΛΤΙΟ ΤΑΥΤΟΤΗΤΑΣ ΟΜΟΓΕΝΟΥΣ"),
            QStringLiteral("ΤΧΕΕ - ΤΑΥΤΟΤΗΤΑ ΧΩΡΩΝ ΕΥΡΩΠΑΪΚΗΣ ΕΝΩΣΗΣ")};
}

QStringList TechnicalEducationEntries()
{
    // Each non-blank entry starts with its own index number, so index 3 holds the text beginning
    // with "3 ".
    return {QString(),
            QStringLiteral("1 κατώτ. ή Μέση ή ΤΕΕ/Α"),
            QStringLiteral("2 Τεχν. Λύκειο ή ΤΕΕ/Β"),
            QStringLiteral("3 Ανωτέρα ή ΤΕΙ"),
            QStringLiteral("4 Μαθητεία"),
            QStringLiteral("5 ΙΕΚ"),
            QStringLiteral("6 Ατυπη Τεχν. Επαγ. Κατάρτιση")};
}

QStringList AdditionalSkillsEntries()
{
    // As with the technical education list, the leading digit equals the index: index 1 starts
    // with "1" and index 2 with "2".
    return {QString(), QStringLiteral("1 Γνώση Η/Υ"), QStringLiteral("2 Ξένες Γλώσσες")};
}

QStringList MKlimEntries()
{
    // Seeds the list with the blank so the loop's numbers start at index 1.
    QStringList entries{QString()};
    // Counts down, giving 19 entries in all, where index i from 1 to 18 holds 19 - i. For example,
    // index 1 is "18" and index 18 is "1".
    for (int step = 18; step >= 1; --step)
        entries << QString::number(step);
    return entries;
}

QStringList MKlimCategoryEntries()
{
    // Ten entries: a blank followed by nine categories.
    return {QString(),
            QStringLiteral("ΔΕ"),
            QStringLiteral("ΤΕ"),
            QStringLiteral("ΠΕ"),
            QStringLiteral("ΠΕ (5ετούς)"),
            QStringLiteral("ΠΕ (6ετούς)"),
            QStringLiteral("ΟΔΗΓΟΙ"),
            QStringLiteral("ΣΥΝΟΔΟΙ"),
            QStringLiteral("ΥΠ. ΓΡΑΦΕΙΟΥ"),
            QStringLiteral("ΚΑΘΑΡΙΣΤΕΣ")};
}

QStringList CompanyExtraGradeEntries()
{
    // Six entries: a blank, then five single Greek letters.
    return {QString(),           QStringLiteral("Α"), QStringLiteral("Β"),
            QStringLiteral("Γ"), QStringLiteral("Δ"), QStringLiteral("Ε")};
}

QString TeacherHeading(const QString &surName, const QString &name, const QString &fathersName,
                       const QString &regNo)
{
    // A surname made only of whitespace is dropped, but a non-blank one is kept untrimmed.
    QString heading = surName.trimmed().isEmpty() ? QString() : surName;
    // Name and father's name are each tested after trimming but appended as given, each after one
    // space. With an empty surname this leaves the heading starting with a space, so ("", "B", "",
    // "7") gives " B (7)".
    if (!name.trimmed().isEmpty())
        heading += QLatin1Char(' ') + name;
    if (!fathersName.trimmed().isEmpty())
        heading += QLatin1Char(' ') + fathersName;
    // The registration number is always added in parentheses, even when empty, so ("A", "B", "C",
    // "") gives "A B C ()".
    return heading + QStringLiteral(" (") + regNo + QLatin1Char(')');
}

} // namespace people
