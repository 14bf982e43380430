// The registry staff list and staff table (E4) and the general provider's contracts listing of a
// synthetic private school (2,000 and 20,000 contracts unless the arguments give other numbers),
// each with the planner's statistics as the school left them (those of the new, empty file) and
// brought up to date: processor seconds, contracts per processor second and the peak memory above
// the run's start. The listing goes to an engine that counts its rows and keeps none, so that its
// memory is the provider's.

#include "files/registry/staff_list.h"
#include "files/registry/staff_table.h"
#include "pay/engine/tests/synthetic_company.h"
#include "platform/report/bench/bench_measures.h"
#include "platform/settings/settings.h"
#include "reports/general/bench/counting_engine.h"
#include "reports/general/rpt_teachers_general.h"
#include "testing/data_folder_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

using benchreports::CountingEngine;
using benchreports::PrintedNotices;

constexpr int kMonth = 5;
constexpr int kYear = 2024;

long StatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(status.readAll());
    return QRegularExpression(QString::fromLatin1(field) + QStringLiteral(":\\s+(\\d+)"))
        .match(text)
        .captured(1)
        .toLong();
}

// Memory measured from here: what is free goes back, and the peak starts again at what is held.
long StartMemoryKb()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return StatusKb("VmRSS");
}

// What the registry asks of every employee and contract, filled as a school would have it.
void AddRegistryDetails(db::Database &database)
{
    database.Execute(QStringLiteral(
        "UPDATE TeachersMaster SET AMKA = printf('%011d', 10000000000 + Id), FathersName = "
        "'Γεώργιος', MothersName = 'Μαρία', Sex = 1, Speciality = 'Φιλόλογος'"));
    database.Execute(QStringLiteral(
        "UPDATE TeachersRelations SET TSpecialityCode = '913010', RelationStatus = 0, "
        "SubRelation = 0, EmploymentDate = StartDate, WeekHoursForOAED = 30, "
        "HourAmntForOAED = 12.5"));
    database.Execute(QStringLiteral(
        "INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, TeachersCompaniesCompanyId) "
        "SELECT DISTINCT MasterId, CompanyId FROM TeachersRelations"));
}

struct School {
    explicit School(int contracts) : school(folder.db(), {contracts, kYear, kYear})
    {
        AddRegistryDetails(folder.db());
        // The statistics as the new file left them, to be put back before each run that
        // measures old statistics.
        folder.db().Execute(QStringLiteral("ANALYZE sqlite_master"));
        folder.db().Execute(
            QStringLiteral("CREATE TEMP TABLE OldStatistics AS SELECT * FROM sqlite_stat1"));
    }

    void SetStatistics(bool fresh)
    {
        db::Database &database = folder.db();
        if (fresh) {
            database.UpdateStatistics();
        } else {
            database.Execute(QStringLiteral("DELETE FROM sqlite_stat1"));
            database.Execute(
                QStringLiteral("INSERT INTO sqlite_stat1 SELECT * FROM temp.OldStatistics"));
        }
        database.Execute(QStringLiteral("ANALYZE sqlite_master"));
    }

    fixtures::DataFolder folder;
    synthetic::SyntheticCompany school;
    QTemporaryDir output;
};

School &SchoolOf(int contracts)
{
    return benchmeasures::Kept<School>(contracts);
}

// One measured run: processor seconds, contracts per processor second, peak memory above start.
template <typename Run> void Measure(benchmark::State &state, const char *name, Run run)
{
    const int contracts = int(state.range(0));
    const bool fresh = state.range(1) != 0;
    School &school = SchoolOf(contracts);
    for (auto _ : state) {
        state.PauseTiming();
        school.SetStatistics(fresh);
        const long startKb = StartMemoryKb();
        const double cpuStart = benchmeasures::ProcessCpuSeconds();
        state.ResumeTiming();
        const QString outcome = run(school);
        state.PauseTiming();
        const double cpu = benchmeasures::ProcessCpuSeconds() - cpuStart;
        const double peakMb = double(StatusKb("VmHWM") - startKb) / 1024.0;
        state.counters["cpu_s"] = cpu;
        state.counters["contracts_per_cpu_s"] = contracts / cpu;
        state.counters["peak_MB_above_start"] = peakMb;
        std::printf("%s: %d contracts, %s statistics: %.2f processor s, %.0f contracts per "
                    "processor s, peak %.1f MB above the start (%s)\n",
                    name, contracts, fresh ? "fresh" : "old", cpu, contracts / cpu, peakMb,
                    qPrintable(outcome));
        std::fflush(stdout);
        state.ResumeTiming();
    }
}

