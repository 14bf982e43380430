#pragma once

#include <QString>
#include <memory>

namespace report {
class ReportHost;
class ReportProvider;
} // namespace report

namespace reports {

// The report engine as the general provider drives it: the calls of a run, header lines by key
// and column. The program's engine is MakeProviderEngine's; tests put a recording one in its
// place.
class ProviderEngine {
public:
    virtual ~ProviderEngine() = default;

    virtual bool OpenReport(report::ReportProvider &provider, const QString &title,
                            const QString &script, const QString &commonScript,
                            const QString &cacheName, const QString &dataFolder, int userId) = 0;
    virtual void EditPrintDetails() = 0;
    virtual void EditPrintParameters() = 0;
    virtual bool OpenCache() = 0;

    // Header lines: a line the script does not have is passed over.
    virtual void SetColumnValue(const QString &line, int column, const QString &text) = 0;
    virtual void SetVisible(const QString &line, bool visible) = 0;
    virtual void CommitHeaderLines() = 0;

    // What the output asks or checks before the rows are read; false when the run ends here.
    virtual bool PrepareOutput(int action)
    {
        Q_UNUSED(action);
        return true;
    }
    virtual void Output(int action) = 0;

    virtual bool StopRequested() = 0;
    virtual bool ResetPage() = 0;
    // True when the page is full.
    virtual bool AppendCacheRow(const QString &band, const QString &columns,
                                const QString &values) = 0;
    virtual void NewPage() = 0;
    virtual void SetEndOfData(bool endOfData) = 0;
    virtual void CloseReport() = 0;
};

// The program's report engine, showing its boxes and windows through `host`. With
// `silentPrint`, action 3 prints with no dialog to the report's stored printer.
std::unique_ptr<ProviderEngine> MakeProviderEngine(report::ReportHost &host,
                                                   bool silentPrint = false);

} // namespace reports
