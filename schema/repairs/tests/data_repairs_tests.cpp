/*
 * Tests the data repairs against the RepairsTest fixture's database. It covers the expiry of
 * earnings rows, deduction rows and contract items, and the order and error passing of
 * RunDataRepairs. It also covers the adding of missing deduction links, the question-led deletion
 * of misplaced pays, and whether each repair works within a transaction the caller opened.
 * DataRepairsTest adds helpers that insert rule rows, links and pays with their dependent rows,
 * and RowsOfPay counts what is left of a pay across its five tables. Failures are forced with
 * FailOn, and what the repairs say is read from the recording reporter.
 */
#include "schema/repairs/data_repairs.h"

#include "repairs_fixture.h"
#include "schema/repairs/enabled_relations.h"

#include <functional>
#include <set>

using namespace schema;

namespace {

class DataRepairsTest : public RepairsTest {
protected:
    // Adds an earnings row for SystemPayIn 1 that began 400 days ago; an empty `validTo` leaves
    // ValidTo null, so the row never expires by date.
    std::int64_t AddPayIn(std::int64_t relation, int expired, const db::Value &validTo = {})
    {
        return Insert(QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, "
                                     "OrderNo, ValidFrom, ValidTo, Expired) "
                                     "VALUES (?, 1, 1, ?, ?, ?)"),
                      {qint64(relation), Day(-400), validTo, expired});
    }
    // As AddPayIn for a deduction row; `systemPayOut` picks the deduction, and links are copied
    // only between rows of the same deduction.
    std::int64_t AddPayOut(std::int64_t relation, int systemPayOut, int expired,
                           const db::Value &validTo = {})
    {
        return Insert(QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, "
                                     "OrderNo, ValidFrom, ValidTo, Expired) "
                                     "VALUES (?, ?, 1, ?, ?, ?)"),
                      {qint64(relation), systemPayOut, Day(-400), validTo, expired});
    }
    void Link(std::int64_t payIn, std::int64_t payOut)
    {
        Insert(QStringLiteral("INSERT INTO RelationsPayInOut (RelationsPayIn_ID, "
                              "RelationsPayOut_ID) VALUES (?, ?)"),
               {qint64(payIn), qint64(payOut)});
    }
    // Reads every link as an (earnings, deduction) pair; a set makes the comparison ignore row
    // order.
    std::set<std::pair<std::int64_t, std::int64_t>> Links()
    {
        std::set<std::pair<std::int64_t, std::int64_t>> links;
        for (db::Recordset rs = database.Query(QStringLiteral(
                 "SELECT RelationsPayIn_ID, RelationsPayOut_ID FROM RelationsPayInOut"));
             !rs.Eof(); rs.MoveNext())
            links.insert({rs.Field(0).toInt(), rs.Field(1).toInt()});
        return links;
    }

    // A contract with its person, company and link, for pays to belong to.
    void AddEmployee()
    {
        // The link starts active and the contract enabled with no end, so the contracts repair
        // keeps both as they are.
        company = AddCompany();
        person = AddPerson();
        link = AddLink(person, company, 0);
        contract = AddContract(person, company, -1, std::nullopt);
    }

    // A pay with its absence day and loan repayment row, and optionally its lines.
    std::int64_t AddPay(int term, int month, bool withLines = true,
                        const QString &sentFlag = QString())
    {
        // `term` against `month` decides whether a pay is misplaced, as with term 5 stored in
        // month 6.
        const std::int64_t pay = Insert(
            QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, PayTermId, "
                           "PayAA, PayMonth, PayYear, PaySchools_ID, PayLoanAmnt) "
                           "VALUES (?, ?, ?, 1, ?, 2024, 0, 50)"),
            {qint64(person), qint64(contract), term, month});
        // `sentFlag` names the column set to -1 to mark the pay as sent; the misplaced-pays repair
        // keeps such pays.
        if (!sentFlag.isEmpty())
            database.Execute(
                QStringLiteral("UPDATE TeachersPay SET %1 = -1 WHERE PayId = ?").arg(sentFlag),
                {qint64(pay)});
        // With lines a pay has five rows: pay, one earnings line, one deduction line, one absence
        // day and one loan row. Without lines it has three. RowsOfPay relies on these counts.
        if (withLines) {
            Insert(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, PayInAmnt) "
                                  "VALUES (?, 1000)"),
                   {qint64(pay)});
            Insert(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                  "ClientPayOutAmnt) VALUES (?, 160)"),
                   {qint64(pay)});
        }
        Insert(QStringLiteral("INSERT INTO TeachersPayDates (PayId, AbsentDate) VALUES (?, ?)"),
               {qint64(pay), Day(-3)});
        // The loan row points to the person's link and to the pay, so deleting the pay must take
        // it too.
        Insert(QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanPayId, "
                              "LoanDate, LoanDescription, LoanInAmnt, LoanOutAmnt) "
                              "VALUES (?, ?, ?, 'Μισθοδοσία', 0, 50)"),
               {qint64(link), qint64(pay), Day(-3)});
        return pay;
    }
    std::int64_t RowsOfPay(std::int64_t pay)
    {
        // ?1 binds the one value everywhere; 0 means the pay went with everything, and 5 or 3 that
        // it stayed whole.
        return Scalar(QStringLiteral(
                          "SELECT (SELECT count(*) FROM TeachersPay WHERE PayId = ?1) "
                          "+ (SELECT count(*) FROM TeachersPayIn WHERE TeachersPay_PayID = ?1) "
                          "+ (SELECT count(*) FROM TeachersPayOut WHERE TeachersPay_PayID = ?1) "
                          "+ (SELECT count(*) FROM TeachersPayDates WHERE PayId = ?1) "
                          "+ (SELECT count(*) FROM TeachersLoans WHERE LoanPayId = ?1)"),
                      {qint64(pay)})
            .toInt();
    }

    std::int64_t company = 0;
    std::int64_t person = 0;
    std::int64_t link = 0;
    std::int64_t contract = 0;
};

