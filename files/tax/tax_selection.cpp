/*
 * Builds the SQL the tax tool selects with and reads the selected pay rows into TaxPayRow values.
 * FixBrowseSql assembles one WHERE clause for either a contracts query or a pay-rows query.
 * TaxEmployeeItems and YearEndCases use the contracts side to list employees paid in a year and
 * open contracts that lack a tax settlement. TaxPayRowReader wraps a pay-rows selection in an
 * outer query of the columns the file needs and adds up four pay-out codes per pay. TaxScratchRows
 * reads the database only on its first walk, inside a read transaction when none is open. It
 * copies each row to a scratch file, and every later walk replays that file.
 */
#include "files/tax/tax_selection.h"

#include "files/common/employee_entries.h"

#include "common/money.h"
#include "common/sql_literals.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/stored_pay_readers.h"
#include "platform/files/run_folder.h"
#include "platform/support/text_converter.h"

#include <QDataStream>
#include <QStringList>

#include <optional>

namespace tax {

namespace {

// The aliases TaxMasterId and TaxRelationName are the names TaxPayRowReader's outer SELECT reads,
// because the starred tables could repeat columns such as ID.
const QString kPayRowColumns = QStringLiteral(
    "SELECT TeachersCompanies.*, TeachersMaster.*, TeachersPay.*, TeachersRelations.*, "
    "Relations.RelationType, Companies.IKANo, TeachersMaster.ID AS TaxMasterId, "
    "Relations.Relation AS TaxRelationName");

// TeachersCompanies is joined on both the employee and the contract's company, so a pay appears
// only where the employee is linked to that company.
const QString kPayRowsFrom = QStringLiteral(
    " FROM TeachersPay"
    " INNER JOIN TeachersMaster ON TeachersMaster.ID = TeachersPay.PayMasterId"
    " INNER JOIN TeachersRelations ON TeachersRelations.Id = TeachersPay.PayTeacherRelationId"
    " INNER JOIN Relations ON Relations.Id = TeachersRelations.RelationId"
    " INNER JOIN Companies ON Companies.Id = TeachersRelations.CompanyId"
    " INNER JOIN TeachersCompanies ON TeachersCompanies.TeachersCompaniesMasterId = "
    "TeachersMaster.ID AND TeachersCompanies.TeachersCompaniesCompanyId = Companies.Id");

// One row per contract of an employee-company link; TaxContractId is what TaxEmployeeItems looks
// up pays by.
const QString kContractsQuery = QStringLiteral(
    "SELECT TeachersCompanies.*, TeachersRelations.*, TeachersMaster.*, Relations.*, "
    "Companies.IKANo, Companies.CompanyCode, TeachersMaster.ID AS TaxMasterId, "
    "TeachersRelations.Id AS TaxContractId"
    " FROM TeachersCompanies"
    " INNER JOIN TeachersRelations ON TeachersRelations.MasterId = "
    "TeachersCompanies.TeachersCompaniesMasterId AND TeachersRelations.CompanyId = "
    "TeachersCompanies.TeachersCompaniesCompanyId"
    " INNER JOIN TeachersMaster ON TeachersMaster.ID = TeachersCompanies.TeachersCompaniesMasterId"
    " INNER JOIN Companies ON Companies.Id = TeachersCompanies.TeachersCompaniesCompanyId AND "
    "Companies.Id = TeachersRelations.CompanyId"
    " INNER JOIN Relations ON Relations.Id = TeachersRelations.RelationId");

// Shared name ordering of both queries, using Greek collation.
const QString kNames =
    QStringLiteral("TeachersMaster.SurName COLLATE GREEK, TeachersMaster.Name COLLATE GREEK, "
                   "TeachersMaster.FathersName COLLATE GREEK");

// Matched as a prefix of the relation name after that name is upper-cased and stripped of accents.
const QString kFreelancers = QStringLiteral("ΕΛΕΥΘΕΡΟΙ ΕΠΑΓΓΕΛΜΑΤΙΕΣ");

// A null field gives an empty string; any other value is trimmed.
QString Str(const db::Recordset &row, const char *name)
{
    const db::Value value = row.Field(QLatin1String(name));
    return value.isNull() ? QString() : value.toString().trimmed();
}

double StoredAmount(const db::Recordset &row, const char *name)
{
    return row.Field(QLatin1String(name)).toDouble();
}

QDate DateOf(const db::Recordset &row, const char *name)
{
    return row.Field(QLatin1String(name)).toDate();
}

// Comma-joined ids for an IN list; both callers avoid calling it with an empty vector.
QString IdList(const std::vector<std::int64_t> &ids)
{
    QStringList list;
    for (const std::int64_t id : ids)
        list << SqlId(id);
    return list.join(QLatin1Char(','));
}

} // namespace

// Filters by the company's IKANo, so the pays of every company sharing that number are selected.
// Each condition ends in "And", and the chop below removes the last one.
TaxSql FixBrowseSql(db::Database &database, const TaxOptions &o, const TaxScope &scope,
                    bool pScript, bool pDisk)
{
    QString c;
    db::Recordset company =
        database.Query(QStringLiteral("SELECT IKANo FROM Companies WHERE Id = ?"),
                       {static_cast<long long>(scope.companyId)});
    // Without the company row nothing is selected, rather than the pays of every company.
    if (company.Eof())
        c = QStringLiteral(" where Companies.Id =") + SqlId(scope.companyId) +
            QStringLiteral(" And");
    else
        c = QStringLiteral(" where Companies.IKANo =") +
            SqlText(company.Field(QStringLiteral("IKANo")), true) + QStringLiteral(" And");
    if (pScript) {
        // Year and PaySchools_ID are always filtered on the pay side; the month is added only for
        // a monthly file.
        c += QStringLiteral(" PaySchools_ID=") + SqlId(0) + QStringLiteral(" and  (PayYear=") +
             SqlId(o.kind.year) + QStringLiteral(") And ");
        if (o.kind.period == TaxPeriod::Monthly)
            c += QStringLiteral("PayMonth=") + SqlId(o.kind.month) + QStringLiteral(" And ");
        // The arrears-paid term is excluded unless includeType07 is set, and the three suspension
        // terms unless includeAnastoli is set.
        if (!o.includeType07)
            c += QStringLiteral("PayTermId not in (%1) And ").arg(pay::terms::kArrearsPaid);
        if (!o.includeAnastoli)
            c += QStringLiteral("PayTermId not in (%1) And ")
                     .arg(pay::terms::SqlTerms({pay::terms::kSuspension,
                                                pay::terms::kSuspensionEasterBonus,
                                                pay::terms::kSuspensionChristmasBonus}));
        // The employee scope applies only to the pay query.
        if (!scope.employeeIds.empty())
            c += QStringLiteral(" TeachersCompanies.TeachersCompaniesMasterId In (") +
                 IdList(scope.employeeIds) + QStringLiteral(") And ");
    }
    // Trace: " where Companies.IKANo ='x' And" loses " And". With pay conditions, "... PayMonth=3
    // And " loses "And " and trimmed() drops the space that remains.
    c.chop(4);
    c = c.trimmed();
    // The contracts query is ordered by names and then by master ID; the bare condition is
    // returned alongside it.
    if (!pScript)
        return {kContractsQuery + QLatin1Char(' ') + c + QStringLiteral(" Order By ") + kNames +
                    QStringLiteral(", TeachersMaster.ID"),
                c};
    // Within one employee, rows are ordered by contract ascending, then term descending, absence
    // start and pay id. With pDisk, TaxNo comes first, so the rows of one tax number are adjacent
    // as the file writer's grouping needs.
    const QString order = QStringLiteral(
        ",TeachersMaster.ID,TeachersPay.PayTeacherRelationId asc, TeachersPay.PayTermId desc, "
        "TeachersPay.PayAbsentStartDate, TeachersPay.PayId");
    return {kPayRowColumns + kPayRowsFrom + QLatin1Char(' ') + c + QStringLiteral(" Order By ") +
                (pDisk ? QStringLiteral("TeachersMaster.TaxNo,") : QString()) + kNames + order,
            c};
}

// Uses default options and the contracts query. An employee is added on the first contract that
// has a pay in `year`, so an unpaid first contract does not hide a paid later one.
std::vector<TaxEmployeeItem> TaxEmployeeItems(db::Database &database, const TaxScope &scope,
                                              int year)
{
    filetools::EmployeeEntries entries;
    for (db::Recordset rows = database.Query(FixBrowseSql(database, {}, scope, false).sql);
         !rows.Eof(); rows.MoveNext()) {
        const std::int64_t id = rows.Field(QStringLiteral("TaxMasterId")).toInt();
        if (entries.Has(id))
            continue;
        const bool paid = !database
                               .Query(QStringLiteral("SELECT PayTermId FROM TeachersPay WHERE "
                                                     "PayTeacherRelationID = ? AND PayYear = ? "
                                                     "LIMIT 1"),
                                      {rows.Field(QStringLiteral("TaxContractId")), year})
                               .Eof();
        if (paid)
            entries.Add(rows, id);
    }
    return entries.Take();
}

// Lists the open, tax-flagged contracts of the given employees that started on or before 1 January
// of `year`, were paid in that year and have no tax-settlement pay that year. One employee may
// appear once per such contract.
std::vector<YearEndCase> YearEndCases(db::Database &database,
                                      const std::vector<std::int64_t> &employeeIds, int year)
{
    std::vector<YearEndCase> cases;
    if (employeeIds.empty())
        return cases;
    db::Recordset contracts = database.Query(
        QStringLiteral("SELECT TeachersRelations.Id AS ContractId, TeachersRelations.StartDate, "
                       "TeachersRelations.EndDate, TeachersMaster.SurName, TeachersMaster.Name, "
                       "TeachersMaster.FathersName FROM TeachersRelations INNER JOIN "
                       "TeachersMaster ON TeachersRelations.MasterId = TeachersMaster.ID WHERE "
                       "MasterID In (") +
        IdList(employeeIds) +
        QStringLiteral(") And HaveFMY <> 0 and EndDate is null Order By TeachersMaster.SurName "
                       "COLLATE GREEK, TeachersMaster.Name COLLATE GREEK, TeachersRelations.Id"));
    const QDate january(year, 1, 1);
    for (; !contracts.Eof(); contracts.MoveNext()) {
        const QDate start = DateOf(contracts, "StartDate");
        // For year 2024, a start of 2024-03-01 is skipped and a start of 2024-01-01 is kept; a
        // null start counts as already started.
        if ((start.isValid() && start > january) || DateOf(contracts, "EndDate").isValid())
            continue;
        const db::Value id = contracts.Field(QStringLiteral("ContractId"));
        const bool paid = !database
                               .Query(QStringLiteral("SELECT PayYear FROM TeachersPay WHERE "
                                                     "PayTeacherRelationID = ? AND PayYear = ? "
                                                     "LIMIT 1"),
                                      {id, year})
                               .Eof();
        if (!paid)
            continue;
        const bool settled = !database
                                  .Query(QStringLiteral("SELECT PayTermID FROM TeachersPay WHERE "
                                                        "PayTeacherRelationID = ? AND PayTermID = "
                                                        "%1 AND PayYear = ? LIMIT 1")
                                             .arg(pay::terms::kTaxSettlement),
                                         {id, year})
                                  .Eof();
        if (!settled)
            cases.push_back(
                {Str(contracts, "SurName"), Str(contracts, "Name"), Str(contracts, "FathersName")});
    }
    return cases;
}

// Returns nullopt when no company has this id; every field is trimmed.
std::optional<TaxCompany> ReadTaxCompany(db::Database &database, std::int64_t companyId)
{
    db::Recordset row = database.Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"),
                                       {static_cast<long long>(companyId)});
    if (row.Eof())
        return std::nullopt;
    TaxCompany c;
    c.company = Str(row, "Company");
    c.responsible = Str(row, "Responsible");
    c.ikaName = Str(row, "CompanyIKAName");
    c.ikaFathersName = Str(row, "CompanyIKAFathersName");
    c.taxNo = Str(row, "TaxNo");
    c.job = Str(row, "Job");
    c.area = Str(row, "CompanyIKAArea");
    c.address = Str(row, "CompanyIKAAddress");
    c.addrNumber = Str(row, "CompanyIKAAddrNumber");
    c.zipCode = Str(row, "CompanyIKAZipCode");
    return c;
}

