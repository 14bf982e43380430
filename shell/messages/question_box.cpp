/*
 * Two fixed-size dialogs backed by per-user text settings in the program's section. frmMessage
 * asks a yes/no question: Init takes the value name, text and caption, loads the stored "don't ask
 * again" state and tells the caller whether to show the window. Either button then stores the box
 * state under the name Init kept and ends the dialog, Accepted for yes and Rejected for no.
 * frmAppSettings shows one check box whose "tag" property names the value it reads when built and
 * writes on OK.
 */
#include "shell/messages/question_box.h"

#include "shell/context/working_context.h"
#include "shell/controls/window_helpers.h"
#include "shell/program_files.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Both dialogs get a title bar with only a close button, and a fixed-size border on Windows.
constexpr Qt::WindowFlags kFixedDialog =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The stored form of a check box is "1" when checked and "0" otherwise; the readers treat any
// nonzero number as checked.
QString BoxState(const QCheckBox &box)
{
    return box.isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

frmMessage::frmMessage(const WorkingContext &context, QWidget *parent)
    : QDialog(parent, kFixedDialog), context_(context)
{
    setObjectName(QStringLiteral("frmMessage"));
    auto *layout = new QVBoxLayout(this);
    lbMessage = new QLabel(this);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setWordWrap(true);
    QFont bold = lbMessage->font();
    bold.setBold(true);
    lbMessage->setFont(bold);
    layout->addWidget(lbMessage);
    // Checked means the question is silenced: Init then returns false, so the caller does not ask.
    chkKeyValue = new QCheckBox(QStringLiteral("Να μην ερωτηθώ ξανά"), this);
    chkKeyValue->setObjectName(QStringLiteral("chkKeyValue"));
    layout->addWidget(chkKeyValue);

    cmdYes = new QPushButton(QStringLiteral("Ναι"), this);
    cmdYes->setObjectName(QStringLiteral("cmdAction_1"));
    // Yes never takes the default when it has focus, so Enter always answers No.
    cmdYes->setAutoDefault(false);
    cmdNo = new QPushButton(QStringLiteral("Όχι"), this);
    cmdNo->setObjectName(QStringLiteral("cmdAction_0"));
    cmdNo->setDefault(true);
    // The button index is 1 for yes and 0 for no; ActionClicked turns it into the dialog result.
    connect(cmdYes, &QPushButton::clicked, this, [this] { ActionClicked(1); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { ActionClicked(0); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdYes);
    buttons->addWidget(cmdNo);
    layout->addLayout(buttons);
}

bool frmMessage::Init(const QString &regKey, const QString &pMessage, const QString &pCaption)
{
    regKey_ = regKey;
    setWindowTitle(pCaption);
    lbMessage->setText(pMessage);
    bool numeric = false;
    // A missing or blank value reads as "0". For example, stored "1" checks the box and returns
    // false; stored "abc" returns false at once, with the box unset and the window not sized or
    // centred.
    const int state = GetSettingString(true, SettingsSection(context_), regKey, QStringLiteral("0"))
                          .toInt(&numeric);
    if (!numeric)
        return false;
    chkKeyValue->setChecked(state != 0);
    adjustSize();
    CenterForm(*this);
    // Only a stored 0 means ask. A 2 or a -1 also counts as silenced.
    return state == 0;
}

void frmMessage::ActionClicked(int index)
{
    // The box state is saved on either answer, so ticking it and answering No still silences the
    // question.
    SaveSettingString(SettingsSection(context_), regKey_, BoxState(*chkKeyValue));
    canceled_ = index == 0;
    done(index == 0 ? QDialog::Rejected : QDialog::Accepted);
}

// Esc answers "Όχι" like the button; closing the window saves nothing.
void frmMessage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdNo->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMessage::reject()
{
    // This runs for the close button, because Esc is turned into a No click first. It marks the
    // dialog canceled without saving the box state.
    canceled_ = true;
    QDialog::reject();
}

frmAppSettings::frmAppSettings(const WorkingContext &context, QWidget *parent)
    : QDialog(parent, kFixedDialog), context_(context)
{
    setObjectName(QStringLiteral("frmAppSettings"));
    setWindowTitle(QStringLiteral("Ρυθμίσεις Εφαρμογής"));
    auto *layout = new QVBoxLayout(this);
    chkBackupOnExit = new QCheckBox(
        QStringLiteral("Κατά την έξοδο από την εφαρμογή, να μην εμφανίζεται το μήνυμα για την "
                       "λήψη αντίγραφων ασφαλείας. (δεν θα γίνεται λήψη αντιγράφων)"),
        this);
    chkBackupOnExit->setObjectName(QStringLiteral("chkBackupOnExit"));
    // LoadAppSettings and SaveAppSettings both take the value name from this property.
    chkBackupOnExit->setProperty("tag", QStringLiteral("BackupOnExit"));
    layout->addWidget(chkBackupOnExit);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Ακύρωση"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    // OK saves before it accepts. Cancel only rejects, so the stored value stays as it was.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        SaveAppSettings();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    LoadAppSettings();
    adjustSize();
    CenterForm(*this);
}

void frmAppSettings::LoadAppSettings()
{
    // The box is checked for any nonzero stored number.
    const QString name = chkBackupOnExit->property("tag").toString();
    // A text that is not a number reads as 0.
    const int state =
        GetSettingString(true, SettingsSection(context_), name, QStringLiteral("0")).toInt();
    chkBackupOnExit->setChecked(state != 0);
}

void frmAppSettings::SaveAppSettings()
{
    SaveSettingString(SettingsSection(context_), chkBackupOnExit->property("tag").toString(),
                      BoxState(*chkBackupOnExit));
}

} // namespace shell
