/*
 * Fills report pages from a row set, one page per call to CacheNextPage. That call wraps
 * FillNextPage, which reads rows until mPageFull is set or the rows run out. Before each row it
 * runs a per-code control break, after an included row it runs a per-code detail, and it writes
 * the closing bands once the last row is read. TakeStartKey, the break routines and FillNextPage
 * share the previous-key fields, mSameGroup, mRepeatMaster and mSerialNo. TakeStartKey seeds them
 * at a page's start, and the breaks compare each row's key against them to decide whether the row
 * opens a group or joins one.
 */
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/values.h"
#include "pay/engine/pay_terms.h"
#include "platform/locale/regional.h"
#include "platform/report/report_error.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

namespace {

// Field that carries a row's contract type; a row without it reads as 0 and never breaks the page
// by type.
const QString kRelationId = QStringLiteral("RelationId");

// Codes 700–705 and 707–712: these write no closing bands when the rows end; 706 is not among
// them.
bool IsDocument(int code)
{
    return (code >= 700 && code <= 705) || (code >= 707 && code <= 712);
}

// The codes whose included rows end in the common row emission.
bool EmitsRows(int code)
{
    // These codes write their own rows; every other code, including one with no detail routine,
    // gets EmitRow.
    return !(code == 404 || code == 405 || code == 513 || code == 514 || code == 517 ||
             code == 524 || (code >= 700 && code <= 712));
}

} // namespace

// Picks a step by year: after 2017 gives 100, 2005–2017 gives 98.5, 2004 and earlier gives 97.5;
// for example 2010 gives 98.5.
double WithheldTaxPercent(std::int64_t year)
{
    if (year > 2017)
        return 100;
    if (year > 2004)
        return 98.5;
    return 97.5;
}

// Written at the close of 505/506 only when slot 5 is zero. The signature bands fill two columns
// at once, so their two texts are joined by a comma in the same order as the column names.
void cls_RptTeachersGeneral::WriteDepositBlock()
{
    const QString empty = SqlText(QString(), true);
    const QString column = QStringLiteral("wF4");
    const QString signatures = QStringLiteral("wF5_1,wF5_2");
    AppendBand(QStringLiteral("D4"), column, empty);
    AppendBand(QStringLiteral("D4"), column,
               SqlText(QStringLiteral("Κατατέθηκαν μαζί με την κατάσταση και Ευρώ: ") +
                           regional::FormatNumber(mTotFinalAmnt, u"#,###,##0.00") +
                           QStringLiteral(" για τους δικαιούχους"),
                       true));
    AppendBand(QStringLiteral("D5"), signatures,
               SqlText(QStringLiteral(". . . . / . . . . / . . . . . . . . "), true) +
                   QLatin1Char(',') +
                   SqlText(QStringLiteral(". . . . / . . . . / . . . . . . . ."), true));
    for (int i = 0; i < 4; ++i)
        AppendBand(QStringLiteral("D4"), column, empty);
    AppendBand(QStringLiteral("D5"), signatures,
               SqlText(QStringLiteral("Ο ΔΙΕΥΘΥΝΤΗΣ"), true) + QLatin1Char(',') +
                   SqlText(QStringLiteral("Ο ΙΔΙΟΚΤΗΤΗΣ"), true));
}

// A database failure ends the run with a text for the user; the engine shows nothing of it.
void cls_RptTeachersGeneral::CacheNextPage()
{
    // Only db::Error is caught; the row set and snapshot are dropped before rethrowing so no later
    // page reads from them.
    try {
        FillNextPage();
    } catch (const db::Error &error) {
        mRst.reset();
        mSnapshot.reset();
        // Another workstation's hold goes on as itself, to be told as busy where it is shown.
        if (error.kind() == db::Error::Kind::Busy)
            throw;
        // The report title fills %1 and the database's own message fills %2.
        throw report::Error(
            QStringLiteral("Η εκτύπωση «%1» σταμάτησε: τα στοιχεία της δεν διαβάζονται (%2).")
                .arg(mScriptTitle, error.message()));
    }
    // The pass ends when rows run out, when the warning stopped it, or when no row set is left
    // after the warning.
    if (SameTaxNoAbort || !mRst || mRst->Eof())
        EndPassRead();
}

