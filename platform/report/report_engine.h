#pragma once

#include "platform/db/value.h"
#include "platform/report/report_error.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

// The report engine: one object per report run. A provider opens it with the report's scripts,
// fills the header lines, and calls Output; while Output runs the engine asks the provider for
// pages of cache rows, lays the pages out and shows, prints or saves them.
//
// A run, in the order of its calls:
//
//     report::ReportEngine engine(host);
//     if (!engine.OpenReport(provider, title, ReportScriptText(100, dataDir),
//                            ReportScriptText(50, dataDir), "rTG100", dbFolder, userId))
//         return;                                   // the engine has shown why
//     if (!engine.PrepareOutput(report::kPreview))  // the PDF's name, the printer: before the
//         return;                                   // rows are read and held
//     engine.OpenCache();
//     engine.Lines().Item("PH50").SetColumnValue(1, title);
//     engine.CommitHeaderLines();
//     engine.Output(report::kPreview);              // calls back, ends with RptTerminate
//
// and in the provider's CacheNextPage:
//
//     if (engine.StopRequested()) return;
//     bool full = engine.ResetPage();
//     while (!full && rows remain)
//         full = engine.AppendCacheRow("D1", "SurName,wAmnt", SqlText(..) + "," + SqlNumber(..));
//     engine.SetEndOfData(no rows remain);
//
// Failures throw report::Error with a Greek text; a provider's exception in a callback ends
// Output with nothing shown, printed or saved, and reaches Output's caller after RptTerminate.
namespace report {

class PageLayout;
class ReportHost;
struct CacheColumns;

enum OutputAction {
    kPreview = 2, // a preview window among the program's windows
    kPrinter = 3, // the print dialog, or the stored printer after SetSilentPrint(true)
    kFile = 6,    // a PDF file named in a save dialog
};

// The cache row that a line prints, as SetAllColumnValues sees it.
class CacheRow {
public:
    CacheRow();
    // True for no row (a line printed with no data).
    bool Eof() const { return !columns_; }
    QString BandKey() const { return band_; }
    // The value of a cache column by name, without regard to case; a Date column gives a date.
    // Throws Error for a name the cache table does not declare.
    db::Value Field(const QString &name) const;
    bool HasField(const QString &name) const;

private:
    friend class CacheTable;
    std::shared_ptr<const CacheColumns> columns_;
    QString band_;
    std::vector<db::Value> values_;
};

// A data provider: the report providers of the program implement it.
class ReportProvider {
public:
    virtual ~ReportProvider() = default;

    // Appends the next page of rows (see above). Called until the provider sets end of data.
    virtual void CacheNextPage() = 0;
    // The report is made again from its first row (another paper or orientation): reset the run
    // state, rewind the rows and fill the header lines again. The cache is empty and the header
    // lines are as Output found them.
    virtual void RptRestart() = 0;
    // The run is over: close the rows and the engine. The engine calls it last in Output, and the
    // launcher again afterwards, so a second call must do no harm.
    virtual void RptTerminate() = 0;
    // Before a line prints: each header line with the page's first row, each band with its row,
    // each footer line with the page's last row. The provider may change line texts and
    // visibility; never called during CacheNextPage. Providers that need it override it.
    virtual void SetAllColumnValues(const QString &lineKey, int pageNo, const CacheRow &row);
};

// One line of the script: the texts of its columns, numbered from 1 in the order of its #col
// entries (whatever a print set-up hides), and whether it prints.
class ReportLine {
public:
    QString Key() const { return key_; }
    int ColumnCount() const { return int(texts_.size()); }
    // Sets the fixed text of a column for every page that follows; a column that names a field
    // prints the field. Throws Error for a column the line does not have.
    void SetColumnValue(int column, const QString &text);
    QString ColumnValue(int column) const;
    void SetVisible(bool visible) { visible_ = visible; }
    bool Visible() const { return visible_; }

private:
    friend class ReportLines;
    friend class ReportEngine;
    QString key_;
    std::vector<QString> texts_;
    bool visible_ = true;
};

class ReportLines {
public:
    // The line of a key, without regard to case; throws Error for a key the script lacks.
    ReportLine &Item(const QString &key);
    bool Contains(const QString &key) const;

private:
    friend class ReportEngine;
    std::vector<ReportLine> lines_;
};

class ReportEngine {
public:
    explicit ReportEngine(ReportHost &host);
    ~ReportEngine();
    ReportEngine(const ReportEngine &) = delete;
    ReportEngine &operator=(const ReportEngine &) = delete;

    // Reads the common script and the report script (in that order), then the overrides of the
    // print set-up that `userId` chose for `cacheName` in RPTs.db of `dataFolder`. `logo` is the
    // picture [LOGO1] prints (else the host's logo file). A script that does not read is shown
    // in one message and gives false. The provider must outlive the run.
    bool OpenReport(ReportProvider &provider, const QString &title, const QString &script,
                    const QString &commonScript, const QString &cacheName,
                    const QString &dataFolder, int userId, const QImage &logo = {});

    // "Στοιχεία Εκτύπωσης": the print set-ups of the report (modal).
    void EditPrintDetails();
    // "Παράμετροι Εκτύπωσης": printer and paper of the report for this user (modal).
    void EditPrintParameters();

    // Makes the run's cache table (an in-memory database); false when it cannot be made.
    bool OpenCache();

    ReportLines &Lines();
    // The header texts are in force as they are set; kept for the providers' order of calls.
    void CommitHeaderLines();

    // Asks or checks what the output of `action` needs before the rows are read (the PDF's
    // name, the stored printer of a silent print), so that the provider holds no rows while a
    // dialog or box waits on the clerk; false when the run ends here. The next Output of the
    // same action goes there; an Output not prepared asks first.
    bool PrepareOutput(int action);
    void Output(int action);

    // --- Calls of the provider during CacheNextPage -----------------------------------------

    // True once the user stopped the pass: append nothing more and return.
    bool StopRequested();
    // Begins a page of rows: the next row starts a new page, unless the current page was begun
    // by a row that did not fit the page before. Returns the page-full flag (false).
    bool ResetPage();
    // Appends one row of `band`: `columns` names cache columns (without regard to case), `values`
    // holds one SQL literal for each ('text', a number, 'yyyy-mm-dd', #m/d/yyyy# or Null),
    // both separated by commas outside quotes. Empty lists place the band's line alone.
    // Returns true when the page is full: the row began the next page, or less room is left than
    // its height. Rows appended after that are still placed, in order. A band the script lacks,
    // an unknown or repeated column, unequal counts or a value that is not a literal throws
    // Error and appends nothing.
    bool AppendCacheRow(const QString &band, const QString &columns, const QString &values);
    // The next row starts a new page.
    void NewPage();
    // True: no more rows; it holds for the rest of the pass.
    void SetEndOfData(bool endOfData);

    // The next Output(kPrinter) prints with no dialog to the printer stored for the report
    // ("pdf:" followed by an absolute path writes that PDF).
    void SetSilentPrint(bool silent);

    // Ends the run; harmless when no run is open, and safe inside RptTerminate.
    void CloseReport();

    // For tests: measure and place pages through `layout` instead of the real page layout.
    void SetPageLayout(std::unique_ptr<PageLayout> layout);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The text of report script `number` from the scripts folder `<dataDir>/reports`: the script
// prefix, then the text, or the texts a script is joined from (504: 5041 and 5042; 505: 5051,
// 5052 and 5053; 200: 2001 and 2002). Throws Error when a text is missing.
QString ReportScriptText(int number, const QString &dataDir);

} // namespace report
