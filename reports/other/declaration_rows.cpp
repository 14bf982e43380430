/*
 * Turns one stored pay row into the 29 fields of a social-insurance declaration row, and adds it
 * into the month sums of the declaration's first page. The caller runs DeclarationSelectFrom with
 * its own WHERE plus DeclarationOrderBy, keeps only rows that pass IsDeclaredPay, and then calls
 * BuildApdRows (paper declaration or certificate) or BuildCoveringRow (covering form, once per
 * line). Both of these go through BuildRow, and AddPayToMonthTotals adds the same pay into a slot
 * of DeclarationMonthSums. Every field is read by the column aliases of DeclarationSelectFrom.
 * DeclarationTotals is overwritten by each row built, while DeclarationMonthSums accumulates
 * across calls.
 */
#include "reports/other/declaration_rows.h"

#include "common/money.h"
#include "common/texts.h"
#include "common/values.h"
#include "pay/engine/coverage_package.h"
#include "pay/engine/employment_subsidy.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/stored_pay_readers.h"
#include "reports/other/document_lines.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace reports {

using namespace pay::terms;

namespace {

// Linear search of a short list of term ids; an empty list yields false.
bool TermIn(int term, std::initializer_list<int> terms)
{
    for (const int t : terms)
        if (t == term)
            return true;
    return false;
}

// A column as stored, "" for no value.
QString Stored(const db::Recordset &pay, const char *name)
{
    return FieldText(pay.Field(QLatin1String(name)));
}

// Thin wrapper so every date column of the row goes through the same DateText formatting.
QString DateOrEmpty(const db::Value &value)
{
    return DateText(value);
}

// False when the value is null or not a date. For example, a start date of 15/03/2024 with month 3
// and year 2024 gives true, and the same date with month 4 gives false.
bool SameMonth(const db::Value &value, int month, int year)
{
    const std::optional<QDate> date = DateValue(value);
    return date && date->month() == month && date->year() == year;
}

// Another pay of the person in the same term and year, on a contract of another subsidy
// category: such a period is not one contract's, so no dates are declared.
bool OtherCategoryPayExists(db::Database &database, const db::Recordset &pay, bool sameCompany)
{
    // A null category becomes 0 through value_or(0), which matches the COALESCE in the count
    // below, so uncategorised contracts all compare as category 0.
    const db::Value category = database.Scalar(
        QStringLiteral("SELECT TeachersRelations.SupportOAEDCategory FROM TeachersPay INNER JOIN "
                       "TeachersRelations ON TeachersRelations.Id = "
                       "TeachersPay.PayTeacherRelationId WHERE TeachersPay.PayId = ?"),
        {pay.Field(QStringLiteral("PayId"))});
    // Counts the person's other pays of the same term and year that have no PaySchools_ID and fall
    // under a different category. When sameCompany is 1 the subquery also limits them to the
    // company of this pay's contract; with 0, the "? = 0 OR" clause switches that filter off, so
    // one statement serves both cases.
    return database
               .Scalar(QStringLiteral(
                           "SELECT COUNT(*) FROM TeachersPay INNER JOIN TeachersRelations ON "
                           "TeachersRelations.Id = TeachersPay.PayTeacherRelationId WHERE "
                           "TeachersPay.PayMasterId = ? AND TeachersPay.PayTermId = ? AND "
                           "TeachersPay.PayYear = ? AND TeachersPay.PayId <> ? AND "
                           "COALESCE(TeachersPay.PaySchools_ID, 0) = 0 AND "
                           "COALESCE(TeachersRelations.SupportOAEDCategory, 0) <> ? AND "
                           "(? = 0 OR TeachersRelations.CompanyId = (SELECT r.CompanyId FROM "
                           "TeachersPay AS p INNER JOIN TeachersRelations AS r ON r.Id = "
                           "p.PayTeacherRelationId WHERE p.PayId = ?))"),
                       {pay.Field(QStringLiteral("PayMasterId")),
                        pay.Field(QStringLiteral("PayTermId")),
                        pay.Field(QStringLiteral("PayYear")), pay.Field(QStringLiteral("PayId")),
                        NumericValue(category).value_or(0), sameCompany ? 1 : 0,
                        pay.Field(QStringLiteral("PayId"))})
               .toInt() > 0;
}

// The certificate test comes first, so a certificate's arrears or traineeship pay gets "14" before
// the month rule would give it "01". Month terms, leave taken, arrears and traineeship give "13"
// when the amount is fixed and "01" otherwise. Other listed terms map one to one through the
// switch, and any unlisted term falls through to "14".
QString FirstEarningsType(const db::Recordset &pay, int term, int year, bool fixedAmount,
                          bool certificate)
{
    if (certificate && (term == kArrearsPaid || term == kTraineeship))
        return QStringLiteral("14");
    if (IsMonthTerm(term) || TermIn(term, {kLeaveTaken, kArrearsPaid, kTraineeship}))
        return fixedAmount ? QStringLiteral("13") : QStringLiteral("01");
    switch (term) {
    case kEasterBonus:
        return QStringLiteral("04");
    case kChristmasBonus:
        return QStringLiteral("03");
    case kLeaveAllowance:
        return QStringLiteral("05");
    case kExtraEarnings:
        return QStringLiteral("11");
    case kBackPayWithDeductions:
        return QStringLiteral("09");
    case kSickPay:
        return QStringLiteral("08");
    case kBonusWithDeductions:
        return QStringLiteral("10");
    case kBackContributions:
        return QStringLiteral("17");
    case kSuspension:
        return QStringLiteral("18");
    case kSuspensionEasterBonus:
        // The same term gives a different code depending on the pay year: 2021 or later gives
        // "123", 2020 gives "19".
        return year >= 2021 ? QStringLiteral("123") : QStringLiteral("19");
    case kSuspensionChristmasBonus:
        return QStringLiteral("116");
    default:
        break;
    }
    Q_UNUSED(pay);
    return QStringLiteral("14");
}

// A null or non-numeric amount counts as 0, so every "> 0" test below treats a missing amount as
// no amount.
double Amount(const db::Value &value)
{
    return NumericValue(value).value_or(0);
}

} // namespace

