#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// The user's regional settings: decimal and grouping symbols, date and time separators, date
// order and clock. They are kept in the per-user settings (group "International", under the
// value names Windows uses in "Control Panel\International") and default to the system locale.
//
// Every number and date that the program reads from or writes to text goes through here. Nothing
// depends on the process's C locale or on QLocale's default.
namespace regional {

// The locale items the program reads, numbered as the Windows locale interface numbers them.
enum Item : int {
    kDecimalSeparator = 14,
    kThousandSeparator = 15,
    kDateSeparator = 29,
    kTimeSeparator = 30,
    kLongDateOrder = 34,
    kTimeFormat = 35,
};

// One character each.
struct Symbols {
    QString decimalSymbol;  // "," under the Greek settings
    QString thousandSymbol; // "."
    QString dateSymbol;     // "/"
    QString timeSymbol;     // ":"
    QString longDateOrder;  // "0" month-day-year, "1" day-month-year, "2" year-month-day
    QString timeFormat24;   // "1" for the 24-hour clock, "0" for 12 hours

    bool operator==(const Symbols &other) const = default;
};

// The settings the program requires: decimal ",", grouping ".", d/m/y dates with "/", 24-hour
// times with ":".
Symbols Greek();

// The symbols a Qt locale uses.
Symbols FromLocale(const QLocale &locale);

// --- Stored values ---------------------------------------------------------------------------

// Names of the stored values.
inline constexpr const char *kDecimalName = "sDecimal";
inline constexpr const char *kThousandName = "sThousand";
inline constexpr const char *kDateName = "sDate";
inline constexpr const char *kTimeName = "sTime";
inline constexpr const char *kTimeFormatName = "iTime";
inline constexpr const char *kLongDateName = "sLongDate";

// A stored value of the "International" group; for the six items above, the system locale's
// value when nothing is stored; otherwise "".
QString InternationalValue(const QString &name);

// Stores one value of the "International" group (an empty text as one blank); false when the
// per-user settings cannot be written.
bool SetInternationalValue(const QString &name, const QString &value);

// One locale item as text, read from the stored values ("" for an item the program doesn't know).
// The long date order is taken from the stored long date format ("dddd, d MMMM yyyy" gives "1").
QString GetLocaleValue(int item);

// The six items, each its first character, a blank for an item that reads empty.
Symbols ReadSymbols();

// --- Symbols in use --------------------------------------------------------------------------

// The symbols that the functions below use when none are passed: read from the stored values on
// first use and by Reload(), as the user's regional settings are read once per run.
Symbols Current();
void Reload();
// Replaces the symbols in use (tests; a start-up that has just rewritten the stored values).
void SetCurrent(const Symbols &symbols);

// --- Numbers ---------------------------------------------------------------------------------

// A number typed by the user: blanks around it, an optional sign, digits with grouping symbols
// anywhere in the whole part, one decimal symbol, an optional exponent ("1,5E3").
// Anything else, or no digit at all, is not a number.
std::optional<double> ParseNumber(QStringView text, const Symbols &symbols);
std::optional<double> ParseNumber(QStringView text);

// The ordinary text of a number: up to 15 significant digits, the decimal symbol, no grouping,
// "-" in front of a negative number, never an exponent (1234.56 gives "1234,56").
QString PlainNumberText(double value, const Symbols &symbols);
QString PlainNumberText(double value);

// A number written with a format of digit placeholders: "0" a digit always shown, "#" a digit
// shown when there is one, "," grouping of the whole part, "." the decimal point; characters
// before the first and after the last placeholder are copied. Rounds half away from zero on the
// number's decimal digits: "#,###,##0.00" writes 1234.5 as "1.234,50" under the Greek settings.
QString FormatNumber(double value, QStringView format, const Symbols &symbols);
QString FormatNumber(double value, QStringView format);

// `value` rounded to the decimals `format` shows, as FormatNumber rounds what it shows: what a
// cell or input of that format keeps ("#,###,##0.00" takes 22.129 to 22.13, "0.00##" takes
// 13.37255 to 13.3726).
double RoundedAsShown(double value, QStringView format);

// The one format of a rate (a percentage) wherever it is shown: two decimals, more only where the
// rate has them ("13,37", "22,295", "0,00").
inline constexpr QStringView kRateFormat = u"0.00##";

// --- Dates -----------------------------------------------------------------------------------

// A date typed by the user: three numbers separated by the date symbol, "/", "-" or ".", in the
// order of the settings, or year first when the first number has four digits (the stored
// "2020-03-05"); two-digit years 00-29 mean 2000-2029, 30-99 mean 1930-1999. A time of day may
// follow after a blank or "T" and is ignored.
std::optional<QDate> ParseDate(QStringView text, const Symbols &symbols);
std::optional<QDate> ParseDate(QStringView text);

// The short date text: day, month and four-digit year without leading zeros, in the order of
// the settings, joined by the date symbol ("5/3/2020").
QString ShortDateText(const QDate &date, const Symbols &symbols);
QString ShortDateText(const QDate &date);

} // namespace regional
