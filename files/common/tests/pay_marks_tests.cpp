/*
 * Checks pay marking against a temporary database whose TeachersPay table holds pays 1 to 1200,
 * none of them marked. Each test calls ProtectSentPays or MarkPaysSent, then counts the marks per
 * column with Marked. That checks both which pays were marked and in which column, and that a
 * failure part-way leaves no mark behind.
 */
#include "files/common/pay_marks.h"

#include "common/app_error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using filetools::SentTo;

class PayMarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = db::Database::Open(dir.filePath(QStringLiteral("pays.db")), {.create = true});
        // 1200 rows cover the 1001 ids of the longest case, which needs three statements.
        database.ExecuteScript(QStringLiteral(
            "CREATE TABLE TeachersPay (PayId INTEGER PRIMARY KEY, PayIsSendToAPD INTEGER DEFAULT 0,"
            " PayIsSendToFMY INTEGER DEFAULT 0, PayIsSendToBNK INTEGER DEFAULT 0);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
            "INSERT INTO TeachersPay (PayId) SELECT i FROM n;"));
    }

    std::vector<std::int64_t> FirstIds(std::int64_t count)
    {
        std::vector<std::int64_t> ids;
        for (std::int64_t id = 1; id <= count; ++id)
            ids.push_back(id);
        return ids;
    }

    // Marked pays per column, as "APD/FMY/BNK".
    QString Marked()
    {
        QStringList counts;
        for (const char *column : {"PayIsSendToAPD", "PayIsSendToFMY", "PayIsSendToBNK"})
            counts << QString::number(
                database
                    .Scalar(QStringLiteral("SELECT count(*) FROM TeachersPay WHERE %1 = -1")
                                .arg(QLatin1String(column)))
                    .toInt());
        return counts.join(QLatin1Char('/'));
    }

    QTemporaryDir dir;
    db::Database database;
};

TEST_F(PayMarksTest, MarksExactlyTheGivenPaysInTheColumnOfTheirFile)
{
    struct Case {
        SentTo to;
        std::int64_t count;
        const char *marked;
    };
    // More ids than one statement takes, and a run that ends on a whole statement.
    for (const Case &c : {Case{SentTo::Insurance, 1, "1/0/0"}, Case{SentTo::Tax, 1000, "0/1000/0"},
                          Case{SentTo::Bank, 1001, "0/0/1001"}}) {
        // Clears every mark so that each case counts only its own.
        database.Execute(QStringLiteral("UPDATE TeachersPay SET PayIsSendToAPD = 0, "
                                        "PayIsSendToFMY = 0, PayIsSendToBNK = 0"));
        QString error;
        // 1000 ids fill exactly two statements of 500, and 1001 spill one id into a third. Each
        // case must mark every pay it gave, and only in its file's column.
        EXPECT_TRUE(filetools::ProtectSentPays(database, c.to, FirstIds(c.count), &error));
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(Marked(), QLatin1String(c.marked)) << c.count;
    }
}

TEST_F(PayMarksTest, AFailureLeavesNoPayMarked)
{
    // The failure comes in the second statement, after the first has marked its pays.
    database.Execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE OF PayIsSendToFMY ON TeachersPay WHEN OLD.PayId = 700 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QString error;
    // The first statement marks ids 1 to 500. The trigger then aborts the second statement (ids
    // 501 to 900) at pay 700, so the false return must carry the trigger's text and the first 500
    // marks must be undone.
    EXPECT_FALSE(filetools::ProtectSentPays(database, SentTo::Tax, FirstIds(900), &error));
    EXPECT_TRUE(error.contains(QLatin1String("refused"))) << error.toStdString();
    EXPECT_EQ(Marked(), QLatin1String("0/0/0"));
}

TEST_F(PayMarksTest, APaySavedAgainElsewhereSinceTheReadLeavesNoPayMarked)
{
    struct Case {
        const char *name;
        const char *resave; // what the other workstation does to pay 5 after the file read it
    };
    // The second case runs after the first has already removed pay 5, so its delete finds nothing,
    // but the read still holds the missing pay.
    for (const Case &c : {Case{"saved again", "DELETE FROM TeachersPay WHERE PayId = 5; "
                                              "INSERT INTO TeachersPay (PayId) VALUES (5000);"},
                          Case{"deleted", "DELETE FROM TeachersPay WHERE PayId = 5;"}}) {
        // The file's read: pays 1 to 10, taken before the other workstation acts.
        const std::vector<std::int64_t> read = FirstIds(10);
        {
            // A second connection to the same file stands for the other workstation; leaving the
            // scope closes it before the marking.
            db::Database other = db::Database::Open(dir.filePath(QStringLiteral("pays.db")));
            other.ExecuteScript(QString::fromUtf8(c.resave));
        }
        QString error;
        // Either way pay 5 matches no row, so 9 of the 10 ids change and the run fails with
        // PaysChangedText.
        EXPECT_FALSE(filetools::ProtectSentPays(database, SentTo::Bank, read, &error)) << c.name;
        EXPECT_EQ(error, filetools::PaysChangedText()) << c.name;
        EXPECT_EQ(Marked(), QLatin1String("0/0/0")) << c.name;
        // Inside the caller's own transaction the same failure throws, so that it rolls back.
        {
            db::Transaction transaction(database);
            // The transaction is never committed, so leaving the block must undo the 9 rows that
            // the failed statement did change.
            EXPECT_THROW(filetools::MarkPaysSent(database, SentTo::Bank, read), AppError) << c.name;
        }
        EXPECT_EQ(Marked(), QLatin1String("0/0/0")) << c.name;
    }
}

TEST_F(PayMarksTest, AnIdGivenTwiceIsOnePay)
{
    QString error;
    // Repeated ids are one pay: {3, 3, 4} changes 2 rows, which matches the 2 distinct ids, so the
    // marking does not fail.
    EXPECT_TRUE(filetools::ProtectSentPays(database, SentTo::Insurance, {3, 3, 4}, &error));
    EXPECT_EQ(Marked(), QLatin1String("2/0/0"));
}

} // namespace
