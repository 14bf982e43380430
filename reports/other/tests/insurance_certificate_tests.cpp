/*
 * Tests the employer certificate report cls_RptTeachers722, run with kInsuranceCertificateCode
 * over pays picked by id. Each run either records pages through RecordingLayout or prints to a PDF
 * whose page texts are read back. Fixture helpers copy pays and contracts under fresh keys and
 * zero pay-out amounts, and each case works inside a database transaction so its changes roll
 * back. The tests cover how periods split into pages per person, the values of one period, and
 * start dates across subsidy categories. They also cover the header blocks, a stopped run, an
 * empty selection and a preview inside the main window.
 */
#include "payslip_fixture.h"

#include "platform/report/report_preview.h"
#include "reports/other/insurance_certificate.h"
#include "reports/other/provider_frame.h"
#include "shell/main_window.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <functional>

namespace payslipstest {

namespace {

// Passed as the run's title; NoPaysToldOnce expects it as the prefix of the single message.
const QString kCertificateTitle = QStringLiteral("Βεβαίωση Εργοδότη");

// The pays of `payIds` in the certificate's order: by person, then oldest first.
reports::RowSelection CertificatePays(const std::vector<std::int64_t> &payIds)
{
    // The ids go in as one JSON array bound to a single parameter and expanded by SQLite's
    // json_each. Any number of pays, including none, therefore needs only one placeholder.
    QJsonArray ids;
    for (const std::int64_t id : payIds)
        ids.append(qint64(id));
    return {reports::DeclarationSelectFrom() +
                QStringLiteral(" WHERE TeachersPay.PayId IN (SELECT value FROM json_each(?)) "
                               "ORDER BY TeachersMaster.SurName, TeachersMaster.Name, "
                               "TeachersMaster.FathersName, TeachersPay.PayYear, "
                               "TeachersPay.PayMonth, TeachersPay.PayTermId"),
            {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))}};
}

// The values of the first period of a page by caption.
QString PeriodValue(const Page &page, const QString &caption, int slot = 0)
{
    // Takes the first D5 line whose first text is the caption. Text 0 is the caption itself, so
    // period `slot` sits at index slot + 1.
    for (const Line &line : page)
        if (line.key == QLatin1String("D5") && line.texts.value(0) == caption)
            return line.texts.value(slot + 1);
    // A value that no printed field has, so a missing caption fails a comparison with empty text.
    return QStringLiteral("<none>");
}

} // namespace

