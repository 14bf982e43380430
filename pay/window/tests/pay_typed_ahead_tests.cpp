// Keys and clicks that come faster than the pay window handles them, as they do whenever another
// workstation holds the file: every input left is handled, in the order the clerk left them,
// before the command that stores the pay, and the pay stored is the pay of the same inputs handled
// one at a time.
#include "pay_window_fixture.h"

#include "people/teacher_store.h"
#include "shell/controls/locale_inputs.h"
#include "testing/data_folder_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <vector>

namespace {

using paywindow::frmTeachersPay;

// One gesture of the clerk's on the pay card.
struct Gesture {
    enum Kind { Type, Paste, Tab, Click, Wait } kind;
    const char *widget = nullptr; // typed into (its text replaced) or clicked
    const char *text = nullptr;
};

Gesture TypeInto(const char *input, const char *text)
{
    return {Gesture::Type, input, text};
}
// Put in with the mouse (a middle click), no key to run what is queued before it.
Gesture PasteInto(const char *input, const char *text)
{
    return {Gesture::Paste, input, text};
}
Gesture TabKey()
{
    return {Gesture::Tab};
}
Gesture ClickOn(const char *widget)
{
    return {Gesture::Click, widget};
}
// The program catches up: the event loop runs what the gestures before left queued.
Gesture Wait()
{
    return {Gesture::Wait};
}

struct TypedAheadCase {
    const char *name;
    std::vector<Gesture> gestures; // the last one clicks the command that stores the pay
    int questions;                 // the recompute questions the inputs ask, answered "Ναι"
    double tax = -1;               // the tax line stored, when typed
    double days = -1;              // the insured days stored, when typed
    int payWay = 0;                // the contract's: salaried, hourly or daily
};

void PrintTo(const TypedAheadCase &c, std::ostream *out)
{
    *out << c.name;
}

const TypedAheadCase kTypedAhead[] = {
    // The tax typed, then two Tabs: the second leaves the levy before the tax's turn came.
    {"TaxTabTab", {TypeInto("mhFMYAmnt", "10"), TabKey(), TabKey(), ClickOn("cmdCompute")}, 0, 10},
    // The tax typed, one Tab, and the save clicked at once: the levy is left by the click.
    {"TaxTabClick", {TypeInto("mhFMYAmnt", "10"), TabKey(), ClickOn("cmdCompute")}, 0, 10},
    // Inputs left by clicks alone, one after another, before any of them was handled.
    {"LevyThenTaxByClicks",
     {TypeInto("mhEEAAmnt", "5"), ClickOn("mhFMYAmnt"), ClickOn("mhLoanAmnt"),
      ClickOn("cmdCompute")},
     0},
    // The days, then the hours, each asking whether to recompute the base salary.
    {"DaysThenHours",
     {TypeInto("mhIKADays", "20"), TabKey(), TypeInto("mhWeeklyHours", "18"), TabKey(),
      ClickOn("cmdCompute")},
     3,
     -1,
     20},
    // The days and the hours, each twice, by the mouse alone: every step waits for the save's
    // click, and none computes with the typing of another that is not yet taken.
    {"DaysHoursTwiceByTheMouse",
     {PasteInto("mhIKADays", "20"), ClickOn("mhWeeklyHours"), PasteInto("mhWeeklyHours", "18"),
      ClickOn("mhIKADays"), PasteInto("mhIKADays", "22"), ClickOn("mhWeeklyHours"),
      PasteInto("mhWeeklyHours", "19"), ClickOn("cmdCompute")},
     12,
     -1,
     22},
    {"DaysTaxClick",
     {TypeInto("mhIKADays", "20"), ClickOn("mhFMYAmnt"), TypeInto("mhFMYAmnt", "10"),
      ClickOn("cmdCompute")},
     2,
     10,
     20},
    // The hours pasted while the days' step waits; the program catches up before the save: the
    // days' redraw leaves the hours typed on show for their own step.
    {"DaysThenHoursPastedWhileBusy",
     {PasteInto("mhIKADays", "20"), ClickOn("mhWeeklyHours"), PasteInto("mhWeeklyHours", "18"),
      Wait(), ClickOn("cmdCompute")},
     3,
     -1,
     20},
    // An hourly contract's hours, then its hourly wage pasted before the hours' turn came: the
    // hours' step computes with the wage the pay holds, the wage's own step comes after it.
    {"HoursThenHourlyWageByTheMouse",
     {PasteInto("mhWeeklyHours", "40"), ClickOn("mhBaseAmnt0"), PasteInto("mhBaseAmnt0", "15"),
      ClickOn("cmdCompute")},
     1,
     -1,
     -1,
     1},
};

class PayTypedAheadTest : public PayWindowTest,
                          public ::testing::WithParamInterface<TypedAheadCase> {
protected:
    // The gestures made: one at a time, what each leaves queued run before the next, or as fast
    // as keys pile up, nothing run between them.
    void Make(const std::vector<Gesture> &gestures, bool oneAtATime)
    {
        for (const Gesture &gesture : gestures) {
            QWidget *widget =
                gesture.widget ? Find<QWidget>(QLatin1String(gesture.widget)) : nullptr;
            switch (gesture.kind) {
            case Gesture::Type:
                // Its whole text selected and typed over.
                widget->setFocus(Qt::TabFocusReason);
                QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(widget, QLatin1String(gesture.text));
                break;
            case Gesture::Paste:
                QTest::mouseClick(widget, Qt::LeftButton);
                static_cast<QLineEdit *>(widget)->selectAll();
                static_cast<QLineEdit *>(widget)->insert(QLatin1String(gesture.text));
                break;
            case Gesture::Tab:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                break;
            case Gesture::Click:
                QTest::mouseClick(widget, Qt::LeftButton);
                break;
            case Gesture::Wait:
                RunPosted();
                break;
            }
            if (oneAtATime)
                RunPosted();
        }
        RunPosted();
    }

    // The pay stored by the gestures, made as `oneAtATime` says; the stored rows are removed.
    QString PayStoredBy(const TypedAheadCase &c, bool oneAtATime)
    {
        fixture.SetContract(QStringLiteral("PayWay"), c.payWay);
        OpenUnlockedCard();
        answers.Clear();
        for (int question = 0; question < c.questions; ++question)
            answers.Answer(shell::Answer::Yes);
        Make(c.gestures, oneAtATime);
        const QString stored = StoredPays();
        EXPECT_EQ(PayCount(), 1) << answers.Transcript().toStdString();
        if (c.tax >= 0) {
            EXPECT_EQ(db().Scalar(QStringLiteral("SELECT ClientPayOutAmnt FROM TeachersPayOut "
                                                 "WHERE RelationsPayOut_ID = ?"),
                                  {static_cast<long long>(taxRule)})
                          .toDouble(),
                      c.tax)
                << answers.Transcript().toStdString();
        }
        if (c.days >= 0) {
            EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PayIkaDays FROM TeachersPay")).toDouble(),
                      c.days);
        }
        for (const shell::Message &message : answers.messages())
            EXPECT_EQ(message.icon, shell::MessageIcon::Question) << message.text.toStdString();
        db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        window.reset();
        return stored;
    }
};

