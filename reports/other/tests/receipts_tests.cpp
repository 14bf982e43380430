/*
 * Tests the payment receipts (code 711) and the annual-leave list (code 517) produced by the
 * payslip provider. A recording layout captures each laid-out page as lines made of a key and
 * column texts. Helpers find receipts on a page by their heading line, then read labelled values
 * or the words line after an amount, counting receipts from 0. The ReceiptsTest fixture edits pays
 * with SQL SET clauses, runs a code over a pay selection and filters, and keeps the run's outcome.
 * The last test prints the leave list to a PDF and checks its text.
 */
#include "payslip_fixture.h"

#include "reports/other/contract_documents.h"

#include <QTemporaryDir>

namespace payslipstest {

namespace {

reports::ReportFilters Term(int term, int order = 0)
{
    Q_UNUSED(order);
    // Slot 0 holds the term and slot 1 the year 2024; every other slot stays as EmptyFilters left
    // it.
    reports::ReportFilters filters = reports::EmptyFilters();
    filters[0] = term;
    filters[1] = 2024;
    return filters;
}

// The value of the first D1 line labelled `label` on the page, from receipt `n` (0 the first).
QString ReceiptValue(const Page &page, int n, const QString &label)
{
    // Starts at -1 so the first receipt heading makes it 0; lines before any receipt can never
    // match.
    int seen = -1;
    for (const Line &line : page) {
        if (line.key == QLatin1String("D0") &&
            line.texts.value(0) == QStringLiteral("Απόδειξη Πληρωμής"))
            ++seen;
        // Only a D0 line counts as a receipt heading. The value is column 1 of a D1 line whose
        // column 0 is the label.
        if (seen == n && line.key == QLatin1String("D1") && line.texts.value(0) == label)
            return line.texts.value(1);
    }
    // A marker that no real value equals, so a missing label shows up plainly when an expectation
    // fails.
    return QStringLiteral("<none>");
}

int Receipts(const Page &page)
{
    // Counts heading lines whatever their key, so a page holding three receipts gives 3.
    return int(std::count_if(page.begin(), page.end(), [](const Line &line) {
        return line.texts.value(0) == QStringLiteral("Απόδειξη Πληρωμής");
    }));
}

// The words line follows the amount line.
QString WordsOf(const Page &page, int n)
{
    int seen = -1;
    // Stops one line before the end, so the line after the amount can always be read.
    for (std::size_t i = 0; i + 1 < page.size(); ++i) {
        if (page[i].texts.value(0) == QStringLiteral("Απόδειξη Πληρωμής"))
            ++seen;
        if (seen == n && page[i].texts.value(0) == QStringLiteral("Ποσό"))
            return page[i + 1].texts.value(1);
    }
    return QStringLiteral("<none>");
}

} // namespace

class ReceiptsTest : public PayslipTest {
protected:
    std::vector<Page> RunCode(int code, const std::vector<std::int64_t> &ids,
                              const reports::ReportFilters &filters, int order = 0)
    {
        std::vector<Page> pages;
        // Runs the code with action 2. The layout is replaced by a recorder that appends each
        // page's lines to pages, so results are read without a PDF. The outcome is kept on the
        // fixture.
        reports::PayslipProvider provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
        provider.SetPageLayout(std::make_unique<RecordingLayout>(pages));
        outcome = provider.Main(code, QStringLiteral("Αποδείξεις"),
                                reports::PayslipSelectionOfPays(ids), order, 2, filters);
        return pages;
    }
    void SetPay(std::int64_t payId, const QString &set)
    {
        // The SET clause is pasted into the SQL as written, so callers pass complete assignments,
        // for example PayFinalAmnt = 100.
        db().Execute(QStringLiteral("UPDATE TeachersPay SET %1 WHERE PayId = ?").arg(set),
                     {static_cast<long long>(payId)});
    }
    std::vector<std::int64_t> MonthPays()
    {
        std::vector<std::int64_t> ids;
        // PayOf(n, 5) for n from 0 to 4, in that order. Five pays fill one page of three receipts
        // and a second page of two.
        for (int n = 0; n < 5; ++n)
            ids.push_back(PayOf(n, 5));
        return ids;
    }
};

// Three receipts to a page, each with its own row's amount; a month's period has no month in
// parentheses; the date is the working date.
TEST_F(ReceiptsTest, ThreeToAPage)
{
    const std::vector<std::int64_t> ids = MonthPays();
    for (std::size_t i = 0; i < ids.size(); ++i)
        SetPay(ids[i], QStringLiteral("PayFinalAmnt = %1").arg(100 + int(i)));
    const std::vector<Page> pages = RunCode(711, ids, Term(5));
    ASSERT_EQ(pages.size(), 2u) << Text(host.messages);
    EXPECT_EQ(Receipts(pages[0]), 3);
    EXPECT_EQ(Receipts(pages[1]), 2);
    EXPECT_EQ(ReceiptValue(pages[0], 1, QStringLiteral("Ποσό")), QStringLiteral(": 101,00"));
    EXPECT_EQ(ReceiptValue(pages[1], 1, QStringLiteral("Ποσό")), QStringLiteral(": 104,00"));
    EXPECT_EQ(ReceiptValue(pages[0], 0, QStringLiteral("Για την Μισθολογική Περίοδο")),
              QStringLiteral(": Μάιος 2024"));
    // Compared with the working date formatted by DateText, the same formatter the report uses.
    EXPECT_EQ(ReceiptValue(pages[0], 0, QStringLiteral("Ημερομηνία")),
              reports::DateText(db::Value(context().WorkDate)));
    // The report window leaves slot 2 empty: no receipt text.
    for (const Line &line : pages[0])
        EXPECT_NE(line.key, QStringLiteral("D2"));
}

// The Christmas bonus: one receipt per person with the sum of the person's contracts, read from
// the person's last row; the next person starts from nothing.
TEST_F(ReceiptsTest, ChristmasBonusSummedPerPerson)
{
    const std::int64_t first = PayOf(0, 14);
    const std::int64_t second = PayOf(1, 14);
    const std::int64_t other = PayOf(2, 14);
    // 300 and 150.5 belong to one person, so the first receipt shows 450,50. The other person's
    // 450 prints alone as 450,00, which shows the sum restarts for each person.
    SetPay(first, QStringLiteral("PayFinalAmnt = 300"));
    // The second pay's PayMasterId is moved to contract 0's person, and below its contract's
    // MasterId is moved too, so both rows belong to one person.
    SetPay(
        second,
        QStringLiteral("PayFinalAmnt = 150.5, PayMasterId = %1").arg(school().contracts[0].master));
    SetPay(other, QStringLiteral("PayFinalAmnt = 450"));
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET MasterId = ? WHERE Id = ?"),
                 {static_cast<long long>(school().contracts[0].master),
                  static_cast<long long>(school().contracts[1].id)});
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET Speciality = 'Δεύτερη' WHERE Id = ?"),
                 {static_cast<long long>(school().contracts[0].master)});
    const std::vector<Page> pages = RunCode(711, {first, second, other}, Term(14));
    ASSERT_EQ(pages.size(), 1u) << Text(host.messages);
    ASSERT_EQ(Receipts(pages[0]), 2);
    EXPECT_EQ(ReceiptValue(pages[0], 0, QStringLiteral("Ποσό")), QStringLiteral(": 450,50"));
    // The words line spells out both the euros and the cents of 450,50.
    EXPECT_EQ(WordsOf(pages[0], 0), QStringLiteral("ΤΕΤΡΑΚΟΣΙΑ ΠΕΝΗΝΤΑ ΕΥΡΩ και ΠΕΝΗΝΤΑ ΛΕΠΤΑ"));
    EXPECT_EQ(ReceiptValue(pages[0], 1, QStringLiteral("Ποσό")), QStringLiteral(": 450,00"));
    EXPECT_TRUE(WordsOf(pages[0], 1).endsWith(QStringLiteral("ΕΥΡΩ")));
}