// --- Expiry of rule rows ---------------------------------------------------------------------

struct ExpiryCase {
    const char *name;
    // Days from today for ValidTo; none leaves it null.
    std::optional<int> validToOffset;
    // Expected Expired after the run: -1 for expired, 0 for in force.
    int expiredAfter;
};

// ValidTo today stays in force and ValidTo yesterday expires, because a row expires only when
// ValidTo lies strictly before today.
const ExpiryCase kExpiryCases[] = {
    {"valid to today: in force", 0, 0},
    {"valid to yesterday: expired", -1, -1},
    {"valid to last month: expired", -30, -1},
    {"valid to next week: in force", 7, 0},
    {"no valid-to: never expires", std::nullopt, 0},
};

TEST_F(DataRepairsTest, RuleRowsExpireTheDayAfterTheirValidTo)
{
    AddEmployee();
    // One relation carries every case's rows, so a single run of each expiry must tell them apart
    // by date alone.
    const std::int64_t relation = AddRelation();
    struct Rows {
        const ExpiryCase *c;
        std::int64_t payIn, payOut, item;
    };
    std::vector<Rows> rows;
    for (const ExpiryCase &c : kExpiryCases) {
        const db::Value validTo = c.validToOffset ? db::Value(Day(*c.validToOffset)) : db::Value();
        const std::int64_t payIn = AddPayIn(relation, 0, validTo);
        const std::int64_t payOut = AddPayOut(relation, 1, 0, validTo);
        // Each case's contract item refers to its earnings row and must end with that row's
        // Expired value.
        const std::int64_t item =
            Insert(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                  "RelationsPayIn_ID, Inactive, NewAmnt) VALUES (?, ?, 0, 0)"),
                   {qint64(contract), qint64(payIn)});
        rows.push_back({&c, payIn, payOut, item});
    }

    EXPECT_TRUE(ExpireRelationsPayIn(database));
    EXPECT_TRUE(ExpireRelationsPayOut(database));

    for (const Rows &r : rows) {
        SCOPED_TRACE(r.c->name);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Expired FROM RelationsPayIn WHERE ID = ?"),
                         {qint64(r.payIn)})
                      .toInt(),
                  r.c->expiredAfter);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Expired FROM RelationsPayOut WHERE ID = ?"),
                         {qint64(r.payOut)})
                      .toInt(),
                  r.c->expiredAfter);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Expired FROM TeachersRelationsPayIn WHERE ID = ?"),
                         {qint64(r.item)})
                      .toInt(),
                  r.c->expiredAfter);
    }
}

