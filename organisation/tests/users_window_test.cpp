/*
 * Drives the users window through its menu entry, buttons, typed inputs and rights grid against a
 * test database, then reads back what reached Users and UsersAuthorities. UsersTest adds a second
 * user, "Γραμματεία". That user has a hashed code and two rights rows. The helpers read a user's
 * rights back as four space-joined values, or "none" when no row exists. Most tests start with
 * OpenUsers, which stores the window that Choose, Edit, Line and SetRight all use, so it must run
 * first. The later tests cover refused and successful saves, the supervisor, rights a giver lacks,
 * the growing wait between code checks, deletes, and rights that take effect after a change of
 * user.
 */
#include "organisation/users.h"
#include "organisation/users_window.h"
#include "organisation_fixture.h"
#include "schema/tables/security_code.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/record_list.h"
#include "shell/startup/login_data.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

namespace {

using organisation::frmUsers;

// Menu action that opens the window; the tests expect it disabled while the window is open and
// enabled again after exit.
const QString kUsersEntry = QStringLiteral("mnuUsers_0");

class UsersTest : public orgtest::OrganisationTest {
protected:
    void SetUp() override
    {
        // Runs before the inserts so they go into the database the base fixture prepares.
        OrganisationTest::SetUp();
        // User 2 "Γραμματεία" with code "2222" and a row for one key.
        db().Execute(QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES "
                                    "(2, ?, 'Γραμματεία')"),
                     {schema::HashSecurityCode(QStringLiteral("2222"))});
        // In these rights columns -1 means "Ναι" and 0 means "Όχι", so frmTypes gives use and edit
        // but not new and delete. frmOld is not one of the grid's keys, and a later edit is
        // expected to drop it.
        db().Execute(
            QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                           "UserNew, UserEdit, UserDelete) VALUES "
                           "(2, 'frmTypes', -1, 0, -1, 0), (2, 'frmOld', -1, -1, -1, -1)"));
    }
    frmUsers *OpenUsers()
    {
        // qobject_cast gives nullptr when the opened child is not a frmUsers, which each caller
        // catches with ASSERT_NE.
        users = qobject_cast<frmUsers *>(OpenFromMenu(kUsersEntry, QStringLiteral("frmUsers")));
        // The checks of typed codes wait as the login does; no test waits.
        context.CodeChecks.SetWaiter([](int) {});
        return users;
    }
    // Moves the window's dataset to the row with that Id. An ASSERT inside a void helper only
    // returns from the helper, so the calling test carries on after a failed find.
    void Choose(std::int64_t id) { ASSERT_TRUE(users->dDs().FindByKey(QStringLiteral("Id"), id)); }
    void Edit(std::int64_t id)
    {
        Choose(id);
        // Edit mode can be refused, for example for the supervisor's row when another user is
        // current, hence the assertion after the click.
        Click(users, QStringLiteral("cmdEdit"));
        ASSERT_TRUE(users->Editing());
    }
    // Finds a QLineEdit child by object name, such as tbPassword or tbDescription.
    QLineEdit *Line(const char *name) { return Get<QLineEdit>(users, QLatin1String(name)); }
    // Chooses "Ναι" (-1) or "Όχι" (0) in a rights cell, as the grid's list does.
    bool SetRight(int row, int cell, const char *value)
    {
        // In the grid model the cells from 2 to 5 are use, new, edit and delete. For frmTypes of
        // user 2 they show "Ναι Όχι Ναι Όχι" against the stored -1 0 -1 0.
        QAbstractItemModel *model = Get<QTableView>(users, QStringLiteral("tdbgUsers"))->model();
        // setData returns false when the grid refuses the change, as in browse mode or for the
        // current user's own rights, and the tests assert on that result.
        return model->setData(model->index(row, cell), QString::fromLatin1(value));
    }
    QString Rights(std::int64_t id, const char *key)
    {
        db::Recordset rs = db().Query(
            QStringLiteral("SELECT UserUse, UserNew, UserEdit, UserDelete FROM UsersAuthorities "
                           "WHERE Userid = ? AND UserObject = ?"),
            {qlonglong(id), QString::fromLatin1(key)});
        // "none" tells a missing row apart from a row whose four rights are all 0.
        if (rs.IsEmpty())
            return QStringLiteral("none");
        QStringList values;
        // Reads the four columns in the SELECT order of use, new, edit and delete, so user 2's
        // frmTypes row reads "-1 0 -1 0".
        for (int i = 0; i < 4; ++i)
            values << rs.Field(i).toString();
        return values.join(QLatin1Char(' '));
    }
    int RightsRows(std::int64_t id)
    {
        // Counts every rights row of the user; a saved user is expected to have one per grid row,
        // 19.
        return int(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM UsersAuthorities "
                                              "WHERE Userid = ?"),
                               {qlonglong(id)})
                       .toInt());
    }
    QString StoredCode(std::int64_t id)
    {
        // Returns the stored Code column. The tests compare it before and after a save to show
        // that a code was kept, and verify it with VerifySecurityCode rather than reading it as
        // text.
        return db()
            .Scalar(QStringLiteral("SELECT Code FROM Users WHERE Id = ?"), {qlonglong(id)})
            .toString();
    }

    // Set by OpenUsers and used by every helper above, so it stays null until OpenUsers runs.
    frmUsers *users = nullptr;
};

