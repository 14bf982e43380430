#include "contracts/employees/frm_teachers_relations.h"
#include "people/employee_step_bar.h"

#include "people/current_employee.h"
#include "shell/date_box.h"
#include "shell/grid_column.h"
#include "shell/locale_inputs.h"
#include "shell/main_window.h"
#include "shell/message_service.h"
#include "shell/record_list.h"
#include "shell/user_rights.h"
#include "shell/wait_cursor.h"
#include "shell/window_coordination.h"
#include "shell/working_context.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace contracts {

namespace {

const QString kWindowName = QStringLiteral("frmTeachersRelations");
const QString kCaption = QStringLiteral("Συμβάσεις Εργαζομένων");
const QString kSaveLocation = QStringLiteral("Αποθήκευση Σύμβασης Εργαζόμενου");
const QString kDeleteLocation = QStringLiteral("Διαγραφή Σύμβασης Εργαζομένου");
const QString kLoadLocation = QStringLiteral("frmTeachersRelations_loadRow");
const QString kPleaseMend = QStringLiteral(" Παρακαλώ διορθώστε ...");

enum Right { kNewRight = 0, kEditRight = 1, kDeleteRight = 2 };
constexpr int kSecondWeekTab = 3;

QPushButton *Button(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QComboBox *YesNoList(const QString &name, const QString &no, const QString &yes)
{
    auto *list = new QComboBox;
    list->setObjectName(name);
    list->addItems({no, yes});
    list->setCurrentIndex(-1);
    return list;
}

std::vector<shell::GridValueItem> Shown(const QString &no, const QString &yes)
{
    return {{0, no}, {-1, yes}};
}

void SetYesNo(QComboBox *list, bool value)
{
    list->setCurrentIndex(value ? 1 : 0);
}

// A list without a choice keeps false.
bool YesNoOf(const QComboBox *list)
{
    return list->currentIndex() == 1;
}

int Chosen(const std::array<QRadioButton *, 3> &options)
{
    for (int i = 0; i < 3; ++i)
        if (options[i]->isChecked())
            return i;
    return -1;
}

void Choose(const std::array<QRadioButton *, 3> &options, int index)
{
    for (int i = 0; i < 3; ++i) {
        // An exclusive group keeps one button checked: clear it without the group.
        options[i]->setAutoExclusive(false);
        options[i]->setChecked(i == index);
        options[i]->setAutoExclusive(true);
        QFont font = options[i]->font();
        font.setBold(i == index);
        options[i]->setFont(font);
    }
}

} // namespace

frmTeachersRelations::frmTeachersRelations(shell::WorkingContext &context,
                                           shell::MessageService &messages, shell::frmMdi &mdi,
                                           people::CurrentEmployee &employee, QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(mdi), employee_(&employee)
{
    setObjectName(kWindowName);
    setWindowTitle(kCaption);
    setWindowIcon(mdi.windowIcon());

    const people::EmployeeStepBar bar = people::MakeEmployeeStepBar();
    cmdPrevious = bar.cmdPrevious;
    cmdNext = bar.cmdNext;
    lbGeneral = bar.lbGeneral;

    dDs = new shell::RecordList(context_.AppDatabase, this);
    const QString no = QStringLiteral("Όχι");
    const QString yes = QStringLiteral("Ναι");
    using Kind = shell::GridColumn::Kind;
    dDs->SetColumns({
        {QStringLiteral("Σύμβαση"), QStringLiteral("wRelation")},
        {.caption = QStringLiteral("Είδος Σύμβασης"),
         .field = QStringLiteral("PayWay"),
         .kind = Kind::ValueList,
         .items = {{0, QStringLiteral("Μισθωτός")},
                   {1, QStringLiteral("Ωρομίσθιος")},
                   {2, QStringLiteral("Ημερομίσθιος")}}},
        {.caption = QStringLiteral("Ενεργή Σύμβαση"),
         .field = QStringLiteral("EnabledRelation"),
         .kind = Kind::ValueList,
         .items = Shown(no, yes)},
        {.caption = QStringLiteral("Ημ/νία Έναρξης Σύμβασης"),
         .field = QStringLiteral("StartDate"),
         .kind = Kind::Date},
        {.caption = QStringLiteral("Ημ/νία Λήξης Σύμβασης"),
         .field = QStringLiteral("EndDate"),
         .kind = Kind::Date},
        {.caption = QStringLiteral("Σύμβαση Ορισμένου Χρόνου"),
         .field = QStringLiteral("SubRelation"),
         .kind = Kind::ValueList,
         .items = Shown(no, yes)},
        {.caption = QStringLiteral("Κύρια Αμοιβή"),
         .field = QStringLiteral("BasicRelation"),
         .kind = Kind::ValueList,
         .items = Shown(no, yes)},
        {.caption = QStringLiteral("Παρακράτηση ΦΜΥ"),
         .field = QStringLiteral("FMYBaseOnPrc"),
         .kind = Kind::ValueList,
         .items = Shown(QStringLiteral("Βάσει Κλίμακας"), QStringLiteral("Βάσει Ποσοστού"))},
        {.caption = QStringLiteral("Κρατήσεις"),
         .field = QStringLiteral("IKABaseOnDay"),
         .kind = Kind::ValueList,
         .items = Shown(QStringLiteral("Βάσει Βασικού Μισθού ΙΚΑ"),
                        QStringLiteral("Βάσει Ημερομισθίου"))},
        {.caption = QStringLiteral("Εβδομαδιαίες Ώρες Απασχόλησης"),
         .field = QStringLiteral("WeeklyHours"),
         .kind = Kind::Number,
         .format = QStringLiteral("###")},
        {.caption = QStringLiteral("Μηνιαία Ασφαλιστικά Ημερομίσθια"),
         .field = QStringLiteral("IKADays"),
         .kind = Kind::Number,
         .format = QStringLiteral("###")},
        {QStringLiteral("Ωράριο Εργασίας"), QStringLiteral("TWorkingHours")},
    });
    tdbg = new QTableView;
    tdbg->setObjectName(QStringLiteral("tdbg"));
    shell::ShowRecordList(*tdbg, *dDs);
    tdbg->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    BuildCard();
    views_ = new QStackedWidget;
    views_->addWidget(tdbg);
    views_->addWidget(ssNewEdit);

    lbRows = new QLabel;
    lbRows->setObjectName(QStringLiteral("lbRows"));
    cmdNew = Button(QStringLiteral("cmdNew"), QStringLiteral("Νέα Εγγραφή"));
    cmdEdit = Button(QStringLiteral("cmdEdit"), QStringLiteral("Διόρθωση"));
    cmdDelete = Button(QStringLiteral("cmdDelete"), QStringLiteral("Διαγραφή"));
    cmdSave = Button(QStringLiteral("cmdSave"), QStringLiteral("Αποθήκευση"));
    cmdCancel = Button(QStringLiteral("cmdCancel"), QStringLiteral("Ακύρωση"));
    cmdExit = Button(QStringLiteral("cmdExit"), QStringLiteral("Κλείσιμο"));

    auto *heading = new QHBoxLayout;
    heading->addWidget(cmdPrevious);
    heading->addWidget(lbGeneral, 1);
    heading->addWidget(cmdNext);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lbRows);
    buttons->addStretch(1);
    for (QPushButton *button : {cmdNew, cmdEdit, cmdDelete, cmdSave, cmdCancel, cmdExit})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(heading);
    layout->addWidget(views_, 1);
    layout->addLayout(buttons);

    connect(cmdPrevious, &QToolButton::clicked, this, [this] {
        if (!mEditing && employee_ && !employee_->IsFirst())
            employee_->MovePrevious();
    });
    connect(cmdNext, &QToolButton::clicked, this, [this] {
        if (!mEditing && employee_ && !employee_->IsLast())
            employee_->MoveNext();
    });
    connect(cmdNew, &QPushButton::clicked, this, &frmTeachersRelations::NewClicked);
    connect(cmdEdit, &QPushButton::clicked, this, &frmTeachersRelations::EditClicked);
    connect(cmdDelete, &QPushButton::clicked, this, &frmTeachersRelations::DeleteClicked);
    connect(cmdSave, &QPushButton::clicked, this, &frmTeachersRelations::SaveContract);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTeachersRelations::CancelClicked);
    connect(cmdExit, &QPushButton::clicked, this,
            [this] { people::CloseWindowByProgram(mdi_, kWindowName); });
    connect(dDs, &shell::RecordList::repositioned, this,
            &frmTeachersRelations::ListRepositioned);
    connect(&employee, &people::CurrentEmployee::changed, this,
            &frmTeachersRelations::EmployeeMoved);
    connect(mdi_.MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (sub && sub->widget() == this)
            Activated();
    });

    mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_1"), false);
    shell::SetLocaleFormats(*this, context_);
    mRights = shell::GetUserRights(context_, kWindowName);
    FillContractCombos();
    LoadCompanyHours();
    LoadTeachers();
    LockContractControls(true);
    SetContractEditMode(false);
}

