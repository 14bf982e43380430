/*
 * Fills the per-year cells of the yearly tax returns 514 and 524 and of certificate 712 from pay
 * rows, one tax number at a time. FindPayAmnts514 and FindPayAmnts712 walk the record set while
 * the tax number stays the same, turn each row into a YearValues set with PayYearValues and choose
 * an income row or type. They add the values through a YearGrid view: ReturnGrid over the return
 * matrices, CertGrid over the certificate matrices. Back pay from earlier years goes through
 * PlaceArrears, which shares it over year slots or places it whole and reports why. Both grids
 * share mSlotYears, and a second person on one tax number sets SameTaxNoAbort, which stops every
 * later walk.
 */
#include "reports/general/tax_year_amounts.h"

#include "common/lookups.h"
#include "common/money.h"
#include "common/texts.h"
#include "common/values.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/stored_pay_readers.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

using namespace pay::terms;

namespace {

// Operator texts for ComputeDouble.
const QString kTaxPlus = QStringLiteral("+");
const QString kTaxMinus = QStringLiteral("-");

// Passes a value through ComputeDouble with zero added; used on each year share and on each
// deduction read.
double Cents(double value)
{
    return ComputeDouble(value, kTaxPlus, 0);
}

// Recomputes the net cell as gross less outs, overwriting whatever was added to it; a grid with no
// net cell returns null and is left alone.
void SetNet(YearGrid &grid, int row, int slot)
{
    double *clean = grid.Cell(kYkClean, row, slot);
    if (clean)
        *clean = ComputeDouble(*grid.Cell(kYkGross, row, slot), kTaxMinus,
                               *grid.Cell(kYkOut, row, slot));
}

// The slot labelled with the year, else the first free one; -1 when all hold other years.
int YearSlotFor(YearGrid &grid, int row, int year)
{
    for (int slot = 0; slot < kYearSlots; ++slot)
        if (grid.SlotYear(row, slot).toInt() == year)
            return slot;
    // A slot is free when its year label reads as 0, which includes an empty label.
    for (int slot = 0; slot < kYearSlots; ++slot)
        if (grid.SlotYear(row, slot).toInt() == 0)
            return slot;
    return -1;
}

// Counts the free slots of a row with the same free test as YearSlotFor.
int FreeSlots(YearGrid &grid, int row)
{
    int free = 0;
    for (int slot = 0; slot < kYearSlots; ++slot)
        if (grid.SlotYear(row, slot).toInt() == 0)
            ++free;
    return free;
}

// True when any slot of the row is labelled with the year.
bool HasSlotOf(YearGrid &grid, int row, int year)
{
    for (int slot = 0; slot < kYearSlots; ++slot)
        if (grid.SlotYear(row, slot).toInt() == year)
            return true;
    return false;
}

// The year shares of a pay: each rounded to cents; the report year's and later shares are
// salary. The residue of the pay's own shares goes to its first year's slot.
void Apportion(YearGrid &grid, const ArrearsPay &pay, const YearValues &values)
{
    // The pay must have an end date; PlaceArrears calls this only after checking that it has one.
    const QDate end = *pay.end;
    // Days are counted inclusively at both ends, so 1 November 2020 to 28 February 2021 is 120
    // days.
    const double total = double(pay.start.daysTo(end) + 1);
    YearValues shares{};
    int firstSlot = -1;
    // Each calendar year takes its days over the total: in that example 2020 gets 61/120 and 2021
    // gets 59/120 of each value.
    for (int year = pay.start.year(); year <= end.year(); ++year) {
        const QDate from = year == pay.start.year() ? pay.start : QDate(year, 1, 1);
        const QDate to = year == end.year() ? end : QDate(year, 12, 31);
        const double days = double(from.daysTo(to) + 1);
        // Years from the report year on are added to row 0, slot 0, the salary cell, instead of an
        // arrears slot.
        const bool salary = year >= pay.reportYear;
        const int row = salary ? 0 : pay.row;
        // YearSlotFor finds a slot here because PlaceArrears has checked that the missing years
        // fit in the free slots.
        const int slot = salary ? 0 : YearSlotFor(grid, pay.row, year);
        for (int kind = 0; kind < kYearKinds; ++kind) {
            double *cell = grid.Cell(kind, row, slot);
            if (!cell)
                continue;
            const double share = Cents(values[kind] * days / total);
            *cell = ComputeDouble(*cell, kTaxPlus, share);
            shares[kind] = ComputeDouble(shares[kind], kTaxPlus, share);
        }
        // Only arrears years label a slot, store the suspension flag and refresh the net.
        if (salary)
            continue;
        grid.SlotYear(row, slot) = QString::number(year);
        grid.SetSuspension(row, slot, pay.suspension);
        SetNet(grid, row, slot);
        // The first arrears year's slot takes the residue below; the callers in this file pass
        // only pays that start before the report year, so the first year is an arrears year.
        if (firstSlot < 0)
            firstSlot = slot;
    }
    // Subtracts the shares' sum less the value from the first slot, so one pay's cells add up to
    // its value: if the shares come to 0.01 less than the value, the first slot gains 0.01.
    for (int kind = 0; kind < kYearKinds; ++kind)
        if (double *cell = grid.Cell(kind, pay.row, firstSlot))
            *cell = ComputeDouble(*cell, kTaxMinus,
                                  ComputeDouble(shares[kind], kTaxMinus, values[kind]));
    SetNet(grid, pay.row, firstSlot);
}

} // namespace

