/*
 * Runs the declaration report provider cls_RptTeachersAPD over pays from the fixture's school and
 * checks what it produces. Most tests change pays inside a transaction and then call Main through
 * RunDeclaration. A RecordingLayout collects each page's lines there, so the tests can count
 * pages, find lines by prefix and compare first-page totals. Other tests print to a PDF file by
 * setting the provider's printer name to "pdf:" plus a path, stop a run through the host, and
 * preview the report inside the main MDI window, with optional screen grabs. Filters builds the
 * filter list that every run passes to Main.
 */
#include "payslip_fixture.h"

#include "platform/report/report_preview.h"
#include "platform/report/setups.h"
#include "platform/settings/settings.h"
#include "reports/other/declaration_paper.h"
#include "reports/other/provider_frame.h"
#include "shell/main_window.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QMdiSubWindow>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

namespace payslipstest {

namespace {

// Passed to Main as the report title. When no rows are found, the host is expected to get exactly
// this title, then ": ", then NoRowsText().
const QString kTitle = QStringLiteral("Αναλυτική Περιοδική Δήλωση");

// Fills slots 0 to 5 of an empty filter list in parameter order, and pause and repeat default to
// an empty string. In the tests, (1, 5, 2024, 1) shows as "5 / 2024" to "5 / 2024" with type code
// 01. (2, 4, 2024, 4) shows as "10 / 2024" to "12 / 2024" with type code 04. A QDate given as
// pause is printed as "από 5/3/2016".
reports::ReportFilters Filters(int frequency, int period, int year, int type,
                               const db::Value &pause = QString(),
                               const db::Value &repeat = QString())
{
    reports::ReportFilters filters = reports::EmptyFilters();
    filters[0] = frequency;
    filters[1] = period;
    filters[2] = year;
    filters[3] = type;
    filters[4] = pause;
    filters[5] = repeat;
    return filters;
}

} // namespace

// Fixture over PayslipTest. RunDeclaration stores the result of Main in outcome, so tests read it
// after the call.
class DeclarationPaperTest : public PayslipTest {
protected:
    // Every stored pay of the school, in the declaration's order.
    std::vector<std::int64_t> AllPays()
    {
        // Starts from the pays of contracts 0 to 4 for terms 5 and 14, which gives ten ids.
        std::vector<std::int64_t> ids;
        for (int term : {5, 14})
            for (int n = 0; n < 5; ++n)
                ids.push_back(PayOf(n, term));
        // Runs the same selection the declaration uses, so the ids come back in that query's order
        // instead of the order they were built in.
        db::Recordset rows = db().Query(reports::DeclarationSelectionOfPays(ids).sql,
                                        reports::DeclarationSelectionOfPays(ids).params);
        // The vector is reused for the query's PayIds, so callers get only the pays the selection
        // returned, in its order.
        ids.clear();
        for (; !rows.Eof(); rows.MoveNext())
            ids.push_back(rows.Field(QStringLiteral("PayId")).toInt());
        return ids;
    }
    // Zeroes all three payout amounts of the pay. The rows tests show that IsDeclaredPay then
    // returns false for such a pay.
    void MakeUndeclared(std::int64_t payId)
    {
        db().Execute(QStringLiteral("UPDATE TeachersPayOut SET MasterPayOutAmnt = 0, "
                                    "ClientPayOutAmnt = 0, ClientPayOutExtraAmnt = 0 "
                                    "WHERE TeachersPay_PayID = ?"),
                     {static_cast<long long>(payId)});
    }
    // Swaps the page layout for a RecordingLayout that appends each page to the returned vector,
    // so page contents can be checked without printing.
    std::vector<Page> RunDeclaration(const std::vector<std::int64_t> &ids,
                                     const reports::ReportFilters &filters)
    {
        std::vector<Page> pages;
        reports::cls_RptTeachersAPD provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
        provider.SetPageLayout(std::make_unique<RecordingLayout>(pages));
        outcome = provider.Main(reports::kDeclarationPaperCode, kTitle,
                                reports::DeclarationSelectionOfPays(ids), 0, 2, filters);
        return pages;
    }
    static QString Find(const Page &page, const QString &prefix)
    {
        for (const Line &line : page)
            if (line.Joined().startsWith(prefix))
                return line.Joined();
        return QStringLiteral("<none>");
    }
};

TEST_F(DeclarationPaperTest, PagesOfDeclaredPays)
{
    struct Case {
        const char *name;
        int declared;   // the first rows kept declared
        int undeclared; // rows after them made undeclared
        // A value of 0 also means the run must end with RunOutcome::NoRows and produce no pages.
        int pages;      // 0: the no-rows message alone
    };
    // Two and six declared pays both give 2 pages, and seven give 3. The four zeroed pays after
    // the first six add no page.
    const Case cases[] = {
        {"TwoPays", 2, 0, 2},
        {"SevenPays", 7, 0, 3},
        {"SixThenUndeclared", 6, 4, 2},
        {"NoneDeclared", 0, 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes its changes inside its own db::Transaction, opened before any update.
        db::Transaction change(db());
        host.messages.clear();
        const std::vector<std::int64_t> all = AllPays();
        // Takes the first declared + undeclared ids in declaration order. The sum must not exceed
        // the pays AllPays returns; the largest case needs 10.
        std::vector<std::int64_t> ids(all.begin(), all.begin() + c.declared + c.undeclared);
        // Only the ids after the first `declared` ones are zeroed, so the declared pays stay at
        // the front of the list.
        for (int n = c.declared; n < c.declared + c.undeclared; ++n)
            MakeUndeclared(ids[std::size_t(n)]);
        const std::vector<Page> pages = RunDeclaration(ids, Filters(1, 5, 2024, 1));
        if (c.pages == 0) {
            EXPECT_EQ(outcome, reports::RunOutcome::NoRows);
            EXPECT_EQ(host.messages,
                      QStringList{kTitle + QStringLiteral(": ") + reports::NoRowsText()});
            EXPECT_TRUE(pages.empty());
            continue;
        }
        EXPECT_TRUE(host.messages.isEmpty()) << Text(host.messages);
        ASSERT_EQ(int(pages.size()), c.pages);
        // The last page must carry a line starting "D12|47|", while the first page must have no
        // D12 line at all.
        EXPECT_NE(Find(pages.back(), QStringLiteral("D12|47|")), QStringLiteral("<none>"));
        EXPECT_EQ(Find(pages.front(), QStringLiteral("D12|")), QStringLiteral("<none>"));
    }
}

TEST_F(DeclarationPaperTest, FirstPageTotals)
{
    struct Case {
        const char *name;
        reports::ReportFilters filters;
        std::vector<std::pair<int, int>> pays; // contract, term
        std::vector<const char *> paySets;     // one SET clause per pay, or ""
        std::vector<const char *> lines;       // expected lines
    };
    // In the first case, 12.5 and 12.4 insurance days are expected to show as 25, and 500 + 300 as
    // "800,00". In the bonus case, the term-14 pays fall in December alone, with 0 days in each
    // month.
    const std::vector<Case> cases = {
        {"FixedAmountsAndRoundedDays",
         Filters(1, 5, 2024, 1),
         {{0, 5}, {1, 5}},
         {"PayConstAmnt = 500, PayIkaDays = 12.5", "PayConstAmnt = 300, PayIkaDays = 12.4"},
         {"D1|ΤΥΠΟΣ ΔΗΛΩΣΗΣ|Κωδικος|01|Περιγραφή|ΚΑΝΟΝΙΚΗ",
          "D7||ΑΠΟ ΜΗΝΑ/ΕΤΟΣ|5 / 2024|ΕΩΣ ΜΗΝΑ/ΕΤΟΣ|5 / 2024",
          "D8|ΣΥΝΟΛΑ ΑΝΑ ΜΗΝΑ|5 / 2024|||ΣΥΝΟΛΑ", "D8|ΗΜΕΡΩΝ ΑΣΦΑΛΙΣΗΣ|25|||25",
          "D8|ΑΠΟΔΟΧΩΝ|800,00|||800,00"}},
        {"ChristmasBonusInTheFourthQuarter",
         Filters(2, 4, 2024, 4),
         {{0, 14}, {1, 14}},
         {"PayConstAmnt = 500", "PayConstAmnt = 300"},
         {"D1|ΤΥΠΟΣ ΔΗΛΩΣΗΣ|Κωδικος|04|Περιγραφή|ΣΥΜΠΛΗΡΩΜΑΤΙΚΗ",
          "D7||ΑΠΟ ΜΗΝΑ/ΕΤΟΣ|10 / 2024|ΕΩΣ ΜΗΝΑ/ΕΤΟΣ|12 / 2024",
          "D8|ΣΥΝΟΛΑ ΑΝΑ ΜΗΝΑ|10 / 2024|11 / 2024|12 / 2024|ΣΥΝΟΛΑ", "D8|ΗΜΕΡΩΝ ΑΣΦΑΛΙΣΗΣ|0|0|0|0",
          "D8|ΑΠΟΔΟΧΩΝ|0,00|0,00|800,00|800,00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction change(db());
        std::vector<std::int64_t> ids;
        for (std::size_t i = 0; i < c.pays.size(); ++i) {
            ids.push_back(PayOf(c.pays[i].first, c.pays[i].second));
            // An empty SET clause leaves that pay as stored. paySets needs one entry for each
            // entry of pays.
            if (*c.paySets[i])
                db().Execute(QStringLiteral("UPDATE TeachersPay SET %1 WHERE PayId = ?")
                                 .arg(QString::fromUtf8(c.paySets[i])),
                             {static_cast<long long>(ids.back())});
        }
        const std::vector<Page> pages = RunDeclaration(ids, c.filters);
        ASSERT_FALSE(pages.empty()) << Text(host.messages);
        // Only whether each expected line is present is checked, not the order of the lines on the
        // page.
        const QStringList first = Joined(pages.front());
        for (const char *line : c.lines)
            EXPECT_TRUE(first.contains(QString::fromUtf8(line))) << line << "\n" << Text(first);
    }
}

TEST_F(DeclarationPaperTest, PrintedToPdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("apd.pdf"));
    const QString key = report::PrinterNameKey(reports::cls_RptTeachersAPD::CacheName());
    // Stores "pdf:" plus the temporary path under the provider's printer-name key, which is what
    // sends this run to a PDF file.
    settings::SetValue(settings::Scope::User, key, QStringLiteral("pdf:") + path);
    const std::int64_t first = PayOf(0, 5);
    // 1234.5 is expected to print as "1.234,50", with a dot for thousands and a comma for
    // decimals.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayConstAmnt = 1234.5 WHERE PayId = ?"),
                 {static_cast<long long>(first)});
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET MasterSupportPrc = 25 WHERE Id = ?"),
                 {static_cast<long long>(school().contracts[0].id)});
    {
        reports::cls_RptTeachersAPD provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
        outcome = provider.Main(reports::kDeclarationPaperCode, kTitle,
                                reports::DeclarationSelectionOfPays({first, PayOf(1, 5)}), 0, 3,
                                Filters(1, 5, 2024, 2, QDate(2016, 3, 5)), true);
    }
    // Removed before the first ASSERT, so a failing check cannot return early and leave the PDF
    // printer setting in place.
    settings::Remove(settings::Scope::User, key);
    EXPECT_EQ(outcome, reports::RunOutcome::Done);
    EXPECT_TRUE(host.messages.isEmpty()) << Text(host.messages);
    // Expects two pages, each stamped "Σελίδα N από 2", with the pause date's text on the second
    // page.
    const QStringList pages = PdfPages(path, true);
    ASSERT_EQ(pages.size(), 2) << Text(pages);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Σελίδα 1 από 2"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Σελίδα 2 από 2"))) << pages[1].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ΑΝΑΛΥΤΙΚΗ ΠΕΡΙΟΔΙΚΗ ΔΗΛΩΣΗ")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1.234,50"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ΕΠΙΔΟΤ.ΕΡΓΟΔ.(%) 0 25 ")))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("ότι από 5/3/2016, δεν απασχολείται")))
        << pages[1].toStdString();
}

} // namespace payslipstest

