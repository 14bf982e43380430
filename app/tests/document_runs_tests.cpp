// The report window and the declaration tool's print dialog of the real main window, composed
// as the program composes them, running the document, declaration and e-mail providers.

#include "app/report_runs.h"
#include "files/insurance/apd_options.h"
#include "files/insurance/apd_selection.h"
#include "files/insurance/frm_teachers_tools.h"
#include "mail/email_panel.h"
#include "mail/smtp_settings.h"
#include "pay/engine/tests/synthetic_company.h"
#include "platform/files/files.h"
#include "platform/report/report_preview.h"
#include "platform/settings/settings.h"
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/tests/report_choice.h"
#include "shell/window_registry.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/smtp/fake_smtp_server.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <set>

namespace {

using shelltest::Find;

// A school of five contracts (three salaried, one hourly, one daily) with its pays of May 2024,
// in the real main window with the program's report runs.
class DocumentRunsTest : public shelltest::MdiTest {
protected:
    // Builds the data before any window opens: the school becomes the current company and 31 May
    // 2024 the work date, and only then are the program's windows opened and the main window
    // shown.
    void SetUp() override
    {
        MdiTest::SetUp();
        school =
            std::make_unique<synthetic::SyntheticCompany>(db(), synthetic::Shape{5, 2024, 2024});
        // Stores the pays of month 5, the month every filter below picks and the month in which
        // the work date falls.
        school->StoreMonthlyPays(5);
        context.CurrentCompanyId = std::int32_t(school->company);
        context.WorkDate = QDate(2024, 5, 31);
        school->LinkEmployees();
        // '0123456' is the number the declaration (720) and the covering form look for on their
        // first page.
        db().Execute(QStringLiteral("UPDATE Companies SET IKANo = '0123456' WHERE Id = ?"),
                     {static_cast<long long>(school->company)});
        // Adds one non-expired RelationsPayIKAAmnts row for each relation that has none; the NOT
        // IN keeps a relation that already has one from getting a second.
        db().Execute(QStringLiteral("INSERT INTO RelationsPayIKAAmnts (Relations_ID, Expired) "
                                    "SELECT Id, 0 FROM Relations WHERE Id NOT IN (SELECT "
                                    "Relations_ID FROM RelationsPayIKAAmnts WHERE Expired = 0)"));
        // The program windows with the report runs registered, so "Οθόνη" and "email" reach the
        // document, declaration and e-mail providers.
        Open(shell::ProgramWindows({app::RegisterReportRuns}));
        mdi->show();
    }

    // A grab of the preview's frame in the main window, made large enough to read a page.
    static bool GrabPreview(report::frmReportPreview &preview, const char *name)
    {
        // Walks up from the preview to the first QMdiSubWindow around it; with none, it stops at
        // the top-level widget, and that widget is resized and grabbed instead.
        QWidget *frame = &preview;
        while (frame->parentWidget() && !qobject_cast<QMdiSubWindow *>(frame))
            frame = frame->parentWidget();
        // 1000 by 1100 pixels, enough to read a page in the grab.
        frame->resize(1000, 1100);
        QApplication::processEvents();
        return fixtures::GrabWindow(frame, QString::fromLatin1(name));
    }

    // The report window with the main filter panel of `code` open.
    QWidget *OpenReport(int code)
    {
        mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        QWidget *window = mdi->ChildWindow(QStringLiteral("frmTeachersReports0"));
        // Picks the report by its code in the catalogue. Closing the main filters and continuing
        // then brings up the report's own filters, which the callers set before "Οθόνη".
        reportwintest::PickReport(db(), window, code);
        reportwintest::Click(window, QStringLiteral("cmdCloseMainFilters"));
        reportwintest::Click(window, QStringLiteral("cmdContinue"));
        return window;
    }

