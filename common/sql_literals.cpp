/*
 * Builds SQL literal text from db::Value inputs and runs two small generic queries, GetFieldValues
 * and RecordExists, on a table name checked against an identifier pattern. Text literals are
 * trimmed and stripped of apostrophes, and a text holding NUL is rejected. Numbers pass through
 * NumericValue and RebuiltNumberText, dates through DateValue. The where condition goes into the
 * SQL as given; only the values in params are kept out of the statement text.
 */
#include "common/sql_literals.h"

#include "common/app_error.h"
#include "common/values.h"
#include "platform/locale/regional.h"
#include "platform/support/text_converter.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// A quoted single blank stands for no text, so no value and an empty text never become an empty
// literal.
const QString kEmptyText = QStringLiteral("' '");

void CheckTableName(const QString &table)
{
    // One optional dot is allowed, so "main.Employees" passes, while "a.b.c" or a name with blanks
    // raises InvalidArgument.
    static const QRegularExpression identifier(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!identifier.match(table).hasMatch())
        throw AppError::InvalidArgument(
            QStringLiteral("Μη αποδεκτό όνομα πίνακα: \"%1\"").arg(table));
}

QString FieldText(const db::Value &value, bool convert)
{
    // No value gives an empty text, and the conversion runs on the trimmed text.
    const QString text = value.isNull() ? QString() : TrimBlanks(ValueText(value));
    return convert ? TextConverter::FieldText(text) : text;
}

} // namespace

QString SqlText(const db::Value &value, bool removeNewLines)
{
    if (value.isNull())
        return kEmptyText;
    QString text = TrimBlanks(ValueText(value));
    if (text.isEmpty())
        return kEmptyText;
    // SQLite reads a statement only up to its first NUL: the literal would lose its end.
    if (text.contains(QChar(u'\0')))
        throw AppError::InvalidArgument(
            QStringLiteral("Το κείμενο περιέχει μη αποδεκτό χαρακτήρα (NUL)."));
    // Apostrophes are deleted, not doubled, so "O'Neil" is written 'ONeil'.
    text.remove(QLatin1Char('\''));
    // Only carriage-return line-feed pairs are removed; a lone line feed or carriage return stays
    // in the literal.
    if (removeNewLines)
        text.remove(QStringLiteral("\r\n"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString SqlId(std::int64_t value)
{
    return QString::number(value);
}

QString SqlNumber(const db::Value &value)
{
    // Integer values skip number parsing and are written directly.
    if (value.type() == db::Value::Type::Integer)
        return QString::number(value.toInt());
    const std::optional<double> number = NumericValue(value);
    if (!number)
        return QStringLiteral("0");
    if (!std::isfinite(*number))
        throw AppError::Overflow();
    // The plain regional text is rebuilt with "." as the decimal point, so "1.234,56" under Greek
    // settings ends as 1234.56.
    return RebuiltNumberText(regional::PlainNumberText(*number), true);
}

QString NumberText(const db::Value &value)
{
    if (!IsNumeric(value))
        return QStringLiteral("0");
    return RebuiltNumberText(ValueText(value), false);
}

QString SqlDate(const db::Value &value)
{
    const std::optional<QDate> date = DateValue(value);
    if (!date)
        return QStringLiteral("Null");
    // Only the date part is written, as the quoted yyyy-MM-dd form.
    return QLatin1Char('\'') + date->toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString GetFieldValues(db::Database &database, const QString &table, const QString &where,
                       const db::Params &params, const QString &fieldList, bool convert,
                       const QString &separator)
{
    CheckTableName(table);
    QString sql = QStringLiteral("SELECT * FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // LIMIT 1 keeps a single row even when the condition is empty and the whole table matches.
    sql += QStringLiteral(" LIMIT 1");

    db::Recordset rows = database.Query(sql, params);
    if (rows.Eof())
        return QString();

    QString result;
    if (fieldList.isEmpty()) {
        for (int i = 0; i < rows.FieldCount(); ++i)
            result += FieldText(rows.Field(i), convert) + separator;
    } else {
        for (const QString &name : fieldList.split(QLatin1Char(',')))
            result += FieldText(rows.Field(name), convert) + separator;
    }
    // Each value was followed by the separator, so dropping separator.size() characters removes
    // only the last one: "a;b;" becomes "a;b".
    return TextConverter::DropRight(result, int(separator.size()));
}

QString GetFieldValues(db::Database &database, const QString &table, const QString &where,
                       const QString &fieldList, bool convert, const QString &separator)
{
    return GetFieldValues(database, table, where, db::Params{}, fieldList, convert, separator);
}

bool RecordExists(db::Database &database, const QString &table, const QString &where,
                  const db::Params &params)
{
    CheckTableName(table);
    // The condition is put into the statement unchanged, so an empty condition leaves "WHERE )",
    // which the database rejects as an error.
    const QString sql =
        QStringLiteral("SELECT EXISTS (SELECT 'x' FROM %1 WHERE %2)").arg(table, where);
    // EXISTS yields 1 or 0, so a nonzero value means at least one row matched.
    return database.Scalar(sql, params).toInt() != 0;
}

bool RecordExists(db::Database &database, const QString &table, const QString &where)
{
    return RecordExists(database, table, where, db::Params{});
}