TEST_F(DataRepairsTest, ItemsOfAnEarlierExpiredRowAreMarkedToo)
{
    AddEmployee();
    // The earnings row is already expired and has no ValidTo, so the date test would not touch it,
    // yet its item must still be marked.
    const std::int64_t payIn = AddPayIn(AddRelation(), -1);
    const std::int64_t item = Insert(
        QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                       "RelationsPayIn_ID, Inactive, NewAmnt, Expired) VALUES (?, ?, 0, 0, 0)"),
        {qint64(contract), qint64(payIn)});

    EXPECT_TRUE(ExpireRelationsPayIn(database));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Expired FROM TeachersRelationsPayIn WHERE ID = ?"),
                     {qint64(item)})
                  .toInt(),
              -1);
}

TEST_F(DataRepairsTest, RunDataRepairsRunsAllThreeAndPassesFailureOn)
{
    AddEmployee();
    const std::int64_t relation = AddRelation();
    const std::int64_t payIn = AddPayIn(relation, 0, Day(-1));
    // The first run has an earnings row and a contract to close, both ended yesterday, and nothing
    // fails.
    const std::int64_t ended = AddContract(person, company, -1, Day(-1));

    EXPECT_TRUE(RunDataRepairs(database, reporter));

    // The second run adds a deduction row to expire and a contract ended two days ago, then makes
    // the deduction expiry's UPDATE fail.
    AddPayOut(relation, 1, 0, Day(-1));
    const std::int64_t endedLater = AddContract(person, company, -1, Day(-2));
    FailOn(QStringLiteral("UPDATE"), QStringLiteral("RelationsPayOut"));
    // A failed expiry says nothing of its own, and its error goes on to the caller once the
    // contracts repair has run too: never a silent "not done".
    EXPECT_THROW(RunDataRepairs(database, reporter), db::Error);
    EXPECT_TRUE(reporter.messages.empty());
    // The earnings row stays expired: the failed run undoes nothing, because rolling back is the
    // caller's choice.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Expired FROM RelationsPayIn WHERE ID = ?"), {qint64(payIn)})
            .toInt(),
        -1);
    EXPECT_EQ(Enabled(ended), 0);
    // Only the run that threw could have closed this contract, so the contracts repair ran after
    // the failed expiry.
    EXPECT_EQ(Enabled(endedLater), 0);
}

// --- Missing deduction links -----------------------------------------------------------------