    // Selects the entry whose data equals `data`; with no such entry findData gives -1, and index
    // -1 leaves the box with no selection.
    static void Choose(QWidget *window, const char *combo, const QVariant &data)
    {
        auto *box = Find<QComboBox>(window, QString::fromLatin1(combo));
        box->setCurrentIndex(box->findData(data));
    }
    // QSpinBox clamps a value outside its range to the nearest end.
    static void SetNumber(QWidget *window, const char *spin, int value)
    {
        Find<QSpinBox>(window, QString::fromLatin1(spin))->setValue(value);
    }
    // The pays of May 2024.
    static void ChooseMay(QWidget *window)
    {
        // Only the "from" year and term are set; the "to" boxes keep what the window gave them, so
        // the leave book sets both ends itself.
        SetNumber(window, "mhYearFrom", 2024);
        Choose(window, "cmbPayTermFrom", 5);
    }

    // The open preview found by its name among the main window's children, or null when there is
    // none; the tests take null as "no preview".
    report::frmReportPreview *Preview() const
    {
        return qobject_cast<report::frmReportPreview *>(
            mdi->ChildWindow(QStringLiteral("frmReportPreview")));
    }
    // Joins the texts of one page's items in their order, one per line, so a text that spans two
    // items never matches as one string.
    static QString PageText(const report::frmReportPreview &preview, int page)
    {
        QStringList texts;
        for (const report::PageItem &item : preview.Pages().pages.at(std::size_t(page)).items)
            texts << item.text;
        return texts.join(u'\n');
    }
    // The surname of the employee behind contract `contract`, read through the master id the
    // contract holds.
    QString Surname(int contract)
    {
        return db()
            .Scalar(QStringLiteral("SELECT SurName FROM TeachersMaster WHERE Id = ?"),
                    {static_cast<long long>(school->contracts[std::size_t(contract)].master)})
            .toString();
    }

    std::unique_ptr<synthetic::SyntheticCompany> school;
};

// Each document previewed with "Οθόνη": its pages, the texts on the first one, and a grab of the
// main window with the preview.
TEST_F(DocumentRunsTest, DocumentsPreviewedFromTheReportWindowGrab)
{
    // A null `filters` keeps the report's own filters, and a null `grab` means no grab for that
    // report.
    struct Case {
        int code;
        std::function<void(QWidget *)> filters;
        int pages;
        QStringList texts; // on the first page
        const char *grab;
    };
    // 710 and 711 need the May pays chosen; 720 has its own year and month boxes; the employee
    // documents 700 to 708 keep the window's filters.
    const Case cases[] = {
        {710,
         ChooseMay,
         5,
         {QStringLiteral("ΑΝΑΛΥΤΙΚΟ ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΣΗΜΕΙΩΜΑ ΑΠΟΔΟΧΩΝ")},
         "report_window_710_payslip"},
        {711, ChooseMay, 2, {QStringLiteral("Απόδειξη Πληρωμής")}, "report_window_711_receipts"},
        {700,
         nullptr,
         5,
         {QStringLiteral("ΑΝΑΓΓΕΛΙΑ ΟΡΩΝ ΑΤΟΜΙΚΗΣ ΣΥΜΒΑΣΗΣ ΕΡΓΑΣΙΑΣ")},
         "report_window_700_terms"},
        {701, nullptr, 5, {}, nullptr},
        {702, nullptr, 5, {}, "report_window_702_hiring"},
        {703, nullptr, 5, {}, "report_window_703_certificate"},
        {705, nullptr, 5, {}, nullptr},
        {707, nullptr, 5, {}, nullptr},
        {708, nullptr, 5, {}, "report_window_708_dismissal"},
        {720,
         [](QWidget *window) {
             SetNumber(window, "mhAPD_Year", 2024);
             Choose(window, "cmbAPD_Month", 5);
         },
         2,
         {QStringLiteral("0123456")},
         "report_window_720_declaration"},
    };
    // Stays true only while every grab succeeds; it counts only when grabs are wanted.
    bool grabbed = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        QWidget *window = OpenReport(c.code);
        ASSERT_TRUE(window);
        if (c.filters)
            c.filters(window);
        // Cleared before each "Οθόνη", so the transcript and messages below hold only this
        // report's answers.
        answers.Clear();
        reportwintest::Click(window, QStringLiteral("cmdShow"));
        report::frmReportPreview *preview = Preview();
        ASSERT_TRUE(preview) << answers.Transcript().toStdString();
        // Any box at all fails the case, notice or error alike.
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        EXPECT_EQ(preview->Pages().PageCount(), c.pages);
        const QString first = PageText(*preview, 0);
        for (const QString &text : c.texts) {
            EXPECT_TRUE(first.contains(text)) << first.toStdString();
        }
        QString all;
        for (int page = 0; page < preview->Pages().PageCount(); ++page)
            all += PageText(*preview, page);
        // The dismissal notice writes the names in capitals.
        for (std::size_t n = 0; c.code != 708 && n < school->contracts.size(); ++n) {
            EXPECT_TRUE(all.contains(Surname(int(n)))) << Surname(int(n)).toStdString();
        }
        if (c.grab)
            grabbed = GrabPreview(*preview, c.grab) && grabbed;
        // The frame is closed and deleted, so that Preview() in the next case finds that case's
        // preview and not this one.
        preview->parentWidget()->close();
        delete preview->parentWidget();
    }
    EXPECT_TRUE(grabbed || !fixtures::GrabsWanted());
}

