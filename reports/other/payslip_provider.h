#pragma once

#include "platform/report/report_engine.h"
#include "reports/other/document_lines.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace report {
class ReportHost;
}
namespace shell {
class WorkingContext;
}

// The payslip report (code 710): its selection, its provider for the report engine, and the
// payslips of chosen pays printed into one PDF file.
namespace reports {

inline constexpr int kPayslipCode = 710;

// The rows a launcher hands a provider: a SELECT written in code and the values bound to it.
struct RowSelection {
    QString sql;
    db::Params params;
};

// The columns every payslip row carries, under the names the builders read ("Companies.Address"
// and the like where two tables share a name): a pay joined with its employee, company link,
// company and contract. The report window puts its condition and order after them.
QString PayslipColumns();
// "SELECT <PayslipColumns> FROM <the joins>", to be followed by a WHERE and an ORDER BY.
QString PayslipSelectFrom();

// The pays of `payIds`, in that order.
RowSelection PayslipSelectionOfPays(const std::vector<std::int64_t> &payIds);

// How a report run ended.
enum class RunOutcome {
    Done,    // shown, printed or saved, or the set-up dialog was used
    NoRows,  // the selection was empty (the user was told)
    Stopped, // the user stopped it
    Failed,  // the user was told why
};

// The provider of the fixed documents (the payslip 710, the contract documents 700 to 702, 704,
// 705 and 707 to 709): one document per row (704 and 709 one of them all), each on pages of its
// own.
class PayslipProvider : public report::ReportProvider {
public:
    // `dataDir` holds the report scripts (reports/<number>.txt).
    PayslipProvider(shell::WorkingContext &context, report::ReportHost &host, QString dataDir);
    ~PayslipProvider() override;

    // Runs the report: pScriptTitle names it in boxes and the preview, pSql gives its rows,
    // pAction is 1 set-up only, 2 screen, 3 printer, 6 PDF file, 7 print parameters, 8 print
    // details. With silentPrint, action 3 prints with no dialog to the report's stored printer.
    // Failures are shown through the host and end the run with nothing printed or saved.
    RunOutcome Main(int pScriptCode, const QString &pScriptTitle, const RowSelection &pSql,
                    int pOrder, int pAction, const ReportFilters &pFilterArray,
                    bool silentPrint = false);

    void CacheNextPage() override;
    void RptRestart() override;
    void RptTerminate() override;

    // The engine's cache name of a report: its print set-ups and printer are stored under it.
    static QString CacheName(int code = kPayslipCode);

    // The payslips are the copies mailed to the employees.
    void SetMailedCopy(bool mailed) { mailedCopy_ = mailed; }

    // For tests: lay pages out with `layout` instead of the real page layout.
    void SetPageLayout(std::unique_ptr<report::PageLayout> layout);

private:
    shell::WorkingContext &context_;
    report::ReportHost &host_;
    QString dataDir_;
    int mRptCode = 0;
    int mOrder = 0;
    std::unique_ptr<report::ReportEngine> mEngine;
    std::unique_ptr<db::Recordset> mRst;
    std::unique_ptr<report::PageLayout> testLayout_;
    DocumentContext document_;
    void (*build_)(DocumentContext &) = nullptr;
    bool mailedCopy_ = false;
    int perPage_ = 1;
};

// Slots 2, 4, 6 and 7 of the payslip as the report window offers them.
struct PayslipOptions {
    bool receiptText = false;      // slot 2: print the System row's receipt text
    bool hoursAnalysis = false;    // slot 4: the month's hours
    bool receiptTextAtEnd = false; // slot 6: the receipt text closes the document
    bool allSalaryGrades = false;  // slot 7: all three salary grades
    bool mailed = false;           // the copy mailed to the employee
};

// The report filters of the options: every other slot an empty text.
ReportFilters PayslipFilters(const PayslipOptions &options);

// The payslips of `payIds`, in that order, each from a new page, into the PDF file `path`, whole
// or not at all: a failure or a stop leaves no file under that name. The report's print set-up
// applies; its stored printer is left as it was.
RunOutcome PrintPayslipsToPdf(shell::WorkingContext &context, report::ReportHost &host,
                              const QString &dataDir, const std::vector<std::int64_t> &payIds,
                              const PayslipOptions &options, const QString &path);

// What the report window's dispatch needs of a report of this folder.
struct ReportRequest {
    int code = 0;
    QString title;
    RowSelection selection; // built from PayslipSelectFrom() for 710
    int order = 0;
    int action = 0;
    ReportFilters filters = EmptyFilters();
};

// Whether this folder runs the report `code` (700 to 702, 704, 705, 707 to 710).
bool RunsReport(int code);
// Runs a report of this folder for the report window, with the installation's scripts.
RunOutcome RunReport(shell::WorkingContext &context, report::ReportHost &host,
                     const ReportRequest &request);

} // namespace reports