void frmTeachersRelations::BuildCard()
{
    ssNewEdit = new QTabWidget;
    ssNewEdit->setObjectName(QStringLiteral("ssNewEdit"));
    auto *general = new QWidget;

    cmbRelationType = new QComboBox;
    cmbRelationType->setObjectName(QStringLiteral("cmbRelationType"));
    const QStringList payWays = {QStringLiteral("Μισθωτός"), QStringLiteral("Ωρομίσθιος"),
                                 QStringLiteral("Ημερομίσθιος")};
    const QStringList capacities = {QStringLiteral("Καθηγητής Φροντ."), QStringLiteral("Λοιπές"),
                                    QStringLiteral("Καθηγητής Ιδ. Σχ.")};
    auto *payWayBox = new QGroupBox(QStringLiteral("Επιλογή Είδους Σύμβασης"));
    auto *payWayRow = new QHBoxLayout(payWayBox);
    auto *capacityBox = new QGroupBox(QStringLiteral("Ιδιότητα"));
    auto *capacityRow = new QHBoxLayout(capacityBox);
    for (int i = 0; i < 3; ++i) {
        obPayWay[i] = new QRadioButton(payWays[i]);
        obPayWay[i]->setObjectName(QStringLiteral("obPayWay%1").arg(i));
        payWayRow->addWidget(obPayWay[i]);
        obRelationType[i] = new QRadioButton(capacities[i]);
        obRelationType[i]->setObjectName(QStringLiteral("obRelationType%1").arg(i));
        capacityRow->addWidget(obRelationType[i]);
    }
    const QString no = QStringLiteral("Όχι");
    const QString yes = QStringLiteral("Ναι");
    cmbEnabledRelation = YesNoList(QStringLiteral("cmbEnabledRelation"), no, yes);
    cmbSubRelation = YesNoList(QStringLiteral("cmbSubRelation"), no, yes);
    cmbBasicRelation = YesNoList(QStringLiteral("cmbBasicRelation"), no, yes);
    mhStartDate = new shell::DateBox(context_);
    mhStartDate->setObjectName(QStringLiteral("mhStartDate"));
    mhEndDate = new shell::DateBox(context_);
    mhEndDate->setObjectName(QStringLiteral("mhEndDate"));
    cmbIKABaseOnDay = YesNoList(QStringLiteral("cmbIKABaseOnDay"),
                                QStringLiteral("Βάσει Βασικού Μισθού ΙΚΑ"),
                                QStringLiteral("Βάσει Ημερομισθίου"));
    cmbFMYBaseOnPrc = YesNoList(QStringLiteral("cmbFMYBaseOnPrc"), QStringLiteral("Βάσει Κλίμακας"),
                                QStringLiteral("Βάσει Ποσοστού"));
    mhWeeklyHours = new shell::NumberInput;
    mhWeeklyHours->setObjectName(QStringLiteral("mhWeeklyHours"));
    mhIKADays = new shell::NumberInput;
    mhIKADays->setObjectName(QStringLiteral("mhIKADays"));
    tbTWorkingHours = new QLineEdit;
    tbTWorkingHours->setObjectName(QStringLiteral("tbTWorkingHours"));
    tbTWorkingHours->setMaxLength(200);

    auto *dates = new QHBoxLayout;
    dates->addWidget(mhStartDate);
    dates->addWidget(mhEndDate);
    auto *duration = new QGroupBox(QStringLiteral("Διάρκεια Σύμβασης"));
    auto *durationForm = new QFormLayout(duration);
    durationForm->addRow(QStringLiteral("Σύμβαση Ορισμένου Χρόνου"), cmbSubRelation);
    durationForm->addRow(QStringLiteral("Κύρια Αμοιβή"), cmbBasicRelation);
    durationForm->addRow(QStringLiteral("Έναρξη-Λήξη Σύμβασης"), dates);
    auto *deductions = new QGroupBox(QStringLiteral("Κρατήσεις"));
    auto *deductionsForm = new QFormLayout(deductions);
    deductionsForm->addRow(QStringLiteral("Κρατήσεις"), cmbIKABaseOnDay);
    deductionsForm->addRow(QStringLiteral("Παρακράτηση ΦΜΥ ΜΗ ΛΗΦΕΙΣΑΣ ΑΔΕΙΑΣ"), cmbFMYBaseOnPrc);
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Σύμβαση"), cmbRelationType);
    top->addRow(QStringLiteral("Ενεργή Σύμβαση"), cmbEnabledRelation);
    auto *hours = new QFormLayout;
    hours->addRow(QStringLiteral("Ώρες Εργασίας"), mhWeeklyHours);
    hours->addRow(QStringLiteral("Ημέρες Εργασίας"), mhIKADays);
    hours->addRow(QStringLiteral("Ωράριο Εργασίας"), tbTWorkingHours);

    auto *generalLayout = new QVBoxLayout(general);
    generalLayout->addLayout(top);
    generalLayout->addWidget(payWayBox);
    generalLayout->addWidget(capacityBox);
    generalLayout->addWidget(duration);
    generalLayout->addWidget(deductions);
    generalLayout->addLayout(hours);
    generalLayout->addStretch(1);

    ssNewEdit->addTab(general, QStringLiteral("Γενικά Στοιχεία"));
    for (const QString &tab :
         {QStringLiteral("Ανάλυση Μισθού"), QStringLiteral("Ωρ. Πρόγρ. 1η Εβδ."),
          QStringLiteral("Ωρ. Πρόγρ. 2η Εβδ."), QStringLiteral("Στοιχεία ΕΦΚΑ"),
          QStringLiteral("Στοιχεία ΟΑΕΔ"), QStringLiteral("Ψηφιακή Οργ. Χρόνου")})
        ssNewEdit->addTab(new QWidget, tab);
}

