/*
 * Stores and deletes work types in the WorkTypes table, and converts the card's kind list index to
 * and from the code stored for it. Saving writes one row through WriteRow inside a transaction
 * that is committed only when a row was written. Deleting first empties, in the same transaction,
 * every timetable slot and every day-hours slot that refers to the type, and then removes the row,
 * so the type and its uses go together. Slot columns are named by a base name plus a slot number
 * from 0 to kSlots - 1, built by Slot.
 */
#include "organisation/work_types.h"

#include "common/money.h"
#include "common/values.h"
#include "organisation/row_writer.h"

namespace organisation {

namespace {

// Stored codes in the same order as WorkTypeKindTexts, so list index 0 maps to the first code and
// so on; FindWorkTypeCode relies on the two lists lining up.
const QStringList kKindCodes = {QStringLiteral("ΕΡΓ"), QStringLiteral("ΤΗΛ"), QStringLiteral("ΜΕ"),
                                QStringLiteral("ΑΝ")};

// Number of numbered slots in each timetable or day-hours row; column suffixes run from 0 to 4.
constexpr int kSlots = 5;

QString Slot(const char *column, int slot)
{
    // Joins a base column name and a slot number, e.g. Slot("WorkingHours", 2) gives
    // "WorkingHours2".
    return QLatin1String(column) + QString::number(slot);
}

// The timetable rows that hold the work type in some slot: each has its slots emptied where
// they hold it, and its total of the hours left.
void ClearTimetableSlots(db::Database &database, std::int64_t id)
{
    // One condition per slot, each bound to the same id, so a row is selected when any of its five
    // slots holds the type.
    QStringList holds;
    db::Params params;
    for (int slot = 0; slot < kSlots; ++slot) {
        holds << Slot("WorkingTypeId", slot) + QStringLiteral(" = ?");
        params.push_back(IdValue(id));
    }
    // rowid is fetched as RowKey so that each row can be updated by it below.
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT rowid AS RowKey, * FROM TeachersWorkingHours WHERE ") +
            holds.join(QStringLiteral(" OR ")),
        params);
    for (; !rows.Eof(); rows.MoveNext()) {
        QStringList sets;
        db::Params values;
        double sum = 0;
        // Walks all five slots: a slot holding the type is cleared and counts as 0 hours, and any
        // other slot keeps its stored hours in the sum. E.g. slots of 2, 3 (the type) and 4 hours
        // give a new total of 6.
        for (int slot = 0; slot < kSlots; ++slot) {
            db::Value hours = rows.Field(Slot("WorkingHours", slot));
            if (rows.Field(Slot("WorkingTypeId", slot)).toInt() == id) {
                for (const char *column : {"WorkingTypeId", "WorkingHours", "WorkingAmnt"}) {
                    sets << Slot(column, slot) + QStringLiteral(" = 0");
                }
                for (const char *column :
                     {"WorkingHoursFrom", "WorkingHoursTo", "WorkingHoursLiteral"}) {
                    sets << Slot(column, slot) + QStringLiteral(" = ''");
                }
                hours = db::Value(0);
            }
            sum = ComputeDouble(db::Value(sum), QStringLiteral("+"), hours);
        }
        // The SET list before this holds only literal values, so the total is bound first and the
        // row key second, matching the two placeholders.
        sets << QStringLiteral("WorkingSumHours = ?");
        values.push_back(sum);
        values.push_back(rows.Field(QStringLiteral("RowKey")));
        database.Execute(QStringLiteral("UPDATE TeachersWorkingHours SET ") +
                             sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
                         values);
    }
}

// Day hours: the worked and the planned slots that hold the work type are emptied; the day's
// totals stay as they are.
void ClearDayHourSlots(db::Database &database, std::int64_t id)
{
    struct Group {
        const char *type, *hours, *amount, *literal;
    };
    const Group groups[] = {
        {"PayTypeId", "PayHours", "PayAmnt", "PayHoursLiteral"},
        {"PayWorkingTypeId", "PayWorkingHours", "PayWorkingAmnt", "PayWorkingHoursLiteral"}};
    // Ten UPDATEs, two groups by five slots; each clears only the slots whose type column (%1,
    // used in both SET and WHERE) holds the id.
    for (const Group &group : groups)
        for (int slot = 0; slot < kSlots; ++slot)
            database.Execute(QStringLiteral("UPDATE TeachersPayHours SET %1 = 0, %2 = 0, %3 = 0, "
                                            "%4 = '' WHERE %1 = ?")
                                 .arg(Slot(group.type, slot), Slot(group.hours, slot),
                                      Slot(group.amount, slot), Slot(group.literal, slot)),
                             {IdValue(id)});
}

} // namespace

const QStringList &WorkTypeKindTexts()
{
    // Built on first call; the order must match kKindCodes.
    static const QStringList texts = {QStringLiteral("ΕΡΓΑΣΙΑ"), QStringLiteral("ΤΗΛΕΡΓΑΣΙΑ"),
                                      QStringLiteral("ΜΗ ΕΡΓΑΣΙΑ"),
                                      QStringLiteral("ΑΝΑΠΑΥΣΗ / ΡΕΠΟ")};
    return texts;
}

QString FindWorkTypeCode(const QVariant &item, bool getCode)
{
    // Index to code: a non-number or an out-of-range index, such as -1 for no choice, gives an
    // empty string.
    if (getCode) {
        bool number = false;
        const int index = item.toInt(&number);
        return number && index >= 0 && index < kKindCodes.size() ? kKindCodes[index] : QString();
    }
    // Code to index: a null or invalid value gives "-1", and so does an unknown code through
    // indexOf.
    if (item.isNull() || !item.isValid())
        return QStringLiteral("-1");
    return QString::number(kKindCodes.indexOf(item.toString()));
}

bool WorkTypeCodeTaken(db::Database &database, const QString &code, std::int64_t exceptId)
{
    // exceptId leaves out the row being edited, so a card saved with its own code is not refused;
    // a new card passes 0.
    return !database
                .Query(QStringLiteral("SELECT 1 FROM WorkTypes WHERE WorkTypeCode = ? AND Id <> ?"),
                       {LiteralText(code), IdValue(exceptId)})
                .IsEmpty();
}

std::optional<std::int64_t> SaveWorkType(db::Database &database, std::int64_t id,
                                         const WorkTypeCard &card)
{
    // Commit runs only when WriteRow returns an id; otherwise the transaction is left uncommitted.
    db::Transaction transaction(database);
    const auto written =
        WriteRow(database, QStringLiteral("WorkTypes"), id,
                 {{QStringLiteral("WorkTypeCode"), TrimBlanks(card.code)},
                  {QStringLiteral("WorkTypeDescription"), card.description},
                  {QStringLiteral("WorkTypeAmnt"), card.amount},
                  {QStringLiteral("WorkTypeType"), FindWorkTypeCode(card.kind, true)}});
    if (written)
        transaction.Commit();
    return written;
}

void DeleteWorkType(db::Database &database, std::int64_t id)
{
    db::Transaction transaction(database);
    // Slots are cleared before the row is deleted; a throw at any step skips the Commit.
    ClearTimetableSlots(database, id);
    ClearDayHourSlots(database, id);
    database.Execute(QStringLiteral("DELETE FROM WorkTypes WHERE Id = ?"), {IdValue(id)});
    transaction.Commit();
}

} // namespace organisation
