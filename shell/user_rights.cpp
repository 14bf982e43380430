/*
 * Turns the UsersAuthorities rows of the current user into rights: a key with UserUse 0 bars its
 * window, and a rights text bars a letter only where it holds 'f'. Fresh reads (BarredKeys,
 * MayUse) let a db::Error escape to the caller. The reads behind what the main window shows go
 * through one ShownReads child of that window, which keeps the last list read and, on failure,
 * delays one message to the end of the event. EnableAllMenus and FindUserUseAuthoritiesToolBar
 * apply that list to menu entries and toolbar buttons.
 */
#include "shell/user_rights.h"

#include "shell/context/working_context.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <exception>
#include <optional>
#include <utility>

namespace shell {

namespace {

// Ties a rights key to the menu entry it disables and, for the change dialogs, to the toolbar
// button it hides.
struct BarredEntry {
    const char *key;
    const char *entry;
    int button; // 0: none
};

// The entry each key takes away, and the toolbar button of the change dialogs. "frmSystem" is
// the key the users window stores for the system parameters.
const BarredEntry kBarredEntries[] = {
    {"frmTeachers", "mnuTeachers_0", 0},
    {"frmTeachersRelations", "mnuTeachers_1", 0},
    {"frmTeachersPersonalNotes", "mnuTeachers_2", 0},
    {"frmTeachersLoans", "mnuPay_0", 0},
    {"frmTeachersHours", "mnuPay_1", 0},
    {"frmTeachersPay", "mnuPay_2", 0},
    {"frmCompanies", "mnuCompanies_0", 0},
    {"frmChangeCompanies", "mnuCompanies_2", kChangeCompanyButton},
    {"frmRelations", "mnuFile_7", 0},
    {"frmPayTerm", "mnuPayTerms_0", 0},
    {"frmChangePayTerm", "mnuPayTerms_2", kChangePayTermButton},
    {"frmUsers", "mnuUsers_0", 0},
    {"frmChangeUsers", "mnuUsers_2", kChangeUserButton},
    {"frmStations", "mnuStations_0", 0},
    {"frmChangeStations", "mnuStations_2", kChangeStationButton},
    {"frmSystem0", "mnuParam_0", 0},
    {"frmSystem", "mnuParam_0", 0},
    {"frmTypes", "mnuFile_8", 0},
    {"frmSystem1", "mnuParam_3", 0},
    {"frmSystemReports0", "mnuParamSystem_0", 0},
    {"frmTeachersReports0", "mnuReport_0", 0},
    {"frmFamilyBonus", "mnuParamPay_2", 0},
    {"frmSchools", "mnuParamPay_3", 0},
};

// The entries EnableAllMenus turns on before the bars are applied; mnuTeachers_1 and mnuTeachers_2
// are not among them and are turned off there.
const char *const kEnabledByDefault[] = {
    "mnuFile_0",      "mnuFile_2",     "mnuFile_3",     "mnuFile_4",        "mnuFile_5",
    "mnuFile_6",      "mnuFile_7",     "mnuFile_8",     "mnuFile_9",        "mnuFile_10",
    "mnuFile_11",     "mnuFile_12",    "mnuFile_13",    "mnuTeachers_0",    "mnuPay_0",
    "mnuPay_1",       "mnuPay_2",      "mnuPayTerms_0", "mnuPayTerms_2",    "mnuCompanies_0",
    "mnuCompanies_2", "mnuUsers_0",    "mnuUsers_2",    "mnuStations_0",    "mnuStations_2",
    "mnuParam_0",     "mnuParam_1",    "mnuParam_3",    "mnuParamSystem_0", "mnuParamPay_0",
    "mnuParamPay_1",  "mnuParamPay_2", "mnuParamPay_3", "TeachersSuspend",
};

// Barring any one of these keys hides all four change buttons.
const char *const kChangeDialogKeys[] = {"frmChangeCompanies", "frmChangePayTerm", "frmChangeUsers",
                                         "frmChangeStations"};

// Exact, case-sensitive match of `key` against the Latin-1 names in [begin, end).
bool Contains(const char *const *begin, const char *const *end, const QString &key)
{
    return std::any_of(begin, end, [&key](const char *item) { return key == QLatin1String(item); });
}

// True when any of `keys` is in `barred`; an empty `keys` is never barred.
bool Barred(const QStringList &barred, const QStringList &keys)
{
    return std::any_of(keys.begin(), keys.end(), [&barred](const QString &key) {
        return barred.contains(key, Qt::CaseSensitive);
    });
}

// The object name by which Of finds the one ShownReads of a main window.
const QString kShownReadsName = QStringLiteral("ravelt_shown_reads");

// What the main window's menus and toolbar were last shown by, and what the event being handled
// met reading again what the windows show.
class ShownReads : public QObject {
public:
    // Finds the direct child by name, creating it on first use; parented to the window, it lives
    // as long as the window and keeps its list across events.
    static ShownReads &Of(frmMdi &mdi)
    {
        auto *shown = mdi.findChild<ShownReads *>(kShownReadsName, Qt::FindDirectChildrenOnly);
        return shown ? *shown : *new ShownReads(mdi);
    }

