/*
 * Edits an employee's loans and advances. After the selection panel names an employee,
 * cmdSelect_Click checks that the employee has at least one contract at the held company, loads
 * the LoanLedger by the list row's TeachersCompaniesId and opens the card. cmdSave_Click stores
 * the ledger, and cmdCancel_Click leaves, asking first when something changed. The rights string
 * is read once and drives both the ledger's three permissions and the Save button.
 * SetLoansEditMode switches between the list, with its navigator, Filtra and Epilogi, and the
 * card, with Save, Cancel and an editable grid.
 */
#include "pay/inputs/frm_teachers_loans.h"

#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/named_widget.h"
#include "shell/controls/record_list.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/held_context_told.h"
#include "shell/messages/message_service.h"
#include "shell/user_rights.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace payinputs {

namespace {

const QString kLoansName = QStringLiteral("frmTeachersLoans");
const QString kLoansCaption = QStringLiteral("Δάνεια/Προκαταβολές");
const QString kLoansEntry = QStringLiteral("mnuPay_0");
const QString kLoansNotSaved =
    QStringLiteral("τα δάνεια/προκαταβολές του εργαζομένου δεν αποθηκεύτηκαν");
// Told when a save fails on a row deleted elsewhere, just before ReadLedgerAfterRowGone reloads
// the ledger.
const QString kLoansReadAgain = QStringLiteral("Καμία αλλαγή δεν αποθηκεύτηκε· τα "
                                               "δάνεια/προκαταβολές του εργαζομένου διαβάζονται "
                                               "ξανά όπως είναι αποθηκευμένα.");
// Also the location reported when the reload after a deleted row fails, since it is the same read.
const QString kSelectLocation = QStringLiteral("frmTeachersLoans_cmdSelect");

using shell::Named;

} // namespace

frmTeachersLoans::frmTeachersLoans(shell::WorkingContext &context, shell::MessageService &messages,
                                   shell::frmMdi *mdi, QWidget *parent)
    : InputWindow(context, messages, mdi,
                  {kLoansName, kLoansCaption, QStringLiteral("Δάνεια/Προκαταβολές Εργαζόμενων"),
                   kLoansEntry, PanelVariant::Loans, 9350, 5300},
                  parent)
{
    shell::WaitCursor wait;
    // The ledger must exist before the grid is bound to its model.
    ledger_ = new LoanLedger(this);

    QWidget *page = NewCard();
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

    QFrame *strip = NewCommandStrip();
    cmdSelect = Named(new QPushButton(QStringLiteral("Επιλογή"), strip), "cmdSelect");
    cmdExit = Named(new QPushButton(QStringLiteral("Φίλτρα"), strip), "cmdExit");
    cmdSave = Named(new QPushButton(QStringLiteral("Αποθήκευση"), strip), "cmdSave");
    cmdCancel = Named(new QPushButton(QStringLiteral("Ακύρωση"), strip), "cmdCancel");
    LayCommands({cmdSelect, cmdExit, cmdSave, cmdCancel});
    cmdSave->hide();
    cmdCancel->hide();

    mRights = shell::GetUserRights(context_, kLoansName);
    // Characters 0, 1 and 2 of the rights string each give one ledger permission. "f" refuses, and
    // any other character, or none, allows; character 1 also decides Save.
    ledger_->SetRights({mRights.mid(0, 1) != QLatin1String("f"),
                        mRights.mid(1, 1) != QLatin1String("f"),
                        mRights.mid(2, 1) != QLatin1String("f")});

    // Back at the list, the grid is hidden and can no longer be edited.
    panel_->onListState = [this] {
        tdbgLoans->hide();
        ledger_->SetEditable(false);
    };
    connect(panel_, &EmployeeSelectionPanel::headingChanged, this, [this](const QString &heading) {
        lbGeneral->setText(heading);
        // Save's enabled state follows the right whenever the heading changes, though Save is
        // visible only in the card.
        ApplyLoansSaveRight();
        // "Επιλογή" acts on the employee named: it waits while the list stands on none.
        cmdSelect->setEnabled(!editing_ && panel_->MasterId() != 0);
    });
    connect(cmdSelect, &QPushButton::clicked, this, &frmTeachersLoans::cmdSelect_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmTeachersLoans::cmdExit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmTeachersLoans::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTeachersLoans::cmdCancel_Click);
    connect(ssNewEdit, &QTabWidget::tabBarClicked, this, [this](int tab) {
        if (tab == 0)
            tdbgLoans->setFocus();
    });

    FinishFrame(tdbgLoans, {cmdCancel, cmdExit});
}

frmTeachersLoans::~frmTeachersLoans() = default;

void frmTeachersLoans::ApplyLoansSaveRight()
{
    // This overrides the blanket enable of SetLoansEditMode(true), so a user without the save
    // right sees Save disabled.
    cmdSave->setEnabled(mRights.mid(1, 1) != QLatin1String("f"));
}

