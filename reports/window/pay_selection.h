#pragma once

#include "reports/window/report_selection.h"

#include <QString>

namespace reports {

// The conditions of the pay, tax and insurance reports (504 to 722), ending with a connector;
// empty for a code that adds none. `extraPayTermPiece` is the chosen extra pay terms' piece.
QString PayReportConditions(const FilterSnapshot &filters, const QString &extraPayTermPiece);

// Puts the statement of a pay, tax or insurance report over the finished `condition` into
// `result` (with the accounting entry's further statements); false for any other code.
bool BuildPayStatement(const FilterSnapshot &filters, const QString &condition,
                       const QString &order, ReportSelection &result);

} // namespace reports
