/*
 * Tests the declaration disk report's covering form: single rows built from stored pays under
 * different option sets, the summary page, page numbering and order, the no-rows message, and
 * silent printing to PDF. CoveringFormTest edits the test school's tables, attaches extra
 * declaration lines to a contract type, reads one pay with the declaration's own select, and runs
 * the provider against a RecordingLayout so that the pages come back as keyed lines. The
 * table-driven tests run each case inside its own db::Transaction, and the SCOPED_TRACE name
 * identifies the failing case.
 */
#include "payslip_fixture.h"

#include "platform/report/setups.h"
#include "platform/settings/settings.h"
#include "reports/other/declaration_disk.h"
#include "reports/other/declaration_paper.h"
#include "reports/other/provider_frame.h"

#include <QProcess>
#include <QTemporaryDir>

namespace payslipstest {

namespace {

// Passed as the form's title to Main and expected as the prefix of the no-rows message.
const QString kDiskTitle = QStringLiteral("Συνοδευτικό Έντυπο Α.Π.Δ");

// The declaration tool's params: frequency, period, year, type, pause date, repeat type, display
// month, auxiliary box, bonus box, -, fund.
std::array<QVariant, 11> ToolSlots(int period, int year, int type, QVariant displayMonth = {},
                                   int auxiliary = 0, int bonus = 0, int fund = 0)
{
    // The array has the same eleven slots as the report filters, which RunForm copies one by one;
    // unset slots hold empty strings, not invalid QVariants.
    std::array<QVariant, 11> params;
    params.fill(QString());
    // Frequency is always 1 in these tests.
    params[0] = 1;
    params[1] = period;
    params[2] = year;
    params[3] = type;
    // An omitted display month becomes an empty string like the other unset slots. For example,
    // ToolSlots(13, 2020, 4, 5) gives 1, 13, 2020, 4, "", "", 5, 0, 0, "", 0.
    params[6] = displayMonth.isValid() ? displayMonth : QVariant(QString());
    params[7] = auxiliary;
    params[8] = bonus;
    params[10] = fund;
    return params;
}

} // namespace

// Fixture for the covering form: database helpers, a runner that records the laid-out pages, and
// the page count of the last run.
class CoveringFormTest : public PayslipTest {
protected:
    void Exec(const QString &sql, const db::Params &params = {}) { db().Execute(sql, params); }
    std::int64_t TypeOf(int contract)
    {
        // The RelationId of a contract is its type; extra declaration lines hang off the type, so
        // every contract of the same type sees them.
        return db()
            .Scalar(QStringLiteral("SELECT RelationId FROM TeachersRelations WHERE Id = ?"),
                    {static_cast<long long>(school().contracts[std::size_t(contract)].id)})
            .toInt();
    }
    // Line `line` of the contract type with its codes, declaring `code`, and that deduction's
    // amounts in the pay.
    void AddExtraLine(int contract, int line, const char *code, const char *kad,
                      const char *speciality, const char *package, std::int64_t payId,
                      double employer, double employee)
    {
        // The SystemPayOut id is looked up by code in a subquery, and ExtraRowAPD carries the
        // declaration line number, where 0 is the pay's own line.
        Exec(QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, OrderNo, "
                            "MasterPRC, ClientPRC, ClientAmnt, FictitiousSalaryAmount, ValidFrom, "
                            "Expired, ExtraRowAPD, RKad, RSpecialityCode, RCoverPackCode) VALUES "
                            "(?, (SELECT ID FROM SystemPayOut WHERE Code = ?), 9, 1, 1, 0, 0, "
                            "'2020-01-01', 0, ?, ?, ?, ?)"),
             {static_cast<long long>(TypeOf(contract)), QString::fromLatin1(code), line,
              QString::fromLatin1(kad), QString::fromLatin1(speciality),
              QString::fromLatin1(package)});
        // last_insert_rowid() links this row to the RelationsPayOut row inserted just above, so
        // the two inserts must stay in this order with nothing inserted between them. The employee
        // amount goes to ClientPayOutAmnt and the employer amount to MasterPayOutAmnt.
        Exec(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, ClientPayOutAmnt, "
                            "ClientPayOutPRC, ClientPayOutExtraAmnt, MasterPayOutAmnt, "
                            "MasterPayOutPRC, RelationsPayOut_ID) VALUES (?, ?, 1, 0, ?, 1, "
                            "last_insert_rowid())"),
             {static_cast<long long>(payId), employee, employer});
    }
    db::Recordset PayRow(std::int64_t payId)
    {
        // Uses the declaration's own select, so the recordset has the columns BuildCoveringRow
        // reads, narrowed to one pay.
        return db().Query(reports::DeclarationSelectFrom() +
                              QStringLiteral(" WHERE TeachersPay.PayId = ?"),
                          {static_cast<long long>(payId)});
    }
    std::vector<Page> RunForm(const std::vector<std::int64_t> &ids,
                              const std::array<QVariant, 11> &params, int action = 2)
    {
        std::vector<Page> pages;
        // The parameters are set on the context before the provider is built with that context.
        context().ToolParams = params;
        reports::cls_RptTeachersAPDDisk provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
        // The layout appends into pages, so after Main the vector holds every page laid out,
        // summary page included.
        provider.SetPageLayout(std::make_unique<RecordingLayout>(pages));
        reports::ReportFilters filters = reports::EmptyFilters();
        // The filter slots take the same values as the tool params, in the same order.
        for (std::size_t i = 0; i < filters.size(); ++i)
            filters[i] = db::Value::fromVariant(params[i]);
        outcome = provider.Main(reports::kDeclarationDiskCode, kDiskTitle,
                                reports::DeclarationSelectionOfPays(ids), 0, action, filters);
        // PageCount is kept separately because the recorded pages also include the summary page.
        pageCount = provider.PageCount();
        return pages;
    }
    // Collects the second text of each D2 line whose first text is the label, in page order;
    // PagesAndPageTexts uses it to read the package codes.
    static QStringList Details(const Page &page, const QString &label)
    {
        QStringList values;
        for (const Line &line : page)
            if (line.key == QLatin1String("D2") && !line.texts.isEmpty() &&
                line.texts.front() == label)
                values << line.texts.value(1);
        return values;
    }
    int pageCount = 0;
};

