/*
 * Builds the fixed-width lines of the social-insurance declaration file from the company row and
 * the pay rows: record 1 for the employer with the totals, record 2 for each employee, and record
 * 3 for each pay line with its codes, period, earnings type and amounts. GatherApdTotals walks the
 * whole recordset first, keeping only rows that pass ApdPayRowRule, to sum the days, earnings and
 * contributions that BuildRecord1 writes, and then rewinds it. Missing data is reported by filling
 * ApdStop and returning nullopt or false, while a value that cannot be padded or that holds
 * control characters throws FieldRefused naming the owner and the field. The options reach this
 * code as the ToolParameters positions, and per-contract-type queries are cached through
 * RunLookups.
 */
#include "files/insurance/apd_records.h"

#include "common/app_error.h"
#include "common/lookups.h"
#include "common/money.h"
#include "common/texts.h"
#include "common/values.h"
#include "pay/engine/coverage_package.h"
#include "pay/engine/employment_subsidy.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/run_lookups.h"
#include "pay/engine/stored_pay_readers.h"
#include "platform/files/line_file.h"
#include "platform/support/text_converter.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <initializer_list>

namespace insurance {

using namespace pay::terms;

namespace {

// This format is used for every amount field; each field passes its own width.
const QString kAmountFormat = QStringLiteral("#,###,##0.00");
const QString kMissingData =
    QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του αρχείου");
const QString kPrintCoverForm = QStringLiteral(
    "Εκτυπώστε το 'Συνοδευτικό Εντυπο ΑΠΔ' για να δείτε τα πεδία που ΔΕΝ ΕΧΟΥΝ ΣΥΜΠΛΗΡΩΘΕΙ.");
// Eight blanks fill a ddMMyyyy date field that has no date, keeping the record at full width.
const QString kEightBlanks(8, QLatin1Char(' '));

bool In(int value, std::initializer_list<int> values)
{
    for (const int v : values)
        if (v == value)
            return true;
    return false;
}

// A null field gives an empty text; any other value is turned to text and trimmed of blanks.
QString Str(const db::Recordset &row, const char *name)
{
    const db::Value value = row.Field(QLatin1String(name));
    return value.isNull() ? QString() : TrimBlanks(ValueText(value));
}

int Int(const db::Recordset &row, const char *name)
{
    return int(std::lround(NumericValue(row.Field(QLatin1String(name))).value_or(0)));
}

double Num(const db::Recordset &row, const char *name)
{
    return NumericValue(row.Field(QLatin1String(name))).value_or(0);
}

bool Flag(const db::Recordset &row, const char *name)
{
    return Num(row, name) != 0;
}

// The number a text begins with, 0 when it begins with none.
double LeadingNumber(const QString &text)
{
    // Takes the run of digits and dots at the start of the trimmed text: " 071 A" gives "071",
    // which is 71, and a text that starts with a letter gives an empty run, which is 0.
    const QString trimmed = text.trimmed();
    int end = 0;
    while (end < trimmed.size() && (trimmed[end].isDigit() || trimmed[end] == QLatin1Char('.')))
        ++end;
    return trimmed.left(end).toDouble();
}

// A field of the employee: AppError 5 or 6 of the padding and amount helpers, and a text with a
// control character, become a refusal naming both.
template <typename Build>
QString Guarded(const QString &employee, const QString &field, Build build)
{
    // Only invalid-argument and overflow errors become a FieldRefused; any other AppError is
    // rethrown unchanged.
    try {
        return build();
    } catch (const AppError &error) {
        if (error.number() == AppError::kInvalidArgument || error.number() == AppError::kOverflow)
            throw files::FieldRefused(employee, field, error.description());
        throw;
    }
}

QString CleanText(const QString &employee, const QString &field, const QString &text)
{
    // Any C0 control character or DEL refuses the field; in the message, control characters are
    // shown as spaces so the text stays on one line.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            throw files::FieldRefused(
                employee, field,
                QStringLiteral("Το κείμενο «%1» περιέχει αλλαγή γραμμής ή στηλοθέτη (TAB).")
                    .arg(QString(text).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")),
                                               QStringLiteral(" "))));
    return text;
}

QString Amount(const QString &employee, const QString &field, double value, int width)
{
    // Amounts are written at a fixed width through FixedAmountText, and its errors become a
    // refusal for this field.
    return Guarded(employee, field, [&] { return FixedAmountText(value, kAmountFormat, width); });
}

QString Number(const QString &employee, const QString &field, const QString &text, int width)
{
    return Guarded(employee, field, [&] {
        // Numeric codes are padded on the left with "0" to the width, and the padding's
        // invalid-argument or overflow error becomes a refusal.
        return PadLeftChecked(CleanText(employee, field, text), width, QStringLiteral("0"));
    });
}

QString Left(const QString &employee, const QString &field, const QString &text, int width)
{
    // Text fields are padded on the right with blanks after the control-character check; unlike
    // Number, errors from the padding are not wrapped by Guarded.
    return PadRight(CleanText(employee, field, text), width, QStringLiteral(" "));
}

QString Ddmmyyyy(const QDate &date)
{
    return date.toString(QStringLiteral("ddMMyyyy"));
}

std::optional<QDate> DateOf(const db::Recordset &row, const char *name)
{
    return DateValue(row.Field(QLatin1String(name)));
}

bool SecondCodeMode(const ToolParameters &params)
{
    // In this mode, record 3 takes its codes from the "2" columns and sends "00" as the special
    // insurance case.
    return OnlyAuxiliary(params) || params[10].toInt() == 1;
}

QString Joined(std::initializer_list<QString> lines)
{
    QStringList list;
    for (const QString &line : lines)
        list << line;
    return list.join(QStringLiteral("\r\n"));
}

// --- Record 1 messages ----------------------------------------------------------------------

QString M1()
{
    // This is the missing-data message used for every company field of record 1 that is empty or
    // all zeros.
    return Joined({kMissingData,
                   QStringLiteral("Πρέπει να συμπληρώσετε όλα τα πεδία που αφορούν την ΑΠΔ στα "
                                  "Στοιχεία Εταιρίας."),
                   QString(), kPrintCoverForm});
}

