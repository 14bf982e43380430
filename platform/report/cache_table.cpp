/*
 * Reads the rows a report script writes into its cache table and keeps them in memory until their
 * page is laid out. For each row, the column list and value list are split at unquoted commas.
 * Each value is read as a literal (quoted text, number, Null or a #m/d/yyyy# date) and converted
 * to its column's type. CacheTable numbers rows from 1 in the order Append is called, and Rows
 * serves them by number until Forget drops them. All rows share the table's CacheColumns, so
 * CacheRow::Field finds a value by name without regard to case. Any bad input throws Error through
 * Refuse before the row is stored.
 */
#include "platform/report/cache_table.h"

#include "platform/locale/regional.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Puts a fixed prefix on every refusal and throws Error. It never returns, so callers can use it
// as the last statement of a function that returns a value, as ReadLiteral and ConvertLiteral's
// `wrong` do.
[[noreturn]] void Refuse(const QString &text)
{
    throw Error(QStringLiteral("Γραμμή προσωρινού πίνακα: %1").arg(text));
}

std::optional<double> NumberOfText(const QString &text)
{
    if (const auto regional = regional::ParseNumber(text))
        return regional;
    bool ok = false;
    const double plain = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(plain) : std::nullopt;
}

// The text an error message shows for a literal: a date as yyyy-MM-dd, anything else as its
// source. For Text that is the text without quotes; for Null it is the word as written.
QString LiteralText(const Literal &literal)
{
    switch (literal.kind) {
    case Literal::Text:
        return literal.source;
    case Literal::Date:
        return literal.date.toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return literal.source;
    }
}

// Digits with an optional sign, one "." and an exponent: the form SqlNumber writes.
bool IsNumberLiteral(const QString &item)
{
    int i = 0;
    const int n = int(item.size());
    const auto digits = [&] {
        const int start = i;
        while (i < n && item[i].isDigit() && item[i].unicode() < 128)
            ++i;
        return i - start;
    };
    if (i < n && (item[i] == QLatin1Char('-') || item[i] == QLatin1Char('+')))
        ++i;
    int count = digits();
    if (i < n && item[i] == QLatin1Char('.')) {
        ++i;
        count += digits();
    }
    // Digits on either side of the point count together, so ".5" and "5." pass while ".", "-" and
    // "e5" are refused.
    if (count == 0)
        return false;
    if (i < n && (item[i] == QLatin1Char('e') || item[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (item[i] == QLatin1Char('-') || item[i] == QLatin1Char('+')))
            ++i;
        // An exponent needs at least one digit: "1e" and "1e+" are refused, "1e+5" passes.
        if (digits() == 0)
            return false;
    }
    // Anything left over refuses the item, so "12abc" and "1.2.3" are not numbers.
    return i == n;
}

} // namespace

