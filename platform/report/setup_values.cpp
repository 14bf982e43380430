/*
 * Converts a parsed report script into the values a print set-up edits, compares two such sets,
 * and writes them back as script text. ValuesOf copies the page fields and the master columns out
 * of a ReportScript. SetupDefText emits one #page directive and one #mcol per column. operator==
 * compares exactly the fields SetupDefText writes, so two equal value sets give the same text and
 * the editor can tell whether anything changed.
 */
#include "platform/report/setup_values.h"

#include <QStringList>

namespace report {

namespace {

QString Number(double value)
{
    // Up to ten significant digits with no trailing zeros, so 10 is written "10" and 12.5 is
    // written "12.5".
    return QString::number(value, 'g', 10);
}

QString Switch(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

bool SetupValues::operator==(const SetupValues &other) const
{
    if (columns.size() != other.columns.size())
        return false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const MasterColumn &a = columns[i], &b = other.columns[i];
        // width is optional: two unset widths are equal, and an unset width never equals a set
        // one.
        if (a.key != b.key || a.label != b.label || a.width != b.width || a.visible != b.visible)
            return false;
    }
    // Font size and margins are compared as exact doubles, with no tolerance.
    return landscape == other.landscape && fontSize == other.fontSize &&
           leftMargin == other.leftMargin && rightMargin == other.rightMargin &&
           topMargin == other.topMargin && bottomMargin == other.bottomMargin &&
           logo == other.logo && date == other.date && pageNumber == other.pageNumber;
}

SetupValues ValuesOf(const ReportScript &script)
{
    const PageSpec &page = script.page;
    SetupValues values;
    values.landscape = page.landscape;
    values.fontSize = page.fontSize;
    values.leftMargin = page.leftMargin;
    values.rightMargin = page.rightMargin;
    values.topMargin = page.topMargin;
    values.bottomMargin = page.bottomMargin;
    values.logo = page.logo;
    values.date = page.date;
    values.pageNumber = page.pageNumber;
    // The page's font family and colour switch are not carried over, so a set-up never changes
    // them.
    values.columns = script.masterColumns;
    return values;
}

QString SetupDefText(const SetupValues &values)
{
    // The first line starts with an apostrophe, so the script reader takes it as a comment.
    QStringList lines{QStringLiteral("' Ρυθμίσεις εκτύπωσης")};
    lines << QStringLiteral("#page {orientation=%1, FontSize=%2, LM=%3mm, RM=%4mm, TM=%5mm, "
                            "BM=%6mm, Logo=%7, Date=%8, PageNo=%9}")
                 .arg(values.landscape ? QStringLiteral("L") : QStringLiteral("P"),
                      Number(values.fontSize), Number(values.leftMargin),
                      Number(values.rightMargin), Number(values.topMargin),
                      Number(values.bottomMargin), Switch(values.logo), Switch(values.date),
                      Switch(values.pageNumber));
    for (const MasterColumn &column : values.columns) {
        // Key and label go through ScriptValue so that commas, braces and quotes in them read back
        // unchanged.
        QString line = QStringLiteral("#mcol {key=%1").arg(ScriptValue(column.key));
        // With no width set, no w attribute is written, and the #mcol keeps the width the earlier
        // scripts gave that column.
        if (column.width)
            line += QStringLiteral(", w=%1%").arg(Number(*column.width));
        line += QStringLiteral(", label=%1, vis=%2}")
                    .arg(ScriptValue(column.label), Switch(column.visible));
        lines << line;
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace report