QString M2()
{
    return Joined({QStringLiteral("Προσοχή! Παρουσιάστηκαν εσφαλμένα στοιχεία κατά της "
                                  "δημιουργία του αρχείου"),
                   QString(),
                   QStringLiteral("Τα πεδία 'Όνομα' και 'Ονομα Πατέρα' στα Στοιχεία Εταιρίας δεν "
                                  "πρέπει να περιέχουν Αριθμούς και Ειδικούς χαρακτήρες(? . - \\ "
                                  "κλπ).")});
}

// Uses the same frame as M1, with a line that names the missing code.
QString CodeMessage(const QString &text)
{
    return Joined({kMissingData, text, QString(), kPrintCoverForm});
}

// --- The rules of one period ---------------------------------------------------------------

void DeclaredMonthYear(const db::Recordset &row, const ToolParameters &params, ApdPeriod &p)
{
    // The month and year normally come from the pay row. A Christmas or Easter bonus term whose
    // declaration period value is 1 or 5, with the bonus boxes ticked, is moved to that month of
    // the chosen year. For example, a Christmas-bonus pay with params[1] = 1 and params[8] = 1 is
    // declared as month 01 of params[2]. A supplementary declaration with a period value of 13 or
    // 40 and display month 5 is declared in month 5 of the chosen year.
    const int term = Int(row, "PayTermId");
    const int p1 = params[1].toInt();
    const bool laterBonus = (p1 == 1 && (params[9].toInt() == 1 || params[8].toInt() == 1) &&
                             IsChristmasBonusTerm(term)) ||
                            (p1 == 5 && params[8].toInt() == 1 && IsEasterBonusTerm(term));
    const bool mayEaster = params[3].toInt() == kTypeSupplementary && In(p1, {13, 40}) &&
                           params[2].toInt() >= 2020 && params[6].toInt() == 5;
    int month = Int(row, "PayMonth");
    int year = Int(row, "PayYear");
    if (laterBonus) {
        month = p1;
        year = params[2].toInt();
    } else if (mayEaster) {
        month = 5;
        year = params[2].toInt();
    }
    // The values are padded to the two and four digits of the record, so 5 gives "05".
    p.month = PadLeft(QString::number(month), 2, QStringLiteral("0"));
    p.year = PadLeft(QString::number(year), 4, QStringLiteral("0"));
}

QString TermWord(int term)
{
    // This word goes into the missing-dates message of InsurancePeriod. There, the only listed
    // term that reaches the final fallback is kSuspension, because board fees never raise the
    // message.
    if (In(term, {kBackPayWithDeductions, kBackPayWithoutDeductions, kBackContributions}))
        return QStringLiteral(" Αναδρομικών");
    if (term == kSickPay)
        return QStringLiteral(" Ασθενείας");
    if (In(term, {kBonusWithDeductions, kBonusWithoutDeductions}))
        return QStringLiteral(" BONUS");
    return QStringLiteral(" ΑΝΑΣΤΟΛΗΣ");
}

bool OtherCategoryPay(db::Database &database, const db::Recordset &row)
{
    // Finds the company and support category of this pay's contract; when no such row exists,
    // there is no other-category pay.
    db::Recordset own = database.Query(
        QStringLiteral("SELECT TeachersCompanies.TeachersCompaniesCompanyId AS Company, "
                       "TeachersRelations.SupportOAEDCategory AS Category FROM TeachersRelations "
                       "INNER JOIN TeachersPay ON TeachersRelations.Id = "
                       "TeachersPay.PayTeacherRelationId INNER JOIN TeachersCompanies ON "
                       "TeachersCompanies.TeachersCompaniesMasterId = TeachersPay.PayMasterId "
                       "AND TeachersRelations.CompanyId = "
                       "TeachersCompanies.TeachersCompaniesCompanyId WHERE TeachersPay.PayId = ?"),
        {row.Field(QStringLiteral("PayId"))});
    if (own.Eof())
        return false;
    // The category becomes an integer, 0 when null, so that it binds as a number in the comparison
    // below.
    const db::Value category =
        static_cast<long long>(NumericValue(own.Field(QStringLiteral("Category"))).value_or(0));
    // Counts other pays of the same master, term and year in the same company that have a
    // different support category and a school id of 0; any such pay makes the result true.
    return database
               .Scalar(QStringLiteral(
                           "SELECT COUNT(*) FROM TeachersRelations INNER JOIN TeachersPay ON "
                           "TeachersRelations.Id = TeachersPay.PayTeacherRelationId INNER JOIN "
                           "TeachersCompanies ON TeachersCompanies.TeachersCompaniesMasterId = "
                           "TeachersPay.PayMasterId AND TeachersRelations.CompanyId = "
                           "TeachersCompanies.TeachersCompaniesCompanyId WHERE "
                           "TeachersPay.PayMasterId = ? AND TeachersPay.PayTermId = ? AND "
                           "TeachersPay.PayYear = ? AND TeachersPay.PayId <> ? AND "
                           "TeachersCompanies.TeachersCompaniesCompanyId = ? AND "
                           "TeachersRelations.SupportOAEDCategory <> ? AND "
                           "TeachersPay.PaySchools_ID = 0"),
                       {row.Field(QStringLiteral("PayMasterId")),
                        row.Field(QStringLiteral("PayTermId")),
                        row.Field(QStringLiteral("PayYear")), row.Field(QStringLiteral("PayId")),
                        own.Field(QStringLiteral("Company")), category})
               .toInt() > 0;
}