// Every column is aliased so that BuildRow and AddPayToMonthTotals can read it by name. The LEFT
// JOIN picks, per contract type, the single unexpired RelationsPayIKAAmnts row with the latest
// ValidFrom, with ties going to the highest id. When no such row exists, ConstIKA and ConstIKAAmnt
// come back null and no pay row is dropped.
QString DeclarationSelectFrom()
{
    return QStringLiteral(
        "SELECT TeachersPay.PayId AS PayId, TeachersPay.PayMasterId AS PayMasterId, "
        "TeachersPay.PayTermId AS PayTermId, TeachersPay.PayMonth AS PayMonth, "
        "TeachersPay.PayYear AS PayYear, TeachersPay.PayAbsentStartDate AS PayAbsentStartDate, "
        "TeachersPay.PayAbsentEndDate AS PayAbsentEndDate, "
        "TeachersPay.PaySundayWorked AS PaySundayWorked, TeachersPay.PayIkaDays AS PayIkaDays, "
        "TeachersPay.PayObligationIKADays AS PayObligationIKADays, "
        "TeachersPay.PayDayAmnt AS PayDayAmnt, TeachersPay.PayTotalBaseAmnt AS PayTotalBaseAmnt, "
        "TeachersPay.PayConstAmnt AS PayConstAmnt, "
        "TeachersPay.PayClientSupportAmnt AS PayClientSupportAmnt, "
        "TeachersRelations.RelationId AS RelationId, TeachersRelations.StartDate AS StartDate, "
        "TeachersRelations.EndDate AS EndDate, TeachersRelations.PayWay AS PayWay, "
        "TeachersRelations.TBranch AS TBranch, TeachersRelations.TKAD AS TKAD, "
        "TeachersRelations.TFullTime AS TFullTime, "
        "TeachersRelations.TAllWorkDays AS TAllWorkDays, "
        "TeachersRelations.TSpecialityCode AS TSpecialityCode, "
        "TeachersRelations.TSpecialInsurance AS TSpecialInsurance, "
        "TeachersRelations.TCoverPackCode AS TCoverPackCode, "
        "TeachersRelations.TKAD2 AS TKAD2, "
        "TeachersRelations.TSpecialityCode2 AS TSpecialityCode2, "
        "TeachersRelations.TCoverPackCode2 AS TCoverPackCode2, "
        "TeachersRelations.RelationStatus AS RelationStatus, "
        "TeachersRelations.CompanyId AS ContractCompanyId, "
        "TeachersRelations.MasterSupportPrc AS MasterSupportPrc, "
        "TeachersRelations.SupportProgramType AS SupportProgramType, "
        "TeachersRelations.SupportOAEDCategory AS SupportOAEDCategory, "
        "TeachersRelations.SupportFromDate AS SupportFromDate, "
        "TeachersRelations.SupportToDate AS SupportToDate, "
        "TeachersRelations.SupportIsForBaseAmnt AS SupportIsForBaseAmnt, "
        "TeachersRelations.HasMaxLimit AS HasMaxLimit, TeachersRelations.MaxLimit AS MaxLimit, "
        "TeachersMaster.IKANumber AS IKANumber, TeachersMaster.AMKA AS AMKA, "
        "TeachersMaster.SurName AS SurName, TeachersMaster.Name AS Name, "
        "TeachersMaster.FathersName AS FathersName, TeachersMaster.MothersName AS MothersName, "
        "TeachersMaster.DateOfBirth AS DateOfBirth, TeachersMaster.TaxNo AS TaxNo, "
        "Companies.IKANo AS IKANo, RelationsPayIKAAmnts.ConstIKA AS ConstIKA, "
        "RelationsPayIKAAmnts.ConstIKAAmnt AS ConstIKAAmnt"
        " FROM TeachersPay"
        " INNER JOIN TeachersRelations ON TeachersRelations.Id = TeachersPay.PayTeacherRelationId"
        " INNER JOIN TeachersMaster ON TeachersMaster.Id = TeachersPay.PayMasterId"
        " INNER JOIN Companies ON Companies.Id = TeachersRelations.CompanyId"
        " LEFT JOIN RelationsPayIKAAmnts ON RelationsPayIKAAmnts.id = (SELECT c.id FROM "
        "RelationsPayIKAAmnts AS c WHERE c.Relations_ID = TeachersRelations.RelationId AND "
        "c.Expired = 0 ORDER BY c.ValidFrom DESC, c.id DESC LIMIT 1)");
}

