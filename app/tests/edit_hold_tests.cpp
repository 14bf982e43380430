// While a window edits, the working period, company, date, user and workstation stay as the edit
// found them: the change buttons, their key and the menus' entries do nothing and show nothing,
// whatever tool opens and closes meanwhile; everything comes back when the edit ends.
#include "app/program_windows.h"
#include "pay/engine/tests/synthetic_company.h"
#include "pay/inputs/employee_panel.h"
#include "pay/window/frm_teachers_pay.h"
#include "shell/controls/record_list.h"
#include "shell/window_coordination.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <tuple>

namespace {

using shelltest::Find;

const int kChangeButtons[] = {shell::kChangePayTermButton, shell::kChangeCompanyButton,
                              shell::kChangeDateButton, shell::kChangeUserButton,
                              shell::kChangeStationButton};
const char *const kChangeEntries[] = {"mnuPayTerms_2", "mnuCompanies_2", "mnuUsers_2",
                                      "mnuStations_2"};

enum class Tool { Calculator, Calendar };

// A tool opened during the edit and one way of closing it: "x" the close box of its frame,
// "Esc", or a button of its own. The calculator has no button that closes it, and Esc clears it.
struct Closing {
    const char *name;
    Tool tool;
    const char *by;
};

void PrintTo(const Closing &closing, std::ostream *out)
{
    *out << closing.name;
}

const Closing kClosings[] = {
    {"CalculatorBox", Tool::Calculator, "x"},
    {"CalendarBox", Tool::Calendar, "x"},
    {"CalendarEsc", Tool::Calendar, "Esc"},
    {"CalendarClosed", Tool::Calendar, "cmdExit"},
};

const char *const kEditors[] = {"frmTeachersPay", "frmTeachers", "frmTeachersRelations",
                                "frmRelations"};

void Click(QWidget *window, const char *name)
{
    Find<QAbstractButton>(window, QLatin1String(name))->click();
    QApplication::processEvents();
}

// A school of one salaried contract, its employee linked to the company, worked on in December
// 2024; another workstation and another user to change to. The main window over the program's
// windows, shown.
class EditHoldTest : public shelltest::MdiTest {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        const synthetic::SyntheticCompany school(db(), synthetic::Shape{.contracts = 1});
        school.LinkEmployees();
        db().Execute(QStringLiteral("INSERT INTO Stations (Code, Description) VALUES (2, 'Β')"));
        db().Execute(QStringLiteral("INSERT INTO Users (Code, Description) VALUES ('x', 'Β')"));
        master = school.contracts.front().master;
        context.CurrentCompanyId = std::int32_t(school.company);
        context.CurrentCompanyName =
            db().Scalar(QStringLiteral("SELECT Company FROM Companies WHERE Id = ?"),
                        {qlonglong(school.company)})
                .toString();
        context.CurrentPayTermId = 12;
        context.CurrentPayTermName = QStringLiteral("Δεκέμβριος");
        context.WorkDate = QDate(2024, 12, 31);
        OpenShown(app::AllProgramWindows());
    }