TEST_P(PayTypedAheadTest, ThePayStoredIsThePayOfTheInputsHandledOneAtATime)
{
    const TypedAheadCase &c = GetParam();
    const QString handledOneByOne = PayStoredBy(c, true);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(PayStoredBy(c, false).toStdString(), handledOneByOne.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Gestures, PayTypedAheadTest, ::testing::ValuesIn(kTypedAhead),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

using paywindow::frmTeachersPay;

class PayCardTest : public PayWindowTest {
protected:
    frmTeachersPay &Shown() { return OpenShownWindow(); }

    // The fixture's pay stored, then opened again as a stored pay.
    frmTeachersPay &StoredPayShown()
    {
        frmTeachersPay &first = Shown();
        ShowPay(first);
        first.cmdCompute_Click();
        EXPECT_EQ(PayCount(), 1) << answers.Transcript().toStdString();
        frmTeachersPay &payWindow = Shown();
        ShowPay(payWindow);
        return payWindow;
    }

    // The surnames the employee list shows.
    QStringList Listed()
    {
        QStringList names;
        const QAbstractItemModel *model = Find<QTableView>(QStringLiteral("tdbg"))->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                names << model->index(row, column).data().toString();
        return names;
    }

    // Another workstation's statement on the file.
    void Elsewhere(const QString &sql, const db::Params &params = {})
    {
        db::Database other = db::Database::Open(fixture.folder.databasePath());
        other.Execute(sql, params);
    }

    // A second contract of the fixture's employee, like the first.
    void AddSecondContract()
    {
        db().Execute(
            QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                           "RelationType, PayWay, StartDate, EnabledRelation, BasicRelation, "
                           "HaveFMY, AverageAmnt) SELECT MasterId, CompanyId, RelationId, "
                           "RelationType, PayWay, StartDate, EnabledRelation, 0, HaveFMY, "
                           "AverageAmnt FROM TeachersRelations WHERE Id = ?"),
            {static_cast<long long>(fixture.contract)});
        const long long contract = db().LastInsertId();
        db().Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                    "RelationsPayIn_ID, Inactive, NewAmnt, isWholeAmnt) SELECT ?, "
                                    "RelationsPayIn_ID, Inactive, NewAmnt, isWholeAmnt FROM "
                                    "TeachersRelationsPayIn WHERE TeachersRelations_ID = ?"),
                     {contract, static_cast<long long>(fixture.contract)});
    }
};

