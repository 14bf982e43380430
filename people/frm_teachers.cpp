/*
 * Runs the employee window in stages: a filter panel picks order and which employees to list, the
 * list is then read and shown as a grid or a tabbed card, and edits add, correct or take over a
 * person from another company. The RecordList's repositioned signal drives ListRepositioned, which
 * loads the current person into the card and sets mMasterId. CurrentEmployee reads the same list
 * for the notes and contracts windows. mFollowList stops card loads while the list is rebuilt,
 * mSnapshot detects unsaved typing, and held_ keeps the company the list was read under.
 */
#include "people/frm_teachers.h"

#include "common/lookups.h"
#include "people/current_employee.h"
#include "people/teacher_fields.h"
#include "people/teacher_store.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/command_button.h"
#include "shell/controls/date_box.h"
#include "shell/controls/frozen_columns.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/controls/record_navigator.h"
#include "shell/main_window.h"
#include "shell/messages/error_box.h"
#include "shell/messages/guard.h"
#include "shell/messages/held_context_told.h"
#include "shell/messages/message_service.h"
#include "shell/shortcut_keys.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace people {

namespace {

// Used as the object name, as the rights key and as the name of this child in the main window.
const QString kWindowName = QStringLiteral("frmTeachers");
const QString kCaption = QStringLiteral("Εργαζόμενοι");
// The two windows that follow the current employee; they are closed by these names when the list
// empties or this window closes.
const QString kNotesWindow = QStringLiteral("frmTeachersPersonalNotes");
const QString kContractsWindow = QStringLiteral("frmTeachersRelations");
const QString kCancelQuestion = QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;");
const QString kSaveLocation = QStringLiteral("Αποθήκευση Εργαζόμενου");
// Passed with the told messages when a save is refused for a hold, a company change or a missing
// company.
const QString kNotSaved = QStringLiteral("τα στοιχεία του εργαζομένου δεν αποθηκεύτηκαν");

// Pixels of a length in twips, at 15 twips a pixel.
int Pixels(int twips)
{
    // Integer division: 900 twips gives 60 pixels, and 1000 gives 66.
    return twips / 15;
}

// One list column: its caption, the field name in the list query, its width in twips and its kind.
struct ListColumnRow {
    const char *caption;
    const char *field;
    int widthTwips;
    shell::ListColumn::Kind kind;
};

// The columns of the list grid: 0 to 2 stay in place, 3 to 42 scroll.
const ListColumnRow kListColumns[] = {
    {"Μητρώο", "RegNo", 900, shell::ListColumn::Kind::Text},
    {"Επώνυμο", "SurName", 1800, shell::ListColumn::Kind::Text},
    {"Όνομα", "Name", 1500, shell::ListColumn::Kind::Text},
    {"Όνομα Πατέρα", "FathersName", 1200, shell::ListColumn::Kind::Text},
    {"Επώνυμο Μητέρας", "MothersSurName", 1200, shell::ListColumn::Kind::Text},
    {"Όνομα Μητέρας", "MothersName", 1500, shell::ListColumn::Kind::Text},
    {"Επώνυμο Συζύγου", "HusbandsSurName", 1800, shell::ListColumn::Kind::Text},
    {"Όνομα Συζύγου", "HusbandsName", 1500, shell::ListColumn::Kind::Text},
    {"Φύλο", "Sex", 900, shell::ListColumn::Kind::Text},
    {"Ημ/νία Γέννησης", "DateOfBirth", 1000, shell::ListColumn::Kind::Date},
    {"Τόπος Γέννησης", "PlaceOfBirth", 1500, shell::ListColumn::Kind::Text},
    {"Α.Φ.Μ.", "TaxNo", 1000, shell::ListColumn::Kind::Text},
    {"Δ.Ο.Υ.", "TaxOffice", 1800, shell::ListColumn::Kind::Text},
    {"Δ.Α.Ταυτότητας", "IdCardNo", 1500, shell::ListColumn::Kind::Text},
    {"Ημ/νία Έκδοσης", "IdCardDate", 1000, shell::ListColumn::Kind::Date},
    {"Εκδούσα Αρχή", "IdCardOffice", 1500, shell::ListColumn::Kind::Text},
    {"Διεύθυνση", "Address", 1500, shell::ListColumn::Kind::Text},
    {"Περιοχή", "Area", 1000, shell::ListColumn::Kind::Text},
    {"Τ. Κώδικας", "ZipCode", 800, shell::ListColumn::Kind::Text},
    {"1ο Τηλέφωνο", "Phone0", 1200, shell::ListColumn::Kind::Text},
    {"2ο Τηλέφωνο", "Phone1", 1200, shell::ListColumn::Kind::Text},
    {"3ο Τηλέφωνο", "Phone2", 1200, shell::ListColumn::Kind::Text},
    {"email", "Email", 1200, shell::ListColumn::Kind::Text},
    {"Τράπεζα", "Bank", 1200, shell::ListColumn::Kind::Text},
    {"αρ. Λογαρ.", "BankAccount", 1200, shell::ListColumn::Kind::Text},
    {"IBAN", "iban", 2400, shell::ListColumn::Kind::Text},
    {"Δικαιούχος", "BankResponsible", 1500, shell::ListColumn::Kind::Text},
    {"Οικ. Κατάσταση", "FamilyStatus", 1000, shell::ListColumn::Kind::Text},
    {"Αρ. Παιδιών", "Children", 500, shell::ListColumn::Kind::Number},
    {"Αρ. ΗΔΚΑ", "DaysRight", 500, shell::ListColumn::Kind::Number},
    {"Ειδικότητα", "Speciality", 1200, shell::ListColumn::Kind::Text},
    {"Επίπεδο Μόρφωσης", "Education", 1500, shell::ListColumn::Kind::Text},
    {"Βασικές Σπουδές", "BaseStudies", 1500, shell::ListColumn::Kind::Text},
    {"Άλλες Σπουδές", "OtherStudies", 1500, shell::ListColumn::Kind::Text},
    {"Υπηκοότητα", "Nationality", 1200, shell::ListColumn::Kind::Text},
    {"Στοιχεία Διαβατηρίου", "Passport", 1500, shell::ListColumn::Kind::Text},
    {"Αρ. Κάρτας Αλλοδαπού", "ForeignNumber", 1500, shell::ListColumn::Kind::Text},
    {"Αρ. Βιβλιαρίου ΙΚΑ", "IKANumber", 1500, shell::ListColumn::Kind::Text},
    {"Αρ. Βιβλ. Ανηλίκου ΙΚΑ", "IKAChildNumber", 1500, shell::ListColumn::Kind::Text},
    {"Αρ. Βιβλιαρίου ΤΕΑΧ", "TEAXNumber", 1500, shell::ListColumn::Kind::Text},
    {"Αρ. Βιβλ. Ανηλίκου ΤΕΑΧ", "TEAXChildNumber", 1500, shell::ListColumn::Kind::Text},
    {"Αρ. Βιβλιαρίου ΤΕΑΙΓΕ", "TEAIGENumber", 1500, shell::ListColumn::Kind::Text},
    {"Αρ. Βιβλ. Ανηλίκου ΤΕΑΙΓΕ", "TEAIGEChildNumber", 1500, shell::ListColumn::Kind::Text},
};
// Passed to FreezeColumns; the first three rows of kListColumns stay in view while the others
// scroll.
constexpr int kFrozenColumns = 3;

using shell::CommandButton;

} // namespace

