#include "contracts/employees/frm_teachers_relations.h"
#include "contracts/employees/tests/contract_fixture.h"
#include "people/current_employee.h"
#include "people/frm_teachers.h"
#include "platform/db/database.h"
#include "shell/controls/array_grid.h"
#include "testing/held_elsewhere.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

using contractstest::ContractWindowTest;
using shelltest::Find;

// A new contract's type chosen while another workstation holds the file, the hold taken before
// the choice or from the read of the departments on: the card keeps the type whose rows it shows
// (or none), the clerk is told once, and what is saved after the hold is a type with its own
// earnings rows, never another type's.
TEST_F(ContractWindowTest, ATypeChosenUnderAHoldIsNotTakenAndNeverSavedOverAnotherTypesRows)
{
    struct Case {
        const char *name;
        bool first;       // the refused choice is the card's first, else a change from "A"
        bool midway;      // the hold begins at the read of the departments, else before
        bool chooseAgain; // after the hold the clerk chooses the refused type again
    };
    const Case cases[] = {
        {"a change, the hold taken before", false, false, false},
        {"a change, the hold taken before, chosen again", false, false, true},
        {"a change, the hold from the departments' read", false, true, false},
        {"a change, the hold from the departments' read, chosen again", false, true, true},
        {"a first choice, the hold taken before", true, false, true},
        {"a first choice, the hold from the departments' read", true, true, true},
    };
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t a = Type(QStringLiteral("Α Καθηγητές"));
    const std::int64_t b = Type(QStringLiteral("Β Διοικητικοί"));
    db().Execute(QStringLiteral("UPDATE Relations SET RelationType = Id"));
    Items(a, 2);
    Items(b, 3);
    const auto items = [&](std::int64_t type) { return type == a ? 2 : 3; };
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    auto *types = Find<QComboBox>(window, QStringLiteral("cmbRelationType"));
    // The other workstation's hold outlasts this short wait, not the program's own.
    db().SetBusyTimeout(50);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Click(window, QStringLiteral("cmdNew"));
        ASSERT_TRUE(window->EditMode());
        ASSERT_EQ(types->currentIndex(), -1);
        if (!c.first) {
            QTest::keyClick(types, Qt::Key_Down);
            ASSERT_EQ(types->currentData().toLongLong(), a);
            ASSERT_EQ(window->PayItems().RowCount(), items(a));
        }
        const int shown = types->currentIndex();
        const std::int64_t refused = c.first ? a : b;
        answers.Clear();
        {
            const fixtures::HeldBeforeOrAt held(
                db(), c.midway ? QStringLiteral("FROM Schools WHERE Companies_ID") : QString());
            QTest::keyClick(types, Qt::Key_Down);
            EXPECT_TRUE(held.taken());
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        const QString name = types->itemText(types->findData(qlonglong(refused)));
        EXPECT_EQ(
            answers.messages().front().text,
            fixtures::BusyText(c.first ? QStringLiteral("η Σύμβαση «%1» δεν επιλέχθηκε").arg(name)
                                       : QStringLiteral("η Σύμβαση δεν άλλαξε σε «%1»").arg(name)));
        EXPECT_EQ(types->currentIndex(), shown);
        EXPECT_EQ(window->PayItems().RowCount(), c.first ? 0 : items(a));
        EXPECT_EQ(window->Schools().RowCount(), c.first ? 0 : 1);

        if (c.chooseAgain) {
            QTest::keyClick(types, Qt::Key_Down);
            ASSERT_EQ(types->currentData().toLongLong(), refused);
            EXPECT_EQ(window->PayItems().RowCount(), items(refused));
            EXPECT_EQ(window->Schools().RowCount(), 1);
        }
        Fill(window, types->currentIndex(), QStringLiteral("01/09/2024"));
        answers.Clear();
        Click(window, QStringLiteral("cmdSave"));
        ASSERT_FALSE(window->EditMode()) << answers.Transcript().toStdString();
        const std::int64_t saved = c.chooseAgain ? refused : a;
        const qlonglong id = window->ContractId();
        EXPECT_EQ(Count(QStringLiteral("TeachersRelations"),
                        QStringLiteral("Id = ? AND RelationId = ?"), {id, qlonglong(saved)}),
                  1);
        EXPECT_EQ(Count(QStringLiteral("TeachersRelationsPayIn"),
                        QStringLiteral("TeachersRelations_Id = ? AND RelationsPayIn_ID IN (SELECT "
                                       "ID FROM RelationsPayIn WHERE Relations_ID = ?)"),
                        {id, qlonglong(saved)}),
                  items(saved));
        EXPECT_EQ(Count(QStringLiteral("TeachersRelationsPayIn"),
                        QStringLiteral("TeachersRelations_Id = ?"), {id}),
                  items(saved));
    }
}

