// Another workstation's hold taken between a save's commit and the next statement of the same
// click (the rights read as the edit ends): the days or the ledger are stored once and told so,
// never as work to do again, and the window, its menus and the toolbar go on.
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
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using namespace inputstest;

namespace {

struct GapCase {
    const char *name;
    const char *entry;
    const char *window;
    // Puts the selected employee's card in the state the save stores.
    std::function<void(QWidget &)> type;
    const char *stored; // a count of 1 once the save is stored
    std::function<bool(QWidget &)> editing;
};

void PrintTo(const GapCase &c, std::ostream *out)
{
    *out << c.name;
}

class CommitGapTest : public WindowTest, public ::testing::WithParamInterface<GapCase> {};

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
    ListAndSelect();
    c.type(*window);
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const fixtures::HeldAfterCommit hold(db());
        Click(QStringLiteral("cmdSave"));
        ASSERT_TRUE(hold.taken());
    }
    EXPECT_EQ(shelltest::ToldOnceAsStored(answers.messages(), shell::StoredNotRefreshedText()), "");
    EXPECT_EQ(db().Scalar(QString::fromLatin1(c.stored)).toInt(), 1);
    EXPECT_FALSE(c.editing(*window));
    EXPECT_FALSE(shell::EditHolds(*mdi));
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    for (int button = shell::kChangePayTermButton; button <= shell::kCalcButton; ++button)
        EXPECT_TRUE(mdi->ButtonShown(button)) << button;

    answers.Clear();
    Click(QStringLiteral("cmdSelect"));
    EXPECT_TRUE(c.editing(*window));
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CommitGapTest,
    ::testing::Values(
        GapCase{
            "Hours", "mnuPay_1", "frmTeachersHours",
            [](QWidget &window) {
                shelltest::Find<shell::DateBox>(&window, "mhStartDate")->SetDate(QDate(2025, 4, 1));
                shelltest::Find<shell::DateBox>(&window, "mhEndDate")->SetDate(QDate(2025, 4, 30));
                shelltest::Find<QPushButton>(&window, "cmdCompute")->click();
            },
            "SELECT COUNT(*) = 30 FROM TeachersPayHours",
            [](QWidget &window) {
                return static_cast<payinputs::frmTeachersHours &>(window).HoursEditMode();
            }},
        GapCase{"Loans", "mnuPay_0", "frmTeachersLoans",
                [](QWidget &window) {
                    auto &loans = static_cast<payinputs::frmTeachersLoans &>(window);
                    shell::ArrayGridModel &grid = loans.Ledger().Model();
                    ASSERT_TRUE(
                        grid.setData(grid.index(0, payinputs::loan::In), QStringLiteral("150")));
                },
                "SELECT COUNT(*) FROM TeachersLoans WHERE LoanInAmnt = 150",
                [](QWidget &window) {
                    return static_cast<payinputs::frmTeachersLoans &>(window).Editing();
                }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
