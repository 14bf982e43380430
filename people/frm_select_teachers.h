#pragma once

#include "shell/context/held_context.h"

#include <QString>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace shell {
class DateBox;
class MessageService;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace people {

// Sets one suspension period on the active contracts of the checked employees of the company.
// It writes contract data, so it follows the contracts window's rights: its use right opens it,
// its edit right lets "Ενημέρωση" write.
class frmSelectTeachers : public QWidget {
    Q_OBJECT
public:
    frmSelectTeachers(shell::WorkingContext &context, shell::MessageService &messages,
                      shell::frmMdi &mdi, QWidget *parent = nullptr);

    // False when the company has no active contract: the window has said so and is not shown.
    bool Loaded() const { return loaded_; }

    void FillSuspensionList();
    void UpdateClicked(); // "Ενημέρωση"

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool MayUpdate() const;

    shell::WorkingContext &context_;
    // The company whose employees the list shows: the dates are set under it, and refused once
    // the working company is another.
    shell::HeldContext held_;
    shell::MessageService &messages_;
    shell::frmMdi &mdi_;
    QString rights_;
    bool loaded_ = false;
    bool placed_ = false;

    shell::DateBox *mhDateFrom = nullptr;
    shell::DateBox *mhDateTo = nullptr;
    QListWidget *lstTeachers = nullptr;
    QPushButton *cmdSelectTeachers = nullptr;
    QPushButton *cmdClearTeachers = nullptr;
    QPushButton *cmdCloseTeachers[2] = {};
};

} // namespace people
