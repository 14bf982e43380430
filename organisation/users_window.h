#pragma once

#include "organisation/record_window.h"
#include "organisation/users.h"

#include <functional>
#include <vector>

class QGroupBox;
class QLineEdit;
class QTableView;

namespace shell {
class ArrayGridModel;
}

namespace organisation {

// The users window "Χρήστες Συστήματος": the people who may log in, each with a security code
// and rights under the nineteen protected keys. The code is never shown: its boxes start empty
// and a code is stored, as its salted hash, only when they are filled. The supervisor (user 1)
// keeps his rights, can't be deleted, and alone changes his own code.
class frmUsers : public RecordWindow {
    Q_OBJECT
public:
    frmUsers(shell::WorkingContext &context, shell::MessageService &messages, shell::frmMdi &mdi,
             QWidget *parent = nullptr);

    void cmdSave_Click() override;
    void cmdDelete_Click() override;
    QString CardSnapshot() const override;

    // The rights grid's cell: 0 the key, 1 its caption, 2 to 5 use, new, edit and delete as
    // "-1" or "0"; no value outside the rows and columns.
    QVariant GetUserUsers(const QVariant &bookmark, int column) const;
    // Stores a cell of a shown row; false outside them.
    bool StoreRightsCell(const QVariant &bookmark, int column, const QVariant &value);
    shell::ArrayGridModel &mRights() const { return *rights_; }

protected:
    QString BrowseCaption() const override;
    QString NewCaption() const override;
    QString EditCaption() const override;
    void ClearCard() override;
    void EmptyCard() override;
    bool LoadCardFromRow() override;
    void LockCard(bool locked) override;
    QWidget *FirstInput() const override;
    void EditEntered(bool isNew) override;
    bool MayEditRow(std::int64_t id) override;
    bool DiscardsPagingKeysAlways() const override { return true; }

private:
    void BuildCard();
    void ShowRights(const std::vector<KeyRights> &rights);
    std::vector<KeyRights> RightsShown() const;
    bool Supervisor() const;
    // Only the supervisor changes other users' codes; a new user gets the code typed.
    bool CodeIsLocked() const;
    // What the user logged in may give: every right for the supervisor, else his own.
    std::vector<KeyRights> RightsHeld() const;
    bool CodeTaken(const QString &code);
    void ApplyRightsEditable();

    shell::ArrayGridModel *rights_ = nullptr;
    bool everEdited_ = false;
    bool rightsEditable_ = true;
    bool cardLocked_ = true;
    // Checks of a code against the others so far: each one, found or not, makes the next wait.

    QGroupBox *fcSecurity = nullptr;
    QLineEdit *tbPassword = nullptr;
    QLineEdit *tbPasswordConfirm = nullptr;
    QLineEdit *tbDescription = nullptr;
    QTableView *tdbgUsers = nullptr;
};

} // namespace organisation
