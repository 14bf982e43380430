// An edit of the pay card is taken whole or not at all: another workstation's hold that stops its
// handling at whatever statement leaves the pay as it was before the edit, the clerk told, and the
// command that ran it stops; the pay stored afterwards is the pay of the edit or the pay without
// it, never one that mixes the two or does not add up to its lines.
#include "pay_window_fixture.h"

#include "platform/locale/regional.h"
#include "shell/controls/locale_inputs.h"
#include "testing/data_folder_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <climits>

namespace {

using paywindow::frmTeachersPay;

struct EditCase {
    const char *name;
    const char *input;
    const char *typed;
    int questions; // the recompute questions the edit asks, answered "Ναι"
};

void PrintTo(const EditCase &c, std::ostream *out)
{
    *out << c.name;
}

const EditCase kEdits[] = {
    {"Tax", "mhFMYAmnt", "10", 0},
    {"Levy", "mhEEAAmnt", "5", 0},
    {"Days", "mhIKADays", "20", 2},
};

class PayEditWholeTest : public PayWindowTest, public ::testing::WithParamInterface<EditCase> {
protected:
    frmTeachersPay &Card()
    {
        frmTeachersPay &payWindow = OpenUnlockedCard();
        answers.Clear();
        return payWindow;
    }

    // The edit typed over the input's whole text, the focus left in it.
    void Type(const EditCase &c)
    {
        for (int question = 0; question < c.questions; ++question)
            answers.Answer(shell::Answer::Yes);
        auto *input = Find<shell::NumberInput>(QLatin1String(c.input));
        input->setFocus(Qt::TabFocusReason);
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(input, QLatin1String(c.typed));
    }

    void ClickSave()
    {
        QTest::mouseClick(Find<QPushButton>(QStringLiteral("cmdCompute")), Qt::LeftButton);
        RunPosted();
    }

    // The stored pay's figures and lines; the pay is removed after.
    QString TakeStored()
    {
        const QString stored = StoredPays();
        EXPECT_LE(PayCount(), 1);
        db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        window.reset();
        return stored;
    }

