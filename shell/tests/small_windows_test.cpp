/*
 * Tests the shell's smaller windows one at a time on the dialog fixture: the calendar's storage
 * and window, the calculator by button and by keyboard, the update-check settings, the tips
 * window, the about window, the web address filter and the deadlines window. Each window is built
 * directly with the fixture's context, messages and host rather than through the main window.
 * Modal dialogs a window opens are handled by answers.Drive, and host.calls records the toolbar
 * and restore notices. Screenshot tests skip when fixtures::GrabWindow returns false.
 */
#include "dialog_fixture.h"

#include "platform/settings/settings.h"
#include "shell/authored_texts.h"
#include "shell/program_files.h"
#include "shell/windows/about_window.h"
#include "shell/windows/calculator.h"
#include "shell/windows/calendar_window.h"
#include "shell/windows/deadlines_window.h"
#include "shell/windows/tips_window.h"
#include "shell/windows/update_settings.h"
#include "testing/window_grab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

using shelltest::DialogTest;
using shelltest::Find;

// --- Calendar --------------------------------------------------------------------------------

using CalendarTest = DialogTest;

// Saves four rows into a day and expects the loaded table to hold only rows with text, ordered by
// time, then an empty entry; saving an empty table removes the date from CalendarDates.
TEST_F(CalendarTest, ADayKeepsOnlyRowsWithTextInTimeOrder)
{
    const QDate day(2024, 6, 30);
    shell::CalendarDayTable table;
    table[0] = {QStringLiteral("2"), QStringLiteral("14:30"), QStringLiteral("Τράπεζα")};
    table[1] = {QStringLiteral("1"), QStringLiteral("09:00"), QString()}; // no text: dropped
    // An empty first field comes back as "0", and this row sorts first with the earliest time,
    // 08:15.
    table[5] = {QString(), QStringLiteral("08:15"), QStringLiteral("ΑΠΔ του Μαΐου")};
    // The trailing "\r\n" is stripped on load while the apostrophe is kept.
    table[9] = {QStringLiteral("1"), QStringLiteral("10:00"), QStringLiteral("Λογιστής's\r\n")};
    shell::SaveCalendarDay(db(), day, table);

    const shell::CalendarDayTable loaded = shell::LoadCalendarDay(db(), day);
    EXPECT_EQ(loaded[0], (shell::CalendarEntry{QStringLiteral("0"), QStringLiteral("08:15"),
                                               QStringLiteral("ΑΠΔ του Μαΐου")}));
    EXPECT_EQ(loaded[1], (shell::CalendarEntry{QStringLiteral("1"), QStringLiteral("10:00"),
                                               QStringLiteral("Λογιστής's")}));
    EXPECT_EQ(loaded[2], (shell::CalendarEntry{QStringLiteral("2"), QStringLiteral("14:30"),
                                               QStringLiteral("Τράπεζα")}));
    // Row 3 onward hold the default entry once the three rows with text are used.
    EXPECT_EQ(loaded[3], shell::CalendarEntry{});
    EXPECT_EQ(shell::CalendarDates(db()), std::vector<QDate>{day});

    shell::SaveCalendarDay(db(), day, shell::CalendarDayTable{});
    EXPECT_TRUE(shell::CalendarDates(db()).empty());
}

