/*
 * Writes a pay's day lines into TeachersPayHours or the temporary work table, and checks whether
 * the stored rows already equal what a fresh insert would give. Each line is one date, with its
 * weekly slot types, hours, amounts and literal text. Each row written also carries the planned
 * slots of the contract's timetable for its weekday, which PlannedSlots reads once per call.
 * LineValues produces values in the order ValueColumns names them. InsertSql, UpdateSql and
 * MatchSql are all built from that same list, so a column change there must be matched in
 * LineValues and PlannedSlots.
 */
#include "pay/engine/day_hours_store.h"

#include "common/record_gone.h"
#include "schema/tables/catalogue.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <stdexcept>

namespace pay {

namespace {

// The temp. prefix puts the table in the connection's temporary schema; CreateWorkTables must run
// before it is used.
const QString kWorkTable = QStringLiteral("temp.wTeachersPayHours");

// A text as the literal builders store it: line breaks and apostrophes dropped, trimmed, and an
// empty text kept as one blank.
QString StoredText(QString text)
{
    // Only "\r\n" pairs are removed; a lone line feed stays. For example, " it's\r\n " becomes
    // "its", and a blank text becomes " ", so a stored literal is never empty.
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\''));
    text = text.trimmed();
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

db::Params &operator<<(db::Params &params, const db::Value &value)
{
    params.push_back(value);
    return params;
}

// The columns after TeacherRelationId and PayChangeByUser, in the order of the values below.
QStringList ValueColumns()
{
    // Four columns per slot come first, then month, year and term, then three planned columns per
    // slot, then the planned type ids. LineValues and PlannedSlots must produce values in exactly
    // this order.
    QStringList columns = {QStringLiteral("PayDate"), QStringLiteral("PayOrderNo"),
                           QStringLiteral("PayWeek")};
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        const QString n = QString::number(slot);
        columns << QStringLiteral("PayTypeId") + n << QStringLiteral("PayHours") + n
                << QStringLiteral("PayAmnt") + n << QStringLiteral("PayHoursLiteral") + n;
    }
    columns << QStringLiteral("PayMonth") << QStringLiteral("PayYear")
            << QStringLiteral("PayTermId");
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        const QString n = QString::number(slot);
        columns << QStringLiteral("PayWorkingHours") + n << QStringLiteral("PayWorkingAmnt") + n
                << QStringLiteral("PayWorkingHoursLiteral") + n;
    }
    for (int slot = 0; slot < kWeekSlots; ++slot)
        columns << QStringLiteral("PayWorkingTypeId") + QString::number(slot);
    return columns;
}

QString InsertSql(const QString &table)
{
    const QStringList columns = ValueColumns();
    // The two extra marks are for TeacherRelationId and PayChangeByUser, ahead of the value
    // columns.
    const QString marks = QStringList(columns.size() + 2, QStringLiteral("?")).join(',');
    return QStringLiteral("INSERT INTO %1 (TeacherRelationId,PayChangeByUser,%2) VALUES (%3)")
        .arg(table, columns.join(','), marks);
}

QString UpdateSql()
{
    // Joining with "=?," plus the "=?" in the template gives col1=?,col2=?,... The row id is bound
    // last, and an update always sets PayChangeByUser to -1.
    return QStringLiteral("UPDATE TeachersPayHours SET PayChangeByUser=-1,%1=? WHERE PayHoursId=?")
        .arg(ValueColumns().join(QStringLiteral("=?,")));
}

// Finds the stored row that an insert of the same values would give: one per contract and
// date, every other column compared as the column's type would store the value.
QString MatchSql()
{
    QStringList columns = ValueColumns();
    columns.removeFirst(); // the date, compared with = to find the row
    // IS treats two NULLs as equal where = would not, so every value column is compared exactly,
    // NULLs included; only the date uses =.
    return QStringLiteral("SELECT 1 FROM TeachersPayHours WHERE TeacherRelationId=? AND "
                          "PayChangeByUser=? AND PayDate=? AND %1 IS ?")
        .arg(columns.join(QStringLiteral(" IS ? AND ")));
}

// The words for a stored day, read before the edit, that another workstation deleted (a pay of
// the working month builds its days again): the day as its line shows it.
QString DayGoneText(const DayLine &dayLine)
{
    return QStringLiteral("Οι Ώρες της %1 έχουν διαγραφεί από άλλο Χρήστη!")
        .arg(dayLine[line::Date].left(10));
}

int CountRows(db::Database &database, const QString &sql, const db::Params &params)
{
    return int(database.Scalar(sql, params).toInt());
}

