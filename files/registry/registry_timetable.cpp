/*
 * Builds the one-line weekly timetable text of a contract for the registry files from its
 * TeachersWorkingHours rows. Each row is one weekday with five time slots, and DayText writes
 * those slots. The rows gather into two week strings, one for week 1 and one for every other week
 * value, which are then merged and cut to 200 characters.
 */
#include "files/registry/registry_timetable.h"

#include "common/texts.h"
#include "files/common/xml_text.h"
#include "files/registry/registry_values.h"

namespace registry {

namespace {

using values::Text;

QString FreeTextOrZero(const db::Value &freeText)
{
    return freeText.isNull() ? QStringLiteral("0") : freeText.toString();
}

QString DayText(const db::Recordset &rows)
{
    QString day;
    // Each of slots 0 to 4 adds " from-to" when it has a start, else three blanks and the slot's
    // literal. A day whose slots are all empty therefore reads blank.
    for (int slot = 0; slot < 5; ++slot) {
        const QString from = Text(rows.Field(QStringLiteral("WorkingHoursFrom%1").arg(slot)));
        if (!from.trimmed().isEmpty())
            day +=
                u' ' + from + u'-' + Text(rows.Field(QStringLiteral("WorkingHoursTo%1").arg(slot)));
        else
            day += QStringLiteral("   ") +
                   Text(rows.Field(QStringLiteral("WorkingHoursLiteral%1").arg(slot)));
    }
    return day;
}

} // namespace

QString RegistryTimetableText(db::Database &db, std::int64_t relationId,
                              const db::Value &digitalOrganisation, const db::Value &freeText)
{
    if (!digitalOrganisation.isNull() && digitalOrganisation.toBool())
        return {};

    // Rows are read in the order of the week, so that a timetable stored out of order reads
    // the same.
    auto rows = db.Query(QStringLiteral("SELECT * FROM TeachersWorkingHours "
                                        "WHERE TeacherRelationId = ? "
                                        "ORDER BY WorkingWeek <> 1, WorkingOrderNo, rowid"),
                         {db::Value(static_cast<long long>(relationId))});
    QString weeks[2];
    for (; !rows.Eof(); rows.MoveNext()) {
        const db::Value weekValue = rows.Field(QStringLiteral("WorkingWeek"));
        // A WorkingWeek of 1 fills weeks[0]; any other value, Null included, fills weeks[1].
        QString &week = weeks[!weekValue.isNull() && weekValue.toInt() == 1 ? 0 : 1];
        const QString day = DayText(rows);
        if (!day.trimmed().isEmpty()) {
            const db::Value weekday = rows.Field(QStringLiteral("WorkingOrderNo"));
            const QString name =
                weekday.isNull() ? QString() : WeekdayName(static_cast<int>(weekday.toInt()));
            week += (name + day).trimmed() + QStringLiteral(", ");
        } else if (week.trimmed().isEmpty()) {
            // A blank day puts the free text into a week that is still blank, and a later day with
            // hours is appended after that text.
            week = FreeTextOrZero(freeText);
        }
    }

    QString text;
    // Equal weeks are written once, so a timetable stored identically in both weeks does not
    // repeat.
    if ((weeks[0] + weeks[1]).trimmed().isEmpty())
        text = FreeTextOrZero(freeText);
    else if (weeks[0] != weeks[1])
        text = weeks[0] + u' ' + weeks[1];
    else
        text = weeks[0];
    // Trimming removes only the blank of the last ", ": "X 08:00-14:00, " ends as "X
    // 08:00-14:00,".
    return filetools::CutXmlText(text, 200).trimmed();
}

} // namespace registry
