/*
 * Builds a one-clause condition from a chosen column, an operator and a typed value, then moves
 * the served list window's grid to a matching row. Find First builds and stores the condition,
 * reorders the list statement by the condition's field when the statement does not mention it, and
 * moves to the first match. Next and Previous reuse the stored condition and are enabled only
 * while the last move found a row. Each move asks FindListRow to evaluate the condition over the
 * whole list statement. Database errors are caught and reported through the message service unless
 * a failure was already told.
 */
#include "shell/windows/find_window.h"

#include "common/texts.h"
#include "shell/context/wait_cursor.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/error_box.h"
#include "shell/messages/message_service.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace shell {

namespace {

// Only these strings can reach the SQL text, because BuildFindCondition rejects any other
// operator; kPreselectedOperator indexes this list.
const QStringList kOperators = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral(">="),
                                QStringLiteral("<="), QStringLiteral(">"),  QStringLiteral("<")};
constexpr int kPreselectedOperator = 2; // ">="

// A text that is no number counts as 0, so "abc" searches for 0.0.
double NumberOf(const QString &text, const regional::Symbols &symbols)
{
    return regional::ParseNumber(text, symbols).value_or(0.0);
}

} // namespace

std::optional<FindCondition> BuildFindCondition(const ListColumn &column, const QString &op,
                                                const QString &text,
                                                const regional::Symbols &symbols)
{
    // An unknown operator or a blank field gives no condition; the field is written into the
    // clause as it stands.
    if (!kOperators.contains(op) || column.dataField.trimmed().isEmpty())
        return std::nullopt;
    FindCondition condition;
    condition.sortField = column.dataField;
    // For dataField "Surname" and ">=", this gives "Surname >= ?"; for a text column the finished
    // criterion is "Surname >= ? COLLATE GREEK_NOCASE ".
    QString clause = column.dataField + QLatin1Char(' ') + op + QStringLiteral(" ?");
    switch (column.kind) {
    case ListColumn::Kind::Date: {
        const std::optional<QDate> date = regional::ParseDate(text, symbols);
        if (!date)
            return std::nullopt;
        condition.params.push_back(*date);
        break;
    }
    case ListColumn::Kind::Number:
        condition.params.push_back(NumberOf(text, symbols));
        break;
    case ListColumn::Kind::Text: {
        const QString value = WithoutLineBreaks(text).trimmed();
        // A blank text binds a single space, not an empty string.
        condition.params.push_back(value.isEmpty() ? QStringLiteral(" ") : value);
        clause += QStringLiteral(" COLLATE GREEK_NOCASE");
        break;
    }
    }
    condition.criterion = clause + QLatin1Char(' ');
    return condition;
}

QString ReorderedListSql(const QString &listSql, const QString &sortField)
{
    // Everything from the first ORDER BY on is dropped, so "SELECT * FROM T ORDER BY Id" with
    // "Name" gives "SELECT * FROM T Order By Name"; a statement without one only gets a separating
    // space.
    const int order = listSql.indexOf(QStringLiteral("ORDER BY"), 0, Qt::CaseInsensitive);
    QString sql = order < 0 ? listSql : listSql.left(order);
    if (!sql.isEmpty() && !sql.back().isSpace())
        sql += QLatin1Char(' ');
    return sql + QStringLiteral("Order By ") + sortField;
}

frmFind::frmFind(MessageService &messages, const regional::Symbols &symbols, ListWindow *list,
                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      messages_(messages), symbols_(symbols), list_(list)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Εύρεση Εγγραφής"));

    cmbField = new QComboBox(this);
    cmbField->setObjectName(QStringLiteral("cmbField_0"));
    cmbAction = new QComboBox(this);
    cmbAction->setObjectName(QStringLiteral("cmbAction_0"));
    tbValue = new QLineEdit(this);
    tbValue->setObjectName(QStringLiteral("tbValue"));
    tbValue->setMaxLength(40);
    // The filter catches the value box losing focus, so ValueLeft checks or normalises the value.
    tbValue->installEventFilter(this);
    // No button becomes the default when it gets focus, so Enter always triggers cmdFindFirst, the
    // only default.
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdFindFirst = button("cmdFindFirst", QStringLiteral("Εύρεση Πρώτου"));
    cmdFindFirst->setDefault(true);
    cmdFindNext = button("cmdFindNext", QStringLiteral("Εύρεση Επόμενου"));
    cmdFindPrevious = button("cmdFindPrevious", QStringLiteral(" Εύρεση Προηγούμενου"));
    cmdExit = button("cmdExit", QStringLiteral("Κλείσιμο"));
    // Next and Previous stay disabled until a Find First has found a row.
    SetAgainEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(cmbField, 0, 0);
    layout->addWidget(cmbAction, 0, 1);
    layout->addWidget(tbValue, 0, 2);
    layout->addWidget(cmdFindFirst, 1, 0);
    layout->addWidget(cmdFindNext, 1, 1);
    layout->addWidget(cmdFindPrevious, 1, 2);
    layout->addWidget(cmdExit, 2, 2);
    layout->setColumnStretch(2, 1);

    connect(cmdFindFirst, &QPushButton::clicked, this, &frmFind::FindFirstClicked);
    connect(cmdFindNext, &QPushButton::clicked, this, [this] { FindAgain(FindDirection::Next); });
    connect(cmdFindPrevious, &QPushButton::clicked, this,
            [this] { FindAgain(FindDirection::Previous); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    // The statement is taken once, at construction. Find First tests and reorders this original
    // statement, not the list's current one.
    if (list_)
        FindListSql = list_->ListRecordSource();
    cmbAction->addItems(kOperators);
    if (list_) {
        columns_ = list_->ListColumns();
        // The item data is the index into columns_, not the combo position, because hidden columns
        // are skipped; SelectedColumn maps it back.
        for (int index = 0; index < int(columns_.size()); ++index)
            if (columns_[index].visible)
                cmbField->addItem(columns_[index].caption, index);
    }
    cmbAction->setCurrentIndex(kPreselectedOperator);
    // With no visible column the index is -1, so SelectedColumn gives nothing and Find First does
    // nothing.
    cmbField->setCurrentIndex(cmbField->count() > 0 ? 0 : -1);
    resize(520, 130);
    CenterForm(*this);
}

void frmFind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    tbValue->setFocus(Qt::OtherFocusReason);
}

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    // The base result is returned, so the focus event still reaches the line edit.
    if (watched == tbValue && event->type() == QEvent::FocusOut)
        ValueLeft();
    return QDialog::eventFilter(watched, event);
}

