/*
 * Builds the payroll journal-entry report as a step machine that pages can pause and resume. Main
 * stores the deduction and adjustment statements and hands the earnings statement to
 * FramedProvider::Main. Each CacheNextPage call then runs Step until the page is full or the entry
 * is done. Step walks the phases in order: earnings as debits, then the deductions twice (employer
 * parts as debits, then each deduction's total as a credit), then adjustments, then the payable
 * line and totals. Running totals, row number and open recordsets live in members that ResetRun
 * clears.
 */
#include "reports/other/accounting_entry.h"

#include "common/lookups.h"
#include "common/money.h"
#include "common/texts.h"
#include "common/values.h"
#include "platform/report/report_host.h"
#include "reports/other/provider_frame.h"
#include "shell/context/working_context.h"

#include <cmath>

namespace reports {

namespace {

const QString kEntryPrefix = QStringLiteral("rTLOG");

// A slot with no number gives no pay term; a numeric one is truncated toward zero, so 5.0 gives id
// 5.
OptionalId PayTermOfSlot(const db::Value &slot)
{
    const std::optional<double> id = NumericValue(slot);
    if (!id)
        return std::nullopt;
    return std::int64_t(*id);
}

// Slots without a number count as false, and any non-zero number counts as true.
bool EntrySlotTrue(const db::Value &slot)
{
    const std::optional<double> value = NumericValue(slot);
    return value && *value != 0;
}

// Amounts without a number count as 0 in rows and sums.
double EntryAmount(const db::Value &value)
{
    return NumericValue(value).value_or(0);
}

} // namespace

cls_RptTeachersLogistic::cls_RptTeachersLogistic(shell::WorkingContext &context,
                                                 report::ReportHost &host, QString dataDir)
    : FramedProvider(context, host, std::move(dataDir), kEntryPrefix, 11)
{
}

QString cls_RptTeachersLogistic::CacheName()
{
    return ProviderCacheName(kEntryPrefix, kAccountingEntryCode);
}

RunOutcome cls_RptTeachersLogistic::Main(int pScriptCode, const QString &pScriptTitle,
                                         const RowSelection &pSql, int pAction,
                                         const ReportFilters &pFilterArray,
                                         const RowSelection &pSql_2, const RowSelection &pSql_3,
                                         bool silentPrint)
{
    // Kept in members because Step opens these statements only after the earnings rows run out.
    mSql_2 = pSql_2;
    mSql_3 = pSql_3;
    return FramedProvider::Main(pScriptCode, pScriptTitle, pSql, pAction, pFilterArray,
                                silentPrint);
}

void cls_RptTeachersLogistic::ResetRun()
{
    deductions_.reset();
    adjustments_.reset();
    phase_ = Phase::Earnings;
    rowNo_ = 0;
    debitTotal_ = 0;
    creditTotal_ = 0;
    payable_ = 0;
    monthText_.clear();
    monthTextSet_ = false;
    lastYear_ = db::Value();
}

QString cls_RptTeachersLogistic::PeriodText() const
{
    db::Database &database = context_.AppDatabase;
    QString text = QStringLiteral("Περίοδος Απο: ") +
                   PayTermName(database, PayTermOfSlot(mFilterArray[0])) + QLatin1Char(' ') +
                   FieldText(mFilterArray[1]) + QStringLiteral(" Έως ") +
                   PayTermName(database, PayTermOfSlot(mFilterArray[2])) + QLatin1Char(' ') +
                   FieldText(mFilterArray[3]);
    // The extra-pays note is added only when filter 4 is -1 or 0; any other value adds nothing.
    if (FilterIs(mFilterArray, 4, -1))
        text += QStringLiteral(" - με εμφάνιση των Έξτρα αμοιβών");
    else if (FilterIs(mFilterArray, 4, 0))
        text += QStringLiteral(" - χωρίς εμφάνιση των Έξτρα αμοιβών");
    return text;
}

void cls_RptTeachersLogistic::CacheNextPage()
{
    // A stop request leaves the page unbuilt and the end-of-data flag unchanged.
    if (mEngine->StopRequested())
        return;
    BeginPage();
    // The month abbreviation is read once per run from the first earnings row. It stays empty when
    // filter 9 is set or there are no earnings rows, and every row shows it in c3.
    if (!monthTextSet_) {
        monthTextSet_ = true;
        if (!EntrySlotTrue(mFilterArray[9]) && !mRst->Eof())
            monthText_ = MonthAbbrev(mRst->Field(QStringLiteral("PayMonth")));
    }
    // Step adds at most one row per call, so the loop halts where the page fills and the next page
    // resumes from phase_.
    while (!PageFull() && phase_ != Phase::Done)
        Step();
    // End of data is reported only after Closing has written the totals line.
    mEngine->SetEndOfData(phase_ == Phase::Done);
}

bool cls_RptTeachersLogistic::OpenStatement(const RowSelection &selection,
                                            std::unique_ptr<db::Recordset> &rows)
{
    rows = std::make_unique<db::Recordset>(
        context_.AppDatabase.Query(selection.sql, selection.params));
    // An empty statement informs the user and returns false, so the caller skips the phases that
    // read it.
    if (!rows->Eof())
        return true;
    // The entry goes on without the statement's rows.
    host_.Message(report::MessageKind::Information, mScriptTitle, NoRowsText());
    return false;
}

void cls_RptTeachersLogistic::Row(const db::Value &year, const db::Value &text, const QString &info,
                                  double debit, double credit)
{
    // Row numbers run on across pages, starting at 1.
    ++rowNo_;
    Append(QStringLiteral("D1"), {{QStringLiteral("c1"), QString::number(rowNo_)},
                                  {QStringLiteral("c2"), FieldText(year)},
                                  {QStringLiteral("c3"), monthText_},
                                  {QStringLiteral("c4"), text},
                                  {QStringLiteral("c5"), info},
                                  {QStringLiteral("c6"), debit, DocumentCell::Kind::Number},
                                  {QStringLiteral("c7"), credit, DocumentCell::Kind::Number}});
}

void cls_RptTeachersLogistic::Step()
{
    const auto field = [](db::Recordset &rows, const char *name) {
        return rows.Field(QLatin1String(name));
    };
    switch (phase_) {
    case Phase::Earnings: {
        if (mRst->Eof()) {
            phase_ = Phase::OpenDeductions;
            return;
        }
        const db::Value amount = field(*mRst, "SumOfPayInAmnt");
        Row(field(*mRst, "PayYear"), field(*mRst, "PayTerm"), QString(), EntryAmount(amount), 0);
        debitTotal_ = ComputeDouble(db::Value(debitTotal_), QStringLiteral("+"), amount);
        // The payable follows the debit total only here, so the employer parts added later never
        // enter it.
        payable_ = debitTotal_;
        lastYear_ = field(*mRst, "PayYear");
        mRst->MoveNext();
        return;
    }
    case Phase::OpenDeductions:
        // With no deduction rows, both the Employer and Credit phases are skipped.
        phase_ = OpenStatement(mSql_2, deductions_) ? Phase::Employer : Phase::OpenAdjustments;
        return;
    case Phase::Employer: {
        if (deductions_->Eof()) {
            // The same recordset is rewound so Credit reads it again from the first row.
            deductions_->MoveFirst();
            phase_ = Phase::Credit;
            return;
        }
        const db::Value employer = field(*deductions_, "SumOfMasterPayOutAmnt");
        // Null or zero employer parts add no row.
        if (!employer.isNull() && EntryAmount(employer) != 0) {
            Row(field(*deductions_, "PayYear"), field(*deductions_, "Description"),
                QStringLiteral("Εργοδότη"), EntryAmount(employer), 0);
            // The employer's parts add as they are, unrounded.
            debitTotal_ += EntryAmount(employer);
        }
        deductions_->MoveNext();
        return;
    }
    case Phase::Credit: {
        if (deductions_->Eof()) {
            phase_ = Phase::OpenAdjustments;
            return;
        }
        const db::Value employer = field(*deductions_, "SumOfMasterPayOutAmnt");
        const db::Value employee = field(*deductions_, "SumOfClientPayOutAmnt");
        const db::Value extra = field(*deductions_, "SumOfClientPayOutExtraAmnt");
        lastYear_ = field(*deductions_, "PayYear");
        // A deduction is credited only when all three sums are non-null and add to non-zero. For
        // example, employer 10, employee 5 and extra 0 credit 15 but lower the payable by 5 only,
        // since the employer's 10 was never in it.
        if (!employer.isNull() && !employee.isNull() && !extra.isNull()) {
            const double sum = EntryAmount(employer) + EntryAmount(employee) + EntryAmount(extra);
            if (sum != 0) {
                Row(lastYear_, field(*deductions_, "Description"),
                    QStringLiteral("Σύνολο Κρατήσεων"), 0, sum);
                payable_ -= EntryAmount(employee) + EntryAmount(extra);
                creditTotal_ += sum;
            }
        }
        deductions_->MoveNext();
        return;
    }
    case Phase::OpenAdjustments:
        phase_ = OpenStatement(mSql_3, adjustments_) ? Phase::Adjustments : Phase::Closing;
        return;
    case Phase::Adjustments: {
        if (adjustments_->Eof()) {
            phase_ = Phase::Closing;
            return;
        }
        // One line per period, signed: the payable moves with the adjustment and both sides
        // carry it, so debit and credit always agree.
        const db::Value amount = field(*adjustments_, "SumOfPay");
        // Zero adjustments add no row.
        if (EntryAmount(amount) != 0) {
            Row(field(*adjustments_, "PayYear"),
                QStringLiteral("Προσθαφαιρέσεις (Ασθένεια ΙΚΑ, Δάνεια, Επιδοτήσεις)"), QString(),
                EntryAmount(amount), 0);
            debitTotal_ = ComputeDouble(db::Value(debitTotal_), QStringLiteral("+"), amount);
            payable_ = ComputeDouble(db::Value(payable_), QStringLiteral("+"), amount);
        }
        adjustments_->MoveNext();
        return;
    }
    case Phase::Closing:
        // The year is that of the last earnings or deduction row read. With earnings 100 and one
        // deduction of employer 10 and employee 5, debits are 110 and payable 95. Credits are 15,
        // so the totals show 110 against 95 + 15 = 110.
        Row(lastYear_, QStringLiteral("Πληρωτέο"), QString(), 0, payable_);
        Append(QStringLiteral("T1"),
               {{QStringLiteral("c5"), QStringLiteral("ΣΥΝΟΛΑ")},
                {QStringLiteral("c6"), debitTotal_, DocumentCell::Kind::Number},
                {QStringLiteral("c7"),
                 ComputeDouble(db::Value(payable_), QStringLiteral("+"), db::Value(creditTotal_)),
                 DocumentCell::Kind::Number}});
        phase_ = Phase::Done;
        return;
    // Further calls after the end change nothing.
    case Phase::Done:
        return;
    }
}

} // namespace reports
