/*
 * Lists the held company's employees with their suspension text, lets the user check some of them,
 * and writes one start and end date for the checked ones. Each list fill records the company in
 * held_, and the update refuses to write once the working company differs from it. Rights are read
 * once at construction to enable the update button and are checked again on each click. After a
 * write the list is read again and the user is told. Escape on any control presses the close
 * button.
 */
#include "people/frm_select_teachers.h"

#include "people/current_employee.h"
#include "people/teacher_store.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/command_button.h"
#include "shell/controls/date_box.h"
#include "shell/controls/list_helpers.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/held_context_told.h"
#include "shell/messages/message_service.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace people {

namespace {

// Serves both as the object name and as the name by which CloseWindowByProgram finds this window
// among the main window's children.
const QString kSelectWindowName = QStringLiteral("frmSelectTeachers");
// The rights key is the contracts window's, not this window's own name.
const QString kRightsKey = QStringLiteral("frmTeachersRelations");

using shell::CommandButton;

} // namespace

frmSelectTeachers::frmSelectTeachers(shell::WorkingContext &context,
                                     shell::MessageService &messages, shell::frmMdi &mdi,
                                     QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(mdi)
{
    setObjectName(kSelectWindowName);
    setWindowTitle(QStringLiteral("Εργαζόμενοι"));
    setWindowIcon(mdi.windowIcon());

    auto *period = new QLabel(QStringLiteral("Έναρξη - Λήξη Αναστολής Σύμβασης"));
    period->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    mhDateFrom = new shell::DateBox(context_);
    mhDateFrom->setObjectName(QStringLiteral("mhDateFrom"));
    mhDateTo = new shell::DateBox(context_);
    mhDateTo->setObjectName(QStringLiteral("mhDateTo"));
    auto *hint = new QLabel(QStringLiteral(
        "Επιλέξτε τους εργαζομένους για τους οποίους θα εφαρμόσετε τις παραπάνω ημερομηνίες "
        "Εναρξης - Λήξης Αναστολής Σύμβασης. "));
    hint->setWordWrap(true);
    lstTeachers = new QListWidget;
    lstTeachers->setObjectName(QStringLiteral("lstTeachers"));
    cmdSelectTeachers =
        CommandButton(QStringLiteral("cmdSelectTeachers"), QStringLiteral("Επιλογή Όλων"));
    cmdClearTeachers =
        CommandButton(QStringLiteral("cmdClearTeachers"), QStringLiteral("Μηδενισμός"));
    cmdCloseTeachers[0] =
        CommandButton(QStringLiteral("cmdCloseTeachers_0"), QStringLiteral("Ενημέρωση"));
    cmdCloseTeachers[1] =
        CommandButton(QStringLiteral("cmdCloseTeachers_1"), QStringLiteral("Κλείσιμο"));

    auto *dates = new QHBoxLayout;
    dates->addWidget(period);
    dates->addWidget(mhDateFrom);
    dates->addWidget(mhDateTo);
    dates->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelectTeachers);
    buttons->addWidget(cmdClearTeachers);
    buttons->addStretch(1);
    buttons->addWidget(cmdCloseTeachers[0]);
    buttons->addWidget(cmdCloseTeachers[1]);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(hint);
    layout->addWidget(lstTeachers, 1);
    layout->addLayout(buttons);

    connect(cmdSelectTeachers, &QPushButton::clicked, this,
            [this] { shell::SetAllListItemsSelected(*lstTeachers, true); });
    connect(cmdClearTeachers, &QPushButton::clicked, this,
            [this] { shell::SetAllListItemsSelected(*lstTeachers, false); });
    connect(cmdCloseTeachers[0], &QPushButton::clicked, this, &frmSelectTeachers::UpdateClicked);
    connect(cmdCloseTeachers[1], &QPushButton::clicked, this,
            [this] { CloseWindowByProgram(mdi_, kSelectWindowName); });

    // Read once here; MayUpdate looks at the second character of this string.
    rights_ = shell::GetUserRights(context_, kRightsKey);
    cmdCloseTeachers[0]->setEnabled(MayUpdate());
    mhDateFrom->clear();
    mhDateTo->clear();
    // During construction an empty result shows a message, and Loaded then reports false to the
    // caller.
    FillSuspensionList();
    // Filters the window and every child built above, so Escape is caught whichever control has
    // focus.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

QSize frmSelectTeachers::sizeHint() const
{
    return {620, 460};
}

bool frmSelectTeachers::MayUpdate() const
{
    // Update is allowed unless the rights string has a second character 'f': "tf" refuses, while
    // "t" or an empty string allow. MayUse must also allow the key.
    return shell::MayUse(context_, {kRightsKey}) &&
           (rights_.size() < 2 || rights_.at(1) != QLatin1Char('f'));
}

void frmSelectTeachers::FillSuspensionList()
{
    // The company is captured before the read and stored into held_ only after the read succeeds,
    // so a failure leaves held_ unchanged too.
    const shell::HeldContext held = shell::HoldContext(context_);
    // Read whole before the list changes: a read that fails leaves the list as it was.
    const std::vector<SuspensionLine> lines =
        SuspensionLines(context_.AppDatabase, held.companyId, context_.DateSymbol);
    held_ = held;
    lstTeachers->clear();
    for (const SuspensionLine &line : lines) {
        auto *item = new QListWidgetItem(line.text, lstTeachers);
        // The master id rides in the item's user data, and UpdateClicked reads it back for checked
        // rows.
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(line.masterId));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Each item starts unchecked, so a fresh fill never carries checks over from a previous
        // list.
        item->setCheckState(Qt::Unchecked);
    }
    // Set after every fill, so a refill after an update can turn it false.
    loaded_ = lstTeachers->count() > 0;
    if (!loaded_) {
        messages_.Info(windowTitle(), QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα "
                                                     "φίλτρα! Παρακαλώ διορθώστε..."));
        // Without a parent widget, as when built unparented, the window is not closed here, and
        // the caller must look at Loaded.
        if (parentWidget())
            CloseWindowByProgram(mdi_, kSelectWindowName);
    }
}

