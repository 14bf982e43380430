/*
 * Drives the company, date, workstation and user change dialogs against the fixture's database,
 * context, recorded message answers and host. Each test shows a dialog, acts through named child
 * widgets found with Find, and then checks the context, the Stations rows, the host's status
 * panels and its list of calls. host.blinked is compared with the panel index each change writes
 * (2 company, 3 workstation, 4 user, 5 date), and with 0 when nothing changed.
 */
#include "dialog_fixture.h"

#include "schema/tables/security_code.h"
#include "shell/controls/date_box.h"
#include "shell/windows/change_dialogs.h"
#include "testing/window_grab.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using shelltest::DialogTest;
using shelltest::Find;

// The list's row texts in display order, so a whole list can be compared at once.
QStringList Entries(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

void Choose(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    // A missing text records a failure that names it, instead of silently choosing nothing.
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.front());
}

// --- Company ---------------------------------------------------------------------------------

TEST_F(DialogTest, CompanyChangeRewritesTheContextAndClosesEveryOtherWindow)
{
    // Gives company 2 a stored picture, so the change must write it out as the logo file whose
    // bytes are compared at the end.
    const QByteArray picture("\x89PNG logo bytes");
    db().Execute(QStringLiteral("UPDATE Companies SET Photo = ?, PhotoExtension = 'png' "
                                "WHERE Id = 2"),
                 {picture});
    // Company 2's ProgramHours is set to -1 and the context flag to false, so the TwoWeekTimetable
    // check after the change passes only if the change sets the flag.
    db().Execute(QStringLiteral("UPDATE Companies SET ProgramHours = -1 WHERE Id = 2"));
    context.TwoWeekTimetable = false;
    shell::frmChangeCompany dialog(context, messages, host);
    dialog.show();
    auto *list = Find<QListWidget>(&dialog, QStringLiteral("lstCompanies"));
    // The current company is never offered.
    EXPECT_EQ(Entries(list),
              (QStringList{QStringLiteral("Βήτα Γλώσσες"), QStringLiteral("Γάμμα Σχολή")}));
    // The fixture's current company is 1, so the list holds the other two companies and preselects
    // the first row.
    EXPECT_EQ(list->currentRow(), 0);

    Find<QPushButton>(&dialog, QStringLiteral("cmdChange"))->click();

    EXPECT_EQ(context.CurrentCompanyId, 2);
    EXPECT_EQ(context.CurrentCompanyName, QStringLiteral("Βήτα Γλώσσες"));
    EXPECT_EQ(context.CurrentCompanyTaxNo, QStringLiteral("099999999"));
    EXPECT_EQ(context.CurrentCompanyType, 2);
    EXPECT_TRUE(context.TwoWeekTimetable);
    EXPECT_EQ(host.panels[2], QStringLiteral("Βήτα Γλώσσες"));
    // The workstation's row names the company it now works on, for the other workstations.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PreviousCompanyId FROM Stations WHERE Code = ?"),
                          {int(context.StationCode)})
                  .toInt(),
              2);
    // The pay window goes too: the host is asked on behalf of the company dialog.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("opened:frmChangeCompany"),
                                       QStringLiteral("unloaded others:frmChangeCompany"),
                                       QStringLiteral("restored:frmChangeCompany")}));
    EXPECT_EQ(host.blinked, 2);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_FALSE(context.LogoPath.isEmpty());
    EXPECT_TRUE(context.LogoPath.endsWith(QStringLiteral("Logo.png")));
    // The logo file takes the name Logo with the stored extension and holds the stored bytes
    // unchanged.
    EXPECT_EQ(shelltest::FileBytes(context.LogoPath), picture);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

TEST_F(DialogTest, CompanyDialogClosedWithoutChoiceChangesNothing)
{
    shell::frmChangeCompany dialog(context, messages, host);
    dialog.show();
    Find<QPushButton>(&dialog, QStringLiteral("cmdCancel"))->click();

    EXPECT_EQ(context.CurrentCompanyId, 1);
    EXPECT_EQ(context.CurrentCompanyName, QStringLiteral("Άλφα Φροντιστήριο"));
    EXPECT_TRUE(host.panels.empty());
    // Cancel still restores the host, but no other window is unloaded.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("opened:frmChangeCompany"),
                                       QStringLiteral("restored:frmChangeCompany")}));
    EXPECT_EQ(host.blinked, 0);
}

