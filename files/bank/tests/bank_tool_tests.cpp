/*
 * Drives the bank-file tool window through its named child controls and checks what each choice
 * does to the others. It covers which fields show, which buttons enable, which pay date is kept,
 * and which SQL selection and report condition come out. SetUp seeds a relation, Employee adds a
 * fully linked employee with one pay, and Tool builds a fresh main window and tool on a fixed
 * clock, replacing any earlier tool. Helpers find controls by object name, and Choose emits
 * activated by hand, as a clerk's click would. The picture tests also check layout: no clipped
 * text, buttons that keep their place, and a tool that stays inside a small main window.
 */
#include "files/bank/bank_windows.h"
#include "files/bank/frm_teachers_tools_bank.h"

#include "reports/window/report_dispatch.h"
#include "reports/window/windows.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <memory>
#include <optional>

namespace banktest {

// Indices in cmbBankCode. Index 0 is the entry with no bank, which keeps the create button
// disabled and adds no BankCode condition, so the four banks sit at 1 to 4 and the box counts five
// entries.
constexpr int kAlphaPosition = 1;
constexpr int kEurobankPosition = 2;
constexpr int kPiraeusPosition = 3;
constexpr int kNationalPosition = 4;

// The bank tool over the main window, with the real print-choice dialogs, on a clock that
// reads Friday 8 March 2024.
class BankToolTest : public shelltest::MdiTest {
protected:
    // Runs before each test, but the tool itself is built only when a test calls Tool, so a test
    // may change context or seed rows first.
    void SetUp() override
    {
        MdiTest::SetUp();
        // WorkDate picks the month the tool loads. The pay-date rule uses the clock that Tool sets
        // instead, so the two can differ within one test.
        context.WorkDate = QDate(2024, 3, 31);
        // Employee links every contract to this one relation, so it must exist before any Employee
        // call; its id is kept in relation.
        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES ('Τύπος')"));
        relation = db().LastInsertId();
    }

    void TearDown() override
    {
        // The tool was given the main window as parent, so it is destroyed first, while that
        // window still exists, before the base fixture tears the main window down.
        tool.reset();
        MdiTest::TearDown();
    }

    bank::frmTeachersTools_Bank &Tool()
    {
        // Each call builds a new registry, so the print-choice dialogs and bank windows belong to
        // the main window opened here, not to one from an earlier call.
        shell::WindowRegistry windows = shelltest::StandInWindows();
        reports::RegisterPrintChoiceDialogs(windows, providers);
        bank::RegisterBankWindows(windows);
        shell::frmMdi &main = Open(std::move(windows));
        // Assigning to tool destroys any tool from an earlier call in the same test, so a second
        // Tool call starts again from the loaded state.
        tool = std::make_unique<bank::frmTeachersTools_Bank>(context, messages, &main);
        // Every test's "today" comes from here. The pay-date rule compares against it: that day
        // itself enables the buttons and the day before greys them.
        tool->SetClock([] { return QDateTime(QDate(2024, 3, 8), QTime(10, 0)); });
        return *tool;
    }

public:
    // Adds one employee the bank tool can see: a master row with BankCode 5, membership in company
    // 1, one contract to the SetUp relation, and one pay of term 3, month 3 of 2024, school 0, for
    // 900. Returns the master id, which the employee list keeps as item data.
    std::int64_t Employee(const QString &surname, const QString &name, const QString &taxNo,
                          const QString &regNo = {}, const QString &category = {})
    {
        // An empty regNo or category is stored as a NULL db::Value rather than an empty string, so
        // such an employee has no category for the category filter.
        db().Execute(QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, TaxNo, RegNo, "
                                    "TeachersCategory, BankCode) VALUES (?, ?, ?, ?, ?, 5)"),
                     {surname, name, taxNo, regNo.isEmpty() ? db::Value() : db::Value(regNo),
                      category.isEmpty() ? db::Value() : db::Value(category)});
        const std::int64_t id = db().LastInsertId();
        db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                    "TeachersCompaniesCompanyId) VALUES (?, 1)"),
                     {static_cast<long long>(id)});
        db().Execute(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, "
                                    "RelationId, PayWay, StartDate) VALUES (?, 1, ?, 0, "
                                    "'2023-09-01')"),
                     {static_cast<long long>(id), static_cast<long long>(relation)});
        // The contract id becomes the pay's PayTeacherRelationId, one of the sort keys of the
        // built bank SQL.
        const std::int64_t contract = db().LastInsertId();
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayMonth, PayYear, PaySchools_ID, PayFinalAmnt) "
                                    "VALUES (?, ?, 3, 3, 2024, 0, 900)"),
                     {static_cast<long long>(id), static_cast<long long>(contract)});
        return id;
    }

    // Searches only under the current tool, so it must follow a Tool call; a name that matches
    // nothing there gives whatever Find returns for a miss.
    template <typename T> T *Control(const char *name)
    {
        return shelltest::Find<T>(tool.get(), QString::fromLatin1(name));
    }
    // setCurrentIndex alone never emits QComboBox::activated, which fires only on a user's choice,
    // so the signal is emitted by hand to run the tool's handlers.
    void Choose(const char *combo, int position)
    {
        QComboBox *box = Control<QComboBox>(combo);
        box->setCurrentIndex(position);
        emit box->activated(position);
    }
    void Click(const char *name) { Control<QAbstractButton>(name)->click(); }
    // Sets the date as typing would. The weekend correction runs only on focusLeft, which tests
    // emit separately.
    void TypeDate(const QDate &date) { Control<shell::DateBox>("mhPayDate")->SetDate(date); }
    bool Enabled(const char *name) { return Control<QWidget>(name)->isEnabled(); }
    bool Hidden(const char *name) { return Control<QWidget>(name)->isHidden(); }

    // Handed to the real print-choice dialogs that Tool registers.
    reports::ReportProviders providers;
    std::int64_t relation = 0;
    std::unique_ptr<bank::frmTeachersTools_Bank> tool;
};

