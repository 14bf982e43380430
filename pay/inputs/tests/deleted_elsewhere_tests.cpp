// The hours and loans windows saving for an employee, a contract or a stored row that another
// workstation deleted while the card was open.
#include "pay/inputs/frm_teachers_hours.h"
#include "pay/inputs/frm_teachers_loans.h"
#include "people/teacher_store.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/date_box.h"
#include "windows_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace inputstest;

namespace {

// One window saving after a second connection deleted its employee or contract: the menu entry and
// window to open, the table that must stay empty, which record is deleted, and the single warning
// expected.
struct DeletedCase {
    const char *name;
    const char *entry;
    const char *window;
    const char *table; // where the save writes
    bool contractOnly; // the contract deleted, else the employee
    const char *told;
};

// Makes gtest print the case by its name.
void PrintTo(const DeletedCase &c, std::ostream *out)
{
    *out << c.name;
}

// An employee with an hourly contract and its week.
class HourlyEmployeeTest : public WindowTest {
protected:
    // Each test starts with one employee whose hourly contract begins 1 September 2024 and has a
    // week, so the hours window has days to compute in January 2025 and the loans window has a
    // link to type against.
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

class DeletedElsewhereTest : public HourlyEmployeeTest,
                             public ::testing::WithParamInterface<DeletedCase> {};

// The card is first put in a savable state, then the record is deleted behind it, so the window
// learns of the deletion only when the save runs.
TEST_P(DeletedElsewhereTest, ASaveForWhatAnotherWorkstationDeletedIsToldAsSuchAndStoresNothing)
{
    const DeletedCase &c = GetParam();
    ASSERT_NE(OpenFromMenu(QString::fromLatin1(c.entry), QString::fromLatin1(c.window)), nullptr);
    ListAndSelect();
    // Loans type 50 into the first row; hours compute January 2025.
    if (auto *loans = qobject_cast<payinputs::frmTeachersLoans *>(window)) {
        shell::ArrayGridModel &ledger = loans->Ledger().Model();
        ASSERT_TRUE(ledger.setData(ledger.index(0, payinputs::loan::In), QStringLiteral("50")));
    } else {
        shelltest::Find<shell::DateBox>(window, "mhStartDate")->SetDate(QDate(2025, 1, 1));
        shelltest::Find<shell::DateBox>(window, "mhEndDate")->SetDate(QDate(2025, 1, 31));
        Click(QStringLiteral("cmdCompute"));
    }
    {
        // A second connection to the same file stands for another workstation; its block ends
        // before the save.
        db::Database other = db::Database::Open(data.databasePath());
        if (c.contractOnly)
            other.Execute(QStringLiteral("DELETE FROM TeachersRelations WHERE Id = ?"),
                          {qlonglong(contract)});
        else
            people::DeleteEmployee(other, 1, employee.id, employee.link);
    }
    answers.Clear();
    Click(QStringLiteral("cmdSave"));

    // The save gives exactly one warning with the expected text, writes nothing to the table and
    // leaves the window open.
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    EXPECT_EQ(answers.messages()[0].text, QString::fromUtf8(c.told));
    EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.table)), 0);
    ASSERT_NE(mdi->ChildWindow(QString::fromLatin1(c.window)), nullptr);
    // The list is read again: an employee deleted goes from it.
    if (!c.contractOnly) {
        // Only a deleted employee empties the re-read list; when just the contract is deleted, the
        // employee stays listed.
        EXPECT_EQ(qobject_cast<payinputs::InputWindow *>(window)->Panel().ListCount(), 0);
    }
    // The edit has ended: the save button is hidden and "Επιλογή" is shown again.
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

// A stored row of the card corrected (or emptied) here after another workstation deleted it.
enum class RowEdit { LoanCorrected, LoanEmptied, DayCorrected };