frmTeachers::frmTeachers(shell::WorkingContext &context, shell::MessageService &messages,
                         shell::frmMdi &mdi, QWidget *parent)
    : QWidget(parent), context_(context), held_(shell::HoldContext(context)), messages_(messages),
      mdi_(mdi)
{
    setObjectName(kWindowName);
    setWindowTitle(kCaption);
    setWindowIcon(mdi.windowIcon());

    // Keeps the wait cursor up while the panels are built and every combo is filled, until the
    // constructor returns.
    const shell::WaitCursor wait;
    BuildFilterPanel();
    BuildList();
    BuildCard();
    BuildCommandBar();
    BuildReInsertPanel();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(sspFilters, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(tdbg, 1);
    layout->addWidget(ssNewEdit, 1);
    layout->addWidget(sspCommand);

    shell::SetLocaleFormats(*this, context_, QStringLiteral("N"), QStringLiteral("0"));
    // Leave days may hold a part of a day; no grouping, no decimals shown when there are none.
    auto *daysRight = Control<shell::NumberInput>("mhDaysRight");
    daysRight->SetDisplayFormat(QStringLiteral("0.##"));
    daysRight->SetFormat(QStringLiteral("0.##"));
    // Moves of the list load no card until the first list read turns this on.
    mFollowList = false;
    mEditMode = false;
    FillTeacherFilterLists();
    // Read once for the window; Allowed and SetTeacherButtonsByRights consult mRights.
    mRights = shell::GetUserRights(context_, kWindowName);

    PlCombosSystem();
    FillMKlimList();
    FillMKlimUnifiedList();
    FillMKlimUnifiedTwoList();
    FillMKlimCategoryList();
    FillCompanyExtraGradeList();
    shell::FillBankCombo(*this);
    FillComboFromArray(*Control<QComboBox>("cmbSex"), SexEntries());
    FillComboFromArray(*Control<QComboBox>("cmbFamilyStatus"), FamilyStatusEntries());
    FillComboFromArray(*Control<QComboBox>("cmbIdCardType"), IdCardTypeEntries());
    // The card starts empty and locked against typing until an edit mode unlocks it.
    ClearTeacherCard();
    LockTeacherCard(true);

    // Only the filter panel shows at first; ContinueSelectClicked brings up the grid or the card
    // with the command bar.
    tdbg->hide();
    ssNewEdit->hide();
    sspCommand->hide();
    sspFilters->show();

    WireFieldRules();
    installEventFilter(this);
    // Every child existing now is filtered, so eventFilter handles Escape, Enter, locked combos
    // and focus changes for all of them.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // Only activation of this window's own frame runs Activated; other frames are ignored.
    connect(mdi_.MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (sub && sub->widget() == this)
            Activated();
    });
    // Once loaded, the window is the only one of its kind.
    mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_0"), false);
}

// The two lists and every widget are children of this window and go with it.
frmTeachers::~frmTeachers() = default;

// --- Building --------------------------------------------------------------------------------

void frmTeachers::BuildFilterPanel()
{
    sspFilters = new QGroupBox(QStringLiteral("Φίλτρα Επιλογής"));
    sspFilters->setObjectName(QStringLiteral("sspFilters"));
    auto *grid = new QGridLayout(sspFilters);
    cmbOrder = new QComboBox;
    cmbOrder->setObjectName(QStringLiteral("cmbOrder"));
    cmbPause = new QComboBox;
    cmbPause->setObjectName(QStringLiteral("cmbPause"));
    // Keeps the combo wide enough for the long display choices.
    cmbPause->setMinimumContentsLength(30);
    grid->addWidget(new QLabel(QStringLiteral("Ταξινόμηση")), 0, 0);
    grid->addWidget(cmbOrder, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Εμφάνιση")), 1, 0);
    grid->addWidget(cmbPause, 1, 1);
    cmdContinueSelect =
        CommandButton(QStringLiteral("cmdContinueSelect"), QStringLiteral("Συνέχεια"));
    cmdExitFilters = CommandButton(QStringLiteral("cmdExitFilters"), QStringLiteral("Κλείσιμο"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdContinueSelect);
    buttons->addWidget(cmdExitFilters);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(cmdContinueSelect, &QPushButton::clicked, this, &frmTeachers::ContinueSelectClicked);
    connect(cmdExitFilters, &QPushButton::clicked, this, [this] {
        // Setting the flag first makes closeEvent skip the unsaved-changes question.
        closingByProgram_ = true;
        close();
    });
}

void frmTeachers::FillTeacherFilterLists()
{
    // ContinueSelectClicked maps order index 0 to alphabetical and any other to register number,
    // and casts the pause index straight to PauseFilter, so these entries must keep that enum's
    // order.
    FillComboFromArray(*cmbOrder, {QStringLiteral("Αλφαβητικά"), QStringLiteral("Ανα Μητρώο")});
    FillComboFromArray(*cmbPause, {QStringLiteral("Εργαζομένων χωρίς ενεργή σύμβαση"),
                                   QStringLiteral("Εργαζομένων με ενεργή σύμβαση"),
                                   QStringLiteral("Όλων των Εργαζομένων")});
    cmbOrder->setCurrentIndex(0);
    // By default all employees are shown.
    cmbPause->setCurrentIndex(2);
}

void frmTeachers::BuildList()
{
    // Created before the grid and the navigator that bind to it.
    list_ = new shell::RecordList(context_.AppDatabase, this);
    tdbg = new QTableView;
    tdbg->setObjectName(QStringLiteral("tdbg"));
    SetupTeacherListColumns();
    shell::ShowRecordList(*tdbg, *list_);
    // Captions wider than their columns go on two lines.
    QHeaderView *header = tdbg->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    // Two text lines plus 8 pixels, room for the word-wrapped captions.
    header->setFixedHeight(2 * header->fontMetrics().height() + 8);
    shell::FreezeColumns(*tdbg, kFrozenColumns);
    // Column widths are applied again after every reset of the list's model, such as each new
    // read.
    connect(list_, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 0; c < int(std::size(kListColumns)); ++c)
            tdbg->setColumnWidth(c, Pixels(kListColumns[c].widthTwips));
    });
    // The window's own handling runs before the other windows hear of the move.
    connect(list_, &shell::RecordList::repositioned, this, &frmTeachers::ListRepositioned);
    // Created after the connect above, so frmTeachers handles a move before CurrentEmployee emits
    // changed.
    employee_ = new CurrentEmployee(*list_, this);
}

