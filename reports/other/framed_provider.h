#pragma once

#include "platform/report/report_engine.h"
#include "reports/other/document_lines.h"
#include "reports/other/payslip_provider.h"

#include <QImage>
#include <QString>
#include <memory>

namespace report {
class ReportHost;
}
namespace shell {
class WorkingContext;
}

namespace reports {

// The run of a special report shared by its providers: the engine opened with the report's
// script and the common one, the set-up actions, the rows opened (an empty selection told), the
// page headers, the output, and every failure of a page shown once under the report's title.
// A provider adds its pages and the state it resets on a restart.
class FramedProvider : public report::ReportProvider {
public:
    ~FramedProvider() override;

    // pAction: 1 open only, 2 screen, 3 printer, 6 PDF file, 7 print parameters, 8 print
    // details. With silentPrint, action 3 prints with no dialog to the report's stored printer.
    RunOutcome Main(int pScriptCode, const QString &pScriptTitle, const RowSelection &pSql,
                    int pAction, const ReportFilters &pFilterArray, bool silentPrint = false);

    void RptRestart() override;
    void RptTerminate() override;

    // For tests: lay pages out with `layout` instead of the real page layout.
    void SetPageLayout(std::unique_ptr<report::PageLayout> layout);

protected:
    // `prefix` forms the cache name with the report code; `filterSlots` launcher slots are kept.
    FramedProvider(shell::WorkingContext &context, report::ReportHost &host, QString dataDir,
                   QString prefix, int filterSlots);

    // The run state back to its start: at Main and at every restart.
    virtual void ResetRun() = 0;
    // The period line of the page headers; no headers when the report has none.
    virtual bool HasPageHeaders() const { return false; }
    // PH6 to PH25 besides PH2 to PH5, and PH51 hidden.
    virtual bool AllCompanyLines() const { return true; }
    virtual QString PeriodText() const { return QString(); }
    // After the rows opened, before the output: false ends the run (it has told the user why).
    virtual bool BeforeOutput() { return true; }
    // The picture of the page header's logo place; none by default.
    virtual QImage Emblem() const { return {}; }

    // One line of cells; keeps the page-full answer.
    void Append(const QString &key, const std::vector<DocumentCell> &cells);
    // One line of texts into `columns`, in order.
    void AppendTexts(const QString &key, const QStringList &columns, const QStringList &texts);
    bool PageFull() const { return document_.mPageFull != 0; }
    // The page ends here whatever room is left on it.
    void MarkPageFull() { document_.mPageFull = -1; }
    // ResetPage: the page begins; returns its page-full answer.
    bool BeginPage();

    shell::WorkingContext &context_;
    report::ReportHost &host_;
    QString mScriptTitle;
    ReportFilters mFilterArray = EmptyFilters();
    std::unique_ptr<report::ReportEngine> mEngine;
    std::unique_ptr<db::Recordset> mRst;

private:
    void FillHeaders();

    QString dataDir_;
    QString prefix_;
    int filterSlots_;
    std::unique_ptr<report::PageLayout> testLayout_;
    DocumentContext document_;
};

// Filters handed over as variants (the report window's slots, a file tool's ToolParams).
ReportFilters FiltersOfVariants(const std::array<QVariant, 11> &params);

} // namespace reports
