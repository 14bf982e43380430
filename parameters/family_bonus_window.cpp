/*
 * Edits one year's six family-allowance amounts: a year combo chooses the row, the amounts are
 * shown read-only, and Νέα Εγγραφή or Διόρθωση opens them for editing until Αποθήκευση or Ακύρωση.
 * Both buttons enter the same edit mode; ShowYear enables only New when the year has no stored row
 * and only Edit when it has one. snapshot_ holds the amounts as they were when editing began, and
 * saving, cancelling and closing compare against it to skip needless writes and prompts.
 * shownYear_ records the year whose amounts are on screen, so that a failed read can put the combo
 * back.
 */
#include "parameters/family_bonus_window.h"

#include "parameters/window_support.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/locale_inputs.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/window_coordination.h"
#include "shell/windows/context_host.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace parameters {

namespace {

// First year offered in the combo.
constexpr int kFirstYear = 2001;

const QString kCancelQuestion = QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;");

} // namespace

frmFamilyBonus::frmFamilyBonus(shell::WorkingContext &context, shell::MessageService &messages,
                               shell::ContextHost &host, QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), host_(host)
{
    setObjectName(QStringLiteral("frmFamilyBonus"));
    setWindowTitle(QStringLiteral("Οικογενειακή Παροχή"));
    shell::WaitCursor wait;
    BuildControls();
    LayOut();
    shell::SetLocaleFormats(*this, context_);
    for (shell::NumberInput *amount : mhCondition)
        AcceptSmallAmounts(amount);
    // Starts read-only, before any year is shown.
    SetEditMode(false);

    // Years run from kFirstYear to the year after today.
    const int lastYear = QDate::currentDate().year() + 1;
    for (int year = kFirstYear; year <= lastYear; ++year)
        cmbYear->addItem(QString::number(year), year);
    try {
        // Opens on the work date's year when it is listed and has a row; otherwise on the first
        // year, which YearChanged reads again.
        const int workYear = context_.WorkDate.year();
        const int index = cmbYear->findData(workYear);
        const std::optional<FamilyBonusAmounts> stored =
            LoadFamilyBonus(context_.AppDatabase, workYear);
        if (stored && index >= 0) {
            cmbYear->setCurrentIndex(index);
            ShowYear(stored);
        } else {
            cmbYear->setCurrentIndex(0);
            YearChanged();
        }
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), QStringLiteral("frmFamilyBonus_Form_Load"),
                             error);
        // After a failed read the first year is chosen but nothing is shown and New and Edit stay
        // disabled.
        cmbYear->setCurrentIndex(0);
        ShowNoYear();
    }
}

frmFamilyBonus::~frmFamilyBonus() = default;

void frmFamilyBonus::BuildControls()
{
    cmbYear = new QComboBox(this);
    cmbYear->setObjectName(QStringLiteral("cmbYear"));
    lbInfo = BoldLabel(QString(), this, QStringLiteral("#0000C0"));
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setAlignment(Qt::AlignCenter);
    lbInfo->setWordWrap(true);
    // Room for two lines, so wrapped text does not need more height in the fixed-size window.
    lbInfo->setMinimumHeight(lbInfo->fontMetrics().lineSpacing() * 2 + 4);

    fcValues = new QGroupBox(QStringLiteral("Πίνακας Υπολογισμού Οικογενειακής Παροχής"), this);
    fcValues->setObjectName(QStringLiteral("fcValues"));
    // Six inputs whose indices match Condition0 to Condition5.
    for (int i = 0; i < 6; ++i) {
        mhCondition[i] = new shell::NumberInput(fcValues);
        mhCondition[i]->setObjectName(QStringLiteral("mhCondition_%1").arg(i));
        mhCondition[i]->SetDisplayFormat(QStringLiteral("#,###,##0.00"));
        mhCondition[i]->SetFormat(QStringLiteral("#,###,##0.00"));
        mhCondition[i]->setAlignment(Qt::AlignRight);
        mhCondition[i]->setFixedWidth(90);
    }

    // Captions in the order of cmdAction's indices; the k-constants used below index this array.
    static const char *const kCaptions[] = {"Νεα Εγγραφή", "Διόρθωση", "Αποθήκευση", "Ακύρωση",
                                            "Κλείσιμο"};
    for (int i = 0; i < 5; ++i) {
        cmdAction[i] = new QPushButton(QString::fromUtf8(kCaptions[i]), this);
        cmdAction[i]->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        // Not auto-default, so Enter in an amount box does not press a button.
        cmdAction[i]->setAutoDefault(false);
    }
    // activated fires only on the user's choice, so the setCurrentIndex calls elsewhere do not
    // trigger a new read.
    connect(cmbYear, &QComboBox::activated, this, [this] { YearChanged(); });
    // New and Edit share one handler; which one is enabled is what sets them apart.
    connect(cmdAction[kNew], &QPushButton::clicked, this, [this] { StartEditing(); });
    connect(cmdAction[kEdit], &QPushButton::clicked, this, [this] { StartEditing(); });
    connect(cmdAction[kSave], &QPushButton::clicked, this, [this] { SaveClicked(); });
    connect(cmdAction[kCancel], &QPushButton::clicked, this, [this] { CancelClicked(); });
    connect(cmdAction[kClose], &QPushButton::clicked, this, [this] { close(); });
    // Esc closes the window while nothing is being edited.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // While editing, Esc does nothing; the edit ends through Αποθήκευση or Ακύρωση.
        if (!editing_)
            close();
    });
}

