/*
 * Keeps a day planner: a month calendar, a fixed grid of the selected day's entries (kind, time,
 * text) and a list of every date that has entries, plus a company setting for automatic reminders.
 * The free functions read one day's rows, replace them and list the dates. The window reads a day
 * into CalendarDayModel when the calendar selection changes, and writes the whole day back when
 * focus leaves the grid, when another date is chosen or when the window closes. shown_, dayRead_
 * and the model's changed flag tie these together. A day is saved only under the date it was read
 * for, and a day that failed to read is locked against editing.
 */
#include "shell/windows/calendar_window.h"

#include "common/texts.h"
#include "platform/locale/regional.h"
#include "shell/context/working_context.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/error_box.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/window_coordination.h"
#include "shell/windows/context_host.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>

namespace shell {

namespace {

// Column order of the grid; in Cell, any other column index falls to the text.
constexpr int kKindColumn = 0;
constexpr int kTimeColumn = 1;
constexpr int kTextColumn = 2;

// Urgent rows in dark red, simple rows in blue.
const QColor kUrgentColour(0xC0, 0x00, 0x00);
const QColor kSimpleColour(0x00, 0x00, 0xFF);

// Kinds "1" and "2" get their names; any other stored value, such as "0", is shown as it is.
QString KindText(const QString &kind)
{
    if (kind == QLatin1String("1"))
        return QStringLiteral("Επείγον");
    if (kind == QLatin1String("2"))
        return QStringLiteral("Απλό");
    return kind;
}

// A drop-down list of fixed values, each with its text.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    // Each pair is a stored value and the text shown for it in the list.
    ChoiceDelegate(QList<QPair<QString, QString>> choices, QObject *parent)
        : QStyledItemDelegate(parent), choices_(std::move(choices))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        for (const auto &[value, text] : choices_)
            combo->addItem(text, value);
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        // A cell value not among the choices gives index -1, so the list opens with nothing
        // selected.
        combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole).toString()));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        // With nothing selected, the cell keeps its old value.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData().toString(), Qt::EditRole);
    }

private:
    QList<QPair<QString, QString>> choices_;
};

} // namespace

// The grid's rows: the shown date's table of 100 rows.
class CalendarDayModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The row count does not follow the data: every day shows kCalendarDayRows rows, blank ones
    // included.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : kCalendarDayRows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 3;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const CalendarEntry &entry = table[index.row()];
        const QString &value = Cell(entry, index.column());
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == kKindColumn ? KindText(value) : value;
        case Qt::EditRole:
            return value;
        // Text and time are coloured by the row's kind; the kind column keeps the default colour.
        case Qt::ForegroundRole:
            if (index.column() == kKindColumn)
                return {};
            if (entry.kind == QLatin1String("1"))
                return kUrgentColour;
            if (entry.kind == QLatin1String("2"))
                return kSimpleColour;
            return {};
        case Qt::BackgroundRole:
            // Rows of a known kind get the window colour behind their text and time.
            if (index.column() != kKindColumn &&
                (entry.kind == QLatin1String("1") || entry.kind == QLatin1String("2")))
                return QApplication::palette().color(QPalette::Window);
            return {};
        default:
            return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        QString &cell = Cell(table[index.row()], index.column());
        // Writing the same value leaves changed alone, so choosing the current item again does not
        // cause a save.
        if (cell == value.toString())
            return true;
        cell = value.toString();
        changed = true;
        // The kind paints the whole row.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 2));
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Every cell can be edited, blank rows included.
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const QStringList headings = {QStringLiteral("Είδος"), QStringLiteral("Ώρα"),
                                             QStringLiteral("Εργασία")};
        return headings.value(section);
    }

    // Replacing the rows also clears changed, so a freshly read or emptied day is saved only once
    // it is edited.
    void Reset(const CalendarDayTable &rows)
    {
        beginResetModel();
        table = rows;
        changed = false;
        endResetModel();
    }

    CalendarDayTable table;
    bool changed = false;

private:
    static QString &Cell(CalendarEntry &entry, int column)
    {
        return column == kKindColumn ? entry.kind
                                     : (column == kTimeColumn ? entry.time : entry.text);
    }
    static const QString &Cell(const CalendarEntry &entry, int column)
    {
        return column == kKindColumn ? entry.kind
                                     : (column == kTimeColumn ? entry.time : entry.text);
    }
};

