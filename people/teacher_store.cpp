/*
 * Reads and writes a company's employee records: persons in TeachersMaster, their links to
 * companies in TeachersCompanies, contracts in TeachersRelations, pays in TeachersPay and notes in
 * TeachersRest. BuildTeacherListSql and ReInsertListSql only return statement texts, with the
 * company id written in as a number. The other functions run parameterised statements on the given
 * db::Database. SavePerson, DeleteEmployee and WriteTeacherNote each do their checks and writes
 * inside one db::Transaction, committed as their last step, so an early return or a thrown error
 * leaves it uncommitted. SavePerson takes its column order from TeacherFields followed by the
 * free-field columns, and callers must pass their values in that same order.
 */
#include "people/teacher_store.h"

#include "common/lookups.h"
#include "common/record_gone.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/values.h"
#include "people/teacher_fields.h"

#include <QStringList>

namespace people {

// Each pause filter adds one condition ending in "AND", and All adds none. For example, company 3,
// Active and RegNo give "... WHERE (TeachersCompanies.TeachersCompaniesPaused = 0) AND
// TeachersCompaniesCompanyId = 3 ORDER BY RegNo".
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
    // The company condition always comes last, so the WHERE clause never ends on a dangling AND,
    // whichever filter was chosen.
    sql += QStringLiteral("TeachersCompaniesCompanyId = ") + SqlNumber(qlonglong(companyId));
    // Any order other than Alphabetical sorts by RegNo.
    sql += order == ListOrder::Alphabetical ? QStringLiteral(" ORDER BY SurName, Name, FathersName")
                                            : QStringLiteral(" ORDER BY RegNo");
    return sql;
}

// With requireLink, any link to any company is enough, not necessarily a link to the caller's
// company. The returned recordset is positioned on its one row.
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

// Trims, removes apostrophes and line breaks, then trims again because a removed character can
// leave a blank at an end. For example, "' Άλφα'" trims to itself, loses its apostrophes to become
// " Άλφα", and is stored as "Άλφα".
QString StoredText(const QString &text)
{
    QString stored = TrimBlanks(text);
    stored.remove(QLatin1Char('\''));
    stored.remove(QLatin1Char('\r'));
    stored.remove(QLatin1Char('\n'));
    stored = TrimBlanks(stored);
    // An empty result, for example from "''", is stored as a single blank, so a card text is never
    // written as an empty string.
    return stored.isEmpty() ? QStringLiteral(" ") : stored;
}

// Only persons linked to companyId are searched. The person's own row (masterId) is excluded, so
// re-saving a card with its own number does not count as a clash. LIMIT 1 stops at the first
// match.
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

// The order here is the order that SavePerson expects for its values: every TeacherFields column
// first, then the free-field columns for rows 0 to kFreeFieldCount - 1.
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
    // This size check runs only in builds where Q_ASSERT is active; elsewhere a mismatch is not
    // caught here.
    Q_ASSERT(values.size() == std::size_t(columns.size()));
    // The registry number is found by its column name, so it follows any reordering of
    // TeacherFields.
    const int regNoIndex = int(columns.indexOf(QStringLiteral("RegNo")));

    PersonSave result;
    // The transaction is opened before the existence checks and the registry-number test, so the
    // checks and the writes see the same stored state.
    db::Transaction transaction(database);
    // What the card was read from, deleted meanwhile by another workstation, is not written
    // again: an update would store nothing, a link would name no person.
    if (masterId != 0)
        RequireRecord(database, QStringLiteral("TeachersMaster"), QStringLiteral("Id = ?"),
                      {qlonglong(masterId)}, EmployeeGoneText());
    // linkId 0 means the card has no link in this company yet, so there is nothing to check.
    if (linkId != 0)
        RequireRecord(database, QStringLiteral("TeachersCompanies"),
                      QStringLiteral("TeachersCompaniesId = ?"), {qlonglong(linkId)},
                      EmployeeGoneText());
    const QString regNo = values[regNoIndex].toString();
    // A registry number that is blank or only spaces skips the uniqueness test, so several persons
    // may have none. On a clash the function returns before writing anything, and the transaction
    // is left uncommitted.
    if (!regNo.trimmed().isEmpty() && RegNoTaken(database, companyId, regNo, masterId)) {
        result.outcome = PersonSave::Outcome::RegNoTaken;
        return result;
    }

    // The parameters start as the values in column order; the update then appends the id for its
    // WHERE clause.
    db::Params params(values.begin(), values.end());
    // Every column is assigned. With n card columns and the 20 free fields, the statement has n +
    // 20 assignments and n + 21 parameters.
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
        // The insert names one extra column, NewRowForKorvane, so it needs columns.size() + 1
        // placeholders. The lambda copies the parameters and appends 0 for that extra column.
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
        // The new id is used by the link check and the link insert below, and is returned to the
        // caller.
        masterId = database.LastInsertId();
    }
    result.masterId = masterId;

    // A link that another workstation wrote meanwhile is not written twice.
    if (linkId == 0 &&
        database
            .Query(
                QStringLiteral("SELECT 1 FROM TeachersCompanies WHERE "
                               "TeachersCompaniesMasterId = ? AND TeachersCompaniesCompanyId = ?"),
                {qlonglong(masterId), qlonglong(companyId)})
            .Eof()) {
        // The new link is written with TeachersCompaniesPaused set to db::kYes. The tests find
        // this stored as -1, so BuildTeacherListSql's Paused filter lists such a person.
        database.Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                        "TeachersCompaniesCompanyId, TeachersCompaniesPaused) "
                                        "VALUES (?, ?, ?)"),
                         {qlonglong(masterId), qlonglong(companyId), db::kYes});
        // This stays false when the card already had a link, or when another link for this person
        // and company was found.
        result.linked = true;
    }
    transaction.Commit();
    return result;
}

