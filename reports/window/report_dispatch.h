#pragma once

#include "reports/window/report_selection.h"

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace db {
class Recordset;
}

namespace report {
class ReportHost;
}

namespace shell {
class MessageService;
class WorkingContext;
} // namespace shell

namespace reports {

// What a report provider's Main receives for one run.
struct ReportCall {
    int scriptCode = 0;
    QString scriptTitle;
    QString sql;
    int order = 0;
    int action = 0;
    int rptResId = 0;
    QString rpt;
    // Every slot starts as the empty text; a report fills only the slots it uses.
    std::array<QVariant, 11> filters;
    // The further statements of the accounting entry.
    QString sql2;
    QString sql3;
    // The PDF printer of the e-mail run; empty otherwise.
    QString pdfPrinterName;
};

// A report provider as the report window runs it: Main once, then RptTerminate, also after
// Main failed. A second RptTerminate must do no harm.
class ReportRunner {
public:
    virtual ~ReportRunner() = default;
    virtual void Main(const ReportCall &call) = 0;
    virtual void RptTerminate() {}
};

// The kinds of provider that serve the window's reports.
enum class ProviderKind {
    General,
    MonthHours,
    Subsidised,
    Logistic,
    PaperDeclaration,
    InsuranceCertificate,
    Email,
    // The forms the file tools' print-choice dialogs print.
    DeclarationFileForm,
    BankLetter,
    BankLetterAlpha,
};

// What a provider gets to work with.
struct ProviderServices {
    shell::WorkingContext &context;
    shell::MessageService &messages;
    report::ReportHost &host;
    QWidget *window = nullptr;
};

// A file export the file command runs instead of a provider: the labour-registry files of the
// contract listing (200) and the pay book (517), named by the report text.
struct FileExportCall {
    int code = 0;
    QString reportText;
    QString sql;
    std::array<QVariant, 11> filters;
};
// True when it served the call; it tells the clerk the outcome itself.
using FileExport =
    std::function<bool(shell::WorkingContext &, shell::MessageService &, const FileExportCall &)>;

// One month's contribution file of an auxiliary fund: the month's pay rows, the company's row,
// the folder and name of the file, the fund's code, the year and month as texts ("2023", "5")
// and whether the employee's amounts are copied to the employer's.
struct FundFileCall {
    db::Recordset &rows;
    db::Recordset &company;
    QString folder;
    QString fileName;
    QString fundCode;
    QString year;
    QString month;
    bool copyAmnts = false;
};
// Writes the file whole (nothing under its name when it fails) and creates its folder; false
// after telling the clerk why it failed.
using FundFileWriter =
    std::function<bool(shell::WorkingContext &, shell::MessageService &, FundFileCall &)>;

// Hosts the e-mail panel of the payslip reports in the report window `window`, which lends the
// opened report's title and its dispatch with the printer action and the PDF printer's name.
using EmailHost = std::function<void(QWidget *window, shell::WorkingContext &,
                                     shell::MessageService &, std::function<QString()> reportTitle,
                                     std::function<void(const QString &pdfPrinterName)> runReport)>;

// The providers by kind; a kind without one offers nothing yet.
class ReportProviders {
public:
    using Factory = std::function<std::unique_ptr<ReportRunner>(const ProviderServices &)>;

    ReportProviders &RegisterFileExport(FileExport fileExport);
    const FileExport &FileExports() const { return fileExport_; }

    ReportProviders &RegisterFundFileWriter(FundFileWriter writer);
    const FundFileWriter &FundFileWriterOf() const { return fundFileWriter_; }

    ReportProviders &RegisterEmailHost(EmailHost host);
    const EmailHost &EmailHostOf() const { return emailHost_; }

    ReportProviders &Register(ProviderKind kind, Factory factory);
    bool Has(ProviderKind kind) const;
    std::unique_ptr<ReportRunner> Create(ProviderKind kind, const ProviderServices &services) const;
    // Runs `call` on a new provider of `kind`, whose engine is released whatever Main did.
    // False when no provider of that kind is registered.
    bool Run(ProviderKind kind, const ProviderServices &services, const ReportCall &call) const;

private:
    std::map<ProviderKind, Factory> factories_;
    FileExport fileExport_;
    FundFileWriter fundFileWriter_;
    EmailHost emailHost_;
};

// The codes that a provider serves; every other code is not offered.
bool ReportRunLanded(int code);

// The provider call of a report: its provider, definition, script, title and filter slots.
// Nothing for a code that no provider serves.
struct PlannedRun {
    ProviderKind kind = ProviderKind::General;
    bool plainTitle = false;
    ReportCall call;
};
// `selection` gives the department names and categories the statement took.
std::optional<PlannedRun> PlanReportCall(int code, const FilterSnapshot &filters,
                                         const ReportSelection &selection,
                                         const QString &fundCodes);

// The codes of the ticked funds joined by "#", read with bound ids.
QString FundCodes(db::Database &db, const ListChoice &funds);

} // namespace reports
