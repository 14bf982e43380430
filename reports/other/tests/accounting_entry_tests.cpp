/*
 * Checks the accounting entry printed to PDF against hand-computed figures. Each case builds the
 * three statements Main reads from VALUES lists and runs the report for one month. It then checks
 * the outcome and the host's messages, the payable and totals line of the last page, and the
 * period header. It also counts how often certain labels appear and checks that the numbered rows
 * count up without a gap across pages.
 */
#include "payslip_fixture.h"

#include "reports/other/accounting_entry.h"
#include "reports/other/provider_frame.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace payslipstest {

namespace {

const QString kEntryTitle = QStringLiteral("Λογιστικό Άρθρο Μισθοδοσίας");

// A statement of fixed rows under the names the entry reads; no rows gives an empty statement.
reports::RowSelection RowsOf(const QStringList &names, const std::vector<db::Params> &rows)
{
    // Names each VALUES column: names {"A", "B"} with two rows give "SELECT column1 AS A, column2
    // AS B FROM (VALUES (?, ?), (?, ?))", with the four values flattened in row order.
    QStringList columns;
    for (int i = 0; i < names.size(); ++i)
        columns << QStringLiteral("column%1 AS %2").arg(i + 1).arg(names[i]);
    QStringList marks(names.size(), QStringLiteral("?"));
    const QString tuple = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    // With no rows, a single NULL tuple keeps the column names valid while WHERE 0 returns
    // nothing.
    if (rows.empty())
        return {QStringLiteral("SELECT %1 FROM (VALUES %2) WHERE 0")
                    .arg(columns.join(QStringLiteral(", ")),
                         QStringList(names.size(), QStringLiteral("NULL"))
                             .join(QStringLiteral(", "))
                             .prepend(QLatin1Char('('))
                             .append(QLatin1Char(')'))),
                {}};
    QStringList tuples;
    db::Params params;
    for (const db::Params &row : rows) {
        tuples << tuple;
        params.insert(params.end(), row.begin(), row.end());
    }
    return {QStringLiteral("SELECT %1 FROM (VALUES %2)")
                .arg(columns.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))),
            params};
}

struct Deduction {
    const char *description;
    db::Value employer;
    db::Value employee;
    db::Value extra;
};

// Employer 200 and employee 200 in all; the tax row has only an employee part.
const std::vector<Deduction> kDeductions = {{"ΙΚΑ Κύρια", 200.0, 150.0, 0.0},
                                            {"Φόρος Μισθωτών", 0.0, 50.0, 0.0}};

} // namespace

class AccountingEntryTest : public PayslipTest {};