TEST_F(UsersTest, TheCardNeverShowsACodeAndShowsTheStoredRights)
{
    ASSERT_NE(OpenUsers(), nullptr);
    // In browse mode the title ends with a blank; after a save it reads "Χρήστες Συστήματος".
    EXPECT_EQ(users->windowTitle(), QStringLiteral("Χρήστες "));
    EXPECT_FALSE(mdi->MenuEntry(kUsersEntry)->isEnabled());
    Choose(2);
    EXPECT_EQ(Line("tbDescription")->text(), QStringLiteral("Γραμματεία"));
    // The card never shows the stored code; the password box stays empty with masked echo and a
    // 10-character limit.
    EXPECT_EQ(Line("tbPassword")->text(), QString());
    EXPECT_EQ(Line("tbPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Line("tbPassword")->maxLength(), 10);
    // The grid holds 19 keys no matter how many rights rows the user has stored, here two.
    EXPECT_EQ(users->mRights().RowCount(), 19);
    // frmTypes is row 17: "Ναι", "Όχι", "Ναι", "Όχι", the "Όχι" cells in their own colours.
    QAbstractItemModel *grid = Get<QTableView>(users, QStringLiteral("tdbgUsers"))->model();
    // Column 0 of a bookmarked row gives the key, so row 17 is frmTypes.
    EXPECT_EQ(users->GetUserUsers(shell::MakeBookmark(17), 0).toString(),
              QStringLiteral("frmTypes"));
    QStringList shown;
    for (int cell = 2; cell <= 5; ++cell)
        shown << grid->index(17, cell).data().toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Ναι"), QStringLiteral("Όχι"),
                                  QStringLiteral("Ναι"), QStringLiteral("Όχι")}));
    // Only the "Όχι" cell (new, cell 3) carries a foreground colour; the "Ναι" cell in cell 2 has
    // none.
    EXPECT_TRUE(grid->index(17, 3).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(grid->index(17, 2).data(Qt::ForegroundRole).isValid());
    // Row 0 reads "Ναι", although user 2's only stored rows are frmTypes and frmOld.
    EXPECT_EQ(grid->index(0, 2).data().toString(), QStringLiteral("Ναι"));
    // Bookmark 19 is one past the last of the 19 rows, and column 6 is past the last rights cell;
    // both give an invalid QVariant.
    EXPECT_FALSE(users->GetUserUsers(shell::MakeBookmark(19), 0).isValid());
    EXPECT_FALSE(users->GetUserUsers(shell::MakeBookmark(0), 6).isValid());
    // Locked in browse mode.
    EXPECT_FALSE(SetRight(0, 2, "0"));
}

// --- Save ----------------------------------------------------------------------------------

struct UserSaveCase {
    // Also the name of the generated test, through the lambda at the end of
    // INSTANTIATE_TEST_SUITE_P.
    const char *name;
    std::int64_t edit; // 0: New
    // A nullptr description leaves the description box as the card filled it.
    const char *code, *confirmation, *description;
    const char *message; // "" for none
    // Object name of the input expected to hold focus after a refused save; unused when message is
    // empty.
    const char *focus;
};

// Runs the UsersTest fixture once for each UserSaveCase below.
class UserSaveTest : public UsersTest, public ::testing::WithParamInterface<UserSaveCase> {};

