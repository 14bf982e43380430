#pragma once

// Small look-ups of codes used all over the program: pay terms, contract types and contracts,
// departments, insurance code combinations, working-time kinds, fixed value lists and the check
// digit of a Greek tax number (ΑΦΜ).
//
// Database look-ups read the first row of a query with the id bound as a 64-bit integer; a
// missing row is not an error and gives the neutral answer each routine states. Database errors
// reach the caller as db::Error.

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// An id that may be missing ("no value"); a plain number converts to it.
using OptionalId = std::optional<std::int64_t>;

// --- Pay terms ------------------------------------------------------------------------------

// Month of a pay term: no id gives the month of `workDate`; an id without a row gives 0; a
// stored month of 0 (or none) gives the month of today's date.
int PayTermMonth(db::Database &database, OptionalId id, const QDate &workDate);

// Name of a pay term: "-" for no id or 0, "" for an id without a row, "--" for a row without a
// name; some special terms have fixed short names whatever is stored.
QString PayTermName(db::Database &database, OptionalId id);

// Percentage factor of a pay term; 0 for no id, no row or no value.
double PayTermPercent(db::Database &database, OptionalId id);

// Suspension of the contract and the Easter and Christmas bonuses of a suspension.
bool IsSuspensionPayTerm(std::int64_t payTermId);

// The amount when the term's pays count as ordinary pay (the months, sickness pay, leave taken,
// unpaid earnings paid later, suspension), else 0.
double AmountForPayTerm(std::int64_t payTermId, double amount);

// --- Contract types, contracts, departments --------------------------------------------------

// Name of a contract type; "" for no id, no row or no name.
QString RelationName(db::Database &database, OptionalId id);

// Text of a contract's relation kind (0 to 3); "" for no value or another code.
QString RelationTypeText(OptionalId code);

// Start and end date of an employee contract in the regional short date form; each is "" when
// the contract is missing or the field holds no date.
void GetRelationDates(db::Database &database, std::int64_t id, QString &startDate,
                      QString &endDate);

// Name of a department: "Συνολικά" for 0 (the whole company), "" for a missing department.
QString SchoolName(db::Database &database, std::int64_t id);

// True when activity, speciality and package codes form a row of the insurance code list.
bool OsykCombinationExists(db::Database &database, const QString &kadCode, const QString &eidCode,
                           const QString &kpkCode);

// A working-time kind as text. Mode 1 the code, 2 the description, 3 "code - description",
// 4 the subcategory; any other mode, no id or no row gives "".
QString WtoTypeText(db::Database &database, OptionalId id, int mode);

// --- Fixed value lists -----------------------------------------------------------------------

// "" and the 24 salary grade steps "ΣΤ-0" to "Α-4".
QStringList InitSalaryGradeList();

// "" and "1" to "19".
QStringList InitNumberList();

// Empties a drop-down list (a QComboBox) and adds the values in order.
template <typename Combo> void FillComboFromArray(Combo &combo, const QStringList &values)
{
    combo.clear();
    combo.addItems(values);
}

// --- Checks ----------------------------------------------------------------------------------

// Check digit of a Greek tax number. A number of 8 characters (blanks at its ends aside) gets a
// leading "0" and `taxNo` is changed to that nine-digit form. Only exactly nine digits can pass.
bool IsValidTaxNo(QString &taxNo);

// No value, or a text that is empty once the blanks at both ends are removed.
bool IsBlank(const db::Value &value);

// True when the text, in capitals without accents, holds only blanks and the letters A-Z and
// Α-Ω; an empty text passes.
bool IsCapitalLettersOnly(const QString &text);
