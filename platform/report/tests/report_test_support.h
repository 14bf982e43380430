#pragma once

#include "platform/db/database.h"
#include "platform/report/pages.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_host.h"
#include "platform/report/report_output.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace reporttest {

// The program around the engine, as a test sees it: records boxes and windows, answers dialogs
// from a script, and stops a pass when told to.
class RecordingHost : public report::ReportHost {
public:
    using Driver = std::function<int(QDialog &)>;

    // Each box and dialog is checked as the program's answerer checks it: none over a
    // transaction or a held read.
    void Message(report::MessageKind, const QString &title, const QString &text) override
    {
        Check();
        messages << title + QStringLiteral(": ") + text;
        if (whileShown)
            whileShown(text);
    }
    bool Question(const QString &, const QString &text) override
    {
        Check();
        questions << text;
        return answerYes;
    }
    int Exec(QDialog &dialog) override
    {
        Check();
        dialogs << dialog.metaObject()->className();
        if (whileShown)
            whileShown(dialog.objectName());
        if (drivers.empty())
            return QDialog::Rejected;
        Driver driver = std::move(drivers.front());
        drivers.pop_front();
        return driver(dialog);
    }
    void ShowWindow(QWidget *window) override { windows.emplace_back(window); }
    QDate Today() override { return today; }
    QString LogoPath() override { return logoPath; }
    void ProgressStart(const QString &) override { ++progressStarts; }
    bool ProgressCancelled(int pages) override
    {
        return cancelAtPages >= 0 && pages >= cancelAtPages;
    }
    bool ToldHeldElsewhere(const QString &, const std::exception &) override { return false; }
    void ProgressEnd() override { ++progressEnds; }
    report::ReportOutputs &Outputs() override
    {
        return outputs ? *outputs : report::WindowOutputs();
    }

    static void Check()
    {
        db::CheckEventLoopNow();
        db::CheckBeforeBox();
    }

    // Runs while each box or dialog is up (its text, or the dialog's object name).
    std::function<void(const QString &)> whileShown;
    QStringList messages;
    QStringList questions;
    QStringList dialogs;
    std::deque<Driver> drivers;
    std::vector<std::unique_ptr<QWidget>> windows;
    QDate today{2024, 3, 5};
    QString logoPath;
    bool answerYes = true;
    int cancelAtPages = -1;
    report::ReportOutputs *outputs = nullptr; // the program's when none
    int progressStarts = 0;
    int progressEnds = 0;
};

// Rows of height 1 on pages with room for `body` (five rows a page). Header and footer lines
// take no room unless named in `tall`; bands named in `heights` take that height.
class RowLayout : public report::PageLayout {
public:
    void Begin(const report::ReportScript &, const report::PaperSetup &,
               report::Document &document) override
    {
        document.FontIndex(QFont());
    }
    double BodyHeight() const override { return body; }
    double Height(const report::PrintLine &line) override
    {
        if (line.spec.type != report::LineType::Band)
            return tall.contains(line.spec.key) ? 1 : 0;
        const auto found = heights.find(line.spec.key);
        return found == heights.end() ? 1 : found->second;
    }
    void Place(const report::PrintLine &line, double top, double,
               report::DocumentPage &page) override
    {
        report::PageItem item;
        item.text = line.spec.key;
        item.rect = QRectF(0, top, 1, 1);
        page.items.push_back(item);
    }
    void PlaceRule(double, report::DocumentPage &) override {}

    double body = 5;
    QStringList tall;
    std::map<QString, double> heights;
};

// One cache row a provider appends.
struct Row {
    QString band;
    QString columns;
    QString values;
};

// A provider over a list of rows that records every call it makes and receives. By default each
// CacheNextPage asks StopRequested, ResetPage, appends rows while the page is not full, appends
// the closing rows after the last row and sets end of data when the rows are out.
class ListProvider : public report::ReportProvider {
public:
    void CacheNextPage() override
    {
        log << QStringLiteral("CacheNextPage");
        inCacheNextPage = true;
        if (page)
            page(*this);
        else
            DefaultPage();
        inCacheNextPage = false;
    }
    void RptRestart() override
    {
        log << QStringLiteral("RptRestart");
        next = 0;
        if (onRestart)
            onRestart(*this);
    }
    void RptTerminate() override
    {
        log << QStringLiteral("RptTerminate");
        if (onTerminate)
            onTerminate(*this);
    }
    void SetAllColumnValues(const QString &key, int pageNo, const report::CacheRow &row) override
    {
        log << QStringLiteral("SetAllColumnValues %1 %2").arg(key).arg(pageNo);
        if (inCacheNextPage)
            callsInsideCacheNextPage++;
        if (onLine)
            onLine(*this, key, pageNo, row);
    }

    bool Append(const Row &row)
    {
        const bool full = engine->AppendCacheRow(row.band, row.columns, row.values);
        log << QStringLiteral("Append %1%2")
                   .arg(row.band, full ? QStringLiteral(" full") : QString());
        return full;
    }

    void DefaultPage()
    {
        if (engine->StopRequested())
            return;
        bool full = engine->ResetPage();
        while (!full && next < rows.size()) {
            full = Append(rows[next++]);
            if (documentRows > 0 && next % documentRows == 0) {
                engine->NewPage();
                full = true;
            }
        }
        if (next >= rows.size())
            for (const Row &row : closing)
                Append(row);
        engine->SetEndOfData(next >= rows.size());
    }

    report::ReportEngine *engine = nullptr;
    std::vector<Row> rows;
    std::vector<Row> closing;
    std::size_t next = 0;
    int documentRows = 0; // > 0: a new page after every so many rows
    QStringList log;
    bool inCacheNextPage = false;
    int callsInsideCacheNextPage = 0;
    std::function<void(ListProvider &)> page;
    std::function<void(ListProvider &)> onRestart;
    std::function<void(ListProvider &)> onTerminate;
    std::function<void(ListProvider &, const QString &, int, const report::CacheRow &)> onLine;
};

// `count` rows of band D1, numbered in wAA from 1.
inline std::vector<Row> NumberedRows(int count)
{
    std::vector<Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("D1"), QStringLiteral("wAA"), QString::number(i)});
    return rows;
}

} // namespace reporttest