std::optional<ListColumn> frmFind::SelectedColumn() const
{
    if (cmbField->currentIndex() < 0)
        return std::nullopt;
    const int index = cmbField->currentData().toInt();
    if (index < 0 || index >= int(columns_.size()))
        return std::nullopt;
    return columns_[index];
}

void frmFind::ValueLeft()
{
    const std::optional<ListColumn> column = SelectedColumn();
    if (!column)
        return;
    switch (column->kind) {
    case ListColumn::Kind::Date:
        // An invalid date is cleared with a beep. A number is rewritten in the plain regional
        // form, with a non-number becoming the text of 0.
        if (!regional::ParseDate(tbValue->text(), symbols_)) {
            QApplication::beep();
            tbValue->clear();
        }
        break;
    case ListColumn::Kind::Number:
        tbValue->setText(regional::PlainNumberText(NumberOf(tbValue->text(), symbols_), symbols_));
        break;
    case ListColumn::Kind::Text:
        break;
    }
}

void frmFind::SetAgainEnabled(bool enabled)
{
    cmdFindNext->setEnabled(enabled);
    cmdFindPrevious->setEnabled(enabled);
}

void frmFind::FindFirstClicked()
{
    const std::optional<ListColumn> column = SelectedColumn();
    if (!column || cmbAction->currentIndex() < 0)
        return;
    // The stored condition is replaced on each press; when building fails it becomes empty, so
    // Next and Previous do nothing until a later build succeeds.
    condition_ = BuildFindCondition(*column, cmbAction->currentText(), tbValue->text(), symbols_);
    if (!condition_) {
        // A date column with a text that is no date: nothing to look for.
        QApplication::beep();
        if (column->kind == ListColumn::Kind::Date)
            tbValue->clear();
        SetAgainEnabled(false);
        return;
    }
    if (!list_)
        return;
    // The wait cursor lasts for the whole reorder and move.
    const WaitCursor wait;
    try {
        // This is a case-insensitive text search for the field anywhere in the statement. When the
        // field already appears, even only in the select list, the order is left unchanged.
        // Otherwise the grid reloads, and MoveTo reads the new statement.
        if (!FindListSql.contains(condition_->sortField, Qt::CaseInsensitive))
            list_->SetListRecordSource(ReorderedListSql(FindListSql, condition_->sortField));
        SetAgainEnabled(MoveTo(FindDirection::First));
    } catch (const db::Error &error) {
        SetAgainEnabled(false);
        Failed(QStringLiteral("frmFind_cmdFindFirst_Click"), error);
    }
}

void frmFind::FindAgain(FindDirection direction)
{
    if (!list_ || !condition_)
        return;
    try {
        // A move that finds nothing returns false, which disables both Next and Previous.
        SetAgainEnabled(MoveTo(direction));
    } catch (const db::Error &error) {
        SetAgainEnabled(false);
        Failed(direction == FindDirection::Next ? QStringLiteral("frmFind_cmdFindNext_Click")
                                                : QStringLiteral("frmFind_cmdFindPrevious_Click"),
               error);
    }
}

void frmFind::Failed(const QString &location, const db::Error &error)
{
    // The served window tells what stopped its own reads as the find moves its list (its card
    // not read, the list back on the row shown): what stops the find after that adds no box.
    if (messages_.FailureToldInEvent())
        return;
    ShowError(messages_, windowTitle(), location, error);
}

bool frmFind::MoveTo(FindDirection direction)
{
    QTableView *grid = list_->ListGrid();
    // With no current cell, from is -1. Next then finds the first match (any row > -1), and
    // Previous finds none (no row < -1).
    const int from = grid && grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
    const int row = FindListRow(list_->ListDatabase(), list_->ListRecordSource(),
                                condition_->criterion, condition_->params, direction, from);
    if (row < 0)
        return false;
    if (grid && grid->model()) {
        // The current column is kept, or column 0 when there is no current cell.
        const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
        grid->setCurrentIndex(grid->model()->index(row, column));
        grid->scrollTo(grid->currentIndex());
    }
    // Runs only after a row was found and, when there is a grid, made current.
    list_->ListRowFound();
    return true;
}

} // namespace shell
