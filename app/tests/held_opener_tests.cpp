// The main window's ways in while another workstation holds the file: a menu entry, each change
// button, Ctrl+F9 and a window closed each tell the hold once, as busy, or do their work; none
// fails in silence, and every entry and button works once the hold is gone.
#include "organisation/organisation_windows.h"
#include "parameters/parameters_windows.h"
#include "shell/window_coordination.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/mdi_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <functional>
#include <tuple>

namespace {

using fixtures::Hold;

struct OpenerCase {
    const char *name;
    const char *window; // what the press opens, or closes
    // A menu entry whose window is opened first and closed by the press; none: the press opens.
    const char *closedEntry;
    std::function<void(shell::frmMdi &)> press;
};

void PrintTo(const OpenerCase &c, std::ostream *out)
{
    *out << c.name;
}

void Trigger(shell::frmMdi &mdi, const char *entry)
{
    mdi.MenuEntry(QString::fromLatin1(entry))->trigger();
}

void CloseWindow(shell::frmMdi &mdi, const char *window)
{
    qobject_cast<QMdiSubWindow *>(mdi.ChildWindow(QString::fromLatin1(window))->parentWidget())
        ->close();
}

const OpenerCase kOpeners[] = {
    {"MenuEntry", "frmTypes", nullptr, [](shell::frmMdi &mdi) { Trigger(mdi, "mnuFile_8"); }},
    {"PayTermButton", "frmChangePayTerm", nullptr,
     [](shell::frmMdi &mdi) { mdi.Button(shell::kChangePayTermButton)->trigger(); }},
    {"CompanyButton", "frmChangeCompany", nullptr,
     [](shell::frmMdi &mdi) { mdi.Button(shell::kChangeCompanyButton)->trigger(); }},
    {"UserButton", "frmChangeUser", nullptr,
     [](shell::frmMdi &mdi) { mdi.Button(shell::kChangeUserButton)->trigger(); }},
    {"StationButton", "frmChangeStation", nullptr,
     [](shell::frmMdi &mdi) { mdi.Button(shell::kChangeStationButton)->trigger(); }},
    {"CtrlF9", "frmChangePayTerm", nullptr,
     [](shell::frmMdi &mdi) { QTest::keyClick(&mdi, Qt::Key_F9, Qt::ControlModifier); }},
    {"TypesClosed", "frmTypes", "mnuFile_8",
     [](shell::frmMdi &mdi) { CloseWindow(mdi, "frmTypes"); }},
    {"FamilyBonusClosed", "frmFamilyBonus", "mnuParamPay_2",
     [](shell::frmMdi &mdi) { CloseWindow(mdi, "frmFamilyBonus"); }},
};

class HeldOpenerTest : public shelltest::MdiTest,
                       public ::testing::WithParamInterface<std::tuple<OpenerCase, Hold>> {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        db().Execute(QStringLiteral("INSERT INTO Stations (Code, Description) VALUES (2, 'Β')"));
        db().Execute(QStringLiteral("INSERT INTO Users (Code, Description) VALUES ('x', 'Β')"));
        shell::frmMdi &main = Open(shell::ProgramWindows(
            {organisation::RegisterOrganisationWindows, parameters::RegisterParameterWindows}));
        main.resize(1100, 760);
        main.show();
        main.Activate();
        QApplication::processEvents();
    }

