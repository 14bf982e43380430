/*
 * Tests the bank letters printed to PDF or previewed. PrintLetter sets the credit date and bank
 * code and runs cls_RptTeachersBankDskA for kAlphaBankLetterCode and cls_RptTeachersBankDisk for
 * any other code. It returns the text of the one page expected. The cases cover the value date
 * moving past a weekend, record counts and totals over runs of tax numbers, nulls, grouped
 * millions, each bank code's heading, and the order form with and without a CompanyBank row.
 * Further tests cover RunBankLetter from the context's hand-over values, an empty transfer, and a
 * preview among the main window's windows.
 */
#include "payslip_fixture.h"

#include "platform/report/report_preview.h"
#include "reports/other/bank_letters.h"
#include "reports/other/provider_frame.h"
#include "shell/main_window.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QMdiSubWindow>

#include <QTemporaryDir>

namespace payslipstest {

namespace {

struct PayRow {
    db::Value amount;
    db::Value taxNo;
};

// The pays of a transfer in the bank tool's order: the two columns the letters read.
reports::RowSelection TransferOf(const std::vector<PayRow> &rows)
{
    // One (?, ?) tuple per pay, its amount then its tax number, in the given order.
    QStringList values;
    db::Params params;
    for (const PayRow &row : rows) {
        values << QStringLiteral("(?, ?)");
        params.push_back(row.amount);
        params.push_back(row.taxNo);
    }
    return {QStringLiteral("SELECT column1 AS PayFinalAmnt, column2 AS TaxNo FROM (VALUES %1)")
                .arg(values.join(QStringLiteral(", "))),
            params};
}

const std::vector<PayRow> kTwoPays = {{100.0, "111111111"}, {50.5, "222222222"}};

} // namespace

class BankLetterTest : public PayslipTest {
protected:
    // The letter printed silently to PDF: the text of its one page.
    QString PrintLetter(int code, const std::vector<PayRow> &pays, const QDate &credit,
                        int bankCode)
    {
        // The folder is removed when PrintLetter returns, so the PDF is read to text before that.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("letter.pdf"));
        reports::ReportFilters filters = reports::EmptyFilters();
        // The bank code goes both into filter slot 4 and into the context's BankToolBankCode.
        filters[0] = credit;
        filters[4] = bankCode;
        context().BankToolBankCode = bankCode;
        const QString title = QStringLiteral("Συνοδευτικό Έντυπο Τραπέζης");
        // The same choice of provider that RunBankCoverLetter makes.
        outcome = code == reports::kAlphaBankLetterCode
                      ? PrintingToPdf(reports::cls_RptTeachersBankDskA::CacheName(), path,
                                      [&] {
                                          reports::cls_RptTeachersBankDskA letter(
                                              context(), host, QStringLiteral(RAVELT_DATA_DIR));
                                          return letter.Main(code, title, TransferOf(pays), 3,
                                                             filters, true);
                                      })
                      : PrintingToPdf(reports::cls_RptTeachersBankDisk::CacheName(), path, [&] {
                            reports::cls_RptTeachersBankDisk letter(
                                context(), host, QStringLiteral(RAVELT_DATA_DIR));
                            return letter.Main(code, title, TransferOf(pays), 3, filters, true);
                        });
        EXPECT_EQ(outcome, reports::RunOutcome::Done) << Text(host.messages);
        const QStringList pages = SimplifiedPdfPages(path);
        // value(0) gives an empty string when no page was printed, so the callers' checks fail
        // instead of reading out of range.
        EXPECT_EQ(pages.size(), 1) << Text(pages);
        return pages.value(0);
    }
};

TEST_F(BankLetterTest, CoveringNoteFigures)
{
    struct Case {
        const char *name;
        std::vector<PayRow> pays;
        QDate credit;
        int bankCode;
        std::vector<const char *> present;
        std::vector<const char *> absent;
    };
    // Three pays for one tax number, then two for another: two records, and 150,25 in all from 10
    // + 20 + 30 + 40 + 50.25.
    const std::vector<PayRow> runs = {{10.0, "111111111"},
                                      {20.0, "111111111"},
                                      {30.0, "111111111"},
                                      {40.0, "222222222"},
                                      {50.25, "222222222"}};
    // A tax number that comes back after another counts again, giving three records.
    const std::vector<PayRow> interleaved = {
        {1.0, "111111111"}, {2.0, "222222222"}, {3.0, "111111111"}};
    // Expected: one record, since the row with no tax number adds none, and 19,50 = 12.5 + 7.0,
    // since the null amount adds nothing.
    const std::vector<PayRow> nulls = {
        {db::Value(), "111111111"}, {12.5, "111111111"}, {7.0, db::Value()}};
    // With bank code 1 the value date is the next working day: Thursday gives Friday, and Friday,
    // Saturday and Sunday all give Monday. Code 2 prints the record count and total with no value
    // date, and code 3 prints neither a bank name nor a value date.
    const Case cases[] = {
        {"FridayGivesMonday",
         kTwoPays,
         QDate(2015, 6, 5),
         1,
         {"ΓΕΝΙΚΗ ΤΡΑΠΕΖΑ ΤΗΣ ΕΛΛΑΔΟΣ ΑΕ", "Ημερομηνία Πίστωσης: 05/06/2015",
          "Valeur Πίστωσης: 08/06/2015", "Ημερομηνία, 03/06/2024", "ΠΑΡΑΡΤΗΜΑ Α΄"},
         {}},
        {"SaturdayGivesMonday",
         kTwoPays,
         QDate(2015, 6, 6),
         1,
         {"Valeur Πίστωσης: 08/06/2015"},
         {}},
        {"SundayGivesMonday", kTwoPays, QDate(2015, 6, 7), 1, {"Valeur Πίστωσης: 08/06/2015"}, {}},
        {"ThursdayGivesFriday",
         kTwoPays,
         QDate(2015, 6, 4),
         1,
         {"Valeur Πίστωσης: 05/06/2015"},
         {}},
        {"RunsOfOneTaxNumber",
         runs,
         QDate(2015, 6, 4),
         2,
         {"EFG Eurobank Ergasias", "Πλήθος εγγραφών: 2", "Συνολικό ποσό: 150,25"},
         {"Valeur"}},
        {"InterleavedCountAgain",
         interleaved,
         QDate(2015, 6, 4),
         2,
         {"Πλήθος εγγραφών: 3", "Συνολικό ποσό: 6,00"},
         {}},
        {"NullsCountNothing",
         nulls,
         QDate(2015, 6, 4),
         2,
         {"Πλήθος εγγραφών: 1", "Συνολικό ποσό: 19,50"},
         {}},
        {"MillionsGrouped",
         {{1234567.5, "111111111"}},
         QDate(2015, 6, 4),
         2,
         {"Συνολικό ποσό: 1.234.567,50"},
         {}},
        {"OtherBankNoNameNoValueDate",
         kTwoPays,
         QDate(2015, 6, 5),
         3,
         {"ΠΡΟΣ ΔΙΕΥΘΥΝΣΗ ΠΛΗΡΟΦΟΡΙΚΗΣ", "Ημερομηνία Πίστωσης: 05/06/2015"},
         {"Valeur", "ΓΕΝΙΚΗ ΤΡΑΠΕΖΑ", "Eurobank"}},
    };
    // The doubled quote stores an apostrophe in the name, but the expected heading below has none.
    db().Execute(QStringLiteral("UPDATE Companies SET Company = 'Εκπαιδευτήρια Ο''Κόνορ', "
                                "TaxNo = '099999999', Address = 'Σόλωνος 10' WHERE Id = ?"),
                 {context().CurrentCompanyId});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString page = PrintLetter(reports::kBankLetterCode, c.pays, c.credit, c.bankCode);
        // Every case expects the company line and the closing request.
        EXPECT_TRUE(page.contains(QStringLiteral("Εκπαιδευτήρια ΟΚόνορ Α.Φ.Μ.: 099999999 "
                                                 "Σόλωνος 10")))
            << page.toStdString();
        EXPECT_TRUE(page.contains(
            QStringLiteral("Παρακαλούμε για την πίστωση των λογαριασμών. (Υπογραφές)")))
            << page.toStdString();
        for (const char *text : c.present)
            EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n"
                                                                << page.toStdString();
        for (const char *text : c.absent)
            EXPECT_FALSE(page.contains(QString::fromUtf8(text))) << text;
    }
}

