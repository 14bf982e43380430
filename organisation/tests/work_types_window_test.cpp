/*
 * Drives the work types window, which the mnuFile_8 menu entry opens as frmTypes. It covers the
 * translation between the type list and stored codes, the order of save checks and the writes they
 * allow, and deletes that empty the timetable and day slots holding the type. It also covers
 * buttons that follow rights and the list, edit mode taking other windows and menus out of reach,
 * and keyboard switching between list and card. WorkTypesTest seeds type 10 with code "εργ1".
 * OpenTypes stores the window that Choose and the tests use, so it must run first.
 * WorkTypeDeleteTest adds timetable and day rows that reference type 10 in some slots, and formats
 * them as strings so one comparison shows which slots were emptied.
 */
#include "organisation/work_types.h"
#include "organisation_fixture.h"
#include "shell/controls/record_list.h"
#include "shell/messages/guard.h"
#include "testing/held_elsewhere.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using organisation::RecordWindow;

// Object name of the window, used to find it among the main window's children.
const QString kTypes = QStringLiteral("frmTypes");
const QString kEntry = QStringLiteral("mnuFile_8");

class WorkTypesTest : public orgtest::OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        // Type 10 joins the types already present; the tests expect four others, as a delete
        // leaves 4 rows and a new row makes 6.
        db().Execute(QStringLiteral("INSERT INTO WorkTypes (Id, WorkTypeCode, WorkTypeDescription, "
                                    "WorkTypeAmnt, WorkTypeType) VALUES "
                                    "(10, 'εργ1', 'Διδασκαλία', 12.5, 'ΕΡΓ')"));
    }
    RecordWindow *OpenTypes()
    {
        // OpenFromMenu triggers the entry and returns the opened window, or nullptr, which each
        // caller checks.
        types = OpenFromMenu(kEntry, kTypes);
        return types;
    }
    // The list on the work type with that id.
    void Choose(std::int64_t id) { ASSERT_TRUE(types->dDs().FindByKey(QStringLiteral("Id"), id)); }
    // Reads the stored description of a type straight from the table.
    QString Description(std::int64_t id)
    {
        return db()
            .Scalar(QStringLiteral("SELECT WorkTypeDescription FROM WorkTypes WHERE Id = ?"),
                    {qlonglong(id)})
            .toString();
    }

    RecordWindow *types = nullptr;
};

TEST(WorkTypeCodes, ListIndexesAndStoredCodesTranslateBothWays)
{
    using organisation::FindWorkTypeCode;
    // With true, a list index maps to its stored code; indexes outside 0 to 3 give an empty
    // string.
    const std::pair<QVariant, QString> toCode[] = {{0, QStringLiteral("ΕΡΓ")},
                                                   {1, QStringLiteral("ΤΗΛ")},
                                                   {2, QStringLiteral("ΜΕ")},
                                                   {3, QStringLiteral("ΑΝ")},
                                                   {-1, QString()},
                                                   {4, QString()}};
    for (const auto &[index, code] : toCode)
        EXPECT_EQ(FindWorkTypeCode(index, true), code) << index.toInt();
    // With false, a code maps to its index as text; "εργ" differs only in case and still gives
    // "-1", like a null or empty value.
    const std::pair<QVariant, QString> toIndex[] = {{QStringLiteral("ΕΡΓ"), QStringLiteral("0")},
                                                    {QStringLiteral("ΑΝ"), QStringLiteral("3")},
                                                    {QStringLiteral("εργ"), QStringLiteral("-1")},
                                                    {QVariant(), QStringLiteral("-1")},
                                                    {QStringLiteral(""), QStringLiteral("-1")}};
    for (const auto &[code, index] : toIndex)
        EXPECT_EQ(FindWorkTypeCode(code, false), index) << code.toString();
}

// --- Save ----------------------------------------------------------------------------------

