/*
 * Checks which stored pays the declaration's browse query selects, and how the tool window counts,
 * lists and hands them over. SetUp writes pays for December 2024, January 2025 and May or April of
 * 2019 and 2020, labelled by contract and by the bonus or suspension they stand for. The table
 * tests feed Month or Period choices to FixBrowseSql and compare label sets through Selected.
 * Further tests pin the query's condition text, the ticked-employee subset, the ceiling-row
 * refusal and the employee list. The ApdCountTest cases drive the tool itself and read the
 * messages, dialogs and context fields it leaves behind.
 */
#include "apd_fixture.h"

#include "files/insurance/apd_selection.h"
#include "testing/window_grab.h"

#include <QListWidget>

namespace apdtest {

namespace {

using Labels = std::set<std::string>;

insurance::ApdOptions Month(int month, int year, bool includeDX = false,
                            bool includeDXAnastolis = false)
{
    insurance::ApdOptions o;
    // The position is zero-based while the value is the month itself, so December gives position
    // 11 and value 12.
    o.periodPosition = month - 1;
    o.periodValue = month;
    o.year = year;
    o.includeDX = includeDX;
    o.includeDXAnastolis = includeDXAnastolis;
    return o;
}

insurance::ApdOptions Period(int term, int position, int year, int displayMonth)
{
    insurance::ApdOptions o;
    o.frequency = insurance::kFrequencyPayPeriod;
    // Supplementary is the type under which a pay-period choice passes ApdOptionsRefusal.
    o.type = insurance::kTypeSupplementary;
    o.periodValue = term;
    o.periodPosition = position;
    o.year = year;
    // Marks the display month as shown, so its value counts; the options tests refuse position 12
    // without it.
    o.displayMonthShown = true;
    o.displayMonth = displayMonth;
    return o;
}

} // namespace

// Employee A is paid by both companies of the insurance number, B by the first, C without
// contributions, and D by the company of another insurance number.
class ApdSelectionTest : public ApdTest {
protected:
    void SetUp() override
    {
        ApdTest::SetUp();
        a = Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"),
                     QStringLiteral("111111111"));
        b = Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Βασίλης"),
                     QStringLiteral("222222222"), QStringLiteral("17"));
        c = Employee(QStringLiteral("Γεωργίου"), QStringLiteral("Γιώργος"),
                     QStringLiteral("333333333"));
        d = Employee(QStringLiteral("Δημητρίου"), QStringLiteral("Δήμητρα"),
                     QStringLiteral("444444444"));
        // A has a contract with both companies of the shared insurance number, and D only with
        // company 3, which has another number.
        a1 = Contract(a, 1);
        a2 = Contract(a, 2);
        b1 = Contract(b, 1);
        c1 = Contract(c, 1);
        d3 = Contract(d, 3);
        Pay("A1-Dec24", a1, 12, 12, 2024);
        Pay("A1-Xmas24", a1, 14, 12, 2024);
        // B's December suspension pay, which only the bonus boxes bring into a selection.
        Pay("B1-XmasSusp24", b1, 41, 12, 2024);
        Pay("A1-Jan25", a1, 1, 1, 2025);
        Pay("A2-Jan25", a2, 1, 1, 2025);
        Pay("B1-Jan25", b1, 1, 1, 2025);
        // C's pay has zero contributions, yet the month cases still expect it to be selected.
        Pay("C1-Jan25", c1, 1, 1, 2025, false);
        // School 4 keeps this pay out of every case, since the condition asks for PaySchools_ID=0.
        Pay("B1-Jan25-Dept", b1, 1, 1, 2025, true, 4);
        Pay("D3-Jan25", d3, 1, 1, 2025);
        for (const int year : {2019, 2020}) {
            const std::string y = std::to_string(year);
            Pay("A1-May" + y, a1, 5, 5, year);
            Pay("A1-Easter" + y, a1, 13, 5, year);
            // B's Easter suspension pay is stored in April, while A's Easter pay is stored in May.
            Pay("B1-EasterSusp" + y, b1, 40, 4, year);
        }
    }

    QString Sql(const insurance::ApdOptions &options, std::vector<std::int64_t> ids = {},
                bool pDisk = true)
    {
        // The subset list is passed with company 1; an empty list selects all employees.
        return insurance::FixBrowseSql(db(), options, {1, std::move(ids)}, true, pDisk);
    }

    std::int64_t a = 0, b = 0, c = 0, d = 0;
    std::int64_t a1 = 0, a2 = 0, b1 = 0, c1 = 0, d3 = 0;
};

