// The card of the employees window: its controls, how they are filled from a person row and
// read back for the save, the lists they offer and the rules of single fields.

#include "people/frm_teachers.h"

#include "common/lookups.h"
#include "common/texts.h"
#include "common/values.h"
#include "people/teacher_fields.h"
#include "people/teacher_store.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/date_box.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/locale_inputs.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace people {

namespace {

// Warning NameRule shows when a name field holds more than capital letters.
const QString kNameRuleText = QStringLiteral(
    "Προσοχή! Το πεδίο δεν μπορεί να περιέχει αριθμούς και ειδικούς χαρακτήρες (- , . / κλπ)."
    "\r\n\r\nΠαρακαλώ διορθώστε.");

// Bold and colour are optional; the default invalid colour leaves the style sheet untouched.
QLabel *FieldLabel(const QString &text, bool bold = false, const QColor &colour = {})
{
    auto *label = new QLabel(text);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    if (colour.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}

// A long label on two lines, so that its column stays narrow.
QLabel *WrappedLabel(const QString &text)
{
    QLabel *label = FieldLabel(text);
    label->setWordWrap(true);
    // The width cap forces the text onto a second line.
    label->setMaximumWidth(170);
    return label;
}

QLabel *RedNote(const QString &text)
{
    // A boxed, wrapping label in red text, used for the notices on the insurance tab.
    auto *note = new QLabel(text);
    note->setWordWrap(true);
    note->setFrameShape(QFrame::Box);
    note->setStyleSheet(QStringLiteral("color: #c00000;"));
    return note;
}

// Margins and spacing shared by every group box on the card.
QGridLayout *Grid(QWidget *frame)
{
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    return grid;
}

// A row of a frame: its label and one or more controls side by side.
void AddRow(QGridLayout *grid, int row, QLabel *label, std::initializer_list<QWidget *> controls)
{
    if (label)
        grid->addWidget(label, row, 0);
    auto *line = new QHBoxLayout;
    line->setSpacing(4);
    // bounded stays true only if every control in the row has a maximum width. A single unbounded
    // control takes the spare width, so no stretch is added; for example, tbPhone2 paired with a
    // plain QWidget gets none.
    bool bounded = true;
    for (QWidget *control : controls) {
        line->addWidget(control);
        bounded = bounded && control->maximumWidth() < QWIDGETSIZE_MAX;
    }
    // Narrow inputs keep to the left of their row.
    if (bounded)
        line->addStretch(1);
    grid->addLayout(line, row, 1);
}

// Null and whitespace-only values both count as blank.
bool IsBlankText(const db::Value &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// The index of the entry whose text equals `text` exactly; -1 when none does.
int ExactEntry(const QComboBox &combo, const QString &text)
{
    // A linear scan that returns the first index whose text is equal.
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i) == text)
            return i;
    return -1;
}

} // namespace

// --- Building ----------------------------------------------------------------------------------

void frmTeachers::CreateFieldControls()
{
    // Makes one control per TeacherFields entry, with its type chosen by the load rule. controls_
    // indexes the controls by object name, and fields_ keeps the TeacherFields order that
    // FillCard, CardValues, ClearTeacherCard and the snapshot all walk.
    for (const TeacherField &field : TeacherFields()) {
        QWidget *control = nullptr;
        switch (field.rule) {
        case LoadRule::Text: {
            auto *box = new QLineEdit;
            box->setMaxLength(field.maxLength);
            // Short codes and numbers get a box of their size.
            if (field.maxLength <= 3)
                box->setMaximumWidth(40);
            else if (field.maxLength <= 5)
                box->setMaximumWidth(70);
            else if (field.maxLength <= 10)
                box->setMaximumWidth(100);
            control = box;
            break;
        }
        case LoadRule::ComboText: {
            auto *combo = new QComboBox;
            // The text can be typed freely, but it is never added as a new entry; the save reads
            // currentText.
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            control = combo;
            break;
        }
        case LoadRule::Entry:
        case LoadRule::EntryOrFirst:
        case LoadRule::Code: {
            auto *combo = new QComboBox;
            // Sized to their entries, and at least six characters wide.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(6);
            control = combo;
            break;
        }
        case LoadRule::Date:
            control = new shell::DateBox(context_);
            control->setMaximumWidth(100);
            break;
        case LoadRule::Number: {
            auto *number = new shell::NumberInput;
            number->SetDisplayFormat(QStringLiteral("0"));
            number->SetFormat(QStringLiteral("0"));
            number->setMaximumWidth(60);
            control = number;
            break;
        }
        case LoadRule::Check:
            control = new QCheckBox;
            break;
        }
        // The object name comes from field.control, so Control<T>(name) and controls_.value find
        // the control by that name.
        control->setObjectName(QString::fromLatin1(field.control));
        controls_.insert(control->objectName(), control);
        fields_.emplace_back(&field, control);
    }
    // These lookups rely on TeacherFields listing controls with these names.
    auto *children = Control<QCheckBox>("chkChildren");
    children->setText(QStringLiteral("Να υπολογίζονται στον υπολογισμό του Φόρου"));
    children->setToolTip(QStringLiteral(
        "Επιλέξτε αν επιθυμείτε να υπολογίζεται ο αριθμός των τέκνων στη μείωση φόρου."));
    auto *newInsurance = Control<QCheckBox>("chkIsNewInsurance");
    newInsurance->setText(QStringLiteral("Ασφαλισμένος από 1/1/1993 και μετά (νεοασφαλιζόμενος)"));
    newInsurance->setToolTip(QStringLiteral("Επιλέξτε για να του υπολογίζονται κρατήσεις ταμείων "
                                            "με το μέγιστο μισθό για νεοπροσληφθέντα"));
    // Digits only: typing and pasting anything else leaves the box as it was.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    for (const char *name : {"tbEducationLevelCode", "tbTaxNo", "tbAMKA"}) {
        auto *box = Control<QLineEdit>(name);
        // The validator is parented to its box and is deleted with it.
        box->setValidator(new QRegularExpressionValidator(digits, box));
    }
}

