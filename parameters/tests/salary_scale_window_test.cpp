/*
 * Drives the salary scale window through its combo boxes, command buttons, month inputs and grid
 * model, checking what it shows, which message boxes it raises and which MKlim rows end up stored.
 * The fixture seeds MKlim directly with StoreSet and reads it back with StoredSets, so the tests
 * check the table itself rather than the window's view of it. Open must come first: every other
 * helper finds its control by object name inside the window it created. Replies to boxes are
 * queued on `answers` before the click that raises them, and Titles drains what was recorded
 * between steps. Several tests hold the database from elsewhere around one action, to check that
 * the window keeps its state and reports the hold once.
 */
#include "parameters/salary_scale_window.h"
#include "parameters/window_support.h"
#include "parameters_fixture.h"
#include "shell/controls/locale_inputs.h"
#include "shell/messages/guard.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <memory>

namespace {

using parameters::SalaryScaleWindow;
using parameters::ScaleGeneration;
using paramtest::Find;

// Adds to the session fixture the helpers that seed and read MKlim and drive the one window a test
// has open at a time.
class ScaleWindowTest : public paramtest::SessionTest {
protected:
    // A stored set of `rows` steps labelled 1, 2 ... with amounts first, first + 10 ...
    void StoreSet(const QString &type, int year, const QString &category, int from, int to,
                  double first, int rows = 19)
    {
        // Row i gets Description i + 1, YearPrev 2 * i and amount first + 10 * i. With first 1000
        // and the default 19 rows, the amounts run from 1000 to 1180, and the fifth row (i = 4)
        // holds 1040, which the first test reads at grid cell (4, 5).
        for (int i = 0; i < rows; ++i)
            db().Execute(
                QStringLiteral("INSERT INTO MKlim (Category, Year, YearPrev, "
                               "Description, MKAmnt, MonthFrom, MonthTo, klimType) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {category, year, 2 * i, QString::number(i + 1), first + 10 * i, from, to, type});
    }

    // The month ranges stored for a year and category, with their row counts: "1-9:19".
    QStringList StoredSets(const QString &type, int year, const QString &category)
    {
        QStringList sets;
        // Rows are grouped by their month range, so one stored set gives one entry. Ordering by
        // MonthFrom makes the list comparable as a whole, for example {"1-9:19", "10-12:19"}.
        for (db::Recordset rs = db().Query(
                 QStringLiteral("SELECT MonthFrom, MonthTo, COUNT(*) FROM MKlim WHERE klimType = ? "
                                "AND Year = ? AND Category = ? GROUP BY MonthFrom, MonthTo "
                                "ORDER BY MonthFrom"),
                 {type, year, category});
             !rs.Eof(); rs.MoveNext())
            sets << QStringLiteral("%1-%2:%3")
                        .arg(rs.Field(0).toInt())
                        .arg(rs.Field(1).toInt())
                        .arg(rs.Field(2).toInt());
        return sets;
    }

    SalaryScaleWindow &Open(ScaleGeneration generation)
    {
        // Assigning destroys any window a previous Open created. Tests that reopen inside a loop
        // therefore start each pass from a fresh window.
        window = std::make_unique<SalaryScaleWindow>(generation, context, messages, host);
        return *window;
    }

    void Choose(const QString &combo, const QString &text)
    {
        auto *box = Find<QComboBox>(window.get(), combo);
        // findText matches the whole entry text, so a category must be passed exactly as the list
        // shows it.
        const int index = box->findText(text);
        // A failed ASSERT inside a void helper returns only from the helper. The test goes on, but
        // the failure is still recorded.
        ASSERT_GE(index, 0) << combo << ": " << text;
        ASSERT_TRUE(box->isEnabled()) << combo;
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt reserves for user choices. The
        // signal is emitted by hand so that the window reacts as it would to a click in the list.
        emit box->activated(index);
    }

    void Click(int action)
    {
        // The Action value becomes the button's name: kSave, which is 2, finds cmdAction_2. A
        // hidden or disabled button fails the step instead of being clicked silently.
        auto *button = Find<QPushButton>(window.get(), QStringLiteral("cmdAction_%1").arg(action));
        ASSERT_FALSE(button->isHidden()) << action;
        ASSERT_TRUE(button->isEnabled()) << action;
        button->click();
    }

    void SetMonths(int from, int to)
    {
        Find<shell::NumberInput>(window.get(), QStringLiteral("mhMonthFrom"))->SetValue(from);
        Find<shell::NumberInput>(window.get(), QStringLiteral("mhMonthTo"))->SetValue(to);
    }

    QString Months()
    {
        // The two inputs are read as displayed text joined by a dash, giving "1-12" for a whole
        // year, so refused values such as "12-10" can be compared as the window left them.
        return Find<shell::NumberInput>(window.get(), QStringLiteral("mhMonthFrom"))->text() +
               QLatin1Char('-') +
               Find<shell::NumberInput>(window.get(), QStringLiteral("mhMonthTo"))->text();
    }

    QAbstractItemModel *Grid() { return Find<QTableView>(window.get(), "tdbgMKlim")->model(); }
    QString Cell(int row, int column) { return Grid()->index(row, column).data().toString(); }

    // The titles of the boxes shown since the last call.
    QStringList Titles()
    {
        QStringList titles;
        for (const shell::Message &message : answers.messages())
            titles << message.title;
        // Clearing after reading makes each call report only the boxes raised since the previous
        // call. Tests that check `answers.messages()` afterwards see an empty list.
        answers.Clear();
        return titles;
    }

    std::unique_ptr<SalaryScaleWindow> window;
};

using enum parameters::Action;

TEST_F(ScaleWindowTest, EditingARangeAddingASecondAndDeletingByZeroMonths)
{
    StoreSet(QStringLiteral("03"), 2024, QStringLiteral("ΠΕ"), 1, 12, 1000);
    // The employee is on step "5", which is grid row 4, so the engine amounts below can be traced
    // to that row of each set.
    const std::int64_t employee = AddEmployee(QStringLiteral("5"), QStringLiteral("ΠΕ"));
    Open(ScaleGeneration::UnifiedTwo);

    // The stored set: one range, shown at once.
    Choose("cmbMKCategory", QStringLiteral("ΠΕ"));
    // With a single stored range the month list stays hidden and the set loads as soon as the
    // category is chosen.
    EXPECT_TRUE(Find<QComboBox>(window.get(), "cmbMonths")->isHidden());
    ASSERT_EQ(Grid()->rowCount(), 19);
    EXPECT_EQ(Cell(4, 5), QStringLiteral("1.040,00"));
    EXPECT_EQ(Find<QLabel>(window.get(), "lbInfo")->text(),
              QStringLiteral("Μ.Κ. Έτους 2024 και Κατηγορίας ΠΕ"));
    EXPECT_EQ(Months(), QStringLiteral("1-12"));

    // 1-12 becomes 1-9.
    Click(kEdit);
    SetMonths(1, 9);
    Click(kSave);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript();
    EXPECT_FALSE(window->Editing());
    EXPECT_EQ(StoredSets("03", 2024, "ΠΕ"), QStringList{"1-9:19"});

    // A new set 10-12 from the automatic filling.
    Click(kNew);
    Choose("cmbMKYear", QStringLiteral("2024"));
    Choose("cmbMKCategory", QStringLiteral("ΠΕ"));
    ASSERT_EQ(Grid()->rowCount(), 19);
    EXPECT_EQ(Find<QLabel>(window.get(), "lbInfo")->text(),
              QStringLiteral("Νέα Εγγραφή Μ.Κ. Έτους 2024 και Κατηγορίας ΠΕ"));
    EXPECT_EQ(Find<shell::NumberInput>(window.get(), "mhYEAmnt")->Value(), 780);
    // The Yes is queued before the click so that it answers the confirmation box. That box carries
    // the window's own title, as the next check shows.
    answers.Answer(shell::Answer::Yes);
    Click(kAutoFill);
    EXPECT_EQ(Titles(), QStringList{window->windowTitle()});
    EXPECT_EQ(Cell(0, 5), QStringLiteral("1.162,00"));
    SetMonths(10, 12);
    Click(kSave);
    EXPECT_TRUE(Titles().isEmpty());
    EXPECT_EQ(StoredSets("03", 2024, "ΠΕ"), (QStringList{"1-9:19", "10-12:19"}));

    // October falls in the new 10-12 set, whose row 4 shows 1398. May falls in the edited 1-9 set,
    // whose row 4 is still 1000 + 10 * 4 = 1040.
    EXPECT_EQ(EngineAmount(employee, 5, QDate(2024, 10, 31)), 1398);
    EXPECT_EQ(EngineAmount(employee, 5, QDate(2024, 5, 31)), 1040);

    // Two ranges: the user picks one.
    Choose("cmbMKCategory", QStringLiteral("ΠΕ"));
    auto *ranges = Find<QComboBox>(window.get(), "cmbMonths");
    EXPECT_FALSE(ranges->isHidden());
    ASSERT_EQ(ranges->count(), 2);
    EXPECT_EQ(ranges->itemText(0), QStringLiteral("1 - 9"));
    EXPECT_EQ(ranges->itemText(1), QStringLiteral("10 - 12"));
    Choose("cmbMonths", QStringLiteral("10 - 12"));
    EXPECT_EQ(Cell(4, 5), QStringLiteral("1.398,00"));

    // Months 0-0: No keeps the set, Yes deletes it.
    Click(kEdit);
    SetMonths(0, 0);
    // Answering No leaves the window in edit mode with 0-0 still typed, and both ranges stay
    // stored. Only the Yes that follows deletes the 10-12 set.
    answers.Answer(shell::Answer::No);
    Click(kSave);
    EXPECT_EQ(Titles(), QStringList{window->windowTitle()});
    EXPECT_TRUE(window->Editing());
    EXPECT_EQ(Months(), QStringLiteral("0-0"));
    EXPECT_EQ(StoredSets("03", 2024, "ΠΕ"), (QStringList{"1-9:19", "10-12:19"}));
    answers.Answer(shell::Answer::Yes);
    Click(kSave);
    EXPECT_FALSE(window->Editing());
    EXPECT_EQ(StoredSets("03", 2024, "ΠΕ"), QStringList{"1-9:19"});
}

// A year, a category or a month range chosen while another workstation holds the file: the list
// goes back to the entry whose scale the window shows, told once, the scale shown as it was.
TEST_F(ScaleWindowTest, AChoiceUnderAHoldKeepsTheScaleShown)
{
    StoreSet(QStringLiteral("03"), 2024, QStringLiteral("ΠΕ"), 1, 6, 1000);
    StoreSet(QStringLiteral("03"), 2024, QStringLiteral("ΠΕ"), 7, 12, 2000);
    StoreSet(QStringLiteral("03"), 2024, QStringLiteral("ΤΕ"), 1, 12, 3000);
    StoreSet(QStringLiteral("03"), 2023, QStringLiteral("ΠΕ"), 1, 12, 4000);
    Open(ScaleGeneration::UnifiedTwo);
    Choose("cmbMKYear", QStringLiteral("2024"));
    Choose("cmbMKCategory", QStringLiteral("ΠΕ"));
    Choose("cmbMonths", QStringLiteral("7 - 12"));
    ASSERT_EQ(Cell(0, 5), QStringLiteral("2.000,00"));
    const auto shown = [this] {
        QStringList texts;
        for (const char *list : {"cmbMKYear", "cmbMKCategory", "cmbMonths"})
            texts << Find<QComboBox>(window.get(), QLatin1String(list))->currentText();
        return texts.join(QLatin1Char('|')) + Cell(0, 5) + Months() +
               Find<QLabel>(window.get(), "lbInfo")->text();
    };
    const QString before = shown();
    struct Case {
        const char *list;
        const char *entry;
    };
    // Each case changes a different list: the month range, the category and then the year. Every
    // one must fall back to the 2024 / ΠΕ / 7 - 12 entry already shown.
    const Case cases[] = {{"cmbMonths", "1 - 6"}, {"cmbMKCategory", "ΤΕ"}, {"cmbMKYear", "2023"}};
    // A short busy timeout makes the window's reads give up quickly while the file is held,
    // instead of waiting on the hold.
    db().SetBusyTimeout(50);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        answers.Clear();
        {
            // The hold lives only in this block, so it is released before the message and the
            // shown state are checked.
            const fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
            Choose(QLatin1String(c.list), QString::fromUtf8(c.entry));
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript();
        EXPECT_EQ(answers.messages()[0].text,
                  QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από "
                                 "άλλο σταθμό εργασίας και η επιλογή δεν άλλαξε. Δοκιμάστε ξανά "
                                 "σε λίγο."));
        EXPECT_EQ(shown(), before);
    }
}

// "Ακύρωση" under another workstation's hold, of a stored set edited and of a new one: the years
// cannot be read to browse again, so the edit stays with what was typed, told once; once the
// hold is gone the cancel browses the stored years.
TEST_F(ScaleWindowTest, ACancelUnderAHoldKeepsTheTypedSetInEditMode)
{
    StoreSet(QStringLiteral("03"), 2024, QStringLiteral("ΠΕ"), 1, 12, 1000);
    Open(ScaleGeneration::UnifiedTwo);
    // The same steps run first for a stored set being edited and then for a new ΤΕ set, which the
    // fixture does not store.
    for (const parameters::Action command : {kEdit, kNew}) {
        SCOPED_TRACE(int(command));
        if (command == kEdit) {
            Choose("cmbMKCategory", QStringLiteral("ΠΕ"));
            Click(kEdit);
        } else {
            Click(kNew);
            Choose("cmbMKYear", QStringLiteral("2024"));
            Choose("cmbMKCategory", QStringLiteral("ΤΕ"));
        }
        ASSERT_TRUE(window->Editing());
        SetMonths(3, 9);
        // Typing into amount cell (0, 5) adds a grid change to the typed months, so the check
        // after the refused cancel covers both.
        ASSERT_TRUE(Grid()->setData(Grid()->index(0, 5), QStringLiteral("1234,5")));
        const QString typed = Months() + Cell(0, 5);
        db().SetBusyTimeout(50);
        answers.Clear();
        {
            const fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
            Click(kCancel);
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript();
        EXPECT_EQ(answers.messages()[0].text,
                  fixtures::BusyText(QStringLiteral("η ακύρωση δεν έγινε")));
        EXPECT_TRUE(window->Editing());
        EXPECT_EQ(Months() + Cell(0, 5), typed);

        answers.Clear();
        // With the hold gone the cancel succeeds. The year stays 2024, the category list offers
        // one entry with none chosen, and the grid is emptied.
        Click(kCancel);
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript();
        EXPECT_FALSE(window->Editing());
        auto *categories = Find<QComboBox>(window.get(), "cmbMKCategory");
        EXPECT_EQ(Find<QComboBox>(window.get(), "cmbMKYear")->currentText(),
                  QStringLiteral("2024"));
        EXPECT_EQ(categories->count(), 1);
        EXPECT_EQ(categories->currentIndex(), -1);
        EXPECT_EQ(Grid()->rowCount(), 0);
    }
}

// Another workstation's hold taken after the save's commit, before the years or the first
// year's categories are read again: the set is stored, told once as stored, and the edit ends.
TEST_F(ScaleWindowTest, AHoldAfterTheCommitIsToldOnceAsStored)
{
    // Each entry names the statement at which the hold is taken during the save's refresh, after
    // the commit: first the reading of the years, then the reading of the categories.
    const char *const reads[] = {"SELECT Year FROM MKlim", "SELECT Category FROM MKlim"};
    for (const char *read : reads) {
        SCOPED_TRACE(read);
        // Each pass reopens the window, so MKlim is reset to the one stored 1-12 set before it.
        db().Execute(QStringLiteral("DELETE FROM MKlim"));
        StoreSet(QStringLiteral("03"), 2024, QStringLiteral("ΠΕ"), 1, 12, 1000);
        Open(ScaleGeneration::UnifiedTwo);
        Choose("cmbMKCategory", QStringLiteral("ΠΕ"));
        Click(kEdit);
        SetMonths(1, 9);
        db().SetBusyTimeout(50);
        answers.Clear();
        {
            const fixtures::HeldAtStatement hold(db(), QString::fromLatin1(read));
            Click(kSave);
            EXPECT_TRUE(hold.taken());
        }
        // The helper returns an empty string when the messages report the save once, as stored but
        // not refreshed.
        EXPECT_EQ(shelltest::ToldOnceAsStored(answers.messages(), shell::StoredNotRefreshedText()),
                  "");
        EXPECT_EQ(StoredSets("03", 2024, "ΠΕ"), QStringList{"1-9:19"});
        EXPECT_FALSE(window->Editing());
    }
}

TEST_F(ScaleWindowTest, RangesThatCannotBeStoredAreRefused)
{
    StoreSet(QStringLiteral("03"), 2024, QStringLiteral("ΠΕ"), 1, 9, 1000);
    Open(ScaleGeneration::UnifiedTwo);
    Click(kNew);
    Choose("cmbMKYear", QStringLiteral("2024"));
    Choose("cmbMKCategory", QStringLiteral("ΠΕ"));

    struct Case {
        int from, to;
        const char *title;
        const char *monthsAfter;
    };
    const Case refused[] = {
        {9, 12, "Νέα εγγραφή ΜΚ", "9-12"},  // shares September
        {12, 10, "Αποθήκευση ΜΚ", "12-10"}, // from after to
        {13, 13, "Αποθήκευση ΜΚ", "13-13"}, // no such month
        {0, 12, "Αποθήκευση ΜΚ", "0-0"},    // a 0 in a new set
    };
    // Every refused range must leave the window in new-set mode with its 19 rows and the stored
    // set untouched. A 0 is shown as 0-0 after the refusal, while the other values stay as typed.
    for (const Case &c : refused) {
        SetMonths(c.from, c.to);
        Click(kSave);
        EXPECT_EQ(Titles(), QStringList{QString::fromUtf8(c.title)}) << c.from << "-" << c.to;
        EXPECT_TRUE(window->NewScaleMode());
        EXPECT_EQ(Months(), QString::fromUtf8(c.monthsAfter));
        EXPECT_EQ(Grid()->rowCount(), 19);
        EXPECT_EQ(StoredSets("03", 2024, "ΠΕ"), QStringList{"1-9:19"});
    }
    // This count is 0 only because Titles cleared the recorded boxes after each case.
    ASSERT_EQ(answers.messages().size(), 0u);

    SetMonths(10, 12);
    Click(kSave);
    EXPECT_TRUE(Titles().isEmpty());
    EXPECT_FALSE(window->NewScaleMode());
    EXPECT_EQ(StoredSets("03", 2024, "ΠΕ"), (QStringList{"1-9:19", "10-12:19"}));
}

TEST_F(ScaleWindowTest, AFailedSaveKeepsTheStoredSetAndClosesTheWindow)
{
    StoreSet(QStringLiteral("03"), 2024, QStringLiteral("ΠΕ"), 1, 12, 1000);
    // The temporary trigger aborts the insert of step 7, so the save fails partway through
    // rewriting the set.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_step BEFORE INSERT ON MKlim "
                                "WHEN NEW.Description = '7' BEGIN SELECT RAISE(ABORT, "
                                "'injected'); END"));
    Open(ScaleGeneration::UnifiedTwo);
    QSignalSpy unloaded(window.get(), &SalaryScaleWindow::unloaded);
    Choose("cmbMKCategory", QStringLiteral("ΠΕ"));
    Click(kEdit);
    ASSERT_TRUE(Grid()->setData(Grid()->index(0, 5), QStringLiteral("2000"), Qt::EditRole));
    Click(kSave);

    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Critical);
    EXPECT_TRUE(answers.messages()[0].text.contains(QStringLiteral("Αποθήκευση Μισθολογικών "
                                                                   "Περιόδων")))
        << answers.Transcript();
    // The window unloads once after the failure, and the stored set still has its 19 rows starting
    // at 1000.
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(StoredSets("03", 2024, "ΠΕ"), QStringList{"1-12:19"});
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT MIN(MKAmnt) FROM MKlim")).toDouble(), 1000);
}