TEST_F(BankToolTest, LoadingTakesTheWorkingMonth)
{
    // A mid-month work date replaces the one from SetUp before the tool reads it.
    context.WorkDate = QDate(2024, 3, 15);
    Tool();
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Αρχείο Τράπεζας"));
    EXPECT_EQ(Control<shell::NumberInput>("mhYear")->Value(), 2024);
    // The term box index is the month less one: month 3 gives index 2. The SQL test shows that
    // index as PayTermId=3.
    EXPECT_EQ(Control<QComboBox>("cmbPayTerm")->currentIndex(), 2);
    // The months box shows only for a term past the month terms, as the test with index 13 shows.
    EXPECT_TRUE(Hidden("cmbPayMonths"));
    EXPECT_EQ(Control<QComboBox>("cmbViewExtra")->currentText(), QStringLiteral("Ναι"));
    // Five entries: the blank at 0 and the four banks at the k…Position indices.
    EXPECT_EQ(Control<QComboBox>("cmbBankCode")->count(), 5);
    for (const char *name : {"fcPayDate", "fcFileName", "fcDiskSerial", "cmbBankFileType",
                             "fcXMLInfo", "sspTeachers", "sspCategories"})
        EXPECT_TRUE(Hidden(name)) << name;
    // With no bank chosen, the letter and create buttons stay disabled, while cmdShow_1 is usable
    // at once.
    EXPECT_FALSE(Enabled("cmdShow_0"));
    EXPECT_FALSE(Enabled("cmdCreateDisk"));
    EXPECT_TRUE(Enabled("cmdShow_1"));
}