// Step 2; false with the missing-dates message.
bool InsurancePeriod(db::Database &database, const db::Recordset &row, const QString &cover,
                     ApdPeriod &p, ApdStop &stop)
{
    const int term = Int(row, "PayTermId");
    // These terms carry their own absence period from the pay. All except board fees need both
    // dates, or the run stops with a message naming the term's word.
    if (In(term, {kBackPayWithDeductions, kBackPayWithoutDeductions, kSickPay, kBonusWithDeductions,
                  kBonusWithoutDeductions, kBackContributions, kBoardFees, kSuspension})) {
        const std::optional<QDate> from = DateOf(row, "PayAbsentStartDate");
        const std::optional<QDate> to = DateOf(row, "PayAbsentEndDate");
        if (term != kBoardFees && (!from || !to)) {
            stop.text = Joined({kMissingData,
                                QStringLiteral("Πρέπει για όλους τους Εργαζομένους που έχουν "
                                               "Μισθοδοσία") +
                                    TermWord(term) + QStringLiteral(","),
                                QStringLiteral("να συμπληρώσετε τις Ημ/νίες από - Εώς σε αυτή τη "
                                               "μισθοδοσία τους"),
                                QString(), kPrintCoverForm});
            return false;
        }
        // A board-fees pay with a missing date writes eight blanks in its place.
        p.from = from ? Ddmmyyyy(*from) : kEightBlanks;
        p.to = to ? Ddmmyyyy(*to) : kEightBlanks;
        return true;
    }
    // Every other term starts with blank dates, and the bonus and leave terms listed next keep
    // them blank.
    p.from = kEightBlanks;
    p.to = kEightBlanks;
    if (In(term, {kEasterBonus, kChristmasBonus, kLeaveAllowance, kUntakenLeaveInsured, kLeaveTaken,
                  kSuspensionEasterBonus, kSuspensionChristmasBonus}))
        return true;
    const int month = Int(row, "PayMonth");
    const int year = Int(row, "PayYear");
    // The contract's start or end date fills the period only when it falls in the pay's own month
    // and year. For example, a start on day 12 of the pay month gives "12" followed by that month
    // and year. This is skipped when the same master has a pay in another support category.
    if (!OtherCategoryPay(database, row)) {
        const std::optional<QDate> start = DateOf(row, "StartDate");
        const std::optional<QDate> end = DateOf(row, "EndDate");
        if (start && start->month() == month && start->year() == year)
            p.from = Ddmmyyyy(*start);
        if (end && end->month() == month && end->year() == year)
            p.to = Ddmmyyyy(*end);
    }
    // For cover 1720, one specific pay month gets a fixed period in place of both dates.
    if (cover == QLatin1String("1720") && month == 2 && year == 2014) {
        p.from = QStringLiteral("17092013");
        p.to = QStringLiteral("28022014");
    }
    return true;
}

QString BaseEarningsType(const db::Recordset &row, ApdPeriod &p)
{
    const int term = Int(row, "PayTermId");
    // Month terms, leave taken, arrears and traineeship give "01" unless a fixed amount applies. A
    // fixed amount is PayConstAmnt, or ConstIKA together with ConstIKAAmnt, and it gives "13".
    if (IsMonthTerm(term) || In(term, {kLeaveTaken, kArrearsPaid, kTraineeship})) {
        const bool fixed =
            Num(row, "PayConstAmnt") > 0 || (Flag(row, "ConstIKA") && Num(row, "ConstIKAAmnt") > 0);
        if (!fixed)
            return QStringLiteral("01");
        if (term != kTraineeship)
            p.fullTime = QStringLiteral("0");
        return QStringLiteral("13");
    }
    switch (term) {
    case kEasterBonus:
        return QStringLiteral("04");
    case kSuspensionEasterBonus:
        // The code of the suspension Easter bonus depends on the pay year.
        return Int(row, "PayYear") >= 2021 ? QStringLiteral("123") : QStringLiteral("19");
    case kSuspensionChristmasBonus:
        return QStringLiteral("116");
    case kChristmasBonus:
        return QStringLiteral("03");
    case kLeaveAllowance:
        return QStringLiteral("05");
    case kExtraEarnings:
        return QStringLiteral("11");
    case kBackPayWithDeductions:
    case kBackPayWithoutDeductions:
        return QStringLiteral("09");
    case kSickPay:
        return QStringLiteral("08");
    case kBonusWithDeductions:
    case kBonusWithoutDeductions:
        return QStringLiteral("10");
    case kBackContributions:
        return QStringLiteral("17");
    case kSuspension:
        return QStringLiteral("18");
    // Any term not named above gives "14".
    default:
        return QStringLiteral("14");
    }
}

void DaysAndOverrides(const db::Recordset &row, const ToolParameters &params, const QString &cover,
                      const QString &coverChosen, bool remapped, const QString &employee,
                      ApdPeriod &p)
{
    // Earnings types that carry no insurance days; they are compared before FinishEarningsType
    // pads the type, so "03" and the unpadded forms are what match here.
    static const QStringList kNoDays = {
        QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),  QStringLiteral("06"),
        QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"),  QStringLiteral("14"),
        QStringLiteral("17"), QStringLiteral("19"), QStringLiteral("116"), QStringLiteral("123")};
    const QString zero = QStringLiteral("000");
    if (kNoDays.contains(p.type)) {
        p.days = zero;
    } else {
        // The days are rounded to a whole number through DivideRound by 1 and then written as
        // three zero-padded digits.
        const double days = DivideRound(row.Field(QStringLiteral("PayIkaDays")), db::Value(1));
        p.days = Number(employee, QStringLiteral("Ημέρες Ασφάλισης"),
                        QString::number(static_cast<long long>(days)), 3);
        // On an auxiliary-only declaration, a line that carries days becomes type "14" with no
        // days.
        if (OnlyAuxiliary(params)) {
            p.type = QStringLiteral("14");
            p.days = zero;
        }
    }
    // The "071" rule compares the chosen code after trimming. It applies only when FillRow3 did
    // not remap the cover, because the remapped cover no longer matches the chosen code.
    const bool package071 = coverChosen.trimmed() == QLatin1String("071") && !remapped;
    const bool package111x = cover == QLatin1String("1110") || cover == QLatin1String("1111");
    // Covers 1720, 1110 and 1111 replace the type and clear the days. A chosen "071" sets type
    // "194" but keeps the days counted above.
    if (cover == QLatin1String("1720")) {
        p.type = QStringLiteral("98");
        p.days = zero;
    } else if (package111x) {
        p.type = QStringLiteral("94");
        p.days = zero;
    }
    if (package071)
        p.type = QStringLiteral("194");
    // When one of these packages leaves both dates blank, the period becomes the whole pay month,
    // so a February pay in a leap year runs from the 1st to the 29th. An invalid month or year,
    // such as month 0, keeps the blanks.
    if ((package071 || package111x) && p.from.trimmed().isEmpty() && p.to.trimmed().isEmpty()) {
        const QDate first(Int(row, "PayYear"), Int(row, "PayMonth"), 1);
        if (first.isValid()) {
            p.from = Ddmmyyyy(first);
            p.to = Ddmmyyyy(first.addDays(first.daysInMonth() - 1));
        }
    }
}