    // Reads the barred keys afresh and stores the list only when the read went through. It returns
    // the last stored list only if that list was read for the current user. After a change from
    // user 1 to user 2 whose read fails, user 1's list is not used and nothing is barred. Before
    // any read succeeds the result is empty too.
    QStringList Read()
    {
        WorkingContext &context = mdi_.Context();
        ReadRights([&] {
            barred_ = BarredKeys(context.AppDatabase, context.CurrentUserId);
            user_ = context.CurrentUserId;
        });
        return barred_ && user_ == context.CurrentUserId ? *barred_ : QStringList();
    }

    // The letters of `key`; every right when they cannot be read (the failure told as a read's).
    QString Letters(const QString &key)
    {
        // "ttt" holds no 'f', so HasRight allows every letter when the read is skipped or fails.
        QString letters = QStringLiteral("ttt");
        ReadRights([&] { letters = GetUserRights(mdi_.Context(), key); });
        return letters;
    }

    // Called in the catch of the failed read; only the event's first failure is told, and none
    // of a kind that stays told.
    void Failed(const UnreadNotice &notice)
    {
        // Only the first failure of an event is stored; later ones return here and the first one's
        // words stand.
        if (failure_)
            return;
        // current_exception holds the error only inside the caller's catch; it is rethrown here to
        // reach it as a std::exception.
        const std::exception_ptr failure = std::current_exception();
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &error) {
            // A failure the message service says need not be told is not stored, so it does not
            // stop later reads through failure_.
            if (!ShownFailureToTell(mdi_.Messages(), error))
                return;
        }
        failure_ = failure;
        notice_ = notice;
        // EventEnded runs once the event is over; passing this as the context ties the call to
        // this object.
        mdi_.Messages().AtEventEnd(this, [this] { EventEnded(); });
    }

private:
    // Private: only Of creates it, and the name lets Of find it again.
    explicit ShownReads(frmMdi &mdi) : QObject(&mdi), mdi_(mdi) { setObjectName(kShownReadsName); }

    // Runs `read` as a read of what is shown, its database error told as the rights unread.
    void ReadRights(const std::function<void()> &read)
    {
        // After a failure told or met in this event a read would wait out the same hold again.
        if (failure_ || mdi_.Messages().FailureToldInEvent())
            return;
        // The ShownRead hears WentThrough only when `read` returns. A db::Error skips it and goes
        // to Failed from within the catch, where current_exception still holds it; other
        // exceptions are not caught here.
        ShownRead shown(mdi_.Messages(), mdi_.Context().AppDatabase);
        try {
            read();
            shown.WentThrough();
        } catch (const db::Error &) {
            Failed(RightsUnread());
        }
    }

    // Words for a failed rights read: no title, the location shown in a fault's box, and the two
    // texts of a busy read.
    static UnreadNotice RightsUnread()
    {
        return {QString(), QStringLiteral("Utility_FindUserUseAuthoritiesToolBar"),
                QStringLiteral("τα δικαιώματα του χρήστη δεν διαβάστηκαν"),
                QStringLiteral("Τα μενού και τα κουμπιά της γραμμής εργαλείων μένουν όπως τα "
                               "έδειξε η τελευταία ανάγνωσή τους.")};
    }

