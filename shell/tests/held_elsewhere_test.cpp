/*
 * Tests windows whose work meets another workstation's exclusive hold on the database, plus two
 * tests of the calendar. For each HeldCase, HeldWindowTest opens the window and takes the hold
 * with HeldElsewhere for one scope. Under the hold it makes the press and checks for one busy
 * warning, a window still shown and an unchanged context. It then repeats the press after the
 * scope ends and runs the case's done check. The busy timeout is cut to 50 ms so each blocked
 * access gives up quickly, and Scene hands the case lambdas references to the fixture's context,
 * messages, host and database.
 */
#include "dialog_fixture.h"

#include "schema/tables/security_code.h"
#include "shell/messages/guard.h"
#include "shell/windows/calendar_window.h"
#include "shell/windows/change_dialogs.h"
#include "shell/windows/pay_term_dialog.h"
#include "testing/held_elsewhere.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>

namespace {

using shelltest::DialogTest;
using shelltest::Find;

// What a row's steps reach of the test.
struct Scene {
    // References into the fixture, valid only while the test body runs.
    shell::WorkingContext &context;
    shell::MessageService &messages;
    shelltest::RecordingHost &host;
    db::Database &db;
};

// Another workstation's hold met by a window's own work: told once as busy, never as a fault to
// report; the window stays with what the clerk typed or chose, and the same press once the hold
// is gone does the work.
struct HeldCase {
    // Also the parameter's test name, so it must be a valid identifier.
    const char *name;
    // Opens the window; the hold is taken after it.
    std::function<QDialog *(Scene &)> open;
    // The clerk's press, made under the hold and again after it.
    std::function<void(QDialog &)> press;
    // What the press did once the hold was gone.
    std::function<void(Scene &, QDialog &)> done;
};

class HeldWindowTest : public DialogTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    void SetUp() override
    {
        // Adds a free station 2 and user 3 with a hashed code, the targets the station and user
        // cases switch to.
        DialogTest::SetUp();
        db().Execute(QStringLiteral("INSERT INTO Stations (Id, Code, Description, Used) VALUES "
                                    "(2, 2, 'Λογιστήριο', 0)"));
        db().Execute(QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES "
                                    "(3, ?, 'Λογιστήριο')"),
                     {schema::HashSecurityCode(QStringLiteral("abcd"))});
    }
};

void Click(QDialog &dialog, const char *button)
{
    Find<QPushButton>(&dialog, QLatin1String(button))->click();
}

QAbstractItemModel *Grid(QDialog &dialog)
{
    // The model behind the window's tdbg grid, edited directly instead of through the view.
    return Find<QTableView>(&dialog, QStringLiteral("tdbg"))->model();
}