// Starts with a space so it can be appended straight after the caller's WHERE clause. Names sort
// with the GREEK collation.
QString DeclarationOrderBy()
{
    return QStringLiteral(
        " ORDER BY TeachersPay.PayMonth, TeachersMaster.SurName COLLATE GREEK, "
        "TeachersMaster.Name COLLATE GREEK, TeachersMaster.FathersName COLLATE GREEK, "
        "Companies.Id, TeachersPay.PayTermId, TeachersRelations.Id");
}

QString MonthContributionCodes(db::Database &database, int payMonth, int payYear)
{
    return pay::IkaContributionCodes(database, payMonth, payYear, false, false, db::Value(0), 0, 0,
                                     true);
}

// Works out the codes from the pay's own month and year. A caller checking many pays of one month
// can compute the codes once and use the three-argument overload instead.
bool IsDeclaredPay(db::Database &database, const db::Recordset &pay)
{
    return IsDeclaredPay(database, pay,
                         MonthContributionCodes(database,
                                                int(pay.Field(QStringLiteral("PayMonth")).toInt()),
                                                int(pay.Field(QStringLiteral("PayYear")).toInt())));
}

// Three conditions, checked in order. The pay must carry a deduction amount under the codes, its
// term must not be one of the listed undeclared terms, and board fees count only from 2017. For
// example, board fees of 2016 give false and those of 2017 give true.
bool IsDeclaredPay(db::Database &database, const db::Recordset &pay, const QString &codes)
{
    if (!pay::HasDeductionAmounts(database, pay.Field(QStringLiteral("RelationId")).toInt(), codes,
                                  pay.Field(QStringLiteral("PayId")).toInt()))
        return false;
    const int term = int(pay.Field(QStringLiteral("PayTermId")).toInt());
    if (TermIn(term, {kUntakenLeave, kTaxSettlement, kBackPayWithoutDeductions, kSeverancePay,
                      kBonusWithoutDeductions, kBenefitsInKind}))
        return false;
    return !(term == kBoardFees && pay.Field(QStringLiteral("PayYear")).toInt() < 2017);
}

// The table holds three-digit types, so the input must already be zero-padded: "1" does not match,
// which is why BuildRow pads the type before calling. "002" and "015" are not listed and stay as
// they are, and "013" becomes "912".
QString SubsidisedEarningsType(const QString &type)
{
    static const std::array<std::pair<const char *, const char *>, 14> kSubsidised = {{
        {"001", "901"},
        {"003", "902"},
        {"004", "903"},
        {"005", "904"},
        {"006", "905"},
        {"007", "906"},
        {"008", "907"},
        {"009", "908"},
        {"010", "909"},
        {"011", "910"},
        {"012", "911"},
        {"013", "912"},
        {"014", "913"},
        {"016", "914"},
    }};
    for (const auto &[from, to] : kSubsidised)
        if (type == QLatin1String(from))
            return QString::fromLatin1(to);
    return type;
}

namespace {

// Placed only into covering-form rows. Later steps compare against it by value, so a marked
// speciality or cover package is never padded or converted.
const QString kMarker = QStringLiteral("**ΔΕΝ ΕΧΕΙ ΣΥΜΠΛΗΡΩΘΕΙ**");

// A value counts as blank when it is null or when its text is only whitespace.
bool Blank(const db::Value &value)
{
    return value.isNull() || FieldText(value).trimmed().isEmpty();
}

// Empty or non-numeric text gives 0, so a "> 0" test means the text is a positive numeric code.
double NumberOf(const QString &text)
{
    return NumericValue(db::Value(text.trimmed())).value_or(0);
}

// The activity code, speciality and cover package of a line of the contract type.
struct LineCodes {
    // Text in query order: ExtraRowAPD, RKad, RSpecialityCode, RCoverPackCode. Indexes 1 to 3 are
    // the positions that CoveringCode reads.
    QStringList codes{QString(), QString(), QString(), QString()};
    // Set when ExtraRowAPD is a positive number.
    bool additional = false;
    // Set only when all three codes (activity, speciality, cover package) are positive numbers.
    bool complete = false;
};

// Reads the RelationsPayOut row of the contract type whose ExtraRowAPD equals `line`. When there
// is no such row, the defaults (empty codes, both flags false) leave CoveringCode with the
// contract's own codes.
LineCodes ReadLineCodes(db::Database &database, const db::Recordset &pay, int line)
{
    LineCodes result;
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT ExtraRowAPD, RKad, RSpecialityCode, RCoverPackCode FROM "
                       "RelationsPayOut WHERE Relations_Id = ? AND ExtraRowAPD = ? LIMIT 1"),
        {pay.Field(QStringLiteral("RelationId")), line});
    if (rows.Eof())
        return result;
    for (int i = 0; i < 4; ++i)
        result.codes[i] = FieldText(rows.Field(i)).trimmed();
    result.additional = NumberOf(result.codes[0]) > 0;
    result.complete = NumberOf(result.codes[1]) > 0 && NumberOf(result.codes[2]) > 0 &&
                      NumberOf(result.codes[3]) > 0;
    return result;
}