TEST_F(AccountingEntryTest, TotalsAgree)
{
    struct Case {
        const char *name;
        // The 1000.00 is split evenly, so the totals do not depend on the row count.
        int earningsRows;                                // rows of 1000.00 / rows
        std::vector<std::pair<int, double>> adjustments; // year, amount
        db::Value extraPays;                             // filter slot 4
        const char *payable;
        const char *totals;
        const char *periodEnd;
        int minPages;
    };
    // Payable is the 1000 of earnings less the 200 of employee deductions plus the adjustments,
    // e.g. 800 - 150 = 650. Totals add the 200 employer part, e.g. 1200 - 150 = 1050. Filter 4
    // picks the header's tail: -1 with extras, 0 without, and an empty value nothing. 100 rows of
    // 10.00 run onto a second page.
    const Case cases[] = {
        {"LoanRepayment",
         1,
         {{2021, -150.0}},
         -1,
         "650,00",
         "1.050,00",
         "Μάρτιος 2021 - με εμφάνιση των Έξτρα αμοιβών",
         1},
        {"Subsidy",
         1,
         {{2021, 80.0}},
         0,
         "880,00",
         "1.280,00",
         "Μάρτιος 2021 - χωρίς εμφάνιση των Έξτρα αμοιβών",
         1},
        {"TwoYears",
         1,
         {{2020, -30.0}, {2021, 20.0}},
         QString(),
         "790,00",
         "1.190,00",
         "Μάρτιος 2021",
         1},
        {"NoAdjustments", 1, {}, QString(), "800,00", "1.200,00", "Μάρτιος 2021", 1},
        {"OverTwoPages", 100, {{2021, -150.0}}, QString(), "650,00", "1.050,00", "Μάρτιος 2021", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        std::vector<db::Params> earnings;
        for (int i = 0; i < c.earningsRows; ++i)
            earnings.push_back({QStringLiteral("Μάρτιος"), 1000.0 / c.earningsRows, 3, 2021, 3});
        std::vector<db::Params> deductions;
        // Values follow the statement's column order, so extra, employee and employer land on
        // SumOfClientPayOutExtraAmnt, SumOfClientPayOutAmnt and SumOfMasterPayOutAmnt.
        for (const Deduction &d : kDeductions)
            deductions.push_back({d.description, 3, 2021, d.extra, d.employee, d.employer});
        std::vector<db::Params> adjustments;
        for (const auto &[year, amount] : c.adjustments)
            adjustments.push_back({3, year, amount});
        reports::ReportFilters filters = reports::EmptyFilters();
        // Slots 0 to 3 give the same month and year as both start and end.
        filters[0] = 3;
        filters[1] = 2021;
        filters[2] = 3;
        filters[3] = 2021;
        filters[4] = c.extraPays;
        filters[9] = false;

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("entry.pdf"));
        outcome = PrintingToPdf(reports::cls_RptTeachersLogistic::CacheName(), path, [&] {
            reports::cls_RptTeachersLogistic entry(context(), host,
                                                   QStringLiteral(RAVELT_DATA_DIR));
            return entry.Main(
                reports::kAccountingEntryCode, kEntryTitle,
                RowsOf({"PayTerm", "SumOfPayInAmnt", "PayMonth", "PayYear", "PayTermId"}, earnings),
                3, filters,
                RowsOf({"Description", "PayMonth", "PayYear", "SumOfClientPayOutExtraAmnt",
                        "SumOfClientPayOutAmnt", "SumOfMasterPayOutAmnt"},
                       deductions),
                RowsOf({"PayMonth", "PayYear", "SumOfPay"}, adjustments), true);
        });
        EXPECT_EQ(outcome, reports::RunOutcome::Done);
        // An empty adjustments statement is told to the host once, title first, and the run still
        // ends Done.
        const QStringList told =
            c.adjustments.empty()
                ? QStringList{kEntryTitle + QStringLiteral(": ") + reports::NoRowsText()}
                : QStringList();
        EXPECT_EQ(host.messages, told);

        const QString text = PdfLayoutText(path);
        const QStringList pages = SimplifiedPdfPages(path);
        ASSERT_GE(int(pages.size()), c.minPages) << text.toStdString();
        const QString all = pages.join(QLatin1Char(' '));
        // Each label appears only once, because the closing line is printed on the last page
        // alone.
        EXPECT_EQ(all.count(QStringLiteral("Πληρωτέο")), 1);
        EXPECT_EQ(all.count(QStringLiteral("ΣΥΝΟΛΑ")), 1);
        EXPECT_TRUE(pages.last().contains(
            QStringLiteral("Πληρωτέο 0,00 %1 ΣΥΝΟΛΑ %2 %2")
                .arg(QString::fromUtf8(c.payable), QString::fromUtf8(c.totals))))
            << pages.last().toStdString();
        EXPECT_TRUE(pages.front().contains(QStringLiteral("Περίοδος Απο: Μάρτιος 2021 Έως ") +
                                           QString::fromUtf8(c.periodEnd) +
                                           QStringLiteral(" Μήνας")))
            << pages.front().toStdString();
        // The withheld tax has no employer's part.
        EXPECT_EQ(all.count(QStringLiteral("Εργοδότη")), 1);
        EXPECT_EQ(all.count(QStringLiteral("Σύνολο Κρατήσεων")), 2);
        // One label per adjustment row, and none when there are none.
        EXPECT_EQ(all.count(QStringLiteral("Προσθαφαιρέσεις")), int(c.adjustments.size()));

        // Rows numbered 1, 2, 3 ... across the pages.
        static const QRegularExpression rowStart(QStringLiteral("^\\s*(\\d+)\\s+20\\d\\d\\s"));
        // Rows are found as a number followed by a 20xx year at the start of a line, and each must
        // be one more than the last.
        int expected = 0;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = rowStart.match(line);
            if (match.hasMatch()) {
                EXPECT_EQ(match.captured(1).toInt(), ++expected) << line.toStdString();
            }
        }
        EXPECT_EQ(expected, c.earningsRows + 3 + int(c.adjustments.size()) + 1);
    }
}

} // namespace payslipstest