// The list stepped to another contract while another workstation holds the file, the hold taken
// before the step or at the read of the departments: the card stays on the contract it showed,
// whole, the list goes back to it, the clerk is told once, and the change or the delete after
// the hold acts on the contract shown.
TEST_F(ContractWindowTest, AContractReadUnderAHoldLeavesTheCardOnTheContractShown)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t newest = Savable(person, Type(QStringLiteral("Καθηγητές")));
    const std::int64_t older = OlderSavable(person, Type(QStringLiteral("Διοικητικοί")), 1);
    for (const auto &[contract, hours] : {std::pair{newest, 20}, std::pair{older, 30}})
        db().Execute(QStringLiteral("INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, "
                                    "Schools_ID, ObligationHours, Valid) VALUES (?, 0, ?, -1)"),
                     {qlonglong(contract), hours});
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    const QString fields = QStringLiteral("mhStartDate,cmbRelationType,obPayWay0,obPayWay1");
    const QString shown = Shown(window, fields);
    ASSERT_EQ(window->Schools().Cell(contracts::school::ObligationHours, 0).toDouble(), 20);
    auto *grid = Find<QTableView>(window, QStringLiteral("tdbg"));
    db().SetBusyTimeout(50);
    for (const bool midway : {true, false}) {
        SCOPED_TRACE(midway ? "held from the departments" : "held before");
        answers.Clear();
        {
            const fixtures::HeldBeforeOrAt held(
                db(), midway ? QStringLiteral("FROM Schools WHERE Companies_ID") : QString());
            Click(Find<QWidget>(window, QStringLiteral("dDs")), QStringLiteral("cmdNext"));
            EXPECT_TRUE(held.taken());
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().text,
                  fixtures::BusyText(QStringLiteral("η επιλογή Σύμβασης δεν άλλαξε")));
        EXPECT_EQ(Shown(window, fields), shown);
        EXPECT_EQ(window->Schools().Cell(contracts::school::ObligationHours, 0).toDouble(), 20);
        EXPECT_EQ(grid->currentIndex().row(), 0);
    }

    answers.Clear();
    Click(window, QStringLiteral("cmdEdit"));
    ASSERT_TRUE(window->EditMode()) << answers.Transcript().toStdString();
    EXPECT_EQ(window->ContractId(), newest);
    EXPECT_EQ(Shown(window, fields), shown);
    Click(window, QStringLiteral("cmdCancel"));
    ASSERT_FALSE(window->EditMode()) << answers.Transcript().toStdString();

    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdDelete"));
    EXPECT_EQ(
        Count(QStringLiteral("TeachersRelations"), QStringLiteral("Id = ?"), {qlonglong(newest)}),
        0)
        << answers.Transcript().toStdString();
    EXPECT_EQ(
        Count(QStringLiteral("TeachersRelations"), QStringLiteral("Id = ?"), {qlonglong(older)}),
        1);
}

