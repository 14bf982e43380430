/*
 * Corrects a pay held in a shared PayEngine state after the clerk edits a pay-in line or a
 * deduction. Pay-in lines live twice: in PayInGridLines at index r and in the PayInLineTable
 * column at index r + 1. The recompute functions push grid rows into the table, compute through
 * ComputeLine, copy the results back, and refresh PayTotalBaseAmnt from the grid. Tax and
 * solidarity-levy rows are found by description or by rule ids read from RelationsPayOut and
 * written into DeductionLineTable. Each such write is followed by a new net, the ΕΛΙΓΕ subtraction
 * and a repayment proposal. The rest are small checks, parsing and day computations for the
 * window.
 */
#include "pay/window/pay_corrections.h"

#include "common/money.h"
#include "pay/engine/deductions.h"
#include "pay/engine/month_hours.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/pay_totals.h"
#include "pay/engine/stored_pay_readers.h"
#include "pay/window/pay_flow.h"
#include "platform/db/database.h"
#include "platform/locale/regional.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace paywindow {

using namespace pay::terms;

namespace {

const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("-");

// The callers append their WHERE or ORDER BY; ContractRow reads the columns by position in this
// order.
const QString kContractRowsSelect = QStringLiteral(
    "SELECT SystemPayIn.Code, TeachersRelationsPayIn.ID, TeachersRelationsPayIn.RelationsPayIn_ID, "
    "TeachersRelationsPayIn.Inactive, TeachersRelationsPayIn.NewAmnt, "
    "TeachersRelationsPayIn.isWholeAmnt "
    "FROM (TeachersRelationsPayIn INNER JOIN RelationsPayIn "
    "ON TeachersRelationsPayIn.RelationsPayIn_ID = RelationsPayIn.ID) "
    "INNER JOIN SystemPayIn ON RelationsPayIn.SystemPayIn_ID = SystemPayIn.ID ");

// HasNewAmnt tells empty from zero: a NULL or blank NewAmnt means no new amount, while a stored 0
// is a new amount of 0.
pay::ContractPayInRow ContractRow(const db::Recordset &rows)
{
    const db::Value newAmnt = rows.Field(4);
    pay::ContractPayInRow row;
    row.Code = rows.Field(0).toString().trimmed();
    row.id = rows.Field(1).toInt();
    row.RelationsPayIn_Id = rows.Field(2).toInt();
    row.Inactive = rows.Field(3).toBool();
    row.HasNewAmnt = !newAmnt.isNull() && !newAmnt.toString().trimmed().isEmpty();
    row.NewAmnt = newAmnt.toDouble();
    row.isWholeAmnt = rows.Field(5).toBool();
    return row;
}

// Always passes true and takes the relation id from the state; lineIndex is a PayInLineTable
// index, one above the grid row.
void ComputeLine(pay::PayEngine &engine, const LineInputs &inputs, const pay::ContractPayInRow &row,
                 int lineIndex)
{
    pay::ComputePayInLine(engine, true, row, engine.state.PayRelationId, inputs.programHours,
                          inputs.month, inputs.year, inputs.payTermId, lineIndex);
}

bool HasFormula(db::Database &database, std::int64_t relationsPayInId)
{
    // A rule has a formula when its Parser text, with NULL read as empty and spaces trimmed, is
    // not blank.
    return !database
                .Query(QStringLiteral("SELECT ID FROM RelationsPayIn WHERE ID = ? AND "
                                      "TRIM(IFNULL(Parser, '')) <> ''"),
                       {db::Value(qlonglong(relationsPayInId))})
                .Eof();
}

} // namespace

// Example: 2 days lose nearbyint(1.0) = 1, leaving 1; 1 day loses 0, leaving 1; 3 or more days
// always lose 1.5, so 3 leave 1.5.
double WaitingDaysRemoved(double ikaDays)
{
    if (ikaDays >= 3)
        return ComputeDouble(ikaDays, kMinus, 1.5);
    // A half goes to the even number: 0.5 gives 0, 1.5 gives 2.
    return ComputeDouble(ikaDays, kMinus, std::nearbyint(ikaDays * 0.5));
}

