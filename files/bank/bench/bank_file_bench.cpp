// The bank files of a synthetic private school's month through the real writers, from the bank
// tool's own selection and with its check of the tax numbers: the Alpha Bank SEPA credit transfers
// and the Alpha Bank "mist" text file, at 2,000 and 20,000 contracts (or the numbers given with
// --contracts=N). Reports the pays, processor seconds, the peak memory above the start of the run
// and how long a pay saved at another workstation during the run waited.

#include "files/bank/bank_selection.h"
#include "files/bank/cls_bank_alpha.h"
#include "files/bank/sepa_writer.h"
#include "files/insurance/bench/bench_school.h"
#include "pay/engine/tests/synthetic_company.h"
#include "platform/report/bench/bench_measures.h"
#include "platform/settings/settings.h"
#include "platform/support/allocator.h"
#include "testing/data_folder_fixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// The pays are stored for this one year and month, and kAlpha is the bank code given to the bank
// details, the selection choices and the bank row query, so all three must agree.
constexpr int kYear = 2024;
constexpr int kMonth = 5;
constexpr int kAlpha = 5;

// Built per contract count: a synthetic company with its contracts for kYear, the month's pays
// stored, then insurance and bank details for kAlpha. The folder must stay declared before the
// company, because the company's initializer uses folder.db() and members are built in declaration
// order.
struct School {
    explicit School(int contracts) : company(folder.db(), {contracts, kYear, kYear})
    {
        company.StoreMonthlyPays(kMonth);
        benchschool::AddInsuranceDetails(folder.db(), company.company);
        benchschool::AddBankDetails(folder.db(), company.company, kAlpha);
    }
    // The lowest PayId of TeachersPay: the pay that the other workstation saves while the file is
    // being written.
    std::int64_t SomePay()
    {
        return folder.db().Scalar(QStringLiteral("SELECT MIN(PayId) FROM TeachersPay")).toInt();
    }

    fixtures::DataFolder folder;
    synthetic::SyntheticCompany company;
};

School &SchoolOf(int contracts)
{
    return benchmeasures::Kept<School>(contracts);
}

// The same choices feed both the pays' SQL and the check's condition, so the check looks at the
// very pays that the writer reads.
bank::BankChoices Choices(const School &school)
{
    bank::BankChoices choices;
    choices.companyId = school.company.company;
    choices.payTerm = kMonth;
    choices.year = kYear;
    choices.bankPosition = 1;
    choices.bankCode = kAlpha;
    return choices;
}

QString PaysSql(const School &school)
{
    return bank::BuildBankSql(Choices(school), true, QString());
}

// The tool's own check of the tax numbers, which it makes in the writer's read.
std::function<bool()> CheckOfTheTool(db::Database &database, const School &school)
{
    // The condition is built once and copied into the function, but the database is held by
    // reference and must outlive it. The check passes only when SharedTaxNumberText has nothing to
    // report.
    return [&database, condition = bank::BankCondition(Choices(school), true)] {
        return !bank::SharedTaxNumberText(database, condition);
    };
}

// The company's bank row for kAlpha, joined to its name and tax number, with both keys bound as
// parameters.
db::Recordset BankRow(db::Database &database, const School &school)
{
    return database.Query(
        QStringLiteral("Select CompanyBank.*, Companies.Company , Companies.TaxNo from "
                       "CompanyBank  Inner Join Companies On Companies.Id = "
                       "CompanyBank.CompanyId Where CompanyId = ? And BankCode = ?"),
        {static_cast<long long>(school.company.company), kAlpha});
}

// Only the pay date (0), the remark (2) and the serial (3) are set; the next working day (1) stays
// null, since neither Alpha writer reads it.
std::array<QVariant, 11> ToolParams()
{
    std::array<QVariant, 11> params;
    params[0] = QDate(kYear, kMonth, 31);
    params[2] = QStringLiteral("Μισθοδοσία Μαΐου 2024");
    params[3] = 7;
    return params;
}

