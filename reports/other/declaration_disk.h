#pragma once

#include "reports/other/declaration_form.h"
#include "reports/other/declaration_rows.h"

#include <QString>
#include <QVariant>
#include <array>

namespace reports {

inline constexpr int kDeclarationDiskCode = 721;

// The declaration tool's hand-over slots as the covering form reads them.
CoveringOptions CoveringOptionsOf(const std::array<QVariant, 11> &toolParams);

// The covering form of a declaration submitted as a file: an unnumbered summary page with the
// month totals and the employer's statement, one block of 29 labelled fields per declaration
// line (each declared pay's own line and the extra lines of its contract type), one on the first
// numbered page and two on each later one, and a closing page for the signatures. The
// declaration's options come from the working context's tool slots.
class cls_RptTeachersAPDDisk : public DeclarationForm {
public:
    cls_RptTeachersAPDDisk(shell::WorkingContext &context, report::ReportHost &host,
                           QString dataDir);

    void CacheNextPage() override;
    void RptRestart() override;

    static QString CacheName();
    int PageCount() const { return PageCount_; }

private:
    bool FindPages() override;
    void StartRun() override;
    void FillFieldCaptions();
    bool Declared();
    int CountLines();
    void PrintPayLines();
    void PrintLine(int line);
    void PrintFirstPage();
    void PrintHeaders1();
    void PrintHeaders2();
    void PrintDetails();
    void PrintSignatures();
    QString PageText() const;

    CoveringOptions options_;
    std::array<QString, kDeclarationFields> FieldCaptions;
    DeclarationRow RowValues{};
    DeclarationTotals rowTotals_;
    DeclarationMonthSums sums_;
    int PageCount_ = 0;
    int PageState = 0;
    int RowsOnPage = 0;

    // What the summary page leaves for the detail pages' headers.
    QString DeclarationTypeValue;
    QString IkaBranchValue;
    QString EmployerNameValue;
    QString EmployerAddressValue;
    QString EmployerAreaValue;
    QString PeriodFromValue;
    QString PeriodToValue;
    QString EmployerIkaNo;
    QString EmployerTaxNo;
};

} // namespace reports