// Walks the list once, toggling a quote state at each apostrophe. For example, "'a,b', 3" gives
// "'a,b'" and "3", quotes kept for ReadLiteral.
std::vector<QString> SplitList(const QString &list)
{
    std::vector<QString> items;
    QString current;
    bool inQuotes = false;
    for (const QChar c : list) {
        if (c == QLatin1Char('\'')) {
            inQuotes = !inQuotes; // a doubled apostrophe closes and reopens: the text stays whole
            current += c;
        } else if (c == QLatin1Char(',') && !inQuotes) {
            items.push_back(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    const QString last = current.trimmed();
    // An empty or blank list gives no items at all. Otherwise the last item is kept even when
    // empty, so "a,,b" keeps its middle "".
    if (!last.isEmpty() || !items.empty())
        items.push_back(last);
    // Only one trailing empty item is dropped: "a," gives ["a"], "a,," gives ["a", ""], and ","
    // gives [""].
    if (!items.empty() && items.back().isEmpty() && list.trimmed().endsWith(QLatin1Char(',')))
        items.pop_back();
    return items;
}

// Tries the forms in a fixed order: Null, quoted text, number, then date. Whatever matches none of
// them is refused.
Literal ReadLiteral(const QString &item)
{
    Literal literal;
    literal.source = item;
    // "null" in any case gives a Null literal whose source is the word as written.
    if (item.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return literal;
    // The size check makes "''" an empty text, while a lone "'" falls through to the later forms
    // and is refused.
    if (item.size() >= 2 && item.startsWith(QLatin1Char('\'')) &&
        item.endsWith(QLatin1Char('\''))) {
        const QString inner = item.mid(1, item.size() - 2);
        QString text;
        for (int i = 0; i < inner.size(); ++i) {
            // A doubled apostrophe becomes one and a single one refuses the item: "'it''s'" gives
            // it's, "'a'b'" throws.
            if (inner[i] == QLatin1Char('\'')) {
                if (i + 1 >= inner.size() || inner[i + 1] != QLatin1Char('\''))
                    Refuse(QStringLiteral("η τιμή %1 δεν είναι σωστό κείμενο.").arg(item));
                ++i;
            }
            text += inner[i];
        }
        literal.kind = Literal::Text;
        literal.source = text;
        return literal;
    }
    if (IsNumberLiteral(item)) {
        literal.kind = Literal::Number;
        literal.number = item.toDouble();
        return literal;
    }
    // Month comes first, then day, then year, matching the order of the QDate constructor's
    // arguments below.
    static const QRegularExpression jetDate(QStringLiteral("^#(\\d{1,2})/(\\d{1,2})/(\\d{4})#$"));
    const auto match = jetDate.match(item);
    if (match.hasMatch()) {
        const QDate date(match.captured(3).toInt(), match.captured(1).toInt(),
                         match.captured(2).toInt());
        // The pattern accepts impossible dates, so "#2/30/2024#" matches here and is refused by
        // QDate's own check.
        if (!date.isValid())
            Refuse(QStringLiteral("η τιμή %1 δεν είναι σωστή ημερομηνία.").arg(item));
        literal.kind = Literal::Date;
        literal.date = date;
        return literal;
    }
    Refuse(QStringLiteral("η τιμή «%1» δεν είναι κείμενο, αριθμός, ημερομηνία ή Null.").arg(item));
}

// Null always stays Null. Otherwise the column type picks which literal kinds it accepts; any kind
// it cannot take, or text that does not read as the type, is refused.
db::Value ConvertLiteral(const Literal &literal, const CacheColumn &column)
{
    if (literal.kind == Literal::Null)
        return {};
    // Text of only blanks becomes Null in a number or date column but is kept as written in a text
    // column.
    const bool blank = literal.kind == Literal::Text && literal.source.trimmed().isEmpty();
    // Declared to return db::Value so each branch can write `return wrong();`, although Refuse
    // always throws.
    const auto wrong = [&]() -> db::Value {
        Refuse(QStringLiteral("η τιμή «%1» δεν ταιριάζει στη στήλη %2.")
                   .arg(LiteralText(literal), column.name));
    };
    switch (column.type) {
    case ColumnType::Long:
    case ColumnType::Integer:
    case ColumnType::Double: {
        if (blank)
            return {};
        std::optional<double> number;
        // A Date literal leaves `number` empty, so a date into a number column is refused.
        if (literal.kind == Literal::Number)
            number = literal.number;
        else if (literal.kind == Literal::Text)
            number = NumberOfText(literal.source);
        if (!number || !std::isfinite(*number))
            return wrong();
        if (column.type == ColumnType::Double)
            return *number;
        // Long and Integer columns round half away from zero: 2.5 stores 3, -2.5 stores -3.
        return static_cast<long long>(std::llround(*number));
    }
    case ColumnType::Date: {
        if (blank)
            return {};
        std::optional<QDate> date;
        // A Number literal leaves `date` empty and is refused.
        if (literal.kind == Literal::Date)
            date = literal.date;
        else if (literal.kind == Literal::Text)
            date = regional::ParseDate(literal.source);
        if (!date || !date->isValid())
            return wrong();
        return *date;
    }
    case ColumnType::Text:
    case ColumnType::Memo:
        // A date goes into text in the regional short form. A number keeps its digits as written,
        // so "1.50" stays "1.50", not 1.5.
        if (literal.kind == Literal::Date)
            return regional::ShortDateText(literal.date);
        return literal.source;
    }
    // Reached only for a column type the switch does not list.
    return wrong();
}

// Names are keyed lower-cased to match CacheColumns::IndexOf. QHash::insert replaces, so if two
// columns share a name the later one is found.
CacheTable::CacheTable(const std::vector<CacheColumn> &columns)
    : columns_(std::make_shared<CacheColumns>())
{
    columns_->columns = columns;
    for (int i = 0; i < int(columns.size()); ++i)
        columns_->index.insert(columns[i].name.toLower(), i);
}

// Caches each list by its exact text, so a list repeated by many Append calls is split and checked
// only once. Lists that differ only in spacing or case are cached apart, and a list that throws is
// never cached.
const std::vector<int> &CacheTable::TargetsOf(const QString &columnList)
{
    const auto found = targets_.constFind(columnList);
    if (found != targets_.constEnd())
        return *found;
    std::vector<int> targets;
    // Marks positions, not names, so "a, A" is refused as a repeat because lookup ignores case.
    std::vector<bool> used(columns_->columns.size(), false);
    for (const QString &name : SplitList(columnList)) {
        const int index = columns_->IndexOf(name);
        if (index < 0)
            Refuse(QStringLiteral("η στήλη «%1» δεν υπάρχει στον πίνακα.").arg(name));
        if (used[index])
            Refuse(QStringLiteral("η στήλη «%1» δίνεται δύο φορές.").arg(name));
        used[index] = true;
        targets.push_back(index);
    }
    return *targets_.insert(columnList, targets);
}

// Reads and converts every value before storing anything, so a throw leaves kept_ and rows_ as
// they were.
CacheRow CacheTable::Append(const QString &band, const QString &columnList,
                            const QString &valueList)
{
    const std::vector<int> &targets = TargetsOf(columnList);
    const std::vector<QString> items = SplitList(valueList);
    if (targets.size() != items.size())
        Refuse(QStringLiteral("%1 στήλες και %2 τιμές στη ζώνη %3.")
                   .arg(targets.size())
                   .arg(items.size())
                   .arg(band));
    CacheRow row;
    row.columns_ = columns_;
    row.band_ = band;
    // Values are held by column position; columns the list does not name keep a
    // default-constructed db::Value.
    row.values_.resize(columns_->columns.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int index = targets[i];
        row.values_[index] = ConvertLiteral(ReadLiteral(items[i]), columns_->columns[index]);
    }
    // The stored row and the returned copy share the same CacheColumns.
    kept_.push_back(row);
    ++rows_;
    return row;
}

// Row numbering starts again at 1; the cached column lists in targets_ are kept.
void CacheTable::Clear()
{
    kept_.clear();
    rows_ = 0;
}

// Pops from the front while the oldest kept row is numbered at most `last`. For example, with
// rows_ 10 and all kept, Forget(4) leaves rows 5 to 10. A `last` beyond rows_ empties kept_, and
// FirstKept then equals rows_ + 1.
void CacheTable::Forget(std::int64_t last)
{
    while (!kept_.empty() && FirstKept() <= last)
        kept_.pop_front();
}

// The range is clamped to what is kept. With rows_ 10 and rows 5 to 10 kept, Rows(3, 12) returns
// rows 5 to 10, and an empty range returns nothing.
std::vector<CacheRow> CacheTable::Rows(std::int64_t first, std::int64_t last)
{
    std::vector<CacheRow> rows;
    for (std::int64_t seq = std::max(first, FirstKept()); seq <= last && seq <= rows_; ++seq)
        rows.push_back(kept_[std::size_t(seq - FirstKept())]);
    return rows;
}

// --- CacheRow ------------------------------------------------------------------------------

CacheRow::CacheRow() = default;

// A default-constructed row has no columns, so every name throws; HasField lets a caller check
// first.
db::Value CacheRow::Field(const QString &name) const
{
    const int index = columns_ ? columns_->IndexOf(name) : -1;
    if (index < 0)
        throw Error(QStringLiteral("Το πεδίο «%1» δεν υπάρχει στη γραμμή εκτύπωσης.").arg(name));
    return values_[index];
}

bool CacheRow::HasField(const QString &name) const
{
    return columns_ && columns_->IndexOf(name) >= 0;
}

} // namespace report
