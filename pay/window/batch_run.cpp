#include "pay/window/batch_run.h"

#include "pay/engine/load_stored_pay.h"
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

namespace {

// The opening of every closing text of a run.
QString BatchPeriodHead(const QString &payTermName, int year)
{
    return QStringLiteral("Η αυτόματη ενημέρωση μισθοδοσίας για την Περίοδο: ") + payTermName +
           QStringLiteral(" / ") + QString::number(year);
}

} // namespace

QString BatchDoneText(const QString &payTermName, int year)
{
    return BatchPeriodHead(payTermName, year) + QStringLiteral(", τελείωσε επιτυχώς!");
}

QString BatchResultText(const QString &payTermName, int year, const BatchResult &result)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (result.failed > 0 || result.failure)
        text = BatchPeriodHead(payTermName, year) + QStringLiteral(" σταμάτησε λόγω λάθους.");
    else if (result.stopped)
        text = BatchPeriodHead(payTermName, year) + QStringLiteral(" διακόπηκε.");
    else if (result.skipped > 0)
        text = BatchPeriodHead(payTermName, year) +
               QStringLiteral(" τελείωσε, χωρίς μισθοδοσία για κάποιες συμβάσεις.");
    else
        text = BatchDoneText(payTermName, year);
    text += crlf + crlf + QStringLiteral("Αποθηκεύτηκαν: ") + QString::number(result.stored) +
            crlf + QStringLiteral("Παραλείφθηκαν: ") + QString::number(result.skipped) + crlf +
            QStringLiteral("Απέτυχαν: ") + QString::number(result.failed);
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

// One run: the group transaction and its counts. A contract is the unit: its department pays
// and its total are stored in one savepoint of the group, and a group commits only between two
// contracts.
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

    void Contract(std::int64_t masterId, const ContractEntry &contract);
    // What stopped the run at a contract, naming its employee and the contract.
    void FailedAt(std::int64_t masterId, const ContractEntry &contract);
    // The contract's pays of the period, stored as they are computed over `read`; false when the
    // contract gets none (no department counts, no earnings, a total that is not stored).
    bool ContractPays(std::int64_t contractId, PeriodPays &read, int &stored);
    // A new pay of one column; false when the engine gave none.
    bool Compute(pay::PayState &state, std::int64_t contractId, const Column &column);
    // A department pay stored before this run, loaded into its column for the total.
    bool LoadColumn(pay::PayState &state, std::int64_t contractId, const Column &column,
                    std::int64_t payId);
    void Store(const pay::PayState &state, std::vector<std::int64_t> schoolIds, PeriodPays &read,
               int &stored, std::vector<std::int64_t> replaces = {});
    void OpenGroup();
    void CommitGroup();
    // The engine's notices of the committed groups, shown with no transaction open: a box left
    // up inside a group would hold every other workstation's save.
    void ShowKeptNotices();
    void Failed();

    db::Database &db_;
    pay::EngineContext context_;
    pay::PayNotices *notices_;
    pay::CollectedNotices kept_;
    const BatchOptions &options_;
    PayPeriod period_;
    pay::RunLookups lookups_;
    std::optional<db::Transaction> group_;
    QElapsedTimer groupTime_;
    int groupPays_ = 0; // pays of the open group, stored for good when it commits
    BatchResult result_;
};

BatchResult Run::Employees(const std::vector<std::int64_t> &masterIds)
{
    const int term = period_.payTermId;
    const bool activeOnly = !BatchTakesInactiveContracts(term);
    try {
        OpenGroup();
        for (std::size_t row = 0; row < masterIds.size(); ++row) {
            const std::vector<ContractEntry> contracts = PeriodContracts(
                EmployeeContracts(db_, masterIds[row], context_.CurrentCompanyId, activeOnly), term,
                context_.WorkDate, true);
            for (const ContractEntry &contract : contracts) {
                if (TotalStoredInYear(db_, contract.id, term, period_.year))
                    continue;
                Contract(masterIds[row], contract);
            }
            if (options_.progress &&
                !options_.progress(int((row * 100 + 100) / masterIds.size())) &&
                row + 1 < masterIds.size()) {
                result_.stopped = true;
                break;
            }
        }
    } catch (const Stop &) {
    } catch (const std::exception &) {
        // A read between two contracts, or the group's own begin or commit.
        Failed();
    }
    // What the group holds is whole contracts.
    try {
        CommitGroup();
    } catch (const std::exception &) {
        Failed();
        group_.reset();
    }
    ShowKeptNotices();
    return result_;
}

void Run::Contract(std::int64_t masterId, const ContractEntry &entry)
{
    const std::int64_t contractId = entry.id;
    int stored = 0;
    db::Transaction contract(db_);
    try {
        // Read inside the group, which holds the file: the pays stored over are these.
        const PeriodPays before = ReadPeriodPays(db_, contractId, period_);
        PeriodPays read = before;
        if (ContractPays(contractId, read, stored)) {
            contract.Commit();
        } else {
            stored = 0;
            contract.Rollback();
            ++result_.skipped;
            // Department pays stored before without their total go with it.
            DropUnsavedDepartmentPays(db_, before);
        }
    } catch (const PaysChangedElsewhere &) {
        // Another workstation's pays of the contract stay as they are, and so does the run.
        stored = 0;
        if (contract.active()) {
            contract.Rollback();
            ++result_.skipped;
        }
    } catch (const std::exception &) {
        contract.Rollback();
        ++result_.failed;
        FailedAt(masterId, entry);
        throw Stop{};
    }
    groupPays_ += stored;
    if (groupPays_ >= options_.groupPays || groupTime_.elapsed() >= options_.groupMilliseconds) {
        CommitGroup();
        // Another workstation's save, or another company's batch, waits at most one group.
        db_.HandOver();
        ShowKeptNotices();
        if (options_.betweenGroups)
            options_.betweenGroups();
        OpenGroup();
    }
}