void frmTeachers::SetupTeacherListColumns()
{
    std::vector<shell::GridColumn> columns;
    for (const ListColumnRow &row : kListColumns) {
        shell::GridColumn column;
        column.caption = QString::fromUtf8(row.caption);
        column.field = QString::fromLatin1(row.field);
        // Number columns show as text in the grid; only dates keep their kind.
        column.kind = row.kind == shell::ListColumn::Kind::Date ? shell::GridColumn::Kind::Date
                                                                : shell::GridColumn::Kind::Text;
        columns.push_back(column);
    }
    // ContinueSelectClicked calls this setup again before every read.
    list_->SetColumns(std::move(columns));
    for (int c = 0; c < int(std::size(kListColumns)); ++c)
        tdbg->setColumnWidth(c, Pixels(kListColumns[c].widthTwips));
}

void frmTeachers::BuildCommandBar()
{
    sspCommand = new QFrame;
    sspCommand->setObjectName(QStringLiteral("sspCommand"));
    sspCommand->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(sspCommand);
    bar->setContentsMargins(4, 2, 4, 2);
    lbRowsFrom = new QLabel(QStringLiteral("Εγγραφή:"));
    lbRowsFrom->setObjectName(QStringLiteral("lbRowsFrom"));
    // Moves the same list, so each step reaches ListRepositioned.
    dDs = new shell::RecordNavigator(*list_);
    dDs->setObjectName(QStringLiteral("dDs"));
    // Updated by ShowRecordCount after each read or refresh.
    lbRows = new QLabel(QStringLiteral("Από:0"));
    lbRows->setObjectName(QStringLiteral("lbRows"));
    bar->addWidget(lbRowsFrom);
    bar->addWidget(dDs);
    bar->addWidget(lbRows);
    bar->addStretch(1);
    cmdNew = CommandButton(QStringLiteral("cmdNew"), QStringLiteral("Νέα Εγγραφή"));
    cmdEdit = CommandButton(QStringLiteral("cmdEdit"), QStringLiteral("Διόρθωση"));
    cmdDelete = CommandButton(QStringLiteral("cmdDelete"), QStringLiteral("Διαγραφή"));
    cmdReInsert = CommandButton(QStringLiteral("cmdReInsert"), QStringLiteral("Επανεγγραφή"));
    cmdSave = CommandButton(QStringLiteral("cmdSave"), QStringLiteral("Αποθήκευση"));
    cmdExit = CommandButton(QStringLiteral("cmdExit"), QStringLiteral("Φίλτρα"));
    cmdCancel = CommandButton(QStringLiteral("cmdCancel"), QStringLiteral("Ακύρωση"));
    for (QPushButton *button :
         {cmdNew, cmdEdit, cmdDelete, cmdReInsert, cmdSave, cmdExit, cmdCancel})
        bar->addWidget(button);
    connect(cmdNew, &QPushButton::clicked, this, &frmTeachers::NewClicked);
    connect(cmdEdit, &QPushButton::clicked, this, &frmTeachers::EditClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTeachers::CancelClicked);
    connect(cmdSave, &QPushButton::clicked, this, &frmTeachers::SaveClicked);
    connect(cmdExit, &QPushButton::clicked, this, &frmTeachers::FiltersClicked);
    connect(cmdDelete, &QPushButton::clicked, this, &frmTeachers::DeleteClicked);
    connect(cmdReInsert, &QPushButton::clicked, this, &frmTeachers::ReInsertClicked);
    // Starts in browse layout: navigation and New, Edit, Delete shown, Save and Cancel hidden.
    SetTeacherCommandButtons(false);
}

void frmTeachers::BuildReInsertPanel()
{
    // Parented to the window, not placed in its layout, so it lies over the other panels;
    // resizeEvent stretches it over the whole window.
    sspReInsert = new QFrame(this);
    sspReInsert->setObjectName(QStringLiteral("sspReInsert"));
    sspReInsert->setFrameShape(QFrame::Panel);
    sspReInsert->setFrameShadow(QFrame::Raised);
    sspReInsert->setAutoFillBackground(true);
    reInsertList_ = new shell::RecordList(context_.AppDatabase, this);
    // The Id column is hidden but stays in the list so ReInsertChosen can read the chosen person's
    // id.
    const auto column = [](const char *caption, const char *field, bool hidden = false) {
        shell::GridColumn c;
        c.caption = QString::fromUtf8(caption);
        c.field = QString::fromLatin1(field);
        c.hidden = hidden;
        return c;
    };
    reInsertList_->SetColumns(
        {column("ID", "Id", true), column("Μητρώο", "RegNo"), column("Επώνυμο", "SurName"),
         column("Όνομα", "Name"), column("Όνομα Πατέρα", "FathersName"),
         column("Διεύθυνση", "Address"), column("Περιοχή", "Area"), column("Τηλέφωνο", "Phone0")});
    tdbgReInsert = new QTableView;
    tdbgReInsert->setObjectName(QStringLiteral("tdbgReInsert"));
    // Only chosen here: the person is changed through the card and its checked save.
    shell::ShowRecordList(*tdbgReInsert, *reInsertList_);
    tdbgReInsert->horizontalHeader()->setStretchLastSection(true);
    cmdNewReInsert = CommandButton(QStringLiteral("cmdNewReInsert"), QStringLiteral("Επανεγγραφή"));
    cmdExitReInsert = CommandButton(QStringLiteral("cmdExitReInsert"), QStringLiteral("Ακύρωση"));
    auto *layout = new QVBoxLayout(sspReInsert);
    layout->addWidget(tdbgReInsert, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdNewReInsert);
    buttons->addWidget(cmdExitReInsert);
    layout->addLayout(buttons);
    connect(cmdNewReInsert, &QPushButton::clicked, this, &frmTeachers::ReInsertChosen);
    connect(cmdExitReInsert, &QPushButton::clicked, this, &frmTeachers::ExitReInsertClicked);
    // Hidden and disabled until ReInsertClicked finds persons to offer.
    sspReInsert->hide();
    sspReInsert->setEnabled(false);
}

// --- Filters and list ------------------------------------------------------------------------

