/*
 * Works out the amount of each earnings item of a contract and writes it into the pay-in line
 * table, one column at a time, in the column chosen by PayColumn. ComputePayInLine first stores
 * the contract's row in PayInRuleRow, then calls ComputePayInAmount, which takes the amount from
 * the contract's own row, from the rule's fixed value, formula and salary-scale table, or, for
 * "S01", from the way of pay (a fixed amount, an hourly rate or a daily wage). A formula code gets
 * its value from an earlier line of the current column, or else from a recursive
 * ComputePayInAmount call. engine.formulaChain holds the codes being worked out, so that a formula
 * that leads back to one of them fails instead of recursing.
 */
#include "pay/engine/pay_in_lines.h"

#include "common/app_error.h"
#include "common/money.h"
#include "common/texts.h"
#include "pay/engine/month_hours.h"
#include "pay/engine/pay_formula.h"
#include "pay/engine/run_lookups.h"
#include "pay/engine/scale_lookups.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace pay {

namespace {

const QString kBaseSalaryCode = QStringLiteral("S01");

// Every read or write of the line table goes through here, so a PayColumn outside 0 to
// kPayInColumns - 1 throws instead of indexing out of the array.
PayInLineColumn &CurrentColumn(PayState &state)
{
    if (state.PayColumn < 0 || state.PayColumn >= kPayInColumns)
        throw AppError::OutOfRange();
    return state.PayInLineTable[state.PayColumn];
}

void WriteLine(PayInLine &line, const QString &code, double amount, std::int64_t relationsPayInId,
               std::int64_t teachersRelationsPayInId, const QString &description)
{
    line.Code = code;
    line.Active = true;
    // Adding 0 through ComputeDouble brings the amount into the money routines' form, as every
    // formula step does. Active is always set, whatever the amount.
    line.Amount = ComputeDouble(amount, QStringLiteral("+"), 0);
    line.RelationsPayInId = relationsPayInId;
    line.TeachersRelationsPayInId = teachersRelationsPayInId;
    line.Text = description;
}

// Marks a code as being computed through formulas for as long as its amount is being worked out,
// so that a formula leading back to it ends with an error instead of recursing without end.
class FormulaChainGuard {
public:
    FormulaChainGuard(std::vector<QString> &chain, const QString &code) : chain_(chain)
    {
        // Example: with the chain S02, S03, a formula of S03 that asks for S02 throws with the
        // path "S02 -> S03 -> S02". The constructor throws before the push, so no pop is owed.
        if (std::find(chain.begin(), chain.end(), code) != chain.end()) {
            QStringList path(chain.begin(), chain.end());
            path << code;
            throw FormulaError(
                QStringLiteral("(Οι Τύποι των Αμοιβών αναφέρονται κυκλικά ο ένας στον άλλο: %1)")
                    .arg(path.join(QStringLiteral(" -> "))));
        }
        chain_.push_back(code);
    }
    // The pop runs on return and on a thrown error alike, so the chain is the same after a call as
    // before it.
    ~FormulaChainGuard() { chain_.pop_back(); }
    FormulaChainGuard(const FormulaChainGuard &) = delete;
    FormulaChainGuard &operator=(const FormulaChainGuard &) = delete;

private:
    std::vector<QString> &chain_;
};

std::optional<PayInRuleValues> ReadRule(PayEngine &engine, std::int64_t ruleId)
{
    // The rule's values are cached in engine.lookups by rule id. A missing row is cached as
    // nullopt, and every caller then returns 0.
    return LookUp(
        engine.lookups, &RunLookups::payInRules, ruleId, [&]() -> std::optional<PayInRuleValues> {
            db::Recordset rule =
                engine.db.Query(QStringLiteral("SELECT ValueAmnt, Parser, SystemTableDef_ID "
                                               "FROM RelationsPayIn WHERE ID = ?"),
                                {db::Value(static_cast<long long>(ruleId))});
            if (rule.Eof())
                return std::nullopt;
            return PayInRuleValues{rule.Field(0).toDouble(), rule.Field(1).toString(),
                                   rule.Field(2).toInt()};
        });
}

// The rule is linked to the pay term and valid at the working date.
bool ReadPayInValidity(PayEngine &engine, std::int64_t relationsPayInId, int payTermId)
{
    const db::Params ids{db::Value(static_cast<long long>(relationsPayInId)), db::Value(payTermId)};
    // Without a link row in RelationsPayInTerms the rule is refused before its dates are read.
    if (engine.db
            .Scalar(QStringLiteral("SELECT 1 FROM RelationsPayInTerms "
                                   "WHERE RelationsPayIn_ID = ? AND PayTerm_Id = ?"),
                    ids)
            .isNull())
        return false;
    db::Recordset rule = engine.db.Query(
        QStringLiteral("SELECT ValidFrom, ValidTo FROM RelationsPayIn WHERE ID = ?"),
        {db::Value(static_cast<long long>(relationsPayInId))});
    if (rule.Eof()) // a rule without a row has no dates to fail
        return IsValidAtWorkDate(db::Value(), db::Value(), engine.context.WorkDate);
    return IsValidAtWorkDate(rule.Field(0), rule.Field(1), engine.context.WorkDate);
}

} // namespace