void FinishEarningsType(const db::Recordset &row, const QString &speciality, double subsidy,
                        ApdPeriod &p)
{
    // The type is padded to three digits first, so "01" becomes "001" and matches the keys below.
    p.type = PadLeft(p.type, 3, QStringLiteral("0"));
    static const QStringList kSpecial = {QStringLiteral("000050"), QStringLiteral("000051"),
                                         QStringLiteral("000052"), QStringLiteral("000053"),
                                         QStringLiteral("000084")};
    // For these speciality codes, the first digit of the type becomes "6", so "001" gives "601"
    // and "194" gives "694". The days and special insurance case are cleared, and the dates are
    // blanked unless the term id is in the list.
    if (kSpecial.contains(speciality)) {
        p.type = QStringLiteral("6") + p.type.right(2);
        p.days = QStringLiteral("000");
        if (!In(Int(row, "PayTermId"), {19, 20, 22, 23, 24, 32, 36, 38})) {
            p.from = kEightBlanks;
            p.to = kEightBlanks;
        }
        p.specialInsurance = QStringLiteral("00");
    }
    static const QHash<QString, QString> kSubsidised = {
        {QStringLiteral("001"), QStringLiteral("901")},
        {QStringLiteral("003"), QStringLiteral("902")},
        {QStringLiteral("004"), QStringLiteral("903")},
        {QStringLiteral("005"), QStringLiteral("904")},
        {QStringLiteral("006"), QStringLiteral("905")},
        {QStringLiteral("007"), QStringLiteral("906")},
        {QStringLiteral("008"), QStringLiteral("907")},
        {QStringLiteral("009"), QStringLiteral("908")},
        {QStringLiteral("010"), QStringLiteral("909")},
        {QStringLiteral("011"), QStringLiteral("910")},
        {QStringLiteral("012"), QStringLiteral("911")},
        {QStringLiteral("013"), QStringLiteral("912")},
        {QStringLiteral("014"), QStringLiteral("913")},
        {QStringLiteral("016"), QStringLiteral("914")},
    };
    // A subsidised line of support program type 1 moves to the 9xx series, so "001" gives "901".
    // This runs after the speciality rewrite, so a "6xx" type is never mapped.
    if (Int(row, "SupportProgramType") == 1 && subsidy > 0 && kSubsidised.contains(p.type))
        p.type = kSubsidised.value(p.type);
}

// --- Codes of a line ---------------------------------------------------------------------

struct TypeCodes {
    // True when the activity, speciality and cover codes of the contract type each begin with a
    // positive number.
    bool complete = false;
    // True when the stored payout row belongs to an extra line, that is when its ExtraRowAPD
    // begins with a positive number.
    bool extraLine = false;
    QString activity;
    QString speciality;
    QString cover;
};

TypeCodes ContractTypeCodes(db::Database &database, const db::Recordset &row, int extraRow,
                            pay::RunLookups *lookups)
{
    const std::int64_t type = row.Field(QStringLiteral("RelationId")).toInt();
    // Reads the first payout row of the contract type for this extra-line number. The result is
    // cached in RunLookups by type and extra row, so each pair is queried once per run.
    const auto stored = pay::LookUp(
        lookups, &pay::RunLookups::typeLineCodes, {type, extraRow},
        [&]() -> std::optional<std::array<QString, 4>> {
            db::Recordset item = database.Query(
                QStringLiteral("SELECT ExtraRowAPD, RKAd, RSpecialityCode, RCoverPackCode FROM "
                               "RelationsPayOut WHERE Relations_Id = ? AND ExtraRowAPD = ? "
                               "ORDER BY ID LIMIT 1"),
                {row.Field(QStringLiteral("RelationId")), extraRow});
            if (item.Eof())
                return std::nullopt;
            return std::array<QString, 4>{Str(item, "ExtraRowAPD"), Str(item, "RKAd"),
                                          Str(item, "RSpecialityCode"),
                                          Str(item, "RCoverPackCode")};
        });
    TypeCodes codes;
    // Without a stored row, both flags stay false and ChosenCode falls back to the pay row's own
    // columns.
    if (!stored)
        return codes;
    codes.activity = (*stored)[1];
    codes.speciality = (*stored)[2];
    codes.cover = (*stored)[3];
    codes.complete = LeadingNumber(codes.activity) > 0 && LeadingNumber(codes.speciality) > 0 &&
                     LeadingNumber(codes.cover) > 0;
    codes.extraLine = LeadingNumber((*stored)[0]) > 0;
    return codes;
}

QString ChosenCode(const db::Recordset &row, const TypeCodes &type, bool secondMode,
                   const char *column, const char *second, const QString &typeValue)
{
    // The pay row's column is used first, and the second column replaces it in second-code mode. A
    // complete or extra-line contract type overrides both with its own code. An extra line keeps
    // the row's second code when that code begins with a positive number: with TKAD2 "1234" the
    // result is "1234", and with TKAD2 empty it is type.activity.
    QString value = Str(row, column);
    if (secondMode)
        value = Str(row, second);
    if (type.complete || type.extraLine) {
        value = typeValue;
        if (type.extraLine && LeadingNumber(Str(row, second)) > 0)
            value = Str(row, second);
    }
    return value.trimmed();
}

// --- Amounts of a line -------------------------------------------------------------------

struct LineAmounts {
    QString fields; // fields 17 to 24
    double subsidy = 0;
};