QWidget *frmTeachers::Heading(int tab)
{
    auto *heading = new QLabel(QStringLiteral("Εργαζόμενος"));
    // One heading per tab; lbGeneral[tab] keeps each one so RefreshHeadingLabels can give them all
    // the same text.
    heading->setObjectName(QStringLiteral("lbGeneral_%1").arg(tab));
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameShape(QFrame::Box);
    lbGeneral[tab] = heading;
    return heading;
}

QWidget *frmTeachers::BuildGeneralTab()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    // The heading spans both columns.
    layout->addWidget(Heading(0), 0, 0, 1, 2);

    auto *frame1 = new QGroupBox(QStringLiteral("Ονομαστικά Στοιχεία"));
    frame1->setObjectName(QStringLiteral("Frame1"));
    QGridLayout *g = Grid(frame1);
    // Each entry gives a row's label, its control name and whether the label is bold, in the order
    // shown.
    const struct {
        const char *label;
        const char *control;
        bool bold;
    } names[] = {{"Μητρώο", "tbRegNo", false},
                 {"Επώνυμο", "tbSurName", true},
                 {"Όνομα", "tbName", false},
                 {"Όνομα Πατέρα", "tbFathersName", false},
                 {"Επώνυμο Μητέρας", "tbMothersSurName", false},
                 {"Όνομα Μητέρας", "tbMothersName", false},
                 {"Επώνυμο Συζύγου", "tbHusbandsSurName", false},
                 {"Όνομα Συζύγου", "tbHusbandsName", false}};
    int row = 0;
    for (const auto &name : names)
        AddRow(g, row++, FieldLabel(QString::fromUtf8(name.label), name.bold),
               {controls_.value(QString::fromLatin1(name.control))});
    // A stretch row below the last row keeps the rows at the top.
    g->setRowStretch(row, 1);

    auto *frame2 = new QGroupBox;
    frame2->setObjectName(QStringLiteral("Frame2"));
    g = Grid(frame2);
    AddRow(g, 0, FieldLabel(QStringLiteral("Φύλο")), {Control<QWidget>("cmbSex")});
    AddRow(g, 1, FieldLabel(QStringLiteral("Ημ/νία Γέννησης"), true),
           {Control<QWidget>("mhDateOfBirth")});
    AddRow(g, 2, FieldLabel(QStringLiteral("Τόπος Γέννησης")),
           {Control<QWidget>("tbPlaceofBirth")});

    auto *frame3 = new QGroupBox(QStringLiteral("Οικονομικά Στοιχεία"));
    frame3->setObjectName(QStringLiteral("Frame3"));
    g = Grid(frame3);
    AddRow(g, 0, FieldLabel(QStringLiteral("Α.Φ.Μ."), true), {Control<QWidget>("tbTaxNo")});
    AddRow(g, 1, FieldLabel(QStringLiteral("Δ.Ο.Υ.")), {Control<QWidget>("tbTaxOffice")});
    AddRow(g, 2, FieldLabel(QStringLiteral("Τύπος Ταυτότητας")),
           {Control<QWidget>("cmbIdCardType")});
    AddRow(g, 3, FieldLabel(QStringLiteral("Δ.Α.Ταυτότητας")), {Control<QWidget>("tbIdCardNo")});
    AddRow(g, 4, FieldLabel(QStringLiteral("Ημ/νία  Έκδοσης")), {Control<QWidget>("mhIdCardDate")});
    AddRow(g, 5, FieldLabel(QStringLiteral("Εκδούσα Αρχή")), {Control<QWidget>("tbIdCardOffice")});

    // frame1 fills rows 1–2 on the left; frame2 and frame3 stack on the right.
    layout->addWidget(frame1, 1, 0, 2, 1);
    layout->addWidget(frame2, 1, 1);
    layout->addWidget(frame3, 2, 1);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return page;
}