// Each bank change works out again whether a pay date is needed and whether the buttons may
// enable. A bank that needs no date enables them at once and keeps the date field hidden.
TEST_F(BankToolTest, EveryBankChangeRunsThePayDateRuleAgain)
{
    Tool();
    Choose("cmbBankCode", kNationalPosition);
    EXPECT_TRUE(Hidden("fcPayDate"));
    EXPECT_TRUE(Enabled("cmdShow_0"));
    EXPECT_TRUE(Enabled("cmdCreateDisk"));

    // The National Bank needs no date; Alpha does, and its box is empty.
    Choose("cmbBankCode", kAlphaPosition);
    EXPECT_FALSE(Hidden("fcPayDate"));
    EXPECT_FALSE(Enabled("cmdShow_0"));
    EXPECT_FALSE(Enabled("cmdCreateDisk"));

    // Checked against the tool's clock: that same day and any later day enable both buttons, and
    // the day before disables them.
    const struct {
        QDate date;
        bool enabled;
    } cases[] = {{QDate(2024, 3, 8), true}, {QDate(2024, 3, 7), false}, {QDate(2024, 4, 1), true}};
    for (const auto &c : cases) {
        TypeDate(c.date);
        EXPECT_EQ(Enabled("cmdShow_0"), c.enabled) << c.date.toString().toStdString();
        EXPECT_EQ(Enabled("cmdCreateDisk"), c.enabled);
    }
    // Back on the blank entry, create is disabled again even though a valid date is still typed.
    Choose("cmbBankCode", 0);
    EXPECT_FALSE(Enabled("cmdCreateDisk"));
}

// The fixture clock's day is a Friday, so the next two days are a Saturday and a Sunday. For
// kAlphaPosition both become the following Monday and a weekday stays; kEurobankPosition keeps the
// Saturday as typed.
TEST_F(BankToolTest, AlphaMovesAWeekendPayDateToMonday)
{
    const struct {
        int bankPosition;
        QDate typed;
        QDate kept;
    } cases[] = {
        {kAlphaPosition, QDate(2024, 3, 9), QDate(2024, 3, 11)},
        {kAlphaPosition, QDate(2024, 3, 10), QDate(2024, 3, 11)},
        {kAlphaPosition, QDate(2024, 3, 12), QDate(2024, 3, 12)},
        {kEurobankPosition, QDate(2024, 3, 9), QDate(2024, 3, 9)},
    };
    Tool();
    for (const auto &c : cases) {
        Choose("cmbBankCode", c.bankPosition);
        TypeDate(c.typed);
        // The correction runs when the date box loses focus, not on SetDate, so the signal is
        // emitted before the kept date is read.
        emit Control<shell::DateBox>("mhPayDate")->focusLeft();
        EXPECT_EQ(Control<shell::DateBox>("mhPayDate")->Date(), c.kept)
            << c.typed.toString().toStdString();
    }
}

TEST_F(BankToolTest, FileTypesShowTheSerialOrTheLinks)
{
    // Set before Tool because the link labels depend on these values; each test's tool is built
    // after them.
    shelltest::SetMachineValue(
        QStringLiteral("AlphaConversionTool"),
        QStringLiteral("https://bank.example/conversionutility/xml-conversion/"));
    shelltest::SetMachineValue(QStringLiteral("AlphaConversionGuide"),
                               QStringLiteral("https://bank.example/files/guide.pdf"));
    Tool();
    Choose("cmbBankCode", kAlphaPosition);
    EXPECT_EQ(Control<QComboBox>("cmbBankFileType")->count(), 4);
    // Type 3 is the only type that shows the disk serial, hides both link labels and drops [TXT]
    // from lbXMLInfo; types 0 to 2 do the reverse. For kPiraeusPosition, each of its three types
    // keeps the serial and shows no link.
    for (int type = 0; type <= 3; ++type) {
        Choose("cmbBankFileType", type);
        EXPECT_EQ(Hidden("fcDiskSerial"), type != 3) << type;
        EXPECT_EQ(Hidden("lbLinkToBank"), type == 3) << type;
        EXPECT_EQ(Hidden("lbXMLConversionInfo"), type == 3) << type;
        EXPECT_EQ(Control<QLabel>("lbXMLInfo")->text().contains(QStringLiteral("[TXT]")),
                  type != 3);
    }
    Choose("cmbBankCode", kPiraeusPosition);
    for (int type = 0; type <= 2; ++type) {
        Choose("cmbBankFileType", type);
        EXPECT_FALSE(Hidden("fcDiskSerial")) << type;
        EXPECT_TRUE(Hidden("lbLinkToBank")) << type;
    }
    // Removed before the second Tool call, so the rebuilt tool finds no addresses and hides both
    // links.
    shelltest::RemoveMachineValue(QStringLiteral("AlphaConversionTool"));
    shelltest::RemoveMachineValue(QStringLiteral("AlphaConversionGuide"));

    // No address set: Alpha shows no links.
    Tool();
    Choose("cmbBankCode", kAlphaPosition);
    Choose("cmbBankFileType", 1);
    EXPECT_TRUE(Hidden("lbLinkToBank"));
    EXPECT_TRUE(Hidden("lbXMLConversionInfo"));
}

