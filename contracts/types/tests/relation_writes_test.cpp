/*
 * Checks the writers of contract types: inserting a type with its first ceilings row and its
 * base-salary earnings, storing ceiling amounts rounded to the cent, telling whether a name is
 * taken, opening a new ceilings validity, and deleting a type with what hangs on it. Each test
 * works on the fixture's data folder, and the deletion tests first seed two companies, two types
 * and three contracts. SilentReporter records each message, answers yes to every question and can
 * run a hook when a message arrives. The repair test uses that hook to bring in a second reader.
 */
#include "contracts/types/relation_writes.h"
#include "schema/repairs/repair_reporter.h"
#include "testing/data_folder_fixture.h"
#include "testing/held_elsewhere.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace contracts;

class SilentReporter : public schema::RepairReporter {
public:
    void Message(Icon, const QString &, const QString &text) override
    {
        // Only the text is kept; the icon and title are dropped. Every question is answered yes.
        messages << text;
        // The hook runs after the text is stored, so the message is already counted when it fires.
        if (onMessage)
            onMessage();
    }
    bool Question(const QString &, const QString &) override { return true; }
    QStringList messages;
    std::function<void()> onMessage;
};

class RelationWritesTest : public ::testing::Test {
protected:
    db::Database &db() { return data.db(); }
    std::int64_t Count(const QString &sql, const db::Params &params = {})
    {
        // Reads one value as an int; used both for row counts and for single flag fields such as
        // TeachersCompaniesPaused.
        return db().Scalar(sql, params).toInt();
    }

    fixtures::DataFolder data;
};

TEST_F(RelationWritesTest, ANewTypeHasItsCeilingsAndItsBaseSalaryInEveryTermBut99)
{
    // The earnings row starts on the first of today's month, 2025-03-01, while the ceilings row
    // starts on 2004-01-01 whatever the date.
    const QDate today(2025, 3, 17);
    // The name is trimmed and its apostrophe dropped: "  ΙΚΑ ΤΕΑΜ - Βαρέα's  " is stored as "ΙΚΑ
    // ΤΕΑΜ - Βαρέαs".
    const std::int64_t id =
        InsertRelation(db(), QStringLiteral("  ΙΚΑ ΤΕΑΜ - Βαρέα's  "), ProposedCeilings(), today);

    db::Recordset type = db().Query(QStringLiteral("SELECT * FROM Relations"));
    ASSERT_EQ(type.RecordCount(), 1);
    EXPECT_EQ(type.Field(QStringLiteral("Id")).toInt(), id);
    EXPECT_EQ(type.Field(QStringLiteral("Relation")).toString(),
              QStringLiteral("ΙΚΑ ΤΕΑΜ - Βαρέαs"));
    EXPECT_EQ(type.Field(QStringLiteral("NewRowForKorvane")).toInt(), 0);

    db::Recordset ceilings = db().Query(QStringLiteral("SELECT * FROM RelationsPayIKAAmnts"));
    ASSERT_EQ(ceilings.RecordCount(), 1);
    EXPECT_EQ(ceilings.Field(QStringLiteral("Relations_ID")).toInt(), id);
    // ProposedCeilings gives 7126.94, and the new-style column gets the same amount as the old.
    EXPECT_EQ(ceilings.Field(QStringLiteral("MaxAmntIKA")).toDouble(), 7126.94);
    EXPECT_EQ(ceilings.Field(QStringLiteral("MaxAmntIKANew")).toDouble(), 7126.94);
    // The daily ceiling to the cent, as the card shows it.
    EXPECT_EQ(ceilings.Field(QStringLiteral("MaxDailyAmntIKA")).toDouble(), 285.08);
    EXPECT_EQ(ceilings.Field(QStringLiteral("MaxDailyAmntIKANew")).toDouble(), 285.08);
    EXPECT_EQ(ceilings.Field(QStringLiteral("ValidFrom")).toString(), QStringLiteral("2004-01-01"));
    EXPECT_TRUE(ceilings.Field(QStringLiteral("ValidTo")).isNull());
    EXPECT_EQ(ceilings.Field(QStringLiteral("Expired")).toInt(), 0);
    EXPECT_EQ(ceilings.Field(QStringLiteral("ConstIKA")).toInt(), 0);

    // Joined to SystemPayIn to check that the single earnings rule is the item coded S01.
    db::Recordset salary = db().Query(
        QStringLiteral("SELECT RelationsPayIn.*, SystemPayIn.Code FROM RelationsPayIn "
                       "JOIN SystemPayIn ON SystemPayIn.ID = RelationsPayIn.SystemPayIn_ID"));
    ASSERT_EQ(salary.RecordCount(), 1);
    EXPECT_EQ(salary.Field(QStringLiteral("Code")).toString(), QStringLiteral("S01"));
    EXPECT_EQ(salary.Field(QStringLiteral("OrderNo")).toInt(), 1);
    EXPECT_EQ(salary.Field(QStringLiteral("ValidFrom")).toString(), QStringLiteral("2025-03-01"));
    EXPECT_TRUE(salary.Field(QStringLiteral("ValidTo")).isNull());
    EXPECT_EQ(salary.Field(QStringLiteral("Expired")).toInt(), 0);
    EXPECT_EQ(salary.Field(QStringLiteral("Parser")).toString(), QStringLiteral(" "));
    EXPECT_EQ(salary.Field(QStringLiteral("ValueAmnt")).toDouble(), 0.0);
    EXPECT_EQ(salary.Field(QStringLiteral("SystemTableDef_ID")).toInt(), 0);
    EXPECT_EQ(salary.Field(QStringLiteral("NewRowForKorvane")).toInt(), 0);

    QList<qlonglong> terms;
    for (db::Recordset rs = db().Query(QStringLiteral("SELECT PayTerm_Id FROM RelationsPayInTerms "
                                                      "WHERE RelationsPayIn_ID = ? ORDER BY 1"),
                                       {salary.Field(QStringLiteral("ID"))});
         !rs.Eof(); rs.MoveNext())
        terms << rs.Field(0).toInt();
    // Terms 1 to 42 except 39, so 41 rows in id order.
    QList<qlonglong> expected;
    for (qlonglong term = 1; term <= 42; ++term)
        if (term != 39)
            expected << term;
    EXPECT_EQ(terms, expected);
}