    void TearDown() override
    {
        if (mdi)
            mdi->CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Puts the window in edit as the clerk does: a new pay of December, a new employee card, the
    // employee's contract, a new contract type.
    QWidget *StartEdit(const QString &name)
    {
        if (name == QLatin1String("frmTeachersPay")) {
            auto *pay = qobject_cast<paywindow::frmTeachersPay *>(mdi->OpenWindow(name));
            Click(pay, "cmdContinueSelect");
            EXPECT_TRUE(pay->Panel().List().FindByKey(QStringLiteral("ID"), master));
            Click(pay, "cmdContinue");
            return pay;
        }
        if (name == QLatin1String("frmRelations")) {
            mdi->MenuEntry(QStringLiteral("mnuFile_7"))->trigger();
            QWidget *types = mdi->ChildWindow(name);
            Click(types, "cmdNew");
            return types;
        }
        mdi->MenuEntry(QStringLiteral("mnuTeachers_0"))->trigger();
        QWidget *teachers = mdi->ChildWindow(QStringLiteral("frmTeachers"));
        Find<QComboBox>(teachers, QStringLiteral("cmbPause"))->setCurrentIndex(2);
        Click(teachers, "cmdContinueSelect");
        if (name == QLatin1String("frmTeachers")) {
            Click(teachers, "cmdNew");
            return teachers;
        }
        mdi->MenuEntry(QStringLiteral("mnuTeachers_1"))->trigger();
        QWidget *contracts = mdi->ChildWindow(name);
        Click(contracts, "cmdEdit");
        return contracts;
    }

    // Leaves the edit without storing: "Κλείσιμο" of the pay, "Ακύρωση" elsewhere, a question
    // before it answered Yes.
    void EndEdit(QWidget *window)
    {
        answers.Answer(shell::Answer::Yes);
        Click(window,
              window->objectName() == QLatin1String("frmTeachersPay") ? "cmdReturn" : "cmdCancel");
    }

    // Opens the tool by its key, as a clerk in the editing window does, and closes it.
    void UseTool(QWidget *editor, const Closing &c)
    {
        const bool calculator = c.tool == Tool::Calculator;
        QTest::keyClick(editor, calculator ? Qt::Key_A : Qt::Key_H, Qt::AltModifier);
        QApplication::processEvents();
        QWidget *tool = mdi->ChildWindow(calculator ? QStringLiteral("frmCalculator")
                                                    : QStringLiteral("frmCalendar"));
        ASSERT_NE(tool, nullptr) << c.name;
        // The tool is gone once closed: its name is read before.
        const QString name = tool->objectName();
        const QString by = QString::fromLatin1(c.by);
        if (by == QLatin1String("x"))
            qobject_cast<QMdiSubWindow *>(tool->parentWidget())->close();
        else if (by == QLatin1String("Esc"))
            QTest::keyClick(tool, Qt::Key_Escape);
        else
            Click(tool, c.by);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(mdi->ChildWindow(name), nullptr) << c.name;
    }

    // Every way to a change: its button, its key, its menu entry and the main window's opener.
    void TryEveryChange(QWidget *editor)
    {
        for (const int button : kChangeButtons)
            mdi->Button(button)->trigger();
        QTest::keyClick(editor, Qt::Key_F9, Qt::ControlModifier);
        for (const char *entry : kChangeEntries)
            mdi->MenuEntry(QString::fromLatin1(entry))->trigger();
        mdi->ShowChangePayTerm();
        mdi->ShowChangeCompany();
        mdi->ShowChangeDate();
        mdi->ShowChangeUser();
        mdi->ShowChangeStation();
        QApplication::processEvents();
    }

    QStringList OpenChangeDialogs() const
    {
        QStringList open;
        for (QWidget *child : mdi->ChildWindows())
            if (shell::IsChangeDialog(child->objectName()))
                open << child->objectName();
        return open;
    }

    QStringList ShownChangeButtons() const
    {
        QStringList shown;
        for (const int button : kChangeButtons)
            if (mdi->ButtonShown(button) || mdi->Button(button)->isEnabled())
                shown << mdi->Button(button)->objectName();
        return shown;
    }

    std::int64_t master = 0;
};

class EditHoldsTheContext
    : public EditHoldTest,
      public ::testing::WithParamInterface<std::tuple<const char *, Closing>> {};

TEST_P(EditHoldsTheContext, NoChangeUntilTheEditEndsThenAllComeBack)
{
    const auto &[name, closing] = GetParam();
    QWidget *editor = StartEdit(QString::fromLatin1(name));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(shell::EditHolds(*mdi)) << answers.Transcript().toStdString();
    answers.Clear();

    UseTool(editor, closing);
    EXPECT_TRUE(shell::EditHolds(*mdi));
    EXPECT_EQ(ShownChangeButtons(), QStringList());
    TryEveryChange(editor);
    EXPECT_EQ(OpenChangeDialogs(), QStringList());
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_EQ(context.CurrentPayTermId, 12);
    EXPECT_EQ(context.WorkDate, QDate(2024, 12, 31));

    EndEdit(editor);
    ASSERT_FALSE(shell::EditHolds(*mdi)) << answers.Transcript().toStdString();
    const QStringList all = {QStringLiteral("ChangePayTerm"), QStringLiteral("ChangeCompany"),
                             QStringLiteral("ChangeDate"), QStringLiteral("ChangeUser"),
                             QStringLiteral("ChangeStation")};
    EXPECT_EQ(ShownChangeButtons(), all);
    for (const int button : {shell::kCalendarButton, shell::kCalcButton})
        EXPECT_TRUE(mdi->ButtonShown(button) && mdi->Button(button)->isEnabled()) << button;
    for (const char *entry : kChangeEntries)
        EXPECT_TRUE(mdi->MenuEntry(QString::fromLatin1(entry))->isEnabled()) << entry;

    // The key works again.
    QTest::keyClick(editor, Qt::Key_F9, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(OpenChangeDialogs(), QStringList{QStringLiteral("frmChangePayTerm")});
}

INSTANTIATE_TEST_SUITE_P(Cases, EditHoldsTheContext,
                         ::testing::Combine(::testing::ValuesIn(kEditors),
                                            ::testing::ValuesIn(kClosings)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param)) +
                                    std::get<1>(info.param).name;
                         });

