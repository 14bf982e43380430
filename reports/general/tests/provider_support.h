/*
 * Supplies the test doubles for the teachers' general report provider: SQL builders that fake day
 * and pay rows, a RecordingEngine that plays the report engine's side and logs each call, and a
 * StandInProvider that swaps band printers and row tests for recorders or callbacks. A test
 * creates one RecordingEngine::Log and hands it to both doubles, so their entries interleave in
 * call order. Once the provider calls Output, the engine asks it for pages pass after pass until
 * each pass ends, restarting as often as requested, then terminates the run. The Log is held by
 * reference and must outlive both doubles.
 */
#pragma once

#include "platform/report/cache_table.h"
#include "reports/general/provider_engine.h"
#include "reports/general/rpt_teachers_general.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <map>

namespace generaltest {

// Day, pay and contract rows: "contract date term agreed/done" per row, in this order, with
// the person, the company link and the contract's fields.
inline QString RowsSql(const QStringList &rows)
{
    // Each row string yields one VALUES tuple (n, contract, 'date', term, agreed, done); n is the
    // row's index and fixes the output order through ORDER BY r.n. Missing parts fall back to date
    // 2024-03-04, term 3 and hours 1/1, so "11 2024-03-06" becomes (0, 11, '2024-03-06', 3, 1, 1).
    QStringList values;
    for (int i = 0; i < rows.size(); ++i) {
        // Parts are split at single blanks: the contract first, then the date, the term and the
        // agreed/done hours.
        const QStringList parts = rows[i].split(QLatin1Char(' '));
        // The agreed hours come before the slash and the done hours after it.
        const QStringList hours = parts.value(3, QStringLiteral("1/1")).split(QLatin1Char('/'));
        // Chained arg calls fill the lowest remaining placeholder: i goes to %1, the contract to
        // %2, the date to %3, the term to %4, and the two-argument call fills %5 and %6 at once.
        // Only the date is quoted; the contract, term and hours are pasted as bare numbers.
        values << QStringLiteral("(%1, %2, '%3', %4, %5, %6)")
                      .arg(i)
                      .arg(parts[0])
                      .arg(parts.value(1, QStringLiteral("2024-03-04")))
                      .arg(parts.value(2, QStringLiteral("3")))
                      .arg(hours.value(0), hours.value(1));
    }
    // The template's only placeholder is %1; '%w' and '% 7' are not arg markers because no digit
    // follows the percent sign. With done 2, PayHours0 is 2, PayHours1 1, PayAmnt0 25 and PayAmnt1
    // 12.5, while PayFinalAmnt is agreed times 100. PayOrderNo turns SQLite's Sunday-first weekday
    // into Monday 1 through Sunday 7, so 2024-03-04, a Monday, gets (1 + 6) % 7 + 1 = 1. Inner
    // joins to contract, person and company link drop a row whose contract is unknown.
    return QStringLiteral(
               "WITH r(n, ContractRef, PayDate, PayTermId, Deal, Done) AS (VALUES %1) "
               "SELECT TeachersMaster.*, TeachersRelations.*, TeachersCompanies.*, r.PayDate, "
               "r.PayTermId, r.ContractRef AS TeacherRelationId, r.ContractRef AS "
               "payteacherrelationid, 2024 AS payYear, 3 AS payMonth, 0 AS PaySchools_ID, "
               "NULL AS PayAbsentStartDate, NULL AS PayAbsentEndDate, "
               "(CAST(strftime('%w', r.PayDate) AS INTEGER) + 6) % 7 + 1 AS PayOrderNo, "
               "r.Deal AS payWorkingHours0, 0 AS payWorkingHours1, 0 AS payWorkingHours2, "
               "0 AS payWorkingHours3, 0 AS payWorkingHours4, r.Done AS PayHours0, r.Done * 0.5 AS "
               "PayHours1, "
               "0 AS PayHours2, 0 AS PayHours3, NULL AS PayHours4, r.Done * 12.5 AS PayAmnt0, "
               "r.Done * 6.25 AS PayAmnt1, 0 AS PayAmnt2, 0 AS PayAmnt3, NULL AS PayAmnt4, "
               "r.Deal * 100 AS PayFinalAmnt, -1 AS PayId, NULL AS PayTotalBaseAmnt, "
               "NULL AS payIkaDays, NULL AS PayHours, NULL AS PayOutAmnt, NULL AS PayCleanAmnt, "
               "NULL AS PayLoanAmnt, NULL AS PayDayAmnt, NULL AS PayClientSupportAmnt, "
               "NULL AS PayObligationHours, NULL AS PayObligationIKADays, NULL AS PayMinusIKA, "
               "TeachersRelations.MasterId AS PayMasterId FROM r "
               "JOIN TeachersRelations ON TeachersRelations.Id = r.ContractRef "
               "JOIN TeachersMaster ON TeachersMaster.Id = TeachersRelations.MasterId "
               "JOIN TeachersCompanies ON TeachersCompanies.TeachersCompaniesMasterId = "
               "TeachersMaster.Id ORDER BY r.n")
        .arg(values.join(QLatin1Char(',')));
}

// All loans of company 1's links, each with its company link and person, sorted by name and then
// loan date, so one person's loans arrive together in date order.
inline const QString kLoansSql = QStringLiteral(
    "SELECT TeachersCompanies.*, TeachersMaster.*, TeachersLoans.* FROM TeachersLoans INNER JOIN "
    "(TeachersCompanies INNER JOIN TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId "
    "= TeachersMaster.ID) ON TeachersLoans.LoanTeachersCompaniesId = "
    "TeachersCompanies.TeachersCompaniesId Where TeachersCompaniesCompanyId=1 Order By "
    "SurName,Name,FathersName,LoanDate");

// The pays with their contract and person, by person and contract, as the tax returns read them.
inline const QString kTaxPaysSql = QStringLiteral(
    "SELECT TeachersMaster.*, TeachersRelations.*, TeachersPay.* FROM TeachersPay "
    "JOIN TeachersRelations ON TeachersRelations.Id = TeachersPay.PayTeacherRelationId "
    "JOIN TeachersMaster ON TeachersMaster.Id = TeachersRelations.MasterId "
    "ORDER BY TeachersMaster.SurName, TeachersMaster.Name, TeachersMaster.FathersName, "
    "TeachersRelations.Id, TeachersPay.PayTermId, TeachersPay.PayAbsentStartDate, "
    "TeachersPay.PayId");

// One cache row as the provider sent it: band, columns and the values as written.
struct SentRow {
    // The cache band the row was appended to, such as D1, T1 or LT.
    QString band;
    // Column names in the order sent; values holds the matching written values by position.
    QStringList columns;
    QStringList values;