TEST_F(BankLetterTest, AlphaBankOrder)
{
    struct Case {
        const char *name;
        const char *bankRow; // the CompanyBank values of bank 5, or nothing
        std::vector<const char *> present;
    };
    // Without the row, the CPAYID and ΚΧΠ labels print with nothing after them and the account
    // brackets stay empty.
    const Case cases[] = {
        {"WithBankRow",
         "'C-778', '0123', '101-00-2002'",
         {"ΑΡ. CPAYID: C-778", "ΑΡ. ΚΧΠ: 0123", "[ 101-00-2002 ]"}},
        {"WithoutBankRow", "", {"ΑΡ. CPAYID: ΑΡ. ΚΧΠ:", "[ ]"}},
    };
    db().Execute(QStringLiteral("UPDATE Companies SET Company = 'Εκπαιδευτήρια Ρόδων', "
                                "Address = 'Σόλωνος 10', Phone0 = '2101234567', "
                                "Responsible = 'Γεωργίου Νίκος' WHERE Id = ?"),
                 {context().CurrentCompanyId});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction change(db());
        // An empty bankRow inserts nothing, which leaves bank 5 without a CompanyBank row.
        if (*c.bankRow)
            db().Execute(QStringLiteral("INSERT INTO CompanyBank (CompanyId, BankCode, "
                                        "SpecialCode, BankStore, DebitAccount) VALUES (?, 5, %1)")
                             .arg(QString::fromUtf8(c.bankRow)),
                         {context().CurrentCompanyId});
        // 1234567.5 is checked both in figures, grouped with dots and a decimal comma, and in
        // words.
        const QString page = PrintLetter(reports::kAlphaBankLetterCode, {{1234567.5, "111111111"}},
                                         QDate(2015, 6, 5), 5);
        for (const char *text : c.present)
            EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n"
                                                                << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("ΑΠΟ: Εκπαιδευτήρια Ρόδων")));
        EXPECT_TRUE(page.contains(QStringLiteral("ΥΠΕΥΘΥΝΟΣ ΕΤΑΙΡΙΑΣ: Γεωργίου Νίκος")));
        EXPECT_TRUE(page.contains(
            QStringLiteral("ΘΕΜΑ: ΕΝΤΟΛΗ ΚΑΤΑΒΟΛΗΣ ΠΛΗΡΩΜΩΝ ΤΗΣ ΕΤΑΙΡΙΑΣ: Εκπαιδευτήρια Ρόδων")));
        EXPECT_TRUE(page.contains(QStringLiteral("(αριθμητικά): [ 1.234.567,50 ]")))
            << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral(
            "(ολογράφως): [ Ένα Εκατομμύριο Διακόσιες Τριάντα Τέσσερις Χιλιάδες Πεντακόσια "
            "Εξήντα Επτά Ευρώ και Πενήντα Λεπτά ]")))
            << page.toStdString();
    }
}