struct SaveCase {
    const char *name;
    bool edit;        // Edit the stored "εργ1" (else New)
    // A nullptr code leaves the code box as the card filled it.
    const char *code; // typed; nullptr leaves the input as it is
    const char *description;
    const char *message; // the one box shown; "" for none
    const char *focus;   // the input at fault
    // The number of rows written to WorkTypes that the case expects.
    int writes;          // rows written
};

class WorkTypeSaveTest : public WorkTypesTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(WorkTypeSaveTest, ChecksTheCardInOrderAndWritesOnlyWhatPasses)
{
    const SaveCase c = GetParam();
    ASSERT_NE(OpenTypes(), nullptr);
    // Standing on type 10 first means cmdEdit edits "εργ1", and cmdNew starts from a chosen row.
    Choose(10);
    // Counting starts before the click, so a New or Edit that wrote a row would show up too.
    CountWrites(QStringLiteral("WorkTypes"));
    Click(types, c.edit ? QStringLiteral("cmdEdit") : QStringLiteral("cmdNew"));
    ASSERT_TRUE(types->Editing());
    if (c.code)
        Type(types, QStringLiteral("tbTypeCode"), QString::fromUtf8(c.code));
    if (c.description)
        Type(types, QStringLiteral("tbTypeDescription"), QString::fromUtf8(c.description));
    Click(types, QStringLiteral("cmdSave"));

    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(MessageTexts(), message.isEmpty() ? QStringList() : QStringList{message})
        << answers.Transcript().toStdString();
    // The window stays in edit mode exactly when a message refused the save.
    EXPECT_EQ(types->Editing(), !message.isEmpty());
    // An empty focus name skips the focus check.
    if (*c.focus) {
        EXPECT_TRUE(Get<QWidget>(types, QString::fromLatin1(c.focus))->hasFocus());
    }
    EXPECT_EQ(Writes(), c.writes);
}