// A code of the covering form: the contract's (its second one under the second codes), the
// line's when the line has its own codes, the contract's second one on an additional line that
// has it. `missing` is set when the contract's code is missing and no line code replaced it.
QString CoveringCode(const db::Recordset &pay, const char *first, const char *second,
                     const CoveringOptions &options, const LineCodes &line, int position,
                     bool &missing)
{
    // Each later step overrides the earlier one: first the contract's code (the second column
    // under SecondCodes), then the line's code, then the contract's second code on an additional
    // line.
    const db::Value secondValue = pay.Field(QLatin1String(second));
    const db::Value value = options.SecondCodes() ? secondValue : pay.Field(QLatin1String(first));
    missing = Blank(value);
    QString code = missing ? QString() : FieldText(value);
    // On an additional line the line's code is taken even when it is empty, and missing is
    // cleared, so no marker is shown. For example, with a blank TKAD and a complete line whose
    // activity is 8559, the result is "8559" and not missing.
    if (line.complete || line.additional) {
        code = line.codes[position];
        missing = false;
    }
    // Only a positive numeric second code overrides the code here; a blank or zero TKAD2 keeps the
    // line's code.
    if (line.additional && NumberOf(FieldText(secondValue)) > 0) {
        code = FieldText(secondValue);
        missing = false;
    }
    return code;
}

// The pay period of a bonus declared in the following month or of the supplementary Easter
// bonus of 2020; empty for every other pay.
QString CoveringPayPeriod(int term, const CoveringOptions &options)
{
    // A Christmas bonus declared with the bonus box in January, or an Easter bonus declared with
    // it in May, shows the declared period. For example, declared month 1 of year 2024 gives "1 /
    // 2024".
    const bool christmas =
        IsChristmasBonusTerm(term) && options.bonusBox && options.declaredMonth == 1;
    const bool easter = IsEasterBonusTerm(term) && options.bonusBox && options.declaredMonth == 5;
    if (christmas || easter)
        return QStringLiteral("%1 / %2").arg(options.declaredMonth).arg(options.declaredYear);
    // On a supplementary declaration, declaredMonth holds a pay term, so it goes through
    // IsEasterBonusTerm. This case then shows the pay month, "5 / 2020".
    if (options.declarationType == 4 && IsEasterBonusTerm(options.declaredMonth) &&
        options.declaredYear == 2020 && options.periodPayMonth == 5)
        return QStringLiteral("%1 / %2").arg(options.periodPayMonth).arg(options.declaredYear);
    return QString();
}

// The cover package a Christmas bonus declared in January 2023 takes under the new packages.
QString ConvertedCoverPackage(db::Database &database, const db::Recordset &pay,
                              const QString &package)
{
    // A null status, or a status of -1, converts only part-time contracts. Any other numeric
    // status converts when it is positive, and a non-numeric status never converts.
    const db::Value status = pay.Field(QStringLiteral("RelationStatus"));
    const std::optional<double> statusNumber = NumericValue(status);
    bool converts = false;
    if (status.isNull() || (statusNumber && *statusNumber == -1))
        converts = !pay.Field(QStringLiteral("TFullTime")).toBool();
    else if (statusNumber)
        converts = *statusNumber > 0;
    if (!converts)
        return package;
    // The lookup key is the integer text, so "0101" is searched as "101". A match is padded back
    // to four digits: kpk2 "202" gives "0202". A non-numeric package, or no match, keeps the
    // package unchanged.
    const std::optional<double> number = NumericValue(db::Value(package.trimmed()));
    if (!number)
        return package;
    const db::Value pair =
        database.Scalar(QStringLiteral("SELECT kpk2 FROM MatchingKPK WHERE kpk1 = ?"),
                        {QString::number(qint64(*number))});
    const QString text = FieldText(pair).trimmed();
    return text.isEmpty() ? package : PadLeft(text, 4, QStringLiteral("0"));
}

// An exact match against six-digit text. BuildRow pads the speciality to six digits before asking,
// so a stored "50" does match.
bool SpecialityOfNoDays(const QString &speciality)
{
    static const QStringList kCodes = {QStringLiteral("000050"), QStringLiteral("000051"),
                                       QStringLiteral("000052"), QStringLiteral("000053"),
                                       QStringLiteral("000084")};
    return kCodes.contains(speciality);
}