void frmTeachers::ContinueSelectClicked()
{
    try {
        // The toolbar is set for this window before the read, even if the read then fails.
        mdi_.SetToolbarForForm(kWindowName, true);
        shell::FindUserUseAuthoritiesToolBar(mdi_);
        const shell::WaitCursor wait;
        SetupTeacherListColumns();
        // The company is captured now and stored into held_ only after both reads succeed.
        const shell::HeldContext held = shell::HoldContext(context_);
        // The pause index is cast straight to PauseFilter; order index 0 means alphabetical, any
        // other by register number.
        const QString sql = BuildTeacherListSql(
            held.companyId, static_cast<PauseFilter>(cmbPause->currentIndex()),
            cmbOrder->currentIndex() == 0 ? ListOrder::Alphabetical : ListOrder::RegNo);
        // The list and its first person are read before anything shows: a read that fails
        // leaves the window as it was.
        shell::RecordList::Rows rows = list_->ReadRows(sql);
        // The first person's record is read ahead, so the card fills without another read after
        // the rows show.
        std::optional<db::Recordset> first;
        if (!rows.IsEmpty())
            first =
                ReadPerson(context_.AppDatabase, rows.Value(0, QStringLiteral("Id")).toInt(), true);
        held_ = held;
        // Off while the rows are shown, so any move ShowRows causes loads no card; the card is
        // filled from first afterwards.
        mFollowList = false;
        list_->ShowRows(sql, std::move(rows));
        ShowRecordCount();
        mFollowList = true;
        if (list_->IsEmpty())
            ClearTeacherCard();
        else
            ShowTeacherRecord(std::move(first));
        // Menus and buttons are set only after the list and card are in place, since both depend
        // on whether the list is empty.
        EnableTeacherMenus(true);
        LockTeacherCard(true);
        SetTeacherButtonsByRights();
        ShowTeacherFilters(false);
    } catch (const std::exception &error) {
        // Turned back on after a failure too, since the throw may have come while it was off.
        mFollowList = true;
        shell::ShowException(messages_, windowTitle(),
                             QStringLiteral("frmTeachers_cmdContinueSelect_Click"), error);
        return;
    }
    // Focus goes to New only when the filter found nobody and the user may add.
    if (list_->IsEmpty() && cmdNew->isEnabled())
        cmdNew->setFocus(Qt::OtherFocusReason);
}

void frmTeachers::FiltersClicked()
{
    ShowTeacherFilters(true);
    EnableTeacherMenus(false);
    // Enter on the filter panel presses Continue only once this is set.
    filtersDefault_ = true;
    cmbOrder->setFocus(Qt::OtherFocusReason);
}

void frmTeachers::ShowRecordCount()
{
    // The count of the list as read: the rows it shows.
    mRecordCount = list_->RecordCount();
    // For example, 37 rows read show as "Από:37".
    lbRows->setText(QStringLiteral("Από:") + QString::number(mRecordCount));
}

void frmTeachers::ShowTeacherFilters(bool show)
{
    // The toolbar buttons from kFindButton to kBrowseButton hide while the filters show, and show
    // again otherwise.
    for (int button = shell::kFindButton; button <= shell::kBrowseButton; ++button)
        mdi_.SetButtonShown(button, !show);
    sspFilters->setVisible(show);
    sspFilters->setEnabled(show);
    if (show) {
        ssNewEdit->hide();
        tdbg->hide();
    } else {
        // Leaving the filters shows the grid or the card, according to the main window's browse
        // image.
        const bool table = mdi_.BrowseImage() == shell::kTableViewImage;
        tdbg->setVisible(table);
        ssNewEdit->setVisible(!table);
    }
    setWindowTitle(kCaption);
    sspCommand->setVisible(!show);
    sspCommand->setEnabled(!show);
}

void frmTeachers::ListRepositioned()
{
    if (list_->Returning())
        return;
    if (!list_->IsEmpty()) {
        EnableTeacherMenus(true);
        SetTeacherButtonsByRights();
        try {
            // Does nothing while mFollowList is off.
            LoadTeacherRecord();
        } catch (const std::exception &error) {
            // The card shows the person it showed, whole: the list goes back to that person, so
            // that a change or a delete acts on what is shown. A person no longer listed is
            // shown no more.
            if (mFollowList && !list_->ReturnTo(QStringLiteral("Id"), mMasterId))
                ClearTeacherCard();
            // Buttons are set again after going back, since the list's row and mMasterId may now
            // differ.
            SetTeacherButtonsByRights();
            // A busy database gets its own message, and any other error gets the general one.
            if (!shell::ToldBusy(messages_, windowTitle(),
                                 QStringLiteral("η επιλογή Εργαζομένου δεν άλλαξε"), error))
                shell::ShowException(messages_, windowTitle(),
                                     QStringLiteral("frmTeachers_dDs_Reposition"), error);
        }
        return;
    }
    // With the list empty, the windows that follow the current employee close, and Edit and Delete
    // are disabled.
    CloseWindowByProgram(mdi_, kNotesWindow);
    CloseWindowByProgram(mdi_, kContractsWindow);
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);
    EnableTeacherMenus(false);
    ClearTeacherCard();
}

bool frmTeachers::Allowed(Right right) const
{
    return shell::HasRight(mRights, right);
}

void frmTeachers::SetTeacherButtonsByRights()
{
    // Edit and Delete act on the list's person: only while the card shows that person.
    const bool shown = !list_->IsEmpty() && employee_->Id() == mMasterId;
    // shown is false when the list moved to a person the card has not loaded.
    shell::ApplyRecordRights(mRights, !shown, *cmdNew, *cmdEdit, *cmdDelete);
    // Taking a person over adds an employee: it needs the right to add.
    cmdReInsert->setEnabled(Allowed(kNewRight));
}

void frmTeachers::EnableTeacherMenus(bool enabled)
{
    // Asked to enable, the entries still stay off for an empty list.
    const bool on = enabled && !list_->IsEmpty();
    mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_1"), on);
    mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_2"), on);
}

void frmTeachers::Activated()
{
    context_.ActiveFormName = kWindowName;
    // The main window closes the database before it lets go of its windows.
    if (!context_.AppDatabase.isOpen() || mEditMode || (tdbg->isHidden() && ssNewEdit->isHidden()))
        return;
    mdi_.SetToolbarForForm(kWindowName, true);
    shell::FindUserUseAuthoritiesToolBar(mdi_);
}

void frmTeachers::TabChanged(int tab)
{
    // Deferred to the event loop and done only if the tab is still current then, so after quick
    // tab changes only the last one gets focus.
    QTimer::singleShot(0, this, [this, tab] {
        if (ssNewEdit->currentIndex() == tab)
            FocusFieldOfTab();
    });
}