// The period of each kind of term, and a pay without a payable amount.
TEST_F(ReceiptsTest, PeriodsAndMissingAmount)
{
    struct Case {
        const char *name;
        const char *set;
        QString period;
        QString amount;
    };
    // Each case rewrites pay PayOf(0, 5). SickPay gives the month abbreviation and then the
    // absence dates as dd/MM/yyyy. ChristmasBonus keeps the year 2024 with the December
    // abbreviation. NoPayable keeps the month period and prints 0,00 and zero in words. Only the
    // end of the period text is compared.
    const std::vector<Case> cases = {
        {"SickPay",
         "PayTermId = 22, PayMonth = 2, PayYear = 2023, PayAbsentStartDate = "
         "'2023-02-03', PayAbsentEndDate = '2023-02-10'",
         QStringLiteral("(Φεβ)(03/02/2023-10/02/2023)"), QString()},
        {"ChristmasBonus", "PayTermId = 14, PayMonth = 12", QStringLiteral(" 2024 (Δεκ)"),
         QString()},
        {"NoPayable", "PayFinalAmnt = NULL", QStringLiteral("Μάιος 2024"),
         QStringLiteral(": 0,00")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's edits to the same pay happen inside a transaction object scoped to the
        // iteration.
        db::Transaction change(db());
        const std::int64_t payId = PayOf(0, 5);
        SetPay(payId, QString::fromUtf8(c.set));
        const std::vector<Page> pages = RunCode(711, {payId}, Term(5));
        ASSERT_EQ(pages.size(), 1u) << Text(host.messages);
        EXPECT_TRUE(ReceiptValue(pages[0], 0, QStringLiteral("Για την Μισθολογική Περίοδο"))
                        .endsWith(c.period))
            << ReceiptValue(pages[0], 0, QStringLiteral("Για την Μισθολογική Περίοδο"))
                   .toStdString();
        // Only NoPayable gives an expected amount; the other cases check the period alone.
        if (!c.amount.isEmpty()) {
            EXPECT_EQ(ReceiptValue(pages[0], 0, QStringLiteral("Ποσό")), c.amount);
            EXPECT_EQ(WordsOf(pages[0], 0), QStringLiteral("ΜΗΔΕΝ ΕΥΡΩ"));
        }
    }
}

// Under the order by contract a page of receipts breaks only where the contract type changes.
TEST_F(ReceiptsTest, OrderByContractBreaksAtTheType)
{
    const std::vector<std::int64_t> ids = MonthPays();
    // Every contract gets the first row's RelationId, so all five receipts share one type. Under
    // order 2 the pages then break only at three per page, giving 3 and then 2.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET RelationId = ?"),
                 {static_cast<long long>(
                     db().Scalar(QStringLiteral("SELECT RelationId FROM TeachersRelations LIMIT 1"))
                         .toInt())});
    const std::vector<Page> pages = RunCode(711, ids, Term(5), 2);
    ASSERT_EQ(pages.size(), 2u) << Text(host.messages);
    EXPECT_EQ(Receipts(pages[0]), 3);
    EXPECT_EQ(Receipts(pages[1]), 2);
}