// mRst is kept when the rows simply ran out; the snapshot is dropped in every case before the kept
// notices are shown.
void cls_RptTeachersGeneral::EndPassRead()
{
    // Stopped by the same-tax-number warning, the report reads no further row.
    if (SameTaxNoAbort)
        mRst.reset();
    mSnapshot.reset();
    ShowKeptNotices();
}

void cls_RptTeachersGeneral::FillNextPage()
{
    ProviderEngine &engine = Engine();
    // After the warning the engine hears end of data before anything else on this page.
    if (SameTaxNoAbort) {
        engine.SetEndOfData(true);
        // The rows went with the warning: nothing is left to read.
        if (!mRst)
            return;
    }
    // A stop leaves the page and the end-of-data flag as they were.
    if (engine.StopRequested())
        return;
    // A page that starts full reads no row and goes straight to the end checks.
    mPageFull = engine.ResetPage();
    // TakeStartKey reads keys from the current row, so it runs only when there is one.
    if (!mRst->Eof())
        TakeStartKey();
    mSameGroup = false;
    // Every code but 401 treats the page's first row as repeating its master, so a group cut by
    // the page is opened again on the new one.
    if (mRptCode != 401)
        mRepeatMaster = true;
    while (!mRst->Eof() && !mPageFull) {
        // Every code keeps the contract type of the row it read, so that the order by
        // contract type breaks the page only where the type changes.
        const std::int64_t rowRelation = mRst->HasField(kRelationId) ? Key(kRelationId) : 0;
        // The break may write a total or end the page, which is checked only after the contract
        // type is kept.
        ControlBreak();
        if (mRst->HasField(kRelationId))
            mRelationId = rowRelation;
        // A group band that ended the page never costs the row that caused it: the row is read
        // again and opens the next page.
        if (mPageFull)
            break;
        // The same call that decides inclusion also works out the row's amounts for the detail.
        const bool included = IncludeRowAndFindAmnts();
        // A row that raised the same-tax-number warning stops the page without moving past it;
        // CacheNextPage then ends the pass.
        if (included && SameTaxNoAbort)
            return;
        if (included) {
            // mRunHasRows lets the closing bands skip totals for a run with no included row.
            mRunHasRows = true;
            RunDetail();
            if (EmitsRows(mRptCode))
                EmitRow();
        }
        mRst->MoveNext();
        // With order 2, the next row's contract type is compared with the one this row kept; a
        // change writes the 505/506 or 507 total and starts a page.
        if (!mRst->Eof() && mOrder == 2 && mRst->HasField(kRelationId) &&
            Key(kRelationId) != mRelationId) {
            if (IsCode({505, 506}))
                Rpt505_T1Print();
            else if (mRptCode == 507)
                Rpt507_T1Print();
            engine.NewPage();
        }
    }
    // The closing bands follow the last row once, for every code but the documents; false means
    // 514/524 already cached their second part and set end of data, which must not be overwritten
    // below.
    if (!IsDocument(mRptCode) && mRst->Eof() && !WriteClosingBands())
        return;
    engine.SetEndOfData(mRst->Eof());
    // Only the first page's loop sees the master as repeated; the flag is cleared for the next
    // call.
    mRepeatMaster = false;
}

void cls_RptTeachersGeneral::ClearWeekdayHours()
{
    // WeekdayHours hands out pointers to the hour fields, so each is zeroed in place.
    for (double *hours : WeekdayHours())
        *hours = 0;
}

