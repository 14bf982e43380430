/*
 * Provides the base of the print-choice dialogs. The constructor builds a frame and four buttons.
 * Subclasses then add explanation rows with AddExplanation and size the dialog with Finish. Each
 * of the three print buttons calls Press with its action. Press asks the subclass's RunChoice for
 * the call, checks that a provider is offered, and then runs it or shows a "not yet available"
 * message. ShowPrintChoice creates a dialog from the main window's registry, lets the caller
 * prepare it, reparents it and runs it modally.
 */
#include "reports/window/rpt_dialogs_common.h"

#include "shell/context/working_context.h"
#include "shell/controls/command_button.h"
#include "shell/controls/twips.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace reports {

namespace {

// Shown when the run's provider is not registered or a general script is not offered.
const QString kChoiceNotYet = QStringLiteral("Η εκτύπωση αυτή δεν είναι ακόμη διαθέσιμη.");

// Actions of the buttons.
enum ChoiceAction { kChoiceScreen = 2, kChoicePrinter = 3, kChoiceParameters = 7 };

} // namespace

PrintChoiceDialog::PrintChoiceDialog(const QString &name, Services services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      services_(std::move(services))
{
    setObjectName(name);
    setModal(true);
    Fra_1 = new QGroupBox(this);
    Fra_1->setObjectName(QStringLiteral("Fra_1"));
    // Explanation rows stack here in the order AddExplanation is called.
    explanations_ = new QVBoxLayout(Fra_1);

    cmdShow = shell::CommandButton(QStringLiteral("cmdShow"), QStringLiteral("Οθόνη"));
    cmdPrint = shell::CommandButton(QStringLiteral("cmdPrint"), QStringLiteral("Εκτύπωση"));
    cmdPrintParameters = shell::CommandButton(QStringLiteral("cmdPrintParameters"),
                                              QStringLiteral("Παράμετροι Εκτύπωσης"));
    cmdCloseMainFilters =
        shell::CommandButton(QStringLiteral("cmdCloseMainFilters"), QStringLiteral("Κλείσιμο"));
    // The handler names are used only to label an error raised during the press.
    connect(cmdShow, &QPushButton::clicked, this,
            [this] { Press("cmdShow_Click", kChoiceScreen); });
    connect(cmdPrint, &QPushButton::clicked, this,
            [this] { Press("cmdPrint_Click", kChoicePrinter); });
    connect(cmdPrintParameters, &QPushButton::clicked, this,
            [this] { Press("cmdPrintParameters_Click", kChoiceParameters); });
    connect(cmdCloseMainFilters, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdShow);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdPrintParameters);
    buttons->addStretch();
    buttons->addWidget(cmdCloseMainFilters);
    auto *layout = new QVBoxLayout(this);
    // The frame takes stretch 1, so any extra height goes to the explanations rather than the
    // buttons.
    layout->addWidget(Fra_1, 1);
    layout->addLayout(buttons);
}

QWidget *PrintChoiceDialog::AddExplanation(QStyle::StandardPixmap picture, const QString &text,
                                           int index)
{
    // A negative index gives no suffix and the names picPreview and Label2; index 0 gives
    // pbPreview_0 and lbPreview_0.
    const QString suffix = index < 0 ? QString() : QStringLiteral("_%1").arg(index);
    auto *row = new QWidget(Fra_1);
    auto *pair = new QHBoxLayout(row);
    pair->setContentsMargins(0, 0, 0, 0);
    auto *image = new QLabel(row);
    image->setObjectName(index < 0 ? QStringLiteral("picPreview")
                                   : QStringLiteral("pbPreview") + suffix);
    image->setPixmap(style()->standardIcon(picture).pixmap(48, 48));
    image->setAlignment(Qt::AlignCenter);
    auto *label = new QLabel(text, row);
    label->setObjectName(index < 0 ? QStringLiteral("Label2")
                                   : QStringLiteral("lbPreview") + suffix);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pair->addWidget(image);
    pair->addWidget(label, 1);
    explanations_->addWidget(row);
    // The row is returned so a subclass can hide it, as the bank dialog does.
    return row;
}

void PrintChoiceDialog::Finish(int widthTwips, int heightTwips, bool escapeCloses)
{
    escapeCloses_ = escapeCloses;
    // The width is the larger of the twip size and the layout's minimum. The layout is activated
    // before heightForWidth so the wrapped labels are measured at that width. The resulting size
    // is then fixed.
    const int width = std::max(shell::Px(widthTwips), layout()->minimumSize().width());
    layout()->activate();
    const int height = std::max(shell::Px(heightTwips), layout()->heightForWidth(width));
    setFixedSize(width, height);
}

bool PrintChoiceDialog::Init()
{
    // Qt keeps override cursors on a stack, so the loop pops every one pushed before the dialog
    // opens.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    return true;
}

void PrintChoiceDialog::keyPressEvent(QKeyEvent *event)
{
    // Without this check, QDialog would reject the dialog on Escape.
    if (event->key() == Qt::Key_Escape && !escapeCloses_) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PrintChoiceDialog::Offered(const PrintChoiceRun &run) const
{
    // Any kind needs a registered provider. General runs also need generalOffered to be set and to
    // return true for the script code.
    if (!services_.providers.Has(run.kind))
        return false;
    return run.kind != ProviderKind::General ||
           (services_.generalOffered && services_.generalOffered(run.call.scriptCode));
}

void PrintChoiceDialog::Press(const char *handler, int action)
{
    try {
        // RunChoice runs before the offer check, so its writes to the context happen even when
        // only the message is shown.
        const PrintChoiceRun run = RunChoice(action);
        if (!Offered(run)) {
            services_.messages.Info(windowTitle(), kChoiceNotYet);
            return;
        }
        // This dialog is passed as the provider's last service member.
        const ProviderServices services{services_.context, services_.messages, services_.host,
                                        this};
        services_.providers.Run(run.kind, services, run.call);
    } catch (const std::exception &error) {
        shell::ShowException(services_.messages, windowTitle(),
                             objectName() + QLatin1Char('_') + QLatin1String(handler), error);
    }
}

void ShowPrintChoice(shell::frmMdi &mdi, const QString &name,
                     const std::function<void(PrintChoiceDialog &)> &prepare, QWidget *owner)
{
    // The unique_ptr deletes the window when this function returns, whether the cast fails or
    // after the modal run ends.
    std::unique_ptr<QWidget> window(
        mdi.Windows().Create(name, {mdi.Context(), mdi.Messages(), mdi, mdi.ActiveChild(), 0}));
    auto *dialog = qobject_cast<PrintChoiceDialog *>(window.get());
    if (!dialog)
        return;
    if (prepare)
        prepare(*dialog);
    // setParent resets window flags, so the dialog's current flags are passed back. The parent is
    // the owner when given, else the main window.
    dialog->setParent(owner ? owner : static_cast<QWidget *>(&mdi), dialog->windowFlags());
    mdi.Messages().Exec(*dialog);
}

} // namespace reports
