/*
 * Exercises db::Database through gtest: transactions and savepoints, lock errors and their Greek
 * messages, the write, event-loop and box watches, forward and one-back recordsets, the statement
 * cache, Greek collations, dynasets, stored value forms and temporary files. Most tests use the
 * DatabaseTest fixture, whose SetUp makes a fresh file in a temporary folder with the Parent,
 * Child and Person tables, so each test starts from empty tables. Lock tests open a second
 * Database on the same path, or hold the file through fixtures::HeldElsewhere, usually with a zero
 * busy timeout so a blocked call throws at once. Many tests walk a table of cases whose order
 * matters, since a case may rely on rows left by the one before.
 */
#include "platform/db/database.h"
#include "platform/files/run_folder.h"
#include "testing/held_elsewhere.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>

using db::Database;
using db::Error;
using db::Transaction;

namespace {

// Gives each test its own file and connection; gtest builds a new fixture for every test.
class DatabaseTest : public ::testing::Test {
protected:
    // Opens with create so the file is made; the Child foreign key cascades deletes from Parent,
    // Expired defaults to 0, and Person's SurName compares under GREEK_NOCASE, which the Greek
    // tests rely on.
    void SetUp() override
    {
        // A fatal failure here also skips the test body, so no test runs without its folder.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.db"));
        database = Database::Open(path, {.create = true});
        database.ExecuteScript(QStringLiteral(
            "CREATE TABLE Parent (Id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT);"
            "CREATE TABLE Child (Id INTEGER PRIMARY KEY AUTOINCREMENT, ParentId INTEGER "
            "  REFERENCES Parent(Id) ON DELETE CASCADE, Expired INTEGER DEFAULT 0);"
            "CREATE TABLE Person (Id INTEGER PRIMARY KEY, SurName TEXT COLLATE GREEK_NOCASE);"));
    }

    // Appends `table` to the query text unchanged, so callers may pass a WHERE clause with it, as
    // in "Parent WHERE Name = 'o'"; it reads through the fixture's connection.
    int Count(const QString &table)
    {
        return int(database.Scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt());
    }

    // Declared before `database`, and members are destroyed in reverse order, so the connection
    // closes before the folder and its file are removed.
    QTemporaryDir dir;
    // The test.db inside dir; the other connections and holds in the tests open this same file.
    QString path;
    Database database;
};

// The Parent insert succeeds, then the Child insert names a parent that does not exist and throws
// a Constraint error; the Transaction leaves scope uncommitted, which must undo the Parent row too
// and leave no transaction open.
TEST_F(DatabaseTest, FailingStatementRollsBackTheWholeTransaction)
{
    try {
        Transaction transaction(database);
        database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES (?)"), {"Α"});
        database.Execute(QStringLiteral("INSERT INTO Child (ParentId) VALUES (?)"), {999});
        transaction.Commit();
        // FAIL() returns from the test, so the counts below are only reached when the commit was
        // never reached.
        FAIL() << "the foreign key should have failed";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), Error::Kind::Constraint);
    }
    EXPECT_EQ(Count(QStringLiteral("Parent")), 0);
    // Depth 0 shows that the unwound Transaction left neither a savepoint nor a transaction
    // behind.
    EXPECT_EQ(database.TransactionDepth(), 0);
}

// The outer Transaction begins the transaction and each inner one nests as a savepoint; the first
// inner rolls back only its own row, the second commits into the outer, so 'outer' and 'kept'
// remain, in Id order.
TEST_F(DatabaseTest, InnerSavepointRollsBackAloneOuterCommits)
{
    Transaction outer(database);
    database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('outer')"));
    {
        Transaction inner(database);
        database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('inner')"));
        inner.Rollback();
    }
    {
        Transaction inner(database);
        database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('kept')"));
        inner.Commit();
    }
    outer.Commit();
    auto rs = database.Query(QStringLiteral("SELECT Name FROM Parent ORDER BY Id"));
    ASSERT_EQ(rs.RecordCount(), 2);
    // Field names match without regard to case: "name" and "NAME" both read Name.
    EXPECT_EQ(rs.Field(QStringLiteral("name")).toString(), QStringLiteral("outer"));
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("NAME")).toString(), QStringLiteral("kept"));
}

// Closes the fixture's connection and opens another one without create: the cascade deleting both
// Child rows shows foreign keys are enforced on a connection opened later, not only on the one
// that made the file.
TEST_F(DatabaseTest, ForeignKeysCascadeOnEveryConnection)
{
    database.Execute(QStringLiteral("INSERT INTO Parent (Id, Name) VALUES (1, 'p')"));
    database.Execute(QStringLiteral("INSERT INTO Child (ParentId) VALUES (1), (1)"));
    database.Close();
    Database second = Database::Open(path);
    second.Execute(QStringLiteral("DELETE FROM Parent WHERE Id = 1"));
    EXPECT_EQ(second.Scalar(QStringLiteral("SELECT count(*) FROM Child")).toInt(), 0);
}

// The hold keeps a write lock on the file and `other` has a zero busy timeout, so both a plain
// write and the begin of a Transaction throw at once, and each must carry kind Busy and exactly
// this Greek message with nothing added.
TEST_F(DatabaseTest, AHeldDatabaseIsToldInGreekAlone)
{
    const QString greek = QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται από άλλο "
                                         "σταθμό εργασίας. Η εργασία ακυρώθηκε· δοκιμάστε ξανά "
                                         "σε λίγο.");
    Database other = Database::Open(path, {.busyTimeoutMs = 0});
    const fixtures::HeldElsewhere holding(
        path, {QStringLiteral("BEGIN IMMEDIATE"),
               QStringLiteral("INSERT INTO Parent (Name) VALUES ('held')")});
    // Each case pairs a label for the failure messages with the call expected to throw.
    const struct {
        const char *what;
        std::function<void()> attempt;
    } cases[] = {
        {"a write",
         [&] { other.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('x')")); }},
        {"a transaction", [&] { Transaction blocked(other); }},
    };
    // ADD_FAILURE, unlike FAIL, lets the loop go on to the next case when one call does not throw.
    for (const auto &c : cases) {
        try {
            c.attempt();
            ADD_FAILURE() << c.what << " should have met the lock";
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), Error::Kind::Busy) << c.what;
            EXPECT_EQ(e.message(), greek) << c.what;
        }
    }
}