TEST_P(UserSaveTest, ChecksTheCodeItsConfirmationTheNameAndOtherUsersCodes)
{
    const UserSaveCase c = GetParam();
    ASSERT_NE(OpenUsers(), nullptr);
    // A nonzero edit opens that user's row for editing; zero starts a new user.
    if (c.edit)
        Edit(c.edit);
    else
        Click(users, QStringLiteral("cmdNew"));
    Type(users, QStringLiteral("tbPassword"), QString::fromUtf8(c.code));
    Type(users, QStringLiteral("tbPasswordConfirm"), QString::fromUtf8(c.confirmation));
    if (c.description)
        Type(users, QStringLiteral("tbDescription"), QString::fromUtf8(c.description));
    // Writes are counted from here on, after the typing, so a refused save can be shown to write
    // nothing to either table.
    CountWrites(QStringLiteral("Users"));
    CountWrites(QStringLiteral("UsersAuthorities"));
    Click(users, QStringLiteral("cmdSave"));
    const QString message = QString::fromUtf8(c.message);
    // At most one message box is expected; the transcript of every box shown is printed when the
    // check fails.
    EXPECT_EQ(MessageTexts(), message.isEmpty() ? QStringList() : QStringList{message})
        << answers.Transcript().toStdString();
    // A refused save stays in edit mode, moves focus to the input at fault and writes no row.
    if (!message.isEmpty()) {
        EXPECT_TRUE(users->Editing());
        EXPECT_TRUE(Get<QWidget>(users, QLatin1String(c.focus))->hasFocus());
        EXPECT_EQ(Writes(), 0);
    } else {
        // A successful save leaves edit mode and changes the title from the browse title.
        EXPECT_FALSE(users->Editing());
        EXPECT_EQ(users->windowTitle(), QStringLiteral("Χρήστες Συστήματος"));
    }
}

// The cases show several rules. Blanks alone count as no code. The confirmation is compared
// without trimming and with case, so "ABCD" and "abcd " are refused. A code already held elsewhere
// ("4711") is refused. On an edit an empty code lets a lone confirmation, or a name change, save.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserSaveTest,
    ::testing::Values(
        UserSaveCase{"CodeOfBlanks", 0, "   ", "   ", "Νίκος",
                     "Λανθασμένος κωδικός! Παρακαλώ διορθώστε ...", "tbPassword"},
        UserSaveCase{"NoCodeForANewUser", 0, "", "", "Νίκος",
                     "Λανθασμένος κωδικός! Παρακαλώ διορθώστε ...", "tbPassword"},
        UserSaveCase{"ConfirmationInOtherCase", 0, "abcd", "ABCD", "Νίκος",
                     "Επιβεβαιώστε το νεό κωδικό πρόσβασης, πληκτρολογόντας τον ξανά στο πλαίσιο "
                     "'Επαλήθευση'",
                     "tbPasswordConfirm"},
        UserSaveCase{"ConfirmationWithATrailingBlank", 2, "abcd", "abcd ", nullptr,
                     "Επιβεβαιώστε το νεό κωδικό πρόσβασης, πληκτρολογόντας τον ξανά στο πλαίσιο "
                     "'Επαλήθευση'",
                     "tbPasswordConfirm"},
        UserSaveCase{"EmptyName", 0, "abcd", "abcd", "  ",
                     "Η Περιγραφή δεν μπορεί να είναι 'κενή'. Παρακαλώ διορθώστε ...",
                     "tbDescription"},
        UserSaveCase{"AnotherUsersCode", 0, "4711", "4711", "Νίκος",
                     "Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ...", "tbPassword"},
        UserSaveCase{"ConfirmationAloneChanged", 2, "", "9999", nullptr, "", ""},
        UserSaveCase{"NameOnly", 2, "", "", "Γραμματεία Β", "", ""},
        UserSaveCase{"NewUser", 0, "abcd", "abcd", "Νίκος", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UsersTest, ASavedUserHasNineteenRightsRowsAndLogsInWithHisCode)
{
    ASSERT_NE(OpenUsers(), nullptr);
    Click(users, QStringLiteral("cmdNew"));
    // The code keeps its leading and trailing blanks: the lookup finds " Ab9 " but not "Ab9".
    Type(users, QStringLiteral("tbPassword"), QStringLiteral(" Ab9 "));
    Type(users, QStringLiteral("tbPasswordConfirm"), QStringLiteral(" Ab9 "));
    Type(users, QStringLiteral("tbDescription"), QStringLiteral(" Νίκος 'Β' "));
    // Without the use of the users window, its other rights go too.
    ASSERT_TRUE(SetRight(14, 2, "0"));
    // Taking the use right of row 14 (frmUsers) clears that row's delete cell as well.
    EXPECT_EQ(users->GetUserUsers(shell::MakeBookmark(14), 5).toString(), QStringLiteral("0"));
    // Taking new from frmTypes; the other three rights of that row stay "Ναι".
    ASSERT_TRUE(SetRight(17, 3, "0"));
    Click(users, QStringLiteral("cmdSave"));
    ASSERT_FALSE(users->Editing()) << answers.Transcript().toStdString();

    // CurrentId gives the Id the save assigned, as the dataset now stands on the new row.
    const std::int64_t id = users->CurrentId();
    EXPECT_EQ(RightsRows(id), 19);
    // All four rights of frmUsers end up 0 once its use was taken at 193.
    EXPECT_EQ(Rights(id, "frmUsers"), QStringLiteral("0 0 0 0"));
    EXPECT_EQ(Rights(id, "frmTypes"), QStringLiteral("-1 0 -1 -1"));
    // An untouched key keeps all four rights, as the supervisor who gives them holds every right.
    EXPECT_EQ(Rights(id, "frmTeachers"), QStringLiteral("-1 -1 -1 -1"));
    const QString stored = StoredCode(id);
    // The stored code is a hash, so the typed text must not appear in it.
    EXPECT_FALSE(stored.contains(QStringLiteral("Ab9")));
    EXPECT_TRUE(schema::VerifySecurityCode(QStringLiteral(" Ab9 "), stored));
    const auto found = shell::FindUserByCode(db(), QStringLiteral(" Ab9 "));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, id);
    EXPECT_FALSE(shell::FindUserByCode(db(), QStringLiteral("Ab9")).has_value());
    // The description is stored trimmed and with its quote marks removed: " Νίκος 'Β' " becomes
    // "Νίκος Β".
    EXPECT_EQ(found->description, QStringLiteral("Νίκος Β"));
    // A new user is stored with NewRowForKorvane set to 0.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT NewRowForKorvane FROM Users WHERE Id = ?"),
                          {qlonglong(id)})
                  .toInt(),
              0);
}

