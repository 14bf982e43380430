#pragma once

#include "pay/engine/employment_subsidy.h"
#include "pay/engine/engine_context.h"
#include "pay/engine/stored_pay_readers.h"
#include "platform/db/database.h"
#include "platform/report/report_engine.h"
#include "reports/general/provider_engine.h"
#include "reports/general/provider_notices.h"
#include "reports/general/tax_year_amounts.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace reports {

// What a band printer or builder that this program does not have yet says.
QString NotYetAvailableText();

// The cache name of a report: the prefix of its definition name followed by the code; "" for a
// definition name the provider does not know.
QString CacheName(const QString &definitionName, int reportCode);

// The two heading rows of a free field from its stored caption: "Ημ. Πρόσληψης" gives "Ημ." and
// "Πρόσληψης", one word gives "" and the word; a blank or missing caption keeps the default
// ("1ο Ελεύθερο", "Πεδίο ").
using FreeFieldCaption = std::pair<QString, QString>;
std::array<FreeFieldCaption, 20> LoadFreeFieldCaptions(db::Database &database);

// The share of withheld tax that the tax returns of a year count: 97.5, 98.5 from 2005, 100 from
// 2018.
double WithheldTaxPercent(std::int64_t year);

// Where the general provider works and whom it tells.
struct ProviderContext {
    db::Database &database;
    ProviderNotices &messages;
    QString dataDir;  // the installation's data folder (report scripts)
    QString dbFolder; // the database folder (print set-ups)
    std::int64_t companyId = 0;
    int userId = 0;
    // The run's engine; MakeProviderEngine over the program's report host.
    std::function<std::unique_ptr<ProviderEngine>()> makeEngine;
    // The report window's wait label of the staff table; may be empty.
    std::function<void(bool visible)> showWaitLabel;
    // The pay engine's view of the working context (the staff table's month amounts and ages).
    std::function<pay::EngineContext()> engineContext;
};

// register amounts
// What the register finders gather for a pay or a period and what the register bands print: the
// current row (mRow...), the line or group sums (mSum...) and the report totals (mTot...). Pay-in
// columns 1 to 31 are Snn, 32 is S50; deductions by number 1 to 30 and kind 1 employer, 2
// employee, 3 employee extra, 4 employer percent, 5 employee percent.
// The pay-in column of an earnings code: Snn to nn (1 to 32), S50 to 32; 0 when the code has no
// digits, -1 when its digits name no column.
int PayInColumnOf(const QString &code);
// The number of a deduction code, Fnn to nn (1 to 30); 0 without digits, -1 beyond.
int DeductionNumberOf(const QString &code);

struct RegisterAmounts {
    using PayInColumns = std::array<double, 33>;
    using PayOutKinds = std::array<std::array<double, 31>, 6>;

    double mRowTotalBaseAmnt = 0, mSumTotalBaseAmnt = 0;
    double mRowIkaDays = 0, mSumIkaDays = 0;
    double mRowDayAmnt = 0, mSumDayAmnt = 0;
    double mRowHours = 0, mSumHours = 0;
    double mRowPayOutAmnt = 0, mSumPayOutAmnt = 0;
    double mRowCleanAmnt = 0, mSumCleanAmnt = 0;
    double mRowLoanAmnt = 0, mSumLoanAmnt = 0;
    double mRowTaxAmnt = 0, mSumTaxAmnt = 0;
    double mRowLevyAmnt = 0, mSumLevyAmnt = 0;
    double mRowClientSupportAmnt = 0, mSumClientSupportAmnt = 0;
    double mRowHoursCopy = 0, mSumHoursCopy = 0;
    double mRowIkaDaysCopy = 0, mSumIkaDaysCopy = 0;
    double mRowObligationHours = 0, mSumObligationHours = 0;
    double mRowObligationDays = 0, mSumObligationDays = 0;
    double mRowMinusIkaAmnt = 0, mSumMinusIkaAmnt = 0;
    double mRowHourAmnt = 0, mSumHourAmnt = 0;
    double mRowTotalOutAmnt = 0, mSumTotalOutAmnt = 0;
    double mSumClientOutAmnt = 0, mSumMasterOutAmnt = 0;
    double mSumIkaOutAmnt = 0, mSumTeaeigeOutAmnt = 0, mSumEfkaOutAmnt = 0, mSumTekaOutAmnt = 0,
           mSumOtherFundsOutAmnt = 0, mSumFundsOutAmnt = 0;
    double mCostAmnt = 0, mRowFreeAmnt = 0, mCleanBaseAmnt = 0;
    std::int64_t mRowSchoolId = 0;
    // Insurance registers.
    double mRowIkaTotalAmnt = 0, mSumIkaTotalAmnt = 0, mRowIkaPrc = 0;
    double mRowMasterContribAmnt = 0, mSumMasterContribAmnt = 0;
    double mRowClientContribAmnt = 0, mSumClientContribAmnt = 0;
    double mRowClientOtherAmnt = 0, mSumClientOtherAmnt = 0;
    double mRowMasterPrc = 0, mSumMasterPrc = 0, mRowClientPrc = 0, mSumClientPrc = 0;
    double mRowTotalBaseAmntForIka = 0, mSumTotalBaseAmntForIka = 0;
    double mRowContribTotalAmnt = 0, mSumContribTotalAmnt = 0;
    double mRowMasterIkaNetAmnt = 0, mSumMasterIkaNetAmnt = 0;
    double mRowMasterSupportAmnt = 0, mRowSupportPrc = 0, mRowIkaBeforeSupportAmnt = 0;
    PayInColumns mRowPayInAmnts{}, mSumPayInAmnts{}, mTotPayInAmnts{};
    PayOutKinds mRowPayOutDetail{}, mSumPayOutAmnts{}, mTotPayOutAmnts{};
    bool mHasTerm14Sums = false;