// Zeroes every return matrix, the suspension flags and the slot year labels; the labels are shared
// with the certificate grid, so clearing either set frees all slots.
void TaxYearState::ClearReturnCells()
{
    for (ReturnMatrix *m :
         {&mFMYIkaDays, &mFMYGrossAmnt, &mFMYOutAmnt, &mFMYCleanAmnt, &mFMYTaxAmnt, &mFMYLevyAmnt,
          &mFMYXartosimoAmnt, &mFMYXartosimoOGAAmnt, &mFMYTaxMinusAmnt, &mFMYTaxBeforeDiscountAmnt})
        *m = {};
    mFMYIsSuspension = {};
    mSlotYears = {};
}

// Zeroes the certificate matrices and the shared slot labels, leaving the return cells as they
// are.
void TaxYearState::ClearCertificateCells()
{
    for (CertMatrix *m :
         {&mCertGrossAmnt, &mCertFundsAmnt, &mCertStampAmnt, &mCertOutAmnt, &mCertCleanAmnt,
          &mCertTaxBeforeDiscountAmnt, &mCertTaxAmnt, &mCertLevyAmnt})
        *m = {};
    mSlotYears = {};
}

// Maps a pay term to its return row; an unpaid row goes to 7 before the term is looked at.
int ReturnIncomeRow(std::int64_t payTermId, bool arrears, bool notPaid)
{
    if (notPaid)
        return 7;
    switch (payTermId) {
    case kTraineeship:
        return 2;
    case kBonusWithDeductions:
    case kBonusWithoutDeductions:
        return 4;
    case kBackPayWithDeductions:
    case kBackPayWithoutDeductions:
        // Back pay is arrears row 5 only when its period starts before the report year, otherwise
        // it is salary.
        return arrears ? 5 : 0;
    case kSeverancePay:
        return 6;
    case kBoardFees:
        return 8;
    case kBenefitsInKind:
        return 9;
    case kArrearsPaid:
        return 10;
    default:
        // The months, the other special terms and retroactive contributions (32) are salary.
        return 0;
    }
}

// Maps a pay term to its certificate income type, with unpaid rows on type 7 whatever their term.
int CertificateIncomeType(std::int64_t payTermId, bool arrears, std::optional<bool> leaveOnBase,
                          bool notPaid)
{
    if (notPaid)
        return 7;
    switch (payTermId) {
    case kExtraEarnings:
        return 1;
    case kBackPayWithDeductions:
    case kBackPayWithoutDeductions:
        return arrears ? 2 : 0;
    case kUntakenLeave:
    case kUntakenLeaveInsured:
        // Untaken leave is type 3 unless leaveOnBase is false; a missing value counts as true.
        return leaveOnBase.value_or(true) ? 3 : 0;
    case kBonusWithDeductions:
    case kBonusWithoutDeductions:
        return 4;
    case kOtherPeriod4:
    case kOtherPeriod5:
        return 5;
    case kSeverancePay:
        return 6;
    case kBoardFees:
        return 8;
    case kBenefitsInKind:
        return 9;
    case kArrearsPaid:
        return 10;
    case kTraineeship:
        return 11;
    default:
        return 0;
    }
}

