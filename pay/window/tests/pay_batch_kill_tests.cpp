// The batch run killed at random moments: a process of its own runs the real batch on a copy of a
// small company whose contracts have two and three departments and is killed with SIGKILL after
// a random number of stored pays; the file must stay sound, hold no contract with department
// pays but no total, and a rerun must complete the month with every total the sum of its
// departments.
#include "pay_window_fixture.h"

#include "pay/inputs/engine_context_fill.h"
#include "testing/stored_pay_sums.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRuns = 52;
constexpr int kEmployees = 4;

class BatchKill : public PayWindowTest {
protected:
    // Four employees, each with one contract: two with three departments, two with two, all
    // with an advance to repay.
    void MakeCompany()
    {
        AddDepartments(3);
        for (int n = 1; n < kEmployees; ++n) {
            const std::int64_t master = AddEmployeeLikeTheFirst(n);
            if (n % 2 == 1)
                db().Execute(
                    QStringLiteral("DELETE FROM TeachersRelationsSchools WHERE ID = (SELECT "
                                   "MAX(s.ID) FROM TeachersRelationsSchools s JOIN "
                                   "TeachersRelations r ON r.Id = s.TeachersRelations_Id WHERE "
                                   "r.MasterId = ?)"),
                    {db::Value(static_cast<long long>(master))});
            db().Execute(QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, "
                                        "LoanDate, LoanDescription, LoanInAmnt, LoanOutAmnt) "
                                        "SELECT TeachersCompaniesId, '2024-01-10', "
                                        "'Προκαταβολή', 200, 0 FROM TeachersCompanies WHERE "
                                        "TeachersCompaniesMasterId = ?"),
                         {db::Value(static_cast<long long>(master))});
        }
    }

    static int Count(db::Database &database, const QString &sql)
    {
        return int(database.Scalar(sql).toInt());
    }
};

