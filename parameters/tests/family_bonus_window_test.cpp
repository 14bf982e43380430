/*
 * Drives the family-bonus window against the session database the way a user would, with scripted
 * answers to its message boxes. Helpers find the year combo, the action buttons cmdAction_<n> and
 * the six amount inputs mhCondition_<i> by object name. Results are checked in three places: the
 * FamilyBonus table, the fields on screen, and the window's unloaded signal, which a spy counts
 * from Open on. Each test must call Open before using any other helper.
 */
#include "parameters/family_bonus_window.h"
#include "parameters/window_support.h"
#include "parameters_fixture.h"
#include "shell/controls/locale_inputs.h"
#include "testing/held_elsewhere.h"
#include "testing/window_grab.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

namespace {

using parameters::frmFamilyBonus;
using paramtest::Find;

using enum parameters::Action;

class FamilyBonusTest : public paramtest::SessionTest {
protected:
    frmFamilyBonus &Open()
    {
        // Each call builds a new window, and the spy is attached afterwards, so its count covers
        // only that window's closes.
        window = std::make_unique<frmFamilyBonus>(context, messages, host);
        unloaded = std::make_unique<QSignalSpy>(window.get(), &frmFamilyBonus::unloaded);
        return *window;
    }

    QComboBox *Years() { return Find<QComboBox>(window.get(), "cmbYear"); }
    QPushButton *Button(int action)
    {
        return Find<QPushButton>(window.get(), QStringLiteral("cmdAction_%1").arg(action));
    }
    void Click(int action)
    {
        // Asserting visibility and enablement first makes a test fail outright, because click() on
        // a disabled button would do nothing silently.
        ASSERT_FALSE(Button(action)->isHidden()) << action;
        ASSERT_TRUE(Button(action)->isEnabled()) << action;
        Button(action)->click();
    }
    void ChooseYear(int year)
    {
        const int index = Years()->findText(QString::number(year));
        ASSERT_GE(index, 0);
        ASSERT_TRUE(Years()->isEnabled());
        Years()->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which is the signal for a user's choice, so it
        // is emitted by hand for the window to react as it would to the user.
        emit Years()->activated(index);
    }
    shell::NumberInput *Amount(int i)
    {
        return Find<shell::NumberInput>(window.get(), QStringLiteral("mhCondition_%1").arg(i));
    }
    // Types the amounts as the user would: text in the regional format.
    void Type(const QStringList &amounts)
    {
        for (int i = 0; i < amounts.size(); ++i) {
            Amount(i)->setText(amounts[i]);
            // Setting text from code leaves the field unmodified, so the flag is set as real
            // typing would set it; the window's changed-or-not checks depend on it.
            Amount(i)->setModified(true);
        }
    }
    QStringList Shown()
    {
        QStringList texts;
        for (int i = 0; i < 6; ++i)
            texts << Amount(i)->text();
        return texts;
    }
    QList<double> Stored(int year)
    {
        QList<double> amounts;
        db::Recordset rs =
            db().Query(QStringLiteral("SELECT * FROM FamilyBonus WHERE Year = ?"), {year});
        // Reads Condition0 to Condition5 from the first matching row without moving on, and
        // returns an empty list when the year has no row.
        for (int i = 0; !rs.Eof() && i < 6; ++i)
            amounts << rs.Field(QStringLiteral("Condition%1").arg(i)).toDouble();
        return amounts;
    }
    // total_changes() counts every row changed on this connection, so an equal count before and
    // after means nothing was written.
    std::int64_t Writes() { return db().Scalar(QStringLiteral("SELECT total_changes()")).toInt(); }

