/*
 * Edits system users as a list plus a card that holds a security code, its confirmation, a
 * description and a grid of rights per protected key. LoadCardFromRow fills the card from the
 * database. EditEntered decides whether the code boxes and the rights grid may change.
 * cmdSave_Click validates the card and hands a UserSave to SaveUser, and cmdDelete_Click guards
 * and calls DeleteUser. Two flags, cardLocked_ (set by LockCard) and rightsEditable_ (set by
 * EditEntered), are combined in ApplyRightsEditable. The grid's rows follow ProtectedKeys order,
 * so grid row i and vector index i always name the same key.
 */
#include "organisation/users_window.h"

#include "common/values.h"
#include "organisation/row_writer.h"
#include "organisation/users.h"
#include "shell/context/busy.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/record_list.h"
#include "shell/startup/login_data.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

namespace organisation {

namespace {

const QString kUserGone = QStringLiteral("Ο Χρήστης έχει διαγραφεί από άλλο Χρήστη!");
// These cell values equal the KeyRights texts, so values copy between the grid and the rights
// vectors unchanged.
const QString kYes = QStringLiteral("-1");
const QString kNo = QStringLiteral("0");
// A grid row holds the hidden key, then the caption, then the four right cells starting at
// kUseCell, in the order use, new, edit, delete.
constexpr int kKeyCell = 0;
constexpr int kCaptionCell = 1;
constexpr int kUseCell = 2;
constexpr int kRightCells = 4;
// The rights of a key, in the order of its cells.
const std::array<QString, kRightCells> kRightCaptions = {
    QStringLiteral("Χρήση"), QStringLiteral("Νέα"), QStringLiteral("Διόρθωση"),
    QStringLiteral("Διαγραφή")};

} // namespace

frmUsers::frmUsers(shell::WorkingContext &context, shell::MessageService &messages,
                   shell::frmMdi &mdi, QWidget *parent)
    : RecordWindow({QStringLiteral("frmUsers"), QStringLiteral("mnuUsers_0"),
                    QStringLiteral("SELECT Id, Description FROM Users ORDER BY Description")},
                   context, messages, mdi, parent)
{
    SetListColumns({{QStringLiteral("Περιγραφή"), QStringLiteral("Description")}});
    BuildCard();
    ResizeTwips(9000, 6000);
    FinishLoad();
}

void frmUsers::BuildCard()
{
    using Kind = shell::GridColumn::Kind;
    // Six columns: key, caption and the four rights.
    rights_ = new shell::ArrayGridModel(kUseCell + kRightCells, kUseCell + kRightCells - 1, this);
    const std::vector<shell::GridValueItem> yesNo = {{kYes, QStringLiteral("Ναι")},
                                                     {kNo, QStringLiteral("Όχι")}};
    std::vector<shell::GridColumn> columns = {{QStringLiteral("Κλειδί")},
                                              {QStringLiteral("Λειτουργία")}};
    // The key column is hidden but still filled, because RightsShown reads each row's key from it.
    columns[kKeyCell].hidden = true;
    for (const QString &caption : kRightCaptions) {
        shell::GridColumn column{caption};
        column.kind = Kind::ValueList;
        column.items = yesNo;
        columns.push_back(column);
    }
    rights_->SetColumns(columns);
    // There is one grid row per protected key, so row indices match the vectors that
    // ReadUserRights and RightsHeld return.
    rights_->SetRowCount(int(ProtectedKeys().size()));
    // "Όχι" stands out from "Ναι".
    rights_->SetCellColours(
        [this](int row, int cell) -> std::optional<shell::ArrayGridModel::CellColours> {
            // Only right cells whose text is "0" are coloured; the empty cells that EmptyCard
            // leaves stay plain.
            if (cell < kUseCell || shell::GridCellText(rights_->Cell(cell, row)) != kNo)
                return std::nullopt;
            return shell::ArrayGridModel::CellColours{QColor(0x8b, 0, 0), QColor(0xff, 0xd9, 0xd9)};
        });
    // The key and caption cells are never editable, and the right cells only while the window is
    // editing.
    rights_->SetBeforeEdit([this](int, int cell) { return cell >= kUseCell && Editing(); });
    // Without the use of a key, its window's rights go too.
    rights_->SetAfterTake([this](int row, int cell) {
        // Example: setting the use cell of row 2 to "0" also sets cells 3, 4 and 5 of that row to
        // "0". Setting use back to "-1" leaves the other cells as they are.
        if (cell != kUseCell || shell::GridCellText(rights_->Cell(cell, row)) != kNo)
            return;
        for (int other = kUseCell + 1; other < kUseCell + kRightCells; ++other)
            rights_->SetCell(other, row, kNo);
        rights_->Refresh();
    });

    QWidget *page = AddCardTab(QStringLiteral("Γενικά Στοιχεία"));
    fcSecurity = new QGroupBox(QStringLiteral("Ασφάλεια.."), page);
    fcSecurity->setObjectName(QStringLiteral("fcSecurity"));
    const auto line = [this](const QString &name, int maxLength) {
        auto *input = new QLineEdit(fcSecurity);
        input->setObjectName(name);
        input->setMaxLength(maxLength);
        return input;
    };
    // At most as long as the login takes, so that every code can be typed there.
    tbPassword = line(QStringLiteral("tbPassword"), 10);
    tbPassword->setEchoMode(QLineEdit::Password);
    tbPasswordConfirm = line(QStringLiteral("tbPasswordConfirm"), 10);
    tbPasswordConfirm->setEchoMode(QLineEdit::Password);
    tbDescription = line(QStringLiteral("tbDescription"), 30);
    auto *grid = new QGridLayout(fcSecurity);
    grid->addWidget(new QLabel(QStringLiteral("Κωδικός Ασφαλείας"), fcSecurity), 0, 0);
    grid->addWidget(tbPassword, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Επαλήθευση"), fcSecurity), 0, 2);
    grid->addWidget(tbPasswordConfirm, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Περιγραφή Χρήστη"), fcSecurity), 1, 0);
    grid->addWidget(tbDescription, 1, 1, 1, 3);
    grid->setColumnStretch(4, 1);

    tdbgUsers = new QTableView(page);
    tdbgUsers->setObjectName(QStringLiteral("tdbgUsers"));
    shell::ShowArrayGrid(*tdbgUsers, *rights_);
    QHeaderView *header = tdbgUsers->horizontalHeader();
    header->setSectionResizeMode(kCaptionCell, QHeaderView::Stretch);
    for (int cell = kUseCell; cell < kUseCell + kRightCells; ++cell) {
        header->setSectionResizeMode(cell, QHeaderView::Fixed);
        tdbgUsers->setColumnWidth(cell, 80);
    }
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(fcSecurity);
    layout->addWidget(tdbgUsers, 1);
}

QString frmUsers::BrowseCaption() const
{
    return everEdited_ ? QStringLiteral("Χρήστες Συστήματος") : QStringLiteral("Χρήστες ");
}

QString frmUsers::NewCaption() const
{
    return QStringLiteral("Εισαγωγή Νέου Χρήστη Συστήματος");
}

QString frmUsers::EditCaption() const
{
    return QStringLiteral("Διόρθωση Χρήστη Συστήματος");
}

QWidget *frmUsers::FirstInput() const
{
    // When EditEntered has made the code read-only, focus goes to the description instead.
    return tbPassword->isReadOnly() ? tbDescription : tbPassword;
}

QVariant frmUsers::GetUserUsers(const QVariant &bookmark, int column) const
{
    return rights_->Get(bookmark, column);
}

bool frmUsers::StoreRightsCell(const QVariant &bookmark, int column, const QVariant &value)
{
    return rights_->Store(bookmark, column, value);
}

void frmUsers::ShowRights(const std::vector<KeyRights> &rights)
{
    const std::vector<ProtectedKey> &keys = ProtectedKeys();
    // This assumes rights holds at least one entry per protected key; the vectors from
    // ReadUserRights and RightsHeld always do.
    for (int row = 0; row < int(keys.size()); ++row) {
        rights_->SetCell(kKeyCell, row, keys[row].key);
        rights_->SetCell(kCaptionCell, row, keys[row].caption);
        for (int i = 0; i < kRightCells; ++i)
            rights_->SetCell(kUseCell + i, row, rights[row].rights[i]);
    }
    rights_->Refresh();
}

std::vector<KeyRights> frmUsers::RightsShown() const
{
    std::vector<KeyRights> rights;
    for (int row = 0; row < rights_->RowCount(); ++row) {
        KeyRights shown{rights_->Cell(kKeyCell, row).toString()};
        // Only "0" counts as no; any other text, the empty text included, is stored as "-1".
        for (int i = 0; i < kRightCells; ++i)
            shown.rights[i] =
                shell::GridCellText(rights_->Cell(kUseCell + i, row)) == kNo ? kNo : kYes;
        rights.push_back(shown);
    }
    return rights;
}

void frmUsers::ClearCard()
{
    // A new user starts with what the one adding him may give.
    const std::vector<KeyRights> rights = RightsHeld();
    EmptyCard();
    // The rights are shown after EmptyCard has blanked the card, so a new card opens with the
    // rights the current user could give.
    ShowRights(rights);
}

void frmUsers::EmptyCard()
{
    // Id 0 marks the card as a new user, which is also what UserSave reads as a new user.
    SetCurrentId(0);
    tbPassword->clear();
    tbPasswordConfirm->clear();
    tbDescription->clear();
    // The keys stay listed; no one's rights are shown beside them.
    for (int row = 0; row < rights_->RowCount(); ++row)
        for (int i = 0; i < kRightCells; ++i)
            rights_->SetCell(kUseCell + i, row, QString());
    rights_->Refresh();
}

bool frmUsers::Supervisor() const
{
    // Elsewhere id 1 is refused here and there unless this returns true.
    return context_.CurrentUserId == 1;
}

std::vector<KeyRights> frmUsers::RightsHeld() const
{
    // Any other user holds only his stored rights. User 1 gets every key with the default four
    // "-1".
    if (!Supervisor())
        return ReadUserRights(context_.AppDatabase, context_.CurrentUserId);
    std::vector<KeyRights> everything;
    for (const ProtectedKey &key : ProtectedKeys())
        everything.push_back(KeyRights{key.key});
    return everything;
}

bool frmUsers::MayEditRow(std::int64_t id)
{
    // Any row other than user 1 may be edited; user 1 only by himself.
    if (id != 1 || Supervisor())
        return true;
    messages_.Error(windowTitle(),
                    QStringLiteral("Μόνο ο Supervisor Χρήστης μπορεί να τροποποιήσει τα στοιχεία "
                                   "του Supervisor Χρήστη!"));
    return false;
}

bool frmUsers::CodeTaken(const QString &code)
{
    // Each check tells whether a code is someone's, so each one, found or not, waits as a
    // wrong login code does, and makes the session's next check wait longer.
    context_.CodeChecks.WaitTurn();
    context_.CodeChecks.Missed();
    shell::WaitCursor wait;
    // The record being edited is excluded, so a user's own stored code does not count as taken.
    return SecurityCodeTaken(context_.AppDatabase, code, CurrentId());
}

bool frmUsers::LoadCardFromRow()
{
    const std::int64_t id = ListId();
    db::Recordset row = context_.AppDatabase.Query(
        QStringLiteral("SELECT Description FROM Users WHERE Id = ?"), {IdValue(id)});
    // An empty result means another session deleted the user, so the card is left unchanged.
    if (row.IsEmpty()) {
        ReportRowGone(kUserGone);
        return false;
    }
    // Read before the card changes: a read that fails leaves the user shown whole.
    const std::vector<KeyRights> rights = ReadUserRights(context_.AppDatabase, id);
    // The stored code is a hash and never shown: the boxes take a new code only.
    tbPassword->clear();
    tbPasswordConfirm->clear();
    tbDescription->setText(row.Field(QStringLiteral("Description")).toString());
    ShowRights(rights);
    return true;
}

void frmUsers::LockCard(bool locked)
{
    // The flag is kept so that ApplyRightsEditable, also called from EditEntered, can combine it
    // with rightsEditable_.
    cardLocked_ = locked;
    for (QLineEdit *input : {tbPassword, tbPasswordConfirm, tbDescription})
        LockInput(input, locked);
    ApplyRightsEditable();
}

void frmUsers::ApplyRightsEditable()
{
    // The grid opens only when the card is unlocked and the edit in progress allows rights
    // changes.
    const bool open = !cardLocked_ && rightsEditable_;
    rights_->SetAllowUpdate(open);
    rights_->SetBackground(open ? std::optional<QColor>() : LockedColour());
    rights_->Refresh();
}

bool frmUsers::CodeIsLocked() const
{
    // Example: while user 5 edits user 7, the code is locked. It is open for user 5 editing
    // himself, for user 1 editing anyone, and for any new user.
    return CurrentId() != 0 && !Supervisor() && CurrentId() != context_.CurrentUserId;
}

void frmUsers::EditEntered(bool isNew)
{
    // everEdited_ switches BrowseCaption to the full title from the first edit on. For rights,
    // user 5 editing user 7 may change them, while editing himself or user 1 he may not; a new
    // user's rights are always open.
    everEdited_ = true;
    // Nobody changes the supervisor's rights here, nor his own.
    rightsEditable_ = isNew || (CurrentId() != 1 && CurrentId() != context_.CurrentUserId);
    // The colour of a locked code stays that of editing.
    tbPassword->setReadOnly(CodeIsLocked());
    tbPasswordConfirm->setReadOnly(CodeIsLocked());
    ApplyRightsEditable();
}

QString frmUsers::CardSnapshot() const
{
    // The text joins, with commas, the typed code, the description and every right cell in
    // row-major order; the confirmation box is not part of it.
    QString snapshot =
        tbPassword->text() + QLatin1Char(',') + tbDescription->text() + QLatin1Char(',');
    for (int row = 0; row < rights_->RowCount(); ++row)
        for (int i = 0; i < kRightCells; ++i)
            snapshot += shell::GridCellText(rights_->Cell(kUseCell + i, row)) + QLatin1Char(',');
    return snapshot;
}

void frmUsers::cmdSave_Click()
{
    if (!Editing() || !SaveAllowed())
        return;
    // A card that is unchanged is left without writing anything.
    if (CardUnchanged())
        return LeaveUnchanged();
    const QString code = tbPassword->text();
    const QString confirmation = tbPasswordConfirm->text();
    const bool newUser = CurrentId() == 0;
    // A stored user keeps his code unless a new one is typed.
    const bool changesCode =
        !CodeIsLocked() && (newUser || !code.isEmpty() || !confirmation.isEmpty());
    // Example: for a stored user with both boxes empty, changesCode is false and the stored hash
    // stays. A new user always sets it, so an empty code is refused below.
    if (changesCode) {
        if (TrimBlanks(code).isEmpty())
            return Refuse(tbPassword, QStringLiteral("Λανθασμένος κωδικός! Παρακαλώ διορθώστε ..."),
                          shell::MessageIcon::Critical);
        // The two boxes are compared untrimmed, so they must match character for character.
        if (code != confirmation)
            return Refuse(tbPasswordConfirm,
                          QStringLiteral("Επιβεβαιώστε το νεό κωδικό πρόσβασης, πληκτρολογόντας "
                                         "τον ξανά στο πλαίσιο 'Επαλήθευση'"));
    }
    if (TrimBlanks(tbDescription->text()).isEmpty())
        return Refuse(tbDescription,
                      QStringLiteral("Η Περιγραφή δεν μπορεί να είναι 'κενή'. Παρακαλώ "
                                     "διορθώστε ..."),
                      shell::MessageIcon::Critical);
    const QString location = QStringLiteral("Αποθήκευση Χρήστη Συστήματος");
    db::Database &database = context_.AppDatabase;
    try {
        UserSave save;
        save.id = CurrentId();
        save.name = tbDescription->text();
        // When rights are not editable, save.rights stays empty and SaveUser leaves the stored
        // rows alone.
        if (rightsEditable_) {
            save.rights = RightsShown();
            // Nobody gives a right he does not hold himself.
            std::vector<KeyRights> before;
            // A stored user's current rights are passed as before, so rights he already holds are
            // accepted even when the current user lacks them.
            if (save.id != 0)
                before = ReadUserRights(database, save.id);
            // given->row indexes ProtectedKeys, because RightsShown returns one row per grid row
            // in that order.
            if (const auto given =
                    RightNotHeld(*save.rights, RightsHeld(), save.id != 0 ? &before : nullptr)) {
                return Refuse(tdbgUsers,
                              QStringLiteral("Δεν μπορείτε να δώσετε δικαίωμα που δεν έχετε: '") +
                                  ProtectedKeys()[given->row].caption + QStringLiteral("' - '") +
                                  kRightCaptions[given->right] +
                                  QStringLiteral("'. Παρακαλώ διορθώστε ..."),
                              shell::MessageIcon::Critical);
            }
        }
        // The code check comes after every other check, so its wait and its count in CodeChecks
        // are spent only on a save that would otherwise go ahead.
        if (changesCode && CodeTaken(code))
            return Refuse(tbPassword, QStringLiteral("Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ..."),
                          shell::MessageIcon::Critical);
        shell::WaitCursor wait;
        // With no code set, SaveUser keeps the stored hash.
        if (changesCode)
            save.code = code;
        const auto id = SaveUser(database, save);
        // An empty Id means the user was deleted elsewhere between loading and saving.
        if (!id)
            return SaveFoundRowGone(kUserGone);
        ShowSaved(*id);
    } catch (const std::exception &error) {
        // Failures from reading rights, from the code check or from SaveUser all land here.
        SaveFailed(location, error);
    }
}

void frmUsers::cmdDelete_Click()
{
    // Deletion needs browse mode, the delete permission and a non-empty list.
    if (Editing() || !Allowed(kDeleteLetter) || dDs().IsEmpty())
        return;
    const std::int64_t id = ListId();
    const QString title = context_.AppTitle;
    // The current user and user 1 are both refused before the confirmation question is asked.
    if (id == context_.CurrentUserId) {
        messages_.Error(title, QStringLiteral("Δεν μπορείτε να διαγράψετε τον τρέχοντα Χρήστη!"));
        return;
    }
    if (id == 1) {
        messages_.Error(title, QStringLiteral("Δεν μπορείτε να διαγράψετε τον Supervisor Χρήστη!"));
        return;
    }
    if (!messages_.Question(title, QStringLiteral("Προσοχή! Η διαγραφή του στοιχείου είναι "
                                                  "μόνιμη. Είσαστε σίγουροι για την διαγραφή;")))
        return;
    try {
        shell::WaitCursor wait;
        // DeleteUser removes the rights rows and the user row in one transaction.
        DeleteUser(context_.AppDatabase, id);
        ShowDeleted();
    } catch (const std::exception &error) {
        DeleteFailed(QStringLiteral("Διαγραφή Χρήστη Συστήματος"), error);
    }
}

} // namespace organisation