void ClearPayInLines(PayState &state, int Column)
{
    for (int column = 0; column < kPayInColumns; ++column) {
        if (Column != kAllPayInColumns && column != Column)
            continue;
        // kAllPayInColumns clears every column. The count goes back to 0 even when only one column
        // is cleared.
        state.PayInLineTable[column].fill(PayInLine{});
    }
    state.PayInLineCount = 0;
}

void SetPayInLine(PayState &state, const QString &Code, double Amount,
                  std::int64_t RelationsPayInId, std::int64_t TeachersRelationsPayInId,
                  const QString &Description, int LineIndex)
{
    PayInLineColumn &column = CurrentColumn(state);
    // -1 rewrites every line whose code and contract row match, and no line when none match. No
    // line is added.
    if (LineIndex == -1) {
        // The count is left alone, so that an append after it cannot land on line 0.
        for (PayInLine &line : column) {
            if (line.Code == Code && line.TeachersRelationsPayInId == TeachersRelationsPayInId)
                WriteLine(line, Code, Amount, RelationsPayInId, TeachersRelationsPayInId,
                          Description);
        }
        return;
    }
    const int index = LineIndex > 0 ? LineIndex : state.PayInLineCount + 1;
    if (index < 0 || index >= kPayInLines)
        throw AppError::OutOfRange();
    WriteLine(column[index], Code, Amount, RelationsPayInId, TeachersRelationsPayInId, Description);
    state.PayInLineCount = index;
}

bool IsValidAtWorkDate(const db::Value &ValidFrom, const db::Value &ValidTo, const QDate &WorkDate)
{
    const QString workKey = DateKey(db::Value(WorkDate));
    const QString fromKey = DateKey(ValidFrom);
    const QString toKey = DateKey(ValidTo);
    // The dates are compared as DateKey texts. An empty ValidTo key means no end, and an empty
    // ValidFrom key is never greater than the work date's key, so it passes.
    return fromKey <= workKey && (toKey.isEmpty() || toKey >= workKey);
}

bool IsPayInValidForTerm(PayEngine &engine, std::int64_t RelationsPayInId, int PayTermId)
{
    // The cache key includes the work date, because the same rule and term can be valid on one
    // working date and not on another.
    return LookUp(engine.lookups, &RunLookups::payInValid,
                  {RelationsPayInId, PayTermId, engine.context.WorkDate},
                  [&] { return ReadPayInValidity(engine, RelationsPayInId, PayTermId); });
}

double ApplyBonusFraction(const PayState &state, double Amount, bool IsWhole)
{
    if (IsWhole)
        return Amount;
    // Example: an hours factor of 0,5, a days factor of 0,8 and an amount of 1000 give 400. This
    // step does not round.
    return state.PayHoursFactor * Amount * state.PayDaysFactor;
}