// A save over a stored row that a second connection deleted, and what it must leave behind.
struct RowGoneCase {
    const char *name;
    RowEdit edit;
    const char *told;      // the one warning; none when empty
    const char *stored;    // the window's table afterwards, as StoredRows gives it
    bool readAgain;        // the card stays open, read again; else the save ended the edit
    const char *firstCell; // what the card shows afterwards in the first cell typed into
};

void PrintTo(const RowGoneCase &c, std::ostream *out)
{
    *out << c.name;
}

class RowDeletedElsewhereTest : public HourlyEmployeeTest,
                                public ::testing::WithParamInterface<RowGoneCase> {
protected:
    // Both loan edits use the loans window; only DayCorrected uses the hours window.
    bool Loans() const { return GetParam().edit != RowEdit::DayCorrected; }
    shell::ArrayGridModel &Grid() const
    {
        if (auto *loans = qobject_cast<payinputs::frmTeachersLoans *>(window))
            return loans->Ledger().Model();
        return qobject_cast<payinputs::frmTeachersHours *>(window)->DayGrid().Model();
    }
    // The ledger by date and amount, or the count of stored days and their hours.
    QString StoredRows()
    {
        if (!Loans())
            return db()
                .Scalar(QStringLiteral("SELECT count(*) || ' days, ' || total(PayHours0) || "
                                       "' hours' FROM TeachersPayHours"))
                .toString();
        // Loan rows sorted by date, each written as "date=in minus out", with the current day
        // written as 'today' for the row the test types. For example, an advance of 200 on
        // 2024-11-01 gives "2024-11-01=200.0". For hours, a count and total such as "0 days, 0.0
        // hours".
        return db()
            .Scalar(QStringLiteral("SELECT group_concat(d, ' ') FROM (SELECT CASE LoanDate WHEN ? "
                                   "THEN 'today' ELSE LoanDate END || '=' || (LoanInAmnt - "
                                   "LoanOutAmnt) AS d FROM TeachersLoans ORDER BY LoanDate)"),
                    {db::Value(QDate::currentDate())})
            .toString();
    }
    // Period 1 to 31 January 2025, then compute; the hours case calls this before and after its
    // first save.
    void ComputeJanuary()
    {
        shelltest::Find<shell::DateBox>(window, "mhStartDate")->SetDate(QDate(2025, 1, 1));
        shelltest::Find<shell::DateBox>(window, "mhEndDate")->SetDate(QDate(2025, 1, 31));
        Click(QStringLiteral("cmdCompute"));
    }
};