// The contract shown deleted, and the read of the contract the list moves to stopped by another
// workstation's hold: the card shows no contract, Edit and Delete wait, and a delete pressed then
// deletes nothing; after the hold a press on the list's row, the one it stands on, reads the
// contract and shows it, and the commands act on it.
TEST_F(ContractWindowTest, AContractTheCardCouldNotReadAfterADeleteIsNeitherChangedNorDeleted)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t newest = Savable(person, Type(QStringLiteral("Καθηγητές")));
    const std::int64_t older = OlderSavable(person, Type(QStringLiteral("Διοικητικοί")), 1);
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->ContractId(), newest);
    const QString fields = QStringLiteral("mhStartDate,cmbRelationType,obPayWay0,obPayWay1");
    const auto enabled = [window](const char *name) {
        return Find<QWidget>(window, QString::fromLatin1(name))->isEnabled();
    };
    db().SetBusyTimeout(50);
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    {
        const fixtures::HeldAtStatement held(
            db(), QStringLiteral("SELECT * FROM TeachersRelations WHERE Id = ?"));
        Click(window, QStringLiteral("cmdDelete"));
        EXPECT_TRUE(held.taken());
    }
    ASSERT_EQ(
        Count(QStringLiteral("TeachersRelations"), QStringLiteral("Id = ?"), {qlonglong(newest)}),
        0)
        << answers.Transcript().toStdString();
    EXPECT_EQ(window->ContractId(), 0);
    EXPECT_FALSE(enabled("cmdEdit"));
    EXPECT_FALSE(enabled("cmdDelete"));
    const QString none = Shown(window, fields);

    db().SetBusyTimeout(5000);
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdDelete"));
    EXPECT_EQ(
        Count(QStringLiteral("TeachersRelations"), QStringLiteral("Id = ?"), {qlonglong(older)}), 1)
        << answers.Transcript().toStdString();
    EXPECT_EQ(Shown(window, fields), none);

    auto *grid = Find<QTableView>(window, QStringLiteral("tdbg"));
    ASSERT_EQ(grid->currentIndex().row(), 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_EQ(window->ContractId(), older);
    EXPECT_NE(Shown(window, fields), none);
    EXPECT_TRUE(enabled("cmdEdit"));
    EXPECT_TRUE(enabled("cmdDelete"));
}

} // namespace

namespace {

// What the contracts window shows of the employee and the contract it follows.
const QString kContractShown =
    QStringLiteral("lbGeneral,mhStartDate,cmbRelationType,obPayWay0,obPayWay1");

// The employee window that the contracts window follows.
people::frmTeachers *FollowedEmployees(shell::frmMdi &mdi)
{
    return qobject_cast<people::frmTeachers *>(mdi.ChildWindow(QStringLiteral("frmTeachers")));
}

// The employee window stepped to another employee while a hold begins at the read of that
// employee's first contract: the contracts window stays on the employee, the list and the
// contract it showed, whole, and says once that the contracts were not read.
TEST_F(ContractWindowTest, AnEmployeeFollowedUnderAHoldLeavesTheContractsShown)
{
    const std::int64_t first = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t second = AddEmployee(QStringLiteral("Βήτα"), QStringLiteral("Βάσω"));
    Savable(first, Type(QStringLiteral("Καθηγητές")));
    Savable(second, Type(QStringLiteral("Διοικητικοί")), 1);
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    people::frmTeachers *employees = FollowedEmployees(*mdi);
    ASSERT_NE(employees, nullptr);
    ASSERT_EQ(employees->Employee().Id(), first);
    const QString fields = kContractShown;
    const auto listed = [&] {
        QStringList cells;
        QAbstractItemModel *model = Find<QTableView>(window, QStringLiteral("tdbg"))->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                cells << Cell(window, row, column);
        return cells.join(QLatin1Char('|'));
    };
    const QString shown = Shown(window, fields) + listed();
    const std::int64_t contract = window->ContractId();
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        fixtures::HeldAtStatement hold(db(), QStringLiteral("FROM Schools WHERE Companies_ID"));
        employees->Employee().MoveNext();
        EXPECT_TRUE(hold.taken());
        // What the follow could not read is told as the event ends.
        QApplication::processEvents();
    }
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages().front().text.contains(
        QStringLiteral("οι συμβάσεις του εργαζομένου δεν διαβάστηκαν")))
        << answers.Transcript().toStdString();
    EXPECT_EQ(Shown(window, fields) + listed(), shown);
    EXPECT_EQ(window->ContractId(), contract);
}

// Another workstation deletes `contract` as the program starts reading a contract, and holds the
// file from when the program starts reading one again.
class DeletedThenHeld {
public:
    DeletedThenHeld(db::Database &database, std::int64_t contract)
        : database_(database), contract_(contract)
    {
        sqlite3_trace_v2(database_.handle(), SQLITE_TRACE_STMT, &DeletedThenHeld::Traced, this);
    }
    ~DeletedThenHeld() { sqlite3_trace_v2(database_.handle(), 0, nullptr, nullptr); }
    DeletedThenHeld(const DeletedThenHeld &) = delete;
    DeletedThenHeld &operator=(const DeletedThenHeld &) = delete;

