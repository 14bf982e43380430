#include "pay/window/batch_run.h"

#include "pay/engine/pay_in_lines.h"
#include "pay/engine/run_lookups.h"
#include "pay/window/pay_flow.h"
#include "pay/window/pay_rules.h"
#include "pay/window/pay_store.h"

#include <QElapsedTimer>
#include <optional>

namespace paywindow {

QStringList EmployeesWithSeveralActiveContracts(db::Database &database, std::int64_t companyId)
{
    QStringList names;
    for (db::Recordset rows = database.Query(
             QStringLiteral("SELECT TeachersMaster.SurName, TeachersMaster.Name FROM "
                            "TeachersRelations INNER JOIN TeachersMaster ON TeachersMaster.Id = "
                            "TeachersRelations.MasterId WHERE TeachersRelations.CompanyId = ? "
                            "AND TeachersRelations.EnabledRelation <> 0 GROUP BY "
                            "TeachersRelations.MasterId HAVING COUNT(*) > 1 ORDER BY "
                            "TeachersRelations.MasterId"),
             {db::Value(static_cast<long long>(companyId))});
         !rows.Eof(); rows.MoveNext())
        names << rows.Field(0).toString() + QLatin1Char(' ') + rows.Field(1).toString();
    return names;
}

QString BatchQuestionText(const QString &payTermName, int year)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Προσοχή! Mε την επιλογή αυτή θα ενημερωθεί αυτόματα η Μισθοδοσία της "
                          "Περιόδου:") +
           crlf + payTermName + QStringLiteral(" / ") + QString::number(year) +
           QStringLiteral(", για όλους τους Εργαζόμενους με ενεργή σύμβαση.") + crlf +
           QStringLiteral("Είσαστε σίγουροι;");
}

QString BatchDoneText(const QString &payTermName, int year)
{
    return QStringLiteral("Η αυτόματη ενημέρωση μισθοδοσίας για την Περίοδο: ") + payTermName +
           QStringLiteral(" / ") + QString::number(year) + QStringLiteral(", τελείωσε επιτυχώς!");
}

QString BatchStoppedText(const QString &payTermName, int year, const BatchResult &result)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Η αυτόματη ενημέρωση μισθοδοσίας για την Περίοδο: ") +
                   payTermName + QStringLiteral(" / ") + QString::number(year) +
                   (result.failed > 0 ? QStringLiteral(" σταμάτησε λόγω λάθους.")
                                      : QStringLiteral(" διακόπηκε.")) +
                   crlf + crlf + QStringLiteral("Αποθηκεύτηκαν: ") +
                   QString::number(result.stored) + crlf + QStringLiteral("Παραλείφθηκαν: ") +
                   QString::number(result.skipped) + crlf + QStringLiteral("Απέτυχαν: ") +
                   QString::number(result.failed);
    if (!result.error.isEmpty())
        text += crlf + crlf + result.error;
    return text;
}

QString SeveralContractsText(const QStringList &names)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Προσοχή!") + crlf + crlf +
           QStringLiteral("Οι παρακάτω Εργαζόμενοι έχουν παραπάνω από μία Ενεργή Σύμβαση.") + crlf +
           QStringLiteral("Παρακαλώ διορθώστε.") + crlf + names.join(QStringLiteral(", "));
}

namespace {

// A batch that stores this many pays or more brings the planner's statistics up to date.
constexpr int kStatisticsPays = 500;

// One run: the group transaction and its counts.
class Run {
public:
    Run(db::Database &database, const pay::EngineContext &context, pay::PayNotices *notices,
        const BatchOptions &options)
        : db_(database), context_(context), notices_(notices),
          options_(options), period_{context.CurrentPayTermId, context.WorkDate.year(),
                                     context.WorkDate.month()}
    {
    }

    BatchResult Employees(const std::vector<std::int64_t> &masterIds);

private:
    struct Stop {};

    void Contract(std::int64_t contractId);
    // A new pay of one column; false when the engine gave none.
    bool Compute(pay::PayState &state, std::int64_t contractId, const Column &column);
    void Store(const pay::PayState &state, std::vector<std::int64_t> schoolIds);
    void EndGroup(bool reopen);

