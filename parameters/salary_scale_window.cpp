/*
 * One window serves each salary-scale generation, browsing stored sets and entering new ones.
 * Choosing a year lists its categories, and choosing a category loads its set, or lists its month
 * ranges when several are stored. The ScaleGridModel holds the shown steps, and Save builds a
 * ScaleSetSave from them, with the loaded range as the set to replace. newScaleMode_ tells a new
 * set from a stored one. shownYear_, shownCategory_ and shownMonths_ record what the grid shows,
 * so a failed read puts the lists back.
 */
#include "parameters/salary_scale_window.h"

#include "parameters/salary_scale_store.h"
#include "parameters/salary_tables_window.h"
#include "parameters/scale_grid_model.h"
#include "parameters/window_support.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/window_helpers.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/window_coordination.h"
#include "shell/windows/context_host.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace parameters {

namespace {

// Used as the location label when a failed save is shown as an exception.
const QString kSaveLabel = QStringLiteral("Αποθήκευση Μισθολογικών Περιόδων");
const QString kRangeTitle = QStringLiteral("Αποθήκευση ΜΚ");
const QString kRangeText =
    QStringLiteral("Προσοχή! Έχετε συμπληρώσει λανθασμένο εύρος Μηνών. Παρακαλώ διορθώστε!");

// The old scale has its own caption; both unified generations share the second one.
QString Caption(ScaleGeneration generation)
{
    return generation == ScaleGeneration::Old ? QStringLiteral("Μισθολογικά Κλιμάκια")
                                              : QStringLiteral("Ενιαίο Μισθολόγιο");
}

} // namespace

// --- Window ------------------------------------------------------------------------------------

QString SalaryScaleWindow::WindowName(ScaleGeneration generation)
{
    // These names are the registry keys and the window's object name. The object name also goes
    // into ActiveFormName, the toolbar choice and every error location below.
    switch (generation) {
    case ScaleGeneration::Old:
        return QStringLiteral("frmMKlim");
    case ScaleGeneration::Unified:
        return QStringLiteral("frmMKlimUnified");
    case ScaleGeneration::UnifiedTwo:
        return QStringLiteral("frmMKlimUnifiedTwo");
    }
    return {};
}

SalaryScaleWindow::SalaryScaleWindow(ScaleGeneration generation, shell::WorkingContext &context,
                                     shell::MessageService &messages, shell::ContextHost &host,
                                     QWidget *parent)
    : QWidget(parent), generation_(generation), context_(context), messages_(messages), host_(host)
{
    setObjectName(WindowName(generation));
    setWindowTitle(Caption(generation));
    // The wait cursor lasts only while the constructor runs, covering the build and the first read
    // of years.
    shell::WaitCursor wait;
    BuildControls();
    LayOut();
    shell::SetLocaleFormats(*this, context_);
    AcceptWholeNumbers(mhMonthFrom, 2);
    AcceptWholeNumbers(mhMonthTo, 2);

    // The argument true means browse mode: Save and Cancel are hidden and the grid is read-only.
    SetScaleEditMode(true);
    // A failed first read is reported and leaves the window open with empty lists, so the user can
    // still close it or start a new set.
    try {
        FillScaleYears();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), objectName() + QStringLiteral("_Form_Load"),
                             error);
    }
}

SalaryScaleWindow::~SalaryScaleWindow() = default;

