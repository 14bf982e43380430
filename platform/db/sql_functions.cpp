/*
 * Gives a SQLite connection Jet's scalar functions and two Greek collations, with dates held as
 * ISO "yyyy-MM-dd" texts. The helpers at the top turn SQLite values into QString, QDate or numbers
 * and return results as UTF-8 text; each Fn function applies one Jet rule on top of them.
 * kFunctions pairs every SQL name and argument count with its function, and RegisterSqlExtensions
 * walks it before adding the collations, so it has to run on a connection before SQL using these
 * names is prepared.
 */
#include "platform/db/sql_functions.h"

#include "platform/support/text_converter.h"

#include <QDate>
#include <QString>
#include <sqlite3.h>

#include <cmath>

namespace db {

namespace {

// sqlite3_value_text is called before sqlite3_value_bytes so the count is of the UTF-8 form just
// made; NULL gives a null QString, a number gives its text.
QString ArgText(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(v)) : QString();
}

bool IsNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is freed on return.
void ResultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Only the first ten characters are parsed, so a time after the date is ignored; shorter or other
// text gives an invalid QDate.
QDate ArgDate(sqlite3_value *v)
{
    const QString t = ArgText(v).trimmed();
    if (t.size() < 10)
        return QDate();
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString IsoDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Jet's Val: the leading number of a text, "." as decimal point, blanks ignored.
double Val(const QString &text)
{
    QString digits;
    bool seenPoint = false;
    bool seenDigit = false;
    // Blanks are skipped anywhere, a sign counts only first, and a second point or any other
    // character ends the number: " 12.5kg" gives 12.5, "1 2" gives 12, "1.2.3" gives 1.2, and
    // "abc" gives 0.
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        if ((c == u'-' || c == u'+') && digits.isEmpty()) {
            digits.append(c);
        } else if (c.isDigit()) {
            digits.append(c);
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            digits.append(c);
            seenPoint = true;
        } else {
            break;
        }
    }
    return seenDigit ? digits.toDouble() : 0.0;
}

// Nz(NULL) gives 0, Nz(NULL, x) gives x; any other value passes through unchanged.
void FnNz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (!IsNull(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_int(ctx, 0);
}

// Part 0 is the year, 1 the month, any other the day; text that is not an ISO date gives NULL.
template <int Part> void FnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QDate d = ArgDate(argv[0]);
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

// Jet's DateSerial carries months and days over: month 13 is January of the next year and
// day 0 is the last day of the month before.
void FnDateSerial(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const int year = sqlite3_value_int(argv[0]);
    const int month = sqlite3_value_int(argv[1]);
    const int day = sqlite3_value_int(argv[2]);
    // Months are added to the first of January, then days: year Y, month 14, day 0 gives the last
    // day of January of Y+1, and month 0, day 1 gives the first of December of Y-1.
    const QDate first = QDate(year, 1, 1).addMonths(month - 1);
    ResultText(ctx, IsoDate(first.addDays(day - 1)));
}

void FnIsDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Jet's True is -1, so IsDate and IsNull answer -1 or 0.
    sqlite3_result_int(ctx, ArgDate(argv[0]).isValid() ? -1 : 0);
}

void FnIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, IsNull(argv[0]) ? -1 : 0);
}

void FnVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0])) {
        sqlite3_result_double(ctx, 0.0);
        return;
    }
    // Stored numbers keep their type; only text goes through Val, and NULL gives 0.0 rather than
    // NULL.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    sqlite3_result_double(ctx, Val(ArgText(argv[0])));
}

void FnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = ArgText(argv[0]);
    // A start below 1 counts as 1 and a negative length as 0; without a length, -1 makes mid take
    // the rest. Mid("abcdef", 2, 3) gives "bcd".
    const int start = std::max(1, sqlite3_value_int(argv[1]));
    const int length = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : -1;
    ResultText(ctx, s.mid(start - 1, length));
}

void FnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, int(ArgText(argv[0]).size()));
}

template <int Which> void FnCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        ResultText(ctx, Which == 0 ? ArgText(argv[0]).toUpper() : ArgText(argv[0]).toLower());
}

void FnUpperNoAccents(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        ResultText(ctx, TextConverter::UpperNoAccents(ArgText(argv[0])));
}