// "Αποθήκευση" clicked right after an earnings line with lines below it was corrected, quickly or
// at a clerk's pace (the event loop running while the button is held): the question whether to
// recompute them waits for the click, and the correction is stored after "Ναι", with the lines
// below recomputed.
TEST_F(PayCardTest, ASaveClickedRightAfterALineEditStoresAfterTheAnswer)
{
    const struct {
        const char *name;
        bool loopWhileHeld;
    } clicks[] = {{"released at once", false}, {"held while the event loop runs", true}};
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.name);
        db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        frmTeachersPay &payWindow = StoredPayShown();
        payWindow.cmdEdit_Click();
        ASSERT_EQ(payWindow.State().PayInLastRow, 1);
        auto *earnings = Find<QTableView>(QStringLiteral("tdbgPayAnalyze"));
        earnings->setFocus();
        earnings->edit(earnings->model()->index(0, 2));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("2000"));
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        // A box that came between the press and the release would take the release.
        auto *save = Find<QPushButton>(QStringLiteral("cmdSave"));
        QTest::mousePress(save, Qt::LeftButton);
        if (click.loopWhileHeld) {
            RunPosted();
            RunPosted();
        }
        QTest::mouseRelease(save, Qt::LeftButton);
        RunPosted();
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Question);
        const auto stored = [this](std::int64_t rule) {
            return db()
                .Scalar(QStringLiteral("SELECT PayInAmnt FROM TeachersPayIn WHERE "
                                       "RelationsPayIn_ID = ?"),
                        {static_cast<long long>(rule)})
                .toDouble();
        };
        EXPECT_EQ(stored(s01), 2000);
        EXPECT_EQ(
            db().Scalar(QStringLiteral("SELECT PayTotalBaseAmnt FROM TeachersPay")).toDouble(),
            2200);
    }
}

// Under another workstation's hold past the busy wait, a press that reads is told once and the
// window stays: on the list, or on the pay it showed; once the hold is gone the press works.
class PayHeldPressTest;

struct HeldPressCase {
    const char *name;
    // The window as the clerk has it before the press.
    std::function<frmTeachersPay &(PayHeldPressTest &)> open;
    std::function<void(frmTeachersPay &)> press;
    QString told;
    std::size_t boxes;  // the question the press asks first, and the hold's
    bool payShownAfter; // else the list
};

void PrintTo(const HeldPressCase &c, std::ostream *out)
{
    *out << c.name;
}

class PayHeldPressTest : public PayCardTest, public ::testing::WithParamInterface<HeldPressCase> {
public:
    frmTeachersPay &ListShown()
    {
        frmTeachersPay &payWindow = Shown();
        EXPECT_TRUE(payWindow.Panel().ContinueSelect());
        return payWindow;
    }
    frmTeachersPay &FirstOfTwoContractsShown()
    {
        AddSecondContract();
        frmTeachersPay &payWindow = ListShown();
        payWindow.cmdContinue_Click();
        return payWindow;
    }
    frmTeachersPay &StoredShown() { return StoredPayShown(); }
};

