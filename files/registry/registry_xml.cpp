/*
 * Writes the labour-registry XML files and collects the check failures that keep one from being
 * written. A builder fills a RegistryDocument, which streams into a scratch file, and reports
 * blank values through CheckResults, either with BuilderChecks or CheckXMLValue. RunRegistryExport
 * adds the texts the document refused. Only when nothing failed does it read the company tax
 * number, close the document and write it, after a well-formedness check, under a name built from
 * that number. ReadRunRows gives builders their forward rows and a row count.
 */
#include "files/registry/registry_xml.h"

#include "files/common/xml_text.h"
#include "platform/files/file_run.h"
#include "platform/files/files.h"

#include <QBuffer>
#include <QDir>
#include <algorithm>

namespace registry {

namespace {

QString NameColumn(const db::Recordset *row, const QString &column)
{
    // A null row, a walk past its last row or a missing column all give "" rather than a failure.
    if (row == nullptr || row->Eof() || !row->HasField(column))
        return {};
    const db::Value value = row->Field(column);
    return value.isNull() ? QString() : value.toString();
}

// The row's employee (none without a row) beside `fieldText`.
CheckLine LineOf(const db::Recordset *row, const QString &fieldText)
{
    return {NameColumn(row, QStringLiteral("surname")), NameColumn(row, QStringLiteral("Name")),
            NameColumn(row, QStringLiteral("FathersName")), fieldText};
}

void AddLine(CheckResults &results, const db::Recordset *row, const QString &fieldText)
{
    results.lines.push_back(LineOf(row, fieldText));
}

// Only the space counts as a blank here, as the registry counts it.
bool IsBlank(const QString &value)
{
    // An empty value counts as blank, while a tab or any other whitespace does not.
    for (const QChar c : value)
        if (c != u' ')
            return false;
    return true;
}

} // namespace

void CheckResults::Insert(int position, CheckLine line)
{
    // `position` is 1-based and clamped into the list. A position of 0 or less inserts at the
    // front, and with two lines, position 5 appends as the third.
    const auto index =
        std::clamp<std::size_t>(position < 1 ? 0 : std::size_t(position - 1), 0, lines.size());
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

bool BuilderChecks::Check(const QString &value, const db::Recordset *row, const QString &fieldText)
{
    if (!IsBlank(value))
        return true;
    // One checker's failures go to positions 1, 2 and so on in the order found, so they stand
    // before lines already in the shared list.
    ++count_;
    results_.Insert(count_, LineOf(row, fieldText));
    return false;
}

bool CheckXMLValue(const QString &value, CheckResults &results, const db::Recordset *row,
                   const QString &fieldText)
{
    if (!IsBlank(value))
        return true;
    // Unlike BuilderChecks, this appends at the end of the list.
    AddLine(results, row, fieldText);
    return false;
}

bool CheckXMLValueOAED(const QString &value, CheckResults &results, const db::Recordset &row,
                       const QString &fieldText)
{
    if (!IsBlank(value))
        return true;
    // The headings follow the check that opened the list.
    if (results.lines.empty())
        results.formName = QStringLiteral("OAED");
    AddLine(results, &row, fieldText);
    return false;
}

RegistryDocument::RegistryDocument(const QString &rootName, const QString &formCode,
                                   const QString &indentUnit, bool schemaFirst)
    : scratch_(QStringLiteral("registry-XXXXXX.xml")), unit_(indentUnit)
{
    // Owner-only, removed with the document; a scratch that cannot open fails the writer.
    scratch_.open();
    // The writer's device is the scratch file. If it did not open, End reports the failure through
    // isOpen.
    writer_.setDevice(&scratch_.file());
    // With auto formatting off, every line break and indent in the file comes from Indent and
    // Break.
    writer_.setAutoFormatting(false);
    writer_.writeStartDocument(QStringLiteral("1.0"));
    writer_.writeStartElement(rootName);
    const QString instance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
    const QString schema = QStringLiteral("http://www.w3.org/2001/XMLSchema");
    // schemaFirst only decides whether xmlns:xsd is written before or after xmlns:xsi.
    if (schemaFirst)
        writer_.writeAttribute(QStringLiteral("xmlns:xsd"), schema);
    writer_.writeAttribute(QStringLiteral("xmlns:xsi"), instance);
    if (!schemaFirst)
        writer_.writeAttribute(QStringLiteral("xmlns:xsd"), schema);
    writer_.writeAttribute(QStringLiteral("xmlns"),
                           QLatin1String(kNamespaceBase) + u'/' + formCode);
    // The root stays open here and End closes it; the first child starts on a new line, one indent
    // unit in.
    Indent(1);
}

void RegistryDocument::Indent(int level)
{
    // Lines end in CRLF. For example, a unit of two blanks at level 2 gives CRLF and four blanks.
    writer_.writeCharacters(QStringLiteral("\r\n") + unit_.repeated(level));
}

void RegistryDocument::Break(int tabs, int blanks)
{
    writer_.writeCharacters(QStringLiteral("\r\n") + QString(tabs, u'\t') + QString(blanks, u' '));
}

void RegistryDocument::StartRecord(const QString &name)
{
    writer_.writeStartElement(name);
    // The records stand in no namespace, the root in the registry's.
    writer_.writeAttribute(QStringLiteral("xmlns"), QString());
}

void RegistryDocument::EndRecord()
{
    writer_.writeEndElement();
}

void RegistryDocument::Element(const QString &name, const QString &text)
{
    const qsizetype bad = filetools::ForbiddenXmlCharAt(text);
    if (bad < 0) {
        writer_.writeTextElement(name, text);
        return;
    }
    // Text with a forbidden character is not written. The element is still written, empty, so the
    // file keeps its shape. The employee set by SetEmployee is listed with the character code and
    // the element name.
    CheckLine line = employee_;
    line.fieldText = QStringLiteral("Χαρακτήρας (%1) που δεν επιτρέπεται σε αρχείο XML στο "
                                    "πεδίο %2")
                         .arg(filetools::CharacterCode(text, bad), name);
    refused_.push_back(std::move(line));
    writer_.writeTextElement(name, QString());
}

void RegistryDocument::SetEmployee(const db::Recordset *row)
{
    // Refused elements are charged to this employee until the next call, so a builder sets it
    // before writing a row's elements.
    employee_ = LineOf(row, QString());
}

QByteArray RegistryDocument::Finish()
{
    // A failure in closing, flushing or rewinding gives an empty array.
    if (!End() || !scratch_.file().seek(0))
        return {};
    return scratch_.file().readAll();
}

bool RegistryDocument::End()
{
    // This closes the innermost open element, which is the root only when every record has been
    // ended.
    writer_.writeEndElement();
    writer_.writeEndDocument();
    return !writer_.hasError() && scratch_.file().isOpen() && scratch_.file().flush();
}

QString RegistryFileName(const QString &taxNumber, const QString &ending)
{
    // Any non-digit left after trimming gives "". For example, "12345" becomes "000012345", and
    // "1234567890" keeps its last nine digits, "234567890".
    const QString digits = taxNumber.trimmed();
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return {};
    const QString nine =
        digits.size() >= 9 ? digits.right(9) : QString(9 - digits.size(), u'0') + digits;
    return nine + ending;
}

QString CompanyTaxNumber(db::Database &db, std::int64_t companyId)
{
    const db::Value value = db.Scalar(QStringLiteral("SELECT TAXNo FROM Companies WHERE Id = ?"),
                                      {db::Value(static_cast<long long>(companyId))});
    return value.isNull() ? QString() : value.toString().trimmed();
}

bool WriteRegistryFile(const QString &folder, const QString &fileName, QIODevice &content,
                       QString *path, QString *error)
{
    const QString finalPath = QDir(folder).filePath(fileName);
    QString malformed;
    // The content must be open, non-empty, rewindable and well-formed before anything is written.
    // `malformed` holds the reason when the XML check fails.
    if (!content.isOpen() || content.size() == 0 || !content.seek(0) ||
        !filetools::WellFormedXml(content, &malformed)) {
        if (error)
            *error = QStringLiteral("Το αρχείο %1 δεν γράφτηκε: %2")
                         .arg(finalPath, malformed.isEmpty() ? QStringLiteral("σφάλμα εγγραφής XML")
                                                             : malformed);
        return false;
    }
    QString reason;
    if (!files::WriteWholeFile(folder, fileName, content, &reason)) {
        if (error)
            *error = QStringLiteral("Το αρχείο %1 δεν γράφτηκε: %2").arg(finalPath, reason);
        return false;
    }
    // `path` is set only once the file has been written.
    if (path)
        *path = finalPath;
    return true;
}

bool WriteRegistryFile(const QString &folder, const QString &fileName, const QByteArray &content,
                       QString *path, QString *error)
{
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return WriteRegistryFile(folder, fileName, buffer, path, error);
}

QString ExportTitle()
{
    return QStringLiteral("Εξαγωγή σε XML");
}

QString NoRowsText()
{
    return QStringLiteral(
        "Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε...");
}

QString WrittenText(const QString &secondLine)
{
    return QStringLiteral("Η Διαδικασία ολοκληρώθηκε επιτυχώς!\r\n") + secondLine;
}

QString WrittenCountText(const QString &sentence, const QString &path, int count,
                         const QString &countEnd)
{
    return QStringLiteral("Η Διαδικασία ολοκληρώθηκε επιτυχώς!\r\n\r\n") + sentence + path +
           QStringLiteral("\r\n\r\nΣτο αρχείο περιέχονται ") + QString::number(count) + countEnd;
}

BuildOutcome EmployeesRecord(RegistryDocument &document, CheckResults &results, BuilderChecks &own,
                             int openTabs, int closeTabs,
                             const std::function<BuildOutcome(BuilderChecks &)> &employees)
{
    // The caller has already opened the record that holds Ergazomenoi, and both records are closed
    // here.
    document.StartRecord(QStringLiteral("Ergazomenoi"));
    document.Break(openTabs);
    BuilderChecks employeeChecks(results);
    const BuildOutcome outcome = employees(employeeChecks);
    // A run that finds no rows or is stopped returns at once and leaves both records open;
    // RunRegistryExport then writes no file.
    if (outcome != BuildOutcome::Built)
        return outcome;
    // However many employee values failed, the enclosing checker counts a single failure.
    if (!employeeChecks.Passed())
        own.CountFailure();
    document.EndRecord();
    if (closeTabs >= 0)
        document.Break(closeTabs);
    document.EndRecord();
    document.Break(0, 2);
    return BuildOutcome::Built;
}

ExportResult RunRegistryExport(db::Database &db, std::int64_t companyId, const QString &folder,
                               const RegistryExport &form, const RegistryBuilder &builder)
{
    ExportResult result;
    RegistryDocument document(form.rootName, form.formCode, form.indentUnit, form.schemaFirst);
    switch (builder(document, result.checks)) {
    case BuildOutcome::NoRows:
        result.outcome = ExportOutcome::NoRows;
        return result;
    case BuildOutcome::Stopped:
        result.outcome = ExportOutcome::Stopped;
        return result;
    case BuildOutcome::Built:
        break;
    }
    // Refused texts join the check lines, so a forbidden character stops the file just as a blank
    // value does.
    for (const CheckLine &line : document.RefusedTexts())
        result.checks.lines.push_back(line);
    if (!result.checks.empty()) {
        result.outcome = ExportOutcome::Failures;
        return result;
    }
    // The tax number is read only when there are no failures.
    const QString taxNumber = CompanyTaxNumber(db, companyId);
    const QString fileName = RegistryFileName(taxNumber, form.ending);
    if (fileName.isEmpty()) {
        result.message = QStringLiteral("Ο Α.Φ.Μ. της εταιρίας (%1) πρέπει να έχει μόνο ψηφία. "
                                        "Διορθώστε τον στα στοιχεία της εταιρίας. "
                                        "Δεν γράφτηκε αρχείο.")
                             .arg(taxNumber);
        return result;
    }
    // End is called only here, after every check has passed.
    if (!document.End()) {
        result.message = QStringLiteral("Το αρχείο %1 δεν γράφτηκε: σφάλμα εγγραφής XML")
                             .arg(QDir(folder).filePath(fileName));
        return result;
    }
    if (!WriteRegistryFile(folder, fileName, document.Content(), &result.path, &result.message))
        return result;
    result.outcome = ExportOutcome::Written;
    return result;
}

namespace {

// The statement without its closing ORDER BY, when it has one outside any bracket or text: the
// count needs no order, and sorting a large selection twice is the run's dearest step.
QString WithoutOrder(const QString &sql)
{
    const qsizetype at = sql.lastIndexOf(QStringLiteral("order by"), -1, Qt::CaseInsensitive);
    // A match at position 0, or no match at all, keeps the statement as it is.
    if (at <= 0)
        return sql;
    const QStringView tail = QStringView(sql).mid(at);
    // A bracket or quote after the match may mean it lies inside a sub-select or a text, so the
    // statement is kept whole. "SELECT a FROM t ORDER BY a" becomes "SELECT a FROM t ", while "...
    // ORDER BY f(a)" stays as it is.
    for (const QChar c : tail)
        if (c == u')' || c == u'(' || c == u'\'' || c == u'"')
            return sql;
    return sql.left(at);
}

} // namespace

RunRows ReadRunRows(db::Database &db, const QString &sql, bool oneBack)
{
    RunRows run;
    run.rows = oneBack ? db.QueryForwardOneBack(sql) : db.QueryForward(sql);
    // While its first row is unread the walk holds the file: the count sees the same rows.
    if (!run.rows.Eof())
        run.total = int(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM (") + WithoutOrder(sql) +
                                  QLatin1Char(')'))
                            .toInt());
    return run;
}

} // namespace registry