TaxPayRowReader::TaxPayRowReader(db::Database &database, QString sql)
    : database_(database), sql_(std::move(sql))
{
}

// Dropping the recordset makes the next Next run the query again from the start.
void TaxPayRowReader::Rewind()
{
    rows_ = db::Recordset();
    open_ = false;
}

// The first call opens a forward-only query and later calls step forward; once at the end, further
// calls return false without moving.
bool TaxPayRowReader::Next(TaxPayRow &p)
{
    if (!open_) {
        // Only the columns the file reads: the selection's order is made of these, not of every
        // column of its four tables.
        rows_ = database_.QueryForward(
            QStringLiteral("SELECT PayId, TaxMasterId, TaxNo, SurName, Name, AMKA, "
                           "Children, ForeignNumber, TaxRelationName, PayTermId, "
                           "PayTotalBaseAmnt, PayMinusCleanAmnt, PayOutAmnt, "
                           "PayCleanAmnt, PayTotalAmnt, PayAbsentStartDate, "
                           "PayAbsentEndDate, IsNotPayed FROM (") +
            sql_ + QLatin1Char(')'));
        open_ = true;
    } else if (!rows_.Eof()) {
        rows_.MoveNext();
    }
    if (rows_.Eof())
        return false;
    const db::Recordset &r = rows_;
    // Resetting matters because the four pay-out sums below add onto their current value and must
    // start at zero for each pay.
    p = TaxPayRow();
    p.payId = r.Field(QStringLiteral("PayId")).toInt();
    p.masterId = r.Field(QStringLiteral("TaxMasterId")).toInt();
    p.taxNo = Str(r, "TaxNo");
    p.surname = Str(r, "SurName");
    p.name = Str(r, "Name");
    p.amka = Str(r, "AMKA");
    p.children = Str(r, "Children");
    p.foreignNumber = Str(r, "ForeignNumber");
    p.freelancer =
        TextConverter::UpperNoAccents(Str(r, "TaxRelationName")).startsWith(kFreelancers);
    p.payTermId = int(r.Field(QStringLiteral("PayTermId")).toInt());
    p.totalBase = StoredAmount(r, "PayTotalBaseAmnt");
    p.minusClean = StoredAmount(r, "PayMinusCleanAmnt");
    p.out = StoredAmount(r, "PayOutAmnt");
    p.clean = StoredAmount(r, "PayCleanAmnt");
    p.total = StoredAmount(r, "PayTotalAmnt");
    p.absentStart = DateOf(r, "PayAbsentStartDate");
    p.absentEnd = DateOf(r, "PayAbsentEndDate");
    p.isNotPayed = r.Field(QStringLiteral("IsNotPayed")).toBool();
    // Runs one extra query per pay. Only the codes F06, F21, F25 and F26 are summed; every other
    // code is ignored.
    for (const pay::PayOutItem &item : pay::LoadPayOutsOfPay(database_, p.payId)) {
        const QString code = item.Code.trimmed();
        double *sum = code == QLatin1String("F06")   ? &p.f06
                      : code == QLatin1String("F21") ? &p.f21
                      : code == QLatin1String("F25") ? &p.f25
                      : code == QLatin1String("F26") ? &p.f26
                                                     : nullptr;
        if (sum)
            *sum = ComputeDouble(*sum, QStringLiteral("+"), item.ClientPayOutAmnt);
    }
    return true;
}

