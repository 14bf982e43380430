/*
 * Reads a contract type's deduction rules, decides whether a rule applies to a pay term, and turns
 * a rule into employer, employee and extra amounts, which are then written into a deduction-table
 * line. ComputeInsuranceBase first caps the base by the insurance ceiling. It may then replace the
 * base with a fixed or fictitious salary, or raise it to the imputed daily wage times the
 * insurance days, before splitting the percentages. Rule lists and validity answers are cached
 * through the engine's lookups.
 */
#include "pay/engine/contributions.h"
#include "pay/engine/engine_values.h"

#include "common/app_error.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/run_lookups.h"
#include "pay/engine/tax_scales.h"
#include "platform/locale/regional.h"

#include <initializer_list>

namespace pay {

using namespace pay::terms;

namespace {

QString NumberText(double value)
{
    return regional::PlainNumberText(value);
}

QString AmountText(double value)
{
    return regional::FormatNumber(value, u"#,###,##0.00");
}

// Terms in which contributions are not taken from less than the imputed wage of the days.
bool HasImputedWageFloor(int term)
{
    return IsMonthTerm(term) || IsBonusOrAllowanceTerm(term) ||
           IsOneOf(term, {kSickPay, kLeaveTaken, kArrearsPaid, kSuspension});
}

// The surcharge on the stamp-duty line and ΕΛΙΓΕ on the net.
bool IsOnOwnAmount(const DeductionRule &rule)
{
    // Compared ignoring case. These two codes are the items whose base is not earnings, so the
    // fixed base, the imputed-wage floor and the caption reset all skip them.
    return rule.Code.compare(QLatin1String("F26"), Qt::CaseInsensitive) == 0 ||
           rule.Code.compare(QLatin1String("F10"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<DeductionRule> ReadDeductionRules(db::Database &database, std::int64_t ContractTypeId)
{
    // Ordered by OrderNo and then ID, so rules with the same OrderNo keep a stable order. The
    // fields below are read by position and must follow this column list.
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT RelationsPayOut.ID, SystemPayOut.Code, SystemPayOut.Description, "
                       "RelationsPayOut.OrderNo, RelationsPayOut.MasterPRC, "
                       "RelationsPayOut.ClientPRC, RelationsPayOut.ClientAmnt, "
                       "RelationsPayOut.FictitiousSalaryAmount, SystemPayOut.MaxAmntIKA, "
                       "RelationsPayOut.Expired FROM RelationsPayOut INNER JOIN SystemPayOut "
                       "ON RelationsPayOut.SystemPayOut_Id = SystemPayOut.ID "
                       "WHERE RelationsPayOut.Relations_ID = ? "
                       "ORDER BY RelationsPayOut.OrderNo, RelationsPayOut.ID"),
        {Id(ContractTypeId)});
    std::vector<DeductionRule> rules;
    for (; !rows.Eof(); rows.MoveNext()) {
        DeductionRule rule;
        rule.id = rows.Field(0).toInt();
        // The code is trimmed because other code compares it with fixed codes and code lists. The
        // description is kept exactly as stored, since it is matched exactly against kElige.
        rule.Code = rows.Field(1).toString().trimmed();
        rule.Description = rows.Field(2).toString();
        rule.OrderNo = int(rows.Field(3).toInt());
        rule.MasterPRC = ToDouble(rows.Field(4));
        rule.ClientPRC = ToDouble(rows.Field(5));
        rule.ClientAmnt = ToDouble(rows.Field(6));
        rule.FictitiousSalaryAmount = ToDouble(rows.Field(7));
        rule.maxAmntIKA = rows.Field(8).toBool();
        rule.Expired = rows.Field(9).toBool();
        rules.push_back(rule);
    }
    return rules;
}

std::vector<DeductionRule> DeductionRulesOfType(PayEngine &engine, std::int64_t ContractTypeId)
{
    // LookUp keeps the vector by contract type in the engine's lookups and calls the reader only
    // when it holds no entry for that type.
    return LookUp(engine.lookups, &RunLookups::deductionRules, ContractTypeId,
                  [&] { return ReadDeductionRules(engine.db, ContractTypeId); });
}

bool IsDeductionValidForTerm(PayEngine &engine, std::int64_t RelationsPayOutId, int PayTermId,
                             const QString &Code)
{
    // The term link and the rule's validity dates are cached together, keyed on rule, term and
    // working date, so a different working date reads them again.
    const auto readValidity = [&] {
        if (!RecordExists(engine.db, QStringLiteral("RelationsPayOutTerms"),
                          QStringLiteral("RelationsPayOut_ID = ? AND PayTerm_Id = ?"),
                          {Id(RelationsPayOutId), PayTermId}))
            return false;
        db::Recordset rule = engine.db.Query(
            QStringLiteral("SELECT ValidFrom, ValidTo FROM RelationsPayOut WHERE ID = ?"),
            {Id(RelationsPayOutId)});
        return !rule.Eof() &&
               IsValidAtWorkDate(rule.Field(0), rule.Field(1), engine.context.WorkDate);
    };
    if (!LookUp(engine.lookups, &RunLookups::payOutValid,
                {RelationsPayOutId, PayTermId, engine.context.WorkDate}, readValidity))
        return false;
    // F19 is refused only when the contract row exists with HasMinusIKA = 0; a missing contract
    // row lets it through. This check is not cached.
    if (Code.trimmed().compare(QLatin1String("F19"), Qt::CaseInsensitive) == 0)
        return !RecordExists(engine.db, QStringLiteral("TeachersRelations"),
                             QStringLiteral("ID = ? AND HasMinusIKA = 0"),
                             {Id(engine.state.PayRelationId)});
    return true;
}

QString DailyCeilingText(double IkaDays, double Limit, double Base)
{
    return QStringLiteral("Ειδοποίηση! Με βάση τα Ασφ. Ημερομίσθια του εργαζομένου \n") +
           QStringLiteral("Ασφ. Ημερομίσθια = ") + NumberText(IkaDays) + QStringLiteral("\n") +
           QStringLiteral("υπολογίστηκε ο Mέγιστος Mισθός Kρατήσεων ΙΚΑ. \n") +
           QStringLiteral("[MMK IKA] = (Ασφ. Ημερομίσθια * μέγιστο ημερομίσθιο ΙΚΑ) = ") +
           NumberText(Limit) + QStringLiteral("\n\n") +
           QStringLiteral("Επειδή o [MMK IKA] είναι μικρότερος απο τις μικτές αποδοχές του "
                          "εργαζομένου ") +
           NumberText(Base) + QStringLiteral("\n") +
           QStringLiteral("οι κρατήσεις του ΙΚΑ θα είναι μειωμένες γιατί θα έχουν "
                          "υπολογιστεί\n") +
           QStringLiteral("με βάση το [ΜΜΚ ΙΚΑ].");
}

void SetImputedDailyWage(PayEngine &engine)
{
    engine.state.ImputedDailyWage = ImputedDailyWageForYear(engine.context.WorkDate.year());
}

void ComputeInsuranceBase(PayEngine &engine, int PayTermId, const DeductionRule &Rule, double &Base,
                          double &EmployerAmnt, double &EmployeeAmnt, double &ExtraAmnt)
{
    // These terms take no contributions: Base and all three amounts stay exactly as the caller
    // passed them.
    if (IsOneOf(PayTermId, {kUntakenLeave, kTaxSettlement, kBackPayWithoutDeductions, kSeverancePay,
                            kBonusWithoutDeductions}))
        return;
    PayState &state = engine.state;
    const double totalPrc = Rule.ClientPRC + Rule.MasterPRC;
    // A rule whose two percentages add up to 0 skips every base rule, so its amounts stay as
    // passed. Only the ΕΛΙΓΕ extra below can still change.
    if (totalPrc != 0) {
        if (Rule.maxAmntIKA) {
            // For these terms the monthly ceiling PayMaxAmntIKA caps the base, but only when the
            // ceiling is positive. For example, a base of 3000 with a ceiling of 2500 becomes
            // 2500.
            if (IsOneOf(PayTermId,
                        {kExtraEarnings, kBackPayWithDeductions, kBonusWithDeductions})) {
                if (state.PayMaxAmntIKA > 0 && Base > state.PayMaxAmntIKA)
                    Base = state.PayMaxAmntIKA;
            } else {
                // Applied even when it is 0, as without insurance days.
                const double limit =
                    ComputeDouble(state.PayIkaDays, kTimes, state.PayMaxDailyAmntIKA);
                if (Base > limit) {
                    if (!state.PayBatchMode && engine.notices)
                        engine.notices->Notice(kDailyCeilingTitle,
                                               DailyCeilingText(state.PayIkaDays, limit, Base));
                    Base = limit;
                }
            }
        }
        // The contract's fixed base and the imputed-wage floor stand for earnings: the
        // surcharge on the stamp duty and ΕΛΙΓΕ on the net are taken from their own amounts.
        const bool onEarnings = !IsOnOwnAmount(Rule);
        // Order matters here. The contract's fixed base replaces the capped base, and a fictitious
        // salary, applied next, replaces both, even for F26 and F10.
        if (state.PayConstIKA && onEarnings) {
            Base = state.PayConstIKAAmnt;
            state.PayConstAmnt = state.PayConstIKAAmnt;
        }
        if (Rule.FictitiousSalaryAmount > 0) {
            Base = Rule.FictitiousSalaryAmount;
            state.PayConstAmnt = Rule.FictitiousSalaryAmount;
        }
        PayIndicators &label = state.Indicators;
        if (onEarnings)
            label.lbPayConstAmntVisible = false;
        // The floor applies only to a one-department pay or to column 0 of a multi-department pay;
        // the other columns skip it and keep the caption hidden.
        if (onEarnings && HasImputedWageFloor(PayTermId) &&
            (state.PayDepartmentCount < 2 || state.PayColumn == 0)) {
            SetImputedDailyWage(engine);
            state.PayConstAmnt = 0;
            // Example: a base of 600 over 20 days is 30 a day. With an imputed wage of 35 the base
            // rises to 700 and PayConstAmnt becomes 700. With no insurance days the floor is
            // skipped and PayConstAmnt stays 0.
            if (state.PayIkaDays > 0 &&
                ComputeDouble(Base, kDivide, state.PayIkaDays) < state.ImputedDailyWage) {
                Base = state.ImputedDailyWage * state.PayIkaDays;
                state.PayConstAmnt = Base;
            }
            label.lbPayConstAmntVisible = state.PayConstAmnt > 0;
            label.lbPayConstAmntCaption =
                QStringLiteral("Οι Εισφορές υπολογίστηκαν με βάση τον Τεκμαρτό Μισθό: ") +
                AmountText(state.PayConstAmnt);
            label.lbPayConstAmntToolTip =
                QStringLiteral("=> Τεκμαρτό ημερομίσθιο 1ης κλάσης * Ημέρες Εργασίας => ") +
                NumberText(state.ImputedDailyWage) + QStringLiteral(" * ") +
                NumberText(state.PayIkaDays) + QStringLiteral(" => ") +
                AmountText(state.PayConstAmnt);
        }
        // The employer amount is the rounded total less the employee share, not its own
        // percentage, so the two shares add up to the total of both percentages.
        const double total = PercentOf(Base, totalPrc);
        EmployeeAmnt = PercentOf(Base, Rule.ClientPRC);
        EmployerAmnt = ComputeDouble(total, kMinus, EmployeeAmnt);
    }
    // Runs even when no contribution was computed above, and then uses the EmployeeAmnt passed in.
    // For this rule ClientAmnt acts as a percentage.
    if (Rule.Description == kElige)
        ExtraAmnt = PercentOf(EmployeeAmnt, Rule.ClientAmnt);
}

void StoreDeductionLine(std::array<DeductionLine, kDeductionLines> &Table,
                        const DeductionRule &Rule, double EmployerAmnt, double EmployeeAmnt,
                        int LineIndex, double ExtraAmnt)
{
    // The index is checked here because std::array's operator[] does no bounds checking.
    if (LineIndex < 0 || LineIndex >= kDeductionLines)
        throw AppError::OutOfRange();
    DeductionLine &line = Table[std::size_t(LineIndex)];
    line.Description = Rule.Description;
    line.EmployeeAmnt = EmployeeAmnt;
    line.ClientPRC = Rule.ClientPRC;
    line.ExtraAmnt = Rule.Description == kElige ? ExtraAmnt : Rule.ClientAmnt;
    line.EmployerAmnt = EmployerAmnt;
    line.MasterPRC = Rule.MasterPRC;
    line.RelationsPayOutId = Rule.id;
}

} // namespace pay