// The cases show the order of the checks and what they compare. An untouched New card fails on its
// empty code first. A blank description is refused. " ΕΡΓ1 " clashes with "εργ1", so the duplicate
// check trims and ignores case. An edit may keep its own code. An unchanged edit saves with no
// message and no write.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkTypeSaveTest,
    ::testing::Values(SaveCase{"EmptyCodeOnAnUnchangedCard", false, nullptr, nullptr,
                               "Λανθασμένος Κωδικός! Παρακαλώ διορθώστε ...", "tbTypeCode", 0},
                      SaveCase{"CodeOfBlanks", false, "   ", "Κάτι",
                               "Λανθασμένος Κωδικός! Παρακαλώ διορθώστε ...", "tbTypeCode", 0},
                      SaveCase{"UnchangedCard", true, nullptr, nullptr, "", "", 0},
                      SaveCase{"EmptyDescription", false, "Χ1", "  ",
                               "Λανθασμένη Περιγραφή! Παρακαλώ διορθώστε ...", "tbTypeDescription",
                               0},
                      SaveCase{"CodeOfAnotherRowInOtherCase", false, " ΕΡΓ1 ", "Άλλη",
                               "Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ...", "tbTypeCode", 0},
                      SaveCase{"OwnCode", true, nullptr, "Νέα περιγραφή", "", "", 1},
                      SaveCase{"NewCode", false, " ΝΕΟ ", "Νέα", "", "", 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WorkTypesTest, ASavedRowIsStoredTrimmedAndBecomesTheListsRow)
{
    ASSERT_NE(OpenTypes(), nullptr);
    Click(types, QStringLiteral("cmdNew"));
    // The code is stored trimmed, while the description keeps its leading blank.
    Type(types, QStringLiteral("tbTypeCode"), QStringLiteral(" ΝΕΟ "));
    Type(types, QStringLiteral("tbTypeDescription"), QStringLiteral(" Νέα απασχόληση"));
    // The comma is read as the decimal separator: "7,25" is stored as 7.25.
    Type(types, QStringLiteral("mhTypeAmnt"), QStringLiteral("7,25"));
    // Index 1 is stored as "ΤΗΛ", matching FindWorkTypeCode(1, true).
    Get<QComboBox>(types, QStringLiteral("cmbWorktypeType"))->setCurrentIndex(1);
    Click(types, QStringLiteral("cmdSave"));
    ASSERT_FALSE(types->Editing()) << answers.Transcript().toStdString();

    db::Recordset row = db().Query(QStringLiteral("SELECT * FROM WorkTypes WHERE Id = ?"),
                                   {qlonglong(types->CurrentId())});
    ASSERT_FALSE(row.IsEmpty());
    EXPECT_EQ(row.Field(QStringLiteral("WorkTypeCode")).toString(), QStringLiteral("ΝΕΟ"));
    EXPECT_EQ(row.Field(QStringLiteral("WorkTypeDescription")).toString(),
              QStringLiteral(" Νέα απασχόληση"));
    EXPECT_DOUBLE_EQ(row.Field(QStringLiteral("WorkTypeAmnt")).toDouble(), 7.25);
    EXPECT_EQ(row.Field(QStringLiteral("WorkTypeType")).toString(), QStringLiteral("ΤΗΛ"));
    // After the save the list's current row is the new one.
    EXPECT_EQ(types->dDs().Field(QStringLiteral("Id")).toInt(), types->CurrentId());
    // The row count label rises from 5 to 6.
    EXPECT_EQ(Get<QLabel>(types, QStringLiteral("lbRows"))->text(), QStringLiteral("Από:6"));
    EXPECT_EQ(types->windowTitle(), QStringLiteral("Απασχολήσεις"));
}

TEST_F(WorkTypesTest, ASaveOfARowDeletedMeanwhileWritesNothingAndSaysSo)
{
    ASSERT_NE(OpenTypes(), nullptr);
    Choose(10);
    Click(types, QStringLiteral("cmdEdit"));
    // Deleted from outside the window after edit mode began, so the save finds no row to update.
    db().Execute(QStringLiteral("DELETE FROM WorkTypes WHERE Id = 10"));
    Type(types, QStringLiteral("tbTypeDescription"), QStringLiteral("Αλλαγή"));
    CountWrites(QStringLiteral("WorkTypes"));
    Click(types, QStringLiteral("cmdSave"));

    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Η Απασχόληση έχει διαγραφεί από άλλο "
                                                         "Χρήστη!")});
    EXPECT_EQ(Writes(), 0);
    // The failed save leaves edit mode as well as writing nothing.
    EXPECT_FALSE(types->Editing());
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkTypes")).toInt(), 4);
}

// --- Delete --------------------------------------------------------------------------------