// Pays of every company count, matched by PayMasterId. LIMIT 1 stops at the first one.
bool HasStoredPays(db::Database &database, std::int64_t masterId)
{
    return !database
                .Query(QStringLiteral("SELECT 1 FROM TeachersPay WHERE PayMasterId = ? LIMIT 1"),
                       {qlonglong(masterId)})
                .Eof();
}

EmployeeDeletion DeleteEmployee(db::Database &database, std::int64_t companyId,
                                std::int64_t masterId, std::int64_t linkId)
{
    db::Transaction transaction(database);
    // The company and person parameters are shared by the sent-pay test and the contract delete.
    const db::Params contract{qlonglong(companyId), qlonglong(masterId)};
    // Counts only pays of this person's contracts in this company, and only those with at least
    // one of the three sent flags non-zero.
    const bool sent =
        !database
             .Query(QStringLiteral("SELECT 1 FROM TeachersPay WHERE PayTeacherRelationId IN "
                                   "(SELECT Id FROM TeachersRelations WHERE CompanyId = ? AND "
                                   "MasterId = ?) AND (PayIsSendToAPD <> 0 OR PayIsSendToFMY <> 0 "
                                   "OR PayIsSendToBNK <> 0) LIMIT 1"),
                    contract)
             .Eof();
    // Returns before any delete, leaving the transaction uncommitted.
    if (sent)
        return EmployeeDeletion::SentPays;
    // The link, the contracts and (by their cascade) the pays all of the one company.
    database.Execute(QStringLiteral("DELETE FROM TeachersCompanies WHERE TeachersCompaniesId = ? "
                                    "AND TeachersCompaniesCompanyId = ? AND "
                                    "TeachersCompaniesMasterId = ?"),
                     {qlonglong(linkId), qlonglong(companyId), qlonglong(masterId)});
    // The orphan sweep below scans the whole person table. Any person left with no link, contract
    // or pay is removed, not only this one.
    database.Execute(
        QStringLiteral("DELETE FROM TeachersRelations WHERE CompanyId = ? AND MasterId = ?"),
        contract);
    // A person still named by a contract or a pay stays, so that none is left without its person.
    database.Execute(QStringLiteral(
        "DELETE FROM TeachersMaster WHERE NOT EXISTS (SELECT 1 FROM TeachersCompanies WHERE "
        "TeachersCompaniesMasterId = TeachersMaster.Id) AND NOT EXISTS (SELECT 1 FROM "
        "TeachersRelations WHERE TeachersRelations.MasterId = TeachersMaster.Id) AND NOT EXISTS "
        "(SELECT 1 FROM TeachersPay WHERE TeachersPay.PayMasterId = TeachersMaster.Id)"));
    transaction.Commit();
    return EmployeeDeletion::Deleted;
}

// Joins every link of each person, so a person linked to two other companies gives two rows.
// Persons linked to this company are excluded, and persons with no link at all never appear.
QString ReInsertListSql(std::int64_t companyId)
{
    return QStringLiteral("SELECT TeachersMaster.* FROM TeachersMaster INNER JOIN "
                          "TeachersCompanies ON TeachersMaster.Id = "
                          "TeachersCompanies.TeachersCompaniesMasterId WHERE TeachersMaster.Id "
                          "NOT IN (SELECT TeachersCompaniesMasterId FROM TeachersCompanies WHERE "
                          "TeachersCompaniesCompanyId = ") +
           SqlNumber(qlonglong(companyId)) + QStringLiteral(") ORDER BY SurName, Name");
}

// Only the person's row with the lowest rowid is read; any further rows are ignored.
QString ReadTeacherNote(db::Database &database, std::int64_t masterId)
{
    return database
        .Scalar(QStringLiteral("SELECT MasterMemo FROM TeachersRest WHERE MasterId = ? "
                               "ORDER BY rowid LIMIT 1"),
                {qlonglong(masterId)})
        .toString();
}