    int reads() const { return reads_; }

private:
    static int Traced(unsigned, void *self, void *statement, void *)
    {
        auto *at = static_cast<DeletedThenHeld *>(self);
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        if (!sql || !std::strstr(sql, "SELECT * FROM TeachersRelations WHERE Id = ?"))
            return 0;
        // Nothing thrown may cross SQLite: a step that fails shows in what the test sees.
        try {
            if (++at->reads_ == 1) {
                db::Database other = db::Database::Open(at->database_.path());
                other.Execute(QStringLiteral("DELETE FROM TeachersRelations WHERE Id = ?"),
                              {qlonglong(at->contract_)});
            } else if (!at->held_) {
                at->held_ = std::make_unique<fixtures::HeldElsewhere>(at->database_.path(),
                                                                      fixtures::ExclusiveHold(), 0);
            }
        } catch (const std::exception &) {
        }
        return 0;
    }

    db::Database &database_;
    std::int64_t contract_;
    int reads_ = 0;
    std::unique_ptr<fixtures::HeldElsewhere> held_;
};

// The employee window stepped to another employee whose first contract another workstation
// deletes between the read of the list and the read of that contract, then holds the file: the
// contracts window stays on the employee and the contract it showed, never one employee's
// contract under another's name, and reads the new employee's contracts shortly after.
TEST_F(ContractWindowTest, AnEmployeeFollowedAsHisFirstContractGoesKeepsTheContractsShown)
{
    const std::int64_t first = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t second = AddEmployee(QStringLiteral("Βήτα"), QStringLiteral("Βάσω"));
    Savable(first, Type(QStringLiteral("Καθηγητές")));
    const std::int64_t newest = Savable(second, Type(QStringLiteral("Διοικητικοί")), 1);
    const std::int64_t older = OlderSavable(second, Type(QStringLiteral("Βοηθοί")), 1);
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    people::frmTeachers *employees = FollowedEmployees(*mdi);
    ASSERT_NE(employees, nullptr);
    ASSERT_EQ(employees->Employee().Id(), first);
    const QString fields = kContractShown;
    const QString shown = Shown(window, fields);
    const std::int64_t contract = window->ContractId();
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const DeletedThenHeld other(db(), newest);
        employees->Employee().MoveNext();
        QApplication::processEvents();
        EXPECT_GE(other.reads(), 1);
    }
    EXPECT_EQ(Shown(window, fields), shown) << answers.Transcript().toStdString();
    EXPECT_EQ(window->ContractId(), contract);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->ContractId() == older; }, 5000));
    EXPECT_TRUE(Shown(window, QStringLiteral("lbGeneral")).startsWith(QStringLiteral("Βήτα")));
}

} // namespace

namespace {

// An edit cancelled while another workstation holds the file: the stored contract cannot be read
// to show again, so the card stays in edit mode with the clerk's typing, never shown as stored;
// once the hold is gone the cancel shows the stored contract.
TEST_F(ContractWindowTest, ACancelUnderAHoldKeepsTheEditUntilTheStoredContractIsRead)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Savable(person, Type(QStringLiteral("Καθηγητές")));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    const QString fields = QStringLiteral("tbTBranch");
    const QString stored = Shown(window, fields);
    Click(window, QStringLiteral("cmdEdit"));
    ASSERT_TRUE(window->EditMode()) << answers.Transcript().toStdString();
    auto *branch = Find<QLineEdit>(window, QStringLiteral("tbTBranch"));
    branch->setFocus(Qt::TabFocusReason);
    QTest::keyClick(branch, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(branch, QStringLiteral("77"));
    const QString typed = Shown(window, fields);
    ASSERT_NE(typed, stored);
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const fixtures::HeldElsewhere other(db().path(), fixtures::ExclusiveHold());
        answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdCancel"));
    }
    ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().back().text,
              fixtures::BusyText(QStringLiteral("η ακύρωση δεν έγινε")));
    EXPECT_TRUE(window->EditMode());
    EXPECT_EQ(Shown(window, fields), typed);

    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(window->EditMode()) << answers.Transcript().toStdString();
    EXPECT_EQ(Shown(window, fields), stored);
}

} // namespace
