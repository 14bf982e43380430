/*
 * Writes the tax-office text file from pay rows that arrive grouped by employee tax number, then
 * optionally archives it and marks the pays as sent. WriteTaxText walks the row source twice
 * through ForEachEmployee. The first walk checks every row and sums record 2's totals. The second
 * walk writes records 0, 1 and 2, then each employee's records 3, and collects the pay ids
 * written. WriteTaxRows adds the archive step. WriteTaxFile also reads the company and the rows
 * from the database and, when asked, protects the written pays. Every outcome is returned as a
 * TaxRunResult of kind Written, Refused or Stopped.
 */
#include "files/tax/tax_run.h"

#include "files/common/pay_marks.h"
#include "platform/archive/archive.h"
#include "platform/files/files.h"
#include "platform/support/text_converter.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <utility>

namespace tax {

namespace {

// Builds a Refused result; `critical` and `title` are passed through unchanged for the window to
// use.
TaxRunResult Refusal(const QString &text, bool critical = false, const QString &title = {})
{
    TaxRunResult result;
    result.kind = TaxRunResult::Kind::Refused;
    result.message = text;
    result.critical = critical;
    result.title = title;
    return result;
}

// The result of a run that the progress callback halted; it carries no message.
TaxRunResult Stop()
{
    TaxRunResult result;
    result.kind = TaxRunResult::Kind::Stopped;
    return result;
}

// Record builders leave the text mixed-case and accented, so every line is converted here before
// it is written with its record's fixed length.
void Put(files::AnsiLineFile &file, const QString &line, int length)
{
    file.WriteLine(TextConverter::UpperNoAccents(line), length);
}

// Rows already read, walked as a selection is.
class RowsInMemory : public TaxRowSource {
public:
    // Keeps only a reference, so the vector must outlive this source; WriteTaxRows uses it within
    // the one call.
    explicit RowsInMemory(const std::vector<TaxPayRow> &rows) : rows_(rows) {}
    // Resetting the index lets the same vector be walked twice, as WriteTaxText requires.
    void Rewind() override { next_ = 0; }
    bool Next(TaxPayRow &row) override
    {
        if (next_ >= rows_.size())
            return false;
        row = rows_[next_++];
        return true;
    }

private:
    const std::vector<TaxPayRow> &rows_;
    std::size_t next_ = 0;
};

// Walks the rows, handing on each run of rows of one tax number (an employee) whole; false
// when `employee` said to stop.
template <typename Employee> bool ForEachEmployee(TaxRowSource &rows, Employee &&employee)
{
    // Groups only adjacent rows with equal tax numbers, so the rows must already be ordered by tax
    // number. Tax numbers A, A, B, A give the groups [A, A], [B], [A]. Rows with empty tax numbers
    // that sit next to each other form one group.
    std::vector<TaxPayRow> group;
    rows.Rewind();
    for (TaxPayRow row; rows.Next(row);) {
        // A change of tax number closes the current group before the new row starts the next one.
        if (!group.empty() && group.front().taxNo != row.taxNo) {
            if (!employee(group))
                return false;
            group.clear();
        }
        group.push_back(std::move(row));
    }
    // The last group is handed on after the loop. An empty source returns true without calling
    // `employee`.
    return group.empty() || employee(group);
}

// Compares people within one group; surname and name are joined with no separator.
QString Joined(const TaxPayRow &row)
{
    return (row.surname + row.name).trimmed();
}

TaxRunResult TooManyYearsRefusal(const TooManyYears &many)
{
    return Refusal(QStringLiteral("Δεν δημιουργήθηκε αρχείο.\r\n\r\nΟ Εργαζόμενος %1 %2 "
                                  "έχει αναδρομικά για περισσότερα από 11 έτη.")
                       .arg(many.row.surname, many.row.name));
}

// The written text file into its archive; without an archiver, or when the archive fails, the
// text file is the result.
void Archive(TaxRunResult &result, const TaxRunInput &input)
{
    // The text path is saved first because every branch below rewrites result.path.
    const QString textPath = result.path;
    const QString zipPath = textPath + QStringLiteral(".zip");
    QString archiveError;
    if (!input.archiver) {
        result.path = textPath;
    } else if (input.archiver(zipPath, textPath, &archiveError)) {
        files::RemoveFile(textPath);
        result.path = zipPath;
        result.compressed = true;
    } else {
        // A failed archiver may leave a partial archive, so it is removed and the text file stays
        // the result; a fixed Greek phrase is reported when the archiver gave no reason.
        files::RemoveFile(zipPath);
        result.path = textPath;
        result.archiveError =
            archiveError.isEmpty() ? QStringLiteral("άγνωστη αιτία") : archiveError;
    }
}

} // namespace

// Turns an archive::Error into false, copying its detail only when the caller passed an error
// pointer.
Archiver ZipArchiver()
{
    return [](const QString &zipPath, const QString &filePath, QString *error) {
        try {
            archive::Write(zipPath, {filePath});
            return true;
        } catch (const archive::Error &failure) {
            if (error)
                *error = failure.detail();
            return false;
        }
    };
}

// Names both employees and their shared tax number, and asks the user to cancel, correct and try
// again.
QString SameTaxNoText(const TaxPayRow &row, const TaxPayRow &first)
{
    return QStringLiteral("Προσοχή!\r\n\r\nΟι Εργαζόμενοι ") + row.surname + QLatin1Char(' ') +
           row.name + QStringLiteral(" και ") + first.surname + QLatin1Char(' ') + first.name +
           QStringLiteral(" έχουν τον Ίδιο Αριθμό Φορολογικού Μητρώου (") + row.taxNo +
           QStringLiteral(")\r\n\r\n(Αν είναι ο ίδιος εργαζόμενος σε Παραρτήματα, παρακαλώ "
                          "διορθώστε το Επώνυμο και το Όνομα έτσι ώστε να είναι τα ίδια σε όλα "
                          "τα παραρτήματα)\r\n\r\nΠαρακαλώ Ακυρώστε την διαδικασία, Διορθώστε και "
                          "ξαναδοκιμάστε.");
}

TaxRunResult WriteTaxFile(db::Database &database, const TaxRunInput &input)
{
    TaxRunResult result;
    {
        // The first walk over the pays (the checks and record 2's totals) reads one state of
        // the file and keeps it in a scratch file, from which the second walk (the employees)
        // reads it again: both see the same pays, and a save at another workstation waits for
        // the first walk only, not for the records 3, the archive or the marking.
        const std::optional<TaxCompany> company = ReadTaxCompany(database, input.companyId);
        // A missing company row is a critical refusal raised before any row is read.
        if (!company)
            return Refusal(QStringLiteral("Δεν βρέθηκαν τα στοιχεία της τρέχουσας Εταιρίας."),
                           true);
        TaxScratchRows rows(database, input.selectionSql);
        result = WriteTaxText(*company, rows, input);
    }
    // The scratch row source has been destroyed at the end of the block above, so nothing of the
    // read remains open during archiving and marking.
    if (result.kind != TaxRunResult::Kind::Written)
        return result;
    // Archiving happens before marking, and marking only when `lock` is set. A protection failure
    // is recorded in lockError and lockFailure, but the result stays Written.
    Archive(result, input);
    if (input.lock) {
        if (input.beforeMarking)
            input.beforeMarking();
        filetools::ProtectSentPays(database, filetools::SentTo::Tax, result.payIds,
                                   &result.lockError, &result.lockFailure);
    }
    return result;
}

TaxRunResult WriteTaxRows(const TaxCompany &company, const std::vector<TaxPayRow> &rows,
                          const TaxRunInput &input)
{
    RowsInMemory source(rows);
    return WriteTaxRows(company, source, input);
}

TaxRunResult WriteTaxRows(const TaxCompany &company, TaxRowSource &rows, const TaxRunInput &input)
{
    // Only a written file is archived; refusals and stops are returned unchanged.
    TaxRunResult result = WriteTaxText(company, rows, input);
    if (result.kind == TaxRunResult::Kind::Written)
        Archive(result, input);
    return result;
}

TaxRunResult WriteTaxText(const TaxCompany &company, TaxRowSource &rows, const TaxRunInput &input)
{
    // The tax number is checked before anything is deleted, so a refusal here leaves earlier files
    // in place.
    if (const QString refusal = CompanyTaxNoRefusal(company.taxNo); !refusal.isEmpty())
        return Refusal(refusal);
    const QString fileName = TaxFileName(company.taxNo, input.kind);
    const QString textPath = QDir(input.folder).filePath(fileName);
    // A file of an earlier run is not left to be sent in place of this one.
    files::RemoveFile(textPath);
    files::RemoveFile(textPath + QStringLiteral(".zip"));

    // The first walk: the checks of every row, the employees' number and the file's totals.
    const SumOptions sums{input.kind.year, input.split};
    const double discount = PrcDiscount(input.kind.year);
    FileTotals totals;
    int total = 0;
    // Each of these keeps only the first problem of its kind found in the walk.
    std::optional<TaxPayRow> withoutTaxNo;
    std::optional<std::pair<TaxPayRow, TaxPayRow>> sharedTaxNo;
    std::optional<TooManyYears> tooMany;
    ForEachEmployee(rows, [&](const std::vector<TaxPayRow> &group) {
        ++total;
        for (const TaxPayRow &row : group) {
            if (row.taxNo.isEmpty() && !withoutTaxNo)
                withoutTaxNo = row;
            // A row counts as another person only when both its joined name and its master id
            // differ from the group's first row. Rows with the same master id but a different name
            // pass, and so do rows with the same name but a different master id.
            if (!sharedTaxNo && Joined(row) != Joined(group.front()) &&
                row.masterId != group.front().masterId)
                sharedTaxNo.emplace(row, group.front());
        }
        // Totals are summed only while no problem has been found, since any problem refuses the
        // run. TooManyYears is caught so the walk still counts every employee.
        if (!withoutTaxNo && !sharedTaxNo && !tooMany) {
            try {
                AddEmployeeTotals(totals, group, sums, discount);
            } catch (const TooManyYears &many) {
                tooMany = many;
            }
        }
        // Always true, so the first walk sees every row and `total` is the full employee count
        // that progress reports against.
        return true;
    });
    // When several problems occur, the refusals are given in this order: no rows, a missing tax
    // number, a shared tax number, too many years.
    if (total == 0)
        return Refusal(NoTaxRowsText(), false, QStringLiteral("Δημιουργία Αρχείου ΦΜΥ"));
    if (withoutTaxNo)
        return Refusal(QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της "
                                      "δημιουργία του αρχείου\r\nΠρέπει για όλους τους "
                                      "Εργαζομένους να συμπληρώσετε τον Αριθμό Φορολογικού "
                                      "Μητρώου.\r\n\r\n(") +
                       (withoutTaxNo->surname + QLatin1Char(' ') + withoutTaxNo->name).trimmed() +
                       QLatin1Char(')'));
    if (sharedTaxNo)
        return Refusal(SameTaxNoText(sharedTaxNo->first, sharedTaxNo->second), true,
                       QStringLiteral("Εκτύπωση Οριστικής Δήλωσης ΦΜΥ"));
    if (tooMany)
        return TooManyYearsRefusal(*tooMany);