// Adds each value to its cell in one slot without sharing, skipping kinds the grid has no cell
// for, then recomputes the net.
void AddWhole(YearGrid &grid, int row, int slot, const YearValues &values)
{
    for (int kind = 0; kind < kYearKinds; ++kind)
        if (double *cell = grid.Cell(kind, row, slot))
            *cell = ComputeDouble(*cell, kTaxPlus, values[kind]);
    SetNet(grid, row, slot);
}

// Places an arrears pay and returns None, TooManyYears or EndsBeforeItStarts; the pay is added in
// every case, whole when it can't be shared.
ArrearsProblem PlaceArrears(YearGrid &grid, const ArrearsPay &pay, const YearValues &values)
{
    const int startYear = pay.start.year();
    ArrearsProblem problem = ArrearsProblem::None;
    // Sharing is tried only when asked, with an end date, over more than one calendar year; a pay
    // within one year is placed whole with no problem.
    if (pay.apportion && pay.end && pay.end->year() != startYear) {
        if (pay.end->year() < startYear) {
            problem = ArrearsProblem::EndsBeforeItStarts;
        } else {
            // Counts the arrears years still without a slot; years from the report year on go to
            // salary and need none. Start 2019, end 2021, report 2022, with a 2019 slot and one
            // free slot, gives wanted 2 and TooManyYears.
            int wanted = 0;
            for (int year = startYear; year <= pay.end->year() && year < pay.reportYear; ++year)
                if (!HasSlotOf(grid, pay.row, year))
                    ++wanted;
            if (wanted <= FreeSlots(grid, pay.row)) {
                Apportion(grid, pay, values);
                return ArrearsProblem::None;
            }
            problem = ArrearsProblem::TooManyYears;
        }
    }
    // Placed whole in the start year's slot; when no slot holds that year or is free, slot 0 is
    // used and relabelled with the start year.
    int slot = YearSlotFor(grid, pay.row, startYear);
    if (slot < 0) {
        slot = 0;
        problem = ArrearsProblem::TooManyYears;
    }
    AddWhole(grid, pay.row, slot, values);
    grid.SlotYear(pay.row, slot) = QString::number(startYear);
    return problem;
}

// --- The walks of the provider ---------------------------------------------------------------

namespace {

// Grid over the return matrices, indexed [row][slot]; kinds with no matrix here, such as funds and
// tax before discount, return null.
class ReturnGrid : public YearGrid {
public:
    explicit ReturnGrid(TaxYearState &state) : s_(state) {}

    double *Cell(int kind, int row, int slot) override
    {
        ReturnMatrix *m = nullptr;
        switch (kind) {
        case kYkDays:
            m = &s_.mFMYIkaDays;
            break;
        case kYkGross:
            m = &s_.mFMYGrossAmnt;
            break;
        case kYkOut:
            m = &s_.mFMYOutAmnt;
            break;
        case kYkClean:
            m = &s_.mFMYCleanAmnt;
            break;
        case kYkTax:
            m = &s_.mFMYTaxAmnt;
            break;
        case kYkLevy:
            m = &s_.mFMYLevyAmnt;
            break;
        case kYkStamp:
            m = &s_.mFMYXartosimoAmnt;
            break;
        case kYkStampOga:
            m = &s_.mFMYXartosimoOGAAmnt;
            break;
        default:
            return nullptr;
        }
        return &(*m)[row][slot];
    }
    // Slot labels are stored [slot][row], the other way round from the cells.
    QString &SlotYear(int row, int slot) override { return s_.mSlotYears[slot][row]; }
    void SetSuspension(int row, int slot, bool suspension) override
    {
        s_.mFMYIsSuspension[row][slot] = suspension;
    }

private:
    TaxYearState &s_;
};

// Grid over the certificate matrices, where the row is the income type and cells are indexed
// [slot][type]; it has no days cell and keeps no suspension flag.
class CertGrid : public YearGrid {
public:
    explicit CertGrid(TaxYearState &state) : s_(state) {}

