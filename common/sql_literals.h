#pragma once

#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>
#include <cstdint>

// Literal builders: the forms in which values are written into statements, when a statement is
// built as text. Nothing a value holds can leave its literal. Prefer bound parameters where the
// statement is written in code.

// A quoted text: blanks trimmed, every apostrophe removed (not doubled), with removeNewLines
// every carriage-return line-feed pair removed; no value or an empty text gives "' '".
// A number is written in its regional text ("'12,5'"). A text holding a NUL character raises
// AppError 5.
QString SqlText(const db::Value &value, bool removeNewLines = false);

// A number with "." as decimal point, "-" for a negative sign and no grouping; a formatted
// text is read as a number first ("1.234,56" gives "1234.56" under the Greek settings).
// No value, an empty text and a text that is not a number give "0"; NaN and infinities raise
// AppError 6.
QString SqlNumber(const db::Value &value);
// A key or another whole number, as SqlNumber writes it.
QString SqlId(std::int64_t value);

// The digits of a typed number as typed, without sign ("12,50" gives "12.50", "-5" gives "5");
// "0" for no value or a text that is not a number.
QString NumberText(const db::Value &value);

// A date as 'yyyy-mm-dd', the stored form, without time of day; "Null" (unquoted) when the
// value is not a date.
QString SqlDate(const db::Value &value);

// The trimmed values of the first row of `table` that meets `where` (all rows when it is empty),
// each followed by `separator`, the last separator cut off; "" when no row meets it.
// `fieldList` names the fields, separated by "," ("" for every field in its order); no value
// counts as "". `convert` passes each value through TextConverter::FieldText.
//
// `table` is a table name from the code (a plain identifier, optionally "schema.table"); anything
// else raises AppError 5. `where` is a condition written in code, its values put in with the
// literal builders or as `?` placeholders bound to `params`. Database errors (an unknown table or
// field, a malformed condition) propagate as db::Error.
QString GetFieldValues(db::Database &database, const QString &table, const QString &where,
                       const QString &fieldList, bool convert, const QString &separator);
QString GetFieldValues(db::Database &database, const QString &table, const QString &where,
                       const db::Params &params, const QString &fieldList, bool convert,
                       const QString &separator);

// Whether any row of `table` meets `where` (which must not be empty); same rules as above.
bool RecordExists(db::Database &database, const QString &table, const QString &where);
bool RecordExists(db::Database &database, const QString &table, const QString &where,
                  const db::Params &params);