    // What the clerk does: one event, ended as the event loop ends it.
    void Do(const std::function<void()> &press)
    {
        press();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool IsOpen(const char *window) const
    {
        return mdi->ChildWindow(QString::fromLatin1(window)) != nullptr;
    }
};

TEST_P(HeldOpenerTest, TellsAHoldOnceOrDoesItsWorkAndAllWorksAfterIt)
{
    const auto &[c, hold] = GetParam();
    if (c.closedEntry) {
        Do([&] { Trigger(*mdi, c.closedEntry); });
        ASSERT_TRUE(IsOpen(c.window));
    }
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const fixtures::HeldElsewhere other(data.databasePath(),
                                            fixtures::HoldOf(hold, QStringLiteral("Companies")));
        Do([&] { c.press(*mdi); });
        if (c.closedEntry) {
            // A close is done whatever the hold; the rights read it makes, refused, is told.
            EXPECT_FALSE(IsOpen(c.window));
            ASSERT_EQ(answers.messages().size(), hold == Hold::Exclusive ? 1u : 0u)
                << answers.Transcript().toStdString();
        } else if (IsOpen(c.window)) {
            EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        } else {
            ASSERT_EQ(answers.messages().size(), 1u) << "nothing opened, nothing told";
        }
        for (const shell::Message &told : answers.messages()) {
            EXPECT_EQ(told.icon, shell::MessageIcon::Warning);
            EXPECT_TRUE(told.text.startsWith(QStringLiteral(
                "Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο σταθμό "
                "εργασίας")))
                << told.text.toStdString();
        }
    }
    // The program goes on; what the press opened is closed, and then every entry and button of
    // the way in is there to use.
    EXPECT_TRUE(mdi->isVisible());
    if (IsOpen(c.window))
        CloseWindow(*mdi, c.window);
    Do([] {});
    for (int button = shell::kChangePayTermButton; button <= shell::kCalcButton; ++button)
        EXPECT_TRUE(mdi->ButtonShown(button) && mdi->Button(button)->isEnabled()) << button;
    for (const char *entry : {"mnuFile_8", "mnuParamPay_2", "mnuPayTerms_2", "mnuCompanies_2",
                              "mnuUsers_2", "mnuStations_2"})
        EXPECT_TRUE(mdi->MenuEntry(QString::fromLatin1(entry))->isEnabled()) << entry;

    // Once the hold is gone the same way in opens its window, telling nothing.
    answers.Clear();
    Do([&] { c.closedEntry ? Trigger(*mdi, c.closedEntry) : c.press(*mdi); });
    EXPECT_TRUE(IsOpen(c.window)) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, HeldOpenerTest,
                         ::testing::Combine(::testing::ValuesIn(kOpeners),
                                            ::testing::Values(Hold::Writer, Hold::Exclusive)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Hold::Writer ? "_writer"
                                                                             : "_exclusive");
                         });

} // namespace

namespace {

// "Ακύρωση" of a new record under another workstation's hold: the stored row cannot be read to
// show again, so the edit stays with what was typed, told once for the press, whatever the box
// runs inside itself; once the hold is gone the cancel ends the edit.
class HeldCancelTest : public HeldOpenerTest {};

TEST_F(HeldCancelTest, IsToldOnceAndTheEditStaysUntilTheHoldIsGone)
{
    for (const char *window :
         {"frmTypes", "frmSchools", "frmStations", "frmCompanies", "frmUsers"}) {
        SCOPED_TRACE(window);
        QWidget *opened = mdi->OpenWindow(QString::fromLatin1(window));
        ASSERT_NE(opened, nullptr);
        Do([&] { shelltest::Find<QAbstractButton>(opened, QStringLiteral("cmdNew"))->click(); });
        ASSERT_TRUE(shell::EditHolds(*mdi)) << answers.Transcript().toStdString();
        db().SetBusyTimeout(50);
        answers.Clear();
        {
            const fixtures::HeldElsewhere other(data.databasePath(), fixtures::ExclusiveHold());
            Do([&] {
                shelltest::Find<QAbstractButton>(opened, QStringLiteral("cmdCancel"))->click();
            });
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_TRUE(answers.messages().front().text.contains(QStringLiteral("η ακύρωση δεν έγινε")))
            << answers.Transcript().toStdString();
        EXPECT_TRUE(shell::EditHolds(*mdi));
        EXPECT_FALSE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());

        answers.Clear();
        Do([&] { shelltest::Find<QAbstractButton>(opened, QStringLiteral("cmdCancel"))->click(); });
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        EXPECT_FALSE(shell::EditHolds(*mdi));
        EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
        CloseWindow(*mdi, window);
        Do([] {});
    }
}

} // namespace