void SalaryScaleWindow::BuildControls()
{
    cmbMKYear = new QComboBox(this);
    cmbMKYear->setObjectName(QStringLiteral("cmbMKYear"));
    cmbMKCategory = new QComboBox(this);
    cmbMKCategory->setObjectName(QStringLiteral("cmbMKCategory"));
    cmbMKCategory->setMinimumContentsLength(12);
    cmbMonths = new QComboBox(this);
    cmbMonths->setObjectName(QStringLiteral("cmbMonths"));
    lbMonths = new QLabel(QStringLiteral("και το εύρος ισχύος στους μήνες"), this);
    lbMonths->setObjectName(QStringLiteral("lbMonths"));
    lbShow = new QLabel(generation_ == ScaleGeneration::Old
                            ? QStringLiteral("Για να εμφανιστούν τα αντίστοιχα Μ.Κ.")
                            : QStringLiteral("Για να εμφανιστούν οι αντίστοιχοι Βαθμοί - Μ.Κ."),
                        this);
    lbShow->setObjectName(QStringLiteral("lbShow"));
    lbInfo = BoldLabel(QString(), this, QStringLiteral("#0000C0"));
    lbInfo->setObjectName(QStringLiteral("lbInfo"));

    model_ = new ScaleGridModel(generation_, context_.Symbols(), this);
    tdbgMKlim = new QTableView(this);
    tdbgMKlim->setObjectName(QStringLiteral("tdbgMKlim"));
    tdbgMKlim->setModel(model_);
    tdbgMKlim->setSelectionMode(QAbstractItemView::SingleSelection);
    tdbgMKlim->setEditTriggers(QAbstractItemView::AllEditTriggers);
    tdbgMKlim->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tdbgMKlim->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each column as wide as its caption or its widest value.
    const QFontMetrics metrics = tdbgMKlim->fontMetrics();
    // One sample per column: the widest value that column is expected to hold. Each width is the
    // larger of the sample and the model's caption.
    const char *const widest[] = {"0000", "ΠΕ (6ετούς)", "0000", "00",
                                  "ΣΤ-0", "99.999,00",   "12",   "12"};
    int gridWidth = 0;
    for (int column = 0; column < 8; ++column) {
        const int width =
            std::max(metrics.horizontalAdvance(
                         model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()),
                     metrics.horizontalAdvance(QString::fromUtf8(widest[column])));
        // The 14 pixels of padding per column are summed, so the grid's minimum width fits every
        // column; the horizontal scroll bar is off.
        tdbgMKlim->setColumnWidth(column, width + 14);
        gridWidth += width + 14;
    }
    QHeaderView *rowHeader = tdbgMKlim->verticalHeader();
    rowHeader->setDefaultSectionSize(metrics.height() + 6);
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("00")) + 10);
    // The minimum width also counts the row header, the always-shown vertical scroll bar and both
    // frame edges.
    tdbgMKlim->setMinimumWidth(gridWidth + rowHeader->width() +
                               tdbgMKlim->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                               2 * tdbgMKlim->frameWidth());

    lbMonthFromTo = new QLabel(
        QStringLiteral("Οι παραπάνω Βασικοί Μισθοί ισχύουν για τους μήνες από - έως"), this);
    lbMonthFromTo->setObjectName(QStringLiteral("lbMonthFromTo"));
    mhMonthFrom = new shell::NumberInput(this);
    mhMonthFrom->setObjectName(QStringLiteral("mhMonthFrom"));
    mhMonthTo = new shell::NumberInput(this);
    mhMonthTo->setObjectName(QStringLiteral("mhMonthTo"));
    for (shell::NumberInput *month : {mhMonthFrom, mhMonthTo}) {
        month->SetDisplayFormat(QStringLiteral("0"));
        month->SetFormat(QStringLiteral("0"));
        month->setAlignment(Qt::AlignRight);
        month->setFixedWidth(40);
    }

    pbComputeMklim = new QFrame(this);
    pbComputeMklim->setObjectName(QStringLiteral("pbComputeMklim"));
    pbComputeMklim->setFrameShape(QFrame::StyledPanel);

    static const char *const kCaptions[] = {"Νεα Εγγραφή",
                                            "Διόρθωση",
                                            "Αποθήκευση",
                                            "Ακύρωση",
                                            "Κλείσιμο",
                                            "Αυτόματη Συμπλήρωση B.Mισθού",
                                            "Πίνακες Βασικών Μισθών"};
    // The seven buttons are indexed by kNew to kTables, the order of kCaptions.
    for (int i = 0; i < 7; ++i) {
        cmdAction[i] = new QPushButton(QString::fromUtf8(kCaptions[i]), this);
        cmdAction[i]->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        cmdAction[i]->setAutoDefault(false);
    }
    // The 2011 scale has no automatic filling.
    cmdAction[kAutoFill]->setHidden(generation_ == ScaleGeneration::Unified);
    cmdAction[kTables]->setToolTip(
        QStringLiteral("κάντε κλικ για να προβάλετε τους πίνακες των Βασικών Μισθών"));

    // lbYE and mhYEAmnt are built only for the old and newest generations. For the 2011 scale they
    // stay null, which is why ShowAutoFill, PresetEntrySalary and AutoFillClicked test mhYEAmnt
    // first.
    if (generation_ != ScaleGeneration::Unified) {
        lbYE = new QLabel(generation_ == ScaleGeneration::Old
                              ? QStringLiteral("Εισαγωγικός Μισθός κατηγορίας Υ.Ε.:")
                              : QStringLiteral("Εισαγωγικός Μισθός κατηγορίας Υ.Ε. (18o MK):"),
                          this);
        lbYE->setObjectName(QStringLiteral("lbYE"));
        mhYEAmnt = new shell::NumberInput(this);
        mhYEAmnt->setObjectName(QStringLiteral("mhYEAmnt"));
        mhYEAmnt->setAlignment(Qt::AlignRight);
        mhYEAmnt->setFixedWidth(90);
        mhYEAmnt->setToolTip(QStringLiteral(
            "Εισάγετε τον Βασικό μισθό του 18ου ΜΚ της κατηγορίας Υ.Ε. και βάση αυτού θα "
            "υπολογιστούν όλοι οι υπόλοιποι μισθοί. Αυτός ο μισθός για το έτος 2007 είναι 651.00 "
            "ευρώ."));
    }
    // cmbYearFor exists only for the newest generation; every other use checks it for null.
    if (generation_ == ScaleGeneration::UnifiedTwo) {
        cmbYearFor = new QComboBox(this);
        cmbYearFor->setObjectName(QStringLiteral("cmbYearFor"));
        cmbYearFor->setMinimumContentsLength(5);
        cmbYearFor->setToolTip(QStringLiteral(
            "Επιλέξτε το έτος απο το οποίο θα υπολογιστούν τα ΜΚ (πχ αν θέλετε να εφαρμόσετε ΜΚ "
            "σε μήνες με περσινά ποσά)"));
    }

    // activated fires only on a user's choice. The setCurrentIndex calls made while filling the
    // lists therefore never start a read by themselves.
    connect(cmbMKYear, &QComboBox::activated, this, [this] { YearChosen(); });
    connect(cmbMKCategory, &QComboBox::activated, this, [this] { CategoryChosen(); });
    connect(cmbMonths, &QComboBox::activated, this, [this] { ShowChosenScale(); });
    connect(cmdAction[kNew], &QPushButton::clicked, this, [this] { NewClicked(); });
    connect(cmdAction[kEdit], &QPushButton::clicked, this, [this] { EditClicked(); });
    connect(cmdAction[kSave], &QPushButton::clicked, this, [this] { SaveClicked(); });
    connect(cmdAction[kCancel], &QPushButton::clicked, this, [this] { CancelClicked(); });
    connect(cmdAction[kClose], &QPushButton::clicked, this, [this] { close(); });
    connect(cmdAction[kAutoFill], &QPushButton::clicked, this, [this] { AutoFillClicked(); });
    connect(cmdAction[kTables], &QPushButton::clicked, this, [this] { TablesClicked(); });
}