bool RecomputeBaseLine(pay::PayEngine &engine, const LineInputs &inputs)
{
    pay::PayState &state = engine.state;
    // Obligation hours are read first, so the line computation sees them; a pay with no lines
    // stops before any query.
    pay::ReadObligationHours(engine.context, state, nullptr, false);
    if (state.PayInLastRow < 0)
        return false;
    db::Recordset rows =
        engine.db.Query(kContractRowsSelect + QStringLiteral("WHERE TeachersRelationsPayIn.ID = ?"),
                        {db::Value(qlonglong(state.PayInGridLines[0].TeachersRelationsPayInId))});
    // Returns false when the contract row of grid row 0 no longer exists, and leaves the grid
    // untouched.
    if (rows.Eof())
        return false;
    ComputeLine(engine, inputs, ContractRow(rows), 1);
    state.PayInGridLines[0].Amount =
        ComputeDouble(state.PayInLineTable[std::size_t(state.PayColumn)][1].Amount, kPlus, 0);
    return true;
}

void RecomputeLinesBelow(pay::PayEngine &engine, const LineInputs &inputs, int row, bool recompute)
{
    pay::PayState &state = engine.state;
    // A row outside the grid changes nothing, not even PayTotalBaseAmnt.
    if (row < 0 || row > state.PayInLastRow)
        return;
    const pay::PayInGridLine &current = state.PayInGridLines[std::size_t(row)];
    // The edited grid row goes into table index row + 1 first, so the formulas of the lines below
    // read it.
    pay::SetPayInLine(state, current.Code, current.Amount, current.RelationsPayInId,
                      current.TeachersRelationsPayInId, current.Comment, row + 1);
    // Only rows strictly below the edited one are recomputed; when row is the last line, the IN
    // list would be empty, so that case skips straight to the total.
    if (recompute && row < state.PayInLastRow) {
        QStringList marks;
        db::Params ids;
        for (int r = row + 1; r <= state.PayInLastRow; ++r) {
            marks << QStringLiteral("?");
            ids.push_back(db::Value(
                qlonglong(state.PayInGridLines[std::size_t(r)].TeachersRelationsPayInId)));
        }
        state.PayInRuleId = 0;
        std::vector<pay::ContractPayInRow> contractRows;
        for (db::Recordset rows = engine.db.Query(
                 kContractRowsSelect + QStringLiteral("WHERE TeachersRelationsPayIn.ID IN (") +
                     marks.join(QLatin1Char(',')) +
                     QStringLiteral(") ORDER BY RelationsPayIn.OrderNo, RelationsPayIn_ID"),
                 ids);
             !rows.Eof(); rows.MoveNext())
            contractRows.push_back(ContractRow(rows));
        // Each line is computed in its own place, so that a formula reads the lines above it as
        // they stand now (an amount the clerk just typed included).
        for (const pay::ContractPayInRow &contractRow : contractRows) {
            // Stays -1 when the contract row matches no grid line below; if several lines share an
            // id, the last one wins.
            int lineIndex = -1;
            for (int r = row + 1; r <= state.PayInLastRow; ++r)
                if (state.PayInGridLines[std::size_t(r)].TeachersRelationsPayInId == contractRow.id)
                    lineIndex = r + 1;
            ComputeLine(engine, inputs, contractRow, lineIndex);
        }
        const pay::PayInLineColumn &column = state.PayInLineTable[std::size_t(state.PayColumn)];
        // Easter and Christmas lines without a formula take the term's percentage again.
        const bool extraPercent =
            (inputs.payTermId == kEasterBonus || inputs.payTermId == kChristmasBonus ||
             inputs.payTermId == kSuspensionEasterBonus ||
             inputs.payTermId == kSuspensionChristmasBonus) &&
            state.PayHaveExtraPRC && state.PayCalcTermPrc > 0;
        for (int r = row + 1; r <= state.PayInLastRow; ++r) {
            // Table index r + 1 holds grid row r.
            const pay::PayInLine &line = column[std::size_t(r + 1)];
            pay::PayInGridLine &grid = state.PayInGridLines[std::size_t(r)];
            grid.Code = line.Code;
            grid.Description = engine.db
                                   .Scalar(QStringLiteral("SELECT Description FROM SystemPayIn "
                                                          "WHERE Code = ?"),
                                           {line.Code})
                                   .toString();
            grid.Amount = ComputeDouble(line.Amount, kPlus, 0);
            // Example: a 200.00 line with a term percentage of 0.5 gives 100.00; lines whose rule
            // has a formula keep their computed amount.
            if (extraPercent && !HasFormula(engine.db, line.RelationsPayInId))
                grid.Amount = ComputeDouble(grid.Amount * state.PayCalcTermPrc, kPlus, 0);
            grid.RelationsPayInId = line.RelationsPayInId;
            grid.TeachersRelationsPayInId = line.TeachersRelationsPayInId;
            grid.Comment = line.Text;
        }
    }
    // Runs even when recompute is false, so the total follows the single edited row.
    state.PayTotalBaseAmnt = GrossOfRows(state);
}