    std::unique_ptr<frmFamilyBonus> window;
    std::unique_ptr<QSignalSpy> unloaded;
};

TEST_F(FamilyBonusTest, ANewYearIsInsertedWithItsCents)
{
    // A married employee with two children, so the engine check below adds one spouse amount and
    // two child amounts.
    const std::int64_t employee =
        AddEmployee(QStringLiteral("1"), QStringLiteral("ΠΕ"), QStringLiteral("Έγγαμος/η"), 2);
    Open();
    // The working year has no row: the window opens on the first year.
    EXPECT_EQ(Years()->currentText(), QStringLiteral("2001"));
    ChooseYear(2025);
    EXPECT_TRUE(Button(kNew)->isEnabled());
    EXPECT_FALSE(Button(kEdit)->isEnabled());
    EXPECT_EQ(Find<QLabel>(window.get(), "lbInfo")->text(),
              QStringLiteral("Για το έτος 2025 δεν υπάρχουν Αποθηκευμένες τιμές. για αυτό το "
                             "έτος μπορείτε να κάνετε μόνο Νέα Εγγραφή."));

    Click(kNew);
    EXPECT_FALSE(Years()->isEnabled());
    Type({"35,87", "18,45", "18,45", "40,01", "46,03", "0,99"});
    // Saving a new year must insert the row and leave the window open, with New disabled and Edit
    // enabled.
    Click(kSave);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript();
    EXPECT_FALSE(window->Editing());
    EXPECT_TRUE(Years()->isEnabled());
    EXPECT_EQ(Stored(2025), (QList<double>{35.87, 18.45, 18.45, 40.01, 46.03, 0.99}));
    // The year must be stored as an integer, not as text.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT typeof(Year) FROM FamilyBonus")).toString(),
              QStringLiteral("integer"));
    EXPECT_EQ(Shown(), (QStringList{"35,87", "18,45", "18,45", "40,01", "46,03", "0,99"}));
    EXPECT_FALSE(Button(kNew)->isEnabled());
    EXPECT_TRUE(Button(kEdit)->isEnabled());

    // The engine takes the spouse and two children from the saved amounts.
    EXPECT_DOUBLE_EQ(EngineAmount(employee, 2, QDate(2025, 3, 31)), 72.77);
}

TEST_F(FamilyBonusTest, AStoredYearIsUpdated)
{
    db().Execute(QStringLiteral("INSERT INTO FamilyBonus (Year, Condition0, Condition1) "
                                "VALUES (2025, 35.87, 18.45)"));
    Open();
    EXPECT_EQ(Years()->currentText(), QStringLiteral("2025"));
    EXPECT_FALSE(Button(kNew)->isEnabled());
    EXPECT_TRUE(Button(kEdit)->isEnabled());
    // Missing amounts read 0.
    EXPECT_EQ(Shown(), (QStringList{"35,87", "18,45", "0,00", "0,00", "0,00", "0,00"}));

    Click(kEdit);
    Type({"35,87", "18,45", "20,10", "40", "46,03", "5,5"});
    Click(kSave);
    EXPECT_EQ(Stored(2025), (QList<double>{35.87, 18.45, 20.10, 40, 46.03, 5.5}));
    // The edit updated the existing row instead of adding a second one.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM FamilyBonus")).toInt(), 1);
    // Saving real changes keeps the window open, unlike the unchanged save in the next test.
    EXPECT_EQ(unloaded->count(), 0);
}

TEST_F(FamilyBonusTest, AnUnchangedSaveWritesNothingAndCloses)
{
    db().Execute(QStringLiteral("INSERT INTO FamilyBonus (Year, Condition0) VALUES (2025, 10)"));
    Open();
    Click(kEdit);
    const std::int64_t before = Writes();
    Click(kSave);
    // No row was touched, and the save still closes the window, as the unloaded count of 1 shows.
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(unloaded->count(), 1);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript();
}

TEST_F(FamilyBonusTest, TheYearStaysFixedWhileEditingAndTypedAmountsAreNotDroppedUnasked)
{
    db().Execute(QStringLiteral("INSERT INTO FamilyBonus (Year, Condition0) VALUES (2025, 10)"));
    Open();
    Click(kEdit);
    Type({"12,00"});

    // Cancel answered No: still editing, the year still fixed.
    answers.Answer(shell::Answer::No);
    // Cancel asks for confirmation first, and the scripted No keeps the edit.
    Click(kCancel);
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].text, QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"));
    EXPECT_TRUE(window->Editing());
    EXPECT_FALSE(Years()->isEnabled());
    EXPECT_FALSE(Amount(0)->isReadOnly());

    // Closing while editing asks the same; No keeps the window.
    answers.Answer(shell::Answer::No);
    // close() returns false because the close was refused.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(unloaded->count(), 0);
    EXPECT_EQ(answers.messages().size(), 2u);

    // Cancel answered Yes brings the stored amounts back.
    answers.Answer(shell::Answer::Yes);
    Click(kCancel);
    EXPECT_FALSE(window->Editing());
    EXPECT_TRUE(Years()->isEnabled());
    EXPECT_TRUE(Amount(0)->isReadOnly());
    EXPECT_EQ(Amount(0)->text(), QStringLiteral("10,00"));
    EXPECT_EQ(Stored(2025).value(0), 10);

    // Nothing typed: closing asks nothing.
    Click(kEdit);
    // Messages are cleared first, so the empty check proves that closing with nothing typed asks
    // nothing.
    answers.Clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(answers.messages().empty());
    EXPECT_EQ(unloaded->count(), 1);
}

