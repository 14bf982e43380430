// The hours and loans windows saving for an employee or a contract that another workstation
// deleted while the card was open.
#include "pay/inputs/frm_teachers_loans.h"
#include "people/teacher_store.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/date_box.h"
#include "windows_fixture.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace inputstest;

namespace {

struct DeletedCase {
    const char *name;
    const char *entry;
    const char *window;
    const char *table; // where the save writes
    bool contractOnly; // the contract deleted, else the employee
    const char *told;
};

void PrintTo(const DeletedCase &c, std::ostream *out)
{
    *out << c.name;
}

class DeletedElsewhereTest : public WindowTest, public ::testing::WithParamInterface<DeletedCase> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        employee = AddEmployee(db(), QStringLiteral("Αλεξίου"), QStringLiteral("7"));
        contract = AddHourlyContract(db(), employee, AddContractType(db(), "Ωρομίσθιοι"),
                                     QDate(2024, 9, 1));
        AddWeek(db(), contract, 1, OfficeWeek(2, 10));
    }

    Employee employee;
    std::int64_t contract = 0;
};

TEST_P(DeletedElsewhereTest, ASaveForWhatAnotherWorkstationDeletedIsToldAsSuchAndStoresNothing)
{
    const DeletedCase &c = GetParam();
    ASSERT_NE(OpenFromMenu(QString::fromLatin1(c.entry), QString::fromLatin1(c.window)), nullptr);
    ListAndSelect();
    if (auto *loans = qobject_cast<payinputs::frmTeachersLoans *>(window)) {
        shell::ArrayGridModel &ledger = loans->Ledger().Model();
        ASSERT_TRUE(ledger.setData(ledger.index(0, payinputs::loan::In), QStringLiteral("50")));
    } else {
        shelltest::Find<shell::DateBox>(window, "mhStartDate")->SetDate(QDate(2025, 1, 1));
        shelltest::Find<shell::DateBox>(window, "mhEndDate")->SetDate(QDate(2025, 1, 31));
        Click(QStringLiteral("cmdCompute"));
    }
    {
        db::Database other = db::Database::Open(data.databasePath());
        if (c.contractOnly)
            other.Execute(QStringLiteral("DELETE FROM TeachersRelations WHERE Id = ?"),
                          {qlonglong(contract)});
        else
            people::DeleteEmployee(other, 1, employee.id, employee.link);
    }
    answers.Clear();
    Click(QStringLiteral("cmdSave"));

    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    EXPECT_EQ(answers.messages()[0].text, QString::fromUtf8(c.told));
    EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.table)), 0);
    ASSERT_NE(mdi->ChildWindow(QString::fromLatin1(c.window)), nullptr);
    // The list is read again: an employee deleted goes from it.
    if (!c.contractOnly) {
        EXPECT_EQ(qobject_cast<payinputs::InputWindow *>(window)->Panel().ListCount(), 0);
    }
    EXPECT_FALSE(shelltest::Find<QPushButton>(window, "cmdSave")->isVisible());
    EXPECT_TRUE(shelltest::Find<QPushButton>(window, "cmdSelect")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DeletedElsewhereTest,
    ::testing::Values(DeletedCase{"hours_employee", "mnuPay_1", "frmTeachersHours",
                                  "TeachersPayHours", false,
                                  "Ο Εργαζόμενος έχει διαγραφεί από άλλο Χρήστη!"},
                      DeletedCase{"hours_contract", "mnuPay_1", "frmTeachersHours",
                                  "TeachersPayHours", true,
                                  "Η Σύμβαση του Εργαζόμενου έχει διαγραφεί από άλλο Χρήστη!"},
                      DeletedCase{"loans_employee", "mnuPay_0", "frmTeachersLoans", "TeachersLoans",
                                  false, "Ο Εργαζόμενος έχει διαγραφεί από άλλο Χρήστη!"}),
    [](const ::testing::TestParamInfo<DeletedCase> &info) { return info.param.name; });

} // namespace