    // Column lookups ignore case, so "surname" finds SurName.
    bool Has(const QString &column) const { return columns.contains(column, Qt::CaseInsensitive); }
    // Returns the value of the first column that matches case-insensitively; a value list shorter
    // than the columns gives an empty string there.
    QString Value(const QString &column) const
    {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
                return values.value(i);
        return QStringLiteral("<none>");
    }
};

// The engine as a recording: each call a line; header texts and visibility by line; the page is
// full once `pageRows` rows were appended since its start.
class RecordingEngine : public reports::ProviderEngine {
public:
    struct Log {
        // One line per recorded call or row, in call order; rows are written in Summary's form.
        QStringList lines;
        QStringList golden; // rows, page breaks and end of data as the golden files write them
        // Every appended row in order, with all its columns and values, for tests that check
        // single values.
        std::vector<SentRow> rows;
        // Header texts by line name, then column; a later SetColumnValue on the same cell replaces
        // the earlier text.
        std::map<QString, QMap<int, QString>> texts;
        // Visibility per header line as last set; a line never passed to SetVisible has no entry,
        // which tests check with count.
        std::map<QString, bool> visible;
        // Number of Output calls; zero means the run never reached printing.
        int outputs = 0;
        // Number of CloseReport calls; the tests expect one even when a run stops, finds no rows
        // or is terminated twice.
        int closes = 0;
    };

    // pageRows is how many appended rows make a page full; restarts is how many extra passes
    // Output runs after the first.
    RecordingEngine(Log &log, int pageRows, int restarts)
        : log_(log), pageRows_(pageRows), restarts_(restarts)
    {
    }

