/*
 * Gathers, for one row of the teachers' general report, the stored pays that fall in the report's
 * period and folds their amounts into the row's fields and running sums. FindPayAmnts505 reads the
 * period from five slots and builds one query per report code. Each query keeps only pays whose
 * PaySchools_ID is 0, and each pay found goes to PeriodPayAmounts. That method writes the row
 * values and adds them to the sums through Accumulate; for 509 it nets the insurance contributions
 * against the programme support built by ContractSupportOfPay. The row and sum members belong to
 * the report class, so the sums grow over every pay the query returns.
 */
#include "common/lookups.h"
#include "common/money.h"
#include "common/values.h"
#include "pay/engine/employment_subsidy.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/stored_pay_readers.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

namespace {

// Operator strings for ComputeDouble, which takes the operation as text.
const QString kAdd = QStringLiteral("+");
const QString kSubtract = QStringLiteral("-");

// Adds through ComputeDouble instead of plain +, like the other money arithmetic in this file.
void Accumulate(double &sum, double value)
{
    sum = ComputeDouble(sum, kAdd, value);
}

// A month as one number, so that a period may run across years.
const QString kMonthKey = QStringLiteral("(PayYear * 12 + PayMonth)");

} // namespace

// The pays of the row's contract (505, 509) or employee (507) in the report's period, department
// pays never; the row is left out when there is none.
bool cls_RptTeachersGeneral::FindPayAmnts505()
{
    // Slots with no number read as 0. In 505 and 509, s0/s1 are the start month or term and year,
    // and s2/s3 are the end ones. 505 reads s4, and 507 reads s2, to choose terms (0) or months
    // (non-zero).
    const auto slot = [this](int n) { return NumericValue(Slot(n)).value_or(0); };
    const double s0 = slot(0), s1 = slot(1), s2 = slot(2), s3 = slot(3), s4 = slot(4);
    QString sql;
    db::Params params;
    switch (mRptCode) {
    case 505:
        params = {Key(QStringLiteral("TeachersRelations.Id"))};
        // Within one year the bounds test the term or month and the year separately; both year
        // bounds then equal s1.
        if (s3 == s1) {
            sql = s4 == 0 ? QStringLiteral("SELECT * FROM TeachersPay WHERE PayTeacherRelationId = "
                                           "? AND PayTermId >= ? AND PayTermId <= ? AND PayYear "
                                           ">= ? AND PayYear <= ?")
                          : QStringLiteral("SELECT * FROM TeachersPay WHERE PayTeacherRelationId = "
                                           "? AND PayMonth >= ? AND PayMonth <= ? AND PayYear >= "
                                           "? AND PayYear <= ?");
            // The order follows the placeholders: lower and upper term or month, then lower and
            // upper year.
            params.insert(params.end(), {s0, s2, s1, s3});
        } else {
            // Across years each bound becomes year*12+month, so one range test spans the year
            // change. From month 11 of 2022 to month 2 of 2023 gives 24275 to 24278, where a
            // separate month test of 11 to 2 would match nothing.
            sql = QStringLiteral("SELECT * FROM TeachersPay WHERE PayTeacherRelationId = ? AND ") +
                  kMonthKey + QStringLiteral(" >= ? AND ") + kMonthKey + QStringLiteral(" <= ?");
            // In term mode across years the terms are capped at kDecember; the month key still
            // sets the range.
            if (s4 == 0)
                sql += QStringLiteral(" AND PayTermId <= %1").arg(pay::terms::kDecember);
            params.insert(params.end(), {s1 * 12 + s0, s3 * 12 + s2});
        }
        break;
    case 507:
        sql = QStringLiteral(
            "SELECT DISTINCT TeachersPay.*, TeachersRelations.CompanyId FROM TeachersRelations "
            "INNER JOIN TeachersPay ON TeachersRelations.id = TeachersPay.PayTeacherRelationId "
            "WHERE TeachersPay.PayMasterId = ? AND TeachersRelations.CompanyId = ? AND ");
        // Only the employer's pays from relations in the current company are taken.
        params = {Key(QStringLiteral("id")), ctx_.companyId};
        // With s2 zero the query takes the pays of term s0 in year s1 plus the sick pays recorded
        // in month s0 of that year. Otherwise it takes every pay of month s0 in year s1.
        if (s2 == 0) {
            sql += QStringLiteral("((PayTermId = ? AND PayYear = ?) OR (PayMonth = ? AND PayYear = "
                                  "? AND PayTermId = %1))")
                       .arg(pay::terms::kSickPay);
            params.insert(params.end(), {s0, s1, s0, s1});
        } else {
            sql += QStringLiteral("PayMonth = ? AND PayYear = ?");
            params.insert(params.end(), {s0, s1});
        }
        break;
    case 509:
        sql = QStringLiteral("SELECT * FROM TeachersPay WHERE PayTeacherRelationId = ? AND ") +
              kMonthKey + QStringLiteral(" >= ? AND ") + kMonthKey + QStringLiteral(" <= ?");
        // 509 always works by month key and has no term choice.
        params = {Key(QStringLiteral("TeachersRelations.Id")), s1 * 12 + s0, s3 * 12 + s2};
        break;
    default:
        return false;
    }
    // Appended after every code's conditions, so the school filter applies to each query.
    sql += QStringLiteral(" AND PaySchools_ID = 0");
    db::Recordset pays = ctx_.database.Query(sql, params);
    // With no pay the caller gets false, as for an unknown code, but here mIncludeRow is also
    // cleared.
    if (pays.Eof()) {
        mIncludeRow = false;
        return false;
    }
    for (; !pays.Eof(); pays.MoveNext())
        PeriodPayAmounts(pays);
    return true;
}

