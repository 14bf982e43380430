/*
 * Edits the workstations kept in the Stations table through the shared RecordWindow: the list
 * shows Code and Description, and the card holds a code, a description and a default printer. The
 * constructor fills the printer combo with a blank entry plus the PrinterProvider's names and
 * records that count in installedEntries_. ShowPrinter uses that count to tell installed entries
 * from one added for a stored printer this machine lacks. ClearCard and LoadCardFromRow fill the
 * card, and CardSnapshot lets the base compare it. cmdSave_Click and cmdDelete_Click validate,
 * write through the Stations helpers and report through messages_. Saving the workstation this
 * copy runs as also updates the context's station code and the status-bar panel.
 */
#include "organisation/stations_window.h"

#include "common/values.h"
#include "organisation/row_writer.h"
#include "organisation/stations.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/main_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace organisation {

namespace {

// Shared by LoadCardFromRow and cmdSave_Click, which both meet a row another user has deleted;
// kInUse below is shared by the two in-use checks in cmdDelete_Click.
const QString kStationGone = QStringLiteral("Ο Σταθμός έχει διαγραφεί από άλλο Χρήστη!");
const QString kInUse =
    QStringLiteral("Δεν μπορείτε να διαγράψετε τον σταθμό! Χρησιμοποιείται από άλλο Χρήστη!");

} // namespace

frmStations::frmStations(shell::WorkingContext &context, shell::MessageService &messages,
                         shell::frmMdi &mdi, const PrinterProvider &printers, QWidget *parent)
    : RecordWindow({QStringLiteral("frmStations"), QStringLiteral("mnuStations_0"),
                    QStringLiteral("SELECT * FROM Stations ORDER BY Code")},
                   context, messages, mdi, parent)
{
    // Each pair is a column heading followed by the Stations field it shows.
    SetListColumns({{QStringLiteral("Σταθμός Εργασίας"), QStringLiteral("Code")},
                    {QStringLiteral("Ονομασία"), QStringLiteral("Description")}});
    tdbg->setColumnWidth(0, 120);
    BuildCard();
    ResizeTwips(8150, 3950);
    shell::SetLocaleFormats(*this, context_, QStringLiteral("N"), QStringLiteral("0"));
    // Index 0 has empty text and empty data, so it stands for no default printer: ShowPrinter
    // selects it for a blank stored value, and a save then stores an empty string.
    cmbDefaultPrinter->addItem(QString(), QString());
    for (const QString &name : printers.PrinterNames())
        cmbDefaultPrinter->addItem(name, name);
    // Taken after every installed name is added and before any card is shown, because ShowPrinter
    // trims the combo back to this count. Entries at or past it belong only to the row last shown.
    installedEntries_ = cmbDefaultPrinter->count();
    FinishLoad();
}