QWidget *frmTeachers::BuildOtherTab()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    layout->addWidget(Heading(1), 0, 0, 1, 2);

    auto *frame4 = new QGroupBox(QStringLiteral("Στοιχεία Διεύθυνσης "));
    frame4->setObjectName(QStringLiteral("Frame4"));
    QGridLayout *g = Grid(frame4);
    AddRow(g, 0, FieldLabel(QStringLiteral("Διεύθυνση")), {Control<QWidget>("tbAddress")});
    AddRow(g, 1, FieldLabel(QStringLiteral("Περιοχή")), {Control<QWidget>("tbArea")});
    AddRow(g, 2, FieldLabel(QStringLiteral("Τ.Κώδικας")), {Control<QWidget>("tbZipCode")});
    AddRow(g, 3, FieldLabel(QStringLiteral("Τηλέφωνα")),
           {Control<QWidget>("tbPhone0"), Control<QWidget>("tbPhone1")});
    // A row with no label; a blank widget takes the second place beside tbPhone2.
    AddRow(g, 4, nullptr, {Control<QWidget>("tbPhone2"), new QWidget});
    AddRow(g, 5, FieldLabel(QStringLiteral("email")), {Control<QWidget>("tbEmail")});

    auto *frame5 = new QGroupBox(QStringLiteral("Στοιχεία Τραπέζης "));
    frame5->setObjectName(QStringLiteral("Frame5"));
    g = Grid(frame5);
    AddRow(g, 0, FieldLabel(QStringLiteral("Τράπεζα")), {Control<QWidget>("cmbBank")});
    AddRow(g, 1, FieldLabel(QStringLiteral("Δικαιούχος")), {Control<QWidget>("tbBankResponsible")});
    AddRow(g, 2, FieldLabel(QStringLiteral("Τράπεζα Πίστωσης")), {Control<QWidget>("cmbBankCode")});
    AddRow(g, 3, FieldLabel(QStringLiteral("Αρ. Λογαρ.")), {Control<QWidget>("tbBankAccount")});
    AddRow(g, 4, FieldLabel(QStringLiteral("IBAN")), {Control<QWidget>("tbIBAN")});

    auto *frame6 = new QGroupBox(QStringLiteral("Οικογενειακά Στοιχεία"));
    frame6->setObjectName(QStringLiteral("Frame6"));
    g = Grid(frame6);
    AddRow(g, 0, FieldLabel(QStringLiteral("Οικ.Κατάσταση")),
           {Control<QWidget>("cmbFamilyStatus")});
    AddRow(g, 1, FieldLabel(QStringLiteral("Αρ.Παιδιών"), true), {Control<QWidget>("mhChildren")});
    g->addWidget(Control<QWidget>("chkChildren"), 2, 0, 1, 2);

    // Button 0 opens the EducationLevel codes and button 1 the Nationality codes (see
    // ShowCodePicker).
    picFindCodes[0] = new QToolButton;
    picFindCodes[1] = new QToolButton;
    for (int i = 0; i < 2; ++i) {
        picFindCodes[i]->setObjectName(QStringLiteral("picFindCodes_%1").arg(i));
        picFindCodes[i]->setText(QStringLiteral("..."));
        // NoFocus keeps the buttons out of the tab order between the code boxes.
        picFindCodes[i]->setFocusPolicy(Qt::NoFocus);
        // i is captured by value, so each button opens its own list.
        shell::ConnectGuarded(picFindCodes[i], &QToolButton::clicked, *this, messages_,
                              "picFindCodes_Click", [this, i] { ShowCodePicker(i); });
    }

    auto *frame7 = new QGroupBox(QStringLiteral("Στοιχεία Ειδικότητας "));
    frame7->setObjectName(QStringLiteral("Frame7"));
    g = Grid(frame7);
    AddRow(g, 0, FieldLabel(QStringLiteral("Ειδικότητα")), {Control<QWidget>("cmbSpeciality")});
    AddRow(g, 1, FieldLabel(QStringLiteral("Επίπεδο Μόρφωσης")),
           {Control<QWidget>("cmbEducation"), FieldLabel(QStringLiteral("κωδ.")),
            Control<QWidget>("tbEducationLevelCode"), picFindCodes[0]});
    AddRow(g, 2, FieldLabel(QStringLiteral("Τεχνική Εκπαίδευση")),
           {Control<QWidget>("cmbTechnicalEducation")});
    AddRow(g, 3, FieldLabel(QStringLiteral("Πρόσθ. Προσόντα")),
           {Control<QWidget>("cmbAdditionalSkills")});
    AddRow(g, 4, FieldLabel(QStringLiteral("Βασικές Σπουδές")),
           {Control<QWidget>("tbBaseStudies")});
    AddRow(g, 5, FieldLabel(QStringLiteral("Άλλες Σπουδές")), {Control<QWidget>("tbOtherStudies")});

    auto *frame8 = new QGroupBox(QStringLiteral("Λοιπά Στοιχεία - Στοιχεία ΟΑΕΔ"));
    frame8->setObjectName(QStringLiteral("Frame8"));
    g = Grid(frame8);
    AddRow(g, 0, FieldLabel(QStringLiteral("Υπηκοότητα")),
           {Control<QWidget>("tbNationality"), Control<QWidget>("tbNationalityCode"),
            picFindCodes[1]});
    AddRow(g, 1, FieldLabel(QStringLiteral("Στοιχεία Διαβατηρίου")),
           {Control<QWidget>("tbPassport")});
    AddRow(g, 2, FieldLabel(QStringLiteral("Αριθμός Κάρτας Αλλοδαπού")),
           {Control<QWidget>("tbForeignNumber")});
    AddRow(g, 3, FieldLabel(QStringLiteral("Κατηγορία")), {Control<QWidget>("tbTeachersCategory")});
    AddRow(g, 4, WrappedLabel(QStringLiteral("Άδεια Εξασκήσεως Επαγγέλματος")),
           {Control<QWidget>("tbTeachersLicense")});
    AddRow(g, 5, WrappedLabel(QStringLiteral("Αρ. ημερών Δικαιούμενης Κανονικής Άδειας")),
           {Control<QWidget>("mhDaysRight")});

    layout->addWidget(frame4, 1, 0);
    layout->addWidget(frame5, 2, 0);
    layout->addWidget(frame6, 3, 0);
    layout->addWidget(frame7, 1, 1, 1, 1);
    // frame8 spans rows 2–3 on the right, beside frame5 and frame6.
    layout->addWidget(frame8, 2, 1, 2, 1);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // The picker is created on this tab, so it floats over these controls.
    BuildCodePicker(page);
    return page;
}

void frmTeachers::BuildCodePicker(QWidget *tab)
{
    // A child of the tab that is kept out of every layout: ShowCodePicker positions it by hand,
    // and the filled background hides the controls beneath it.
    fraCodes = new QGroupBox(QStringLiteral("Επιλογή Κωδικού"), tab);
    fraCodes->setObjectName(QStringLiteral("fraCodes"));
    fraCodes->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(fraCodes);
    auto *hint = new QLabel(QStringLiteral(
        "Από την παρακάτω λίστα, επιλέξτε τον κωδικό που επιθυμείτε κάνοντας διπλό κλικ επάνω "
        "στην αντίστοιχη γραμμή. Για να κλείσετε την επιλογή χωρίς να επιλέξετε κωδικό, απλά "
        "κάντε κλικ οπουδήποτε εκτός αυτού του παραθύρου."));
    hint->setWordWrap(true);
    lstCodes = new QListWidget;
    lstCodes->setObjectName(QStringLiteral("lstCodes"));
    layout->addWidget(hint);
    layout->addWidget(lstCodes, 1);
    // Fixed size, which the centring in ShowCodePicker relies on.
    fraCodes->resize(360, 300);
    fraCodes->hide();
    // A double-click chooses a code; a single click only selects the line.
    connect(lstCodes, &QListWidget::itemDoubleClicked, this, &frmTeachers::CodeChosen);
}