// A previous key of 0 marks the run's first page, where newRun opens a fresh group and most codes
// take the row's key. Later pages keep the last page's key, so the break compares across the page
// boundary.
void cls_RptTeachersGeneral::TakeStartKey()
{
    const auto newRun = [this](std::int64_t key) {
        if (key == 0) {
            mSameGroup = false;
            mRepeatMaster = true;
        }
        // True only for the run's first page.
        return key == 0;
    };
    switch (mRptCode) {
    // 200 keeps the last page's employee, so that a new employee on a new page is numbered.
    case 200:
        if (newRun(mPrevMasterId)) {
            ++mSerialNo;
            mPrevMasterId = Key(QStringLiteral("MasterId"));
        }
        break;
    // 300 and 401 keep the last page's group, so that a group that ended with the page still
    // gets its total line.
    case 300:
        if (newRun(mPrevCompaniesId))
            mPrevCompaniesId = Key(QStringLiteral("TeachersCompaniesId"));
        break;
    case 301:
        // 301 takes the key on every page, new run or not.
        newRun(mPrevCompaniesId);
        mPrevCompaniesId = Key(QStringLiteral("TeachersCompaniesId"));
        break;
    case 401:
        if (newRun(mPrevTeacherRelationId))
            mPrevTeacherRelationId = Key(QStringLiteral("TeacherRelationId"));
        break;
    // A page that ends with a group's last row leaves the next group to its control break,
    // which closes the last one; only a new run takes its keys here.
    case 402:
    case 403:
        if (newRun(mPrevCompaniesMasterId)) {
            mPrevCompaniesMasterId = Key(QStringLiteral("TeachersCompaniesMasterId"));
            mPrevTeacherRelationId = Key(QStringLiteral("TeacherRelationId"));
        }
        break;
    case 404:
    case 405:
        // 404 and 405 only reset the group state here; no key is taken.
        newRun(mPrevTeacherRelationId);
        break;
    case 504:
    case 506:
    case 508:
    case 510:
    case 512:
    case 517:
        if (newRun(mPrevTeacherRelationId))
            mPrevTeacherRelationId = Key(QStringLiteral("payteacherrelationid"));
        break;
    case 505:
    case 509:
    case 513:
        newRun(mPrevMasterId);
        // These codes take the master id on every page, replacing the last page's.
        mPrevMasterId = Key(QStringLiteral("TeachersMaster.ID"));
        break;
    case 514:
    case 524:
        // The captions are written again at every page start.
        WriteIncomeTypeCaptions();
        break;
    default:
        break;
    }
}

// Row 0 gets all eleven captions, from the 514 set or else the 524 set; rows 1 to 10 get only
// column 5 copied from row 0, and their other cells keep what they held.
void cls_RptTeachersGeneral::WriteIncomeTypeCaptions()
{
    static const char *const captions514[] = {"--(Μισθοί)--",
                                              "--(Υπερωρίες)--",
                                              "--(Πρακτική Άσκηση)--",
                                              "--(Μη ληφθείσα άδεια)--",
                                              "--(Bonus)--",
                                              "--(Αναδρομικά)--",
                                              "--(Αποζημίωση)--",
                                              "--(Ανείσπρακτες Δεδ. Αποδ.)--",
                                              "--(Αμοιβές Δ.Σ.)--",
                                              "--(Παροχές σε Είδος)--",
                                              "--(Καταβληθ. Ανείσπρ. Δεδ. Αποδ.)--"};
    static const char *const captions524[] = {"01", "02", "04", "03", "37", "20",
                                              "37", "07", "05", "15", "06"};
    const char *const *captions = mRptCode == 514 ? captions514 : captions524;
    for (int k = 0; k <= 10; ++k)
        mIncomeTypeCaptions[0][k] = QString::fromUtf8(captions[k]);
    for (int i = 1; i <= 10; ++i)
        mIncomeTypeCaptions[i][5] = mIncomeTypeCaptions[0][5];
}

