/*
 * Writes one month's fixed-width contribution file for the fund ΤΕΑΧ ("F03") or ΤΕΑΕΙΓΕ ("F04").
 * Main walks the pay rows. For each row, FillRowType1 fills the row1_ fields from the row, the
 * company record and the amounts the injected finder returns. A row with a positive base is joined
 * by Line1, checked against the fund's line length, written, and its pending amounts are added to
 * the running totals. FillRowType2 then builds the totals line from those totals, and any failure
 * abandons the file, warns the clerk and resets the state through InitAll.
 */
#include "files/insurance/fund_file_510.h"

#include "common/app_error.h"
#include "common/money.h"
#include "common/texts.h"
#include "common/values.h"
#include "files/common/notice_sink.h"
#include "pay/engine/pay_terms.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "reports/general/rpt_teachers_general.h"
#include "shell/context/install_folders.h"
#include "shell/context/working_context.h"

#include <QDir>
#include <QRegularExpression>

namespace insurance {

using namespace pay::terms;

namespace {

// The pattern FixedAmountText renders every amount field with; each caller supplies that field's
// width.
const QString kFundAmountFormat = QStringLiteral("#,###,##0.00");

// A null field reads as an empty string, so the padding helpers alone decide what an absent value
// looks like in the line.
QString FieldText(const db::Recordset &row, const char *name)
{
    const db::Value value = row.Field(QLatin1String(name));
    return value.isNull() ? QString() : value.toString().trimmed();
}

QString Zeros(int width)
{
    return QString(width, QLatin1Char('0'));
}

// Numeric fields are padded on the left with zeros and text fields on the right with blanks, each
// to its own width.
QString ZeroFilled(const QString &text, int width)
{
    return PadLeft(text, width, QStringLiteral("0"));
}

QString BlankFilled(const QString &text, int width)
{
    return PadRight(text, width, QStringLiteral(" "));
}

// The insured days of a line are whole, rounded as the declaration rounds them (half away from
// zero): the fields hold digits only.
double WholeDays(double days)
{
    // Dividing by 1 with rounding yields the whole number. For example, 12.5 days becomes 13 and
    // 12.4 becomes 12.
    return DivideRound(db::Value(days), db::Value(1));
}

QString DaysText(double days)
{
    // The cast only drops the fraction, but WholeDays has already rounded, so 21.6 days prints
    // "22", not "21".
    return QString::number(static_cast<long long>(WholeDays(days)));
}

// Amount fields refuse negative or over-long amounts, naming the employee and the field.
QString FundAmount(const QString &employee, const QString &field, double value, int width)
{
    try {
        return FixedAmountText(value, kFundAmountFormat, width);
    } catch (const AppError &error) {
        // Only argument and overflow errors become a FieldRefused naming the employee and the
        // field, which Main shows as a plain warning. Any other AppError is rethrown and reaches
        // Main as an application failure.
        if (error.number() == AppError::kInvalidArgument || error.number() == AppError::kOverflow)
            throw files::FieldRefused(employee, field, error.description());
        throw;
    }
}

// "K", year, month, "01" and the employer number: only letters the fund's naming allows.
bool IsFundFileName(const QString &name)
{
    // "K" followed by digits only, so no separator or dot can reach the file name; the pattern is
    // compiled once.
    static const QRegularExpression pattern(QStringLiteral("^K[0-9]+$"));
    return pattern.match(name).hasMatch();
}

QString DateOrZeros(const db::Value &value)
{
    // Any result that is not eight characters becomes eight zeros, so a missing date still fills
    // its field.
    const QString text = DateYYYYMMDD(value);
    return text.size() == 8 ? text : Zeros(8);
}

} // namespace

QString FundPayTermCode(int payTermId)
{
    // Every id at or below kDecember maps to "01"; ids the switch does not list fall through to
    // "11".
    if (payTermId <= kDecember)
        return QStringLiteral("01");
    switch (payTermId) {
    // Paired terms, with and without deductions, share one fund code.
    case kBackPayWithDeductions:
    case kBackPayWithoutDeductions:
        return QStringLiteral("02");
    case kChristmasBonus:
        return QStringLiteral("03");
    case kEasterBonus:
        return QStringLiteral("04");
    case kLeaveAllowance:
        return QStringLiteral("05");
    case kOtherPeriod6:
        return QStringLiteral("06");
    case kSickPay:
        return QStringLiteral("07");
    case kBonusWithDeductions:
    case kBonusWithoutDeductions:
        return QStringLiteral("08");
    case kExtraEarnings:
        return QStringLiteral("09");
    case kUntakenLeave:
        return QStringLiteral("15");
    case kOtherPeriod3:
        return QStringLiteral("17");
    case kSeverancePay:
        return QStringLiteral("18");
    case kBackContributions:
        return QStringLiteral("19");
    default:
        return QStringLiteral("11");
    }
}

// The finder is consulted once per pay row; the clock only supplies the creation date of the
// totals line.
cls_FileExport510::cls_FileExport510(files::NoticeSink &messages, QString appTitle,
                                     Fund510Finder finder, files::Clock clock)
    : messages_(messages), appTitle_(std::move(appTitle)), finder_(std::move(finder)),
      clock_(std::move(clock))
{
}

cls_FileExport510::~cls_FileExport510() = default;

QString cls_FileExport510::FundName() const
{
    // Used in the missing-number warning; any code other than "F03" names ΤΕΑΕΙΓΕ.
    return IsTeax() ? QStringLiteral("ΤΕΑΧ") : QStringLiteral("ΤΕΑΕΙΓΕ");
}

// Clears the per-row state between pay rows. Without this, a row carrying nothing for the fund
// would keep the previous row's member number and amounts in fields 4, 13, 15 and 16.
void cls_FileExport510::InitWorker()
{
    row1_.fill(QString());
    pending_ = {};
    pendingEmployer_ = 0;
}

// Also zeroes the month's totals. It runs at the start of Main, before committing and on every
// failure, so a reused object starts each month clean.
void cls_FileExport510::InitAll()
{
    InitWorker();
    daysTotal_ = 0;
    baseTotal_ = 0;
    employeeTotal_ = 0;
    employerTotal_ = 0;
}

QString cls_FileExport510::EmployeeName() const
{
    // Trimming the joined text leaves no stray space when one name is missing; the result only
    // labels field errors.
    return (FieldText(*rows_, "SurName") + QLatin1Char(' ') + FieldText(*rows_, "Name")).trimmed();
}

bool cls_FileExport510::FillRowType1(bool pCopyAmnts)
{
    const db::Recordset &row = *rows_;
    const bool teax = IsTeax();
    const bool teaige = fundCode_ == QLatin1String("F04");
    row1_[1] = QStringLiteral("1");
    // The employer number comes from the fund's own column of the company record, zero-filled to
    // nine digits.
    row1_[2] = teax     ? ZeroFilled(FieldText(*company_, "TeaxNo"), 9)
               : teaige ? ZeroFilled(FieldText(*company_, "TeaigeNo"), 9)
                        : QString();
    row1_[3] = Zeros(9);
    row1_[5] = ZeroFilled(year_, 4);
    row1_[6] = ZeroFilled(month_, 2);
    const int term = int(row.Field(QStringLiteral("PayTermId")).toInt());
    row1_[7] = FundPayTermCode(term);
    // Kept for every row filled, written or not; FillRowType2 copies it into the totals line.
    lastTermCode_ = row1_[7];
    row1_[8] = QStringLiteral("1");
    // Only back-pay terms carry absence start and end dates; every other row gets zeros.
    const bool absence = term == kBackPayWithDeductions || term == kBackPayWithoutDeductions;
    row1_[9] = absence ? DateOrZeros(row.Field(QStringLiteral("PayAbsentStartDate"))) : Zeros(8);
    row1_[10] = absence ? DateOrZeros(row.Field(QStringLiteral("PayAbsentEndDate"))) : Zeros(8);
    const db::Value fullTime = row.Field(QStringLiteral("TFullTime"));
    // Part-time ("02") applies only when TFullTime is present and false; a null counts as full
    // time.
    row1_[11] =
        !fullTime.isNull() && !fullTime.toBool() ? QStringLiteral("02") : QStringLiteral("01");
    row1_[12] = row.Field(QStringLiteral("hasHeavyInsurance")).toBool() ? QStringLiteral("2")
                                                                        : QStringLiteral("1");

    const Fund510Amounts amounts = finder_(row, fundCode_);
    // The employer and employee contributions are added through ComputeDouble. A row counts as
    // contributing only when that sum is positive, and only then are the member numbers demanded.
    if (ComputeDouble(amounts.employer, QStringLiteral("+"), amounts.employee) > 0) {
        const QString member = FieldText(row, teax ? "TEAXNumber" : "TEAIGENumber");
        if (member.isEmpty()) {
            // Shows the warning and returns false, and Main then abandons the whole file rather
            // than leaving a row out.
            ShowMissingNumber(false);
            return false;
        }
        if (teaige && FieldText(row, "amka").isEmpty()) {
            ShowMissingNumber(true);
            return false;
        }
        const QString employee = EmployeeName();
        row1_[4] = ZeroFilled(member, 9);
        // Days are rounded, then zero-filled to three digits: 25.5 days gives "026".
        row1_[13] = ZeroFilled(DaysText(amounts.days), 3);
        row1_[14] = FundAmount(employee, QStringLiteral("Ποσό βάσης"), amounts.base, 9);
        row1_[15] =
            FundAmount(employee, QStringLiteral("Εισφορά εργαζομένου"), amounts.employee, 8);
        // With pCopyAmnts, a zero employer contribution takes the employee's. For example,
        // employee 12.40 with employer 0 writes 12.40 in both fields, and pendingEmployer_ keeps
        // it so the totals add what the line shows.
        pendingEmployer_ =
            pCopyAmnts && amounts.employer == 0 ? amounts.employee : amounts.employer;
        row1_[16] = FundAmount(employee, QStringLiteral("Εισφορά εργοδότη"), pendingEmployer_, 8);
        // The row's amounts wait here until Main writes the line; the totals take the employer
        // amount from pendingEmployer_, not from this copy.
        pending_ = amounts;
        // The month's total is the sum of the days the lines show.
        pending_.days = WholeDays(amounts.days);
    } else {
        // A non-contributing row gets "0" as its base, which Main takes as the sign not to write
        // it. Its member number and other amounts stay empty from InitWorker.
        row1_[14] = QStringLiteral("0");
    }
    for (int i = 17; i <= 25; ++i)
        row1_[i] = Zeros(8);
    const db::Value newInsurance = row.Field(QStringLiteral("IsNewInsurance"));
    // "0" only when IsNewInsurance is present and false; a null counts as new ("1").
    row1_[26] = !newInsurance.isNull() && !newInsurance.toBool() ? QStringLiteral("0")
                                                                 : QStringLiteral("1");
    row1_[27] = Zeros(9);
    row1_[28] = BlankFilled(FieldText(row, "SurName"), 30);
    row1_[29] = BlankFilled(FieldText(row, "Name"), 20);
    // The ΑΜΚΑ field exists only for ΤΕΑΕΙΓΕ, and its 11 digits are the whole gap between the line
    // lengths: 216 for ΤΕΑΧ, 227 for ΤΕΑΕΙΓΕ.
    row1_[30] = teaige ? ZeroFilled(FieldText(row, "amka"), 11) : QString();
    return true;
}

bool cls_FileExport510::FillRowType2()
{
    const QString employer = ZeroFilled(FieldText(*company_, "TeaigeNo"), 9);
    row2_[1] = QStringLiteral("2");
    row2_[2] = employer;
    row2_[3] = employer;
    row2_[4] = ZeroFilled(year_, 4);
    row2_[5] = ZeroFilled(month_, 2);
    row2_[6] = lastTermCode_;
    row2_[7] = QStringLiteral("1");
    row2_[8] = ZeroFilled(DaysText(daysTotal_), 6);
    const QString totals = QStringLiteral("Σύνολα του μήνα");
    // Totals pass through FundAmount too, so an over-long total is refused under the "Σύνολα του
    // μήνα" label instead of an employee's name.
    row2_[9] = FundAmount(totals, QStringLiteral("Σύνολο βάσεων"), baseTotal_, 11);
    row2_[10] =
        FundAmount(totals, QStringLiteral("Σύνολο εισφορών εργαζομένων"), employeeTotal_, 10);
    row2_[11] = FundAmount(totals, QStringLiteral("Σύνολο εισφορών εργοδότη"), employerTotal_, 10);
    for (int i = 12; i <= 20; ++i)
        row2_[i] = Zeros(10);
    // The creation date comes from clock_, so a fixed clock gives a reproducible line.
    row2_[21] = clock_().date().toString(QStringLiteral("yyyyMMdd"));
    // Fields 1 to 21 take 163 characters when each has its width. 53 zeros then make 216 and 64
    // make 227, the type-1 lengths.
    row2_[22] = Zeros(IsTeax() ? 53 : 64);
    return true;
}

QString cls_FileExport510::Line1() const
{
    QString line;
    // Index 0 is unused; fields are joined in order from 1.
    for (int i = 1; i <= 30; ++i)
        line += row1_[i];
    return line;
}

QString cls_FileExport510::Line2() const
{
    QString line;
    for (int i = 1; i <= 22; ++i)
        line += row2_[i];
    return line;
}

// The only place lines reach the file, so an override sees every line Main writes.
void cls_FileExport510::WriteLine(files::AnsiLineFile &file, const QString &line, int length)
{
    file.WriteLine(line, length);
}

void cls_FileExport510::ShowMissingNumber(bool amka)
{
    // Names either the ΑΜΚΑ or the fund's member number, followed by the fund's name.
    const QString what =
        amka ? QStringLiteral("ΑΜΚΑ") : QStringLiteral("Αριθμό Μητρώου ") + FundName();
    messages_.Warning(appTitle_, QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της "
                                                "δημιουργία του Αρχείου\r\nΠρέπει για όλους τους "
                                                "Εργαζομένους να συμπληρώσετε τον ") +
                                     what + QStringLiteral("\r\n"));
}

