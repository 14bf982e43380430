/*
 * Tests the label-stock window and the pay-term window against a seeded test database. One
 * table-driven test calls AcceptedLabelValue directly. LabelsTest seeds two labels and opens
 * frmLabels by name. It then drives the card through its line inputs and buttons, and the list
 * through RecordList::setData, to show that both paths refuse the same values and that a refusal
 * writes nothing, counted through CountWrites triggers. PayTermsTest opens frmPayTerms by name,
 * checks its bookmark lookup, and checks what it locks while it is open.
 */
#include "organisation/labels.h"
#include "organisation/labels_window.h"
#include "organisation/pay_terms_window.h"
#include "organisation_fixture.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/record_list.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace {

using organisation::LabelColumn;

// --- Label stock ---------------------------------------------------------------------------

TEST(LabelValues, TheCardsLimitsHoldForEveryColumn)
{
    // One row per check: a raw value typed into a column and what AcceptedLabelValue should turn
    // it into. An invalid QVariant in `accepted` means refused, because value_or maps an empty
    // optional to QVariant().
    struct Case {
        LabelColumn column;
        QVariant typed;
        QVariant accepted; // invalid: refused
    };
    // Commas are decimal separators here: "3,5" becomes 3.5, while the Rows row shows "2,5" is
    // refused. Text is trimmed, so "  A4 " is kept as "A4" and "   " is refused. Width takes 100
    // but not 100,01.
    const Case cases[] = {
        {LabelColumn::Description, QStringLiteral("  A4 "), QStringLiteral("A4")},
        {LabelColumn::Description, QStringLiteral("   "), {}},
        {LabelColumn::Height, QStringLiteral("3,5"), 3.5},
        {LabelColumn::Height, QStringLiteral("0,05"), {}},
        {LabelColumn::Width, QStringLiteral("100"), 100.0},
        {LabelColumn::Width, QStringLiteral("100,01"), {}},
        {LabelColumn::PerLine, QStringLiteral("x"), {}},
        {LabelColumn::PerPage, QStringLiteral("99"), 99},
        {LabelColumn::Rows, QStringLiteral("0"), {}},
        {LabelColumn::Rows, QStringLiteral("2,5"), {}},
    };
    for (const Case &c : cases) {
        const auto accepted = organisation::AcceptedLabelValue(c.column, c.typed);
        // The field name and the typed text go into the failure output so a failing row can be
        // told apart from the others.
        EXPECT_EQ(accepted.value_or(QVariant()), c.accepted)
            << organisation::LabelField(c.column).toStdString() << " "
            << c.typed.toString().toStdString();
    }
}

class LabelsTest : public orgtest::OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        // Id 1 ('A4', PerLine 3) sorts first. The later tests read it as list row 0 and as the
        // card the window opens on. 'Φάκελοι' is the other label the duplicate checks collide
        // with.
        db().Execute(QStringLiteral("INSERT INTO Labels (Id, LabelDescription, LabelHeight, "
                                    "LabelWidth, LabelPerLine, LabelPerPage, LabelRows) VALUES "
                                    "(1, 'A4', 3.7, 7, 3, 8, 5), (2, 'Φάκελοι', 5, 10, 2, 5, 4)"));
    }
    // Returns null when the opened window is not a frmLabels. processEvents lets the window settle
    // before the test reads it.
    organisation::frmLabels *OpenLabels()
    {
        OpenMain();
        labels =
            qobject_cast<organisation::frmLabels *>(mdi->OpenWindow(QStringLiteral("frmLabels")));
        QApplication::processEvents();
        return labels;
    }
    // A value typed into a cell of the list, as the grid hands it over.
    bool TypeInList(int row, LabelColumn column, const QString &text)
    {
        // setData's return value is the list's verdict: false means the value was refused and
        // nothing was stored.
        shell::RecordList &list = labels->dDs();
        return list.setData(list.index(row, int(column)), text);
    }
    // Reads the stored value straight from the table as text, so a width saved as 7.25 compares as
    // "7.25".
    QString Stored(int id, LabelColumn column)
    {
        return db()
            .Scalar(QStringLiteral("SELECT %1 FROM Labels WHERE Id = ?")
                        .arg(organisation::LabelField(column)),
                    {id})
            .toString();
    }

    organisation::frmLabels *labels = nullptr;
};