TEST_F(UsersTest, AnEditRewritesTheRightsAndKeepsACodeLeftEmpty)
{
    // Read before the window opens, to show that a save with an empty code box leaves the stored
    // code unchanged.
    const QString code = StoredCode(2);
    ASSERT_NE(OpenUsers(), nullptr);
    Edit(2);
    ASSERT_TRUE(SetRight(0, 4, "0"));
    Click(users, QStringLiteral("cmdSave"));
    ASSERT_FALSE(users->Editing()) << answers.Transcript().toStdString();
    EXPECT_EQ(StoredCode(2), code);
    EXPECT_EQ(RightsRows(2), 19);
    // The save rewrites the rights to the 19 grid keys, so frmOld, which is not among them, is
    // gone.
    EXPECT_EQ(Rights(2, "frmOld"), QStringLiteral("none"));
    EXPECT_EQ(Rights(2, "frmTeachers"), QStringLiteral("-1 -1 0 -1"));
    EXPECT_EQ(Rights(2, "frmTypes"), QStringLiteral("-1 0 -1 0"));
}

TEST_F(UsersTest, AFailingLastRightsRowLeavesUserAndRightsAsTheyWere)
{
    // The trigger aborts only the insert of the frmSystemReports0 row, which this test takes to be
    // the last rights row written.
    db().Execute(QStringLiteral("CREATE TRIGGER TestFailRights BEFORE INSERT ON UsersAuthorities "
                                "WHEN NEW.UserObject = 'frmSystemReports0' "
                                "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const QString code = StoredCode(2);
    ASSERT_NE(OpenUsers(), nullptr);
    Edit(2);
    Type(users, QStringLiteral("tbPassword"), QStringLiteral("7777"));
    Type(users, QStringLiteral("tbPasswordConfirm"), QStringLiteral("7777"));
    Type(users, QStringLiteral("tbDescription"), QStringLiteral("Άλλη"));
    Click(users, QStringLiteral("cmdSave"));
    // One error box naming the save of a user, and nothing else.
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_TRUE(
        answers.messages()[0].text.contains(QStringLiteral("Αποθήκευση Χρήστη Συστήματος")));
    // Code, description and both old rights rows are as before, so the user update and the rights
    // rewrite are undone together.
    EXPECT_EQ(StoredCode(2), code);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT Description FROM Users WHERE Id = 2")).toString(),
              QStringLiteral("Γραμματεία"));
    EXPECT_EQ(RightsRows(2), 2);
    EXPECT_EQ(Rights(2, "frmTypes"), QStringLiteral("-1 0 -1 0"));
}

TEST_F(UsersTest, ASaveOfAUserDeletedMeanwhileWritesNothing)
{
    ASSERT_NE(OpenUsers(), nullptr);
    Edit(2);
    // The row disappears between entering edit mode and saving.
    db().Execute(QStringLiteral("DELETE FROM Users WHERE Id = 2"));
    Type(users, QStringLiteral("tbDescription"), QStringLiteral("Άλλη"));
    Click(users, QStringLiteral("cmdSave"));
    EXPECT_EQ(MessageTexts(),
              QStringList{QStringLiteral("Ο Χρήστης έχει διαγραφεί από άλλο Χρήστη!")});
    // The save adds no rights rows for the missing user, and only one user row remains.
    EXPECT_EQ(RightsRows(2), 0);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 1);
}