TEST_F(CalendarTest, WindowSavesTheEditedDayAndKeepsTheCompanysReminderChoice)
{
    // Quarter hours from 07:00 to 23:45 span 16 h 45 min, 67 steps, so 68 entries.
    const QStringList times = shell::CalendarTimes();
    EXPECT_EQ(times.size(), 68);
    EXPECT_EQ(times.front(), QStringLiteral("07:00"));
    EXPECT_EQ(times.back(), QStringLiteral("23:45"));

    // Built on the heap behind a QPointer, since closing may delete the window; deleting the guard
    // deletes it only if it still exists, as delete on null does nothing.
    auto *window = new shell::frmCalendar(context, messages, host);
    QPointer<shell::frmCalendar> guard(window);
    window->show();
    EXPECT_EQ(window->ShownDate(), QDate::currentDate());
    EXPECT_EQ(context.ActiveFormName, QStringLiteral("frmCalendar"));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("toolbar:frmCalendar")));

    QAbstractItemModel *grid = Find<QTableView>(window, QStringLiteral("tdbg"))->model();
    grid->setData(grid->index(0, 0), QStringLiteral("1"));
    grid->setData(grid->index(0, 1), QStringLiteral("11:15"));
    grid->setData(grid->index(0, 2), QStringLiteral("Εξόφληση ΙΚΑ"));
    // Column 0 shows a word for the value "1" rather than the digit, and the row's text takes a
    // dark red foreground.
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("Επείγον"));
    EXPECT_EQ(grid->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(0xC0, 0, 0));

    auto *reminder = Find<QComboBox>(window, QStringLiteral("cmbCalendar"));
    EXPECT_EQ(reminder->currentText(), QStringLiteral("Όχι"));
    reminder->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, and the window reacts to activated, so the
    // signal is emitted by hand.
    emit reminder->activated(1);

    // Exit hides the window, saves the shown day and tells the host it was restored.
    Find<QPushButton>(window, QStringLiteral("cmdExit"))->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(host.calls.contains(QStringLiteral("restored:frmCalendar")));
    EXPECT_EQ(shell::LoadCalendarDay(db(), QDate::currentDate())[0].text,
              QStringLiteral("Εξόφληση ΙΚΑ"));
    // The reminder choice is stored as -1 for company 1, and no other company gets a non-zero
    // value.
    EXPECT_EQ(
        db().Scalar(QStringLiteral("SELECT AutoCalendar FROM Companies WHERE Id = 1")).toInt(), -1);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE AutoCalendar <> 0"))
                  .toInt(),
              1);
    delete guard;
}

// Selecting another listed date saves the edited day first, then loads the chosen one; today joins
// the list, since it now has an entry.
TEST_F(CalendarTest, ChoosingAListedDateSavesTheShownDayFirst)
{
    const QDate other(2024, 1, 15);
    shell::CalendarDayTable table;
    table[0] = {QStringLiteral("2"), QStringLiteral("09:00"), QStringLiteral("Μισθοδοσία")};
    shell::SaveCalendarDay(db(), other, table);

    shell::frmCalendar window(context, messages, host);
    window.show();
    auto *dates = Find<QListWidget>(&window, QStringLiteral("LstRandevous"));
    ASSERT_EQ(dates->count(), 1);
    // The listed date has no leading zeros: day/month/year.
    EXPECT_EQ(dates->item(0)->text(), QStringLiteral("15/1/2024"));
    QAbstractItemModel *grid = Find<QTableView>(&window, QStringLiteral("tdbg"))->model();
    grid->setData(grid->index(3, 2), QStringLiteral("Σημερινή"));

    // The window acts on itemClicked, so emitting it stands in for a click on the item.
    emit dates->itemClicked(dates->item(0));
    EXPECT_EQ(window.ShownDate(), other);
    EXPECT_EQ(grid->index(0, 2).data().toString(), QStringLiteral("Μισθοδοσία"));
    EXPECT_EQ(shell::LoadCalendarDay(db(), QDate::currentDate())[0].text,
              QStringLiteral("Σημερινή"));
    EXPECT_EQ(dates->count(), 2);
}

// --- Calculator ------------------------------------------------------------------------------

struct CalcCase {
    const char *name;
    QStringList keys;
    // Digits being entered show a trailing comma as the decimal separator ("12,"); results
    // computed by an operator show none ("-15").
    QString readout;
};

class CalculatorTest : public DialogTest, public ::testing::WithParamInterface<CalcCase> {};

// Each key is matched to a button by its text and clicked in order; a key with no button stops the
// test.
TEST_P(CalculatorTest, ShowsWhatTheKeysMake)
{
    shell::frmCalculator calculator(context, host);
    calculator.show();
    EXPECT_EQ(calculator.ReadoutText(), QStringLiteral("0,"));
    const QList<QPushButton *> buttons = calculator.findChildren<QPushButton *>();
    for (const QString &key : GetParam().keys) {
        const auto found = std::find_if(buttons.begin(), buttons.end(),
                                        [&key](QPushButton *b) { return b->text() == key; });
        ASSERT_NE(found, buttons.end()) << key.toStdString();
        (*found)->click();
    }
    EXPECT_EQ(calculator.ReadoutText(), GetParam().readout);
}