// --- Date ------------------------------------------------------------------------------------

enum class Leave { Change, Enter, Escape, CloseBox };

struct DateCase {
    const char *name;
    QString typed;
    Leave leave;
    std::optional<QDate> workDate; // none: today's date
};

class ChangeDateTest : public DialogTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(ChangeDateTest, AppliesTheTypedDateOrToday)
{
    const DateCase &c = GetParam();
    shell::frmChangeDate dialog(context, messages, host);
    dialog.show();
    auto *box = Find<shell::DateBox>(&dialog, QStringLiteral("mhDate"));
    // The fixture's working date, 30 June 2024, is shown as day/month/year with leading zeros.
    EXPECT_EQ(box->text(), QStringLiteral("30/06/2024"));
    box->setText(c.typed);
    switch (c.leave) {
    case Leave::Change:
        // Leave::Change presses cmdCancel, and the expectations below show that this button
        // applies the typed date too.
        Find<QPushButton>(&dialog, QStringLiteral("cmdCancel"))->click();
        break;
    case Leave::Enter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case Leave::Escape:
        // Escape applies the typed date as well, as Enter does.
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Leave::CloseBox:
        // Only closing the window leaves the working date and the panels untouched.
        dialog.close();
        break;
    }

    EXPECT_FALSE(dialog.isVisible());
    if (c.leave == Leave::CloseBox) {
        EXPECT_EQ(context.WorkDate, QDate(2024, 6, 30));
        EXPECT_EQ(host.blinked, 0);
        EXPECT_TRUE(host.panels.empty());
        return;
    }
    // Empty or impossible dates fall back to today, so the expected value is read when the test
    // runs.
    const QDate expected = c.workDate.value_or(QDate::currentDate());
    EXPECT_EQ(context.WorkDate, expected);
    // The panel shows day and month without leading zeros: 1 February 2025 gives "1/2/2025".
    EXPECT_EQ(
        host.panels[5],
        QStringLiteral("%1/%2/%3").arg(expected.day()).arg(expected.month()).arg(expected.year()));
    EXPECT_EQ(host.blinked, 5);
}

// Digits without slashes are read as ddMMyyyy: "30112025" is 30 November 2025, while "31022025"
// names no day and gives today.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeDateTest,
    ::testing::Values(
        DateCase{"TypedDate", QStringLiteral("15/03/2024"), Leave::Change, QDate(2024, 3, 15)},
        DateCase{"EnterApplies", QStringLiteral("01/02/2025"), Leave::Enter, QDate(2025, 2, 1)},
        DateCase{"EscapeApplies", QStringLiteral("01/02/2025"), Leave::Escape, QDate(2025, 2, 1)},
        DateCase{"UnchangedDateStillBlinks", QStringLiteral("30/06/2024"), Leave::Change,
                 QDate(2024, 6, 30)},
        DateCase{"EmptyGivesToday", QString(), Leave::Change, std::nullopt},
        DateCase{"InvalidGivesToday", QStringLiteral("31/02/2024"), Leave::Change, std::nullopt},
        DateCase{"DigitsGiveTheirDate", QStringLiteral("30112025"), Leave::Change,
                 QDate(2025, 11, 30)},
        DateCase{"DigitsWithEnter", QStringLiteral("30112025"), Leave::Enter, QDate(2025, 11, 30)},
        DateCase{"DigitsOfNoDateGiveToday", QStringLiteral("31022025"), Leave::Change,
                 std::nullopt},
        DateCase{"CloseBoxChangesNothing", QStringLiteral("15/03/2024"), Leave::CloseBox,
                 std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// Digits typed without the date symbol are shown with it once the box loses the focus; a text
// that spells no date stays as typed.
TEST_F(DialogTest, DigitsTypedInTheDateBoxShowAsADateGrab)
{
    // Seven digits and an impossible date stay as typed; only eight digits that form a real date
    // are reformatted.
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"30112025", "30/11/2025"}, {"01012024", "01/01/2024"},   {"31022025", "31022025"},
        {"3011202", "3011202"},     {"15/03/2024", "15/03/2024"},
    };
    shell::frmChangeDate dialog(context, messages, host);
    dialog.show();
    auto *box = Find<shell::DateBox>(&dialog, QStringLiteral("mhDate"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // The focus-out is sent directly, which triggers the reformatting without moving the focus
        // to another widget.
        QApplication::sendEvent(box, &out);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        // Only the first case is grabbed as an image.
        if (QLatin1String(c.typed) == QLatin1String("30112025")) {
            EXPECT_TRUE(fixtures::GrabIfWanted(&dialog, QStringLiteral("frmChangeDate_digits")));
        }
    }
}

// --- Workstation -----------------------------------------------------------------------------

class ChangeStationTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Besides the fixture's row of code 1, this adds a free named row, a free row whose name
        // is only spaces, and a row already marked Used (-1).
        db().Execute(
            QStringLiteral("INSERT INTO Stations (Id, Code, Description, Used) VALUES "
                           "(2, 2, 'Λογιστήριο', 0), (3, 3, '  ', 0), (4, 4, 'Γραμματεία', -1)"));
        // Code 1 is this program's own row, marked used as a running copy leaves it.
        db().Execute(QStringLiteral("UPDATE Stations SET Used = -1 WHERE Code = 1"));
    }

    db::Value Station(int code, const QString &column)
    {
        // The column name is pasted into the SQL text, while the code is bound as a parameter.
        return db().Scalar(QStringLiteral("SELECT %1 FROM Stations WHERE Code = ?").arg(column),
                           {code});
    }
};

