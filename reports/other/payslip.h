#pragma once

#include "reports/other/document_lines.h"

#include <QString>

// The payslip ("ΑΝΑΛΥΤΙΚΟ ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΣΗΜΕΙΩΜΑ ΑΠΟΔΟΧΩΝ") of one stored pay, report 710: the
// employer, the period, the employee, the earnings beside the deductions, the totals, the receipt
// text and the payment receipt, then the month's hours when they are asked for.
//
// Filter slots read: 2 receipt text (0 yes), 4 hours analysis (0 yes), 6 receipt text at the end
// (1), 7 every salary grade (1).
namespace reports {

// The whole payslip of the current row of the document's rows (a pay with its employee, company
// and contract; see PayslipColumns). Reads the database and writes nothing to it.
void CachePayslip710(DocumentContext &document);

// The hours analysis of the current pay, when asked for and possible, and the closing lines.
void CachePayslipHours(DocumentContext &document);

// The System row's receipt text, trimmed; "" without one. RunReceiptText reads it once per run.
QString ReceiptText(db::Database &database);
QString RunReceiptText(DocumentContext &document);

} // namespace reports
