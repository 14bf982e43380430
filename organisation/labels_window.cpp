/*
 * Runs the label window: a grid of all labels ordered by description, and a one-tab card for a
 * single label. Edits reach the database in two ways. A grid cell is checked and written on its
 * own by CellEdited, while the card is saved whole by cmdSave_Click, and both rely on
 * AcceptedLabelValue and LabelDescriptionTaken. The columns_ map ties each number input to its
 * LabelColumn, and both the row load and the focus check in eventFilter read it.
 */
#include "organisation/labels_window.h"

#include "common/values.h"
#include "organisation/row_writer.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace organisation {

namespace {

const QString kLabelGone = QStringLiteral("Η Ετικέτα έχει διαγραφεί από άλλο Χρήστη!");
const QString kTaken = QStringLiteral("Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ...");

} // namespace

frmLabels::frmLabels(shell::WorkingContext &context, shell::MessageService &messages,
                     shell::frmMdi &mdi, QWidget *parent)
    : RecordWindow({QStringLiteral("frmLabels"), QStringLiteral("mnuParam_1"),
                    QStringLiteral("SELECT * FROM Labels ORDER BY LabelDescription")},
                   context, messages, mdi, parent)
{
    using Kind = shell::GridColumn::Kind;
    const QString size = QStringLiteral("##.00");
    // The grid columns follow LabelColumn's order, so a cell's column index is also its
    // LabelColumn in CellEdited.
    SetListColumns(
        {{QStringLiteral("Ετικέτα"), QStringLiteral("LabelDescription")},
         {QStringLiteral("Ύψος σε εκατοστά"), QStringLiteral("LabelHeight"), Kind::Number, size},
         {QStringLiteral("Πλάτος σε εκατοστά"), QStringLiteral("LabelWidth"), Kind::Number, size},
         {QStringLiteral("Ετικέτες ανά Γραμμή"), QStringLiteral("LabelPerLine")},
         {QStringLiteral("Ετικέτες ανά Σελίδα"), QStringLiteral("LabelPerPage")},
         {QStringLiteral("Γραμμές Ετικέτας"), QStringLiteral("LabelRows")}});
    // Long captions over narrow numbers: two lines each.
    QHeaderView *header = tdbg->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setMinimumHeight(2 * header->fontMetrics().height() + 8);
    tdbg->setColumnWidth(0, 180);
    for (int column = 1; column <= 5; ++column)
        tdbg->setColumnWidth(column, 82);
    // Grid edits are routed to CellEdited, which decides whether a typed cell value is kept.
    dDs().SetCellEdit(
        [this](int row, int column, QVariant &value) { return CellEdited(row, column, value); });
    BuildCard();
    ResizeTwips(8900, 3550);
    shell::SetLocaleFormats(*this, context_, QStringLiteral("N"), QStringLiteral("0"));
    FinishLoad();
    // In-grid typing is enabled only for users with the edit right, and CellEdited checks the same
    // right again.
    if (Allowed(kEditLetter))
        tdbg->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
}

shell::NumberInput *frmLabels::Number(QWidget *parent, const QString &name, const QString &format)
{
    auto *input = new shell::NumberInput(parent);
    input->setObjectName(name);
    input->setAlignment(Qt::AlignRight);
    input->SetDisplayFormat(format);
    // The display format and the edit format are the same, so a value looks the same while typed
    // and while shown.
    input->SetFormat(format);
    return input;
}