    bool ToldNotTaken() const
    {
        return std::any_of(answers.messages().begin(), answers.messages().end(),
                           [](const shell::Message &message) {
                               return message.text.contains(QStringLiteral("δεν καταχωρήθηκε"));
                           });
    }
};

TEST_P(PayEditWholeTest, AHoldMetAtAnyStatementOfTheEditStoresThePayOfTheEditOrTheOneBefore)
{
    const EditCase &c = GetParam();
    Card();
    ClickSave();
    const QString unedited = TakeStored();
    Card();
    Type(c);
    int statements = 0;
    {
        const fixtures::HeldAtStatement counted(db(), INT_MAX);
        ClickSave();
        statements = counted.started();
    }
    const QString edited = TakeStored();
    ASSERT_NE(edited, unedited);
    ASSERT_GT(statements, 0);

    // A hold taken at each statement of the click in turn (the first: a hold already there when
    // the clerk clicks), let go as the box that tells it is closed; what was refused is saved
    // again.
    db().SetBusyTimeout(50);
    for (int statement = 1; statement <= statements; ++statement) {
        SCOPED_TRACE(statement);
        Card();
        Type(c);
        {
            fixtures::HeldAtStatement held(db(), statement);
            answers.WhileShown([&held](const shell::Message &message) {
                if (message.icon == shell::MessageIcon::Warning)
                    held.Release();
            });
            ClickSave();
            answers.WhileShown({});
        }
        const bool told = ToldNotTaken();
        if (PayCount() == 0)
            ClickSave();
        const QString stored = TakeStored();
        if (stored != edited) {
            EXPECT_EQ(stored, unedited) << answers.Transcript().toStdString();
            EXPECT_TRUE(told) << answers.Transcript().toStdString();
        }
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, PayEditWholeTest, ::testing::ValuesIn(kEdits),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

using paywindow::frmTeachersPay;

// The fixture's employee with three contracts, the newest first: the fixture's, one without
// earnings, and one like the first; their month pays of May to December 2024 stored, the working
// period the Christmas bonus of 2024.
class ChristmasBonusTest : public PayWindowTest {
protected:
    ChristmasBonusTest()
    {
        db().Execute(QStringLiteral("INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, "
                                    "PayTerm_Id) VALUES (?, 14)"),
                     {static_cast<long long>(s01)});
        withoutEarnings = AddContract(QStringLiteral("2020-08-01"), false);
        likeTheFirst = AddContract(QStringLiteral("2020-07-01"), true);
        for (int month = 5; month <= 12; ++month) {
            SetPeriod(month, QDate(2024, month, 1).addMonths(1).addDays(-1),
                      QStringLiteral("Μήνας"));
            Batch();
        }
        SetPeriod(14, QDate(2024, 12, 20), QStringLiteral("Δώρο Χριστουγέννων"));
    }

    long long AddContract(const QString &start, bool earnings)
    {
        db().Execute(
            QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                           "RelationType, PayWay, StartDate, EnabledRelation, BasicRelation, "
                           "HaveFMY, AverageAmnt) SELECT MasterId, CompanyId, RelationId, "
                           "RelationType, PayWay, ?, EnabledRelation, 0, HaveFMY, AverageAmnt "
                           "FROM TeachersRelations WHERE Id = ?"),
            {start, static_cast<long long>(fixture.contract)});
        const long long contract = db().LastInsertId();
        if (earnings)
            db().Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                        "RelationsPayIn_ID, Inactive, NewAmnt, isWholeAmnt) "
                                        "SELECT ?, RelationsPayIn_ID, Inactive, NewAmnt, "
                                        "isWholeAmnt FROM TeachersRelationsPayIn WHERE "
                                        "TeachersRelations_ID = ?"),
                         {contract, static_cast<long long>(fixture.contract)});
        return contract;
    }

    int Bonuses(long long contract)
    {
        return PayCount(
            QStringLiteral("PayTermId = 14 AND PayTeacherRelationId = %1").arg(contract));
    }

    frmTeachersPay &FirstBonusShown()
    {
        frmTeachersPay &payWindow = OpenWindow();
        payWindow.show();
        ShowPay(payWindow);
        EXPECT_EQ(payWindow.Mode(), paywindow::kNewPayMode) << answers.Transcript().toStdString();
        EXPECT_GT(payWindow.State().PayFinalAmnt, 0);
        answers.Clear();
        return payWindow;
    }

    long long withoutEarnings = 0;
    long long likeTheFirst = 0;
};

// A contract whose bonus cannot be computed is told, and the contracts after it are offered still.
TEST_F(ChristmasBonusTest, TheOffersGoOnPastAContractThatCannotBeComputed)
{
    frmTeachersPay &payWindow = FirstBonusShown();
    answers.Answer(shell::Answer::Yes);
    QTest::mouseClick(Find<QPushButton>(QStringLiteral("cmdCompute")), Qt::LeftButton);
    RunPosted();
    EXPECT_EQ(Bonuses(fixture.contract), 1);
    EXPECT_EQ(Bonuses(withoutEarnings), 0);
    EXPECT_EQ(Bonuses(likeTheFirst), 1) << answers.Transcript().toStdString();
    const auto told = [this](const QString &start) {
        return std::count_if(
            answers.messages().begin(), answers.messages().end(),
            [&](const shell::Message &message) { return message.text.startsWith(start); });
    };
    EXPECT_EQ(told(QStringLiteral("Δεν βρέθηκαν Αμοιβές")), 1)
        << answers.Transcript().toStdString();
    EXPECT_EQ(told(QStringLiteral("Προσοχή! Ο Εργαζόμενος δικαιούται Δώρο Χριστουγέννων")), 1);
    EXPECT_EQ(payWindow.Mode(), paywindow::kListMode);
}