void SalaryScaleWindow::LayOut()
{
    auto *choice = new QGridLayout;
    choice->addWidget(new QLabel(QStringLiteral("Παρακαλώ Επιλέξτε το Έτος"), this), 0, 0);
    choice->addWidget(cmbMKYear, 0, 1);
    choice->addWidget(new QLabel(QStringLiteral("την Κατηγορία Εκπαίδευσης"), this), 1, 0);
    choice->addWidget(cmbMKCategory, 1, 1);
    choice->addWidget(lbMonths, 2, 0);
    choice->addWidget(cmbMonths, 2, 1);
    choice->addWidget(lbShow, 3, 0, 1, 2);
    choice->setColumnStretch(2, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(choice);
    left->addWidget(lbInfo);
    // The newest generation places its entry salary and year choice above the grid. The old one
    // places them inside the panel beside the filling button.
    if (generation_ == ScaleGeneration::UnifiedTwo) {
        auto *entry = new QHBoxLayout;
        entry->addWidget(lbYE);
        entry->addWidget(mhYEAmnt);
        entry->addWidget(cmbYearFor);
        entry->addStretch();
        left->addLayout(entry);
    }
    left->addWidget(tdbgMKlim, 1);
    auto *months = new QHBoxLayout;
    months->addWidget(lbMonthFromTo);
    months->addWidget(mhMonthFrom);
    months->addWidget(mhMonthTo);
    months->addStretch();
    left->addLayout(months);

    auto *panel = new QHBoxLayout(pbComputeMklim);
    panel->setContentsMargins(6, 4, 6, 4);
    if (generation_ == ScaleGeneration::Old) {
        panel->addWidget(lbYE);
        panel->addWidget(mhYEAmnt);
    }
    if (generation_ != ScaleGeneration::Unified)
        panel->addWidget(cmdAction[kAutoFill]);
    panel->addWidget(cmdAction[kTables]);
    panel->addStretch();
    left->addWidget(pbComputeMklim);

    const bool unified = generation_ == ScaleGeneration::Unified;
    auto *info = new QVBoxLayout;
    info->addWidget(BoldLabel(QStringLiteral("Πληροφορίες"), this, QStringLiteral("#000080")));
    info->addWidget(BoldLabel(QStringLiteral("Τροποποίηση Κλιμακίων"), this));
    info->addWidget(WrappedLabel(
        unified ? QStringLiteral("Αν επιθυμείτε να Τροποποιήσετε τους Βασικούς Μισθούς των "
                                 "Βαθμών, θα πρέπει να επιλέξετε το αντίστοιχο Έτος και Κατηγορία "
                                 "Εκπαίδευσης και να κάνετε κλικ στο κουμπί Διόρθωση.")
                : QStringLiteral("Αν επιθυμείτε να Τροποποιήσετε τους Βασικούς Μισθούς των "
                                 "Μισθολογικών Κλιμακίων, θα πρέπει να επιλέξετε το αντίστοιχο "
                                 "Έτος και Κατηγορία Εκπαίδευσης και να κάνετε κλικ στο κουμπί "
                                 "Διόρθωση."),
        this));
    info->addWidget(BoldLabel(QStringLiteral("Νέα Εγγραφή Κλιμακίων"), this));
    info->addWidget(WrappedLabel(
        unified ? QStringLiteral("Αν επιθυμείτε να Εισάγετε νέους Βασικούς Μισθούς για κάποιο "
                                 "Έτος, θα πρέπει να κάνετε κλικ στο κουμπί Νέα Εγγραφή και να "
                                 "επιλέξετε το Ετος και την Κατηγορία Εκπαίδευσης που επιθυμείτε "
                                 "να εισάγετε.")
                : QStringLiteral("Αν επιθυμείτε να Εισάγετε νέα Μισθολογικά Κλιμάκια για κάποιο "
                                 "Έτος, θα πρέπει να κάνετε κλικ στο κουμπί Νέα Εγγραφή και να "
                                 "επιλέξετε το Ετος και την Κατηγορία Εκπαίδευσης που επιθυμείτε "
                                 "να εισάγετε."),
        this));
    info->addWidget(BoldLabel(QStringLiteral("Σημείωση"), this));
    info->addWidget(WrappedLabel(
        QStringLiteral("Αν κάνοντας κλικ στο κουμπί Νέα Εγγραφή, δεν εμφανίζεται το Έτος με την "
                       "Κατηγορία Εκπαίδευσης που επιθυμείτε να εισάγετε, σημαίνει ότι υπάρχει "
                       "ήδη στο αρχείο και μπορείτε να του κάνετε Τροποποίηση."),
        this));
    auto *rangeNote = WrappedLabel(
        QStringLiteral("Επιλέξτε το εύρος μηνών για το οποίο θα ισχύουν οι βασικοί μισθοί. π.χ "
                       "από 1ο - 9ο να έχουν ενα βασικό μισθό και απο 10 - 12 άλλο. Για να "
                       "διαγράψετε ένα εύρος, συμπληρώστε απο 0 - 0."),
        this);
    rangeNote->setFrameShape(QFrame::Box);
    rangeNote->setMargin(4);
    info->addWidget(rangeNote);
    info->addStretch(1);

    // Each mode shows one button of the pairs Διόρθωση/Αποθήκευση and Κλείσιμο/Ακύρωση.
    auto *buttons = new QGridLayout;
    buttons->addWidget(cmdAction[kNew], 0, 0);
    buttons->addWidget(cmdAction[kEdit], 1, 0);
    // Διόρθωση and Αποθήκευση share one cell, as do Κλείσιμο and Ακύρωση. SetScaleEditMode shows
    // one button of each pair.
    buttons->addWidget(cmdAction[kSave], 1, 0);
    buttons->addWidget(cmdAction[kClose], 2, 0);
    buttons->addWidget(cmdAction[kCancel], 2, 0);
    info->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(HelpColumn(info, this));
    // 640 pixels high where there is room; on a small screen the grid gives up rows, so that the
    // whole window (the months' boxes, its lower edge) lies inside the main window's area.
    const QSize least = minimumSizeHint();
    // The width is fixed to the layout's minimum. The height may grow to 640, or to the minimum
    // when that is taller, which is also the starting size.
    setFixedWidth(least.width());
    setMinimumHeight(least.height());
    setMaximumHeight(std::max(640, least.height()));
    resize(least.width(), std::max(640, least.height()));
}

bool SalaryScaleWindow::event(QEvent *event)
{
    // On activation, the window names itself as the active form and asks the host for its toolbar.
    if (shell::MadeActiveBy(*this, *event)) {
        context_.ActiveFormName = objectName();
        host_.SetToolbarForForm(objectName(), true);
    }
    return QWidget::event(event);
}

void SalaryScaleWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // restored_ makes the host restore and the unloaded signal happen once per window, even if
    // close events arrive again, such as a close() after a failed save.
    if (restored_)
        return;
    restored_ = true;
    host_.RestoreAfterChangeDialog(objectName());
    emit unloaded();
}