// --- Data ------------------------------------------------------------------------------------

QStringList CalendarTimes()
{
    QStringList times;
    // Quarter-hour times from 07:00 to 23:45: 17 hours of 4 times, 68 entries.
    for (int hour = 7; hour <= 23; ++hour)
        for (int minute = 0; minute < 60; minute += 15)
            times.append(QStringLiteral("%1:%2")
                             .arg(hour, 2, 10, QLatin1Char('0'))
                             .arg(minute, 2, 10, QLatin1Char('0')));
    return times;
}

CalendarDayTable LoadCalendarDay(db::Database &database, const QDate &date)
{
    CalendarDayTable table;
    int row = 0;
    // Rows come in time order. Rows with a blank memo are skipped without using a slot, and rows
    // beyond kCalendarDayRows are not read.
    for (db::Recordset rs = database.Query(
             QStringLiteral("SELECT CalendarType, CalendarTime, CalendarMemo FROM Calendar "
                            "WHERE CalendarDate = ? ORDER BY CalendarTime"),
             {date});
         !rs.Eof() && row < kCalendarDayRows; rs.MoveNext()) {
        const db::Value memo = rs.Field(QStringLiteral("CalendarMemo"));
        if (memo.isNull() || memo.toString().trimmed().isEmpty())
            continue;
        const db::Value kind = rs.Field(QStringLiteral("CalendarType"));
        const db::Value time = rs.Field(QStringLiteral("CalendarTime"));
        // A missing kind becomes "0" and a missing time "00:00". The kind is read as a number and
        // kept as its digits.
        table[row++] = {kind.isNull() ? QStringLiteral("0") : QString::number(kind.toInt()),
                        time.isNull() ? QStringLiteral("00:00") : time.toString(), memo.toString()};
    }
    return table;
}

void SaveCalendarDay(db::Database &database, const QDate &date, const CalendarDayTable &table)
{
    // The delete and the inserts replace the day as a whole inside one transaction. Commit is
    // reached only when every statement has run, so an exception leaves it uncalled.
    db::Transaction transaction(database);
    database.Execute(QStringLiteral("DELETE FROM Calendar WHERE CalendarDate = ?"), {date});
    for (const CalendarEntry &entry : table) {
        const QString text = WithoutLineBreaks(entry.text).trimmed();
        // Rows whose text is blank after line breaks are removed are not stored, so clearing a
        // row's text deletes that entry.
        if (text.isEmpty())
            continue;
        database.Execute(
            QStringLiteral("INSERT INTO Calendar (CalendarDate, CalendarType, "
                           "CalendarTime, CalendarMemo) VALUES (?, ?, ?, ?)"),
            {date, entry.kind.trimmed().toInt(), WithoutLineBreaks(entry.time).trimmed(), text});
    }
    transaction.Commit();
}

std::vector<QDate> CalendarDates(db::Database &database)
{
    std::vector<QDate> dates;
    // Each date appears once, in ascending order; values that do not convert to a valid date are
    // left out.
    for (db::Recordset rs = database.Query(
             QStringLiteral("SELECT DISTINCT CalendarDate FROM Calendar ORDER BY CalendarDate"));
         !rs.Eof(); rs.MoveNext()) {
        const QDate date = rs.Field(0).toDate();
        if (date.isValid())
            dates.push_back(date);
    }
    return dates;
}

// --- Window ----------------------------------------------------------------------------------