// Every writer of the ceilings stores each amount to the cent the card and the grid show.
TEST_F(RelationWritesTest, EveryCeilingsWriterStoresTheCentsShown)
{
    // The double nearest 4.015 lies just below the half, yet 4.02 is expected, and 0.005 gives
    // 0.01. The expected cents therefore follow the decimal digits as written.
    const struct {
        double given, stored;
    } cases[] = {{285.0776, 285.08}, {0.005, 0.01}, {4.015, 4.02}, {7126.94, 7126.94}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        CeilingValues ceilings;
        // All five amounts take the same value, so one expected value serves every stored column.
        ceilings.maxAmnt = ceilings.maxAmntNew = ceilings.maxDaily = ceilings.maxDailyNew =
            ceilings.constAmnt = c.given;
        const std::int64_t id =
            InsertRelation(db(), QStringLiteral("Νέα"), ceilings, QDate(2025, 1, 1));
        // Selects the id and then the five amounts; expectCents reads fields 1 to 5 and skips the
        // id.
        const auto row = [this](const char *where) {
            return db().Query(QStringLiteral("SELECT id, MaxAmntIKA, MaxAmntIKANew, "
                                             "MaxDailyAmntIKA, MaxDailyAmntIKANew, ConstIKAAmnt "
                                             "FROM RelationsPayIKAAmnts WHERE ") +
                              QLatin1String(where));
        };
        const auto expectCents = [&c](db::Recordset stored, const char *writer) {
            ASSERT_EQ(stored.RecordCount(), 1) << writer;
            for (int field = 1; field <= 5; ++field)
                EXPECT_EQ(stored.Field(field).toDouble(), c.stored) << writer << " " << field;
        };
        expectCents(row("ValidTo IS NULL"), "new type");
        // The open row's id, which names the row the next two writers work on.
        const std::int64_t first = row("ValidTo IS NULL").Field(0).toInt();
        // Zeroing the stored amounts makes the in-place update write them again, so its check
        // cannot pass on the insert's values.
        db().Execute(QStringLiteral("UPDATE RelationsPayIKAAmnts SET MaxAmntIKA = 0, "
                                    "MaxAmntIKANew = 0, MaxDailyAmntIKA = 0, "
                                    "MaxDailyAmntIKANew = 0, ConstIKAAmnt = 0"));
        ASSERT_TRUE(UpdateRelationInPlace(db(), id, first, QStringLiteral("Νέα"), ceilings));
        expectCents(row("ValidTo IS NULL"), "in place");
        // Closes the first row on 2025-06-30 and opens another one, which the ValidTo IS NULL
        // query then finds.
        AddCeilingsValidity(db(), id, first, QDate(2025, 6, 30), true, ceilings);
        expectCents(row("ValidTo IS NULL"), "new validity");
        // Removes the types before the next case inserts its own.
        db().Execute(QStringLiteral("DELETE FROM Relations"));
    }
}