    // Report totals of the bands.
    double mTotTotalBaseAmnt = 0, mTotTotalBaseAmntForIka = 0, mTotFreeAmnt = 0, mTotIkaDays = 0,
           mTotDayAmnt = 0, mTotHours = 0, mTotPayOutAmnt = 0, mTotCleanAmnt = 0, mTotLoanAmnt = 0,
           mTotClientSupportAmnt = 0, mTotFinalAmnt = 0, mTotObligationHours = 0,
           mTotObligationDays = 0, mTotHourAmnt = 0, mTotClientOutAmnt = 0, mTotMasterOutAmnt = 0,
           mTotIkaOutAmnt = 0, mTotTeaeigeOutAmnt = 0, mTotEfkaOutAmnt = 0, mTotTekaOutAmnt = 0,
           mTotFundsOutAmnt = 0, mTotCostAmnt = 0, mTotCleanBaseAmnt = 0, mTotMinusIkaAmnt = 0,
           mTotIkaTotalAmnt = 0, mTotMasterContribAmnt = 0, mTotClientContribAmnt = 0,
           mTotClientOtherAmnt = 0, mTotContribTotalAmnt = 0, mTotMasterSupportAmnt = 0,
           mTotIkaBeforeSupportAmnt = 0;
};

// The state of one pass over the rows: group keys, serial number, sums and totals. A restart
// begins it afresh.
struct GeneralRunState : TaxYearState, RegisterAmounts {
    bool mPageFull = false;
    bool mSameGroup = false;
    bool mRepeatMaster = false;
    // A row of the whole run passed the include test: the closing bands are due.
    bool mRunHasRows = false;
    std::int64_t mSerialNo = 0;
    std::int64_t mRelationId = 0;
    std::int64_t mPrevMasterId = 0;
    std::int64_t mPrevTeacherRelationId = 0;
    std::int64_t mPrevCompaniesMasterId = 0;
    std::int64_t mPrevCompaniesId = 0;
    // The contract type that the contract line PH51 shows.
    std::int64_t mHeaderRelationId = 0;
    QString mPrevTaxNo;
    QString mPrevSurname;
    QString mPrevName;
    std::int64_t mWeekStartKey = 0;
    double mLoanBalance = 0;
    double mLoanBalanceSum = 0;
    // Hours of listings 400 and 401: the contract's sums and the current day row.
    double mSumHoursDeal = 0;
    double mSumHoursAccomp = 0;
    double mSumHoursDiff = 0;
    double mRowHoursDeal = 0;
    double mRowHoursAccomp = 0;
    // Listing 402: the contract's hours per weekday, the week's hours per work-type slot.
    double mMonHours = 0;
    double mTueHours = 0;
    double mWedHours = 0;
    double mThuHours = 0;
    double mFriHours = 0;
    double mSatHours = 0;
    double mSunHours = 0;
    std::array<double, 5> mWeekPayHours{};
    bool mIncludeRow = false;
    // Receipt 711: the last pay row's payable amount and the person's sum.
    double mRowFinalAmnt = 0;
    double mSumFinalAmnt = 0;
    std::array<std::array<QString, 11>, 11> mIncomeTypeCaptions{};
    // One person's line of register 506 for the Christmas bonus.
    struct Term14Sums {
        double mTerm14SumTotalBaseAmnt = 0, mTerm14SumFreeAmnt = 0, mTerm14SumCleanBaseAmnt = 0,
               mTerm14SumIkaDays = 0, mTerm14SumDayAmnt = 0, mTerm14SumHours = 0,
               mTerm14SumPayOutAmnt = 0, mTerm14SumCleanAmnt = 0, mTerm14SumLoanAmnt = 0,
               mTerm14SumClientSupportAmnt = 0, mTerm14SumFinalAmnt = 0, mTerm14SumHoursCopy = 0,
               mTerm14SumIkaDaysCopy = 0, mTerm14SumHourAmnt = 0, mTerm14SumObligationHours = 0,
               mTerm14SumObligationDays = 0, mTerm14SumClientOutAmnt = 0,
               mTerm14SumMasterOutAmnt = 0, mTerm14SumIkaOutAmnt = 0, mTerm14SumTeaeigeOutAmnt = 0,
               mTerm14SumEfkaOutAmnt = 0, mTerm14SumTekaOutAmnt = 0,
               mTerm14SumOtherFundsOutAmnt = 0, mTerm14SumFundsOutAmnt = 0, mTerm14SumCostAmnt = 0,
               mTerm14SumMinusIkaAmnt = 0, mTerm14SumTotalOutAmnt = 0;
        std::array<double, 33> mTerm14SumPayInAmnts{};
        std::array<std::array<double, 31>, 6> mTerm14SumPayOutAmnts{};
    } mTerm14{};

