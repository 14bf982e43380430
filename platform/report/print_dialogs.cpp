/*
 * Two dialogs for printing a report. frmPrintDetails lists the base set-up (id 0) and then the
 * rows that ReadSetups returns. It parses the report's script sources together with the shown
 * set-up's definition into loaded_, puts those values into widgets, and reads them back with
 * EditedValues to tell whether anything changed. Each change to the stored set-ups runs through
 * Write as one transaction and then re-reads the list with FillSetups. The filling_ flag keeps
 * selection changes made by the code itself from running the combo's handler. frmPrintParameters
 * stores the printer name and the paper key in the user's settings.
 */
#include "platform/report/print_dialogs.h"

#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/record_gone.h"
#include "platform/locale/regional.h"
#include "platform/report/named_button.h"
#include "platform/report/report_error.h"
#include "platform/report/report_host.h"
#include "platform/report/report_output.h"
#include "platform/settings/settings.h"
#include "platform/support/text_converter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// Used both as the window-title prefix and as the caption of this dialog's messages.
const QString kDetailsTitle = QStringLiteral("Στοιχεία Εκτύπωσης");
const QString kParametersTitle = QStringLiteral("Παράμετροι Εκτύπωσης");

// Column indexes of grdColumns, in the same order as the header labels set in the constructor.
enum ColumnsGrid { kShownColumn, kLabelColumn, kWidthColumn };

// Numbers are typed and shown with the user's decimal symbol.
QLocale InputLocale()
{
    // A comma as the decimal symbol picks the Greek locale, so "12,5" is read as 12.5. Anything
    // else picks US English.
    return regional::Current().decimalSymbol == QLatin1String(",")
               ? QLocale(QLocale::Greek, QLocale::Greece)
               : QLocale(QLocale::English, QLocale::UnitedStates);
}

QDoubleSpinBox *Number(QWidget *parent, const QString &name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setLocale(InputLocale());
    return box;
}

// Margins run from 0 to 60 mm in tenths, for example 12.5 mm.
QDoubleSpinBox *Millimetres(QWidget *parent, const QString &name)
{
    QDoubleSpinBox *box = Number(parent, name);
    box->setObjectName(name);
    box->setRange(0, 60);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// Titles are compared in this folded form, so two titles that differ only in surrounding spaces or
// in what UpperNoAccents removes count as the same.
QString Folded(const QString &title)
{
    return TextConverter::UpperNoAccents(title.trimmed());
}

} // namespace

// --- Στοιχεία Εκτύπωσης --------------------------------------------------------------------

