/*
 * Shows every pay term with the month it updates in a three-column grid that cannot be edited,
 * read once from the application database while the window is being built. After loading, a text
 * snapshot of the month column is kept, and cmdCancel_Click asks for confirmation only if that
 * column no longer matches it. When the window is parented under a QMdiSubWindow, the frame's
 * activation is connected to Activated. The first Show disables the other windows and sizes the
 * frame. closeEvent re-enables the menu entry and restores the main window once, then emits
 * unloaded.
 */
#include "organisation/pay_terms_window.h"

#include "organisation/record_window.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace organisation {

namespace {

const QString kName = QStringLiteral("frmPayTerms");
const QString kEntry = QStringLiteral("mnuPayTerms_0");

} // namespace

frmPayTerms::frmPayTerms(shell::WorkingContext &context, shell::MessageService &messages,
                         shell::frmMdi &mdi, QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(&mdi)
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Μισθολογικές Περίοδοι"));
    setWindowIcon(mdi.windowIcon());
    // The column count comes first, matching SetCell's column-then-row order. The starting rows
    // are replaced when Load sets the row count to the number of terms read.
    terms_ = new shell::ArrayGridModel(3, 2, this);
    terms_->SetColumns({{QStringLiteral("PayTermId")},
                        {QStringLiteral("Μισθολογική Περίοδος")},
                        {QStringLiteral("Μήνας Ενημέρωσης")}});
    // With updates off here and NoEditTriggers on the view, no cell can be changed from the grid.
    terms_->SetAllowUpdate(false);

    ssNewEdit = new QTabWidget(this);
    ssNewEdit->setObjectName(QStringLiteral("ssNewEdit"));
    auto *page = new QWidget(ssNewEdit);
    tdbgPayTerms = new QTableView(page);
    tdbgPayTerms->setObjectName(QStringLiteral("tdbgPayTerms"));
    shell::ShowArrayGrid(*tdbgPayTerms, *terms_);
    tdbgPayTerms->horizontalHeader()->setSectionsMovable(false);
    tdbgPayTerms->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // The header is made tall enough for two lines of text plus padding, since the centred
    // captions wrap.
    tdbgPayTerms->horizontalHeader()->setMinimumHeight(
        2 * tdbgPayTerms->horizontalHeader()->fontMetrics().height() + 8);
    tdbgPayTerms->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tdbgPayTerms->setColumnWidth(0, 80);
    tdbgPayTerms->setColumnWidth(2, 90);
    tdbgPayTerms->verticalHeader()->setVisible(true);
    tdbgPayTerms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdSave = new QPushButton(QStringLiteral("Αποθήκευση"), page);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setEnabled(false);
    cmdSave->hide();
    cmdCancel = new QPushButton(QStringLiteral("Κλείσιμο"), page);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPayTerms::cmdCancel_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(tdbgPayTerms, 1);
    pageLayout->addLayout(buttons);
    ssNewEdit->addTab(page, QStringLiteral("Μισθολογικές Περιόδοι"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ssNewEdit);
    // The filter goes on every child that exists at this point and on the window itself, so F1 and
    // the paging keys are swallowed wherever the focus is.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    installEventFilter(this);
    Load();
}

frmPayTerms::~frmPayTerms() = default;

void frmPayTerms::Load()
{
    shell::WaitCursor wait;
    // The menu entry that opens this window stays disabled while the window is open; closeEvent
    // enables it again.
    if (mdi_)
        mdi_->SetEntryEnabled(kEntry, false);
    try {
        // In the order of the terms' numbers, so that a row always stands for the same term.
        db::Recordset rows = context_.AppDatabase.Query(
            QStringLiteral("SELECT Id, PayTerm, PayTermMonth FROM PayTerms ORDER BY Id"));
        // The rows are sized from RecordCount before filling. Each row then takes Id, PayTerm and
        // PayTermMonth into columns 0, 1 and 2.
        terms_->SetRowCount(rows.RecordCount());
        for (int row = 0; !rows.Eof(); rows.MoveNext(), ++row)
            for (int cell = 0; cell < 3; ++cell)
                terms_->SetCell(cell, row, rows.Field(cell).toVariant());
        terms_->Refresh();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), QStringLiteral("frmPayTerms_Form_Load"),
                             error);
    }
    // The snapshot is taken after the catch as well, so a failed read makes whatever the grid
    // holds the baseline, and closing then asks nothing.
    snapshot_ = MonthsSnapshot();
}

QVariant frmPayTerms::GetUserPayTerms(const QVariant &bookmark, int column) const
{
    return terms_->Get(bookmark, column);
}

int frmPayTerms::RowCount() const
{
    return terms_->RowCount();
}

QString frmPayTerms::MonthsSnapshot() const
{
    QString snapshot;
    // Only the month column counts, each cell as text followed by a comma. For example, months 1
    // and 3 give "1,3,".
    for (int row = 0; row < terms_->RowCount(); ++row)
        snapshot += shell::GridCellText(terms_->Cell(2, row)) + QLatin1Char(',');
    return snapshot;
}

void frmPayTerms::Activated()
{
    context_.ActiveFormName = kName;
    // ActiveFormName is set even without a main window; only the toolbar changes need it.
    if (!mdi_)
        return;
    mdi_->SetToolbarForForm(kName, false);
    shell::FindUserUseAuthoritiesToolBar(*mdi_);
}

void frmPayTerms::cmdCancel_Click()
{
    // The question is asked only when a month differs from the snapshot taken after Load.
    // Answering no leaves the window open.
    if (MonthsSnapshot() != snapshot_ &&
        !messages_.Question(windowTitle(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"),
                            shell::Answer::Yes))
        return;
    if (mdi_)
        mdi_->SetToolbarForForm(kName, true);
    close();
}

bool frmPayTerms::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        // Each reparenting connects the new frame's aboutToActivate. UniqueConnection stops a
        // repeated parent change to the same frame from connecting twice.
        auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        if (frame)
            connect(frame, &QMdiSubWindow::aboutToActivate, this, &frmPayTerms::Activated,
                    Qt::UniqueConnection);
    } else if (event->type() == QEvent::Show) {
        // Once among the main window's children, the window takes the others out of reach.
        if (mdi_ && !othersDisabled_) {
            // othersDisabled_ limits this to the first Show, so later shows neither disable again
            // nor resize. ResizeInFrame divides the 6250 by 6730 twips by 12, giving 520 by 560
            // pixels.
            shell::EnableOtherForms(*mdi_, kName, false);
            othersDisabled_ = true;
            ResizeInFrame(*this, QSize(6250, 6730), mdi_);
        }
        // When this Show is what makes the window active, Activated runs here as well as through
        // the frame's signal.
        if (shell::MadeActiveBy(*this, *event))
            Activated();
    }
    return QWidget::event(event);
}

void frmPayTerms::closeEvent(QCloseEvent *event)
{
    // The close is always accepted here; any confirmation is asked in cmdCancel_Click before it
    // calls close().
    event->accept();
    // unloaded_ keeps the menu re-enable, the main-window restore and the signal to a single run,
    // even when a second close event arrives.
    if (unloaded_)
        return;
    unloaded_ = true;
    if (mdi_) {
        mdi_->SetEntryEnabled(kEntry, true);
        mdi_->RestoreAfterChangeDialog(kName);
    }
    emit unloaded();
}

bool frmPayTerms::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The card is always in view: these keys do nothing here.
        if (key == Qt::Key_F1 || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace organisation