    // One box for the event, after everything it did: none when it told a failure itself. After
    // a record stored in the event it tells the record stored and not shown again.
    void EventEnded()
    {
        // Clearing failure_ first lets the next event read and tell again, whatever happens below.
        const std::exception_ptr failure = std::exchange(failure_, nullptr);
        MessageService &messages = mdi_.Messages();
        // Nothing more is shown when the event already told a failure itself.
        if (!failure || messages.FailureToldInEvent())
            return;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &error) {
            // When ToldBusyRead does not tell the error with the notice's words, it is shown as an
            // exception at the notice's location.
            if (!ToldBusyRead(messages, notice_.title, notice_.notRead, notice_.meanwhile, error))
                ShowException(messages, notice_.title, notice_.location, error);
        }
    }

    frmMdi &mdi_;
    // Empty until a read first goes through.
    std::optional<QStringList> barred_;
    // The user the stored list was read for, compared with the current user on each Read.
    std::int64_t user_ = 0;
    // The event's failure to tell, with its words: set, it awaits the end of the event.
    std::exception_ptr failure_;
    UnreadNotice notice_;
};

} // namespace

// A negative letter or one past the text's end is allowed; only 'f' bars. With "ttf", letter 2 is
// barred while letters 1 and 5 are allowed.
bool HasRight(const QString &rights, int letter)
{
    return letter < 0 || letter >= rights.size() || rights.at(letter) != QLatin1Char('f');
}

// New depends only on the rights; Edit and Delete also need at least one row in the list.
void ApplyRecordRights(const QString &rights, bool listEmpty, QPushButton &newButton,
                       QPushButton &editButton, QPushButton &deleteButton)
{
    newButton.setEnabled(HasRight(rights, 0));
    editButton.setEnabled(!listEmpty && HasRight(rights, 1));
    deleteButton.setEnabled(!listEmpty && HasRight(rights, 2));
}

// The user id is bound as a parameter. Only rows with UserUse = 0 count, so a row with UserUse -1
// and UserDelete 0 bars no window. A failing query throws out of here.
QStringList BarredKeys(db::Database &database, std::int64_t userId)
{
    QStringList keys;
    for (db::Recordset rs = database.Query(
             QStringLiteral(
                 "SELECT UserObject FROM UsersAuthorities WHERE UserUse = 0 AND Userid = ?"),
             {userId});
         !rs.Eof(); rs.MoveNext())
        keys.append(rs.Field(0).toString());
    return keys;
}

// An empty `keys` returns true without touching the database; otherwise the list is read afresh
// and its error propagates.
bool MayUse(WorkingContext &context, const QStringList &keys)
{
    return keys.isEmpty() || !Barred(BarredKeys(context.AppDatabase, context.CurrentUserId), keys);
}

QStringList BarredKeysShown(frmMdi &mdi)
{
    return ShownReads::Of(mdi).Read();
}

// An empty `keys` returns true without reading; otherwise it uses the shown list, so a failed read
// falls back as BarredKeysShown does.
bool MayShow(frmMdi &mdi, const QStringList &keys)
{
    return keys.isEmpty() || !Barred(BarredKeysShown(mdi), keys);
}

QString UserRightsShown(frmMdi &mdi, const QString &key)
{
    return ShownReads::Of(mdi).Letters(key);
}

// Passes the title and the delete flag to the message service as a record stored in this event.
void StoredInThisEvent(frmMdi &mdi, const QString &title, bool deleted)
{
    mdi.Messages().RecordStored({title, deleted});
}

void ShownReadFailed(frmMdi &mdi, const UnreadNotice &notice)
{
    ShownReads::Of(mdi).Failed(notice);
}

// Unlike ReadRights, this catches any std::exception and runs even after a failure in the event.
// The notice goes to ShownReadFailed from within the catch; the result is false only when
// HeldElsewhere says the error is another workstation's hold.
bool ReadShown(frmMdi &mdi, const UnreadNotice &notice, const std::function<void()> &read)
{
    try {
        ShownRead shown(mdi.Messages(), mdi.Context().AppDatabase);
        read();
        shown.WentThrough();
    } catch (const std::exception &error) {
        ShownReadFailed(mdi, notice);
        return !HeldElsewhere(error);
    }
    return true;
}