// The covering form's row of one pay line under the declaration's options; "" expects the
// not-filled marker where noted.
TEST_F(CoveringFormTest, RowsOfStoredPays)
{
    const QString marker = reports::NotFilledMarker();
    // fields pairs a row index with its expected text. The three Set strings are SQL SET clauses
    // spliced into UPDATEs of the pay, its contract and its master record; an empty string skips
    // that update.
    struct Case {
        const char *name;
        int term;
        const char *paySet;
        const char *contractSet;
        const char *masterSet;
        std::array<QVariant, 11> params;
        int line;
        std::vector<std::pair<int, QString>> fields;
    };
    // A null branch gives the marker but an empty one gives "0000". In AuxiliaryOnlyMonthPay,
    // branch '1' and auxiliary activity '8559' give "0001 / 8559", and speciality '7121' is
    // zero-filled to six digits as "007121".
    const std::vector<Case> cases = {
        {"EmptyBranch",
         5,
         "",
         "TBranch = '', TKAD = '8532'",
         "",
         ToolSlots(5, 2024, 1),
         0,
         {{0, "0000 / 8532"}}},
        {"NullBranch",
         5,
         "",
         "TBranch = NULL, TKAD = '8532'",
         "",
         ToolSlots(5, 2024, 1),
         0,
         {{0, marker}}},
        {"EmptyActivity",
         5,
         "",
         "TBranch = '12', TKAD = ' '",
         "",
         ToolSlots(5, 2024, 1),
         0,
         {{0, marker}}},
        {"MissingPersonalData",
         5,
         "",
         "",
         "IKANumber = NULL, DateOfBirth = NULL, Name = ' '",
         ToolSlots(5, 2024, 1),
         0,
         {{1, marker}, {4, marker}, {7, marker}}},
        {"SpecialityZeroFilled",
         5,
         "",
         "TSpecialityCode = '5123'",
         "",
         ToolSlots(5, 2024, 1),
         0,
         {{12, "005123"}}},
        {"SpecialityMissing",
         5,
         "",
         "TSpecialityCode = NULL",
         "",
         ToolSlots(5, 2024, 1),
         0,
         {{12, marker}}},
        {"AuxiliaryOnlyMonthPay",
         5,
         "",
         "TBranch = '1', TKAD = '8532', TKAD2 = '8559', TSpecialityCode2 = '7121', "
         "TCoverPackCode2 = '0102', TSpecialInsurance = '11'",
         "",
         ToolSlots(5, 2024, 4, {}, 1),
         0,
         {{0, "0001 / 8559"}, {12, "007121"}, {14, "0102"}, {13, "00"}, {18, "014"}, {19, ""}}},
        {"AuxiliaryOnlyChristmasBonus",
         14,
         "",
         "",
         "",
         ToolSlots(12, 2024, 4, {}, 1),
         0,
         {{18, "003"}}},
        {"ChristmasBonusIntoJanuary2023ConvertsPackage",
         14,
         "PayMonth = 12, PayYear = 2022",
         "TCoverPackCode = '0101', RelationStatus = NULL, TFullTime = 0",
         "",
         ToolSlots(1, 2023, 1, {}, 0, 1),
         0,
         {{15, "1 / 2023"}, {14, "3129"}}},
        {"ChristmasBonusIntoJanuary2023StatusZeroKeepsPackage",
         14,
         "PayMonth = 12, PayYear = 2022",
         "TCoverPackCode = '0101', RelationStatus = 0",
         "",
         ToolSlots(1, 2023, 1, {}, 0, 1),
         0,
         {{15, "1 / 2023"}, {14, "0101"}}},
        {"SupplementaryEaster2020",
         5,
         "PayTermId = 13, PayMonth = 4, PayYear = 2020",
         "",
         "",
         ToolSlots(13, 2020, 4, 5),
         0,
         {{15, "5 / 2020"}}},
        {"SupplementaryEaster2021",
         5,
         "PayTermId = 13, PayMonth = 4, PayYear = 2021",
         "",
         "",
         ToolSlots(13, 2021, 4, 5),
         0,
         {{15, "4 / 2021"}}},
        {"SpecialityWithoutDays",
         5,
         "PayIkaDays = 25",
         "TSpecialityCode = '000084', StartDate = '2024-05-10', TSpecialInsurance = '11'",
         "",
         ToolSlots(5, 2024, 1),
         0,
         {{18, "601"}, {19, ""}, {16, ""}, {17, ""}, {13, "00"}}},
        {"SickPayWithoutStart",
         5,
         "PayTermId = 22, PayAbsentStartDate = NULL",
         "",
         "",
         ToolSlots(5, 2024, 1),
         0,
         {{16, marker}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction change(db());
        // The pay of contract 0 in the case's term, such as 5 for a month or 14 for the Christmas
        // bonus cases.
        const std::int64_t payId = PayOf(0, c.term);
        const auto &contract = school().contracts[0];
        // Tests the first character, so an empty clause runs no UPDATE.
        if (*c.paySet)
            Exec(QStringLiteral("UPDATE TeachersPay SET %1 WHERE PayId = ?")
                     .arg(QString::fromUtf8(c.paySet)),
                 {static_cast<long long>(payId)});
        if (*c.contractSet)
            Exec(QStringLiteral("UPDATE TeachersRelations SET %1 WHERE Id = ?")
                     .arg(QString::fromUtf8(c.contractSet)),
                 {static_cast<long long>(contract.id)});
        if (*c.masterSet)
            Exec(QStringLiteral("UPDATE TeachersMaster SET %1 WHERE Id = ?")
                     .arg(QString::fromUtf8(c.masterSet)),
                 {static_cast<long long>(contract.master)});
        // Only the cases with Package in the name need the 101 to 3129 pairing. NOT EXISTS keeps
        // repeated cases from inserting it twice. StatusZeroKeepsPackage has the pairing too but
        // still expects "0101".
        if (QString::fromUtf8(c.name).contains(QLatin1String("Package")))
            Exec(QStringLiteral("INSERT INTO MatchingKPK (kpk1, kpk2) SELECT '101', '3129' WHERE "
                                "NOT EXISTS (SELECT 1 FROM MatchingKPK WHERE kpk1 = '101')"));
        db::Recordset pay = PayRow(payId);
        // An ASSERT here returns from the whole test, so the cases after it do not run.
        ASSERT_FALSE(pay.Eof());
        // Totals start fresh for each case; only the row's fields are checked.
        reports::DeclarationTotals totals;
        const reports::DeclarationRow row = reports::BuildCoveringRow(
            db(), pay, reports::CoveringOptionsOf(c.params), c.line, totals);
        for (const auto &[field, expected] : c.fields)
            EXPECT_EQ(reports::FieldText(row[std::size_t(field)]), expected) << "field " << field;
    }
}

// An extra declaration line has its own codes and declares only its own deductions; under the
// ΤΕΚΑ fund only F28 counts and nothing is taken off the payable contributions.
TEST_F(CoveringFormTest, ExtraLinesAndFunds)
{
    const std::int64_t payId = PayOf(0, 5);
    Exec(QStringLiteral("UPDATE TeachersRelations SET TBranch = '0', TKAD = '8532', "
                        "TSpecialityCode = '233000', TCoverPackCode = '0101' WHERE Id = ?"),
         {static_cast<long long>(school().contracts[0].id)});
    AddExtraLine(0, 1, "F03", "8541", "7121", "101", payId, 10, 5);
    const reports::CoveringOptions regular = reports::CoveringOptionsOf(ToolSlots(5, 2024, 1));
    reports::DeclarationTotals totals;
    db::Recordset pay = PayRow(payId);
    const reports::DeclarationRow own = reports::BuildCoveringRow(db(), pay, regular, 0, totals);
    const reports::DeclarationRow extra = reports::BuildCoveringRow(db(), pay, regular, 1, totals);
    EXPECT_EQ(reports::FieldText(own[0]), QStringLiteral("0000 / 8532"));
    EXPECT_EQ(reports::FieldText(extra[0]), QStringLiteral("0000 / 8541"));
    EXPECT_EQ(reports::FieldText(extra[12]), QStringLiteral("007121"));
    EXPECT_EQ(reports::FieldText(extra[14]), QStringLiteral("101"));
    // The extra line declares only its own deduction: 10 employer plus 5 employee gives 15.
    EXPECT_DOUBLE_EQ(extra[24].toDouble(), 15.0);
    EXPECT_GT(own[24].toDouble(), 0.0);
    EXPECT_NE(own[24].toDouble(), own[24].toDouble() + 15.0);

    // Once an auxiliary activity is set, the extra line shows 8559 in place of its own 8541.
    Exec(QStringLiteral("UPDATE TeachersRelations SET TKAD2 = '8559' WHERE Id = ?"),
         {static_cast<long long>(school().contracts[0].id)});
    db::Recordset again = PayRow(payId);
    EXPECT_EQ(reports::FieldText(reports::BuildCoveringRow(db(), again, regular, 1, totals)[0]),
              QStringLiteral("0000 / 8559"));

    // ΤΕΚΑ: an F28 line alone, paid whole whatever the support percentage.
    Exec(QStringLiteral("UPDATE TeachersRelations SET MasterSupportPrc = 25, "
                        "SupportProgramType = 1, SupportFromDate = NULL, SupportToDate = NULL "
                        "WHERE Id = ?"),
         {static_cast<long long>(school().contracts[0].id)});
    AddExtraLine(0, 0, "F28", "", "", "", payId, 20, 10);
    // The last ToolSlots argument sets the fund slot to 1.
    const reports::CoveringOptions teka =
        reports::CoveringOptionsOf(ToolSlots(5, 2024, 1, {}, 0, 0, 1));
    db::Recordset tekaPay = PayRow(payId);
    const reports::DeclarationRow tekaRow =
        reports::BuildCoveringRow(db(), tekaPay, teka, 0, totals);
    // 20 + 10 = 30 in both fields, despite the 25 percent support set above.
    EXPECT_DOUBLE_EQ(tekaRow[24].toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(tekaRow[28].toDouble(), 30.0);
    EXPECT_EQ(reports::FieldText(tekaRow[13]), QStringLiteral("00"));
}

// The summary page: its period, month row and totals under each option.
TEST_F(CoveringFormTest, SummaryPage)
{
    // Each expected line is a prefix of one joined line of the first page, written as key and
    // texts separated by "|".
    struct Case {
        const char *name;
        std::array<QVariant, 11> params;
        const char *contractSet;
        int term;
        std::vector<const char *> lines;
    };
    // In DisplayMonth, type 3 and display month 7 give "03 ΕΠΑΝΥΠΟΒΟΛΗ" and a period of 07/2024 in
    // both rows, although the period slot holds 15.
    const std::vector<Case> cases = {
        {"DisplayMonth",
         ToolSlots(15, 2024, 3, 7),
         "",
         5,
         {"D2|ΤΥΠΟΣ ΔΗΛΩΣΗΣ:|03 ΕΠΑΝΥΠΟΒΟΛΗ", "D2|ΑΠΟ ΜΗΝΑ/ΕΤΟΣ:|07/2024",
          "D2|ΕΩΣ ΜΗΝΑ/ΕΤΟΣ:|07/2024", "D5||/|0|0,00|0,00"}},
        {"AuxiliaryOnlyAddsNoDays",
         ToolSlots(5, 2024, 4, {}, 1),
         "TCoverPackCode = '0101'",
         5,
         {"D5||ΣΥΝΟΛΑ:|0|"}},
        {"PackageWithoutDays",
         ToolSlots(5, 2024, 1),
         "TCoverPackCode2 = '1110'",
         5,
         {"D5||ΣΥΝΟΛΑ:|0|"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction change(db());
        host.messages.clear();
        // This UPDATE has no WHERE clause, so it changes every contract.
        if (*c.contractSet)
            Exec(QStringLiteral("UPDATE TeachersRelations SET %1")
                     .arg(QString::fromUtf8(c.contractSet)));
        // The auxiliary set needs an auxiliary deduction to declare the pay at all.
        AddExtraLine(0, 0, "F03", "", "", "", PayOf(0, c.term), 10, 5);
        // Host messages are cleared above so that a failed run shows only this run's messages.
        const std::vector<Page> pages = RunForm({PayOf(0, c.term)}, c.params);
        ASSERT_FALSE(pages.empty()) << Text(host.messages);
        const QStringList first = Joined(pages.front());
        for (const char *expected : c.lines) {
            const QString line = QString::fromUtf8(expected);
            // startsWith lets an expected line leave out its trailing fields.
            const bool found = std::any_of(first.begin(), first.end(),
                                           [&](const QString &l) { return l.startsWith(line); });
            EXPECT_TRUE(found) << expected << "\n" << Text(first);
        }
    }
}

// Pages: the summary, one line on the first numbered page, two on each later page, extra lines
// after their pay, the closing page last, every page naming its own number.
TEST_F(CoveringFormTest, PagesAndPageTexts)
{
    // The form holds pays plus extra lines in all: one line on the first numbered page, two on
    // each later page, then a closing page. For example, in FiveExtraLines 6 lines fill 1 + 2 + 2
    // + 1 pages, and the closing page makes 5.
    struct Case {
        const char *name;
        int pays;
        std::vector<int> extraLines; // extra lines of contract 0's type
        std::vector<QString> pageTexts;
    };
    const std::vector<Case> cases = {
        {"OnePay", 1, {}, {"Σελίδα: 1 από 2", "Σελίδα: 2 από 2"}},
        {"ThreePays", 3, {}, {"Σελίδα: 1 από 3", "Σελίδα: 2 από 3", "Σελίδα: 3 από 3"}},
        {"ExtraLinesOneAndThree",
         2,
         {1, 3},
         {"Σελίδα: 1 από 4", "Σελίδα: 2 από 4", "Σελίδα: 3 από 4", "Σελίδα: 4 από 4"}},
        {"FiveExtraLines",
         1,
         {1, 2, 3, 4, 5},
         {"Σελίδα: 1 από 5", "Σελίδα: 2 από 5", "Σελίδα: 3 από 5", "Σελίδα: 4 από 5",
          "Σελίδα: 5 από 5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction change(db());
        host.messages.clear();
        // Contract 0 first, then contracts of other types, so only the first pay has extra lines.
        std::vector<std::int64_t> ids{PayOf(0, 5)};
        // When extra lines are added, only contracts of a type other than contract 0's are taken,
        // because extra lines attach to the type and would add lines to their pays too.
        for (int n = 1; n < 5 && int(ids.size()) < c.pays; ++n)
            if (c.extraLines.empty() || TypeOf(n) != TypeOf(0))
                ids.push_back(PayOf(n, 5));
        // Fails if contracts 1 to 4 do not provide enough pays of a different type.
        ASSERT_EQ(int(ids.size()), c.pays);
        for (const int line : c.extraLines)
            AddExtraLine(0, line, "F03", "8541", "7121", QByteArray::number(100 + line).constData(),
                         ids.front(), 10, 5);
        const std::vector<Page> pages = RunForm(ids, ToolSlots(5, 2024, 1));
        EXPECT_TRUE(host.messages.isEmpty()) << Text(host.messages);
        // The recorded pages have one more entry than the numbered ones, the summary page, which
        // PageCount leaves out.
        ASSERT_EQ(pages.size(), c.pageTexts.size() + 1);
        EXPECT_EQ(pageCount, int(c.pageTexts.size()));
        EXPECT_TRUE(Joined(pages.front()).contains(QStringLiteral("D1|ΣΥΝΟΔΕΥΤΙΚΟ ΕΝΤΥΠΟ Α.Π.Δ.")));
        for (std::size_t p = 0; p < c.pageTexts.size(); ++p) {
            const Page &page = pages[p + 1];
            ASSERT_FALSE(page.empty());
            // Every numbered page opens with a D16 line whose second text names its own number and
            // the total.
            EXPECT_EQ(page.front().key, QStringLiteral("D16"));
            EXPECT_EQ(page.front().texts.value(1), c.pageTexts[p]);
        }
        // Extra lines follow their pay, in ascending number.
        QStringList packages;
        for (std::size_t p = 1; p < pages.size(); ++p)
            packages << Details(pages[p], QStringLiteral("ΠΑΚΕΤΟ ΚΑΛΥΨΗΣ:"));
        // One package detail per declared line: the pays' own lines plus the extra lines.
        ASSERT_EQ(packages.size(), qsizetype(c.pays + c.extraLines.size()));
        if (!c.extraLines.empty()) {
            // The pay's own line comes first, so the first extra line sits at index 1 or later,
            // and the rest must follow it one after another in ascending number.
            const qsizetype first = packages.indexOf(QString::number(100 + c.extraLines.front()));
            ASSERT_GE(first, 1) << Text(packages);
            for (std::size_t i = 0; i < c.extraLines.size(); ++i)
                EXPECT_EQ(packages.value(first + qsizetype(i)),
                          QString::number(100 + c.extraLines[i]));
        }
        // The last recorded page is the closing page, with the signature line.
        EXPECT_TRUE(Joined(pages.back()).contains(QStringLiteral("D14|Ο ΔΗΛΩΝ||Ο ΠΑΡΑΛΑΒΩΝ")));
    }
}

// No declared pay: the one message under the form's title, nothing output.
TEST_F(CoveringFormTest, NoDeclaredPay)
{
    const std::int64_t payId = PayOf(0, 5);
    // With every amount zeroed the pay has nothing to declare, so the run finds no rows.
    Exec(QStringLiteral("UPDATE TeachersPayOut SET MasterPayOutAmnt = 0, ClientPayOutAmnt = 0, "
                        "ClientPayOutExtraAmnt = 0 WHERE TeachersPay_PayID = ?"),
         {static_cast<long long>(payId)});
    const std::vector<Page> pages = RunForm({payId}, ToolSlots(5, 2024, 1));
    EXPECT_EQ(outcome, reports::RunOutcome::NoRows);
    EXPECT_TRUE(pages.empty());
    // Exactly one message: the title, a colon, and the no-rows text.
    EXPECT_EQ(host.messages,
              QStringList{kDiskTitle + QStringLiteral(": ") + reports::NoRowsText()});
}

// Printed silently to PDF: the summary page, the numbered pages, the percentage with two
// decimals.
TEST_F(CoveringFormTest, PrintedToPdf)
{
    Exec(QStringLiteral("UPDATE TeachersRelations SET MasterSupportPrc = 25 WHERE Id = ?"),
         {static_cast<long long>(school().contracts[0].id)});
    // The file is written under a temporary folder, with the folder's lifetime bounded by this
    // test.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("apdd.pdf"));
    const QString key = report::PrinterNameKey(reports::cls_RptTeachersAPDDisk::CacheName());
    // The user printer setting under the provider's cache name points at this file with a "pdf:"
    // prefix.
    settings::SetValue(settings::Scope::User, key, QStringLiteral("pdf:") + path);
    const std::array<QVariant, 11> params = ToolSlots(5, 2024, 1);
    context().ToolParams = params;
    {
        reports::cls_RptTeachersAPDDisk provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
        reports::ReportFilters filters = reports::EmptyFilters();
        outcome =
            provider.Main(reports::kDeclarationDiskCode, kDiskTitle,
                          reports::DeclarationSelectionOfPays({PayOf(0, 5)}), 0, 3, filters, true);
    }
    // Removing the setting keeps the routing from applying outside this test.
    settings::Remove(settings::Scope::User, key);
    EXPECT_EQ(outcome, reports::RunOutcome::Done);
    const QStringList pages = PdfPages(path, true);
    // Three PDF pages: the summary page and two numbered pages, the pay's page and the closing
    // page.
    ASSERT_EQ(pages.size(), 3) << Text(pages);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ΣΥΝΟΔΕΥΤΙΚΟ ΕΝΤΥΠΟ Α.Π.Δ.")))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Σελίδα: 1 από 2"))) << pages[1].toStdString();
    // The 25 percent support set at the start is printed with two decimals and a decimal comma.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("ΕΠΙΔΟΤ.ΕΡΓΟΔ.(%): 25,00")))
        << pages[1].toStdString();
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Σελίδα: 2 από 2"))) << pages[2].toStdString();
}

} // namespace payslipstest