// Opening the labels disables the mnuParam_1 entry. Leaving through cmdExit enables it again.
TEST_F(LabelsTest, TheWindowOpensByNameAndTakesThePayParametersMenuWhileOpen)
{
    ASSERT_NE(OpenLabels(), nullptr);
    EXPECT_EQ(labels->windowTitle(), QStringLiteral("Ετικέτες Συστήματος"));
    EXPECT_FALSE(mdi->MenuEntry(QStringLiteral("mnuParam_1"))->isEnabled());
    EXPECT_EQ(Get<QLineEdit>(labels, QStringLiteral("tbLabelDescription"))->text(),
              QStringLiteral("A4"));
    Click(labels, QStringLiteral("cmdExit"));
    EXPECT_TRUE(mdi->MenuEntry(QStringLiteral("mnuParam_1"))->isEnabled());
}

TEST_F(LabelsTest, TheCardRefusesABlankDescriptionAndAnotherLabelsInAnyCase)
{
    ASSERT_NE(OpenLabels(), nullptr);
    // Each save should show one box and keep the card editing. "a4" clashes with 'A4', and "
    // φάκελοι " clashes with 'Φάκελοι' after trimming and ignoring case.
    const std::pair<const char *, const char *> cases[] = {
        {"   ", "Λανθασμένος Κωδικός! Παρακαλώ διορθώστε ..."},
        {"a4", "Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ..."},
        {" φάκελοι ", "Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ..."}};
    Click(labels, QStringLiteral("cmdNew"));
    // Counting starts after cmdNew, so only writes made by the refused saves would show up.
    CountWrites(QStringLiteral("Labels"));
    for (const auto &[typed, message] : cases) {
        // Clearing before each save leaves only that save's box in MessageTexts.
        answers.Clear();
        Type(labels, QStringLiteral("tbLabelDescription"), QString::fromUtf8(typed));
        Click(labels, QStringLiteral("cmdSave"));
        EXPECT_EQ(MessageTexts(), QStringList{QString::fromUtf8(message)}) << typed;
        EXPECT_TRUE(labels->Editing());
    }
    EXPECT_EQ(Writes(), 0);

    answers.Clear();
    Type(labels, QStringLiteral("tbLabelDescription"), QStringLiteral(" Α5 "));
    Type(labels, QStringLiteral("MhLabelRows"), QStringLiteral("7"));
    Click(labels, QStringLiteral("cmdSave"));
    // On failure the transcript of every box shown explains why the save did not finish.
    ASSERT_FALSE(labels->Editing()) << answers.Transcript().toStdString();
    EXPECT_EQ(Stored(int(labels->CurrentId()), LabelColumn::Description), QStringLiteral("Α5"));
    EXPECT_EQ(Stored(int(labels->CurrentId()), LabelColumn::Rows), QStringLiteral("7"));
    // The height input was never typed, so 0.1 is the value a new card starts with.
    EXPECT_DOUBLE_EQ(db().Scalar(QStringLiteral("SELECT LabelHeight FROM Labels WHERE Id = ?"),
                                 {qlonglong(labels->CurrentId())})
                         .toDouble(),
                     0.1);
}

// Row 1 typing "a4" collides with label 1 and shows a box. Row 0 typing "a4" over its own 'A4' is
// allowed. PerLine "x" and Rows "100" are refused without a box, so the total stays at one
// message. The two accepted edits make exactly two writes.
TEST_F(LabelsTest, TheListTakesOnlyWhatTheCardWould)
{
    ASSERT_NE(OpenLabels(), nullptr);
    // Pins row 0 to Id 1, because TypeInList addresses rows by position.
    ASSERT_EQ(labels->dDs().Value(0, QStringLiteral("Id")).toInt(), 1);
    CountWrites(QStringLiteral("Labels"));

    EXPECT_FALSE(TypeInList(1, LabelColumn::Description, QStringLiteral("a4")));
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε "
                                                         "...")});
    EXPECT_FALSE(TypeInList(0, LabelColumn::PerLine, QStringLiteral("x")));
    EXPECT_EQ(labels->dDs().Value(0, QStringLiteral("LabelPerLine")).toInt(), 3);
    EXPECT_FALSE(TypeInList(0, LabelColumn::Rows, QStringLiteral("100")));
    EXPECT_EQ(Writes(), 0);

    EXPECT_TRUE(TypeInList(0, LabelColumn::Description, QStringLiteral("a4")));
    EXPECT_TRUE(TypeInList(0, LabelColumn::Width, QStringLiteral("7,25")));
    EXPECT_EQ(Stored(1, LabelColumn::Description), QStringLiteral("a4"));
    EXPECT_EQ(Stored(1, LabelColumn::Width), QStringLiteral("7.25"));
    EXPECT_EQ(Writes(), 2);
    EXPECT_EQ(MessageTexts().size(), 1);
}