// --- The supervisor ------------------------------------------------------------------------

TEST_F(UsersTest, OnlyTheSupervisorChangesTheSupervisor)
{
    // CurrentUserId makes user 2, not the supervisor, the one working the window.
    context.CurrentUserId = 2;
    const QString code = StoredCode(1);
    ASSERT_NE(OpenUsers(), nullptr);
    Choose(1);
    Click(users, QStringLiteral("cmdEdit"));
    EXPECT_FALSE(users->Editing());
    EXPECT_EQ(MessageTexts(),
              QStringList{QStringLiteral("Μόνο ο Supervisor Χρήστης μπορεί να τροποποιήσει τα "
                                         "στοιχεία του Supervisor Χρήστη!")});
    EXPECT_EQ(StoredCode(1), code);
    // The supervisor never has rights rows, before or after this refused attempt.
    EXPECT_EQ(RightsRows(1), 0);
}

// --- Rights given by a user other than the supervisor --------------------------------------

// User 2 holds, under frmTypes, use and edit but not new and delete; every right elsewhere.
// User 3 holds new under frmTypes already.
TEST_F(UsersTest, NobodyGivesARightHeDoesNotHoldNorChangesHisOwnOrAnothersCode)
{
    // User 3 holds new under frmTypes but not edit or delete.
    db().Execute(
        QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES (3, ?, 'Αποθήκη')"),
        {schema::HashSecurityCode(QStringLiteral("3333"))});
    db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                "UserNew, UserEdit, UserDelete) VALUES "
                                "(3, 'frmTypes', -1, -1, 0, 0)"));
    context.CurrentUserId = 2;
    ASSERT_NE(OpenUsers(), nullptr);
    // %1 is filled with the name of the refused right, "Νέα" or "Διαγραφή".
    const QString refused = QStringLiteral(
        "Δεν μπορείτε να δώσετε δικαίωμα που δεν έχετε: 'Απασχολήσεις' - '%1'. Παρακαλώ "
        "διορθώστε ...");
    // Grid row of frmTypes.
    constexpr int kTypes = 17;
    const struct {
        const char *name;
        std::int64_t user; // 0: a new one
        int cell;          // of the frmTypes row; 0: none changed
        const char *value;
        const char *message; // right refused, "" for none
        const char *stored;  // frmTypes of the user afterwards
    } cases[] = {
        {"a new user starts with the giver's rights", 0, 0, "", "", "-1 0 -1 0"},
        {"a new user given new", 0, 3, "-1", "Νέα", "none"},
        {"a right the user had stays", 3, 4, "-1", "", "-1 -1 -1 0"},
        {"a right the user lacked", 3, 5, "-1", "Διαγραφή", "-1 -1 -1 0"},
        {"a right taken away", 3, 3, "0", "", "-1 0 -1 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the boxes of the previous case, so MessageTexts covers this case alone.
        answers.Clear();
        std::int64_t id = c.user;
        if (id) {
            Edit(id);
        } else {
            Click(users, QStringLiteral("cmdNew"));
            // A new card starts with the giver's rights, so new under frmTypes shows 0 for user 2.
            EXPECT_EQ(users->GetUserUsers(shell::MakeBookmark(kTypes), 3).toString(),
                      QStringLiteral("0"));
            // Code and description differ per case, so no case trips over another case's code, and
            // a refused case can be looked up by description afterwards.
            Type(users, QStringLiteral("tbPassword"), QStringLiteral("n%1").arg(c.cell));
            Type(users, QStringLiteral("tbPasswordConfirm"), QStringLiteral("n%1").arg(c.cell));
            Type(users, QStringLiteral("tbDescription"), QStringLiteral("Νέος %1").arg(c.cell));
        }
        if (c.cell) {
            ASSERT_TRUE(SetRight(kTypes, c.cell, c.value));
        }
        Click(users, QStringLiteral("cmdSave"));
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(MessageTexts(),
                  message.isEmpty() ? QStringList() : QStringList{refused.arg(message)});
        if (!message.isEmpty()) {
            EXPECT_TRUE(users->Editing());
            // The queued Yes answers the question that the cancel of a changed card asks.
            answers.Answer(shell::Answer::Yes);
            Click(users, QStringLiteral("cmdCancel"));
            answers.Clear();
            // A refused new user is never stored, so the lookup is expected to find no row and
            // Rights to report "none".
            if (!id)
                id = db().Scalar(QStringLiteral("SELECT Id FROM Users WHERE Description = ?"),
                                 {QStringLiteral("Νέος %1").arg(c.cell)})
                         .toInt();
        } else {
            ASSERT_FALSE(users->Editing()) << answers.Transcript().toStdString();
            // On success the dataset stands on the saved user, whose id the check below uses.
            id = users->CurrentId();
        }
        EXPECT_EQ(Rights(id, "frmTypes"), QString::fromUtf8(c.stored));
    }

    // His own rights are out of his reach; his own code is not.
    Edit(2);
    // The current user's own rights are locked even in edit mode; only the code can be changed.
    EXPECT_FALSE(SetRight(0, 2, "0"));
    EXPECT_FALSE(Line("tbPassword")->isReadOnly());
    Type(users, QStringLiteral("tbPassword"), QStringLiteral("2b"));
    Type(users, QStringLiteral("tbPasswordConfirm"), QStringLiteral("2b"));
    Click(users, QStringLiteral("cmdSave"));
    ASSERT_FALSE(users->Editing()) << answers.Transcript().toStdString();
    EXPECT_TRUE(schema::VerifySecurityCode(QStringLiteral("2b"), StoredCode(2)));
    // Saving his own code leaves his two rights rows as they were, with no rewrite to 19 rows.
    EXPECT_EQ(RightsRows(2), 2);
    // Another user's code is the supervisor's to change.
    Edit(3);
    // When another user's row is open for editing, both code boxes are read-only for a user other
    // than the supervisor.
    EXPECT_TRUE(Line("tbPassword")->isReadOnly());
    EXPECT_TRUE(Line("tbPasswordConfirm")->isReadOnly());
    Click(users, QStringLiteral("cmdCancel"));
}

