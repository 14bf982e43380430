/*
 * Builds the lines of the withholding returns 514 and 524 from cell matrices indexed by return row
 * and year slot, and writes the "T1" totals. TaxReturnDetail sets mPrcDiscount and hands the
 * current employee to CacheNextPage_514 or CacheNextPage_524. Each of these walks the cells and
 * first nets negative tax and levy against positive cells further down. It then writes one "D1"
 * band per printable cell, adds the cell into running mFMYSum fields and ends with
 * ClearReturnCells. Return 514 also folds rows 1 to 3 into row 0 and prints the employee's period
 * from mPeriodBounds after SortDates; return 524 also keeps per-row type sums.
 */
#include "common/money.h"
#include "common/sql_literals.h"
#include "reports/general/rpt_teachers_general.h"

#include <cmath>

namespace reports {

namespace {

// The addition operator that ComputeDouble takes in this file.
const QString kLineAdd = QStringLiteral("+");

QString LineText(const QString &text)
{
    return SqlText(db::Value(text), true);
}

QString LineNumber(double value)
{
    return SqlNumber(db::Value(value));
}

// Moves the positive amounts of the rows below up to row 5, slot by slot, whole, into a
// negative cell until it is no longer negative.
void NetCell(ReturnMatrix &m, int row, int slot)
{
    // Slots are tried from 0 upward, not only the cell's own slot. Each positive donor is added
    // whole and then zeroed, so the cell can end up positive: -30 with 20 and 50 below it becomes
    // 40, and both donors become 0. From row 5 onward the inner loop has nothing to take.
    for (int t = 0; t < kYearSlots && m[row][slot] < 0; ++t)
        for (int q = row + 1; q <= 5 && m[row][slot] < 0; ++q)
            if (m[q][t] > 0) {
                m[row][slot] = ComputeDouble(m[row][slot], kLineAdd, m[q][t]);
                m[q][t] = 0;
            }
}

// "yyyymmdd" as "dd/mm".
QString DayMonth(const QString &key)
{
    // mid clips to the string, so a key shorter than eight characters gives short or empty parts.
    return key.mid(6, 2) + QLatin1Char('/') + key.mid(4, 2);
}

} // namespace

void cls_RptTeachersGeneral::TaxReturnDetail()
{
    // The percentage is read before either page runs, because CacheNextPage_514 divides by it. Any
    // report code other than 514 takes the 524 path.
    mPrcDiscount = WithheldTaxPercent(TaxReportYear());
    if (mRptCode == 514)
        CacheNextPage_514();
    else
        CacheNextPage_524();
}

void cls_RptTeachersGeneral::SortDates()
{
    // A bubble sort over index 1 to the end; index 0 is never compared or moved, and
    // ReturnPeriodText likewise starts at index 1. Keys compare as strings, so yyyymmdd values
    // sort by date. With an empty list n is -1 and nothing runs.
    const int n = int(mPeriodBounds.size()) - 1;
    mPeriodSortUBound = n;
    for (int i = 1; i <= n; ++i)
        for (int j = mPeriodSortUBound - 1; j >= i; --j)
            if (mPeriodBounds[j] > mPeriodBounds[j + 1])
                mPeriodBounds.swapItemsAt(j, j + 1);
}

void cls_RptTeachersGeneral::NetTaxAndLevy(int row, int slot)
{
    NetCell(mFMYTaxAmnt, row, slot);
    NetCell(mFMYLevyAmnt, row, slot);
}

QString cls_RptTeachersGeneral::ReturnNameText() const
{
    const QString husband = Field(QStringLiteral("HusbandsName")).toString();
    // The spouse's name, after the "(συζ) " prefix, replaces the father's only when Sex equals the
    // given literal and HusbandsName is not blank. Otherwise FathersName is used, even when it is
    // empty.
    const QString father = Field(QStringLiteral("Sex")).toString() == QStringLiteral("Γυναίκα") &&
                                   !husband.trimmed().isEmpty()
                               ? QStringLiteral("(συζ) ") + husband
                               : Field(QStringLiteral("FathersName")).toString();
    return Field(QStringLiteral("surname")).toString() + QStringLiteral("  ") +
           Field(QStringLiteral("Name")).toString() + QStringLiteral(" - ") + father;
}

// The employee's days in the year: from the year's first day or the earliest contract start,
// to the year's last day or the latest contract end.
QString cls_RptTeachersGeneral::ReturnPeriodText() const
{
    // Index 0 lies outside the sorted range, so at least two entries are needed to have one real
    // bound.
    if (mPeriodBounds.size() < 2)
        return {};
    const QString year = QString::number(TaxReportYear());
    const QString start = year + QStringLiteral("0101");
    const QString end = year + QStringLiteral("1231");
    const QString &first = mPeriodBounds[1];
    const QString &last = mPeriodBounds.last();
    // The year's first day is used only when it falls within the bounds; otherwise the first bound
    // is used. The end is the smaller of the year's last day and the last bound. A first bound
    // before the year with a last bound inside it prints from 01/01 to the last bound's day and
    // month.
    const QString begin = first <= start && start <= last ? start : first;
    const QString finish = end > last ? last : end;
    return DayMonth(begin) + QStringLiteral(" - ") + DayMonth(finish);
}

void cls_RptTeachersGeneral::AppendReturnLine514(int row, int slot, bool first)
{
    QString name = ReturnNameText();
    // Row 0 is the salary line and carries the name alone; other rows append their caption and
    // year, both indexed slot first.
    if (row != 0)
        name += QLatin1Char(' ') + mIncomeTypeCaptions[slot][row] + QLatin1Char(' ') +
                mSlotYears[slot][row];
    QStringList columns;
    QStringList values;
    const auto text = [&](const char *column, const QString &value) {
        columns << QString::fromLatin1(column);
        values << LineText(value);
    };
    const auto number = [&](const char *column, double value) {
        columns << QString::fromLatin1(column);
        values << LineNumber(value);
    };
    // Serial, address and period join the band only on the employee's first line, so later lines
    // have fewer columns.
    if (first)
        text("wAA_1", QString::number(mSerialNo));
    text("FullName_2", name);
    if (first)
        text("FullAddress_3", Field(QStringLiteral("Area")).toString() + QStringLiteral(" - ") +
                                  Field(QStringLiteral("Address")).toString() +
                                  QStringLiteral(" - ") +
                                  Field(QStringLiteral("ZipCode")).toString());
    text("TaxNo_4", Field(QStringLiteral("TaxNo")).toString());
    // amka and Children are passed to SqlText as field values, not as strings.
    columns << QStringLiteral("Amka_16") << QStringLiteral("Children_5");
    values << SqlText(Field(QStringLiteral("amka")), true)
           << SqlText(Field(QStringLiteral("Children")), true);
    if (first)
        text("DateFrom_To_6", ReturnPeriodText());
    // Days print whole, a half to the even number.
    number("wIKADays_7", std::nearbyint(mFMYIkaDays[row][slot]));
    number("wTotalBaseAmnt_8", mFMYGrossAmnt[row][slot]);
    number("wOutAmnt_9", mFMYOutAmnt[row][slot]);
    number("wCleanAmnt_10", mFMYCleanAmnt[row][slot]);
    number("wFMYBefore_11", mFMYTaxBeforeDiscountAmnt[row][slot]);
    number("wFMYMinus_12", mFMYTaxMinusAmnt[row][slot]);
    number("wEEAAmnt_15", mFMYLevyAmnt[row][slot]);
    number("wFMYAfter_14", mFMYTaxAmnt[row][slot]);
    AppendBand(QStringLiteral("D1"), columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

// The employee's lines of return 514: salary first with apprenticeship, overtime and leave not
// taken merged into it; the employee's first line carries serial, address and period.
void cls_RptTeachersGeneral::CacheNextPage_514()
{
    SortDates();
    bool printed = false;
    int row = 0;
    int slot = 0;
    // The walk is written by hand so that row can jump. slot runs through a row and then wraps to
    // the next row.
    while (row < kReturnRows) {
        if (slot >= kYearSlots) {
            slot = 0;
            ++row;
            continue;
        }
        // Netting runs on each visited cell before the printable test. A cell lower down that lent
        // its amount upward is therefore already zero when the walk reaches it.
        NetTaxAndLevy(row, slot);
        // A cell prints when it has gross pay, or when it is flagged as a suspension even with
        // zero gross.
        if (mFMYGrossAmnt[row][slot] > 0 || mFMYIsSuspension[row][slot]) {
            // Only this slot of rows 1 to 3 is added into row 0, for seven matrices. The
            // before-discount matrix is computed right after, and the suspension flags are not
            // merged.
            if (row == 0)
                for (int q = 1; q <= 3; ++q)
                    for (ReturnMatrix *m :
                         {&mFMYIkaDays, &mFMYGrossAmnt, &mFMYOutAmnt, &mFMYCleanAmnt,
                          &mFMYTaxMinusAmnt, &mFMYTaxAmnt, &mFMYLevyAmnt})
                        (*m)[0][slot] = ComputeDouble((*m)[0][slot], kLineAdd, (*m)[q][slot]);
            // Tax before discount grosses the tax up by the percentage: 90 of tax with
            // mPrcDiscount 90 gives 100.
            mFMYTaxBeforeDiscountAmnt[row][slot] =
                ComputeDouble(ComputeDouble(mFMYTaxAmnt[row][slot], QStringLiteral("*"), 100),
                              QStringLiteral("/"), mPrcDiscount);
            AppendReturnLine514(row, slot, !printed);
            printed = true;
            mFMYSumGrossAmnt = ComputeDouble(mFMYSumGrossAmnt, kLineAdd, mFMYGrossAmnt[row][slot]);
            mFMYSumOutAmnt = ComputeDouble(mFMYSumOutAmnt, kLineAdd, mFMYOutAmnt[row][slot]);
            mFMYSumCleanAmnt = ComputeDouble(mFMYSumCleanAmnt, kLineAdd, mFMYCleanAmnt[row][slot]);
            mFMYSumTaxBeforeDiscountAmnt = ComputeDouble(mFMYSumTaxBeforeDiscountAmnt, kLineAdd,
                                                         mFMYTaxBeforeDiscountAmnt[row][slot]);
            mFMYSumTaxMinusAmnt =
                ComputeDouble(mFMYSumTaxMinusAmnt, kLineAdd, mFMYTaxMinusAmnt[row][slot]);
            mFMYSumTaxAmnt = ComputeDouble(mFMYSumTaxAmnt, kLineAdd, mFMYTaxAmnt[row][slot]);
            mFMYSumLevyAmnt = ComputeDouble(mFMYSumLevyAmnt, kLineAdd, mFMYLevyAmnt[row][slot]);
            // slot is incremented next, so the walk resumes at row 3, one slot on; rows 1 and 2
            // are not reached again for this employee.
            if (row == 0) {
                // Rows 1 and 2, and row 3 up to this slot, are in the salary line now.
                row = 3;
            }
        }
        ++slot;
    }
    // mSerialNo goes down by one when this employee wrote no line.
    if (!printed)
        --mSerialNo;
    ClearReturnCells();
}

void cls_RptTeachersGeneral::Rpt514_T1Print()
{
    // The recordset is stepped back one row before the totals band is appended.
    mRst->MovePrevious();
    // Values follow the column list, so the levy sum goes to wEEAAmnt_15 and the tax sum to
    // wFMYAfter_14.
    AppendBand(QStringLiteral("T1"),
               QStringLiteral("wTotalBaseAmnt_8,wOutAmnt_9,wCleanAmnt_10,wFMYBefore_11,"
                              "wFMYMINUS_12,wEEAAmnt_15,wFMYAfter_14"),
               QStringList{LineNumber(mFMYSumGrossAmnt), LineNumber(mFMYSumOutAmnt),
                           LineNumber(mFMYSumCleanAmnt), LineNumber(mFMYSumTaxBeforeDiscountAmnt),
                           LineNumber(mFMYSumTaxMinusAmnt), LineNumber(mFMYSumLevyAmnt),
                           LineNumber(mFMYSumTaxAmnt)}
                   .join(QLatin1Char(',')));
}

void cls_RptTeachersGeneral::AppendReturnLine524(int row, int slot)
{
    // ReferenceYear and Law are always written as this empty text.
    const QString blank = LineText(QString());
    AppendBand(
        QStringLiteral("D1"),
        QStringLiteral("wAA,TaxNo,SurName,Name,Amka,TypeOfIncome,wTotalBaseAmnt,wOutAmnt,"
                       "wCleanAmnt,wFMYAfter,wEEAAmnt,XartosimoAmnt,XartosimoOGAAmnt,"
                       "ReferenceYear,Law"),
        QStringList{
            LineText(QString::number(mSerialNo)), SqlText(Field(QStringLiteral("TaxNo")), true),
            SqlText(Field(QStringLiteral("surname")), true),
            SqlText(Field(QStringLiteral("Name")), true),
            SqlText(Field(QStringLiteral("amka")), true), LineText(mIncomeTypeCaptions[slot][row]),
            LineNumber(mFMYGrossAmnt[row][slot]), LineNumber(mFMYOutAmnt[row][slot]),
            LineNumber(mFMYCleanAmnt[row][slot]), LineNumber(mFMYTaxAmnt[row][slot]),
            LineNumber(mFMYLevyAmnt[row][slot]), LineNumber(mFMYXartosimoAmnt[row][slot]),
            LineNumber(mFMYXartosimoOGAAmnt[row][slot]), blank, blank}
            .join(QLatin1Char(',')));
}

// One line per printable cell of the employee, all under the employee's serial.
void cls_RptTeachersGeneral::CacheNextPage_524()
{
    // Unlike 514, nothing is merged into row 0 and no period is printed; each printable cell gets
    // its own line under the same serial.
    bool printed = false;
    for (int row = 0; row < kReturnRows; ++row)
        for (int slot = 0; slot < kYearSlots; ++slot) {
            NetTaxAndLevy(row, slot);
            if (!(mFMYGrossAmnt[row][slot] > 0 || mFMYIsSuspension[row][slot]))
                continue;
            AppendReturnLine524(row, slot);
            printed = true;
            // Each pair adds the cell into one total. The first seven feed the running sums that
            // Rpt524_T1Print prints. The rest feed per-row sums indexed by the cell's row, which
            // CacheNextPage_524B reads for its month tables.
            const std::pair<double *, const ReturnMatrix *> totals[] = {
                {&mFMYSumGrossAmnt, &mFMYGrossAmnt},
                {&mFMYSumOutAmnt, &mFMYOutAmnt},
                {&mFMYSumCleanAmnt, &mFMYCleanAmnt},
                {&mFMYSumTaxAmnt, &mFMYTaxAmnt},
                {&mFMYSumLevyAmnt, &mFMYLevyAmnt},
                {&mFMYSumXartosimoAmnt, &mFMYXartosimoAmnt},
                {&mFMYSumXartosimoOGAAmnt, &mFMYXartosimoOGAAmnt},
                {&mFMYTypeSumGrossAmnt[row], &mFMYGrossAmnt},
                {&mFMYTypeSumOutAmnt[row], &mFMYOutAmnt},
                {&mFMYTypeSumCleanAmnt[row], &mFMYCleanAmnt},
                {&mFMYTypeSumTaxAmnt[row], &mFMYTaxAmnt},
                {&mFMYTypeSumLevyAmnt[row], &mFMYLevyAmnt},
                {&mFMYTypeSumXartosimoAmnt[row], &mFMYXartosimoAmnt},
                {&mFMYTypeSumXartosimoOGAAmnt[row], &mFMYXartosimoOGAAmnt}};
            for (const auto &[sum, cells] : totals)
                *sum = ComputeDouble(*sum, kLineAdd, (*cells)[row][slot]);
        }
    if (!printed)
        --mSerialNo;
    ClearReturnCells();
}

void cls_RptTeachersGeneral::Rpt524_T1Print()
{
    mRst->MovePrevious();
    AppendBand(QStringLiteral("T1"),
               QStringLiteral("wTotalBaseAmnt,wOutAmnt,wCleanAmnt,wFMYAfter,wEEAAmnt,"
                              "XartosimoAmnt,XartosimoOGAAmnt"),
               QStringList{LineNumber(mFMYSumGrossAmnt), LineNumber(mFMYSumOutAmnt),
                           LineNumber(mFMYSumCleanAmnt), LineNumber(mFMYSumTaxAmnt),
                           LineNumber(mFMYSumLevyAmnt), LineNumber(mFMYSumXartosimoAmnt),
                           LineNumber(mFMYSumXartosimoOGAAmnt)}
                   .join(QLatin1Char(',')));
}

} // namespace reports
