/*
 * Saves a card's columns with parameterised INSERT and UPDATE statements and recognises a
 * unique-index refusal. Values are always bound; only the table and column names are formatted
 * into the text.
 */
#include "organisation/row_writer.h"

#include "common/sql_literals.h"

#include <QStringList>

namespace organisation {

QString LiteralText(const QString &text)
{
    // Drops the first and last characters of the literal SqlText builds, keeping the stored text
    // between them.
    return SqlText(text, true).mid(1).chopped(1);
}

bool IsUniqueViolation(const db::Error &error, const QString &tableColumn)
{
    return error.kind() == db::Error::Kind::Constraint &&
           error.message().contains(QStringLiteral("UNIQUE")) &&
           error.message().contains(tableColumn);
}

std::optional<std::int64_t> WriteRow(db::Database &database, const QString &table, std::int64_t id,
                                     const RowValues &values)
{
    QStringList names;
    db::Params params;
    for (const auto &[name, value] : values) {
        names << name;
        params.push_back(value);
    }
    if (id == 0) {
        // Three columns give "?,?,?," and, chopped, "?,?,?": one mark for each bound value, in the
        // names' order.
        const QString marks = QStringLiteral("?,").repeated(int(names.size())).chopped(1);
        database.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table, names.join(QLatin1Char(',')), marks),
                         params);
        return database.LastInsertId();
    }
    // The Id is bound last to match the WHERE mark that follows the SET marks, which are joined as
    // "a = ?, b = ?".
    params.push_back(IdValue(id));
    database.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Id = ?")
                         .arg(table, names.join(QStringLiteral(" = ?, "))),
                     params);
    if (database.Changes() == 0)
        return std::nullopt;
    return id;
}

} // namespace organisation