QWidget *frmTeachers::BuildInsuranceTab()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    layout->addWidget(Heading(2), 0, 0, 1, 2);

    auto *amka = new QGridLayout;
    amka->addWidget(FieldLabel(QStringLiteral("Αριθμός Μητρώου Κοινωνικής Ασφάλισης (Α.Μ.Κ.Α.)")),
                    0, 0);
    amka->addWidget(Control<QWidget>("tbAMKA"), 0, 1);
    amka->addWidget(RedNote(QStringLiteral("Απο 1/7/2009 ο Α.Μ.Κ.Α. είναι Υποχρεωτικός")), 0, 2);
    layout->addLayout(amka, 1, 0, 1, 2);

    // Each entry gives a frame name, caption, label, number control and minor's-book control.
    const struct {
        const char *frame;
        const char *caption;
        const char *label;
        const char *number;
        const char *child;
    } books[] = {{"fcIKA", "Στοιχεία Βιβλιαρίου ΙΚΑ", "Αριθμός Μητρώου Εργαζομένου ΙΚΑ",
                  "tbIKANumber", "tbIKAChildNumber"},
                 {"fcTEAX", "Στοιχεία Βιβλιαρίου ΤΕΑΧ", "Αριθμός Βιβλιαρίου ΤΕΑΧ", "tbTEAXNumber",
                  "tbTEAXChildNumber"},
                 {"fcTEAIGE", "Στοιχεία Βιβλιαρίου ΤΕΑΙΓΕ", "Αριθμός Βιβλιαρίου ΤΕΑΙΓΕ",
                  "tbTEAIGENumber", "tbTEAIGEChildNumber"}};
    // The books take rows 2–4. row == 2 picks out the first book, whose label is bold and dark
    // red; after the loop row is 5, the stretch row.
    int row = 2;
    for (const auto &book : books) {
        auto *frame = new QGroupBox(QString::fromUtf8(book.caption));
        frame->setObjectName(QString::fromLatin1(book.frame));
        QGridLayout *g = Grid(frame);
        const bool ika = row == 2;
        AddRow(g, 0,
               FieldLabel(QString::fromUtf8(book.label), ika, ika ? QColor(192, 0, 0) : QColor()),
               {controls_.value(QString::fromLatin1(book.number))});
        AddRow(g, 1, FieldLabel(QStringLiteral("Αριθμός Βιβλιαρίου Ανηλίκου")),
               {controls_.value(QString::fromLatin1(book.child))});
        layout->addWidget(frame, row, 0);
        ++row;
    }
    auto *notes = new QVBoxLayout;
    notes->addWidget(RedNote(QStringLiteral(
        "Συμπληρώστε τον Αριθμό Μητρώου Εργαζομένου ΙΚΑ, βάζοντας μπροστά τόσα μηδενικά έτσι ώστε "
        "το μήκος του να μην ξεπερνάει τα 9 ψηφία. π.χ ο αριθμός 1234567 θα πρέπει να καταχωρηθεί "
        "ως: 001234567.")));
    notes->addWidget(RedNote(QStringLiteral(
        "Αν στον αριθμό αναγράφεται αστερίσκος ή ψηφία ελέγχου, αυτά δεν λαμβάνονται υπόψη. π.χ "
        "ο Αριθμός 1234567*9 θα πρέπει να καταχωρηθεί ως: 001234567")));
    notes->addStretch(1);
    // The notes column spans rows 2–4, beside the books.
    layout->addLayout(notes, 2, 1, 3, 1);
    layout->setRowStretch(row, 1);
    // The books column gets three parts of the spare width and the notes column two.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    return page;
}

QWidget *frmTeachers::BuildFreeFieldsTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Heading(3));
    tdbgFree = new QTableView;
    tdbgFree->setObjectName(QStringLiteral("tdbgFree"));
    freeFields_ = new shell::ArrayGridModel(2, 1, this);
    // Column 0 holds each free field's caption and column 1 its value, with kFreeFieldCount rows.
    freeFields_->SetColumns({{QStringLiteral("Πεδίο")}, {QStringLiteral("Τιμή")}});
    freeFields_->SetRowCount(kFreeFieldCount);
    freeFields_->ClearCells();
    // Only the values are stored with the person: the captions come from the parameters.
    freeFields_->SetBeforeEdit([](int, int cell) { return cell == 1; });
    shell::ShowArrayGrid(*tdbgFree, *freeFields_);
    tdbgFree->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(tdbgFree, 1);
    return page;
}

