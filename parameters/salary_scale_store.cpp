/*
 * Reads and writes the MKlim rows of the salary-scale windows, with every query filtered by the
 * generation's klimType code. Three listing queries narrow a choice step by step: the years, then
 * a year's categories, then a category's month ranges. LoadScaleSet reads the steps of one set.
 * SaveScaleSet replaces a set inside one transaction and reuses StoredMonthRanges for its overlap
 * check after its delete.
 */
#include "parameters/salary_scale_store.h"

#include "common/money.h"

namespace parameters {

std::vector<int> StoredScaleYears(db::Database &database, ScaleGeneration generation)
{
    std::vector<int> years;
    // GROUP BY yields each year once however many rows it has, and rows with no year are left out.
    for (db::Recordset rs = database.Query(
             QStringLiteral("SELECT Year FROM MKlim WHERE klimType = ? AND Year IS NOT NULL "
                            "GROUP BY Year ORDER BY Year"),
             {KlimType(generation)});
         !rs.Eof(); rs.MoveNext())
        years.push_back(int(rs.Field(0).toInt()));
    return years;
}

QStringList StoredScaleCategories(db::Database &database, ScaleGeneration generation, int year)
{
    QStringList categories;
    for (db::Recordset rs = database.Query(
             QStringLiteral("SELECT Category FROM MKlim WHERE klimType = ? AND Year = ? "
                            "AND Category IS NOT NULL GROUP BY Category ORDER BY Category"),
             {KlimType(generation), year});
         !rs.Eof(); rs.MoveNext())
        categories.append(rs.Field(0).toString().trimmed());
    return categories;
}

std::vector<MonthRange> StoredMonthRanges(db::Database &database, ScaleGeneration generation,
                                          int year, const QString &category)
{
    std::vector<MonthRange> ranges;
    for (db::Recordset rs = database.Query(
             QStringLiteral("SELECT MonthFrom, MonthTo FROM MKlim WHERE klimType = ? AND "
                            "Year = ? AND Category = ? GROUP BY MonthFrom, MonthTo "
                            "ORDER BY MonthFrom, MonthTo"),
             {KlimType(generation), year, category});
         !rs.Eof(); rs.MoveNext())
        ranges.push_back({int(rs.Field(0).toInt()), int(rs.Field(1).toInt())});
    return ranges;
}

std::vector<ScaleRow> LoadScaleSet(db::Database &database, ScaleGeneration generation, int year,
                                   const QString &category, const std::optional<MonthRange> &range)
{
    QString sql = QStringLiteral("SELECT * FROM MKlim WHERE klimType = ? AND Year = ? AND "
                                 "Category = ?");
    db::Params params = {KlimType(generation), year, category};
    // Without a range, every row of the year and category is read, which mixes the steps of all
    // its ranges. The window reads this way only when at most one range is stored.
    if (range) {
        sql += QStringLiteral(" AND MonthFrom = ? AND MonthTo = ?");
        params.push_back(range->from);
        params.push_back(range->to);
    }
    // Steps come in order of prior-service years, with Id breaking ties between equal values.
    sql += QStringLiteral(" ORDER BY YearPrev, Id");
    std::vector<ScaleRow> rows;
    for (db::Recordset rs = database.Query(sql, params); !rs.Eof(); rs.MoveNext()) {
        ScaleRow row;
        row.id = rs.Field(QStringLiteral("Id")).toInt();
        row.category = rs.Field(QStringLiteral("Category")).toString().trimmed();
        row.year = int(rs.Field(QStringLiteral("Year")).toInt());
        row.yearPrev = int(rs.Field(QStringLiteral("YearPrev")).toInt());
        row.description = rs.Field(QStringLiteral("Description")).toString();
        row.amount = ToDouble(rs.Field(QStringLiteral("MKAmnt")));
        row.monthFrom = int(rs.Field(QStringLiteral("MonthFrom")).toInt());
        row.monthTo = int(rs.Field(QStringLiteral("MonthTo")).toInt());
        rows.push_back(row);
    }
    return rows;
}

ScaleSaveResult SaveScaleSet(db::Database &database, const ScaleSetSave &save)
{
    const QString type = KlimType(save.generation);
    db::Transaction transaction(database);
    // The delete runs first, inside the transaction, so the overlap check below no longer sees the
    // edited set's own range.
    if (save.replaced)
        database.Execute(QStringLiteral("DELETE FROM MKlim WHERE klimType = ? AND Category = ? "
                                        "AND Year = ? AND MonthFrom = ? AND MonthTo = ?"),
                         {type, save.category, save.year, save.replaced->from, save.replaced->to});
    // A 0-to-0 range commits after the delete alone, so the edited set is removed and no rows are
    // inserted.
    if (save.range.from == 0 && save.range.to == 0) {
        transaction.Commit();
        return ScaleSaveResult::Saved;
    }
    // The set being replaced is gone already, so its own range is no obstacle.
    for (const MonthRange &stored :
         StoredMonthRanges(database, save.generation, save.year, save.category)) {
        if (MonthRangesMeet(save.range, stored))
            return ScaleSaveResult::Overlap;
    }
    for (const ScaleRow &row : save.rows) {
        // Rows with a blank category are skipped. Each inserted row keeps its own year, while the
        // months and klimType come from the save.
        if (row.category.trimmed().isEmpty())
            continue;
        database.Execute(QStringLiteral("INSERT INTO MKlim (Category, Year, YearPrev, "
                                        "Description, MKAmnt, MonthFrom, MonthTo, klimType) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {row.category.trimmed(), row.year, row.yearPrev, row.description.trimmed(),
                          row.amount, save.range.from, save.range.to, type});
    }
    transaction.Commit();
    return ScaleSaveResult::Saved;
}

} // namespace parameters