// The bank print dialog's run: the hand-over values of the bank tool choose the letter, its rows
// and its credit date.
TEST_F(BankLetterTest, HandOverValuesChooseTheLetter)
{
    // The hand-over statement carries its values in its text, as the bank tool writes it.
    context().BankToolSql = QStringLiteral(
        "SELECT column1 AS PayFinalAmnt, column2 AS TaxNo FROM (VALUES (100, '1'), (50.5, '2'))");
    context().ToolParams = {};
    context().ToolParams[0] = 5; // the pay term the tool left there
    // Slot 4 stays 1 in both cases, yet code 5 gives the order form, so the letter follows
    // BankToolBankCode rather than this slot.
    context().ToolParams[4] = 1;
    context().BankPayDate = QDate(2015, 6, 5);
    struct Case {
        int bankCode;
        const char *expected;
    };
    // Code 1 gives the covering note with the Friday pay date moved to Monday; code 5 gives the
    // order form totalling 100 + 50.5 = 150,50 from the hand-over statement.
    for (const Case &c :
         {Case{1, "Valeur Πίστωσης: 08/06/2015"}, Case{5, "(αριθμητικά): [ 150,50 ]"}}) {
        SCOPED_TRACE(c.bankCode);
        context().BankToolBankCode = c.bankCode;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("letter.pdf"));
        // Must be the cache name of the letter RunBankLetter picks for this code.
        const QString cacheName = c.bankCode == 5 ? reports::cls_RptTeachersBankDskA::CacheName()
                                                  : reports::cls_RptTeachersBankDisk::CacheName();
        EXPECT_EQ(PrintingToPdf(cacheName, path,
                                [&] {
                                    return reports::RunBankLetter(
                                        context(), host, QStringLiteral(RAVELT_DATA_DIR), 3, true);
                                }),
                  reports::RunOutcome::Done);
        const QStringList text = SimplifiedPdfPages(path);
        ASSERT_EQ(text.size(), 1);
        EXPECT_TRUE(text[0].contains(QString::fromUtf8(c.expected))) << text[0].toStdString();
    }
    // The hand-over fields are cleared so later tests do not start with them.
    context().BankToolSql.clear();
    context().BankToolBankCode = 0;
    context().BankPayDate = QDate();
}

