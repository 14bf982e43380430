// Two workstations on one file: whatever the other one does between the opening of a pay and its
// save or delete, the period keeps at most one pay per contract and column, and the clerk whose
// write would have gone over something it never saw is told, with nothing written.
#include "pay_window_fixture.h"

#include "contracts/employees/contract_store.h"
#include "files/common/pay_marks.h"
#include "pay/inputs/employee_panel.h"
#include "pay/inputs/engine_context_fill.h"
#include "pay/window/pay_rules.h"
#include "pay/window/pay_store.h"
#include "people/teacher_store.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"

#include <QComboBox>
#include <QLabel>
#include <functional>
#include <optional>
#include <utility>

namespace {

using paywindow::ChangedElsewhere;
using paywindow::frmTeachersPay;
using paywindow::RefusedWrite;

constexpr double kHoursOfA = 17.5;
constexpr double kHoursOfB = 18.5;

// A clerk at a pay window of a workstation: its own connection, its own boxes.
class Clerk {
public:
    Clerk(shell::WorkingContext &context, shell::MessageService &messages,
          shell::RecordingAnswerer &answers, std::unique_ptr<frmTeachersPay> &window)
        : context_(context), messages_(messages), answers_(answers), window_(window)
    {
    }

    frmTeachersPay &Window()
    {
        if (!window_) {
            window_ = std::make_unique<frmTeachersPay>(context_, messages_, nullptr);
            window_->Activate();
        }
        return *window_;
    }
    // "Συνέχεια" on the filters, the employee chosen in the list, "Συνέχεια" on it.
    void Open(std::int64_t master)
    {
        frmTeachersPay &window = Window();
        EXPECT_TRUE(window.Panel().ContinueSelect()) << Transcript();
        EXPECT_TRUE(window.Panel().List().FindByKey(QStringLiteral("ID"), master));
        window.cmdContinue_Click();
    }
    void Column(int index)
    {
        Find<QComboBox>("cmbSchools")->setCurrentIndex(index);
        Window().SchoolSelected();
    }
    void Type(double hours) { Find<shell::NumberInput>("mhWeeklyHours")->SetValue(hours); }
    // The employee's pay stored, opened again and "Διόρθωση" pressed on it (on `column`).
    void StoreAndCorrect(std::int64_t master, int column = 0)
    {
        Open(master);
        Compute();
        Open(master);
        if (column > 0)
            Column(column);
        Edit();
    }
    void Edit() { Window().cmdEdit_Click(); }
    void Save() { Window().cmdSave_Click(); }
    void Compute() { Window().cmdCompute_Click(); }
    void Delete()
    {
        answers_.Answer(shell::Answer::Yes);
        Window().cmdDelete_Click();
    }
    double TypedHours() { return Find<shell::NumberInput>("mhWeeklyHours")->Value().value_or(0); }
    // What the clerk was told of another workstation's change, and in the words of which write.
    struct Telling {
        ChangedElsewhere change;
        RefusedWrite write;
    };
    std::optional<Telling> Told() const
    {
        for (const shell::Message &message : answers_.messages())
            for (ChangedElsewhere change :
                 {ChangedElsewhere::Corrected, ChangedElsewhere::Deleted, ChangedElsewhere::Stored,
                  ChangedElsewhere::MarkedSent, ChangedElsewhere::ContractDeleted,
                  ChangedElsewhere::EmployeeDeleted})
                for (RefusedWrite write : {RefusedWrite::Save, RefusedWrite::SaveAsShown,
                                           RefusedWrite::Delete, RefusedWrite::DropUnsaved})
                    if (message.text == paywindow::PaysChangedElsewhereText(change, write))
                        return Telling{change, write};
        return std::nullopt;
    }
    std::optional<ChangedElsewhere> ToldChange() const
    {
        const std::optional<Telling> told = Told();
        return told ? std::optional(told->change) : std::nullopt;
    }
    int Warnings() const
    {
        int count = 0;
        for (const shell::Message &message : answers_.messages())
            count += message.icon == shell::MessageIcon::Warning;
        return count;
    }
    std::string Transcript() const { return answers_.Transcript().toStdString(); }
    shell::WorkingContext &Context() { return context_; }

private:
    template <typename T> T *Find(const char *name)
    {
        T *child = Window().findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::RecordingAnswerer &answers_;
    std::unique_ptr<frmTeachersPay> &window_;
};

// The second workstation: the first one's working context at a station of its own, over a
// connection of its own to the same file.
struct OtherStation {
    explicit OtherStation(const shell::WorkingContext &first, const QString &path)
    {
        context.AppTitle = first.AppTitle;
        context.CodeChecks.SetWaiter([](int) {});
        shell::ReadLocaleSettings(context);
        context.AppDatabase = db::Database::Open(path);
        context.CurrentCompanyId = first.CurrentCompanyId;
        context.CurrentCompanyTaxNo = first.CurrentCompanyTaxNo;
        context.CurrentUserId = first.CurrentUserId;
        context.StationCode = 2;
        context.CurrentPayTermId = first.CurrentPayTermId;
        context.CurrentPayTermName = first.CurrentPayTermName;
        context.WorkDate = first.WorkDate;
    }
    shell::WorkingContext context;
    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
    std::unique_ptr<frmTeachersPay> window;
    Clerk clerk{context, messages, answers, window};
};

// What the first clerk does with the pay: each flow opens it (storing what it needs first), and
// stores or deletes it once the other workstation has acted.
enum class Flow {
    NewPay,         // a new pay, "Αποθήκευση Μισθοδοσίας"
    Correction,     // the stored pay, "Διόρθωση", "Αποθήκευση"
    OneDepartment,  // the department of a one-department contract corrected
    TwoDepartments, // a department of a two-department contract corrected, then the total stored
    Delete,         // the stored pay, "Διαγραφή"
    Batch,          // the batch run, the other acting between two of its groups
};
// What the other workstation does meanwhile to the same employee's pay of the period.
enum class Act {
    Nothing,         // nothing: the first clerk works alone
    Corrected,       // corrected and stored it again (a new pay: stored it, then corrected it)
    Deleted,         // deleted it (a new pay: stored it, then deleted it)
    StoredNew,       // stored a new pay it had prepared before any was stored
    BatchRun,        // its batch run stored it
    MarkedSent,      // put the stored total into a bank file, which marks it sent
    EmployeeDeleted, // removed the employee from the company, contracts and pays with it
    ContractDeleted, // deleted the contract (one without pays)
};

struct Case {
    const char *name;
    Flow flow;
    Act act;
    int pays; // the contract's stored pays afterwards, at most one per column
    std::optional<ChangedElsewhere> toldFirst;
    std::optional<ChangedElsewhere> toldOther;
    double storedHours; // the typing that is stored: kHoursOfA, kHoursOfB or 0 (none of both)
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

int Departments(Flow flow)
{
    return flow == Flow::OneDepartment ? 1 : flow == Flow::TwoDepartments ? 2 : 0;
}

class TwoStations : public PayWindowTest, public ::testing::WithParamInterface<Case> {
protected:
    int ContractPays(std::int64_t contract)
    {
        return int(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPay WHERE "
                                              "PayTeacherRelationId = ?"),
                               {static_cast<long long>(contract)})
                       .toInt());
    }
    // Columns of a contract with more than one stored pay of the period.
    int DoubledColumns()
    {
        return int(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM TeachersPay "
                                              "GROUP BY PayTeacherRelationId, PayTermId, "
                                              "PayYear, PayMonth, PaySchools_ID HAVING "
                                              "COUNT(*) > 1)"))
                       .toInt());
    }
    // The first clerk stores the pay that the correction and delete flows open.
    void StoreFirst(Clerk &first, Flow flow)
    {
        first.Open(fixture.master);
        first.Compute();
        ASSERT_EQ(ContractPays(fixture.contract),
                  Departments(flow) + (flow == Flow::NewPay ? 0 : 1))
            << first.Transcript();
    }
    // The other station's act on the fixture's employee.
    void OtherActs(const Case &c, OtherStation &other)
    {
        Clerk &b = other.clerk;
        const bool newPay = c.flow == Flow::NewPay;
        switch (c.act) {
        case Act::Nothing:
            return;
        case Act::Corrected:
        case Act::Deleted:
            if (newPay) {
                b.Open(fixture.master);
                b.Compute();
            }
            b.Open(fixture.master);
            if (c.act == Act::Deleted) {
                b.Delete();
                return;
            }
            if (Departments(c.flow) > 0)
                b.Column(1);
            b.Edit();
            b.Type(kHoursOfB);
            b.Save();
            if (Departments(c.flow) > 1)
                b.Compute();
            return;
        case Act::StoredNew:
            if (newPay)
                b.Open(fixture.master);
            if (Departments(c.flow) == 0)
                b.Type(kHoursOfB);
            b.Compute();
            return;
        case Act::BatchRun: {
            const paywindow::BatchResult result = paywindow::RunPayBatch(
                other.context.AppDatabase, pay::WorkingEngineContext(other.context), Masters(),
                nullptr, {});
            EXPECT_TRUE(result.Complete()) << result.error.toStdString();
            return;
        }
        case Act::MarkedSent: {
            // The bank tool marks the totals it wrote, through the file tools' own routine.
            std::vector<std::int64_t> totals;
            for (db::Recordset rows = other.context.AppDatabase.Query(
                     QStringLiteral("SELECT PayId FROM TeachersPay WHERE PaySchools_ID = 0"));
                 !rows.Eof(); rows.MoveNext())
                totals.push_back(rows.Field(0).toInt());
            ASSERT_FALSE(totals.empty());
            QString error;
            ASSERT_TRUE(filetools::ProtectSentPays(other.context.AppDatabase,
                                                   filetools::SentTo::Bank, totals, &error))
                << error.toStdString();
            return;
        }
        case Act::EmployeeDeleted: {
            const db::Value link = other.context.AppDatabase.Scalar(
                QStringLiteral("SELECT TeachersCompaniesId FROM TeachersCompanies WHERE "
                               "TeachersCompaniesMasterId = ?"),
                {static_cast<long long>(fixture.master)});
            ASSERT_EQ(people::DeleteEmployee(other.context.AppDatabase,
                                             other.context.CurrentCompanyId, fixture.master,
                                             link.toInt()),
                      people::EmployeeDeletion::Deleted);
            return;
        }
        case Act::ContractDeleted:
            ASSERT_TRUE(contracts::DeleteContract(other.context.AppDatabase, fixture.contract));
            return;
        }
    }
    // The write whose words a refusal of the flow's last press uses.
    static RefusedWrite FlowWrite(Flow flow)
    {
        return flow == Flow::Delete ? RefusedWrite::Delete : RefusedWrite::Save;
    }
};