TEST_P(RowDeletedElsewhereTest, ASaveOverARowAnotherWorkstationDeletedIsToldAndReadAgain)
{
    const RowGoneCase &c = GetParam();
    std::int64_t gone = 0;
    QModelIndex changed;
    if (Loans()) {
        // Two stored rows: a loan of 500 on 1 October (the one deleted) and an advance of 200 on 1
        // November. Newest first puts the advance in row 0 and the loan in row 1.
        gone = AddLoan(db(), employee.link, QDate(2024, 10, 1), QStringLiteral("Δάνειο"), 500, 0);
        AddLoan(db(), employee.link, QDate(2024, 11, 1), QStringLiteral("Προκαταβολή"), 200, 0);
        ASSERT_NE(OpenFromMenu(QStringLiteral("mnuPay_0"), QStringLiteral("frmTeachersLoans")),
                  nullptr);
        ListAndSelect();
        // Newest first: the advance is corrected before the loan, and a row is typed after them.
        changed = Grid().index(0, payinputs::loan::In);
        // Row 0 becomes 250. Row 1 is emptied by clearing its date, or corrected to 450. Row 2 is
        // a new 50, which takes the current day.
        ASSERT_TRUE(Grid().setData(changed, QStringLiteral("250")));
        if (c.edit == RowEdit::LoanEmptied) {
            ASSERT_TRUE(Grid().setData(Grid().index(1, payinputs::loan::Date), QString()));
        } else {
            ASSERT_TRUE(
                Grid().setData(Grid().index(1, payinputs::loan::In), QStringLiteral("450")));
        }
        ASSERT_TRUE(Grid().setData(Grid().index(2, payinputs::loan::In), QStringLiteral("50")));
    } else {
        ASSERT_NE(OpenFromMenu(QStringLiteral("mnuPay_1"), QStringLiteral("frmTeachersHours")),
                  nullptr);
        ListAndSelect();
        ComputeJanuary();
        // The first save stores January's days, so the second computation edits stored rows.
        // Pending events from the save are handled before "Επιλογή" is pressed.
        Click(QStringLiteral("cmdSave"));
        QApplication::processEvents();
        Click(QStringLiteral("cmdSelect"));
        ComputeJanuary();
        changed = Grid().index(1, pay::line::HoursOf(0));
        ASSERT_TRUE(Grid().setData(changed, QStringLiteral("3")));
    }
    {
        db::Database other = db::Database::Open(data.databasePath());
        // Loans lose only the 500 row; hours lose every stored day of the contract.
        if (Loans())
            other.Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanId = ?"),
                          {qlonglong(gone)});
        else // as a pay of the working month does before it builds the days again
            other.Execute(
                QStringLiteral("DELETE FROM TeachersPayHours WHERE TeacherRelationId = ?"),
                {qlonglong(contract)});
    }
    answers.Clear();
    Click(QStringLiteral("cmdSave"));

    // An empty told means no message at all. Otherwise one warning is expected, titled like the
    // window.
    if (*c.told) {
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
        EXPECT_EQ(answers.messages()[0].title, window->windowTitle());
        EXPECT_EQ(answers.messages()[0].text, QString::fromUtf8(c.told));
    } else {
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    }
    // loan_corrected stores nothing, so only the untouched 200 remains. loan_emptied stores the
    // rest: 250, plus 50 dated today. day_corrected finds no days left.
    EXPECT_EQ(StoredRows(), QString::fromUtf8(c.stored));
    ASSERT_NE(
        mdi->ChildWindow(QString::fromLatin1(Loans() ? "frmTeachersLoans" : "frmTeachersHours")),
        nullptr);
    // The save button stays visible only when the card was read again. The edited cell then shows
    // the stored value, for example "200,00" where 250 was typed.
    EXPECT_EQ(shelltest::Find<QPushButton>(window, "cmdSave")->isVisible(), c.readAgain);
    if (c.readAgain) {
        EXPECT_TRUE(
            shelltest::Find<QTableView>(window, Loans() ? "tdbgLoans" : "tdbgHours")->isVisible());
        EXPECT_EQ(changed.data().toString(), QString::fromUtf8(c.firstCell));
    }
}

// The loan warning names 1/10/2024, the date of the deleted row, and the hours warning names the
// first day of January.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowDeletedElsewhereTest,
    ::testing::Values(
        RowGoneCase{"loan_corrected", RowEdit::LoanCorrected,
                    "Η εγγραφή Δανείου/Προκαταβολής της 1/10/2024 έχει διαγραφεί από άλλο "
                    "Χρήστη! Καμία αλλαγή δεν αποθηκεύτηκε· τα δάνεια/προκαταβολές του "
                    "εργαζομένου διαβάζονται ξανά όπως είναι αποθηκευμένα.",
                    "2024-11-01=200.0", true, "200,00"},
        // What the clerk meant is what another workstation did: the rest is stored.
        RowGoneCase{"loan_emptied", RowEdit::LoanEmptied, "", "2024-11-01=250.0 today=50.0", false,
                    ""},
        RowGoneCase{"day_corrected", RowEdit::DayCorrected,
                    "Οι Ώρες της 01/01/2025 έχουν διαγραφεί από άλλο Χρήστη! Καμία αλλαγή δεν "
                    "αποθηκεύτηκε· οι ώρες της περιόδου διαβάζονται ξανά.",
                    "0 days, 0.0 hours", true, "2,00"}),
    [](const ::testing::TestParamInfo<RowGoneCase> &info) { return info.param.name; });

} // namespace