TEST_F(ApdSelectionTest, ThePeriodAndBonusBoxesChooseThePays)
{
    const struct {
        const char *name;
        insurance::ApdOptions options;
        Labels selected;
    } cases[] = {
        {"DecemberWithoutTheChristmasBox", Month(12, 2024), {"A1-Dec24"}},
        {"DecemberWithTheChristmasBox",
         Month(12, 2024, true),
         {"A1-Dec24", "A1-Xmas24", "B1-XmasSusp24"}},
        {"JanuaryWithTheChristmasBox",
         Month(1, 2025, true),
         {"A1-Jan25", "A2-Jan25", "B1-Jan25", "C1-Jan25", "A1-Xmas24", "B1-XmasSusp24"}},
        {"JanuaryWithTheSuspensionBox",
         Month(1, 2025, false, true),
         {"A1-Jan25", "A2-Jan25", "B1-Jan25", "C1-Jan25", "B1-XmasSusp24"}},
        {"JanuaryAlone", Month(1, 2025), {"A1-Jan25", "A2-Jan25", "B1-Jan25", "C1-Jan25"}},
        {"May2020WithoutTheEasterBox", Month(5, 2020), {"A1-May2020"}},
        {"May2019TakesAllOfMay", Month(5, 2019), {"A1-May2019", "A1-Easter2019"}},
        {"May2020WithTheEasterBox",
         Month(5, 2020, true),
         {"A1-May2020", "A1-Easter2020", "B1-EasterSusp2020"}},
        {"AprilWithoutTheEasterBox", Month(4, 2020), {}},
        {"EasterPeriodOfMay2020", Period(13, 12, 2020, 5), {"A1-Easter2020", "B1-EasterSusp2020"}},
        {"SuspendedEasterPeriodOfMay2020", Period(40, 14, 2020, 5), {"B1-EasterSusp2020"}},
        {"EasterPeriodStoredInMay2019", Period(13, 12, 2019, 5), {"A1-Easter2019"}},
        {"EasterPeriodOfApril2019", Period(13, 12, 2019, 4), {}},
    };
    // Each case must select the same pays whether pDisk is true or false.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Selected(Sql(c.options)), c.selected);
        EXPECT_EQ(Selected(Sql(c.options, {}, false)), c.selected);
    }
}

TEST_F(ApdSelectionTest, TheConditionReadsAsTheFileExpects)
{
    // The doubled quote stores 12'34567, and the expected condition shows the number without the
    // quote.
    db().Execute(QStringLiteral("UPDATE Companies SET IKANo = '12''34567' WHERE Id = 1"));
    const QString sql = Sql(Month(3, 2024));
    // The spacing is compared exactly, including the double spaces around PaySchools_ID.
    EXPECT_TRUE(sql.contains(QStringLiteral(
        " where Companies.IKANo ='1234567' And PayMonth=3 And PayYear=2024 And  PaySchools_ID=0 "
        "and  RelationsPayIKAAmnts.Expired = 0 Order By TeachersMaster.TaxNo,")))
        << sql.toStdString();
}

TEST_F(ApdSelectionTest, ATickedSubsetRestrictsTheSelection)
{
    // A's pays from both companies come with A alone, and a list of two employees gives one pay
    // each.
    EXPECT_EQ(Selected(Sql(Month(1, 2025), {a})), (Labels{"A1-Jan25", "A2-Jan25"}));
    EXPECT_EQ(Selected(Sql(Month(1, 2025), {b, c})), (Labels{"B1-Jan25", "C1-Jan25"}));
}

TEST_F(ApdSelectionTest, EachPayNeedsExactlyOneCurrentCeilingRow)
{
    // The fixture's single current row raises no refusal.
    EXPECT_EQ(insurance::CeilingRowsRefusal(db(), Month(1, 2025), {1, {}}), QString());
    db().Execute(QStringLiteral("INSERT INTO RelationsPayIKAAmnts (Relations_ID, Expired) "
                                "VALUES (?, 0)"),
                 {static_cast<long long>(type)});
    // A second current row makes the refusal name the type and count 2 rows.
    const QString twice = insurance::CeilingRowsRefusal(db(), Month(1, 2025), {1, {}});
    EXPECT_TRUE(twice.contains(QStringLiteral("«Τύπος ΑΠΔ»: έχει 2 τρέχουσες εγγραφές")))
        << twice.toStdString();
    // Setting every row to Expired -1 leaves no current row, which gives the other refusal text.
    db().Execute(QStringLiteral("UPDATE RelationsPayIKAAmnts SET Expired = -1"));
    const QString none = insurance::CeilingRowsRefusal(db(), Month(1, 2025), {1, {}});
    EXPECT_TRUE(none.contains(QStringLiteral("«Τύπος ΑΠΔ»: δεν έχει τρέχουσα εγγραφή")))
        << none.toStdString();
    // A period without pays needs nothing.
    EXPECT_EQ(insurance::CeilingRowsRefusal(db(), Month(7, 2025), {1, {}}), QString());
}

