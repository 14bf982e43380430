/*
 * Turns field values into the texts and literals of document lines and hands each line to the
 * report engine as one cache row. AppendTexts builds text cells. AppendDocumentLine turns every
 * cell into a literal through CellLiteral and records the engine's page-full answer in the
 * DocumentContext. The FieldText family formats numbers and dates by the current regional
 * settings.
 */
#include "reports/other/document_lines.h"

#include "common/lookups.h"
#include "common/sql_literals.h"
#include "common/values.h"
#include "platform/locale/regional.h"
#include "platform/report/report_engine.h"
#include "shell/context/working_context.h"

namespace reports {

namespace {

// Compared exactly with the sex field's text; any other text, an empty one included, counts as
// neither.
const QString kMan = QStringLiteral("Άνδρας");
const QString kWoman = QStringLiteral("Γυναίκα");

// Line breaks of either platform go, so that a text of several lines prints as one.
QString WithoutLineBreaks(const db::Value &value)
{
    // Each break is dropped with no space in its place, so "a\r\nb" becomes "ab"; the pair "\r\n"
    // is removed first as one unit.
    QString text = FieldText(value);
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

} // namespace

ReportFilters EmptyFilters()
{
    ReportFilters filters;
    // An empty text is never a number, so FilterIs is false for every slot that is not
    // overwritten.
    filters.fill(db::Value(QString()));
    return filters;
}

bool FilterIs(const ReportFilters &filters, int slot, double number)
{
    // A slot outside the array gives false instead of reading past its end.
    if (slot < 0 || slot >= int(filters.size()))
        return false;
    const db::Value &value = filters[std::size_t(slot)];
    switch (value.type()) {
    case db::Value::Type::Integer:
    case db::Value::Type::Double:
    case db::Value::Type::Boolean:
        return value.toDouble() == number;
    default:
        return false;
    }
}

db::Database &DocumentContext::Database() const
{
    // Requires context to be set.
    return context->AppDatabase;
}

db::Value DocumentContext::Field(const QString &name) const
{
    // Requires mRst to be set; RptTerminate clears it.
    return mRst->Field(name);
}

QString CellLiteral(const DocumentCell &cell)
{
    switch (cell.kind) {
    case DocumentCell::Kind::Number:
        return SqlNumber(cell.value);
    case DocumentCell::Kind::Date:
        return SqlDate(cell.value);
    case DocumentCell::Kind::Text:
        break;
    }
    // Text cells lose their line breaks before SqlText turns them into a literal.
    return SqlText(db::Value(WithoutLineBreaks(cell.value)), true);
}

void AppendDocumentLine(DocumentContext &document, const QString &key,
                        const std::vector<DocumentCell> &cells)
{
    QStringList columns;
    QStringList values;
    for (const DocumentCell &cell : cells) {
        columns << cell.column;
        values << CellLiteral(cell);
    }
    // Columns and values are joined in the same order, so the n-th literal fills the n-th column;
    // no cells send two empty lists.
    const bool full = document.engine->AppendCacheRow(key, columns.join(QLatin1Char(',')),
                                                      values.join(QLatin1Char(',')));
    // Each line overwrites the previous answer, so mPageFull tells only whether the page filled at
    // the last line appended.
    document.mPageFull = full ? -1 : 0;
}

void AppendTexts(DocumentContext &document, const QString &key, const QStringList &columns,
                 const QStringList &texts)
{
    std::vector<DocumentCell> cells;
    // texts.value gives an empty text past the end, so three columns with two texts leave the
    // third column empty; texts beyond the columns are ignored.
    for (qsizetype i = 0; i < columns.size(); ++i)
        cells.push_back({columns[i], db::Value(texts.value(i))});
    AppendDocumentLine(document, key, cells);
}

QString FieldText(const db::Value &value)
{
    switch (value.type()) {
    case db::Value::Type::Null:
        return QString();
    case db::Value::Type::Integer:
    case db::Value::Type::Double:
        return PlainNumber(value);
    case db::Value::Type::Date:
    case db::Value::Type::DateTime:
        return DateText(value);
    default:
        return ValueText(value);
    }
}

QString AmountText(const db::Value &value)
{
    if (value.isNull())
        return QString();
    // A value that NumericValue cannot read prints as zero with the pattern's two decimals.
    return regional::FormatNumber(NumericValue(value).value_or(0), u"#,###,##0.00");
}

QString PlainNumber(const db::Value &value)
{
    if (value.isNull())
        return QString();
    return regional::PlainNumberText(NumericValue(value).value_or(0));
}

QString DateText(const db::Value &value)
{
    const std::optional<QDate> date = DateValue(value);
    if (!date)
        return QString();
    const QString symbol = regional::Current().dateSymbol;
    // The separator comes from the regional settings: with "/" the pattern is dd/MM/yyyy, with "-"
    // it is dd-MM-yyyy.
    return date->toString(QStringLiteral("dd%1MM%1yyyy").arg(symbol));
}

QString LabelValue(const QString &separator, const db::Value &value)
{
    return separator + FieldText(value);
}

QString DottedBlank(const db::Value &value, const QString &dots)
{
    return IsBlank(value) ? dots : FieldText(value);
}

QString SexForm(const db::Value &sex, const QString &masculine, const QString &feminine)
{
    const QString text = sex.toString();
    if (text == kMan)
        return masculine;
    if (text == kWoman)
        return feminine;
    // With an unknown or empty sex, SexForm(sex, "ο", "η") gives "ο/η".
    return masculine + QLatin1Char('/') + feminine;
}

db::Value FatherOrHusbandName(const db::Value &sex, const db::Value &husbandsName,
                              const db::Value &fathersName)
{
    // The husband's name is used only for a woman whose husband's name is not blank; for anyone
    // else the father's name is returned.
    if (sex.toString() == kWoman && !IsBlank(husbandsName))
        return husbandsName;
    return fathersName;
}

} // namespace reports