    bool OpenReport(report::ReportProvider &provider, const QString &, const QString &,
                    const QString &, const QString &cacheName, const QString &, int) override
    {
        // Kept so Output can call back into the provider; OpenReport must therefore come before
        // Output.
        provider_ = &provider;
        // The first log line of every run, which is why the fixture's Calls drops the first entry.
        log_.lines << QStringLiteral("OpenReport ") + cacheName;
        return true;
    }
    void EditPrintDetails() override { log_.lines << QStringLiteral("EditPrintDetails"); }
    void EditPrintParameters() override { log_.lines << QStringLiteral("EditPrintParameters"); }
    // Opening the cache always succeeds, so the run goes on to its rows.
    bool OpenCache() override { return true; }
    void SetColumnValue(const QString &line, int column, const QString &text) override
    {
        // Texts are keyed by line then column; writing a cell again overwrites it.
        log_.texts[line][column] = text;
    }
    void SetVisible(const QString &line, bool visible) override { log_.visible[line] = visible; }
    void CommitHeaderLines() override {}

    void Output(int) override
    {
        // Output runs 1 + restarts passes.
        ++log_.outputs;
        for (int pass = 0; pass <= restarts_; ++pass) {
            // Each pass after the first is marked Restart in both logs and begins with RptRestart,
            // so a test can compare what came before and after the marker.
            if (pass > 0) {
                log_.lines << QStringLiteral("Restart");
                log_.golden << QStringLiteral("Restart");
                provider_->RptRestart();
            }
            // Without resetting end_, a restarted pass would stop before its first page request.
            end_ = false;
            // The firstPassCalls cap applies only to the first pass and only when positive; other
            // passes get 200, which bounds a provider that never signals end of data. E.g.
            // firstPassCalls 1 cuts the first pass after one request, then the restart runs in
            // full.
            const int limit = pass == 0 && firstPassCalls > 0 ? firstPassCalls : 200;
            // A pass ends at end of data, at a stop or at the cap; stopped_ is never cleared, so a
            // stop also ends every later pass at once.
            for (int calls = 0; !end_ && !stopped_ && calls < limit; ++calls) {
                provider_->CacheNextPage();
                // afterPage learns whether this request ended the pass, so a test can act between
                // page requests.
                if (afterPage)
                    afterPage(end_);
            }
        }
        // Termination comes once, after all passes, whatever ended them.
        provider_->RptTerminate();
    }

    bool StopRequested() override
    {
        // With stopAfterCalls N >= 0, questions 0 to N-1 go on and question N stops; N = 0 stops
        // at the first. A negative value short-circuits, so calls_ is not even counted. Once set,
        // the stop stays.
        if (stopAfterCalls >= 0 && calls_++ >= stopAfterCalls) {
            stopped_ = true;
            log_.lines << QStringLiteral("Stop");
        }
        return stopped_;
    }
    bool ResetPage() override
    {
        // Only ResetPage clears the row count, so fullness counts rows since the last reset; it
        // always answers false.
        rowsOnPage_ = 0;
        return false;
    }
    bool AppendCacheRow(const QString &band, const QString &columns, const QString &values) override
    {
        // Columns and values arrive as joined lists that report::SplitList breaks apart; both
        // lists are kept as sent.
        SentRow row{band, {}, {}};
        for (const QString &c : report::SplitList(columns))
            row.columns << c;
        for (const QString &v : report::SplitList(values))
            row.values << v;
        // A count mismatch is logged rather than failed so a test can look for MISMATCH after the
        // run.
        if (row.columns.size() != row.values.size())
            log_.lines << QStringLiteral("MISMATCH ") + band;
        // The row that brings the count to pageRows is reported full: with pageRows 3 the third
        // row since the last reset returns true and its line ends in " full". Further rows before
        // a reset count on and are full too.
        const bool full = ++rowsOnPage_ >= pageRows_;
        log_.lines << Summary(row) + (full ? QStringLiteral(" full") : QString());
        // The golden log gets the same row in Golden's form, alongside NewPage, End and Restart.
        log_.golden << Golden(row);
        log_.rows.push_back(row);
        // The returned flag tells the provider the page is full.
        return full;
    }
    void NewPage() override
    {
        log_.lines << QStringLiteral("NewPage");
        log_.golden << QStringLiteral("NewPage");
    }
    void SetEndOfData(bool endOfData) override
    {
        // Only the first end of data in a pass is logged, so repeated SetEndOfData(true) calls
        // leave one End line.
        if (endOfData && !end_) {
            log_.lines << QStringLiteral("End");
            log_.golden << QStringLiteral("End");
        }
        // end_ is sticky within a pass: a later false does not undo an end already seen.
        end_ = end_ || endOfData;
    }
    // Only counted; the engine holds nothing else to release.
    void CloseReport() override { ++log_.closes; }