void frmFamilyBonus::LayOut()
{
    // One caption per amount, in the same order as mhCondition.
    static const char *const kLabels[] = {"Έγγαμος χωρίς ή με ενήλικα τέκνα:",
                                          "για το πρώτο ",
                                          "για το δεύτερο",
                                          "για το τρίτο:",
                                          "για το τέταρτο:",
                                          "και για κάθε ένα παιδί από το πέμπτο και πάνω:"};
    auto *values = new QGridLayout(fcValues);
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(QString::fromUtf8(kLabels[i]), fcValues);
        label->setWordWrap(true);
        values->addWidget(label, i, 0);
        values->addWidget(mhCondition[i], i, 1);
    }
    values->setColumnStretch(0, 1);

    auto *left = new QVBoxLayout;
    auto *year = new QHBoxLayout;
    year->addWidget(BoldLabel(QStringLiteral("Παρακαλώ Επιλέξτε το Έτος"), this));
    year->addWidget(cmbYear);
    year->addStretch();
    left->addLayout(year);
    left->addWidget(
        new QLabel(QStringLiteral("για να εμφανιστεί ο Πίνακας Υπολογισμού της Οικογενειακής "
                                  "Παροχής"),
                   this));
    left->addWidget(lbInfo);
    left->addWidget(fcValues);
    left->addStretch();

    auto *info = new QVBoxLayout;
    info->addWidget(BoldLabel(QStringLiteral("Πληροφορίες"), this, QStringLiteral("#000080")));
    info->addWidget(BoldLabel(QStringLiteral("Τροποποίηση Πίνακα"), this));
    info->addWidget(WrappedLabel(
        QStringLiteral("Αν επιθυμείτε να Τροποποιήσετε το Πίνακα Υπολογισμού της Οικογενειακής "
                       "Παροχής, θα πρέπει να επιλέξετε το αντίστοιχο Έτος και να κάνετε κλικ στο "
                       "κουμπί Διόρθωση."),
        this));
    info->addWidget(BoldLabel(QStringLiteral("Νέα Εγγραφή Τιμών"), this));
    info->addWidget(WrappedLabel(
        QStringLiteral("Αν επιθυμείτε να Εισάγετε νέο Πίνακα Υπολογισμού Οικογενειακής Παροχής "
                       "για κάποιο Έτος, θα πρέπει να επιλέξετε το Ετος που επιθυμείτε να "
                       "εισάγετε και να κάνετε κλικ στο κουμπί Νέα Εγγραφή."),
        this));
    info->addWidget(BoldLabel(QStringLiteral("Σημείωση"), this));
    info->addWidget(WrappedLabel(
        QStringLiteral("Αν για το Έτος που επιλέξατε δεν είναι διαθέσιμο το κουμπί Νέα Εγγραφή, "
                       "σημαίνει ότι υπάρχει ήδη στο αρχείο και μπορείτε να κάνετε Διόρθωση των "
                       "τιμών του."),
        this));
    info->addStretch(1);
    // Αποθήκευση takes the place of Διόρθωση, Ακύρωση that of Κλείσιμο.
    auto *buttons = new QGridLayout;
    // Each pair shares a grid cell; SetEditMode shows only one button of each pair at a time.
    buttons->addWidget(cmdAction[kNew], 0, 0);
    buttons->addWidget(cmdAction[kEdit], 1, 0);
    buttons->addWidget(cmdAction[kSave], 1, 0);
    buttons->addWidget(cmdAction[kClose], 2, 0);
    buttons->addWidget(cmdAction[kCancel], 2, 0);
    info->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(HelpColumn(info, this));
    // The window keeps the size its layout asks for.
    setFixedSize(minimumSizeHint());
}