void cls_RptTeachersGeneral::ControlBreak()
{
    // Codes not listed have no break, so their rows never group. 301 only keeps the key, and
    // 505/509 keep the contract and never group.
    switch (mRptCode) {
    case 200:
        BreakRuleA(Key(QStringLiteral("MasterId")), mPrevMasterId, true, false);
        mPrevTeacherRelationId = Key(QStringLiteral("TeachersRelations.ID"));
        break;
    case 300:
        Break300();
        break;
    case 301:
        mPrevCompaniesId = Key(QStringLiteral("TeachersCompaniesId"));
        break;
    case 401:
        BreakRuleB();
        break;
    case 402:
        Break402();
        break;
    case 403:
    case 504:
    case 508:
        BreakRuleC();
        break;
    case 505:
    case 509:
        mPrevTeacherRelationId = Key(QStringLiteral("TeachersRelations.Id"));
        mSameGroup = false;
        break;
    case 506:
    case 512:
        BreakRuleD();
        break;
    case 514:
    case 524:
    case 712:
        BreakByTaxNo();
        break;
    default:
        break;
    }
}

// For a key equal to the previous one, a page's first row reopens the group, clearing
// mRepeatMaster and counting a serial only with serialOnPageStart, and any later row joins the
// group. A new key is stored, opens a group, and counts a serial with serialOnChange. For example,
// 200 passes true and false: its first row's serial comes from TakeStartKey, and a page starting
// inside the same employee adds none.
void cls_RptTeachersGeneral::BreakRuleA(std::int64_t key, std::int64_t &previous,
                                        bool serialOnChange, bool serialOnPageStart)
{
    if (key == previous) {
        if (mRepeatMaster) {
            mSameGroup = false;
            mRepeatMaster = false;
            if (serialOnPageStart)
                ++mSerialNo;
        } else {
            mSameGroup = true;
        }
        return;
    }
    previous = key;
    mSameGroup = false;
    if (serialOnChange)
        ++mSerialNo;
}

// A new company link first closes the last one with its loan total, when the new link is
// listed.
void cls_RptTeachersGeneral::Break300()
{
    const std::int64_t key = Key(QStringLiteral("TeachersCompaniesId"));
    // Inclusion is asked here as well as in the loop, so an excluded new link writes no total and
    // keeps the running sum.
    if (key != mPrevCompaniesId && IncludeRowAndFindAmnts()) {
        AppendBand(QStringLiteral("T1"), QStringLiteral("wLoanInOutAmnt"),
                   SqlNumber(mLoanBalanceSum));
        mLoanBalanceSum = 0;
        // If the page is full after the total, the key is stored and the loop stops before the
        // row. On the next page the same key reopens the group through BreakRuleA, which counts
        // its serial then.
        if (mPageFull) {
            mPrevCompaniesId = key;
            mSameGroup = false;
            return;
        }
    }
    BreakRuleA(key, mPrevCompaniesId, true, true);
}

// A new contract closes the last one's hours with a total line. Each contract starts its own
// group number.
void cls_RptTeachersGeneral::BreakRuleB()
{
    const std::int64_t key = Key(QStringLiteral("TeacherRelationId"));
    // On a same-key row mRepeatMaster is not cleared here, so the group stays open or closed as
    // that flag says.
    if (key == mPrevTeacherRelationId) {
        mSameGroup = !mRepeatMaster;
        return;
    }
    // The total is written only when both hour sums are nonzero. If it fills the page, the old key
    // stays, so the row comes back on the next page with zero sums and takes the key-change path.
    if (mSumHoursDeal != 0 && mSumHoursAccomp != 0) {
        AppendBand(QStringLiteral("T1"), QStringLiteral("wDayDeal,wDayAccomp"),
                   SqlNumber(mSumHoursDeal) + QLatin1Char(',') + SqlNumber(mSumHoursAccomp));
        mSumHoursDeal = mSumHoursAccomp = mSumHoursDiff = 0;
        if (mPageFull)
            return;
    }
    mRepeatMaster = true;
    mPrevTeacherRelationId = key;
    mSameGroup = false;
}

// Ends the current group's page: the LT band, a new page, and a page-full flag that stops the loop
// before the row that caused it.
void cls_RptTeachersGeneral::EndGroupPage()
{
    AppendBand(QStringLiteral("LT"));
    Engine().NewPage();
    mPageFull = true;
    mSameGroup = false;
}