TEST_F(ChangeStationTest, ReleasesTheOldRowAndMarksTheNewOne)
{
    shell::frmChangeStation dialog(context, messages, host);
    dialog.show();
    auto *list = Find<QListWidget>(&dialog, QStringLiteral("lstStations"));
    // The own row, code 1, is left out, but the in-use row 4 is still listed and refused only when
    // chosen; row 3's blank name trims to nothing after the dash.
    EXPECT_EQ(Entries(list), (QStringList{QStringLiteral("2 - Λογιστήριο"), QStringLiteral("3 - "),
                                          QStringLiteral("4 - Γραμματεία")}));
    Choose(list, QStringLiteral("2 - Λογιστήριο"));
    Find<QPushButton>(&dialog, QStringLiteral("cmdChange"))->click();

    EXPECT_EQ(context.StationCode, 2);
    EXPECT_EQ(context.StationId, 2);
    // Both rows end stamped with the context's company 1, user 1 and pay term 6; the old row is
    // released (0) and the new one is marked (-1).
    for (const int code : {1, 2}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Station(code, QStringLiteral("Used")).toInt(), code == 1 ? 0 : -1);
        EXPECT_EQ(Station(code, QStringLiteral("PreviousCompanyId")).toInt(), 1);
        EXPECT_EQ(Station(code, QStringLiteral("PreviousUser")).toInt(), 1);
        EXPECT_EQ(Station(code, QStringLiteral("PreviousPayTermId")).toInt(), 6);
    }
    EXPECT_EQ(host.panels[3], QStringLiteral("Σταθμός:Λογιστήριο"));
    // No other window is closed.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("opened:frmChangeStation"),
                                       QStringLiteral("restored:frmChangeStation")}));
    EXPECT_EQ(host.blinked, 3);
}

TEST_F(ChangeStationTest, AStationWithoutDescriptionShowsItsCode)
{
    shell::frmChangeStation dialog(context, messages, host);
    dialog.show();
    auto *list = Find<QListWidget>(&dialog, QStringLiteral("lstStations"));
    Choose(list, QStringLiteral("3 - "));
    // A double click on a row acts like cmdChange.
    emit list->itemDoubleClicked(list->currentItem());

    EXPECT_EQ(context.StationCode, 3);
    // With no description, the panel shows the code instead.
    EXPECT_EQ(host.panels[3], QStringLiteral("Σταθμός:3"));
}

TEST_F(ChangeStationTest, AStationInUseElsewhereIsRefused)
{
    shell::frmChangeStation dialog(context, messages, host);
    dialog.show();
    Choose(Find<QListWidget>(&dialog, QStringLiteral("lstStations")),
           QStringLiteral("4 - Γραμματεία"));
    Find<QPushButton>(&dialog, QStringLiteral("cmdChange"))->click();

    // Choosing the in-use row gives one warning and leaves the context, the own row's mark and the
    // dialog as they were.
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning);
    EXPECT_EQ(context.StationCode, 1);
    EXPECT_EQ(Station(1, QStringLiteral("Used")).toInt(), -1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(host.panels.empty());
}