LineAmounts FillApdAmounts(db::Database &database, const db::Recordset &row,
                           const ToolParameters &params, int extraRow, const QString &employee,
                           pay::RunLookups *lookups)
{
    const std::int64_t payId = row.Field(QStringLiteral("PayId")).toInt();
    const int fund = params[10].toInt();
    // The contribution codes are limited to this extra line and contract, so each extra line of
    // record 3 sums only its own deductions.
    const QString codes = pay::IkaContributionCodes(
        database, Int(row, "PayMonth"), Int(row, "PayYear"), false, OnlyAuxiliary(params),
        db::Value(fund), extraRow, row.Field(QStringLiteral("RelationId")).toInt(), true, lookups);
    // The pay's rows are read once for all the sums of the line.
    const std::vector<pay::PayOutItem> payOuts = pay::LoadPayOutsOfPay(database, payId, lookups);
    double employer = 0;
    double employee_ = 0;
    pay::DeductionTotalsByCodes(payOuts, codes, employer, employee_);
    const double exempt = pay::InsurableAmount(
        database, pay::LoadPayInsOfPay(database, payId, lookups), payOuts, codes, lookups);
    // The earnings take the fixed amount first, then the ConstIKA amount, and otherwise the total
    // base less the exempt part; a null base leaves 0.
    double earnings = 0;
    if (Num(row, "PayConstAmnt") > 0)
        earnings = Num(row, "PayConstAmnt");
    else if (Flag(row, "ConstIKA") && Num(row, "ConstIKAAmnt") > 0)
        earnings = Num(row, "ConstIKAAmnt");
    else if (!row.Field(QStringLiteral("PayTotalBaseAmnt")).isNull())
        earnings = ComputeDouble(Num(row, "PayTotalBaseAmnt"), QStringLiteral("-"), exempt);
    const double total = ComputeDouble(employee_, QStringLiteral("+"), employer);
    const double clientSupport = Num(row, "PayClientSupportAmnt");

    LineAmounts amounts;
    // These first five fields take 51 characters (10, 10, 10, 11 and 10).
    amounts.fields = Amount(employee, QStringLiteral("Αποδοχές"), earnings, 10) +
                     Amount(employee, QStringLiteral("Εισφορές Ασφαλισμένου"), employee_, 10) +
                     Amount(employee, QStringLiteral("Εισφορές Εργοδότη"), employer, 10) +
                     Amount(employee, QStringLiteral("Σύνολο Εισφορών"), total, 11) +
                     Amount(employee, QStringLiteral("Επιδότηση Ασφαλισμένου"), clientSupport, 10);
    // With no contributions, the percentage, subsidy and payable fields are written as zeros at
    // their widths of 5, 10 and 11, and the subsidy stays 0.
    if (total <= 0) {
        amounts.fields +=
            QStringLiteral("00000") + QString(10, QLatin1Char('0')) + QString(11, QLatin1Char('0'));
        return amounts;
    }
    double percentage = Num(row, "MasterSupportPrc");
    double subsidy = 0;
    if (percentage > 0)
        subsidy = pay::ComputeSupportAmount(database, row, earnings, employer, employee_,
                                            percentage, fund != 0);
    // The absolute total of the "#F19" contributions is added to the subsidy whether or not a
    // percentage applies.
    subsidy =
        ComputeDouble(subsidy, QStringLiteral("+"),
                      std::fabs(pay::ContributionTotalByCodes(payOuts, QStringLiteral("#F19"))));
    double payable = total;
    // Only fund 0 takes the subsidy and client support off the payable total. A negative result is
    // floored: a total of 100 with a subsidy of 80 and support of 30 gives 0 instead of -10.
    if (fund == 0) {
        payable = ComputeDouble(payable, QStringLiteral("-"), subsidy);
        payable = ComputeDouble(payable, QStringLiteral("-"), clientSupport);
    }
    if (payable < 0)
        payable = 0;
    amounts.fields +=
        Amount(employee, QStringLiteral("Ποσοστό Επιδότησης Εργοδότη"), percentage, 5) +
        Amount(employee, QStringLiteral("Ποσό Επιδότησης Εργοδότη"), subsidy, 10) +
        Amount(employee, QStringLiteral("Καταβλητέες Εισφορές"), payable, 11);
    amounts.subsidy = subsidy;
    return amounts;
}

} // namespace

QString EmployeeOf(const db::Recordset &row)
{
    // Trimming removes the joining blank when the surname or the name is missing.
    return (Str(row, "SurName") + QLatin1Char(' ') + Str(row, "Name")).trimmed();
}

QString ApdRowCodes(db::Database &database, const db::Recordset &row, const ToolParameters &params)
{
    // These are the codes of the whole pay, with no extra line or contract filter (0 and 0); they
    // are used to filter rows and build the totals.
    return pay::IkaContributionCodes(database, Int(row, "PayMonth"), Int(row, "PayYear"), false,
                                     OnlyAuxiliary(params), db::Value(params[10].toInt()), 0, 0,
                                     true);
}

bool ApdPayRowRule(db::Database &database, const db::Recordset &row, const ToolParameters &params,
                   pay::RunLookups *lookups)
{
    const int term = Int(row, "PayTermId");
    // Some terms are never declared, and board fees count only from a pay year on. Any other row
    // counts only when it has deduction amounts under the row's codes.
    if (In(term, {kUntakenLeave, kTaxSettlement, kBackPayWithoutDeductions, kSeverancePay,
                  kBonusWithoutDeductions, kBenefitsInKind}) ||
        (term == kBoardFees && Int(row, "PayYear") < 2017))
        return false;
    return pay::HasDeductionAmounts(database, row.Field(QStringLiteral("RelationId")).toInt(),
                                    ApdRowCodes(database, row, params),
                                    row.Field(QStringLiteral("PayId")).toInt(), lookups);
}