TEST_F(ApdSelectionTest, TheListHoldsEachEmployeeOnceAndTellsNamesakesApart)
{
    const std::int64_t namesake =
        Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QStringLiteral("555555555"));
    // The namesake has a contract only with company 2, but is still listed for company 1 through
    // the shared insurance number.
    Contract(namesake, 2);
    const std::vector<insurance::ApdEmployeeItem> items =
        insurance::ApdEmployeeItems(db(), {1, {}});
    std::vector<std::pair<QString, std::int64_t>> listed;
    for (const auto &item : items)
        listed.emplace_back(item.text, item.employeeId);
    // Namesakes are told apart by tax number, a stored RegNo is shown in parentheses, and D of
    // company 3 is absent.
    const std::vector<std::pair<QString, std::int64_t>> expected = {
        {QStringLiteral("Αλεξίου Άννα - ΑΦΜ: 111111111"), a},
        {QStringLiteral("Αλεξίου Άννα - ΑΦΜ: 555555555"), namesake},
        {QStringLiteral("Βασιλείου Βασίλης (17)"), b},
        {QStringLiteral("Γεωργίου Γιώργος"), c},
    };
    EXPECT_EQ(listed, expected);
}

// An empty subclass, so the tests that drive the tool window are reported as their own group.
class ApdCountTest : public ApdSelectionTest {};

TEST_F(ApdCountTest, TheCountTakesEachPaidEmployeeOnce)
{
    // With the work date in January 2025, the covering form later receives period 1 and year 2025.
    context.WorkDate = QDate(2025, 1, 31);
    Tools();
    // Unticking the bonus box keeps the selection to January's own pays.
    Tick("chkIncludeDX", false);
    Click("cmdTeachersCount");
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].title,
              QStringLiteral("Σύνολο Εργαζομένων για την ΑΠΔ του ΙΚΑ"));
    // A's two January pays count as one employee, and the count is 2.
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Το σύνολο των Εργαζομένων που θα εξαχθούν στο αρχείο, είναι: "
                             "\r\n** 2 **"));
    EXPECT_TRUE(context.ApdToolSql.contains(QStringLiteral("Order By TeachersMaster.TaxNo")));
    // ToolParams index 3 reads 1 and index 10 reads 0 after the count.
    EXPECT_EQ(context.ToolParams[3].toInt(), 1);
    EXPECT_EQ(context.ToolParams[10].toInt(), 0);
}

TEST_F(ApdCountTest, AnEmptyPeriodAndTwoCeilingRowsAreReported)
{
    // July 2025 has no pays, so the count shows the no-rows text.
    context.WorkDate = QDate(2025, 7, 31);
    Tools();
    Click("cmdTeachersCount");
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Σύνολο Εργαζομένων Αρχείου"));
    EXPECT_EQ(answers.messages()[0].text, insurance::NoApdRowsText());

    db().Execute(QStringLiteral("INSERT INTO RelationsPayIKAAmnts (Relations_ID, Expired) "
                                "VALUES (?, 0)"),
                 {static_cast<long long>(type)});
    // The tool is built again after the work date changes and a second current ceiling row is
    // added.
    context.WorkDate = QDate(2025, 1, 31);
    Tools();
    answers.Clear();
    context.ApdToolSql.clear();
    Click("cmdTeachersCount");
    Click("cmdShow");
    // Count and Show together leave three messages, and the first and third name the type. No
    // dialog opens and no query is handed over, so the refusal stops Show before frmRptIKA.
    ASSERT_EQ(answers.messages().size(), 3u) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages()[0].text.contains(QStringLiteral("«Τύπος ΑΠΔ»")));
    EXPECT_TRUE(answers.messages()[2].text.contains(QStringLiteral("«Τύπος ΑΠΔ»")));
    EXPECT_TRUE(answers.dialogs().empty());
    EXPECT_TRUE(context.ApdToolSql.isEmpty());
}