double GrossOfRows(const pay::PayState &state)
{
    double gross = 0;
    // Bounded both by PayInLastRow and by the grid size; a pay without lines gives 0.
    for (int r = 0; r <= state.PayInLastRow && r < pay::kPayInGridRows; ++r)
        gross = ComputeDouble(gross, kPlus, state.PayInGridLines[std::size_t(r)].Amount);
    return gross;
}

void ShareOverRows(pay::PayState &state, double total)
{
    if (state.PayInLastRow < 0)
        return;
    const int last = std::min(state.PayInLastRow, pay::kPayInGridRows - 1);
    // Works in whole cents so that the shares add up exactly.
    std::int64_t sum = 0;
    for (int r = 0; r <= last; ++r)
        sum += MoneyCents(state.PayInGridLines[std::size_t(r)].Amount);
    const std::int64_t wanted = MoneyCents(total);
    std::int64_t others = 0;
    for (int r = 1; r <= last; ++r) {
        pay::PayInGridLine &line = state.PayInGridLines[std::size_t(r)];
        if (sum != 0) {
            // Each share to the nearest cent, a half away from zero.
            const __int128 product = __int128(wanted) * MoneyCents(line.Amount);
            const __int128 magnitude = product < 0 ? -product : product;
            const __int128 divisor = sum < 0 ? -sum : sum;
            const auto cents = static_cast<std::int64_t>((2 * magnitude + divisor) / (2 * divisor));
            line.Amount = double((product < 0) != (sum < 0) ? -cents : cents) / 100;
        }
        others += MoneyCents(line.Amount);
    }
    // Row 0 takes the remainder, so the rows add up exactly to the total. Example: rows of 60, 30
    // and 10 with a total of 50 give row 1 15.00, row 2 5.00 and row 0 50 − 20 = 30.00. When the
    // rows sum to 0, rows 1 onwards keep their amounts and row 0 alone absorbs the difference.
    state.PayInGridLines[0].Amount = double(wanted - others) / 100;
}