const QString kPayNotShown = QStringLiteral(
    "Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο σταθμό εργασίας και η "
    "μισθοδοσία του Εργαζομένου δεν εμφανίστηκε. Δοκιμάστε ξανά σε λίγο.");

const HeldPressCase kHeldPresses[] = {
    {"Continue", &PayHeldPressTest::ListShown,
     [](frmTeachersPay &w) { w.findChild<QPushButton *>("cmdContinue")->click(); }, kPayNotShown, 1,
     false},
    {"ContractChosen", &PayHeldPressTest::FirstOfTwoContractsShown,
     [](frmTeachersPay &w) {
         auto *contracts = w.findChild<QComboBox *>("cmbTeachersRelations");
         contracts->setCurrentIndex(1);
         emit contracts->activated(1);
     },
     kPayNotShown, 1, false},
    {"Delete", &PayHeldPressTest::StoredShown,
     [](frmTeachersPay &w) { w.findChild<QPushButton *>("cmdDelete")->click(); },
     fixtures::BusyDeleteText(), 2, true},
};

TEST_P(PayHeldPressTest, APressUnderAHoldIsToldOnceAndTheWindowStays)
{
    const HeldPressCase &c = GetParam();
    frmTeachersPay &payWindow = c.open(*this);
    const int pays = PayCount();
    {
        const HeldElsewhere other(fixture.folder.databasePath(), fixtures::ExclusiveHold());
        db().SetBusyTimeout(50);
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        c.press(payWindow);
        RunPosted();
        ASSERT_EQ(answers.messages().size(), c.boxes) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().back().text, c.told);
        EXPECT_TRUE(payWindow.isVisible()) << "the window stays open";
        EXPECT_EQ(Find<QWidget>(QStringLiteral("ssNewEdit"))->isVisible(), c.payShownAfter);
    }
    EXPECT_EQ(PayCount(), pays);
    db().SetBusyTimeout(5000);
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    c.press(payWindow);
    RunPosted();
    for (const shell::Message &message : answers.messages())
        EXPECT_NE(message.icon, shell::MessageIcon::Warning) << message.text.toStdString();
    EXPECT_TRUE(payWindow.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Presses, PayHeldPressTest, ::testing::ValuesIn(kHeldPresses),
                         [](const auto &info) { return std::string(info.param.name); });

// What another workstation changed while the card was up shows on the list the card goes back
// to: a rename, and the employee it deleted under the clerk's save.
TEST_F(PayCardTest, TheListBackFromTheCardShowsWhatChangedElsewhere)
{
    frmTeachersPay &payWindow = Shown();
    AddEmployeeLikeTheFirst(2);
    ShowPay(payWindow);
    const QString renamed = QStringLiteral("Μετονομασμένος");
    Elsewhere(QStringLiteral("UPDATE TeachersMaster SET SurName = ? WHERE ID = ?"),
              {renamed, static_cast<long long>(fixture.master)});
    Find<QPushButton>(QStringLiteral("cmdReturn"))->click();
    RunPosted();
    EXPECT_TRUE(Listed().contains(renamed)) << Listed().join(QLatin1Char(' ')).toStdString();

    // Deleted elsewhere while his pay is on the card: told at the save, gone from the list after.
    Find<QPushButton>(QStringLiteral("cmdContinue"))->click();
    ASSERT_TRUE(Find<QWidget>(QStringLiteral("ssNewEdit"))->isVisible())
        << answers.Transcript().toStdString();
    ASSERT_EQ(payWindow.Panel().MasterId(), fixture.master);
    {
        db::Database other = db::Database::Open(fixture.folder.databasePath());
        const db::Value link =
            other.Scalar(QStringLiteral("SELECT TeachersCompaniesId FROM TeachersCompanies WHERE "
                                        "TeachersCompaniesMasterId = ?"),
                         {static_cast<long long>(fixture.master)});
        ASSERT_EQ(
            people::DeleteEmployee(other, context.CurrentCompanyId, fixture.master, link.toInt()),
            people::EmployeeDeletion::Deleted);
    }
    answers.Clear();
    Find<QPushButton>(QStringLiteral("cmdCompute"))->click();
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    Find<QPushButton>(QStringLiteral("cmdReturn"))->click();
    RunPosted();
    EXPECT_FALSE(Listed().contains(renamed)) << Listed().join(QLatin1Char(' ')).toStdString();
}