// The contracts listing's selection, which the report window also hands to the staff table; that
// reads the contracts without a timetable (`untimed`), the set its first figures were taken on.
QString ContractsSql(std::int64_t company, bool untimed = false)
{
    return QStringLiteral(
               "SELECT TeachersCompanies.*, TeachersRelations.*, TeachersMaster.*, Relations.* "
               "FROM ((TeachersCompanies INNER JOIN TeachersRelations ON "
               "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) AND "
               "(TeachersCompanies.TeachersCompaniesMasterId = TeachersRelations.MasterId)) "
               "INNER JOIN TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = "
               "TeachersMaster.ID) INNER JOIN Relations ON TeachersRelations.RelationId = "
               "Relations.Id Where TeachersCompaniesCompanyId=%1 %2 Order By "
               "SurName,Name,FathersName,TeachersRelations.Id")
        .arg(company)
        .arg(untimed ? QStringLiteral("AND ExistTimeTable = 0") : QString());
}

QString Outcome(const registry::ExportResult &result)
{
    return QStringLiteral("outcome %1, %2 failed checks%3")
        .arg(int(result.outcome))
        .arg(result.checks.lines.size())
        .arg(result.checks.empty()
                 ? QString()
                 : QStringLiteral(", first: ") + result.checks.lines.front().fieldText);
}

void BM_StaffTable(benchmark::State &state)
{
    Measure(state, "staff table E4", [](School &school) {
        return Outcome(registry::CreateXML_E4(
            school.folder.db(), school.school.MonthContext(kMonth), school.output.path(),
            ContractsSql(school.school.company, true), {}));
    });
}

void BM_StaffList(benchmark::State &state)
{
    Measure(state, "staff list", [](School &school) {
        const registry::ExportResult result = registry::CreateXML_404(
            school.folder.db(), school.school.MonthContext(kMonth), school.output.path(),
            registry::StaffListSql(school.school.company), {kMonth, kYear, 0}, {});
        return QStringLiteral("outcome %1, %2 failed checks%3")
            .arg(int(result.outcome))
            .arg(result.checks.lines.size())
            .arg(result.checks.empty()
                     ? QString()
                     : QStringLiteral(", first: ") + result.checks.lines.front().fieldText);
    });
}

void BM_ContractsListing(benchmark::State &state)
{
    Measure(state, "contracts listing", [](School &school) {
        const QString scripts = school.output.filePath(QStringLiteral("data"));
        QDir(scripts).mkpath(QStringLiteral("reports"));
        for (const char *text : {"50", "200", "2001", "2002"}) {
            QFile file(QDir(scripts).filePath(QStringLiteral("reports/%1.txt").arg(text)));
            if (file.open(QIODevice::WriteOnly))
                file.write("' stand-in\n");
        }
        long rows = 0;
        PrintedNotices notices;
        const std::int64_t company = school.school.company;
        reports::cls_RptTeachersGeneral provider(
            {school.folder.db(),
             notices,
             scripts,
             school.folder.databaseFolder(),
             company,
             1,
             [&rows] { return std::make_unique<CountingEngine>(rows); },
             {},
             [&school] { return school.school.MonthContext(kMonth); }});
        const QString sql = ContractsSql(company);
        provider.Main(200, QStringLiteral("Κατάσταση Συμβάσεων"), sql, 0, 2, 200,
                      QStringLiteral("TeachersRelations.rpt"), {});
        return QStringLiteral("%1 cache rows").arg(rows);
    });
}

std::vector<int> Sizes(int argc, char **argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            sizes.push_back(std::max(1, QString::fromLocal8Bit(argv[i]).toInt()));
    if (sizes.empty())
        sizes = {2000, 20000};
    return sizes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settingsFolder;
    settings::SetBaseFolder(settingsFolder.path());
    for (const int contracts : Sizes(argc, argv)) {
        for (const int fresh : {0, 1}) {
            benchmark::RegisterBenchmark("StaffList", BM_StaffList)
                ->Args({contracts, fresh})
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
            benchmark::RegisterBenchmark("ContractsListing", BM_ContractsListing)
                ->Args({contracts, fresh})
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
            benchmark::RegisterBenchmark("StaffTable", BM_StaffTable)
                ->Args({contracts, fresh})
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
    }
    // Google Benchmark's own options come after the numbers of contracts.
    std::vector<char *> options{argv[0]};
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-')
            options.push_back(argv[i]);
    int count = int(options.size());
    benchmark::Initialize(&count, options.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
