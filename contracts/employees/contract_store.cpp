#include "contracts/employees/contract_store.h"

#include "common/lookups.h"
#include "common/sql_literals.h"

namespace contracts {

namespace {

db::Value DateValue(const std::optional<QDate> &date)
{
    return date ? db::Value(*date) : db::Value();
}

std::optional<QDate> DateOf(const db::Value &value)
{
    if (value.isNull())
        return std::nullopt;
    const QDate date = value.toDate();
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

void MarkLinkPaused(db::Database &database, std::int64_t masterId, std::int64_t companyId)
{
    const qlonglong active =
        database
            .Scalar(QStringLiteral("SELECT count(*) FROM TeachersRelations WHERE MasterId = ? "
                                   "AND CompanyId = ? AND EnabledRelation <> 0"),
                    {qlonglong(masterId), qlonglong(companyId)})
            .toInt();
    database.Execute(QStringLiteral("UPDATE TeachersCompanies SET TeachersCompaniesPaused = ? "
                                    "WHERE TeachersCompaniesMasterId = ? AND "
                                    "TeachersCompaniesCompanyId = ?"),
                     {db::YesNo(active == 0), qlonglong(masterId), qlonglong(companyId)});
}

} // namespace

QString ContractListSql(std::int64_t masterId, std::int64_t companyId)
{
    return QStringLiteral("SELECT TeachersRelations.*, Relations.Id AS RelationsId, "
                          "Relations.Relation AS wRelation FROM Relations INNER JOIN "
                          "TeachersRelations ON Relations.Id = TeachersRelations.RelationId "
                          "WHERE MasterId = %1 AND CompanyId = %2 ORDER BY StartDate DESC")
        .arg(SqlNumber(db::Value(qlonglong(masterId))), SqlNumber(db::Value(qlonglong(companyId))));
}

std::optional<ContractFields> ReadContract(db::Database &database, std::int64_t id)
{
    db::Recordset row = database.Query(
        QStringLiteral("SELECT * FROM TeachersRelations WHERE Id = ?"), {qlonglong(id)});
    if (row.Eof())
        return std::nullopt;
    ContractFields fields;
    fields.relationId = row[QStringLiteral("RelationId")].toInt();
    const db::Value relationType = row[QStringLiteral("RelationType")];
    fields.relationType = relationType.isNull() ? -1 : int(relationType.toInt());
    const db::Value payWay = row[QStringLiteral("PayWay")];
    fields.payWay = payWay.isNull() ? -1 : int(payWay.toInt());
    fields.startDate = DateOf(row[QStringLiteral("StartDate")]);
    fields.endDate = DateOf(row[QStringLiteral("EndDate")]);
    fields.subRelation = row[QStringLiteral("SubRelation")].toBool();
    fields.basicRelation = row[QStringLiteral("BasicRelation")].toBool();
    fields.enabledRelation = row[QStringLiteral("EnabledRelation")].toBool();
    fields.fmyBaseOnPrc = row[QStringLiteral("FMYBaseOnPrc")].toBool();
    fields.ikaBaseOnDay = row[QStringLiteral("IKABaseOnDay")].toBool();
    fields.weeklyHours = row[QStringLiteral("WeeklyHours")].toDouble();
    fields.ikaDays = row[QStringLiteral("IKADays")].toDouble();
    fields.workingHours = row[QStringLiteral("TWorkingHours")].toString();
    return fields;
}

std::int64_t WriteContract(db::Database &database, std::int64_t id, std::int64_t masterId,
                           std::int64_t companyId, const ContractFields &fields)
{
    db::Transaction transaction(database);
    const db::Params common = {fields.relationType < 0 ? db::Value() : db::Value(fields.relationType),
                               DateValue(fields.startDate),
                               DateValue(fields.endDate),
                               db::YesNo(fields.subRelation),
                               db::YesNo(fields.basicRelation),
                               db::YesNo(fields.enabledRelation),
                               db::YesNo(fields.fmyBaseOnPrc),
                               db::YesNo(fields.ikaBaseOnDay),
                               fields.weeklyHours,
                               fields.ikaDays,
                               fields.workingHours};
    if (id > 0) {
        db::Params params = common;
        params.push_back(qlonglong(id));
        database.Execute(QStringLiteral("UPDATE TeachersRelations SET RelationType = ?, "
                                        "StartDate = ?, EndDate = ?, SubRelation = ?, "
                                        "BasicRelation = ?, EnabledRelation = ?, FMYBaseOnPrc = ?, "
                                        "IKABaseOnDay = ?, WeeklyHours = ?, IKADays = ?, "
                                        "TWorkingHours = ? WHERE Id = ?"),
                         params);
    } else {
        db::Params params = {qlonglong(masterId), qlonglong(companyId),
                             qlonglong(fields.relationId), fields.payWay};
        params.insert(params.end(), common.begin(), common.end());
        database.Execute(
            QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                           "PayWay, RelationType, StartDate, EndDate, SubRelation, BasicRelation, "
                           "EnabledRelation, FMYBaseOnPrc, IKABaseOnDay, WeeklyHours, IKADays, "
                           "TWorkingHours, NewRowForKorvane) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            params);
        id = database.LastInsertId();
    }
    MarkLinkPaused(database, masterId, companyId);
    transaction.Commit();
    return id;
}

QStringList ContractPayPeriods(db::Database &database, std::int64_t id)
{
    QStringList periods;
    db::Recordset pays = database.Query(
        QStringLiteral("SELECT PayMonth, PayYear, PayTermId FROM TeachersPay "
                       "WHERE PayTeacherRelationId = ? ORDER BY PayYear, PayMonth"),
        {qlonglong(id)});
    for (; !pays.Eof(); pays.MoveNext())
        periods << QStringLiteral("(%1-%2) %3")
                       .arg(pays[QStringLiteral("PayMonth")].toInt())
                       .arg(pays[QStringLiteral("PayYear")].toInt())
                       .arg(PayTermName(database, pays[QStringLiteral("PayTermId")].toInt()));
    periods.removeDuplicates();
    return periods;
}

bool DeleteContract(db::Database &database, std::int64_t id, std::int64_t masterId,
                    std::int64_t companyId)
{
    db::Transaction transaction(database);
    if (database.Scalar(QStringLiteral("SELECT count(*) FROM TeachersPay "
                                       "WHERE PayTeacherRelationId = ?"),
                        {qlonglong(id)})
            .toInt() > 0)
        return false;
    database.Execute(QStringLiteral("DELETE FROM TeachersRelations WHERE Id = ?"), {qlonglong(id)});
    if (database.Scalar(QStringLiteral("SELECT count(*) FROM TeachersRelations "
                                       "WHERE MasterId = ? AND CompanyId = ?"),
                        {qlonglong(masterId), qlonglong(companyId)})
            .toInt() == 0)
        database.Execute(QStringLiteral("UPDATE TeachersCompanies SET TeachersCompaniesPaused = ? "
                                        "WHERE TeachersCompaniesMasterId = ? AND "
                                        "TeachersCompaniesCompanyId = ?"),
                         {db::YesNo(true), qlonglong(masterId), qlonglong(companyId)});
    transaction.Commit();
    return true;
}

} // namespace contracts