TEST_F(BankToolTest, ANonMonthTermTakesNoExtraPays)
{
    Tool();
    Choose("cmbPayTerm", 13); // pay term 14
    // A term past the months shows the months box at its first entry and forces cmbViewExtra to
    // "Όχι".
    EXPECT_FALSE(Hidden("cmbPayMonths"));
    EXPECT_EQ(Control<QComboBox>("cmbPayMonths")->currentIndex(), 0);
    EXPECT_EQ(Control<QComboBox>("cmbViewExtra")->currentText(), QStringLiteral("Όχι"));
    // Choosing the other cmbViewExtra entry is undone while such a term stays chosen.
    Choose("cmbViewExtra", 0);
    EXPECT_EQ(Control<QComboBox>("cmbViewExtra")->currentText(), QStringLiteral("Όχι"));
    // A month term hides the months box again and restores "Ναι".
    Choose("cmbPayTerm", 1);
    EXPECT_TRUE(Hidden("cmbPayMonths"));
    EXPECT_EQ(Control<QComboBox>("cmbViewExtra")->currentText(), QStringLiteral("Ναι"));
}

// Each case starts a fresh tool and makes its choices. It then checks that the SQL from
// BuildBankSql holds the condition with its outer blanks, that LastReportCondition holds it
// trimmed, that the SQL ends with the fixed sort and that the database runs it.
TEST_F(BankToolTest, TheSelectionHoldsTheChosenConditions)
{
    // The categories A, B and C fill lstCategories with three entries in that order, which the
    // third case relies on when ticking items 0 and 1.
    Employee(QStringLiteral("Άλφα"), QStringLiteral("Α"), QStringLiteral("1"), {}, "A");
    Employee(QStringLiteral("Βήτα"), QStringLiteral("Β"), QStringLiteral("2"), {}, "B");
    Employee(QStringLiteral("Γάμμα"), QStringLiteral("Γ"), QStringLiteral("3"), {}, "C");
    // The ORDER BY every built statement ends with. It keeps each employee's pays together and in
    // period order.
    const QString kSort =
        QStringLiteral(" Order By SurName,Name,FathersName,RegNo, TeachersPay.PayTeacherRelationId,"
                       "TeachersPay.PayYear,TeachersPay.PayMonth");
    const struct {
        const char *what;
        std::function<void(BankToolTest &)> choose;
        QString part;
    } cases[] = {
        {"third term without extras",
         [](BankToolTest &t) {
             // Term index 2 is PayTermId 3 for the loaded year. The expected text is the tool's
             // whole term condition for this choice, double blanks included, since the comparison
             // is literal.
             t.Choose("cmbPayTerm", 2);
             t.Choose("cmbViewExtra", 1);
         },
         QStringLiteral(" (PayTermId=3 And PayYear=2024 OR  PayMonth=3 And PayYear=2024 And "
                        "PayTermId=22) And ")},
        {"term 14 in December",
         [](BankToolTest &t) {
             t.Choose("cmbPayTerm", 13);
             // For term 14, cmbPayMonths index 12 adds PayMonth=12 to the term and year.
             t.Choose("cmbPayMonths", 12);
         },
         QStringLiteral(" PayTermId=14 And PayYear=2024 And PayMonth=12 And ")},
        {"two categories",
         [](BankToolTest &t) {
             auto *list = t.Control<QListWidget>("lstCategories");
             ASSERT_EQ(list->count(), 3);
             list->item(0)->setCheckState(Qt::Checked);
             list->item(1)->setCheckState(Qt::Checked);
         },
         QStringLiteral(" TeachersMaster.TeachersCategory In ('A','B') And ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Tool();
        c.choose(*this);
        // Besides returning the statement, BuildBankSql leaves its WHERE part in
        // context.LastReportCondition, which the checks read.
        const QString sql = tool->BuildBankSql(true, QString());
        EXPECT_TRUE(context.LastReportCondition.contains(c.part.trimmed()))
            << context.LastReportCondition.toStdString();
        EXPECT_TRUE(sql.contains(c.part)) << sql.toStdString();
        EXPECT_TRUE(sql.endsWith(kSort));
        // Running the statement shows that the joined pieces form SQL the database accepts.
        EXPECT_NO_THROW(db().Query(sql));
    }

    // No category ticked: no category condition; no bank: no bank condition.
    Tool();
    tool->BuildBankSql(true, QString());
    EXPECT_FALSE(context.LastReportCondition.contains(QStringLiteral("TeachersCategory")));
    EXPECT_FALSE(context.LastReportCondition.contains(QStringLiteral("BankCode")));

    // The worked example.
    context.CurrentCompanyId = 5;
    Tool();
    Choose("cmbPayTerm", 2);
    Choose("cmbBankCode", kAlphaPosition);
    const QString sql = tool->BuildBankSql(true, QString());
    // Company 5, term index 2 and kAlphaPosition give exactly this: company, month 3, year 2024,
    // BankCode=5 and PaySchools_ID=0. The SQL ends with a blank, this condition and the sort.
    EXPECT_EQ(context.LastReportCondition,
              QStringLiteral("Where TeachersCompaniesCompanyId=5 And PayMonth=3 And PayYear=2024 "
                             "And  BankCode=5 And PaySchools_ID=0"));
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" ") + context.LastReportCondition + kSort));
}