// After the edit's window is closed by the close box rather than left, the calendar and the
// calculator come back with the change buttons.
TEST_F(EditHoldTest, AWindowClosedInEditGivesBackEveryButton)
{
    QWidget *card = StartEdit(QStringLiteral("frmTeachers"));
    ASSERT_TRUE(shell::EditHolds(*mdi));
    EXPECT_FALSE(mdi->ButtonShown(shell::kCalendarButton));
    qobject_cast<QMdiSubWindow *>(card->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(shell::EditHolds(*mdi));
    EXPECT_EQ(ShownChangeButtons().size(), 5);
    for (const int button : {shell::kCalendarButton, shell::kCalcButton})
        EXPECT_TRUE(mdi->ButtonShown(button) && mdi->Button(button)->isEnabled()) << button;
}

// The pay window made active again shows its own toolbar, not the one the window before it
// left: in its filters the change buttons and the calendar, during its pay's edit none of them.
TEST_F(EditHoldTest, ThePayWindowActiveShowsItsOwnToolbar)
{
    mdi->MenuEntry(QStringLiteral("mnuTeachers_0"))->trigger();
    QWidget *teachers = mdi->ChildWindow(QStringLiteral("frmTeachers"));
    Find<QComboBox>(teachers, QStringLiteral("cmbPause"))->setCurrentIndex(2);
    Click(teachers, "cmdContinueSelect");
    auto *pay = qobject_cast<paywindow::frmTeachersPay *>(
        mdi->OpenWindow(QStringLiteral("frmTeachersPay")));
    const auto activate = [this](QWidget *window) {
        mdi->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->parentWidget()));
        QApplication::processEvents();
    };

    activate(teachers);
    ASSERT_TRUE(mdi->ButtonShown(shell::kFindButton));
    activate(pay);
    EXPECT_FALSE(mdi->ButtonShown(shell::kFindButton)) << "the filters";
    EXPECT_TRUE(mdi->ButtonShown(shell::kChangePayTermButton));

    Click(pay, "cmdContinueSelect");
    ASSERT_TRUE(pay->Panel().List().FindByKey(QStringLiteral("ID"), master));
    Click(pay, "cmdContinue");
    ASSERT_TRUE(shell::EditHolds(*mdi));
    // The calculator opened, then the pay made active again with the calculator still open.
    mdi->Button(shell::kCalcButton)->trigger();
    QApplication::processEvents();
    ASSERT_NE(mdi->ChildWindow(QStringLiteral("frmCalculator")), nullptr);
    activate(pay);
    for (int button = shell::kFindButton; button <= shell::kCalendarButton; ++button)
        EXPECT_FALSE(mdi->ButtonShown(button)) << button;
    EXPECT_TRUE(mdi->ButtonShown(shell::kCalcButton));
}

// As a clerk sees it: a December pay in edit, the calculator used and closed; the month cannot
// be changed until the pay is saved or left.
TEST_F(EditHoldTest, ADecemberPayKeepsItsMonthThroughTheCalculatorDesktop)
{
    QWidget *pay = StartEdit(QStringLiteral("frmTeachersPay"));
    ASSERT_TRUE(shell::EditHolds(*mdi)) << answers.Transcript().toStdString();
    mdi->Button(shell::kCalcButton)->trigger();
    QApplication::processEvents();
    QWidget *calculator = mdi->ChildWindow(QStringLiteral("frmCalculator"));
    ASSERT_NE(calculator, nullptr);
    for (const char *key : {"Number_1", "Number_2", "Operator_0", "Number_3", "Operator_4"})
        Click(calculator, key);
    EXPECT_TRUE(
        fixtures::GrabScreenIfWanted(QStringLiteral("desktop_december_pay_calculator_open")));
    qobject_cast<QMdiSubWindow *>(calculator->parentWidget())->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(
        fixtures::GrabScreenIfWanted(QStringLiteral("desktop_december_pay_calculator_closed")));

    EXPECT_FALSE(mdi->ButtonShown(shell::kChangePayTermButton));
    mdi->Button(shell::kChangePayTermButton)->trigger();
    mdi->MenuEntry(QStringLiteral("mnuPayTerms_2"))->trigger();
    mdi->ShowChangePayTerm();
    QApplication::processEvents();
    EXPECT_EQ(OpenChangeDialogs(), QStringList());
    EXPECT_EQ(context.CurrentPayTermId, 12);

    EndEdit(pay);
    EXPECT_TRUE(mdi->ButtonShown(shell::kChangePayTermButton));
    EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_december_pay_left")));
}

} // namespace
