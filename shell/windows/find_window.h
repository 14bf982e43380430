#pragma once

#include "platform/db/database.h"
#include "platform/locale/regional.h"
#include "shell/windows/list_window.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace shell {

class MessageService;

// A condition of the find window: one clause on one column, its value bound, and the column to
// order the list by.
struct FindCondition {
    QString criterion; // "<field> <operator> ? " (the value is a bound parameter)
    db::Params params;
    QString sortField;
};

// The condition for the value typed for `column`: a date column needs a valid date (none
// otherwise); a number column reads the text with the regional decimal symbol ("12,50" is 12.5,
// anything that is no number 0); a text column compares the trimmed text without line breaks
// (a blank text as one blank), without regard to case and accents.
std::optional<FindCondition> BuildFindCondition(const ListColumn &column, const QString &op,
                                                const QString &text,
                                                const regional::Symbols &symbols);

// The list statement ordered by `sortField`: the statement up to its first order clause, then
// "Order By " and the field.
QString ReorderedListSql(const QString &listSql, const QString &sortField);

// Moves the current row of a record window's list to a row that meets a condition on one of its
// columns: the first, the next or the previous one.
class frmFind : public QDialog {
    Q_OBJECT
public:
    // `list` is the record window served; nullptr serves none (the field list stays empty).
    frmFind(MessageService &messages, const regional::Symbols &symbols, ListWindow *list,
            QWidget *parent = nullptr);

    QString FindCriterion() const { return condition_ ? condition_->criterion : QString(); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<ListColumn> SelectedColumn() const;
    void ValueLeft();
    void FindFirstClicked();
    void FindAgain(FindDirection direction);
    bool MoveTo(FindDirection direction);
    void SetAgainEnabled(bool enabled);
    // A find that `error` stopped: the common error box, unless the press told a failure already.
    void Failed(const QString &location, const db::Error &error);

    MessageService &messages_;
    regional::Symbols symbols_;
    ListWindow *list_;
    std::vector<ListColumn> columns_;
    QString FindListSql;
    std::optional<FindCondition> condition_;

    QComboBox *cmbField = nullptr;  // cmbField(0)
    QComboBox *cmbAction = nullptr; // cmbAction(0)
    QLineEdit *tbValue = nullptr;
    QPushButton *cmdFindFirst = nullptr;
    QPushButton *cmdFindNext = nullptr;
    QPushButton *cmdFindPrevious = nullptr;
    QPushButton *cmdExit = nullptr;
};

} // namespace shell
