#pragma once

#include "organisation/labels.h"
#include "organisation/record_window.h"

#include <QHash>
#include <optional>

class QLineEdit;

namespace shell {
class NumberInput;
}

namespace organisation {

// The label stock window "Ετικέτες Συστήματος": label sheet formats with a unique description,
// the size of one label and how labels lie on a page. Cells can also be changed in the list,
// under the card's checks.
class frmLabels : public RecordWindow {
    Q_OBJECT
public:
    frmLabels(shell::WorkingContext &context, shell::MessageService &messages, shell::frmMdi &mdi,
              QWidget *parent = nullptr);

    void cmdSave_Click() override;
    void cmdDelete_Click() override;
    QString CardSnapshot() const override;

    // True while a save or a delete is being written.
    bool pgfrmLabelsIsBusyNow() const { return busy_; }

protected:
    QString BrowseCaption() const override;
    QString NewCaption() const override;
    QString EditCaption() const override;
    void ClearCard() override;
    bool LoadCardFromRow() override;
    void LockCard(bool locked) override;
    QWidget *FirstInput() const override;
    bool FollowsBarredKeys() const override { return false; }
    bool CloseRefused() const override { return busy_; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildCard();
    shell::NumberInput *Number(QWidget *parent, const QString &name, const QString &format);
    // A value typed into the list: checked as on the card and written at once.
    bool CellEdited(int row, int column, QVariant &value);

    bool busy_ = false;
    QLineEdit *tbLabelDescription = nullptr;
    shell::NumberInput *MhLabelHeight = nullptr;
    shell::NumberInput *MhLabelWidth = nullptr;
    shell::NumberInput *MhLabelPerLine = nullptr;
    shell::NumberInput *MhLabelPerPage = nullptr;
    shell::NumberInput *MhLabelRows = nullptr;
    // The label column of each number input, and its value when it took the focus.
    QHash<QObject *, LabelColumn> columns_;
    std::optional<double> valueOnEntry_;
};

} // namespace organisation
