/*
 * Builds the SQL that contract documents read their rows from, plus a few helpers that the page
 * builders share. ContractSelectFrom and ContractSelectionOfRelations use the same column list and
 * the same joins, so a row from either carries the same column names. The two selections by id
 * pass all their ids as one JSON array bound to a single parameter, and they keep the caller's
 * order. IsYes, SlotText and TimetableRows read a contract's stored yes/no flags and its
 * timetable.
 */
#include "reports/other/contract_documents.h"

#include "common/lookups.h"
#include "common/sql_literals.h"
#include "common/values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace reports {

namespace {

// Each contract must have its employee and its company, so those are inner joins. The employee's
// link to that company is optional: the left join keeps a contract that has no TeachersCompanies
// row, and TeachersCompaniesId is then Null. Both link conditions are needed so that only the link
// between this employee and this company matches.
QString Joins()
{
    return QStringLiteral(
        " INNER JOIN TeachersMaster ON TeachersMaster.Id = TeachersRelations.MasterId"
        " INNER JOIN Companies ON Companies.Id = TeachersRelations.CompanyId"
        " LEFT JOIN TeachersCompanies ON TeachersCompanies.TeachersCompaniesMasterId = "
        "TeachersMaster.Id AND TeachersCompanies.TeachersCompaniesCompanyId = Companies.Id");
}

} // namespace

// The quoted aliases keep a table prefix where two tables have a column of the same name, so every
// result column name is distinct. The builders read these exact names, so renaming an alias means
// changing every builder that reads it.
QString ContractColumns()
{
    return QStringLiteral(
        "TeachersRelations.Id AS \"TeachersRelations.Id\", TeachersRelations.MasterId AS MasterId, "
        "TeachersRelations.CompanyId AS CompanyId, TeachersRelations.RelationId AS RelationId, "
        "TeachersRelations.RelationType AS RelationType, TeachersRelations.PayWay AS PayWay, "
        "TeachersRelations.AverageAmnt AS AverageAmnt, TeachersRelations.StartDate AS startdate, "
        "TeachersRelations.EndDate AS enddate, TeachersRelations.SubRelation AS SubRelation, "
        "TeachersRelations.ExistTimeTable AS ExistTimetable, "
        "TeachersRelations.EnabledRelation AS EnabledRelation, "
        "TeachersRelations.TWorkingHours AS TWorkingHours, "
        "TeachersRelations.WeeklyHours AS WeeklyHours, "
        "TeachersRelations.PrevService AS PrevService, "
        "TeachersMaster.Id AS \"TeachersMaster.ID\", TeachersMaster.RegNo AS RegNo, "
        "TeachersMaster.SurName AS surname, TeachersMaster.Name AS Name, "
        "TeachersMaster.FathersName AS FathersName, TeachersMaster.MothersName AS MothersName, "
        "TeachersMaster.HusbandsName AS HusbandsName, TeachersMaster.Sex AS Sex, "
        "TeachersMaster.DateOfBirth AS Dateofbirth, TeachersMaster.IdCardNo AS IdCardNo, "
        "TeachersMaster.IdCardDate AS IdCardDate, TeachersMaster.IdCardOffice AS IdCardOffice, "
        "TeachersMaster.TaxNo AS \"TeachersMaster.TaxNo\", "
        "TeachersMaster.TaxOffice AS \"TeachersMaster.TaxOffice\", TeachersMaster.AMKA AS amka, "
        "TeachersMaster.IKANumber AS IKANumber, TeachersMaster.TEAXNumber AS TEAXNumber, "
        "TeachersMaster.TEAIGENumber AS TEAIGENumber, "
        "TeachersMaster.Address AS \"TeachersMaster.Address\", TeachersMaster.ZipCode AS ZipCode, "
        "TeachersMaster.Area AS Area, TeachersMaster.Phone0 AS \"TeachersMaster.Phone0\", "
        "TeachersMaster.Speciality AS Speciality, TeachersMaster.Nationality AS Nationality, "
        "TeachersMaster.ForeignNumber AS ForeignNumber, "
        "TeachersMaster.FamilyStatus AS FamilyStatus, "
        "TeachersMaster.MKlimUnifiedTwo AS MKlimUnifiedTwo, "
        "TeachersMaster.MKlimUnified AS MKlimUnified, TeachersMaster.MKlim AS MKlim, "
        "Companies.Id AS \"Companies.Id\", Companies.Company AS Company, Companies.Job AS Job, "
        "Companies.Address AS \"Companies.Address\", Companies.Phone0 AS \"Companies.Phone0\", "
        "Companies.Phone1 AS \"Companies.Phone1\", Companies.Phone2 AS \"Companies.Phone2\", "
        "Companies.TaxNo AS \"Companies.TaxNo\", Companies.TaxOffice AS \"Companies.TaxOffice\", "
        "Companies.IKANo AS IKANo, Companies.TEAXNo AS TeaxNo, Companies.TEAIGENo AS TeaigeNo, "
        "Companies.Responsible AS Responsible, "
        "Companies.ResponsibleAddress AS ResponsibleAddress, "
        "Companies.ResponsibleIdNo AS ResponsibleIdNo, Companies.ProgramHours AS ProgramHours, "
        "Companies.CompanyIKAAddress AS CompanyIKAAddress, "
        "Companies.CompanyIKAAddrNumber AS CompanyIKAAddrNumber, "
        "Companies.CompanyIKAZipCode AS CompanyIKAZipCode, "
        "Companies.CompanyIKAArea AS CompanyIKAArea, "
        "Companies.CompanyIKACode AS CompanyIKACode, "
        "Companies.CompanyIKADescription AS CompanyIKADescription, "
        "TeachersCompanies.TeachersCompaniesId AS TeachersCompaniesId");
}