// A lock that the program holds on another connection of its own thread, or a conflict inside
// one connection, is the program's fault: never told as another workstation's hold.
TEST_F(DatabaseTest, AConflictOfTheProgramsOwnIsAFaultNotBusy)
{
    // `other` is a second connection in this same thread; each case gives the raw code its Error
    // must carry, and none may be reported as kind Busy.
    Database other = Database::Open(path, {.busyTimeoutMs = 0});
    const struct {
        const char *what;
        std::function<void()> attempt;
        int code;
    } cases[] = {
        {"a write beside this thread's transaction",
         [&] {
             // The fixture's connection holds a write transaction with an uncommitted row when
             // `other` writes; the Transaction rolls back when the lambda ends, so that row is not
             // left for the next case.
             Transaction holding(database);
             database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('held')"));
             other.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('x')"));
         },
         5},
        {"a write beside this thread's read under way",
         [&] {
             // These rows stay for the later cases; reading them with a forward query leaves its
             // statement part way through its walk.
             database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('a'), ('b')"));
             db::Recordset reading =
                 database.QueryForward(QStringLiteral("SELECT Name FROM Parent"));
             // ASSERT_FALSE returns only from the lambda, so a failed check here also reaches the
             // ADD_FAILURE in the loop.
             ASSERT_FALSE(reading.Eof());
             // Whichever of the begin, the insert or the commit meets this thread's own read, the
             // Error must carry the case's code and not kind Busy.
             Transaction blocked(other);
             other.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('x')"));
             blocked.Commit();
         },
         5},
        {"a table dropped under its own read",
         [&] {
             // A NULL ParentId satisfies the foreign key; the row gives the forward read something
             // to stand on while its own connection tries to drop the table under it.
             database.Execute(QStringLiteral("INSERT INTO Child (ParentId) VALUES (NULL)"));
             db::Recordset reading = database.QueryForward(QStringLiteral("SELECT Id FROM Child"));
             ASSERT_FALSE(reading.Eof());
             database.Execute(QStringLiteral("DROP TABLE Child"));
         },
         6},
    };
    for (const auto &c : cases) {
        try {
            c.attempt();
            ADD_FAILURE() << c.what << " should have met the lock";
        } catch (const Error &e) {
            EXPECT_NE(e.kind(), Error::Kind::Busy) << c.what;
            EXPECT_EQ(e.code(), c.code) << c.what;
        }
    }
}

// An error met by a write says so: the write did not happen. One met by a read stopped a read.
TEST_F(DatabaseTest, AHoldSaysWhetherAWriteOrAReadMetIt)
{
    // One row so the UPDATE and SELECT cases have something to touch.
    database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('a')"));
    Database other = Database::Open(path, {.busyTimeoutMs = 0});
    // Each case names the hold set up while it runs and whether the Error must report that a write
    // met it.
    const struct {
        const char *what;
        QStringList hold;
        std::function<void()> attempt;
        bool duringWrite;
    } cases[] = {
        {"a write outside a transaction", fixtures::WritersHold(),
         [&] { other.Execute(QStringLiteral("UPDATE Parent SET Name = 'b'")); }, true},
        {"a transaction's begin", fixtures::WritersHold(), [&] { Transaction blocked(other); },
         true},
        {"a transaction's commit", fixtures::ReadersHold(QStringLiteral("Parent")),
         [&] {
             // Under a readers' hold on Parent, whichever step of this transaction meets the hold,
             // the error must still say a write met it.
             Transaction blocked(other);
             other.Execute(QStringLiteral("UPDATE Parent SET Name = 'b'"));
             blocked.Commit();
         },
         true},
        {"a read", fixtures::ExclusiveHold(),
         [&] { other.Query(QStringLiteral("SELECT Name FROM Parent")); }, false},
        {"a read outside any write", fixtures::ExclusiveHold(),
         [&] { other.Scalar(QStringLiteral("PRAGMA data_version")); }, false},
    };
    for (const auto &c : cases) {
        // Built inside the loop, so each case's hold is released at the end of its iteration
        // before the next case takes its own.
        const fixtures::HeldElsewhere holding(path, c.hold);
        try {
            c.attempt();
            ADD_FAILURE() << c.what << " should have met the hold";
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), Error::Kind::Busy) << c.what;
            // duringWrite separates a refused write, which did not happen, from a read that was
            // stopped.
            EXPECT_EQ(e.duringWrite(), c.duringWrite) << c.what;
        }
    }
}

// The write watch hears once of each commit that changed rows of the main file, whether they
// were only deleted, and of nothing else.
TEST_F(DatabaseTest, TheWriteWatchHearsOfEachCommitThatChangedTheFile)
{
    // Rows 1 and 2 are what the update and delete cases act on; the cases run in order and change
    // them, so reordering them changes what each sees.
    database.Execute(QStringLiteral("INSERT INTO Parent (Id, Name) VALUES (1, 'a'), (2, 'b')"));
    // A temporary table lives outside the main file, for the case whose writes must not be heard.
    database.Execute(QStringLiteral("CREATE TEMP TABLE Work (Id INTEGER)"));
    std::vector<db::Written> heard;
    // The watcher appends each report; `heard` is cleared before each case.
    database.WatchWrites([&heard](db::Written written) { heard.push_back(written); });
    // The expected lists: a single Stored or a single Deleted for the case's one commit.
    const auto stored = std::vector<db::Written>{db::Written::Stored};
    const auto deleted = std::vector<db::Written>{db::Written::Deleted};
    const struct {
        const char *what;
        std::function<void()> work;
        std::vector<db::Written> heard;
    } cases[] = {
        {"a transaction that adds a row",
         [&] {
             Transaction transaction(database);
             database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('c')"));
             transaction.Commit();
         },
         stored},
        {"a write outside a transaction",
         [&] { database.Execute(QStringLiteral("UPDATE Parent SET Name = 'd' WHERE Id = 1")); },
         stored},
        {"a savepoint and its transaction",
         [&] {
             // Both statements and the savepoint's own commit end in one outer commit, heard once;
             // a commit that both updated and deleted rows reports Stored.
             Transaction outer(database);
             {
                 Transaction inner(database);
                 database.Execute(QStringLiteral("UPDATE Parent SET Name = 'e' WHERE Id = 1"));
                 inner.Commit();
             }
             database.Execute(QStringLiteral("DELETE FROM Parent WHERE Id = 2"));
             outer.Commit();
         },
         stored},
        {"a delete alone, with its cascade",
         [&] {
             // Adds a child of row 1 so the delete cascades; that insert is itself a heard commit,
             // hence the clear before the transaction whose report is checked.
             database.Execute(QStringLiteral("INSERT INTO Child (ParentId) VALUES (1)"));
             heard.clear();
             Transaction transaction(database);
             database.Execute(QStringLiteral("DELETE FROM Parent WHERE Id = 1"));
             transaction.Commit();
         },
         deleted},
        {"a transaction rolled back",
         [&] {
             // Leaves scope uncommitted, so the insert is rolled back and nothing is heard.
             Transaction transaction(database);
             database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('f')"));
         },
         {}},
        {"a failed write outside a transaction",
         [&] {
             // The foreign key fails, so no row changed.
             EXPECT_THROW(
                 database.Execute(QStringLiteral("INSERT INTO Child (ParentId) VALUES (999)")),
                 Error);
         },
         {}},
        {"rows of a temporary table",
         [&] {
             Transaction transaction(database);
             database.Execute(QStringLiteral("INSERT INTO Work (Id) VALUES (1)"));
             transaction.Commit();
             // Both the committed insert and the delete outside a transaction touch only the
             // temporary table.
             database.Execute(QStringLiteral("DELETE FROM Work"));
         },
         {}},
        {"a write that changed nothing",
         [&] { database.Execute(QStringLiteral("UPDATE Parent SET Name = 'g' WHERE Id = 99")); },
         {}},
        {"reads",
         [&] {
             // A Query, a ReadTransaction and a Scalar, all reads.
             database.Query(QStringLiteral("SELECT * FROM Parent"));
             const db::ReadTransaction read(database);
             database.Scalar(QStringLiteral("SELECT count(*) FROM Child"));
         },
         {}},
        {"bookkeeping",
         [&] {
             // Writes made while a Bookkeeping guard is alive on the connection go unreported,
             // whether in a Transaction or alone.
             const db::Bookkeeping keeping(database);
             Transaction transaction(database);
             database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('h')"));
             transaction.Commit();
             database.Execute(QStringLiteral("DELETE FROM Parent WHERE Name = 'h'"));
         },
         {}},
    };
    for (const auto &c : cases) {
        heard.clear();
        c.work();
        EXPECT_EQ(heard, c.heard) << c.what;
    }
    // An empty callback removes the watcher, so the insert after it must report nothing.
    database.WatchWrites({});
    database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('i')"));
    EXPECT_TRUE(heard.empty());
}

