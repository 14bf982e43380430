#pragma once

#include "reports/other/declaration_rows.h"
#include "reports/other/framed_provider.h"

#include <array>
#include <cstdint>

// The employer's certificate of insurance periods (722): for each insured person of the
// selection, pages of the employer block, the certificate's sentence, the insured block, three
// declared pay periods with their insurance data and the closing statements. The selection holds
// the declaration's columns, ordered by person and then by period, oldest first.
namespace reports {

inline constexpr int kInsuranceCertificateCode = 722;
inline constexpr int kCertificateValues = 20;

class cls_RptTeachers722 : public FramedProvider {
public:
    cls_RptTeachers722(shell::WorkingContext &context, report::ReportHost &host, QString dataDir);

    void CacheNextPage() override;
    // Nothing to change on any line.
    void SetAllColumnValues(const QString &lineKey, int pageNo,
                            const report::CacheRow &row) override;
    void PrintHeaders1();
    void PrintHeaders2();
    void FillTeachersArray();
    void PrintDetails();
    void PrintSignatures();

    static QString CacheName();

protected:
    void ResetRun() override;

private:
    void FillRowCaptions();
    void BuildApdRows(int slot);
    bool Declared() const;

    std::array<QString, 17> RowCaptions;
    std::array<std::array<db::Value, kCertificateValues>, 3> PagePeriods{};
    std::int64_t PageMasterId = 0;
    DeclarationTotals rowTotals_;
    QString EmployerIkaNo;
    QString EmployerTaxNo;
};

} // namespace reports