TEST_F(DataRepairsTest, ExpiredDeductionsInUseGetTheLinksOfTheRowsInForce)
{
    AddEmployee();
    const std::int64_t relation = AddRelation();
    const std::int64_t payIn = AddPayIn(relation, 0);
    const std::int64_t expiredPayIn = AddPayIn(relation, -1);
    // Deduction 1 has a row in force that is linked from the earnings row in force, an expired row
    // used by a pay and an expired row used by no pay. Deduction 2 is linked only from an expired
    // earnings row.
    const std::int64_t current = AddPayOut(relation, 1, 0);
    const std::int64_t oldInUse = AddPayOut(relation, 1, -1, Day(-40));
    const std::int64_t oldUnused = AddPayOut(relation, 1, -1, Day(-80));
    const std::int64_t otherInUse = AddPayOut(relation, 2, -1, Day(-40));
    const std::int64_t otherCurrent = AddPayOut(relation, 2, 0);
    Link(payIn, current);
    Link(expiredPayIn, otherCurrent);
    const std::int64_t pay = AddPay(1, 1, false);
    for (const std::int64_t payOut : {oldInUse, otherInUse})
        Insert(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                              "RelationsPayOut_ID, ClientPayOutAmnt) VALUES (?, ?, 10)"),
               {qint64(pay), qint64(payOut)});

    // Only oldInUse gains a link: no pay uses oldUnused, and otherInUse's deduction has no link
    // from an earnings row in force.
    const std::set<std::pair<std::int64_t, std::int64_t>> expected{
        {payIn, current}, {expiredPayIn, otherCurrent}, {payIn, oldInUse}};
    EXPECT_TRUE(CheckAndFixMissedRelationsPayInOuts(database, reporter));
    EXPECT_EQ(Links(), expected);
    // A second run finds nothing to add.
    EXPECT_TRUE(CheckAndFixMissedRelationsPayInOuts(database, reporter));
    EXPECT_EQ(Links(), expected);
    EXPECT_TRUE(reporter.messages.empty());
    (void)oldUnused;
}

TEST_F(DataRepairsTest, NoLinkInForceChangesNothing)
{
    // With no links in force there is nothing to copy, and an empty database is no failure.
    EXPECT_TRUE(CheckAndFixMissedRelationsPayInOuts(database, reporter));
    EXPECT_TRUE(Links().empty());
}

TEST_F(DataRepairsTest, FailedLinkInsertIsReported)
{
    AddEmployee();
    const std::int64_t relation = AddRelation();
    const std::int64_t payIn = AddPayIn(relation, 0);
    Link(payIn, AddPayOut(relation, 1, 0));
    const std::int64_t old = AddPayOut(relation, 1, -1, Day(-40));
    Insert(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, RelationsPayOut_ID) "
                          "VALUES (?, ?)"),
           {qint64(AddPay(1, 1, false)), qint64(old)});
    // Makes the one needed link insert fail.
    FailOn(QStringLiteral("INSERT"), QStringLiteral("RelationsPayInOut"));

    EXPECT_FALSE(CheckAndFixMissedRelationsPayInOuts(database, reporter));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages.front().title, QStringLiteral("Σφάλμα Εφαρμογής"));
    // The text ends with the routine's place and the step number of the failed insert.
    EXPECT_TRUE(reporter.messages.front().text.endsWith(QStringLiteral(
        "\nΘέση: TarvinoPro.Utility.CheckAndFixMissedRelationsPayInOuts Γραμμή: 126")));
}

// --- Misplaced pays --------------------------------------------------------------------------

const QString kNoneFound = QStringLiteral("Δεν Βρέθηκαν λανθασμένες εγγραφές Μισθοδοσίας");

TEST_F(DataRepairsTest, NoMisplacedPaysIsSaidAndReturnsFalse)
{
    AddEmployee();
    // Term 6 stored in month 6 matches; term 14 stored in month 3 is not taken as misplaced
    // either.
    const std::int64_t correct = AddPay(6, 6);
    const std::int64_t bonus = AddPay(14, 3);

    // With nothing to delete, the repair says so in an information box, asks nothing and returns
    // false.
    EXPECT_FALSE(CheckAndFixMisplacedPayments(database, reporter));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages.front().icon, RepairReporter::Icon::Information);
    EXPECT_EQ(reporter.messages.front().title, QStringLiteral("Έλεγχος Δεδομένων"));
    EXPECT_EQ(reporter.messages.front().text, kNoneFound);
    EXPECT_TRUE(reporter.questions.empty());
    EXPECT_EQ(RowsOfPay(correct), 5);
    EXPECT_EQ(RowsOfPay(bonus), 5);
}

