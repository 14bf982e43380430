#pragma once

#include "platform/db/database.h"
#include "platform/files/run_folder.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <cstdint>
#include <functional>
#include <vector>

// The frame shared by the labour-registry files, the check of their required values and the
// writing of the finished file.
namespace registry {

// The registry's own namespace base, as its schemas name it; "/" and the form code follow.
inline constexpr const char *kNamespaceBase = "http://www.yeka.gr";

// One missing value: the employee it belongs to and the label of the value.
struct CheckLine {
    QString surname;
    QString name;
    QString fathersName;
    QString fieldText;
};

// The missing values of one run, in the order they were found. `formName` picks the headings
// of the check-results window: "" or "OAED", set by the first failing check of the run.
struct CheckResults {
    QString formName;
    std::vector<CheckLine> lines;
    bool empty() const { return lines.empty(); }
    // Puts a line at `position` (from 1; past the end it goes last).
    void Insert(int position, CheckLine line);
};

// The failures found by one builder call, each listed at the position of the call's own count:
// a builder that calls another lists its later failures among the other's.
class BuilderChecks {
public:
    explicit BuilderChecks(CheckResults &results) : results_(results) {}

    // True when the value is not blank; otherwise lists it against the row's employee (no row:
    // empty names) and counts it.
    bool Check(const QString &value, const db::Recordset *row, const QString &fieldText);
    // A called builder failed: counted, nothing listed.
    void CountFailure() { ++count_; }
    bool Passed() const { return count_ == 0; }

private:
    CheckResults &results_;
    int count_ = 0;
};

// True when the value is not blank; otherwise adds a line naming the row's employee (columns
// SurName, Name and FathersName; no row gives empty names) and returns false.
bool CheckXMLValue(const QString &value, CheckResults &results, const db::Recordset *row,
                   const QString &fieldText);
// The same, the run's headings becoming "OAED" when this is its first failure.
bool CheckXMLValueOAED(const QString &value, CheckResults &results, const db::Recordset &row,
                       const QString &fieldText);

// A registry document being written: the declaration, the root in the registry's namespace
// for `formCode`, and indentation made by hand so that the file keeps its exact lines.
class RegistryDocument {
public:
    // `schemaFirst` puts xmlns:xsd before xmlns:xsi.
    RegistryDocument(const QString &rootName, const QString &formCode, const QString &indentUnit,
                     bool schemaFirst = false);

    // CR LF and the indentation unit `level` times.
    void Indent(int level);
    // A line break and `tabs` tabs, then `blanks` blanks.
    void Break(int tabs, int blanks = 0);
    // A container element: in no namespace, unlike the root.
    void StartRecord(const QString &name);
    void EndRecord();
    // An element with its text. A text holding a character that XML cannot carry is not
    // written: it is listed against the current employee instead, and the run writes no file.
    void Element(const QString &name, const QString &text);
    // The employee whose elements follow (columns SurName, Name, FathersName; no row: none).
    void SetEmployee(const db::Recordset *row);
    // The texts refused by Element, one line each.
    const std::vector<CheckLine> &RefusedTexts() const { return refused_; }

    // Closes the root; false when the writer failed. The document is then read from Content(),
    // a scratch file: a run of any size never holds it in memory.
    bool End();
    QIODevice &Content() { return scratch_.file(); }
    // The whole document, the root closed; empty when the writer failed.
    QByteArray Finish();

private:
    files::ScratchFile scratch_;
    QXmlStreamWriter writer_;
    QString unit_;
    CheckLine employee_;
    std::vector<CheckLine> refused_;
};

// How a run ended. Written: `path` holds the file.
enum class ExportOutcome { Written, NoRows, Failures, Stopped, Error };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::Error;
    QString path;
    QString message; // Error: what went wrong, in Greek
    CheckResults checks;
    int recordCount = 0;
    QString successText; // Written: the text of the success box
};

// The file name of an export: the employer's tax number on nine digits, zeros in front (a
// longer one keeps its last nine), then the ending. "" when the tax number holds anything but
// digits and blanks around them.
QString RegistryFileName(const QString &taxNumber, const QString &ending);

// The employer's tax number of the current company, trimmed.
QString CompanyTaxNumber(db::Database &db, std::int64_t companyId);

// Writes the document into the export folder under `fileName`: first under a temporary name,
// then put in place whole, so that an earlier file stays until the new one is complete.
bool WriteRegistryFile(const QString &folder, const QString &fileName, QIODevice &content,
                       QString *path, QString *error);
bool WriteRegistryFile(const QString &folder, const QString &fileName, const QByteArray &content,
                       QString *path, QString *error);

// The texts the caller shows for the ways a run ends.
QString ExportTitle();
QString NoRowsText();
QString WrittenText(const QString &secondLine);
// The success text that also counts the records: the sentence and path, then "Στο αρχείο
// περιέχονται " with the count and `countEnd`.
QString WrittenCountText(const QString &sentence, const QString &path, int count,
                         const QString &countEnd);

// What a builder gives back: whether the query had rows; the failures go into the results.
enum class BuildOutcome { Built, NoRows, Stopped };

using RegistryBuilder = std::function<BuildOutcome(RegistryDocument &, CheckResults &)>;

// Ends a company record with its employees: "Ergazomenoi" (its first line indented `openTabs`)
// holding what `employees` writes with checks of its own, a failure there counted against the
// company's `own` checks; then both records close, `closeTabs` between them (< 0: none).
BuildOutcome EmployeesRecord(RegistryDocument &document, CheckResults &results, BuilderChecks &own,
                             int openTabs, int closeTabs,
                             const std::function<BuildOutcome(BuilderChecks &)> &employees);

// Told after each row of a run how many of `total` are done; returns false to stop the run.
using RegistryProgress = std::function<bool(int done, int total)>;

// A run's selection, read one row at a time (with the row before it when `oneBack`), and how
// many rows it holds, counted while the read keeps the file as it was.
struct RunRows {
    db::Recordset rows;
    int total = 0;
};
RunRows ReadRunRows(db::Database &db, const QString &sql, bool oneBack = false);

// One registry export: the frame, the builder's records, and the file in `folder` named by the
// company's tax number and `ending` when the builder found every required value. Nothing is
// written on no rows, failures, a stop or a tax number that is not digits.
struct RegistryExport {
    QString rootName;
    QString formCode;
    QString indentUnit;
    QString ending;
    bool schemaFirst = false;
};

ExportResult RunRegistryExport(db::Database &db, std::int64_t companyId, const QString &folder,
                               const RegistryExport &form, const RegistryBuilder &builder);

} // namespace registry