// The contract's programme with the pay's month, term and days.
pay::SupportPay cls_RptTeachersGeneral::ContractSupportOfPay(const db::Recordset &pay) const
{
    // Programme fields come from the current row, and period and days come from the given pay, so
    // one row's programme is paired with each of its pays in turn.
    pay::SupportPay support;
    support.SupportFromDate = Field(QStringLiteral("SupportFromDate"));
    support.SupportToDate = Field(QStringLiteral("SupportToDate"));
    support.SupportProgramType = Field(QStringLiteral("SupportProgramType"));
    support.SupportOAEDCategory = Field(QStringLiteral("SupportOAEDCategory"));
    support.SupportIsForBaseAmnt = Field(QStringLiteral("SupportIsForBaseAmnt")).toBool();
    support.HasMaxLimit = Field(QStringLiteral("HasMaxLimit")).toBool();
    support.MaxLimit = Field(QStringLiteral("MaxLimit"));
    support.RelationId = Key(QStringLiteral("RelationId"));
    support.PayTermId = int(pay.Field(QStringLiteral("PayTermId")).toInt());
    support.payYear = int(pay.Field(QStringLiteral("PayYear")).toInt());
    support.payMonth = int(pay.Field(QStringLiteral("PayMonth")).toInt());
    support.payIkaDays = pay.Field(QStringLiteral("PayIkaDays")).toDouble();
    support.PayObligationIKADays = pay.Field(QStringLiteral("PayObligationIKADays")).toDouble();
    support.PayMasterId = pay.Field(QStringLiteral("PayMasterId")).toInt();
    return support;
}