// Traces: 7/0= keeps 7; 5 X - 3 = reads - as the sign of 3, giving -15; 50 + 10 % = gives 5, ten
// percent of 50; CE drops only the 5 of 4+5, so 4+2 shows 6; C forgets the addition, leaving 2 as
// typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalculatorTest,
    ::testing::Values(
        CalcCase{"DigitsBuildBeforeTheSeparator", {"C", "1", "2"}, QStringLiteral("12,")},
        CalcCase{"DecimalsAfterTheSeparator", {"1", "2", ".", "5"}, QStringLiteral("12,5")},
        CalcCase{"DivisionByZeroKeepsTheFirstOperand", {"7", "/", "0", "="}, QStringLiteral("7,")},
        CalcCase{"MinusAfterAnOperatorStartsANegativeNumber",
                 {"5", "X", "-", "3", "="},
                 QStringLiteral("-15")},
        CalcCase{"MinusFirst", {"-", "5", "+", "2", "="}, QStringLiteral("-3")},
        CalcCase{"Percent", {"5", "0", "+", "1", "0", "%", "="}, QStringLiteral("5")},
        CalcCase{"EqualsAgainKeepsTheResult", {"5", "X", "3", "=", "="}, QStringLiteral("15")},
        CalcCase{
            "ClearEntryKeepsTheOperation", {"4", "+", "5", "CE", "2", "="}, QStringLiteral("6")},
        CalcCase{"ClearForgetsTheOperation", {"4", "+", "5", "C", "2", "="}, QStringLiteral("2,")},
        CalcCase{"Decimals", {"1", ".", "5", "X", "3", "="}, QStringLiteral("4,5")}),
    [](const auto &info) { return std::string(info.param.name); });

// Typed keys: "\n" is Enter, "\x1b" Esc, every other character is typed as it is.
class CalculatorKeyboardTest : public DialogTest, public ::testing::WithParamInterface<CalcCase> {};

// Keys are typed without showing the window; the grab returns false when the screenshot folder
// variable is not set.
TEST_F(DialogTest, CalculatorScreenshot)
{
    shell::frmCalculator calculator(context, host);
    QTest::keyClicks(&calculator, QStringLiteral("1234,5"));
    if (!fixtures::GrabWindow(&calculator, QStringLiteral("frmCalculator")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
}

TEST_P(CalculatorKeyboardTest, TakesTheKeysFromTheKeyboard)
{
    shell::frmCalculator calculator(context, host);
    calculator.show();
    // Each string is typed character by character, so one string can carry several keys.
    for (const QString &keys : GetParam().keys)
        for (const QChar c : keys) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(&calculator, Qt::Key_Return);
            else if (c == QLatin1Char('\x1b'))
                QTest::keyClick(&calculator, Qt::Key_Escape);
            else
                QTest::keyClick(&calculator, c.toLatin1());
        }
    EXPECT_EQ(calculator.ReadoutText(), GetParam().readout);
    // Escape clears the readout but must not close the window.
    EXPECT_TRUE(calculator.isVisible());
}

// Comma and point both start decimals, * multiplies, and Enter and = both give the result; 9/4
// shows 2,25.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalculatorKeyboardTest,
    ::testing::Values(CalcCase{"DigitsAndComma", {"12,5"}, QStringLiteral("12,5")},
                      CalcCase{"PointAsDecimal", {"1.5*3="}, QStringLiteral("4,5")},
                      CalcCase{"EnterGivesTheResult", {"12+30\n"}, QStringLiteral("42")},
                      CalcCase{"MinusAfterAnOperator", {"5*-3\n"}, QStringLiteral("-15")},
                      CalcCase{"DivisionAndPercent", {"50+10%="}, QStringLiteral("5")},
                      CalcCase{"Division", {"9/4\n"}, QStringLiteral("2,25")},
                      CalcCase{"EscClears", {"4+5\x1b", "2\n"}, QStringLiteral("2,")}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Update-check settings -------------------------------------------------------------------

class UpdateSettingsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Known stored values: checks on (-1), schedule 1 and a fixed date that no test's save
        // could write.
        db().Execute(QStringLiteral(
            "UPDATE System SET AU_Checked = -1, AU_Schedule = 1, AU_Date = '2024-01-31'"));
    }
    db::Value System(const QString &column)
    {
        // The column name is formatted into the query; callers pass only fixed column names.
        return db().Scalar(QStringLiteral("SELECT %1 FROM System").arg(column));
    }
};