QSize frmTeachersRelations::sizeHint() const
{
    return {900, 580};
}

void frmTeachersRelations::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        const int offset = shell::CascadeOffset(mdi_);
        frame->resize(frame->sizeHint());
        frame->move(offset, offset);
    }
}

void frmTeachersRelations::FillContractCombos()
{
    cmbRelationType->clear();
    db::Recordset types = context_.AppDatabase.Query(
        QStringLiteral("SELECT Id, Relation FROM Relations ORDER BY RelationType"));
    for (; !types.Eof(); types.MoveNext())
        cmbRelationType->addItem(types[QStringLiteral("Relation")].toString(),
                                 qlonglong(types[QStringLiteral("Id")].toInt()));
    cmbRelationType->setCurrentIndex(-1);
}

void frmTeachersRelations::ClearContractForm()
{
    mContractId = 0;
    ShowFields(ContractFields{});
    for (QComboBox *list : {cmbEnabledRelation, cmbSubRelation, cmbBasicRelation,
                            cmbIKABaseOnDay, cmbFMYBaseOnPrc})
        list->setCurrentIndex(-1);
}

void frmTeachersRelations::ShowFields(const ContractFields &fields)
{
    cmbRelationType->setCurrentIndex(cmbRelationType->findData(qlonglong(fields.relationId)));
    Choose(obPayWay, fields.payWay);
    Choose(obRelationType, fields.relationType);
    mhStartDate->SetDate(fields.startDate.value_or(QDate()));
    mhEndDate->SetDate(fields.endDate.value_or(QDate()));
    SetYesNo(cmbEnabledRelation, fields.enabledRelation);
    SetYesNo(cmbSubRelation, fields.subRelation);
    SetYesNo(cmbBasicRelation, fields.basicRelation);
    SetYesNo(cmbIKABaseOnDay, fields.ikaBaseOnDay);
    SetYesNo(cmbFMYBaseOnPrc, fields.fmyBaseOnPrc);
    mhWeeklyHours->SetValue(fields.weeklyHours);
    mhIKADays->SetValue(fields.ikaDays);
    tbTWorkingHours->setText(fields.workingHours);
}