// `other` waits up to 200 ms for the hold; the elapsed time checks that it did wait, with margin,
// at least 150 ms, and that it took far less than 5000 ms.
TEST_F(DatabaseTest, WriteAgainstAnotherConnectionsLockFailsAfterTheTimeout)
{
    Database other = Database::Open(path, {.busyTimeoutMs = 200});
    // Held through a unique_ptr so the hold can be released part way through, by reset below.
    auto holding = std::make_unique<fixtures::HeldElsewhere>(
        path, QStringList{QStringLiteral("BEGIN IMMEDIATE"),
                          QStringLiteral("INSERT INTO Parent (Name) VALUES ('held')")});

    QElapsedTimer timer;
    timer.start();
    try {
        other.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('blocked')"));
        FAIL() << "the write should have met the lock";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), Error::Kind::Busy);
        // Only a fragment of the busy message is checked here.
        EXPECT_TRUE(e.message().contains(QStringLiteral("άλλο σταθμό")));
    }
    EXPECT_GE(timer.elapsed(), 150);
    EXPECT_LT(timer.elapsed(), 5000);

    // A transaction that cannot start leaves the connection usable once the lock is gone.
    EXPECT_THROW(Transaction{other}, Error);
    EXPECT_EQ(other.TransactionDepth(), 0);
    holding.reset();
    // With the hold gone the same connection writes; the held insert was never committed, so only
    // 'later' is counted, through the fixture's connection.
    other.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('later')"));
    EXPECT_EQ(Count(QStringLiteral("Parent")), 1);
}

TEST_F(DatabaseTest, ALongWriterHandsTheLockToWhoeverWaitsBetweenItsGroups)
{
    // The long writer goes on until the other connection is done: without the hand-over the
    // other waits its whole time-out and fails.
    struct Case {
        const char *waiter;
        int groups; // the waiter's transactions: one short save, or a batch of its own
    };
    // Two runs: the waiter makes one transaction of 10 rows, or 20 of them, 200 rows.
    for (const Case &row : {Case{"a single save", 1}, Case{"another batch", 20}}) {
        // Clears the rows of the previous run, so the counts below are of this run alone.
        database.Execute(QStringLiteral("DELETE FROM Parent"));
        // `started` lets the waiter begin only once the long writer has committed a group, so it
        // contends with a writer under way; `done` tells the long writer to stop.
        std::atomic<bool> started{false};
        std::atomic<bool> done{false};
        // Written by the waiter thread and read only after join, which orders the write before the
        // read.
        QString failure;
        std::thread waiter([&] {
            while (!started)
                std::this_thread::yield();
            try {
                // Opened inside the try so a failure to open is captured too; 3000 ms is as long
                // as the waiter may wait at a lock.
                Database other = Database::Open(path, {.busyTimeoutMs = 3000});
                for (int group = 0; group < row.groups; ++group) {
                    Transaction transaction(other);
                    for (int n = 0; n < 10; ++n)
                        other.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('o')"));
                    transaction.Commit();
                }
            } catch (const Error &error) {
                failure = error.message();
            }
            // Set after success or a caught Error, so the long writer's loop ends either way.
            done = true;
        });
        int groups = 0;
        try {
            // Each pass commits a group of 10 rows, then HandOver gives a waiting connection its
            // turn before the next group begins.
            while (!done) {
                Transaction group(database);
                for (int n = 0; n < 10; ++n)
                    database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('l')"));
                group.Commit();
                ++groups;
                started = true;
                database.HandOver();
            }
        } catch (const Error &error) {
            // Sets `started` so a waiter still spinning gets going and can finish; the thread must
            // be joined before FAIL returns, since destroying a joinable std::thread terminates
            // the program.
            started = true;
            waiter.join();
            FAIL() << row.waiter << ": the long writer failed: " << error.message().toStdString();
        }
        waiter.join();
        EXPECT_TRUE(failure.isEmpty()) << row.waiter << ": " << failure.toStdString();
        // With 20 groups the waiter's rows must number 200; the long writer's count is 10 for each
        // group it committed.
        EXPECT_EQ(Count(QStringLiteral("Parent WHERE Name = 'o'")), row.groups * 10) << row.waiter;
        EXPECT_EQ(Count(QStringLiteral("Parent WHERE Name = 'l'")), groups * 10) << row.waiter;
    }
    // Inside a transaction there is no lock to hand over.
    Transaction open(database);
    EXPECT_THROW(database.HandOver(), Error);
}

// db::WatchEventLoop reports the file of a connection whose transaction, read or write, is open
// when the event loop runs.
TEST_F(DatabaseTest, TheEventLoopRunInsideATransactionIsReported)
{
    // QCoreApplication keeps a reference to argc, so argc and argv must outlive it; all are locals
    // of this scope, and argv ends in a null pointer.
    int argc = 1;
    char name[] = "platform_db_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QStringList faults;
    db::WatchEventLoop([&faults](const QString &file) { faults << file; });
    struct Case {
        const char *what;
        std::function<void()> yield;
        int faults;
    };
    // processEvents needs the QCoreApplication made above.
    const auto processEvents = [] { QCoreApplication::processEvents(); };
    const std::vector<Case> cases{
        {"no transaction", processEvents, 0},
        {"a write",
         [&] {
             Transaction open(database);
             processEvents();
         },
         1},
        {"a read",
         [&] {
             db::ReadTransaction open(database);
             processEvents();
         },
         1},
        {"between two groups",
         [&] {
             // A Transaction begun and committed at once, then HandOver, so the loop runs between
             // groups with nothing held.
             Transaction(database).Commit();
             database.HandOver();
             processEvents();
         },
         0},
    };
    for (const Case &row : cases) {
        faults.clear();
        row.yield();
        // Each case is reported once or not at all, and a report must name the fixture's file.
        EXPECT_EQ(faults.size(), row.faults) << row.what;
        if (!faults.isEmpty()) {
            EXPECT_EQ(faults.front(), path) << row.what;
        }
    }
    // With the watcher removed, running the loop inside an open Transaction reports nothing.
    db::WatchEventLoop({});
    faults.clear();
    Transaction open(database);
    processEvents();
    EXPECT_TRUE(faults.isEmpty());
}

