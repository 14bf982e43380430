#include "pay/inputs/frm_teachers_loans.h"

#include "pay/inputs/employee_panel.h"
#include "pay/inputs/window_frame.h"
#include "shell/array_grid.h"
#include "shell/main_window.h"
#include "shell/message_service.h"
#include "shell/named_widget.h"
#include "shell/record_list.h"
#include "shell/user_rights.h"
#include "shell/wait_cursor.h"
#include "shell/window_coordination.h"
#include "shell/working_context.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace payinputs {

namespace {

const QString kLoansName = QStringLiteral("frmTeachersLoans");
const QString kLoansCaption = QStringLiteral("Δάνεια/Προκαταβολές");
const QString kLoansEntry = QStringLiteral("mnuPay_0");

using shell::Named;

} // namespace

frmTeachersLoans::frmTeachersLoans(shell::WorkingContext &context, shell::MessageService &messages,
                                   shell::frmMdi *mdi, QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(mdi)
{
    shell::WaitCursor wait;
    setObjectName(kLoansName);
    setWindowTitle(QStringLiteral("Δάνεια/Προκαταβολές Εργαζόμενων"));
    if (mdi_)
        setWindowIcon(mdi_->windowIcon());

    panel_ = new EmployeeSelectionPanel(PanelVariant::Loans, context_, messages_, mdi_, kLoansName,
                                        kLoansCaption, this);
    ledger_ = new LoanLedger(this);

    ssNewEdit = Named(new QTabWidget(this), "ssNewEdit");
    auto *page = new QWidget(ssNewEdit);
    lbGeneral = Named(new QLabel(QStringLiteral("Εργαζόμενος"), page), "lbGeneral");
    lbGeneral->setAlignment(Qt::AlignCenter);
    lbGeneral->setFrameShape(QFrame::Box);
    lbGeneral->setAutoFillBackground(true);
    QPalette tip = lbGeneral->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    lbGeneral->setPalette(tip);
    lbGeneral->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lbGridCaption = new QLabel(QStringLiteral("Δάνεια/Προκαταβολές Εργαζομένων"), page);
    lbGridCaption->setAlignment(Qt::AlignCenter);
    tdbgLoans = Named(new QTableView(page), "tdbgLoans");
    shell::ShowArrayGrid(*tdbgLoans, ledger_->Model());
    tdbgLoans->setColumnWidth(loan::Date, 90);
    tdbgLoans->setColumnWidth(loan::In, 110);
    tdbgLoans->setColumnWidth(loan::Out, 110);
    tdbgLoans->horizontalHeader()->setSectionResizeMode(loan::Description, QHeaderView::Stretch);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(lbGeneral);
    pageLayout->addWidget(lbGridCaption);
    pageLayout->addWidget(tdbgLoans, 1);
    ssNewEdit->addTab(page, kLoansCaption);

    sspCommand = Named(new QFrame(this), "sspCommand");
    sspCommand->setFrameShape(QFrame::StyledPanel);
    cmdSelect = Named(new QPushButton(QStringLiteral("Επιλογή"), sspCommand), "cmdSelect");
    cmdExit = Named(new QPushButton(QStringLiteral("Φίλτρα"), sspCommand), "cmdExit");
    cmdSave = Named(new QPushButton(QStringLiteral("Αποθήκευση"), sspCommand), "cmdSave");
    cmdCancel = Named(new QPushButton(QStringLiteral("Ακύρωση"), sspCommand), "cmdCancel");
    auto *commands = new QHBoxLayout(sspCommand);
    commands->setContentsMargins(4, 2, 4, 2);
    commands->addWidget(panel_->Navigator());
    commands->addStretch(1);
    for (QPushButton *button : {cmdSelect, cmdExit, cmdSave, cmdCancel}) {
        button->setAutoDefault(false);
        commands->addWidget(button);
    }
    cmdSave->hide();
    cmdCancel->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panel_, 1);
    layout->addWidget(ssNewEdit, 1);
    layout->addWidget(sspCommand);

    mRights = shell::GetUserRights(context_, kLoansName);
    ledger_->SetRights({mRights.mid(0, 1) != QLatin1String("f"),
                        mRights.mid(1, 1) != QLatin1String("f"),
                        mRights.mid(2, 1) != QLatin1String("f")});

    panel_->onListState = [this] {
        tdbgLoans->hide();
        ledger_->SetEditable(false);
    };
    panel_->onFiltersShown = [this](bool shown) {
        ssNewEdit->hide();
        panel_->show();
        sspCommand->setVisible(!shown);
        sspCommand->setEnabled(!shown);
        setWindowTitle(kLoansCaption);
    };
    connect(panel_, &EmployeeSelectionPanel::headingChanged, this, [this](const QString &heading) {
        lbGeneral->setText(heading);
        ApplyLoansSaveRight();
    });
    connect(panel_, &EmployeeSelectionPanel::closeRequested, this, &QWidget::close);
    connect(cmdSelect, &QPushButton::clicked, this, &frmTeachersLoans::cmdSelect_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmTeachersLoans::cmdExit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmTeachersLoans::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTeachersLoans::cmdCancel_Click);
    connect(ssNewEdit, &QTabWidget::tabBarClicked, this, [this](int tab) {
        if (tab == 0)
            tdbgLoans->setFocus();
    });

    ssNewEdit->hide();
    sspCommand->hide();
    if (mdi_)
        mdi_->SetEntryEnabled(kLoansEntry, false);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

frmTeachersLoans::~frmTeachersLoans() = default;

void frmTeachersLoans::ApplyLoansSaveRight()
{
    cmdSave->setEnabled(mRights.mid(1, 1) != QLatin1String("f"));
}

void frmTeachersLoans::SetLoansEditMode(bool editing)
{
    if (mdi_) {
        shell::EnableOtherForms(*mdi_, kLoansName, !editing);
        mdi_->SetToolbarForForm(kLoansName, !editing);
        shell::FindUserUseAuthoritiesToolBar(*mdi_);
    }
    panel_->Navigator()->setVisible(!editing);
    for (QPushButton *button : {cmdExit, cmdSelect}) {
        button->setVisible(!editing);
        button->setEnabled(!editing);
    }
    for (QPushButton *button : {cmdSave, cmdCancel}) {
        button->setVisible(editing);
        button->setEnabled(editing);
    }
    panel_->setVisible(!editing);
    ssNewEdit->setVisible(editing);
    if (editing)
        ssNewEdit->raise();
    mEditing = editing;
    tdbgLoans->setVisible(editing);
    ledger_->SetEditable(editing);
}

void frmTeachersLoans::cmdExit_Click()
{
    panel_->ShowFilterPanel(true);
    if (auto *order = panel_->findChild<QWidget *>(QStringLiteral("cmbOrder")))
        order->setFocus();
}

void frmTeachersLoans::cmdSelect_Click()
{
    try {
        const db::Value contracts = context_.AppDatabase.Scalar(
            QStringLiteral("SELECT COUNT(*) FROM TeachersRelations INNER JOIN Relations ON "
                           "Relations.Id = TeachersRelations.RelationId WHERE MasterId = ? AND "
                           "CompanyId = ?"),
            {db::Value(static_cast<long long>(panel_->MasterId())),
             db::Value(context_.CurrentCompanyId)});
        if (contracts.toInt() == 0) {
            messages_.Info(
                windowTitle(),
                QStringLiteral("Ο Εργαζόμενος που έχετε επιλέξει δεν έχει καμία σύμβαση"));
            return;
        }
        ledger_->SetToday(QDate::currentDate());
        ledger_->Load(context_.AppDatabase,
                      panel_->List().Field(QStringLiteral("TeachersCompaniesId")).toInt());
        SetLoansEditMode(true);
        ApplyLoansSaveRight();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), QStringLiteral("frmTeachersLoans_cmdSelect"),
                             error);
    }
}