class InsuranceCertificateTest : public PayslipTest {
public:
    // A copy of a row with its key left to the database and `sets` applied; its new key.
    std::int64_t CopyRow(const QString &table, const QString &key, std::int64_t id,
                         const QString &sets)
    {
        // The row goes through a temporary table so its key can be cleared and `sets` applied
        // before it is inserted back.
        db().Execute(QStringLiteral("CREATE TEMP TABLE copy_row AS SELECT * FROM %1 WHERE %2 = ?")
                         .arg(table, key),
                     {static_cast<long long>(id)});
        // A NULL key lets the database assign a new one on insert.
        db().Execute(QStringLiteral("UPDATE copy_row SET %1 = NULL%2")
                         .arg(key, sets.isEmpty() ? QString() : QStringLiteral(", ") + sets));
        db().Execute(QStringLiteral("INSERT INTO %1 SELECT * FROM copy_row").arg(table));
        db().Execute(QStringLiteral("DROP TABLE temp.copy_row"));
        // Takes the new key to be the table's largest, so the copy must receive the highest key.
        return db().Scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(key, table)).toInt();
    }
    // A copy of a pay with its lines, on another contract.
    std::int64_t CopyPay(std::int64_t payId, std::int64_t contract, const QString &sets = {})
    {
        // The copy is moved onto `contract` first, and any caller `sets` are appended after that
        // assignment.
        const std::int64_t copy =
            CopyRow(QStringLiteral("TeachersPay"), QStringLiteral("PayId"), payId,
                    QStringLiteral("PayTeacherRelationId = %1").arg(contract) +
                        (sets.isEmpty() ? QString() : QStringLiteral(", ") + sets));
        // Both line tables are copied with their IDs cleared and pointed at the copied pay. The
        // temporary table is dropped each time so the next table can create it again.
        for (const char *lines : {"TeachersPayIn", "TeachersPayOut"}) {
            db().Execute(QStringLiteral("CREATE TEMP TABLE copy_lines AS SELECT * FROM %1 WHERE "
                                        "TeachersPay_PayID = ?")
                             .arg(QLatin1String(lines)),
                         {static_cast<long long>(payId)});
            db().Execute(QStringLiteral("UPDATE copy_lines SET ID = NULL, TeachersPay_PayID = ?"),
                         {static_cast<long long>(copy)});
            db().Execute(QStringLiteral("INSERT INTO %1 SELECT * FROM copy_lines")
                             .arg(QLatin1String(lines)));
            db().Execute(QStringLiteral("DROP TABLE temp.copy_lines"));
        }
        return copy;
    }
    // Zeroes the three pay-out amounts of the pay's lines; the page tests expect such pays to be
    // passed over.
    void MakeUndeclared(std::int64_t payId)
    {
        db().Execute(QStringLiteral("UPDATE TeachersPayOut SET MasterPayOutAmnt = 0, "
                                    "ClientPayOutAmnt = 0, ClientPayOutExtraAmnt = 0 "
                                    "WHERE TeachersPay_PayID = ?"),
                     {static_cast<long long>(payId)});
    }
    void SetPay(std::int64_t payId, const QString &set)
    {
        db().Execute(QStringLiteral("UPDATE TeachersPay SET %1 WHERE PayId = ?").arg(set),
                     {static_cast<long long>(payId)});
    }
    std::int64_t Contract(int n) const { return school().contracts[std::size_t(n)].id; }
    // Records the pages of one run through RecordingLayout and keeps the run's result in
    // `outcome`.
    std::vector<Page> RunCertificate(const std::vector<std::int64_t> &payIds)
    {
        std::vector<Page> pages;
        reports::cls_RptTeachers722 certificate(context(), host, QStringLiteral(RAVELT_DATA_DIR));
        certificate.SetPageLayout(std::make_unique<RecordingLayout>(pages));
        outcome = certificate.Main(reports::kInsuranceCertificateCode, kCertificateTitle,
                                   CertificatePays(payIds), 2, reports::EmptyFilters());
        return pages;
    }
    // Prints through PrintingToPdf into a temporary folder and returns the simplified text of each
    // PDF page. The folder lives until after the pages are read.
    QStringList PrintCertificate(const std::vector<std::int64_t> &payIds)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("certificate.pdf"));
        outcome = PrintingToPdf(reports::cls_RptTeachers722::CacheName(), path, [&] {
            reports::cls_RptTeachers722 certificate(context(), host,
                                                    QStringLiteral(RAVELT_DATA_DIR));
            return certificate.Main(reports::kInsuranceCertificateCode, kCertificateTitle,
                                    CertificatePays(payIds), 3, reports::EmptyFilters(), true);
        });
        return SimplifiedPdfPages(path);
    }
};