TEST_F(DataRepairsTest, MisplacedPaysGoWithEverythingThatBelongsToThem)
{
    struct Answer {
        bool yes;
        bool result;
    };
    // A No leaves everything and returns false; a Yes deletes and returns true.
    for (const Answer answer : {Answer{false, false}, Answer{true, true}}) {
        SCOPED_TRACE(answer.yes ? "yes" : "no");
        // Clears the pays of the previous pass so that the question counts only this pass's pays.
        database.Execute(QStringLiteral("DELETE FROM TeachersPay"));
        AddEmployee();
        const std::int64_t withLines = AddPay(5, 6);
        const std::int64_t withoutLines = AddPay(3, 4, false);
        const std::int64_t bonus = AddPay(14, 3);
        const std::int64_t correct = AddPay(6, 6);
        // Stored under the wrong month but marked sent to the bank, so it is reported, not
        // deleted.
        const std::int64_t sent = AddPay(2, 7, true, QStringLiteral("PayIsSendToBNK"));
        // A loan row tied to the link but to no pay; deleting pays must leave it.
        const std::int64_t handLoan =
            Insert(QStringLiteral(
                       "INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanDate, LoanInAmnt, "
                       "LoanOutAmnt) VALUES (?, '2024-01-10', 500, 0)"),
                   {qint64(link)});
        // A fresh reporter for each pass, answering the question with this pass's choice.
        reporter = RecordingReporter();
        reporter.answer = answer.yes;

        EXPECT_EQ(CheckAndFixMisplacedPayments(database, reporter), answer.result);
        ASSERT_EQ(reporter.questions.size(), 1u);
        EXPECT_EQ(reporter.questions.front().title, QStringLiteral("Έλεγχος Δεδομένων"));
        // The count is what the deletion removes: the pay without lines too, the sent one not.
        EXPECT_TRUE(reporter.questions.front().text.startsWith(
            QStringLiteral("Βρέθηκαν 2 λανθασμένες εγγραφές Μισθοδοσίας προς διαγραφή! Να "
                           "εκτελεστεί η διαγραφή τους;\n\n1 λανθασμένες")));
        EXPECT_TRUE(reporter.messages.empty());

        const std::int64_t left = answer.yes ? 0 : 5;
        EXPECT_EQ(RowsOfPay(withLines), left);
        // A pay without lines has three rows to lose.
        EXPECT_EQ(RowsOfPay(withoutLines), answer.yes ? 0 : 3);
        // The pays that are not misplaced, and the sent one, keep all five rows whatever the
        // answer.
        EXPECT_EQ(RowsOfPay(bonus), 5);
        EXPECT_EQ(RowsOfPay(correct), 5);
        EXPECT_EQ(RowsOfPay(sent), 5);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TeachersLoans WHERE LoanId = ?"),
                         {qint64(handLoan)})
                      .toInt(),
                  1);
    }
}

TEST_F(DataRepairsTest, OnlySentPaysAreMisplaced)
{
    AddEmployee();
    // The only misplaced pay is marked through its PayIsSendToAPD flag.
    const std::int64_t sent = AddPay(2, 7, true, QStringLiteral("PayIsSendToAPD"));

    // With nothing deletable there is no question; the sent pay is reported in a message and the
    // result is false.
    EXPECT_FALSE(CheckAndFixMisplacedPayments(database, reporter));
    EXPECT_TRUE(reporter.questions.empty());
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_TRUE(reporter.messages.front().text.startsWith(QStringLiteral("1 λανθασμένες")));
    EXPECT_EQ(RowsOfPay(sent), 5);
}

TEST_F(DataRepairsTest, FailedPayDeleteIsReported)
{
    AddEmployee();
    AddPay(5, 6);
    // Makes the delete of the pay row fail.
    FailOn(QStringLiteral("DELETE"), QStringLiteral("TeachersPay"));

    EXPECT_FALSE(CheckAndFixMisplacedPayments(database, reporter));
    ASSERT_EQ(reporter.messages.size(), 1u);
    // The message names the routine and the step number of the pay delete.
    EXPECT_TRUE(reporter.messages.front().text.endsWith(
        QStringLiteral("\nΘέση: TarvinoPro.Utility.CheckAndFixMisplacedPayments Γραμμή: 120")));
}