void ScaleLinesByDays(pay::PayState &state, double days, double oldDays, double dailyAmnt)
{
    if (state.PayInLastRow < 0)
        return;
    // Only way 0 scales the lines by days; every other way shares the days' pay over the lines.
    if (state.PayWayOfRelation != 0) {
        // The days' pay is the gross; the lines keep their shares of it, so that the pay adds up
        // to its lines as a salaried one does.
        ShareOverRows(state, ComputeDouble(days, QStringLiteral("*"), dailyAmnt));
        state.PayTotalBaseAmnt = GrossOfRows(state);
        return;
    }
    // Without old days there is nothing to scale from; multiplying by the new days would give
    // a month's lines times the days.
    if (oldDays == 0) {
        state.PayTotalBaseAmnt = GrossOfRows(state);
        return;
    }
    for (int r = 0; r <= state.PayInLastRow; ++r) {
        pay::PayInGridLine &line = state.PayInGridLines[std::size_t(r)];
        // Example: a 600.00 line with 25 old days and 20 new days becomes 480.00.
        line.Amount = ComputeDouble(days * line.Amount / oldDays, kPlus, 0);
    }
    state.PayTotalBaseAmnt = GrossOfRows(state);
}

QString TypedDeductionText(TypedDeduction which)
{
    // This text is matched against a deduction row's description.
    return which == TypedDeduction::Tax ? QStringLiteral("ΦΜΥ")
                                        : QStringLiteral("Ειδική Εισφορά Αλληλεγγύης");
}

bool IsTypedRow(const pay::DeductionLine &line, TypedDeduction which,
                const std::vector<std::int64_t> &ruleIds)
{
    // A row matches by description, or by a nonzero rule id found in the list; a row with
    // RelationsPayOutId 0 can match only by description.
    return line.Description == TypedDeductionText(which) ||
           (line.RelationsPayOutId != 0 &&
            std::find(ruleIds.begin(), ruleIds.end(), line.RelationsPayOutId) != ruleIds.end());
}

namespace {

// The rule ids of the tax and of the levy, read together: a recompute writes both rows.
struct TaxAndLevyRules {
    std::vector<std::int64_t> tax;
    std::vector<std::int64_t> levy;
};

TaxAndLevyRules ReadTaxAndLevyRules(db::Database &database)
{
    TaxAndLevyRules rules;
    // Both codes are read in one query; F06 rows go to the tax, and the rest, which can only be
    // F21, go to the levy.
    for (db::Recordset rows = database.Query(
             QStringLiteral("SELECT RelationsPayOut.ID, SystemPayOut.Code FROM RelationsPayOut "
                            "INNER JOIN SystemPayOut ON RelationsPayOut.SystemPayOut_Id = "
                            "SystemPayOut.ID WHERE SystemPayOut.Code IN ('F06', 'F21')"));
         !rows.Eof(); rows.MoveNext())
        (rows.Field(1).toString() == QLatin1String("F06") ? rules.tax : rules.levy)
            .push_back(rows.Field(0).toInt());
    return rules;
}

} // namespace

std::vector<std::int64_t> TypedRuleIds(db::Database &database, TypedDeduction which)
{
    TaxAndLevyRules rules = ReadTaxAndLevyRules(database);
    return which == TypedDeduction::Tax ? std::move(rules.tax) : std::move(rules.levy);
}

void WriteTypedRows(pay::PayState &state, TypedDeduction which, double amount,
                    const std::vector<std::int64_t> &ruleIds)
{
    // The tax is written into the first matching row only; the levy is written into every matching
    // row.
    for (pay::DeductionLine &line : state.DeductionLineTable) {
        if (!IsTypedRow(line, which, ruleIds))
            continue;
        line.EmployeeAmnt = amount;
        if (which == TypedDeduction::Tax)
            return;
    }
}

bool SubtractElige(pay::PayState &state)
{
    bool found = false;
    // Subtracts the employee and extra amounts of every ΕΛΙΓΕ row among the used rows, and reports
    // whether there was any.
    for (int r = 0; r <= state.PayDeductionLastRow && r < pay::kDeductionLines; ++r) {
        const pay::DeductionLine &line = state.DeductionLineTable[std::size_t(r)];
        if (line.Description != QStringLiteral("ΕΛΙΓΕ"))
            continue;
        found = true;
        state.PayTotalAmnt = ComputeDouble(state.PayTotalAmnt, kMinus, line.EmployeeAmnt);
        state.PayTotalAmnt = ComputeDouble(state.PayTotalAmnt, kMinus, line.ExtraAmnt);
    }
    return found;
}

