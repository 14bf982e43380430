/*
 * Runs the departments window of one company. Its list and card read that company's Schools rows,
 * ordered by sort number. Saves and deletes call the departments helpers inside try blocks, which
 * pass failures to the base's SaveFailed and DeleteFailed. The company is captured into held_ when
 * the window is built and named in every caption and message title. The constructor builds the
 * columns, card and notes before FinishLoad, which the base needs called last.
 */
#include "organisation/schools_window.h"

#include "common/values.h"
#include "organisation/departments.h"
#include "organisation/row_writer.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/messages/held_context_told.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace organisation {

namespace {

// This text is shown both when the card's row is missing on load and when a save finds it deleted.
const QString kSchoolGone = QStringLiteral("Το Τμήμα/Τομέας έχει διαγραφεί από άλλο Χρήστη!");
const QString kDeleteTitle = QStringLiteral("Διαγραφή Τμήματος/Τομέα");

// The id is an integer formatted into the statement, so the list shows only this company's rows.
QString ListSql(std::int64_t companyId)
{
    return QStringLiteral("SELECT * FROM Schools WHERE Companies_ID = %1 ORDER BY SchoolAA")
        .arg(companyId);
}

// Its grey matches the base's LockedColour (E0 E0 E0), so the notes look like locked inputs.
QLabel *InfoLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFrameShape(QFrame::Box);
    label->setMargin(4);
    label->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    return label;
}

} // namespace

// The list statement and held_ are both taken from the context here, so they name the same
// company.
frmSchools::frmSchools(shell::WorkingContext &context, shell::MessageService &messages,
                       shell::frmMdi &mdi, QWidget *parent)
    : RecordWindow({QStringLiteral("frmSchools"), QStringLiteral("mnuParamPay_3"),
                    ListSql(context.CurrentCompanyId)},
                   context, messages, mdi, parent),
      held_(shell::HoldContext(context))
{
    SetListColumns({{QStringLiteral("A/A Ταξιν."), QStringLiteral("SchoolAA")},
                    {QStringLiteral("Κωδικός"), QStringLiteral("SchoolCode")},
                    {QStringLiteral("Περιγραφή"), QStringLiteral("SchoolDescription")}});
    tdbg->setColumnWidth(0, 80);
    tdbg->setColumnWidth(1, 160);
    BuildCard();
    ResizeTwips(8150, 4100);
    shell::SetLocaleFormats(*this, context_, QStringLiteral("N"), QStringLiteral("0"));
    // This must run after BuildCard, because BuildCard creates both labels that it fills.
    lbDescription[1]->setText(QStringLiteral("Προσοχή! Το Τμήμα/Τομέας που θα εισάγετε θα ανήκει "
                                             "μόνο στην Εταιρία:\n") +
                              held_.companyName);
    lbDescription[0]->setText(
        QStringLiteral("Τμήματα/Τομείς, θα εισάγετε ΜΟΝΟ στη περίπτωση που θέλετε να "
                       "υπολογίζεται η Μισθοδοσία ξεχωριστά για κάθε Τμήμα/Τομέα (π.χ. "
                       "Γυμνάσιο-Λύκειο ή Παραγωγή-Αποθήκη κλπ).\nΑν η Μισθοδοσία των "
                       "Εργαζομένων υπολογίζεται Συνολικά από την Εταιρία σας, τότε δεν πρέπει "
                       "να εισάγετε καθόλου Τμήματα/Τομείς.\nΟποιαδήποτε καταχώρηση "
                       "Τμήματος/Τομέα, επηρεάζει άμεσα και τον τρόπο Υπολογισμού της "
                       "Μισθοδοσίας."));
    // Last, as the base requires: it reads the rights and opens the list once the columns and card
    // exist.
    FinishLoad();
}