void frmTeachers::FocusFieldOfTab()
{
    // The first field of tabs 0, 1, 2 and 4; tab 3 holds the tdbgFree grid, so its entry is null.
    static const char *const kFirstField[] = {"tbRegNo", "tbAddress", "tbAMKA", nullptr,
                                              "mhDateOfDuty"};
    const int tab = ssNewEdit->currentIndex();
    // Tabs beyond 4 or a current index of -1 move no focus.
    if (tab == 3)
        tdbgFree->setFocus(Qt::OtherFocusReason);
    else if (tab >= 0 && tab < 5 && kFirstField[tab])
        Control<QWidget>(kFirstField[tab])->setFocus(Qt::OtherFocusReason);
}

// --- What the find and sort windows use ------------------------------------------------------

QString frmTeachers::PgPublicSql() const
{
    // The find and sort windows read and replace the list's query through these members.
    return list_->RecordSource();
}

db::Database &frmTeachers::ListDatabase()
{
    return context_.AppDatabase;
}

QTableView *frmTeachers::ListGrid()
{
    return tdbg;
}

std::vector<shell::ListColumn> frmTeachers::ListColumns() const
{
    std::vector<shell::ListColumn> columns;
    for (const ListColumnRow &row : kListColumns)
        columns.push_back(
            {QString::fromUtf8(row.caption), QString::fromLatin1(row.field), row.kind, true});
    return columns;
}

QString frmTeachers::ListRecordSource() const
{
    return list_->RecordSource();
}

void frmTeachers::SetListRecordSource(const QString &sql)
{
    // A read that fails leaves the list, the card and the windows on the person as they were.
    list_->RefreshWith(sql);
    // The count is shown again after the new query is read.
    ShowRecordCount();
}

void frmTeachers::ListRowFound()
{
    // Loads only when the found row holds a different person from the card, so finding the shown
    // person reads nothing.
    if (!list_->IsEmpty() && employee_->Id() != mMasterId)
        LoadTeacherRecord();
}

// --- The card --------------------------------------------------------------------------------

bool frmTeachers::LoadTeacherRecord()
{
    // Returns true without reading while mFollowList is off, so callers such as EditClicked go on
    // with the card as shown.
    if (!mFollowList)
        return true;
    return ShowTeacherRecord(ReadPerson(context_.AppDatabase, employee_->Id(), true));
}

bool frmTeachers::ShowTeacherRecord(std::optional<db::Recordset> person)
{
    const std::int64_t id = employee_->Id();
    // No record means the person is gone: the user is warned, the list is read again and the card
    // and mMasterId are kept.
    if (!person) {
        messages_.Warning(windowTitle(), shell::EmployeeGoneText(context_, id));
        list_->Refresh();
        ShowRecordCount();
        return false;
    }
    // mMasterId names the person the card shows; SetTeacherButtonsByRights compares it with the
    // list's current row.
    mMasterId = id;
    FillCard(*person);
    // During an edit the buttons are left alone, since Save and Cancel stand in their place.
    if (!mEditMode)
        SetTeacherButtonsByRights();
    return true;
}

// --- Edit modes ------------------------------------------------------------------------------

void frmTeachers::SetTeacherCommandButtons(bool editing)
{
    // The row counter and navigator hide while editing, so the list cannot be moved from the bar.
    for (QWidget *counter : {static_cast<QWidget *>(lbRowsFrom), static_cast<QWidget *>(dDs),
                             static_cast<QWidget *>(lbRows)})
        counter->setVisible(!editing);
    shell::ShowCommandButtons({cmdNew, cmdReInsert, cmdEdit, cmdDelete, cmdExit}, !editing);
    shell::ShowCommandButtons({cmdSave, cmdCancel}, editing);
}

void frmTeachers::SetTeacherEditMode(bool editing)
{
    shell::LockForEdit(mdi_, kWindowName, editing);
    SetTeacherCommandButtons(editing);
    shell::ShowCardForEdit(*tdbg, *ssNewEdit, &mdi_, editing);
    if (!editing)
        setWindowTitle(kCaption);
    // Set before the card unlocks and the buttons are set, so these steps see the edit state.
    mEditMode = editing;
    // The card accepts typing only while editing.
    LockTeacherCard(!editing);
    // Leaving an edit gives the buttons back only as far as the user's rights go.
    if (!editing)
        SetTeacherButtonsByRights();
}

void frmTeachers::NewClicked()
{
    // A new employee needs the add right and a working company; a missing company is told to the
    // user.
    if (mEditMode || !Allowed(kNewRight) ||
        shell::ToldNoWorkingCompany(messages_, windowTitle(), context_))
        return;
    ClearTeacherCard();
    setWindowTitle(QStringLiteral("Εισαγωγή Νέου Εργαζόμενου"));
    SetTeacherEditMode(true);
    // The snapshot is taken of the cleared, unlocked card, so a Save with nothing typed only
    // leaves edit mode.
    mSnapshot = TakeTeacherSnapshot();
    ssNewEdit->setCurrentIndex(0);
    Control<QWidget>("tbRegNo")->setFocus(Qt::OtherFocusReason);
}

void frmTeachers::EditClicked()
{
    if (mEditMode || !Allowed(kEditRight) || list_->IsEmpty())
        return;
    try {
        // The person is read again before editing; a person deleted elsewhere returns false and
        // the edit does not start.
        if (!LoadTeacherRecord())
            return;
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), QStringLiteral("frmTeachers_cmdEdit_Click"),
                             error);
        return;
    }
    mMasterId = employee_->Id();
    // A nonzero link id makes SaveClicked require the edit right and write a correction.
    mLinkId = employee_->LinkId();
    setWindowTitle(QStringLiteral("Διόρθωση Εργαζόμενου"));
    SetTeacherEditMode(true);
    mSnapshot = TakeTeacherSnapshot();
    FocusFieldOfTab();
}