std::optional<double> TypedRowAmount(const pay::PayState &state, TypedDeduction which,
                                     const std::vector<std::int64_t> &ruleIds)
{
    // Returns the first matching row in the whole table, not only among the used rows.
    for (const pay::DeductionLine &line : state.DeductionLineTable)
        if (IsTypedRow(line, which, ruleIds))
            return line.EmployeeAmnt;
    return std::nullopt;
}

bool HasTypedRow(const pay::PayState &state, TypedDeduction which,
                 const std::vector<std::int64_t> &ruleIds)
{
    return TypedRowAmount(state, which, ruleIds).has_value();
}

TypedOutcome ApplyTypedDeduction(pay::PayEngine &engine, TypedDeduction which, double amount,
                                 double snapshot)
{
    pay::PayState &state = engine.state;
    // The order matters: with no row nothing changes; an amount above PayCleanAmnt writes the
    // snapshot back into the rows and leaves the totals alone; only otherwise are the amount, the
    // rows, the net, ΕΛΙΓΕ and the repayment updated, in that order.
    const std::vector<std::int64_t> ruleIds = TypedRuleIds(engine.db, which);
    if (!HasTypedRow(state, which, ruleIds))
        return TypedOutcome::NoLine;
    if (amount > state.PayCleanAmnt) {
        WriteTypedRows(state, which, snapshot, ruleIds);
        return TypedOutcome::AboveTaxable;
    }
    (which == TypedDeduction::Tax ? state.PayFMYAmnt : state.PayEEAAmnt) = amount;
    WriteTypedRows(state, which, amount, ruleIds);
    state.PayTotalAmnt = pay::NetAmount(engine);
    SubtractElige(state);
    // Offered on the net after ΕΛΙΓΕ, so that it never repays more than the pay leaves.
    ProposeRepayment(engine);
    return TypedOutcome::Applied;
}

QString NoTypedRowText(TypedDeduction which)
{
    // The text shown for TypedOutcome::NoLine.
    const bool tax = which == TypedDeduction::Tax;
    const QString what =
        tax ? QStringLiteral("Ο Φόρος που πληκτρολογήσατε δεν καταχωρήθηκε: η Σύμβαση του "
                             "Εργαζομένου δεν έχει Κράτηση ΦΜΥ")
            : QStringLiteral("Η Ειδική Εισφορά Αλληλεγγύης που πληκτρολογήσατε δεν καταχωρήθηκε: "
                             "η Σύμβαση του Εργαζομένου δεν έχει Κράτηση Ειδικής Εισφοράς "
                             "Αλληλεγγύης");
    return what +
           QStringLiteral(", οπότε το ποσό δεν θα αποθηκευόταν σε καμία γραμμή της μισθοδοσίας, "
                          "ενώ θα μείωνε το Πληρωτέο Ποσό. Προσθέστε την Κράτηση στις "
                          "\"Ρυθμίσεις Κρατήσεων\" της Σύμβασης (Αρχεία → Συμβάσεις) και "
                          "υπολογίστε ξανά τη μισθοδοσία.");
}

bool DeductionEditAllowed(bool departmentTotal, const QString &description)
{
    // A department total row can be edited only on its ΑΠΕΡΓΙΑ deduction; any other row can always
    // be edited.
    return !departmentTotal || description == QStringLiteral("ΑΠΕΡΓΙΑ");
}

