/*
 * Lets the user change the pay term. The dialog lists the terms of PayTerms, and choosing one sets
 * the date box to the last day of that term's month; typing a date in another month selects that
 * month's row. Confirming writes the term name, id and date into the working context, updates
 * status panels 1 and 5 through the host, sets ContextChanged, closes the other windows and
 * accepts. Terms with an id above 12, except 17, need a month from a hidden combo: while
 * MonthPromptPending is set, a press fills and shows the combo; a later press requires a chosen
 * month.
 */
#include "shell/windows/pay_term_dialog.h"

#include "common/lookups.h"
#include "platform/locale/regional.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/message_service.h"
#include "shell/windows/context_host.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace shell {

namespace {

// Panel numbers as ContextHost defines them: 1 is the pay term, 5 the working date.
constexpr int kPanelPayTerm = 1;
constexpr int kDialogDatePanel = 5;
constexpr std::int64_t kYearEndSettlement = 17;
// The list entry whose click leaves the month box as it is.
constexpr int kRowKeepingMonthBox = 17;

// 13 is an extra term, while 12 and 17 are not.
bool IsExtraPayTerm(std::int64_t id)
{
    return id > 12 && id != kYearEndSettlement;
}

} // namespace

QString PayPeriodPanelText(int year, std::int64_t payTermId, const QString &payTermName,
                           const QString &monthName)
{
    // Gives "<year>/<term name>", with " (<month name>)" appended only for an extra term.
    QString text = QStringLiteral("%1/%2").arg(year).arg(payTermName);
    if (IsExtraPayTerm(payTermId))
        text += QStringLiteral(" (") + monthName + QStringLiteral(")");
    return text;
}