TEST_P(HeldWindowTest, IsToldOnceAsBusyAndKeepsWhatWasTyped)
{
    const HeldCase &c = GetParam();
    Scene scene{context, messages, host, db()};
    // Owns the dialog the case created with new.
    std::unique_ptr<QDialog> dialog(c.open(scene));
    dialog->show();
    // Boxes from opening the window are not counted against the press.
    answers.Clear();
    db().SetBusyTimeout(50);
    {
        // The hold lasts until the end of this block.
        const fixtures::HeldElsewhere other(data.databasePath(), fixtures::ExclusiveHold());
        c.press(*dialog);
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning);
        EXPECT_TRUE(answers.messages().front().text.startsWith(
            QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή")))
            << answers.Transcript().toStdString();
        EXPECT_TRUE(dialog->isVisible());
        // The fixture's starting values: company 1, station 1, user 1, pay term 6; the blocked
        // press must have changed none of them.
        EXPECT_EQ(context.CurrentCompanyId, 1);
        EXPECT_EQ(context.StationId, 1);
        EXPECT_EQ(context.CurrentUserId, 1);
        EXPECT_EQ(context.CurrentPayTermId, 6);
    }
    answers.Clear();
    // The same press with the hold gone must do the work without any box.
    c.press(*dialog);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    c.done(scene, *dialog);
}

// Today's date, taken once at start-up, for the day saved and read back by the calendar test.
const QDate kToday = QDate::currentDate();

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldWindowTest,
    ::testing::Values(
        HeldCase{"CompanyChoice",
                 [](Scene &t) -> QDialog * {
                     return new shell::frmChangeCompany(t.context, t.messages, t.host);
                 },
                 [](QDialog &d) { Click(d, "cmdChange"); },
                 [](Scene &t, QDialog &d) {
                     EXPECT_EQ(t.context.CurrentCompanyId, 2);
                     EXPECT_FALSE(d.isVisible());
                 }},
        HeldCase{"StationChoice",
                 [](Scene &t) -> QDialog * {
                     return new shell::frmChangeStation(t.context, t.messages, t.host);
                 },
                 [](QDialog &d) { Click(d, "cmdChange"); },
                 [](Scene &t, QDialog &d) {
                     EXPECT_EQ(t.context.StationId, 2);
                     EXPECT_FALSE(d.isVisible());
                 }},
        HeldCase{
            "UserChoice",
            [](Scene &t) -> QDialog * {
                // The first press and the code are made in open, before the hold, so only the
                // final press runs under it.
                auto *dialog = new shell::frmChangeUser(t.context, t.messages, t.host);
                dialog->show();
                Click(*dialog, "cmdChange");
                Find<QLineEdit>(dialog, QStringLiteral("tbCode"))->setText(QStringLiteral("abcd"));
                return dialog;
            },
            [](QDialog &d) { Click(d, "cmdChange"); },
            [](Scene &t, QDialog &d) {
                EXPECT_EQ(t.context.CurrentUserId, 3);
                EXPECT_FALSE(d.isVisible());
            }},
        HeldCase{"PayTermChoice",
                 [](Scene &t) -> QDialog * {
                     auto *dialog = new shell::frmChangePayTerm(t.context, t.messages, t.host);
                     dialog->show();
                     // Row 10 is the eleventh entry, which done expects as pay term 11.
                     Find<QListWidget>(dialog, QStringLiteral("lstPayTerms"))->setCurrentRow(10);
                     return dialog;
                 },
                 [](QDialog &d) { Click(d, "cmdChange"); },
                 [](Scene &t, QDialog &d) {
                     EXPECT_EQ(t.context.CurrentPayTermId, 11);
                     EXPECT_FALSE(d.isVisible());
                 }},
        HeldCase{"CalendarSave",
                 [](Scene &t) -> QDialog * {
                     auto *calendar = new shell::frmCalendar(t.context, t.messages, t.host);
                     QAbstractItemModel *grid = Grid(*calendar);
                     // A memo typed into row 0, column 2; cmdExit saves it, and done finds exactly
                     // one such row, so the press refused under the hold stored nothing.
                     grid->setData(grid->index(0, 2), QStringLiteral("Εξόφληση ΙΚΑ"));
                     return calendar;
                 },
                 [](QDialog &d) { Click(d, "cmdExit"); },
                 [](Scene &t, QDialog &d) {
                     EXPECT_FALSE(d.isVisible());
                     EXPECT_EQ(t.db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Calendar WHERE "
                                                          "CalendarMemo = 'Εξόφληση ΙΚΑ'"))
                                   .toInt(),
                               1);
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

// Opening the calendar under a hold: one warning for the whole opening, nothing typed over a day
// that could not be read; the next date read brings the grid back.
TEST_F(DialogTest, CalendarOpenedUnderAHoldTellsItOnce)
{
    // A day saved before the hold, so the window has stored text it must not overwrite.
    shell::CalendarDayTable table;
    table[0] = {QStringLiteral("2"), QStringLiteral("09:00"), QStringLiteral("Μισθοδοσία")};
    shell::SaveCalendarDay(db(), kToday, table);
    db().SetBusyTimeout(50);
    std::unique_ptr<shell::frmCalendar> calendar;
    {
        const fixtures::HeldElsewhere other(data.databasePath(), fixtures::ExclusiveHold());
        calendar = std::make_unique<shell::frmCalendar>(context, messages, host);
        calendar->show();
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().text, fixtures::BusyText());
        // The grid is disabled because the day could not be read.
        EXPECT_FALSE(Find<QTableView>(calendar.get(), QStringLiteral("tdbg"))->isEnabled());
    }
    Click(*calendar, "cmdExit");
    EXPECT_FALSE(calendar->isVisible());
    // Leaving after the hold is gone adds no box, and the stored memo is still the one saved
    // before.
    EXPECT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(shell::LoadCalendarDay(db(), kToday)[0].text, QStringLiteral("Μισθοδοσία"));
}

// A hold that meets the re-read of the dates after the day's commit: the day is stored once and
// told as stored, the window stays open.
TEST_F(DialogTest, CalendarDatesUnreadAfterTheSaveAreToldAsStored)
{
    shell::frmCalendar calendar(context, messages, host);
    calendar.show();
    QAbstractItemModel *grid = Grid(calendar);
    grid->setData(grid->index(0, 2), QStringLiteral("Εξόφληση ΙΚΑ"));
    db().SetBusyTimeout(50);
    {
        // HeldAfterCommit takes the hold once the day is committed; taken() proves it happened
        // during the exit press.
        const fixtures::HeldAfterCommit other(db());
        Click(calendar, "cmdExit");
        EXPECT_TRUE(other.taken());
    }
    EXPECT_FALSE(calendar.isVisible());
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().text, shell::StoredNotRefreshedText());
    // One row: the day was stored once, not again because of the failed re-read.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Calendar")).toInt(), 1);
}

} // namespace
