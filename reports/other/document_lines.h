#pragma once

#include "pay/engine/run_lookups.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace report {
class ReportEngine;
}
namespace shell {
class WorkingContext;
}

// The lines of the fixed documents (payslip, receipts, certificates, notices): each printed line
// is one cache row of the report engine, keyed by a line of the document's script, whose values
// are made into literals here and nowhere else.
namespace reports {

// The eleven slots a launcher hands a report. The report window first sets every slot to an
// empty text, so a slot the report does not use never equals a number.
using ReportFilters = std::array<db::Value, 11>;

// Report filters with every slot an empty text.
ReportFilters EmptyFilters();

// True when the slot holds a number equal to `number`; a text never does.
bool FilterIs(const ReportFilters &filters, int slot, double number);

// What a document builder works on: the row being printed, the launcher's filters, the page-full
// answer of the last line, the running serial number, the engine that takes the lines and the
// working context (database, working date). The general provider and the payslip e-mail run
// fill one each.
struct DocumentContext {
    db::Recordset *mRst = nullptr;
    ReportFilters mFilterArray = EmptyFilters();
    int mPageFull = 0;
    int mSerialNo = 0;
    report::ReportEngine *engine = nullptr;
    shell::WorkingContext *context = nullptr;
    // The payslip mailed to the employee, whose lines differ a little from the printed one.
    bool mailedCopy = false;
    // Codes and names read once per run (rules of stored lines, pay terms, the receipt text,
    // work types); the context goes with the run, so the next run reads them afresh.
    pay::RunLookups lookups;
    pay::Memo<std::int64_t, QString> payTermNames;
    pay::Memo<int, QString> receiptText;
    pay::Memo<std::int64_t, QString> workTypeCodes;

    db::Database &Database() const;
    // A field of the current row, by name without regard to case; a missing field throws.
    db::Value Field(const QString &name) const;
};

// One value of a line and the cache column it fills. Texts lose their line breaks.
struct DocumentCell {
    enum class Kind { Text, Number, Date };
    QString column;
    db::Value value;
    Kind kind = Kind::Text;
};

// Appends one line of `key` with its cells and keeps the engine's page-full answer in mPageFull.
// No cells print the line empty.
void AppendDocumentLine(DocumentContext &document, const QString &key,
                        const std::vector<DocumentCell> &cells);

// Appends one line of `key` whose cells are all texts: `columns` and `texts` pair up in order.
void AppendTexts(DocumentContext &document, const QString &key, const QStringList &columns,
                 const QStringList &texts);

// The literal a cell is sent as: a text trimmed, without apostrophes and line breaks ("' '" when
// empty); a number with "." for decimals; a date as the engine reads dates.
QString CellLiteral(const DocumentCell &cell);

// --- How values are merged into texts --------------------------------------------------------

// A field as text: no value is "", a number its plain regional text, a date "dd/MM/yyyy".
QString FieldText(const db::Value &value);

// An amount "#,###,##0.00" in the regional format ("1.234,50"); "" for no value.
QString AmountText(const db::Value &value);
// A number without grouping or trailing zeros ("22,5", "25"); "" for no value.
QString PlainNumber(const db::Value &value);
// A date "dd/MM/yyyy" ("03/02/2023"); "" when the value is no date.
QString DateText(const db::Value &value);

// The value of a label line: the separator, then the value; the literal's trimming leaves
// ": value", or ":" alone for no value.
QString LabelValue(const QString &separator, const db::Value &value);

// The field when it holds a text, else the run of dots that stands for it.
QString DottedBlank(const db::Value &value, const QString &dots);

// The form that fits the employee's sex: masculine for "Άνδρας", feminine for "Γυναίκα", both
// joined by "/" otherwise ("ο", "η", "ο/η").
QString SexForm(const db::Value &sex, const QString &masculine, const QString &feminine);

// "Father's or husband's name": a married woman's husband's name when it is not blank, else the
// father's name.
db::Value FatherOrHusbandName(const db::Value &sex, const db::Value &husbandsName,
                              const db::Value &fathersName);

} // namespace reports
