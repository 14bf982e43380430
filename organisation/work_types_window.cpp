/*
 * Shows the work types as a list ordered by code, with a one-tab card for editing one of them,
 * built on RecordWindow's browse and edit cycle. The overrides fill, empty, lock and fingerprint
 * the card and supply its captions and first input. Saving checks the code and description,
 * refuses a code another row already has, and writes through SaveWorkType. Deleting asks first and
 * then empties the type's slots and removes it through DeleteWorkType.
 */
#include "organisation/work_types_window.h"

#include "common/values.h"
#include "organisation/row_writer.h"
#include "organisation/work_types.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/grid_column.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace organisation {

namespace {

// Shown both when the row cannot be loaded and when a save finds it gone.
const QString kWorkTypeGone = QStringLiteral("Η Απασχόληση έχει διαγραφεί από άλλο Χρήστη!");
// Used by both the check before the write and the unique-violation catch, so both cases read alike
// to the user.
const QString kCodeExists = QStringLiteral("Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ...");

} // namespace

// Window name, menu key and list query sorted by code.
frmTypes::frmTypes(shell::WorkingContext &context, shell::MessageService &messages,
                   shell::frmMdi &mdi, QWidget *parent)
    : RecordWindow({QStringLiteral("frmTypes"), QStringLiteral("mnuFile_8"),
                    QStringLiteral("SELECT * FROM WorkTypes ORDER BY WorkTypeCode")},
                   context, messages, mdi, parent)
{
    using Kind = shell::GridColumn::Kind;
    // The fourth column shows the stored code, not the kind's text.
    SetListColumns({{QStringLiteral("Κωδικός"), QStringLiteral("WorkTypeCode")},
                    {QStringLiteral("Περιγραφή"), QStringLiteral("WorkTypeDescription")},
                    {QStringLiteral("Ποσό"), QStringLiteral("WorkTypeAmnt"), Kind::Number,
                     QStringLiteral("#,###,##0.00")},
                    {QStringLiteral("Τύπος"), QStringLiteral("WorkTypeType")}});
    tdbg->setColumnWidth(0, 130);
    tdbg->setColumnWidth(1, 270);
    tdbg->setColumnWidth(2, 80);
    BuildCard();
    // Size given in twips.
    ResizeTwips(8150, 3950);
    shell::SetLocaleFormats(*this, context_, QStringLiteral("N"), QStringLiteral("0"));
    // Items are added in the order of WorkTypeKindTexts, so the combo index is the index
    // FindWorkTypeCode converts.
    cmbWorktypeType->addItems(WorkTypeKindTexts());
    // Called once the card is built and the combo is filled.
    FinishLoad();
}