double ComputePayInAmount(PayEngine &engine, bool TestMode, bool PayRun, const QString &Code,
                          std::int64_t RuleId, std::int64_t RelationId, bool TwoWeeks, int PayMonth,
                          int PayYear, int PayTermId, int RowIndex, int FormulaLines)
{
    // This must come first, so that the code is in the chain before any formula of this item is
    // evaluated.
    FormulaChainGuard guard(engine.formulaChain, Code);
    PayState &state = engine.state;
    const PayInRuleRows &ruleRows = state.PayInRuleRow;
    const bool isBaseSalary = Code == kBaseSalaryCode;
    // Outside the formula box, or in it for a stored contract, the contract's own row and the
    // amount tables count.
    const bool contractCounts = !TestMode || PayRun;

    std::int64_t ruleId = 0;
    bool active = true;
    double ownAmount = 0;
    double ownAmountAsStored = 0; // before any pro-rata scaling
    bool isWhole = false;

    // The rule.
    if (TestMode) {
        // In the formula box the rule comes only from the list of codes, matched on the first five
        // characters trimmed, as ValidatePayFormula matches them.
        if (engine.formulaCodes) {
            for (const FormulaCode &entry : *engine.formulaCodes) {
                if (entry.text.left(5).trimmed() == Code) {
                    ruleId = entry.relationsPayInId;
                    break;
                }
            }
        }
    } else {
        ruleId = RuleId;
        // A grid row is searched only outside a pay run. In a pay run the rule is looked up
        // through the contract instead.
        if (ruleId == 0 && PayRun) {
            ruleId = FindTeacherPayInId(engine.db, Code, state.PayRelationId);
        } else if (ruleId == 0 && ruleRows.kind == PayInRuleRows::Kind::Grid) {
            for (const PayInGridRow &row : ruleRows.grid) {
                if (row.Code == Code) {
                    ruleId = row.RelationsPayInId;
                    active = row.Active;
                    ownAmount = ownAmountAsStored = row.NewAmnt;
                    isWhole = row.IsWhole;
                    break;
                }
            }
        }
    }
    // An item with no rule, in any mode, is worth 0 before any state is touched.
    if (ruleId == 0)
        return 0;

    // A preparation's current row. "S01" by the hour or the day is not scaled here: the line
    // scales the hourly amount once, and the daily amount is never scaled.
    const bool fromPayRunRow =
        RuleId != 0 && PayRun && ruleRows.kind == PayInRuleRows::Kind::PayRun;
    auto readPayRunRow = [&] {
        const ContractPayInRow &row = ruleRows.current;
        active = !row.Inactive;
        ownAmount = ownAmountAsStored = row.NewAmnt;
        isWhole = row.isWholeAmnt;
        // With way 1 or 2, "S01" is left unscaled here: ComputePayInLine scales the hourly amount
        // once, and the daily amount is multiplied by the days unscaled.
        const bool scaledByLine =
            isBaseSalary && (state.PayWayOfRelation == 1 || state.PayWayOfRelation == 2);
        if (ownAmount > 0 && !scaledByLine)
            ownAmount = ApplyBonusFraction(state, ownAmount, isWhole);
    };

    // The contract's own row.
    if (ownAmount == 0 && contractCounts) {
        // Zeroing PayInRuleId here means the branch that takes the amount from the rule alone is
        // reached only when this block is skipped (ruleId is non-zero by now).
        state.PayInRuleId = 0;
        if (fromPayRunRow) {
            readPayRunRow();
        } else if (!TestMode) {
            // -1 means the contract's own row is read from the database; any other index picks a
            // row of the grid.
            if (RowIndex == -1) {
                ruleId = FindTeacherPayInId(engine.db, Code, RelationId);
                if (ruleId == 0)
                    return 0; // the contract has no row of its own for the item
                // Through the contract's few rows, whatever the statistics say.
                db::Recordset own = engine.db.Query(
                    QStringLiteral("SELECT Inactive, NewAmnt, isWholeAmnt FROM "
                                   "TeachersRelationsPayIn INDEXED BY "
                                   "ix_TeachersRelationsPayIn_TeachersRelations_ID WHERE "
                                   "RelationsPayIn_ID = ? AND TeachersRelations_ID = ?"),
                    {db::Value(static_cast<long long>(ruleId)),
                     db::Value(static_cast<long long>(RelationId))});
                if (own.Eof())
                    return 0;
                active = !own.Field(QStringLiteral("Inactive")).toBool();
                ownAmount = ownAmountAsStored = own.Field(QStringLiteral("NewAmnt")).toDouble();
                isWhole = own.Field(QStringLiteral("isWholeAmnt")).toBool();
            } else {
                if (RowIndex < 0 || RowIndex >= int(ruleRows.grid.size()))
                    throw AppError::OutOfRange();
                const PayInGridRow &row = ruleRows.grid[RowIndex];
                active = row.Active;
                ownAmount = ownAmountAsStored = row.NewAmnt;
                isWhole = row.IsWhole;
            }
            // The grid or database amount is scaled by the hours and days factors unless the row
            // is whole. For "S01" on wages or by the day, ownAmountAsStored keeps the unscaled
            // value.
            ownAmount = ApplyBonusFraction(state, ownAmount, isWhole);
        }
    }

    // A formula that fails names this item, unless a formula it uses already named its own.
    auto evaluate = [&](QString parser, int formulaLines) {
        // The error is rethrown as caught, so an item named deeper in the chain keeps its name
        // through the outer calls.
        try {
            return EvaluatePayFormula(engine, parser, TestMode, PayRun, formulaLines);
        } catch (FormulaError &error) {
            if (error.item().isEmpty())
                error.setItem(Code);
            throw;
        }
    };

    double fixedPart = 0;
    double formulaPart = 0;
    double tablePart = 0;
    auto total = [&] {
        const QString plus = QStringLiteral("+");
        // The three parts are added one after another through ComputeDouble. A part left at 0 adds
        // nothing.
        return ComputeDouble(ComputeDouble(ComputeDouble(0, plus, fixedPart), plus, formulaPart),
                             plus, tablePart);
    };

    // An amount taken from the rule alone.
    if (ruleId == state.PayInRuleId) {
        // This amount comes from the rule alone and is not scaled. Its formula searches every line
        // of the column (FormulaLines 0).
        const std::optional<PayInRuleValues> rule = ReadRule(engine, ruleId);
        if (!rule)
            return 0;
        fixedPart = rule->valueAmnt;
        if (!rule->parser.trimmed().isEmpty())
            formulaPart = evaluate(rule->parser, 0);
        if (contractCounts && rule->tableId != 0)
            tablePart = SalaryScaleAmount(engine.db, engine.context, state.PayMasterId,
                                          int(rule->tableId), engine.lookups);
        return total();
    }

    if (fromPayRunRow)
        readPayRunRow();
    if (!active)
        return 0;

    // On hourly pay without an own amount, "S01" uses the contract's average rate, which makes the
    // own-amount branch below run.
    const bool hourlyFromContract =
        isBaseSalary && ownAmount == 0 && contractCounts && HourlyRateFromContract(state);
    if (hourlyFromContract)
        ownAmount = ownAmountAsStored = state.PayAverageAmnt;

    if (ownAmount != 0 || hourlyFromContract) {
        // The contract's own amount wins over the rule.
        if (!isBaseSalary) {
            fixedPart = ownAmount;
        } else {
            switch (state.PayWayOfRelation) {
            // Example for way 1 without a timetable: a rate of 12 and 20 weekly hours give 240.
            // With a timetable the month's hours routine returns the amount; the work date decides
            // the month only in a pay run.
            case 0:
                fixedPart = ownAmount;
                break;
            case 1: // by the hour: the month's hours, or weekly hours × the rate of an hour
                // A month without stored hours is taken from the timetable, whoever asks and
                // whatever was computed before.
                fixedPart =
                    state.PayExistTimetable
                        ? ComputeMonthHours(engine.db, engine.context, state, PayRun, RelationId,
                                            TwoWeeks, PayMonth, PayYear, PayTermId, false, true)
                        : ComputeDouble(ownAmount, QStringLiteral("*"), state.PayWeeklyHours);
                break;
            case 2: // by the day: the daily wage × the insurance days
                // Example: a daily wage of 50 stored and 22 insurance days give 1100. With 0 days
                // the scaled own amount is used instead.
                fixedPart =
                    state.PayIkaDays != 0
                        ? ComputeDouble(ownAmountAsStored, QStringLiteral("*"), state.PayIkaDays)
                        : ownAmount;
                break;
            // Any other way of pay leaves every part at 0, so "S01" totals 0.
            default:
                break;
            }
        }
        return total();
    }

    // No own amount: the rule's fixed value, formula and table value.
    const std::optional<PayInRuleValues> rule = ReadRule(engine, ruleId);
    if (!rule)
        return 0;
    // The formula box values the rule's fixed part and table part unscaled.
    if (TestMode)
        isWhole = true;
    // Here the fixed and table parts are scaled. The formula is not, because each code it reads is
    // scaled when its own amount is worked out.
    fixedPart = ApplyBonusFraction(state, rule->valueAmnt, isWhole);
    if (!rule->parser.trimmed().isEmpty()) // the codes of a formula are scaled themselves
        formulaPart = evaluate(rule->parser, FormulaLines);
    if (contractCounts && rule->tableId != 0)
        tablePart =
            ApplyBonusFraction(state,
                               SalaryScaleAmount(engine.db, engine.context, state.PayMasterId,
                                                 int(rule->tableId), engine.lookups),
                               isWhole);
    return total();
}