frmPrintDetails::frmPrintDetails(ReportHost &host, const ReportIdentity &report,
                                 std::vector<ScriptSource> sources, QWidget *parent)
    : QDialog(parent), host_(host), report_(report), sources_(std::move(sources))
{
    setObjectName(QStringLiteral("frmPrintDetails"));
    setWindowTitle(QStringLiteral("%1: %2").arg(kDetailsTitle, report.title));

    cmbSetup = new QComboBox(this);
    cmbSetup->setObjectName(QStringLiteral("cmbSetup"));
    lblReadOnly = new QLabel(QStringLiteral("Αυτή η ρύθμιση δεν αλλάζει· με «Νέα» φτιάχνετε "
                                            "αντίγραφό της που αλλάζει."),
                             this);
    lblReadOnly->setObjectName(QStringLiteral("lblReadOnly"));
    lblReadOnly->setWordWrap(true);

    // Starts with no rows; PutValues sets the row count from the parsed columns.
    grdColumns = new QTableWidget(0, 3, this);
    grdColumns->setObjectName(QStringLiteral("grdColumns"));
    grdColumns->setHorizontalHeaderLabels(
        {QStringLiteral("Εμφάνιση"), QStringLiteral("Στήλη"), QStringLiteral("Πλάτος %")});
    grdColumns->horizontalHeader()->setSectionResizeMode(kLabelColumn, QHeaderView::Stretch);
    grdColumns->verticalHeader()->hide();

    optPortrait = new QRadioButton(QStringLiteral("Κατακόρυφα"), this);
    optPortrait->setObjectName(QStringLiteral("optPortrait"));
    optLandscape = new QRadioButton(QStringLiteral("Οριζόντια"), this);
    optLandscape->setObjectName(QStringLiteral("optLandscape"));
    // Font size runs from 4 to 24 in steps of 0.5.
    txtFontSize = Number(this, QStringLiteral("txtFontSize"));
    txtFontSize->setRange(4, 24);
    txtFontSize->setDecimals(1);
    txtFontSize->setSingleStep(0.5);
    txtLeftMargin = Millimetres(this, QStringLiteral("txtLeftMargin"));
    txtRightMargin = Millimetres(this, QStringLiteral("txtRightMargin"));
    txtTopMargin = Millimetres(this, QStringLiteral("txtTopMargin"));
    txtBottomMargin = Millimetres(this, QStringLiteral("txtBottomMargin"));
    chkLogo = new QCheckBox(QStringLiteral("Λογότυπος"), this);
    chkLogo->setObjectName(QStringLiteral("chkLogo"));
    chkDate = new QCheckBox(QStringLiteral("Ημερομηνία"), this);
    chkDate->setObjectName(QStringLiteral("chkDate"));
    chkPageNo = new QCheckBox(QStringLiteral("Αριθμός σελίδας"), this);
    chkPageNo->setObjectName(QStringLiteral("chkPageNo"));

    cmdNew = Button(this, QStringLiteral("cmdNew"), QStringLiteral("Νέα"));
    cmdRename = Button(this, QStringLiteral("cmdRename"), QStringLiteral("Μετονομασία"));
    cmdDelete = Button(this, QStringLiteral("cmdDelete"), QStringLiteral("Διαγραφή"));
    cmdSave = Button(this, QStringLiteral("cmdSave"), QStringLiteral("Αποθήκευση"));
    cmdClose = Button(this, QStringLiteral("cmdClose"), QStringLiteral("Κλείσιμο"));

    auto *setupRow = new QHBoxLayout;
    setupRow->addWidget(new QLabel(QStringLiteral("Ρύθμιση:"), this));
    setupRow->addWidget(cmbSetup, 1);
    setupRow->addWidget(cmdNew);
    setupRow->addWidget(cmdRename);
    setupRow->addWidget(cmdDelete);

    auto *page = new QGroupBox(QStringLiteral("Σελίδα"), this);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(optPortrait);
    orientation->addWidget(optLandscape);
    auto *pageForm = new QFormLayout(page);
    pageForm->addRow(QStringLiteral("Προσανατολισμός:"), orientation);
    pageForm->addRow(QStringLiteral("Μέγεθος γραμμάτων:"), txtFontSize);
    pageForm->addRow(QStringLiteral("Αριστερό περιθώριο:"), txtLeftMargin);
    pageForm->addRow(QStringLiteral("Δεξί περιθώριο:"), txtRightMargin);
    pageForm->addRow(QStringLiteral("Πάνω περιθώριο:"), txtTopMargin);
    pageForm->addRow(QStringLiteral("Κάτω περιθώριο:"), txtBottomMargin);
    pageForm->addRow(chkLogo);
    pageForm->addRow(chkDate);
    pageForm->addRow(chkPageNo);

    auto *middle = new QHBoxLayout;
    middle->addWidget(grdColumns, 1);
    middle->addWidget(page);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(setupRow);
    layout->addWidget(lblReadOnly);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // Selection changes made by the code are ignored while filling_ is raised. For a change made
    // by the user, KeepChanges runs first. If the user wanted to save and the save failed, the
    // previous set-up is selected again with filling_ raised, so this handler does not run a
    // second time and the unsaved edits stay on screen.
    connect(cmbSetup, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_)
            return;
        const int id = cmbSetup->currentData().toInt();
        if (KeepChanges()) {
            ShowSetup(id);
            return;
        }
        filling_ = true;
        cmbSetup->setCurrentIndex(cmbSetup->findData(shown_.id));
        filling_ = false;
    });
    connect(cmdNew, &QPushButton::clicked, this, &frmPrintDetails::NewSetup);
    connect(cmdRename, &QPushButton::clicked, this, &frmPrintDetails::RenameSetup);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPrintDetails::DeleteSetup);
    connect(cmdSave, &QPushButton::clicked, this, &frmPrintDetails::SaveSetup);
    // reject ends in the overridden done, so closing still offers to save.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    resize(760, 520);
    // Opens on the set-up stored as this user's choice for the report; an id not in the list falls
    // back to the base one.
    FillSetups(SelectedSetupId(report.cacheName, report.userId));
}