QWidget *frmTeachers::BuildDutyTab()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    layout->addWidget(Heading(4), 0, 0);

    auto *duty = new QGroupBox(QStringLiteral("Στοιχεία Πρόσληψης"));
    duty->setObjectName(QStringLiteral("fcDuty"));
    QGridLayout *g = Grid(duty);
    AddRow(g, 0, FieldLabel(QStringLiteral("Διορισμός / Φ.Ε.Κ.")),
           {Control<QWidget>("mhDateOfDuty"), Control<QWidget>("tbFEK")});
    AddRow(g, 1, FieldLabel(QStringLiteral("Ανάληψη Υπηρεσίας")),
           {Control<QWidget>("mhDateOfStartDuty")});
    AddRow(g, 2, FieldLabel(QStringLiteral("Ημ/νία Πρόσληψης στην Επιχείρηση")),
           {Control<QWidget>("mhCompanyStartDate")});

    auto *scales = new QGroupBox(QStringLiteral("Μισθολογικά Στοιχεία"));
    scales->setObjectName(QStringLiteral("fcMklim"));
    g = Grid(scales);
    AddRow(g, 0, FieldLabel(QStringLiteral("Κατηγορία Μ.Κ."), true),
           {Control<QWidget>("cmbMKlimCategory")});
    AddRow(g, 1, FieldLabel(QStringLiteral("Μισθολογικό Κλιμάκιο (ΝΕΟ)"), true),
           {Control<QWidget>("cmbMKlimUnifiedTwo"), Control<QWidget>("mhMKlimDateUnifiedTwo")});
    AddRow(g, 2, FieldLabel(QStringLiteral("[Βαθμός - Μ.Κ.] Ενιαίου Μισθολογίου")),
           {Control<QWidget>("cmbMKlimUnified"), Control<QWidget>("mhMKlimDateUnified")});
    AddRow(g, 3, FieldLabel(QStringLiteral("      Μισθολογικό Κλιμάκιο (Παλαιό)")),
           {Control<QWidget>("cmbMKlim"), Control<QWidget>("mhMKlimDate")});
    // The separator in row 4 sets the grade rows apart from the extra rows below.
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    g->addWidget(line, 4, 0, 1, 2);
    AddRow(g, 5, FieldLabel(QStringLiteral("Επίδομα Σχολής (Βαθμός)")),
           {Control<QWidget>("cmbCompanyExtraGrade"), Control<QWidget>("mhCompanyExtraDate")});
    AddRow(g, 6, FieldLabel(QStringLiteral("Βαθμός")),
           {Control<QWidget>("tbDutyGrade"), Control<QWidget>("mhDutyGradeDate")});
    AddRow(g, 7, FieldLabel(QStringLiteral("Χρονοεπίδομα")),
           {Control<QWidget>("tbExtraYearPercent")});

    auto *other = new QGroupBox(QStringLiteral("Άλλα Στοιχεία"));
    other->setObjectName(QStringLiteral("fcOther"));
    g = Grid(other);
    AddRow(g, 0, FieldLabel(QStringLiteral("Π.Ε. Κωδικός"), true), {Control<QWidget>("tbPECode")});
    g->addWidget(Control<QWidget>("chkIsNewInsurance"), 1, 0, 1, 2);

    layout->addWidget(duty, 1, 0);
    layout->addWidget(scales, 2, 0);
    layout->addWidget(other, 3, 0);
    layout->setRowStretch(4, 1);
    return page;
}

void frmTeachers::BuildCard()
{
    // The controls must exist before the tabs are built, because each tab looks its controls up by
    // name.
    CreateFieldControls();
    ssNewEdit = new QTabWidget;
    ssNewEdit->setObjectName(QStringLiteral("ssNewEdit"));
    ssNewEdit->addTab(BuildGeneralTab(), QStringLiteral("Γενικά Στοιχεία"));
    ssNewEdit->addTab(BuildOtherTab(), QStringLiteral("Λοιπά Στοιχεία"));
    ssNewEdit->addTab(BuildInsuranceTab(), QStringLiteral("Στοιχεία Βιβλιαρίου"));
    ssNewEdit->addTab(BuildFreeFieldsTab(), QStringLiteral("Ελεύθερα Πεδία"));
    ssNewEdit->addTab(BuildDutyTab(), QStringLiteral("Υπηρεσιακά Στοιχεία"));
    // tabBarClicked fires on a mouse click on a tab, including the current one; switching tabs by
    // keyboard does not emit it.
    connect(ssNewEdit, &QTabWidget::tabBarClicked, this, &frmTeachers::TabChanged);
    // The panel belongs to the window itself, not to a tab.
    BuildSynonymousPanel();
}

void frmTeachers::BuildSynonymousPanel()
{
    // A floating panel, hidden and disabled until SurNameLeft finds people with the same surname.
    sspSynonymous = new QFrame(this);
    sspSynonymous->setObjectName(QStringLiteral("sspSynonymous"));
    sspSynonymous->setFrameShape(QFrame::Panel);
    sspSynonymous->setFrameShadow(QFrame::Raised);
    sspSynonymous->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(sspSynonymous);
    lstSynonymous = new QListWidget;
    lstSynonymous->setObjectName(QStringLiteral("lstSynonymous"));
    // The list is disabled and only displays; Continue is the panel's only active control.
    lstSynonymous->setEnabled(false);
    // A monospaced font lines up the columns that PadLeft builds in SurNameLeft.
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::Monospace);
    lstSynonymous->setFont(fixed);
    cmdContinueSynonymous = new QPushButton(QStringLiteral("Συνέχεια"));
    cmdContinueSynonymous->setObjectName(QStringLiteral("cmdContinueSynonymous"));
    layout->addWidget(lstSynonymous, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdContinueSynonymous);
    layout->addLayout(buttons);
    connect(cmdContinueSynonymous, &QPushButton::clicked, this, &frmTeachers::SynonymousContinue);
    sspSynonymous->hide();
    sspSynonymous->setEnabled(false);
}

// --- Lists ---------------------------------------------------------------------------------------

void frmTeachers::PlCombosSystem()
{
    // These five lists are emptied and each given a blank first entry.
    const char *const parameterLists[] = {"cmbBank", "cmbSpeciality", "cmbEducation",
                                          "cmbTechnicalEducation", "cmbAdditionalSkills"};
    for (const char *name : parameterLists) {
        auto *combo = Control<QComboBox>(name);
        combo->clear();
        combo->addItem(QString());
    }
    // The first entries of these two arrays are left out; the blank added above stands first.
    Control<QComboBox>("cmbTechnicalEducation")->addItems(TechnicalEducationEntries().mid(1));
    Control<QComboBox>("cmbAdditionalSkills")->addItems(AdditionalSkillsEntries().mid(1));
    // All captions and values are reset before the parameter rows supply new captions.
    for (int row = 0; row < kFreeFieldCount; ++row) {
        freeFields_->SetCell(0, row, QString());
        freeFields_->SetCell(1, row, QString());
    }

    // Each parameter row, in Id order, gives at most one free-field caption and one suggestion for
    // each of three lists. For example, the third row (k = 2) with a blank TeachersFree gives the
    // caption "Ελ.Πεδίο-3".
    db::Recordset rs = context_.AppDatabase.Query(QStringLiteral(
        "SELECT Banks, Speciality, Education, TeachersFree FROM TeachersParameters ORDER BY Id"));
    for (int k = 0; !rs.Eof(); rs.MoveNext(), ++k) {
        if (k < kFreeFieldCount) {
            const db::Value caption = rs.Field(QStringLiteral("TeachersFree"));
            freeFields_->SetCell(0, k,
                                 IsBlankText(caption) ? QStringLiteral("Ελ.Πεδίο-%1").arg(k + 1)
                                                      : caption.toString());
        }
        const std::pair<const char *, const char *> suggestions[] = {
            {"Banks", "cmbBank"}, {"Speciality", "cmbSpeciality"}, {"Education", "cmbEducation"}};
        // Blank values are skipped; equal values in several rows each get their own entry.
        for (const auto &[column, combo] : suggestions) {
            const db::Value value = rs.Field(QString::fromLatin1(column));
            if (!IsBlankText(value))
                Control<QComboBox>(combo)->addItem(value.toString());
        }
    }
}