// Another year chosen while another workstation holds the file: the list goes back to the year
// whose amounts are shown, never a year shown as having none; a cancel under the hold keeps
// the typed amounts in edit mode until the stored ones are read.
TEST_F(FamilyBonusTest, AYearChosenOrACancelUnderAHoldKeepsWhatIsShown)
{
    db().Execute(QStringLiteral("INSERT INTO FamilyBonus (Year, Condition0) VALUES (2025, 10), "
                                "(2024, 20)"));
    Open();
    ASSERT_EQ(Years()->currentText(), QStringLiteral("2025"));
    // A 50 ms busy timeout makes each database access under the hold give up quickly instead of
    // waiting.
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        // The hold lasts only for this block and is released at its closing brace.
        const fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
        ChooseYear(2024);
    }
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript();
    EXPECT_EQ(answers.messages()[0].text,
              fixtures::BusyText(QStringLiteral("η επιλογή έτους δεν άλλαξε")));
    // The refused year change leaves the combo, the amounts and the buttons as they were for 2025.
    EXPECT_EQ(Years()->currentText(), QStringLiteral("2025"));
    EXPECT_EQ(Amount(0)->text(), QStringLiteral("10,00"));
    EXPECT_TRUE(Button(kEdit)->isEnabled());
    EXPECT_FALSE(Button(kNew)->isEnabled());

    Click(kEdit);
    Type({"12,00"});
    answers.Clear();
    {
        const fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
        // Yes answers the cancel confirmation, and the reload that follows meets the hold.
        answers.Answer(shell::Answer::Yes);
        Click(kCancel);
    }
    // Two messages: the confirmation and then the busy notice.
    ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript();
    EXPECT_EQ(answers.messages()[1].text,
              fixtures::BusyText(QStringLiteral("η ακύρωση δεν έγινε")));
    EXPECT_TRUE(window->Editing());
    EXPECT_EQ(Amount(0)->text(), QStringLiteral("12,00"));

    // With the hold gone, the same cancel now restores the stored 10,00.
    answers.Answer(shell::Answer::Yes);
    Click(kCancel);
    EXPECT_FALSE(window->Editing());
    EXPECT_EQ(Amount(0)->text(), QStringLiteral("10,00"));
}

TEST_F(FamilyBonusTest, AFailedSaveStoresNothingAndClosesTheWindow)
{
    // The temporary trigger aborts every insert into FamilyBonus, so any save of a new year fails.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_year BEFORE INSERT ON FamilyBonus "
                                "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    Open();
    // 2024 has no row, so New is the action offered.
    ChooseYear(2024);
    Click(kNew);
    Type({"1,00"});
    Click(kSave);
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Critical);
    EXPECT_TRUE(answers.messages()[0].text.contains(
        QStringLiteral("Αποθήκευση Τιμών Οικογενειακής Παροχής")))
        << answers.Transcript();
    // A failed save shows one critical message, closes the window and leaves the table empty.
    EXPECT_EQ(unloaded->count(), 1);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM FamilyBonus")).toInt(), 0);
}

TEST_F(FamilyBonusTest, Screenshot)
{
    // The test runs only when screenshot capture is configured and is otherwise skipped.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    db().Execute(QStringLiteral("INSERT INTO FamilyBonus (Year, Condition0, Condition1, "
                                "Condition2, Condition3, Condition4, Condition5) VALUES "
                                "(2025, 35.87, 18.45, 18.45, 40.01, 46.03, 46.03)"));
    Open();
    EXPECT_TRUE(fixtures::GrabWindow(window.get(), QStringLiteral("frmFamilyBonus")));
    // Grabs the window once read-only and once in edit mode.
    Click(kEdit);
    EXPECT_TRUE(fixtures::GrabWindow(window.get(), QStringLiteral("frmFamilyBonus_editing")));
}

} // namespace