// --- User ------------------------------------------------------------------------------------

class ChangeUserTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Two users share a description but have different hashed codes, so the dialog has to tell
        // them apart by row rather than by name.
        const auto add = [this](int id, const QString &code, const QString &description) {
            db().Execute(
                QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES (?, ?, ?)"),
                {id, schema::HashSecurityCode(code), description});
        };
        add(3, QStringLiteral("abcd"), QStringLiteral("Λογιστήριο"));
        add(4, QStringLiteral("2222"), QStringLiteral("Λογιστήριο"));
    }
};

struct UserCase {
    const char *name;
    int row; // of the list: Λογιστήριο (3), Λογιστήριο (4)
    QString code;
    std::optional<int> userId; // none: refused
};

class ChangeUserCodeTest : public ChangeUserTest, public ::testing::WithParamInterface<UserCase> {};

TEST_P(ChangeUserCodeTest, TakesTheUserOnlyWithItsOwnCode)
{
    const UserCase &c = GetParam();
    shell::frmChangeUser dialog(context, messages, host);
    dialog.show();
    auto *list = Find<QListWidget>(&dialog, QStringLiteral("lstUsers"));
    auto *code = Find<QLineEdit>(&dialog, QStringLiteral("tbCode"));
    auto *change = Find<QPushButton>(&dialog, QStringLiteral("cmdChange"));
    EXPECT_EQ(Entries(list),
              (QStringList{QStringLiteral("Λογιστήριο"), QStringLiteral("Λογιστήριο")}));
    // The code field stays hidden until a user has been chosen.
    EXPECT_TRUE(code->isHidden());

    list->setCurrentRow(c.row);
    // The first cmdChange only locks the list and shows a password field of at most 10 characters;
    // the second click checks the code.
    change->click();
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(code->isHidden());
    EXPECT_FALSE(Find<QLabel>(&dialog, QStringLiteral("lbCode"))->isHidden());
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    EXPECT_EQ(code->maxLength(), 10);
    code->setText(c.code);
    change->click();

    // A refused code keeps the dialog open with the list still locked, and the host has recorded
    // nothing beyond the opening.
    if (!c.userId) {
        EXPECT_EQ(context.CurrentUserId, 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(list->isEnabled());
        EXPECT_TRUE(host.panels.empty());
        EXPECT_EQ(host.calls, QStringList{QStringLiteral("opened:frmChangeUser")});
        return;
    }
    EXPECT_EQ(context.CurrentUserId, *c.userId);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(host.panels[4], QStringLiteral("Χρήστης:") + list->item(c.row)->text());
    // The other windows but the pay window close, and the new user's rights apply.
    EXPECT_EQ(host.calls,
              (QStringList{QStringLiteral("opened:frmChangeUser"),
                           QStringLiteral("unloaded others:frmChangeUser"),
                           QStringLiteral("rights"), QStringLiteral("restored:frmChangeUser")}));
    EXPECT_EQ(host.blinked, 4);
}

// The code is case-sensitive ("ABCD" is refused) and tied to its row: user 4's code is refused on
// row 0 and accepted on row 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeUserCodeTest,
    ::testing::Values(UserCase{"RightCode", 0, QStringLiteral("abcd"), 3},
                      UserCase{"WrongCode", 0, QStringLiteral("9999"), std::nullopt},
                      UserCase{"OtherCase", 0, QStringLiteral("ABCD"), std::nullopt},
                      UserCase{"EmptyCode", 0, QString(), std::nullopt},
                      UserCase{"AnotherUsersCode", 0, QStringLiteral("2222"), std::nullopt},
                      UserCase{"SameDescriptionSecondRow", 1, QStringLiteral("2222"), 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChangeUserTest, ChoosingWithoutAnEntryOnlyFocusesTheList)
{
    shell::frmChangeUser dialog(context, messages, host);
    dialog.show();
    auto *list = Find<QListWidget>(&dialog, QStringLiteral("lstUsers"));
    list->clearSelection();
    list->setCurrentItem(nullptr);
    // With no current row, cmdChange neither locks the list nor asks for a code.
    Find<QPushButton>(&dialog, QStringLiteral("cmdChange"))->click();

    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(&dialog, QStringLiteral("tbCode"))->isHidden());
}

} // namespace
