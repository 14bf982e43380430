/*
 * Fills the run's WorkingContext at start-up from the regional settings and fixed lists, and sets
 * its database paths. It also answers questions that need the context's database or its record of
 * employees deleted in this run.
 */
#include "shell/context/working_context.h"

#include "common/lookups.h"
#include "common/record_gone.h"
#include "common/texts.h"
#include "platform/locale/regional.h"

namespace shell {

WorkingContext::WorkingContext() = default;

// Gathers back into one set the characters that ReadLocaleSettings copied field by field.
regional::Symbols WorkingContext::Symbols() const
{
    regional::Symbols symbols;
    symbols.decimalSymbol = DecimalSymbol;
    symbols.thousandSymbol = ThousandSymbol;
    symbols.dateSymbol = DateSymbol;
    symbols.timeSymbol = TimeSymbol;
    symbols.longDateOrder = LongDateOrder;
    symbols.timeFormat24 = TimeFormat24;
    return symbols;
}

void ReadLocaleSettings(WorkingContext &context)
{
    // The number and date texts of the whole run use the same reading.
    regional::Reload();
    const regional::Symbols symbols = regional::Current();
    // Each character is copied into its own string field of the context, where windows read it
    // directly.
    context.DecimalSymbol = symbols.decimalSymbol;
    context.ThousandSymbol = symbols.thousandSymbol;
    context.LongDateOrder = symbols.longDateOrder;
    context.DateSymbol = symbols.dateSymbol;
    context.TimeFormat24 = symbols.timeFormat24;
    context.TimeSymbol = symbols.timeSymbol;
}

void FillDayNames(WorkingContext &context)
{
    context.DayNames = ::DayNames();
}

void InitSalaryGradeList(WorkingContext &context)
{
    context.GradeStepCodes = ::InitSalaryGradeList();
}

void InitNumberList(WorkingContext &context)
{
    context.NumberList = ::InitNumberList();
}

void SetDatabaseFolder(WorkingContext &context, const QString &folder)
{
    QString value = folder;
    // Only one trailing separator is dropped: "C:\data\" becomes "C:\data" and DbFile becomes
    // "C:\data/" plus the main database name. "x//" keeps one slash.
    if (value.endsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('\\')))
        value.chop(1);
    context.DbFolder = value;
    context.DbFile = value + QLatin1Char('/') + QString::fromLatin1(kMainDatabaseName);
}

bool WorkingCompanyExists(WorkingContext &context)
{
    // With no company chosen the query is skipped and the result is false.
    return HasWorkingCompany(context) &&
           !context.AppDatabase
                .Query(QStringLiteral("SELECT 1 FROM Companies WHERE Id = ?"),
                       {context.CurrentCompanyId})
                .Eof();
}

QString EmployeeGoneText(const WorkingContext &context, std::int64_t masterId)
{
    // A delete made at this workstation gets its own message; any other missing employee gets the
    // common text.
    if (context.EmployeesDeletedHere.contains(masterId))
        return QStringLiteral("Ο Εργαζόμενος έχει διαγραφεί από εσάς. Ο κατάλογος δεν είχε "
                              "διαβαστεί ξανά μετά τη διαγραφή.");
    return ::EmployeeGoneText();
}

} // namespace shell