    // The seven weekday sums of 402, Monday first.
    std::array<double *, 7> WeekdayHours()
    {
        return {&mMonHours, &mTueHours, &mWedHours, &mThuHours, &mFriHours, &mSatHours, &mSunHours};
    }
};

// The general report provider: opens the engine with the report's scripts, fills the header
// lines, and answers the engine's requests for pages from the rows of the launcher's SELECT.
// One object per run.
class cls_RptTeachersGeneral : public report::ReportProvider, protected GeneralRunState {
public:
    explicit cls_RptTeachersGeneral(ProviderContext context);
    ~cls_RptTeachersGeneral() override;
    cls_RptTeachersGeneral(const cls_RptTeachersGeneral &) = delete;
    cls_RptTeachersGeneral &operator=(const cls_RptTeachersGeneral &) = delete;

    // Actions: 2 screen, 3 printer, 6 file, 7 printing parameters, 8 print details, 1 none.
    // Errors of the engine and of the rows reach the caller.
    void Main(int pScriptCode, const QString &pScriptTitle, const QString &pSql, int pOrder,
              int pAction, int pRptResID, const QString &pRpt, const QVariantList &pFilterArray);

    void CacheNextPage() override;
    void RptRestart() override;
    void RptTerminate() override;
    void SetAllColumnValues(const QString &pLineKey, int PageNo,
                            const report::CacheRow &Rst) override;

    // Set by the tax-return readers after their same-tax-number warning; never cleared.
    bool SameTaxNoAbort = false;
    double mPrcDiscount = 0;
    // The accountant's details of the System row, split at "#".
    QStringList mAccountantLines;