    // Without a progress callback the run never stops.
    const auto keepGoing = [&](int done) { return !input.progress || input.progress(done, total); };
    TaxRunResult result;
    try {
        // Asked with 0 before the file is opened, so a stop here creates nothing.
        if (!keepGoing(0))
            return Stop();

        files::AnsiLineFile file;
        if (!file.Open(input.folder, fileName))
            return Refusal(file.error(), true);
        const int header = HeaderLength(input.kind);
        Put(file, Record0(input.kind, input.clock().date()), header);
        // A monthly record 1 takes the records-3 length of 148; a yearly one takes the header
        // length.
        Put(file, Record1(input.kind, company),
            input.kind.period == TaxPeriod::Monthly ? kRecord3Length : header);
        Put(file, Record2(input.kind, totals), header);
        // The second walk: each employee's records 3.
        int done = 0;
        // The callback is asked before each employee's records, with done = 1 for the first. A
        // false answer ends the walk, and ForEachEmployee returns false.
        const bool whole = ForEachEmployee(rows, [&](const std::vector<TaxPayRow> &group) {
            if (!keepGoing(++done))
                return false;
            // Records3 may alter the matrices while merging negative amounts, and it takes the
            // person fields from the group's last row.
            EmployeeMatrices m = SumEmployee(group, sums);
            for (const QString &line : Records3(input.kind, m, group.back()))
                Put(file, line, kRecord3Length);
            // Pay ids are collected only after their employee's lines have been written.
            for (const TaxPayRow &row : group)
                result.payIds.push_back(row.payId);
            return true;
        });
        // A stop returns before Commit, so the file is never committed.
        if (!whole)
            return Stop();
        // The line count is taken before Commit.
        result.lines = file.lines();
        if (!file.Commit())
            return Refusal(file.error(), true);
    } catch (const files::FieldRefused &refused) {
        return Refusal(refused.text());
    } catch (const files::LineRefused &refused) {
        return Refusal(QStringLiteral("Δεν δημιουργήθηκε αρχείο.\r\n\r\n") + refused.text());
    } catch (const TooManyYears &many) {
        return TooManyYearsRefusal(many);
    }
    // Path and kind are set only here, after a successful Commit.
    result.kind = TaxRunResult::Kind::Written;
    result.path = textPath;
    return result;
}

} // namespace tax
