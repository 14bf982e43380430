#pragma once

#include "reports/other/framed_provider.h"

#include <QString>
#include <QStringList>

namespace reports {

// The employer's statement that no staff is employed from the pause date (slot 4) of an
// extraordinary declaration (slot 3 = 2) or of a resubmission of one (slot 5 = 2); blank date
// places otherwise.
QString PauseStatementText(const ReportFilters &filters);

// What the insurance declaration forms share on top of the special reports' run: the fund's
// emblem in the header, the rows of the launcher's SELECT, and lines whose cells are texts.
class DeclarationForm : public FramedProvider {
public:
    // pAction: 1 open only, 2 screen, 3 printer, 6 PDF file, 7 print parameters, 8 print details.
    // With silentPrint, action 3 prints with no dialog to the report's stored printer.
    RunOutcome Main(int pScriptCode, const QString &pScriptTitle, const RowSelection &pSql,
                    int pOrder, int pAction, const ReportFilters &pFilterArray,
                    bool silentPrint = false);

protected:
    // `cachePrefix` and the report code name the run's cache; the first `filterSlots` slots of
    // the launcher's filters are kept.
    DeclarationForm(shell::WorkingContext &context, report::ReportHost &host, QString dataDir,
                    QString cachePrefix, int filterSlots);

    // Counts the pages once the rows are open; false ends the run with nothing output.
    virtual bool FindPages() = 0;
    // Sets the run's own state to that of the first page.
    virtual void StartRun() {}

    using FramedProvider::Append;
    // One line of `key`: the value of a single-column line goes to `prefix` ("wF0"), several
    // values to prefix_1, prefix_2 and so on.
    void Append(const QString &key, const QString &prefix, const QStringList &values);

    // The script's lines of one column, named without a number.
    QStringList singleColumns_{QStringLiteral("wF0")};

private:
    // The forms start their state once the headers stand, and restart it themselves.
    void ResetRun() final {}
    bool BeforeOutput() final;
    QImage Emblem() const final;
};

} // namespace reports