// Another workstation's hold right after the bonus is stored: the list comes back with nothing
// left to store again, one box says the bonus is stored and which contracts were not looked at,
// and another press stores nothing.
TEST_F(ChristmasBonusTest, AHoldRightAfterTheBonusIsStoredLeavesNothingToStoreAgain)
{
    frmTeachersPay &payWindow = FirstBonusShown();
    db().SetBusyTimeout(50);
    {
        const fixtures::HeldAfterCommit held(db());
        QTest::mouseClick(Find<QPushButton>(QStringLiteral("cmdCompute")), Qt::LeftButton);
        RunPosted();
        EXPECT_TRUE(held.taken());
    }
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    const QString told = answers.messages()[0].text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Το Δώρο Χριστουγέννων αποθηκεύτηκε")))
        << told.toStdString();
    auto *contracts = Find<QComboBox>(QStringLiteral("cmbTeachersRelations"));
    EXPECT_TRUE(told.contains(contracts->itemText(1)) && told.contains(contracts->itemText(2)))
        << told.toStdString();
    EXPECT_EQ(payWindow.Mode(), paywindow::kListMode);
    EXPECT_TRUE(Find<QPushButton>(QStringLiteral("cmdCompute"))->isHidden());
    db().SetBusyTimeout(5000);
    payWindow.cmdCompute_Click();
    RunPosted();
    EXPECT_EQ(Bonuses(fixture.contract), 1);
    EXPECT_EQ(Bonuses(likeTheFirst), 0);
}

} // namespace

namespace {

using paywindow::PayRecord;
using paywindow::SaveRequest;

// The writer every save passes through stores only a pay that adds up to its own lines, and never
// a second pay of a column, whoever asks it.
class PayWriterRefusesTest : public PayWindowTest {
protected:
    // The fixture's pay as the window computed it, as a request to store over what is stored now.
    SaveRequest ComputedPay()
    {
        paywindow::frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        SaveRequest request;
        request.record = paywindow::RecordFromState(payWindow.State(), 5, context.WorkDate);
        request.period = {5, 2024, 5};
        request.workDate = context.WorkDate;
        request.payTermName = context.CurrentPayTermName;
        request.companyId = fixture.company;
        request.read = paywindow::ReadPeriodPays(db(), fixture.contract, request.period);
        window.reset();
        return request;
    }
};

TEST_F(PayWriterRefusesTest, APayThatDoesNotAddUpToItsLines)
{
    const struct {
        const char *name;
        void (*tamper)(PayRecord &);
    } cases[] = {
        {"gross", [](PayRecord &r) { r.totalBaseAmnt += 0.01; }},
        {"contributions", [](PayRecord &r) { r.outAmnt += 1; }},
        {"tax", [](PayRecord &r) { r.fmyAmnt += 10; }},
        {"tax or levy line", [](PayRecord &r) { r.payOuts.back().EmployeeAmnt += 5; }},
        {"net", [](PayRecord &r) { r.totalAmnt -= 10; }},
        {"payable", [](PayRecord &r) { r.finalAmnt += 1; }},
    };
    const SaveRequest computed = ComputedPay();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SaveRequest request = computed;
        c.tamper(request.record);
        EXPECT_THROW(paywindow::SaveTeachersPay(db(), request), paywindow::PayRefused);
        EXPECT_EQ(PayCount(), 0);
    }
    EXPECT_NO_THROW(paywindow::SaveTeachersPay(db(), computed));
    EXPECT_EQ(PayCount(), 1);
}