class WorkTypeDeleteTest : public WorkTypesTest {
protected:
    void SetUp() override
    {
        WorkTypesTest::SetUp();
        // Work type 10 in timetable slots 1 and 3 of one row, not in another; as the planned
        // slot 0 of one day and the worked slot 2 of another.
        db().ExecuteScript(QStringLiteral(
            "INSERT INTO TeachersRelations (Id, CompanyId, RelationType) VALUES (1, 1, 0);"
            "INSERT INTO TeachersWorkingHours (TeacherRelationId, WorkingOrderNo, WorkingWeek,"
            " WorkingTypeId0, WorkingTypeId1, WorkingTypeId2, WorkingTypeId3, WorkingTypeId4,"
            " WorkingHours0, WorkingHours1, WorkingHours2, WorkingHours3, WorkingHours4,"
            " WorkingAmnt1, WorkingAmnt3, WorkingHoursFrom1, WorkingHoursTo1,"
            " WorkingHoursLiteral1, WorkingHoursFrom3, WorkingSumHours) VALUES"
            " (1, 1, 1, 1, 10, 2, 10, 0, 2, 3, 4.25, 1.5, 0, 30, 15, '09:00', '12:00', '3', "
            "'16:00', 10.75),"
            " (1, 2, 1, 1, 2, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, '', '', '', '', 3);"
            "INSERT INTO TeachersPayHours (PayHoursId, TeacherRelationId, PayDate, PayTypeId0,"
            " PayHours0, PayAmnt0, PayHoursLiteral0, PayWorkingTypeId0, PayWorkingHours0,"
            " PayWorkingAmnt0, PayWorkingHoursLiteral0, PayTypeId2, PayHours2) VALUES"
            " (1, 1, '2025-01-06', 1, 3, 36, '3', 10, 3, 36, '3', 0, 0),"
            " (2, 1, '2025-01-07', 1, 2, 24, '2', 1, 2, 24, '2', 10, 1.5);"));
    }
    // Formats the five slots as type:hours:amount:from and then " =" with the hours sum, so one
    // string shows every slot of a timetable row.
    QString TimetableRow(int orderNo)
    {
        db::Recordset row = db().Query(
            QStringLiteral("SELECT * FROM TeachersWorkingHours WHERE WorkingOrderNo = ?"),
            {orderNo});
        QStringList cells;
        for (int slot = 0; slot < 5; ++slot)
            cells << QStringLiteral("%1:%2:%3:%4")
                         .arg(row.Field(QStringLiteral("WorkingTypeId%1").arg(slot)).toInt())
                         .arg(row.Field(QStringLiteral("WorkingHours%1").arg(slot)).toDouble())
                         .arg(row.Field(QStringLiteral("WorkingAmnt%1").arg(slot)).toDouble())
                         .arg(row.Field(QStringLiteral("WorkingHoursFrom%1").arg(slot)).toString());
        return cells.join(QLatin1Char(' ')) + QStringLiteral(" =") +
               QString::number(row.Field(QStringLiteral("WorkingSumHours")).toDouble());
    }
    // Joins the seven selected columns with blanks, so an emptied text column shows up as a double
    // blank.
    QString DayRow(int id)
    {
        db::Recordset row = db().Query(
            QStringLiteral("SELECT PayTypeId0, PayHours0, PayWorkingTypeId0, PayWorkingHours0, "
                           "PayWorkingHoursLiteral0, PayTypeId2, PayHours2 FROM TeachersPayHours "
                           "WHERE PayHoursId = ?"),
            {id});
        QStringList values;
        for (int i = 0; i < row.FieldCount(); ++i)
            values << row.Field(i).toString();
        return values.join(QLatin1Char(' '));
    }
};

TEST_F(WorkTypeDeleteTest, EmptiesExactlyTheSlotsThatHoldIt)
{
    ASSERT_NE(OpenTypes(), nullptr);
    Choose(10);
    answers.Answer(shell::Answer::Yes);
    Click(types, QStringLiteral("cmdDelete"));

    ASSERT_EQ(MessageTexts().size(), 1);
    // The delete question is the only box: a warning that starts "Προσοχή! Με την επιλογή αυτή".
    EXPECT_TRUE(MessageTexts().first().startsWith(QStringLiteral("Προσοχή! Με την επιλογή αυτή")));
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkTypes WHERE Id = 10")).toInt(),
              0);
    // Slots 1 and 3 drop to 0 in type, hours, amount and start time. The sum drops by their hours:
    // 10.75 - 3 - 1.5 = 6.25.
    EXPECT_EQ(TimetableRow(1), QStringLiteral("1:2:0: 0:0:0: 2:4.25:0: 0:0:0: 0:0:0: =6.25"));
    // A row that never held type 10 keeps every slot and its sum of 3.
    EXPECT_EQ(TimetableRow(2), QStringLiteral("1:2:0: 2:1:0: 0:0:0: 0:0:0: 0:0:0: =3"));
    // Day 1 loses the type, hours and literal of slot 0 but keeps its other columns.
    EXPECT_EQ(DayRow(1), QStringLiteral("1 3 0 0  0 0"));
    // Day 2 loses only the type and hours of slot 2.
    EXPECT_EQ(DayRow(2), QStringLiteral("1 2 1 2 2 0 0"));
    EXPECT_EQ(Get<QLabel>(types, QStringLiteral("lbRows"))->text(), QStringLiteral("Από:4"));
}

