// The clerk's keys and clicks as the X server hands them over when they come faster than the pay
// window handles them (the program busy meanwhile, as while another workstation holds the file):
// every input left is handled, in order, before the command that stores the pay; a question an
// edit asks comes after the click of the command, which goes on after the answer. On a desktop of
// its own only: offscreen the same gestures are played in the pay window's own tests.
#include "app/program_windows.h"
#include "app/tests/november_school.h"
#include "pay/window/frm_teachers_pay.h"
#include "shell/controls/locale_inputs.h"
#include "testing/desktop/real_input.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/stored_pay_sums.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

using shelltest::Find;

// A school of two salaried employees in November 2024, the pay window open on the first one's
// new pay, its tax input unlocked as the supervisor's code unlocks it.
class TypedAheadTest : public shelltest::MdiTest {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        if (!fixtures::OnRealDesktop())
            GTEST_SKIP() << "keys piled up in the X server need a desktop";
        WorkInNovember(db(), context);
        OpenShown(app::AllProgramWindows());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mdi.get()));
        mdi->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
        // The boxes are real, each with its own event loop, answered by real clicks; one that
        // nothing answers fails the test instead of waiting for ever.
        messages.SetAnswerer({});
        QObject::connect(&unanswered, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box != lastBox) {
                lastBox = box;
                return;
            }
            ADD_FAILURE() << "a box nothing answered: " << box->text().toStdString();
            box->done(QMessageBox::Yes);
        });
        unanswered.start(5000);
        mdi->MenuEntry(QStringLiteral("mnuPay_2"))->trigger();
        QApplication::processEvents();
        pay = mdi->ChildWindow(QStringLiteral("frmTeachersPay"));
        ASSERT_NE(pay, nullptr);
        ASSERT_TRUE(input.Click(Find<QWidget>(pay, QStringLiteral("cmdContinueSelect"))));
        ASSERT_NO_FATAL_FAILURE(Continue());
        tax = Find<shell::NumberInput>(pay, QStringLiteral("mhFMYAmnt"));
        ASSERT_TRUE(tax->isVisible());
        tax->setReadOnly(false);
    }

    void TearDown() override
    {
        // A card a failed step left open asks before it closes: no box is left waiting.
        messages.SetAnswerer([](const shell::Message &) { return shell::Answer::Yes; });
        if (mdi)
            mdi->CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // "Συνέχεια" on the list: the employee's pay, once the note that the synthetic employees have
    // no cover package code is closed.
    void Continue()
    {
        input.AnswerNextBox(QStringLiteral("OK"));
        ASSERT_TRUE(input.Click(Find<QWidget>(pay, QStringLiteral("cmdContinue"))));
        ASSERT_TRUE(Settled());
    }

    // What the gestures left to run, run: no box up, and what the event loop runs then done.
    bool Settled()
    {
        const bool settled =
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 12000);
        for (int turn = 0; turn < 10; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        return settled;
    }

    // xdotool's commands in one run, while the program handles nothing: the X server holds what
    // they send until the test gives the event loop back.
    static bool PiledUp(const QStringList &commands)
    {
        return QProcess::execute(QStringLiteral("xdotool"), commands) == 0;
    }

    // Keys among the piled-up commands, by xdotool's names ("ctrl+a", "1", "Tab").
    static QStringList Keys(const QStringList &keys)
    {
        return QStringList{QStringLiteral("key")} + keys;
    }

    // A click on `widget` among the piled-up commands.
    static QStringList ClickOn(const QWidget *widget)
    {
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                QStringLiteral("click"), QStringLiteral("1")};
    }

    double Stored(const QString &sql) { return db().Scalar(sql).toDouble(); }

    // The tax line of the stored pay, and every stored pay adding up to its lines.
    void ExpectStoredWithTax(double taxLine)
    {
        ASSERT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM TeachersPay")), 1);
        EXPECT_EQ(Stored(QStringLiteral(
                      "SELECT o.ClientPayOutAmnt FROM TeachersPayOut o JOIN RelationsPayOut r ON "
                      "r.ID = o.RelationsPayOut_ID JOIN SystemPayOut s ON s.ID = "
                      "r.SystemPayOut_Id WHERE s.Code = 'F06'")),
                  taxLine);
        const std::vector<QString> mismatches = StoredPayMismatches(db());
        EXPECT_TRUE(mismatches.empty()) << mismatches.front().toStdString();
    }

    QWidget *pay = nullptr;
    shell::NumberInput *tax = nullptr;
    fixtures::RealInput input;
    QTimer unanswered;
    QPointer<QMessageBox> lastBox;
};