// The list read again without the employee the heading named, deleted elsewhere, and the read of
// the employee it stands on stopped by a hold: "Συνέχεια" waits and shows nobody's pay; once that
// employee is read (a step of the navigator onto him) it shows his.
TEST_F(PayCardTest, ContinueWaitsForTheEmployeeOnTheListToBeRead)
{
    AddEmployeeLikeTheFirst(2);
    frmTeachersPay &payWindow = Shown();
    ASSERT_TRUE(payWindow.Panel().ContinueSelect());
    const std::int64_t named = payWindow.Panel().MasterId();
    ASSERT_NE(named, 0);
    Elsewhere(QStringLiteral("DELETE FROM TeachersMaster WHERE Id = ?"),
              {static_cast<long long>(named)});
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const fixtures::HeldAtStatement hold(db(), QStringLiteral("WHERE TeachersMaster.ID = ?"));
        payWindow.Panel().ReadListAgain();
        EXPECT_TRUE(hold.taken());
    }
    db().SetBusyTimeout(5000);
    EXPECT_EQ(payWindow.Panel().MasterId(), 0);
    auto *next = Find<QPushButton>(QStringLiteral("cmdContinue"));
    EXPECT_FALSE(next->isEnabled());
    answers.Clear();
    payWindow.cmdContinue_Click();
    EXPECT_FALSE(Find<QWidget>(QStringLiteral("ssNewEdit"))->isVisible());
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();

    payWindow.Panel().Navigator()->findChild<QToolButton *>(QStringLiteral("cmdFirst"))->click();
    ASSERT_NE(payWindow.Panel().MasterId(), 0);
    EXPECT_TRUE(next->isEnabled());
    next->click();
    RunPosted();
    EXPECT_TRUE(Find<QWidget>(QStringLiteral("ssNewEdit"))->isVisible())
        << answers.Transcript().toStdString();
}

// A tax typed where the contract type has no tax deduction has no line to be stored in: refused
// when it is left, with the reason, and never counted in the payable alone.
TEST_F(PayCardTest, ATaxWithNoLineToHoldItIsRefusedWhenLeft)
{
    db().Execute(QStringLiteral("DELETE FROM RelationsPayOut WHERE ID = ?"),
                 {static_cast<long long>(taxRule)});
    frmTeachersPay &payWindow = Shown();
    ShowPay(payWindow);
    ASSERT_TRUE(payWindow.PayIsLive()) << answers.Transcript().toStdString();
    auto *tax = Find<shell::NumberInput>(QStringLiteral("mhFMYAmnt"));
    const double payable = payWindow.State().PayFinalAmnt;
    answers.Drive(TypeCode(fixtures::kSupervisorCode));
    QTest::keyClick(tax, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_FALSE(tax->isReadOnly());
    tax->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(tax, QStringLiteral("10"));
    answers.Clear();
    QTest::keyClick(tax, Qt::Key_Tab);
    RunPosted();
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].text,
              paywindow::NoTypedRowText(paywindow::TypedDeduction::Tax));
    EXPECT_EQ(tax->Value().value_or(-1), 0);
    Find<QPushButton>(QStringLiteral("cmdCompute"))->click();
    RunPosted();
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PayFinalAmnt FROM TeachersPay")).toDouble(),
              payable);
}