// --- Choosing a set ---------------------------------------------------------------------------

int SalaryScaleWindow::ChosenYear() const
{
    // Returns 0 while no year is chosen. Otherwise it returns the year held as the item data.
    return cmbMKYear->currentIndex() < 0 ? 0 : cmbMKYear->currentData().toInt();
}

QString SalaryScaleWindow::ChosenCategory() const
{
    return cmbMKCategory->currentIndex() < 0 ? QString() : cmbMKCategory->currentText();
}

MonthRange SalaryScaleWindow::EnteredRange() const
{
    // An empty month box reads as 0, so a blank is checked exactly like a typed 0.
    return {int(mhMonthFrom->Value().value_or(0)), int(mhMonthTo->Value().value_or(0))};
}

void SalaryScaleWindow::SetEnteredRange(const MonthRange &range)
{
    mhMonthFrom->SetValue(range.from);
    mhMonthTo->SetValue(range.to);
}

void SalaryScaleWindow::FillScaleYears()
{
    // New-set mode offers years counted from today's year without touching the database. Browse
    // mode reads the stored years, preselects the first and loads its categories at once.
    const std::vector<int> years = newScaleMode_
                                       ? NewSetYears(generation_, QDate::currentDate().year())
                                       : StoredScaleYears(context_.AppDatabase, generation_);
    ShowYears(years);
    if (!newScaleMode_ && !years.empty())
        YearChosen();
}