bool HourlyRateFromContract(const PayState &state)
{
    return state.PayWayOfRelation == 1 && (state.PayExistTimetable || state.PayAverageAmnt != 0);
}

void ComputePayInLine(PayEngine &engine, bool PayRun, const ContractPayInRow &Rst,
                      std::int64_t RelationId, bool TwoWeeks, int PayMonth, int PayYear,
                      int PayTermId, int LineIndex)
{
    PayState &state = engine.state;
    // Validity is checked for the context's current pay term, not for PayTermId. An invalid rule
    // writes no line and leaves the count alone.
    if (!IsPayInValidForTerm(engine, Rst.RelationsPayIn_Id, engine.context.CurrentPayTermId))
        return;
    // This must come before any ComputePayInAmount call: with a non-zero RuleId in a pay run, that
    // routine reads the contract's row from here.
    state.PayInRuleRow.kind = PayInRuleRows::Kind::PayRun;
    state.PayInRuleRow.current = Rst;

    const bool isWhole = Rst.isWholeAmnt;
    double amount = 0;
    // An own amount needs both a stored value and a non-zero one. "S01" on hourly pay with a
    // timetable or an average rate takes this branch without one.
    const bool ownAmount = Rst.HasNewAmnt && Rst.NewAmnt != 0;
    if (ownAmount ||
        (Rst.Code == kBaseSalaryCode && !Rst.Inactive && HourlyRateFromContract(state))) {
        if (Rst.Code != kBaseSalaryCode) {
            amount = ApplyBonusFraction(state, Rst.NewAmnt, isWhole);
        } else {
            switch (state.PayWayOfRelation) {
            case 0:
                amount = ApplyBonusFraction(state, Rst.NewAmnt, isWhole);
                break;
            // The hourly amount comes back unscaled from the pay-run row and is scaled only here.
            case 1:
                amount = ApplyBonusFraction(
                    state,
                    ComputePayInAmount(engine, false, PayRun, Rst.Code, Rst.RelationsPayIn_Id,
                                       RelationId, TwoWeeks, PayMonth, PayYear, PayTermId, -1, 0),
                    isWhole);
                break;
            // The daily amount is not scaled. The month arguments are 0 because they are used only
            // on hourly pay.
            case 2:
                amount = ComputePayInAmount(engine, false, PayRun, Rst.Code, Rst.RelationsPayIn_Id,
                                            0, false, 0, 0, 0, -1, 0);
                break;
            // Returning here skips SetPayInLine, so no line is written for this row.
            default:
                return; // no other way of pay has a base salary line
            }
        }
    } else if (!Rst.Inactive) {
        // LineIndex also limits the lines the rule's formula searches.
        amount = ComputePayInAmount(engine, false, PayRun, Rst.Code, Rst.RelationsPayIn_Id, 0,
                                    false, 0, 0, 0, -1, LineIndex);
    }
    // An inactive row without an own amount is still written, with 0. Rst.id is the key that a
    // later -1 call matches on.
    SetPayInLine(state, Rst.Code, amount, Rst.RelationsPayIn_Id, Rst.id, QString(), LineIndex);
}

