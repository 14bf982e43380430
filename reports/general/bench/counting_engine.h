/*
 * Stands in for the report engine and the clerk in the general provider's benchmarks.
 * CountingEngine keeps the provider given to OpenReport. Output then calls CacheNextPage until the
 * provider flags the end of the data, and finishes with RptTerminate. Each appended cache row adds
 * to the caller's counter and counts toward a page of 60; the other engine calls do nothing.
 * PrintedNotices writes every box to standard error instead of showing it, so a run never stops
 * for a dialog.
 */
#pragma once

#include "platform/report/report_engine.h"
#include "reports/general/provider_engine.h"
#include "reports/general/provider_notices.h"

#include <QString>
#include <cstdio>

// What the benchmarks of the general provider put in place of the report engine and the clerk.
namespace benchreports {

// The report engine's side of a run: rows counted, pages of 60 rows, nothing kept.
class CountingEngine : public reports::ProviderEngine {
public:
    // The counter is held by reference, so it must outlive the engine; the benchmark reads it
    // after Main returns.
    explicit CountingEngine(long &rows) : rows_(rows) {}
    bool OpenReport(report::ReportProvider &provider, const QString &, const QString &,
                    const QString &, const QString &, const QString &, int) override
    {
        provider_ = &provider;
        return true;
    }
    void EditPrintDetails() override {}
    void EditPrintParameters() override {}
    bool OpenCache() override { return true; }
    void SetColumnValue(const QString &, int, const QString &) override {}
    void SetVisible(const QString &, bool) override {}
    void CommitHeaderLines() override {}
    // The loop ends only once SetEndOfData(true) has been called; each pass asks the provider for
    // one more page.
    void Output(int) override
    {
        while (!end_)
            provider_->CacheNextPage();
        provider_->RptTerminate();
    }
    bool StopRequested() override { return false; }
    // Starting a page clears the row count; the engine returns false here.
    bool ResetPage() override
    {
        onPage_ = 0;
        return false;
    }
    bool AppendCacheRow(const QString &, const QString &, const QString &) override
    {
        ++rows_;
        // The answer is true from the 60th row on, e.g. rows 1 to 59 give false and row 60 gives
        // true, until NewPage or ResetPage sets the count back to zero.
        return ++onPage_ >= 60;
    }
    void NewPage() override { onPage_ = 0; }
    // The end flag, once set, stays set: a later call with false does not clear it.
    void SetEndOfData(bool endOfData) override { end_ = end_ || endOfData; }
    void CloseReport() override {}

private:
    long &rows_;
    report::ReportProvider *provider_ = nullptr;
    int onPage_ = 0;
    bool end_ = false;
};

// The provider's boxes, printed.
class PrintedNotices : public reports::ProviderNotices {
public:
    void Info(const QString &title, const QString &text) override { Print(title, text); }
    void Warning(const QString &title, const QString &text) override { Print(title, text); }
    void Error(const QString &title, const QString &text) override { Print(title, text); }
    void Failure(const QString &title, const QString &location,
                 const std::exception &error) override
    {
        // An exception is printed as the location followed by its what() text.
        Print(title, location + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }

private:
    static void Print(const QString &title, const QString &text)
    {
        // qPrintable converts through the local 8-bit encoding before writing to standard error.
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
};

} // namespace benchreports