TEST_F(ApdCountTest, TheCoveringFormReadsTheSelectionInItsOrder)
{
    context.WorkDate = QDate(2025, 1, 31);
    Tools();
    Tick("chkIncludeDX", false);
    std::set<std::string> selected;
    QString order;
    // The callback runs while frmRptIKA is open, so it reads the query and parameters handed over
    // at that moment.
    answers.Drive([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frmRptIKA"));
        selected = Selected(context.ApdToolSql);
        order = context.ApdToolSql.mid(context.ApdToolSql.indexOf(QStringLiteral("Order By")));
        EXPECT_EQ(context.ToolParams[1].toInt(), 1);
        EXPECT_EQ(context.ToolParams[2].toInt(), 2025);
        return int(QDialog::Accepted);
    });
    Click("cmdShow");
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmRptIKA")});
    EXPECT_EQ(selected, (Labels{"A1-Jan25", "A2-Jan25", "B1-Jan25", "C1-Jan25"}));
    // The covering form orders by month and surname, while the count's query orders by tax number.
    EXPECT_TRUE(
        order.startsWith(QStringLiteral("Order By TeachersPay.PayMonth,TeachersMaster.SurName")))
        << order.toStdString();
}

TEST_F(ApdCountTest, ATickedSubsetRestrictsCountAndPrint)
{
    context.WorkDate = QDate(2025, 1, 31);
    Tools();
    Tick("chkIncludeDX", false);
    Click("cmdTeachers");
    EXPECT_FALSE(Control<QWidget>("sspTeachers")->isHidden());
    QListWidget *list = Control<QListWidget>("lstTeachers");
    // A, B and C are listed; D belongs to another insurance number.
    ASSERT_EQ(list->count(), 3);
    Click("cmdSelectTeachers");
    Click("cmdClearTeachers");
    list->item(1)->setCheckState(Qt::Checked); // Βασιλείου
    Click("cmdCloseTeachers");
    EXPECT_TRUE(Control<QWidget>("sspTeachers")->isHidden());
    // A bold button marks an active subset after the panel closes.
    EXPECT_TRUE(Control<QPushButton>("cmdTeachers")->font().bold());

    answers.Clear();
    Click("cmdTeachersCount");
    ASSERT_EQ(answers.messages().size(), 1u);
    // Only B is counted, and Show selects B's January pay alone.
    EXPECT_TRUE(answers.messages()[0].text.endsWith(QStringLiteral("** 1 **")));
    Click("cmdShow");
    EXPECT_EQ(Selected(context.ApdToolSql), (Labels{"B1-Jan25"}));

    // The panel opens again with its ticks; closed with none, no condition is left.
    Click("cmdTeachers");
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    Click("cmdClearTeachers");
    // Esc closes the panel, not the window.
    QMetaObject::invokeMethod(tools.get(), "reject");
    EXPECT_TRUE(Control<QWidget>("sspTeachers")->isHidden());
    EXPECT_FALSE(Control<QPushButton>("cmdTeachers")->font().bold());
    Click("cmdShow");
    // With no ticks left, Show selects all four January pays again.
    EXPECT_EQ(Selected(context.ApdToolSql).size(), 4u);
}

TEST_F(ApdCountTest, NoEmployeesLeaveThePanelHidden)
{
    // Companies 1 and 2 move to another number, so company 4 has its own number and no employees.
    db().Execute(QStringLiteral("UPDATE Companies SET IKANo = '0555555' WHERE Id IN (1, 2)"));
    db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company, IKANo) VALUES "
                                "(4, 'Δέλτα', '0777777')"));
    context.CurrentCompanyId = 4;
    Tools();
    Click("cmdTeachers");
    // Clicking cmdTeachers with no employees shows the no-rows text, and the panel stays hidden.
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].text, insurance::NoApdRowsText());
    EXPECT_TRUE(Control<QWidget>("sspTeachers")->isHidden());
}

TEST_F(ApdCountTest, ScreenshotOfTheEmployeePanel)
{
    Tools();
    Click("cmdTeachers");
    Control<QListWidget>("lstTeachers")->item(0)->setCheckState(Qt::Checked);
    // GrabWindow returns false when no screenshot directory is set, and the test is then skipped.
    if (!fixtures::GrabWindow(tools.get(), QStringLiteral("frmTeachersTools_Employees")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
}

} // namespace apdtest
