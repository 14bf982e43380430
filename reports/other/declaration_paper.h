#pragma once

#include "reports/other/declaration_form.h"
#include "reports/other/declaration_rows.h"
#include "reports/other/document_lines.h"
#include "reports/other/payslip_provider.h"

#include <QString>
#include <array>
#include <memory>

namespace report {
class ReportHost;
}
namespace shell {
class WorkingContext;
}

namespace reports {

inline constexpr int kDeclarationPaperCode = 720;

// The selection of the pays whose PayId is in `payIds`, in the declaration's order.
RowSelection DeclarationSelectionOfPays(const std::vector<std::int64_t> &payIds);

// The analytic periodic declaration on paper: a first page with the employer and the month
// totals, then every declared pay as a column of 29 fields, three to a page, and a closing
// section with the pause statement and the signatures.
// Filters: 0 frequency (1 month, 2 quarter), 1 month or quarter, 2 year, 3 declaration type,
// 4 pause date, 5 the type a re-submission repeats.
class cls_RptTeachersAPD : public DeclarationForm {
public:
    cls_RptTeachersAPD(shell::WorkingContext &context, report::ReportHost &host, QString dataDir);

    void CacheNextPage() override;
    void RptRestart() override;
    void SetAllColumnValues(const QString &lineKey, int pageNo,
                            const report::CacheRow &row) override;

    static QString CacheName();
    int PageCount() const { return PageCount_; }

private:
    bool FindPages() override;
    void StartRun() override;
    void FillTeachersArray();
    void PrintHeaders1();
    void PrintHeaders2();
    void PrintDetails();
    void PrintSignatures();
    bool Declared() const;

    std::array<DeclarationRow, 3> PageRows{};
    DeclarationTotals rowTotals_;
    int PageCounter = 0;
    int PageCount_ = 0;
    DeclarationMonthSums sums_;
    QString EmployerIkaNo;
    QString EmployerTaxNo;
};

// The labels of the 29 fields, numbered 18 to 46 on the form.
QString DeclarationFieldCaption(int index);

} // namespace reports