ApdTotals GatherApdTotals(db::Database &database, db::Recordset &rows, const ToolParameters &params,
                          pay::RunLookups *lookups)
{
    ApdTotals totals;
    const int fund = params[10].toInt();
    static const QStringList kNoDayPackages = {QStringLiteral("1720"), QStringLiteral("1110"),
                                               QStringLiteral("1111")};
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        // Every row is counted, including the rows the rule below skips.
        ++totals.rows;
        if (!ApdPayRowRule(database, rows, params, lookups))
            continue;
        const QString codes = ApdRowCodes(database, rows, params);
        const int term = Int(rows, "PayTermId");
        const std::int64_t payId = rows.Field(QStringLiteral("PayId")).toInt();
        // Days are summed only for month terms (term ids up to kDecember) and for sick pay, leave
        // taken, arrears and suspension. Both cover columns must also be outside the packages that
        // declare no days.
        if ((term <= kDecember || In(term, {kSickPay, kLeaveTaken, kArrearsPaid, kSuspension})) &&
            !kNoDayPackages.contains(Str(rows, "TCoverPackCode")) &&
            !kNoDayPackages.contains(Str(rows, "TCoverPackCode2")))
            totals.days += DivideRound(rows.Field(QStringLiteral("PayIkaDays")), db::Value(1));
        const std::vector<pay::PayOutItem> payOuts =
            pay::LoadPayOutsOfPay(database, payId, lookups);
        const double exempt = pay::InsurableAmount(
            database, pay::LoadPayInsOfPay(database, payId, lookups), payOuts, codes, lookups);
        // Unlike FillApdAmounts, a null base here gives 0 less the exempt part.
        double earnings = 0;
        if (Num(rows, "PayConstAmnt") > 0)
            earnings = Num(rows, "PayConstAmnt");
        else if (Flag(rows, "ConstIKA") && Num(rows, "ConstIKAAmnt") > 0)
            earnings = Num(rows, "ConstIKAAmnt");
        else
            earnings = ComputeDouble(Num(rows, "PayTotalBaseAmnt"), QStringLiteral("-"), exempt);
        totals.earnings = ComputeDouble(totals.earnings, QStringLiteral("+"), earnings);

        double employer = 0;
        double employee = 0;
        pay::DeductionTotalsByCodes(payOuts, codes, employer, employee);
        double percentage = Num(rows, "MasterSupportPrc");
        // The subsidy is always computed on the total base less the exempt part, even when a fixed
        // amount set the earnings. Fund 0 takes it off a positive employer share, and an employer
        // share that is not positive becomes 0.
        if (percentage > 0) {
            const double base =
                ComputeDouble(Num(rows, "PayTotalBaseAmnt"), QStringLiteral("-"), exempt);
            const double subsidy = pay::ComputeSupportAmount(database, rows, base, employer,
                                                             employee, percentage, fund != 0);
            if (employer <= 0)
                employer = 0;
            else if (fund == 0)
                employer = ComputeDouble(employer, QStringLiteral("-"), subsidy);
        }
        // Each row adds its "#F19" total, its employer and employee shares, and subtracts its
        // client support.
        double &sum = totals.contributions;
        sum = ComputeDouble(sum, QStringLiteral("+"),
                            pay::ContributionTotalByCodes(payOuts, QStringLiteral("#F19")));
        sum = ComputeDouble(sum, QStringLiteral("+"),
                            ComputeDouble(employer, QStringLiteral("+"), employee));
        sum = ComputeDouble(sum, QStringLiteral("-"), Num(rows, "PayClientSupportAmnt"));
    }
    // The recordset is rewound so that the caller can walk the rows again from the first.
    rows.MoveFirst();
    return totals;
}

std::optional<QString> BuildRecord1(db::Database &database, std::int64_t companyId,
                                    const ToolParameters &params, const ApdTotals &totals,
                                    const QDate &today, ApdStop &stop)
{
    db::Recordset company = database.Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"),
                                           {static_cast<long long>(companyId)});
    if (company.Eof()) {
        stop.text = QStringLiteral("Δεν βρέθηκαν τα στοιχεία της τρέχουσας εταιρίας. Δεν "
                                   "γράφτηκε αρχείο.");
        return std::nullopt;
    }
    const QString who = Str(company, "Company");
    const QString zero = QStringLiteral("0");
    // Every refusal of record 1 sets the stop text and returns no line; only an all-zero tax
    // number marks it critical.
    const auto refuse = [&](const QString &text, bool critical = false) {
        stop.text = text;
        stop.critical = critical;
        return std::nullopt;
    };
    // Empty IKA codes and names, and an all-zero registry number, give M1. Employer and father
    // names that are not capital letters only after UpperNoAccents give M2.
    if (Str(company, "CompanyIKACode").isEmpty())
        return refuse(M1());
    const QString branch = Number(who, QStringLiteral("Κωδικός Υποκαταστήματος ΙΚΑ"),
                                  Str(company, "CompanyIKACode"), 3);
    if (Str(company, "CompanyIKADescription").isEmpty())
        return refuse(M1());
    const QString branchName =
        Left(who, QStringLiteral("Υποκατάστημα ΙΚΑ"), Str(company, "CompanyIKADescription"), 50);
    const QString name = TextConverter::UpperNoAccents(
        Left(who, QStringLiteral("Επωνυμία"), Str(company, "Company"), 80));
    if (name.trimmed().isEmpty())
        return refuse(M1());
    const QString first = TextConverter::UpperNoAccents(
        Left(who, QStringLiteral("Όνομα Εργοδότη"), Str(company, "CompanyIKAName"), 30));
    const QString father = TextConverter::UpperNoAccents(Left(
        who, QStringLiteral("Όνομα Πατέρα Εργοδότη"), Str(company, "CompanyIKAFathersName"), 30));
    if (!IsCapitalLettersOnly(first) || !IsCapitalLettersOnly(father))
        return refuse(M2());
    const QString ikaNo =
        Number(who, QStringLiteral("Αριθμός Μητρώου Εργοδότη"), Str(company, "IKANo"), 10);
    if (ikaNo == QString(10, QLatin1Char('0')))
        return refuse(M1());
    const QString taxNo = Number(who, QStringLiteral("ΑΦΜ Εργοδότη"), Str(company, "TaxNo"), 9);
    if (taxNo == QString(9, QLatin1Char('0')))
        return refuse(M1(), true);

    // The month is the display month when one is set, and the period value otherwise. For example,
    // an empty params[6] with params[1] = 12 gives "12", and params[6] = 5 gives "05". Month and
    // year are written twice, as the start and end of the period.
    const QString month = PadLeft(params[6].toString().trimmed().isEmpty() ? params[1].toString()
                                                                           : params[6].toString(),
                                  2, zero);
    const QString year = PadLeft(params[2].toString(), 4, zero);
    const int type = params[3].toInt();
    // FillApdToolParams leaves position 4 an empty text unless it holds a pause date, so the type
    // test tells a date from an empty value.
    const bool ceased = params[4].typeId() == QMetaType::QDate &&
                        (type == kTypeExtraordinary ||
                         (type == kTypeResubmission && params[5].toInt() == kTypeExtraordinary));
    // The fixed prefix carries the record kind, and the fields follow in file order. The days are
    // rounded with llround, today's date comes before the cessation date, and 30 blanks close the
    // line.
    const QString line =
        QStringLiteral("10101CSL01   01") + PadLeft(QString::number(type), 2, zero) + branch +
        branchName + name + first + father + ikaNo + taxNo +
        Left(who, QStringLiteral("Οδός"), Str(company, "CompanyIKAAddress"), 50) +
        Left(who, QStringLiteral("Αριθμός"), Str(company, "CompanyIKAAddrNumber"), 10) +
        Number(who, QStringLiteral("Ταχ. Κώδικας"), Str(company, "CompanyIKAZipCode"), 5) +
        Left(who, QStringLiteral("Πόλη"), Str(company, "CompanyIKAArea"), 30) + month + year +
        month + year +
        Number(who, QStringLiteral("Σύνολο Ημερών Ασφάλισης"),
               QString::number(static_cast<long long>(std::llround(totals.days))), 8) +
        Amount(who, QStringLiteral("Σύνολο Αποδοχών"), totals.earnings, 12) +
        Amount(who, QStringLiteral("Σύνολο Εισφορών"), totals.contributions, 12) + Ddmmyyyy(today) +
        (ceased ? Ddmmyyyy(params[4].toDate()) : kEightBlanks) + QString(30, QLatin1Char(' '));
    return line;
}