void frmLabels::BuildCard()
{
    QWidget *page = AddCardTab(QStringLiteral("Γενικά Στοιχεία"));
    auto *frame = new QGroupBox(page);
    tbLabelDescription = new QLineEdit(frame);
    tbLabelDescription->setObjectName(QStringLiteral("tbLabelDescription"));
    tbLabelDescription->setMaxLength(40);
    MhLabelHeight = Number(frame, QStringLiteral("MhLabelHeight"), QStringLiteral("#0.00"));
    MhLabelWidth = Number(frame, QStringLiteral("MhLabelWidth"), QStringLiteral("#0.00"));
    MhLabelPerLine = Number(frame, QStringLiteral("MhLabelPerLine"), QStringLiteral("#0"));
    MhLabelPerPage = Number(frame, QStringLiteral("MhLabelPerPage"), QStringLiteral("#0"));
    MhLabelRows = Number(frame, QStringLiteral("MhLabelRows"), QStringLiteral("#0"));
    // Only the five number inputs are mapped, so the description is not checked on leaving its
    // field, only on save.
    columns_ = {{MhLabelHeight, LabelColumn::Height},
                {MhLabelWidth, LabelColumn::Width},
                {MhLabelPerLine, LabelColumn::PerLine},
                {MhLabelPerPage, LabelColumn::PerPage},
                {MhLabelRows, LabelColumn::Rows}};

    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Ετικέτα"), frame), 0, 0);
    grid->addWidget(tbLabelDescription, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ύψος σε εκατοστά"), frame), 1, 0);
    grid->addWidget(MhLabelHeight, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Πλάτος σε εκατοστά"), frame), 2, 0);
    grid->addWidget(MhLabelWidth, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ετικέτες ανά Γραμμή"), frame), 1, 2);
    grid->addWidget(MhLabelPerLine, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("   Ετικέτες Κατακόρυφα ανά Σελίδα"), frame), 2, 2);
    grid->addWidget(MhLabelPerPage, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Γραμμές Ετικέτας"), frame), 3, 2);
    grid->addWidget(MhLabelRows, 3, 3);
    grid->setColumnStretch(4, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    layout->addStretch(1);
}

QString frmLabels::BrowseCaption() const
{
    return QStringLiteral("Ετικέτες Συστήματος");
}

QString frmLabels::NewCaption() const
{
    return QStringLiteral("Εισαγωγή Νέας Ετικέτας");
}

QString frmLabels::EditCaption() const
{
    return QStringLiteral("Διόρθωση Ετικέτας");
}

QWidget *frmLabels::FirstInput() const
{
    return tbLabelDescription;
}

void frmLabels::ClearCard()
{
    // Id 0 marks the card as a new label, which is the value SaveLabel takes for an insert.
    SetCurrentId(0);
    tbLabelDescription->clear();
    // The defaults 0.1 and 1 are the lowest values AcceptedLabelValue takes, and they match
    // LabelCard's defaults.
    MhLabelHeight->SetValue(0.1);
    MhLabelWidth->SetValue(0.1);
    for (shell::NumberInput *count : {MhLabelPerLine, MhLabelPerPage, MhLabelRows})
        count->SetValue(1);
}

bool frmLabels::LoadCardFromRow()
{
    db::Recordset row = context_.AppDatabase.Query(
        QStringLiteral("SELECT * FROM Labels WHERE Id = ?"), {IdValue(ListId())});
    // The label may have been deleted by another user since the list was read.
    if (row.IsEmpty()) {
        ReportRowGone(kLabelGone);
        return false;
    }
    tbLabelDescription->setText(row.Field(QStringLiteral("LabelDescription")).toString());
    // Each input is set from the column that columns_ gives it, so the map's order does not
    // matter.
    for (auto it = columns_.cbegin(); it != columns_.cend(); ++it)
        static_cast<shell::NumberInput *>(it.key())->SetValue(
            row.Field(LabelField(it.value())).toDouble());
    return true;
}

void frmLabels::LockCard(bool locked)
{
    LockInput(tbLabelDescription, locked);
    for (shell::NumberInput *input :
         {MhLabelHeight, MhLabelWidth, MhLabelPerLine, MhLabelPerPage, MhLabelRows})
        LockInput(input, locked);
}

QString frmLabels::CardSnapshot() const
{
    // Example: height 2.5, width 3, counts 1, 10 and 1 and description "Mail" give
    // "2.5,3,1,10,1,Mail". An empty input adds only its comma, so every position stays fixed.
    QString snapshot;
    for (const shell::NumberInput *input :
         {MhLabelHeight, MhLabelWidth, MhLabelPerLine, MhLabelPerPage, MhLabelRows}) {
        const auto value = input->Value();
        snapshot += (value ? QString::number(*value) : QString()) + QLatin1Char(',');
    }
    return snapshot + tbLabelDescription->text();
}

// A number input left outside its limits gets back the value it had, as the grid's cells do.
bool frmLabels::eventFilter(QObject *watched, QEvent *event)
{
    // Only mapped inputs are checked, and only while the card is in edit mode; every event still
    // goes on to RecordWindow.
    if (columns_.contains(watched) && Editing()) {
        auto *input = static_cast<shell::NumberInput *>(watched);
        if (event->type() == QEvent::FocusIn) {
            // One stored value serves all five inputs, because focus leaves one input before it
            // enters the next.
            valueOnEntry_ = input->Value();
        } else if (event->type() == QEvent::FocusOut) {
            const auto value = input->Value();
            // An empty input is refused just like a value out of range: a width of 150 beeps and
            // goes back to the value it had on entry.
            if (!value || !AcceptedLabelValue(columns_.value(watched), *value)) {
                QApplication::beep();
                input->SetValue(valueOnEntry_);
            }
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

bool frmLabels::CellEdited(int row, int column, QVariant &value)
{
    // Grid cells are not taken while the card is being edited, without the edit right, or for a
    // column beyond Rows.
    if (Editing() || !Allowed(kEditLetter) || column < 0 || column > int(LabelColumn::Rows))
        return false;
    const auto labelColumn = LabelColumn(column);
    const std::int64_t id = dDs().Value(row, QStringLiteral("Id")).toInt();
    db::Database &database = context_.AppDatabase;
    try {
        const std::optional<QVariant> accepted = AcceptedLabelValue(labelColumn, value);
        if (!accepted) {
            QApplication::beep();
            return false;
        }
        // Only the description must be unique, and the accepted, trimmed text is checked against
        // every other label.
        if (labelColumn == LabelColumn::Description &&
            LabelDescriptionTaken(database, accepted->toString(), id)) {
            messages_.Warning(windowTitle(), kTaken);
            QApplication::beep();
            return false;
        }
        // A write that changes no row means the label was removed in the meantime.
        if (!WriteLabelValue(database, id, labelColumn, *accepted)) {
            ReportRowGone(kLabelGone);
            return false;
        }
        // The cell gets the stored form, so a width typed as 3.14159 shows as 3.14.
        value = *accepted;
        // The card shows the row as stored, once the grid has finished with the cell.
        QTimer::singleShot(0, this, [this, id] {
            // By the time the timer fires, the user may have entered the card or moved to another
            // row; the card is reloaded only if neither happened.
            if (!Editing() && ListId() == id)
                LoadCardFromRow();
        });
        return true;
    } catch (const std::exception &error) {
        // ToldBusy is tried first, and only when it returns false does the error go to
        // ShowException.
        if (!shell::ToldBusy(messages_, windowTitle(), QStringLiteral("η τιμή δεν αποθηκεύτηκε"),
                             error))
            shell::ShowException(messages_, windowTitle(),
                                 QStringLiteral("frmLabels_tdbg_BeforeColUpdate"), error);
        return false;
    }
}

void frmLabels::cmdSave_Click()
{
    if (!Editing() || !SaveAllowed())
        return;
    // A description of blanks only is refused before any database work.
    if (TrimBlanks(tbLabelDescription->text()).isEmpty())
        return Refuse(tbLabelDescription,
                      QStringLiteral("Λανθασμένος Κωδικός! Παρακαλώ διορθώστε ..."));
    const QString location = QStringLiteral("Αποθήκευση Ετικέτας");
    db::Database &database = context_.AppDatabase;
    try {
        // The duplicate check runs before the unchanged check, so an unchanged card whose
        // description is now taken is still refused.
        if (LabelDescriptionTaken(database, tbLabelDescription->text(), CurrentId()))
            return Refuse(tbLabelDescription, kTaken);
    } catch (const std::exception &error) {
        return SaveFailed(location, error);
    }
    if (CardUnchanged())
        return LeaveUnchanged();
    LabelCard card;
    card.description = tbLabelDescription->text();
    // Empty inputs fall back to the card's lowest values: 0.1 for sizes and 1 for counts.
    card.height = MhLabelHeight->Value().value_or(0.1);
    card.width = MhLabelWidth->Value().value_or(0.1);
    card.perLine = int(MhLabelPerLine->Value().value_or(1));
    card.perPage = int(MhLabelPerPage->Value().value_or(1));
    card.rows = int(MhLabelRows->Value().value_or(1));
    // busy_ is set for the write and cleared on every path before a result or message is shown.
    busy_ = true;
    try {
        shell::WaitCursor wait;
        const auto id = SaveLabel(database, CurrentId(), card);
        busy_ = false;
        // No Id back means the label was deleted by another user while the card was open.
        if (!id)
            return SaveFoundRowGone(kLabelGone);
        ShowSaved(*id);
    } catch (const db::Error &error) {
        busy_ = false;
        // A duplicate stored between the check above and the write shows up as a unique violation
        // on Labels.LabelDescription, and it gets the same refusal.
        if (IsUniqueViolation(error, QStringLiteral("Labels.LabelDescription")))
            return Refuse(tbLabelDescription, kTaken);
        SaveFailed(location, error);
    } catch (const std::exception &error) {
        busy_ = false;
        SaveFailed(location, error);
    }
}

void frmLabels::cmdDelete_Click()
{
    // Deleting works only in browse mode, with the delete right and a non-empty list; the row that
    // ListId gives is the one deleted.
    if (Editing() || !Allowed(kDeleteLetter) || dDs().IsEmpty())
        return;
    if (!messages_.Question(windowTitle(), QStringLiteral("Προσοχή η διαγραφή του στοιχείου είναι "
                                                          "μόνιμη! Είσαστε σίγουροι;")))
        return;
    busy_ = true;
    try {
        shell::WaitCursor wait;
        DeleteLabel(context_.AppDatabase, ListId());
        busy_ = false;
        ShowDeleted();
    } catch (const std::exception &error) {
        busy_ = false;
        DeleteFailed(QStringLiteral("Διαγραφή Ετικέτας"), error);
    }
}

} // namespace organisation