TEST_F(BankLetterTest, EmptyTransferToldOnce)
{
    std::vector<Page> pages;
    // RecordingLayout collects pages into the vector instead of printing, so an empty vector shows
    // that no page was made.
    reports::cls_RptTeachersBankDisk letter(context(), host, QStringLiteral(RAVELT_DATA_DIR));
    letter.SetPageLayout(std::make_unique<RecordingLayout>(pages));
    // WHERE 0 keeps both columns but returns no rows.
    reports::RowSelection none{QStringLiteral("SELECT 1 AS PayFinalAmnt, '1' AS TaxNo WHERE 0"),
                               {}};
    EXPECT_EQ(letter.Main(reports::kBankLetterCode, QStringLiteral("Συνοδευτικό"), none, 2,
                          reports::EmptyFilters()),
              reports::RunOutcome::NoRows);
    // The empty transfer is reported once, as the title followed by NoRowsText.
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Συνοδευτικό: ") + reports::NoRowsText()});
    EXPECT_TRUE(pages.empty());
}

class BankLetterWindowTest : public shelltest::MdiTest {};

// The covering note previewed among the main window's windows, from the bank tool's hand-over
// values.
TEST_F(BankLetterWindowTest, PreviewGrab)
{
    db().Execute(QStringLiteral("UPDATE Companies SET Address = 'Σόλωνος 10' WHERE Id = 1"));
    shell::frmMdi &mdi = Open();
    mdi.resize(1000, 900);
    // Hand-over values as the bank tool leaves them: two pays, bank code 1, a pay date and a
    // request for the cover letter.
    context.BankToolSql = QStringLiteral("SELECT column1 AS PayFinalAmnt, column2 AS TaxNo FROM "
                                         "(VALUES (1250.4, '111111111'), (980, '222222222'))");
    context.ToolParams = {};
    context.ToolParams[0] = 5;
    context.ToolParams[1] = 2015;
    context.ToolParams[4] = 1;
    context.BankToolBankCode = 1;
    context.BankPayDate = QDate(2015, 6, 5);
    context.BankPrintCoverLetter = true;
    ASSERT_EQ(reports::RunBankLetter(context, mdi.ReportHost(), QStringLiteral(RAVELT_DATA_DIR), 2),
              reports::RunOutcome::Done);
    auto *preview = mdi.findChild<report::frmReportPreview *>();
    ASSERT_NE(preview, nullptr);
    // Two pays fit on one preview page.
    EXPECT_EQ(preview->Pages().PageCount(), 1);
    // Maximized only when the preview sits in an MDI subwindow, before the grab.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(preview->parentWidget()))
        frame->showMaximized();
    EXPECT_TRUE(fixtures::GrabIfWanted(&mdi, QStringLiteral("bank_letter_preview")));
}

} // namespace payslipstest