ContractFields frmTeachersRelations::CardFields() const
{
    ContractFields fields;
    fields.relationId = cmbRelationType->currentIndex() < 0
                            ? 0
                            : cmbRelationType->currentData().toLongLong();
    fields.payWay = Chosen(obPayWay);
    fields.relationType = Chosen(obRelationType);
    fields.startDate = mhStartDate->Date();
    fields.endDate = mhEndDate->Date();
    fields.enabledRelation = YesNoOf(cmbEnabledRelation);
    fields.subRelation = YesNoOf(cmbSubRelation);
    fields.basicRelation = YesNoOf(cmbBasicRelation);
    fields.ikaBaseOnDay = YesNoOf(cmbIKABaseOnDay);
    fields.fmyBaseOnPrc = YesNoOf(cmbFMYBaseOnPrc);
    fields.weeklyHours = mhWeeklyHours->Value().value_or(0);
    fields.ikaDays = mhIKADays->Value().value_or(0);
    fields.workingHours = tbTWorkingHours->text();
    return fields;
}

void frmTeachersRelations::LoadCompanyHours()
{
    db::Recordset company = context_.AppDatabase.Query(
        QStringLiteral("SELECT ProgramHours FROM Companies WHERE Id = ?"),
        {context_.CurrentCompanyId});
    // Without the company's row the flag keeps what it had.
    if (company.Eof())
        return;
    const bool twoWeeks = company[QStringLiteral("ProgramHours")].toBool();
    ssNewEdit->setTabVisible(kSecondWeekTab, twoWeeks);
    context_.TwoWeekTimetable = twoWeeks;
}