    double *Cell(int kind, int type, int slot) override
    {
        CertMatrix *m = nullptr;
        switch (kind) {
        case kYkGross:
            m = &s_.mCertGrossAmnt;
            break;
        case kYkFunds:
            m = &s_.mCertFundsAmnt;
            break;
        case kYkStamp:
            m = &s_.mCertStampAmnt;
            break;
        case kYkOut:
            m = &s_.mCertOutAmnt;
            break;
        case kYkClean:
            m = &s_.mCertCleanAmnt;
            break;
        case kYkTaxBefore:
            m = &s_.mCertTaxBeforeDiscountAmnt;
            break;
        case kYkTax:
            m = &s_.mCertTaxAmnt;
            break;
        case kYkLevy:
            m = &s_.mCertLevyAmnt;
            break;
        default:
            return nullptr;
        }
        return &(*m)[slot][type];
    }
    QString &SlotYear(int type, int slot) override { return s_.mSlotYears[slot][type]; }
    void SetSuspension(int, int, bool) override {}

private:
    TaxYearState &s_;
};

// Title of the error notice raised when two people share a tax number.
const QString kSameTaxNoTitle = QStringLiteral("Εκτύπωση Οριστικής Δήλωσης ΦΜΥ");

} // namespace

// The report year from slot 0, or 0 when it is not numeric.
int cls_RptTeachersGeneral::TaxReportYear() const
{
    return int(NumericValue(Slot(0)).value_or(0));
}

// A null tax number never matches, so a walk stops before a row without one unless that row is the
// first.
bool cls_RptTeachersGeneral::OnCurrentTaxNo() const
{
    const db::Value taxNo = Field(QStringLiteral("TaxNo"));
    return !taxNo.isNull() && taxNo.toString() == mPrevTaxNo;
}

// Two people on one tax number end the report; the same names (the person in a branch
// company) are one employee.
bool cls_RptTeachersGeneral::SameTaxNoOtherPerson()
{
    const QString surname = Field(QStringLiteral("surname")).toString();
    const QString name = Field(QStringLiteral("Name")).toString();
    // The same master id, or the same trimmed surname plus name, counts as the same person and the
    // walk goes on.
    if (Key(QStringLiteral("TeachersMaster.Id")) == mPrevMasterId ||
        (surname + name).trimmed() == (mPrevSurname + mPrevName).trimmed())
        return false;
    const QString text =
        QStringLiteral("Προσοχή!\n\nΟι Εργαζόμενοι ") + surname + QLatin1Char(' ') + name +
        QStringLiteral(" και ") + mPrevSurname + QLatin1Char(' ') + mPrevName +
        QStringLiteral(" έχουν τον Ίδιο Αριθμό Φορολογικού Μητρώου (") +
        Field(QStringLiteral("TaxNo")).toString() +
        QStringLiteral(")\n\n(Αν είναι ο ίδιος εργαζόμενος σε Παραρτήματα, παρακαλώ διορθώστε "
                       "το Επώνυμο και το Όνομα έτσι ώστε να είναι τα ίδια σε όλα τα "
                       "παραρτήματα)\n\nΠαρακαλώ Ακυρώστε την διαδικασία της Εκτύπωσης, "
                       "Διορθώστε και ξαναδοκιμάστε.");
    // The error is kept and SameTaxNoAbort is set, so later FindPayAmnts514 and FindPayAmnts712
    // calls return false at once.
    KeepNotice(NoticeKind::Error, kSameTaxNoTitle, text);
    SameTaxNoAbort = true;
    return true;
}

// The employee amounts of the pay's withheld tax "F06" and levy "F21" (the later row of a code
// counts), and with `stamp` the stamp duty "F25" and its surcharge "F26".
void cls_RptTeachersGeneral::ReadTaxDeductions(YearValues &values, bool stamp)
{
    const std::vector<pay::PayOutItem> items =
        pay::LoadPayOutsOfPay(ctx_.database, Key(QStringLiteral("PayId")));
    for (const pay::PayOutItem &item : items) {
        // Codes the pay lacks leave their value untouched, which is zero for a fresh YearValues.
        const double amount = Cents(item.ClientPayOutAmnt);
        if (item.Code == QLatin1String("F06"))
            values[kYkTax] = amount;
        else if (item.Code == QLatin1String("F21"))
            values[kYkLevy] = amount;
        else if (stamp && item.Code == QLatin1String("F25"))
            values[kYkStamp] = amount;
        else if (stamp && item.Code == QLatin1String("F26"))
            values[kYkStampOga] = amount;
    }
}

