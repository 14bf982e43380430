/*
 * Prints payslips to PDF from start to finish and reads the pages back as text. It checks that a
 * failed, stopped or empty run leaves no file and writes no printer setting, and it opens the
 * on-screen preview inside the main window. The first two tests share the PayslipTest fixture's
 * context, database and recording host. The printer key computed once at namespace scope lets them
 * check that printing to PDF leaves the user's printer choice as it was. The window test builds
 * its own synthetic school inside the MDI fixture and takes pictures only when grabs are wanted.
 */
#include "payslip_fixture.h"

#include "platform/report/report_preview.h"
#include "platform/report/setups.h"
#include "platform/settings/settings.h"
#include "shell/main_window.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

namespace payslipstest {

namespace {

// The text of a PDF's pages, as pdftotext reads them.
const QString kPrinterKey = report::PrinterNameKey(reports::PayslipProvider::CacheName());

} // namespace

TEST_F(PayslipTest, ThreePayslipsInOnePdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("payslips.pdf"));
    // A non-empty printer choice is stored before the run, so the check after it shows that
    // printing to PDF neither clears nor replaces it.
    settings::SetValue(settings::Scope::User, kPrinterKey, QStringLiteral("Γραφείο"));
    // The pages must come out in the order of this vector, which is the order the expected table
    // below assumes.
    const std::vector<std::int64_t> pays = {PayOf(3, 5), PayOf(0, 5), PayOf(0, 14)};
    EXPECT_EQ(reports::PrintPayslipsToPdf(context(), host, QStringLiteral(RAVELT_DATA_DIR), pays,
                                          {}, path),
              reports::RunOutcome::Done);
    EXPECT_TRUE(host.messages.isEmpty()) << Text(host.messages);
    EXPECT_EQ(settings::Text(settings::Scope::User, kPrinterKey), QStringLiteral("Γραφείο"));
    // The key is removed again so the setting does not reach other tests; the whole-or-nothing
    // test expects it to be absent.
    settings::Remove(settings::Scope::User, kPrinterKey);

    // Each entry is one page of text. Exactly three are required before the expected table is
    // indexed, so a short PDF fails here instead of reading past the list.
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 3) << Text(pages);
    struct Expected {
        const char *name;
        const char *period;
        const char *payable;
    };
    // Payable amounts use Greek number format, with a dot for thousands and a comma for decimals,
    // for example 1.042,47.
    const Expected expected[] = {{"Ιωάννου Ελένη", "Μάιος 2024", "966,15"},
                                 {"Παπαδοπούλου Ελένη", "Μάιος 2024", "1.042,47"},
                                 {"Παπαδοπούλου Ελένη", "Δώρο Χριστουγέννων 2024 (Δεκ)", "145,34"}};
    for (int n = 0; n < 3; ++n) {
        const QString &page = pages[n];
        // Every page must carry the same heading and the company name, so each pay gets its own
        // complete page and not a share of one.
        EXPECT_TRUE(page.contains(QStringLiteral("ΑΝΑΛΥΤΙΚΟ ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΣΗΜΕΙΩΜΑ ΑΠΟΔΟΧΩΝ")));
        for (const char *text : {expected[n].name, expected[n].period, expected[n].payable})
            EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n"
                                                                << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Εκπαιδευτήρια Συνθετικά")));
    }
}

TEST_F(PayslipTest, PdfWholeOrNothing)
{
    // In every case the run ends before a full PDF exists, and the test checks that nothing is
    // left behind: no target file, no stray files in the folder and no printer setting written.
    struct Case {
        const char *name;
        bool folderIsAFile;
        int stopAtPages;
        bool noPays;
        reports::RunOutcome outcome;
    };
    // FolderIsAFile makes the target directory a regular file, so the PDF cannot be created
    // (Failed). Stopped sets the host's stopAtPages to 0 (Stopped). NoPays passes an empty
    // selection (NoRows).
    const Case cases[] = {
        {"FolderIsAFile", true, -1, false, reports::RunOutcome::Failed},
        {"Stopped", false, 0, false, reports::RunOutcome::Stopped},
        {"NoPays", false, -1, true, reports::RunOutcome::NoRows},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QString target = folder.path();
        // The file is created empty and closed when the block ends, so the folder then holds
        // exactly that one file, as the count below expects.
        if (c.folderIsAFile) {
            target = folder.filePath(QStringLiteral("a file"));
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // For FolderIsAFile the PDF path lies under a file, for example <tmp>/a file/payslips.pdf.
        const QString path = QDir(target).filePath(QStringLiteral("payslips.pdf"));
        // A new host for each case keeps one case's messages out of the next.
        RecordingHost watching;
        watching.stopAtPages = c.stopAtPages;
        const std::vector<std::int64_t> pays =
            c.noPays ? std::vector<std::int64_t>{}
                     : std::vector<std::int64_t>{PayOf(0, 5), PayOf(1, 5)};
        EXPECT_EQ(reports::PrintPayslipsToPdf(context(), watching, QStringLiteral(RAVELT_DATA_DIR),
                                              pays, {}, path),
                  c.outcome);
        EXPECT_FALSE(QFile::exists(path));
        // Only the planted file may remain. Any partial PDF or temporary file left by the run
        // would raise the count.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(),
                  c.folderIsAFile ? 1 : 0);
        // A stop is silent, while a failure and an empty selection each report exactly one
        // message.
        EXPECT_EQ(watching.messages.size(), c.outcome == reports::RunOutcome::Stopped ? 0 : 1)
            << Text(watching.messages);
        EXPECT_FALSE(settings::Contains(settings::Scope::User, kPrinterKey));
    }
}