TEST_F(ScaleWindowTest, AmountCells)
{
    // This is a 24-step ΤΕ set of 2012 with amounts from 900, opened with the Unified template.
    StoreSet(QStringLiteral("02"), 2012, QStringLiteral("ΤΕ"), 1, 12, 900, 24);
    Open(ScaleGeneration::Unified);
    Choose("cmbMKCategory", QStringLiteral("ΤΕ"));
    const QModelIndex amount = Grid()->index(0, 5);
    // Outside edit mode the amount cell is read-only, and setData refuses the change.
    EXPECT_FALSE(Grid()->flags(amount) & Qt::ItemIsEditable);
    EXPECT_FALSE(Grid()->setData(amount, QStringLiteral("5"), Qt::EditRole));

    Click(kEdit);
    EXPECT_TRUE(Grid()->flags(amount) & Qt::ItemIsEditable);
    EXPECT_FALSE(Grid()->flags(Grid()->index(0, 4)) & Qt::ItemIsEditable);
    // Typed amounts are shown in the locale's form: "12,345" rounds to "12,35", while empty,
    // non-numeric and negative text all show "0,00".
    const std::pair<const char *, const char *> cases[] = {
        {"1.234,56", "1.234,56"}, {"12,345", "12,35"}, {"", "0,00"},
        {"abc", "0,00"},          {"-5", "0,00"},
    };
    for (const auto &[typed, shown] : cases) {
        Grid()->setData(amount, QString::fromUtf8(typed), Qt::EditRole);
        EXPECT_EQ(Cell(0, 5), QString::fromUtf8(shown)) << typed;
    }
    // Cancelling drops the edits.
    Click(kCancel);
    EXPECT_FALSE(window->Editing());
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT MIN(MKAmnt) FROM MKlim")).toDouble(), 900);
}

