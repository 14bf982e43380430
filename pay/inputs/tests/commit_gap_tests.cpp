// Another workstation's hold taken between a save's commit and the next statement of the same
// click (the rights read as the edit ends, the list read again): the days, the ledger, the
// employee's delete or the suspension dates are stored once and told so, never as work to do
// again; the list keeps what it showed, and the window, its menus and the toolbar go on.
#include "pay/inputs/frm_teachers_hours.h"
#include "pay/inputs/frm_teachers_loans.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/date_box.h"
#include "shell/messages/guard.h"
#include "shell/window_coordination.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/shell_test_support.h"
#include "windows_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>

using namespace inputstest;

namespace {

class CommitGapTest;

struct GapCase {
    const char *name;
    const char *entry;
    const char *window;
    // From the window as it opens: the selected employee's card put in the state the save
    // stores, or the list shown.
    std::function<void(CommitGapTest &)> type;
    // The press that stores, and the answers to what it asks first.
    const char *press;
    int yesAnswers;
    const char *stored; // a count of 1 once the save is stored (the delete done)
    QString (*told)();
    // The rows of the window's list as it shows them.
    std::function<QStringList(QWidget &)> shown;
    // The window goes on: a press after the hold starts its work again, telling nothing.
    std::function<void(CommitGapTest &)> goesOn;
};

void PrintTo(const GapCase &c, std::ostream *out)
{
    *out << c.name;
}

QStringList TableRows(QWidget &window)
{
    const QAbstractItemModel *model = shelltest::Find<QTableView>(&window, "tdbg")->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 1).data().toString();
    return rows;
}