TEST_P(TwoStations, OnePayPerColumnWhateverTheOtherDidAndTheClerkOverItIsTold)
{
    const Case &c = GetParam();
    AddDepartments(Departments(c.flow));
    OtherStation other(context, fixture.folder.databasePath());
    Clerk first(context, messages, answers, window);
    Clerk &b = other.clerk;

    // The other station's new pay is prepared before anything of the period is stored.
    if (c.act == Act::StoredNew && c.flow != Flow::NewPay && c.flow != Flow::Batch)
        b.Open(fixture.master);

    if (c.flow == Flow::Batch) {
        const std::int64_t second = AddEmployeeLikeTheFirst(2);
        if (c.act == Act::StoredNew) {
            b.Open(fixture.master);
            b.Type(kHoursOfB);
        } else if (c.act != Act::Nothing) {
            StoreFirst(first, c.flow);
        }
        // The other employee first; the other station acts before the run comes to this one.
        paywindow::BatchOptions options;
        options.groupPays = 1;
        bool acted = false;
        options.betweenGroups = [&] {
            if (!std::exchange(acted, true))
                OtherActs(c, other);
        };
        const paywindow::BatchResult result = paywindow::RunPayBatch(
            db(), pay::WorkingEngineContext(context), {second, fixture.master}, nullptr, options);
        EXPECT_TRUE(result.Complete()) << result.error.toStdString();
    } else {
        if (c.flow != Flow::NewPay)
            StoreFirst(first, c.flow);
        first.Open(fixture.master);
        if (Departments(c.flow) > 0 && c.flow != Flow::NewPay)
            first.Column(1);
        if (c.flow != Flow::NewPay && c.flow != Flow::Delete)
            first.Edit();
        if (c.flow != Flow::Delete)
            first.Type(kHoursOfA);
        const int modeOpened = first.Window().Mode();

        OtherActs(c, other);

        switch (c.flow) {
        case Flow::NewPay:
            first.Compute();
            break;
        case Flow::Delete:
            first.Delete();
            break;
        default:
            first.Save();
            if (c.flow == Flow::TwoDepartments && !c.toldFirst)
                first.Compute();
        }
        if (c.toldFirst && c.flow != Flow::Delete) {
            // Nothing lost of what the clerk typed: the card is as it was, for another try.
            EXPECT_EQ(first.Window().Mode(), modeOpened);
            EXPECT_EQ(first.TypedHours(), kHoursOfA);
        }
    }

    EXPECT_EQ(first.ToldChange(), c.toldFirst) << first.Transcript();
    if (c.toldFirst && c.flow != Flow::Batch) {
        // One box for the refusal, in the words of the press that was refused.
        EXPECT_EQ(first.Told()->write, FlowWrite(c.flow)) << first.Transcript();
        EXPECT_EQ(first.Warnings(), 1) << first.Transcript();
    }
    if (c.act == Act::MarkedSent) {
        // The total the bank holds is still stored, and still marked.
        EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID = 0 AND PayIsSendToBNK <> 0")), 1);
    }
    if (c.act == Act::Nothing) {
        for (const shell::Message &message : answers.messages())
            EXPECT_NE(message.icon, shell::MessageIcon::Warning) << message.text.toStdString();
    }
    EXPECT_EQ(b.ToldChange(), c.toldOther) << b.Transcript();
    EXPECT_EQ(DoubledColumns(), 0);
    EXPECT_EQ(ContractPays(fixture.contract), c.pays) << first.Transcript() << "\n--\n"
                                                      << b.Transcript();
    const QString hours =
        QStringLiteral("PayTeacherRelationId = %1 AND PayHours = %2").arg(fixture.contract);
    EXPECT_EQ(PayCount(hours.arg(kHoursOfA)) > 0, c.storedHours == kHoursOfA);
    EXPECT_EQ(PayCount(hours.arg(kHoursOfB)) > 0, c.storedHours == kHoursOfB);
}

