/*
 * Tests CheckAndFixEnabledRelations against the calendar: which contracts get disabled, and when a
 * person-company link is paused or made active. It also checks that a pair without a link stays
 * without one and that an empty database succeeds. A failed update or contract read must be
 * reported while the walk goes on, and the repair must stay inside the caller's transaction.
 * Failures are forced with a temporary trigger or an SQLite authorizer.
 */
#include "schema/repairs/enabled_relations.h"

#include "repairs_fixture.h"

#include <sqlite3.h>

using schema::CheckAndFixEnabledRelations;

namespace {

class EnabledRelationsTest : public RepairsTest {};

struct ContractCase {
    const char *name;
    std::optional<int> endOffset; // days from today; none: open-ended
    // Starting and expected flags use -1 for set and 0 for clear.
    int enabledBefore;
    int pausedBefore;
    int enabledAfter;
    int pausedAfter;
};

// An end of today stays enabled, because only an end strictly before today closes a contract; a
// disabled contract is never enabled again and does not keep its link active.
const ContractCase kContractCases[] = {
    {"ends today: stays enabled, link active", 0, -1, -1, -1, 0},
    {"ended yesterday: disabled, link paused", -1, -1, 0, 0, -1},
    {"open-ended: never disabled, link active", std::nullopt, -1, -1, -1, 0},
    {"not enabled, ends later: stays so, link paused", 30, 0, 0, 0, -1},
    {"ends tomorrow: link active", 1, -1, -1, -1, 0},
};

TEST_F(EnabledRelationsTest, ContractsAndLinksFollowTheCalendar)
{
    // Each case has its own company and person, so no two cases share a link.
    for (const ContractCase &c : kContractCases) {
        SCOPED_TRACE(c.name);
        const std::int64_t company = AddCompany();
        const std::int64_t person = AddPerson();
        const std::int64_t link = AddLink(person, company, c.pausedBefore);
        const std::optional<QString> end =
            c.endOffset ? std::optional<QString>(Day(*c.endOffset)) : std::nullopt;
        const std::int64_t contract = AddContract(person, company, c.enabledBefore, end);

        EXPECT_TRUE(CheckAndFixEnabledRelations(database, reporter));
        EXPECT_EQ(Enabled(contract), c.enabledAfter);
        EXPECT_EQ(Paused(link), c.pausedAfter);
    }
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(EnabledRelationsTest, OneCurrentContractKeepsTheLinkActive)
{
    const std::int64_t company = AddCompany();
    const std::int64_t person = AddPerson();
    const std::int64_t link = AddLink(person, company, -1);
    // One contract ended ten days ago and one has no end; a single current contract is enough.
    AddContract(person, company, -1, Day(-10));
    AddContract(person, company, -1, std::nullopt);

    EXPECT_TRUE(CheckAndFixEnabledRelations(database, reporter));
    EXPECT_EQ(Paused(link), 0);
}

TEST_F(EnabledRelationsTest, ContractOfAnotherCompanyDoesNotCount)
{
    const std::int64_t first = AddCompany();
    const std::int64_t second = AddCompany();
    const std::int64_t person = AddPerson();
    const std::int64_t firstLink = AddLink(person, first, 0);
    // The person's only contract is with the second company, which has no link row.
    AddContract(person, second, -1, std::nullopt);

    EXPECT_TRUE(CheckAndFixEnabledRelations(database, reporter));
    EXPECT_EQ(Paused(firstLink), -1);
    // No link is created for the company of the contract.
    EXPECT_EQ(Count(QStringLiteral("TeachersCompanies")), 1);
}

TEST_F(EnabledRelationsTest, EmptyDatabaseRunsAndSucceeds)
{
    ASSERT_EQ(Count(QStringLiteral("TeachersMaster")), 0);
    // With no persons the repair returns after closing contracts, without reading companies.
    EXPECT_TRUE(CheckAndFixEnabledRelations(database, reporter));
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(EnabledRelationsTest, FailedUpdateIsReportedAndTheWalkGoesOn)
{
    const std::int64_t company = AddCompany();
    const std::int64_t locked = AddPerson();
    const std::int64_t other = AddPerson();
    const std::int64_t lockedLink = AddLink(locked, company, 0);
    const std::int64_t otherLink = AddLink(other, company, 0);
    // The trigger refuses the update only for the locked person's link row; its name is kept so it
    // can be dropped later.
    const QString trigger =
        FailOn(QStringLiteral("UPDATE"), QStringLiteral("TeachersCompanies"),
               QStringLiteral("OLD.TeachersCompaniesMasterId = %1").arg(locked));

    EXPECT_FALSE(CheckAndFixEnabledRelations(database, reporter));
    ASSERT_EQ(reporter.messages.size(), 1u);
    const RecordingReporter::Shown &box = reporter.messages.front();
    EXPECT_EQ(box.icon, schema::RepairReporter::Icon::Warning);
    EXPECT_EQ(box.title, QStringLiteral("Σφάλμα Εφαρμογής"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Η εγγραφή είναι κλειδωμένη")));
    // kSetPaused's step: the locked person has no contract, so the repair was writing paused.
    EXPECT_TRUE(box.text.endsWith(
        QStringLiteral("\nΘέση: TarvinoPro.Utility.CheckAndFixEnabledRelations Γραμμή: 124")));
    // The failed link keeps its flag, while the other person's link, also without a contract, is
    // still paused.
    EXPECT_EQ(Paused(lockedLink), 0);
    EXPECT_EQ(Paused(otherLink), -1);

    // Once the trigger is gone, a second run pauses the link it missed.
    database.Execute(QStringLiteral("DROP TRIGGER temp.") + trigger);
    reporter.messages.clear();
    EXPECT_TRUE(CheckAndFixEnabledRelations(database, reporter));
    EXPECT_EQ(Paused(lockedLink), -1);
}

// Refuses every statement that reads whether a contract is enabled: the closing statement only
// writes that column, the per-company contract query reads it.
int RefuseEnabledReads(void *, int action, const char *table, const char *column, const char *,
                       const char *)
{
    // Table and column can be null for actions other than column reads, so both are checked first;
    // SQLITE_DENY makes SQLite reject the whole statement with an error.
    const bool enabledRead = action == SQLITE_READ && table && column &&
                             QString::fromUtf8(table).compare(QStringLiteral("TeachersRelations"),
                                                              Qt::CaseInsensitive) == 0 &&
                             QString::fromUtf8(column).compare(QStringLiteral("EnabledRelation"),
                                                               Qt::CaseInsensitive) == 0;
    return enabledRead ? SQLITE_DENY : SQLITE_OK;
}

TEST_F(EnabledRelationsTest, FailedContractReadLeavesTheLinkAlone)
{
    const std::int64_t company = AddCompany();
    const std::int64_t person = AddPerson();
    const std::int64_t link = AddLink(person, company, 0);
    const std::int64_t expired = AddContract(person, company, -1, Day(-1));

    // The authorizer is removed right after the call, because Enabled below reads the same column.
    sqlite3_set_authorizer(database.handle(), RefuseEnabledReads, nullptr);
    const bool result = CheckAndFixEnabledRelations(database, reporter);
    sqlite3_set_authorizer(database.handle(), nullptr, nullptr);

    EXPECT_FALSE(result);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_TRUE(reporter.messages.front().text.endsWith(QStringLiteral("Γραμμή: 118")));
    // The contract was still closed, and the single report carries kReadContracts's step.
    EXPECT_EQ(Enabled(expired), 0);
    // Without a valid answer the flag is not written.
    EXPECT_EQ(Paused(link), 0);
}

TEST_F(EnabledRelationsTest, RunsInTheCallersTransaction)
{
    const std::int64_t company = AddCompany();
    const std::int64_t person = AddPerson();
    const std::int64_t link = AddLink(person, company, 0);
    const std::int64_t contract = AddContract(person, company, -1, Day(-1));

    {
        // Inside the transaction the contract is closed at depth 1; after the rollback both the
        // contract and the link are back as they were.
        db::Transaction transaction(database);
        EXPECT_TRUE(CheckAndFixEnabledRelations(database, reporter));
        EXPECT_EQ(database.TransactionDepth(), 1);
        EXPECT_EQ(Enabled(contract), 0);
        transaction.Rollback();
    }
    EXPECT_EQ(Enabled(contract), -1);
    EXPECT_EQ(Paused(link), 0);
}

} // namespace