TEST_F(WorkTypeDeleteTest, AHoldBeforeTheListsReReadIsToldAsADeleteDoneAndTheWindowStaysUsable)
{
    ASSERT_NE(OpenTypes(), nullptr);
    Choose(10);
    answers.Answer(shell::Answer::Yes);
    // With a 50 ms busy timeout, the list's re-read gives up quickly while the database is held.
    db().SetBusyTimeout(50);
    {
        // While other is in scope it takes hold of the database after the delete commits; taken()
        // confirms the hold happened.
        const fixtures::HeldAfterCommit other(db());
        Click(types, QStringLiteral("cmdDelete"));
        EXPECT_TRUE(other.taken());
    }
    ASSERT_EQ(MessageTexts().size(), 2) << answers.Transcript().toStdString();
    // The second box says the delete went through but the list could not be re-read.
    EXPECT_EQ(MessageTexts().last(), shell::DeletedNotRefreshedText());
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkTypes WHERE Id = 10")).toInt(),
              0);
    EXPECT_FALSE(types->Editing());
    // The window is out of edit mode and cmdNew is enabled, so it can still be used.
    EXPECT_TRUE(Enabled(types, QStringLiteral("cmdNew")));
}

TEST_F(WorkTypeDeleteTest, AnswerNoChangesNothing)
{
    ASSERT_NE(OpenTypes(), nullptr);
    Choose(10);
    CountWrites(QStringLiteral("WorkTypes"));
    // No Yes is queued, so the delete question does not lead to a delete.
    Click(types, QStringLiteral("cmdDelete"));
    EXPECT_EQ(MessageTexts().size(), 1);
    EXPECT_EQ(Writes(), 0);
}

