#pragma once

// What the file benchmarks add to the synthetic school (the insurance and bank details its files
// need) and how they measure a run: processor seconds, peak memory above the start, and how long
// a pay saved at another workstation during the run waits for the file.

#include "platform/db/database.h"
#include "platform/report/bench/bench_measures.h"
#include "platform/settings/settings.h"
#include "platform/support/allocator.h"
#include "testing/resave_pay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace benchschool {

// What a declaration needs beyond the pays: the employer's and employees' insurance details.
inline void AddInsuranceDetails(db::Database &database, std::int64_t company)
{
    const db::Value id(static_cast<long long>(company));
    database.Execute(
        QStringLiteral("UPDATE Companies SET IKANo = '0123456', CompanyIKACode = '125', "
                       "CompanyIKADescription = 'Αθηνών', CompanyIKAAddress = 'Πανεπιστημίου', "
                       "CompanyIKAAddrNumber = '10', CompanyIKAZipCode = '10671', "
                       "CompanyIKAArea = 'Αθήνα' WHERE Id = ?"),
        {id});
    database.Execute(QStringLiteral("UPDATE SystemPayOut SET IKA = -1 WHERE Code = 'F01'"));
    database.Execute(QStringLiteral(
        "INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, TeachersCompaniesCompanyId) "
        "SELECT DISTINCT MasterId, CompanyId FROM TeachersRelations WHERE NOT EXISTS (SELECT 1 "
        "FROM TeachersCompanies WHERE TeachersCompaniesMasterId = MasterId AND "
        "TeachersCompaniesCompanyId = CompanyId)"));
    database.Execute(QStringLiteral(
        "UPDATE TeachersMaster SET IKANumber = printf('%09d', 100000000 + Id), AMKA = "
        "printf('%011d', 10000000000 + Id), FathersName = 'Γεώργιος', MothersName = 'Μαρία'"));
    database.Execute(QStringLiteral(
        "UPDATE TeachersRelations SET TKAD = '8559', TSpecialityCode = '913010', "
        "TCoverPackCode = '101', TFullTime = -1, TAllWorkDays = -1, RelationStatus = 0"));
}

// Every employee paid through `bankCode` to an account of the Greek form, and the company's
// row of that bank.
inline void AddBankDetails(db::Database &database, std::int64_t company, int bankCode)
{
    database.Execute(QStringLiteral("UPDATE TeachersMaster SET BankCode = ?, iban = "
                                    "printf('GR%025d', 1000000 + Id)"),
                     {bankCode});
    database.Execute(QStringLiteral("INSERT INTO CompanyBank (CompanyId, BankCode, SpecialCode, "
                                    "BankStore, DebitAccount) VALUES (?, ?, '1234567', '12345', "
                                    "'GR1601101250000000012300695')"),
                     {static_cast<long long>(company), bankCode});
}

// The resident memory now, in kB.
inline long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(status.readAll());
    return QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)")).match(text).captured(1).toLong();
}

// From its making to Finish: the processor seconds and the peak memory above the start (the
// kernel's peak is reset at the start, so that building the school does not count).
class RunMeasure {
public:
    RunMeasure()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        startKb_ = ResidentKb();
        cpuStart_ = benchmeasures::ProcessCpuSeconds();
    }
    void Finish()
    {
        cpuSeconds = benchmeasures::ProcessCpuSeconds() - cpuStart_;
        peakAboveStartMb = double(benchmeasures::PeakMemoryKb() - startKb_) / 1024.0;
    }

    double cpuSeconds = 0;
    double peakAboveStartMb = 0;

private:
    long startKb_ = 0;
    double cpuStart_ = 0;
};

// Another workstation saving one pay again while the run reads: Start sets it going at its own
// connection (Arm does it when the run reads its first row of a selection, the worst moment),
// Join gives the milliseconds its save waited (-1 when it gave up).
class SaveDuringRun {
public:
    SaveDuringRun(QString path, std::int64_t payId) : path_(std::move(path)), payId_(payId) {}
    ~SaveDuringRun()
    {
        Disarm();
        Join();
    }

    void Arm(db::Database &database, const QString &selectionSql)
    {
        armed_ = &database;
        sql_ = selectionSql.toUtf8();
        sqlite3_trace_v2(
            database.handle(), SQLITE_TRACE_ROW,
            [](unsigned, void *context, void *statement, void *) {
                auto *save = static_cast<SaveDuringRun *>(context);
                if (!save->started_ &&
                    QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)))
                        .contains(save->sql_))
                    save->Start();
                return 0;
            },
            this);
    }
    void Disarm()
    {
        if (armed_)
            sqlite3_trace_v2(armed_->handle(), 0, nullptr, nullptr);
        armed_ = nullptr;
    }

    void Start()
    {
        if (thread_.joinable() || started_)
            return;
        started_ = true;
        thread_ = std::thread([this] {
            QElapsedTimer clock;
            clock.start();
            try {
                fixtures::ResavePayElsewhere(path_, payId_, 600000);
                waitedMs_ = double(clock.nsecsElapsed()) / 1e6;
            } catch (...) {
                waitedMs_ = -1;
            }
        });
    }
    double Join()
    {
        if (thread_.joinable())
            thread_.join();
        return waitedMs_;
    }

private:
    QString path_;
    std::int64_t payId_;
    db::Database *armed_ = nullptr;
    QByteArray sql_;
    bool started_ = false;
    std::thread thread_;
    std::atomic<double> waitedMs_{0};
};

// The numbers of contracts given as `--contracts=N` arguments; 2,000 and 20,000 without any.
inline std::vector<int> ContractSizes(int argc, char **argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--contracts="))
            sizes.push_back(QByteArray(argv[i]).mid(12).toInt());
    if (sizes.empty())
        sizes = {2000, 20000};
    return sizes;
}

// What a file benchmark program holds while it runs: freed memory kept for the measures (made
// first), the application, and the program's settings in a folder of their own.
class BenchProgram {
public:
    BenchProgram(int &argc, char **argv) : app_(argc, argv)
    {
        settings::SetBaseFolder(settings_.path());
    }
    // A folder of the program's own, removed when it ends.
    QString folder() const { return settings_.path(); }

private:
    struct FreedMemoryKept {
        FreedMemoryKept() { platformsupport::KeepFreedMemory(); }
    } kept_;
    QCoreApplication app_;
    QTemporaryDir settings_;
};

} // namespace benchschool
