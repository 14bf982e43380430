// The declaration file CSL01 of a month of a synthetic private school (2,000 contracts unless an
// argument says otherwise), written through the real run from the declaration's selection:
// prints the lines, the seconds of the run and the process's peak memory.

#include "files/insurance/apd_run.h"
#include "files/insurance/apd_selection.h"
#include "pay/engine/tests/synthetic_company.h"
#include "platform/report/bench/bench_measures.h"
#include "platform/settings/settings.h"
#include "platform/support/allocator.h"
#include "testing/data_folder_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kMonth = 5;
constexpr int kYear = 2024;

// What a declaration needs beyond the pays: the employer's and employees' insurance details.
void AddInsuranceDetails(db::Database &database, std::int64_t company)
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

} // namespace

int main(int argc, char **argv)
{
    platformsupport::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    settings::SetBaseFolder(folder.path());
    const int contracts = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;

    fixtures::DataFolder data;
    db::Database &database = data.db();
    synthetic::SyntheticCompany school(database, {contracts, kYear, kYear});
    school.StoreMonthlyPays(kMonth);
    AddInsuranceDetails(database, school.company);

    insurance::ApdOptions options;
    options.periodPosition = kMonth - 1;
    options.periodValue = kMonth;
    options.year = kYear;
    insurance::ApdRunInput input;
    input.companyId = school.company;
    input.selectionSql =
        insurance::FixBrowseSql(database, options, {school.company, {}}, true, true);
    insurance::FillApdToolParams(options, input.params);
    input.folder = folder.path();
    input.clock = [] { return QDateTime(QDate(2024, 6, 10), QTime(10, 0)); };

    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpuStart = std::clock();
    const insurance::ApdRunResult result = insurance::WriteApdFile(database, input);
    const double seconds = clock.elapsed() / 1000.0;
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    if (result.kind != insurance::ApdRunResult::Kind::Written) {
        std::fprintf(stderr, "csl01_bench: no file: %s (%zu cases)\n", qPrintable(result.message),
                     result.cases.size());
        return 1;
    }
    std::printf("csl01_bench: %zu pays, %d lines, %.2f s (processor %.2f s), peak memory "
                "%.1f MB\n",
                result.payIds.size(), result.lines, seconds, cpuSeconds,
                benchmeasures::PeakMemoryKb() / 1024.0);
    return 0;
}