bool Run::ContractPays(std::int64_t contractId, PeriodPays &read, int &stored)
{
    // The walk has found no total of the term in the year, so none of the period either.
    pay::PayState state;
    state.PayBatchMode = true;
    FindEarlierLeave(db_, contractId, period_, state);
    const DepartmentList list =
        ContractDepartments(db_, contractId, context_.CurrentCompanyId, period_.payTermId);
    const int count = int(list.departments.size());
    if (list.shown && count == 0)
        return false;
    const int term = period_.payTermId;
    if (count == 0) {
        if (!Compute(state, contractId, {0, 0, 0}) ||
            !SaveAtOnce({term, 0, 0, true, ShownPayable(state, term)}))
            return false;
        Store(state, {0}, read, stored);
        return true;
    }
    std::vector<std::int64_t> replaces;
    for (int index = 1; index <= count; ++index) {
        const Department &department = list.departments[std::size_t(index - 1)];
        const Column column{index, department.id, count};
        const std::optional<std::int64_t> before =
            StoredColumnPay(db_, contractId, period_, department.id);
        if (before && count > 1) {
            if (!LoadColumn(state, contractId, column, *before))
                return false;
            continue;
        }
        if (before)
            replaces.push_back(*before);
        if (!Compute(state, contractId, column))
            return false;
        if (count > 1)
            Store(state, {department.id}, read, stored);
    }
    if (count == 1) {
        if (!SaveAtOnce({term, 1, 1, true, ShownPayable(state, term)}))
            return false;
        Store(state, {0, list.departments[0].id}, read, stored, replaces);
        return true;
    }
    pay::PayEngine engine(db_, context_, state, &kept_);
    engine.lookups = &lookups_;
    BuildTotalColumn(engine, contractId, period_);
    if (!SaveAtOnce({term, 0, count, true, ShownPayable(state, term)}))
        return false;
    Store(state, {0}, read, stored);
    return true;
}

bool Run::Compute(pay::PayState &state, std::int64_t contractId, const Column &column)
{
    pay::PayEngine engine(db_, context_, state, &kept_);
    engine.lookups = &lookups_;
    return ComputeColumnPay(engine, contractId, column, false).ok();
}

bool Run::LoadColumn(pay::PayState &state, std::int64_t contractId, const Column &column,
                     std::int64_t payId)
{
    pay::PayEngine engine(db_, context_, state, &kept_);
    engine.lookups = &lookups_;
    ChooseColumn(state, column);
    const bool loaded = pay::LoadStoredPay(engine, contractId, payId).ok();
    state.PayBatchMode = true;
    ChooseColumn(state, column);
    return loaded;
}

void Run::Store(const pay::PayState &state, std::vector<std::int64_t> schoolIds, PeriodPays &read,
                int &stored, std::vector<std::int64_t> replaces)
{
    SaveRequest request;
    request.record = RecordFromState(state, period_.payTermId, context_.WorkDate);
    request.period = period_;
    request.workDate = context_.WorkDate;
    request.payTermName = options_.payTermName;
    request.companyId = context_.CurrentCompanyId;
    request.fmyIsGlobal = options_.fmyIsGlobal;
    request.schoolIds = std::move(schoolIds);
    request.replaces = std::move(replaces);
    request.read = read;
    request.lookups = &lookups_;
    const SavedPays saved = SaveTeachersPay(db_, request);
    read = saved.after;
    stored += int(saved.payIds.size());
    if (options_.stored)
        options_.stored(saved.payIds.back());
}

void Run::OpenGroup()
{
    group_.emplace(db_);
    groupTime_.start();
    groupPays_ = 0;
}

void Run::CommitGroup()
{
    if (!group_)
        return;
    group_->Commit();
    group_.reset();
    result_.stored += groupPays_;
    groupPays_ = 0;
}

void Run::ShowKeptNotices()
{
    std::vector<pay::CollectedNotices::Entry> entries;
    entries.swap(kept_.entries);
    if (!notices_)
        return;
    for (const pay::CollectedNotices::Entry &entry : entries)
        notices_->Notice(entry.title, entry.text);
}

void Run::FailedAt(std::int64_t masterId, const ContractEntry &contract)
{
    const std::exception_ptr failure = std::current_exception();
    QString employee;
    try {
        db::Recordset name =
            db_.Query(QStringLiteral("SELECT SurName, Name FROM TeachersMaster WHERE ID = ?"),
                      {db::Value(static_cast<long long>(masterId))});
        if (!name.Eof())
            employee = name.Field(0).toString().trimmed() + QLatin1Char(' ') +
                       name.Field(1).toString().trimmed();
    } catch (const std::exception &) {
        // The file that stopped the run may not answer: the employee goes by his number.
    }
    if (employee.trimmed().isEmpty())
        employee = QStringLiteral("με κωδικό %1").arg(masterId);
    try {
        std::rethrow_exception(failure);
    } catch (const PayRefused &refused) {
        // Not a fault of the file: told in the closing text, with no error box.
        result_.error = PayNotStoredText(employee, contract.Text(), refused.text());
    } catch (const std::exception &error) {
        if (!result_.failure)
            result_.failure = failure;
        result_.error =
            PayNotStoredText(employee, contract.Text(), QString::fromUtf8(error.what()));
    }
}

void Run::Failed()
{
    if (!result_.failure)
        result_.failure = std::current_exception();
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception &error) {
        if (result_.error.isEmpty())
            result_.error = QString::fromUtf8(error.what());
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