TEST_F(TypedAheadTest, TaxTabTabThenSaveStoresThePayOfTheTaxTypedDesktop)
{
    ASSERT_TRUE(input.Click(tax));
    ASSERT_TRUE(PiledUp(Keys({QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("0"),
                              QStringLiteral("Tab"), QStringLiteral("Tab")})));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(input.Click(Find<QWidget>(pay, QStringLiteral("cmdCompute"))));
    ASSERT_TRUE(Settled());
    ExpectStoredWithTax(10);
}

TEST_F(TypedAheadTest, TaxTabAndAClickOnTheSaveStoreThePayOfTheTaxTypedDesktop)
{
    ASSERT_TRUE(input.Click(tax));
    ASSERT_TRUE(PiledUp(Keys({QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("0"),
                              QStringLiteral("Tab")}) +
                        ClickOn(Find<QWidget>(pay, QStringLiteral("cmdCompute")))));
    ASSERT_TRUE(Settled());
    ExpectStoredWithTax(10);
}

// The tax typed, Alt to the menu bar and a click elsewhere: the click takes the tax typed before
// anything acts on the pay, whether it falls on the save or into another input first.
class TaxAfterMenuBarTest : public TypedAheadTest,
                            public ::testing::WithParamInterface<std::vector<const char *>> {};

TEST_P(TaxAfterMenuBarTest, TheTaxTypedIsStoredDesktop)
{
    ASSERT_TRUE(input.Click(tax));
    ASSERT_TRUE(input.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(input.Key(QStringLiteral("4")));
    ASSERT_TRUE(input.Key(QStringLiteral("0")));
    ASSERT_TRUE(input.Key(QStringLiteral("alt")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return mdi->menuBar()->hasFocus(); }));
    EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_pay_tax_menu_bar")));
    for (const char *name : GetParam()) {
        QWidget *clicked = Find<QWidget>(pay, QLatin1String(name));
        ASSERT_TRUE(clicked->isVisible()) << name;
        ASSERT_TRUE(input.Click(clicked));
        ASSERT_TRUE(Settled());
        if (qobject_cast<shell::NumberInput *>(clicked)) {
            EXPECT_EQ(tax->text(), QStringLiteral("40,00")) << "taken, not drawn over";
            EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_pay_tax_taken")));
        }
    }
    ExpectStoredWithTax(40);
}

INSTANTIATE_TEST_SUITE_P(Clicks, TaxAfterMenuBarTest,
                         ::testing::Values(std::vector<const char *>{"cmdCompute"},
                                           std::vector<const char *>{"mhEEAAmnt", "cmdCompute"}),
                         [](const auto &info) {
                             return info.index == 0 ? "OnTheSave" : "IntoTheLevyThenTheSave";
                         });

// A click at the end of the days ("25,00") and the days typed: they replace what it showed.
TEST_F(TypedAheadTest, DaysClickedIntoTakeTheDaysTypedDesktop)
{
    auto *days = Find<shell::NumberInput>(pay, QStringLiteral("mhIKADays"));
    ASSERT_FALSE(days->isReadOnly());
    ASSERT_TRUE(input.Click(tax));
    ASSERT_TRUE(input.Click(days, QPoint(days->width() - 6, days->height() / 2)));
    EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_pay_days_clicked")));
    ASSERT_TRUE(input.Key(QStringLiteral("2")));
    ASSERT_TRUE(input.Key(QStringLiteral("2")));
    EXPECT_EQ(days->text(), QStringLiteral("22"));
    EXPECT_EQ(days->Value(), 22);
    EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_pay_days_typed")));
}

