/*
 * Drives the subsidy statement report through its Main entry against the payslip fixture's school
 * and checks what it lays out. RunStatement records the pages through a RecordingLayout, and the
 * tests pick out the period header (PH52), the detail lines (D1) and the totals line (T1) by key.
 * Subsidise marks a contract as supported so the selection query finds it, and SetPay rewrites one
 * stored pay row, so each case edits the data before it runs. Further tests cover a rerun through
 * the print dialog, a stopped run, an empty selection and the preview opened among the main
 * window's windows.
 */
#include "payslip_fixture.h"

#include "platform/report/report_preview.h"
#include "reports/other/provider_frame.h"
#include "shell/main_window.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include "reports/other/subsidy_statement.h"
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <functional>

namespace payslipstest {

namespace {

const QString kStatementTitle = QStringLiteral("Κατάσταση Επιχορήγησης");

// The contracts of the company, as the report window selects them for the statement.
reports::RowSelection SubsidisedContracts(std::int64_t companyId)
{
    // Only contracts with a support percentage above zero are picked, so a contract reaches the
    // statement only after Subsidise has run on it; the rows come in relation-id order.
    return {QStringLiteral(
                "SELECT TeachersMaster.*, TeachersRelations.*, Relations.RelationType "
                "FROM TeachersRelations "
                "JOIN TeachersMaster ON TeachersMaster.ID = TeachersRelations.MasterId "
                "JOIN Relations ON Relations.Id = TeachersRelations.RelationId "
                "WHERE TeachersRelations.CompanyId = ? AND TeachersRelations.MasterSupportPrc > 0 "
                "ORDER BY TeachersRelations.Id"),
            {static_cast<long long>(companyId)}};
}

// Slot 0 holds the frequency, slot 1 the period within it and slot 2 the year; as the cases show,
// frequency 1 with period 3 reads as the third month, and frequency 2 with period 2 reads as the
// second quarter.
reports::ReportFilters PeriodFilters(int frequency, int period, int year)
{
    reports::ReportFilters filters = reports::EmptyFilters();
    filters[0] = frequency;
    filters[1] = period;
    filters[2] = year;
    return filters;
}

// Columns of a D1 line after the key: 8 texts of the person, then the 12 figures.
enum Figure { Days1 = 8, Earnings1 = 11, Support1 = 14, Bonus = 17, Allowance = 18, Total = 19 };

double FigureOf(const Line &line, int index)
{
    return line.texts.value(index).toDouble();
}

} // namespace

class SubsidyStatementTest : public PayslipTest {
public:
    // Gives contract n a 25 % support with a category and a support span over the test year, which
    // is what makes SubsidisedContracts return it.
    void Subsidise(int n)
    {
        db().Execute(QStringLiteral("UPDATE TeachersRelations SET MasterSupportPrc = 25, "
                                    "SupportOAEDCategory = 1, SupportFromDate = '2024-01-01', "
                                    "SupportToDate = '2024-12-31' WHERE Id = ?"),
                     {static_cast<long long>(school().contracts[std::size_t(n)].id)});
    }
    // `set` is pasted in as the whole SET clause of the pay row PayOf gives for n and term, so it
    // must be valid SQL; only the row id is bound.
    void SetPay(int n, int term, const QString &set)
    {
        db().Execute(QStringLiteral("UPDATE TeachersPay SET %1 WHERE PayId = ?").arg(set),
                     {static_cast<long long>(PayOf(n, term))});
    }
    // Each run records into a fresh vector of pages and leaves Main's result in `outcome` for the
    // tests that check it.
    std::vector<Page> RunStatement(const reports::ReportFilters &filters)
    {
        std::vector<Page> pages;
        reports::cls_RptTeachers518 statement(context(), host, QStringLiteral(RAVELT_DATA_DIR));
        statement.SetPageLayout(std::make_unique<RecordingLayout>(pages));
        outcome = statement.Main(reports::kSubsidyStatementCode, kStatementTitle,
                                 SubsidisedContracts(school().company), 2, filters);
        return pages;
    }
};

// Each case edits the data, runs one period and lists, per printed line, which of the twelve
// figures must be non-zero; the offset +0, +1 or +2 is the month's place in its quarter, so May in
// a monthly run is +1 and March is +2.
TEST_F(SubsidyStatementTest, FiguresByMonthAndTerm)
{
    // expected: for each printed line, the figures that are not 0 (others must be 0)
    struct Case {
        const char *name;
        std::function<void(SubsidyStatementTest &)> setUp;
        reports::ReportFilters filters;
        // One entry per expected D1 line in print order; its size is also the number of lines that
        // must appear.
        std::vector<std::vector<int>> nonZero;
        const char *period;
    };
    const Case cases[] = {
        {"MarchInTheThirdMonth",
         [](SubsidyStatementTest &t) {
             t.Subsidise(0);
             t.SetPay(0, 5, QStringLiteral("PayMonth = 3, PayTermId = 3"));
         },
         PeriodFilters(1, 3, 2024),
         {{Days1 + 2, Earnings1 + 2, Support1 + 2, Total}},
         "Περίοδος: Μαρ 2024"},
        {"SecondQuarterByMonth",
         [](SubsidyStatementTest &t) {
             for (int n = 0; n < 3; ++n)
                 t.Subsidise(n);
             t.SetPay(0, 5, QStringLiteral("PayMonth = 4, PayTermId = 4"));
             t.SetPay(2, 5, QStringLiteral("PayMonth = 6, PayTermId = 6"));
         },
         PeriodFilters(2, 2, 2024),
         {{Days1, Earnings1, Support1, Total},
          {Days1 + 1, Earnings1 + 1, Support1 + 1, Total},
          {Days1 + 2, Earnings1 + 2, Support1 + 2, Total}},
         "Περίοδος: 2o τρίμηνο 2024"},
        {"ChristmasBonusInTheFourthQuarter",
         [](SubsidyStatementTest &t) { t.Subsidise(0); },
         PeriodFilters(2, 4, 2024),
         {{Earnings1 + 2, Bonus, Total}},
         "Περίοδος: 4o τρίμηνο 2024"},
        {"SickPayWithoutDays",
         [](SubsidyStatementTest &t) {
             t.Subsidise(0);
             // Term 22 gives earnings and support for the month but no days, as the expected
             // figures state.
             t.SetPay(0, 5, QStringLiteral("PayTermId = 22"));
         },
         PeriodFilters(1, 5, 2024),
         {{Earnings1 + 1, Support1 + 1, Total}},
         "Περίοδος: Μαι 2024"},
        {"LeaveAllowance",
         [](SubsidyStatementTest &t) {
             t.Subsidise(0);
             // Term 15 lands in the allowance column instead of the support one.
             t.SetPay(0, 5, QStringLiteral("PayTermId = 15"));
         },
         PeriodFilters(1, 5, 2024),
         {{Earnings1 + 1, Allowance, Total}},
         "Περίοδος: Μαι 2024"},
        {"OvertimeEarningsOnly",
         [](SubsidyStatementTest &t) {
             t.Subsidise(0);
             // Term 18 counts only toward earnings; with no total expected, it also stays out of
             // the line's total.
             t.SetPay(0, 5, QStringLiteral("PayTermId = 18"));
         },
         PeriodFilters(1, 5, 2024),
         {{Earnings1 + 1}},
         "Περίοδος: Μαι 2024"},
        {"ContractsWithoutPaysGetNoLine",
         [](SubsidyStatementTest &t) {
             // Of four subsidised contracts, the first gets term 17, the second a school id and
             // the third moves to April; only one line is expected, so three of the four print
             // nothing for May.
             for (int n = 0; n < 4; ++n)
                 t.Subsidise(n);
             t.SetPay(0, 5, QStringLiteral("PayTermId = 17"));
             t.SetPay(1, 5, QStringLiteral("PaySchools_ID = 1"));
             t.SetPay(2, 5, QStringLiteral("PayMonth = 4, PayTermId = 4"));
         },
         PeriodFilters(1, 5, 2024),
         {{Days1 + 1, Earnings1 + 1, Support1 + 1, Total}},
         "Περίοδος: Μαι 2024"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's edits are made inside a transaction scoped to this loop pass.
        db::Transaction change(db());
        host.messages.clear();
        c.setUp(*this);
        const std::vector<Page> pages = RunStatement(c.filters);
        // Any message the host received fails the case and is printed with it.
        EXPECT_TRUE(host.messages.isEmpty()) << Text(host.messages);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<Line> lines;
        const Line *totals = nullptr;
        QString period;
        // The T1 pointer points into pages[0], which lives until the checks below are done; PH52's
        // first text is the period caption.
        for (const Line &line : pages[0]) {
            if (line.key == QLatin1String("D1"))
                lines.push_back(line);
            if (line.key == QLatin1String("T1"))
                totals = &line;
            if (line.key == QLatin1String("PH52"))
                period = line.texts.value(0);
        }
        EXPECT_EQ(period, QString::fromUtf8(c.period));
        // An ASSERT, because the figure loop below indexes c.nonZero[i] for every printed line and
        // would run past it on a count mismatch.
        ASSERT_EQ(lines.size(), c.nonZero.size()) << Text(Joined(pages[0]));
        ASSERT_NE(totals, nullptr);
        // Indexed by column, so sums[19] is the total; the entries below Days1 stay unused.
        std::array<double, 20> sums{};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines are numbered from 1 in print order.
            EXPECT_EQ(lines[i].texts[0], QString::number(i + 1));
            for (int figure = Days1; figure <= Total; ++figure) {
                const bool expected = std::find(c.nonZero[i].begin(), c.nonZero[i].end(), figure) !=
                                      c.nonZero[i].end();
                EXPECT_EQ(FigureOf(lines[i], figure) != 0, expected)
                    << "line " << i + 1 << " figure " << figure << ": "
                    << lines[i].Joined().toStdString();
                // The sums are compared with the totals line after this loop, where figure f sits
                // at f - Days1 + 1 because the label comes first: Days1 (8) at 1, Total (19) at
                // 12, within half a cent.
                sums[std::size_t(figure)] += FigureOf(lines[i], figure);
            }
        }
        // The totals line: "ΣΥΝΟΛΑ", then the 12 figures.
        for (int figure = Days1; figure <= Total; ++figure)
            EXPECT_NEAR(FigureOf(*totals, figure - Days1 + 1), sums[std::size_t(figure)], 0.005)
                << "figure " << figure;
    }
}

// Another orientation in the print dialog makes the statement again: the numbers start at 1
// and the totals are those of one pass.
TEST_F(SubsidyStatementTest, RestartRepeatsTheTotals)
{
    // Three subsidised contracts with their pays left as stored, run over the second quarter by
    // month.
    for (int n = 0; n < 3; ++n)
        Subsidise(n);
    const std::vector<Page> pages = RunStatement(PeriodFilters(2, 2, 2024));
    ASSERT_EQ(pages.size(), 1u);
    QString total;
    // Column 12 of T1 is the last figure, the grand total, formatted through AmountText as the
    // printed amounts are so it can be searched for in the PDF.
    for (const Line &line : pages[0])
        if (line.key == QLatin1String("T1"))
            total = reports::AmountText(db::Value(line.texts.value(12).toDouble()));
    // Empty means no T1 line was found.
    ASSERT_FALSE(total.isEmpty());

    // Answers the print dialog without showing it: Exec casts the dialog to a QPrintDialog, points
    // its printer at the PDF file, turns it to portrait and accepts.
    class PortraitPrinter : public RecordingHost {
    public:
        int Exec(QDialog &dialog) override
        {
            QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
            printer->setOutputFileName(pdf);
            printer->setPageOrientation(QPageLayout::Portrait);
            return QDialog::Accepted;
        }
        QString pdf;
    } printHost;
    // The PDF goes into a temporary folder, which QTemporaryDir removes when the test ends.
    QTemporaryDir folder;
    printHost.pdf = folder.filePath(QStringLiteral("statement.pdf"));
    {
        // The statement sits in its own block, so it is destroyed before the PDF is read.
        reports::cls_RptTeachers518 statement(context(), printHost,
                                              QStringLiteral(RAVELT_DATA_DIR));
        EXPECT_EQ(statement.Main(reports::kSubsidyStatementCode, kStatementTitle,
                                 SubsidisedContracts(school().company), 3,
                                 PeriodFilters(2, 2, 2024)),
                  reports::RunOutcome::Done);
    }
    // The pages' texts are joined with spaces into one text to search.
    const QString text = SimplifiedPdfPages(printHost.pdf).join(QLatin1Char(' '));
    // The narrower portrait page cuts the long figures; the days and the last total stay whole.
    EXPECT_NE(total, QStringLiteral("0,00"));
    // The days total 0, 75 and 0, bonus and allowance read 0,00, and the last figure equals the
    // first run's total, so the rerun did not add to the sums.
    EXPECT_TRUE(text.contains(QStringLiteral("ΣΥΝΟΛΑ 0 75 0 ")) &&
                text.contains(QStringLiteral(" 0,00 0,00 ") + total + QLatin1Char(' ')))
        << total.toStdString() << "\n"
        << text.toStdString();
    // A line numbered 3 and no line numbered 4 show the numbering restarted; carrying on from the
    // first pass would have printed 4 and more.
    EXPECT_TRUE(text.contains(QStringLiteral(" 3 Νικολάου ")) &&
                !text.contains(QStringLiteral(" 4 Παπαδοπο")))
        << text.toStdString();
}

// A stop in the engine's progress box ends the run with nothing shown.
TEST_F(SubsidyStatementTest, StoppedRunShowsNothing)
{
    Subsidise(0);
    // Stops at the first page; set back to -1 once the run has returned.
    host.stopAtPages = 0;
    RunStatement(PeriodFilters(1, 5, 2024));
    host.stopAtPages = -1;
    EXPECT_TRUE(host.windows.empty());
}

TEST_F(SubsidyStatementTest, NoContractsToldOnce)
{
    // With no subsidised contract the selection is empty.
    const std::vector<Page> pages = RunStatement(PeriodFilters(1, 5, 2024));
    EXPECT_EQ(outcome, reports::RunOutcome::NoRows);
    // The title and the no-rows text, told exactly once.
    EXPECT_EQ(host.messages,
              QStringList{kStatementTitle + QStringLiteral(": ") + reports::NoRowsText()});
    EXPECT_TRUE(pages.empty());
}

class SubsidyStatementWindowTest : public shelltest::MdiTest {};

// The statement previewed among the main window's windows.
TEST_F(SubsidyStatementWindowTest, PreviewGrab)
{
    // A separate synthetic company with monthly pays stored for month 5, made the current company
    // so the statement reads it.
    synthetic::SyntheticCompany school(db(), {5, 2024, 2024});
    school.StoreMonthlyPays(5);
    context.CurrentCompanyId = int(school.company);
    // There is no WHERE, so every TeachersRelations row is subsidised here.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET MasterSupportPrc = 25, "
                                "SupportOAEDCategory = 1, SupportFromDate = '2024-01-01', "
                                "SupportToDate = '2024-12-31', TCoverPackCode = '101'"));
    shell::frmMdi &mdi = Open();
    // Built on the MDI window's report host, so the preview opens as one of its child windows.
    reports::cls_RptTeachers518 statement(context, mdi.ReportHost(),
                                          QStringLiteral(RAVELT_DATA_DIR));
    ASSERT_EQ(statement.Main(reports::kSubsidyStatementCode, kStatementTitle,
                             SubsidisedContracts(school.company), 2, PeriodFilters(2, 2, 2024)),
              reports::RunOutcome::Done);
    auto *preview = mdi.findChild<report::frmReportPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Pages().PageCount(), 1);
    // Maximised only when the preview sits in an MDI sub-window frame, so the grab shows it whole.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(preview->parentWidget()))
        frame->showMaximized();
    EXPECT_TRUE(fixtures::GrabIfWanted(&mdi, QStringLiteral("subsidy_statement_preview")));
}

} // namespace payslipstest