TEST_F(RelationWritesTest, ANameIsTakenInAnyCaseWithBlanksAroundItButNotByItself)
{
    const std::int64_t id =
        InsertRelation(db(), QStringLiteral("ΙΚΑ ΤΕΑΜ"), ProposedCeilings(), QDate(2025, 1, 1));
    // A name counts as taken after trimming, in any letter case and with its apostrophe ignored.
    // The except id leaves the type itself out, and a longer name is a different name.
    const struct {
        const char *typed;
        std::int64_t except;
        bool taken;
    } cases[] = {{"ΙΚΑ ΤΕΑΜ", 0, true},  {"  ΙΚΑ ΤΕΑΜ ", 0, true}, {"ικα τεαμ", 0, true},
                 {"ΙΚΑ' ΤΕΑΜ", 0, true}, {"ΙΚΑ ΤΕΑΜ", id, false},  {"ΙΚΑ ΤΕΑΜ 2", 0, false}};
    for (const auto &c : cases)
        EXPECT_EQ(RelationNameTaken(db(), QString::fromUtf8(c.typed), c.except), c.taken)
            << c.typed;
}

TEST_F(RelationWritesTest, ANewValidityClosesTheNewestRowAndOpensOneTheDayAfter)
{
    const std::int64_t id =
        InsertRelation(db(), QStringLiteral("ΙΚΑ"), ProposedCeilings(), QDate(2025, 1, 1));
    // The single ceilings row made by the insert, which the new validity closes.
    const std::int64_t closing =
        db().Scalar(QStringLiteral("SELECT id FROM RelationsPayIKAAmnts")).toInt();
    CeilingValues next;
    next.maxAmnt = 7572.62;
    next.maxDaily = 302.9;
    next.constIKA = true;
    next.constAmnt = 850;
    // Closing on 2024-12-31 gives the old row that ValidTo and Expired -1. The new row starts the
    // day after, 2025-01-01, open and not expired, with ConstIKA true stored as -1.
    AddCeilingsValidity(db(), id, closing, QDate(2024, 12, 31), true, next);

    // Ordered by ValidFrom, the closed row from 2004-01-01 comes first.
    db::Recordset rows =
        db().Query(QStringLiteral("SELECT * FROM RelationsPayIKAAmnts ORDER BY ValidFrom"));
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows.Field(QStringLiteral("ValidTo")).toString(), QStringLiteral("2024-12-31"));
    EXPECT_EQ(rows.Field(QStringLiteral("Expired")).toInt(), -1);
    rows.MoveNext();
    EXPECT_EQ(rows.Field(QStringLiteral("ValidFrom")).toString(), QStringLiteral("2025-01-01"));
    EXPECT_TRUE(rows.Field(QStringLiteral("ValidTo")).isNull());
    EXPECT_EQ(rows.Field(QStringLiteral("MaxAmntIKA")).toDouble(), 7572.62);
    EXPECT_EQ(rows.Field(QStringLiteral("ConstIKA")).toInt(), -1);
    EXPECT_EQ(rows.Field(QStringLiteral("Expired")).toInt(), 0);
}