// Folds one pay into the row values and sums. The amounts it reads depend on mRptCode, and 507 and
// 509 return early once their fields are done.
void cls_RptTeachersGeneral::PeriodPayAmounts(const db::Recordset &pay)
{
    const auto amount = [&pay](const char *field) {
        return pay.Field(QString::fromLatin1(field)).toDouble();
    };
    // Days as AmountForPayTerm counts them for the pay's term, from the stored payIkaDays.
    const auto days = [&] {
        return AmountForPayTerm(pay.Field(QStringLiteral("PayTermId")).toInt(),
                                amount("payIkaDays"));
    };
    // 507 uses only the final amount.
    if (mRptCode == 507) {
        mRowFinalAmnt = amount("PayFinalAmnt");
        Accumulate(mSumFinalAmnt, mRowFinalAmnt);
        return;
    }
    mRowTotalBaseAmnt = amount("PayTotalBaseAmnt");
    Accumulate(mSumTotalBaseAmnt, mRowTotalBaseAmnt);
    mRowIkaDays = days();
    Accumulate(mSumIkaDays, mRowIkaDays);
    if (mRptCode == 509) {
        // 509 nets the insurance: employer plus employee contribution, less the programme support
        // when there is a contribution, a positive MasterSupportPrc and a stored base, less the
        // employee's support, never below zero. Example: 120 + 80 = 200, and support 50 with
        // client support 30 leaves 120. With support 250 it would be clamped to 0.
        const double employer = amount("PayMasterIKAAmnt");
        const double employee = amount("PayClientIKAAmnt");
        mRowIkaTotalAmnt = ComputeDouble(employer, kAdd, employee);
        double percent = Field(QStringLiteral("MasterSupportPrc")).toDouble();
        const db::Value base = pay.Field(QStringLiteral("PayTotalBaseAmnt"));
        if (mRowIkaTotalAmnt > 0 && percent > 0 && !base.isNull())
            mRowIkaTotalAmnt = ComputeDouble(
                mRowIkaTotalAmnt, kSubtract,
                pay::ComputeSupportAmount(ctx_.database, ContractSupportOfPay(pay), base.toDouble(),
                                          employer, employee, percent, false));
        mRowIkaTotalAmnt =
            ComputeDouble(mRowIkaTotalAmnt, kSubtract, amount("PayClientSupportAmnt"));
        if (mRowIkaTotalAmnt < 0)
            mRowIkaTotalAmnt = 0;
        Accumulate(mSumIkaTotalAmnt, mRowIkaTotalAmnt);
        return;
    }

    // For the other codes each listed field is added to its sum and copied to the row value of the
    // same name.
    mRowSchoolId = pay.Field(QStringLiteral("PaySchools_ID")).toInt();
    const std::pair<double *, const char *> sums[] = {
        {&mSumDayAmnt, "PayDayAmnt"},
        {&mSumHours, "PayHours"},
        {&mSumPayOutAmnt, "PayOutAmnt"},
        {&mSumCleanAmnt, "PayCleanAmnt"},
        {&mSumLoanAmnt, "PayLoanAmnt"},
        {&mSumClientSupportAmnt, "PayClientSupportAmnt"},
        {&mSumFinalAmnt, "PayFinalAmnt"},
        {&mSumObligationHours, "PayObligationHours"},
        {&mSumObligationDays, "PayObligationIKADays"},
        {&mSumMinusIkaAmnt, "PayMinusIKA"}};
    for (const auto &[sum, field] : sums)
        Accumulate(*sum, amount(field));
    mRowDayAmnt = amount("PayDayAmnt");
    mRowHours = amount("PayHours");
    mRowPayOutAmnt = amount("PayOutAmnt");
    mRowCleanAmnt = amount("PayCleanAmnt");
    mRowLoanAmnt = amount("PayLoanAmnt");
    mRowClientSupportAmnt = amount("PayClientSupportAmnt");
    mRowFinalAmnt = amount("PayFinalAmnt");
    mRowObligationHours = amount("PayObligationHours");
    mRowObligationDays = amount("PayObligationIKADays");
    mRowMinusIkaAmnt = amount("PayMinusIKA");
    // Only PayWay 1 carries an hourly amount, taken from the row's AverageAmnt. Any other way
    // zeroes both the row value and its running sum.
    if (Key(QStringLiteral("PayWay")) == 1) {
        mRowHourAmnt = Field(QStringLiteral("AverageAmnt")).toDouble();
        Accumulate(mSumHourAmnt, mRowHourAmnt);
    } else {
        mRowHourAmnt = mSumHourAmnt = 0;
    }
    // Pay-in columns are read first. Then the deduction detail is cleared and rebuilt from this
    // pay's pay-out lines, one SpreadDeduction call each, before the fund sums are totalled.
    ReadPayInColumns(pay, false);
    mPayOutItems = pay::LoadPayOutsOfPay(ctx_.database, pay.Field(QStringLiteral("PayId")).toInt());
    mRowPayOutDetail = {};
    for (const pay::PayOutItem &line : mPayOutItems)
        SpreadDeduction(line, pay, false);
    mSumFundsOutAmnt = mSumTeaeigeOutAmnt + mSumIkaOutAmnt + mSumEfkaOutAmnt + mSumTekaOutAmnt +
                       mSumOtherFundsOutAmnt;
    // The row's exempt earnings are those of all its pays.
    Accumulate(mRowFreeAmnt, FreeAmountOfPay(QString()));
    // Clean base is the summed base less the exempt earnings. Cost is the employer's deductions
    // plus the base, less PayMinusIKA.
    mCleanBaseAmnt = ComputeDouble(mSumTotalBaseAmnt, kSubtract, mRowFreeAmnt);
    mCostAmnt = ComputeDouble(mSumMasterOutAmnt, kAdd, mSumTotalBaseAmnt) - mSumMinusIkaAmnt;
}

} // namespace reports