// The planned slots of a contract's timetable by week and weekday (WorkingOrderNo), read once for
// all the lines written: of several rows of one day the first stored counts.
class PlannedSlots {
public:
    // Rows are read in rowid order, so when a week and weekday appear twice the earliest row wins.
    // Rows whose week or order number is not numeric are skipped.
    PlannedSlots(db::Database &database, std::int64_t relationId)
    {
        QStringList columns = {QStringLiteral("WorkingWeek"), QStringLiteral("WorkingOrderNo")};
        for (int slot = 0; slot < kWeekSlots; ++slot) {
            const QString n = QString::number(slot);
            columns << QStringLiteral("WorkingHours") + n << QStringLiteral("WorkingAmnt") + n
                    << QStringLiteral("WorkingHoursLiteral") + n;
        }
        for (int slot = 0; slot < kWeekSlots; ++slot)
            columns << QStringLiteral("WorkingTypeId") + QString::number(slot);
        db::Recordset rows = database.Query(
            QStringLiteral("SELECT %1 FROM TeachersWorkingHours WHERE TeacherRelationId = ? "
                           "ORDER BY rowid")
                .arg(columns.join(QLatin1Char(','))),
            {db::Value(static_cast<long long>(relationId))});
        for (; !rows.Eof(); rows.MoveNext()) {
            const db::Value week = rows.Field(0);
            const db::Value day = rows.Field(1);
            if (!IsNumber(week) || !IsNumber(day))
                continue; // a day no weekday equals
            // Keys are doubles because these fields may come back as Integer or Double; Values
            // looks them up with the same conversion.
            const std::pair key{week.toDouble(), day.toDouble()};
            if (days_.count(key))
                continue;
            db::Params values;
            int column = 2;
            // column starts at 2, past the week and order number. Each slot has three fields,
            // followed by one type id per slot, which is the layout of the SELECT list.
            for (int slot = 0; slot < kWeekSlots; ++slot, column += 3) {
                values.emplace_back(rows.Field(column).toDouble());
                values.emplace_back(rows.Field(column + 1).toDouble());
                // The literal is normalised the same way as the day line's own literal, so that
                // the match query compares like with like.
                values.emplace_back(StoredText(rows.Field(column + 2).toString()));
            }
            for (int slot = 0; slot < kWeekSlots; ++slot, ++column)
                values.emplace_back(rows.Field(column).toInt());
            days_.emplace(key, std::move(values));
        }
    }

    // The planned slots of a weekday; zeros and blanks without a timetable row.
    db::Params Values(int weekday, int week) const
    {
        const auto it = days_.find({double(week), double(weekday)});
        if (it != days_.end())
            return it->second;
        db::Params values;
        for (int slot = 0; slot < kWeekSlots; ++slot)
            values << db::Value(0.0) << db::Value(0.0) << db::Value(QStringLiteral(" "));
        for (int slot = 0; slot < kWeekSlots; ++slot)
            values << db::Value(0);
        return values;
    }

private:
    static bool IsNumber(const db::Value &value)
    {
        return value.type() == db::Value::Type::Integer || value.type() == db::Value::Type::Double;
    }

    std::map<std::pair<double, double>, db::Params> days_;
};

// The values of ValueColumns() for one line.
db::Params LineValues(const PlannedSlots &planned, const EngineContext &context,
                      const DayLine &dayLine)
{
    // A line whose date does not parse throws std::invalid_argument. The weekday and week come
    // from the line's own fields, not from the date.
    const QDate day = DayLineDate(dayLine);
    if (!day.isValid())
        throw std::invalid_argument("a day line without a date");
    const int weekday = int(DayLineNumber(dayLine[line::Weekday]));
    const int week = int(DayLineNumber(dayLine[line::Week]));

    db::Params values;
    values << db::Value(day) << db::Value(weekday) << db::Value(week);
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        values << db::Value(static_cast<long long>(DayLineNumber(dayLine[line::TypeOf(slot)])))
               << db::Value(DayLineNumber(dayLine[line::HoursOf(slot)]))
               << db::Value(DayLineNumber(dayLine[line::AmountOf(slot)]))
               << db::Value(StoredText(dayLine[line::LiteralOf(slot)]));
    }
    values << db::Value(day.month()) << db::Value(day.year())
           << db::Value(context.CurrentPayTermId);
    // With a one-week timetable every date reads the planned slots of week 1.
    const db::Params daySlots = planned.Values(weekday, context.TwoWeekTimetable ? week : 1);
    values.insert(values.end(), daySlots.begin(), daySlots.end());
    return values;
}