// Follows BreakRuleA's same-key rule with a serial on page start. A new key writes the 504/508
// total and ends the page, so each contract starts a page: the returned row is read again there,
// matches the stored key and counts its serial.
void cls_RptTeachersGeneral::BreakRuleC()
{
    const QString field = mRptCode == 403 ? QStringLiteral("TeacherRelationId")
                                          : QStringLiteral("payteacherrelationid");
    const std::int64_t key = Key(field);
    if (key == mPrevTeacherRelationId) {
        if (mRepeatMaster) {
            mSameGroup = false;
            mRepeatMaster = false;
            ++mSerialNo;
        } else {
            mSameGroup = true;
        }
        return;
    }
    if (mRptCode == 504)
        Rpt504_S1Print();
    else if (mRptCode == 508)
        Rpt508_S1Print();
    mPrevTeacherRelationId = key;
    EndGroupPage();
}

void cls_RptTeachersGeneral::BreakRuleD()
{
    const std::int64_t key = Key(QStringLiteral("payteacherrelationid"));
    // With perPerson, the serial rises from 0 to 1 once and then stays at 1 for the whole run.
    const bool perPerson = mRptCode == 506 && Slot(0).toInt() == pay::terms::kChristmasBonus;
    if (key == mPrevTeacherRelationId) {
        if (mRepeatMaster) {
            mSameGroup = false;
            mRepeatMaster = false;
            if (!(perPerson && mSerialNo != 0))
                ++mSerialNo;
        } else if (!mHasTerm14Sums) {
            mSameGroup = true;
        }
        return;
    }
    mPrevTeacherRelationId = key;
    mSameGroup = false;
    if (!perPerson)
        ++mSerialNo;
}

void cls_RptTeachersGeneral::Break402()
{
    // Every employee and every contract closes the last contract and starts a page, and a new
    // week block.
    const auto endContractPage = [this] {
        Rpt402_T1Print();
        Rpt402_T2Print();
        mPrevCompaniesMasterId = Key(QStringLiteral("TeachersCompaniesMasterId"));
        mPrevTeacherRelationId = Key(QStringLiteral("TeacherRelationId"));
        Rpt402_T3Print();
        ClearWeekdayHours();
        mWeekStartKey = 0;
        Engine().NewPage();
        mPageFull = true;
        mSameGroup = false;
    };
    // A row whose key is more than 6 after the block's first key closes the block with T1. For
    // example, a block starting at 100 keeps 106, and 107 prints T1 and starts a block at 107.
    const std::int64_t day = DateKey(Field(QStringLiteral("PayDate"))).toLongLong();
    const bool person = Key(QStringLiteral("TeachersCompaniesMasterId")) == mPrevCompaniesMasterId;
    const bool contract = Key(QStringLiteral("TeacherRelationId")) == mPrevTeacherRelationId;
    if (!person || !contract) {
        // The lambda stores the new keys and ends the page, so the returned row matches them on
        // the next page.
        endContractPage();
        return;
    }
    if (mRepeatMaster) {
        mSameGroup = false;
        mRepeatMaster = false;
        ++mSerialNo;
    } else {
        mSameGroup = true;
    }
    // A page break inside a contract keeps its week block: the weeks add up as on one page.
    if (mWeekStartKey == 0) {
        mWeekStartKey = day;
    } else if (day - mWeekStartKey > 6) {
        Rpt402_T1Print();
        mWeekStartKey = day;
    }
}

// Groups rows by tax number text. A new number stores its master id, surname and name for the
// totals, and counts no serial.
void cls_RptTeachersGeneral::BreakByTaxNo()
{
    const QString taxNo = Field(QStringLiteral("TaxNo")).toString();
    if (taxNo == mPrevTaxNo) {
        if (mRepeatMaster) {
            mSameGroup = false;
            mRepeatMaster = false;
        } else {
            mSameGroup = true;
        }
        return;
    }
    mPrevTaxNo = taxNo;
    mSameGroup = false;
    mPrevMasterId = Key(QStringLiteral("TeachersMaster.Id"));
    mPrevSurname = Field(QStringLiteral("surname")).toString();
    mPrevName = Field(QStringLiteral("Name")).toString();
}