// Maps a window name to its rights keys: frmSystemReports gives frmSystemReports0 and frmSystem1,
// and frmChangeCompany gives frmChangeCompanies.
QStringList RightsKeysOfWindow(const QString &windowName)
{
    static const QHash<QString, QStringList> kKeys = {
        {QStringLiteral("frmChangeCompany"), {QStringLiteral("frmChangeCompanies")}},
        {QStringLiteral("frmChangePayTerm"), {QStringLiteral("frmChangePayTerm")}},
        {QStringLiteral("frmChangeUser"), {QStringLiteral("frmChangeUsers")}},
        {QStringLiteral("frmChangeStation"), {QStringLiteral("frmChangeStations")}},
        {QStringLiteral("frmPayTerms"), {QStringLiteral("frmPayTerm")}},
        {QStringLiteral("frmSystem"), {QStringLiteral("frmSystem"), QStringLiteral("frmSystem0")}},
        {QStringLiteral("frmSystemReports"),
         {QStringLiteral("frmSystemReports0"), QStringLiteral("frmSystem1")}},
        {QStringLiteral("frmSystemCheck"), {QStringLiteral("frmSystem1")}},
        // The suspension dates are contract data: the contracts window's key governs them.
        {QStringLiteral("frmSelectTeachers"), {QStringLiteral("frmTeachersRelations")}},
    };
    static const QStringList kOwnName = {
        QStringLiteral("frmTeachers"),
        QStringLiteral("frmTeachersRelations"),
        QStringLiteral("frmTeachersPersonalNotes"),
        QStringLiteral("frmTeachersLoans"),
        QStringLiteral("frmTeachersHours"),
        QStringLiteral("frmTeachersPay"),
        QStringLiteral("frmCompanies"),
        QStringLiteral("frmRelations"),
        QStringLiteral("frmUsers"),
        QStringLiteral("frmStations"),
        QStringLiteral("frmTypes"),
        QStringLiteral("frmTeachersReports0"),
        QStringLiteral("frmFamilyBonus"),
        QStringLiteral("frmSchools"),
    };
    // The record windows are their own key. A name in neither table gives an empty list, which
    // MayUse and MayShow treat as not barred.
    if (kOwnName.contains(windowName))
        return {windowName};
    return kKeys.value(windowName);
}

// The order matters: everything on first, then the two contract entries off, then the bars, which
// only ever turn entries off.
void EnableAllMenus(frmMdi &mdi)
{
    for (const char *name : kEnabledByDefault)
        mdi.SetEntryEnabled(QString::fromLatin1(name), true);
    mdi.SetEntryEnabled(QStringLiteral("mnuTeachers_1"), false);
    mdi.SetEntryEnabled(QStringLiteral("mnuTeachers_2"), false);

    // Read through ShownReads, so a failed read applies the last list read for this user, or none.
    const QStringList barred = BarredKeysShown(mdi);
    // mnuParam_0 has two keys, frmSystem0 and frmSystem; either one disables it.
    for (const BarredEntry &item : kBarredEntries) {
        if (!barred.contains(QLatin1String(item.key), Qt::CaseSensitive))
            continue;
        mdi.SetEntryEnabled(QString::fromLatin1(item.entry), false);
        // A zero button means the entry has no toolbar button to hide.
        if (item.button)
            mdi.HideButton(item.button);
    }
}

void FindUserUseAuthoritiesToolBar(frmMdi &mdi)
{
    // Each of the four change-dialog keys hides all four buttons; a barred frmUsers also disables
    // and hides the users entry.
    for (const QString &key : BarredKeysShown(mdi)) {
        if (Contains(std::begin(kChangeDialogKeys), std::end(kChangeDialogKeys), key)) {
            for (const int button : {kChangePayTermButton, kChangeCompanyButton, kChangeUserButton,
                                     kChangeStationButton})
                mdi.HideButton(button);
        } else if (key == QLatin1String("frmUsers")) {
            QAction *users = mdi.MenuEntry(QStringLiteral("mnuUsers_0"));
            users->setEnabled(false);
            users->setVisible(false);
        }
    }
}

} // namespace shell
