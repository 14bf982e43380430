#pragma once

#include "platform/db/database.h"
#include "shell/context/code_throttle.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <set>

namespace regional {
struct Symbols;
}

namespace shell {

// The one working context of a run: where the program works and for whom. The shell creates it
// empty, owns it, and hands references to every window; members are read and written directly.
class WorkingContext {
public:
    WorkingContext();
    WorkingContext(const WorkingContext &) = delete;
    WorkingContext &operator=(const WorkingContext &) = delete;

    // Database access and identity.
    QString DbFolder;         // never ends in a separator
    QString DbFile;           // DbFolder + "/TarvinoPro.db"
    db::Database AppDatabase; // open for the whole run; transactions run on it too
    QString AppTitle;
    QString DbAppVersion;

    // The current choices.
    std::int32_t CurrentCompanyId = 0;
    QString CurrentCompanyName;
    QString CurrentCompanyTaxNo;
    std::uint8_t CurrentCompanyType = 0;
    std::int16_t CurrentPayTermId = 0;
    QString CurrentPayTermName;
    QDate WorkDate;
    std::int32_t CurrentUserId = 0;
    std::int16_t StationCode = 0;
    std::int32_t StationId = 0;
    // The waits of every check of a security code in this session.
    CodeThrottle CodeChecks;
    // Employees this workstation deleted in this run: a list that could not be read again since
    // still shows them, and choosing one is told as the clerk's own delete.
    std::set<std::int64_t> EmployeesDeletedHere;

    // Settings read once and kept.
    bool SysIsPrivateSchool = false;
    bool SysCheckCoverPackCode = false;
    bool SysFMYIsGlobal = false;
    bool SysIncludeSuspend = false;
    bool TwoWeekTimetable = false;
    QString DecimalSymbol;
    QString ThousandSymbol;
    QString LongDateOrder;
    QString DateSymbol;
    QString TimeFormat24;
    QString TimeSymbol;

    // Fixed lists.
    QStringList DayNames;
    QStringList GradeStepCodes;
    QStringList NumberList;

    // Window co-ordination.
    QString ActiveFormName;
    bool ContextChanged = false;
    std::uint8_t BlinkPanel = 0;
    std::uint8_t BlinkCount = 0;
    QString LogoPath;

    // Hand-over slots between a tool window and the dialog or writer it opens.
    QString ApdToolSql;
    QString TaxToolSql;
    QString BankToolSql;
    std::array<QVariant, 11> ToolParams;
    bool BankPrintCoverLetter = false;
    QDate BankPayDate;
    std::int32_t BankToolBankCode = 0;
    QString LastReportCondition;
    QString SelectedReportYear;
    QVariantList OtherFilters513;

    // The locale characters as a set, for the number and date texts of platform/locale.
    regional::Symbols Symbols() const;
};

inline constexpr const char *kDefaultAppTitle = "TarvinoPro";
inline constexpr const char *kMainDatabaseName = "TarvinoPro.db";

// The start-up lists and locale characters.
void ReadLocaleSettings(WorkingContext &context);
void FillDayNames(WorkingContext &context);
void InitSalaryGradeList(WorkingContext &context);
void InitNumberList(WorkingContext &context);

// DbFolder from a stored folder (one trailing separator dropped) and DbFile beside it.
void SetDatabaseFolder(WorkingContext &context, const QString &folder);

// Whether a working company is chosen. A first run whose data folder had no company at the login
// works without one until a company is chosen from the main window.
inline bool HasWorkingCompany(const WorkingContext &context)
{
    return context.CurrentCompanyId != 0;
}
// Whether the working company is chosen and its row is still there (another workstation may have
// deleted it meanwhile).
bool WorkingCompanyExists(WorkingContext &context);

// What the clerk is told on choosing a listed employee whose row is gone: deleted at this
// workstation, with the list not read again since, or by another user.
QString EmployeeGoneText(const WorkingContext &context, std::int64_t masterId);

} // namespace shell