// The single builder behind both public row functions. `covering` null means the paper declaration
// or the certificate, without markers or line codes. Fields start as empty text, and indexes 0 to
// 28 stand for form fields 18 to 46. The cover package is settled before the period and the
// earnings type, because both test it. The certificate returns before any padding or subsidy
// mapping.
DeclarationRow BuildRow(db::Database &database, const db::Recordset &pay, DeclarationTotals &totals,
                        const CoveringOptions *covering, int line, bool certificate)
{
    DeclarationRow row;
    row.fill(db::Value(QString()));
    const auto field = [&](const char *name) { return pay.Field(QLatin1String(name)); };
    const std::int64_t payId = field("PayId").toInt();
    const int term = int(field("PayTermId").toInt());
    const int month = int(field("PayMonth").toInt());
    const int year = int(field("PayYear").toInt());
    const LineCodes lineCodes = covering ? ReadLineCodes(database, pay, line) : LineCodes();
    // Terms whose insurance period comes from the pay's absence dates instead of the contract's
    // dates.
    static const std::initializer_list<int> kAbsenceTerms = {19, 22, 23, 32, 36, 38};

    // Identity.
    if (covering) {
        // A null branch, or a missing activity code, marks the whole field as not filled. A branch
        // that is empty but not null is printed as "0000". For example, branch 12 with activity
        // 8559 gives "0012 / 8559".
        bool activityMissing = false;
        const QString activity =
            CoveringCode(pay, "TKAD", "TKAD2", *covering, lineCodes, 1, activityMissing);
        const db::Value branch = field("TBranch");
        if (branch.isNull() || activityMissing) {
            row[0] = kMarker;
        } else {
            const QString branchText = Blank(branch) ? QStringLiteral("0") : FieldText(branch);
            row[0] = PadLeft(branchText, 4, QStringLiteral("0")) + QStringLiteral(" / ") + activity;
        }
        // The number is cut to 9 characters before padding, so a longer number loses its tail. A
        // blank number is marked as not filled.
        const QString number = Stored(pay, "IKANumber").left(9);
        row[1] = number.trimmed().isEmpty() ? kMarker : PadLeft(number, 9, QStringLiteral("0"));
    } else {
        // The paper form prints the stored codes as they are, without padding or markers.
        row[0] = Stored(pay, "TBranch") + QStringLiteral(" / ") + Stored(pay, "TKAD");
        row[1] = PadLeft(Stored(pay, "IKANumber").left(9), 9, QStringLiteral("0"));
    }
    row[2] = Stored(pay, "AMKA");
    row[3] = Stored(pay, "SurName");
    // Parses as (covering && Blank) ? marker : name, so only the covering form marks a blank name.
    row[4] = covering && Blank(field("Name")) ? kMarker : Stored(pay, "Name");
    row[5] = Stored(pay, "FathersName");
    row[6] = Stored(pay, "MothersName");
    row[7] = DateOrEmpty(field("DateOfBirth"));
    // The covering form marks a birth date that is null or not a date.
    if (covering && !DateValue(field("DateOfBirth")))
        row[7] = kMarker;
    row[8] = Stored(pay, "TaxNo");

    // Full time and working days belong to the periods of work, not to bonuses and leave.
    if (certificate || !TermIn(term, {kEasterBonus, kChristmasBonus, kLeaveAllowance,
                                      kExtraEarnings, kBackPayWithDeductions, kBonusWithDeductions,
                                      kBackContributions, kUntakenLeaveInsured, kLeaveTaken,
                                      kSuspensionEasterBonus, kSuspensionChristmasBonus})) {
        const auto yesNo = [](const db::Value &v) {
            return v.toBool() ? QStringLiteral("Ναι") : QStringLiteral("Όχι");
        };
        row[9] = yesNo(field("TFullTime"));
        row[10] = yesNo(field("TAllWorkDays"));
    }
    row[11] = Stored(pay, "PaySundayWorked");
    QString coverPack = Stored(pay, "TCoverPackCode");
    if (covering) {
        bool missing = false;
        const QString speciality = CoveringCode(pay, "TSpecialityCode", "TSpecialityCode2",
                                                *covering, lineCodes, 2, missing);
        row[12] = missing ? kMarker : speciality;
        // Under the second codes the special insurance is always "00", whatever the contract
        // holds.
        row[13] = covering->SecondCodes() ? QStringLiteral("00") : Stored(pay, "TSpecialInsurance");
        coverPack = CoveringCode(pay, "TCoverPackCode", "TCoverPackCode2", *covering, lineCodes, 3,
                                 missing);
        // The marker replaces the package here, and later tests against "1720", "071" and similar
        // package codes then never match it.
        if (missing)
            coverPack = kMarker;
    } else {
        row[12] = Stored(pay, "TSpecialityCode");
        row[13] = Stored(pay, "TSpecialInsurance");
    }
    // The field defaults to the pay's own "month / year" and may be replaced by the covering
    // period.
    row[15] = Stored(pay, "PayMonth") + QStringLiteral(" / ") + Stored(pay, "PayYear");
    if (covering) {
        const QString period = CoveringPayPeriod(term, *covering);
        if (!period.isEmpty()) {
            row[15] = period;
            // Only a Christmas bonus whose period was replaced, declared in January 2023 and not
            // marked, has its cover package converted. The package field is written after this
            // step so that it holds the converted value.
            if (covering->declaredYear == 2023 && IsChristmasBonusTerm(term) &&
                covering->declaredMonth == 1 && coverPack != kMarker)
                coverPack = ConvertedCoverPackage(database, pay, coverPack);
        }
    }
    row[14] = coverPack;

    // Insurance period.
    if (TermIn(term, kAbsenceTerms)) {
        row[16] = DateOrEmpty(field("PayAbsentStartDate"));
        row[17] = DateOrEmpty(field("PayAbsentEndDate"));
        if (covering && !DateValue(field("PayAbsentStartDate")))
            row[16] = kMarker;
        if (covering && !DateValue(field("PayAbsentEndDate")))
            row[17] = kMarker;
    } else if (!TermIn(term, {kEasterBonus, kChristmasBonus, kLeaveAllowance, kUntakenLeaveInsured,
                              kLeaveTaken, kSuspensionEasterBonus, kSuspensionChristmasBonus})) {
        // When another pay of a different category exists, the period stays empty. The covering
        // form and the certificate count only pays of the same company.
        if (!OtherCategoryPayExists(database, pay, covering != nullptr || certificate)) {
            if (SameMonth(field("StartDate"), month, year))
                row[16] = DateOrEmpty(field("StartDate"));
            if (SameMonth(field("EndDate"), month, year))
                row[17] = DateOrEmpty(field("EndDate"));
            // A 1720 package pay of February 2014 declares a set period on the paper declaration.
            if (!certificate && coverPack == QLatin1String("1720") && month == 2 && year == 2014) {
                row[16] = QStringLiteral("17/09/2013");
                row[17] = QStringLiteral("28/02/2014");
            }
        }
    }

    // Earnings type and days.
    const bool fixedAmount =
        !certificate && ((field("ConstIKA").toBool() && Amount(field("ConstIKAAmnt")) > 0) ||
                         Amount(field("PayConstAmnt")) > 0);
    QString type = FirstEarningsType(pay, term, year, fixedAmount, certificate);
    // Type "13" empties the full-time field, except for a traineeship.
    if (type == QLatin1String("13") && term != kTraineeship)
        row[9] = QString();
    // Earnings types that declare no insurance days. For all other types the days are PayIkaDays
    // rounded by DivideRound.
    static const QStringList kNoDays = {
        QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),  QStringLiteral("06"),
        QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"),  QStringLiteral("14"),
        QStringLiteral("17"), QStringLiteral("19"), QStringLiteral("116"), QStringLiteral("123")};
    if (!kNoDays.contains(type)) {
        row[19] = DivideRound(field("PayIkaDays"), db::Value(1));
        // A declaration of the auxiliary funds alone declares no insurance days.
        if (covering && covering->AuxiliaryOnly()) {
            type = QStringLiteral("14");
            row[19] = QString();
        }
    }
    // Package 1720 declares type "98" with no days.
    if (!certificate && coverPack == QLatin1String("1720")) {
        type = QStringLiteral("98");
        row[19] = QString();
    }
    // The day wage is filled only for PayWay 2 and never on the certificate.
    if (!certificate && field("PayWay").toInt() == 2)
        row[20] = field("PayDayAmnt");
    // Package 071 keeps its days under type "194", while 1110 and 1111 take type "94" with no
    // days. When no period was set, the whole pay month is declared; for example, month 2 of 2024
    // gives the 1st to the 29th of February 2024.
    if (!certificate && (coverPack == QLatin1String("071") || coverPack == QLatin1String("1110") ||
                         coverPack == QLatin1String("1111"))) {
        if (coverPack == QLatin1String("071")) {
            type = QStringLiteral("194");
        } else {
            type = QStringLiteral("94");
            row[19] = QString();
        }
        if (row[16].toString().trimmed().isEmpty() && row[17].toString().trimmed().isEmpty()) {
            const QDate first(year, month, 1);
            row[16] = DateText(first);
            row[17] = DateText(first.addMonths(1).addDays(-1));
        }
    }

    // Contributions and insured earnings.
    const QString codes = covering ? CoveringContributionCodes(database, month, year, *covering,
                                                               line, field("RelationId").toInt())
                                   : MonthContributionCodes(database, month, year);
    // Both fields are zeroed before the call fills them, so nothing from the previously built row
    // remains in them.
    totals.RowEmployerContribution = 0;
    totals.RowEmployeeContribution = 0;
    pay::DeductionTotalsByCodes(database, payId, codes, totals.RowEmployerContribution,
                                totals.RowEmployeeContribution);
    // The value InsurableAmount returns for the pay's ins and outs under the codes is kept as
    // NonInsurableAmount and subtracted from the base earnings below.
    totals.NonInsurableAmount =
        pay::InsurableAmount(database, pay::LoadPayInsOfPay(database, payId),
                             pay::LoadPayOutsOfPay(database, payId), codes);
    // Earnings are chosen in this order. The certificate uses base minus the non-insurable amount,
    // floored at 0. Otherwise a positive PayConstAmnt is used, then a flagged positive
    // ConstIKAAmnt, then base minus the non-insurable amount. A null base leaves 0. For example,
    // base 1000 with 150 non-insurable gives 850, but a PayConstAmnt of 900 gives 900.
    double earnings = 0;
    if (certificate)
        earnings = std::max(0.0, ComputeDouble(Amount(field("PayTotalBaseAmnt")),
                                               QStringLiteral("-"), totals.NonInsurableAmount));
    else if (Amount(field("PayConstAmnt")) > 0)
        earnings = Amount(field("PayConstAmnt"));
    else if (field("ConstIKA").toBool() && Amount(field("ConstIKAAmnt")) > 0)
        earnings = Amount(field("ConstIKAAmnt"));
    else if (!field("PayTotalBaseAmnt").isNull())
        earnings = ComputeDouble(Amount(field("PayTotalBaseAmnt")), QStringLiteral("-"),
                                 totals.NonInsurableAmount);
    const double employee = totals.RowEmployeeContribution;
    const double employer = totals.RowEmployerContribution;
    const double total = ComputeDouble(employee, QStringLiteral("+"), employer);
    const double clientSupport = Amount(field("PayClientSupportAmnt"));
    row[21] = earnings;
    row[22] = employee;
    row[23] = employer;
    row[24] = total;
    row[25] = clientSupport;

    // For example, a total of 400 with a subsidy of 100 and client support of 50 leaves 250
    // payable. Under ΤΕΚΑ the payable amount stays 400. When the total is 0 or less, the
    // percentage, subsidy and payable fields are all 0.
    const bool teka = covering && covering->Teka();
    double employerSubsidy = 0;
    if (total > 0) {
        const double percent = Amount(field("MasterSupportPrc"));
        row[26] = percent;
        if (percent > 0) {
            double percentCopy = percent;
            employerSubsidy = pay::ComputeSupportAmount(database, pay, earnings, employer, employee,
                                                        percentCopy, teka);
        }
        // The fund's own subsidy lines add as they are.
        employerSubsidy +=
            std::fabs(pay::ContributionTotalByCodes(database, payId, QStringLiteral("#F19")));
        row[27] = employerSubsidy;
        // The ΤΕΚΑ fund is paid its contributions whole.
        row[28] = teka ? total
                       : ComputeDouble(ComputeDouble(total, QStringLiteral("-"), employerSubsidy),
                                       QStringLiteral("-"), clientSupport);
    } else {
        row[26] = 0.0;
        row[27] = 0.0;
        row[28] = 0.0;
    }

    // The certificate keeps the type unpadded and skips the speciality and subsidy rules.
    if (certificate) {
        row[18] = type;
        return row;
    }
    // Pads to three digits: "14" becomes "014", "98" becomes "098", and "194" stays the same.
    type = PadLeft(type, 3, QStringLiteral("0"));
    if (covering) {
        if (row[12].toString() != kMarker)
            row[12] = PadLeft(row[12].toString(), 6, QStringLiteral("0"));
        // A no-days speciality replaces the first digit of the type with 6, so "001" becomes
        // "601". It also drops the days, empties the period unless the term is an absence term,
        // and sets the special insurance to "00".
        if (SpecialityOfNoDays(row[12].toString())) {
            type = QStringLiteral("6") + type.right(2);
            row[19] = QString();
            if (!TermIn(term, kAbsenceTerms)) {
                row[16] = QString();
                row[17] = QString();
            }
            row[13] = QStringLiteral("00");
        }
    }
    // Runs after the padding, so SubsidisedEarningsType sees three-digit types. Types already
    // rewritten to 6xx have no entry in its table and keep their value.
    if (field("SupportProgramType").toInt() == 1 && employerSubsidy > 0)
        type = SubsidisedEarningsType(type);
    row[18] = type;
    return row;
}

} // namespace

