#pragma once

#include "reports/other/document_lines.h"
#include "reports/other/payslip_provider.h"

#include <QString>
#include <cstdint>
#include <vector>

// The papers of a hire, one page per selected contract: the announcement of the contract's terms
// (700), the proof of its delivery (701), the hiring announcement to the employment office (702,
// landscape) and the terms of a part-time or fixed-term contract (705). The papers of an end:
// the employer certificate of ended fixed-term contracts (704, one for the selection), the notice
// of voluntary departure (707, one per employee), the notice of dismissal (708) and the
// notification of part-time contracts (709, one for the selection). Each reads the current row
// (a contract with its employee, company link and company; see ContractColumns) and its own
// lookups; none writes to the database.
namespace reports {

// The columns every contract-document row carries, under the names the builders read
// ("Companies.Address", "TeachersMaster.TaxNo", "TeachersRelations.Id" where two tables share a
// name).
QString ContractColumns();
// "SELECT <ContractColumns> FROM <the joins>", to be followed by a WHERE and an ORDER BY.
QString ContractSelectFrom();
// The contracts of `relationIds`, in that order.
RowSelection ContractSelectionOfRelations(const std::vector<std::int64_t> &relationIds);

// The employees' links to their companies of `linkIds` (TeachersCompaniesId), in that order:
// the rows of the notice of voluntary departure, every column of the employee and the link.
RowSelection EmployeeSelectionOfLinks(const std::vector<std::int64_t> &linkIds);

void CacheContractTerms700(DocumentContext &document);
void CacheTermsDelivery701(DocumentContext &document);
void CacheHiringAnnouncement702(DocumentContext &document);
// Filter slot 0: 1 the part-time terms, anything else the fixed-term contract.
void CachePartTimeContract705(DocumentContext &document);
// The certificate-declaration for unemployment benefit of the current contract: filter slot 1
// at 0 the common type (labelled lines, with the wage of the kind in slot 0), else the other
// type (a running text with dotted lines).
void CacheCertificate703(DocumentContext &document);
void CacheNextPage_703(DocumentContext &document);
void CacheNextPage_703B(DocumentContext &document);
// The script of a document: 703's common type has a script of its own.
int DocumentScript(int code, const ReportFilters &filters);
// One certificate of the whole selection, the employer of its first row; leaves the rows on the
// last one.
void CacheEmployerCertificate704(DocumentContext &document);
// The notice of voluntary departure of the current employee, the employer the current company.
void CacheNextPage_707(DocumentContext &document);
// The notice of dismissal of the current contract.
void CacheNextPage_708(DocumentContext &document);
// The notification of the whole selection's part-time contracts, numbered on from mSerialNo;
// filter slot 2 is the addressee. Leaves the rows on the last one.
void CacheNextPage_709(DocumentContext &document);

// Payment receipts: one per pay row, or with filter slot 0 at 14 (the Christmas bonus) one per
// person for the sum of the person's consecutive rows, left on the person's last row.
void CacheReceipts711(DocumentContext &document);
void CacheReceipt711(DocumentContext &document);
void CacheNextPage_711B(DocumentContext &document);
// One numbered line of the annual-leave list for the current leave pay.
void CacheNextPage_517(DocumentContext &document);

// --- Shared by the builders --------------------------------------------------------------------

// The contract's basic salary "S01" as the payroll engine computes it for a pay, on an engine of
// the caller's own (fields "TeachersRelations.id" and "TeachersMaster.ID").
double ContractBasicSalary(DocumentContext &document, int payWay);

// A stored yes/no: anything but 0 is yes; a Null, a text or no value is no.
bool IsYes(const db::Value &value);

// The text of timetable slot `slot` (0 to 4) of the current timetable row: start "-" end when
// the start is not blank, else the slot's literal ("" for a Null).
QString SlotText(const db::Recordset &row, int slot);

// The contract's timetable rows in week and weekday order; only week 1 when `firstWeekOnly`.
db::Recordset TimetableRows(db::Database &database, const db::Value &relationId,
                            bool firstWeekOnly);

} // namespace reports