// The batch runner: a small process that forks one batch run per request.
class BatchRunner {
public:
    BatchRunner(const pay::EngineContext &context, const std::vector<std::int64_t> &masters)
    {
        QStringList ids;
        for (std::int64_t id : masters)
            ids << QString::number(id);
        const std::vector<QByteArray> arguments = {
            QByteArray(PAY_BATCH_CHILD), QByteArray::number(qlonglong(context.CurrentCompanyId)),
            QByteArray::number(context.CurrentPayTermId),
            context.WorkDate.toString(Qt::ISODate).toLatin1(),
            ids.join(QLatin1Char(',')).toLatin1()};
        std::vector<char *> argv;
        for (const QByteArray &argument : arguments)
            argv.push_back(const_cast<char *>(argument.constData()));
        argv.push_back(nullptr);
        int requests[2], control[2], marks[2];
        if (pipe(requests) != 0 || pipe(control) != 0 || pipe(marks) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, requests[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, control[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, marks[1], 3);
        for (int fd : {requests[1], control[0], marks[0]})
            posix_spawn_file_actions_addclose(&actions, fd);
        spawned_ =
            posix_spawn(&runner_, PAY_BATCH_CHILD, &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        for (int fd : {requests[0], control[1], marks[1]})
            close(fd);
        requests_ = requests[1];
        control_ = control[0];
        marks_ = marks[0];
    }
    ~BatchRunner()
    {
        close(requests_); // the runner ends at the end of its input
        close(control_);
        close(marks_);
        int status = 0;
        if (spawned_)
            waitpid(runner_, &status, 0);
    }
    bool spawned() const { return spawned_; }

    // Runs the batch on `path` and kills it once `pays` pays are stored (or lets it end).
    bool KillAfter(const QString &path, int pays, int groupPays)
    {
        const QByteArray request = path.toLocal8Bit() + ' ' + QByteArray::number(groupPays) + '\n';
        std::int32_t child = 0;
        if (write(requests_, request.constData(), std::size_t(request.size())) != request.size() ||
            read(control_, &child, sizeof child) != sizeof child)
            return false;
        // The child runs on while the kill is on its way: it lands anywhere in the next pay,
        // its group commit or between two contracts.
        char mark = 0;
        for (int seen = 0; seen < pays && read(marks_, &mark, 1) == 1; ++seen) {
        }
        kill(child, SIGKILL);
        char ended = 0;
        if (read(control_, &ended, 1) != 1)
            return false;
        // Marks written after the count are the ended child's.
        const int flags = fcntl(marks_, F_GETFL);
        fcntl(marks_, F_SETFL, flags | O_NONBLOCK);
        while (read(marks_, &mark, 1) == 1) {
        }
        fcntl(marks_, F_SETFL, flags);
        return true;
    }

private:
    pid_t runner_ = 0;
    bool spawned_ = false;
    int requests_ = -1;
    int control_ = -1;
    int marks_ = -1;
};

TEST_F(BatchKill, AKilledBatchLeavesWholeContractsAndARerunCompletesTheMonth)
{
    MakeCompany();
    const std::vector<std::int64_t> masters = Masters();
    ASSERT_EQ(masters.size(), std::size_t(kEmployees));
    const pay::EngineContext engineContext = pay::WorkingEngineContext(context);
    const int monthPays = 2 * 4 + 2 * 3;
    // In memory where the system has it: a kill needs no disk flush to be survived, and the
    // runs should not wait for the disk.
    QTemporaryDir runs(QDir(QStringLiteral("/dev/shm")).exists()
                           ? QStringLiteral("/dev/shm/ravelt-batch-kill-XXXXXX")
                           : QDir::tempPath() + QStringLiteral("/ravelt-batch-kill-XXXXXX"));
    ASSERT_TRUE(runs.isValid());
    const QString base = runs.filePath(QStringLiteral("company.db"));
    ASSERT_TRUE(QFile::copy(fixture.folder.databasePath(), base));
    const QString period = QStringLiteral(" WHERE PayTermId = 5 AND PayYear = 2024 AND "
                                          "PayMonth = 5");

    BatchRunner runner(engineContext, masters);
    ASSERT_TRUE(runner.spawned());
    std::mt19937 random(74);
    int killedMidContract = 0;
    for (int run = 0; run < kRuns; ++run) {
        const QString path = runs.filePath(QStringLiteral("run.db"));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(base, path));
        const int pays = std::uniform_int_distribution<int>(0, monthPays)(random);
        const int groupPays = std::uniform_int_distribution<int>(1, 8)(random);
        ASSERT_TRUE(runner.KillAfter(path, pays, groupPays)) << "run " << run;

        db::Database after = db::Database::Open(path);
        ASSERT_EQ(after.IntegrityCheck(), QStringLiteral("ok")) << "run " << run;
        EXPECT_EQ(Count(after, QStringLiteral("SELECT COUNT(*) FROM (SELECT PayTeacherRelationId "
                                              "FROM TeachersPay") +
                                   period +
                                   QStringLiteral(" GROUP BY PayTeacherRelationId HAVING "
                                                  "SUM(PaySchools_ID = 0) = 0)")),
                  0)
            << "run " << run << " after " << pays << " pays";
        const int kept = Count(after, QStringLiteral("SELECT COUNT(*) FROM TeachersPay"));
        killedMidContract += kept < pays ? 1 : 0;
        for (const QString &mismatch : StoredPayMismatches(after))
            ADD_FAILURE() << "run " << run << ": " << mismatch.toStdString();

        const paywindow::BatchResult rerun =
            paywindow::RunPayBatch(after, engineContext, masters, nullptr, {});
        EXPECT_TRUE(rerun.Complete()) << "run " << run << " " << rerun.error.toStdString();
        EXPECT_EQ(rerun.stored + kept, monthPays) << "run " << run;
        EXPECT_EQ(Count(after, QStringLiteral("SELECT COUNT(*) FROM TeachersPay") + period +
                                   QStringLiteral(" AND PaySchools_ID = 0")),
                  kEmployees)
            << "run " << run;
        EXPECT_EQ(Count(after, QStringLiteral("SELECT COUNT(*) FROM TeachersPay")), monthPays)
            << "run " << run;
        // The pays the killed run stored equal the rerun's: three departments of 1.650,00 or two.
        EXPECT_EQ(Count(after, QStringLiteral("SELECT COUNT(*) FROM TeachersPay WHERE "
                                              "PaySchools_ID = 0 AND PayTotalBaseAmnt IN (3300, "
                                              "4950)")),
                  kEmployees)
            << "run " << run;
        for (const QString &mismatch : DepartmentTotalMismatches(after))
            ADD_FAILURE() << "run " << run << ": " << mismatch.toStdString();
        for (const QString &mismatch : StoredPayMismatches(after))
            ADD_FAILURE() << "run " << run << ": " << mismatch.toStdString();
        // Each advance repaid once, by its total, never beyond what was lent.
        EXPECT_EQ(Count(after, QStringLiteral("SELECT COUNT(*) FROM TeachersLoans WHERE "
                                              "LoanPayId IS NOT NULL")),
                  kEmployees)
            << "run " << run;
        EXPECT_EQ(Count(after, QStringLiteral("SELECT COUNT(*) FROM (SELECT "
                                              "LoanTeachersCompaniesId FROM TeachersLoans GROUP "
                                              "BY LoanTeachersCompaniesId HAVING "
                                              "ROUND(TOTAL(LoanInAmnt - LoanOutAmnt), 2) <> 0)")),
                  0)
            << "run " << run;
    }
    // The kills did land inside groups and contracts, not only between them.
    EXPECT_GT(killedMidContract, kRuns / 4);
}

} // namespace