void SalaryScaleWindow::ShowYears(const std::vector<int> &years)
{
    cmbMKYear->clear();
    if (cmbYearFor) {
        cmbYearFor->clear();
        // The leading blank item, with data 0, lets AutoFillClicked treat index 0 as "use the
        // set's own year".
        cmbYearFor->addItem(QString(), 0);
    }
    for (const int year : years) {
        cmbMKYear->addItem(QString::number(year), year);
        if (cmbYearFor)
            cmbYearFor->addItem(QString::number(year), year);
    }
    // No year is shown until a choice is made, so shownYear_ is 0. In new-set mode the list stays
    // unselected for the user to pick.
    cmbMKYear->setCurrentIndex(-1);
    shownYear_ = 0;
    if (newScaleMode_ || years.empty())
        return;
    cmbMKYear->setCurrentIndex(0);
    if (cmbYearFor)
        cmbYearFor->setCurrentIndex(0);
}

void SalaryScaleWindow::ClearChoice()
{
    cmbMonths->clear();
    for (QWidget *widget : {static_cast<QWidget *>(cmbMonths), static_cast<QWidget *>(lbMonths),
                            static_cast<QWidget *>(mhMonthFrom), static_cast<QWidget *>(mhMonthTo),
                            static_cast<QWidget *>(lbMonthFromTo)})
        widget->hide();
    ClearScaleGrid();
    cmdAction[kEdit]->setEnabled(false);
    lbInfo->clear();
    // -1 records that no month-range entry is shown, the value ChoiceNotTaken restores when a
    // later range read fails.
    shownMonths_ = -1;
}

void SalaryScaleWindow::ChoiceNotTaken(QComboBox *list, int shown, const QString &location,
                                       const std::exception &error)
{
    // The list goes back to the entry whose scale the window shows: nothing else changed.
    {
        // The blocker keeps the reset silent, so putting back the shown entry starts no other
        // handler. An index of -1, from a failed findData, clears the selection.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(shown);
    }
    // ShowException runs only when ToldBusy has not already reported the error, with the location
    // appended to the object name.
    if (!shell::ToldBusy(messages_, windowTitle(), QStringLiteral("η επιλογή δεν άλλαξε"), error))
        shell::ShowException(messages_, windowTitle(), objectName() + location, error);
}

void SalaryScaleWindow::YearChosen()
{
    QStringList categories;
    try {
        // Read before the window changes.
        if (!newScaleMode_)
            categories = StoredScaleCategories(context_.AppDatabase, generation_, ChosenYear());
    } catch (const std::exception &error) {
        ChoiceNotTaken(cmbMKYear, cmbMKYear->findData(shownYear_),
                       QStringLiteral("_cmbMKYear_Click"), error);
        return;
    }
    ShowYearCategories(categories);
}

void SalaryScaleWindow::ShowYearCategories(const QStringList &stored)
{
    cmbMKCategory->clear();
    ClearChoice();
    if (newScaleMode_) {
        const QStringList &names = ScaleCategoryNames();
        for (int i = 0; i < names.size(); ++i)
            cmbMKCategory->addItem(names[i], i + 1);
    } else {
        cmbMKCategory->addItems(stored);
    }
    cmbMKCategory->setCurrentIndex(-1);
    // Only now does the shown year change, after the categories were read without error.
    shownYear_ = ChosenYear();
    shownCategory_.clear();
}

void SalaryScaleWindow::CategoryChosen()
{
    std::vector<MonthRange> ranges;
    std::optional<std::vector<ScaleRow>> rows;
    try {
        // The ranges, and the set when there is one range or none, are read before the window
        // changes: never one category's name over another's scale.
        if (!newScaleMode_)
            ranges = StoredMonthRanges(context_.AppDatabase, generation_, ChosenYear(),
                                       ChosenCategory());
        // With at most one stored range, the whole set is read without a range filter, which
        // cannot mix ranges. A new set also takes this path with no ranges and gets an empty
        // result, so ShowScaleRows builds a template.
        if (ranges.size() <= 1)
            rows = ReadScaleRows(std::nullopt);
    } catch (const std::exception &error) {
        ChoiceNotTaken(cmbMKCategory, cmbMKCategory->findText(shownCategory_),
                       QStringLiteral("_cmbMKCategory_Click"), error);
        return;
    }
    cmbMonths->clear();
    cmbMonths->hide();
    lbMonths->hide();
    shownMonths_ = -1;
    if (rows) {
        ShowScale(std::move(*rows));
    } else {
        ClearScaleGrid();
        cmdAction[kEdit]->setEnabled(false);
        lbInfo->clear();
        for (const MonthRange &range : ranges)
            cmbMonths->addItem(QStringLiteral("%1 - %2").arg(range.from).arg(range.to),
                               QVariant::fromValue(QPoint(range.from, range.to)));
        cmbMonths->setCurrentIndex(-1);
        cmbMonths->show();
        lbMonths->show();
    }
    shownCategory_ = ChosenCategory();
    mhMonthFrom->show();
    mhMonthTo->show();
    lbMonthFromTo->show();
}