bool AmkaMissing(const db::Recordset &row)
{
    const QString amka = Str(row, "AMKA");
    // Padding to 11 digits with "0" makes an empty AMKA or one made only of zeros, such as "000",
    // compare equal to eleven zeros.
    return PadLeft(amka.isEmpty() ? QStringLiteral("0") : amka, 11, QStringLiteral("0")) ==
           QString(11, QLatin1Char('0'));
}

std::optional<QString> BuildRecord2(const db::Recordset &row, bool &nameCase, ApdStop &stop)
{
    // Names that are not capital letters only are reported through nameCase with no stop text,
    // which leaves the reaction to the caller.
    nameCase = false;
    const QString employee = EmployeeOf(row);
    // Only the first nine characters of the registration number are used.
    const QString registration = Str(row, "IKANumber").left(9).trimmed();
    if (registration.isEmpty()) {
        stop.text = Joined({kMissingData,
                            QStringLiteral("Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε "
                                           "τον Αριθμό Μητρώου Εργαζομένου."),
                            QStringLiteral("(Αν ο Εργαζόμενος δεν έχει ακόμη Αριθμό Μητρώου, "
                                           "συμπληρώστε εννέα μηδενικά (000000000) στην καρτέλα "
                                           "του)"),
                            QString(), kPrintCoverForm});
        return std::nullopt;
    }
    const QString zero = QStringLiteral("0");
    const QString am = Number(employee, QStringLiteral("Αριθμός Μητρώου"), registration, 9);
    const QString amkaText = Str(row, "AMKA");
    // An empty AMKA or tax number is written as zeros at its full width.
    const QString amka =
        Number(employee, QStringLiteral("ΑΜΚΑ"), amkaText.isEmpty() ? zero : amkaText, 11);
    const QString names[] = {Str(row, "SurName"), Str(row, "Name"), Str(row, "FathersName"),
                             Str(row, "MothersName")};
    for (const QString &name : names)
        if (!IsCapitalLettersOnly(name)) {
            nameCase = true;
            return std::nullopt;
        }
    const std::optional<QDate> birth = DateOf(row, "DateOfBirth");
    if (!birth) {
        stop.text = Joined({QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατα της "
                                           "δημιουργία του αρχείου"),
                            QStringLiteral("Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε "
                                           "την Ημ/νία Γέννησης."),
                            QString(), kPrintCoverForm});
        return std::nullopt;
    }
    const QString taxText = Str(row, "TaxNo");
    // The four names are padded on the right to 50, 30, 30 and 30 after UpperNoAccents, without
    // the control-character check of Left.
    return QStringLiteral("2") + am + amka +
           PadRight(TextConverter::UpperNoAccents(names[0]), 50, QStringLiteral(" ")) +
           PadRight(TextConverter::UpperNoAccents(names[1]), 30, QStringLiteral(" ")) +
           PadRight(TextConverter::UpperNoAccents(names[2]), 30, QStringLiteral(" ")) +
           PadRight(TextConverter::UpperNoAccents(names[3]), 30, QStringLiteral(" ")) +
           Ddmmyyyy(*birth) +
           Number(employee, QStringLiteral("ΑΦΜ"), taxText.isEmpty() ? zero : taxText, 9);
}