// --- The caller's transaction ----------------------------------------------------------------

TEST_F(DataRepairsTest, RepairsWorkInsideTheCallersTransactionAndRollBackWithIt)
{
    // Prepares one change for each routine: a deduction link to add, rows and an item to expire, a
    // misplaced pay and a contract ended yesterday. Every contract is enabled and every link
    // paused, so each routine alters the state read below.
    AddEmployee();
    const std::int64_t relation = AddRelation();
    const std::int64_t payIn = AddPayIn(relation, 0, Day(-1));
    const std::int64_t current = AddPayOut(relation, 1, 0, Day(-1));
    const std::int64_t old = AddPayOut(relation, 1, -1, Day(-40));
    Link(payIn, current);
    Insert(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, RelationsPayOut_ID) "
                          "VALUES (?, ?)"),
           {qint64(AddPay(5, 6)), qint64(old)});
    Insert(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                          "RelationsPayIn_ID, Inactive, NewAmnt) VALUES (?, ?, 0, 0)"),
           {qint64(contract), qint64(payIn)});
    AddContract(person, company, -1, Day(-1));
    database.Execute(QStringLiteral("UPDATE TeachersCompanies SET TeachersCompaniesPaused = -1"));
    database.Execute(QStringLiteral("UPDATE TeachersRelations SET EnabledRelation = -1"));

    // Folds the counts and sums the routines change into one string, so one comparison shows
    // whether anything changed.
    const auto state = [this] {
        return Scalar(
                   QStringLiteral("SELECT (SELECT count(*) FROM RelationsPayInOut) || '/' || "
                                  "(SELECT sum(Expired) FROM RelationsPayIn) || '/' || "
                                  "(SELECT sum(Expired) FROM RelationsPayOut) || '/' || "
                                  "(SELECT sum(Expired) FROM TeachersRelationsPayIn) || '/' || "
                                  "(SELECT count(*) FROM TeachersPay) || '/' || "
                                  "(SELECT sum(EnabledRelation) FROM TeachersRelations) || '/' || "
                                  "(SELECT sum(TeachersCompaniesPaused) FROM TeachersCompanies)"))
            .toString();
    };
    struct Routine {
        const char *name;
        std::function<bool()> run;
    };
    // CheckAndFixMisplacedPayments can return true here only if the recording reporter answers the
    // deletion question Yes.
    const Routine routines[] = {
        {"CheckAndFixEnabledRelations",
         [this] { return CheckAndFixEnabledRelations(database, reporter); }},
        {"CheckAndFixMissedRelationsPayInOuts",
         [this] { return CheckAndFixMissedRelationsPayInOuts(database, reporter); }},
        {"CheckAndFixMisplacedPayments",
         [this] { return CheckAndFixMisplacedPayments(database, reporter); }},
        {"ExpireRelationsPayIn", [this] { return ExpireRelationsPayIn(database); }},
        {"ExpireRelationsPayOut", [this] { return ExpireRelationsPayOut(database); }},
        {"RunDataRepairs", [this] { return RunDataRepairs(database, reporter); }},
    };

    const QString before = state();
    for (const Routine &routine : routines) {
        SCOPED_TRACE(routine.name);
        // Depth 1 after the call shows the repair neither committed nor left a transaction of its
        // own open; the rollback must then restore the earlier state.
        db::Transaction transaction(database);
        EXPECT_TRUE(routine.run());
        EXPECT_EQ(database.TransactionDepth(), 1);
        EXPECT_NE(state(), before);
        transaction.Rollback();
        EXPECT_EQ(database.TransactionDepth(), 0);
        EXPECT_EQ(state(), before);
    }
    // No routine showed a message in any of the six runs.
    EXPECT_TRUE(reporter.messages.empty());
}

} // namespace
