#pragma once

#include <QString>

namespace contracts {

// The help text of a field of the contract card, by its control's name ("" for none). The texts
// that name rules, codes or formats are the system's own; the others are ours.
QString FieldHelp(const QString &control);

// Where a daily contract's wage goes: a day's pay comes from the basic salary's own amount, so a
// daily contract without it is paid 0.
QString DailyWageHelp();

// The help text of one of the card's grids, by its name.
QString GridHelp(const QString &grid);

// The help text of a column of the departments or earnings grid, by its caption.
QString ColumnHelp(const QString &grid, const QString &caption);

// True for the fields whose focus leaves the information line as it is.
bool KeepsHelpLine(const QString &control);

} // namespace contracts