void frmTeachersLoans::cmdSave_Click()
{
    if (mRights.mid(1, 1) == QLatin1String("f")) {
        messages_.Warning(windowTitle(),
                          QStringLiteral("Δεν έχετε δικαίωμα για αυτή την ενέργεια."));
        return;
    }
    {
        shell::WaitCursor wait;
        try {
            ledger_->Save(context_.AppDatabase);
        } catch (const std::exception &error) {
            // The transaction rolled back: no row of the employee changed.
            mEditing = false;
            shell::ShowException(messages_, windowTitle(),
                                 QStringLiteral("Αποθήκευση Δανείων/Προκαταβολών"), error);
            if (mdi_)
                shell::EnableOtherForms(*mdi_, kLoansName, true);
            close();
            return;
        }
    }
    SetLoansEditMode(false);
}

void frmTeachersLoans::cmdCancel_Click()
{
    if (ledger_->Changed() &&
        !messages_.Question(windowTitle(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"),
                            shell::Answer::Yes))
        return;
    SetLoansEditMode(false);
}

// --- Life of the window -----------------------------------------------------------------------

void frmTeachersLoans::Activated()
{
    ShowInputWindowToolbar(context_, mdi_, kLoansName,
                           !panel_->FiltersShown() || ssNewEdit->isVisible());
}

bool frmTeachersLoans::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            connect(frame, &QMdiSubWindow::aboutToActivate, this, &frmTeachersLoans::Activated,
                    Qt::UniqueConnection);
    } else if (event->type() == QEvent::Show && !sized_) {
        sized_ = true;
        SizeInTwips(*this, 9350, 5300, mdi_);
        Activated();
    }
    return QWidget::event(event);
}

void frmTeachersLoans::closeEvent(QCloseEvent *event)
{
    if (!MayCloseInputWindow(messages_, *this, mEditing)) {
        event->ignore();
        return;
    }
    event->accept();
    if (unloaded_)
        return;
    unloaded_ = true;
    mEditing = false;
    ReleaseInputWindow(mdi_, kLoansEntry, kLoansName);
    emit unloaded();
}

bool frmTeachersLoans::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // An open cell takes Enter itself (the grid's editor closes on it).
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == tdbgLoans) {
            StepToNextCell(*tdbgLoans);
            return true;
        }
        if ((key == Qt::Key_F1 || key == Qt::Key_PageUp || key == Qt::Key_PageDown) &&
            ssNewEdit->isVisible())
            return true;
        if (key == Qt::Key_Escape && !qobject_cast<QTableView *>(watched)) {
            EscapeButton({cmdCancel, cmdExit,
                          panel_->findChild<QPushButton *>(QStringLiteral("cmdExitFilters"))});
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && mdi_) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::AltModifier) {
            int code = key->key();
            shell::GlobalShortcutKeys(*mdi_, code);
            if (code == 0)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace payinputs