// A type used by contracts in both companies, each with a pay, its lines, a repayment and an
// absence day; a second type with a contract of its own.
class RelationDeletionTest : public RelationWritesTest {
protected:
    void SetUp() override
    {
        // Type 1 has contract 1 (person 1, company 1) and contract 2 (person 1, company 2). Type 2
        // has contract 3 (person 2, company 1). Pays 1, 2 and 3 belong to those contracts in turn,
        // each with earnings and deduction lines, and pay 1 has an absence day. Two loans are tied
        // to pays 1 and 2, and the third has no pay.
        db().ExecuteScript(QStringLiteral(
            "INSERT INTO Companies (Id, Company) VALUES (1, 'Άλφα'), (2, 'Βήτα');"
            "INSERT INTO Relations (Id, Relation) VALUES (1, 'ΙΚΑ ΤΕΑΜ'), (2, 'Άλλη');"
            "INSERT INTO RelationsPayIKAAmnts (id, Relations_ID, ValidFrom) VALUES "
            " (1, 1, '2004-01-01'), (2, 2, '2004-01-01');"
            "INSERT INTO RelationsPayIn (ID, Relations_ID, SystemPayIn_ID, OrderNo) VALUES "
            " (1, 1, 1, 1);"
            "INSERT INTO TeachersMaster (Id, SurName) VALUES (1, 'Α'), (2, 'Β');"
            "INSERT INTO TeachersCompanies (TeachersCompaniesId, TeachersCompaniesMasterId, "
            " TeachersCompaniesCompanyId, TeachersCompaniesPaused) VALUES (1, 1, 1, 0), "
            " (2, 1, 2, 0), (3, 2, 1, 0);"
            "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, "
            " EnabledRelation, StartDate) VALUES (1, 1, 1, 1, -1, '2024-01-01'),"
            " (2, 1, 2, 1, -1, '2024-01-01'), (3, 2, 1, 2, -1, '2024-01-01');"
            "INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, RelationsPayIn_ID) "
            " VALUES (1, 1), (2, 1);"
            "INSERT INTO TeachersPay (PayId, PayMasterId, PayTeacherRelationId, PayTermId, "
            " PayMonth, PayYear) VALUES (1, 1, 1, 1, 1, 2025), (2, 1, 2, 1, 1, 2025),"
            " (3, 2, 3, 1, 1, 2025);"
            "INSERT INTO TeachersPayIn (TeachersPay_PayID, RelationsPayIn_ID, PayInAmnt) VALUES "
            " (1, 1, 900), (2, 1, 800), (3, 7, 700);"
            "INSERT INTO TeachersPayOut (TeachersPay_PayID, RelationsPayOut_ID) VALUES "
            " (1, 5), (2, 5), (3, 6);"
            "INSERT INTO TeachersPayDates (PayId, AbsentDate) VALUES (1, '2025-01-10');"
            "INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanPayId, LoanOutAmnt) VALUES "
            " (1, 1, 50), (2, 2, 40), (1, NULL, -200);"));
    }

    std::int64_t Rows(const char *table)
    {
        return Count(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table));
    }

    // The tests read its messages after each deletion.
    SilentReporter reporter;
};