namespace {

// Field order must match operator>> exactly; ids and the term are written as fixed-width integers,
// so the scratch layout does not depend on TaxPayRow's integer types.
QDataStream &operator<<(QDataStream &out, const TaxPayRow &p)
{
    return out << qint64(p.payId) << qint64(p.masterId) << p.taxNo << p.surname << p.name << p.amka
               << p.children << p.foreignNumber << p.freelancer << qint32(p.payTermId)
               << p.totalBase << p.minusClean << p.out << p.clean << p.total << p.absentStart
               << p.absentEnd << p.isNotPayed << p.f06 << p.f21 << p.f25 << p.f26;
}

QDataStream &operator>>(QDataStream &in, TaxPayRow &p)
{
    qint64 payId = 0;
    qint64 masterId = 0;
    qint32 payTermId = 0;
    in >> payId >> masterId >> p.taxNo >> p.surname >> p.name >> p.amka >> p.children >>
        p.foreignNumber >> p.freelancer >> payTermId >> p.totalBase >> p.minusClean >> p.out >>
        p.clean >> p.total >> p.absentStart >> p.absentEnd >> p.isNotPayed >> p.f06 >> p.f21 >>
        p.f25 >> p.f26;
    // The fixed-width values read from the stream are assigned back to the row's own fields.
    p.payId = payId;
    p.masterId = masterId;
    p.payTermId = payTermId;
    return in;
}

} // namespace

