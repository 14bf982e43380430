#pragma once

#include "platform/report/report_engine.h"
#include "reports/other/document_lines.h"
#include "reports/other/payslip_provider.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace report {
class ReportHost;
}
namespace shell {
class WorkingContext;
}

namespace reports {

// The employer's statement that no staff is employed from the pause date (slot 4) of an
// extraordinary declaration (slot 3 = 2) or of a resubmission of one (slot 5 = 2); blank date
// places otherwise.
QString PauseStatementText(const ReportFilters &filters);

// What the insurance declaration forms share: one run from the script to the output, the rows
// of the launcher's SELECT, and lines whose cells are texts.
class DeclarationForm : public report::ReportProvider {
public:
    ~DeclarationForm() override;

    // pAction: 1 open only, 2 screen, 3 printer, 6 PDF file, 7 print parameters, 8 print details.
    // With silentPrint, action 3 prints with no dialog to the report's stored printer.
    RunOutcome Main(int pScriptCode, const QString &pScriptTitle, const RowSelection &pSql,
                    int pOrder, int pAction, const ReportFilters &pFilterArray,
                    bool silentPrint = false);
    void RptTerminate() override;

    // For tests: lay pages out with `layout` instead of the real page layout.
    void SetPageLayout(std::unique_ptr<report::PageLayout> layout);

protected:
    // `cachePrefix` and the report code name the run's cache; the first `filterSlots` slots of
    // the launcher's filters are kept.
    DeclarationForm(shell::WorkingContext &context, report::ReportHost &host, QString dataDir,
                    QString cachePrefix, int filterSlots);

    // Counts the pages once the rows are open; false ends the run with nothing output.
    virtual bool FindPages() = 0;
    // Sets the run's own state to that of the first page.
    virtual void StartRun() {}

    // One line of `key`: the value of a single-column line goes to `prefix` ("wF0"), several
    // values to prefix_1, prefix_2 and so on.
    void Append(const QString &key, const QString &prefix, const QStringList &values);

    // The script's lines of one column, named without a number.
    QStringList singleColumns_{QStringLiteral("wF0")};

    shell::WorkingContext &context_;
    report::ReportHost &host_;
    QString mScriptTitle;
    ReportFilters mFilterArray = EmptyFilters();
    std::unique_ptr<report::ReportEngine> mEngine;
    std::unique_ptr<db::Recordset> mRst;
    DocumentContext document_;

private:
    QString dataDir_;
    QString cachePrefix_;
    int filterSlots_ = 0;
    std::unique_ptr<report::PageLayout> testLayout_;
};

} // namespace reports
