/*
 * Exercises SalaryScaleAmount against scale rows and family-allowance rows inserted into a fresh
 * data folder for each test. The fixture helpers add an employee whose three step columns all hold
 * one step, and a scale row in category 'ΠΕ'. Each test walks a table of cases and names the
 * failing case in its message.
 */
#include "engine_fixture.h"
#include "pay/engine/scale_lookups.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

class ScaleLookupTest : public ::testing::Test {
protected:
    db::Database &db() { return folder.db(); }

    // All three step columns receive the same step, so whichever column a table reads, it matches.
    // The children count is a db::Value so that a case can pass null.
    std::int64_t AddEmployee(const QString &step, const QString &category,
                             const QString &familyStatus = QStringLiteral(" "),
                             const db::Value &children = 0)
    {
        return Insert(db(),
                      QStringLiteral("INSERT INTO TeachersMaster (SurName, MKlim, MKlimUnified, "
                                     "MKlimUnifiedTwo, MKlimCategory, FamilyStatus, Children) "
                                     "VALUES ('Παπαδόπουλος', ?, ?, ?, ?, ?, ?)"),
                      {step, step, step, category, familyStatus, children});
    }

    // The category is fixed to 'ΠΕ' and the step defaults to "5", matching the employees that
    // AddEmployee creates by default.
    void AddScale(const char *klimType, int year, int monthFrom, int monthTo, double amount,
                  const QString &step = QStringLiteral("5"))
    {
        db().Execute(QStringLiteral("INSERT INTO MKlim (Category, Year, Description, MKAmnt, "
                                    "MonthFrom, MonthTo, klimType) VALUES ('ΠΕ', ?, ?, ?, ?, ?, "
                                    "?)"),
                     {year, step, amount, monthFrom, monthTo, QString::fromLatin1(klimType)});
    }

    // A member folder, not a static one, so rows added by one test never reach another.
    fixtures::DataFolder folder;
};

TEST_F(ScaleLookupTest, SalaryScales)
{
    // The 2024 row covers months 1 to 8 only, yet the September case still expects 1000, taken as
    // that year's latest row. 2023 gives 900 and 2022, with no row at or before it, gives 0.
    AddScale("01", 2024, 1, 8, 1000);
    AddScale("01", 2023, 1, 12, 900);
    // A step-6 row with a distinctive amount; no case expects 7777, because both employees are on
    // step 5.
    AddScale("01", 2024, 1, 12, 7777, QStringLiteral("6"));
    // Table 4 must read the "02" row (2000) and table 5 the "03" row of 2022 (3000), each ignoring
    // the other types' rows.
    AddScale("02", 2024, 1, 12, 2000);
    AddScale("03", 2022, 1, 12, 3000);
    const std::int64_t employee = AddEmployee(QStringLiteral("5"), QStringLiteral("ΠΕ"));
    // An employee with a blank category matches no scale row and gets 0.
    const std::int64_t noCategory = AddEmployee(QStringLiteral("5"), QStringLiteral(" "));

    struct Case {
        const char *name;
        int table;
        QDate workDate;
        std::int64_t employee;
        double amount;
    };
    const Case cases[] = {
        {"the row of the working month", 1, QDate(2024, 5, 31), employee, 1000},
        {"a month no row covers takes the year's latest", 1, QDate(2024, 9, 30), employee, 1000},
        {"a year without rows takes the newest earlier", 1, QDate(2023, 6, 30), employee, 900},
        {"no row up to the working year", 1, QDate(2022, 6, 30), employee, 0},
        {"the unified scale reads only its own rows", 4, QDate(2024, 5, 31), employee, 2000},
        {"the new scale falls back within its own rows", 5, QDate(2024, 5, 31), employee, 3000},
        {"another table", 3, QDate(2024, 5, 31), employee, 0},
        {"no category", 1, QDate(2024, 5, 31), noCategory, 0},
        {"no employee", 1, QDate(2024, 5, 31), 999999, 0},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(pay::SalaryScaleAmount(db(), Context(c.workDate), c.employee, c.table),
                         c.amount)
            << c.name;
    }
}

TEST_F(ScaleLookupTest, FamilyAllowance)
{
    // For a 2025 work date the 2023 row applies, and the 2026 row of 99s must be ignored; a 2022
    // date precedes both rows and gives 0.
    db().Execute(QStringLiteral("INSERT INTO FamilyBonus (Year, Condition0, Condition1, "
                                "Condition2, Condition3, Condition4, Condition5) VALUES "
                                "(2023, 50, 20, 20, 30, 40, 10), (2026, 99, 99, 99, 99, 99, 99)"));
    struct Case {
        const char *name;
        QString status;
        db::Value children;
        QDate workDate;
        double amount;
    };
    const QDate workDate(2025, 3, 31);
    // The expected amounts add up from the 2023 row: married with three children 50 + 20 + 20 + 30
    // = 120; seven children 120 + 40 + 3 × 10 = 190; divorced 50; widowed with one child 50 + 20 =
    // 70; single with one child 20.
    const Case cases[] = {
        {"married with three children", QStringLiteral("Έγγαμος/η"), 3, workDate, 120},
        {"married with seven children", QStringLiteral("Έγγαμος/η"), 7, workDate, 190},
        {"divorced", QStringLiteral("Διαζευγμένος/η"), 0, workDate, 50},
        {"widowed with one child", QStringLiteral("Χήρος/α"), 1, workDate, 70},
        {"single with one child", QStringLiteral("Άγαμος/η"), 1, workDate, 20},
        {"negative children", QStringLiteral("Άγαμος/η"), -2, workDate, 0},
        {"no children", QStringLiteral("Άγαμος/η"), db::Value(), workDate, 0},
        {"before any allowance year", QStringLiteral("Έγγαμος/η"), 3, QDate(2022, 3, 31), 0},
    };
    for (const Case &c : cases) {
        // Each case inserts its own employee, so the status and children of one case cannot affect
        // another.
        const std::int64_t employee =
            AddEmployee(QStringLiteral("5"), QStringLiteral("ΠΕ"), c.status, c.children);
        EXPECT_DOUBLE_EQ(pay::SalaryScaleAmount(db(), Context(c.workDate), employee, 2), c.amount)
            << c.name;
    }
}

} // namespace
