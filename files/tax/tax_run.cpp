#include "files/tax/tax_run.h"

#include "files/common/pay_marks.h"
#include "platform/archive/archive.h"
#include "platform/files/files.h"
#include "platform/support/text_converter.h"

#include <QDir>
#include <QFileInfo>

namespace tax {

namespace {

TaxRunResult Refusal(const QString &text, bool critical = false, const QString &title = {})
{
    TaxRunResult result;
    result.kind = TaxRunResult::Kind::Refused;
    result.message = text;
    result.critical = critical;
    result.title = title;
    return result;
}

TaxRunResult Stop()
{
    TaxRunResult result;
    result.kind = TaxRunResult::Kind::Stopped;
    return result;
}

void Put(files::AnsiLineFile &file, const QString &line, int length)
{
    file.WriteLine(TextConverter::UpperNoAccents(line), length);
}

// The rows of one tax number, consecutive in the selection.
std::vector<std::vector<TaxPayRow>> Groups(const std::vector<TaxPayRow> &rows)
{
    std::vector<std::vector<TaxPayRow>> groups;
    for (const TaxPayRow &row : rows) {
        if (groups.empty() || groups.back().front().taxNo != row.taxNo)
            groups.emplace_back();
        groups.back().push_back(row);
    }
    return groups;
}

QString Joined(const TaxPayRow &row)
{
    return (row.surname + row.name).trimmed();
}

} // namespace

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
    const std::optional<TaxCompany> company = ReadTaxCompany(database, input.companyId);
    if (!company)
        return Refusal(QStringLiteral("Δεν βρέθηκαν τα στοιχεία της τρέχουσας Εταιρίας."), true);
    TaxRunResult result =
        WriteTaxRows(*company, ReadTaxPayRows(database, input.selectionSql), input);
    if (result.kind == TaxRunResult::Kind::Written && input.lock) {
        if (input.beforeMarking)
            input.beforeMarking();
        filetools::ProtectSentPays(database, filetools::SentTo::Tax, result.payIds,
                                   &result.lockError);
    }
    return result;
}

TaxRunResult WriteTaxRows(const TaxCompany &company, const std::vector<TaxPayRow> &rows,
                          const TaxRunInput &input)
{
    if (const QString refusal = CompanyTaxNoRefusal(company.taxNo); !refusal.isEmpty())
        return Refusal(refusal);
    const QString fileName = TaxFileName(company.taxNo, input.kind);
    const QString textPath = QDir(input.folder).filePath(fileName);
    const QString zipPath = textPath + QStringLiteral(".zip");
    // A file of an earlier run is not left to be sent in place of this one.
    files::RemoveFile(textPath);
    files::RemoveFile(zipPath);

    if (rows.empty())
        return Refusal(NoTaxRowsText(), false, QStringLiteral("Δημιουργία Αρχείου ΦΜΥ"));
    for (const TaxPayRow &row : rows)
        if (row.taxNo.isEmpty())
            return Refusal(QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της "
                                          "δημιουργία του αρχείου\r\nΠρέπει για όλους τους "
                                          "Εργαζομένους να συμπληρώσετε τον Αριθμό Φορολογικού "
                                          "Μητρώου.\r\n\r\n(") +
                           (row.surname + QLatin1Char(' ') + row.name).trimmed() +
                           QLatin1Char(')'));
    const std::vector<std::vector<TaxPayRow>> groups = Groups(rows);
    for (const std::vector<TaxPayRow> &group : groups)
        for (const TaxPayRow &row : group)
            if (Joined(row) != Joined(group.front()) && row.masterId != group.front().masterId)
                return Refusal(SameTaxNoText(row, group.front()), true,
                               QStringLiteral("Εκτύπωση Οριστικής Δήλωσης ΦΜΥ"));

    const int total = int(groups.size());
    const auto keepGoing = [&](int done) { return !input.progress || input.progress(done, total); };
    const SumOptions sums{input.kind.year, input.split};
    TaxRunResult result;
    try {
        FileTotals totals;
        for (const std::vector<TaxPayRow> &group : groups)
            AddEmployeeTotals(totals, group, sums, PrcDiscount(input.kind.year));
        if (!keepGoing(0))
            return Stop();

        files::AnsiLineFile file;
        if (!file.Open(input.folder, fileName))
            return Refusal(file.error(), true);
        const int header = HeaderLength(input.kind);
        Put(file, Record0(input.kind, input.clock().date()), header);
        Put(file, Record1(input.kind, company),
            input.kind.period == TaxPeriod::Monthly ? kRecord3Length : header);
        Put(file, Record2(input.kind, totals), header);
        int done = 0;
        for (const std::vector<TaxPayRow> &group : groups) {
            if (!keepGoing(++done))
                return Stop();
            EmployeeMatrices m = SumEmployee(group, sums);
            for (const QString &line : Records3(input.kind, m, group.back()))
                Put(file, line, kRecord3Length);
            for (const TaxPayRow &row : group)
                result.payIds.push_back(row.payId);
        }
        result.lines = file.lines();
        if (!file.Commit())
            return Refusal(file.error(), true);
    } catch (const files::FieldRefused &refused) {
        return Refusal(refused.text());
    } catch (const files::LineRefused &refused) {
        return Refusal(QStringLiteral("Δεν δημιουργήθηκε αρχείο.\r\n\r\n") + refused.text());
    } catch (const TooManyYears &many) {
        return Refusal(QStringLiteral("Δεν δημιουργήθηκε αρχείο.\r\n\r\nΟ Εργαζόμενος %1 %2 "
                                      "έχει αναδρομικά για περισσότερα από 11 έτη.")
                           .arg(many.row.surname, many.row.name));
    }

    result.kind = TaxRunResult::Kind::Written;
    QString archiveError;
    if (!input.archiver) {
        result.path = textPath;
    } else if (input.archiver(zipPath, textPath, &archiveError)) {
        files::RemoveFile(textPath);
        result.path = zipPath;
        result.compressed = true;
    } else {
        files::RemoveFile(zipPath);
        result.path = textPath;
        result.archiveError =
            archiveError.isEmpty() ? QStringLiteral("άγνωστη αιτία") : archiveError;
    }
    return result;
}

} // namespace tax