void frmTeachers::FillMKlimList()
{
    FillComboFromArray(*Control<QComboBox>("cmbMKlim"), MKlimEntries());
}

void frmTeachers::FillMKlimUnifiedList()
{
    // The list cached in the context is used when it has entries; otherwise InitSalaryGradeList
    // supplies it.
    FillComboFromArray(*Control<QComboBox>("cmbMKlimUnified"), context_.GradeStepCodes.isEmpty()
                                                                   ? InitSalaryGradeList()
                                                                   : context_.GradeStepCodes);
}

void frmTeachers::FillMKlimUnifiedTwoList()
{
    FillComboFromArray(*Control<QComboBox>("cmbMKlimUnifiedTwo"),
                       context_.NumberList.isEmpty() ? InitNumberList() : context_.NumberList);
}

void frmTeachers::FillMKlimCategoryList()
{
    FillComboFromArray(*Control<QComboBox>("cmbMKlimCategory"), MKlimCategoryEntries());
}

void frmTeachers::FillCompanyExtraGradeList()
{
    FillComboFromArray(*Control<QComboBox>("cmbCompanyExtraGrade"), CompanyExtraGradeEntries());
}

QVariant frmTeachers::GetUserFree(const QVariant &bookmark, int column) const
{
    return freeFields_->Get(bookmark, column);
}

// --- Load, values, clearing, locking, snapshot ---------------------------------------------------

void frmTeachers::FillCard(const db::Recordset &person)
{
    // Each control takes the person column named by its field; a null value reads as empty text.
    for (const auto &[field, control] : fields_) {
        const db::Value value = person.Field(QString::fromLatin1(field->column));
        const QString text = value.isNull() ? QString() : value.toString();
        switch (field->rule) {
        case LoadRule::Text:
            static_cast<QLineEdit *>(control)->setText(text);
            break;
        case LoadRule::ComboText: {
            auto *combo = static_cast<QComboBox *>(control);
            // With no entry selected, the text shows exactly as stored, even when it is not in the
            // list.
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
            break;
        }
        case LoadRule::Date: {
            const std::optional<QDate> date = DateValue(value);
            // A value that DateValue cannot turn into a date gives an invalid QDate.
            static_cast<shell::DateBox *>(control)->SetDate(date ? *date : QDate());
            break;
        }
        case LoadRule::Number:
            // A null number shows 0.
            static_cast<shell::NumberInput *>(control)->SetValue(value.isNull() ? 0.0
                                                                                : value.toDouble());
            break;
        case LoadRule::Check:
            static_cast<QCheckBox *>(control)->setChecked(value.toBool());
            break;
        case LoadRule::Entry:
        case LoadRule::EntryOrFirst: {
            auto *combo = static_cast<QComboBox *>(control);
            // Selection is by exact text. A null or unlisted value selects nothing under Entry and
            // the first entry under EntryOrFirst.
            int index = value.isNull() ? -1 : ExactEntry(*combo, text);
            if (index < 0 && field->rule == LoadRule::EntryOrFirst)
                index = 0;
            combo->setCurrentIndex(index);
            break;
        }
        case LoadRule::Code: {
            auto *combo = static_cast<QComboBox *>(control);
            // A null value counts as code 0. The last entry whose data equals the code wins, and
            // entry 0 is used when none matches.
            const std::int64_t code = value.isNull() ? 0 : value.toInt();
            int index = 0;
            for (int i = 0; i < combo->count(); ++i)
                if (combo->itemData(i).toLongLong() == code)
                    index = i;
            combo->setCurrentIndex(index);
            break;
        }
        }
    }
    // Free values come from the columns FreeFieldColumn names, one per grid row.
    for (int row = 0; row < kFreeFieldCount; ++row) {
        const db::Value value = person.Field(FreeFieldColumn(row));
        freeFields_->SetCell(1, row, value.isNull() ? QString() : value.toString());
    }
    freeFields_->Refresh();
    // The headings are rebuilt from the name fields just filled.
    RefreshHeadingLabels();
}

// Returns one value per field in fields_ order, followed by the kFreeFieldCount free values; the
// save has to expect exactly this order.
std::vector<db::Value> frmTeachers::CardValues() const
{
    std::vector<db::Value> values;
    values.reserve(fields_.size() + kFreeFieldCount);
    for (const auto &[field, control] : fields_) {
        switch (field->rule) {
        case LoadRule::Text:
            values.emplace_back(StoredText(static_cast<QLineEdit *>(control)->text()));
            break;
        case LoadRule::ComboText:
        case LoadRule::Entry:
        case LoadRule::EntryOrFirst:
            // Entry lists are stored by their text, not by their index.
            values.emplace_back(StoredText(static_cast<QComboBox *>(control)->currentText()));
            break;
        case LoadRule::Code: {
            auto *combo = static_cast<QComboBox *>(control);
            // With nothing selected the code is 0.
            values.emplace_back(combo->currentIndex() < 0 ? 0LL
                                                          : combo->currentData().toLongLong());
            break;
        }
        case LoadRule::Date: {
            const std::optional<QDate> date = static_cast<shell::DateBox *>(control)->Date();
            // An empty date box gives a null value.
            values.push_back(date ? db::Value(*date) : db::Value());
            break;
        }
        case LoadRule::Number:
            // An empty number box gives 0.
            values.emplace_back(static_cast<shell::NumberInput *>(control)->Value().value_or(0.0));
            break;
        case LoadRule::Check:
            values.emplace_back(db::YesNo(static_cast<QCheckBox *>(control)->isChecked()));
            break;
        }
    }
    for (int row = 0; row < kFreeFieldCount; ++row)
        values.emplace_back(StoredText(freeFields_->Cell(1, row).toString()));
    return values;
}