// Returns the same string that BuildRow compares against, so callers can tell which fields were
// not filled.
QString NotFilledMarker()
{
    return kMarker;
}

// The auxiliary-only flag and the fund go through to the contribution codes, so a line's codes
// depend on the declaration's options.
QString CoveringContributionCodes(db::Database &database, int payMonth, int payYear,
                                  const CoveringOptions &options, int line,
                                  std::int64_t contractTypeId)
{
    return pay::IkaContributionCodes(database, payMonth, payYear, false, options.AuxiliaryOnly(),
                                     db::Value(options.fund), line, contractTypeId, true);
}

DeclarationRow BuildApdRows(db::Database &database, const db::Recordset &pay,
                            DeclarationTotals &totals, const DeclarationRowOptions &options)
{
    return BuildRow(database, pay, totals, nullptr, 0, options.certificate);
}

// The covering form is never a certificate.
DeclarationRow BuildCoveringRow(db::Database &database, const db::Recordset &pay,
                                const CoveringOptions &options, int line, DeclarationTotals &totals)
{
    return BuildRow(database, pay, totals, &options, line, false);
}

// Days, earnings and contributions add into slot `slot`. NonInsurableAmount is overwritten with
// each pay, and RowSubsidy is overwritten whenever a support percentage applies.
void AddPayToMonthTotals(db::Database &database, const db::Recordset &pay, int slot,
                         const CoveringOptions *covering, DeclarationMonthSums &sums)
{
    const auto field = [&](const char *name) { return pay.Field(QLatin1String(name)); };
    const int term = int(field("PayTermId").toInt());
    const int month = int(field("PayMonth").toInt());
    const int year = int(field("PayYear").toInt());
    const auto packageWithoutDays = [&](const char *name) {
        const QString pack = FieldText(field(name));
        return pack == QLatin1String("1720") || pack == QLatin1String("1110") ||
               pack == QLatin1String("1111");
    };
    bool days = false;
    // The covering form counts days only for terms up to kDecember and for the four listed terms,
    // and only when the declaration is not auxiliary-only and neither cover package is a no-days
    // package. The paper form counts days for every term except the excluded ones, and checks only
    // the first package.
    if (covering)
        days = (term <= kDecember ||
                TermIn(term, {kSickPay, kLeaveTaken, kArrearsPaid, kSuspension})) &&
               !covering->AuxiliaryOnly() && !packageWithoutDays("TCoverPackCode") &&
               !packageWithoutDays("TCoverPackCode2");
    else
        days = !(IsBonusOrAllowanceTerm(term) || IsOtherPeriodTerm(term) ||
                 TermIn(term, {kExtraEarnings, kBackPayWithDeductions, kBackPayWithoutDeductions,
                               kSeverancePay, kBonusWithDeductions, kBonusWithoutDeductions,
                               kBackContributions, kUntakenLeaveInsured, kBenefitsInKind})) &&
               !packageWithoutDays("TCoverPackCode");
    // `slot` indexes arrays of 3 without a bounds check, so it must be 0, 1 or 2.
    const std::size_t s = std::size_t(slot);
    if (days)
        sums.days[s] = ComputeDouble(sums.days[s], QStringLiteral("+"),
                                     DivideRound(field("PayIkaDays"), db::Value(1)));

    const std::int64_t payId = field("PayId").toInt();
    const QString codes = covering
                              ? CoveringContributionCodes(database, month, year, *covering, 0, 0)
                              : MonthContributionCodes(database, month, year);
    sums.NonInsurableAmount = pay::InsurableAmount(database, pay::LoadPayInsOfPay(database, payId),
                                                   pay::LoadPayOutsOfPay(database, payId), codes);
    // The same order as the non-certificate earnings in BuildRow: a positive PayConstAmnt, then a
    // flagged positive ConstIKAAmnt, then base minus the non-insurable amount.
    double amount = 0;
    if (Amount(field("PayConstAmnt")) > 0)
        amount = Amount(field("PayConstAmnt"));
    else if (field("ConstIKA").toBool() && Amount(field("ConstIKAAmnt")) > 0)
        amount = Amount(field("ConstIKAAmnt"));
    else
        amount = ComputeDouble(field("PayTotalBaseAmnt"), QStringLiteral("-"),
                               db::Value(sums.NonInsurableAmount));
    sums.earnings[s] = ComputeDouble(sums.earnings[s], QStringLiteral("+"), amount);

    // The paid contributions.
    double employer = 0;
    double employee = 0;
    pay::DeductionTotalsByCodes(database, payId, codes, employer, employee);
    const bool teka = covering && covering->Teka();
    // With a positive support percentage, the employer share is cut by the subsidy, except under
    // ΤΕΚΑ. A share of 0 or less becomes 0. For example, employee 100, employer 250 and subsidy 50
    // add 300.
    if (ComputeDouble(field("MasterSupportPrc"), QStringLiteral("+"), db::Value(0)) > 0) {
        double percent = Amount(field("MasterSupportPrc"));
        const double base = Amount(field("PayTotalBaseAmnt")) - sums.NonInsurableAmount;
        sums.RowSubsidy =
            pay::ComputeSupportAmount(database, pay, base, employer, employee, percent, teka);
        if (employer <= 0)
            employer = 0;
        else if (!teka)
            employer = ComputeDouble(employer, QStringLiteral("-"), sums.RowSubsidy);
    }
    // The fund's own subsidy lines add as they are.
    sums.contributions[s] =
        ComputeDouble(sums.contributions[s], QStringLiteral("+"),
                      pay::ContributionTotalByCodes(database, payId, QStringLiteral("#F19")));
    // The contributions add the employee and employer shares. The client support is then taken
    // off, so 300 with 20 of client support leaves 280, plus the #F19 lines added above.
    sums.contributions[s] = ComputeDouble(sums.contributions[s], QStringLiteral("+"),
                                          ComputeDouble(employee, QStringLiteral("+"), employer));
    sums.contributions[s] = ComputeDouble(db::Value(sums.contributions[s]), QStringLiteral("-"),
                                          field("PayClientSupportAmnt"));
}

} // namespace reports
