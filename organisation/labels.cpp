/*
 * Checks and stores the labels kept in the Labels table. A grid or card value first passes through
 * AcceptedLabelValue, which gives its stored form or refuses it. The value is then written whole
 * by SaveLabel, or one column at a time by WriteLabelValue.
 */
#include "organisation/labels.h"

#include "common/values.h"
#include "organisation/row_writer.h"
#include "platform/locale/regional.h"

#include <cmath>

namespace organisation {

namespace {

std::optional<double> NumberOf(const QVariant &value)
{
    // Values already held as double, int or long long are taken as they are; any other value is
    // read as text through regional::ParseNumber.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::LongLong)
        return value.toDouble();
    return regional::ParseNumber(value.toString());
}

} // namespace

QString LabelField(LabelColumn column)
{
    // The array is indexed by the enum's value, so this order must stay the order of LabelColumn.
    static const char *const kFields[] = {"LabelDescription", "LabelHeight",  "LabelWidth",
                                          "LabelPerLine",     "LabelPerPage", "LabelRows"};
    return QLatin1String(kFields[int(column)]);
}

std::optional<QVariant> AcceptedLabelValue(LabelColumn column, const QVariant &value)
{
    if (column == LabelColumn::Description) {
        const QString text = TrimBlanks(value.toString());
        return text.isEmpty() ? std::nullopt : std::optional<QVariant>(text);
    }
    const std::optional<double> number = NumberOf(value);
    if (!number)
        return std::nullopt;
    if (column == LabelColumn::Height || column == LabelColumn::Width) {
        if (*number < 0.1 || *number > 100)
            return std::nullopt;
        // Sizes keep two decimals: 3.14159 becomes round(314.159) / 100 = 3.14.
        return QVariant(std::round(*number * 100) / 100);
    }
    // Counts must be whole numbers: 2.5 and 0 are refused, and 12.0 is stored as the int 12.
    if (*number != std::floor(*number) || *number < 1 || *number > 99)
        return std::nullopt;
    return QVariant(int(*number));
}

bool LabelDescriptionTaken(db::Database &database, const QString &description,
                           std::int64_t exceptId)
{
    return !database
                .Query(
                    QStringLiteral("SELECT 1 FROM Labels WHERE LabelDescription = ? AND Id <> ?"),
                    {LiteralText(description), IdValue(exceptId)})
                .IsEmpty();
}

std::optional<std::int64_t> SaveLabel(db::Database &database, std::int64_t id,
                                      const LabelCard &card)
{
    db::Transaction transaction(database);
    const auto written =
        WriteRow(database, QStringLiteral("Labels"), id,
                 {{QStringLiteral("LabelHeight"), card.height},
                  {QStringLiteral("LabelWidth"), card.width},
                  {QStringLiteral("LabelPerLine"), card.perLine},
                  {QStringLiteral("LabelPerPage"), card.perPage},
                  {QStringLiteral("LabelRows"), card.rows},
                  {QStringLiteral("LabelDescription"), TrimBlanks(card.description)}});
    if (written)
        transaction.Commit();
    return written;
}

bool WriteLabelValue(db::Database &database, std::int64_t id, LabelColumn column,
                     const QVariant &value)
{
    // The column name comes from LabelField's fixed table, so only those six names reach the
    // statement; the value and the Id are bound.
    database.Execute(
        QStringLiteral("UPDATE Labels SET %1 = ? WHERE Id = ?").arg(LabelField(column)),
        {db::Value::fromVariant(value), IdValue(id)});
    // When no row changed, no label has that Id.
    return database.Changes() > 0;
}

void DeleteLabel(db::Database &database, std::int64_t id)
{
    db::Transaction transaction(database);
    database.Execute(QStringLiteral("DELETE FROM Labels WHERE Id = ?"), {IdValue(id)});
    transaction.Commit();
}

} // namespace organisation