// The days half typed, another program's window in front, the program clicked back by its title
// and the days typed on: they go on from where they were, and nothing was handled meanwhile.
TEST_F(TypedAheadTest, DaysHalfTypedGoOnBackFromAnotherProgramDesktop)
{
    auto *days = Find<shell::NumberInput>(pay, QStringLiteral("mhIKADays"));
    ASSERT_TRUE(input.Click(days));
    ASSERT_TRUE(input.Key(QStringLiteral("1")));
    {
        fixtures::OtherProgram other;
        ASSERT_TRUE(other.Activate());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !mdi->isActiveWindow(); }));
        ASSERT_TRUE(input.ClickTitleBar(mdi.get())) << "the window manager framed it";
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
    }
    ASSERT_TRUE(QTest::qWaitFor([days] { return days->hasFocus(); }));
    ASSERT_TRUE(input.Key(QStringLiteral("5")));
    EXPECT_EQ(days->text(), QStringLiteral("15"));
    EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_pay_days_back")));
}

// The first earnings line of a stored pay corrected, then "Αποθήκευση" clicked at once: the
// question whether to recompute the lines below comes after the click, a real box with its own
// loop, and the correction is stored after "Ναι".
TEST_F(TypedAheadTest, ASaveClickedRightAfterALineEditStoresAfterTheAnswerDesktop)
{
    ASSERT_TRUE(input.Click(Find<QWidget>(pay, QStringLiteral("cmdCompute"))));
    ASSERT_TRUE(Settled());
    ASSERT_NO_FATAL_FAILURE(Continue());
    ASSERT_TRUE(input.Click(Find<QWidget>(pay, QStringLiteral("cmdEdit"))));
    ASSERT_TRUE(Settled());
    auto *earnings = Find<QTableView>(pay, QStringLiteral("tdbgPayAnalyze"));
    const QRect cell = earnings->visualRect(earnings->model()->index(0, 2));
    ASSERT_TRUE(input.DoubleClick(earnings->viewport(), cell.center()));
    ASSERT_TRUE(Settled());
    input.AnswerNextBox(QStringLiteral("Ναι"));
    ASSERT_TRUE(PiledUp(Keys({QStringLiteral("ctrl+a"), QStringLiteral("2"), QStringLiteral("0"),
                              QStringLiteral("0"), QStringLiteral("0")}) +
                        ClickOn(Find<QWidget>(pay, QStringLiteral("cmdSave")))));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Stored(QStringLiteral("SELECT PayInAmnt FROM TeachersPayIn ORDER BY ID LIMIT 1")),
              2000);
    EXPECT_EQ(Stored(QStringLiteral("SELECT PayTotalBaseAmnt FROM TeachersPay")), 2245);
    EXPECT_FALSE(Find<QWidget>(pay, QStringLiteral("ssNewEdit"))->isVisible())
        << "stored: the list back";
}

// The days typed, then a click into the levy: the days' questions are real boxes, which take
// the focus from the levy the clerk went to. Once they are answered, every input of the card
// shows what the pay holds for it.
TEST_F(TypedAheadTest, AfterTheDaysEveryInputShowsWhatThePayHoldsDesktop)
{
    auto *card = qobject_cast<paywindow::frmTeachersPay *>(pay);
    ASSERT_NE(card, nullptr);
    auto *days = Find<shell::NumberInput>(pay, QStringLiteral("mhIKADays"));
    auto *levy = Find<shell::NumberInput>(pay, QStringLiteral("mhEEAAmnt"));
    ASSERT_TRUE(levy->isVisible());
    ASSERT_TRUE(input.Click(days));
    ASSERT_TRUE(input.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(input.Key(QStringLiteral("2")));
    ASSERT_TRUE(input.Key(QStringLiteral("2")));
    input.AnswerBoxes(QStringLiteral("Ναι"), 2);
    ASSERT_TRUE(input.Click(levy));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(card->State().PayIkaDays, 22);
    for (const shell::NumberInput *shown : pay->findChildren<shell::NumberInput *>())
        EXPECT_EQ(shown->Value(), shown->Kept()) << shown->objectName().toStdString();
    EXPECT_EQ(levy->Kept(), card->State().PayEEAAmnt);
    EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_pay_after_the_days")));
}

} // namespace