// No WHERE or ORDER BY is added here; the caller appends them.
QString ContractSelectFrom()
{
    return QStringLiteral("SELECT ") + ContractColumns() +
           QStringLiteral(" FROM TeachersRelations") + Joins();
}

RowSelection ContractSelectionOfRelations(const std::vector<std::int64_t> &relationIds)
{
    // The ids go into a JSON array such as [12,7] and are bound as one text parameter. SQLite's
    // json_each turns that array into one row per element: key is the position and value is the
    // id. Any number of ids therefore needs only one placeholder.
    QJsonArray ids;
    for (const std::int64_t id : relationIds)
        ids.append(qint64(id));
    // ORDER BY chosen.key returns the rows in the order of relationIds. An id with no contract
    // drops out through the inner join, a repeated id yields its contract twice, and an empty
    // vector ("[]") yields no rows.
    return {QStringLiteral("SELECT ") + ContractColumns() +
                QStringLiteral(" FROM json_each(?) AS chosen INNER JOIN TeachersRelations ON "
                               "TeachersRelations.Id = chosen.value") +
                Joins() + QStringLiteral(" ORDER BY chosen.key"),
            {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))}};
}

RowSelection EmployeeSelectionOfLinks(const std::vector<std::int64_t> &linkIds)
{
    QJsonArray ids;
    for (const std::int64_t id : linkIds)
        ids.append(qint64(id));
    // The same scheme, over TeachersCompaniesId. Here both joins are inner, so a link whose
    // employee row is missing yields nothing.
    return {QStringLiteral("SELECT TeachersMaster.*, TeachersCompanies.* FROM json_each(?) AS "
                           "chosen INNER JOIN TeachersCompanies ON "
                           "TeachersCompanies.TeachersCompaniesId = chosen.value INNER JOIN "
                           "TeachersMaster ON TeachersMaster.Id = "
                           "TeachersCompanies.TeachersCompaniesMasterId ORDER BY chosen.key"),
            {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))}};
}

bool IsYes(const db::Value &value)
{
    // A Boolean gives its own value, and an Integer or Double counts as yes whenever it is not 0,
    // so 0.5 is yes. Every other type, including the text "1", is no.
    if (value.type() == db::Value::Type::Boolean)
        return value.toBool();
    if (value.type() != db::Value::Type::Integer && value.type() != db::Value::Type::Double)
        return false;
    return value.toDouble() != 0;
}

namespace {

// The window stores a time as four digits ("0800"); a contract prints it as "08:00".
QString SlotTimeText(const db::Value &stored)
{
    const QString text = FieldText(stored);
    // Only exactly four ASCII digits are split. The check on unicode() excludes digits from other
    // scripts, which QChar::isDigit also accepts. Any other text, such as "8:00" or "800", is
    // printed as stored.
    const bool digits = text.size() == 4 && std::all_of(text.begin(), text.end(), [](QChar c) {
                            return c.isDigit() && c.unicode() < 0x80;
                        });
    return digits ? text.left(2) + QLatin1Char(':') + text.right(2) : text;
}

} // namespace

QString SlotText(const db::Recordset &row, int slot)
{
    // Column names are the base name plus the slot number, so slot 2 reads WorkingHoursFrom2,
    // WorkingHoursTo2 and WorkingHoursLiteral2.
    const QString n = QString::number(slot);
    const db::Value from = row.Field(QStringLiteral("WorkingHoursFrom") + n);
    // The end time is read only when there is a start, and a blank end still gives "08:00-".
    if (!IsBlank(from))
        return SlotTimeText(from) + QLatin1Char('-') +
               SlotTimeText(row.Field(QStringLiteral("WorkingHoursTo") + n));
    return FieldText(row.Field(QStringLiteral("WorkingHoursLiteral") + n));
}

db::Recordset TimetableRows(db::Database &database, const db::Value &relationId, bool firstWeekOnly)
{
    // The relation id is bound as a parameter, not pasted into the SQL.
    QString sql = QStringLiteral("SELECT * FROM TeachersWorkingHours WHERE TeacherRelationId = ?");
    if (firstWeekOnly)
        sql += QStringLiteral(" AND WorkingWeek = 1");
    // Rows come week by week, and within a week by WorkingOrderNo, which the terms page turns into
    // a weekday name.
    sql += QStringLiteral(" ORDER BY WorkingWeek, WorkingOrderNo");
    return database.Query(sql, {relationId});
}

} // namespace reports