TEST_F(UsersTest, EachCheckOfATypedCodeWaitsLongerFoundOrNot)
{
    ASSERT_NE(OpenUsers(), nullptr);
    std::vector<int> waits;
    // Replaces the no-op waiter from OpenUsers and records each wait in milliseconds.
    context.CodeChecks.SetWaiter([&waits](int ms) { waits.push_back(ms); });
    Click(users, QStringLiteral("cmdNew"));
    Type(users, QStringLiteral("tbDescription"), QStringLiteral("Νίκος"));
    for (const char *code : {"2222", "5555", "2222"}) {
        Type(users, QStringLiteral("tbPassword"), QString::fromLatin1(code));
        Type(users, QStringLiteral("tbPasswordConfirm"), QString::fromLatin1(code));
        // The mismatching confirmation makes 5555 fail before any code check, so it adds no wait.
        if (QString::fromLatin1(code) == QStringLiteral("5555"))
            Type(users, QStringLiteral("tbPasswordConfirm"), QStringLiteral("5556"));
        Click(users, QStringLiteral("cmdSave"));
    }
    // The two found codes were checked, and the unconfirmed one was not: the second check
    // waited one second.
    EXPECT_EQ(waits, std::vector<int>{1000});
    Type(users, QStringLiteral("tbPassword"), QStringLiteral("6666"));
    Type(users, QStringLiteral("tbPasswordConfirm"), QStringLiteral("6666"));
    Click(users, QStringLiteral("cmdSave"));
    // The waits double with each check: 1000, then 2000. The unknown code 6666 still waits and is
    // then saved.
    EXPECT_EQ(waits, (std::vector<int>{1000, 2000}));
    EXPECT_FALSE(users->Editing()) << answers.Transcript().toStdString();
    // A stored code does not end the waits, nor does a window opened anew: they are the session's.
    users->close();
    // Lets the close finish before the window is opened again from the menu.
    QApplication::processEvents();
    ASSERT_NE(OpenUsers(), nullptr);
    // OpenUsers installs a no-op waiter again, so the recorder must be set once more; the count
    // goes on to 4000.
    context.CodeChecks.SetWaiter([&waits](int ms) { waits.push_back(ms); });
    Click(users, QStringLiteral("cmdNew"));
    Type(users, QStringLiteral("tbDescription"), QStringLiteral("Άννα"));
    Type(users, QStringLiteral("tbPassword"), QStringLiteral("2222"));
    Type(users, QStringLiteral("tbPasswordConfirm"), QStringLiteral("2222"));
    Click(users, QStringLiteral("cmdSave"));
    EXPECT_EQ(waits, (std::vector<int>{1000, 2000, 4000}));
}