void frmSchools::BuildCard()
{
    QWidget *page = AddCardTab(QStringLiteral("Γενικά Στοιχεία"));
    auto *frame = new QGroupBox(QStringLiteral("Στοιχεία Τμημάτων/Τομέων"), page);
    mhSchoolAA = new shell::NumberInput(frame);
    mhSchoolAA->setObjectName(QStringLiteral("mhSchoolAA"));
    mhSchoolAA->setAlignment(Qt::AlignRight);
    mhSchoolAA->SetDisplayFormat(QStringLiteral("##"));
    mhSchoolAA->SetFormat(QStringLiteral("##"));
    // Accepts blank, or 1 to 99 without a leading zero: "7" and "42" pass, while "0" and "05" do
    // not. A blank field stands for no sort number.
    mhSchoolAA->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("([1-9][0-9]?)?")), mhSchoolAA));
    tbSchoolCode = new QLineEdit(frame);
    tbSchoolCode->setObjectName(QStringLiteral("tbSchoolCode"));
    tbSchoolCode->setMaxLength(10);
    tbSchoolDescription = new QLineEdit(frame);
    tbSchoolDescription->setObjectName(QStringLiteral("tbSchoolDescription"));
    tbSchoolDescription->setMaxLength(50);

    auto *codeLabel = new QLabel(QStringLiteral("Κωδικός"), frame);
    QFont bold = codeLabel->font();
    bold.setBold(true);
    codeLabel->setFont(bold);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Α/Α Ταξινόμισης"), frame), 0, 0);
    grid->addWidget(mhSchoolAA, 0, 1);
    grid->addWidget(codeLabel, 1, 0);
    grid->addWidget(tbSchoolCode, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Περιγραφή"), frame), 2, 0);
    // The description spans columns 1 and 2, and only column 2 stretches, so only the description
    // widens.
    grid->addWidget(tbSchoolDescription, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    // The company note is added to the layout before the general note, so it shows above it.
    lbDescription[1] = InfoLabel(QStringLiteral("lbDescription_1"), page);
    QFont boldInfo = lbDescription[1]->font();
    boldInfo.setBold(true);
    lbDescription[1]->setFont(boldInfo);
    lbDescription[0] = InfoLabel(QStringLiteral("lbDescription_0"), page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    layout->addWidget(lbDescription[1]);
    layout->addWidget(lbDescription[0]);
    layout->addStretch(1);
}

QString frmSchools::BrowseCaption() const
{
    return QStringLiteral("Τμήματα/Τομείς για την Εταιρία: ") + held_.companyName;
}

QString frmSchools::NewCaption() const
{
    return QStringLiteral("Εισαγωγή Τμήματος/Τομέα για την Εταιρία: ") + held_.companyName;
}

QString frmSchools::EditCaption() const
{
    return QStringLiteral("Διόρθωση Στοιχείων Τμήματος/Τομέα της Εταιρίας: ") + held_.companyName;
}

QWidget *frmSchools::FirstInput() const
{
    return tbSchoolCode;
}

// The next sort number is read before anything is cleared, so a failing read throws with the card
// unchanged, as the hook requires.
void frmSchools::ClearCard()
{
    const auto next = NextSortNumber(context_.AppDatabase, held_.companyId);
    EmptyCard();
    mhSchoolAA->SetValue(next);
}

// A current id of 0 makes the next save insert a row instead of updating one.
void frmSchools::EmptyCard()
{
    SetCurrentId(0);
    mhSchoolAA->SetValue(std::nullopt);
    tbSchoolCode->clear();
    tbSchoolDescription->clear();
}

// The inputs change only after this query has returned the row. An empty result leaves the card as
// it was.
bool frmSchools::LoadCardFromRow()
{
    db::Recordset row = context_.AppDatabase.Query(
        QStringLiteral("SELECT * FROM Schools WHERE Id = ?"), {IdValue(ListId())});
    if (row.IsEmpty()) {
        ReportRowGone(kSchoolGone);
        return false;
    }
    tbSchoolCode->setText(row.Field(QStringLiteral("SchoolCode")).toString());
    tbSchoolDescription->setText(row.Field(QStringLiteral("SchoolDescription")).toString());
    mhSchoolAA->SetValue(double(row.Field(QStringLiteral("SchoolAA")).toInt()));
    return true;
}

void frmSchools::LockCard(bool locked)
{
    for (QWidget *input : {static_cast<QWidget *>(mhSchoolAA), static_cast<QWidget *>(tbSchoolCode),
                           static_cast<QWidget *>(tbSchoolDescription)})
        LockInput(input, locked);
}

// For example, code A1, description Sales and number 3 give "A1,Sales,3,". A blank number gives
// "A1,Sales,,".
QString frmSchools::CardSnapshot() const
{
    const auto number = mhSchoolAA->Value();
    return tbSchoolCode->text() + QLatin1Char(',') + tbSchoolDescription->text() +
           QLatin1Char(',') + (number ? QString::number(*number) : QString()) + QLatin1Char(',');
}

void frmSchools::cmdSave_Click()
{
    // Outside edit mode, or without the right for this save, the click does nothing. The context
    // check returns true after it has told the user, and then nothing is saved.
    if (!Editing() || !SaveAllowed() ||
        shell::ToldContextChangedSave(messages_, MessageTitle(), held_, context_,
                                      shell::HeldKey::Company,
                                      QStringLiteral("το Τμήμα/Τομέας δεν αποθηκεύτηκε")))
        return;
    // The code is checked before the unchanged test, so a blank code is refused even if nothing
    // was typed. The description is checked after it, so an unchanged card leaves edit mode
    // without that check.
    if (TrimBlanks(tbSchoolCode->text()).isEmpty())
        return Refuse(tbSchoolCode, QStringLiteral("Λανθασμένος Κωδικός! Παρακαλώ διορθώστε ..."));
    if (CardUnchanged())
        return LeaveUnchanged();
    if (TrimBlanks(tbSchoolDescription->text()).isEmpty())
        return Refuse(tbSchoolDescription,
                      QStringLiteral("Λανθασμένη Περιγραφή! Παρακαλώ διορθώστε ..."));
    const QString location = QStringLiteral("Αποθήκευση Στοιχείων Τμήματος/Τομέα");
    db::Database &database = context_.AppDatabase;
    try {
        // The check excludes the card's own row, so a stored department keeps its code. A read
        // failure here goes to SaveFailed like a failed write.
        if (SchoolCodeTaken(database, tbSchoolCode->text(), CurrentId()))
            return Refuse(tbSchoolCode,
                          QStringLiteral("Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ..."));
        shell::WaitCursor wait;
        const auto id =
            SaveSchool(database, CurrentId(), held_.companyId,
                       {tbSchoolCode->text(), tbSchoolDescription->text(), mhSchoolAA->Value()});
        // No id means another user deleted the row after it was loaded, so nothing was written.
        if (!id)
            return SaveFoundRowGone(kSchoolGone);
        ShowSaved(*id);
    } catch (const std::exception &error) {
        SaveFailed(location, error);
    }
}

void frmSchools::cmdDelete_Click()
{
    // A delete acts only in browse mode, only with the delete right, only on a non-empty list, and
    // only for the held company.
    if (Editing() || !Allowed(kDeleteLetter) || dDs().IsEmpty() ||
        shell::ToldContextChangedDelete(messages_, MessageTitle(), held_, context_,
                                        shell::HeldKey::Company))
        return;
    // The row comes from the list's position, not from CurrentId.
    const std::int64_t id = ListId();
    const QString location =
        QStringLiteral("Διαγραφή Τμήματος/Τομέα από την Εταιρία: ") + held_.companyName;
    const QString usedInPays = QStringLiteral("Δεν μπορείτε να Διαγράψετε το Τμήμα/Τομέα γιατί "
                                              "έχει καταχωρηθεί σε Μισθοδοσία Εργαζομένου.");
    db::Database &database = context_.AppDatabase;
    shell::Message question;
    question.buttons = shell::MessageButtons::YesNo;
    question.defaultAnswer = shell::Answer::No;
    question.title = kDeleteTitle;
    try {
        // A stored pay blocks the delete outright. Contracts only change the question's wording
        // and icon; without either, the question warns that the delete is permanent.
        if (SchoolHasPays(database, id)) {
            messages_.Error(MessageTitle(), usedInPays);
            return;
        }
        if (SchoolHasContracts(database, id)) {
            question.icon = shell::MessageIcon::Question;
            question.text = QStringLiteral("Προσοχή! Βρέθηκαν Συμβάσεις Εργαζομένων στις οποίες "
                                           "υπάρχει καταχωρημένο αυτό το Τμήμα/Τομέας.\r\n\r\n"
                                           "Διαγράφοντάς το, θα διαγραφούν τα αντίστοιχα "
                                           "Τμήματα/Τομείς από αυτές τις Συμβάσεις των "
                                           "Εργαζομένων.\r\n\r\nΕίσαστε Σίγουροι; ");
        } else {
            question.icon = shell::MessageIcon::Critical;
            question.text = QStringLiteral("Προσοχή η διαγραφή του Τμήματος/Τομέα : '") +
                            tbSchoolDescription->text() +
                            QStringLiteral("' είναι μόνιμη!\r\n\r\nΕίσαστε σίγουροι;");
        }
    } catch (const std::exception &error) {
        // A failed read here stops before the question, so nothing is asked and nothing is
        // deleted.
        return DeleteFailed(location, error);
    }
    // Any answer other than Yes, including the default No, leaves everything as it was.
    if (messages_.Show(question) != shell::Answer::Yes)
        return;
    try {
        shell::WaitCursor wait;
        // Pays are checked again inside the delete, so a pay stored while the question was open
        // still stops it.
        if (DeleteSchool(database, id) == SchoolDeletion::HasPays) {
            messages_.Error(MessageTitle(), usedInPays);
            return;
        }
        ShowDeleted();
    } catch (const std::exception &error) {
        DeleteFailed(location, error);
    }
}

} // namespace organisation