TEST_F(BankToolTest, NamesakesAreTwoEntriesAndCategoriesDropTheSubset)
{
    const auto first = Employee(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"),
                                QStringLiteral("111111111"));
    const auto second = Employee(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"),
                                 QStringLiteral("222222222"));
    Tool();
    Click("cmdTeachers");
    auto *list = Control<QListWidget>("lstTeachers");
    // Same surname and name but different tax numbers give two entries, in insertion order, each
    // carrying its master id as UserRole data. Their texts differ, so the clerk can tell them
    // apart.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toLongLong(), first);
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toLongLong(), second);
    EXPECT_NE(list->item(0)->text(), list->item(1)->text());
    // The panel opens only when there are employees to list.
    EXPECT_FALSE(Hidden("sspTeachers"));

    // Ticking the second entry and closing the panel makes the selection. The button turns bold
    // and the condition names that master id alone.
    list->item(1)->setCheckState(Qt::Checked);
    Click("cmdCloseTeachers");
    EXPECT_TRUE(Hidden("sspTeachers"));
    EXPECT_TRUE(Control<QPushButton>("cmdTeachers")->font().bold());
    tool->BuildBankSql(true, QString());
    EXPECT_TRUE(context.LastReportCondition.contains(
        QStringLiteral("TeachersCompanies.TeachersCompaniesMasterId In (%1)").arg(second)));

    // Opening the category panel drops the employee subset: the list empties, the button loses its
    // bold, and the next condition names no master ids.
    Click("cmdCategories");
    EXPECT_FALSE(Hidden("sspCategories"));
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(Control<QPushButton>("cmdTeachers")->font().bold());
    Click("cmdCloseCategories");
    tool->BuildBankSql(true, QString());
    EXPECT_FALSE(context.LastReportCondition.contains(QStringLiteral("TeachersCompaniesMasterId")));
}

TEST_F(BankToolTest, AnEmptyEmployeeListSaysSo)
{
    Tool();
    Click("cmdTeachers");
    // With no employees the panel stays closed, and exactly one message box says that no records
    // match the filters.
    EXPECT_TRUE(Hidden("sspTeachers"));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ "
                             "διορθώστε..."));
}

