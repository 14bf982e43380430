#pragma once

#include "files/common/pay_marks.h"
#include "files/tax/tax_selection.h"
#include "platform/files/line_file.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

// The run that writes the tax-office file from the tax tool's selection, compresses it and
// protects the pays it holds. Without widgets: the window shows what the run returns.
namespace tax {

// Writes the archive `zipPath` holding the file `filePath`; false, with `error`, on failure.
using Archiver =
    std::function<bool(const QString &zipPath, const QString &filePath, QString *error)>;
// libzip through platform/archive: one bare entry, deflated, whole or not at all.
Archiver ZipArchiver();

struct TaxRunInput {
    std::int64_t companyId = 0;
    QString selectionSql; // FixBrowseSql(pScript, pDisk)
    TaxFileKind kind;
    bool split = false;
    bool lock = false; // mark the pays written as sent to the tax office
    QString folder;
    files::Clock clock = files::SystemClock();
    Archiver archiver = ZipArchiver();
    // Told the employees done and their number; false stops the run.
    std::function<bool(int done, int total)> progress;
    filetools::BeforeMarking beforeMarking;
};

struct TaxRunResult {
    enum class Kind { Written, Refused, Stopped };
    Kind kind = Kind::Refused;
    QString title;   // the refusal's own title; "" the window's caption
    QString message; // the refusal
    bool critical = false;
    bool information = false;
    QString path; // the result file: the archive, or the text file when it failed
    bool compressed = false;
    QString archiveError;             // why the archive failed ("" also when none was asked for)
    QString lockError;                // why the protection failed (then no pay is marked)
    std::exception_ptr lockFailure;   // the database error behind lockError, if any
    std::vector<std::int64_t> payIds; // the pays written
    int lines = 0;
};

// The warning of one tax number under two people (title "Εκτύπωση Οριστικής Δήλωσης ΦΜΥ").
QString SameTaxNoText(const TaxPayRow &row, const TaxPayRow &first);

// Writes the file. A refusal or a stop leaves neither text file nor archive, and marks nothing.
TaxRunResult WriteTaxFile(db::Database &database, const TaxRunInput &input);

// The same from rows already read, without the protection. Without an archiver the text file is
// the result.
TaxRunResult WriteTaxRows(const TaxCompany &company, const std::vector<TaxPayRow> &rows,
                          const TaxRunInput &input);
// The same from rows walked twice, forward: once for the checks and the totals of record 2,
// once for the employees' records 3.
TaxRunResult WriteTaxRows(const TaxCompany &company, TaxRowSource &rows, const TaxRunInput &input);
// The text file alone (its path in the result), without archive or protection.
TaxRunResult WriteTaxText(const TaxCompany &company, TaxRowSource &rows, const TaxRunInput &input);

} // namespace tax
