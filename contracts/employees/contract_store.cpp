/*
 * Reads and writes an employee's contracts at a company. Each contract has a row in
 * TeachersRelations, department figures in TeachersRelationsSchools, earnings items in
 * TeachersRelationsPayIn and a weekly timetable in TeachersWorkingHours; the employee's link to
 * the company has a paused flag in TeachersCompanies. The loaders turn stored rows into the cell
 * rows the card's grids keep, laid out by the school and payitem cell enums and by pay::week's
 * slot cells. WriteContract takes those rows back in a ContractSave and rewrites them all inside
 * one transaction, after checking that the records the card names still exist. DeleteContract
 * refuses any contract that has pay records.
 */
#include "contracts/employees/contract_store.h"

#include "common/lookups.h"
#include "common/money.h"
#include "common/record_gone.h"
#include "common/sql_literals.h"
#include "contracts/employees/contract_rules.h"
#include "pay/engine/timetable.h"
#include "platform/locale/regional.h"

namespace contracts {

namespace {

// The name of the single department row shown when the company has no departments; that row is
// stored with Schools_Id 0.
const QString kWholeCompany = QStringLiteral("ΣΥΝΟΛΙΚΑ");

// Counts only enabled contracts. The link is marked paused when every contract of the employee at
// the company is disabled, and unpaused as soon as one is enabled.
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

// Cells start as empty text, so cells the caller never fills show as blank rather than as null
// variants.
QVariantList EmptyRow(int cells)
{
    QVariantList row;
    for (int i = 0; i < cells; ++i)
        row << QString();
    return row;
}

QString SchoolName(db::Database &database, std::int64_t id)
{
    return database
        .Scalar(QStringLiteral("SELECT SchoolDescription FROM Schools WHERE ID = ?"),
                {qlonglong(id)})
        .toString()
        .trimmed();
}

// With no stored row, the four figures are 0 and `valid` sets the flag. With a stored row, the
// figures and the flag come from its current record.
QVariantList SchoolRow(std::int64_t id, std::int64_t contractId, std::int64_t schoolId,
                       const QString &name, const db::Recordset *stored, bool valid)
{
    QVariantList row = EmptyRow(school::kCells);
    row[school::Id] = qlonglong(id);
    row[school::RelationId] = qlonglong(contractId);
    row[school::SchoolId] = qlonglong(schoolId);
    row[school::Description] = name;
    const char *figures[] = {"ObligationHours", "RealHours", "ObligationDays", "RealDays"};
    for (int i = 0; i < 4; ++i)
        row[school::ObligationHours + i] =
            stored ? (*stored)[QString::fromUtf8(figures[i])].toDouble() : 0.0;
    row[school::Valid] = stored ? (*stored)[QStringLiteral("Valid")].toBool() : valid;
    return row;
}

// "[Ποσό=..]  [Τύπος=..] [Πίνακας=..]": how the rule computes the item.
QString RuleText(db::Database &database, const db::Recordset &rule, bool newContract)
{
    const db::Value amount = rule[QStringLiteral("ValueAmnt")];
    const QString formula = rule[QStringLiteral("parser")].toString();
    const std::int64_t table = rule[QStringLiteral("SystemTableDef_ID")].toInt();
    // A rule with no table (id 0) shows '' as the table name.
    QString tableName = QStringLiteral("''");
    if (table != 0)
        tableName = database
                        .Scalar(QStringLiteral("SELECT Description FROM SystemTableDef "
                                               "WHERE ID = ?"),
                                {qlonglong(table)})
                        .toString()
                        .trimmed();
    // A null amount shows 0 and a blank formula shows ''. `newContract` changes only the spacing
    // before [Πίνακας=: two spaces for a new contract, one for a stored one.
    return QStringLiteral("[Ποσό=") +
           (amount.isNull() ? QStringLiteral("0") : regional::PlainNumberText(amount.toDouble())) +
           QStringLiteral(" ]") + QStringLiteral("  [Τύπος=") +
           (formula.trimmed().isEmpty() ? QStringLiteral("''") : formula) + QStringLiteral("]") +
           (newContract ? QStringLiteral("  [Πίνακας=") : QStringLiteral(" [Πίνακας=")) +
           tableName + QStringLiteral("]");
}

QString ItemRuleText(db::Database &database, const db::Recordset &rule, const QString &code,
                     bool newContract, std::optional<int> listPayWay)
{
    // Code S01 with a list pay way of 1 or 2 gets a fixed sentence instead of the rule text. Any
    // other pay way, or none, falls through to RuleText.
    if (code == QLatin1String("S01") && listPayWay) {
        // Both texts begin with the Latin letters "O B", as the other windows show them.
        if (*listPayWay == 1)
            return QStringLiteral("O Bασικός Μισθός θα Υπολογιστεί βάσει των Ωρών εργασίας "
                                  "του Εργαζομένου");
        if (*listPayWay == 2)
            return QStringLiteral("O Bασικός Μισθός θα Υπολογιστεί βάσει των ημερομισθίων "
                                  "του Εργαζομένου");
    }
    return RuleText(database, rule, newContract);
}

// An unknown SystemPayIn id gives an empty code and an empty description.
std::pair<QString, QString> ItemCode(db::Database &database, std::int64_t systemPayInId)
{
    db::Recordset item =
        database.Query(QStringLiteral("SELECT Code, Description FROM SystemPayIn WHERE Id = ?"),
                       {qlonglong(systemPayInId)});
    if (item.Eof())
        return {};
    return {item[QStringLiteral("Code")].toString().trimmed(),
            item[QStringLiteral("Description")].toString().trimmed()};
}

const QString kClickHere = QStringLiteral("<Κάντε κλικ>");

// The Active, NewAmount and Whole cells stay empty text here, and each loader fills them. The
// result cell starts as kClickHere, and `ownId` is 0 for an item not stored yet.
QVariantList ItemRow(db::Database &database, const db::Recordset &rule, std::int64_t ownId,
                     bool newContract, std::optional<int> listPayWay)
{
    const auto [code, description] =
        ItemCode(database, rule[QStringLiteral("SystemPayIn_Id")].toInt());
    QVariantList row = EmptyRow(payitem::kCells);
    row[payitem::Id] = qlonglong(ownId);
    row[payitem::RuleId] = qlonglong(rule[QStringLiteral("ID")].toInt());
    row[payitem::Code] = code;
    row[payitem::Description] = description;
    row[payitem::RuleText] = ItemRuleText(database, rule, code, newContract, listPayWay);
    row[payitem::Result] = kClickHere;
    return row;
}

// An other amount or an hourly amount as its cell shows it: to the cent.
double CellAmount(const QVariant &cell)
{
    // Used for the earnings items' new amount and for every slot's amount on a save, so the stored
    // value keeps the cell's cents.
    return RoundedToCents(ToDouble(db::Value::fromVariant(cell)));
}

db::Value TimeText(const QVariant &cell)
{
    // A field with no column and the kind Text, so times and literals are stored the way card
    // texts are.
    return StoredValue(CardField{"", "", FieldKind::Text, 0}, cell);
}

// What the card names, read before the edit, may have been deleted meanwhile by another
// workstation: a row written for it would name nothing (or fail its foreign key).
void RequireCardRecords(db::Database &database, const ContractSave &save,
                        const db::Value &contractType)
{
    // The employee's link to the company is checked on every save.
    RequireEmployeeAtCompany(database, save.masterId, save.companyId);
    // A stored contract is checked by its own row, since its type and pay way are not rewritten. A
    // new contract is checked by its type and by each earnings rule its grid names, skipping rule
    // 0.
    if (save.id > 0) {
        RequireRecord(database, QStringLiteral("TeachersRelations"), QStringLiteral("Id = ?"),
                      {qlonglong(save.id)}, EmployeeContractGoneText());
    } else {
        RequireRecord(database, QStringLiteral("Relations"), QStringLiteral("Id = ?"),
                      {contractType}, ContractTypeGoneText());
        for (const QVariantList &row : save.arrays.payItems) {
            const double rule = ToDouble(db::Value::fromVariant(row.value(payitem::RuleId)));
            if (rule != 0)
                RequireRecord(database, QStringLiteral("RelationsPayIn"), QStringLiteral("ID = ?"),
                              {rule}, EarningsRuleGoneText());
        }
    }
    // Departments are checked for new and stored contracts alike, skipping the 0 of the
    // whole-company row.
    for (const QVariantList &row : save.arrays.schools) {
        const double department = ToDouble(db::Value::fromVariant(row.value(school::SchoolId)));
        if (department != 0)
            RequireRecord(database, QStringLiteral("Schools"), QStringLiteral("ID = ?"),
                          {department},
                          QStringLiteral("Το Τμήμα/Τομέας έχει διαγραφεί από άλλο Χρήστη!"));
    }
}

} // namespace

QString ContractListSql(std::int64_t masterId, std::int64_t companyId)
{
    // Ids are put into the text through SqlId, not passed as parameters. The inner join leaves out
    // contracts whose type row is missing, and the newest start date comes first. The type's id
    // and name are aliased RelationsId and wRelation.
    return QStringLiteral("SELECT TeachersRelations.*, Relations.Id AS RelationsId, "
                          "Relations.Relation AS wRelation FROM Relations INNER JOIN "
                          "TeachersRelations ON Relations.Id = TeachersRelations.RelationId "
                          "WHERE MasterId = %1 AND CompanyId = %2 ORDER BY StartDate DESC")
        .arg(SqlId(masterId), SqlId(companyId));
}

QString OneContractSql(std::int64_t id)
{
    // The same join for one contract by its own id, with the type's name as wRelation.
    return QStringLiteral("SELECT TeachersRelations.*, Relations.Relation AS wRelation FROM "
                          "Relations INNER JOIN TeachersRelations ON Relations.Id = "
                          "TeachersRelations.RelationId WHERE TeachersRelations.Id = %1")
        .arg(SqlId(id));
}

std::optional<ContractRecord> ReadContract(db::Database &database, std::int64_t id)
{
    // Every column of the row is copied by name and turned into the card's forms by RecordFromRow.
    // An unknown id gives none.
    db::Recordset row = database.Query(
        QStringLiteral("SELECT * FROM TeachersRelations WHERE Id = ?"), {qlonglong(id)});
    if (row.Eof())
        return std::nullopt;
    std::map<QString, db::Value> values;
    for (int i = 0; i < row.FieldCount(); ++i)
        values[row.FieldName(i)] = row.Field(i);
    return RecordFromRow(values);
}

CellRows LoadContractSchools(db::Database &database, std::int64_t companyId,
                             std::int64_t contractId, bool listEmpty)
{
    CellRows rows;
    db::Recordset schools = database.Query(
        QStringLiteral("SELECT ID FROM Schools WHERE Companies_ID = ? ORDER BY SchoolAA"),
        {qlonglong(companyId)});
    // `listEmpty` builds fresh rows for a new contract, all with ids 0. A company with no
    // departments gets one valid whole-company row; otherwise each department gets one invalid
    // row, in SchoolAA order.
    if (listEmpty) {
        if (schools.Eof())
            rows.push_back(SchoolRow(0, 0, 0, kWholeCompany, nullptr, true));
        for (; !schools.Eof(); schools.MoveNext()) {
            const std::int64_t id = schools[QStringLiteral("ID")].toInt();
            rows.push_back(SchoolRow(0, 0, id, SchoolName(database, id), nullptr, false));
        }
        return rows;
    }
    if (schools.Eof()) {
        // A stored contract at a company with no departments shows its newest Schools_Id 0 row, or
        // a fresh valid row if none was stored.
        db::Recordset stored = database.Query(
            QStringLiteral("SELECT * FROM TeachersRelationsSchools WHERE TeachersRelations_Id = ? "
                           "AND Schools_Id = 0 ORDER BY ID DESC"),
            {qlonglong(contractId)});
        rows.push_back(stored.Eof() ? SchoolRow(0, contractId, 0, kWholeCompany, nullptr, true)
                                    : SchoolRow(stored[QStringLiteral("ID")].toInt(), contractId, 0,
                                                kWholeCompany, &stored, true));
        return rows;
    }
    // With departments, each one shows its first stored row by ID, or a zeroed invalid row. Stored
    // rows for departments that no longer belong to the company are not shown.
    for (; !schools.Eof(); schools.MoveNext()) {
        const std::int64_t id = schools[QStringLiteral("ID")].toInt();
        db::Recordset stored = database.Query(
            QStringLiteral("SELECT * FROM TeachersRelationsSchools WHERE TeachersRelations_Id = ? "
                           "AND Schools_Id = ? ORDER BY ID"),
            {qlonglong(contractId), qlonglong(id)});
        rows.push_back(stored.Eof()
                           ? SchoolRow(0, contractId, id, SchoolName(database, id), nullptr, false)
                           : SchoolRow(stored[QStringLiteral("ID")].toInt(), contractId, id,
                                       SchoolName(database, id), &stored, false));
    }
    return rows;
}

CellRows LoadContractPayItems(db::Database &database, std::int64_t contractId,
                              std::optional<int> listPayWay)
{
    CellRows rows;
    // Only unexpired items are read, in the rules' OrderNo order. The join drops items whose rule
    // row is missing.
    db::Recordset items = database.Query(
        QStringLiteral("SELECT TeachersRelationsPayIn.ID AS OwnId, "
                       "TeachersRelationsPayIn.RelationsPayIn_ID AS RuleId, Inactive, NewAmnt, "
                       "isWholeAmnt FROM TeachersRelationsPayIn INNER JOIN RelationsPayIn ON "
                       "TeachersRelationsPayIn.RelationsPayIn_ID = RelationsPayIn.ID "
                       "WHERE TeachersRelations_ID = ? AND TeachersRelationsPayIn.Expired = 0 "
                       "ORDER BY RelationsPayIn.OrderNo"),
        {qlonglong(contractId)});
    for (; !items.Eof(); items.MoveNext()) {
        // The whole rule row is read again for its amount, formula, table and item code.
        db::Recordset rule =
            database.Query(QStringLiteral("SELECT * FROM RelationsPayIn WHERE ID = ?"),
                           {qlonglong(items[QStringLiteral("RuleId")].toInt())});
        if (rule.Eof())
            continue;
        QVariantList row =
            ItemRow(database, rule, items[QStringLiteral("OwnId")].toInt(), false, listPayWay);
        // The grid's Active cell is the inverse of the stored Inactive flag.
        row[payitem::Active] = !items[QStringLiteral("Inactive")].toBool();
        row[payitem::NewAmount] = items[QStringLiteral("NewAmnt")].toDouble();
        row[payitem::Whole] = items[QStringLiteral("isWholeAmnt")].toBool();
        rows.push_back(row);
    }
    return rows;
}

CellRows LoadRelationPayItems(db::Database &database, std::int64_t relationId,
                              std::optional<int> listPayWay)
{
    CellRows rows;
    // Fresh items for a new contract of type `relationId`: every unexpired rule in OrderNo order,
    // each active, with new amount 0, not whole, and own id 0. WriteContract inserts them by their
    // rule id.
    db::Recordset rules = database.Query(
        QStringLiteral("SELECT * FROM RelationsPayIn WHERE Relations_ID = ? AND Expired = 0 "
                       "ORDER BY OrderNo"),
        {qlonglong(relationId)});
    for (; !rules.Eof(); rules.MoveNext()) {
        QVariantList row = ItemRow(database, rules, 0, true, listPayWay);
        row[payitem::Active] = true;
        row[payitem::NewAmount] = 0.0;
        row[payitem::Whole] = false;
        rows.push_back(row);
    }
    return rows;
}

void LoadContractTimetable(db::Database &database, bool twoWeeks, std::int64_t contractId,
                           CellRows &week1, CellRows &week2)
{
    pay::WeekTimetable first{};
    pay::WeekTimetable second{};
    // Both weeks are loaded even for a one-week contract; `second` is then simply not used.
    pay::LoadWeeklyTimetable(database, twoWeeks, contractId, first, second, true);
    // Null values become empty text, as EmptyRow makes them, and other values keep their variant
    // form.
    const auto cells = [](const pay::WeekTimetable &week) {
        CellRows rows;
        for (const pay::WeekDayRow &day : week) {
            QVariantList row;
            for (const db::Value &value : day)
                row << (value.isNull() ? QVariant(QString()) : value.toVariant());
            rows.push_back(row);
        }
        return rows;
    };
    week1 = cells(first);
    if (twoWeeks) {
        // Week 2 is replaced only for a two-week contract; otherwise the caller's week2 stays as
        // it was. Its day names are then copied from week 1, which must have at least as many
        // rows.
        week2 = cells(second);
        // The engine names the days of week 1 only.
        for (int day = 0; day < int(week2.size()); ++day)
            week2[day][0] = week1[day][0];
    }
}

bool HasTimetable(const CellRows &week1, const CellRows &week2, bool twoWeeks)
{
    // True when the hours of any day in week 1, or in week 2 for a two-week contract, add up to
    // something other than 0. Missing days and cells count as 0.
    const auto hours = [](const CellRows &week, int day) {
        double sum = 0;
        if (day < int(week.size()))
            for (int slot = 0; slot < pay::kWeekSlots; ++slot)
                sum += ToDouble(db::Value::fromVariant(week[day].value(pay::week::HoursOf(slot))));
        return sum;
    };
    for (int day = 0; day < pay::kWeekDays; ++day)
        if (hours(week1, day) != 0 || (twoWeeks && hours(week2, day) != 0))
            return true;
    return false;
}

std::int64_t WriteContract(db::Database &database, const ContractSave &save)
{
    // Everything below, the existence checks included, runs inside one transaction, which is
    // committed only at the end.
    db::Transaction transaction(database);
    std::int64_t id = save.id;
    QStringList columns;
    db::Params values;
    db::Value contractType;
    // Columns and values are collected in pairs from the card's field table. This keeps them in
    // the same order, so the UPDATE and INSERT texts can be built from the names alone.
    for (const CardField &field : CardFieldTable()) {
        const QString column = QString::fromUtf8(field.column);
        // A stored contract keeps its type and pay way.
        if (id > 0 && (column == QLatin1String("RelationId") || column == QLatin1String("PayWay")))
            continue;
        columns << column;
        values.push_back(StoredValue(field, save.record.Value(field.column)));
        // For a new contract, the stored type is kept so that its existence can be checked. For a
        // stored contract, contractType stays default, and RequireCardRecords does not read it in
        // that case.
        if (column == QLatin1String("RelationId"))
            contractType = values.back();
    }
    // The checks run before the first write.
    RequireCardRecords(database, save, contractType);
    columns << QStringLiteral("ExistTimeTable");
    values.push_back(db::YesNo(save.existTimetable));
    if (id > 0) {
        values.push_back(qlonglong(id));
        // The names are joined with " = ?, " and closed with " = ?", giving "A = ?, B = ?,
        // ExistTimeTable = ? WHERE Id = ?". The id was pushed last to match the final mark.
        database.Execute(QStringLiteral("UPDATE TeachersRelations SET ") +
                             columns.join(QStringLiteral(" = ?, ")) +
                             QStringLiteral(" = ? WHERE Id = ?"),
                         values);
        // All of a stored contract's department rows are deleted, then written again below from
        // the grid.
        database.Execute(
            QStringLiteral("DELETE FROM TeachersRelationsSchools WHERE TeachersRelations_Id = ?"),
            {qlonglong(id)});
        // Only items that have an own id are updated. For a stored contract, a grid row with own
        // id 0 is not written at all.
        for (const QVariantList &row : save.arrays.payItems) {
            const double item = ToDouble(db::Value::fromVariant(row.value(payitem::Id)));
            if (item == 0)
                continue;
            database.Execute(QStringLiteral("UPDATE TeachersRelationsPayIn SET Inactive = ?, "
                                            "NewAmnt = ?, isWholeAmnt = ? WHERE ID = ?"),
                             {db::YesNo(!CellFlag(row.value(payitem::Active))),
                              CellAmount(row.value(payitem::NewAmount)),
                              db::YesNo(CellFlag(row.value(payitem::Whole))), item});
            // The contract's own row goes with its earnings row of the contract type.
            RequireChanged(database, EarningsRuleGoneText());
        }
    } else {
        // A new row also gets its owner ids and 0 for NewRowForKorvane. One mark per column keeps
        // the values in step with the names.
        columns << QStringLiteral("MasterId") << QStringLiteral("CompanyId")
                << QStringLiteral("NewRowForKorvane");
        values.push_back(qlonglong(save.masterId));
        values.push_back(qlonglong(save.companyId));
        values.push_back(0);
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        database.Execute(QStringLiteral("INSERT INTO TeachersRelations (") +
                             columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                             marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                         values);
        // The new id is read at once, before any other insert, and used for every child row below.
        id = database.LastInsertId();
        // The items keep what the grid shows for them.
        for (const QVariantList &row : save.arrays.payItems) {
            // Items are inserted by rule id, and rule 0 is skipped, since a new contract's items
            // have no own id yet.
            const double rule = ToDouble(db::Value::fromVariant(row.value(payitem::RuleId)));
            if (rule == 0)
                continue;
            database.Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn "
                                            "(TeachersRelations_Id, RelationsPayIn_ID, Inactive, "
                                            "NewAmnt, isWholeAmnt) VALUES (?, ?, ?, ?, ?)"),
                             {qlonglong(id), rule, db::YesNo(!CellFlag(row.value(payitem::Active))),
                              CellAmount(row.value(payitem::NewAmount)),
                              db::YesNo(CellFlag(row.value(payitem::Whole)))});
        }
    }
    // One row per grid row: the department id (0 for the whole company), the four figures rounded
    // to the decimals kSchoolFigureFormat shows, and the valid flag. CellFlag reads that flag
    // whether it came from a load or from an edit.
    for (const QVariantList &row : save.arrays.schools) {
        db::Params school = {qlonglong(id)};
        school.push_back(ToDouble(db::Value::fromVariant(row.value(school::SchoolId))));
        for (int cell = school::ObligationHours; cell <= school::RealDays; ++cell)
            school.push_back(regional::RoundedAsShown(
                ToDouble(db::Value::fromVariant(row.value(cell))), kSchoolFigureFormat));
        school.push_back(db::YesNo(CellFlag(row.value(school::Valid))));
        database.Execute(QStringLiteral("INSERT INTO TeachersRelationsSchools "
                                        "(TeachersRelations_Id, Schools_ID, ObligationHours, "
                                        "RealHours, ObligationDays, RealDays, Valid) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         school);
    }
    // The timetable is always rewritten whole: its old rows are deleted, and pay::kWeekDays rows
    // are inserted for each of two weeks, even for a one-week contract.
    database.Execute(QStringLiteral("DELETE FROM TeachersWorkingHours WHERE TeacherRelationId = ?"),
                     {qlonglong(id)});
    // When the average wage was copied, the stored pay hours are removed for every month that has
    // no pay record of this contract. Months already paid keep their hours.
    if (save.averageWageCopied)
        database.Execute(QStringLiteral("DELETE FROM TeachersPayHours WHERE TeacherRelationId = ? "
                                        "AND NOT EXISTS (SELECT * FROM TeachersPay WHERE "
                                        "PayMonth = TeachersPayHours.PayMonth AND PayYear = "
                                        "TeachersPayHours.PayYear AND PayTeacherRelationId = "
                                        "TeachersPayHours.TeacherRelationId)"),
                         {qlonglong(id)});
    // The column names follow the order in which the params are pushed below. First come owner,
    // day and week. Then, for each slot, type, hours, amount, from, to and literal. The day's sum
    // comes last.
    QStringList hourColumns = {QStringLiteral("TeacherRelationId"),
                               QStringLiteral("WorkingOrderNo"), QStringLiteral("WorkingWeek")};
    for (int slot = 0; slot < pay::kWeekSlots; ++slot)
        for (const char *name : {"WorkingTypeId", "WorkingHours", "WorkingAmnt", "WorkingHoursFrom",
                                 "WorkingHoursTo", "WorkingHoursLiteral"})
            hourColumns << QString::fromUtf8(name) + QString::number(slot);
    hourColumns << QStringLiteral("WorkingSumHours");
    QStringList hourMarks;
    for (int i = 0; i < hourColumns.size(); ++i)
        hourMarks << QStringLiteral("?");
    const QString insertHours = QStringLiteral("INSERT INTO TeachersWorkingHours (") +
                                hourColumns.join(QStringLiteral(", ")) +
                                QStringLiteral(") VALUES (") +
                                hourMarks.join(QStringLiteral(", ")) + QStringLiteral(")");
    const CellRows *weeks[] = {&save.arrays.week1, &save.arrays.week2};
    for (int week = 0; week < 2; ++week) {
        // A week whose row count is not pay::kWeekDays is written as an empty week; an empty week2
        // of a one-week contract is one such case.
        const CellRows rows = weeks[week]->size() == pay::kWeekDays ? *weeks[week] : EmptyWeek();
        for (int day = 0; day < pay::kWeekDays; ++day) {
            const QVariantList &row = rows[day];
            const auto number = [&](int cell) {
                return ToDouble(db::Value::fromVariant(row.value(cell)));
            };
            // Days and weeks are stored counting from 1.
            db::Params params = {qlonglong(id), day + 1, week + 1};
            double sum = 0;
            for (int slot = 0; slot < pay::kWeekSlots; ++slot) {
                // The hours and the amount as the timetable shows them; the day adds the hours
                // stored.
                const double hours = regional::RoundedAsShown(number(pay::week::HoursOf(slot)),
                                                              kTimetableNumberFormat);
                params.push_back(number(pay::week::TypeOf(slot)));
                params.push_back(hours);
                params.push_back(CellAmount(row.value(pay::week::AmountOf(slot))));
                params.push_back(TimeText(row.value(pay::week::FromOf(slot))));
                params.push_back(TimeText(row.value(pay::week::ToOf(slot))));
                params.push_back(TimeText(row.value(pay::week::LiteralOf(slot))));
                // The sum adds the rounded hours, not the row's sum cell, so the stored sum always
                // equals the stored hours. For example, two slots of 1.004 hours store 1.00 each
                // and a sum of 2.00, not 2.008.
                sum += hours;
            }
            params.push_back(sum);
            database.Execute(insertHours, params);
        }
    }
    // The paused flag is refreshed before the commit, inside the same transaction, so its count
    // sees this contract as just written.
    MarkLinkPaused(database, save.masterId, save.companyId);
    transaction.Commit();
    return id;
}

// Each pay record gives "(month-year) term name", ordered by year and then month. Records with the
// same period and term appear only once.
QStringList ContractPayPeriods(db::Database &database, std::int64_t id)
{
    QStringList periods;
    db::Recordset pays =
        database.Query(QStringLiteral("SELECT PayMonth, PayYear, PayTermId FROM TeachersPay "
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

bool DeleteContract(db::Database &database, std::int64_t id)
{
    db::Transaction transaction(database);
    // A contract with any pay record is refused with false before anything is deleted.
    if (database
            .Scalar(QStringLiteral("SELECT count(*) FROM TeachersPay "
                                   "WHERE PayTeacherRelationId = ?"),
                    {qlonglong(id)})
            .toInt() > 0)
        return false;
    qlonglong masterId = 0;
    qlonglong companyId = 0;
    {
        db::Recordset contract = database.Query(
            QStringLiteral("SELECT MasterId, CompanyId FROM TeachersRelations WHERE Id = ?"),
            {qlonglong(id)});
        // Another workstation deleted it meanwhile: nothing is left to do.
        if (contract.Eof())
            return true;
        masterId = contract.Field(0).toInt();
        companyId = contract.Field(1).toInt();
    }
    database.Execute(QStringLiteral("DELETE FROM TeachersRelations WHERE Id = ?"), {qlonglong(id)});
    // When the employee has no contract left at the company, the link is marked paused. Unlike
    // MarkLinkPaused, this counts disabled contracts too, and it never unpauses the link.
    if (database
            .Scalar(QStringLiteral("SELECT count(*) FROM TeachersRelations "
                                   "WHERE MasterId = ? AND CompanyId = ?"),
                    {masterId, companyId})
            .toInt() == 0)
        database.Execute(QStringLiteral("UPDATE TeachersCompanies SET TeachersCompaniesPaused = ? "
                                        "WHERE TeachersCompaniesMasterId = ? AND "
                                        "TeachersCompaniesCompanyId = ?"),
                         {db::YesNo(true), masterId, companyId});
    transaction.Commit();
    return true;
}

bool OsykCombinationExists(db::Database &database, const QString &kad, const QString &speciality,
                           const QString &coverPack)
{
    // Each code is trimmed before the lookup. True when at least one Osyk_All row carries all
    // three codes.
    return database
               .Scalar(QStringLiteral("SELECT count(*) FROM Osyk_All WHERE Kad_Code = ? AND "
                                      "Eid_Code = ? AND Kpk_Code = ?"),
                       {kad.trimmed(), speciality.trimmed(), coverPack.trimmed()})
               .toInt() > 0;
}

QString WorkTypeKind(db::Database &database, std::int64_t id)
{
    // The kind text, trimmed, in the form WeekCellRule and the checks compare with "ΜΕ", "ΑΝ" and
    // the other kinds.
    return database
        .Scalar(QStringLiteral("SELECT WorkTypeType FROM WorkTypes WHERE Id = ?"), {qlonglong(id)})
        .toString()
        .trimmed();
}

} // namespace contracts
