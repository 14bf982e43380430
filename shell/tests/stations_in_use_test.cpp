/*
 * Tests listing, describing and clearing the stations marked as in use, against a fixture database
 * to which SetUp adds one user and two stations marked used. StationsInUse returns the marked rows
 * in code order, with the user and company that name them, and can leave out a given station code.
 * StationsInUseText joins them into one line per row. ClearStationsInUse unmarks the given rows
 * only when the typed code is the supervisor's, checked through a CodeThrottle.
 */
#include "schema/tables/security_code.h"
#include "shell/stations/stations_in_use.h"
#include "testing/data_folder_fixture.h"

#include <gtest/gtest.h>

namespace {

class StationsInUseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Database &db = folder_.db();
        // User 7 is given an empty code here. The second test sets a hashed code for it.
        db.Execute(QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES (7, '', ?)"),
                   {QStringLiteral("Μαρία")});
        // 1 free (shipped), 2 taken by user 7 on company 3, 3 taken by a user since deleted.
        db.Execute(QStringLiteral(
            "INSERT INTO Stations (Id, Code, Description, Used, PreviousCompanyId, PreviousUser) "
            "VALUES (2, 2, 'Λογιστήριο ', -1, 3, 7), (3, 3, 'Γραμματεία', -1, 0, 99)"));
    }

    // Keeps list order, so the comparisons also check the order of rows.
    static std::vector<int> Codes(const std::vector<shell::StationInUse> &rows)
    {
        std::vector<int> codes;
        for (const auto &row : rows)
            codes.push_back(row.code);
        return codes;
    }

    // toBool turns the stored -1 into true and 0 into false.
    bool Used(int id)
    {
        return folder_.db()
            .Scalar(QStringLiteral("SELECT Used FROM Stations WHERE Id = ?"), {id})
            .toBool();
    }

    fixtures::DataFolder folder_;
};

TEST_F(StationsInUseTest, ListsTheMarkedRowsButOwnWithWhatNamesThem)
{
    const auto all = shell::StationsInUse(folder_.db());
    // Station 1 is not marked, so it is not listed.
    EXPECT_EQ(Codes(all), (std::vector<int>{2, 3}));
    ASSERT_EQ(all.size(), 2u);
    // The description stored with a trailing space comes back trimmed.
    EXPECT_EQ(all[0].description, QStringLiteral("Λογιστήριο"));
    EXPECT_EQ(all[0].userName, QStringLiteral("Μαρία"));
    EXPECT_EQ(all[0].companyId, std::optional<std::int64_t>(3));
    // A deleted user gives an empty name, and a company id of 0 gives no value.
    EXPECT_EQ(all[1].userName, QString());
    EXPECT_FALSE(all[1].companyId.has_value());
    // The user's name appears in parentheses only when there is one.
    EXPECT_EQ(shell::StationsInUseText(all),
              QStringLiteral("2 - Λογιστήριο (Μαρία)\n3 - Γραμματεία"));

    // Passing a station code leaves that station out. Code 1 is not marked, so passing it changes
    // nothing.
    EXPECT_EQ(Codes(shell::StationsInUse(folder_.db(), std::int16_t(2))), std::vector<int>{3});
    EXPECT_EQ(Codes(shell::StationsInUse(folder_.db(), std::int16_t(1))), (std::vector<int>{2, 3}));
}

// Each check hashes the typed code, which is slow on purpose: few cases.
TEST_F(StationsInUseTest, ClearsARowOnlyUnderTheSupervisorsCode)
{
    // Another user's valid code is not the supervisor's.
    folder_.db().Execute(QStringLiteral("UPDATE Users SET Code = ? WHERE Id = 7"),
                         {schema::HashSecurityCode(QStringLiteral("1234"))});
    struct Case {
        QString code;
        bool cleared;
    };
    // Only the id is filled, which is all the clearing uses here.
    shell::StationInUse second;
    second.id = 2;
    shell::CodeThrottle checks([](int) {});
    // Empty, blank, another user's valid code, a wrong code and finally the supervisor's. Only the
    // last clears, and one throttle is shared across all of them.
    for (const Case &c : {Case{QString(), false}, Case{QStringLiteral("   "), false},
                          Case{QStringLiteral("1234"), false}, Case{QStringLiteral("4712"), false},
                          Case{fixtures::kSupervisorCode, true}}) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(shell::ClearStationsInUse(folder_.db(), {second}, checks, c.code), c.cleared);
        // A refused code leaves station 2 marked, and station 3 is never touched because it is not
        // passed.
        EXPECT_EQ(Used(2), !c.cleared);
        EXPECT_TRUE(Used(3));
    }
    // After the supervisor's clear, only station 3 remains in the listing.
    EXPECT_EQ(Codes(shell::StationsInUse(folder_.db())), std::vector<int>{3});
}

} // namespace