constexpr auto kCorrected = ChangedElsewhere::Corrected;
constexpr auto kDeleted = ChangedElsewhere::Deleted;
constexpr auto kStored = ChangedElsewhere::Stored;
constexpr auto kMarkedSent = ChangedElsewhere::MarkedSent;
constexpr auto kNobody = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Flows, TwoStations,
    ::testing::Values(
        // One workstation alone: each flow stores one pay per column, with no box of this kind.
        Case{"NewPayAlone", Flow::NewPay, Act::Nothing, 1, kNobody, kNobody, kHoursOfA},
        Case{"CorrectionAlone", Flow::Correction, Act::Nothing, 1, kNobody, kNobody, kHoursOfA},
        Case{"OneDepartmentAlone", Flow::OneDepartment, Act::Nothing, 2, kNobody, kNobody,
             kHoursOfA},
        Case{"TwoDepartmentsAlone", Flow::TwoDepartments, Act::Nothing, 3, kNobody, kNobody,
             kHoursOfA},
        Case{"DeleteAlone", Flow::Delete, Act::Nothing, 0, kNobody, kNobody, 0},
        Case{"BatchAlone", Flow::Batch, Act::Nothing, 1, kNobody, kNobody, 0},
        // A new pay: what the other stored first stays, the second save is told.
        Case{"NewPayOtherStoredAndCorrected", Flow::NewPay, Act::Corrected, 1, kStored, kNobody,
             kHoursOfB},
        Case{"NewPayOtherStoredAndDeleted", Flow::NewPay, Act::Deleted, 1, kNobody, kNobody,
             kHoursOfA},
        Case{"NewPayOtherStored", Flow::NewPay, Act::StoredNew, 1, kStored, kNobody, kHoursOfB},
        Case{"NewPayOtherBatch", Flow::NewPay, Act::BatchRun, 1, kStored, kNobody, 0},
        // A correction: the other's correction or delete stands.
        Case{"CorrectionOtherCorrected", Flow::Correction, Act::Corrected, 1, kCorrected, kNobody,
             kHoursOfB},
        Case{"CorrectionOtherDeleted", Flow::Correction, Act::Deleted, 0, kDeleted, kNobody, 0},
        Case{"CorrectionOtherStored", Flow::Correction, Act::StoredNew, 1, kNobody, kStored,
             kHoursOfA},
        Case{"OneDepartmentOtherCorrected", Flow::OneDepartment, Act::Corrected, 2, kCorrected,
             kNobody, kHoursOfB},
        Case{"OneDepartmentOtherDeleted", Flow::OneDepartment, Act::Deleted, 0, kDeleted, kNobody,
             0},
        Case{"OneDepartmentOtherStored", Flow::OneDepartment, Act::StoredNew, 2, kNobody, kStored,
             kHoursOfA},
        Case{"TwoDepartmentsOtherCorrected", Flow::TwoDepartments, Act::Corrected, 3, kCorrected,
             kNobody, kHoursOfB},
        Case{"TwoDepartmentsOtherDeleted", Flow::TwoDepartments, Act::Deleted, 0, kDeleted, kNobody,
             0},
        Case{"TwoDepartmentsOtherStored", Flow::TwoDepartments, Act::StoredNew, 3, kNobody, kStored,
             kHoursOfA},
        // A delete: nothing removed that the clerk did not see.
        Case{"DeleteOtherCorrected", Flow::Delete, Act::Corrected, 1, kCorrected, kNobody,
             kHoursOfB},
        Case{"DeleteOtherDeleted", Flow::Delete, Act::Deleted, 0, kDeleted, kNobody, 0},
        Case{"DeleteOtherStored", Flow::Delete, Act::StoredNew, 0, kNobody, kStored, 0},
        // The other put the pay into a bank file: what the bank holds stays stored and marked.
        Case{"CorrectionOtherMarkedSent", Flow::Correction, Act::MarkedSent, 1, kMarkedSent,
             kNobody, 0},
        Case{"OneDepartmentOtherMarkedSent", Flow::OneDepartment, Act::MarkedSent, 2, kMarkedSent,
             kNobody, 0},
        Case{"TwoDepartmentsOtherMarkedSent", Flow::TwoDepartments, Act::MarkedSent, 3, kMarkedSent,
             kNobody, 0},
        Case{"DeleteOtherMarkedSent", Flow::Delete, Act::MarkedSent, 1, kMarkedSent, kNobody, 0},
        // The employee or the contract gone elsewhere: said so, nothing stored.
        Case{"NewPayEmployeeDeletedElsewhere", Flow::NewPay, Act::EmployeeDeleted, 0,
             ChangedElsewhere::EmployeeDeleted, kNobody, 0},
        Case{"CorrectionEmployeeDeletedElsewhere", Flow::Correction, Act::EmployeeDeleted, 0,
             ChangedElsewhere::EmployeeDeleted, kNobody, 0},
        Case{"NewPayContractDeletedElsewhere", Flow::NewPay, Act::ContractDeleted, 0,
             ChangedElsewhere::ContractDeleted, kNobody, 0},
        // The batch reads each contract when it comes to it, holding the file: it stores over
        // what the other left and has nothing to tell.
        Case{"BatchOtherCorrected", Flow::Batch, Act::Corrected, 1, kNobody, kNobody, kHoursOfB},
        Case{"BatchOtherDeleted", Flow::Batch, Act::Deleted, 1, kNobody, kNobody, 0},
        Case{"BatchOtherStored", Flow::Batch, Act::StoredNew, 1, kNobody, kNobody, kHoursOfB}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace

namespace {

// Leaving a two-department contract whose total was never stored drops its department pays, but
// only as they were read.
struct LeaveCase {
    const char *name;
    std::function<void(OtherStation &other, paytest::PayFixture &fixture)> act;
    std::optional<ChangedElsewhere> told;
    int left; // the contract's pays left
};

void PrintTo(const LeaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class LeaveUnsaved : public PayWindowTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveUnsaved, DropsTheDepartmentPaysOnlyAsTheyWereRead)
{
    const LeaveCase &c = GetParam();
    AddDepartments(2);
    OtherStation other(context, fixture.folder.databasePath());
    Clerk first(context, messages, answers, window);
    first.Open(fixture.master);
    ASSERT_EQ(PayCount(), 2) << first.Transcript();
    if (c.act)
        c.act(other, fixture);
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    first.Window().cmdReturn_Click();
    EXPECT_EQ(first.ToldChange(), c.told) << first.Transcript();
    if (c.told) {
        // One box: the clerk is not asked to drop pays that are no longer as read.
        EXPECT_EQ(first.Told()->write, RefusedWrite::DropUnsaved);
        EXPECT_EQ(answers.messages().size(), 1u) << first.Transcript();
    }
    EXPECT_EQ(PayCount(), c.left) << first.Transcript();
    EXPECT_EQ(first.Window().Mode(), paywindow::kListMode);
}

INSTANTIATE_TEST_SUITE_P(
    Acts, LeaveUnsaved,
    ::testing::Values(
        LeaveCase{"Alone", {}, std::nullopt, 0},
        LeaveCase{"ADepartmentCorrectedElsewhere",
                  [](OtherStation &other, paytest::PayFixture &fixture) {
                      other.clerk.Open(fixture.master);
                      other.clerk.Column(1);
                      other.clerk.Edit();
                      other.clerk.Type(kHoursOfB);
                      other.clerk.Save();
                  },
                  ChangedElsewhere::Corrected, 2},
        LeaveCase{"ADepartmentDeletedElsewhere",
                  [](OtherStation &, paytest::PayFixture &fixture) {
                      fixture.db().Execute(QStringLiteral(
                          "DELETE FROM TeachersPay WHERE PayId = (SELECT MIN(PayId) FROM "
                          "TeachersPay)"));
                  },
                  ChangedElsewhere::Deleted, 1},
        // The other workstation made the contract whole: nothing to drop, nothing to tell.
        LeaveCase{"TheTotalStoredElsewhere",
                  [](OtherStation &other, paytest::PayFixture &fixture) {
                      other.clerk.Open(fixture.master);
                      other.clerk.Compute();
                  },
                  std::nullopt, 3}),
    [](const ::testing::TestParamInfo<LeaveCase> &info) { return std::string(info.param.name); });

} // namespace

namespace {

// The clerk told that the other workstation corrected or deleted the pay cancels the edit: the
// list comes back with a word, never the pay that is gone shown as stored.
TEST_F(PayWindowTest, ACancelAfterThePayWentElsewhereLeavesNoGhostOfIt)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted elsewhere" : "corrected elsewhere");
        db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        OtherStation other(context, fixture.folder.databasePath());
        Clerk first(context, messages, answers, window);
        first.StoreAndCorrect(fixture.master);
        first.Type(kHoursOfA);
        other.clerk.Open(fixture.master);
        if (deleted) {
            other.clerk.Delete();
        } else {
            other.clerk.Edit();
            other.clerk.Type(kHoursOfB);
            other.clerk.Save();
        }
        first.Save();
        ASSERT_TRUE(first.Told()) << first.Transcript();
        answers.Answer(shell::Answer::Yes); // "Ακύρωση εγγραφής! Είσαστε σίγουροι;"
        first.Window().cmdCancel_Click();
        EXPECT_EQ(first.Window().Mode(), paywindow::kListMode);
        EXPECT_EQ(answers.messages().back().text, paywindow::StoredPayGoneText());
        EXPECT_EQ(PayCount(), deleted ? 0 : 1);
        answers.Clear();
        window.reset();
    }
}

