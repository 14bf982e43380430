#pragma once

#include "files/common/employee_entries.h"
#include "files/tax/tax_records.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The stored pays the tax-office file and its printout take, the employee list and the
// year-end settlement check.
namespace tax {

struct TaxOptions {
    TaxFileKind kind;
    bool includeType07 = false;   // pay term 35, the paid unpaid earnings
    bool includeAnastoli = false; // the suspension terms 38, 40, 41
    bool split = false;
};

// The current company (the companies of its insurance number come with it) and the ticked
// employees (none: everyone listed).
struct TaxScope {
    std::int64_t companyId = 0;
    std::vector<std::int64_t> employeeIds;
};

// The SELECT and its condition ("where ...", without the final connective).
struct TaxSql {
    QString sql;
    QString condition;
};

// pScript: the pay rows of the period; pDisk orders them by tax number first (one group per
// person), otherwise by names as the printout shows them. Not pScript: the employees' contracts.
// Values enter through the literal builders, since the text is handed on to the printout.
TaxSql FixBrowseSql(db::Database &database, const TaxOptions &options, const TaxScope &scope,
                    bool pScript, bool pDisk = false);

using TaxEmployeeItem = filetools::EmployeeEntry;

// The employees with a stored pay in `year` in the companies of the insurance number, one item
// per employee; namesakes are told apart by their tax numbers.
std::vector<TaxEmployeeItem> TaxEmployeeItems(db::Database &database, const TaxScope &scope,
                                              int year);

struct YearEndCase {
    QString surname;
    QString name;
    QString fathersName;
};

// The open contracts with the year-end settlement right, begun by 1 January, with pays in `year`
// but no settlement pay (term 17) in it.
std::vector<YearEndCase> YearEndCases(db::Database &database,
                                      const std::vector<std::int64_t> &employeeIds, int year);

// The company row; none when it is missing.
std::optional<TaxCompany> ReadTaxCompany(db::Database &database, std::int64_t companyId);

// Pay rows walked from the first, as often as a run needs: a run reads them forward, one at a
// time, and never needs them all in memory.
class TaxRowSource {
public:
    virtual ~TaxRowSource() = default;
    // Back before the first row.
    virtual void Rewind() = 0;
    // The next row; false after the last.
    virtual bool Next(TaxPayRow &row) = 0;
};

// The pay rows of a selection with their F06, F21, F25 and F26 amounts, read one at a time (a
// rewind runs the selection again).
class TaxPayRowReader : public TaxRowSource {
public:
    TaxPayRowReader(db::Database &database, QString sql);
    void Rewind() override;
    bool Next(TaxPayRow &row) override;

private:
    db::Database &database_;
    QString sql_;
    db::Recordset rows_;
    bool open_ = false;
};

// The pay rows of a selection read once, forward, over one state of the file, and kept in a
// scratch file for the walks after the first: the file is held for one walk only, and the
// rows are never all in memory. The first walk must read to the end.
class TaxScratchRows : public TaxRowSource {
public:
    TaxScratchRows(db::Database &database, QString sql);
    ~TaxScratchRows() override;
    void Rewind() override;
    bool Next(TaxPayRow &row) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The pay rows of a selection with their F06, F21, F25 and F26 amounts, all of them.
std::vector<TaxPayRow> ReadTaxPayRows(db::Database &database, const QString &sql);

// "Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε..."
QString NoTaxRowsText();

} // namespace tax