frmPrintDetails::~frmPrintDetails() = default;

void frmPrintDetails::FillSetups(int selectId)
{
    // The rows are read again on every fill, so set-ups added or deleted at other workstations
    // appear.
    rows_ = ReadSetups(report_.dataFolder, report_.cacheName, report_.userId);
    filling_ = true;
    cmbSetup->clear();
    // The base set-up is always item 0 with data 0. If selectId is not found, index stays 0.
    cmbSetup->addItem(kBaseSetupTitle, 0);
    int index = 0;
    for (const SetupRow &row : rows_) {
        if (row.id == selectId)
            index = cmbSetup->count();
        cmbSetup->addItem(row.title, row.id);
    }
    // filling_ stays raised over clear, addItem and setCurrentIndex, so the handler does not
    // compare edits against a shown_ that no longer matches the list; ShowSetup is then called
    // directly.
    cmbSetup->setCurrentIndex(index);
    filling_ = false;
    ShowSetup(cmbSetup->currentData().toInt());
}

void frmPrintDetails::ShowSetup(int id)
{
    // An id that is not among rows_ shows the base set-up, which has an empty definition and owner
    // 0.
    shown_ = SetupRow{0, kBaseSetupTitle, 0, {}};
    for (const SetupRow &row : rows_)
        if (row.id == id)
            shown_ = row;
    // ShowSetup is public, so the combo is moved to the shown set-up without running its handler.
    const int index = cmbSetup->findData(shown_.id);
    if (index != cmbSetup->currentIndex()) {
        filling_ = true;
        cmbSetup->setCurrentIndex(index);
        filling_ = false;
    }
    LoadValues();
}

void frmPrintDetails::LoadValues()
{
    // The set-up's definition is parsed after the report's own sources, under a label naming the
    // set-up. If parsing fails, the user is warned and the report's sources are parsed alone, so
    // the base values are shown.
    std::vector<ScriptSource> all = sources_;
    if (shown_.id != 0)
        all.push_back({QStringLiteral("ρυθμίσεις «%1»").arg(shown_.title), shown_.def});
    try {
        loaded_ = ValuesOf(ParseScripts(all));
    } catch (const Error &error) {
        host_.Message(MessageKind::Warning, kDetailsTitle, error.text());
        loaded_ = ValuesOf(ParseScripts(sources_));
    }
    PutValues(loaded_);
    // Only cmdNew and cmbSetup stay enabled on a set-up the user cannot change, so any set-up can
    // still be copied.
    const bool editable = Editable();
    lblReadOnly->setVisible(!editable);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             grdColumns, optPortrait, optLandscape, txtFontSize, txtLeftMargin, txtRightMargin,
             txtTopMargin, txtBottomMargin, chkLogo, chkDate, chkPageNo, cmdRename, cmdDelete,
             cmdSave})
        widget->setEnabled(editable);
}