void frmTeachers::CancelClicked()
{
    if (!mEditMode)
        return;
    // An unchanged card cancels without asking; the question defaults to No.
    if (TakeTeacherSnapshot() != mSnapshot &&
        !messages_.Question(windowTitle(), kCancelQuestion, shell::Answer::No))
        return;
    // The stored person is read before the card leaves the edit: a read that a hold or a fault
    // stops keeps the clerk's typing in edit mode, to cancel again, never shown as stored.
    std::optional<db::Recordset> stored;
    try {
        // With an empty list nothing is read, and stored stays empty.
        if (!list_->IsEmpty())
            stored = ReadPerson(context_.AppDatabase, employee_->Id(), true);
    } catch (const std::exception &error) {
        if (!shell::ToldBusy(messages_, windowTitle(), QStringLiteral("η ακύρωση δεν έγινε"),
                             error))
            shell::ShowException(messages_, windowTitle(),
                                 QStringLiteral("frmTeachers_cmdCancel_Click"), error);
        return;
    }
    SetTeacherEditMode(false);
    // The grid is enabled again on leaving the edit.
    tdbg->setEnabled(true);
    try {
        if (list_->IsEmpty()) {
            SetTeacherButtonsByRights();
            ClearTeacherCard();
        } else {
            // A person deleted elsewhere meanwhile is told, and the list read again.
            ShowTeacherRecord(std::move(stored));
        }
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(),
                             QStringLiteral("frmTeachers_cmdCancel_Click"), error);
    }
}

// --- Save --------------------------------------------------------------------------------------

void frmTeachers::RefuseSave(const QString &text, QWidget *field)
{
    messages_.Warning(windowTitle(), text);
    // Switches to the first tab before focusing the refused field.
    ssNewEdit->setCurrentIndex(0);
    field->setFocus(Qt::OtherFocusReason);
}

bool frmTeachers::CheckCard()
{
    auto *surName = Control<QLineEdit>("tbSurName");
    // Surname is the only required name; spaces alone count as empty.
    if (surName->text().trimmed().isEmpty()) {
        RefuseSave(QStringLiteral("Λανθασμένο Επώνυμο Εργαζόμενου! Παρακαλώ διορθώστε ..."),
                   surName);
        return false;
    }
    auto *regNo = Control<QLineEdit>("tbRegNo");
    // The register number may be empty; otherwise it is looked up in the held company, with
    // mMasterId passed along.
    if (!regNo->text().trimmed().isEmpty() &&
        RegNoTaken(context_.AppDatabase, held_.companyId, StoredText(regNo->text()), mMasterId)) {
        RefuseSave(QStringLiteral("Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ..."), regNo);
        return false;
    }
    auto *birth = Control<shell::DateBox>("mhDateOfBirth");
    if (!birth->Date()) {
        RefuseSave(QStringLiteral("Η Ημ/νία Γέννησης Εργαζομένου είναι υποχρεωτική! Παρακαλώ "
                                  "διορθώστε ..."),
                   birth);
        return false;
    }
    auto *taxNo = Control<QLineEdit>("tbTaxNo");
    // A copy goes to IsValidTaxNo, so the field's text is untouched whatever the call does to its
    // argument.
    QString copy = taxNo->text();
    // Nine zeros is refused before the validity check; the message suggests eight equal digits,
    // such as 011111111, as a temporary number.
    if (taxNo->text() == QLatin1String("000000000") || !IsValidTaxNo(copy)) {
        RefuseSave(QStringLiteral("Το ΑΦΜ Εργαζομένου δεν είναι αποδεκτό! Παρακαλώ διορθώστε ..."
                                  "\r\n\r\n"
                                  "Αν δεν γνωρίζετε το ΑΦΜ, μπορείτε να καταχωρήσετε ένα "
                                  "προσωρινό ΑΦΜ με 8 ίδια ψηφία για να συνεχίσετε.\r\n"
                                  "πχ 011111111 ή 033333333 κλπ"),
                   taxNo);
        return false;
    }
    return true;
}

void frmTeachers::SaveClicked()
{
    if (!mEditMode)
        return;
    // A new person or a link to this company needs the right to add, a correction the right
    // to edit.
    if (!Allowed(mMasterId == 0 || mLinkId == 0 ? kNewRight : kEditRight))
        return;
    // An unchanged card ends the edit with no write; a re-insert clears mSnapshot, so its card
    // never compares equal here.
    if (TakeTeacherSnapshot() == mSnapshot) {
        mEditMode = false;
        SetTeacherEditMode(false);
        return;
    }
    // Checked before the card rules, so a company change is told even when fields are wrong, and
    // nothing is written.
    if (shell::ToldContextChangedSave(messages_, windowTitle(), held_, context_,
                                      shell::HeldKey::Company, kNotSaved))
        return;
    PersonSave saved;
    try {
        // Inside the try because the register-number check reads the database.
        if (!CheckCard())
            return;
        const shell::WaitCursor wait;
        // Writes under the held company, with the ids recorded when the edit began.
        saved = SavePerson(context_.AppDatabase, held_.companyId, mMasterId, mLinkId, CardValues());
    } catch (const std::exception &error) {
        // The write rolled back whole. A person deleted elsewhere ends the edit; otherwise
        // nothing of the window has changed yet: the card stays as typed, in edit mode, for
        // another save or a cancel.
        if (shell::ToldRecordGone(messages_, windowTitle(), error)) {
            LeaveAfterPersonGone();
            return;
        }
        // A busy database or a missing working company each gets its own message; anything else
        // gets the general one.
        if (!shell::ToldBusySave(messages_, windowTitle(), kNotSaved, error) &&
            !shell::ToldWorkingCompanyMissing(messages_, windowTitle(), kNotSaved, context_))
            shell::ShowException(messages_, windowTitle(), kSaveLocation, error);
        return;
    }
    // The write itself can find the register number taken, even after CheckCard passed; the edit
    // stays open on tab 0.
    if (saved.outcome == PersonSave::Outcome::RegNoTaken) {
        RefuseSave(QStringLiteral("Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ..."),
                   Control<QWidget>("tbRegNo"));
        return;
    }
    try {
        // A person entered or taken over: the planner's statistics follow the company's growth.
        if (mLinkId == 0)
            context_.AppDatabase.Optimize();
        // The stored master id replaces mMasterId, so a new person's own id is used to find their
        // row.
        mMasterId = saved.masterId;
        ShowStoredPerson();
    } catch (const std::exception &) {
        // The person is stored: the window stays, out of edit, and is not asked to save again.
        mEditMode = false;
        mFollowList = true;
        tdbg->setEnabled(true);
        SetTeacherEditMode(false);
        shell::ToldStoredNotRefreshed(messages_, windowTitle());
    }
}

void frmTeachers::ShowStoredPerson()
{
    const shell::WaitCursor wait;
    // Off during the refresh so its moves load no card; MoveListTo then loads the saved person.
    mFollowList = false;
    mEditMode = false;
    list_->Refresh();
    ShowRecordCount();
    tdbg->setEnabled(true);
    mFollowList = true;
    // Runs before edit mode ends, so the card already shows the stored row when the buttons are
    // set.
    MoveListTo(mMasterId);
    SetTeacherEditMode(false);
}