TEST_F(ScaleWindowTest, AutomaticFillingOfAStoredSet)
{
    // The ΠΕ set is stored with every amount starting at 0. The ΔΕ sets of 2023 and 2024 are
    // stored alongside it, and each case's year entry must be found in cmbYearFor.
    StoreSet(QStringLiteral("03"), 2025, QStringLiteral("ΠΕ"), 1, 12, 0);
    StoreSet(QStringLiteral("03"), 2023, QStringLiteral("ΔΕ"), 1, 12, 0, 13);
    StoreSet(QStringLiteral("03"), 2024, QStringLiteral("ΔΕ"), 1, 12, 0, 13);
    Open(ScaleGeneration::UnifiedTwo);
    Choose("cmbMKYear", QStringLiteral("2025"));
    Choose("cmbMKCategory", QStringLiteral("ΠΕ"));
    EXPECT_TRUE(Find<QWidget>(window.get(), "pbComputeMklim")->isHidden());
    Click(kEdit);
    EXPECT_FALSE(Find<QWidget>(window.get(), "cmbYearFor")->isHidden());

    struct Case {
        double entrySalary;
        const char *yearFor;
        std::optional<shell::Answer> answer;
        const char *title; // of the one box shown
        const char *firstAmount;
    };
    const QString caption = window->windowTitle();
    // An entry salary of 0 raises one refusal box and no question, so no answer is queued for it.
    // With 780, No keeps 0,00, and Yes fills the set: 1.192,00 with no year chosen, 1.162,00 with
    // 2024 and 1.092,00 with 2023.
    const Case cases[] = {
        {0, "", std::nullopt, "Υπολογισμός ΜΚ", "0,00"},
        {780, "", shell::Answer::No, nullptr, "0,00"},
        {780, "", shell::Answer::Yes, nullptr, "1.192,00"},
        {780, "2024", shell::Answer::Yes, nullptr, "1.162,00"},
        {780, "2023", shell::Answer::Yes, nullptr, "1.092,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.yearFor);
        Find<shell::NumberInput>(window.get(), "mhYEAmnt")->SetValue(c.entrySalary);
        auto *yearFor = Find<QComboBox>(window.get(), "cmbYearFor");
        ASSERT_GE(yearFor->findText(QString::fromUtf8(c.yearFor)), 0);
        yearFor->setCurrentIndex(yearFor->findText(QString::fromUtf8(c.yearFor)));
        if (c.answer)
            answers.Answer(*c.answer);
        Click(kAutoFill);
        ASSERT_EQ(answers.messages().size(), 1u);
        const shell::Message shown = answers.messages()[0];
        EXPECT_EQ(shown.title, c.title ? QString::fromUtf8(c.title) : caption);
        if (!c.answer) {
            EXPECT_EQ(shown.text, QStringLiteral("Δεν έχετε συμπληρώσει τον Εισαγωγικό Μισθό για "
                                                 "την κατηγορία ΥΕ. Παρακαλώ διορθώστε!"));
        }
        if (c.answer) {
            EXPECT_TRUE(shown.text.contains(QStringLiteral("Έτος: 2025 και την κατηγορία ΜΚ: ΠΕ")))
                << shown.text;
        }
        answers.Clear();
        EXPECT_EQ(Cell(0, 5), QString::fromUtf8(c.firstAmount));
    }
}

TEST_F(ScaleWindowTest, ScreenshotsOfTheTemplates)
{
    struct Case {
        ScaleGeneration generation;
        const char *category;
        bool fill;
    };
    const Case cases[] = {
        {ScaleGeneration::Old, "ΠΕ", false},
        {ScaleGeneration::Unified, "ΤΕ", false},
        {ScaleGeneration::UnifiedTwo, "ΠΕ", true},
    };
    // Runs only when fixtures::GrabsWanted reports that screenshots are asked for; otherwise the
    // test is skipped with the reason given.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    for (const Case &c : cases) {
        Open(c.generation);
        Click(kNew);
        auto *years = Find<QComboBox>(window.get(), "cmbMKYear");
        // The third year entry is taken, so the test needs no fixed year to exist.
        Choose("cmbMKYear", years->itemText(2));
        Choose("cmbMKCategory", QString::fromUtf8(c.category));
        if (c.fill) {
            answers.Answer(shell::Answer::Yes);
            Click(kAutoFill);
        }
        EXPECT_TRUE(fixtures::GrabWindow(window.get(), window->objectName()));
        // Only the UnifiedTwo template is expected to offer the tables form. It is grabbed as a
        // separate window and closed before the main one.
        if (c.generation == ScaleGeneration::UnifiedTwo) {
            Click(kTables);
            auto *tables = window->findChild<QWidget *>(QStringLiteral("frmMKlimTable"));
            ASSERT_NE(tables, nullptr);
            EXPECT_TRUE(fixtures::GrabWindow(tables, QStringLiteral("frmMKlimTable")));
            tables->close();
        }
        window->close();
    }
}

} // namespace