void frmPrintDetails::PutValues(const SetupValues &values)
{
    // Each fill replaces every item and puts a new width spin box in each row.
    grdColumns->setRowCount(int(values.columns.size()));
    for (int row = 0; row < int(values.columns.size()); ++row) {
        const MasterColumn &column = values.columns[row];
        auto *shown = new QTableWidgetItem;
        shown->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        shown->setCheckState(column.visible ? Qt::Checked : Qt::Unchecked);
        shown->setData(Qt::UserRole, column.key);
        grdColumns->setItem(row, kShownColumn, shown);
        auto *label = new QTableWidgetItem(column.label.isEmpty() ? column.key : column.label);
        label->setFlags(Qt::ItemIsEnabled);
        grdColumns->setItem(row, kLabelColumn, label);
        QDoubleSpinBox *width = Number(grdColumns, QStringLiteral("txtWidth_%1").arg(column.key));
        width->setRange(0, 100);
        width->setDecimals(1);
        // The special text shows in place of the minimum value 0. EditedValues turns 0 back into
        // no width, so "automatic" round-trips as std::nullopt.
        width->setSpecialValueText(QStringLiteral("αυτόματο"));
        width->setValue(column.width.value_or(0));
        grdColumns->setCellWidget(row, kWidthColumn, width);
    }
    optLandscape->setChecked(values.landscape);
    optPortrait->setChecked(!values.landscape);
    txtFontSize->setValue(values.fontSize);
    txtLeftMargin->setValue(values.leftMargin);
    txtRightMargin->setValue(values.rightMargin);
    txtTopMargin->setValue(values.topMargin);
    txtBottomMargin->setValue(values.bottomMargin);
    chkLogo->setChecked(values.logo);
    chkDate->setChecked(values.date);
    chkPageNo->setChecked(values.pageNumber);
}

SetupValues frmPrintDetails::EditedValues() const
{
    // Starts from loaded_, so values this dialog does not show keep what was parsed. Grid rows are
    // matched to columns by position.
    SetupValues values = loaded_;
    for (int row = 0; row < int(values.columns.size()); ++row) {
        MasterColumn &column = values.columns[row];
        column.visible = grdColumns->item(row, kShownColumn)->checkState() == Qt::Checked;
        const double width =
            static_cast<QDoubleSpinBox *>(grdColumns->cellWidget(row, kWidthColumn))->value();
        column.width = width > 0 ? std::optional<double>(width) : std::nullopt;
    }
    values.landscape = optLandscape->isChecked();
    values.fontSize = txtFontSize->value();
    values.leftMargin = txtLeftMargin->value();
    values.rightMargin = txtRightMargin->value();
    values.topMargin = txtTopMargin->value();
    values.bottomMargin = txtBottomMargin->value();
    values.logo = chkLogo->isChecked();
    values.date = chkDate->isChecked();
    values.pageNumber = chkPageNo->isChecked();
    return values;
}

bool frmPrintDetails::Editable() const
{
    // Only the user's own set-ups can be changed. Shared set-ups have owner 0, and a user id of 0
    // can change none.
    return shown_.id != 0 && shown_.ownerId == report_.userId && report_.userId != 0;
}

// Before another set-up is shown or the window closes: unsaved changes are saved when the user
// wants them; false when saving them failed.
bool frmPrintDetails::KeepChanges()
{
    // Nothing needs keeping when the set-up cannot be changed or the widgets still equal the
    // parsed values.
    if (!Editable() || EditedValues() == loaded_)
        return true;
    // Answering no returns true, and the edits are dropped when the next set-up is loaded.
    if (!host_.Question(kDetailsTitle,
                        QStringLiteral("Οι αλλαγές της ρύθμισης «%1» δεν έχουν αποθηκευτεί. "
                                       "Να αποθηκευτούν;")
                            .arg(shown_.title)))
        return true;
    // False when nothing was written, or when the set-up read back differs from what was saved.
    return SaveSetup();
}