void SalaryScaleWindow::ShowChosenScale()
{
    std::optional<MonthRange> range;
    // A hidden list means the category has one range or none, so the set is read with no range
    // filter.
    if (cmbMonths->isVisibleTo(this) && cmbMonths->currentIndex() >= 0) {
        const QPoint chosen = cmbMonths->currentData().toPoint();
        range = MonthRange{chosen.x(), chosen.y()};
    }
    std::vector<ScaleRow> rows;
    try {
        rows = ReadScaleRows(range);
    } catch (const std::exception &error) {
        ChoiceNotTaken(cmbMonths, shownMonths_, QStringLiteral("_LoadScaleGrid"), error);
        return;
    }
    ShowScale(std::move(rows));
    // The shown index changes only after a successful read, so a failure puts the list back on the
    // range still in the grid.
    shownMonths_ = cmbMonths->currentIndex();
}

void SalaryScaleWindow::ShowScale(std::vector<ScaleRow> rows)
{
    ShowScaleRows(std::move(rows));
    cmdAction[kEdit]->setEnabled(true);
    // For a stored set, Edit is the only change. A new set also gets its default entry salary and
    // the filling offered under new-set rules. Its year and category are then locked so the
    // template keeps matching them.
    if (!newScaleMode_)
        return;
    PresetEntrySalary();
    ShowAutoFill(true);
    pbComputeMklim->show();
    cmbMKYear->setEnabled(false);
    cmbMKCategory->setEnabled(false);
}

std::vector<ScaleRow> SalaryScaleWindow::ReadScaleRows(std::optional<MonthRange> range) const
{
    // A new set reads nothing. The empty result makes ShowScaleRows build the template.
    if (newScaleMode_)
        return {};
    return LoadScaleSet(context_.AppDatabase, generation_, ChosenYear(), ChosenCategory(), range);
}

void SalaryScaleWindow::ShowScaleRows(std::vector<ScaleRow> rows)
{
    const int year = ChosenYear();
    const QString category = ChosenCategory();
    if (rows.empty()) {
        // A template starts with months 1 to 12 and amounts 0, with labels from the working
        // context's lists.
        model_->SetRows(ScaleTemplate(generation_, category, year, context_.NumberList,
                                      context_.GradeStepCodes));
        SetEnteredRange({1, 12});
        // A template replaces nothing stored.
        loadedRange_.reset();
        lbInfo->setText(
            QStringLiteral("Νέα Εγγραφή Μ.Κ. Έτους %1 και Κατηγορίας %2").arg(year).arg(category));
        return;
    }
    // The first row's months stand for the whole set. SaveClicked later deletes the rows of this
    // range before inserting the edited ones.
    loadedRange_ = MonthRange{rows.front().monthFrom, rows.front().monthTo};
    SetEnteredRange(*loadedRange_);
    model_->SetRows(std::move(rows));
    lbInfo->setText(QStringLiteral("Μ.Κ. Έτους %1 και Κατηγορίας %2").arg(year).arg(category));
}

void SalaryScaleWindow::ClearScaleGrid()
{
    model_->SetRows({});
}

// --- Modes ------------------------------------------------------------------------------------

void SalaryScaleWindow::SetScaleEditMode(bool browse)
{
    // The parameter means browse: true shows New, Edit and Close, and false shows Save and Cancel
    // with an editable grid and month boxes.
    editing_ = !browse;
    model_->SetEditable(!browse);
    mhMonthFrom->setEnabled(!browse);
    mhMonthTo->setEnabled(!browse);
    cmdAction[kNew]->setVisible(browse);
    cmdAction[kEdit]->setVisible(browse);
    cmdAction[kClose]->setVisible(browse);
    cmdAction[kSave]->setVisible(!browse);
    cmdAction[kCancel]->setVisible(!browse);
    // cmbYearFor is hidden on every call and shown again only when a stored set enters edit mode.
    if (cmbYearFor)
        cmbYearFor->hide();
    // In new-set mode only the buttons change here. ShowScale presets the salary and shows the
    // panel once a category is chosen.
    if (newScaleMode_)
        return;
    if (!browse)
        PresetEntrySalary();
    pbComputeMklim->setVisible(!browse);
    if (browse)
        return;
    // A stored set in edit mode is offered the filling under stored-set rules. For the old scale
    // that is never, so its panel shows only the tables button.
    ShowAutoFill(false);
    if (cmbYearFor)
        cmbYearFor->show();
}

