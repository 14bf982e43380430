/*
 * Stores a company's departments in the Schools table. It proposes the next sort number, checks
 * whether a code is used by any other row, writes the card inside a transaction, and deletes a
 * department together with its contract rows unless pays refer to it.
 */
#include "organisation/departments.h"

#include "common/values.h"
#include "organisation/row_writer.h"

#include <algorithm>

namespace organisation {

namespace {

constexpr int kHighestSortNumber = 99;

} // namespace

int NextSortNumber(db::Database &database, std::int64_t companyId)
{
    // The rows come highest SchoolAA first, and rows whose code is a single blank are left out.
    const db::Value highest = database.Scalar(
        QStringLiteral("SELECT SchoolAA FROM Schools WHERE SchoolCode <> ' ' AND Companies_ID = ? "
                       "ORDER BY SchoolAA DESC"),
        {IdValue(companyId)});
    if (highest.isNull() || TrimBlanks(highest.toString()).isEmpty())
        return 1;
    // Example: a highest of 7 gives 8, while a stored 99 gives 100, which the clamp holds at 99. A
    // blank stored value gives 1, the same as having no rows.
    return int(std::clamp<std::int64_t>(highest.toInt() + 1, 1, kHighestSortNumber));
}

bool SchoolCodeTaken(db::Database &database, const QString &code, std::int64_t exceptId)
{
    return !database
                .Query(QStringLiteral("SELECT 1 FROM Schools WHERE SchoolCode = ? AND Id <> ?"),
                       {LiteralText(code), IdValue(exceptId)})
                .IsEmpty();
}

std::optional<std::int64_t> SaveSchool(db::Database &database, std::int64_t id,
                                       std::int64_t companyId, const SchoolCard &card)
{
    db::Transaction transaction(database);
    // An empty sort number is stored as a null value rather than 0.
    const db::Value sortNumber =
        card.sortNumber ? db::Value(qlonglong(*card.sortNumber)) : db::Value();
    const auto written = WriteRow(database, QStringLiteral("Schools"), id,
                                  {{QStringLiteral("SchoolCode"), TrimBlanks(card.code)},
                                   {QStringLiteral("SchoolDescription"), card.description},
                                   {QStringLiteral("SchoolAA"), sortNumber},
                                   {QStringLiteral("Companies_ID"), IdValue(companyId)}});
    // The transaction is committed only when WriteRow returned a row Id.
    if (written)
        transaction.Commit();
    return written;
}

bool SchoolHasPays(db::Database &database, std::int64_t id)
{
    return !database
                .Query(QStringLiteral("SELECT 1 FROM TeachersPay WHERE PaySchools_ID = ? LIMIT 1"),
                       {IdValue(id)})
                .IsEmpty();
}

bool SchoolHasContracts(db::Database &database, std::int64_t id)
{
    return !database
                .Query(QStringLiteral(
                           "SELECT 1 FROM TeachersRelationsSchools WHERE Schools_ID = ? LIMIT 1"),
                       {IdValue(id)})
                .IsEmpty();
}

SchoolDeletion DeleteSchool(db::Database &database, std::int64_t id)
{
    db::Transaction transaction(database);
    // The pay check runs inside the transaction before anything is deleted. When pays exist, the
    // function returns without committing.
    if (SchoolHasPays(database, id))
        return SchoolDeletion::HasPays;
    // The contract rows are removed first, so no TeachersRelationsSchools row is left naming the
    // removed department.
    database.Execute(QStringLiteral("DELETE FROM TeachersRelationsSchools WHERE Schools_ID = ?"),
                     {IdValue(id)});
    database.Execute(QStringLiteral("DELETE FROM Schools WHERE Id = ?"), {IdValue(id)});
    transaction.Commit();
    return SchoolDeletion::Deleted;
}

} // namespace organisation