void frmTeachersRelations::LoadTeachers()
{
    if (!employee_ || !employee_->HasEmployee()) {
        lbGeneral->clear();
        mMasterId = 0;
    } else {
        lbGeneral->setText(employee_->SurName() + QLatin1Char(' ') + employee_->Name() +
                           QLatin1Char(' ') + employee_->FathersName());
        mMasterId = employee_->LinkMasterId();
    }
    mCompanyId = employee_ && employee_->HasEmployee() ? employee_->LinkCompanyId()
                                                       : context_.CurrentCompanyId;
    dDs->SetRecordSource(ContractListSql(mMasterId, mCompanyId));
    dDs->Refresh();
    mRecordCount = dDs->RecordCount();
    lbRows->setText(QStringLiteral("Από:%1").arg(mRecordCount));
    EnableRecordNavigation();
}

bool frmTeachersRelations::loadRow()
{
    try {
        const std::optional<ContractFields> fields =
            dDs->IsEmpty() ? std::nullopt
                           : ReadContract(context_.AppDatabase,
                                          dDs->Field(QStringLiteral("Id")).toInt());
        if (!fields) {
            messages_.Warning(windowTitle(),
                              QStringLiteral("Η Σύμβαση του Εργαζόμενου έχει διαγραφεί από άλλο "
                                             "Χρήστη!"));
            return false;
        }
        ShowFields(*fields);
        return true;
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), kLoadLocation, error);
        return false;
    }
}