TEST_F(PayWriterRefusesTest, ASecondPayOfAColumn)
{
    SaveRequest request = ComputedPay();
    request.read = paywindow::SaveTeachersPay(db(), request).after;
    try {
        paywindow::SaveTeachersPay(db(), request);
        ADD_FAILURE() << "a second pay of the column stored";
    } catch (const paywindow::PaysChangedElsewhere &refused) {
        EXPECT_EQ(refused.change(), paywindow::ChangedElsewhere::AlreadyStored);
    }
    EXPECT_EQ(PayCount(), 1);
}

} // namespace

namespace {

using paywindow::frmTeachersPay;

// An input's value before an edit is what the pay holds for it when the edit's turn comes: a
// figure typed over a value that an earlier edit changed meanwhile is taken as typed, and an edit
// that is not taken puts the input back to what the pay holds.
struct BeforeCase {
    const char *name;
    const char *first;  // edited first, changing the second
    const char *typed;  // into the first
    const char *second; // then clicked into, the figure it showed before typed over it
    int questions;
};

void PrintTo(const BeforeCase &c, std::ostream *out)
{
    *out << c.name;
}

const BeforeCase kBefore[] = {
    {"DaysThenTax", "mhIKADays", "20", "mhFMYAmnt", 2},
    {"DaysThenLevy", "mhIKADays", "20", "mhEEAAmnt", 2},
    {"HoursThenTax", "mhWeeklyHours", "10", "mhFMYAmnt", 2},
    {"HoursThenLevy", "mhWeeklyHours", "10", "mhEEAAmnt", 2},
};

class PayBeforeTest : public PayWindowTest, public ::testing::WithParamInterface<BeforeCase> {
protected:
    // The first input changed, the second clicked into: its figure from before is returned, and
    // typed over what it shows now, left in it.
    double TypeTheFormerFigure(const BeforeCase &c)
    {
        OpenUnlockedCard();
        answers.Clear();
        auto *first = Find<shell::NumberInput>(QLatin1String(c.first));
        auto *second = Find<shell::NumberInput>(QLatin1String(c.second));
        const double figure = second->Value().value_or(0);
        for (int question = 0; question < c.questions; ++question)
            answers.Answer(shell::Answer::Yes);
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(first, QLatin1String(c.typed));
        QTest::mouseClick(second, Qt::LeftButton);
        RunPosted();
        EXPECT_NE(second->Value().value_or(0), figure) << "the first edit leaves it as it was";
        QTest::keyClick(second, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(second, regional::FormatNumber(figure, QStringLiteral("0.00")));
        return figure;
    }
    double StoredLine(const char *input)
    {
        return db()
            .Scalar(QStringLiteral("SELECT ClientPayOutAmnt FROM TeachersPayOut WHERE "
                                   "RelationsPayOut_ID = ?"),
                    {static_cast<long long>(
                        QLatin1String(input) == QLatin1String("mhFMYAmnt") ? taxRule : levyRule)})
            .toDouble();
    }
    void ClickSave()
    {
        QTest::mouseClick(Find<QPushButton>(QStringLiteral("cmdCompute")), Qt::LeftButton);
        RunPosted();
    }
};

TEST_P(PayBeforeTest, AFigureTypedOverAValueAnEarlierEditChangedIsTaken)
{
    const BeforeCase &c = GetParam();
    const double figure = TypeTheFormerFigure(c);
    ClickSave();
    ASSERT_EQ(PayCount(), 1) << answers.Transcript().toStdString();
    EXPECT_EQ(StoredLine(c.second), figure);
    for (const shell::Message &message : answers.messages())
        EXPECT_EQ(message.icon, shell::MessageIcon::Question) << message.text.toStdString();
}

TEST_P(PayBeforeTest, UnderAHoldTheInputGoesBackToWhatThePayHolds)
{
    const BeforeCase &c = GetParam();
    TypeTheFormerFigure(c);
    frmTeachersPay &payWindow = *window;
    const double held = c.second == std::string("mhFMYAmnt") ? payWindow.State().PayFMYAmnt
                                                             : payWindow.State().PayEEAAmnt;
    db().SetBusyTimeout(50);
    {
        const fixtures::HeldElsewhere hold(fixture.folder.databasePath(),
                                           fixtures::ExclusiveHold());
        ClickSave();
    }
    db().SetBusyTimeout(5000);
    EXPECT_EQ(PayCount(), 0);
    EXPECT_EQ(Find<shell::NumberInput>(QLatin1String(c.second))->Value(), held);
    ClickSave();
    ASSERT_EQ(PayCount(), 1) << answers.Transcript().toStdString();
    EXPECT_EQ(StoredLine(c.second), held);
}

INSTANTIATE_TEST_SUITE_P(Edits, PayBeforeTest, ::testing::ValuesIn(kBefore),
                         [](const auto &info) { return std::string(info.param.name); });

// One input edited twice while both edits wait, the first stopped by another workstation's hold:
// the input ends at what the pay holds, and the box names the stopped edit's own value.
TEST_F(PayWindowTest, AnInputEditedTwiceEndsAtWhatThePayHoldsWhenTheFirstIsNotTaken)
{
    frmTeachersPay &payWindow = OpenUnlockedCard();
    auto *days = Find<shell::NumberInput>(QStringLiteral("mhIKADays"));
    auto *away = Find<QWidget>(QStringLiteral("tdbgPayAnalyze"));
    ASSERT_EQ(days->Value(), 25);
    // Both left before either is handled.
    for (const char *typed : {"20", "22"}) {
        days->setFocus(Qt::TabFocusReason);
        days->selectAll();
        days->insert(QLatin1String(typed));
        away->setFocus(Qt::TabFocusReason);
    }
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    db().SetBusyTimeout(50);
    {
        const fixtures::HeldElsewhere hold(fixture.folder.databasePath(),
                                           fixtures::ExclusiveHold());
        RunPosted();
    }
    db().SetBusyTimeout(5000);
    std::vector<QString> warnings;
    for (const shell::Message &message : answers.messages())
        if (message.icon != shell::MessageIcon::Question)
            warnings.push_back(message.text);
    ASSERT_EQ(warnings.size(), 1u) << answers.Transcript().toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("η τιμή 20,00 στο πεδίο «Ασφ. Ημερομίσθια» "
                                                    "δεν καταχωρήθηκε, ούτε όσα αλλάξατε")))
        << warnings[0].toStdString();
    EXPECT_EQ(days->Value(), 25);
    EXPECT_EQ(payWindow.State().PayIkaDays, 25);
    answers.Clear();
    QTest::mouseClick(Find<QPushButton>(QStringLiteral("cmdCompute")), Qt::LeftButton);
    RunPosted();
    ASSERT_EQ(PayCount(QStringLiteral("PayIkaDays = 25")), 1) << answers.Transcript().toStdString();
}

} // namespace

namespace {

// The clerk goes to another program in the middle of typing the days and comes back: the typing
// goes on where it was, and the days are handled once they are left, not while the clerk is away.
TEST_F(PayWindowTest, DaysLeftForAnotherProgramAreTheSameEditGoingOn)
{
    paywindow::frmTeachersPay &payWindow = OpenUnlockedCard();
    auto *days = Find<shell::NumberInput>(QStringLiteral("mhIKADays"));
    days->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(days, QStringLiteral("1"));
    answers.Clear();
    QApplication::setActiveWindow(nullptr);
    RunPosted();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    QApplication::setActiveWindow(&payWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&payWindow));
    ASSERT_TRUE(days->hasFocus());
    QTest::keyClicks(days, QStringLiteral("5"));
    EXPECT_EQ(days->text(), QStringLiteral("15"));
    answers.Answer(shell::Answer::Yes);
    answers.Answer(shell::Answer::Yes);
    QTest::keyClick(days, Qt::Key_Tab);
    RunPosted();
    EXPECT_EQ(payWindow.State().PayIkaDays, 15) << answers.Transcript().toStdString();
}

} // namespace
