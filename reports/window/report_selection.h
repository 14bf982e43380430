#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace reports {

// The ticked entries of a selection list, and whether the list is in force (its button bold and,
// for the departments, offered).
struct ListChoice {
    bool inForce = false;
    std::vector<QVariant> data;
    QStringList texts;
};

// The filters of the report window as the clerk left them, read from its controls in one go.
struct FilterSnapshot {
    int code = 0;
    int orderIndex = 0;
    int pauseIndex = 2;
    int branchIndex = 0;
    QString branchText;
    // The first entry of cmbViewExtra ("Ναι") is chosen.
    bool viewExtraFirst = false;
    // The chosen option of obXML (-1 none).
    int xmlOption = -1;
    int reportTypeIndex = -1;
    int payMonthsCount = 0;
    // The position of each combo's entry by control name (-1: none chosen).
    QHash<QString, int> positions;
    ListChoice relations;
    ListChoice schools;
    ListChoice categories;
    ListChoice payTerms;
    ListChoice teachers;
    ListChoice funds;
    // The inputs by control name: a combo's item data, a number, a date (invalid when the box
    // holds none), a check box's state 0 or 1, a text. Missing or invalid: nothing chosen.
    QHash<QString, QVariant> values;
};

// Where the selection runs.
struct SelectionScope {
    std::int32_t companyId = 0;
    bool twoWeekTimetable = false;
};

// The statement of a report or of the employee list, with the pieces the run reuses.
struct ReportSelection {
    QString sql;
    QString sqlCondition;
    QString sqlOrder;
    QString teacherIdList;
    QString schoolNames;
    QString categoryList;
    // The extra pay terms chosen, for the pay reports that take them.
    QString extraPayTermPiece;
    // The finished condition; nothing when the condition was blank.
    std::optional<QString> lastReportCondition;
    // The further statements of the accounting entry (520): its sums per fund and its
    // adjustment sum, and whether it sums by year (worked out on every build).
    QString logisticFundSql;
    QString logisticAdjustSql;
    bool logisticByYear = false;
    // Why no statement was built; empty when one was.
    QString refusal;
};

// Builds the report statement (`reportBuild`) or the employee list statement of `filters`.
// Values enter by the literal builders; the company row is read with a bound value and a
// company that cannot be read gives no statement.
ReportSelection BuildReportSelection(db::Database &db, const SelectionScope &scope,
                                     const FilterSnapshot &filters, bool reportBuild);

// The companies a report of `code` reads: those sharing the current company's insurance number
// for the tax and insurance reports, else the current company.
std::vector<std::int64_t> CompaniesInScope(db::Database &db, std::int32_t companyId, int code);

} // namespace reports