// `walks` counts the calls to Rewind: walk 1 reads the database, and later walks read the scratch
// file.
struct TaxScratchRows::Impl {
    Impl(db::Database &database, QString sql) : database(database), reader(database, sql) {}

    db::Database &database;
    TaxPayRowReader reader;
    std::optional<db::ReadTransaction> snapshot;
    files::ScratchFile scratch{QStringLiteral("tax-rows-XXXXXX")};
    QDataStream stream;
    int walks = 0;
};

TaxScratchRows::TaxScratchRows(db::Database &database, QString sql)
    : d(std::make_unique<Impl>(database, std::move(sql)))
{
}

TaxScratchRows::~TaxScratchRows() = default;

// Next depends on Rewind having been called first, as ForEachEmployee does. Later walks replay
// only the rows the first walk reached, so the first walk must run to its end.
void TaxScratchRows::Rewind()
{
    ++d->walks;
    if (d->walks == 1) {
        // Inside a transaction of the caller's, that one holds the state already.
        if (d->database.TransactionDepth() == 0)
            d->snapshot.emplace(d->database);
        if (!d->scratch.open())
            throw db::Error(db::Error::Kind::General, 0,
                            QStringLiteral("Το προσωρινό αρχείο δεν δημιουργήθηκε: ") +
                                d->scratch.errorString());
        d->stream.setDevice(&d->scratch.file());
        d->reader.Rewind();
        return;
    }
    // The file was read whole once: the later walks read the scratch file.
    d->reader.Rewind();
    d->snapshot.reset();
    // Flushing before the seek makes the buffered rows readable again from the start.
    d->scratch.file().flush();
    d->scratch.file().seek(0);
    // Clears any end-of-data status left by an earlier replay.
    d->stream.resetStatus();
}

bool TaxScratchRows::Next(TaxPayRow &row)
{
    if (d->walks == 1) {
        if (!d->reader.Next(row))
            return false;
        // Each row read from the database is written to the scratch file before being handed on; a
        // failed write throws.
        d->stream << row;
        if (d->stream.status() != QDataStream::Ok)
            throw db::Error(db::Error::Kind::General, 0,
                            QStringLiteral("Το προσωρινό αρχείο δεν γράφτηκε: ") +
                                d->scratch.errorString());
        return true;
    }
    // During a replay, a row that fails to read ends the walk just as the end of the file does.
    if (d->stream.atEnd())
        return false;
    row = TaxPayRow();
    d->stream >> row;
    return d->stream.status() == QDataStream::Ok;
}

// Needs no Rewind, because the reader opens its query on the first Next.
std::vector<TaxPayRow> ReadTaxPayRows(db::Database &database, const QString &sql)
{
    std::vector<TaxPayRow> rows;
    TaxPayRowReader reader(database, sql);
    for (TaxPayRow row; reader.Next(row);)
        rows.push_back(row);
    return rows;
}

// The refusal text used when the selection yields no rows.
QString NoTaxRowsText()
{
    return QStringLiteral(
        "Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε...");
}

} // namespace tax
