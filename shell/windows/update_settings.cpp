/*
 * Builds and runs the dialog that edits the update-check settings kept in the System table. The
 * constructor lays out the widgets, connects them, loads the stored values and then disables Save.
 * Save becomes usable only after the user clicks the check box or a schedule option. SaveClicked
 * hands the choice to SaveUpdateSettings, which writes it in one transaction stamped with today's
 * date. A load error is shown but the dialog still opens; a save error is shown and keeps the
 * dialog open.
 */
#include "shell/windows/update_settings.h"

#include "shell/context/working_context.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/error_box.h"
#include "shell/messages/message_service.h"
#include "shell/program_files.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace shell {

namespace {

// Floors for the dialog's starting size; the constructor grows either side when the laid-out texts
// need more room.
constexpr int kDefaultWidth = 508;
constexpr int kDefaultHeight = 251;

// Word wrap lets long texts break within the dialog's width, so totalHeightForWidth counts the
// extra lines.
QLabel *NewInfo(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The UPDATE has no WHERE, so it sets these columns on every System row. An exception from Execute
// skips Commit and reaches the caller.
void SaveUpdateSettings(WorkingContext &context, bool checked, std::optional<int> schedule,
                        const QDate &today)
{
    db::Database &database = context.AppDatabase;
    db::Transaction transaction(database);
    // With a schedule, e.g. 1, all three columns are written; with nullopt, AU_Schedule keeps its
    // stored value and only the flag and date change.
    if (schedule)
        database.Execute(
            QStringLiteral("UPDATE System SET AU_Checked = ?, AU_Schedule = ?, AU_Date = ?"),
            {db::YesNo(checked), *schedule, today});
    else
        database.Execute(QStringLiteral("UPDATE System SET AU_Checked = ?, AU_Date = ?"),
                         {db::YesNo(checked), today});
    transaction.Commit();
}

frmAutoUpdate::frmAutoUpdate(WorkingContext &context, MessageService &messages, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context), messages_(messages)
{
    setObjectName(QStringLiteral("frmAutoUpdate"));
    setWindowTitle(QStringLiteral("Αυτόματος Έλεγχος Αναβάθμισης"));

    auto *lbHeader = new QLabel(QStringLiteral("Επιλογές Αυτόματου Ελέγχου Αναβάθμισης"), this);
    lbHeader->setObjectName(QStringLiteral("lbHeader"));
    QFont bold = lbHeader->font();
    bold.setBold(true);
    lbHeader->setFont(bold);

    cmdCheckNow = new QPushButton(QStringLiteral("Έλεγχος για νεότερη έκδοση τώρα"), this);
    cmdCheckNow->setObjectName(QStringLiteral("cmdAction_0"));
    cmdCheckNow->setAutoDefault(false);
    chkAutoUpdate = new QCheckBox(QStringLiteral("Να γίνεται Αυτόματος Ελεγχος Αναβάθμισης"), this);
    chkAutoUpdate->setObjectName(QStringLiteral("chkAutoUpdate"));

    fcAutoUpdate = new QGroupBox(this);
    fcAutoUpdate->setObjectName(QStringLiteral("fcAutoUpdate"));
    // Button ids 0 to 2 equal the obSchedule indexes and the stored AU_Schedule values, so
    // checkedId can be saved directly.
    schedule_ = new QButtonGroup(this);
    const QString names[3] = {QStringLiteral("Ημερήσια"), QStringLiteral("Εβδομαδιαία"),
                              QStringLiteral("Μηνιαία")};
    auto *options = new QHBoxLayout;
    for (int index = 0; index < 3; ++index) {
        obSchedule[index] = new QRadioButton(names[index], fcAutoUpdate);
        obSchedule[index]->setObjectName(QStringLiteral("obSchedule_%1").arg(index));
        schedule_->addButton(obSchedule[index], index);
        options->addWidget(obSchedule[index]);
    }
    lbInfo2 = NewInfo(QStringLiteral("lbInfo_2"),
                      QStringLiteral("Ο έλεγχος θα γίνεται κατα την είσοδό σας στο Tarvino Pro."),
                      fcAutoUpdate);
    auto *frame = new QVBoxLayout(fcAutoUpdate);
    frame->addWidget(chkAutoUpdate);
    frame->addLayout(options);
    frame->addWidget(lbInfo2);

    cmdSave = new QPushButton(QStringLiteral("Αποθήκευση Ρυθμίσεων"), this);
    cmdSave->setObjectName(QStringLiteral("cmdAction_1"));
    cmdSave->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Κλείσιμο"), this);
    cmdClose->setObjectName(QStringLiteral("cmdAction_2"));
    cmdClose->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbHeader);
    layout->addWidget(NewInfo(QStringLiteral("lbInfo_0"),
                              QStringLiteral("Η Εφαρμογή θα ελέγχει αυτόματα το Internet για "
                                             "Νεότερη Έκδοση."),
                              this));
    layout->addWidget(NewInfo(QStringLiteral("lbInfo_3"),
                              QStringLiteral("Επειδή η Εφαρμογή αναβαθμίζεται συχνά, προτείνεται "
                                             "να επιλέξετε τον Αυτόματο Έλεγχο."),
                              this));
    layout->addWidget(NewInfo(QStringLiteral("lbInfo_1"),
                              QStringLiteral("Βασική προϋπόθεση για να ολοκληρωθεί ο Αυτόματος "
                                             "Έλεγχος, είναι την στιγμή του ελέγχου να υπάρχει "
                                             "σύνδεση με το Internet."),
                              this));
    layout->addWidget(cmdCheckNow, 0, Qt::AlignLeft);
    layout->addWidget(fcAutoUpdate);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // The window's own size, grown where its texts need more room in the font in use.
    const int width = std::max(kDefaultWidth, layout->totalMinimumSize().width());
    // The height comes from totalHeightForWidth because wrapped labels grow taller as the width
    // shrinks; e.g. a minimum width of 560 beats 508 and the height is computed for 560.
    resize(width, std::max(kDefaultHeight, layout->totalHeightForWidth(width)));

    connect(chkAutoUpdate, &QCheckBox::clicked, this, &frmAutoUpdate::ApplyCheckBox);
    // Choosing a schedule only enables Save; the enabled state of the other controls is left to
    // ApplyCheckBox.
    connect(schedule_, &QButtonGroup::idClicked, this, [this] { cmdSave->setEnabled(true); });
    connect(cmdSave, &QPushButton::clicked, this, &frmAutoUpdate::SaveClicked);
    connect(cmdCheckNow, &QPushButton::clicked, this, [this] { OpenUpgradeWebPage(this); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    LoadUpdateSettings();
    // LoadUpdateSettings ends in ApplyCheckBox, which enables Save, so this must come after it to
    // keep Save off until the user changes something.
    cmdSave->setEnabled(false);
    CenterForm(*this);
}

// Reads only the first row. A null AU_Schedule, or one outside 0 to 2 such as 3, leaves no option
// checked, and a later save then keeps that stored value.
void frmAutoUpdate::LoadUpdateSettings()
{
    try {
        db::Recordset rs = context_.AppDatabase.Query(
            QStringLiteral("SELECT AU_Checked, AU_Schedule FROM System"));
        if (!rs.Eof()) {
            const db::Value schedule = rs.Field(QStringLiteral("AU_Schedule"));
            const int index = int(schedule.toInt());
            if (!schedule.isNull() && index >= 0 && index < 3)
                obSchedule[index]->setChecked(true);
            chkAutoUpdate->setChecked(rs.Field(QStringLiteral("AU_Checked")).toBool());
        }
    } catch (const db::Error &error) {
        ShowError(messages_, windowTitle(), QStringLiteral("frmAutoUpdate_LoadUpdateSettings"),
                  error);
    }
    // Runs even after an error or with no row, so the options' enabled state always matches the
    // check box, which starts unchecked.
    ApplyCheckBox();
}

// Connected to clicked, which fires only on user clicks, not on setChecked, so the load calls it
// directly.
void frmAutoUpdate::ApplyCheckBox()
{
    const bool on = chkAutoUpdate->isChecked();
    // The check box is the frame's title and stays usable.
    for (QRadioButton *option : obSchedule)
        option->setEnabled(on);
    lbInfo2->setEnabled(on);
    cmdSave->setEnabled(true);
}

void frmAutoUpdate::SaveClicked()
{
    // checkedId gives -1 when no option is checked, which becomes nullopt below.
    const int selected = schedule_->checkedId();
    try {
        SaveUpdateSettings(context_, chkAutoUpdate->isChecked(),
                           selected >= 0 ? std::optional<int>(selected) : std::nullopt,
                           QDate::currentDate());
    } catch (const db::Error &error) {
        ShowError(messages_, windowTitle(), QStringLiteral("frmAutoUpdate_cmdAction_Click"), error);
        // Returning before accept keeps the dialog open so the user can try again.
        return;
    }
    accept();
}

} // namespace shell