void frmSelectTeachers::UpdateClicked()
{
    // A held database is told, not taken for a refusal.
    try {
        // Rights are checked on every click as well as at construction; an exception from the
        // check ends the click after it is shown.
        if (!MayUpdate())
            return;
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(),
                             QStringLiteral("frmSelectTeachers_cmdCloseTeachers"), error);
        return;
    }
    // Gathers the master ids of the checked rows, top to bottom.
    std::vector<std::int64_t> ids;
    for (int row = 0; row < lstTeachers->count(); ++row)
        if (lstTeachers->item(row)->checkState() == Qt::Checked)
            ids.push_back(lstTeachers->item(row)->data(Qt::UserRole).toLongLong());
    // With nothing checked the click ends silently; a working company other than held_ is told and
    // nothing is written.
    if (ids.empty() || shell::ToldContextChangedSave(
                           messages_, windowTitle(), held_, context_, shell::HeldKey::Company,
                           QStringLiteral("οι ημερομηνίες αναστολής δεν αποθηκεύτηκαν")))
        return;
    const QString title = windowTitle();
    // An empty box yields no date, and SetSuspensionDates receives nullopt for it.
    const std::optional<QDate> from = mhDateFrom->Date();
    const std::optional<QDate> to = mhDateTo->Date();
    // A date input holding text that is no date would otherwise remove the suspension.
    for (shell::DateBox *box : {mhDateFrom, mhDateTo}) {
        // The text is trimmed, so spaces alone count as an empty box, not a bad date.
        if (!box->text().trimmed().isEmpty() && !box->Date()) {
            messages_.Warning(title, QStringLiteral("Η ημερομηνία δεν είναι αποδεκτή! Παρακαλώ "
                                                    "διορθώστε..."));
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The order is checked only when both dates exist; equal dates pass.
    if (from && to && *from > *to) {
        messages_.Warning(title, QStringLiteral("Η Έναρξη της Αναστολής είναι μεταγενέστερη της "
                                                "Λήξης! Παρακαλώ διορθώστε..."));
        mhDateFrom->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString location = QStringLiteral("frmSelectTeachers_cmdCloseTeachers");
    try {
        // The wait cursor lasts only for the write and is released when the try block ends, before
        // any message shows.
        const shell::WaitCursor wait;
        SetSuspensionDates(context_.AppDatabase, held_.companyId, ids, from, to);
    } catch (const std::exception &error) {
        shell::ShowException(messages_, title, location, error);
        return;
    }
    try {
        // Reading again refreshes the lines and held_ from the database after the write.
        FillSuspensionList();
    } catch (const std::exception &error) {
        // The dates are stored: the failed re-read is told as such, once, the list as it was.
        shell::ShowException(messages_, title, location, error);
        return;
    }
    messages_.Info(title,
                   QStringLiteral("Η Ενημέρωση των ημερομηνιών αναστολής ολοκληρώθηκε επιτυχώς."));
}

// A small dialog of fixed size: no sizing, minimising or maximising of its frame.
void frmSelectTeachers::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The frame is set up on the first showing only, since later shows would move it back.
    if (placed_)
        return;
    placed_ = true;
    // Makes this the context's active form when it first shows.
    context_.ActiveFormName = kSelectWindowName;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // Fixes the frame at its own size hint, which wraps this widget's 620 by 460, so the frame
        // cannot be resized.
        frame->setFixedSize(frame->sizeHint());
        // The same offset is used for x and y, so the frame moves diagonally from the corner.
        const int offset = shell::CascadeOffset(mdi_);
        frame->move(offset, offset);
    }
}

bool frmSelectTeachers::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape runs the close button's handler, so it closes the window the same way; returning
        // true consumes the key.
        cmdCloseTeachers[1]->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace people