QStringList ListLines(QWidget &window)
{
    auto *list = shelltest::Find<QListWidget>(&window, "lstTeachers");
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

class CommitGapTest : public WindowTest, public ::testing::WithParamInterface<GapCase> {
public:
    QWidget &Shown() { return *window; }
    shell::RecordingAnswerer &Answers() { return answers; }
    shell::frmMdi &Main() { return *mdi; }
    void Press(const char *button) { Click(QString::fromLatin1(button)); }
};

// Hours and loans: "Συνέχεια" and "Επιλογή" on the list's first employee.
void Select(CommitGapTest &test)
{
    test.Press("cmdContinueSelect");
    test.Press("cmdSelect");
}

// Hours and loans: the save ends the edit, and "Επιλογή" starts the next one.
std::function<void(CommitGapTest &)> EditsAgain(std::function<bool(QWidget &)> editing)
{
    return [editing](CommitGapTest &test) {
        EXPECT_FALSE(editing(test.Shown()));
        test.Answers().Clear();
        test.Press("cmdSelect");
        EXPECT_TRUE(editing(test.Shown()));
        EXPECT_TRUE(test.Answers().messages().empty()) << test.Answers().Transcript().toStdString();
    };
}

TEST_P(CommitGapTest, AHoldAfterTheCommitIsToldOnceAsStoredAndTheWindowGoesOn)
{
    const GapCase &c = GetParam();
    const Employee employee = AddEmployee(db(), QStringLiteral("Αλεξίου"), QStringLiteral("7"));
    const std::int64_t contract = AddHourlyContract(
        db(), employee, AddContractType(db(), QStringLiteral("Ωρομίσθιοι")), QDate(2024, 9, 1));
    AddWeek(db(), contract, 1, OfficeWeek(2, 10));
    AddWorkType(db(), QStringLiteral("ΔΙΔ"), 0);
    context.WorkDate = QDate(2025, 4, 30);
    ASSERT_NE(OpenFromMenu(QString::fromLatin1(c.entry), QString::fromLatin1(c.window)), nullptr);
    c.type(*this);
    const QStringList shown = c.shown(*window);
    ASSERT_FALSE(shown.isEmpty());
    db().SetBusyTimeout(50);
    answers.Clear();
    for (int n = 0; n < c.yesAnswers; ++n)
        answers.Answer(shell::Answer::Yes);
    {
        const fixtures::HeldAfterCommit hold(db());
        Click(QString::fromLatin1(c.press));
        ASSERT_TRUE(hold.taken());
    }
    // The questions asked before the commit are the clerk's choice; what is told is the rest.
    std::vector<shell::Message> told;
    for (const shell::Message &message : answers.messages())
        if (message.buttons == shell::MessageButtons::Ok)
            told.push_back(message);
    EXPECT_EQ(shelltest::ToldOnceAsStored(told, c.told()), "");
    EXPECT_EQ(db().Scalar(QString::fromLatin1(c.stored)).toInt(), 1);
    EXPECT_EQ(c.shown(*window), shown) << "the list keeps what it showed";
    EXPECT_FALSE(shell::EditHolds(*mdi));
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    for (int button = shell::kChangePayTermButton; button <= shell::kCalcButton; ++button)
        EXPECT_TRUE(mdi->ButtonShown(button)) << button;
    c.goesOn(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CommitGapTest,
    ::testing::Values(
        GapCase{
            "Hours", "mnuPay_1", "frmTeachersHours",
            [](CommitGapTest &test) {
                Select(test);
                QWidget *window = &test.Shown();
                shelltest::Find<shell::DateBox>(window, "mhStartDate")->SetDate(QDate(2025, 4, 1));
                shelltest::Find<shell::DateBox>(window, "mhEndDate")->SetDate(QDate(2025, 4, 30));
                test.Press("cmdCompute");
            },
            "cmdSave", 0, "SELECT COUNT(*) = 30 FROM TeachersPayHours",
            shell::StoredNotRefreshedText, TableRows, EditsAgain([](QWidget &window) {
                return static_cast<payinputs::frmTeachersHours &>(window).HoursEditMode();
            })},
        GapCase{"Loans", "mnuPay_0", "frmTeachersLoans",
                [](CommitGapTest &test) {
                    Select(test);
                    auto &loans = static_cast<payinputs::frmTeachersLoans &>(test.Shown());
                    shell::ArrayGridModel &grid = loans.Ledger().Model();
                    ASSERT_TRUE(
                        grid.setData(grid.index(0, payinputs::loan::In), QStringLiteral("150")));
                },
                "cmdSave", 0, "SELECT COUNT(*) FROM TeachersLoans WHERE LoanInAmnt = 150",
                shell::StoredNotRefreshedText, TableRows, EditsAgain([](QWidget &window) {
                    return static_cast<payinputs::frmTeachersLoans &>(window).Editing();
                })},
        GapCase{"EmployeeDelete", "mnuTeachers_0", "frmTeachers",
                [](CommitGapTest &test) { test.Press("cmdContinueSelect"); }, "cmdDelete", 1,
                "SELECT COUNT(*) = 0 FROM TeachersCompanies", shell::DeletedNotRefreshedText,
                TableRows,
                [](CommitGapTest &test) {
                    // The list shown is kept as it was, the delete told done: nothing is asked
                    // of a new record.
                    test.Answers().Clear();
                    test.Press("cmdNew");
                    EXPECT_TRUE(shell::EditHolds(test.Main()));
                    EXPECT_TRUE(test.Answers().messages().empty())
                        << test.Answers().Transcript().toStdString();
                }},
        GapCase{
            "SuspensionDates", "TeachersSuspend", "frmSelectTeachers",
            [](CommitGapTest &test) {
                QWidget *window = &test.Shown();
                shelltest::Find<QListWidget>(window, "lstTeachers")
                    ->item(0)
                    ->setCheckState(Qt::Checked);
                shelltest::Find<shell::DateBox>(window, "mhDateFrom")->SetDate(QDate(2025, 4, 1));
                shelltest::Find<shell::DateBox>(window, "mhDateTo")->SetDate(QDate(2025, 4, 30));
            },
            "cmdCloseTeachers_0", 0,
            "SELECT COUNT(*) FROM TeachersRelations WHERE SuspendDateFrom = '2025-04-01' AND "
            "SuspendDateTo = '2025-04-30'",
            shell::StoredNotRefreshedText, ListLines,
            [](CommitGapTest &test) {
                // The same dates stored again, the list read: told done.
                test.Answers().Clear();
                test.Press("cmdCloseTeachers_0");
                ASSERT_EQ(test.Answers().messages().size(), 1u)
                    << test.Answers().Transcript().toStdString();
                EXPECT_TRUE(test.Answers().messages()[0].text.contains(
                    QStringLiteral("ολοκληρώθηκε επιτυχώς")));
            }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