// Two May pays turned into leave pays, with their leave days: the landscape annual-leave list.
TEST_F(DocumentRunsTest, LeaveBookPreviewedFromTheReportWindowGrab)
{
    // The first two pays by PayId, made leave pays below.
    db::Recordset pays =
        db().Query(QStringLiteral("SELECT PayId FROM TeachersPay ORDER BY PayId LIMIT 2"));
    std::vector<long long> leavePays;
    for (; !pays.Eof(); pays.MoveNext())
        leavePays.push_back(pays.Field(0).toInt());
    // Each becomes a leave pay (term 34, 2.5 days) with two absent days stored out of order, 7 May
    // then 3 May; the list shows them sorted as "03/05, 07/05", once for each of the two pays.
    for (long long pay : leavePays) {
        db().Execute(QStringLiteral("UPDATE TeachersPay SET PayTermId = 34, PayIkaDays = 2.5 "
                                    "WHERE PayId = ?"),
                     {pay});
        for (const QDate &day : {QDate(2024, 5, 7), QDate(2024, 5, 3)})
            db().Execute(QStringLiteral("INSERT INTO TeachersPayDates (PayId, AbsentDate) "
                                        "VALUES (?, ?)"),
                         {pay, day});
    }
    QWidget *window = OpenReport(517);
    ASSERT_TRUE(window);
    // Both ends of the range set to May 2024, so the leave book covers that month alone.
    for (const char *year : {"mhYearFrom", "mhYearTo"})
        SetNumber(window, year, 2024);
    Choose(window, "cmbPayTermFrom", 5);
    Choose(window, "cmbPayTermTo", 5);
    answers.Clear();
    reportwintest::Click(window, QStringLiteral("cmdShow"));
    report::frmReportPreview *preview = Preview();
    ASSERT_TRUE(preview) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    ASSERT_EQ(preview->Pages().PageCount(), 1);
    const QString page = PageText(*preview, 0);
    for (const char *text : {"Βιβλίο Αδειών", "03/05, 07/05"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << page.toStdString();
    // Exactly 2: one line for each of the two leave pays.
    EXPECT_EQ(page.count(QStringLiteral("03/05, 07/05")), 2) << page.toStdString();
    EXPECT_TRUE(preview->Pages().landscape);
    // The grab runs only when grabs are wanted; otherwise the short circuit skips it.
    EXPECT_TRUE(!fixtures::GrabsWanted() || GrabPreview(*preview, "report_window_517_leave_book"));
}

// The declaration tool leaves its statement and hand-over slots; its print dialog "Οθόνη"
// previews the covering form: the summary page, one detail page per two lines, the closing one.
TEST_F(DocumentRunsTest, CoveringFormPreviewedFromTheDeclarationPrintDialogGrab)
{
    // The options go into the context's tool parameters and the browse SQL for the school, as the
    // declaration tool leaves them before its print dialog opens.
    insurance::ApdOptions options;
    options.periodValue = 5;
    options.periodPosition = 4;
    options.year = 2024;
    insurance::FillApdToolParams(options, context.ToolParams);
    context.ApdToolSql = insurance::FixBrowseSql(db(), options, {school->company, {}}, true, false);
    // Made through the window registry, as the program makes it, and owned here, so it is deleted
    // when the test ends.
    std::unique_ptr<QWidget> dialog(
        mdi->Windows().Create(QStringLiteral("frmRptIKA"), {context, messages, *mdi, nullptr, 0}));
    ASSERT_TRUE(dialog);
    answers.Clear();
    reportwintest::Click(dialog.get(), QStringLiteral("cmdShow"));
    report::frmReportPreview *preview = Preview();
    ASSERT_TRUE(preview) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    // At least the summary page, one detail page and the closing page.
    ASSERT_GE(preview->Pages().PageCount(), 3);
    EXPECT_TRUE(PageText(*preview, 0).contains(QStringLiteral("0123456")))
        << PageText(*preview, 0).toStdString();
    // Page 1 is the first detail page, numbered "Σελίδα: 1 από" and followed by the total.
    EXPECT_TRUE(PageText(*preview, 1).contains(QStringLiteral("Σελίδα: 1 από")))
        << PageText(*preview, 1).toStdString();
    // Without grabs wanted, the test ends after the checks on the page texts.
    if (!fixtures::GrabsWanted())
        return;
    EXPECT_TRUE(GrabPreview(*preview, "frmRptIKA_721_summary"));
    // Turns the preview to its first detail page between the two grabs.
    preview->ShowPage(1);
    EXPECT_TRUE(GrabPreview(*preview, "frmRptIKA_721_first_detail"));
}

// The declaration file stops on the company's missing insurance data and says to print the
// covering form to see them; that print's preview comes in front of the tool and its print
// dialog (both modal, as the program shows them), active, with "Αποθήκευση PDF..." at hand.
TEST_F(DocumentRunsTest, TheCoveringFormTheToolAsksForOpensInFrontOfTheToolGrab)
{
    // The declaration file goes into a temporary folder, removed with `exports` at the end of the
    // test.
    QTemporaryDir exports;
    ASSERT_TRUE(exports.isValid());
    files::SetExportFolder(exports.path());
    // Without the company's insurance code the declaration file stops on missing data, which gives
    // the message checked below.
    db().Execute(QStringLiteral("UPDATE Companies SET CompanyIKACode = NULL WHERE Id = ?"),
                 {static_cast<long long>(school->company)});
    insurance::frmTeachersTools tool(context, messages, mdi.get());
    // Modal, as the program shows it, so the preview must come in front of a modal window.
    tool.setWindowModality(Qt::ApplicationModal);
    tool.show();
    answers.Clear();
    reportwintest::Click(&tool, QStringLiteral("cmdCreateDisk"));
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_TRUE(answers.messages().back().text.contains(
        QStringLiteral("Εκτυπώστε το 'Συνοδευτικό Εντυπο ΑΠΔ'")))
        << answers.Transcript().toStdString();

    bool previewed = false;
    bool askedForAFile = false;
    QWidget *preview = nullptr;
    // Drive answers the next dialog run with this function, which gets the dialog and returns its
    // result; the dialog here is the print dialog that the tool's "Οθόνη" opens below.
    answers.Drive([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frmRptIKA"));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        reportwintest::Click(&dialog, QStringLiteral("cmdShow"));
        QApplication::processEvents();
        // Looks among all widgets, not only the main window's children, for a visible preview.
        for (QWidget *widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String("frmReportPreview") && widget->isVisible())
                preview = widget;
        // With no preview the dialog is rejected and `previewed` stays false, which fails the
        // check after the tool's click.
        if (!preview)
            return int(QDialog::Rejected);
        previewed = true;
        EXPECT_EQ(QApplication::activeModalWidget(), preview) << "behind a modal window";
        EXPECT_EQ(QApplication::activeWindow(), preview);
        EXPECT_TRUE(Find<QAbstractButton>(preview, QStringLiteral("cmdPdf"))->isEnabled());
        EXPECT_TRUE(fixtures::GrabIfWanted(preview, QStringLiteral("frmRptIKA_preview_in_front")));
        // Answers the save dialog that cmdPdf opens; rejecting it writes no file.
        answers.Drive([&](QDialog &save) {
            // The save dialog belongs to the preview, which the desktop then keeps in front of
            // the tool while the dialog is open.
            askedForAFile = save.objectName() == QLatin1String("dlgSavePdf");
            EXPECT_EQ(save.parentWidget(), preview);
            EXPECT_EQ(QApplication::activeModalWidget(), preview);
            return int(QDialog::Rejected);
        });
        reportwintest::Click(preview, QStringLiteral("cmdPdf"));
        // The preview is closed before the print dialog is rejected, so the tool returns with
        // nothing left open in front of it.
        preview->close();
        return int(QDialog::Rejected);
    });
    // Opens the print dialog that the outer Drive answers; the checks below run after it has
    // returned.
    reportwintest::Click(&tool, QStringLiteral("cmdShow"));
    EXPECT_TRUE(previewed) << answers.Transcript().toStdString();
    EXPECT_TRUE(askedForAFile);
}

// "email" opens the panel; "Αποστολή" mails every May pay's payslip to its employee over the
// loopback server with STARTTLS and a login.
TEST_F(DocumentRunsTest, PayslipsMailedFromTheReportWindow)
{
    // A loopback SMTP server. The CA file lets the mail client accept the server's certificate
    // under STARTTLS, and a zero send delay keeps the five sends short.
    fixtures::FakeSmtpServer server;
    settings::SetValue(settings::Scope::User, QString::fromLatin1(mail::kSmtpCaFileKey),
                       fixtures::FakeSmtpCertificate());
    settings::SetValue(settings::Scope::User, QStringLiteral("TarvinoPro/Emails/SendDelayInMills"),
                       QStringLiteral("0"));
    // Server, port, login and sender stored in the database, and the password stored apart, as the
    // mail panel reads them.
    mail::SmtpSettings smtp;
    smtp.server.host = QStringLiteral("localhost");
    smtp.server.port = server.Port();
    smtp.server.timeoutSeconds = 10;
    smtp.server.authenticate = true;
    smtp.server.userName = QStringLiteral("payroll");
    smtp.from = QStringLiteral("office@school.gr");
    smtp.Save(db());
    mail::StoreSmtpPassword(QStringLiteral("s3cret"));
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET Email = 'staff' || Id || '@school.gr'"));

    QWidget *window = OpenReport(710);
    ASSERT_TRUE(window);
    ChooseMay(window);
    auto *email = Find<QAbstractButton>(window, QStringLiteral("cmdEmail"));
    EXPECT_TRUE(email->isEnabled());
    // "email" shows the e-mail panel in the report window, found by Of() below.
    email->click();
    auto *panel = mail::sspOtherFiltersEmail::Of(window);
    ASSERT_TRUE(panel && panel->isVisible());
    Find<QPlainTextEdit>(panel, QStringLiteral("tbMsgSubject"))
        ->setPlainText(QStringLiteral("Εκκαθαριστικό Μαΐου"));
    answers.Clear();
    reportwintest::Click(panel, QStringLiteral("cmdContinueOtherFiltersEmail"));
    // The CA setting is removed right after sending and before the asserts, so a failed assert
    // still leaves the user settings without it.
    settings::Remove(settings::Scope::User, QString::fromLatin1(mail::kSmtpCaFileKey));

    // One mail per contract, five for this school.
    ASSERT_EQ(server.mails.size(), school->contracts.size()) << answers.Transcript().toStdString();
    QStringList recipients;
    for (const fixtures::ReceivedMail &received : server.mails) {
        recipients << received.recipients;
        EXPECT_TRUE(received.data.contains("application/pdf"));
    }
    for (const synthetic::Contract &contract : school->contracts)
        EXPECT_TRUE(recipients.contains(QStringLiteral("staff%1@school.gr").arg(contract.master)));
    // The panel's status line ends with the count of sends, 5.
    EXPECT_TRUE(Find<QLabel>(panel, QStringLiteral("lbAbortPrinting"))
                    ->text()
                    .endsWith(QStringLiteral("H Αποστολή των emails ολοκληρώθηκε επιτυχώς (5 "
                                             "αποστολές)")))
        << Find<QLabel>(panel, QStringLiteral("lbAbortPrinting"))->text().toStdString();
}

// Every report of the window's catalogue, shown with "Οθόνη" over May 2024, reaches the provider
// that serves it: a preview or the provider's own message, never "not yet available".
TEST_F(DocumentRunsTest, EveryCatalogueCodeReachesItsProvider)
{
    // The message a code with no provider shows.
    const QString notYet = QStringLiteral("Η εκτύπωση αυτή δεν είναι ακόμη διαθέσιμη.");
    mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
    auto *window = qobject_cast<reports::frmTeachersReports0 *>(
        mdi->ChildWindow(QStringLiteral("frmTeachersReports0")));
    ASSERT_TRUE(window);
    auto *tree = Find<QTreeWidget>(window, QStringLiteral("TreeView1"));
    std::vector<QTreeWidgetItem *> nodes;
    // NoChildren gives only the leaves of the tree, the reports themselves, and skips the group
    // nodes.
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::NoChildren); *it; ++it)
        nodes.push_back(*it);
    ASSERT_FALSE(nodes.empty());
    std::set<int> codes;
    for (QTreeWidgetItem *node : nodes) {
        // Emitted as a click on the node would emit it, which makes the node's report the chosen
        // one.
        emit tree->itemClicked(node, 0);
        reportwintest::Click(window, QStringLiteral("cmdCloseMainFilters"));
        reportwintest::Click(window, QStringLiteral("cmdContinue"));
        const int code = window->ReportCode();
        SCOPED_TRACE(code);
        codes.insert(code);
        // Every period box the catalogue's reports use is set to May 2024, whichever of them the
        // chosen report shows.
        ChooseMay(window);
        Choose(window, "cmbPayTermTo", 5);
        for (const char *year : {"mhYearTo", "mhFMY_Year", "mhYear", "mhAPD_Year"})
            SetNumber(window, year, 2024);
        Choose(window, "cmbFMY_Month", 5);
        Choose(window, "cmbAPD_Month", 5);
        // Report 510 needs a payout chosen and its other filters closed before "Οθόνη".
        if (code == 510) {
            reportwintest::Click(window, QStringLiteral("cmdSelectSystemPayOut"));
            reportwintest::Click(window, QStringLiteral("cmdCloseOtherFilters504"));
        }
        answers.Clear();
        reportwintest::Click(window, QStringLiteral("cmdShow"));
        const QString transcript = answers.Transcript();
        EXPECT_FALSE(transcript.contains(notYet)) << transcript.toStdString();
        // A report may answer with a notice (nothing to print), never with the error box.
        for (const shell::Message &box : answers.messages()) {
            EXPECT_NE(box.icon, shell::MessageIcon::Critical) << box.text.toStdString();
            EXPECT_FALSE(box.text.contains(QStringLiteral("Κωδικός Λάθους")) ||
                         box.title == QStringLiteral("Σφάλμα Εφαρμογής"))
                << box.text.toStdString();
        }
        report::frmReportPreview *preview = Preview();
        // A report passes with a preview, or with a message box that is no error.
        EXPECT_TRUE(preview || !answers.messages().empty());
        if (preview)
            delete preview->parentWidget();
        // The main filters are closed again before the next leaf is clicked.
        reportwintest::Click(window, QStringLiteral("cmdCloseMainFilters"));
    }
    // These four codes must be among the catalogue's leaves, so each has been run above.
    for (const int code : {406, 518, 520, 722})
        EXPECT_TRUE(codes.count(code)) << code;
}

} // namespace
