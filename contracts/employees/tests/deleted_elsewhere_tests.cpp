// The contracts window saving a contract whose employee, contract, contract type, earnings row or
// department another workstation deleted while the card was open.
#include "contracts/employees/contract_store.h"
#include "contracts/employees/tests/contract_fixture.h"
#include "people/teacher_store.h"
#include "shell/controls/array_grid.h"

#include <gtest/gtest.h>

namespace {

enum class Deleted { Contract, Employee, ContractType, EarningsRow, Department };

struct DeletedCase {
    const char *name;
    // When true, the test first stores a contract, with its own earnings rows, and opens it for
    // change. When false, the card is a new contract for the same employee and type.
    bool correction; // a stored contract changed, else a new one
    Deleted deleted;
    // This is the exact text of the single warning the save must show. It is compared as UTF-8.
    const char *told;
};

// Lets gtest show a case by its name in failure output instead of dumping the struct's bytes.
void PrintTo(const DeletedCase &c, std::ostream *out)
{
    *out << c.name;
}

class ContractDeletedElsewhereTest : public contractstest::ContractWindowTest,
                                     public ::testing::WithParamInterface<DeletedCase> {};

// Each case builds the same data, opens the card, changes it, deletes one record through a second
// connection, then saves.
TEST_P(ContractDeletedElsewhereTest, TheSaveIsToldAsSuchAndStoresNothing)
{
    const DeletedCase &c = GetParam();
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t type = Type(QStringLiteral("Καθηγητές"));
    // The type gets two items, which a new card shows as the two pay rows checked below. The
    // earnings-row cases delete the one with OrderNo 2.
    Items(type, 2);
    const std::vector<std::int64_t> departments = Departments(2);
    // A new contract has no stored id, so this is 0. The only case that reads it, Contract, is
    // always a correction.
    const std::int64_t stored = c.correction ? Savable(person, type) : 0;
    // A stored contract has its own row of each earnings rule of its type.
    if (c.correction)
        db().Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                    "RelationsPayIn_ID) SELECT ?, ID FROM RelationsPayIn WHERE "
                                    "Relations_ID = ?"),
                     {qlonglong(stored), qlonglong(type)});
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    if (c.correction) {
        Click(window, QStringLiteral("cmdEdit"));
        // A changed TKAD value lets the count below prove that the correction was not written.
        Type(window, QStringLiteral("tbTKAD"), QStringLiteral("8510"));
    } else {
        Click(window, QStringLiteral("cmdNew"));
        Fill(window, 0, QStringLiteral("01/09/2024"));
    }
    // Both paths must leave the card editable before the department grid takes input.
    ASSERT_TRUE(window->EditMode());
    if (!c.correction) {
        ASSERT_EQ(window->PayItems().RowCount(), 2);
    }
    // The second department listed, the first one stored, holds the hours.
    ASSERT_TRUE(TypeCell(window, QStringLiteral("tdbgSchools"), 1, 5, 20.0));
    // Row 1 is the department that the Department case deletes, because that case removes
    // departments.back().
    ASSERT_TRUE(TypeCell(window, QStringLiteral("tdbgSchools"), 1, 8, QStringLiteral("-1")));
    {
        // This second connection to the same database file acts as the other workstation. It goes
        // out of scope before the save.
        db::Database other = db::Database::Open(data.databasePath());
        switch (c.deleted) {
        case Deleted::Contract:
            ASSERT_TRUE(contracts::DeleteContract(other, stored));
            break;
        case Deleted::Employee:
            // The employee's company row id is read here, because the delete call takes it along
            // with the person.
            people::DeleteEmployee(
                other, 1, person,
                other
                    .Scalar(QStringLiteral("SELECT TeachersCompaniesId FROM TeachersCompanies "
                                           "WHERE TeachersCompaniesMasterId = ?"),
                            {qlonglong(person)})
                    .toInt());
            break;
        case Deleted::ContractType:
            other.Execute(QStringLiteral("DELETE FROM Relations WHERE Id = ?"), {qlonglong(type)});
            break;
        case Deleted::EarningsRow:
            other.Execute(QStringLiteral("DELETE FROM RelationsPayIn WHERE Relations_ID = ? AND "
                                         "OrderNo = 2"),
                          {qlonglong(type)});
            break;
        case Deleted::Department:
            other.Execute(QStringLiteral("DELETE FROM Schools WHERE Id = ?"),
                          {qlonglong(departments.back())});
            break;
        }
    }
    // Clearing here means only messages raised by the save are counted. Exactly one is expected.
    answers.Clear();
    Click(window, QStringLiteral("cmdSave"));

    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    EXPECT_EQ(answers.messages()[0].text, QString::fromUtf8(c.told));
    // Only a stored contract whose department went is still there, as it was.
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations")),
              c.correction && c.deleted != Deleted::Contract ? 1 : 0);
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations"), QStringLiteral("TKAD = '8510'")), 0);
    // No case ever had department rows stored. Zero therefore shows that the typed hours were not
    // saved anywhere.
    EXPECT_EQ(Count(QStringLiteral("TeachersRelationsSchools")), 0);
    // After the warning the card stays open but drops out of edit mode.
    ASSERT_FALSE(Closed(QStringLiteral("frmTeachersRelations")));
    EXPECT_FALSE(window->EditMode());
}

// The lambda makes each case's name its test-name suffix. Names must therefore be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Records, ContractDeletedElsewhereTest,
    ::testing::Values(DeletedCase{"correction_contract", true, Deleted::Contract,
                                  "Η Σύμβαση του Εργαζόμενου έχει διαγραφεί από άλλο Χρήστη!"},
                      DeletedCase{"new_employee", false, Deleted::Employee,
                                  "Ο Εργαζόμενος έχει διαγραφεί από άλλο Χρήστη!"},
                      DeletedCase{"new_contract_type", false, Deleted::ContractType,
                                  "Η Σύμβαση έχει διαγραφεί από άλλο Χρήστη!"},
                      DeletedCase{"new_earnings_row", false, Deleted::EarningsRow,
                                  "Η Αμοιβή έχει διαγραφεί από άλλο Χρήστη!"},
                      DeletedCase{"correction_department", true, Deleted::Department,
                                  "Το Τμήμα/Τομέας έχει διαγραφεί από άλλο Χρήστη!"},
                      // The contract's own row of it went with it.
                      DeletedCase{"correction_earnings_row", true, Deleted::EarningsRow,
                                  "Η Αμοιβή έχει διαγραφεί από άλλο Χρήστη!"}),
    [](const ::testing::TestParamInfo<DeletedCase> &info) { return info.param.name; });

} // namespace