void WriteTeacherNote(db::Database &database, std::int64_t masterId, const QString &note)
{
    db::Transaction transaction(database);
    // The person's existence is checked inside the transaction, before any notes row is touched.
    RequireRecord(database, QStringLiteral("TeachersMaster"), QStringLiteral("Id = ?"),
                  {qlonglong(masterId)}, EmployeeGoneText());
    // This finds the same row that ReadTeacherNote reads, so a note written here is the one read
    // back.
    const db::Value row = database.Scalar(
        QStringLiteral("SELECT rowid FROM TeachersRest WHERE MasterId = ? ORDER BY rowid LIMIT 1"),
        {qlonglong(masterId)});
    // A null rowid means the person has no notes row yet, so one is inserted; otherwise only that
    // first row is updated.
    if (row.isNull())
        database.Execute(
            QStringLiteral("INSERT INTO TeachersRest (MasterId, MasterMemo) VALUES (?, ?)"),
            {qlonglong(masterId), note});
    else
        database.Execute(QStringLiteral("UPDATE TeachersRest SET MasterMemo = ? WHERE rowid = ?"),
                         {note, row});
    transaction.Commit();
}

std::vector<SuspensionLine> SuspensionLines(db::Database &database, std::int64_t companyId,
                                            const QString &dateSymbol)
{
    // The separator is placed between the day, month and year; "." gives "dd.MM.yyyy", and an
    // empty symbol falls back to "/".
    const QString format =
        QStringLiteral("dd%1MM%1yyyy").arg(dateSymbol.isEmpty() ? QStringLiteral("/") : dateSymbol);
    // Only contracts whose RelationId exists in Relations and whose EnabledRelation is non-zero
    // are listed. The rows come one per contract, so a person with two such contracts gives two
    // lines.
    db::Recordset rs = database.Query(
        QStringLiteral(
            "SELECT TeachersCompaniesMasterId, SurName, Name, RegNo, SuspendDateFrom, "
            "SuspendDateTo FROM ((TeachersCompanies INNER JOIN TeachersRelations ON "
            "TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId AND "
            "TeachersCompanies.TeachersCompaniesMasterId = TeachersRelations.MasterId) INNER JOIN "
            "TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.Id) "
            "INNER JOIN Relations ON TeachersRelations.RelationId = Relations.Id WHERE "
            "TeachersCompaniesCompanyId = ? AND EnabledRelation <> 0 "
            "ORDER BY SurName, Name, FathersName, RegNo"),
        {qlonglong(companyId)});
    std::vector<SuspensionLine> lines;
    for (; !rs.Eof(); rs.MoveNext()) {
        const db::Value regNo = rs.Field(QStringLiteral("RegNo"));
        // Blank parts are left out of the text. A registry number appears trimmed and in brackets,
        // and only when it is not blank.
        QString text = JoinNonEmpty(
            QStringLiteral(" "),
            {rs.Field(QStringLiteral("SurName")), rs.Field(QStringLiteral("Name")),
             IsBlank(regNo)
                 ? db::Value()
                 : db::Value(QLatin1Char('(') + regNo.toString().trimmed() + QLatin1Char(')'))});
        const std::optional<QDate> from = DateValue(rs.Field(QStringLiteral("SuspendDateFrom")));
        const std::optional<QDate> to = DateValue(rs.Field(QStringLiteral("SuspendDateTo")));
        // With only a start date d the text ends in "[d-]", with only an end date e in "[-e]", and
        // with both in "[d--e]". With neither date, nothing is added.
        if (from || to) {
            text += QStringLiteral(" --> [");
            if (from)
                text += from->toString(format) + QLatin1Char('-');
            if (to)
                text += QLatin1Char('-') + to->toString(format);
            text += QLatin1Char(']');
        }
        lines.push_back({rs.Field(QStringLiteral("TeachersCompaniesMasterId")).toInt(), text});
    }
    return lines;
}

int SetSuspensionDates(db::Database &database, std::int64_t companyId,
                       const std::vector<std::int64_t> &masterIds, const std::optional<QDate> &from,
                       const std::optional<QDate> &to)
{
    // An empty id list returns 0 without running the statement, which would otherwise hold an
    // empty IN list.
    if (masterIds.empty())
        return 0;
    // The parameters follow placeholder order: the two dates, then one per id, then the company. A
    // missing end is written as Null. For example, two ids give "IN (?,?)" and five parameters.
    db::Params params{from ? db::Value(*from) : db::Value(), to ? db::Value(*to) : db::Value()};
    for (const std::int64_t id : masterIds)
        params.push_back(qlonglong(id));
    params.push_back(qlonglong(companyId));
    database.Execute(
        QStringLiteral("UPDATE TeachersRelations SET SuspendDateFrom = ?, "
                       "SuspendDateTo = ? WHERE MasterId IN (") +
            QStringList(qsizetype(masterIds.size()), QStringLiteral("?")).join(QLatin1Char(',')) +
            QStringLiteral(") AND CompanyId = ? AND EnabledRelation <> 0"),
        params);
    // Counts contract rows changed, so a person with two active contracts in the company counts
    // twice.
    return database.Changes();
}

} // namespace people