// The annual-leave list: one numbered line per leave pay with the salary, the days granted and
// each day of the leave.
TEST_F(ReceiptsTest, AnnualLeaveList)
{
    struct Case {
        const char *name;
        const char *paySet;
        const char *contractSet;
        std::vector<const char *> dates;
        QString days;
        QString wage; // "" for the engine's basic salary, above 0
        QString list;
    };
    // Days granted come from PayIkaDays rounded half to even (2.5 gives 2, 3.5 gives 4), and
    // anything below 1, such as 0.4 or 0, becomes 1. Leave dates are inserted out of order and
    // must print sorted as day/month. PayWay 1 or 2 prints AverageAmnt as the wage, while PayWay 0
    // takes the engine's basic salary.
    const std::vector<Case> cases = {
        {"HalfToEvenDown",
         "PayIkaDays = 2.5",
         "PayWay = 1, AverageAmnt = 12.5",
         {},
         "2",
         "12.5",
         ""},
        {"HalfToEvenUp", "PayIkaDays = 3.5", "PayWay = 1, AverageAmnt = 12.5", {}, "4", "12.5", ""},
        {"SmallBecomesOne",
         "PayIkaDays = 0.4",
         "PayWay = 1, AverageAmnt = 12.5",
         {},
         "1",
         "12.5",
         ""},
        {"ZeroBecomesOne", "PayIkaDays = 0", "PayWay = 2, AverageAmnt = 40", {}, "1", "40", ""},
        {"DatesInOrder",
         "PayIkaDays = 3",
         "PayWay = 1, AverageAmnt = 12.5",
         {"2023-08-07", "2023-08-03", "2023-08-04"},
         "3",
         "12.5",
         "03/08, 04/08, 07/08"},
        {"SalariedTakesBasicSalary", "PayIkaDays = 3", "PayWay = 0", {}, "3", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction change(db());
        const std::int64_t payId = PayOf(0, 5);
        // Makes the pay term 34 for August 2023, which the period column shows ending in 2023
        // (Αυγ).
        SetPay(payId, QStringLiteral("PayTermId = 34, PayMonth = 8, PayYear = 2023, ") +
                          QString::fromUtf8(c.paySet));
        db().Execute(QStringLiteral("UPDATE TeachersRelations SET %1 WHERE Id = ?")
                         .arg(QString::fromUtf8(c.contractSet)),
                     {static_cast<long long>(school().contracts[0].id)});
        for (const char *date : c.dates)
            db().Execute(
                QStringLiteral("INSERT INTO TeachersPayDates (PayId, AbsentDate) VALUES (?, ?)"),
                {static_cast<long long>(payId), QString::fromLatin1(date)});
        // The same pay is selected twice, which gives two D1 rows from identical data, numbered 1
        // and 2.
        const std::vector<Page> pages = RunCode(517, {payId, payId}, reports::EmptyFilters());
        ASSERT_EQ(pages.size(), 1u) << Text(host.messages);
        // Only D1 lines are rows of the list; headings and other lines are skipped.
        std::vector<Line> rows;
        for (const Line &line : pages[0])
            if (line.key == QLatin1String("D1"))
                rows.push_back(line);
        ASSERT_EQ(rows.size(), 2u);
        // Columns in the script's order: number, ..., period (12), wage (13), days (14), ...,
        // days analytically (23).
        EXPECT_EQ(rows[0].texts.value(0), QStringLiteral("1"));
        EXPECT_EQ(rows[1].texts.value(0), QStringLiteral("2"));
        EXPECT_TRUE(rows[0].texts.value(12).endsWith(QStringLiteral("2023 (Αυγ)")))
            << rows[0].texts.value(12).toStdString();
        EXPECT_EQ(rows[0].texts.value(14), c.days);
        if (c.wage.isEmpty())
            EXPECT_GT(rows[0].texts.value(13).toDouble(), 0.0)
                << rows[0].texts.value(13).toStdString();
        else
            EXPECT_EQ(rows[0].texts.value(13), c.wage);
        EXPECT_EQ(rows[0].texts.value(23), c.list);
    }
}

} // namespace payslipstest

