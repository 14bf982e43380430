#pragma once

#include "platform/db/value.h"

#include <QDate>
#include <QString>
#include <optional>

// How the shared routines read a value of any type: a number, a text as the user typed it (read
// by the regional settings), a date, or no value.

// The text without blanks at either end (only blanks: tabs and line breaks stay).
QString TrimBlanks(const QString &text);

// The number a value is: a number itself, a yes/no value as -1 or 0, or a text that reads as a
// number by the regional rules. No value, a date and any other text are not numbers.
std::optional<double> NumericValue(const db::Value &value);
bool IsNumeric(const db::Value &value);

// The calendar date a value is: a date itself, or a text that reads as a date by the regional
// settings (the stored "yyyy-mm-dd" among them). Any time of day is dropped.
std::optional<QDate> DateValue(const db::Value &value);
bool IsDate(const db::Value &value);

// A value as text: a number in its ordinary regional text ("12,5"), a date in the short date
// form ("5/3/2020", with the time when it has one), yes/no as "True"/"False", no value as "".
QString ValueText(const db::Value &value);

// A number's text rebuilt for statements and files: "," and "." (and the regional decimal
// symbol) become ".", a blank becomes "0", digits stay, and "-" stays when keepMinus; anything
// else is dropped, and so is a "." left at the end. Blanks at both ends are removed first.
QString RebuiltNumberText(const QString &text, bool keepMinus);