// Answers every question No and offers no folder; it keeps the last warning or failure text, so
// that a run that is not written can be skipped with that text.
class SilentNotices : public files::NoticeSink {
public:
    void Info(const QString &, const QString &) override {}
    void Warning(const QString &, const QString &text) override { warning = text; }
    void Plain(const QString &, const QString &) override {}
    bool Question(const QString &, const QString &, bool) override { return false; }
    std::optional<QString> ChooseFolder(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    void Failure(const QString &, const QString &, const std::exception &error) override
    {
        warning = QString::fromUtf8(error.what());
    }
    QString warning;
};

void Report(benchmark::State &state, const benchschool::RunMeasure &measure, double pays,
            double waitedMs)
{
    state.counters["pays"] = pays;
    state.counters["cpu_s"] = measure.cpuSeconds;
    state.counters["peak_above_start_MB"] = measure.peakAboveStartMb;
    state.counters["save_wait_ms"] = waitedMs;
}

// The contract number: four characters for the text file, five for the credit transfers.
void SetBankStore(db::Database &database, const char *store)
{
    database.Execute(QStringLiteral("UPDATE CompanyBank SET BankStore = ?"),
                     {QString::fromLatin1(store)});
}

void SepaFile(benchmark::State &state)
{
    School &school = SchoolOf(int(state.range(0)));
    db::Database &database = school.folder.db();
    SetBankStore(database, "12345");
    QTemporaryDir out;
    for (auto _ : state) {
        // Made anew on each iteration. It is armed before the pays are read and disarmed once the
        // writer returns, and Join gives how long the save waited.
        benchschool::SaveDuringRun save(database.path(), school.SomePay());
        bank::SepaRunInputs inputs;
        inputs.database = &database;
        inputs.toolParams = ToolParams();
        inputs.exportFolder = out.path();
        inputs.windowCaption = QStringLiteral("Τράπεζα");
        // A fixed clock, so that each run writes the same dates.
        inputs.clock = [] { return QDateTime(QDate(2024, 5, 30), QTime(10, 0)); };
        inputs.checkPays = CheckOfTheTool(database, school);
        QString warning;
        // Keeps the text of every notice other than Success; the last one wins and becomes the
        // skip message.
        inputs.notify = [&warning](const bank::SepaNotice &notice) {
            if (notice.kind != bank::SepaNotice::Kind::Success)
                warning = notice.text;
        };
        benchschool::RunMeasure measure;
        save.Arm(database, PaysSql(school));
        // A forward-only read. The writer's CountTotals reads such a selection again to bring its
        // row back to the first.
        db::Recordset pays = database.QueryForward(PaysSql(school));
        db::Recordset bankRow = BankRow(database, school);
        const bank::SepaOutcome outcome =
            bank::cls_BankAlphaSEPA(std::move(inputs)).Main(pays, bankRow);
        measure.Finish();
        save.Disarm();
        if (outcome.kind != bank::SepaOutcome::Kind::Written) {
            state.SkipWithError(qPrintable(warning));
            return;
        }
        // The "pays" counter is the number of contracts, not the number of pay rows that were
        // read.
        Report(state, measure, double(school.company.contracts.size()), save.Join());
    }
}

void AlphaTextFile(benchmark::State &state)
{
    School &school = SchoolOf(int(state.range(0)));
    db::Database &database = school.folder.db();
    SetBankStore(database, "1234");
    QTemporaryDir out;
    for (auto _ : state) {
        benchschool::SaveDuringRun save(database.path(), school.SomePay());
        SilentNotices notices;
        bank::BankWriterInputs inputs;
        inputs.database = &database;
        inputs.toolParams = ToolParams();
        inputs.exportFolder = out.path();
        inputs.windowCaption = QStringLiteral("Τράπεζα");
        inputs.companyId = school.company.company;
        inputs.workDate = QDate(kYear, kMonth, 31);
        inputs.notices = &notices;
        inputs.clock = [] { return QDateTime(QDate(2024, 5, 30), QTime(10, 0)); };
        inputs.checkPays = CheckOfTheTool(database, school);
        benchschool::RunMeasure measure;
        save.Arm(database, PaysSql(school));
        db::Recordset pays = database.QueryForward(PaysSql(school));
        db::Recordset bankRow = BankRow(database, school);
        // "24007" is the year's "24" and the serial "007", so Complete stores 7 in UniqueNum. File
        // type 1 with "31052024" writes mist31052024.txt in AlphaBank_Files.
        const bank::BankWriteOutcome outcome = bank::cls_BankAlpha(inputs).Main(
            QStringLiteral("24007"), pays, bankRow, QStringLiteral("31052024"), 1);
        measure.Finish();
        save.Disarm();
        if (outcome.kind != bank::BankWriteOutcome::Kind::Written) {
            state.SkipWithError(qPrintable(notices.warning));
            return;
        }
        Report(state, measure, double(school.company.contracts.size()), save.Join());
    }
}

} // namespace

// Each contract size registers both benchmarks, each with one iteration, timed in real
// milliseconds.
int main(int argc, char **argv)
{
    const benchschool::BenchProgram program(argc, argv);
    const std::vector<int> sizes = benchschool::ContractSizes(argc, argv);
    for (const int contracts : sizes) {
        benchmark::RegisterBenchmark("BankFile/AlphaSepa", SepaFile)
            ->Arg(contracts)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BankFile/AlphaMist", AlphaTextFile)
            ->Arg(contracts)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // Initialize comes after registration, so the command line's benchmark filters apply to the
    // benchmarks registered above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