// What a box checks before it comes up: a read of this thread's connections under way, found
// by walking their statements; a read finished, reset or kept for later holds nothing.
TEST_F(DatabaseTest, AReadUnderWayIsFoundBeforeABox)
{
    // Three rows so a forward read still has rows left after its first.
    for (int i = 0; i < 3; ++i)
        database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('p')"));
    QStringList faults;
    db::WatchBoxes([&faults](const QString &file) { faults << file; });
    const QString rows = QStringLiteral("SELECT Name FROM Parent ORDER BY Id");
    struct Case {
        const char *what;
        std::function<void()> box;
        bool held;
    };
    // CheckBeforeBox reports through the WatchBoxes callback; ReadHeldHere gives the file of this
    // thread's read under way, empty when there is none.
    const auto box = [&] {
        db::CheckBeforeBox();
        return db::ReadHeldHere();
    };
    // Every case assigns heldAt itself, so no value carries over from the case before.
    QString heldAt;
    const std::vector<Case> cases{
        {"nothing open", [&] { heldAt = box(); }, false},
        {"a forward read with rows left",
         [&] {
             // The Recordset stands on the first of three rows when the check runs.
             db::Recordset open = database.QueryForward(rows);
             heldAt = box();
         },
         true},
        {"a forward read to its end",
         [&] {
             db::Recordset open = database.QueryForward(rows);
             // Walked to Eof, its statement is done and holds nothing.
             while (!open.Eof())
                 open.MoveNext();
             heldAt = box();
         },
         false},
        {"a snapshot",
         [&] {
             db::ReadSnapshot snapshot(database);
             heldAt = box();
         },
         true},
        {"a whole read and a scalar, their statements kept",
         [&] {
             // Query and Scalar read their whole results and keep their statements in the cache,
             // so nothing counts as under way.
             database.Query(rows);
             database.Scalar(rows);
             heldAt = box();
         },
         false},
        {"a read at another thread's connection",
         [&] {
             // `reading` tells this thread the other's walk has started; `done` keeps the other
             // thread's Recordset open until the check is over.
             std::atomic<bool> reading{false}, done{false};
             std::thread other([&] {
                 Database elsewhere = Database::Open(path);
                 db::Recordset open = elsewhere.QueryForward(rows);
                 reading = true;
                 while (!done)
                     std::this_thread::yield();
             });
             while (!reading)
                 std::this_thread::yield();
             heldAt = box();
             done = true;
             other.join();
         },
         false},
    };
    for (const Case &row : cases) {
        faults.clear();
        row.box();
        // A held read must be reported once and give the fixture's file; otherwise neither.
        EXPECT_EQ(faults.size(), row.held ? 1 : 0) << row.what;
        EXPECT_EQ(heldAt, row.held ? path : QString()) << row.what;
    }
    db::WatchBoxes({});
}

// A ReadTransaction keeps its lock until it ends: a writer with a zero timeout throws, and a
// second ReadTransaction on the same connection throws as well.
TEST_F(DatabaseTest, AReadTransactionKeepsOtherWritersOutUntilItEnds)
{
    database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('before')"));
    Database writer = Database::Open(path, {.busyTimeoutMs = 0});
    {
        db::ReadTransaction reading(database);
        EXPECT_THROW(writer.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('x')")),
                     Error);
        // Count reads through the same connection inside its read transaction and still sees one
        // row.
        EXPECT_EQ(Count(QStringLiteral("Parent")), 1);
        EXPECT_THROW(db::ReadTransaction{database}, Error);
    }
    // Once the read transaction has ended, the writer gets in.
    writer.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('after')"));
    EXPECT_EQ(Count(QStringLiteral("Parent")), 2);
    EXPECT_EQ(database.TransactionDepth(), 0);
}

TEST_F(DatabaseTest, AForwardResultReadsItsRowsOneAtATimeAndAgainFromTheFirst)
{
    for (const char *name : {"a", "b", "c", "d"})
        database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES (?)"),
                         {QString::fromLatin1(name)});
    // "b" gives the last three of the four names, in order; "z" sorts after every name and gives
    // none.
    const struct {
        const char *bound;
        QStringList names;
    } cases[] = {
        {"b", {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {"z", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bound);
        db::Recordset rows = database.QueryForward(
            QStringLiteral("SELECT Id, Name FROM Parent WHERE Name >= ? ORDER BY Name"),
            {QString::fromLatin1(c.bound)});
        // MoveFirst starts the walk again from the first row, and the second pass must give the
        // same names.
        for (int pass = 0; pass < 2; ++pass) {
            QStringList names;
            for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
                names << rows.Field(QStringLiteral("name")).toString();
                // On a forward result RecordCount counts rows reached so far: 1 on "b", 3 on "d".
                EXPECT_EQ(rows.RecordCount(), names.size());
            }
            EXPECT_EQ(names, c.names);
            EXPECT_EQ(rows.IsEmpty(), c.names.isEmpty());
        }
        // A forward result can neither step back nor jump; both refuse with an Error.
        EXPECT_THROW(rows.MovePrevious(), Error);
        EXPECT_THROW(rows.Move(0), Error);
    }
    // A query naming a missing column is refused when it is opened.
    EXPECT_THROW(database.QueryForward(QStringLiteral("SELECT Nothing FROM Parent")), Error);
}