    // A band, "#" and the serial when the row has one, "+" when it carries the employee columns.
    // A row as the golden files write it: the band, "+" when it carries the employee columns,
    // then its other columns with their values; D1 rows show only PayDate of their own columns.
    static QString Golden(const SentRow &row)
    {
        // Built once on first use and shared by all later calls.
        static const QStringList employee = EmployeeColumns();
        QString text = row.band;
        // SurName marks the rows that carry a person's columns.
        if (row.Has(QStringLiteral("SurName")))
            text += QStringLiteral(" +");
        for (int i = 0; i < row.columns.size(); ++i) {
            // Person columns are left out so the golden files hold only the band's own data.
            if (employee.contains(row.columns[i], Qt::CaseInsensitive))
                continue;
            // For D1 only PayDate remains, e.g. a D1 row with a person shows as "D1 + PayDate="
            // followed by its value.
            if (row.band == QLatin1String("D1") && row.columns[i] != QLatin1String("PayDate"))
                continue;
            // Values are written as sent, quotes included.
            text += QLatin1Char(' ') + row.columns[i] + QLatin1Char('=') + row.values[i];
        }
        return text;
    }

    static QStringList EmployeeColumns()
    {
        // The 66 named person columns plus Free0 to Free19, 86 names in all, which Golden matches
        // case-insensitively.
        QStringList names =
            QStringLiteral(
                "wRelationDescr,wAA,RegNo,Name,FathersName,MothersName,MothersSurName,HusbandsName,"
                "HusbandsSurName,Sex,DateOfBirth,PlaceOfBirth,FamilyStatus,Children,IdCardNo,"
                "IdCardDate,IdCardOffice,TaxNo,TaxOffice,Passport,Nationality,Address,ZipCode,Area,"
                "Phone0,Phone1,Phone2,email,Speciality,Education,BaseStudies,OtherStudies,Bank,"
                "BankAccount,BankResponsible,ForeignNumber,IKANumber,IKAChildNumber,TEAXNumber,"
                "TEAXChildNumber,TEAIGENumber,TEAIGEChildNumber,TeachersCategory,TeachersLicense,"
                "AMKA,DateOfDuty,FEK,DateOfStartDuty,CompanyStartDate,MKlim,MKlimCategory,"
                "mKlimDate,"
                "CompanyExtraGrade,CompanyExtraDate,DutyGrade,DutyGradeDate,ExtraYearPercent,"
                "PECode,"
                "wNotes,iban,MKlimUnified,mKlimDateUnified,MKlimUnifiedTwo,mKlimDateUnifiedTwo,"
                "isNewInsurance,SurName")
                .split(QLatin1Char(','));
        // The twenty free fields, Free0 to Free19.
        for (int i = 0; i < 20; ++i)
            names << QStringLiteral("Free") + QString::number(i);
        return names;
    }

    // The line form of a row in Log::lines: band, then serial and person mark.
    static QString Summary(const SentRow &row)
    {
        QString text = row.band;
        // wAA carries the serial; a row sent with it gets "#" and the value, e.g. "D1 #2 +" for
        // the first row of the second person in a contract listing.
        if (row.Has(QStringLiteral("wAA")))
            text += QStringLiteral(" #") + row.Value(QStringLiteral("wAA"));
        if (row.Has(QStringLiteral("SurName")))
            text += QStringLiteral(" +");
        return text;
    }

    // Negative: never stop; otherwise see StopRequested. The fixture copies its own value in when
    // the engine is made.
    int stopAfterCalls = -1;
    // > 0: the first pass is cut after so many page requests (then restarted).
    int firstPassCalls = 0;
    // Called after each page request, told whether the pass has ended.
    std::function<void(bool ended)> afterPage;

private:
    // The shared recording; not owned.
    Log &log_;
    // Set by OpenReport; null until then.
    report::ReportProvider *provider_ = nullptr;
    int pageRows_;
    int restarts_;
    // Rows appended since the last ResetPage.
    int rowsOnPage_ = 0;
    // StopRequested questions counted so far, only while stopAfterCalls is not negative.
    int calls_ = 0;
    // Set by SetEndOfData(true) and cleared at each pass start.
    bool end_ = false;
    // Set once a stop is granted; never cleared.
    bool stopped_ = false;
};

// The provider with stand-ins for the members that other work supplies: each band printer and
// detail writes its name into the recording; the include test answers from `include`.
class StandInProvider : public reports::cls_RptTeachersGeneral {
public:
    // The context is moved into the base; log receives the noted band and detail names.
    StandInProvider(reports::ProviderContext context, RecordingEngine::Log &log)
        : cls_RptTeachersGeneral(std::move(context)), log_(log)
    {
    }