// Both print buttons open frmRptBank owned by the tool; only cmdShow_0 asks for the cover letter.
// The bank code, pay date and SQL reach the dialog through context, set before it appears.
TEST_F(BankToolTest, ThePrintButtonsHandTheirChoicesToTheBankDialog)
{
    Tool();
    Choose("cmbBankCode", kAlphaPosition);
    TypeDate(QDate(2024, 3, 11));
    struct Seen {
        QString dialog;
        bool letter = false;
        std::int32_t bank = 0;
        QDate date;
        QString sql;
        bool inFront = false; // the dialog belongs to the bank window, not behind it
    };
    std::vector<Seen> seen;
    // Copies the context values at the moment the dialog opens, because the next click overwrites
    // them. It rejects the dialog so no report runs.
    const auto record = [this, &seen](QDialog &dialog) {
        seen.push_back({dialog.objectName(), context.BankPrintCoverLetter, context.BankToolBankCode,
                        context.BankPayDate, context.BankToolSql,
                        dialog.parentWidget() == tool.get()});
        return int(QDialog::Rejected);
    };
    answers.Drive(record);
    Click("cmdShow_0");
    answers.Drive(record);
    Click("cmdShow_1");
    ASSERT_EQ(seen.size(), 2u) << answers.Transcript().toStdString();
    EXPECT_EQ(seen[0].dialog, QStringLiteral("frmRptBank"));
    EXPECT_TRUE(seen[0].letter);
    EXPECT_EQ(seen[0].bank, 5);
    EXPECT_EQ(seen[0].date, QDate(2024, 3, 11));
    EXPECT_TRUE(seen[0].sql.contains(QStringLiteral("BankCode=5")));
    EXPECT_EQ(seen[1].dialog, QStringLiteral("frmRptBank"));
    EXPECT_FALSE(seen[1].letter);
    EXPECT_TRUE(seen[0].inFront);
    EXPECT_TRUE(seen[1].inFront);
    // ToolParams as the tool left them after the second click; the fifth equals the bank code
    // handed to the dialog above.
    EXPECT_EQ(context.ToolParams[0].toLongLong(), 3);
    EXPECT_EQ(context.ToolParams[1].toLongLong(), 2024);
    EXPECT_EQ(context.ToolParams[2].toInt(), -1);
    EXPECT_EQ(context.ToolParams[3].toLongLong(), 0);
    EXPECT_EQ(context.ToolParams[4].toLongLong(), 5);
}

// The create and letter buttons enable together. While they are disabled, a note under the date
// says why, and the create button's tooltip repeats the note's text exactly.
TEST_F(BankToolTest, AGreyCreateButtonSaysWhatTheDateNeeds)
{
    Tool();
    Choose("cmbBankCode", kAlphaPosition);
    const struct {
        const char *what;
        std::optional<QDate> date;
        bool enabled;
        QString note; // "" : no note
    } cases[] = {
        {"no date", std::nullopt, false,
         QStringLiteral("ενεργοποιούνται μόλις συμπληρώσετε την Ημ/νία Πληρωμής")},
        {"yesterday", QDate(2024, 3, 7), false,
         QStringLiteral("Η Ημ/νία Πληρωμής 07/03/2024 είναι προγενέστερη της σημερινής "
                        "(08/03/2024). Συμπληρώστε τη σημερινή ή μεταγενέστερη ημερομηνία")},
        {"today", QDate(2024, 3, 8), true, {}},
        {"next week", QDate(2024, 3, 15), true, {}},
    };
    auto *note = Control<QLabel>("lbPayDateNote");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.date)
            TypeDate(*c.date);
        else
            Control<shell::DateBox>("mhPayDate")->clear();
        EXPECT_EQ(Enabled("cmdCreateDisk"), c.enabled);
        EXPECT_EQ(Enabled("cmdShow_0"), c.enabled);
        // An empty expected note means a hidden note, and QString::contains of an empty string is
        // true, so the text check passes for those cases.
        EXPECT_EQ(note->isHidden(), c.note.isEmpty());
        EXPECT_TRUE(note->text().contains(c.note)) << note->text().toStdString();
        // The grey button says the same where the pointer rests.
        EXPECT_EQ(Control<QWidget>("cmdCreateDisk")->toolTip(), note->text());
    }
}