// A walk that reads one row ahead and steps back: only the row before the current one is kept.
// Two walks of one run under a snapshot see the same rows: another connection cannot commit
// between them, while the run itself still writes in a transaction of its own.
TEST_F(DatabaseTest, ASnapshotKeepsOtherWritersOutBetweenWalks)
{
    // The one row both walks must see.
    database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('before')"));
    Database writer = Database::Open(path, {.busyTimeoutMs = 0});
    {
        // The snapshot holds the read across walks, so the writer is refused between the end of
        // the first walk and the start of the second.
        db::ReadSnapshot snapshot(database);
        db::Recordset rows = database.QueryForward(QStringLiteral("SELECT Name FROM Parent"));
        while (!rows.Eof())
            rows.MoveNext();
        EXPECT_THROW(writer.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('x')")),
                     Error);
        rows.MoveFirst();
        EXPECT_EQ(rows.Field(0).toString(), QStringLiteral("before"));
        // The connection's own Transaction still commits while the snapshot is alive, and depth 0
        // after it shows the snapshot itself is not counted as a transaction.
        Transaction own(database);
        database.Execute(QStringLiteral("INSERT INTO Child (ParentId) VALUES (NULL)"));
        own.Commit();
        EXPECT_EQ(database.TransactionDepth(), 0);
    }
    // After the snapshot ends the writer commits, giving two rows.
    writer.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('after')"));
    EXPECT_EQ(Count(QStringLiteral("Parent")), 2);
}

// Statistics taken when a table was small are taken again once it has grown far beyond them: by
// the connection that used the table, when it closes or is asked to.
TEST_F(DatabaseTest, StaleStatisticsAreRefreshedWhenAConnectionCloses)
{
    // With one row, ANALYZE records statistics for a table of one row; `before` keeps that stat
    // text.
    database.Execute(QStringLiteral("CREATE INDEX ix_Child_Parent ON Child (ParentId)"));
    database.Execute(QStringLiteral("INSERT INTO Child (ParentId) VALUES (NULL)"));
    database.Execute(QStringLiteral("ANALYZE"));
    // Reads the stat text sqlite_stat1 holds for Child, the table's own row and the index's.
    const QString rows = QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx IS NULL AND "
                                        "tbl = 'Child' UNION ALL SELECT stat FROM sqlite_stat1 "
                                        "WHERE idx = 'ix_Child_Parent'");
    const QString before = database.Scalar(rows).toString();
    // Grows Child to 2001 rows, far beyond what the statistics describe.
    database.Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO Child (ParentId) SELECT NULL FROM n"));
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "asked");
        Database user = Database::Open(path);
        // Each run plants the stale index row again and ANALYZE sqlite_master reloads the
        // statistics, so `user` plans with the stale ones even after the first run refreshed them.
        user.Execute(QStringLiteral("DELETE FROM sqlite_stat1"));
        user.Execute(QStringLiteral("INSERT INTO sqlite_stat1 VALUES ('Child', "
                                    "'ix_Child_Parent', ?)"),
                     {before});
        user.Execute(QStringLiteral("ANALYZE sqlite_master"));
        // The query reaches Child through its index, so this connection has used the table.
        user.Scalar(QStringLiteral("SELECT count(*) FROM Child WHERE ParentId = 1"));
        if (close)
            user.Close();
        else
            user.Optimize();
        // Either way the statistics read through the fixture's connection must no longer be the
        // planted text.
        EXPECT_NE(database.Scalar(rows).toString(), before);
    }
}

TEST_F(DatabaseTest, ForwardOneBackStepsBackOneRow)
{
    for (const char *name : {"a", "b", "c", "d"})
        database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES (?)"),
                         {QString::fromLatin1(name)});
    // Moves: N next, P previous, F first, L last; then where the walk stands ("eof", "bof",
    // "throws" when the move is refused, or the row's name).
    const struct {
        const char *bound;
        const char *moves;
        const char *at;
    } cases[] = {
        {"b", "", "b"},       {"b", "NP", "b"},  {"b", "NPN", "c"},   {"b", "NNNP", "d"},
        {"b", "NNNN", "eof"}, {"b", "P", "bof"}, {"b", "PN", "b"},    {"b", "NNPP", "throws"},
        {"b", "NNF", "b"},    {"b", "NF", "b"},  {"b", "L", "d"},     {"b", "LP", "c"},
        {"b", "NNNFN", "c"},  {"z", "", "eof"},  {"z", "NPL", "eof"}, {"z", "F", "eof"},
    };
    // Each case opens a new result, starting on "b" for bound "b" (rows b, c, d). "NNNP" goes to
    // c, d, past the end, then one back to d; "NNPP" reaches d, steps back to c, and the second
    // step back has no kept row and throws. MoveFirst starts again, so "NNNFN" ends on c; with "z"
    // nothing is found and each walk ends at eof.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bound) + " " + c.moves);
        db::Recordset rows = database.QueryForwardOneBack(
            QStringLiteral("SELECT Id, Name FROM Parent WHERE Name >= ? ORDER BY Name"),
            {QString::fromLatin1(c.bound)});
        QString at;
        try {
            for (const char *move = c.moves; *move; ++move) {
                switch (*move) {
                case 'N':
                    rows.MoveNext();
                    break;
                case 'P':
                    rows.MovePrevious();
                    break;
                case 'F':
                    rows.MoveFirst();
                    break;
                case 'L':
                    rows.MoveLast();
                    break;
                }
            }
            // Eof is tested before Bof, so a walk where both hold reads as "eof".
            at = rows.Eof()   ? QStringLiteral("eof")
                 : rows.Bof() ? QStringLiteral("bof")
                              : rows.Field(QStringLiteral("Name")).toString();
        } catch (const Error &) {
            at = QStringLiteral("throws");
        }
        EXPECT_EQ(at, QString::fromLatin1(c.at));
    }
}

// Seven surnames, inserted with Ids 1 to 7 in list order.
TEST_F(DatabaseTest, GreekNamesCompareWithoutCaseOrAccentsAndSortAlphabetically)
{
    const QStringList names = {QStringLiteral("Ωραιόπουλος"), QStringLiteral("αθανασίου"),
                               QStringLiteral("Βλάχος"),      QStringLiteral("Zorba"),
                               QStringLiteral("ΈΒΕΡΤ"),       QStringLiteral("γεωργίου"),
                               QStringLiteral("Adams")};
    for (int i = 0; i < names.size(); ++i)
        database.Execute(QStringLiteral("INSERT INTO Person (Id, SurName) VALUES (?, ?)"),
                         {i + 1, names[i]});

    // GREEK_NOCASE on the column matches the second name written in capitals without its accent,
    // and the fifth, stored in capitals with an accent, written in lower case.
    EXPECT_EQ(database
                  .Scalar(QStringLiteral("SELECT Id FROM Person WHERE SurName = ?"),
                          {QStringLiteral("ΑΘΑΝΑΣΙΟΥ")})
                  .toInt(),
              2);
    EXPECT_EQ(database
                  .Scalar(QStringLiteral("SELECT Id FROM Person WHERE SurName = ?"),
                          {QStringLiteral("έβερτ")})
                  .toInt(),
              5);

    // Under COLLATE GREEK the Latin names come first, then the Greek ones in alphabetical order
    // whatever their case or accents.
    QStringList sorted;
    auto rs =
        database.Query(QStringLiteral("SELECT SurName FROM Person ORDER BY SurName COLLATE GREEK"));
    for (; !rs.Eof(); rs.MoveNext())
        sorted << rs.Field(0).toString();
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("Adams"), QStringLiteral("Zorba"),
                                   QStringLiteral("αθανασίου"), QStringLiteral("Βλάχος"),
                                   QStringLiteral("γεωργίου"), QStringLiteral("ΈΒΕΡΤ"),
                                   QStringLiteral("Ωραιόπουλος")}));
}