// Before any change, save (cmdAction_1) is disabled and the stored choices show; cancelling with
// cmdAction_2 leaves the stored date untouched.
TEST_F(UpdateSettingsTest, OpeningAndClosingChangesNothing)
{
    shell::frmAutoUpdate window(context, messages);
    window.show();
    auto *save = Find<QPushButton>(&window, QStringLiteral("cmdAction_1"));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(&window, QStringLiteral("obSchedule_1"))->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(&window, QStringLiteral("chkAutoUpdate"))->isChecked());
    Find<QPushButton>(&window, QStringLiteral("cmdAction_2"))->click();

    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(System(QStringLiteral("AU_Date")).toString(), QStringLiteral("2024-01-31"));
}

// No text may be cut off at the window's default size, which must be at least 508 by 251.
TEST_F(UpdateSettingsTest, ShowsEveryTextWholeAtItsDefaultSize)
{
    shell::frmAutoUpdate window(context, messages);
    EXPECT_TRUE(shelltest::ClippedTexts(window).isEmpty())
        << shelltest::ClippedTexts(window).join(u' ').toStdString();
    EXPECT_GE(window.width(), 508);
    EXPECT_GE(window.height(), 251);
}

TEST_F(UpdateSettingsTest, Screenshot)
{
    shell::frmAutoUpdate window(context, messages);
    if (!fixtures::GrabWindow(&window, QStringLiteral("frmAutoUpdate")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
}

// Choosing monthly, then unchecking the box, disables the options but keeps monthly chosen; saving
// stores checks off (0), schedule 2 and today's date, and hides the window.
TEST_F(UpdateSettingsTest, SavingStoresTheChoiceAndRestartsTheInterval)
{
    shell::frmAutoUpdate window(context, messages);
    window.show();
    auto *monthly = Find<QRadioButton>(&window, QStringLiteral("obSchedule_2"));
    monthly->click();
    auto *box = Find<QCheckBox>(&window, QStringLiteral("chkAutoUpdate"));
    box->click();
    EXPECT_FALSE(monthly->isEnabled()) << "the options follow the box";
    EXPECT_TRUE(monthly->isChecked());
    Find<QPushButton>(&window, QStringLiteral("cmdAction_1"))->click();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(System(QStringLiteral("AU_Checked")).toInt(), 0);
    EXPECT_EQ(System(QStringLiteral("AU_Schedule")).toInt(), 2);
    EXPECT_EQ(System(QStringLiteral("AU_Date")).toDate(), QDate::currentDate());
}

// cmdAction_0 with obSchedule_0 chosen hides the window and stores neither the schedule nor a new
// date.
TEST_F(UpdateSettingsTest, CheckingNowStoresNothing)
{
    shell::frmAutoUpdate window(context, messages);
    window.show();
    Find<QRadioButton>(&window, QStringLiteral("obSchedule_0"))->click();
    Find<QPushButton>(&window, QStringLiteral("cmdAction_0"))->click();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(System(QStringLiteral("AU_Schedule")).toInt(), 1);
    EXPECT_EQ(System(QStringLiteral("AU_Date")).toString(), QStringLiteral("2024-01-31"));
}

// --- Tips ------------------------------------------------------------------------------------

class TipsTest : public DialogTest {
protected:
    QString TipsFile(const QByteArray &content)
    {
        // Writes the content to tips.html in the temporary folder and returns its path; the folder
        // goes away with the fixture.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("tips.html"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QTemporaryDir dir;
};

struct TipsCase {
    const char *name;
    QByteArray content;
    // After opening, then after each "Επόμενη": next enabled, previous enabled.
    std::vector<std::pair<bool, bool>> states;
};

class TipsButtonsTest : public TipsTest, public ::testing::WithParamInterface<TipsCase> {};

// Step 0 checks the buttons as opened, and each later step clicks next once before checking.
TEST_P(TipsButtonsTest, NextAndPreviousFollowThePosition)
{
    const TipsCase &c = GetParam();
    shell::frmTipOfDay window(context, TipsFile(c.content));
    ASSERT_TRUE(window.Loaded());
    auto *next = Find<QPushButton>(&window, QStringLiteral("cmdNextTip"));
    auto *previous = Find<QPushButton>(&window, QStringLiteral("cmdPreviousTip"));
    for (std::size_t step = 0; step < c.states.size(); ++step) {
        SCOPED_TRACE(step);
        if (step > 0)
            next->click();
        EXPECT_EQ(next->isEnabled(), c.states[step].first);
        EXPECT_EQ(previous->isEnabled(), c.states[step].second);
    }
}

// Three items enable next until the last and previous after the first; one item, an empty file or
// a file of "#" notes leaves both disabled.
INSTANTIATE_TEST_SUITE_P(Cases, TipsButtonsTest,
                         ::testing::Values(TipsCase{"Three",
                                                    "<p>1</p>\n<p>2</p>\n<p>3</p>\n",
                                                    {{true, false}, {true, true}, {false, true}}},
                                           TipsCase{"One", "<p>1</p>\n", {{false, false}}},
                                           TipsCase{"NoLine", "", {{false, false}}},
                                           TipsCase{"NotesOnly", "# a note\n", {{false, false}}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TipsTest, PreviousReturnsToTheFirstItem)
{
    shell::frmTipOfDay window(context, TipsFile("<p>one</p>\n<p>two</p>\n"));
    Find<QPushButton>(&window, QStringLiteral("cmdNextTip"))->click();
    // Next moves to the second item; previous then returns to the first, under the same heading
    // text.
    EXPECT_TRUE(window.CurrentTipHtml().endsWith(QStringLiteral("<p>two</p>")));
    Find<QPushButton>(&window, QStringLiteral("cmdPreviousTip"))->click();
    EXPECT_TRUE(window.CurrentTipHtml().endsWith(QStringLiteral("<p>one</p>")));
    EXPECT_TRUE(window.CurrentTipHtml().contains(QStringLiteral("Γνωρίζετε ότι...")));
    // Back at the first item, previous is disabled and next enabled again.
    EXPECT_FALSE(Find<QPushButton>(&window, QStringLiteral("cmdPreviousTip"))->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(&window, QStringLiteral("cmdNextTip"))->isEnabled());
}

TEST_F(TipsTest, AnEmptyLineIsAnItemWithTheHeadingAlone)
{
    // A single empty line still counts as an item: its html is the heading and an empty paragraph.
    shell::frmTipOfDay window(context, TipsFile("\n"));
    EXPECT_TRUE(window.CurrentTipHtml().endsWith(QStringLiteral("</p>")));
    EXPECT_TRUE(window.CurrentTipHtml().contains(QStringLiteral("Γνωρίζετε ότι...")));
}

TEST_F(TipsTest, AMissingFileOpensNothing)
{
    shell::frmTipOfDay window(context, QDir(dir.path()).filePath(QStringLiteral("none.html")));
    // A path that does not exist leaves the window with nothing loaded.
    EXPECT_FALSE(window.Loaded());
}

TEST_F(TipsTest, TheShippedTipsLoadWithoutTheirNotes)
{
    // Without a path the window reads the tips file that ships with the program; its "authored"
    // notes must not reach the shown html.
    shell::frmTipOfDay window(context);
    ASSERT_TRUE(window.Loaded());
    EXPECT_TRUE(window.CurrentTipHtml().contains(QStringLiteral("<b>")));
    EXPECT_FALSE(window.CurrentTipHtml().contains(QStringLiteral("authored")));
}

TEST_F(TipsTest, TheStartupChoiceIsKeptPerUser)
{
    // The user's settings are removed first, so the box starts from its default.
    settings::Remove(settings::Scope::User, QStringLiteral("TarvinoPro"));
    shell::frmTipOfDay window(context, TipsFile("<p>1</p>\n"));
    auto *box = Find<QCheckBox>(&window, QStringLiteral("chkLoadTipsAtStartup"));
    EXPECT_TRUE(box->isChecked()) << "shown by default";
    // Unchecking stores "0" under the user's settings, and ShowAtStartup reads it back as false;
    // checking again makes it true.
    box->click();
    EXPECT_EQ(shell::GetSettingString(true, QStringLiteral("\\TarvinoPro"),
                                      QStringLiteral("Show Tips at Startup"), QString()),
              QStringLiteral("0"));
    EXPECT_FALSE(shell::frmTipOfDay::ShowAtStartup(context));
    box->click();
    EXPECT_TRUE(shell::frmTipOfDay::ShowAtStartup(context));
}

TEST_F(TipsTest, ResizingKeepsTheButtonsAtTheRightEdge)
{
    shell::frmTipOfDay window(context, TipsFile("<p>1</p>\n"));
    window.show();
    auto *next = Find<QPushButton>(&window, QStringLiteral("cmdNextTip"));
    auto *browser = Find<QTextBrowser>(&window, QStringLiteral("brwCurrentTip"));
    // At 600 wide the buttons end 7 pixels from the right edge, close lines up with next, and the
    // browser ends 7 pixels before the buttons.
    window.resize(600, 400);
    EXPECT_EQ(next->x() + next->width() + 7, 600);
    EXPECT_EQ(Find<QPushButton>(&window, QStringLiteral("cmdClose"))->x(), next->x());
    EXPECT_EQ(browser->x() + browser->width() + 7, next->x());
    const QRect before = next->geometry();
    // At 300 by 30 the layout leaves the buttons where they were.
    window.resize(300, 30);
    EXPECT_EQ(next->geometry(), before) << "too low a window moves nothing";
}

// --- About, privacy statement, deadlines -----------------------------------------------------

TEST(AboutVersionText, WritesTheMinorNumberWithTwoDigits)
{
    // The minor number is padded to two digits: 5 becomes "05", while 45 stays as it is.
    EXPECT_EQ(shell::AboutVersionText(3, 5), QStringLiteral("3.05"));
    EXPECT_EQ(shell::AboutVersionText(3, 45), QStringLiteral("3.45"));
}

// The about window shows the database path after a fixed label. A left-button release on lbWeb_1
// opens the privacy statement as a modal dialog, whose title and text the driver records before
// rejecting it; the about window stays open.
TEST_F(DialogTest, AboutShowsTheDatabaseAndOpensThePrivacyStatement)
{
    shell::frmAbout about(context, messages);
    about.show();
    EXPECT_EQ(Find<QLabel>(&about, QStringLiteral("lbdbpath"))->text(),
              QStringLiteral(" Βάση Δεδομένων: ") + data.databasePath());
    QString statement;
    answers.Drive([&statement](QDialog &dialog) {
        if (auto *text = dialog.findChild<QTextBrowser *>(QStringLiteral("txt")))
            statement = dialog.windowTitle() + QLatin1Char('|') + text->toPlainText();
        return int(QDialog::Rejected);
    });
    QLabel *privacy = Find<QLabel>(&about, QStringLiteral("lbWeb_1"));
    // Only the release is sent, at a point inside the label, which is enough for the label to
    // react.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        privacy->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(privacy, &release);

    EXPECT_TRUE(statement.startsWith(QStringLiteral("Δήλωση περί απορρήτου")));
    EXPECT_TRUE(statement.contains(QStringLiteral("1. Ποια δεδομένα τηρεί η εφαρμογή")));
    EXPECT_TRUE(about.isVisible());
}

TEST(WebAddressTest, OnlyWebPagesAreOpened)
{
    // Only addresses with an http or https scheme count; file, javascript, empty and scheme-less
    // addresses do not.
    const std::pair<const char *, bool> cases[] = {
        {"https://www.aade.gr/", true},
        {"http://example.gr/page", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"www.aade.gr", false},
    };
    for (const auto &[address, opened] : cases)
        EXPECT_EQ(shell::IsWebAddress(QString::fromUtf8(address)), opened) << address;
}

// Quarters count from 0, so obIKA_2 shows the third one, whose label holds the 07/2008 - 09/2008
// range.
TEST(DeadlinesWindow, ShowsTheTableOfTheChosenQuarterOnly)
{
    shell::frmAPDInfo window;
    window.show();
    EXPECT_EQ(window.ShownQuarter(), 0);
    Find<QRadioButton>(&window, QStringLiteral("obIKA_2"))->click();
    EXPECT_EQ(window.ShownQuarter(), 2);
    const QString third = Find<QLabel>(&window, QStringLiteral("pbIKA_2"))->text();
    EXPECT_TRUE(third.contains(QStringLiteral("07/2008 - 09/2008"))) << third.toStdString();
}

} // namespace