    // register amounts
    // A pay's amounts for registers 504 to 512: pRptCode and pPayOutCode (the fund codes of 510)
    // replace the run's when given; pMrst is the pay row of a caller without a run (510 only).
    // Earnings or deductions without a column end the run with a report::Error.
    void FindPayAmnts504(int pRptCode, const QString &pPayOutCode, const db::Recordset *pMrst);
    // What the auxiliary-fund file reads after a 510 call.
    double mFor510TotalBaseAmnt = 0;
    double mFor510IkaDays = 0;
    double mFor510MasterAmnt = 0;
    double mFor510ClientAmnt = 0;

protected:
    struct SchoolShares506 {
        double tax = 0, levy = 0, elige = 0;
    };
    // The lines of the pay being read; department shares change these, never the stored rows.
    std::vector<pay::PayInItem> mPayInItems;
    std::vector<pay::PayOutItem> mPayOutItems;
    bool SlotEquals(int n, double value) const;
    QString PayPersonText(const db::Recordset &row) const;
    [[noreturn]] void NoColumnFor(const QString &kind, const QString &code,
                                  const db::Recordset &row) const;
    void ReadPayInColumns(const db::Recordset &row, bool term14);
    void ReadTaxAndLevy();
    double FreeAmountOfPay(const QString &codes) const;
    QString MonthContributionCodes(const db::Recordset &row) const;
    std::int64_t SchoolRowCount(const db::Recordset &row, const QString &masterField) const;
    void Register504Amounts(const db::Recordset &row);
    void SchoolTaxShare504(const db::Recordset &row);
    void Register506Amounts(const db::Recordset &row);
    void SpreadDeduction(const pay::PayOutItem &line, const db::Recordset &row, bool term14);
    void SchoolShare506(const db::Recordset &row, std::size_t i, SchoolShares506 &shares);
    void InsuranceRegisterAmounts(const db::Recordset &row);
    void Register510Amounts(const db::Recordset &row);
    double SubsidyOfPay(const pay::SupportPay &pay, const db::Value &base, double employer,
                        double employee, double percent);
    // Period sums of a contract (505, 509) or an employee (507).
    void PeriodPayAmounts(const db::Recordset &pay);
    pay::SupportPay ContractSupportOfPay(const db::Recordset &pay) const;
    // Detail lines of 507, 509, 510 and 512.
    void PayableLine507();
    void InsuranceLine509();
    void FundLine510();
    void InsuranceLine512();
    // The pay columns of a 505 or 506 line, its totals, then the line sums cleared.
    void StatementLine505();
    void AddStatementTotals();
    void ClearLineSums();
    QString PayInColumnList() const;

public:
    // Receipt 711: sums the payable amounts of the current person's pay rows and leaves the rows
    // on the person's last row.
    void FindPayAmnts710Sum();
    void LoadAccountantText();

protected:
    // The include test of the current row; it also finds the row's amounts.
    virtual bool IncludeRowAndFindAmnts();
    double FindLoanBalance();
    void SumPayHours(double &deal, double &accomp);

    // Band printers of the listings.
    virtual void Rpt200_SignPrint();
    virtual void Rpt401_T1Print();
    virtual void Rpt402_T1Print();
    virtual void Rpt402_T2Print();
    virtual void Rpt402_T3Print();
    virtual void Rpt404_D2Print();
    virtual void Rpt404_D3Print();
    virtual void Rpt404_D4Print();
    virtual void Rpt404_D5Print();

    // --- Members that the pay-amount, document and tax-return work of the program supplies ---
    // The finders of the include test: false while the program has none (the row is included
    // and nothing is gathered).
    virtual bool FindPayAmnts504();
    virtual bool FindPayAmnts505();
    virtual bool FindPayAmnts514();
    virtual bool FindPayAmnts712();
    virtual bool FindFMYTwoMonthAmnts(bool perPeriod);
    // The detail section of a code whose rows this class does not write itself.
    virtual void OtherDetail();
    virtual void Rpt504_S1Print();
    virtual void Rpt505_T1Print();
    virtual void Rpt507_T1Print();
    virtual void Rpt508_S1Print();
    virtual void Rpt509_T1Print();
    virtual void Rpt510_T1Print();
    virtual void Rpt512_T1Print();
    virtual void Rpt513_T1Print();
    virtual void Rpt514_T1Print();
    virtual void Rpt524_T1Print();
    virtual void CacheNextPage_514B();
    virtual void CacheNextPage_524B();
    virtual void ResetTotals();

    // --- Helpers for the sections --------------------------------------------------------------
    ProviderEngine &Engine();
    db::Value Field(const QString &name) const;
    // Appends a band; sets mPageFull from the answer.
    void AppendBand(const QString &band, const QString &columns = {}, const QString &values = {});
    // Slot n of the filter array as a value ("" when the launcher left it empty).
    db::Value Slot(int n) const;

    ProviderContext ctx_;
    int mRptCode = 0;
    int mAction = 0;
    QString mScriptTitle;
    QString mSql;
    int mOrder = 0;
    QString mRptName;
    std::array<QVariant, 11> mFilterArray;
    std::unique_ptr<ProviderEngine> mEngine;
    // Held from a pass's first row to its end, so that every walk of the pass (the tax returns
    // read their rows twice) sees the same data.
    std::optional<db::ReadSnapshot> mSnapshot;
    std::optional<db::Recordset> mRst;
    std::array<FreeFieldCaption, 20> mFreeFieldCaptions;