void frmTeachersLoans::SetLoansEditMode(bool editing)
{
    LockOtherWindows(editing);
    // Unlike the hours window there is no period state in between: true goes straight to the
    // editable grid, false back to the list.
    panel_->Navigator()->setVisible(!editing);
    for (QPushButton *button : {cmdExit, cmdSelect}) {
        button->setVisible(!editing);
        button->setEnabled(!editing);
    }
    cmdSelect->setEnabled(!editing && panel_->MasterId() != 0);
    for (QPushButton *button : {cmdSave, cmdCancel}) {
        button->setVisible(editing);
        button->setEnabled(editing);
    }
    ShowCard(editing);
    tdbgLoans->setVisible(editing);
    ledger_->SetEditable(editing);
}

void frmTeachersLoans::cmdSelect_Click()
{
    if (panel_->MasterId() == 0)
        return;
    try {
        held_ = shell::HoldContext(context_);
        // The ledger opens only when the employee has at least one contract at the held company.
        const db::Value contracts = context_.AppDatabase.Scalar(
            QStringLiteral("SELECT COUNT(*) FROM TeachersRelations INNER JOIN Relations ON "
                           "Relations.Id = TeachersRelations.RelationId WHERE MasterId = ? AND "
                           "CompanyId = ?"),
            {db::Value(static_cast<long long>(panel_->MasterId())), db::Value(held_.companyId)});
        if (contracts.toInt() == 0) {
            messages_.Info(
                windowTitle(),
                QStringLiteral("Ο Εργαζόμενος που έχετε επιλέξει δεν έχει καμία σύμβαση"));
            return;
        }
        // The ledger is given the computer's current date, not the held work date.
        ledger_->SetToday(QDate::currentDate());
        // Keyed by the TeachersCompaniesId of the panel's current list row; ReadLedgerAfterRowGone
        // later reloads by ledger_->LinkId() instead.
        ledger_->Load(context_.AppDatabase,
                      panel_->List().Field(QStringLiteral("TeachersCompaniesId")).toInt());
        SetLoansEditMode(true);
        // SetLoansEditMode just enabled Save for everyone, so the right is applied again.
        ApplyLoansSaveRight();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), kSelectLocation, error);
    }
}

// A save refused for a row that another workstation deleted, already told: the employee's ledger
// is read again, so that the clerk types his changes over what is stored now.
void frmTeachersLoans::ReadLedgerAfterRowGone()
{
    try {
        ledger_->Load(context_.AppDatabase, ledger_->LinkId());
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), kSelectLocation, error);
        // If even the reload fails, the card closes back to the list.
        SetLoansEditMode(false);
    }
}

void frmTeachersLoans::cmdSave_Click()
{
    // The same test as ApplyLoansSaveRight, repeated here in case the button is run while its
    // right refuses.
    if (mRights.mid(1, 1) == QLatin1String("f")) {
        messages_.Warning(windowTitle(),
                          QStringLiteral("Δεν έχετε δικαίωμα για αυτή την ενέργεια."));
        return;
    }
    // Only the held company is compared here, while the hours window also compares the period.
    if (shell::ToldContextChangedSave(messages_, windowTitle(), held_, context_,
                                      shell::HeldKey::Company, kLoansNotSaved))
        return;
    {
        shell::WaitCursor wait;
        try {
            ledger_->Save(context_.AppDatabase);
        } catch (const std::exception &error) {
            // The transaction rolled back: no row of the employee changed. Refused while another
            // workstation holds the file, the ledger stays as typed for the next save.
            if (shell::ToldBusySave(messages_, windowTitle(), kLoansNotSaved, error))
                return;
            if (shell::ToldRowGone(messages_, windowTitle(), kLoansReadAgain, error)) {
                ReadLedgerAfterRowGone();
                return;
            }
            if (shell::ToldRecordGone(messages_, windowTitle(), error)) {
                SetLoansEditMode(false);
                ReadListAfterRecordGone();
                return;
            }
            // Any other failure ends in CloseAfterFailedSave.
            CloseAfterFailedSave(QStringLiteral("Αποθήκευση Δανείων/Προκαταβολών"), error);
            return;
        }
    }
    // Reached only when Save returned without throwing.
    StoredInThisEvent();
    SetLoansEditMode(false);
}

void frmTeachersLoans::cmdCancel_Click()
{
    // Asks only when the ledger has changes, with Yes as the default. If declined, the card stays
    // open as typed.
    if (ledger_->Changed() &&
        !messages_.Question(windowTitle(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"),
                            shell::Answer::Yes))
        return;
    // Nothing is reloaded or cleared here; the next cmdSelect_Click loads the ledger afresh.
    SetLoansEditMode(false);
}

} // namespace payinputs
