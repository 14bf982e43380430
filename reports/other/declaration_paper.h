#pragma once

#include "platform/report/report_engine.h"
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
ReportSelection DeclarationSelectionOfPays(const std::vector<std::int64_t> &payIds);

// The analytic periodic declaration on paper: a first page with the employer and the month
// totals, then every declared pay as a column of 29 fields, three to a page, and a closing
// section with the pause statement and the signatures.
// Filters: 0 frequency (1 month, 2 quarter), 1 month or quarter, 2 year, 3 declaration type,
// 4 pause date, 5 the type a re-submission repeats.
class cls_RptTeachersAPD : public report::ReportProvider {
public:
    cls_RptTeachersAPD(shell::WorkingContext &context, report::ReportHost &host, QString dataDir);
    ~cls_RptTeachersAPD() override;

    // pAction: 1 open only, 2 screen, 3 printer, 6 PDF file, 7 print parameters, 8 print details.
    // With silentPrint, action 3 prints with no dialog to the report's stored printer.
    RunOutcome Main(int pScriptCode, const QString &pScriptTitle, const ReportSelection &pSql,
                    int pOrder, int pAction, const ReportFilters &pFilterArray,
                    bool silentPrint = false);

    void CacheNextPage() override;
    void RptRestart() override;
    void RptTerminate() override;
    void SetAllColumnValues(const QString &lineKey, int pageNo,
                            const report::CacheRow &row) override;

    static QString CacheName();
    int PageCount() const { return PageCount_; }
    // For tests: lay pages out with `layout` instead of the real page layout.
    void SetPageLayout(std::unique_ptr<report::PageLayout> layout);

private:
    bool FindPages();
    void FillTeachersArray();
    void PrintHeaders1();
    void PrintHeaders2();
    void PrintDetails();
    void PrintSignatures();
    void AddPayToMonthTotals(int slot);
    void AddPayContributions(int slot, const QString &codes);
    void Append(const QString &key, const QString &prefix, const QStringList &values);
    bool Declared() const;

    shell::WorkingContext &context_;
    report::ReportHost &host_;
    QString dataDir_;
    QString mScriptTitle;
    ReportFilters mFilterArray = EmptyFilters();
    std::unique_ptr<report::ReportEngine> mEngine;
    std::unique_ptr<db::Recordset> mRst;
    std::unique_ptr<report::PageLayout> testLayout_;
    DocumentContext document_;

    std::array<DeclarationRow, 3> PageRows{};
    DeclarationTotals rowTotals_;
    int PageCounter = 0;
    int PageCount_ = 0;
    std::array<double, 3> MonthDays{};
    std::array<double, 3> MonthEarnings{};
    std::array<double, 3> MonthContributions{};
    double NonInsurableAmount = 0;
    double RowSubsidy = 0;
    QString EmployerIkaNo;
    QString EmployerTaxNo;
};

// The labels of the 29 fields, numbered 18 to 46 on the form.
QString DeclarationFieldCaption(int index);

} // namespace reports