void cls_RptTeachersGeneral::RunDetail()
{
    // Each included row starts with empty columns and values, so EmitRow sends only this row's.
    mColumns.clear();
    mValues.clear();
    switch (mRptCode) {
    case 100:
    case 101:
    case 102:
        // These codes write nothing here; they only number the row.
        ++mSerialNo;
        break;
    case 200:
        DetailContracts200();
        break;
    case 401:
        DetailDay401();
        break;
    case 402:
        DetailMonth402();
        break;
    case 300:
        DetailLoans300();
        break;
    case 301:
        DetailLoanBalance301();
        break;
    case 504:
    case 508:
        // 504 and 508 have no detail; their rows go to EmitRow as read.
        break;
    case 513:
        Detail513();
        break;
    case 514:
    case 524:
        TaxReturnDetail();
        break;
    case 400:
    case 403:
    case 404:
    case 405:
    case 505:
    case 506:
    case 507:
    case 509:
    case 510:
    case 512:
    case 517:
    case 700:
    case 701:
    case 702:
    case 703:
    case 704:
    case 705:
    case 707:
    case 708:
    case 709:
    case 710:
    case 711:
        OtherDetail();
        break;
    // A certificate ends its page.
    case 712:
        CacheEarningsCertificate712();
        mPageFull = true;
        Engine().NewPage();
        break;
    default:
        break;
    }
}

// Returns false only for 514 and 524 with rows, after they cached their second part and set end of
// data. Every other case returns true.
bool cls_RptTeachersGeneral::WriteClosingBands()
{
    switch (mRptCode) {
    case 200:
        Rpt200_SignPrint();
        break;
    case 300:
        AppendBand(QStringLiteral("T1"), QStringLiteral("wLoanInOutAmnt"),
                   SqlNumber(mLoanBalanceSum));
        mLoanBalanceSum = 0;
        break;
    case 401:
        if (mSumHoursDeal > 0)
            Rpt401_T1Print();
        break;
    case 402:
        if (mRunHasRows) {
            Rpt402_T1Print();
            Rpt402_T2Print();
            Rpt402_T3Print();
        }
        break;
    case 403:
        AppendBand(QStringLiteral("LT"));
        break;
    case 404:
    case 405:
        Rpt404_D2Print();
        Rpt404_D3Print();
        Rpt404_D4Print();
        Rpt404_D5Print();
        break;
    case 504:
        if (mRunHasRows)
            Rpt504_S1Print();
        break;
    case 505:
    case 506:
        if (mRunHasRows) {
            Rpt505_T1Print();
            // The deposit block is written when slot 5 reads as numeric zero.
            if (NumericValue(Slot(5)) == 0.0)
                WriteDepositBlock();
        }
        break;
    case 507:
        if (mRunHasRows)
            Rpt507_T1Print();
        break;
    case 508:
        if (mRunHasRows)
            Rpt508_S1Print();
        break;
    case 509:
        if (mRunHasRows)
            Rpt509_T1Print();
        break;
    case 510:
        if (mRunHasRows)
            Rpt510_T1Print();
        break;
    case 512:
        if (mRunHasRows)
            Rpt512_T1Print();
        break;
    case 513:
        if (mRunHasRows)
            Rpt513_T1Print();
        break;
    case 514:
    case 524:
        if (mRunHasRows) {
            // Slot 0 gives the year that sets the withheld percent used by the totals.
            mPrcDiscount = WithheldTaxPercent(Slot(0).toInt());
            if (mRptCode == 514) {
                Rpt514_T1Print();
                Engine().NewPage();
                CacheNextPage_514B();
            } else {
                Rpt524_T1Print();
                Engine().NewPage();
                CacheNextPage_524B();
            }
            Engine().SetEndOfData(true);
            return false;
        }
        break;
    default:
        break;
    }
    return true;
}

} // namespace reports