TEST_F(UsersTest, RightsThatCannotBeReadAllowNothing)
{
    OpenMain();
    // Renaming the rights table makes every read of rights fail until it is renamed back at the
    // end.
    db().Execute(QStringLiteral("ALTER TABLE UsersAuthorities RENAME TO UsersAuthoritiesGone"));
    // The menu refuses the window; opened all the same, it allows nothing.
    mdi->MenuEntry(kUsersEntry)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmUsers")), nullptr);
    answers.Clear();
    // Built directly with the fixture's context, message sink and main window, bypassing the menu
    // that refused it; the constructor is expected to report the failure.
    frmUsers window(context, messages, *mdi);
    EXPECT_FALSE(MessageTexts().isEmpty());
    for (const char *button : {"cmdNew", "cmdEdit", "cmdDelete"})
        EXPECT_FALSE(Enabled(&window, QLatin1String(button))) << button;
    // Calls the handler directly to show it refuses even when called without the disabled button.
    window.cmdNew_Click();
    EXPECT_FALSE(window.Editing());
    db().Execute(QStringLiteral("ALTER TABLE UsersAuthoritiesGone RENAME TO UsersAuthorities"));
}

TEST_F(UsersTest, TheSupervisorChangesHisCodeButNotHisRights)
{
    ASSERT_NE(OpenUsers(), nullptr);
    Edit(1);
    EXPECT_FALSE(Line("tbPassword")->isReadOnly());
    // The supervisor's rights are locked even for himself, and he still has no rights rows after
    // the save.
    EXPECT_FALSE(SetRight(0, 2, "0"));
    Type(users, QStringLiteral("tbPassword"), QStringLiteral("Νέος1"));
    Type(users, QStringLiteral("tbPasswordConfirm"), QStringLiteral("Νέος1"));
    Click(users, QStringLiteral("cmdSave"));
    ASSERT_FALSE(users->Editing()) << answers.Transcript().toStdString();
    EXPECT_TRUE(schema::VerifySecurityCode(QStringLiteral("Νέος1"), StoredCode(1)));
    EXPECT_EQ(RightsRows(1), 0);
}