TEST_F(DatabaseTest, YesNoStoredAsMinusOneIsTrue)
{
    // Parent 1 without a name, so the children's foreign key holds.
    database.Execute(QStringLiteral("INSERT INTO Parent (Id) VALUES (1)"));
    // A bound true is stored as -1, false as 0.
    database.Execute(QStringLiteral("INSERT INTO Child (ParentId, Expired) VALUES (1, ?), (1, ?)"),
                     {true, false});
    EXPECT_EQ(database.Scalar(QStringLiteral("SELECT Expired FROM Child WHERE Id = 1")).toInt(),
              -1);
    // Only the -1 row is nonzero.
    EXPECT_EQ(
        database.Scalar(QStringLiteral("SELECT count(*) FROM Child WHERE Expired <> 0")).toInt(),
        1);
    auto rs = database.Query(QStringLiteral("SELECT Expired FROM Child ORDER BY Id"));
    // toBool reads -1 as true and 0 as false.
    EXPECT_TRUE(rs.Field(QStringLiteral("expired")).toBool());
    rs.MoveNext();
    EXPECT_FALSE(rs.Field(QStringLiteral("Expired")).toBool());
}

TEST_F(DatabaseTest, DynasetEditsAndAddsRowsByFieldName)
{
    database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('a')"));
    // OpenDynaset takes the query, the table to write and its key column.
    auto rs = database.OpenDynaset(QStringLiteral("SELECT Id, Name FROM Parent"),
                                   QStringLiteral("Parent"), QStringLiteral("Id"));
    // Edit, SetField by name in any case, then Update writes the row; the bound value keeps its
    // apostrophe intact.
    rs.Edit();
    rs.SetField(QStringLiteral("NAME"), QStringLiteral("O'Brien"));
    rs.Update();
    EXPECT_EQ(rs.Field(QStringLiteral("name")).toString(), QStringLiteral("O'Brien"));

    // AddNew then Update inserts; the new row's autoincrement key, 2, is read back into the
    // recordset.
    rs.AddNew();
    rs.SetField(QStringLiteral("Name"), QStringLiteral("new"));
    rs.Update();
    EXPECT_EQ(rs.Field(QStringLiteral("Id")).toInt(), 2);
    EXPECT_EQ(Count(QStringLiteral("Parent")), 2);
    EXPECT_THROW(rs.SetField(QStringLiteral("Name"), 1), Error); // not in edit mode
    rs.Edit();
    // Even in edit mode an unknown field is refused.
    EXPECT_THROW(rs.SetField(QStringLiteral("Missing"), 1), Error);
}

TEST_F(DatabaseTest, StatementsAreSingleAndTakeTheirValuesBound)
{
    // Execute takes a single statement: text with two is refused and the DROP does not run, so
    // Child still exists.
    EXPECT_THROW(database.Execute(QStringLiteral("DELETE FROM Parent; DROP TABLE Child")), Error);
    EXPECT_TRUE(database.TableExists(QStringLiteral("child")));
    // A placeholder with no value bound is refused.
    EXPECT_THROW(database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES (?)")), Error);
    // Text that looks like SQL, bound as a value, is stored as text.
    database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES (?)"),
                     {QStringLiteral("x'); DROP TABLE Child; --")});
    EXPECT_TRUE(database.TableExists(QStringLiteral("Child")));
    // TableExists and ColumnExists match names without regard to case.
    EXPECT_TRUE(database.ColumnExists(QStringLiteral("CHILD"), QStringLiteral("parentid")));
}

TEST_F(DatabaseTest, ScriptFailsAsAWhole)
{
    // The first insert succeeds and the second names a missing table; the script fails as a whole
    // and the first row is undone.
    EXPECT_THROW(database.ExecuteScript(QStringLiteral(
                     "INSERT INTO Parent (Name) VALUES ('one'); INSERT INTO Nowhere VALUES (1);")),
                 Error);
    EXPECT_EQ(Count(QStringLiteral("Parent")), 0);
}

TEST_F(DatabaseTest, AttachReadsASideDatabase)
{
    // The side file's name has an apostrophe, so Attach must pass the path through with it.
    const QString side = dir.filePath(QStringLiteral("it's side.db"));
    {
        // The side connection closes at the end of this block, before the file is attached.
        Database s = Database::Open(side, {.create = true});
        s.ExecuteScript(QStringLiteral(
            "CREATE TABLE RS (id INTEGER, Def TEXT); INSERT INTO RS VALUES (7, 'x');"));
    }
    database.Attach(side, QStringLiteral("src"));
    EXPECT_EQ(database.Scalar(QStringLiteral("SELECT id FROM src.RS")).toInt(), 7);
    // TableExists takes a schema name; "rs" matches RS regardless of case.
    EXPECT_TRUE(database.TableExists(QStringLiteral("rs"), QStringLiteral("src")));
    database.Detach(QStringLiteral("src"));
    // After Detach the schema name is unknown, so the query is refused.
    EXPECT_THROW(database.Scalar(QStringLiteral("SELECT id FROM src.RS")), Error);
}

// A statement run again is served by the one kept from its first run, and a kept statement holds
// no lock between runs, even when its caller read only its first row.
TEST_F(DatabaseTest, KeptStatementsServeRepeatsAndHoldNoLock)
{
    database.Execute(QStringLiteral("INSERT INTO Parent (Name) VALUES ('a'), ('b')"));
    const db::StatementCacheStats before = database.CacheStats();
    // Five rounds of two statement texts: 10 lookups, the first run of each a miss and the other 8
    // hits; the Query takes a bound value, yet its repeats still count as hits.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(database.Scalar(QStringLiteral("SELECT Name FROM Parent ORDER BY Id")).toString(),
                  QStringLiteral("a"));
        EXPECT_EQ(database.Query(QStringLiteral("SELECT Name FROM Parent WHERE Id > ?"), {0})
                      .RecordCount(),
                  2);
    }
    const db::StatementCacheStats after = database.CacheStats();
    EXPECT_EQ(after.lookups - before.lookups, 10);
    EXPECT_EQ(after.hits - before.hits, 8);

    // BEGIN EXCLUSIVE needs the other connection's lock gone; the Scalar above read only its first
    // row, so its kept statement must have let go, or this waits 200 ms and throws.
    Database other = Database::Open(path, {.busyTimeoutMs = 200});
    other.Execute(QStringLiteral("BEGIN EXCLUSIVE"));
    other.Execute(QStringLiteral("DELETE FROM Parent"));
    other.Execute(QStringLiteral("COMMIT"));
    // With every row deleted elsewhere, the kept statement run again finds no row and gives a null
    // value.
    EXPECT_TRUE(database.Scalar(QStringLiteral("SELECT Name FROM Parent ORDER BY Id")).isNull());

    database.Close();
    // Closing empties the cache.
    EXPECT_EQ(database.CacheStats().size, 0);
}