TEST_F(LabelsTest, ScreenshotOfTheLabels)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    ASSERT_NE(OpenLabels(), nullptr);
    EXPECT_TRUE(fixtures::GrabWindow(labels, QStringLiteral("frmLabels_list")));
    Click(labels, QStringLiteral("cmdEdit"));
    EXPECT_TRUE(fixtures::GrabWindow(labels, QStringLiteral("frmLabels_card")));
}

// --- Pay-term months -----------------------------------------------------------------------

class PayTermsTest : public orgtest::OrganisationTest {
protected:
    // Calls OpenMain only when no main window exists yet. That lets a test open other windows
    // first in the same session.
    organisation::frmPayTerms *OpenPayTerms()
    {
        // Its entry "mnuPayTerms_0" is hidden: the window is opened by its name.
        if (!mdi)
            OpenMain();
        terms = qobject_cast<organisation::frmPayTerms *>(
            mdi->OpenWindow(QStringLiteral("frmPayTerms")));
        QApplication::processEvents();
        return terms;
    }

    organisation::frmPayTerms *terms = nullptr;
};

// Id 150 is inserted so it comes last in the grid. Column 0 and column 2 of row 0 both give 1. The
// last row gives the name in column 1 and the months 6 in column 2. A bookmark at count or at -1,
// a null bookmark, and column 3 all give an invalid QVariant.
TEST_F(PayTermsTest, TheGridListsEveryTermAndAnswersNothingOutsideThem)
{
    db().Execute(QStringLiteral("INSERT INTO PayTerms (Id, PayTerm, PayTermMonth) VALUES "
                                "(150, 'Δοκιμαστική', 6)"));
    ASSERT_NE(OpenPayTerms(), nullptr);
    const int count = int(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM PayTerms")).toInt());
    // More than twelve rows shows that seeded terms exist besides the inserted one.
    ASSERT_GT(count, 12);
    EXPECT_EQ(terms->RowCount(), count);
    EXPECT_EQ(terms->GetUserPayTerms(shell::MakeBookmark(0), 0).toInt(), 1);
    EXPECT_EQ(terms->GetUserPayTerms(shell::MakeBookmark(0), 2).toInt(), 1);
    const QVariant last = shell::MakeBookmark(count - 1);
    EXPECT_EQ(terms->GetUserPayTerms(last, 1).toString(), QStringLiteral("Δοκιμαστική"));
    EXPECT_EQ(terms->GetUserPayTerms(last, 2).toInt(), 6);
    for (const auto &[bookmark, column] :
         {std::pair{shell::MakeBookmark(count), 0}, std::pair{shell::MakeBookmark(0), 3},
          std::pair{QVariant(), 0}, std::pair{shell::MakeBookmark(-1), 1}})
        EXPECT_FALSE(terms->GetUserPayTerms(bookmark, column).isValid())
            << bookmark.toString().toStdString() << " " << column;
    EXPECT_EQ(Get<QTableView>(terms, QStringLiteral("tdbgPayTerms"))->model()->rowCount(), count);
}

TEST_F(PayTermsTest, WhileOpenTheOtherWindowsAndThreeMenusAreOutOfReach)
{
    // The main window is opened first so the calendar can open. OpenPayTerms then reuses it.
    OpenMain();
    QWidget *calendar = mdi->OpenWindow(QStringLiteral("frmCalendar"));
    ASSERT_NE(calendar, nullptr);
    ASSERT_NE(OpenPayTerms(), nullptr);
    // The calendar's parent widget is disabled, so the other windows cannot be reached.
    EXPECT_FALSE(calendar->parentWidget()->isEnabled());
    for (const char *menu : {"mnuFiles", "mnuTools", "mnuWindows"})
        EXPECT_FALSE(mdi->Menu(QLatin1String(menu))->menuAction()->isEnabled()) << menu;
    EXPECT_EQ(context.ActiveFormName, QStringLiteral("frmPayTerms"));
    // Cancel closes the window without any box and undoes every lock checked above.
    Click(terms, QStringLiteral("cmdCancel"));
    EXPECT_TRUE(answers.messages().empty());
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmPayTerms")), nullptr);
    EXPECT_TRUE(calendar->parentWidget()->isEnabled());
    for (const char *menu : {"mnuFiles", "mnuTools", "mnuWindows"})
        EXPECT_TRUE(mdi->Menu(QLatin1String(menu))->menuAction()->isEnabled()) << menu;
}

TEST_F(PayTermsTest, ScreenshotOfThePayTerms)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    ASSERT_NE(OpenPayTerms(), nullptr);
    EXPECT_TRUE(fixtures::GrabWindow(terms, QStringLiteral("frmPayTerms")));
}

} // namespace