// Pages of persons: three periods to a page, a page per person, undeclared pays passed over.
TEST_F(InsuranceCertificateTest, PagesOfPersons)
{
    struct Case {
        const char *name;
        // sets up and returns the pays of the selection
        std::function<std::vector<std::int64_t>(InsuranceCertificateTest &)> pays;
        std::vector<std::vector<const char *>> pages; // the periods of each page
    };
    const Case cases[] = {
        {"FourPeriodsTwoPages",
         [](InsuranceCertificateTest &t) {
             // March and April copies of the May pay, plus the term 14 pay, give four periods for
             // one person, so 12 / 2024 moves to a second page.
             const std::int64_t may = t.PayOf(0, 5);
             return std::vector<std::int64_t>{
                 t.CopyPay(may, t.Contract(0), QStringLiteral("PayMonth = 3, PayTermId = 3")),
                 t.CopyPay(may, t.Contract(0), QStringLiteral("PayMonth = 4, PayTermId = 4")), may,
                 t.PayOf(0, 14)};
         },
         {{"3 / 2024", "4 / 2024", "5 / 2024"}, {"12 / 2024"}}},
        {"TwoPeriodsOnePage",
         [](InsuranceCertificateTest &t) {
             return std::vector<std::int64_t>{t.PayOf(0, 5), t.PayOf(0, 14)};
         },
         {{"5 / 2024", "12 / 2024"}}},
        {"UndeclaredBetweenLeavesNoGap",
         [](InsuranceCertificateTest &t) {
             // The April copy is zeroed, so the page lists March, May and December with no empty
             // period between them.
             const std::int64_t may = t.PayOf(0, 5);
             const std::int64_t april =
                 t.CopyPay(may, t.Contract(0), QStringLiteral("PayMonth = 4, PayTermId = 4"));
             t.MakeUndeclared(april);
             return std::vector<std::int64_t>{
                 t.CopyPay(may, t.Contract(0), QStringLiteral("PayMonth = 3, PayTermId = 3")),
                 april, may, t.PayOf(0, 14)};
         },
         {{"3 / 2024", "5 / 2024", "12 / 2024"}}},
        {"OnlyUndeclaredGetsNoPage",
         [](InsuranceCertificateTest &t) {
             // Both of person 1's pays are zeroed, so only person 0 gets a page.
             t.MakeUndeclared(t.PayOf(1, 5));
             t.MakeUndeclared(t.PayOf(1, 14));
             return std::vector<std::int64_t>{t.PayOf(0, 5), t.PayOf(1, 5), t.PayOf(1, 14)};
         },
         {{"5 / 2024"}}},
        {"ZeroEarningsFirstPeriod",
         [](InsuranceCertificateTest &t) {
             // A zero base amount still prints the period, with ΑΠΟΔΟΧΕΣ* 0,00.
             t.SetPay(t.PayOf(0, 5), QStringLiteral("PayTotalBaseAmnt = 0"));
             return std::vector<std::int64_t>{t.PayOf(0, 5)};
         },
         {{"5 / 2024", "ΑΠΟΔΟΧΕΣ* 0,00"}}},
    };
    // The surname of the first contract's person, which every expected page must show.
    const QString surname =
        db().Scalar(QStringLiteral("SELECT SurName FROM TeachersMaster WHERE ID = ?"),
                    {static_cast<long long>(school().contracts[0].master)})
            .toString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rolls back the case's copies and changes when the case ends.
        db::Transaction change(db());
        // Cleared so that a failure shows only this case's messages.
        host.messages.clear();
        const QStringList pages = PrintCertificate(c.pays(*this));
        EXPECT_EQ(outcome, reports::RunOutcome::Done) << Text(host.messages);
        ASSERT_EQ(pages.size(), qsizetype(c.pages.size())) << Text(pages);
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            const QString &page = pages[qsizetype(p)];
            EXPECT_TRUE(page.startsWith(QStringLiteral("ΒΕΒΑΙΩΣΗ ΕΡΓΟΔΟΤΗ ΕΠΩΝΥΜΙΑ ΕΡΓΟΔΟΤΗ")))
                << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("Βεβαιώνουμε ότι:")));
            EXPECT_TRUE(page.contains(QStringLiteral("ΕΠΩΝΥΜΟ ") + surname)) << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("(Σφραγίδα - Υπογραφή)")));
            for (const char *period : c.pages[p])
                EXPECT_TRUE(page.contains(QString::fromUtf8(period))) << period << "\n"
                                                                      << page.toStdString();
        }
    }
}