void frmStations::BuildCard()
{
    QWidget *page = AddCardTab(QStringLiteral("Γενικά Στοιχεία"));
    auto *frame = new QGroupBox(QStringLiteral("Στοιχεία Σταθμού Εργασίας "), page);
    mhCode = new shell::NumberInput(frame);
    mhCode->setObjectName(QStringLiteral("mhCode"));
    mhCode->setAlignment(Qt::AlignRight);
    mhCode->SetDisplayFormat(QStringLiteral("#0"));
    mhCode->SetFormat(QStringLiteral("#0"));
    // Allows at most two digits, so a code typed here lies between 0 and 99; an empty field is
    // accepted while typing and is refused at save as code 0.
    mhCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), mhCode));
    tbDescription = new QLineEdit(frame);
    tbDescription->setObjectName(QStringLiteral("tbDescription"));
    tbDescription->setMaxLength(50);
    cmbDefaultPrinter = new QComboBox(frame);
    cmbDefaultPrinter->setObjectName(QStringLiteral("cmbDefaultPrinter"));
    cmbDefaultPrinter->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto *codeLabel = new QLabel(QStringLiteral("Σταθμός"), frame);
    QFont bold = codeLabel->font();
    bold.setBold(true);
    codeLabel->setFont(bold);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(codeLabel, 0, 0);
    grid->addWidget(mhCode, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ονομασία"), frame), 1, 0);
    grid->addWidget(tbDescription, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Κύριος Εκτυπωτής"), frame), 2, 0);
    grid->addWidget(cmbDefaultPrinter, 2, 1, 1, 2);
    // Only column 2 stretches, so the description and printer, which span columns 1 and 2, take
    // the spare width while the code stays narrow in column 1.
    grid->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    layout->addStretch(1);
}

QString frmStations::BrowseCaption() const
{
    return QStringLiteral("Σταθμοί Εργασίας");
}

QString frmStations::NewCaption() const
{
    return QStringLiteral("Εισαγωγή Νέου Σταθμού");
}

QString frmStations::EditCaption() const
{
    return QStringLiteral("Διόρθωση Σταθμού");
}

QWidget *frmStations::FirstInput() const
{
    return mhCode;
}

// Removes any extra entry left by the previous row first, then selects entry 0 for a blank value,
// or the installed entry whose data equals the stored name. Otherwise it appends an entry. For
// example, with a blank entry plus printers A and B, installedEntries_ is 3; a stored "C" is
// appended at index 3 with the not-installed note in its text and "C" as its data. A save
// therefore writes "C" back unchanged.
void frmStations::ShowPrinter(const QString &stored)
{
    while (cmbDefaultPrinter->count() > installedEntries_)
        cmbDefaultPrinter->removeItem(cmbDefaultPrinter->count() - 1);
    // A value made only of blanks counts as no printer.
    if (TrimBlanks(stored).isEmpty()) {
        cmbDefaultPrinter->setCurrentIndex(0);
        return;
    }
    // Compares item data, which holds the bare name, and not the text; the match is exact.
    for (int i = 0; i < installedEntries_; ++i)
        if (cmbDefaultPrinter->itemData(i).toString() == stored) {
            cmbDefaultPrinter->setCurrentIndex(i);
            return;
        }
    // Kept, so that a save does not lose a printer that only another machine has.
    cmbDefaultPrinter->addItem(stored + QStringLiteral(" (μη εγκατεστημένος)"), stored);
    cmbDefaultPrinter->setCurrentIndex(installedEntries_);
}

// Id 0 marks the card as a new row. Passing an empty name to ShowPrinter also drops an extra
// printer entry left by the last row shown.
void frmStations::ClearCard()
{
    SetCurrentId(0);
    mhCode->SetValue(0);
    tbDescription->clear();
    ShowPrinter(QString());
}

bool frmStations::LoadCardFromRow()
{
    // Reads the row under the list's current record again from the database, so a row another user
    // deleted since the list was filled is caught here.
    db::Recordset row = context_.AppDatabase.Query(
        QStringLiteral("SELECT * FROM Stations WHERE Id = ?"), {IdValue(ListId())});
    if (row.IsEmpty()) {
        ReportRowGone(kStationGone);
        return false;
    }
    // The integer column is widened to double because the number input holds doubles.
    mhCode->SetValue(double(row.Field(QStringLiteral("Code")).toInt()));
    tbDescription->setText(row.Field(QStringLiteral("Description")).toString());
    ShowPrinter(row.Field(QStringLiteral("DefaultPrinter")).toString());
    return true;
}

void frmStations::LockCard(bool locked)
{
    for (QWidget *input : {static_cast<QWidget *>(mhCode), static_cast<QWidget *>(tbDescription),
                           static_cast<QWidget *>(cmbDefaultPrinter)})
        LockInput(input, locked);
}

// Joins the code, description and shown printer text with commas. An empty code gives an empty
// first part, so a card cleared to no value and one holding 0 give different snapshots. Because
// the printer part is the display text, choosing any other entry changes the snapshot.
QString frmStations::CardSnapshot() const
{
    const auto code = mhCode->Value();
    return (code ? QString::number(*code) : QString()) + QLatin1Char(',') + tbDescription->text() +
           QLatin1Char(',') + cmbDefaultPrinter->currentText() + QLatin1Char(',');
}

void frmStations::cmdSave_Click()
{
    if (!Editing() || !SaveAllowed())
        return;
    if (CardUnchanged())
        return LeaveUnchanged();
    // An empty code becomes 0 through value_or and is refused the same way as a typed 0.
    const int code = int(mhCode->Value().value_or(0));
    if (code == 0)
        return Refuse(mhCode, QStringLiteral("Λανθασμένος Κωδικός! Παρακαλώ διορθώστε ..."));
    const QString codeTaken = QStringLiteral("Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ...");
    const QString location = QStringLiteral("Αποθήκευση Σταθμού");
    db::Database &database = context_.AppDatabase;
    try {
        // CurrentId() goes along with the code; after ClearCard it is 0, as set for a new card.
        if (StationCodeTaken(database, code, CurrentId()))
            return Refuse(mhCode, codeTaken);
        // The wait cursor lasts until the end of the try block, so it also covers the status-bar
        // update.
        shell::WaitCursor wait;
        const QString description = tbDescription->text();
        const auto id =
            SaveStation(database, CurrentId(),
                        {code, description, cmbDefaultPrinter->currentData().toString()});
        // An empty id means no row was written because the edited row no longer exists.
        if (!id)
            return SaveFoundRowGone(kStationGone);
        ShowSaved(*id);
        // Only the workstation this copy runs as changes the context and the panel. With a blank
        // description and code 7, the panel reads "Σταθμός:7". Otherwise it shows the description
        // as typed, untrimmed.
        if (*id == context_.StationId) {
            context_.StationCode = std::int16_t(code);
            if (mdi_)
                mdi_->SetPanelText(shell::kStationPanel,
                                   TrimBlanks(description).isEmpty()
                                       ? QStringLiteral("Σταθμός:") + QString::number(code)
                                       : description);
        }
    } catch (const db::Error &error) {
        // If another user saves the same code between the check and the write, the database's
        // unique error on Stations.Code gives the same refusal as the check. Any other database
        // error goes to SaveFailed.
        if (IsUniqueViolation(error, QStringLiteral("Stations.Code")))
            return Refuse(mhCode, codeTaken);
        SaveFailed(location, error);
    } catch (const std::exception &error) {
        SaveFailed(location, error);
    }
}

void frmStations::cmdDelete_Click()
{
    // Deleting is refused while the card is being edited, without delete permission, or when the
    // list has no rows.
    if (Editing() || !Allowed(kDeleteLetter) || dDs().IsEmpty())
        return;
    const std::int64_t id = ListId();
    const QString location = QStringLiteral("Διαγραφή Σταθμού");
    db::Database &database = context_.AppDatabase;
    try {
        // Another running copy's workstation is refused like this copy's own.
        if (id == context_.StationId || StationInUse(database, id)) {
            messages_.Warning(windowTitle(), kInUse);
            return;
        }
    } catch (const std::exception &error) {
        return DeleteFailed(location, error);
    }
    // The permanent-delete question comes after the in-use checks, so the clerk is asked only
    // about a station that passed them.
    if (!messages_.Question(windowTitle(), QStringLiteral("Προσοχή! Η διαγραφή του στοιχείου είναι "
                                                          "μόνιμη. Είσαστε σίγουροι για την "
                                                          "διαγραφή;")))
        return;
    try {
        shell::WaitCursor wait;
        // DeleteStation makes its own in-use answer, so the earlier check is not the only guard;
        // on InUse the same warning is shown and ShowDeleted is skipped.
        if (DeleteStation(database, id) == StationDeletion::InUse) {
            messages_.Warning(windowTitle(), kInUse);
            return;
        }
        ShowDeleted();
    } catch (const std::exception &error) {
        DeleteFailed(location, error);
    }
}

} // namespace organisation