void frmTypes::BuildCard()
{
    QWidget *page = AddCardTab(QStringLiteral("Γενικά Στοιχεία"));
    Frame1 = new QGroupBox(QStringLiteral("Στοιχεία Απασχόλησης"), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    tbTypeCode = new QLineEdit(Frame1);
    tbTypeCode->setObjectName(QStringLiteral("tbTypeCode"));
    // Lengths are capped at 10 for the code and 50 for the description.
    tbTypeCode->setMaxLength(10);
    tbTypeDescription = new QLineEdit(Frame1);
    tbTypeDescription->setObjectName(QStringLiteral("tbTypeDescription"));
    tbTypeDescription->setMaxLength(50);
    mhTypeAmnt = new shell::NumberInput(Frame1);
    mhTypeAmnt->setObjectName(QStringLiteral("mhTypeAmnt"));
    mhTypeAmnt->setAlignment(Qt::AlignRight);
    cmbWorktypeType = new QComboBox(Frame1);
    cmbWorktypeType->setObjectName(QStringLiteral("cmbWorktypeType"));

    // Only the code's label is bold; the code is the first field cmdSave_Click checks.
    auto *codeLabel = new QLabel(QStringLiteral("Κωδικός"), Frame1);
    QFont bold = codeLabel->font();
    bold.setBold(true);
    codeLabel->setFont(bold);
    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(codeLabel, 0, 0);
    grid->addWidget(tbTypeCode, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Περιγραφή"), Frame1), 1, 0);
    grid->addWidget(tbTypeDescription, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Μέσο Ωρομίσθιο"), Frame1), 2, 0);
    grid->addWidget(mhTypeAmnt, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Τύπος Απασχόλησης"), Frame1), 3, 0);
    grid->addWidget(cmbWorktypeType, 3, 1);
    // The spare column stretches so that the description, which spans two columns, takes the
    // width.
    grid->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Frame1);
    layout->addStretch(1);
}

QString frmTypes::BrowseCaption() const
{
    return QStringLiteral("Απασχολήσεις");
}

QString frmTypes::NewCaption() const
{
    return QStringLiteral("Εισαγωγή Απασχόλησης");
}

QString frmTypes::EditCaption() const
{
    return QStringLiteral("Διόρθωση Απασχόλησης");
}

QWidget *frmTypes::FirstInput() const
{
    return tbTypeCode;
}

void frmTypes::ClearCard()
{
    // Id 0 marks a new row, which SaveWorkType inserts.
    SetCurrentId(0);
    tbTypeCode->clear();
    tbTypeDescription->clear();
    mhTypeAmnt->SetValue(0);
    // A new card starts on the first kind.
    cmbWorktypeType->setCurrentIndex(0);
}

bool frmTypes::LoadCardFromRow()
{
    // The row is read again by id, so a change or delete from another workstation is seen rather
    // than the list's copy.
    db::Recordset row = context_.AppDatabase.Query(
        QStringLiteral("SELECT * FROM WorkTypes WHERE Id = ?"), {db::Value(qlonglong(ListId()))});
    if (row.IsEmpty()) {
        ReportRowGone(kWorkTypeGone);
        return false;
    }
    tbTypeCode->setText(row.Field(QStringLiteral("WorkTypeCode")).toString());
    tbTypeDescription->setText(row.Field(QStringLiteral("WorkTypeDescription")).toString());
    mhTypeAmnt->SetValue(row.Field(QStringLiteral("WorkTypeAmnt")).toDouble());
    // An empty or unknown stored code gives -1, which leaves the combo with no choice.
    cmbWorktypeType->setCurrentIndex(
        FindWorkTypeCode(row.Field(QStringLiteral("WorkTypeType")).toVariant(), false).toInt());
    return true;
}

void frmTypes::LockCard(bool locked)
{
    for (QWidget *input :
         {static_cast<QWidget *>(tbTypeCode), static_cast<QWidget *>(tbTypeDescription),
          static_cast<QWidget *>(mhTypeAmnt), static_cast<QWidget *>(cmbWorktypeType)})
        LockInput(input, locked);
}

QString frmTypes::CardSnapshot() const
{
    const auto amount = mhTypeAmnt->Value();
    // Comma-joined text used to tell whether the card changed; the amount has four fixed decimals
    // and is empty when there is no value, so a blank amount and 0 differ.
    return tbTypeCode->text() + QLatin1Char(',') + tbTypeDescription->text() + QLatin1Char(',') +
           (amount ? QString::number(*amount, 'f', 4) : QString()) + QLatin1Char(',') +
           cmbWorktypeType->currentText() + QLatin1Char(',');
}

void frmTypes::cmdSave_Click()
{
    // Only an edit in progress, with the right to save, goes on.
    if (!Editing() || !SaveAllowed())
        return;
    // The code is checked before the unchanged test, so an empty code is refused even on an
    // unchanged card.
    if (TrimBlanks(tbTypeCode->text()).isEmpty())
        return Refuse(tbTypeCode, QStringLiteral("Λανθασμένος Κωδικός! Παρακαλώ διορθώστε ..."));
    if (CardUnchanged())
        return LeaveUnchanged();
    // The description is checked only when something changed.
    if (TrimBlanks(tbTypeDescription->text()).isEmpty())
        return Refuse(tbTypeDescription,
                      QStringLiteral("Λανθασμένη Περιγραφή! Παρακαλώ διορθώστε ..."));
    db::Database &database = context_.AppDatabase;
    try {
        // CurrentId is 0 for a new card, so any row with the code refuses it.
        if (WorkTypeCodeTaken(database, tbTypeCode->text(), CurrentId()))
            return Refuse(tbTypeCode, kCodeExists);
        shell::WaitCursor wait;
        // An empty amount is saved as 0.
        const WorkTypeCard card{tbTypeCode->text(), tbTypeDescription->text(),
                                mhTypeAmnt->Value().value_or(0), cmbWorktypeType->currentIndex()};
        const auto id = SaveWorkType(database, CurrentId(), card);
        // No id means the row was deleted after it was loaded.
        if (!id)
            return SaveFoundRowGone(kWorkTypeGone);
        ShowSaved(*id);
    } catch (const db::Error &error) {
        // Another workstation stored the code between the check and the write.
        if (IsUniqueViolation(error, QStringLiteral("WorkTypes.WorkTypeCode")))
            return Refuse(tbTypeCode, kCodeExists);
        // Database errors other than a duplicate code end here.
        SaveFailed(QStringLiteral("Αποθήκευση Απασχόλησης"), error);
    } catch (const std::exception &error) {
        SaveFailed(QStringLiteral("Αποθήκευση Απασχόλησης"), error);
    }
}

void frmTypes::cmdDelete_Click()
{
    // Delete works only while browsing, with the delete right, and when the list has rows.
    if (Editing() || !Allowed(kDeleteLetter) || dDs().IsEmpty())
        return;
    if (!messages_.Question(windowTitle(),
                            QStringLiteral("Προσοχή! Με την επιλογή αυτή θα διαγραφούν οι "
                                           "αντίστοιχες Ώρες\r\nαπο τα Ωρολόγια προγράμματα και "
                                           "τις Ενημερώσεις Ωρών\r\nγια όλους τους Εργαζομένους. "
                                           "Είσαστε Σίγουροι; ")))
        return;
    try {
        shell::WaitCursor wait;
        // The list's selected row is deleted, not the card's CurrentId.
        DeleteWorkType(context_.AppDatabase, ListId());
        ShowDeleted();
    } catch (const std::exception &error) {
        DeleteFailed(QStringLiteral("Διαγραφή Απασχόλησης"), error);
    }
}

} // namespace organisation