class PayslipWindowTest : public shelltest::MdiTest {};

// The payslip previewed ("Οθόνη") among the main window's windows.
TEST_F(PayslipWindowTest, PreviewGrab)
{
    // Builds a school with monthly pays stored for 5. It then fills the teacher, company,
    // work-type and pay-hour fields the payslip prints, so every part of the preview has content.
    synthetic::SyntheticCompany school(db(), {5, 2024, 2024});
    school.StoreMonthlyPays(5);
    context.CurrentCompanyId = int(school.company);
    context.WorkDate = QDate(2024, 5, 31);
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET FathersName = 'Γεώργιος', "
                                "Speciality = 'Φιλόλογος', MKlimUnifiedTwo = 'Κ-3'"));
    db().Execute(QStringLiteral("UPDATE Companies SET Job = 'Ιδιωτικό Σχολείο', "
                                "Address = 'Πανεπιστημίου 10, Αθήνα', Phone0 = '2101234567', "
                                "TaxOffice = 'Α΄ Αθηνών' WHERE Id = ?"),
                 {static_cast<long long>(school.company)});
    // The upsert makes sure the row with Id 1 exists whatever the database already holds, because
    // the pay-hours update below points PayTypeId1 at it.
    db().Execute(QStringLiteral("INSERT INTO WorkTypes (Id, WorkTypeCode) VALUES (1, 'K1') "
                                "ON CONFLICT (Id) DO UPDATE SET WorkTypeCode = 'K1'"));
    // Adds 2.5 hours, plus a second pay line of 1 hour at 15, to the fourth contract's pay dated
    // 2024-05-08. This gives the hours analysis at the end of the page something to show.
    db().Execute(QStringLiteral("UPDATE TeachersPayHours SET PayHours0 = PayHours0 + 2.5, "
                                "PayHours1 = 1, PayAmnt1 = 15, PayTypeId1 = 1, "
                                "PayWorkingHours1 = 0 WHERE TeacherRelationId = ? AND "
                                "PayDate = '2024-05-08'"),
                 {static_cast<long long>(school.contracts[3].id)});
    shell::frmMdi &mdi = Open();
    mdi.resize(1100, 900);
    // The pay of the fourth contract, the one whose hours were changed above.
    const std::int64_t pay =
        db().Scalar(QStringLiteral("SELECT PayId FROM TeachersPay WHERE PayTeacherRelationId = ?"),
                    {static_cast<long long>(school.contracts[3].id)})
            .toInt();
    reports::PayslipProvider provider(context, mdi.ReportHost(), QStringLiteral(RAVELT_DATA_DIR));
    // The run must finish Done and leave a preview as a child of the MDI window, which is found
    // next by type.
    ASSERT_EQ(provider.Main(reports::kPayslipCode, QStringLiteral("Ανάλυση Μισθοδοσίας"),
                            reports::PayslipSelectionOfPays({pay}), 0, 2,
                            reports::PayslipFilters({false, true, false, true})),
              reports::RunOutcome::Done);
    auto *preview = mdi.findChild<report::frmReportPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Pages().PageCount(), 1);
    // The preview is maximised so the grabs show it filling the main window. This is skipped when
    // the preview's parent is not an MDI subwindow.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(preview->parentWidget()))
        frame->showMaximized();
    // The checks above run every time; the pictures are taken only when grabs are wanted.
    if (!fixtures::GrabsWanted())
        return;
    EXPECT_TRUE(fixtures::GrabWindow(&mdi, QStringLiteral("payslip_preview")));
    // The end of the page: the receipt's signatures and the hours analysis.
    for (QScrollBar *bar : preview->findChildren<QScrollBar *>())
        if (bar->orientation() == Qt::Vertical)
            bar->setValue(bar->maximum());
    EXPECT_TRUE(fixtures::GrabWindow(&mdi, QStringLiteral("payslip_preview_end")));
}

} // namespace payslipstest