// InStr([start,] text, search): 1-based position or 0.
void FnInStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    int start = 1;
    int first = 0;
    // With three arguments the first is the start and the others move one place: InStr(3,
    // "abcabc", "b") searches from index 2, finds index 4 and gives 5.
    if (argc == 3) {
        start = std::max(1, sqlite3_value_int(argv[0]));
        first = 1;
    }
    if (IsNull(argv[first]) || IsNull(argv[first + 1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const qsizetype at = ArgText(argv[first]).indexOf(ArgText(argv[first + 1]), start - 1);
    sqlite3_result_int(ctx, at < 0 ? 0 : int(at) + 1);
}

// Jet truth: a non-zero number, "true" in any case, or text whose leading number is non-zero; "-1"
// is true, while "yes" and NULL are false.
bool ArgTrue(sqlite3_value *v)
{
    if (IsNull(v))
        return false;
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_value_double(v) != 0.0;
    const QString t = ArgText(v).trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return Val(t) != 0.0;
}

void FnIIf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // SQLite evaluates both branches before the call, unlike CASE; the chosen value keeps its
    // type.
    sqlite3_result_value(ctx, ArgTrue(argv[0]) ? argv[1] : argv[2]);
}

void FnCDbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_double(ctx, IsNull(argv[0]) ? 0.0 : sqlite3_value_double(argv[0]));
}

// CLng/CInt round half to even, as the old engine did.
void FnCLng(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const double v = IsNull(argv[0]) ? 0.0 : sqlite3_value_double(argv[0]);
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::nearbyint(v)));
}

// Int: the largest whole number not above the value.
void FnInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // -2.5 gives -3 and 2.9 gives 2.
    sqlite3_result_int64(ctx,
                         static_cast<sqlite3_int64>(std::floor(sqlite3_value_double(argv[0]))));
}

void FnCStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    ResultText(ctx, ArgText(argv[0]));
}

// Format(value, pattern) for the patterns the program's SQL uses: date patterns made of
// yyyy, mm, dd and separators, and zero-padded whole numbers ("00", "0000").
void FnFormat(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pattern = ArgText(argv[1]);
    // A pattern of zeros only means a rounded whole number padded to its width: 7.4 with "000"
    // gives "007", while 12345 with "00" stays whole.
    const bool numeric = !pattern.isEmpty() && std::all_of(pattern.begin(), pattern.end(),
                                                           [](QChar c) { return c == u'0'; });
    if (numeric) {
        const qlonglong v = static_cast<qlonglong>(std::llround(sqlite3_value_double(argv[0])));
        ResultText(ctx, QString::number(v).rightJustified(pattern.size(), u'0'));
        return;
    }
    const QDate d = ArgDate(argv[0]);
    if (!d.isValid()) {
        ResultText(ctx, ArgText(argv[0]));
        return;
    }
    QString qtPattern = pattern;
    // mm in any case becomes Qt's month MM, so "DD/mm/YYYY" turns into "dd/MM/yyyy".
    qtPattern.replace(QLatin1String("mm"), QLatin1String("MM"), Qt::CaseInsensitive);
    qtPattern.replace(QLatin1String("DD"), QLatin1String("dd"));
    qtPattern.replace(QLatin1String("YYYY"), QLatin1String("yyyy"));
    ResultText(ctx, d.toString(qtPattern));
}

// DateAdd(interval, n, date) for "d", "m" and "yyyy".
void FnDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QDate d = ArgDate(argv[2]);
    if (!d.isValid() || IsNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString interval = ArgText(argv[0]).toLower();
    const int n = sqlite3_value_int(argv[1]);
    QDate result;
    // Another interval leaves result invalid and so gives NULL. Adding months or years to a day
    // the target month lacks gives that month's last day.
    if (interval == QLatin1String("d"))
        result = d.addDays(n);
    else if (interval == QLatin1String("m"))
        result = d.addMonths(n);
    else if (interval == QLatin1String("yyyy"))
        result = d.addYears(n);
    if (result.isValid())
        ResultText(ctx, IsoDate(result));
    else
        sqlite3_result_null(ctx);
}