// The note under the pay date comes and goes as the date is typed; the buttons below it stay
// where the clerk is about to click.
TEST_F(BankToolTest, TheButtonsKeepTheirPlaceWhateverTheDateNoteSaysGrab)
{
    Tool();
    tool->show();
    Choose("cmbBankCode", kAlphaPosition);
    Choose("cmbBankFileType", 3);
    // Gives a button's rectangle in tool coordinates after the layout has settled, so a note that
    // appears or grows cannot shift a button unnoticed.
    const auto where = [this](const char *name) {
        // The dialog takes its size from its layout, in more than one pass.
        for (int pass = 0; pass < 3; ++pass) {
            tool->layout()->activate();
            QApplication::processEvents();
        }
        auto *button = Control<QWidget>(name);
        return QRect(button->mapTo(tool.get(), QPoint(0, 0)), button->size());
    };
    const QRect create = where("cmdCreateDisk");
    const QRect letter = where("cmdShow_0");
    const struct {
        const char *what;
        std::optional<QDate> date;
    } cases[] = {
        {"today: no note", QDate(2024, 3, 8)},
        {"yesterday: the longer note", QDate(2024, 3, 7)},
        {"no date again", std::nullopt},
        {"next week", QDate(2024, 3, 15)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.date)
            TypeDate(*c.date);
        else
            Control<shell::DateBox>("mhPayDate")->clear();
        EXPECT_EQ(where("cmdCreateDisk"), create);
        EXPECT_EQ(where("cmdShow_0"), letter);
        // The picture is taken in the state with no note.
        if (c.date == QDate(2024, 3, 8)) {
            EXPECT_TRUE(
                fixtures::GrabIfWanted(tool.get(), QStringLiteral("frmTeachersTools_Bank_NoNote")));
        }
    }
}