// After a refused correction of a department, "Ακύρωση" shows the department as stored now: the
// clerk's next correction of what is shown is stored, and the delete of nothing asks no file.
TEST_F(PayWindowTest, ACancelAfterARefusalShowsWhatTheNextCorrectionStoresOver)
{
    AddDepartments(1);
    OtherStation other(context, fixture.folder.databasePath());
    Clerk first(context, messages, answers, window);
    first.StoreAndCorrect(fixture.master, 1);
    first.Type(kHoursOfA);
    other.clerk.Open(fixture.master);
    other.clerk.Column(1);
    other.clerk.Edit();
    other.clerk.Type(kHoursOfB);
    other.clerk.Save();
    first.Save();
    ASSERT_EQ(first.ToldChange(), ChangedElsewhere::Corrected) << first.Transcript();
    answers.Answer(shell::Answer::Yes); // "Ακύρωση εγγραφής! Είσαστε σίγουροι;"
    first.Window().cmdCancel_Click();
    ASSERT_EQ(first.TypedHours(), kHoursOfB) << first.Transcript();
    answers.Clear();
    first.Edit();
    first.Type(kHoursOfA);
    first.Save();
    EXPECT_EQ(first.ToldChange(), std::nullopt) << first.Transcript();
    EXPECT_EQ(PayCount(QStringLiteral("PayHours = %1 AND PaySchools_ID <> 0").arg(kHoursOfA)), 1)
        << first.Transcript();
    EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID <> 0")), 1);
}

