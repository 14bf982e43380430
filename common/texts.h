#pragma once

#include "platform/db/value.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <initializer_list>

// Date, name and fixed-width texts for reports, caches and submission files. A value counts as a
// date when it is one or when its text reads as one by the regional settings; any other value
// gives "" from the date texts.

// "yyyymmdd", a year below 1900 written as 1900: the form in which dates compare as texts.
QString DateKey(const db::Value &value);
// As DateKey, the date first written as d/m/yyyy with the date symbol and read back.
QString DateToYyyymmdd(const db::Value &value);
// "yyyymmdd" without the 1900 floor.
QString DateYYYYMMDD(const db::Value &value);
QString DateYYMMDD(const db::Value &value);
QString DateDDMMYY(const db::Value &value);
QString DateDDMMYYYY(const db::Value &value);

// Local date and time with milliseconds: "2021-03-05T09:07:03.045".
QString LocalTimestampIso();
QString LocalTimestampIso(const QDateTime &moment);

// The Greek weekday names, Monday first (entries 0 to 6).
const QStringList &DayNames();
// Day 1 (Monday) to 7 (Sunday), cut to its first `length` characters unless length is 0;
// "" for any other day.
QString WeekdayName(int day, int length = 0);
// The weekday name of a date; "" when the value is not a date.
QString WeekdayNameOf(const db::Value &value);
// "Ιαν" to "Δεκ" for 1 to 12; "" for anything else.
QString MonthAbbrev(const db::Value &month);

// The trimmed text followed by the first character of `fill`, cut to `length`: a longer text
// loses its end. An empty fill or a negative length raises AppError 5.
QString PadRight(const QString &text, int length, const QString &fill);
// The first character of `fill` repeated, then the trimmed text, the last `length` characters:
// a longer text loses its beginning (names). For numbers use PadLeftChecked.
QString PadLeft(const QString &text, int length, const QString &fill);
// PadLeft for number fields of files: a trimmed text longer than `length` raises AppError 5
// instead of losing digits.
QString PadLeftChecked(const QString &text, int length, const QString &fill);

// The last `length` characters of the trimmed text, right-aligned over zeros, every character
// that is not a digit written as "0" ("12-34", 6 gives "012034"). No value or a blank text gives
// `length` zeros. A length outside 0 to 40 raises AppError 9.
QString ZeroPadDigits(const db::Value &value, int length);

// An amount's figures without separators, zero-filled to `length` (1234.5 with "#,###,##0.00"
// and 12 gives "000000123450"). A negative amount or one whose figures don't fit raises
// AppError 5: a file must not carry a malformed amount. NaN and infinities raise AppError 6.
QString FixedAmountText(double value, const QString &formatText, int length);

// The values that are not empty after trimming, trimmed, joined by `separator`.
// The text without its CR LF pairs.
QString WithoutLineBreaks(QString text);

QString JoinNonEmpty(const QString &separator, std::initializer_list<db::Value> values);