// The steps depend on one another in order. DeclaredMonthYear comes before the cover remap,
// InsurancePeriod sees the remapped cover, DaysAndOverrides rewrites the type that
// BaseEarningsType set, and FinishEarningsType needs the subsidy from the amounts.
std::optional<ApdLine3> FillRow3(db::Database &database, const db::Recordset &row,
                                 const ToolParameters &params, int extraRow, ApdStop &stop,
                                 pay::RunLookups *lookups)
{
    const QString employee = EmployeeOf(row);
    const QString zero = QStringLiteral("0");
    const int term = Int(row, "PayTermId");
    const bool second = SecondCodeMode(params);
    const TypeCodes type = ContractTypeCodes(database, row, extraRow, lookups);
    ApdLine3 out;
    ApdPeriod &p = out.period;

    const QString branch = Number(employee, QStringLiteral("Παράρτημα"), Str(row, "TBranch"), 4);
    const QString activity = ChosenCode(row, type, second, "TKAD", "TKAD2", type.activity);
    if (activity.isEmpty()) {
        stop.text = CodeMessage(QStringLiteral(
            "Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον Κωδικό Δραστηριότητας."));
        return std::nullopt;
    }
    out.activity = Number(employee, QStringLiteral("Κωδικός Δραστηριότητας"), activity, 4);
    // Bonus, leave, back-pay and back-contribution terms send "0" for the full-time and
    // all-workdays flags.
    const bool noFlags =
        In(term, {kEasterBonus, kChristmasBonus, kLeaveAllowance, kExtraEarnings,
                  kBackPayWithDeductions, kBackPayWithoutDeductions, kBonusWithDeductions,
                  kBonusWithoutDeductions, kBackContributions, kUntakenLeaveInsured, kLeaveTaken,
                  kSuspensionEasterBonus, kSuspensionChristmasBonus});
    p.fullTime = !noFlags && Flag(row, "TFullTime") ? QStringLiteral("1") : zero;
    const QString allDays = !noFlags && Flag(row, "TAllWorkDays") ? QStringLiteral("1") : zero;
    // The Sundays field must be exactly one character; an empty value is written as "0".
    QString sunday = CleanText(employee, QStringLiteral("Κυριακές"), Str(row, "PaySundayWorked"));
    if (sunday.isEmpty())
        sunday = zero;
    if (sunday.size() != 1)
        throw files::FieldRefused(
            employee, QStringLiteral("Κυριακές"),
            QStringLiteral("Η τιμή «%1» δεν χωρά σε πεδίο 1 θέσης.").arg(sunday));
    const QString speciality =
        ChosenCode(row, type, second, "TSpecialityCode", "TSpecialityCode2", type.speciality);
    if (speciality.isEmpty()) {
        stop.text = CodeMessage(QStringLiteral(
            "Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον Κωδικό Ειδικότητας."));
        return std::nullopt;
    }
    out.speciality = Number(employee, QStringLiteral("Κωδικός Ειδικότητας"), speciality, 6);
    const QString special = Str(row, "TSpecialInsurance");
    // Second-code mode always sends "00" as the special insurance case.
    p.specialInsurance = second ? QStringLiteral("00")
                                : Number(employee, QStringLiteral("Ειδική Περίπτωση Ασφάλισης"),
                                         special.isEmpty() ? zero : special, 2);
    out.coverChosen =
        ChosenCode(row, type, second, "TCoverPackCode", "TCoverPackCode2", type.cover);
    if (out.coverChosen.isEmpty()) {
        stop.text = CodeMessage(QStringLiteral(
            "Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον Κωδικό Πακέτου Κάλυψης."));
        return std::nullopt;
    }
    QString cover = Number(employee, QStringLiteral("Κωδικός Πακέτου Κάλυψης"), out.coverChosen, 4);

    DeclaredMonthYear(row, params, p);
    bool remapped = false;
    // For a Christmas-bonus term with the bonus boxes ticked in the year the code tests, the
    // employment status must be set. A positive status remaps the cover through MatchingKPK, keyed
    // by the number the padded cover begins with, so "0071" is looked up as "71".
    if (params[1].toInt() == 1 && (params[9].toInt() == 1 || params[8].toInt() == 1) &&
        IsChristmasBonusTerm(term) && params[2].toInt() == 2023) {
        const db::Value status = row.Field(QStringLiteral("RelationStatus"));
        if (status.isNull() || Str(row, "RelationStatus").isEmpty() ||
            Int(row, "RelationStatus") == -1) {
            stop.text = Joined({QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά την "
                                               "δημιουργία του αρχείου."),
                                QStringLiteral("Πρέπει για όλους τους Εργαζομένους να "
                                               "συμπληρώσετε το πεδίο [Καθεστώς Απασχόλησης] "),
                                QString(),
                                QStringLiteral("στην καρτέλα [Στοιχεία ΟΑΕΔ] της σύμβασης τους.")});
            return std::nullopt;
        }
        if (Int(row, "RelationStatus") > 0) {
            const db::Value mapped =
                database.Scalar(QStringLiteral("SELECT kpk2 FROM MatchingKPK WHERE kpk1 = ?"),
                                {QString::number(static_cast<long long>(LeadingNumber(cover)))});
            // An empty or null match keeps the original cover, and remapped stays false.
            if (!mapped.isNull() && !TrimBlanks(ValueText(mapped)).isEmpty()) {
                cover = Number(employee, QStringLiteral("Κωδικός Πακέτου Κάλυψης"),
                               TrimBlanks(ValueText(mapped)), 4);
                remapped = true;
            }
        }
    }
    if (!InsurancePeriod(database, row, cover, p, stop))
        return std::nullopt;
    p.type = BaseEarningsType(row, p);
    DaysAndOverrides(row, params, cover, out.coverChosen, remapped, employee, p);
    // The day wage is written only when PayWay is 2; otherwise the field is ten zeros.
    const QString dayWage =
        Int(row, "PayWay") == 2
            ? Amount(employee, QStringLiteral("Ημερομίσθιο"), Num(row, "PayDayAmnt"), 10)
            : QString(10, QLatin1Char('0'));
    const LineAmounts amounts = FillApdAmounts(database, row, params, extraRow, employee, lookups);
    out.subsidy = amounts.subsidy;
    FinishEarningsType(row, out.speciality, amounts.subsidy, p);
    // The period, type and days fields come from ApdPeriod as the steps above left them, followed
    // by the eight amount fields.
    out.line = QStringLiteral("3") + branch + out.activity + p.fullTime + allDays + sunday +
               out.speciality + p.specialInsurance + cover + p.month + p.year + p.from + p.to +
               p.type + p.days + dayWage + amounts.fields;
    return out;
}

std::vector<int> ExtraLineNumbers(db::Database &database, const db::Recordset &row,
                                  pay::RunLookups *lookups)
{
    const std::int64_t type = row.Field(QStringLiteral("RelationId")).toInt();
    // Gives the distinct non-zero extra-line numbers of the contract type in ascending order,
    // cached in RunLookups by type.
    const std::vector<int> numbers =
        pay::LookUp(lookups, &pay::RunLookups::typeExtraLines, type, [&] {
            std::vector<int> found;
            for (db::Recordset rows = database.Query(
                     QStringLiteral("SELECT DISTINCT ExtraRowAPD FROM RelationsPayOut WHERE "
                                    "ExtraRowAPD <> 0 AND Relations_Id = ? ORDER BY ExtraRowAPD"),
                     {row.Field(QStringLiteral("RelationId"))});
                 !rows.Eof(); rows.MoveNext())
                found.push_back(Int(rows, "ExtraRowAPD"));
            return found;
        });
    std::vector<int> extra;
    for (const int n : numbers) {
        // A number outside 1 to 5, negative ones included, refuses the whole contract type with a
        // message naming the employee.
        if (n < 1 || n > 5)
            throw files::FieldRefused(
                EmployeeOf(row), QStringLiteral("Επιπλέον Γραμμή ΑΠΔ"),
                QStringLiteral("Ο Τύπος Σύμβασης έχει κράτηση με αριθμό επιπλέον γραμμής ΑΠΔ %1· "
                               "επιτρέπονται οι αριθμοί 1 έως 5.")
                    .arg(n));
        extra.push_back(n);
    }
    return extra;
}

} // namespace insurance