void frmTeachers::ClearTeacherCard()
{
    // The ids are reset along with the controls, so the card stands for no person.
    mMasterId = 0;
    mLinkId = 0;
    for (const auto &[field, control] : fields_) {
        switch (field->rule) {
        case LoadRule::Text:
            static_cast<QLineEdit *>(control)->clear();
            break;
        case LoadRule::Date:
            static_cast<shell::DateBox *>(control)->clear();
            break;
        case LoadRule::Number:
            static_cast<shell::NumberInput *>(control)->SetValue(0.0);
            break;
        case LoadRule::Check:
            // Every check box starts checked; chkIsNewInsurance is unchecked again below, so this
            // order matters.
            static_cast<QCheckBox *>(control)->setChecked(true);
            break;
        // Combo boxes are reset by name further down.
        default:
            break;
        }
    }
    for (QLabel *heading : lbGeneral)
        heading->clear();
    Control<QCheckBox>("chkIsNewInsurance")->setChecked(false);
    // The index each list returns to: -1 for no selection, otherwise that entry.
    const std::pair<const char *, int> lists[] = {{"cmbSex", -1},
                                                  {"cmbFamilyStatus", 1},
                                                  {"cmbMKlim", -1},
                                                  {"cmbMKlimUnified", -1},
                                                  {"cmbMKlimUnifiedTwo", -1},
                                                  {"cmbMKlimCategory", -1},
                                                  {"cmbCompanyExtraGrade", -1},
                                                  {"cmbIdCardType", 0},
                                                  {"cmbBankCode", 0}};
    for (const auto &[name, index] : lists)
        Control<QComboBox>(name)->setCurrentIndex(index);
    // The editable lists lose both their selection and their text.
    for (const char *name : {"cmbBank", "cmbSpeciality", "cmbEducation", "cmbTechnicalEducation",
                             "cmbAdditionalSkills"}) {
        auto *combo = Control<QComboBox>(name);
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    for (int row = 0; row < kFreeFieldCount; ++row)
        freeFields_->SetCell(1, row, QString());
    freeFields_->Refresh();
}

void frmTeachers::LockTeacherCard(bool locked)
{
    // When locked, a control takes lockedColour_ for base and button; when unlocked, the
    // application palette's colours for its class.
    const auto colour = [this, locked](QWidget *control) {
        QPalette palette = control->palette();
        const QColor background =
            locked ? lockedColour_ : QApplication::palette(control).color(QPalette::Base);
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Button,
                         locked ? lockedColour_
                                : QApplication::palette(control).color(QPalette::Button));
        control->setPalette(palette);
    };
    for (const auto &[field, control] : fields_) {
        if (auto *box = qobject_cast<QLineEdit *>(control)) {
            box->setReadOnly(locked);
            colour(box);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // Combo boxes are not disabled here. They carry a "locked" property, and the editable
            // ones also get a read-only line edit.
            combo->setProperty("locked", locked);
            if (combo->lineEdit())
                combo->lineEdit()->setReadOnly(locked);
            colour(combo);
        } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
            // Check boxes have no read-only state, so they are disabled instead.
            check->setEnabled(!locked);
        }
    }
    // The order and pause filters stay usable and end up with the plain application palette in
    // both states.
    for (QComboBox *filter : {cmbOrder, cmbPause}) {
        filter->setProperty("locked", false);
        colour(filter);
        filter->setPalette(QApplication::palette(filter));
    }
    // The free grid refuses edits and takes the locked colour while locked.
    freeFields_->SetAllowUpdate(!locked);
    freeFields_->SetBackground(locked ? std::optional<QColor>(lockedColour_) : std::nullopt);
}

QString frmTeachers::TakeTeacherSnapshot() const
{
    // The snapshot holds the two filter texts, each field's text, the check boxes as 1 or 0, and
    // the free values. Entries are comma-separated and the last one ends with ')'; comparing two
    // snapshots shows whether anything changed.
    QString snapshot =
        cmbOrder->currentText() + QLatin1Char(',') + cmbPause->currentText() + QLatin1Char(',');
    for (const auto &[field, control] : fields_) {
        if (auto *box = qobject_cast<QLineEdit *>(control))
            snapshot += box->text();
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            snapshot += combo->currentText();
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            snapshot += check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        // A control that is none of the three kinds adds only its comma.
        snapshot += QLatin1Char(',');
    }
    for (int row = 0; row < kFreeFieldCount; ++row)
        snapshot += freeFields_->Cell(1, row).toString() +
                    (row + 1 < kFreeFieldCount ? QLatin1Char(',') : QLatin1Char(')'));
    return snapshot;
}

void frmTeachers::RefreshHeadingLabels()
{
    // The same heading, built from surname, name, father's name and registry number, goes to every
    // tab.
    const QString heading = TeacherHeading(
        Control<QLineEdit>("tbSurName")->text(), Control<QLineEdit>("tbName")->text(),
        Control<QLineEdit>("tbFathersName")->text(), Control<QLineEdit>("tbRegNo")->text());
    for (QLabel *label : lbGeneral)
        label->setText(heading);
}