// A step's box takes the focus from the input the clerk went to, as a real box does, and that
// input is left without typing: its step reads it when its turn comes. After the boxes every
// input of the card shows what the pay holds for it, and each question is asked once.
TEST_F(PayCardTest, AfterABoxEveryInputShowsWhatThePayHolds)
{
    const struct {
        const char *name;
        int term;
        const char *to; // where the clerk goes from the days: an input clicked, or Tab
        std::size_t questions;
    } cases[] = {{"days, a click into the levy", 5, "mhEEAAmnt", 2},
                 {"days, Tab", 5, nullptr, 2},
                 {"sick pay: days, Tab", 22, nullptr, 2},
                 {"sick pay: days, a click into the removed days", 22, "mhRemovedIkaDays", 2}};
    // A line the days leave as it is, so that the daily wage changes with them.
    fixture.AddRuleWithItem(paytest::RuleFor("S05", 3), {100, false, true});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetPeriod(c.term, QDate(2024, 5, 31), QStringLiteral("Μήνας"));
        OpenUnlockedCard();
        BoxesTakeTheFocus();
        answers.Clear();
        for (std::size_t question = 0; question < c.questions; ++question)
            answers.Answer(shell::Answer::Yes);
        auto *days = Find<shell::NumberInput>(QStringLiteral("mhIKADays"));
        days->setFocus(Qt::TabFocusReason);
        QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(days, QStringLiteral("22"));
        if (c.to)
            QTest::mouseClick(Find<QWidget>(QLatin1String(c.to)), Qt::LeftButton);
        else
            QTest::keyClick(days, Qt::Key_Tab);
        RunPosted();
        EXPECT_EQ(answers.messages().size(), c.questions) << answers.Transcript().toStdString();
        EXPECT_EQ(window->State().PayIkaDays, 22);
        for (const shell::NumberInput *input : window->findChildren<shell::NumberInput *>())
            EXPECT_EQ(input->Value(), input->Kept()) << input->objectName().toStdString();
        EXPECT_EQ(paywindow::PayHolds(Find<shell::NumberInput>(QStringLiteral("mhEEAAmnt"))),
                  window->State().PayEEAAmnt);
        EXPECT_EQ(paywindow::PayHolds(Find<shell::NumberInput>(QStringLiteral("mhDailyAmnt"))),
                  window->State().PayDayAmnt);
        answers.WhileShown({});
        window.reset();
    }
}

// A figure typed, then the menu bar entered (Alt): the typing is left aside, nothing handles it
// meanwhile. A click on the save that moves no focus takes it before the save acts, and so does
// a click into another input first, after which the figure shows as the input shows what it
// holds: the tax, whose step draws the card again, and the daily wage, whose step draws nothing.
TEST_F(PayCardTest, TypingLeftForTheMenuBarIsTakenBeforeTheSave)
{
    const struct {
        const char *input;
        double typed;
        const char *stored;
    } figures[] = {{"mhFMYAmnt", 40,
                    "SELECT ClientPayOutAmnt FROM TeachersPayOut o JOIN RelationsPayOut r ON r.ID "
                    "= o.RelationsPayOut_ID JOIN SystemPayOut s ON s.ID = r.SystemPayOut_Id "
                    "WHERE s.Code = 'F06'"},
                   {"mhDailyAmnt", 20, "SELECT PayDayAmnt FROM TeachersPay"}};
    for (const auto &figure : figures) {
        for (const bool intoTheLevyFirst : {false, true}) {
            SCOPED_TRACE(
                testing::Message()
                << figure.input << ", "
                << (intoTheLevyFirst ? "a click into the levy, then the save" : "the save"));
            db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
            db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
            OpenUnlockedCard();
            auto *bar = new QMenuBar(window.get());
            bar->addMenu(QStringLiteral("Αρχεία"));
            bar->show();
            auto *input = Find<shell::NumberInput>(QLatin1String(figure.input));
            const std::optional<double> held = input->Kept();
            input->setFocus(Qt::TabFocusReason);
            QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(input, QString::number(figure.typed));
            bar->setFocus(Qt::MenuBarFocusReason);
            RunPosted();
            ASSERT_TRUE(bar->hasFocus());
            EXPECT_EQ(input->Kept(), held) << "aside, nothing handled";
            EXPECT_EQ(input->text(), QString::number(figure.typed));
            if (intoTheLevyFirst) {
                QTest::mouseClick(Find<QWidget>(QStringLiteral("mhEEAAmnt")), Qt::LeftButton);
                RunPosted();
                EXPECT_EQ(input->Kept(), figure.typed);
                EXPECT_EQ(input->text(), QString::number(figure.typed) + QStringLiteral(",00"));
            }
            answers.Clear();
            Find<QPushButton>(QStringLiteral("cmdCompute"))->click();
            RunPosted();
            ASSERT_EQ(PayCount(), 1) << answers.Transcript().toStdString();
            EXPECT_EQ(db().Scalar(QString::fromUtf8(figure.stored)).toDouble(), figure.typed);
            window.reset();
        }
    }
}

} // namespace