frmCalendar::frmCalendar(WorkingContext &context, MessageService &messages, ContextHost &host,
                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      context_(context), messages_(messages), host_(host)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Ημερολόγιο"));

    Calendar = new QCalendarWidget(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    // Greek day names, with weeks starting on Sunday.
    Calendar->setLocale(QLocale(QLocale::Greek, QLocale::Greece));
    Calendar->setFirstDayOfWeek(Qt::Sunday);
    Calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);

    model_ = new CalendarDayModel(this);
    tdbg = new QTableView(this);
    tdbg->setObjectName(QStringLiteral("tdbg"));
    tdbg->setModel(model_);
    tdbg->setItemDelegateForColumn(
        kKindColumn, new ChoiceDelegate({{QString(), QString()},
                                         {QStringLiteral("1"), QStringLiteral("Επείγον")},
                                         {QStringLiteral("2"), QStringLiteral("Απλό")}},
                                        tdbg));
    QList<QPair<QString, QString>> times;
    for (const QString &time : CalendarTimes())
        times.append({time, time});
    tdbg->setItemDelegateForColumn(kTimeColumn, new ChoiceDelegate(times, tdbg));
    tdbg->horizontalHeader()->setStretchLastSection(true);
    tdbg->setColumnWidth(kKindColumn, 80);
    tdbg->setColumnWidth(kTimeColumn, 70);

    auto *listHeading = new QLabel(QStringLiteral("Εργασίες"), this);
    LstRandevous = new QListWidget(this);
    LstRandevous->setObjectName(QStringLiteral("LstRandevous"));
    auto *reminder = new QLabel(QStringLiteral("Αυτόματη Υπενθύμιση Ημερολογίου"), this);
    cmbCalendar = new QComboBox(this);
    cmbCalendar->setObjectName(QStringLiteral("cmbCalendar"));
    cmdExit = new QPushButton(QStringLiteral("Κλείσιμο"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Calendar, 0, 0);
    layout->addWidget(listHeading, 1, 0);
    layout->addWidget(LstRandevous, 2, 0, 2, 1);
    layout->addWidget(tdbg, 0, 1, 3, 2);
    layout->addWidget(reminder, 3, 1);
    layout->addWidget(cmbCalendar, 3, 2);
    layout->addWidget(cmdExit, 4, 2);
    layout->setColumnStretch(1, 1);
    resize(820, 480);

    // Index 0 stands for off and 1 for on, matching the stored AutoCalendar flag.
    cmbCalendar->addItems({QStringLiteral("Όχι"), QStringLiteral("Ναι")});
    // Today is selected before selectionChanged is connected, so this day is read directly below
    // rather than through LoadDay.
    Calendar->setSelectedDate(QDate::currentDate());
    // One read at the opening, told once however many of its parts a hold refuses.
    try {
        const bool automatic =
            context_.AppDatabase
                .Scalar(QStringLiteral("SELECT AutoCalendar FROM Companies WHERE Id = ?"),
                        {context_.CurrentCompanyId})
                .toBool();
        cmbCalendar->setCurrentIndex(automatic ? 1 : 0);
        ReadDay(Calendar->selectedDate());
    } catch (const std::exception &error) {
        // If either the setting or the day cannot be read, the day is locked so its stored rows
        // cannot be overwritten by an empty save.
        DayUnread(Calendar->selectedDate());
        ShowError(messages_, windowTitle(), QStringLiteral("frmCalendar_Form_Load"), error);
    }

    // activated fires only on the user's choice, not on setCurrentIndex above, so opening the
    // window writes nothing.
    connect(cmbCalendar, &QComboBox::activated, this, &frmCalendar::AutoCalendarChosen);
    connect(Calendar, &QCalendarWidget::selectionChanged, this,
            [this] { LoadDay(Calendar->selectedDate()); });
    // Clicking a listed date selects it, which loads that day through selectionChanged.
    connect(LstRandevous, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QDate date = item->data(Qt::UserRole).toDate();
        if (date.isValid())
            Calendar->setSelectedDate(date);
    });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // Emitted after the focus-out event, by which a cell editor has written its cell.
    connect(qApp, &QApplication::focusChanged, this, &frmCalendar::FocusChanged);
}

frmCalendar::~frmCalendar()
{
    // The focus moves while the widgets below go; this window must hear nothing of it by then.
    disconnect(qApp, &QApplication::focusChanged, this, &frmCalendar::FocusChanged);
}

QDate frmCalendar::ShownDate() const
{
    return shown_;
}

bool frmCalendar::event(QEvent *event)
{
    if (shell::MadeActiveBy(*this, *event)) {
        context_.ActiveFormName = objectName();
        host_.SetToolbarForForm(objectName(), true);
    }
    return QDialog::event(event);
}

void frmCalendar::done(int result)
{
    // Rows still changed when the window closes are kept, as a loss of focus would keep them.
    if (!restored_ && model_->changed && !SaveDay())
        return;
    QDialog::done(result);
    if (restored_)
        return;
    restored_ = true;
    host_.RestoreAfterChangeDialog(objectName());
}