void frmTeachersRelations::ListRepositioned()
{
    if (mEditing)
        return;
    ApplyContractRights();
    if (dDs->IsEmpty()) {
        ClearContractForm();
        return;
    }
    mContractId = dDs->Field(QStringLiteral("Id")).toInt();
    loadRow();
}

bool frmTeachersRelations::MayDo(int right) const
{
    return mRights.size() <= right || mRights.at(right) != QLatin1Char('f');
}

void frmTeachersRelations::ApplyContractRights()
{
    const bool rows = !dDs->IsEmpty();
    cmdNew->setEnabled(MayDo(kNewRight));
    cmdEdit->setEnabled(rows && MayDo(kEditRight));
    cmdDelete->setEnabled(rows && MayDo(kDeleteRight));
}

void frmTeachersRelations::EnableRecordNavigation()
{
    const bool rows = !mEditing && employee_ && employee_->HasEmployee();
    cmdNext->setEnabled(rows && !employee_->IsLast());
    cmdPrevious->setEnabled(rows && !employee_->IsFirst());
}

void frmTeachersRelations::LockContractControls(bool locked)
{
    for (QWidget *input : ssNewEdit->widget(0)->findChildren<QWidget *>()) {
        if (qobject_cast<QComboBox *>(input) || qobject_cast<QLineEdit *>(input) ||
            qobject_cast<QRadioButton *>(input)) {
            input->setEnabled(!locked);
            input->setStyleSheet(locked ? QStringLiteral("background-color: #E0E0E0;")
                                        : QString());
            if (qobject_cast<QRadioButton *>(input))
                input->setStyleSheet(QString());
        }
    }
}

void frmTeachersRelations::ShowView()
{
    const bool card = mEditing || mdi_.BrowseImage() == shell::kCardViewImage;
    views_->setCurrentWidget(card ? static_cast<QWidget *>(ssNewEdit) : tdbg);
}

void frmTeachersRelations::SetContractEditMode(bool editing)
{
    mEditing = editing;
    for (QPushButton *button : {cmdNew, cmdEdit, cmdDelete, cmdExit})
        button->setVisible(!editing);
    for (QPushButton *button : {cmdSave, cmdCancel}) {
        button->setVisible(editing);
        button->setEnabled(editing);
    }
    cmdExit->setEnabled(!editing);
    LockContractControls(!editing);
    shell::EnableOtherForms(mdi_, kWindowName, !editing);
    shell::SetToolbarForForm(mdi_, kWindowName, !editing);
    shell::FindUserUseAuthoritiesToolBar(mdi_);
    if (editing) {
        cmdNew->setEnabled(false);
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(false);
    } else {
        setWindowTitle(kCaption);
        ApplyContractRights();
    }
    EnableRecordNavigation();
    ShowView();
}

void frmTeachersRelations::Activated()
{
    context_.ActiveFormName = kWindowName;
    if (mEditing || !context_.AppDatabase.isOpen())
        return;
    mdi_.SetToolbarForForm(kWindowName, true);
    shell::FindUserUseAuthoritiesToolBar(mdi_);
    mRights = shell::GetUserRights(context_, kWindowName);
    if (employee_ && employee_->LinkMasterId() != mMasterId)
        EmployeeMoved();
    ApplyContractRights();
    ShowView();
}

void frmTeachersRelations::EmployeeMoved()
{
    if (mEditing)
        return;
    try {
        LoadTeachers();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), QString(), error);
    }
}

void frmTeachersRelations::NewClicked()
{
    if (mEditing || !MayDo(kNewRight) || mMasterId == 0)
        return;
    ClearContractForm();
    mStartDateAtEdit.reset();
    SetContractEditMode(true);
    setWindowTitle(QStringLiteral("Εισαγωγή Νέας Σύμβασης Εργαζομένου"));
    mSnapshot = CardFields();
    ssNewEdit->setCurrentIndex(0);
    cmbRelationType->setFocus(Qt::OtherFocusReason);
}