void SalaryScaleWindow::ShowAutoFill(bool newSet)
{
    // For the 2011 scale there is no entry-salary box, and its filling button stays hidden from
    // BuildControls.
    if (!mhYEAmnt)
        return;
    const bool offered = AutoFillOffered(generation_, ChosenYear(), ChosenCategory(), newSet);
    cmdAction[kAutoFill]->setVisible(offered);
    mhYEAmnt->setVisible(offered);
    lbYE->setVisible(offered);
}

void SalaryScaleWindow::PresetEntrySalary()
{
    if (mhYEAmnt)
        mhYEAmnt->SetValue(DefaultEntrySalary(generation_, ChosenYear()));
}

SalaryScaleWindow::BrowseLists SalaryScaleWindow::ReadBrowseLists() const
{
    BrowseLists lists;
    // Both lists are read before anything changes. A database error throws out of here with the
    // window untouched.
    lists.years = StoredScaleYears(context_.AppDatabase, generation_);
    if (!lists.years.empty())
        lists.categories =
            StoredScaleCategories(context_.AppDatabase, generation_, lists.years.front());
    return lists;
}

void SalaryScaleWindow::ReturnToBrowse(const BrowseLists &lists)
{
    // newScaleMode_ is cleared before SetScaleEditMode, so that call takes the full browse path
    // and hides the filling panel.
    newScaleMode_ = false;
    SetScaleEditMode(true);
    ClearScaleGrid();
    cmbMKCategory->clear();
    ClearChoice();
    cmbMKYear->setEnabled(true);
    cmbMKCategory->setEnabled(true);
    // In browse mode ShowYears selects the first year, the year whose categories ReadBrowseLists
    // read. The categories are therefore shown without another read.
    ShowYears(lists.years);
    if (!lists.years.empty())
        ShowYearCategories(lists.categories);
}

void SalaryScaleWindow::NewClicked()
{
    cmbMonths->hide();
    lbMonths->hide();
    // The flag is set before SetScaleEditMode, so edit mode shows Save and Cancel but leaves the
    // panel and the salary to ShowScale.
    newScaleMode_ = true;
    SetScaleEditMode(false);
    cmbMKCategory->clear();
    ClearChoice();
    // A new set replaces nothing stored.
    loadedRange_.reset();
    try {
        FillScaleYears();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(),
                             objectName() + QStringLiteral("_FillScaleYears"), error);
    }
}

void SalaryScaleWindow::EditClicked()
{
    // Year, category and range lists are locked so the set being edited stays the one loaded,
    // together with its loadedRange_.
    SetScaleEditMode(false);
    cmbMKYear->setEnabled(false);
    cmbMKCategory->setEnabled(false);
    cmbMonths->hide();
    lbMonths->hide();
}

void SalaryScaleWindow::SaveClicked()
{
    const std::vector<ScaleRow> &rows = model_->Rows();
    // With no grid rows, for example before a category is chosen, Save does nothing.
    if (rows.empty())
        return;
    const MonthRange typed = EnteredRange();
    MonthRange range = typed;
    switch (CheckMonthRange(range, newScaleMode_)) {
    case MonthRangeCheck::AskDelete:
        // Any 0 while editing becomes 0 to 0 in the boxes. For example, 0–5 shows as 0–0, and if
        // the user agrees, the save deletes the loaded set and inserts nothing. The default answer
        // is No.
        range = {0, 0};
        SetEnteredRange(range);
        if (!messages_.Question(windowTitle(),
                                QStringLiteral("Προσοχή. Έχετε επιλέξει εύρος μηνών απο 0 έως 0.\n"
                                               " Αυτό σημαίνει ότι θα διαγραφεί αυτό το σετ των "
                                               "Βασικών Μισθών.\n\nΕίστε σίγουροι για την "
                                               "διαγραφή;"),
                                shell::Answer::No))
            return;
        break;
    case MonthRangeCheck::Refused:
        // A range with a 0 in a new set is reset to 0–0 before the warning. A reversed range such
        // as 5–3 is left as typed for correction.
        if (range.from == 0 || range.to == 0)
            SetEnteredRange({0, 0});
        messages_.Warning(kRangeTitle, kRangeText);
        return;
    case MonthRangeCheck::Valid:
        break;
    }

    ScaleSetSave save;
    save.generation = generation_;
    // Year and category come from the first grid row. Every template row and every row of a loaded
    // set share them.
    save.category = rows.front().category;
    save.year = rows.front().year;
    if (!newScaleMode_)
        save.replaced = loadedRange_;
    save.range = range;
    save.rows = rows;
    ScaleSaveResult result;
    try {
        // The wait cursor is scoped to the try block, so it is gone before any message below
        // appears.
        shell::WaitCursor wait;
        result = SaveScaleSet(context_.AppDatabase, save);
    } catch (const std::exception &error) {
        // Refused by another workstation's hold, nothing is stored: the set stays as typed, with
        // the months the clerk typed, for another save.
        if (shell::ToldBusySave(messages_, windowTitle(),
                                QStringLiteral("οι βασικοί μισθοί δεν αποθηκεύτηκαν"), error)) {
            SetEnteredRange(typed);
            return;
        }
        // Any other failure is reported and the window closes. The transaction has left the stored
        // sets as they were.
        shell::ShowException(messages_, windowTitle(), kSaveLabel, error);
        close();
        return;
    }
    // On overlap the window stays in edit mode with the typed set and months. The store has not
    // kept its delete of the replaced set.
    if (result == ScaleSaveResult::Overlap) {
        messages_.Warning(QStringLiteral("Νέα εγγραφή ΜΚ"),
                          QStringLiteral("Προσοχή! Έχετε συμπληρώσει λανθασμένο εύρος Μηνών.\n"
                                         "Για το εύρος που δώσατε προυπάρχουν ήδη καταχωρημένοι "
                                         "Βασικοί Μισθοί. \n\nΠαρακαλώ διορθώστε!"));
        return;
    }
    BrowseLists lists;
    bool read = true;
    try {
        lists = ReadBrowseLists();
    } catch (const std::exception &) {
        read = false;
    }
    // Read or not, the edit ends: the lists read show, else none.
    ReturnToBrowse(lists);
    // The set is stored: never told as a save to try again.
    if (!read)
        shell::ToldStoredNotRefreshed(messages_, windowTitle());
}