// The values of one period, from the declaration rows with the certificate's options.
TEST_F(InsuranceCertificateTest, PeriodValues)
{
    struct Case {
        const char *name;
        std::function<std::int64_t(InsuranceCertificateTest &)> pay;
        std::vector<std::pair<const char *, const char *>> values; // caption, value ("*" any)
    };
    // Pay terms map to the printed type: term 14 gives 03, term 42 gives 14, and term 40 gives 19
    // in 2020 and 123 in 2021. Terms 14 and 42 leave the insurance days empty. A start on 10 May
    // with TFullTime -1 shows as the from date and Ναι, while the until date stays empty.
    const Case cases[] = {
        {"MayFromTheTenth",
         [](InsuranceCertificateTest &t) {
             t.db().Execute(QStringLiteral("UPDATE TeachersRelations SET StartDate = "
                                           "'2024-05-10', TFullTime = -1 WHERE Id = ?"),
                            {static_cast<long long>(t.Contract(0))});
             return t.PayOf(0, 5);
         },
         {{"ΤΥΠΟΣ ΑΠΟΔΟΧΩΝ", "01"},
          {"ΑΠΟ ΗΜ/ΝΙΑ ΑΠΑΣΧ.", "10/05/2024"},
          {"ΕΩΣ ΗΜ/ΝΙΑ ΑΠΑΣΧ.", ""},
          {"ΠΛΗΡΕΣ ΩΡΑΡΙΟ", "Ναι"},
          {"ΗΜΕΡΕΣ ΑΣΦΑΛΙΣΗΣ", "*"},
          {"ΗΜΕΡΟΜΙΣΘΙΟ*", ""}}},
        {"ChristmasBonus",
         [](InsuranceCertificateTest &t) { return t.PayOf(0, 14); },
         {{"ΤΥΠΟΣ ΑΠΟΔΟΧΩΝ", "03"},
          {"ΗΜΕΡΕΣ ΑΣΦΑΛΙΣΗΣ", ""},
          {"ΑΠΟ ΗΜ/ΝΙΑ ΑΠΑΣΧ.", ""},
          {"ΠΛΗΡΕΣ ΩΡΑΡΙΟ", "*"},
          {"ΟΛΕΣ ΕΡΓΑΣΙΜΕΣ", "*"}}},
        {"Internship",
         [](InsuranceCertificateTest &t) {
             const std::int64_t bonus = t.PayOf(0, 14);
             t.SetPay(bonus, QStringLiteral("PayTermId = 42"));
             return bonus;
         },
         {{"ΤΥΠΟΣ ΑΠΟΔΟΧΩΝ", "14"}, {"ΗΜΕΡΕΣ ΑΣΦΑΛΙΣΗΣ", ""}}},
        {"SuspendedBonus2020",
         [](InsuranceCertificateTest &t) {
             const std::int64_t bonus = t.PayOf(0, 14);
             t.SetPay(bonus, QStringLiteral("PayTermId = 40, PayYear = 2020"));
             return bonus;
         },
         {{"ΤΥΠΟΣ ΑΠΟΔΟΧΩΝ", "19"}}},
        {"SuspendedBonus2021",
         [](InsuranceCertificateTest &t) {
             const std::int64_t bonus = t.PayOf(0, 14);
             t.SetPay(bonus, QStringLiteral("PayTermId = 40, PayYear = 2021"));
             return bonus;
         },
         {{"ΤΥΠΟΣ ΑΠΟΔΟΧΩΝ", "123"}}},
        {"EarningsBelowTheExemptPart",
         [](InsuranceCertificateTest &t) {
             // A negative base amount prints as 0,00.
             t.SetPay(t.PayOf(0, 5), QStringLiteral("PayTotalBaseAmnt = -5"));
             return t.PayOf(0, 5);
         },
         {{"ΑΠΟΔΟΧΕΣ*", "0,00"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction change(db());
        host.messages.clear();
        const std::vector<Page> pages = RunCertificate({c.pay(*this)});
        ASSERT_EQ(pages.size(), 1u) << Text(host.messages) << " outcome " << int(outcome);
        for (const auto &[caption, value] : c.values) {
            const QString printed = PeriodValue(pages[0], QString::fromUtf8(caption));
            // A "*" expectation only needs some text to be printed.
            if (QLatin1String(value) == QLatin1String("*"))
                EXPECT_FALSE(printed.isEmpty()) << caption;
            else
                EXPECT_EQ(printed, QString::fromUtf8(value)) << caption;
        }
        // With one pay there is one period, so the type's second column is empty.
        EXPECT_EQ(PeriodValue(pages[0], QStringLiteral("ΤΥΠΟΣ ΑΠΟΔΟΧΩΝ"), 1), QString());
    }
}

// Two March pays of one person on contracts of different subsidy categories: no dates in one
// company; in two companies each follows its contract.
TEST_F(InsuranceCertificateTest, SubsidyCategoriesOfOneCompany)
{
    // Runs once with both contracts in the school's company, and once with the second contract in
    // a copy of that company.
    for (const bool otherCompany : {false, true}) {
        SCOPED_TRACE(otherCompany ? "TwoCompanies" : "OneCompany");
        db::Transaction change(db());
        db().Execute(QStringLiteral("UPDATE TeachersRelations SET StartDate = '2024-03-10' "
                                    "WHERE Id = ?"),
                     {static_cast<long long>(Contract(0))});
        // Left as the column name, so `CompanyId = CompanyId` keeps the copied contract in the
        // same company.
        QString company = QStringLiteral("CompanyId");
        if (otherCompany)
            company = QString::number(
                CopyRow(QStringLiteral("Companies"), QStringLiteral("Id"), school().company, {}));
        const std::int64_t second =
            CopyRow(QStringLiteral("TeachersRelations"), QStringLiteral("Id"), Contract(0),
                    QStringLiteral("SupportOAEDCategory = 1, CompanyId = %1").arg(company));
        const std::int64_t march = PayOf(0, 5);
        SetPay(march, QStringLiteral("PayMonth = 3, PayTermId = 3"));
        // The same March pay sits on both contracts, so one person has two March periods.
        const std::int64_t copy = CopyPay(march, second);
        const std::vector<Page> pages = RunCertificate({march, copy});
        ASSERT_EQ(pages.size(), 1u) << Text(host.messages);
        // Within one company neither period shows a start date; across two companies both show the
        // 10 March start.
        const QString from = otherCompany ? QStringLiteral("10/03/2024") : QString();
        EXPECT_EQ(PeriodValue(pages[0], QStringLiteral("ΑΠΟ ΗΜ/ΝΙΑ ΑΠΑΣΧ."), 0), from);
        EXPECT_EQ(PeriodValue(pages[0], QStringLiteral("ΑΠΟ ΗΜ/ΝΙΑ ΑΠΑΣΧ."), 1), from);
    }
}

// The employer and insured blocks: a long register number, no company row, no branch.
TEST_F(InsuranceCertificateTest, HeaderBlocks)
{
    // A twelve-digit register number, of which the expected line shows the first nine digits.
    db().Execute(
        QStringLiteral("UPDATE TeachersMaster SET IKANumber = '123456789012' WHERE ID = ?"),
        {static_cast<long long>(school().contracts[0].master)});
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET TBranch = NULL WHERE Id = ?"),
                 {static_cast<long long>(Contract(0))});
    // A company id that no row has. It is restored right after the run, so a failing assertion
    // below still leaves the context as it was.
    const int company = context().CurrentCompanyId;
    context().CurrentCompanyId = 999999;
    const std::vector<Page> pages = RunCertificate({PayOf(0, 5)});
    context().CurrentCompanyId = company;
    ASSERT_EQ(pages.size(), 1u) << Text(host.messages);
    const QStringList lines = Joined(pages[0]);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("D10|Βεβαιώνουμε ότι:"));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("με Α/Α .................... κατά τις")))
        << lines[3].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("D1|ΑΡΙΘΜ. ΜΗΤΡΩΟΥ ΑΣΦ.|123456789"))) << Text(lines);
}