TEST_F(UsersTest, NeitherTheCurrentUserNorTheSupervisorCanBeDeleted)
{
    // User 3 gets a code of one blank and a single rights row under key 'x', to show the delete
    // removes rights rows of any key.
    db().Execute(QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES "
                                "(3, ' ', 'Αποθήκη')"));
    db().Execute(
        QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject) VALUES (3, 'x')"));
    context.CurrentUserId = 2;
    ASSERT_NE(OpenUsers(), nullptr);
    const std::pair<std::int64_t, const char *> refused[] = {
        {2, "Δεν μπορείτε να διαγράψετε τον τρέχοντα Χρήστη!"},
        {1, "Δεν μπορείτε να διαγράψετε τον Supervisor Χρήστη!"}};
    // The current user and the supervisor are refused in turn, each with one critical box.
    for (const auto &[id, message] : refused) {
        answers.Clear();
        Choose(id);
        Click(users, QStringLiteral("cmdDelete"));
        EXPECT_EQ(MessageTexts(), QStringList{QString::fromUtf8(message)});
        EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Critical);
    }
    answers.Clear();
    Choose(3);
    // Yes answers the delete question for user 3.
    answers.Answer(shell::Answer::Yes);
    Click(users, QStringLiteral("cmdDelete"));
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT group_concat(Id) FROM Users")).toString(),
              QStringLiteral("1,2"));
    EXPECT_EQ(RightsRows(3), 0);
    // User 2's rights rows are untouched by the delete of user 3.
    EXPECT_EQ(RightsRows(2), 2);
}

// --- Rights take effect --------------------------------------------------------------------

TEST_F(UsersTest, AChangeToAUserBarredFromTheUsersWindowsTakesItsEntryAndTheChangeButtons)
{
    ASSERT_NE(OpenUsers(), nullptr);
    Edit(2);
    // Row 14 is frmUsers and row 15 frmChangeUsers; only their use cells are cleared.
    ASSERT_TRUE(SetRight(14, 2, "0")); // frmUsers
    ASSERT_TRUE(SetRight(15, 2, "0")); // frmChangeUsers
    Click(users, QStringLiteral("cmdSave"));
    ASSERT_FALSE(users->Editing()) << answers.Transcript().toStdString();
    Click(users, QStringLiteral("cmdExit"));
    // The entry is enabled again once the window exits, since the supervisor is still current.
    EXPECT_TRUE(mdi->MenuEntry(kUsersEntry)->isEnabled());

    mdi->ShowChangeUser();
    QApplication::processEvents();
    QWidget *dialog = mdi->ChildWindow(QStringLiteral("frmChangeUser"));
    ASSERT_NE(dialog, nullptr);
    auto *list = Get<QListWidget>(dialog, QStringLiteral("lstUsers"));
    // Expects one user in the list of the change dialog.
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    Click(dialog, QStringLiteral("cmdChange"));
    Get<QLineEdit>(dialog, QStringLiteral("tbCode"))->setText(QStringLiteral("2222"));
    // cmdChange is clicked again once the code is typed.
    Click(dialog, QStringLiteral("cmdChange"));
    QApplication::processEvents();
    ASSERT_EQ(context.CurrentUserId, 2);

    // Now that user 2 is current, the entry to the users window and the change-user button are
    // both barred.
    EXPECT_FALSE(mdi->MenuEntry(kUsersEntry)->isEnabled());
    EXPECT_FALSE(mdi->ButtonShown(shell::kChangeUserButton));
    // A record window, once active, hides every change button of such a user.
    mdi->MenuEntry(QStringLiteral("mnuFile_8"))->trigger();
    QApplication::processEvents();
    ASSERT_NE(mdi->ChildWindow(QStringLiteral("frmTypes")), nullptr);
    // While a record window is active the users entry is hidden as well as disabled, and every
    // change button but the date button is hidden and disabled.
    EXPECT_FALSE(mdi->MenuEntry(kUsersEntry)->isVisible());
    for (const int button : {shell::kChangePayTermButton, shell::kChangeCompanyButton,
                             shell::kChangeUserButton, shell::kChangeStationButton}) {
        EXPECT_FALSE(mdi->ButtonShown(button)) << button;
        EXPECT_FALSE(mdi->Button(button)->isEnabled()) << button;
    }
    EXPECT_TRUE(mdi->ButtonShown(shell::kChangeDateButton));
}

TEST_F(UsersTest, ScreenshotOfTheCardWithTheRights)
{
    // Runs only when screenshots are wanted; otherwise the test is reported as skipped.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    ASSERT_NE(OpenUsers(), nullptr);
    Edit(2);
    // The results are not checked; these cells only make some "Όχι" cells visible in the picture.
    SetRight(3, 2, "0");
    SetRight(1, 5, "0");
    EXPECT_TRUE(fixtures::GrabWindow(users, QStringLiteral("frmUsers_card")));
    Click(users, QStringLiteral("cmdCancel"));
    EXPECT_TRUE(fixtures::GrabWindow(mdi.get(), QStringLiteral("frmUsers_main_window")));
}

} // namespace