// A pay sent elsewhere while the clerk corrected it: after the refusal, "Ακύρωση" shows it as
// protected, as it is stored.
TEST_F(PayWindowTest, ACancelAfterThePayWasSentShowsItProtected)
{
    OtherStation other(context, fixture.folder.databasePath());
    Clerk first(context, messages, answers, window);
    first.StoreAndCorrect(fixture.master);
    first.Type(kHoursOfA);
    const std::vector<std::int64_t> pays{
        db().Scalar(QStringLiteral("SELECT PayId FROM TeachersPay")).toInt()};
    QString error;
    ASSERT_TRUE(filetools::ProtectSentPays(other.context.AppDatabase, filetools::SentTo::Bank, pays,
                                           &error))
        << error.toStdString();
    first.Save();
    ASSERT_EQ(first.ToldChange(), ChangedElsewhere::MarkedSent) << first.Transcript();
    answers.Answer(shell::Answer::Yes); // "Ακύρωση εγγραφής! Είσαστε σίγουροι;"
    first.Window().cmdCancel_Click();
    EXPECT_TRUE(first.Window()
                    .findChild<QLabel *>(QStringLiteral("lbPayIsSaved"))
                    ->text()
                    .startsWith(QStringLiteral("Η Μισθοδοσία είναι προστατευμένη")))
        << first.Transcript();
    EXPECT_EQ(PayCount(QStringLiteral("PayIsSendToBNK <> 0 AND PayHours <> %1").arg(kHoursOfA)), 1);
}

// Nothing to delete needs no file: another workstation's hold does not turn it into a failure.
TEST_F(PayWindowTest, ADeleteOfNothingTakesNoHold)
{
    const paywindow::PeriodPays read =
        paywindow::ReadPeriodPays(db(), fixture.contract, paywindow::PayPeriod{});
    db::Database holder = db::Database::Open(fixture.folder.databasePath());
    holder.Execute(QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_NO_THROW(paywindow::DeletePeriodPays(db(), read, {}));
    holder.Execute(QStringLiteral("ROLLBACK"));
}

} // namespace