namespace payslipstest {

// The leave list printed silently to PDF carries its period line, its headings, whole tax
// numbers and periods, and Greek amounts; a picture of it when RAVELT_SCREENSHOT_DIR is set.
TEST_F(ReceiptsTest, AnnualLeaveListToPdfGrab)
{
    const std::int64_t payId = PayOf(0, 5);
    SetPay(payId, QStringLiteral("PayTermId = 34, PayMonth = 8, PayYear = 2023, "
                                 "PayTotalBaseAmnt = 1234.5, PayIkaDays = 3"));
    const QString taxNo = db().Scalar(QStringLiteral("SELECT TaxNo FROM TeachersMaster WHERE "
                                                     "Id = (SELECT PayMasterId FROM TeachersPay "
                                                     "WHERE PayId = ?)"),
                                      {static_cast<long long>(payId)})
                              .toString();
    // The tax number is read straight from the database and must be 9 characters long, so finding
    // it in the PDF text shows it printed whole.
    ASSERT_EQ(taxNo.size(), 9);
    // The filters run from month 8 of 2023 to month 9 of 2023, with slot 4 set to 0; the expected
    // period line below follows from them.
    reports::ReportFilters filters = reports::EmptyFilters();
    filters[0] = db::Value(8);
    filters[1] = db::Value(2023);
    filters[2] = db::Value(9);
    filters[3] = db::Value(2023);
    filters[4] = db::Value(0);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.pdf"));
    // PrintingToPdf gets the cache name for code 517 and runs the lambda, in which Main uses
    // action 3 and a final true argument. The PDF at path is then read back.
    const reports::RunOutcome result =
        PrintingToPdf(reports::PayslipProvider::CacheName(517), path, [&] {
            reports::PayslipProvider provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
            return provider.Main(517, QStringLiteral("Βιβλίο Αδειών"),
                                 reports::PayslipSelectionOfPays({payId}), 0, 3, filters, true);
        });
    EXPECT_EQ(result, reports::RunOutcome::Done) << Text(host.messages);
    // All pages are joined with spaces, so each phrase is searched for across the whole text.
    const QString text = PdfPages(path, true).join(QLatin1Char(' '));
    for (const QString &expected :
         {QStringLiteral("Περίοδος Απο: Αύγουστος 2023 Έως Σεπτέμβριος 2023 - χωρίς εμφάνιση των "
                         "Έξτρα αμοιβών"),
          QStringLiteral("Ημέρες"), QStringLiteral("Αναλυτικά"), QStringLiteral("Χορηγούμ."),
          QStringLiteral("1.234,50"), taxNo, QStringLiteral("Ληφθείσα"), QStringLiteral("(Αυγ)")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    GrabPdfPage(path, QStringLiteral("leave_book_517"));
}

} // namespace payslipstest