// Results follow the schema whichever connection changes it; a kept statement whose table is gone
// fails as a new one would and is not kept.
TEST_F(DatabaseTest, KeptStatementsFollowSchemaChanges)
{
    // Each case changes Parent from this connection or another; `column` names the column the
    // change adds.
    const struct {
        const char *name;
        bool ownConnection;
        const char *change;
        const char *column; // a column the changed table has
    } cases[] = {
        {"column added here", true, "ALTER TABLE Parent ADD COLUMN Extra TEXT", "Extra"},
        {"column added by another connection", false, "ALTER TABLE Parent ADD COLUMN Note TEXT",
         "Note"},
        {"table made again by another connection", false,
         "DROP TABLE Parent; CREATE TABLE Parent (Code TEXT, Id INTEGER PRIMARY KEY, Name TEXT)",
         "Code"},
    };
    const QString select = QStringLiteral("SELECT * FROM Parent");
    // Row 1, for the whole-table query.
    database.Execute(QStringLiteral("INSERT INTO Parent (Id, Name) VALUES (1, 'a')"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Before the change the column is not there; this query also leaves a kept statement for
        // `select`.
        EXPECT_FALSE(database.Query(select).HasField(QString::fromLatin1(c.column)));
        if (c.ownConnection) {
            database.Execute(QString::fromLatin1(c.change));
            // A schema change made on the connection itself empties its cache.
            EXPECT_EQ(database.CacheStats().size, 0);
        } else {
            // A temporary connection runs the change and closes at the end of the statement.
            Database::Open(path).ExecuteScript(QString::fromLatin1(c.change));
        }
        // NOT EXISTS makes the insert of row 2 run only when it is missing: in the first case, and
        // again after the table is made anew and empty.
        database.Execute(QStringLiteral("INSERT INTO Parent (Id, Name) SELECT 2, 'b' WHERE NOT "
                                        "EXISTS (SELECT 1 FROM Parent WHERE Id = 2)"));
        const db::Recordset rows = database.Query(select + QStringLiteral(" WHERE Id = 2"));
        EXPECT_TRUE(rows.HasField(QString::fromLatin1(c.column)));
        EXPECT_EQ(rows.Field(QStringLiteral("name")).toString(), QStringLiteral("b"));
        // The kept whole-table statement and the new filtered one must give the same number of
        // columns under the new schema.
        EXPECT_EQ(database.Query(select).FieldCount(), rows.FieldCount());
    }

    const QString surnames = QStringLiteral("SELECT SurName FROM Person");
    EXPECT_EQ(database.Query(surnames).FieldCount(), 1);
    // Dropped elsewhere, the kept statement fails with NoSuchTable just as a new one would.
    Database::Open(path).Execute(QStringLiteral("DROP TABLE Person"));
    try {
        database.Query(surnames);
        FAIL() << "the table is gone";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), Error::Kind::NoSuchTable);
    }
    // Made again with its columns in another order, the query runs and again gives one column.
    Database::Open(path).Execute(QStringLiteral("CREATE TABLE Person (SurName TEXT, Id INTEGER)"));
    EXPECT_EQ(database.Query(surnames).FieldCount(), 1);
}

// The cache keeps at most its capacity, dropping the statement least recently used; with no
// capacity every statement is prepared afresh.
TEST_F(DatabaseTest, KeptStatementsAreBounded)
{
    // Expected hits for each capacity, traced on the ten runs below.
    const struct {
        int capacity;
        int hits; // of the ten runs below
    } cases[] = {{0, 0}, {2, 5}, {4, 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.capacity);
        // Each capacity gets its own connection on the same file.
        Database bounded = Database::Open(path, {.statementCacheSize = c.capacity});
        const db::StatementCacheStats before = bounded.CacheStats();
        // "hot" runs between each of the others, which are run twice in a row.
        for (int n = 1; n <= 3; ++n) {
            for (int twice = 0; twice < 2; ++twice)
                EXPECT_EQ(bounded.Scalar(QStringLiteral("SELECT %1").arg(n)).toInt(), n);
            EXPECT_EQ(bounded.Scalar(QStringLiteral("SELECT 'hot'")).toString(),
                      QStringLiteral("hot"));
        }
        bounded.Scalar(QStringLiteral("SELECT 1"));
        const db::StatementCacheStats after = bounded.CacheStats();
        EXPECT_EQ(after.hits - before.hits, c.hits);
        // After the runs the cache holds at most `capacity` statements.
        EXPECT_LE(after.size, c.capacity);
    }
}

// Field names match without regard to case; of two names that differ only in case the first
// column wins, however the name is spelled.
TEST_F(DatabaseTest, FieldNamesMatchTheFirstColumnWhateverTheCase)
{
    // Code and code differ only in case; x is the third column.
    const db::Recordset rows =
        database.Query(QStringLiteral("SELECT 1 AS Code, 2 AS code, 3 AS x"));
    const struct {
        const char *name;
        int value;
    } cases[] = {{"Code", 1}, {"code", 1}, {"CODE", 1}, {"X", 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows.Field(QString::fromLatin1(c.name)).toInt(), c.value);
        // FieldIndex counts from zero: each spelling of code gives 0, X gives 2.
        EXPECT_EQ(rows.FieldIndex(QString::fromLatin1(c.name)), c.value - 1);
    }
    // An unknown name throws rather than giving an index.
    EXPECT_THROW(rows.FieldIndex(QStringLiteral("none")), Error);
}

// "A.*, B.*" results: a name with its table reads that table's column, a bare name the first.
TEST_F(DatabaseTest, QualifiedFieldNamesReadTheirTablesColumn)
{
    // Parent 7 and its child 3.
    database.Execute(QStringLiteral("INSERT INTO Parent (Id, Name) VALUES (7, 'Π')"));
    database.Execute(QStringLiteral("INSERT INTO Child (Id, ParentId) VALUES (3, 7)"));
    // The columns of c.* come first, so a bare Id reads the child's 3.
    const db::Recordset rows = database.Query(
        QStringLiteral("SELECT c.*, Parent.*, 1 + 1 AS Sum FROM Child AS c INNER JOIN Parent "
                       "ON c.ParentId = Parent.Id"));
    const struct {
        const char *name;
        QVariant value;
    } cases[] = {{"Id", 3},
                 {"child.ID", 3},
                 {"Parent.Id", 7},
                 {"PARENT.id", 7},
                 {"Parent.Name", QStringLiteral("Π")},
                 {"Sum", 2}};
    // A prefix is the table's name, not its alias: "child.ID" is found and "c.Id" is not; an empty
    // table or column part, another table, or a column the table lacks is not found.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows.Field(QString::fromLatin1(c.name)).toVariant(), c.value);
    }
    for (const char *unknown : {"Parent.ParentId", "c.Id", "Other.Id", "Parent.", ".Id"}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(rows.HasField(QString::fromLatin1(unknown)));
    }
}

