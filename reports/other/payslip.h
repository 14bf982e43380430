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

// The heading of the pay's period: the term's name and year, for other terms than the months the
// month in brackets, and for retroactive, sick-pay and bonus terms the absence dates after it
// (the mailed copy gives them for term 38 too).
QString PayslipPeriodHeading(db::Database &database, const db::Value &payTermId,
                             const db::Value &payYear, const db::Value &payMonth,
                             const db::Value &absentStart, const db::Value &absentEnd,
                             bool mailedCopy = false);

// The System row's receipt text, trimmed; "" without one.
QString ReceiptText(db::Database &database);

} // namespace reports