std::int64_t StoredRowId(const DayLine &dayLine)
{
    bool ok = false;
    // An id that does not parse as an integer throws; 0 makes SaveDayHours insert the line as a
    // new row.
    const qlonglong id = dayLine[line::PayHoursId].trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("a day line without a row id");
    return id;
}

} // namespace

bool StoredDayHoursMatch(db::Database &database, const EngineContext &context,
                         std::int64_t TeacherRelationId, const DayLines &Lines, int LastLine)
{
    // LastLine is clamped to the last line of the list; an empty list gives -1 and no match.
    const int last = std::min(LastLine, int(Lines.size()) - 1);
    if (last < 0)
        return false;
    const QDate first = DayLineDate(Lines.front());
    const QDate lastDay = DayLineDate(Lines[std::size_t(last)]);
    if (!first.isValid() || !lastDay.isValid())
        return false;
    const db::Value relation(static_cast<long long>(TeacherRelationId));
    const int lines = last + 1;
    // The number of rows stored for the month of the first line must equal the number of lines;
    // for example, 22 lines need exactly 22 rows.
    if (CountRows(database,
                  QStringLiteral("SELECT count(*) FROM TeachersPayHours WHERE "
                                 "TeacherRelationId = ? AND PayYear = ? AND PayMonth = ?"),
                  {relation, first.year(), first.month()}) != lines)
        return false;
    // Rows of the same days kept under another month would be read in place of the timetable.
    if (CountRows(database,
                  QStringLiteral("SELECT count(*) FROM TeachersPayHours WHERE "
                                 "TeacherRelationId = ? AND PayDate >= ? AND PayDate < ? AND "
                                 "substr(PayDate, 1, 10) BETWEEN ? AND ?"),
                  {relation, first, lastDay.addDays(1), first, lastDay}) != lines)
        return false;

    // Built once and kept for later calls. The relation and the unchanged flag go in front of each
    // line's values to fill the first two marks.
    static const QString matchSql = MatchSql();
    const PlannedSlots planned(database, TeacherRelationId);
    for (int i = 0; i <= last; ++i) {
        const DayLine &dayLine = Lines[std::size_t(i)];
        // Any line already holding a row id ends the check with false.
        if (StoredRowId(dayLine) != 0)
            return false;
        db::Params values = LineValues(planned, context, dayLine);
        values.insert(values.begin(), {relation, db::Value(db::YesNo(false))});
        // The scalar of SELECT 1 is null when no stored row matches this line.
        if (database.Scalar(matchSql, values).isNull())
            return false;
    }
    return true;
}

void ClearHoursWorkTable(db::Database &database)
{
    schema::CreateWorkTables(database);
    database.Execute(QStringLiteral("DELETE FROM ") + kWorkTable);
}

void SaveDayHours(db::Database &database, const EngineContext &context,
                  std::int64_t TeacherRelationId, const DayLines &Lines, int LastLine,
                  bool ChangeByUser, bool ToWorkTable)
{
    if (ToWorkTable)
        schema::CreateWorkTables(database);
    static const QString workInsertSql = InsertSql(kWorkTable);
    static const QString tableInsertSql = InsertSql(QStringLiteral("TeachersPayHours"));
    static const QString updateSql = UpdateSql();
    const QString &insertSql = ToWorkTable ? workInsertSql : tableInsertSql;
    const int last = std::min(LastLine, int(Lines.size()) - 1);

    // Everything is committed together, only after the last line; a line that throws stops the
    // call before Commit.
    db::Transaction transaction(database);
    const PlannedSlots planned(database, TeacherRelationId);
    for (int i = 0; i <= last; ++i) {
        const DayLine &dayLine = Lines[std::size_t(i)];
        const std::int64_t rowId = StoredRowId(dayLine);
        db::Params values = LineValues(planned, context, dayLine);
        // A line with a row id updates that row in TeachersPayHours even when ToWorkTable is set.
        // RequireChanged raises the deleted-day message when no row was changed.
        if (rowId != 0) {
            values.emplace_back(static_cast<long long>(rowId));
            database.Execute(updateSql, values);
            RequireChanged(database, DayGoneText(dayLine));
            continue;
        }
        // New rows get the relation and the ChangeByUser flag in front of the line's values,
        // matching the first two columns of the insert.
        values.insert(values.begin(), {db::Value(static_cast<long long>(TeacherRelationId)),
                                       db::Value(db::YesNo(ChangeByUser))});
        database.Execute(insertSql, values);
    }
    transaction.Commit();
}

} // namespace pay