void cls_FileExport510::ShowLengthError(int type)
{
    messages_.Warning(appTitle_,
                      QStringLiteral("Προσοχή! Παρουσιάστηκε εσφαλμένο μήκος χαρακτήρων στον τύπο "
                                     "γραμμής %1 \r\nΣημειώστε το λάθος και επικοινωνήστε με την "
                                     "εταιρία Korvane")
                          .arg(type));
}

// step_ records the last stage Main reached, so the clerk can report where the run stopped.
void cls_FileExport510::ShowFailure(const QString &description)
{
    messages_.Warning(QStringLiteral("Σφάλμα Εφαρμογής"),
                      QStringLiteral("Παρουσιάστηκε σφάλμα εφαρμογής \r\n\r\nΠεριγραφή: ") +
                          description +
                          QStringLiteral("\r\nΘέση: cls_FileExport510.Main \r\nΓραμμή: ") +
                          QString::number(step_) +
                          QStringLiteral("\r\n\r\nΠαρακαλώ σημειώστε την παραπάνω [Περιγραφή, "
                                         "Θέση, Γραμμή] κλείστε την εφαρμογή και επικοινωνήστε "
                                         "με την Εταιρία Korvane"));
}

bool cls_FileExport510::Main(db::Recordset &pMrst, db::Recordset &pMrstCompany,
                             const QString &folder, const QString &pFileName,
                             const QString &pPayOutCode, const QString &pYear,
                             const QString &pMonth, bool pCopyAmnts)
{
    step_ = 100;
    InitAll();
    fundCode_ = pPayOutCode;
    year_ = pYear;
    month_ = pMonth;
    rows_ = &pMrst;
    company_ = &pMrstCompany;
    // Any code other than "F03" or "F04" leaves 0, which no non-empty line matches, so its first
    // contributing row fails the length check.
    lineLength_ = IsTeax()                            ? kTeaxLineLength
                  : fundCode_ == QLatin1String("F04") ? kTeaigeLineLength
                                                      : 0;
    // The name is checked before any folder or file is touched, so a refused name leaves nothing
    // behind.
    if (!IsFundFileName(pFileName)) {
        messages_.Warning(appTitle_, files::UnsafeFileNameText(pFileName));
        return false;
    }
    files::AnsiLineFile file;
    // Abandons the file first so no partial file of that name remains, then shows the message,
    // resets all state and yields false.
    const auto fail = [&](auto show) {
        file.Abandon();
        show();
        InitAll();
        return false;
    };
    try {
        step_ = 104;
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder))
            return fail([&] {
                ShowFailure(QStringLiteral("Ο φάκελος %1 δεν μπορεί να δημιουργηθεί.")
                                .arg(QDir::toNativeSeparators(folder)));
            });
        step_ = 118;
        if (!file.Open(folder, pFileName))
            return fail([&] { ShowFailure(file.error()); });
        step_ = 128;
        // Reads from the recordset's current position to Eof and leaves it at the end.
        for (; !pMrst.Eof(); pMrst.MoveNext()) {
            step_ = 130;
            if (!FillRowType1(pCopyAmnts))
                return fail([] {});
            step_ = 134;
            const double base = ToDouble(db::Value(row1_[14]));
            // A row is written only when its base field is not the "0" marker and reads as a
            // positive number. This also leaves out a contributing row whose base is zero.
            if (row1_[14] != QLatin1String("0") && base > 0) {
                const QString line = Line1();
                // Checked before writing, so a wrong-length line never reaches the file and the
                // whole file is abandoned.
                if (line.size() != lineLength_)
                    return fail([&] { ShowLengthError(1); });
                step_ = 150;
                WriteLine(file, line, lineLength_);
                // Only written rows count, so the totals line equals the sum of the lines.
                daysTotal_ = ComputeDouble(daysTotal_, QStringLiteral("+"), pending_.days);
                baseTotal_ = ComputeDouble(baseTotal_, QStringLiteral("+"), pending_.base);
                employeeTotal_ =
                    ComputeDouble(employeeTotal_, QStringLiteral("+"), pending_.employee);
                employerTotal_ =
                    ComputeDouble(employerTotal_, QStringLiteral("+"), pendingEmployer_);
            }
            step_ = 158;
            // Runs after every row, written or not.
            InitWorker();
        }
        step_ = 170;
        FillRowType2();
        // With no row written, the base total stays 0 and no totals line is written, so an empty
        // file is committed.
        if (baseTotal_ > 0) {
            const QString line = Line2();
            if (line.size() != lineLength_)
                return fail([&] { ShowLengthError(2); });
            step_ = 190;
            WriteLine(file, line, lineLength_);
        }
        // Totals are reset before committing; a failed commit still goes through fail, which
        // resets them again.
        InitAll();
        step_ = 196;
        if (!file.Commit())
            return fail([&] { ShowFailure(file.error()); });
        return true;
    } catch (const files::FieldRefused &refused) {
        // A refused amount is a problem in the clerk's data, so it gets a plain warning instead of
        // the application-failure text.
        return fail([&] { messages_.Warning(appTitle_, refused.text()); });
    } catch (const files::LineRefused &refused) {
        // The lines are built to the format, so a refused line is a failed write.
        return fail([&] { ShowFailure(refused.text()); });
    } catch (const AppError &error) {
        return fail([&] { ShowFailure(error.description()); });
    } catch (const db::Error &error) {
        // Database errors go through the sink's own failure report together with the method's
        // name.
        return fail(
            [&] { messages_.Failure(appTitle_, QStringLiteral("cls_FileExport510.Main"), error); });
    } catch (const std::exception &error) {
        return fail([&] { ShowFailure(QString::fromUtf8(error.what())); });
    }
}

Fund510Finder GeneralProviderFinder(shell::WorkingContext &context,
                                    reports::ProviderNotices &notices)
{
    // Captures context and notices by reference, so the finder must not outlive them. A new
    // provider per call keeps each row's amounts from adding to the previous row's.
    return [&context, &notices](const db::Recordset &payRow, const QString &fundCode) {
        reports::cls_RptTeachersGeneral provider(reports::ProviderContext{context.AppDatabase,
                                                                          notices,
                                                                          shell::InstallDataDir(),
                                                                          context.DbFolder,
                                                                          context.CurrentCompanyId,
                                                                          context.CurrentUserId,
                                                                          {},
                                                                          {},
                                                                          {}});
        provider.FindPayAmnts504(510, fundCode, &payRow);
        // Field order follows Fund510Amounts: the provider's master amount fills employer and its
        // client amount fills employee.
        return Fund510Amounts{provider.mFor510TotalBaseAmnt, provider.mFor510IkaDays,
                              provider.mFor510MasterAmnt, provider.mFor510ClientAmnt};
    };
}

} // namespace insurance