// Gross is total base less a positive minus-net; stamp amounts are read only for board fees and
// never for report 712.
YearValues cls_RptTeachersGeneral::PayYearValues(std::int64_t payTermId)
{
    YearValues values{};
    values[kYkGross] = ToDouble(Field(QStringLiteral("PayTotalBaseAmnt")));
    const double minusClean = ToDouble(Field(QStringLiteral("PayMinusCleanAmnt")));
    if (minusClean > 0)
        values[kYkGross] = ComputeDouble(values[kYkGross], kTaxMinus, minusClean);
    values[kYkOut] = ToDouble(Field(QStringLiteral("PayOutAmnt")));
    values[kYkClean] = ToDouble(Field(QStringLiteral("PayCleanAmnt")));
    ReadTaxDeductions(values, mRptCode != 712 && payTermId == kBoardFees);
    return values;
}

// The period of an arrears pay that could not be shared over its years.
void cls_RptTeachersGeneral::WarnArrearsPlacedWhole(ArrearsProblem problem, const QDate &start,
                                                    const std::optional<QDate> &end)
{
    if (problem == ArrearsProblem::None)
        return;
    // Formats a date as day/month/year, or "-" when absent.
    const auto day = [](const std::optional<QDate> &date) {
        return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-");
    };
    // Anything other than EndsBeforeItStarts gets the text for running out of year slots.
    const QString reason = problem == ArrearsProblem::EndsBeforeItStarts
                               ? QStringLiteral("η περίοδος λήγει πριν αρχίσει")
                               : QStringLiteral("δεν υπάρχει θέση για περισσότερα από 11 έτη "
                                                "αναδρομικών του εργαζόμενου");
    KeepNotice(
        NoticeKind::Warning, mScriptTitle,
        QStringLiteral("Τα αναδρομικά του εργαζόμενου %1 %2 (Α.Φ.Μ. %3) για την περίοδο %4 - %5 "
                       "δεν επιμερίστηκαν ανά έτος: %6.\n\nΚαταχωρήθηκαν ολόκληρα στο έτος %7. "
                       "Παρακαλώ ελέγξτε τις ημερομηνίες της μισθοδοσίας.")
            .arg(Field(QStringLiteral("surname")).toString(),
                 Field(QStringLiteral("Name")).toString(),
                 Field(QStringLiteral("TaxNo")).toString(), day(start), day(end), reason,
                 QString::number(start.year())));
}