std::optional<QString> frmPrintDetails::AskTitle(const QString &caption, const QString &current,
                                                 int renamedId)
{
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgSetupTitle"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(QStringLiteral("Τίτλος της ρύθμισης:"));
    dialog.setTextValue(current);
    if (host_.Exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QString title = dialog.textValue().trimmed();
    if (title.isEmpty()) {
        host_.Message(MessageKind::Warning, caption,
                      QStringLiteral("Ο τίτλος της ρύθμισης δεν μπορεί να είναι κενός."));
        return std::nullopt;
    }
    // The base title is always taken. The renamed set-up's own title is left out, so renaming
    // "Μηνιαία" to "ΜΗΝΙΑΙΑ" is accepted.
    QStringList taken{Folded(kBaseSetupTitle)};
    for (const SetupRow &row : rows_)
        if (row.id != renamedId)
            taken << Folded(row.title);
    if (taken.contains(Folded(title))) {
        host_.Message(
            MessageKind::Warning, caption,
            QStringLiteral("Υπάρχει ήδη ρύθμιση με τον τίτλο «%1». Δώστε άλλον τίτλο.").arg(title));
        return std::nullopt;
    }
    return title;
}

bool frmPrintDetails::Write(const std::function<void(db::Database &)> &work)
{
    try {
        // Commit is reached only when work returns without throwing.
        db::Database database = db::Database::Open(SetupDatabasePath(report_.dataFolder));
        db::Transaction transaction(database);
        work(database);
        transaction.Commit();
        return true;
    } catch (const db::RowGone &gone) {
        // Deleted at another workstation: nothing is stored, and the list is read as it stands.
        host_.Message(MessageKind::Warning, kDetailsTitle,
                      gone.text() + QStringLiteral(" Καμία αλλαγή δεν αποθηκεύτηκε· ο κατάλογος "
                                                   "των ρυθμίσεων διαβάζεται ξανά."));
        // If the shown set-up is the one that is gone, FillSetups finds no row with its id and
        // shows the base one.
        FillSetups(shown_.id);
        return false;
    } catch (const db::Error &error) {
        // When the host has already told the user about the error, no second message is shown.
        if (host_.ToldHeldElsewhere(kDetailsTitle, error))
            return false;
        host_.Message(
            MessageKind::Error, kDetailsTitle,
            QStringLiteral("Οι ρυθμίσεις εκτύπωσης δεν αποθηκεύτηκαν: %1").arg(error.message()));
        return false;
    }
}

void frmPrintDetails::NewSetup()
{
    if (!KeepChanges())
        return;
    const std::optional<QString> title = AskTitle(cmdNew->text(), QString(), 0);
    if (!title)
        return;
    // The copy takes the on-screen values when the shown set-up can be changed, and the parsed
    // ones otherwise. The id set inside work is used to show the new set-up.
    const QString def = SetupDefText(Editable() ? EditedValues() : loaded_);
    int id = 0;
    if (Write([&](db::Database &database) {
            id = InsertSetup(database, report_.cacheName, report_.userId, *title, def);
        }))
        FillSetups(id);
}

void frmPrintDetails::RenameSetup()
{
    if (!Editable())
        return;
    const std::optional<QString> title = AskTitle(cmdRename->text(), shown_.title, shown_.id);
    if (!title)
        return;
    const int id = shown_.id;
    // The edits are taken before FillSetups reloads the stored values. PutValues then puts them
    // back over the reloaded widgets, so a rename does not discard them. loaded_ keeps the stored
    // values, so KeepChanges still treats the edits as unsaved.
    const SetupValues edited = EditedValues();
    if (Write([&](db::Database &database) { report::RenameSetup(database, id, *title); })) {
        FillSetups(id);
        PutValues(edited);
    }
}

void frmPrintDetails::DeleteSetup()
{
    if (!Editable())
        return;
    if (!host_.Question(kDetailsTitle,
                        QStringLiteral("Να διαγραφεί η ρύθμιση «%1»;").arg(shown_.title)))
        return;
    const int id = shown_.id;
    // After a delete, the base set-up is shown.
    if (Write([&](db::Database &database) { report::DeleteSetup(database, id); }))
        FillSetups(0);
}

bool frmPrintDetails::SaveSetup()
{
    if (!Editable())
        return false;
    // The values are taken before FillSetups re-reads the set-up from the database and refills the
    // widgets.
    const SetupValues values = EditedValues();
    const int id = shown_.id;
    if (!Write([&](db::Database &database) { SaveSetupDef(database, id, SetupDefText(values)); }))
        return false;
    const SetupValues saved = values;
    FillSetups(id);
    // True only when the set-up parsed back from the database equals the values that were written.
    return loaded_ == saved;
}

// Every way of finishing the dialog comes here. The dialog stays open when the user wanted to save
// and the save failed.
void frmPrintDetails::done(int result)
{
    if (KeepChanges())
        QDialog::done(result);
}

// --- Παράμετροι Εκτύπωσης ------------------------------------------------------------------

frmPrintParameters::frmPrintParameters(ReportHost &host, const ReportIdentity &report,
                                       QWidget *parent)
    : QDialog(parent), host_(host), report_(report)
{
    setObjectName(QStringLiteral("frmPrintParameters"));
    setWindowTitle(QStringLiteral("%1: %2").arg(kParametersTitle, report.title));

    cmbPrinter = new QComboBox(this);
    cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
    // The default-printer item has an empty string as data, so an empty stored name selects it.
    cmbPrinter->addItem(QStringLiteral("(ο προεπιλεγμένος εκτυπωτής)"), QString());
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        cmbPrinter->addItem(name, name);
    const QString stored = settings::Text(settings::Scope::User, PrinterNameKey(report.cacheName));
    int printer = cmbPrinter->findData(stored);
    // A stored name that is not installed is added as an item that keeps the stored text. Names
    // starting with "pdf:" are shown as they are; others are marked as not installed. Save writes
    // the name back unchanged.
    if (printer < 0) {
        const bool pdf = stored.startsWith(QLatin1String("pdf:"), Qt::CaseInsensitive);
        cmbPrinter->addItem(
            pdf ? stored : QStringLiteral("%1 (δεν είναι εγκατεστημένος)").arg(stored), stored);
        printer = cmbPrinter->count() - 1;
    }
    cmbPrinter->setCurrentIndex(printer);

    cmbPaper = new QComboBox(this);
    cmbPaper->setObjectName(QStringLiteral("cmbPaper"));
    for (const QPageSize::PageSizeId id : OfferedPapers())
        cmbPaper->addItem(QPageSize::name(id), QPageSize::key(id));
    // findData gives -1 for a stored paper that is not offered, and std::max turns that into 0,
    // the first offered paper.
    cmbPaper->setCurrentIndex(
        std::max(0, cmbPaper->findData(QPageSize::key(StoredPaper(report.cacheName).id()))));

    cmdSave = Button(this, QStringLiteral("cmdSave"), QStringLiteral("Αποθήκευση"));
    cmdCancel = Button(this, QStringLiteral("cmdCancel"), QStringLiteral("Ακύρωση"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Εκτυπωτής:"), cmbPrinter);
    form->addRow(QStringLiteral("Χαρτί:"), cmbPaper);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The dialog closes only after both values were stored; otherwise it stays open after the
    // message.
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(420);
}

bool frmPrintParameters::Save()
{
    // The printer is written first. If it fails, the paper is not tried; if only the paper fails,
    // the printer stays stored.
    if (settings::SetValue(settings::Scope::User, PrinterNameKey(report_.cacheName),
                           cmbPrinter->currentData().toString()) &&
        settings::SetValue(settings::Scope::User, PaperKey(report_.cacheName),
                           cmbPaper->currentData().toString()))
        return true;
    host_.Message(MessageKind::Error, kParametersTitle,
                  QStringLiteral("Οι παράμετροι εκτύπωσης δεν αποθηκεύτηκαν: οι ρυθμίσεις του "
                                 "χρήστη δεν γράφονται."));
    return false;
}

} // namespace report