TEST_F(WorkTypeDeleteTest, AFailingDayHoursUpdateLeavesEveryRowAsItWas)
{
    const QString timetable = TimetableRow(1);
    const QString day = DayRow(1);
    // Every update of TeachersPayHours aborts, so the delete fails partway through its steps.
    db().Execute(QStringLiteral("CREATE TRIGGER TestFailDayHours BEFORE UPDATE ON "
                                "TeachersPayHours BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    ASSERT_NE(OpenTypes(), nullptr);
    Choose(10);
    answers.Answer(shell::Answer::Yes);
    Click(types, QStringLiteral("cmdDelete"));

    ASSERT_EQ(answers.messages().size(), 2u);
    EXPECT_EQ(answers.messages()[1].icon, shell::MessageIcon::Critical);
    EXPECT_TRUE(answers.messages()[1].text.contains(QStringLiteral("Διαγραφή Απασχόλησης")));
    // Type 10 and the timetable and day rows are as before, so all the delete's writes are undone
    // together.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkTypes WHERE Id = 10")).toInt(),
              1);
    EXPECT_EQ(TimetableRow(1), timetable);
    EXPECT_EQ(DayRow(1), day);
    // The window stays, on the same work type, for another try.
    QApplication::processEvents();
    // The window is still the open frmTypes child.
    EXPECT_EQ(mdi->ChildWindow(kTypes), types);
}

// --- Rights, modes, views ------------------------------------------------------------------

struct RightsCase {
    const char *name;
    // -1 grants, 0 refuses; 1 means no rights row is written, which the NoRow case shows allows
    // everything.
    int userNew, userEdit, userDelete; // 1: no rights row
    // When true, every work type is deleted before the window opens.
    bool emptyTable;
};

class WorkTypeRightsTest : public WorkTypesTest, public ::testing::WithParamInterface<RightsCase> {
protected:
    void ExpectButtons(const RightsCase &c, bool empty, const char *when)
    {
        SCOPED_TRACE(when);
        // New follows its right alone. Edit and delete also need a non-empty list. Exit is always
        // enabled.
        EXPECT_EQ(Enabled(types, QStringLiteral("cmdNew")), c.userNew != 0);
        EXPECT_EQ(Enabled(types, QStringLiteral("cmdEdit")), c.userEdit != 0 && !empty);
        EXPECT_EQ(Enabled(types, QStringLiteral("cmdDelete")), c.userDelete != 0 && !empty);
        EXPECT_TRUE(Enabled(types, QStringLiteral("cmdExit")));
    }
};

TEST_P(WorkTypeRightsTest, NewEditAndDeleteFollowTheRightsAndTheList)
{
    const RightsCase c = GetParam();
    if (c.emptyTable)
        db().Execute(QStringLiteral("DELETE FROM WorkTypes"));
    // Rights, from the fixture, writes a rights row for frmTypes only for the cases that name
    // values.
    if (c.userNew != 1)
        Rights(kTypes, c.userNew, c.userEdit, c.userDelete);
    ASSERT_NE(OpenTypes(), nullptr);
    ExpectButtons(c, c.emptyTable, "load");
    if (c.emptyTable) {
        // With no rows, the count label has no number and the card shows empty inputs.
        EXPECT_EQ(Get<QLabel>(types, QStringLiteral("lbRows"))->text(), QStringLiteral("Από:"));
        EXPECT_EQ(Get<QLineEdit>(types, QStringLiteral("tbTypeCode"))->text(), QString());
    }

    // The handlers refuse what the buttons refuse.
    types->cmdEdit_Click();
    EXPECT_EQ(types->Editing(), c.userEdit != 0 && !c.emptyTable);
    if (types->Editing())
        Click(types, QStringLiteral("cmdCancel"));
    types->cmdNew_Click();
    ASSERT_EQ(types->Editing(), c.userNew != 0);
    if (!types->Editing())
        return;
    Click(types, QStringLiteral("cmdCancel"));
    // Cancelling an untouched new card asks nothing.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    ExpectButtons(c, c.emptyTable, "after a cancelled new row");

    Click(types, QStringLiteral("cmdNew"));
    Type(types, QStringLiteral("tbTypeCode"), QStringLiteral("ΝΕΟ"));
    Type(types, QStringLiteral("tbTypeDescription"), QStringLiteral("Νέα"));
    Click(types, QStringLiteral("cmdSave"));
    ASSERT_FALSE(types->Editing()) << answers.Transcript().toStdString();
    // After the save the list is no longer empty, so edit and delete follow the rights alone.
    ExpectButtons(c, false, "after a saved new row");
}

INSTANTIATE_TEST_SUITE_P(Letters, WorkTypeRightsTest,
                         ::testing::Values(RightsCase{"tff", -1, 0, 0, false},
                                           RightsCase{"ftt", 0, -1, -1, false},
                                           RightsCase{"ttt", -1, -1, -1, false},
                                           RightsCase{"NoRow", 1, 1, 1, false},
                                           RightsCase{"EmptyTable", 1, 1, 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WorkTypesTest, EditModeTakesTheOtherWindowsAndThreeMenusOutOfReach)
{
    OpenMain();
    QWidget *calendar = mdi->OpenWindow(QStringLiteral("frmCalendar"));
    ASSERT_NE(calendar, nullptr);
    ASSERT_NE(OpenTypes(), nullptr);
    const QStringList menus = {QStringLiteral("mnuFiles"), QStringLiteral("mnuTools"),
                               QStringLiteral("mnuWindows")};
    Click(types, QStringLiteral("cmdNew"));
    // Edit mode disables the calendar's subwindow and the Files, Tools and Windows menus, but
    // leaves Reports enabled.
    EXPECT_FALSE(calendar->parentWidget()->isEnabled());
    for (const QString &menu : menus)
        EXPECT_FALSE(mdi->Menu(menu)->menuAction()->isEnabled()) << menu;
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuReports"))->menuAction()->isEnabled());
    EXPECT_EQ(types->windowTitle(), QStringLiteral("Εισαγωγή Απασχόλησης"));
    // While editing, the list is hidden behind the card.
    EXPECT_TRUE(Get<QWidget>(types, QStringLiteral("tdbg"))->isHidden());

    Click(types, QStringLiteral("cmdCancel"));
    // Cancel gives the other window, the three menus and the browse title back.
    EXPECT_TRUE(calendar->parentWidget()->isEnabled());
    for (const QString &menu : menus)
        EXPECT_TRUE(mdi->Menu(menu)->menuAction()->isEnabled()) << menu;
    EXPECT_EQ(types->windowTitle(), QStringLiteral("Απασχολήσεις"));
}

TEST_F(WorkTypesTest, ClosingAChangedCardAsksAndAnUnchangedOneDoesNot)
{
    ASSERT_NE(OpenTypes(), nullptr);
    Click(types, QStringLiteral("cmdNew"));
    Type(types, QStringLiteral("tbTypeCode"), QStringLiteral("Χ"));
    answers.Answer(shell::Answer::No);
    // A close of a changed card asks, and the No answer keeps the window open in edit mode.
    EXPECT_FALSE(types->parentWidget()->close());
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;")});
    EXPECT_TRUE(types->Editing());

    // Clearing the code makes the card unchanged again, so the next close asks nothing and the
    // window goes.
    Type(types, QStringLiteral("tbTypeCode"), QString());
    answers.Clear();
    EXPECT_TRUE(types->parentWidget()->close());
    QApplication::processEvents();
    EXPECT_TRUE(answers.messages().empty());
    EXPECT_EQ(mdi->ChildWindow(kTypes), nullptr);
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    // The menu entry returns once the window is gone.
    EXPECT_TRUE(mdi->MenuEntry(kEntry)->isEnabled());
}

TEST_F(WorkTypesTest, AltPAndAltOSwitchListAndCard)
{
    ASSERT_NE(OpenTypes(), nullptr);
    auto *list = Get<QWidget>(types, QStringLiteral("tdbg"));
    auto *card = Get<QWidget>(types, QStringLiteral("ssNewEdit"));
    EXPECT_FALSE(list->isHidden());
    EXPECT_TRUE(card->isHidden());
    // Activates the main window before the key clicks are sent to the window.
    mdi->activateWindow();
    QTest::keyClick(types, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(list->isHidden());
    EXPECT_FALSE(card->isHidden());
    // With the card showing, the main window's browse image is the card view one.
    EXPECT_EQ(mdi->BrowseImage(), shell::kCardViewImage);
    QTest::keyClick(types, Qt::Key_P, Qt::AltModifier);
    EXPECT_FALSE(list->isHidden());
    EXPECT_TRUE(card->isHidden());
}

TEST_F(WorkTypesTest, TheFilesEntryIsOnAndOffWhileTheWindowIsOpen)
{
    OpenMain();
    QAction *entry = mdi->MenuEntry(kEntry);
    EXPECT_EQ(entry->text(), QStringLiteral("Απασχολήσεις"));
    EXPECT_TRUE(entry->isEnabled());
    ASSERT_NE(OpenTypes(), nullptr);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_EQ(context.ActiveFormName, kTypes);
    // The card shows the list's first row, in the order of the codes.
    EXPECT_EQ(Get<QLineEdit>(types, QStringLiteral("tbTypeCode"))->text(),
              QStringLiteral("ΑΝΑΠ./ΡΕΠ."));
    Click(types, QStringLiteral("cmdExit"));
    EXPECT_TRUE(entry->isEnabled());
}

TEST_F(WorkTypesTest, ScreenshotOfTheCardOverTheList)
{
    // Runs only when screenshots are wanted; otherwise the test is reported as skipped.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    ASSERT_NE(OpenTypes(), nullptr);
    EXPECT_TRUE(fixtures::GrabWindow(types, QStringLiteral("frmTypes_list")));
    Choose(10);
    // The card is grabbed in edit mode, where it covers the list.
    Click(types, QStringLiteral("cmdEdit"));
    EXPECT_TRUE(fixtures::GrabWindow(types, QStringLiteral("frmTypes_card")));
    EXPECT_TRUE(fixtures::GrabWindow(mdi.get(), QStringLiteral("frmTypes_main_window")));
}

} // namespace