void frmCalendar::LoadDay(const QDate &date)
{
    // A day that failed to read is read again, even for the same date.
    if (date == shown_ && dayRead_)
        return;
    // Changed rows are saved under the old date before the new one is read.
    if (model_->changed && !SaveDay()) {
        // The unsaved rows stay on screen under their own date.
        const QSignalBlocker blocker(Calendar);
        // The blocker keeps this reselection from calling LoadDay again.
        Calendar->setSelectedDate(shown_);
        return;
    }
    try {
        ReadDay(date);
    } catch (const std::exception &error) {
        DayUnread(date);
        ShowError(messages_, windowTitle(), QStringLiteral("frmCalendar_LoadCalendarDay"), error);
    }
}

void frmCalendar::ReadDay(const QDate &date)
{
    shown_ = date;
    model_->Reset(LoadCalendarDay(context_.AppDatabase, date));
    FillDates();
    dayRead_ = true;
    // A successful read unlocks a grid that DayUnread disabled.
    tdbg->setEnabled(true);
}

// A date whose rows could not be read is not typed into: its save would replace them.
void frmCalendar::DayUnread(const QDate &date)
{
    shown_ = date;
    dayRead_ = false;
    // Emptying the model also clears changed, so nothing is saved for the unread day.
    model_->Reset({});
    tdbg->setEnabled(false);
}

bool frmCalendar::SaveDay()
{
    try {
        SaveCalendarDay(context_.AppDatabase, shown_, model_->table);
    } catch (const std::exception &error) {
        // Refused by another workstation's hold: the rows stay as typed, stored at the next try.
        if (ToldBusySave(messages_, windowTitle(),
                         QStringLiteral("οι εργασίες της ημέρας δεν αποθηκεύτηκαν"), error))
            return false;
        // Any other failure is shown, the typed rows are dropped and the window is closed.
        ShowError(messages_, windowTitle(), QStringLiteral("Αποθήκευση Εγγραφής Ημερολογίου"),
                  error);
        model_->changed = false;
        reject();
        return false;
    }
    model_->changed = false;
    // The rows are stored by this point, so a failed list refresh still counts as a save.
    try {
        FillDates();
    } catch (const std::exception &) {
        ToldStoredNotRefreshed(messages_, windowTitle());
    }
    return true;
}

// Refreshes the date list and shows any error instead of passing it on.
void frmCalendar::CheckRandevous()
{
    try {
        FillDates();
    } catch (const std::exception &error) {
        ShowError(messages_, windowTitle(), QStringLiteral("frmCalendar_CheckRandevous"), error);
    }
}

void frmCalendar::FillDates()
{
    // Each item keeps its date in Qt::UserRole for the click handler; its text is the regional
    // short date.
    LstRandevous->clear();
    for (const QDate &date : CalendarDates(context_.AppDatabase)) {
        auto *item =
            new QListWidgetItem(regional::ShortDateText(date, context_.Symbols()), LstRandevous);
        item->setData(Qt::UserRole, date);
    }
}

void frmCalendar::FocusChanged(QWidget *old, QWidget *now)
{
    // A widget belongs to the grid when it is the view or lies inside it, such as a cell editor.
    const auto inGrid = [this](QWidget *widget) {
        return widget && (widget == tdbg || tdbg->isAncestorOf(widget));
    };
    // Only leaving the grid saves; moving between cells does not. A null new widget, as when the
    // application loses focus, counts as leaving.
    if (inGrid(old) && !inGrid(now) && model_->changed)
        SaveDay();
}

void frmCalendar::AutoCalendarChosen(int index)
{
    // Only db::Error is caught here, and the choice on screen stays even when the update fails.
    try {
        context_.AppDatabase.Execute(
            QStringLiteral("UPDATE Companies SET AutoCalendar = ? WHERE Id = ?"),
            {db::YesNo(index == 1), context_.CurrentCompanyId});
    } catch (const db::Error &error) {
        ShowError(messages_, windowTitle(), QStringLiteral("frmCalendar_cmbCalendar_Click"), error);
    }
}

} // namespace shell