// A stop in the engine's progress box ends the run with nothing shown.
TEST_F(InsuranceCertificateTest, StoppedRunShowsNothing)
{
    // 0 makes the host stop at the progress box, and -1 clears the stop again.
    host.stopAtPages = 0;
    RunCertificate({PayOf(0, 5), PayOf(1, 5)});
    host.stopAtPages = -1;
    EXPECT_TRUE(host.windows.empty());
}

TEST_F(InsuranceCertificateTest, NoPaysToldOnce)
{
    // An empty id list gives NoRows, exactly one message made of the title and NoRowsText, and no
    // pages.
    const std::vector<Page> pages = RunCertificate({});
    EXPECT_EQ(outcome, reports::RunOutcome::NoRows);
    EXPECT_EQ(host.messages,
              QStringList{kCertificateTitle + QStringLiteral(": ") + reports::NoRowsText()});
    EXPECT_TRUE(pages.empty());
}

class InsuranceCertificateWindowTest : public shelltest::MdiTest {};

// A certificate page previewed among the main window's windows.
TEST_F(InsuranceCertificateWindowTest, PreviewGrab)
{
    // A generated company whose pays for the given month are stored, then given insurance fields
    // so the header has values.
    synthetic::SyntheticCompany school(db(), {5, 2024, 2024});
    school.StoreMonthlyPays(5);
    context.CurrentCompanyId = int(school.company);
    db().Execute(QStringLiteral("UPDATE Companies SET IKANo = '0123456', CompanyIKACode = '060', "
                                "CompanyIKADescription = 'ΑΘΗΝΩΝ' WHERE Id = ?"),
                 {static_cast<long long>(school.company)});
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET TBranch = '0000', TKAD = '8532', "
                                "TSpecialityCode = '233000', TCoverPackCode = '0101'"));
    shell::frmMdi &mdi = Open();
    // The pay of the company's first contract.
    const std::int64_t pay =
        db().Scalar(QStringLiteral("SELECT PayId FROM TeachersPay WHERE PayTeacherRelationId = ?"),
                    {static_cast<long long>(school.contracts[0].id)})
            .toInt();
    reports::cls_RptTeachers722 certificate(context, mdi.ReportHost(),
                                            QStringLiteral(RAVELT_DATA_DIR));
    ASSERT_EQ(certificate.Main(reports::kInsuranceCertificateCode, kCertificateTitle,
                               CertificatePays({pay}), 2, reports::EmptyFilters()),
              reports::RunOutcome::Done);
    // The run's preview is found among the main window's children.
    auto *preview = mdi.findChild<report::frmReportPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Pages().PageCount(), 1);
    // Maximized when the preview sits in an MDI subwindow, before the optional grab.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(preview->parentWidget()))
        frame->showMaximized();
    EXPECT_TRUE(fixtures::GrabIfWanted(&mdi, QStringLiteral("certificate_preview")));
}

} // namespace payslipstest
