/*
 * Computes the income tax withheld from one pay, and gathers the person's other pays of the month
 * that the tax and the solidarity levy count against. IncomeTaxForYear annualises the pay's
 * amount. It uses a flat rate for the terms and contracts taxed that way, and the year's scale
 * otherwise. It then takes off the withholding discount and turns the year's tax back into the
 * pay's share. When tax is withheld over all pays, it adds OtherPaysOfMonth's annualised amount
 * before the scale and subtracts what those pays already had withheld. OtherPaysOfMonth builds its
 * query from the person's tax number, the same-employer condition and TermCondition, and sums each
 * pay's "F06" or "F21" lines through WithheldOfPay.
 */
#include "pay/engine/income_tax.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"
#include "common/sql_literals.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/stored_pay_readers.h"
#include "pay/engine/tax_scales.h"

#include <initializer_list>

namespace pay {

using namespace pay::terms;

namespace {

// The pay is the whole contract, or the contract has one department.
bool IsWholePay(const PayState &state)
{
    // Other pays are counted only on the contract's total or its single department. This way a
    // contract with several departments does not add them on each department column.
    return state.PayColumn == 0 || state.PayDepartmentCount == 1;
}

double Divisor(const PayState &state)
{
    // Annualising divisor: 12 when the contract has 12 pays a year or has HaveMinusPRC, otherwise
    // 14.
    return state.PayIsGetting12Wages || state.PayHaveMinusPRC ? 12 : 14;
}

// The pay terms that do not add to the other pays of a month or of a bonus.
QString TermCondition(int term, WithheldKind kind)
{
    // For a month pay, the query leaves out every bonus, leave, extra-earnings, back-pay and
    // suspension-bonus term, so only month-type pays add up.
    static const QString ofMonth =
        QStringLiteral(" AND TeachersPay.PayTermId NOT IN (%1)")
            .arg(SqlTerms({kEasterBonus, kChristmasBonus, kLeaveAllowance, kUntakenLeave,
                           kUntakenLeaveInsured, kExtraEarnings, kBonusWithDeductions,
                           kBonusWithoutDeductions, kBackPayWithDeductions,
                           kBackPayWithoutDeductions, kSuspensionEasterBonus,
                           kSuspensionChristmasBonus}));
    // For a bonus's tax, only pay terms with ids above kDecember count, less the bonuses
    // themselves, sick pay, other-period-5 and suspensions.
    static const QString ofBonusTax =
        QStringLiteral(" AND TeachersPay.PayTermId > %1 AND TeachersPay.PayTermId NOT IN (%2)")
            .arg(kDecember)
            .arg(SqlTerms({kEasterBonus, kChristmasBonus, kLeaveAllowance, kOtherPeriod5, kSickPay,
                           kSuspension, kSuspensionEasterBonus, kSuspensionChristmasBonus}));
    // The levy's bonus condition keeps the sick-pay, other-period-5 and suspension pays that the
    // tax condition leaves out.
    static const QString ofBonusLevy =
        QStringLiteral(" AND TeachersPay.PayTermId > %1 AND TeachersPay.PayTermId NOT IN (%2)")
            .arg(kDecember)
            .arg(SqlTerms({kEasterBonus, kChristmasBonus, kLeaveAllowance, kSuspensionEasterBonus,
                           kSuspensionChristmasBonus}));
    if (IsMonthTerm(term))
        return ofMonth;
    if (IsOneOf(term, {kEasterBonus, kChristmasBonus, kLeaveAllowance}))
        return kind == WithheldKind::IncomeTax ? ofBonusTax : ofBonusLevy;
    // Any other term adds no condition, so every other pay of the month counts.
    return {};
}

bool ShowsMissingBirthDate(const PayState &state)
{
    // Batch runs never show the notice.
    if (state.PayBatchMode)
        return false;
    // Once per pay: the total of a contract with departments, the department of a contract with
    // one, the pay of a contract without any.
    if (state.PayDepartmentCount > 1)
        return state.PayColumn == 0;
    if (state.PayDepartmentCount == 1)
        return state.PayColumn == 1;
    return state.PayColumn == 0;
}

// The flat-rate cases: the result of the pay, or of the year when not annualised, less the
// withholding discount.
double FlatRateTail(double annualTax, bool annualise, double divisor, bool halve,
                    double discountRate)
{
    // When annualised, the year's flat tax is turned back into one pay's share. Otherwise the
    // year's tax is kept.
    double result = annualise ? ComputeDouble(annualTax, kDivide, divisor) : annualTax;
    if (halve)
        result = ComputeDouble(result, kDivide, 2);
    // The discount is the rate times the result, rounded through ComputeDouble. It is taken only
    // when the annual tax is at least that large.
    const double discount = ComputeDouble(discountRate * result, kPlus, 0);
    if (annualTax >= discount)
        result = ComputeDouble(result, kMinus, discount);
    return result;
}

} // namespace

double WithheldOfPay(db::Database &database, std::int64_t PayId, WithheldKind Kind)
{
    // Sums the employee amounts of every "F06" or "F21" line of the pay in id order. A pay without
    // such lines gives 0.
    db::Recordset lines = database.Query(
        QStringLiteral("SELECT TeachersPayOut.ClientPayOutAmnt FROM TeachersPayOut "
                       "INNER JOIN (RelationsPayOut INNER JOIN SystemPayOut "
                       "ON RelationsPayOut.SystemPayOut_Id = SystemPayOut.ID) "
                       "ON TeachersPayOut.RelationsPayOut_ID = RelationsPayOut.ID "
                       "WHERE SystemPayOut.Code = ? AND TeachersPayOut.TeachersPay_PayID = ? "
                       "ORDER BY TeachersPayOut.ID"),
        {Kind == WithheldKind::IncomeTax ? QStringLiteral("F06") : QStringLiteral("F21"),
         Id(PayId)});
    double sum = 0;
    for (; !lines.Eof(); lines.MoveNext())
        sum = ComputeDouble(sum, kPlus, ToDouble(lines.Field(0)));
    return sum;
}

OtherPays OtherPaysOfMonth(PayEngine &engine, int Year, int PayTermId, WithheldKind Kind)
{
    const PayState &state = engine.state;
    // The tax number is trimmed, and an empty one makes the query match the person by employee id
    // only.
    const QString personTaxNo =
        GetFieldValues(engine.db, QStringLiteral("TeachersMaster"), QStringLiteral("Id = ?"),
                       {Id(state.PayMasterId)}, QStringLiteral("TaxNo"), false, QString())
            .trimmed();
    // Finds the contract's own stored pay of this month and term, so that a pay computed again is
    // not counted against itself.
    const QString ownStoredPay = GetFieldValues(
        engine.db, QStringLiteral("TeachersPay"),
        QStringLiteral("PayMasterId = ? AND PayTeacherRelationId = ? AND PaySchools_ID = 0 AND "
                       "PayMonth = ? AND PayYear = ? AND PayTermId = ?"),
        {Id(state.PayMasterId), Id(state.PayRelationId), state.PayCalcMonth, Year, PayTermId},
        QStringLiteral("PayId"), false, QString());

    QString sql = QStringLiteral(
        "SELECT DISTINCT TeachersPay.PayId, TeachersPay.PayCleanAmnt FROM ((TeachersPay "
        "INNER JOIN TeachersMaster ON TeachersPay.PayMasterId = TeachersMaster.ID) "
        "INNER JOIN TeachersRelations ON TeachersPay.PayTeacherRelationId = TeachersRelations.Id) "
        "INNER JOIN Companies ON TeachersRelations.CompanyId = Companies.Id "
        "WHERE TeachersPay.PaySchools_ID = 0 AND TeachersPay.PayMonth = ? "
        "AND TeachersPay.PayYear = ? AND TeachersPay.PayId <> ?");
    // The pay being computed is excluded by PayStoredId from the start.
    db::Params params{state.PayCalcMonth, Year, Id(state.PayStoredId)};
    if (personTaxNo.isEmpty()) {
        sql += QStringLiteral(" AND TeachersMaster.ID = ?");
        params.push_back(Id(state.PayMasterId));
    } else {
        sql += QStringLiteral(" AND trim(TeachersMaster.TaxNo) = ?");
        params.push_back(personTaxNo);
    }
    AddSameEmployerCondition(engine.context, sql, params);
    sql += TermCondition(PayTermId, Kind);
    // The second exclusion is added only when the contract already has a stored pay of the month
    // and term.
    if (!ownStoredPay.isEmpty()) {
        sql += QStringLiteral(" AND TeachersPay.PayId <> ?");
        params.push_back(Id(ownStoredPay.toLongLong()));
    }
    sql += QStringLiteral(" ORDER BY TeachersPay.PayId");

    OtherPays result;
    db::Recordset pays = engine.db.Query(sql, params);
    for (; !pays.Eof(); pays.MoveNext()) {
        result.amount = ComputeDouble(result.amount, kPlus, ToDouble(pays.Field(1)));
        // The amounts withheld are read with one further query per pay found.
        result.withheld = ComputeDouble(result.withheld, kPlus,
                                        WithheldOfPay(engine.db, pays.Field(0).toInt(), Kind));
    }
    // Only PayIsGetting12Wages decides 12 or 14 here, unlike Divisor, which also checks
    // HaveMinusPRC. For example, other pays of 900 at 14 give 12600.
    result.amount = ComputeDouble(result.amount, kTimes, state.PayIsGetting12Wages ? 12 : 14);
    return result;
}

QString MissingBirthDateText()
{
    return QStringLiteral("Προσοχή! Δεν έχετε συμπληρώσει ημ/νία Γέννησης στον Εργαζόμενο.\n"
                          "Η ημερομηνία είναι απαραίτηση για να γίνει σωστά ο υπολογισμός του "
                          "Φόρου.");
}

double IncomeTaxForYear(PayEngine &engine, int Children, bool ChildrenChecked, double Amount,
                        int TaxYear, bool HaveFMYDiscount, bool BasicRelation, double FMYPrc,
                        int PayTermId, bool FMYBaseOnPrc, bool Annualise)
{
    const PayState &state = engine.state;
    // The tax year's discount rate applies only when the contract has the discount.
    const double discountRate = HaveFMYDiscount ? WithholdingDiscountRate(TaxYear) : 0;
    // Severance and suspension terms, and a zero amount, are not taxed.
    if (IsOneOf(PayTermId,
                {kSeverancePay, kSuspension, kSuspensionEasterBonus, kSuspensionChristmasBonus}) ||
        Amount == 0)
        return 0;

    // Other pays count only when the system withholds globally and this is the contract's total or
    // single department.
    const bool overAllPays = engine.context.SysFMYIsGlobal && IsWholePay(state);
    OtherPays others;
    // Terms taxed at a flat rate never gather other pays, because only the scale uses them.
    if (Annualise && overAllPays &&
        !IsOneOf(PayTermId,
                 {kUntakenLeave, kExtraEarnings, kBackPayWithDeductions, kBackPayWithoutDeductions,
                  kBonusWithDeductions, kBonusWithoutDeductions, kUntakenLeaveInsured}))
        others = OtherPaysOfMonth(engine, TaxYear, PayTermId, WithheldKind::IncomeTax);

    const double divisor = Divisor(state);
    // The Easter bonus and the leave allowance are doubled before annualising and halved after,
    // with the multiplier chosen by HaveMinusPRC alone. For example, 400 at 14 gives 11200.
    const bool halfTerm = PayTermId == kEasterBonus || PayTermId == kLeaveAllowance;
    double annual = Amount;
    if (Annualise && halfTerm)
        annual = ComputeDouble(ComputeDouble(Amount, kTimes, 2), kTimes,
                               state.PayHaveMinusPRC ? 12 : 14);
    else if (Annualise)
        annual = ComputeDouble(Amount, kTimes, divisor);

    // Flat rates apply as entered: a rate of 22,5% is 22,5%, not 23%.
    auto flat = [&](double percent, bool halve) {
        // Each flat case applies the rate to the annual amount and then FlatRateTail. For example,
        // 1000 × 14 = 14000 at 20% is 2800, which is 200 for the pay before the discount.
        return FlatRateTail(PercentOf(annual, percent), Annualise, divisor, halve, discountRate);
    };
    // Untaken leave uses the contract's flat rate only with FMYBaseOnPrc. Otherwise it falls
    // through to the later cases.
    if ((PayTermId == kUntakenLeave || PayTermId == kUntakenLeaveInsured) && FMYBaseOnPrc)
        return flat(FMYPrc, false);
    if (IsOneOf(PayTermId, {kExtraEarnings, kBonusWithDeductions, kBonusWithoutDeductions})) {
        // The contract's own rate applies only for pay way 1, relation type 0 and a contract that
        // is not basic; otherwise the rate is 20%.
        const bool ownRate =
            state.PayWayOfRelation == 1 && state.PayRelationType == 0 && !BasicRelation;
        return flat(ownRate ? FMYPrc : 20, false);
    }
    if (PayTermId == kBackPayWithDeductions || PayTermId == kBackPayWithoutDeductions)
        return flat(20, false);
    // A contract that is not basic is taxed at its flat rate, halved for the Easter bonus or leave
    // allowance.
    if (!BasicRelation)
        return flat(FMYPrc, halfTerm);

    // Only the scale takes the other pays into its annual amount.
    if (overAllPays)
        annual = ComputeDouble(annual, kPlus, others.amount);
    ScaleInputs inputs;
    inputs.annualAmount = annual;
    inputs.taxYear = TaxYear;
    inputs.children = Children;
    inputs.childrenChecked = ChildrenChecked;
    inputs.payWay = state.PayWayOfRelation;
    inputs.subRelation = state.PaySubRelation;
    inputs.dayAmount = state.PayDayAmnt;
    inputs.dateOfBirth = state.PayDateOfBirth;
    const ScaleTax scale = AnnualIncomeTaxByScale(inputs);
    // The notice goes out only when notices are attached and this pay column is the one that shows
    // it.
    if (scale.birthDateMissing && engine.notices && ShowsMissingBirthDate(state))
        engine.notices->Notice(QString(), MissingBirthDateText());

    double annualTax = scale.tax;
    const double discount = ComputeDouble(discountRate * annualTax, kPlus, 0);
    // A tax smaller than its discount is kept whole.
    if (annualTax >= discount)
        annualTax = ComputeDouble(annualTax, kMinus, discount);
    double result = annualTax;
    if (Annualise) {
        result = ComputeDouble(annualTax, kDivide, divisor);
        if (halfTerm)
            result = ComputeDouble(result, kDivide, 2);
    }
    if (overAllPays) {
        // What the other pays withheld is subtracted, with a floor of 0. For example, 150 for this
        // pay with 180 already withheld gives 0.
        result = ComputeDouble(result, kMinus, others.withheld);
        if (result < 0)
            result = 0;
    }
    return result;
}

} // namespace pay