void frmTeachersRelations::EditClicked()
{
    if (mEditing || !MayDo(kEditRight) || dDs->IsEmpty())
        return;
    if (!loadRow())
        return;
    mContractId = dDs->Field(QStringLiteral("Id")).toInt();
    SetContractEditMode(true);
    setWindowTitle(QStringLiteral("Διόρθωση Σύμβασης Εργαζόμενου"));
    mStartDateAtEdit = mhStartDate->Date();
    mSnapshot = CardFields();
    // A stored contract keeps its type and pay way.
    cmbRelationType->setEnabled(false);
    for (QRadioButton *option : obPayWay)
        option->setEnabled(false);
    if (ssNewEdit->currentIndex() == 0)
        cmbRelationType->setFocus(Qt::OtherFocusReason);
}

void frmTeachersRelations::CancelClicked()
{
    if (!mEditing)
        return;
    if (!(CardFields() == mSnapshot) &&
        !messages_.Question(windowTitle(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"),
                            shell::Answer::No))
        return;
    SetContractEditMode(false);
    ListRepositioned();
}

void frmTeachersRelations::Refuse(const QString &text, int tab, QWidget *focus)
{
    messages_.Warning(windowTitle(), text);
    ssNewEdit->setCurrentIndex(tab);
    focus->setFocus(Qt::OtherFocusReason);
}

void frmTeachersRelations::SaveContract()
{
    if (!mEditing)
        return;
    // A save is a new contract or a change: each needs its right.
    if (!MayDo(mContractId > 0 ? kEditRight : kNewRight))
        return;
    const ContractFields fields = CardFields();
    if (mContractId > 0 && fields == mSnapshot) {
        SetContractEditMode(false);
        ListRepositioned();
        return;
    }
    if (mStartDateAtEdit && fields.startDate != mStartDateAtEdit) {
        const QString text =
            QStringLiteral("Προσοχή! Αλλάξατε την Ημ/νία Έναρξης Σύμβασης\r\n\r\n"
                           "Σε περίπτωση που θέλετε να κάνετε επαναπρόσληψη του Εργαζομένου "
                           "αλλάζοντάς του μόνο τις Ημ/νίες,\r\n"
                           "θα ΠΡΕΠΕΙ η τρέχουσα Σύμβαση να παραμείνει αμετάβλητη, "
                           "χαρακτηρίζοντάς την μόνο 'Ανενεργή'(Ενεργή : Όχι).\r\n\r\n"
                           "Για να κάνετε επαναπρόσληψη θα ΠΡΕΠΕΙ να δημιουργήσετε νέα Σύμβαση "
                           "Εργαζομένου, κάνοντας Επανεγγραφή της τρέχουσας και να δώσετε στη "
                           "νέα Σύμβαση τις Ημ/νίες Έναρξης και Λήξης Σύμβασης που θέλετε.\r\n\r\n"
                           "Είσαστε σίγουροι ότι θέλετε να αλλάξετε την Ημ/νία Εναρξης;");
        if (!messages_.Question(windowTitle(), text, shell::Answer::No)) {
            mhStartDate->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (fields.relationId == 0)
        return Refuse(QStringLiteral("Λανθασμένη Σύμβαση!") + kPleaseMend, 0, cmbRelationType);
    if (fields.payWay < 0)
        return Refuse(QStringLiteral("Λανθασμένο Είδος Σύμβασης!") + kPleaseMend, 0, obPayWay[0]);
    if (fields.relationType < 0)
        return Refuse(QStringLiteral("Λανθασμένη Ιδιότητα Εργαζομένου!") + kPleaseMend, 0,
                      obRelationType[1]);
    if (!fields.startDate)
        return Refuse(QStringLiteral("Λανθασμένη Ημ/νία Έναρξης Σύμβασης!") + kPleaseMend, 0,
                      mhStartDate);
    if ((cmbSubRelation->currentIndex() == 1 && !fields.endDate) ||
        (fields.endDate && *fields.endDate < *fields.startDate))
        return Refuse(QStringLiteral("Λανθασμένη Ημ/νία Λήξης Σύμβασης!") + kPleaseMend, 0,
                      mhEndDate);

    std::int64_t saved = 0;
    try {
        const shell::WaitCursor wait;
        saved = WriteContract(context_.AppDatabase, mContractId, mMasterId, mCompanyId, fields);
    } catch (const std::exception &error) {
        FailAndClose(kSaveLocation, error);
        return;
    }
    mContractId = saved;
    SetContractEditMode(false);
    dDs->Refresh();
    dDs->FindByKey(QStringLiteral("Id"), saved);
    mRecordCount = dDs->RecordCount();
    lbRows->setText(QStringLiteral("Από:%1").arg(mRecordCount));
}

void frmTeachersRelations::DeleteClicked()
{
    if (mEditing || !MayDo(kDeleteRight) || dDs->IsEmpty())
        return;
    shell::Message question;
    question.icon = shell::MessageIcon::Critical;
    question.buttons = shell::MessageButtons::YesNo;
    question.title = windowTitle();
    question.text = QStringLiteral("Προσοχή η διαγραφή του στοιχείου είναι μόνιμη! \r\n\r\n"
                                   "Είσαστε σίγουροι;");
    question.defaultAnswer = shell::Answer::No;
    if (messages_.Show(question) != shell::Answer::Yes)
        return;
    const std::int64_t id = dDs->Field(QStringLiteral("Id")).toInt();
    try {
        const shell::WaitCursor wait;
        if (!DeleteContract(context_.AppDatabase, id, mMasterId, context_.CurrentCompanyId)) {
            const QStringList periods = ContractPayPeriods(context_.AppDatabase, id);
            messages_.Error(
                windowTitle(),
                QStringLiteral("Δεν μπορείτε να διαγράψετε την συγκεκριμένη Σύμβαση γιατί ο "
                               "Εργαζόμενος έχει καταχωρημένες Μισθοδοσίες.\r\n\r\n"
                               "Για να μπορέσετε να διαγράψετε την Σύμβαση θα πρέπει να "
                               "διαγράψετε πρώτα όλες τις Μισθοδοσίες του Εργαζομένου.\r\n\r\n"
                               "(Σημείωση: Οταν λήξει μια Σύμβαση Εργαζομένου, ΔΕΝ τη σβήνετε "
                               "από το αρχείο αλλά τη χαρακτηρίζετε 'Ανενεργή')\r\n\r\n"
                               "Μισθοδοσίες βρέθηκαν στις περιόδους:\r\n") +
                    periods.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
            return;
        }
        dDs->Refresh();
    } catch (const std::exception &error) {
        FailAndClose(kDeleteLocation, error);
        return;
    }
    mRecordCount = dDs->RecordCount();
    lbRows->setText(QStringLiteral("Από:%1").arg(mRecordCount));
}

void frmTeachersRelations::FailAndClose(const QString &location, const std::exception &error)
{
    shell::ShowException(messages_, windowTitle(), location, error);
    mEditing = false;
    shell::EnableOtherForms(mdi_, kWindowName, true);
    people::CloseWindowByProgram(mdi_, kWindowName);
}

void frmTeachersRelations::closeEvent(QCloseEvent *event)
{
    if (!people::ClosedByProgram(*this) && mEditing) {
        if (!(CardFields() == mSnapshot) &&
            !messages_.Question(windowTitle(),
                                QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"),
                                shell::Answer::No)) {
            event->ignore();
            return;
        }
        shell::EnableOtherForms(mdi_, kWindowName, true);
    }
    const bool listOpen = people::OpenEmployeeList(mdi_) != nullptr;
    mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_1"),
                         listOpen && employee_ && employee_->HasEmployee());
    shell::RestoreAfterChangeDialog(mdi_, kWindowName);
    event->accept();
}

} // namespace contracts