    // When set, replaces the row test; it may call RealInclude to get the program's own answer and
    // then add to it.
    std::function<bool(StandInProvider &)> include;
    // When set, stands in for OtherDetail and for the earnings certificate of 712.
    std::function<void(StandInProvider &)> detail;

    // For stand-ins that change the run state.
    GeneralRunState &State() { return *this; }
    db::Value Row(const QString &field) const { return Field(field); }
    bool RealInclude() { return cls_RptTeachersGeneral::IncludeRowAndFindAmnts(); }
    // Sets the base's SameTaxNoAbort flag from outside, so a test can raise it in the middle of a
    // run.
    void SetSameTaxNoAbort() { SameTaxNoAbort = true; }

    // The period finder of 505, 507 and 509 finds pays for every row unless the real one is
    // asked for.
    bool realPeriodFinder = false;

protected:
    bool FindPayAmnts505() override
    {
        // The real finder runs only when realPeriodFinder is set; otherwise every row counts as
        // having pays.
        return realPeriodFinder ? cls_RptTeachersGeneral::FindPayAmnts505() : true;
    }
    bool IncludeRowAndFindAmnts() override
    {
        return include ? include(*this) : cls_RptTeachersGeneral::IncludeRowAndFindAmnts();
    }
    void OtherDetail() override
    {
        if (detail)
            detail(*this);
    }
    void CacheEarningsCertificate712() override
    {
        if (detail)
            detail(*this);
        else
            cls_RptTeachersGeneral::CacheEarningsCertificate712();
    }
    void Rpt200_SignPrint() override
    {
        // These printers go through Band so realBands can let them write real rows; the printers
        // below only note their names.
        Band("Rpt200_SignPrint", [this] { cls_RptTeachersGeneral::Rpt200_SignPrint(); });
    }
    void Rpt401_T1Print() override
    {
        Band("Rpt401_T1Print", [this] { cls_RptTeachersGeneral::Rpt401_T1Print(); });
    }
    void Rpt402_T1Print() override
    {
        Band("Rpt402_T1Print", [this] { cls_RptTeachersGeneral::Rpt402_T1Print(); });
    }
    void Rpt402_T2Print() override
    {
        Band("Rpt402_T2Print", [this] { cls_RptTeachersGeneral::Rpt402_T2Print(); });
    }
    void Rpt402_T3Print() override
    {
        Band("Rpt402_T3Print", [this] { cls_RptTeachersGeneral::Rpt402_T3Print(); });
    }
    // Always just noted, even with realBands set.
    void Rpt504_S1Print() override { Note("Rpt504_S1Print"); }
    void Rpt509_T1Print() override { Note("Rpt509_T1Print"); }
    void Rpt513_T1Print() override { Note("Rpt513_T1Print"); }
    void Rpt514_T1Print() override { Note("Rpt514_T1Print"); }
    void Rpt524_T1Print() override { Note("Rpt524_T1Print"); }
    void CacheNextPage_514B() override { Note("CacheNextPage_514B"); }
    void CacheNextPage_524B() override { Note("CacheNextPage_524B"); }
    void Rpt505_T1Print() override { Note("Rpt505_T1Print"); }
    void Rpt507_T1Print() override { Note("Rpt507_T1Print"); }
    void Rpt508_S1Print() override { Note("Rpt508_S1Print"); }

public:
    // The program's own band printers write their rows; otherwise their names are recorded.
    bool realBands = false;

private:
    void Note(const char *name) { log_.lines << QString::fromLatin1(name); }
    void Band(const char *name, const std::function<void()> &printer)
    {
        // The printer lambda calls the base printer, which writes its rows to the engine.
        if (realBands)
            printer();
        else
            Note(name);
    }
    // The same Log the engine writes, so names and rows interleave in call order.
    RecordingEngine::Log &log_;
};

} // namespace generaltest