bool frmFamilyBonus::event(QEvent *event)
{
    // On activation the window records itself as the active form and sets the toolbar for it.
    if (shell::MadeActiveBy(*this, *event)) {
        context_.ActiveFormName = objectName();
        host_.SetToolbarForForm(objectName(), true);
    }
    return QWidget::event(event);
}

void frmFamilyBonus::closeEvent(QCloseEvent *event)
{
    // Typed amounts are not dropped without the user's word.
    if (editing_ && ShownAmounts() != snapshot_ &&
        !messages_.Question(windowTitle(), kCancelQuestion, shell::Answer::No)) {
        event->ignore();
        return;
    }
    event->accept();
    // restored_ makes sure the host is restored and unloaded is emitted only once, even if the
    // window is closed again.
    if (restored_)
        return;
    restored_ = true;
    host_.RestoreAfterChangeDialog(objectName());
    emit unloaded();
}

int frmFamilyBonus::ChosenYear() const
{
    // The year comes from the item's data, not its text.
    return cmbYear->currentData().toInt();
}

FamilyBonusAmounts frmFamilyBonus::ShownAmounts() const
{
    FamilyBonusAmounts amounts{};
    for (int i = 0; i < 6; ++i)
        amounts[std::size_t(i)] = mhCondition[i]->Value().value_or(0);
    return amounts;
}

void frmFamilyBonus::ShowAmounts(const FamilyBonusAmounts &amounts)
{
    for (int i = 0; i < 6; ++i)
        mhCondition[i]->SetValue(amounts[std::size_t(i)]);
}

void frmFamilyBonus::YearChanged()
{
    std::optional<FamilyBonusAmounts> stored;
    try {
        // The year is read before anything on screen changes, so a failure leaves the old display
        // intact.
        stored = LoadFamilyBonus(context_.AppDatabase, ChosenYear());
    } catch (const std::exception &error) {
        // Never a year shown as having no amounts because they could not be read: the list goes
        // back to the year whose amounts are shown.
        if (shownYear_ != 0)
            cmbYear->setCurrentIndex(cmbYear->findData(shownYear_));
        else
            ShowNoYear();
        // A hold from another workstation gets its own message; any other failure is shown as an
        // exception.
        if (!shell::ToldBusy(messages_, windowTitle(), QStringLiteral("η επιλογή έτους δεν άλλαξε"),
                             error))
            shell::ShowException(messages_, windowTitle(),
                                 QStringLiteral("frmFamilyBonus_LoadFamilyBonusYear"), error);
        return;
    }
    ShowYear(stored);
}

void frmFamilyBonus::ShowNoYear()
{
    // 0 marks that no year's amounts are on screen.
    shownYear_ = 0;
    cmdAction[kNew]->setEnabled(false);
    cmdAction[kEdit]->setEnabled(false);
    ShowAmounts(FamilyBonusAmounts{});
    lbInfo->clear();
}

