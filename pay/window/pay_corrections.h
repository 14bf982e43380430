#pragma once

#include "pay/engine/pay_state.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The clerk's corrections of a shown pay: insured days, removed waiting days, hours, a typed tax
// or levy, single earnings and deduction amounts. They change the pay state and recompute through
// the engine; the window asks its questions first and shows the result afterwards.
namespace paywindow {

// The removed days the waiting-days box proposes: at most three half days come off.
double WaitingDaysRemoved(double ikaDays);

// What the line computations need besides the pay state.
struct LineInputs {
    bool programHours = false;
    int month = 0;
    int year = 0;
    int payTermId = 0;
};

// Computes the base line (row 0) again from its contract row; false, leaving it, when the row
// is gone.
bool RecomputeBaseLine(pay::PayEngine &engine, const LineInputs &inputs);

// Stores row `row` into the engine's lines; with `recompute` computes the rows below it again
// from their contract rows. The gross becomes the sum of all rows either way.
void RecomputeLinesBelow(pay::PayEngine &engine, const LineInputs &inputs, int row, bool recompute);

// The gross as the sum of the shown earnings rows.
double GrossOfRows(const pay::PayState &state);

// `total` shared over the earnings rows in the proportion of their amounts, each share to the
// cent and the cent left over in row 0; rows that add up to nothing keep theirs and row 0 takes
// what is left of `total`. The rows then add up to `total`.
void ShareOverRows(pay::PayState &state, double total);

// Leave and allowance terms: every salaried line scaled by new over old days (lines kept when
// the old days are 0), or for hourly and daily contracts days × daily wage shared over the lines
// (ShareOverRows). The gross is the lines' sum.
void ScaleLinesByDays(pay::PayState &state, double days, double oldDays, double dailyAmnt);

// A tax or levy typed by the clerk: refused (rows back at `snapshot`) above the taxable amount,
// and when no deduction row of the pay holds it (the contract type has none), since the pay
// stored would count in its payable an amount no line of it shows; otherwise it enters every
// matching deduction row and the net, and the repayment is offered again (ProposeRepayment) in
// place of one typed before.
enum class TypedDeduction { Tax, Levy };
enum class TypedOutcome { Applied, AboveTaxable, NoLine };
QString TypedDeductionText(TypedDeduction which);
// The rows of the tax or levy: by their text, or by the rule of code "F06" or "F21".
bool IsTypedRow(const pay::DeductionLine &line, TypedDeduction which,
                const std::vector<std::int64_t> &ruleIds);
std::vector<std::int64_t> TypedRuleIds(db::Database &database, TypedDeduction which);
void WriteTypedRows(pay::PayState &state, TypedDeduction which, double amount,
                    const std::vector<std::int64_t> &ruleIds = {});
// The amount of the first row that holds the tax or levy (the one the pay's totals count); none
// when no row does.
std::optional<double> TypedRowAmount(const pay::PayState &state, TypedDeduction which,
                                     const std::vector<std::int64_t> &ruleIds);
// Whether a row of the pay holds the tax or levy.
bool HasTypedRow(const pay::PayState &state, TypedDeduction which,
                 const std::vector<std::int64_t> &ruleIds);
TypedOutcome ApplyTypedDeduction(pay::PayEngine &engine, TypedDeduction which, double amount,
                                 double snapshot);
// Why a typed tax or levy with no row to hold it was refused.
QString NoTypedRowText(TypedDeduction which);

// The net less every "ΕΛΙΓΕ" line's amounts; true when there is such a line.
bool SubtractElige(pay::PayState &state);

// Whether a deduction cell may be edited: in the total of a pay with departments only the strike
// line.
bool DeductionEditAllowed(bool departmentTotal, const QString &description);

// Whether the employee amounts with row `row` at `employee` and `extra` stay within the gross
// (any sum for term 32).
bool DeductionsWithinGross(const pay::PayState &state, int row, double employee, double extra,
                           int payTermId);

// The totals after a deduction amount changed: contributions, taxable amount, tax and levy (for
// term 32 those of their rows as typed), net, the repayment offered again (not for term 32),
// payable.
void RecomputeAfterDeductionEdit(pay::PayEngine &engine, bool levyShown);

// Reads a typed amount in the regional format; no value for anything but a number.
std::optional<double> ParseAmount(const QString &text);

} // namespace paywindow

namespace paywindow {

// The insured days of a sickness paid from the timetable's hours, by the company type (0 and 1
// tutoring centres, any other type "Άλλο"): the days counted and the hours worked in them.
double InsuredDaysFromHours(int companyType, double days, double hours);

} // namespace paywindow
