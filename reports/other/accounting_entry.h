#pragma once

#include "reports/other/framed_provider.h"

#include <cstdint>

// The payroll's journal entry for the employer's books (520): gross earnings by pay term, the
// employer's contributions and the adjustments on the debit side; each deduction's total and the
// payable on the credit side; one totals line. Filters: 0 pay term from, 1 year from, 2 pay term
// to, 3 year to, 4 the extra-pays choice (-1 with, 0 without), 9 grouped by year.
namespace reports {

inline constexpr int kAccountingEntryCode = 520;

class cls_RptTeachersLogistic : public FramedProvider {
public:
    cls_RptTeachersLogistic(shell::WorkingContext &context, report::ReportHost &host,
                            QString dataDir);

    // pSql the earnings by pay term, pSql_2 the deductions by description, pSql_3 the
    // adjustments by year or month (see the report window's statements).
    RunOutcome Main(int pScriptCode, const QString &pScriptTitle, const RowSelection &pSql,
                    int pAction, const ReportFilters &pFilterArray, const RowSelection &pSql_2,
                    const RowSelection &pSql_3, bool silentPrint = false);

    void CacheNextPage() override;
    static QString CacheName();

protected:
    void ResetRun() override;
    bool HasPageHeaders() const override { return true; }
    bool AllCompanyLines() const override { return false; }
    QString PeriodText() const override;

private:
    // Where the entry stands: it goes on at the next page from where a full page stopped it.
    enum class Phase {
        Earnings,
        OpenDeductions,
        Employer,
        Credit,
        OpenAdjustments,
        Adjustments,
        Closing,
        Done
    };
    void Step();
    bool OpenStatement(const RowSelection &selection, std::unique_ptr<db::Recordset> &rows);
    void Row(const db::Value &year, const db::Value &text, const QString &info, double debit,
             double credit);

    RowSelection mSql_2;
    RowSelection mSql_3;
    std::unique_ptr<db::Recordset> deductions_;
    std::unique_ptr<db::Recordset> adjustments_;
    Phase phase_ = Phase::Earnings;
    std::int32_t rowNo_ = 0;
    double debitTotal_ = 0;
    double creditTotal_ = 0;
    double payable_ = 0;
    QString monthText_;
    bool monthTextSet_ = false;
    db::Value lastYear_;
};

} // namespace reports