    // The row being built: column names and literals, each followed by ",".
    QString mColumns;
    QString mValues;

private:
    bool OpenMainRecordset();
    void FillPageHeaders();
    void FillCompanyLines();
    void FillStaffTableLines();
    void SetPageHeaderLine(const db::Recordset &company, const QString &field, const QString &line);

    void FillNextPage();
    void TakeStartKey();
    void ControlBreak();
    void BreakRuleA(std::int64_t key, std::int64_t &previous, bool serialOnChange,
                    bool serialOnPageStart);
    void BreakRuleB();
    void BreakRuleC();
    void BreakRuleD();
    void Break300();
    void Break402();
    void BreakByTaxNo();
    void RunDetail();
    // False when the call must end at once (summary pages of 514 and 524).
    bool WriteClosingBands();
    void WriteIncomeTypeCaptions();
    void WriteDepositBlock();
    void EndGroupPage();

    void EmitRow();
    void AppendEmployeeColumns();
    void EmitPersonLine();
    void AppendPayLine504();
    void AppendPayLine508();
    QString PeriodText() const;

    void DetailContracts200();
    void DetailHours400();
    void DetailTimetable403();
    QString TimetableSlotText(int slot) const;
    // One line per contract of the staff table, whatever number of timetable rows it has.
    void CacheStaffTableRow404();
    double StaffTableMonthAmount(std::int64_t relationId);
    const pay::EngineContext &EngineContextOfRun();
    void DetailDay401();
    void DetailMonth402();
    bool IncludeDay401();
    void AddHours402();
    bool InPeriod509();
    bool StepBackAfterPerson(bool walked);
    void ClearWeekdayHours();
    QString DayText() const;
    void DetailLoans300();
    void DetailLoanBalance301();

    std::int64_t Key(const QString &field) const;
    bool IsCode(std::initializer_list<int> codes) const;

    // --- withheld-tax returns 514 and 524 and the earnings certificate 712 -----------------------
public:
    // One employee's year amounts, for the certificate that prints and clears them.
    TaxYearState &YearAmounts() { return *this; }
    // Sorts the employee's period bounds from element 1 on.
    void SortDates();
    void CacheNextPage_514();
    void CacheNextPage_524();
    void Rpt513_FMYLinePrint();
    void Rpt513_FEELinePrint();

private:
    void Detail513();
    QString PeriodText513() const;
    // Appends a band whose values are all texts.
    void AppendTexts(const QString &band, const QString &columns, const QStringList &texts);
    void TaxReturnDetail();
    int TaxReportYear() const;
    bool OnCurrentTaxNo() const;
    bool SameTaxNoOtherPerson();
    void ReadTaxDeductions(YearValues &values, bool stamp);
    YearValues PayYearValues(std::int64_t payTermId);
    void WarnArrearsPlacedWhole(ArrearsProblem problem, const QDate &start,
                                const std::optional<QDate> &end);
    void NetTaxAndLevy(int row, int slot);
    QString ReturnNameText() const;
    QString ReturnPeriodText() const;
    void AppendReturnLine514(int row, int slot, bool first);
    void AppendReturnLine524(int row, int slot);

    // --- the earnings certificate 712 ------------------------------------------------------------
public:
    // One employee's certificate from the year amounts, which it then clears.
    virtual void CacheEarningsCertificate712();

private:
    // The taxed line of the cell (income type row, year column), its negative tax and levy netted
    // first.
    void AppendIncomeTypeLine(int row, int column);

    std::optional<pay::EngineContext> engineContext_;

    // An engine that RptTerminate let go while its Output may still be on the stack.
    std::unique_ptr<ProviderEngine> retiredEngine_;

    // What a pass finds for the clerk waits until the pass has let its rows go: a box over the
    // held rows would keep every other workstation's save waiting on the clerk.
    enum class NoticeKind { Warning, Error };
    struct KeptNotice {
        NoticeKind kind;
        QString title;
        QString text;
    };
    std::vector<KeptNotice> keptNotices_;
    void KeepNotice(NoticeKind kind, const QString &title, const QString &text);
    // The end of a pass, or of the report stopped by its warning: the rows go, then the notices.
    void EndPassRead();

protected:
    void ShowKeptNotices();
};

} // namespace reports