// A join in brackets renames the repeated column ("Id:1"); its table still finds it.
TEST_F(DatabaseTest, QualifiedFieldNamesReadTheirColumnThroughAJoinInBrackets)
{
    database.Execute(QStringLiteral("INSERT INTO Parent (Id, Name) VALUES (7, 'Π')"));
    database.Execute(QStringLiteral("INSERT INTO Child (Id, ParentId) VALUES (3, 7)"));
    // Child is joined twice, as c0 and inside the brackets; the fields qualified by Parent and
    // Child still read 7 and 3.
    const db::Recordset rows = database.Query(
        QStringLiteral("SELECT DISTINCT Child.*, Parent.* FROM Child AS c0 INNER JOIN (Child "
                       "INNER JOIN Parent ON Child.ParentId = Parent.Id) ON c0.Id = Child.Id"));
    EXPECT_EQ(rows.Field(QStringLiteral("Parent.Id")).toVariant(), 7);
    EXPECT_EQ(rows.Field(QStringLiteral("Child.ID")).toVariant(), 3);
}

// Dates are written as yyyy-mm-dd, and read from that text with or without a time; anything
// else is no date.
TEST(DatabaseValue, DatesAreWrittenAndReadInTheirStoredForm)
{
    // A year below a thousand is padded to four digits; a longer year is written in full.
    const struct {
        QDate date;
        const char *text;
    } written[] = {
        {{2024, 3, 5}, "2024-03-05"},
        {{10, 10, 10}, "0010-10-10"},
        {{12345, 6, 7}, "12345-06-07"},
    };
    for (const auto &c : written)
        EXPECT_EQ(db::Value(c.date).toString(), QString::fromLatin1(c.text));

    const struct {
        const char *text;
        QDate date;
    } read[] = {
        {"2024-03-05", {2024, 3, 5}}, {" 2024-12-31 23:59:59", {2024, 12, 31}},
        {"0999-01-02", {999, 1, 2}},  {"2024-02-30", {}},
        {"2024-13-01", {}},           {"2024-00-10", {}},
        {"2024/03/05", {}},           {"2024-3-5", {}},
        {"x024-03-05", {}},           {"", {}},
    };
    // A leading space and a trailing time are accepted; a day or month out of range, another
    // separator, unpadded parts, a non-digit or empty text give an invalid QDate.
    for (const auto &c : read) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(db::Value(QString::fromLatin1(c.text)).toDate(), c.date);
    }
}

TEST(DatabaseOpen, MissingOrDamagedFilesAreRefused)
{
    QTemporaryDir dir;
    // The missing file is opened without create, so it is refused.
    EXPECT_THROW(Database::Open(dir.filePath(QStringLiteral("none.db"))), Error);
    const QString junk = dir.filePath(QStringLiteral("junk.db"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file of 4096 bytes of 'x' does not start as a database file.
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_THROW(Database::Open(junk), Error);
}

TEST(DatabaseOpen, UsesTheRollbackJournal)
{
    QTemporaryDir dir;
    // Checks the settings a freshly opened connection has: rollback journal, foreign keys on,
    // temporary store in files.
    Database database = Database::Open(dir.filePath(QStringLiteral("j.db")), {.create = true});
    EXPECT_EQ(database.Scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
              QStringLiteral("delete"));
    EXPECT_EQ(database.Scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    EXPECT_EQ(database.Scalar(QStringLiteral("PRAGMA temp_store")).toInt(), 1); // file
}

// The files this process holds open in `folder`: SQLite removes a temporary file from its folder
// as soon as it has opened it, so the file is found by the process's hold on it.
int OpenFilesIn(const QString &folder)
{
    // canonicalPath resolves links in the folder's path so it matches the resolved targets
    // readlink gives; the trailing '/' keeps a sibling folder whose name begins the same from
    // counting.
    const QByteArray prefix = QFile::encodeName(QDir(folder).canonicalPath()) + '/';
    int count = 0;
    // Linux only: each entry is a link named for one of the process's open descriptors.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        // readlink does not end its text with a null, so only `size` bytes are used.
        const ssize_t size =
            ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        if (size > 0 && QByteArray(target, int(size)).startsWith(prefix))
            ++count;
    }
    return count;
}

TEST_F(DatabaseTest, LargeSortsGoToTheTemporaryFolderAndSavepointJournalsStayInMemory)
{
    QTemporaryDir temporary;
    // Temporary files go to a fresh folder, so files seen there are this test's.
    db::SetTemporaryFolder(temporary.path());
    // Restores the run folders' root when the test ends, pass or fail.
    const auto restore = qScopeGuard([] { db::SetTemporaryFolder(files::RunFoldersRoot()); });
    // Some 6 MB of rows in no index's order, past the 2 MB of the connection's cache.
    database.ExecuteScript(QStringLiteral(
        "CREATE TABLE Big (N INTEGER, T TEXT); WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT "
        "n + 1 FROM c WHERE n < 60000) INSERT INTO Big SELECT n, hex(randomblob(40)) FROM c"));
    // filesWhileHeld counts files open in the folder while the case still holds its read or
    // transaction; onDisk says whether there must be any.
    struct Case {
        const char *what;
        std::function<int()> filesWhileHeld;
        bool onDisk;
    };
    const std::vector<Case> cases = {
        {"a sort that no index gives, read forward",
         [&] {
             // No index gives ORDER BY T, so the sort outgrows the cache; the two rows read show
             // the result is ordered while it stays open.
             db::Recordset rows =
                 database.QueryForward(QStringLiteral("SELECT T FROM Big ORDER BY T"));
             const QString first = rows.Field(0).toString();
             rows.MoveNext();
             EXPECT_LE(first, rows.Field(0).toString());
             return OpenFilesIn(temporary.path());
         },
         true},
        // A savepoint keeps the pages that its transaction changed before it began.
        {"every page of the file changed again inside a savepoint",
         [&] {
             // Both transactions are left uncommitted and roll back when the lambda returns,
             // leaving Big as it was.
             Transaction outer(database);
             database.Execute(QStringLiteral("UPDATE Big SET T = T || 'x'"));
             Transaction inner(database);
             database.Execute(QStringLiteral("UPDATE Big SET T = T || 'y'"));
             return OpenFilesIn(temporary.path());
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int files = c.filesWhileHeld();
        EXPECT_EQ(files > 0, c.onDisk) << files;
        // Once each case has ended, no file may stay open in the folder.
        EXPECT_EQ(OpenFilesIn(temporary.path()), 0);
    }
}

} // namespace