frmChangePayTerm::frmChangePayTerm(WorkingContext &context, MessageService &messages,
                                   ContextHost &host, QWidget *parent)
    : ChangeDialog(QStringLiteral("frmChangePayTerm"),
                   QStringLiteral("Αλλαγή Μισθολογικής Περιόδου"), context, messages, host, parent)
{
    lstPayTerms = NewChoiceList(this, QStringLiteral("lstPayTerms"));
    auto *label = new QLabel(QStringLiteral("Ημ/νία Συστήματος"), this);
    mhDate = new DateBox(context_, this);
    mhDate->setObjectName(QStringLiteral("mhDate"));
    cmbPayTerm = new QComboBox(this);
    cmbPayTerm->setObjectName(QStringLiteral("cmbPayTerm"));
    cmbPayTerm->hide();
    cmdChange = NewDialogButton(QStringLiteral("cmdChange"), QStringLiteral("Επιλογή"), this);
    cmdChange->setDefault(true);
    cmdCancel = NewDialogButton(QStringLiteral("cmdCancel"), QStringLiteral("Κλείσιμο"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstPayTerms);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(label);
    dateRow->addWidget(mhDate);
    layout->addLayout(dateRow);
    layout->addWidget(cmbPayTerm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdChange);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    setMinimumSize(420, 440);

    connect(lstPayTerms, &QListWidget::currentRowChanged, this, &frmChangePayTerm::PayTermClicked);
    connect(mhDate, &DateBox::focusEntered, this, &frmChangePayTerm::DateFocusEntered);
    connect(mhDate, &DateBox::focusLeft, this, &frmChangePayTerm::DateFocusLeft);
    connect(cmdChange, &QPushButton::clicked, this, &frmChangePayTerm::ChangeClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    try {
        // Blocks the list's signals so that adding rows does not run PayTermClicked during
        // loading.
        const QSignalBlocker blocker(lstPayTerms);
        for (db::Recordset rs = context_.AppDatabase.Query(
                 QStringLiteral("SELECT PayTerm, Id FROM PayTerms ORDER BY Id"));
             !rs.Eof(); rs.MoveNext()) {
            auto *item = new QListWidgetItem(rs.Field(0).toString().trimmed(), lstPayTerms);
            // The term id is stored as qlonglong; Activate, PayTermClicked and ChangeClicked read
            // it back from here.
            item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(rs.Field(1).toInt()));
        }
    } catch (const std::exception &error) {
        // A failed load is reported, and the list keeps the rows read so far.
        ReportError(QStringLiteral("frmChangePayTerm_Form_Load"), error);
    }
    mhDate->SetDate(context_.WorkDate);
    CenterForm(*this);
}

void frmChangePayTerm::Activate()
{
    if (lstPayTerms->count() == 0) {
        lstPayTerms->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Row 0 is processed first. When no row's id equals the context's term, row 0 ends up selected
    // a second time.
    SelectPayTerm(0);
    lstPayTerms->setFocus(Qt::OtherFocusReason);
    int current = 0;
    for (int row = 0; row < lstPayTerms->count(); ++row) {
        if (lstPayTerms->item(row)->data(Qt::UserRole).toLongLong() == context_.CurrentPayTermId) {
            current = row;
            break;
        }
    }
    SelectPayTerm(current);
}

void frmChangePayTerm::SelectPayTerm(int row)
{
    if (row < 0 || row >= lstPayTerms->count())
        return;
    {
        // setCurrentRow emits no signal when the row is already current, so signals are blocked
        // and PayTermClicked is called explicitly exactly once.
        const QSignalBlocker blocker(lstPayTerms);
        lstPayTerms->setCurrentRow(row);
    }
    PayTermClicked();
}

QDate frmChangePayTerm::LastDayOf(int month, int year) const
{
    // First of the month, plus one month, minus one day: month 2 of a leap year gives the 29th.
    return QDate(year, month, 1).addMonths(1).addDays(-1);
}

void frmChangePayTerm::PayTermClicked()
{
    const int row = lstPayTerms->currentRow();
    if (row < 0)
        return;
    // Any row but this index hides the month combo; a click on it leaves the combo as it is.
    if (row != kRowKeepingMonthBox)
        cmbPayTerm->hide();
    // An invalid working date falls back to today.
    const QDate workDate = context_.WorkDate.isValid() ? context_.WorkDate : QDate::currentDate();
    try {
        const int month =
            PayTermMonth(context_.AppDatabase,
                         lstPayTerms->item(row)->data(Qt::UserRole).toLongLong(), workDate);
        // A zero month keeps the working date itself in the box.
        mhDate->SetDate(month != 0 ? LastDayOf(month, workDate.year()) : workDate);
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmChangePayTerm_lstPayTerms_Click"), error);
    }
}

void frmChangePayTerm::DateFocusEntered()
{
    // Empty when the box holds no valid date on entry.
    DateAtFocus = mhDate->Date();
}

void frmChangePayTerm::DateFocusLeft()
{
    const std::optional<QDate> typed = mhDate->Date();
    if (!typed)
        return;
    // When the month is unchanged, the row stays. Otherwise the row at month - 1 is selected
    // (month 3 gives row 2). PayTermClicked then resets the box from that row and the context's
    // date, replacing the typed day.
    if (DateAtFocus && DateAtFocus->month() == typed->month())
        return;
    SelectPayTerm(typed->month() - 1);
}

void frmChangePayTerm::ShowMonthPrompt()
{
    // Index 0 is the prompt item added first.
    cmbPayTerm->setCurrentIndex(0);
    cmbPayTerm->show();
    cmbPayTerm->setFocus(Qt::OtherFocusReason);
}

void frmChangePayTerm::ChangeClicked()
{
    const QListWidgetItem *item = lstPayTerms->currentItem();
    // The current item must also be selected; otherwise focus returns to the list and nothing
    // changes.
    if (!item || !item->isSelected()) {
        lstPayTerms->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString location = QStringLiteral("frmChangePayTerm_cmdChange_Click");
    try {
        // The term is read again by id; when its row is gone, nothing in the context changes.
        db::Recordset rs = context_.AppDatabase.Query(
            QStringLiteral("SELECT PayTerm, Id FROM PayTerms WHERE Id = ?"),
            {item->data(Qt::UserRole).toLongLong()});
        if (rs.Eof()) {
            lstPayTerms->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The term is taken into the context only when the change completes.
        const QString name = rs.Field(0).toString();
        const std::int64_t id = rs.Field(1).toInt();

        QString monthName;
        if (IsExtraPayTerm(id)) {
            if (MonthPromptPending) {
                cmbPayTerm->clear();
                cmbPayTerm->addItem(QStringLiteral("Παρακαλώ επιλέξτε Μήνα Ενημέρωσης"), 0);
                for (db::Recordset months = context_.AppDatabase.Query(
                         QStringLiteral("SELECT PayTerm, Id FROM PayTerms WHERE Id < 13 "
                                        "ORDER BY Id"));
                     !months.Eof(); months.MoveNext())
                    cmbPayTerm->addItem(months.Field(0).toString().trimmed(),
                                        QVariant::fromValue<qlonglong>(months.Field(1).toInt()));
                // Cleared once the months are in: a read refused by a hold asks again.
                MonthPromptPending = false;
                ShowMonthPrompt();
                return;
            }
            // The combo index serves as the month number: 0 is the prompt, so 0 or anything past
            // 12 shows the prompt again.
            const int month = cmbPayTerm->currentIndex();
            if (month <= 0 || month > 12) {
                ShowMonthPrompt();
                return;
            }
            // The year comes from the date box, or from today when the box holds no valid date.
            const int year = mhDate->Date().value_or(QDate::currentDate()).year();
            mhDate->SetDate(LastDayOf(month, year));
            cmbPayTerm->hide();
            // The month name is looked up by the chosen combo row's id and is used only for the
            // panel text.
            monthName = PayTermName(context_.AppDatabase, cmbPayTerm->currentData().toLongLong());
        }

        context_.CurrentPayTermName = name;
        // The id is narrowed to 16 bits for the context.
        context_.CurrentPayTermId = std::int16_t(id);
        context_.WorkDate = mhDate->Date().value_or(QDate::currentDate());
        host_.SetPanelText(kPanelPayTerm,
                           PayPeriodPanelText(context_.WorkDate.year(), id, name, monthName));
        host_.SetPanelText(kDialogDatePanel,
                           regional::ShortDateText(context_.WorkDate, context_.Symbols()));
        context_.ContextChanged = true;
    } catch (const std::exception &error) {
        ReportError(location, error);
        return;
    }
    // Reached only when the change completed; other windows are closed before the dialog accepts.
    host_.UnloadOtherForms(windowName());
    accept();
}

} // namespace shell