namespace payslipstest {

// A stop in the engine's progress box ends the run with nothing shown.
TEST_F(DeclarationPaperTest, StoppedRunShowsNothing)
{
    // The same ten pays AllPays starts from, passed in build order without reordering.
    std::vector<std::int64_t> ids;
    for (int term : {5, 14})
        for (int n = 0; n < 5; ++n)
            ids.push_back(PayOf(n, term));
    // Sets stopAtPages on the host to cause the stop. Main's outcome is not checked, only that
    // host.windows stays empty.
    host.stopAtPages = 1;
    reports::cls_RptTeachersAPD provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
    provider.Main(reports::kDeclarationPaperCode, QStringLiteral("Α.Π.Δ."),
                  reports::DeclarationSelectionOfPays(ids), 0, 2, reports::EmptyFilters());
    EXPECT_TRUE(host.windows.empty());
}

// Built on MdiTest rather than PayslipTest, so the test creates its own SyntheticCompany and fills
// the context itself.
class DeclarationWindowTest : public shelltest::MdiTest {};

// The declaration previewed ("Οθόνη") among the main window's windows.
TEST_F(DeclarationWindowTest, PreviewGrab)
{
    synthetic::SyntheticCompany school(db(), {5, 2024, 2024});
    school.StoreMonthlyPays(5);
    context.CurrentCompanyId = int(school.company);
    context.WorkDate = QDate(2024, 5, 31);
    db().Execute(QStringLiteral("UPDATE Companies SET IKANo = '0123456', "
                                "CompanyIKACode = '060', CompanyIKADescription = 'ΑΘΗΝΩΝ', "
                                "CompanyIKAAddress = 'Πανεπιστημίου', CompanyIKAAddrNumber = '10', "
                                "CompanyIKAZipCode = '10671', CompanyIKAArea = 'Αθήνα' "
                                "WHERE Id = ?"),
                 {static_cast<long long>(school.company)});
    // Has no WHERE clause, so every contract row gets these branch, activity, speciality and
    // package values.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET TBranch = '0000', TKAD = '8532', "
                                "TSpecialityCode = '233000', TCoverPackCode = '0101'"));
    shell::frmMdi &mdi = Open();
    mdi.resize(1100, 900);
    std::vector<std::int64_t> ids;
    // Takes the PayId that Scalar returns for each contract's pays.
    for (const synthetic::Contract &contract : school.contracts)
        ids.push_back(db().Scalar(QStringLiteral("SELECT PayId FROM TeachersPay WHERE "
                                                 "PayTeacherRelationId = ?"),
                                  {static_cast<long long>(contract.id)})
                          .toInt());
    // Holds the same values Filters(1, 5, 2024, 1) would set.
    reports::ReportFilters filters = reports::EmptyFilters();
    filters[0] = 1;
    filters[1] = 5;
    filters[2] = 2024;
    filters[3] = 1;
    // Uses the main window's report host, so the preview opens as an MDI child that findChild can
    // then locate.
    reports::cls_RptTeachersAPD provider(context, mdi.ReportHost(),
                                         QStringLiteral(RAVELT_DATA_DIR));
    ASSERT_EQ(provider.Main(reports::kDeclarationPaperCode,
                            QStringLiteral("Αναλυτική Περιοδική Δήλωση"),
                            reports::DeclarationSelectionOfPays(ids), 0, 2, filters),
              reports::RunOutcome::Done);
    auto *preview = mdi.findChild<report::frmReportPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Pages().PageCount(), 2);
    // Maximizes the preview only when its parent widget is a QMdiSubWindow.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(preview->parentWidget()))
        frame->showMaximized();
    // Without grabs, the test ends after the page-count check.
    if (!fixtures::GrabsWanted())
        return;
    EXPECT_TRUE(fixtures::GrabWindow(&mdi, QStringLiteral("declaration_preview")));
    // Moves every vertical scroll bar to half its maximum for a second grab of the preview's
    // middle.
    for (QScrollBar *bar : preview->findChildren<QScrollBar *>())
        if (bar->orientation() == Qt::Vertical)
            bar->setValue(bar->maximum() / 2);
    EXPECT_TRUE(fixtures::GrabWindow(&mdi, QStringLiteral("declaration_preview_middle")));
}

} // namespace payslipstest