void SalaryScaleWindow::CancelClicked()
{
    // The lists are read before the edit ends: a read that a hold or a fault stops keeps the
    // typed set in edit mode, to cancel again.
    BrowseLists lists;
    try {
        lists = ReadBrowseLists();
    } catch (const std::exception &error) {
        if (!shell::ToldBusy(messages_, windowTitle(), QStringLiteral("η ακύρωση δεν έγινε"),
                             error))
            shell::ShowException(messages_, windowTitle(),
                                 objectName() + QStringLiteral("_FillScaleYears"), error);
        return;
    }
    ReturnToBrowse(lists);
}

// --- Automatic filling and the official tables ---------------------------------------------------

void SalaryScaleWindow::AutoFillClicked()
{
    if (!mhYEAmnt)
        return;
    const int year = ChosenYear();
    const QString category = ChosenCategory();
    // A blank entry salary reads as 0 and is refused like a typed 0.
    const double entrySalary = mhYEAmnt->Value().value_or(0);
    if (entrySalary == 0) {
        messages_.Info(QStringLiteral("Υπολογισμός ΜΚ"),
                       QStringLiteral("Δεν έχετε συμπληρώσει τον Εισαγωγικό Μισθό για την "
                                      "κατηγορία ΥΕ. Παρακαλώ διορθώστε!"));
        return;
    }
    int additionsYear = year;
    // Index 0 is the blank entry, so the additions follow the set's own year. For example, a set
    // of 2026 with 2024 chosen here gets 70 added to every row, while the same set with no choice
    // gets nothing.
    if (cmbYearFor && cmbYearFor->currentIndex() > 0)
        additionsYear = cmbYearFor->currentData().toInt();
    const QString question =
        QStringLiteral("Με την επιλογή αυτή θα συμπληρωθεί εκ νέου ο πίνακας\nμε όλους του "
                       "Βασικούς Μισθούς για το:\n\nΈτος: %1 και την κατηγορία ΜΚ: %2\n\n"
                       "Είσαστε σίγουροι;")
            .arg(year)
            .arg(category);
    if (!messages_.Question(windowTitle(), question, shell::Answer::No))
        return;
    // The filling uses the grid's own row count, so a stored set is filled for as many steps as it
    // has.
    const int rows = model_->rowCount();
    model_->SetAmounts(generation_ == ScaleGeneration::Old
                           ? OldScaleAmounts(category, entrySalary, rows)
                           : NewScaleAmounts(category, entrySalary, rows, additionsYear));
}

void SalaryScaleWindow::TablesClicked()
{
    QWidget *owner = window();
    // Only one tables window is kept per top-level window. An existing direct child with that
    // object name is raised instead of a new one being built.
    auto *tables = owner->findChild<frmMKlimTable *>(QStringLiteral("frmMKlimTable"),
                                                     Qt::FindDirectChildrenOnly);
    if (!tables) {
        tables = new frmMKlimTable(owner);
        tables->setWindowIcon(owner->windowIcon());
        shell::CenterForm(*tables);
    }
    tables->show();
    tables->raise();
    tables->activateWindow();
}

} // namespace parameters