// The person of the card was deleted by another workstation, as told: the edit ends with nothing
// stored and the list is read again without the person.
void frmTeachers::LeaveAfterPersonGone()
{
    // Cleared before leaving edit mode, so no unsaved-changes check applies to the typing that is
    // dropped.
    mEditMode = false;
    SetTeacherEditMode(false);
    tdbg->setEnabled(true);
    try {
        const shell::WaitCursor wait;
        list_->Refresh();
        ShowRecordCount();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), kSaveLocation, error);
    }
}

// Stands the list on the person and loads the card from the stored row; when the filter does not
// show the person, the list stays on its first row, whose card is shown.
void frmTeachers::MoveListTo(std::int64_t masterId)
{
    const int row = list_->FindRow(QStringLiteral("Id"), masterId);
    // When the row is absent or already current, MoveTo would not move, so ListRepositioned is
    // called directly to load the card; otherwise MoveTo's repositioned signal loads it.
    if (row < 0 || row == list_->CurrentRow())
        ListRepositioned();
    else
        list_->MoveTo(row);
}

// A failure that leaves the window's list and card uncertain (a delete, or the refresh after a
// save that stands): the window closes.
void frmTeachers::CloseAfterFailure(const QString &location, const std::exception &error)
{
    // Cleared so that closeEvent asks nothing; other forms are enabled again before the close.
    mEditMode = false;
    shell::ShowException(messages_, windowTitle(), location, error);
    shell::EnableOtherForms(mdi_, kWindowName, true);
    closingByProgram_ = true;
    close();
}

// --- Delete ------------------------------------------------------------------------------------

void frmTeachers::DeleteClicked()
{
    if (mEditMode || !Allowed(kDeleteRight) || list_->IsEmpty() ||
        shell::ToldContextChangedDelete(messages_, windowTitle(), held_, context_,
                                        shell::HeldKey::Company))
        return;
    const QString title = windowTitle();
    if (!messages_.DangerQuestion(title, QStringLiteral("Προσοχή! Η διαγραφή του στοιχείου είναι "
                                                        "μόνιμη. Είσαστε σίγουροι για την "
                                                        "διαγραφή;")))
        return;
    // The ids are read once, before the questions, so the delete acts on the person the user was
    // asked about.
    const std::int64_t masterId = employee_->Id();
    const std::int64_t linkId = employee_->LinkId();
    try {
        bool pays = false;
        {
            const shell::WaitCursor wait;
            // In its own scope, so the wait cursor is gone before the second question shows.
            pays = HasStoredPays(context_.AppDatabase, masterId);
        }
        if (pays && !messages_.DangerQuestion(
                        title, QStringLiteral("Προσοχή! Ο εργαζόμενος που έχετε επιλέξει για "
                                              "διαγραφή, έχει Αποθηκευμένες Μισθοδοσίες.\r\nΑν "
                                              "τον διαγράψετε σβήνονται ΟΡΙΣΤΙΚΑ και "
                                              "αυτές.\r\n\r\nΕίστε σίγουροι για την Διαγραφή;")))
            return;
    } catch (const std::exception &error) {
        shell::ShowException(messages_, title, QStringLiteral("frmTeachers_cmdDelete_Click"),
                             error);
        return;
    }
    try {
        const shell::WaitCursor wait;
        // A SentPays result deletes nothing and leaves the list as it is.
        if (DeleteEmployee(context_.AppDatabase, held_.companyId, masterId, linkId) ==
            EmployeeDeletion::SentPays) {
            messages_.Warning(title, QStringLiteral("Η διαγραφή δεν έγινε! Ο εργαζόμενος έχει "
                                                    "μισθοδοσίες σε αυτή την Εταιρία που έχουν "
                                                    "ήδη αποσταλεί (Α.Π.Δ., Εφορία ή Τράπεζα)."));
            return;
        }
        // Added to the context's EmployeesDeletedHere set only after a delete that went through.
        context_.EmployeesDeletedHere.insert(masterId);
    } catch (const std::exception &error) {
        // A failed delete leaves the list and card uncertain, so the window closes.
        CloseAfterFailure(QStringLiteral("Διαγραφή Εργαζόμενου"), error);
        return;
    }
    try {
        const shell::WaitCursor wait;
        // A failed refresh after a completed delete is only shown; the window stays open.
        list_->Refresh();
        ShowRecordCount();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, title, QStringLiteral("frmTeachers_cmdDelete_Click"),
                             error);
    }
}

// --- Re-insert of a person of another company ---------------------------------------------------

void frmTeachers::ReInsertClicked()
{
    if (mEditMode || !Allowed(kNewRight) ||
        shell::ToldNoWorkingCompany(messages_, windowTitle(), context_))
        return;
    try {
        const shell::WaitCursor wait;
        // The offered persons are read for the held company, not the current working one.
        reInsertList_->SetRecordSource(ReInsertListSql(held_.companyId));
        reInsertList_->Refresh();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(),
                             QStringLiteral("frmTeachers_cmdReInsert_Click"), error);
        return;
    }
    // With nobody to offer, the user is warned and the chooser stays hidden.
    if (reInsertList_->IsEmpty()) {
        messages_.Warning(windowTitle(),
                          QStringLiteral("Δεν υπάρχουν διαθέσιμοι Εργαζόμενοι για Επανεγγραφή!"));
        return;
    }
    ShowReInsertPanel(true);
}

void frmTeachers::ShowReInsertPanel(bool show)
{
    // While the chooser shows, other windows and this window's toolbar are disabled; on hiding,
    // the toolbar is rebuilt.
    shell::EnableOtherForms(mdi_, kWindowName, !show);
    mdi_.SetToolbarForForm(kWindowName, !show);
    if (!show)
        shell::FindUserUseAuthoritiesToolBar(mdi_);
    tdbg->setEnabled(!show);
    // The commands behind the chooser wait for it.
    sspCommand->setEnabled(!show);
    sspReInsert->setEnabled(show);
    sspReInsert->setVisible(show);
    if (show) {
        ssNewEdit->hide();
        tdbg->hide();
        sspReInsert->raise();
        tdbgReInsert->setFocus(Qt::OtherFocusReason);
    } else {
        const bool table = mdi_.BrowseImage() == shell::kTableViewImage;
        tdbg->setVisible(table);
        ssNewEdit->setVisible(!table);
        // Leaving the chooser titles the window as the card, whichever of grid or card shows.
        setWindowTitle(QStringLiteral("Καρτέλα Εργαζομένου"));
        sspReInsert->lower();
    }
}

void frmTeachers::ExitReInsertClicked()
{
    ShowReInsertPanel(false);
}