// Walks the pay rows of the current tax number into the cells of returns 514 and 524 and
// leaves the rows on the next tax number.
bool cls_RptTeachersGeneral::FindPayAmnts514()
{
    // After a tax-number clash every walk refuses to run.
    if (SameTaxNoAbort)
        return false;
    ReturnGrid grid(*this);
    const int year = TaxReportYear();
    // Slot 4 equal to 1 asks for arrears to be shared over their years.
    const bool apportion = NumericValue(Slot(4)).value_or(0) == 1;
    // Period bounds start with one empty entry and then take a start and an end key per row, the
    // count following the keys added.
    mPeriodBounds = QStringList{QString()};
    mPeriodBoundCount = 0;
    // The first row is always taken; later rows only while their tax number matches mPrevTaxNo.
    for (bool first = true; !mRst->Eof() && (first || OnCurrentTaxNo()); first = false) {
        // On a clash the walk stops on that row, leaving the period bounds and their count as
        // gathered.
        if (!first && SameTaxNoOtherPerson())
            return true;
        const db::Value end = Field(QStringLiteral("enddate"));
        mPeriodBounds << DateKey(Field(QStringLiteral("startdate")))
                      << (IsDate(end) ? DateKey(end)
                                      : QString::number(year) + QStringLiteral("1231"));
        mPeriodBoundCount += 2;

        const std::int64_t term = Key(QStringLiteral("PayTermId"));
        YearValues values = PayYearValues(term);
        // Insured days are adjusted per term through AmountForPayTerm, and back contributions take
        // their net from PayTotalAmnt.
        values[kYkDays] = AmountForPayTerm(term, ToDouble(Field(QStringLiteral("payIkaDays"))));
        if (term == kBackContributions)
            values[kYkClean] = ToDouble(Field(QStringLiteral("PayTotalAmnt")));
        const bool suspension = IsSuspensionPayTerm(term);
        // A suspension term adds no amounts but still sets its cell's suspension flag.
        if (suspension)
            values = {};

        const std::optional<QDate> start = DateValue(Field(QStringLiteral("PayAbsentStartDate")));
        // A pay is arrears when its absence period starts in an earlier year; row 5 needs this, so
        // start is set where it is dereferenced below.
        const bool arrears = start && start->year() < year;
        const int row =
            ReturnIncomeRow(term, arrears, Field(QStringLiteral("IsNotPayed")).toBool());
        if (row == 5) {
            const std::optional<QDate> absentEnd =
                DateValue(Field(QStringLiteral("PayAbsentEndDate")));
            WarnArrearsPlacedWhole(
                PlaceArrears(grid, {5, year, *start, absentEnd, apportion, suspension}, values),
                *start, absentEnd);
        } else {
            AddWhole(grid, row, 0, values);
            grid.SetSuspension(row, 0, suspension);
        }
        mRst->MoveNext();
    }
    // The bound count is reset once the tax number's rows are done.
    mPeriodBoundCount = 0;
    return true;
}

// Walks the pay rows of the current tax number into the certificate's cells and leaves the
// rows on the next tax number.
bool cls_RptTeachersGeneral::FindPayAmnts712()
{
    if (SameTaxNoAbort)
        return false;
    CertGrid grid(*this);
    const int year = TaxReportYear();
    const bool apportion = NumericValue(Slot(4)).value_or(0) == 1;
    for (bool first = true; !mRst->Eof() && (first || OnCurrentTaxNo()); first = false) {
        if (!first && SameTaxNoOtherPerson()) {
            // With action 3 a clash moves the rows to the last one before returning.
            if (mAction == 3)
                mRst->MoveLast();
            return true;
        }
        const std::int64_t term = Key(QStringLiteral("PayTermId"));
        YearValues values = PayYearValues(term);
        // Funds take the outs amount through ComputeDouble.
        values[kYkFunds] = ComputeDouble(values[kYkOut], kTaxMinus, 0);

        const std::optional<QDate> start = DateValue(Field(QStringLiteral("PayAbsentStartDate")));
        std::optional<bool> leaveOnBase;
        // The leave flag is read only when the column exists and holds a value.
        if (mRst->HasField(QStringLiteral("FMYBaseOnPRC")) &&
            !Field(QStringLiteral("FMYBaseOnPRC")).isNull())
            leaveOnBase = Field(QStringLiteral("FMYBaseOnPRC")).toBool();
        const int type = CertificateIncomeType(term, start && start->year() < year, leaveOnBase,
                                               Field(QStringLiteral("IsNotPayed")).toBool());
        if (type == 6) {
            // Compensation keeps its stored net; its deductions are not shown.
            for (const int kind : {kYkGross, kYkFunds, kYkClean, kYkTax, kYkLevy})
                *grid.Cell(kind, 6, 0) =
                    ComputeDouble(*grid.Cell(kind, 6, 0), kTaxPlus, values[kind]);
        } else if (type == 2) {
            const std::optional<QDate> absentEnd =
                DateValue(Field(QStringLiteral("PayAbsentEndDate")));
            // Certificate arrears pass no suspension flag, as CertGrid keeps none.
            WarnArrearsPlacedWhole(
                PlaceArrears(grid, {2, year, *start, absentEnd, apportion, false}, values), *start,
                absentEnd);
        } else {
            // Every other type, salary included, is added whole to slot 0 of its type row.
            AddWhole(grid, type, 0, values);
        }
        mRst->MoveNext();
    }
    return true;
}

} // namespace reports