double EvaluatePayFormula(PayEngine &engine, QString &Formula, bool TestMode, bool PayRun,
                          int FormulaLines)
{
    // A blank formula returns 0 and is left as it is. Any other formula is upper-cased in the
    // caller's string.
    if (Formula.trimmed().isEmpty())
        return 0;
    Formula = Formula.toUpper();

    PayState &state = engine.state;
    const int searched = FormulaLines == 0 ? kPayInLines - 1 : qMin(FormulaLines, kPayInLines - 1);
    if (state.PayColumn < 0 || state.PayColumn >= kPayInColumns)
        throw AppError::OutOfRange();
    const PayInLineColumn &column = state.PayInLineTable[state.PayColumn];

    auto codeValue = [&](const QString &code) -> double {
        // The first matching line wins, with the amount as already written.
        for (int line = 1; line <= searched; ++line) {
            if (column[line].Code == code)
                return column[line].Amount;
        }
        // The month's hours of an hourly item follow the company's one- or two-week timetable.
        const QDate workDate = engine.context.WorkDate;
        // A code not found on a line is computed again from its rule, with no rule id and RowIndex
        // -1. The chain guard stops a loop back to a code in progress.
        double value = ComputePayInAmount(engine, TestMode, PayRun, code, 0, state.PayRelationId,
                                          engine.context.TwoWeekTimetable, workDate.month(),
                                          workDate.year(), engine.context.CurrentPayTermId, -1, 0);
        // The line just after the searched ones holds the item being recomputed by the pay
        // window: outside a stored contract its value is taken pro rata.
        if (FormulaLines != 0 && FormulaLines < kPayInLines - 1) {
            const int next = FormulaLines < 0 ? 1 : FormulaLines + 1;
            if (column[next].Code == code && !PayRun)
                value = ApplyBonusFraction(state, value, false);
        }
        return value;
    };
    // The formula box counts no children, so "#C" is 0 there.
    return EvaluateFormulaText(Formula, codeValue, TestMode ? 0 : state.PayChildren);
}

} // namespace pay
