#include "shell/main_window.h"

#include "platform/locale/regional.h"
#include "shell/error_box.h"
#include "shell/station_row.h"
#include "shell/working_context.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

namespace shell {

namespace {

QString DescriptionOr(db::Database &database, const QString &sql, const db::Value &key,
                      const QString &fallback)
{
    const QString text = database.Scalar(sql, {key}).toString().trimmed();
    return text.isEmpty() ? fallback : text;
}

} // namespace

frmMdi::frmMdi(WorkingContext &context, MessageService &messages, QWidget *parent)
    : QMainWindow(parent), context_(context), messages_(messages)
{
    setObjectName(QStringLiteral("frmMdi"));
    setWindowTitle(context_.AppTitle);
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea);
    for (int number = 1; number <= 5; ++number)
        panels[number - 1] = AddPanel(number);
    resize(1000, 700);
}

QLabel *frmMdi::AddPanel(int number)
{
    auto *panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("pnlStatus_%1").arg(number));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    statusBar()->addWidget(panel, number == 2 ? 1 : 0);
    return panel;
}

void frmMdi::FillStatusBar()
{
    db::Database &database = context_.AppDatabase;
    panels[0]->setText(
        QStringLiteral("%1/%2").arg(context_.WorkDate.year()).arg(context_.CurrentPayTermName));
    panels[1]->setText(context_.CurrentCompanyName);
    try {
        panels[2]->setText(
            QStringLiteral("Σταθμός:") +
            DescriptionOr(database,
                          QStringLiteral("SELECT Description FROM Stations WHERE Code = ?"),
                          int(context_.StationCode), QString::number(context_.StationCode)));
        panels[3]->setText(
            QStringLiteral("Χρήστης:") +
            DescriptionOr(database, QStringLiteral("SELECT Description FROM Users WHERE Id = ?"),
                          context_.CurrentUserId, QString()));
    } catch (const db::Error &error) {
        ShowError(messages_, windowTitle(), QStringLiteral("frmMdi_FillStatusBar"), error.code(),
                  error.message());
    }
    panels[4]->setText(regional::ShortDateText(context_.WorkDate, context_.Symbols()));
}

void frmMdi::closeEvent(QCloseEvent *event)
{
    if (!ended_) {
        ended_ = true;
        try {
            MarkStationUsed(context_, false);
        } catch (const db::Error &error) {
            ShowError(messages_, windowTitle(), QStringLiteral("frmMdi_Form_QueryUnload"),
                      error.code(), error.message());
        }
        emit programEnded(0);
    }
    event->accept();
}

} // namespace shell