TEST_F(RelationDeletionTest, TheTypeGoesWithItsContractsInEveryCompanyAndTheirPays)
{
    // The type is in use before the deletion and no longer after it.
    ASSERT_TRUE(RelationInUse(db(), 1));
    EXPECT_EQ(DeleteRelation(db(), 1, reporter), RelationDeletion::Deleted);
    // Type 2's own rows remain: its type, ceilings row, contract and pay with its lines, plus one
    // of the three loans. Type 1's earnings rule, its contract links and the absence day all go.
    const struct {
        const char *table;
        std::int64_t left;
    } cases[] = {{"Relations", 1},         {"RelationsPayIKAAmnts", 1},   {"RelationsPayIn", 0},
                 {"TeachersRelations", 1}, {"TeachersRelationsPayIn", 0}, {"TeachersPay", 1},
                 {"TeachersPayIn", 1},     {"TeachersPayOut", 1},         {"TeachersPayDates", 0},
                 {"TeachersLoans", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(Rows(c.table), c.left) << c.table;
    // The person keeps no contract in the second company: that link is paused now.
    EXPECT_EQ(Count(QStringLiteral("SELECT TeachersCompaniesPaused FROM TeachersCompanies "
                                   "WHERE TeachersCompaniesId = 2")),
              -1);
    EXPECT_FALSE(RelationInUse(db(), 1));
    // A deletion with nothing going wrong reports no message.
    EXPECT_TRUE(reporter.messages.isEmpty())
        << reporter.messages.join(QLatin1Char('\n')).toStdString();
}

// Another workstation starts reading while the marks are repaired after the deletion: the repair
// cannot commit, and the deletion stands and is told as made.
TEST_F(RelationDeletionTest, ARepairThatCannotCommitLeavesTheDeletionMade)
{
    // One of the repair's writes fails, and its report is the moment the other reader comes.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON TeachersCompanies "
                                "WHEN NEW.TeachersCompaniesId = 3 BEGIN "
                                "SELECT RAISE(ABORT, 'injected'); END"));
    // Held in a pointer so the hook can open the reader once, on the first message, and the test
    // can release it afterwards.
    std::unique_ptr<fixtures::HeldElsewhere> reader;
    reporter.onMessage = [this, &reader] {
        if (!reader)
            reader = std::make_unique<fixtures::HeldElsewhere>(
                data.databasePath(), fixtures::ReadersHold(QStringLiteral("Companies")));
    };
    // A short busy wait, so the repair's commit, blocked by the reader, fails soon rather than
    // waiting it out.
    db().SetBusyTimeout(50);
    EXPECT_EQ(DeleteRelation(db(), 1, reporter), RelationDeletion::Deleted);
    // The other reader lets go before the counts are read.
    reader.reset();
    EXPECT_EQ(Rows("Relations"), 1);
    EXPECT_EQ(Rows("TeachersRelations"), 1);
    // Two messages: the report of the failed write, then the notice that the deletion stands but
    // the check of active contracts after it did not run, because another workstation is using the
    // files.
    ASSERT_EQ(reporter.messages.size(), 2) << reporter.messages.join(u'\n').toStdString();
    EXPECT_TRUE(reporter.messages.back().startsWith(
        QStringLiteral("Η Σύμβαση διαγράφηκε, αλλά ο έλεγχος των ενεργών συμβάσεων που ακολουθεί "
                       "τη διαγραφή δεν έγινε: τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη "
                       "στιγμή από άλλο σταθμό εργασίας.")))
        << reporter.messages.back().toStdString();
    // The repair rolled back whole: the link it paused is as it was.
    EXPECT_EQ(Count(QStringLiteral("SELECT TeachersCompaniesPaused FROM TeachersCompanies "
                                   "WHERE TeachersCompaniesId = 2")),
              0);
}

TEST_F(RelationDeletionTest, APaySentAnywhereKeepsEverything)
{
    // Any one send flag on pay 2, type 1's pay in company 2, refuses the deletion and leaves types
    // and pays untouched. The flag is reset on every pay before the next one is tried.
    for (const char *flag : {"PayIsSendToAPD", "PayIsSendToFMY", "PayIsSendToBNK"}) {
        db().Execute(QStringLiteral("UPDATE TeachersPay SET %1 = -1 WHERE PayId = 2")
                         .arg(QLatin1String(flag)));
        EXPECT_EQ(DeleteRelation(db(), 1, reporter), RelationDeletion::RefusedSentPays) << flag;
        EXPECT_EQ(Rows("Relations"), 2);
        EXPECT_EQ(Rows("TeachersPay"), 3);
        db().Execute(QStringLiteral("UPDATE TeachersPay SET %1 = 0").arg(QLatin1String(flag)));
    }
    // A sent pay of another type stands in no one's way.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIsSendToAPD = -1 WHERE PayId = 3"));
    EXPECT_EQ(DeleteRelation(db(), 1, reporter), RelationDeletion::Deleted);
}

} // namespace