void frmFamilyBonus::ShowYear(const std::optional<FamilyBonusAmounts> &stored)
{
    shownYear_ = ChosenYear();
    const QString year = cmbYear->currentText();
    // A year with a row can only be edited, and a year without one can only be added.
    cmdAction[kNew]->setEnabled(!stored);
    cmdAction[kEdit]->setEnabled(stored.has_value());
    // A year with no row shows six zeros.
    ShowAmounts(stored.value_or(FamilyBonusAmounts{}));
    lbInfo->setText(stored ? QStringLiteral("Αποθηκευμένες Τιμές έτους %1. Για αυτό το έτος "
                                            "μπορείτε να κάνετε μόνο Διόρθωση")
                                 .arg(year)
                           : QStringLiteral("Για το έτος %1 δεν υπάρχουν Αποθηκευμένες τιμές. "
                                            "για αυτό το έτος μπορείτε να κάνετε μόνο Νέα "
                                            "Εγγραφή.")
                                 .arg(year));
}

void frmFamilyBonus::SetEditMode(bool editing)
{
    editing_ = editing;
    cmdAction[kNew]->setVisible(!editing);
    cmdAction[kEdit]->setVisible(!editing);
    cmdAction[kClose]->setVisible(!editing);
    cmdAction[kSave]->setVisible(editing);
    cmdAction[kCancel]->setVisible(editing);
    for (shell::NumberInput *amount : mhCondition) {
        amount->setReadOnly(!editing);
        amount->setStyleSheet(editing ? QString() : QStringLiteral("background-color: #E0E0E0;"));
    }
    // The year is locked while editing, so the amounts always belong to ChosenYear.
    cmbYear->setEnabled(!editing);
}

void frmFamilyBonus::StartEditing()
{
    // Taken when editing starts; Save, Cancel and closeEvent compare against it.
    snapshot_ = ShownAmounts();
    SetEditMode(true);
}

void frmFamilyBonus::SaveClicked()
{
    const FamilyBonusAmounts amounts = ShownAmounts();
    // Unchanged amounts close the window without a write; editing_ is cleared first so closeEvent
    // does not ask.
    if (amounts == snapshot_) {
        editing_ = false;
        close();
        return;
    }
    try {
        shell::WaitCursor wait;
        SaveFamilyBonus(context_.AppDatabase, ChosenYear(), amounts);
    } catch (const std::exception &error) {
        // Refused by another workstation's hold, nothing is stored: the amounts stay as typed.
        if (shell::ToldBusySave(messages_, windowTitle(),
                                QStringLiteral("οι τιμές της οικογενειακής παροχής δεν "
                                               "αποθηκεύτηκαν"),
                                error))
            return;
        shell::ShowException(messages_, windowTitle(),
                             QStringLiteral("Αποθήκευση Τιμών Οικογενειακής Παροχής"), error);
        // Any other failure closes the window and drops the typed amounts without asking.
        editing_ = false;
        close();
        return;
    }
    SetEditMode(false);
    // If the read back fails, the amounts just saved are shown as the stored ones.
    std::optional<FamilyBonusAmounts> stored = amounts;
    try {
        stored = LoadFamilyBonus(context_.AppDatabase, ChosenYear());
    } catch (const std::exception &) {
        // The amounts are stored: never told as a save to try again.
        shell::ToldStoredNotRefreshed(messages_, windowTitle());
    }
    ShowYear(stored);
}

void frmFamilyBonus::CancelClicked()
{
    // Asks only when the amounts differ from the snapshot, with No as the default answer.
    if (ShownAmounts() != snapshot_ &&
        !messages_.Question(windowTitle(), kCancelQuestion, shell::Answer::No))
        return;
    // The stored amounts are read before the edit ends: a read that a hold or a fault stops
    // keeps the typed amounts in edit mode, to cancel again, never shown as stored.
    std::optional<FamilyBonusAmounts> stored;
    try {
        stored = LoadFamilyBonus(context_.AppDatabase, ChosenYear());
    } catch (const std::exception &error) {
        if (!shell::ToldBusy(messages_, windowTitle(), QStringLiteral("η ακύρωση δεν έγινε"),
                             error))
            shell::ShowException(messages_, windowTitle(),
                                 QStringLiteral("frmFamilyBonus_LoadFamilyBonusYear"), error);
        return;
    }
    // Edit mode ends only after a successful read, then the stored row (or none) is shown.
    SetEditMode(false);
    ShowYear(stored);
}

} // namespace parameters