TEST_F(BankToolTest, TheMainWindowOpensTheTool)
{
    shell::frmMdi &main = Open(shell::ProgramWindows({bank::RegisterBankWindows}));
    QAction *entry = main.MenuEntry(QStringLiteral("Bank_Disk"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    QString opened;
    answers.Drive([&opened](QDialog &dialog) {
        opened = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    entry->trigger();
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmTeachersTools_Bank")});
    EXPECT_EQ(opened, QStringLiteral("Αρχείο Τράπεζας"));
}

// When pictures are wanted, one of the main window with the tool drawn where it stands over it.
bool GrabOverMain(QWidget &main, QWidget &tool, const QString &name)
{
    // Returns true when no pictures are wanted, so callers may wrap it in EXPECT_TRUE whatever the
    // setting.
    if (!fixtures::GrabsWanted())
        return true;
    QPixmap shot = main.grab();
    QPainter painter(&shot);
    // Both widgets are windows, whose geometry Qt gives in screen coordinates, so the difference
    // places the tool's picture where it stands over the main window.
    painter.drawPixmap(tool.geometry().topLeft() - main.geometry().topLeft(), tool.grab());
    painter.end();
    // Saved as name plus .png in the folder named by RAVELT_SCREENSHOT_DIR; the result of save is
    // returned.
    const QDir folder(qEnvironmentVariable("RAVELT_SCREENSHOT_DIR"));
    return shot.save(folder.filePath(name + QStringLiteral(".png")));
}

// Every bank and file type chosen in a main window of 1024 × 768 (a small screen's whole work
// area) leaves the tool wholly inside it, however far it grows.
TEST_F(BankToolTest, EveryBankAndFileTypeKeepsTheToolInsideASmallMainWindowGrab)
{
    shell::frmMdi &main = Open(shell::ProgramWindows({bank::RegisterBankWindows}));
    // Leaving any maximised state lets the resize to 1024 × 768 take effect.
    main.setWindowState(Qt::WindowNoState);
    main.resize(1024, 768);
    main.show();
    QApplication::processEvents();
    int chosen = 0;
    // The checks run inside the answer to the tool's dialog, where the open dialog is at hand; the
    // dialog is rejected at the end.
    answers.Drive([&](QDialog &dialog) {
        // A change of size climbs one layout a round of the event loop: a list's row, then the
        // tool, which then moves. Wait as the clerk would, until the tool has stopped changing.
        const auto settle = [&dialog] {
            QRect last;
            // Stops after three rounds in a row with the same frame, or after 100 rounds. The
            // first round always counts as a change because last starts empty, so at least four
            // rounds run.
            for (int round = 0, still = 0; round < 100 && still < 3; ++round) {
                QApplication::processEvents();
                still = dialog.frameGeometry() == last ? still + 1 : 0;
                last = dialog.frameGeometry();
            }
        };
        dialog.show();
        settle();
        auto *banks = shelltest::Find<QComboBox>(&dialog, QStringLiteral("cmbBankCode"));
        auto *types = shelltest::Find<QComboBox>(&dialog, QStringLiteral("cmbBankFileType"));
        // Every bank, then every file type it offers. The type box's entries change with the bank,
        // so its count is read again for each bank.
        for (int bank = 0; bank < banks->count(); ++bank) {
            banks->setCurrentIndex(bank);
            emit banks->activated(bank);
            for (int type = 0; type < types->count(); ++type) {
                types->setCurrentIndex(type);
                emit types->activated(type);
                settle();
                const QRect frame = dialog.frameGeometry();
                EXPECT_TRUE(main.geometry().contains(frame))
                    << banks->currentText().toStdString() << " " << type << ": " << frame.x() << ","
                    << frame.y() << " " << frame.width() << "x" << frame.height();
                ++chosen;
            }
        }
        // The largest: Alpha Bank's SEPA file.
        banks->setCurrentIndex(kAlphaPosition);
        emit banks->activated(kAlphaPosition);
        types->setCurrentIndex(3);
        emit types->activated(3);
        settle();
        EXPECT_TRUE(main.geometry().contains(dialog.frameGeometry()));
        EXPECT_TRUE(GrabOverMain(main, dialog, QStringLiteral("main_window_1024x768_bank_tool")));
        return int(QDialog::Rejected);
    });
    main.MenuEntry(QStringLiteral("Bank_Disk"))->trigger();
    // One pass per entry of the type box: one each for the blank, kEurobankPosition and
    // kNationalPosition, four for kAlphaPosition and three for kPiraeusPosition, ten in all.
    EXPECT_EQ(chosen, 1 + 4 + 1 + 3 + 1) << "every bank, and each file type of Alpha and Piraeus";
}

TEST_F(BankToolTest, AlphaChosenShowsWholeGrab)
{
    Tool();
    Choose("cmbBankCode", kAlphaPosition);
    Choose("cmbBankFileType", 3);
    TypeDate(QDate(2024, 3, 11));
    // ClippedTexts lists the texts that do not fit their widgets. Type 3 of kAlphaPosition with a
    // valid date must clip none.
    EXPECT_TRUE(shelltest::ClippedTexts(*tool).isEmpty())
        << shelltest::ClippedTexts(*tool).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(fixtures::GrabIfWanted(tool.get(), QStringLiteral("frmTeachersTools_Bank_Alpha")));
}

TEST_F(BankToolTest, APayDateBeforeTodayShowsWholeGrab)
{
    Tool();
    Choose("cmbBankCode", kAlphaPosition);
    Choose("cmbBankFileType", 3);
    // The day before the clock's day, which brings up the longer note; no text may be clipped with
    // it shown.
    TypeDate(QDate(2024, 3, 7));
    EXPECT_TRUE(shelltest::ClippedTexts(*tool).isEmpty())
        << shelltest::ClippedTexts(*tool).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(
        fixtures::GrabIfWanted(tool.get(), QStringLiteral("frmTeachersTools_Bank_PastDate")));
}

TEST_F(BankToolTest, ScreenshotOfTheEmployeePanel)
{
    Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Νίκος"), QStringLiteral("1"),
             QStringLiteral("12"));
    Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Ελένη"), QStringLiteral("2"));
    Tool();
    tool->show();
    Click("cmdTeachers");
    Control<QListWidget>("lstTeachers")->item(0)->setCheckState(Qt::Checked);
    // GrabWindow returns false when no screenshot folder is set, and the test is then skipped
    // rather than failed.
    if (!fixtures::GrabWindow(tool.get(), QStringLiteral("frmTeachersTools_Bank_Employees")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
}

} // namespace banktest
