#include "people/teacher_store.h"

#include "common/sql_literals.h"
#include "common/values.h"
#include "people/teacher_fields.h"

#include <QStringList>

namespace people {

QString BuildTeacherListSql(std::int64_t companyId, PauseFilter pause, ListOrder order)
{
    QString sql = QStringLiteral(
        "SELECT TeachersCompanies.*, TeachersMaster.* FROM TeachersCompanies INNER JOIN "
        "TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.Id "
        "WHERE ");
    if (pause == PauseFilter::Paused)
        sql += QStringLiteral("(TeachersCompanies.TeachersCompaniesPaused <> 0) AND ");
    else if (pause == PauseFilter::Active)
        sql += QStringLiteral("(TeachersCompanies.TeachersCompaniesPaused = 0) AND ");
    sql += QStringLiteral("TeachersCompaniesCompanyId = ") + SqlNumber(qlonglong(companyId));
    sql += order == ListOrder::Alphabetical ? QStringLiteral(" ORDER BY SurName, Name, FathersName")
                                            : QStringLiteral(" ORDER BY RegNo");
    return sql;
}

std::optional<db::Recordset> ReadPerson(db::Database &database, std::int64_t masterId,
                                        bool requireLink)
{
    const QString sql =
        requireLink
            ? QStringLiteral("SELECT TeachersMaster.* FROM TeachersMaster WHERE Id = ? AND EXISTS "
                             "(SELECT 1 FROM TeachersCompanies WHERE TeachersCompaniesMasterId = "
                             "TeachersMaster.Id)")
            : QStringLiteral("SELECT * FROM TeachersMaster WHERE Id = ?");
    db::Recordset rs = database.Query(sql, {qlonglong(masterId)});
    if (rs.Eof())
        return std::nullopt;
    return rs;
}

QString StoredText(const QString &text)
{
    QString stored = TrimBlanks(text);
    stored.remove(QLatin1Char('\''));
    stored.remove(QLatin1Char('\r'));
    stored.remove(QLatin1Char('\n'));
    stored = TrimBlanks(stored);
    return stored.isEmpty() ? QStringLiteral(" ") : stored;
}

bool RegNoTaken(db::Database &database, std::int64_t companyId, const QString &regNo,
                std::int64_t masterId)
{
    return !database
                .Query(QStringLiteral(
                           "SELECT 1 FROM TeachersCompanies INNER JOIN TeachersMaster ON "
                           "TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.Id "
                           "WHERE TeachersCompaniesCompanyId = ? AND RegNo = ? "
                           "AND TeachersMaster.Id <> ? LIMIT 1"),
                       {qlonglong(companyId), regNo, qlonglong(masterId)})
                .Eof();
}

namespace {

QStringList PersonColumns()
{
    QStringList columns;
    for (const TeacherField &field : TeacherFields())
        columns << QString::fromLatin1(field.column);
    for (int row = 0; row < kFreeFieldCount; ++row)
        columns << FreeFieldColumn(row);
    return columns;
}

} // namespace

PersonSave SavePerson(db::Database &database, std::int64_t companyId, std::int64_t masterId,
                      std::int64_t linkId, const std::vector<db::Value> &values)
{
    const QStringList columns = PersonColumns();
    Q_ASSERT(values.size() == std::size_t(columns.size()));
    const int regNoIndex = int(columns.indexOf(QStringLiteral("RegNo")));

    PersonSave result;
    db::Transaction transaction(database);
    const QString regNo = values[regNoIndex].toString();
    if (!regNo.trimmed().isEmpty() && RegNoTaken(database, companyId, regNo, masterId)) {
        result.outcome = PersonSave::Outcome::RegNoTaken;
        return result;
    }

    db::Params params(values.begin(), values.end());
    if (masterId != 0) {
        QStringList assignments;
        for (const QString &column : columns)
            assignments << column + QStringLiteral(" = ?");
        params.push_back(qlonglong(masterId));
        database.Execute(QStringLiteral("UPDATE TeachersMaster SET ") +
                             assignments.join(QStringLiteral(", ")) +
                             QStringLiteral(" WHERE Id = ?"),
                         params);
    } else {
        database.Execute(
            QStringLiteral("INSERT INTO TeachersMaster (") + columns.join(QStringLiteral(", ")) +
                QStringLiteral(", NewRowForKorvane) VALUES (") +
                QStringList(columns.size() + 1, QStringLiteral("?")).join(QStringLiteral(", ")) +
                QLatin1Char(')'),
            [&] {
                db::Params inserted = params;
                inserted.push_back(0);
                return inserted;
            }());
        masterId = database.LastInsertId();
    }
    result.masterId = masterId;

    if (linkId == 0) {
        database.Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                        "TeachersCompaniesCompanyId, TeachersCompaniesPaused) "
                                        "VALUES (?, ?, ?)"),
                         {qlonglong(masterId), qlonglong(companyId), db::kYes});
        result.linked = true;
    }
    transaction.Commit();
    return result;
}

} // namespace people