bool DeductionsWithinGross(const pay::PayState &state, int row, double employee, double extra,
                           int payTermId)
{
    // Back contributions skip the limit.
    if (payTermId == kBackContributions)
        return true;
    // Each amount at its full decimal value, added exactly.
    std::int64_t sum = 0;
    for (int r = 0; r <= state.PayDeductionLastRow && r < pay::kDeductionLines; ++r) {
        const pay::DeductionLine &line = state.DeductionLineTable[std::size_t(r)];
        // The edited row counts with its new figures, not the stored ones.
        sum += r == row ? ToFixedPoint(employee) + ToFixedPoint(extra)
                        : ToFixedPoint(line.EmployeeAmnt) + ToFixedPoint(line.ExtraAmnt);
    }
    // Deductions equal to the gross are allowed.
    return sum <= ToFixedPoint(state.PayTotalBaseAmnt);
}

void RecomputeAfterDeductionEdit(pay::PayEngine &engine, bool levyShown)
{
    pay::PayState &state = engine.state;
    const int term = engine.context.CurrentPayTermId;
    // Employee deductions are summed first, so the tax and the net read the new totals.
    pay::SumEmployeeDeductions(engine);
    const TaxAndLevyRules rules = ReadTaxAndLevyRules(engine.db);
    if (term != kBackContributions) {
        // The rows take the recomputed amounts too, so that the stored pay's lines add up.
        // No row to hold the tax, no tax in the net: the stored pay adds up to its lines.
        state.PayFMYAmnt = HasTypedRow(state, TypedDeduction::Tax, rules.tax)
                               ? pay::ComputeWithheldTax(engine)
                               : 0;
        WriteTypedRows(state, TypedDeduction::Tax, state.PayFMYAmnt, rules.tax);
        // Any pay id: the levy rule of the contract type answers at once.
        if (levyShown && pay::HasDeductionAmounts(engine.db, state.PayContractTypeId,
                                                  QStringLiteral("F21"), 1)) {
            state.PayEEAAmnt = pay::ComputeSolidarityLevy(engine);
            WriteTypedRows(state, TypedDeduction::Levy, state.PayEEAAmnt, rules.levy);
        }
    } else {
        // Retroactive contributions compute no tax or levy: a figure the clerk typed into their
        // row is the tax or levy the pay holds, so that the net counts what the row shows.
        state.PayFMYAmnt =
            TypedRowAmount(state, TypedDeduction::Tax, rules.tax).value_or(state.PayFMYAmnt);
        state.PayEEAAmnt =
            TypedRowAmount(state, TypedDeduction::Levy, rules.levy).value_or(state.PayEEAAmnt);
    }
    state.PayTotalAmnt = pay::NetAmount(engine);
    // Once the indicator is set it stays set: a later call without ΕΛΙΓΕ rows does not hide it.
    state.Indicators.lblNotEligeVisible =
        SubtractElige(state) || state.Indicators.lblNotEligeVisible;
    // Offered on the net after ΕΛΙΓΕ; term 32 keeps the repayment it has.
    if (term != kBackContributions)
        ProposeRepayment(engine);
    else
        state.PayFinalAmnt = pay::PayableAmount(engine);
}

std::optional<double> ParseAmount(const QString &text)
{
    // Surrounding spaces are trimmed before the locale-aware parse.
    return regional::ParseNumber(text.trimmed());
}

} // namespace paywindow

namespace paywindow {

double InsuredDaysFromHours(int companyType, double days, double hours)
{
    // Example: type 0 with 18 days and 90 hours gives 25, while type 1 needs only 72 hours.
    // Exactly 12 days with at least 48 hours give 16. Otherwise the days are capped at 25, so 30
    // days give 25 and 10 give 10; any other company type always falls to the cap.
    if (companyType == 0 && days >= 16 && hours >= 84)
        return 25;
    if (companyType == 1 && days >= 16 && hours >= 72)
        return 25;
    if ((companyType == 0 || companyType == 1) && days == 12 && hours >= 48)
        return 16;
    return std::min(days, 25.0);
}

} // namespace paywindow
