#pragma once

#include "pay/engine/pay_state.h"
#include "platform/db/value.h"

#include <QDate>
#include <QString>
#include <cstdint>

// The earnings lines of a pay: the line table's two writers, the amount of one earnings item,
// the line of one contract row, the validity of a rule for the pay term and the pro-rata scaling
// of full amounts. Every read and write of the table uses the column PayState::PayColumn.
namespace pay {

constexpr int kAllPayInColumns = 999;

// Empties lines 0-49 of a column (kAllPayInColumns: of all 20) and sets PayInLineCount to 0.
void ClearPayInLines(PayState &state, int Column);

// Writes a line of the current column, its amount rounded to cents: LineIndex above 0 writes that
// line; -1 rewrites every line with this Code and TeachersRelationsPayInId (PayInLineCount stays
// as it was); any other value appends after line PayInLineCount. PayInLineCount becomes the line
// written. A line beyond the table raises AppError 9.
void SetPayInLine(PayState &state, const QString &Code, double Amount,
                  std::int64_t RelationsPayInId, std::int64_t TeachersRelationsPayInId,
                  const QString &Description, int LineIndex);

// ValidFrom not after WorkDate, and ValidTo not a date or not before it, compared as yyyymmdd
// texts; an empty ValidFrom counts as not after.
bool IsValidAtWorkDate(const db::Value &ValidFrom, const db::Value &ValidTo, const QDate &WorkDate);

// The rule is linked to the pay term (RelationsPayInTerms) and valid at the working date.
bool IsPayInValidForTerm(PayEngine &engine, std::int64_t RelationsPayInId, int PayTermId);

// A full amount scaled to the contract's share: Amount × PayHoursFactor × PayDaysFactor, not
// rounded; Amount itself when IsWhole.
double ApplyBonusFraction(const PayState &state, double Amount, bool IsWhole);

// The amount of one earnings item: 0 for an inactive contract row; the contract's own amount
// when it has one ("S01" by the month, by the hours of the month or weekly hours × rate, or by
// the day × insurance days); otherwise the rule's fixed value plus its formula plus its table
// value. The contract's own values come from PayState::PayInRuleRow (a preparation's current row,
// or the contracts window's grid row RowIndex), or from the database when RowIndex is -1.
// TestMode: the formula box (codes from PayEngine::formulaCodes, no table values). PayRun: the
// computation belongs to a stored contract. Throws FormulaError when the item's formula leads
// back to the item itself.
double ComputePayInAmount(PayEngine &engine, bool TestMode, bool PayRun, const QString &Code,
                          std::int64_t RuleId, std::int64_t RelationId, bool TwoWeeks, int PayMonth,
                          int PayYear, int PayTermId, int RowIndex, int FormulaLines);

// True when "S01" of an hourly contract without an hourly rate of its own is paid from the
// contract itself: its timetable's priced hours, else its average hourly wage × the hours.
bool HourlyRateFromContract(const PayState &state);

// Computes the line of one contract row and writes it with SetPayInLine at LineIndex (0 appends,
// 1 rewrites line 1, -1 rewrites the lines of the row's code); nothing when the rule does not
// apply to the pay term at the working date. The row becomes PayState::PayInRuleRow.
void ComputePayInLine(PayEngine &engine, bool PayRun, const ContractPayInRow &Rst,
                      std::int64_t RelationId, bool TwoWeeks, int PayMonth, int PayYear,
                      int PayTermId, int LineIndex);

// The value of a formula of an earnings rule. Formula is upper-cased in place; a blank formula is
// worth 0. A code takes the amount of the first of lines 1 to FormulaLines (0 meaning 49, a
// negative value none) of the pay's column that holds it, otherwise its amount computed on demand
// (ComputePayInAmount). TestMode: the formula box, where "#C" is 0 and codes come from its code
// list. PayRun: the computation belongs to a stored contract. Throws FormulaError.
double EvaluatePayFormula(PayEngine &engine, QString &Formula, bool TestMode, bool PayRun,
                          int FormulaLines);

} // namespace pay
