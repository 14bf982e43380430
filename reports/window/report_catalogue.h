#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace db {
class Database;
}

namespace reports {

// Report kinds: what the catalogue row's flags make of a report.
enum ReportKind : int { kOrdinaryReport = 0, kFormReport = 1, kStatisticReport = 2 };

// One catalogue row as the tree needs it.
struct CatalogueRow {
    std::int64_t id = 0;
    int menu = 0;
    int number = 0;
    bool system = false;
    bool statistic = false;
    bool form = false;
    QString title;
};

// A report opened from the catalogue.
struct ReportScript {
    int code = 0;
    QString title;
    int kind = kOrdinaryReport;
};

int ReportCode(int menu, int number);
// "r5" for a group, "Systemr9-12" and the like for a report.
QString GroupKey(int menu);
QString NodeKey(const CatalogueRow &row);
// The row id carried in a report node's key; 0 when there is none.
std::int64_t IdFromKey(const QString &key);
// Whether a node of that key offers the print-details editor.
bool KeyAllowsPrintDetails(const QString &key);
QString GroupTitle(int menu);

// The report of a catalogue row; nothing when the row is gone.
std::optional<ReportScript> GetReportScript(db::Database &db, std::int64_t id);

// The prefix of the print set-up key of a report; for 703 it follows the report type chosen
// (-1 when none is chosen yet).
QString SetupPrefix(int code, int reportTypeIndex = -1);
// The sort orders a report offers; nothing when it keeps the list of the report before.
std::optional<QStringList> OrderList(int code);
// The file button's caption from the chosen file option (-1 none) of 200 and 517.
QString FileCaption(int code, int xmlOption, int leaveOption);
// The text handed to the file action: "E3" .. "WTO" for 200's options, "EA" or "WTOHoliday"
// for 517's; empty when none is chosen.
QString FileText(int code, int xmlOption, int leaveOption);

// The controls stacked on the filter panel of `code`, from the top, by object name; the
// department button only for 504 and 506 of a company with departments.
QStringList StackOf(int code, bool companyHasDepartments);

} // namespace reports

namespace reports {

// The seven accountant fields of the settings row, each followed by "#"; all empty for an empty
// text, missing ones empty; nothing without a settings row.
std::optional<QStringList> AccountantParts(db::Database &db);
QStringList SplitAccountantText(const QString &text);

} // namespace reports