// --- Rules of single fields ----------------------------------------------------------------------

void frmTeachers::WireFieldRules()
{
    // Each field control, and each editable combo's line edit, sends its events to the window's
    // eventFilter.
    for (const auto &[field, control] : fields_) {
        control->installEventFilter(this);
        if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
    lstCodes->installEventFilter(this);
}

// Runs when a card input loses the focus.
void frmTeachers::FieldLeft(QWidget *field)
{
    // Field rules apply only in edit mode.
    if (!mEditMode)
        return;
    const QString name = field->objectName();
    if (name == QLatin1String("tbTaxNo")) {
        TaxNoLeft();
    } else if (name == QLatin1String("tbRegNo")) {
        RefreshHeadingLabels();
    } else if (name == QLatin1String("tbName") || name == QLatin1String("tbFathersName")) {
        NameRule(static_cast<QLineEdit *>(field));
        RefreshHeadingLabels();
    } else if (name == QLatin1String("tbMothersName")) {
        NameRule(static_cast<QLineEdit *>(field));
    } else if (name == QLatin1String("tbSurName")) {
        SurNameLeft();
    }
}

void frmTeachers::TaxNoLeft()
{
    auto *taxNo = Control<QLineEdit>("tbTaxNo");
    // The tax number is padded with zeros to nine digits when the box is left.
    taxNo->setText(ZeroPadDigits(taxNo->text(), 9));
}

bool frmTeachers::NameRule(QLineEdit *box)
{
    // On failure the warning is shown and the focus is put back on the box, so the clerk corrects
    // it there.
    if (IsCapitalLettersOnly(box->text()))
        return true;
    messages_.Warning(windowTitle(), kNameRuleText);
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

void frmTeachers::SurNameLeft()
{
    auto *surName = Control<QLineEdit>("tbSurName");
    // The check runs only when the surname differs from surNameOnEntry_.
    if (surName->text() != surNameOnEntry_) {
        lstSynonymous->clear();
        db::Recordset rs = context_.AppDatabase.Query(
            QStringLiteral("SELECT Id, SurName, Name, FathersName, Address, Phone0 FROM "
                           "TeachersMaster WHERE SurName = ? ORDER BY SurName, Name, FathersName"),
            {StoredText(surName->text())});
        QStringList rows;
        const auto text = [&rs](const char *field) {
            const db::Value value = rs.Field(QString::fromLatin1(field));
            return value.isNull() ? QString() : value.toString();
        };
        const QString blank = QStringLiteral(" ");
        for (; !rs.Eof(); rs.MoveNext()) {
            // The person being edited is left out of the matches by mMasterId.
            if (rs.Field(QStringLiteral("Id")).toInt() == mMasterId)
                continue;
            const QString separator = QStringLiteral(" - ");
            // Each line reads surname - name - father's name - address - phone, with the later
            // fields padded to fixed widths.
            rows << text("SurName") + separator + PadLeft(text("Name"), 30, blank) + separator +
                        PadLeft(text("FathersName"), 30, blank) + separator +
                        PadLeft(text("Address"), 30, blank) + separator +
                        PadLeft(text("Phone0"), 12, blank);
        }
        if (!rows.isEmpty()) {
            // The lines are sorted with Greek collation.
            QCollator collator{QLocale(QLocale::Greek, QLocale::Greece)};
            std::sort(rows.begin(), rows.end(), collator);
            lstSynonymous->addItems(rows);
            sspSynonymous->setEnabled(true);
            sspSynonymous->show();
            sspSynonymous->raise();
            cmdContinueSynonymous->setFocus(Qt::OtherFocusReason);
            // When matches are shown, the name rule and heading refresh are skipped for this time
            // the field is left.
            return;
        }
    }
    NameRule(surName);
    RefreshHeadingLabels();
}

void frmTeachers::SynonymousContinue()
{
    // Hides the panel and moves on to the first name.
    sspSynonymous->setEnabled(false);
    sspSynonymous->hide();
    Control<QLineEdit>("tbName")->setFocus(Qt::OtherFocusReason);
}

void frmTeachers::ShowCodePicker(int index)
{
    // The picker opens only in edit mode.
    if (!mEditMode)
        return;
    pickerIndex_ = index;
    // Index 0 reads EducationLevel; any other index reads Nationality.
    const QString table =
        index == 0 ? QStringLiteral("EducationLevel") : QStringLiteral("Nationality");
    db::Recordset rs =
        context_.AppDatabase.Query(QStringLiteral("SELECT Code, Description FROM ") + table +
                                   QStringLiteral(" ORDER BY Description ASC"));
    // An empty table shows nothing, and the list keeps its previous lines.
    if (rs.Eof())
        return;
    lstCodes->clear();
    for (; !rs.Eof(); rs.MoveNext())
        lstCodes->addItem(rs.Field(QStringLiteral("Code")).toString() + QStringLiteral(" : ") +
                          rs.Field(QStringLiteral("Description")).toString());
    QWidget *tab = fraCodes->parentWidget();
    // Centred on the tab, and clamped at 0 when the tab is smaller than the picker.
    fraCodes->move(qMax(0, (tab->width() - fraCodes->width()) / 2),
                   qMax(0, (tab->height() - fraCodes->height()) / 2));
    fraCodes->show();
    fraCodes->raise();
    lstCodes->setFocus(Qt::OtherFocusReason);
}

void frmTeachers::CodeChosen(QListWidgetItem *item)
{
    if (!item)
        return;
    const char *box = pickerIndex_ == 0 ? "tbEducationLevelCode" : "tbNationalityCode";
    // The code is cut from the start of the line: two characters for education, three for
    // nationality. For example, a nationality line starting "123 : " gives 123.
    Control<QLineEdit>(box)->setText(item->text().left(pickerIndex_ == 0 ? 2 : 3));
    // The list is emptied and the picker hidden until the next open.
    lstCodes->clear();
    fraCodes->hide();
}

} // namespace people