    db::Database &db_;
    pay::EngineContext context_;
    pay::PayNotices *notices_;
    const BatchOptions &options_;
    PayPeriod period_;
    pay::RunLookups lookups_;
    std::optional<db::Transaction> group_;
    QElapsedTimer groupTime_;
    int groupPays_ = 0;
    BatchResult result_;
};

BatchResult Run::Employees(const std::vector<std::int64_t> &masterIds)
{
    const int term = period_.payTermId;
    const bool activeOnly = !BatchTakesInactiveContracts(term);
    group_.emplace(db_);
    groupTime_.start();
    try {
        for (std::size_t row = 0; row < masterIds.size(); ++row) {
            const std::vector<ContractEntry> contracts = PeriodContracts(
                EmployeeContracts(db_, masterIds[row], context_.CurrentCompanyId, activeOnly), term,
                context_.WorkDate, true);
            for (const ContractEntry &contract : contracts) {
                if (TotalStoredInYear(db_, contract.id, term, period_.year))
                    continue;
                Contract(contract.id);
            }
            if (options_.progress &&
                !options_.progress(int((row * 100 + 100) / masterIds.size())) &&
                row + 1 < masterIds.size()) {
                result_.stopped = true;
                break;
            }
        }
    } catch (const Stop &) {
    }
    EndGroup(false);
    return result_;
}

void Run::Contract(std::int64_t contractId)
{
    // The walk has found no total of the term in the year, so none of the period either.
    pay::PayState state;
    state.PayBatchMode = true;
    FindEarlierLeave(db_, contractId, period_, state);
    const DepartmentList list =
        ContractDepartments(db_, contractId, context_.CurrentCompanyId, period_.payTermId);
    const int count = int(list.departments.size());
    if (list.shown && count == 0) {
        ++result_.skipped;
        return;
    }
    const int term = period_.payTermId;
    if (count == 0) {
        if (!Compute(state, contractId, {0, 0, 0}))
            return;
        if (SaveAtOnce({term, 0, 0, true, ShownPayable(state, term)}))
            Store(state, {0});
        else
            ++result_.skipped;
        return;
    }
    for (int index = 1; index <= count; ++index) {
        const Department &department = list.departments[std::size_t(index - 1)];
        if (StoredColumnPay(db_, contractId, period_, department.id))
            continue;
        if (!Compute(state, contractId, {index, department.id, count}))
            return;
        if (count > 1)
            Store(state, {department.id});
    }
    const double payable = count == 1 ? ShownPayable(state, term) : 0;
    if (count == 1) {
        if (SaveAtOnce({term, 1, 1, true, payable}))
            Store(state, {0, list.departments[0].id});
        else
            ++result_.skipped;
        return;
    }
    pay::PayEngine engine(db_, context_, state, notices_);
    engine.lookups = &lookups_;
    BuildTotalColumn(engine, contractId, period_);
    if (SaveAtOnce({term, 0, count, true, ShownPayable(state, term)})) {
        Store(state, {0});
    } else {
        // A total that is not stored takes its department pays with it.
        ++result_.skipped;
        DropUnsavedDepartmentPays(db_, contractId, period_);
    }
}

bool Run::Compute(pay::PayState &state, std::int64_t contractId, const Column &column)
{
    pay::PayEngine engine(db_, context_, state, notices_);
    engine.lookups = &lookups_;
    try {
        if (ComputeColumnPay(engine, contractId, column, false).ok())
            return true;
    } catch (const std::exception &error) {
        ++result_.failed;
        result_.error = QString::fromUtf8(error.what());
        throw Stop{};
    }
    ++result_.skipped;
    return false;
}

void Run::Store(const pay::PayState &state, std::vector<std::int64_t> schoolIds)
{
    SaveRequest request;
    request.record = RecordFromState(state, period_.payTermId, context_.WorkDate);
    request.period = period_;
    request.workDate = context_.WorkDate;
    request.payTermName = options_.payTermName;
    request.companyId = context_.CurrentCompanyId;
    request.fmyIsGlobal = options_.fmyIsGlobal;
    request.schoolIds = std::move(schoolIds);
    try {
        // Each pay in its own savepoint inside the group: a failure takes back that pay alone.
        const std::vector<std::int64_t> ids = SaveTeachersPay(db_, request);
        ++result_.stored;
        ++groupPays_;
        if (options_.stored)
            options_.stored(ids.back());
    } catch (const std::exception &error) {
        ++result_.failed;
        result_.error = QString::fromUtf8(error.what());
        throw Stop{};
    }
    if (groupPays_ >= options_.groupPays || groupTime_.elapsed() >= options_.groupMilliseconds)
        EndGroup(true);
}

void Run::EndGroup(bool reopen)
{
    if (group_) {
        group_->Commit();
        group_.reset();
    }
    groupPays_ = 0;
    if (reopen) {
        group_.emplace(db_);
        groupTime_.restart();
    }
}

} // namespace

BatchResult RunPayBatch(db::Database &database, const pay::EngineContext &context,
                        const std::vector<std::int64_t> &masterIds, pay::PayNotices *notices,
                        const BatchOptions &options)
{
    Run run(database, context, notices, options);
    const BatchResult result = run.Employees(masterIds);
    // A month of many pays changes the tables' shape: the planner learns it at once.
    if (result.stored >= kStatisticsPays)
        database.UpdateStatistics();
    return result;
}

} // namespace paywindow