void frmTeachers::ReInsertChosen()
{
    if (mEditMode || !Allowed(kNewRight) || reInsertList_->IsEmpty())
        return;
    // The menu entries for the following windows stay off while a taken-over person is edited.
    mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_1"), false);
    mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_2"), false);
    LockTeacherCard(false);
    // Read from the chooser's hidden Id column of its current row.
    const std::int64_t chosen = reInsertList_->Field(QStringLiteral("Id")).toInt();
    try {
        std::optional<db::Recordset> person = ReadPerson(context_.AppDatabase, chosen, false);
        // A person gone since the chooser was filled is told; the chooser stays open and the
        // card's fields may still have been unlocked above.
        if (!person) {
            messages_.Warning(windowTitle(),
                              QStringLiteral("Ο Εργαζόμενος έχει διαγραφεί από άλλο Χρήστη!"));
            return;
        }
        FillCard(*person);
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(),
                             QStringLiteral("frmTeachers_cmdNewReInsert_Click"), error);
        return;
    }
    mMasterId = chosen;
    // A zero link id makes SaveClicked require the add right and write a new link of the chosen
    // person to the held company, then run Optimize.
    mLinkId = 0;
    RefreshHeadingLabels();
    setWindowTitle(QStringLiteral("Επανεγγραφή Εργαζόμενου"));
    LockTeacherCard(false);
    EnterReInsertEditMode();
    ssNewEdit->setCurrentIndex(0);
    Control<QWidget>("tbRegNo")->setFocus(Qt::OtherFocusReason);
    // Never equal to the card: the save always checks and writes, the cancel always asks.
    mSnapshot.clear();
}

void frmTeachers::EnterReInsertEditMode()
{
    // Sets up the edit by hand instead of through SetTeacherEditMode, showing the card directly
    // and hiding the chooser.
    shell::LockForEdit(mdi_, kWindowName, true);
    mEditMode = true;
    SetTeacherCommandButtons(true);
    // The chooser disabled the command bar; it is enabled again for Save and Cancel.
    sspCommand->setEnabled(true);
    sspReInsert->setEnabled(false);
    sspReInsert->hide();
    tdbg->hide();
    ssNewEdit->show();
    ssNewEdit->setCurrentIndex(0);
}

// --- Closing, layout, keys ---------------------------------------------------------------------

QSize frmTeachers::sizeHint() const
{
    // 12000 by 9600 twips gives 800 by 640 pixels.
    return {Pixels(12000), Pixels(9600)};
}

// The first showing places the window's frame below and right of the windows opened before.
void frmTeachers::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Placed on the first showing only, so later shows leave the frame where the user put it.
    if (placed_)
        return;
    placed_ = true;
    shell::PlaceCascaded(*this, mdi_);
}

void frmTeachers::closeEvent(QCloseEvent *event)
{
    // Asks only when the user closes during an edit with a changed card; a No keeps the window
    // open.
    if (!closingByProgram_ && !ClosedByProgram(*this) && mEditMode &&
        TakeTeacherSnapshot() != mSnapshot &&
        !messages_.Question(windowTitle(), kCancelQuestion, shell::Answer::No)) {
        // Cleared so that a later close is asked about again.
        closingByProgram_ = false;
        event->ignore();
        return;
    }
    try {
        // The windows on the list go first: closing, they would enable their entries again.
        CloseWindowByProgram(mdi_, kNotesWindow);
        CloseWindowByProgram(mdi_, kContractsWindow);
        // Entry 0 is enabled again so the window can be reopened; entries 1 and 2 go off with the
        // list.
        mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_0"), true);
        mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_1"), false);
        mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_2"), false);
        shell::RestoreAfterChangeDialog(mdi_, kWindowName);
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), QStringLiteral("frmTeachers_Form_Unload"),
                             error);
    }
    // Accepted even when the cleanup threw, so the window always closes here.
    event->accept();
}

void frmTeachers::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Both overlay panels cover the whole window after every resize.
    sspSynonymous->setGeometry(0, 0, width(), height());
    sspReInsert->setGeometry(0, 0, width(), height());
}

QPushButton *frmTeachers::CancelButton() const
{
    // Picks the panel in front: filters, then the re-insert chooser, then an edit, and otherwise
    // the Filters button.
    if (!sspFilters->isHidden())
        return cmdExitFilters;
    if (!sspReInsert->isHidden())
        return cmdExitReInsert;
    if (mEditMode)
        return cmdCancel;
    return cmdExit;
}

bool frmTeachers::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // A combo with the locked property takes only Tab, Backtab and Escape, so a locked card
        // cannot change from the keyboard.
        if (auto *combo = qobject_cast<QComboBox *>(watched);
            combo && combo->property("locked").toBool() && key->key() != Qt::Key_Tab &&
            key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Escape)
            return true;
        if (key->key() == Qt::Key_Escape) {
            // Escape presses the cancel button for the panel in front if it is visible, and is
            // always consumed.
            if (QPushButton *cancel = CancelButton(); cancel && !cancel->isHidden())
                cancel->click();
            return true;
        }
        // F1 and the page keys are swallowed while the card shows.
        if (!ssNewEdit->isHidden() && (key->key() == Qt::Key_F1 || key->key() == Qt::Key_PageUp ||
                                       key->key() == Qt::Key_PageDown))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!sspFilters->isHidden()) {
                // On the filter panel, Enter presses Continue only after FiltersClicked has set
                // filtersDefault_; otherwise it is swallowed.
                if (filtersDefault_)
                    cmdContinueSelect->click();
                return true;
            }
            if (!sspSynonymous->isHidden()) {
                cmdContinueSynonymous->click();
                return true;
            }
            // Elsewhere Enter is passed to the main window's shortcuts as the card-view key, and
            // the event then goes on as usual.
            int keyCode = shell::kCardViewKey;
            shell::GlobalShortcutKeys(mdi_, keyCode);
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // Clicks and wheel turns on a locked combo are swallowed, so its choice cannot change.
        if (auto *combo = qobject_cast<QComboBox *>(watched);
            combo && combo->property("locked").toBool())
            return true;
        break;
    case QEvent::FocusIn: {
        auto *box = qobject_cast<QLineEdit *>(watched);
        // Only line edits registered in controls_ are watched; the surname is kept in
        // surNameOnEntry_ as it was on entry.
        if (!box || !controls_.contains(box->objectName()))
            break;
        if (box->objectName() == QLatin1String("tbSurName"))
            surNameOnEntry_ = box->text();
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing focus to another window or a popup does not count as leaving the field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        // Leaving the codes list hides its frame.
        if (watched == lstCodes) {
            fraCodes->hide();
            break;
        }
        // FieldLeft runs only for registered line edits, and only when focus moves to another
        // control in the window.
        if (auto *field = qobject_cast<QLineEdit *>(watched);
            field && controls_.value(field->objectName()) == field)
            FieldLeft(field);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace people