// DateDiff(interval, from, to) for "d", "m" and "yyyy", counted as Jet counts boundaries.
void FnDateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QDate from = ArgDate(argv[1]);
    const QDate to = ArgDate(argv[2]);
    if (!from.isValid() || !to.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString interval = ArgText(argv[0]).toLower();
    // Days are negative when to comes first. Months and years count boundaries crossed, not whole
    // spans: the last day of a month to the first of the next is 1 month.
    if (interval == QLatin1String("d"))
        sqlite3_result_int64(ctx, from.daysTo(to));
    else if (interval == QLatin1String("m"))
        sqlite3_result_int(ctx, (to.year() - from.year()) * 12 + to.month() - from.month());
    else if (interval == QLatin1String("yyyy"))
        sqlite3_result_int(ctx, to.year() - from.year());
    else
        sqlite3_result_null(ctx);
}

// Date() of the old engine is the local date, not UTC.
void FnToday(sqlite3_context *ctx, int, sqlite3_value **)
{
    ResultText(ctx, IsoDate(QDate::currentDate()));
}

// Collation texts need not end in a NUL, so the byte count SQLite passes is used.
QString FromUtf8(int length, const void *data)
{
    return QString::fromUtf8(static_cast<const char *>(data), length);
}

// Equal without regard to case and accents, Greek and Latin alike.
int CollateGreekNoCase(void *, int la, const void *a, int lb, const void *b)
{
    const QString fa = TextConverter::UpperNoAccents(FromUtf8(la, a));
    const QString fb = TextConverter::UpperNoAccents(FromUtf8(lb, b));
    return fa.compare(fb);
}

// Greek alphabetical order: the folded capitals of the Greek block stand in alphabet order;
// ties between spellings are broken on the text itself so that the order is total.
int CollateGreek(void *, int la, const void *a, int lb, const void *b)
{
    const QString sa = FromUtf8(la, a);
    const QString sb = FromUtf8(lb, b);
    const int folded = TextConverter::UpperNoAccents(sa).compare(TextConverter::UpperNoAccents(sb));
    // Ties fall back to UTF-16 order, so spellings differing only in accents or case never compare
    // equal.
    return folded != 0 ? folded : sa.compare(sb);
}

// SQLite picks a registration by name and argument count, so Nz, Mid and InStr are listed twice
// over one function.
struct FunctionEntry {
    const char *name;
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
};

const FunctionEntry kFunctions[] = {
    {"Nz", 1, FnNz},
    {"Nz", 2, FnNz},
    {"Year", 1, FnDatePart<0>},
    {"Month", 1, FnDatePart<1>},
    {"Day", 1, FnDatePart<2>},
    {"DateSerial", 3, FnDateSerial},
    {"IsDate", 1, FnIsDate},
    {"IsNull", 1, FnIsNull},
    {"Val", 1, FnVal},
    {"Mid", 2, FnMid},
    {"Mid", 3, FnMid},
    {"Len", 1, FnLen},
    {"UCase", 1, FnCase<0>},
    {"LCase", 1, FnCase<1>},
    {"UpperNoAccents", 1, FnUpperNoAccents},
    {"InStr", 2, FnInStr},
    {"InStr", 3, FnInStr},
    {"IIf", 3, FnIIf},
    {"CDbl", 1, FnCDbl},
    {"CLng", 1, FnCLng},
    {"CInt", 1, FnCLng},
    {"Int", 1, FnInt},
    {"CStr", 1, FnCStr},
    {"Format", 2, FnFormat},
    {"DateAdd", 3, FnDateAdd},
    {"DateDiff", 3, FnDateDiff},
    {"Date", 0, FnToday},
};

} // namespace

int RegisterSqlExtensions(sqlite3 *handle)
{
    for (const auto &f : kFunctions) {
        // Date reads the clock, so only the functions with arguments are marked deterministic.
        const int deterministic = f.args == 0 ? 0 : SQLITE_DETERMINISTIC;
        const int rc =
            sqlite3_create_function_v2(handle, f.name, f.args, SQLITE_UTF8 | deterministic, nullptr,
                                       f.fn, nullptr, nullptr, nullptr);
        // The first failure ends registration and returns its code; functions added before it stay
        // registered.
        if (rc != SQLITE_OK)
            return rc;
    }
    int rc = sqlite3_create_collation_v2(handle, "GREEK_NOCASE", SQLITE_UTF8, nullptr,
                                         CollateGreekNoCase, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(handle, "GREEK", SQLITE_UTF8, nullptr, CollateGreek,
                                         nullptr);
    return rc;
}

} // namespace db
