/*
 * Shows the outcome of a check run over employee data: CheckResultTextsFor picks three texts by a
 * key, and the dialog places them above and below its buttons. The window opens short, so the
 * result list is cut off; Details switches between the short and tall heights to show or hide it.
 * Callers add rows with AddCheckResult, and the export appends all rows to a chosen text file. The
 * constructor sets an arrow override cursor and the destructor restores it, so the two stay paired
 * for each dialog.
 */
#include "shell/windows/check_results.h"

#include "common/app_error.h"
#include "platform/files/files.h"
#include "shell/authored_texts.h"
#include "shell/context/working_context.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/error_box.h"
#include "shell/messages/message_service.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace shell {

namespace {

// 3200 and 6200 twips: the list hides below the first height.
constexpr int kShortHeight = 213;
// Heights and width of the fixed-size window; setFixedSize switches between the two heights.
constexpr int kTallHeight = 413;
constexpr int kWidth = 640;

// The common first line, then a line break, then the specific problem.
QString WrongDataTitle(const QString &problem)
{
    return QStringLiteral("Προσοχή! Παρουσιάστηκαν εσφαλμένα στοιχεία.\n") + problem;
}

const QString kWrongDataDetails = QStringLiteral(
    "Για να δείτε ποιοί Εργαζόμενοι χρειάζονται διόρθωση, κάντε κλικ στο κουμπί Λεπτομέρειες..");
const QString kMissingData = QStringLiteral("Προσοχή! Παρουσιάστηκαν Εργαζόμενοι με Ελλείψεις");
const QString kMissingDataFix = QStringLiteral(
    "Για τους Παρακάτω Εργαζομένους θα πρέπει να κάνετε τις απαραίτητες διορθώσεις πριν "
    "συνεχίσετε.");

QLabel *NewLabel(const QString &name, QWidget *parent, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

} // namespace

// `year` is used only by the texts of the tax clearance keys; an empty key gives the generic
// missing-data texts, and any unknown key gives three empty labels.
CheckResultTexts CheckResultTextsFor(const QString &key, const QString &year)
{
    // These two keys share the same three texts.
    if (key == QLatin1String("frmTeachersTools_2") || key == QLatin1String("frmTeachersReports0"))
        return {QStringLiteral("Προσοχή! Παρουσιάστηκαν Εργαζόμενοι οι οποίοι δικαιούνται "
                               "Εκκαθάριση ΦΜΥ για το Έτος ") +
                    year + QStringLiteral(" αλλά δεν τους την έχετε ενημερώσει ακόμη."),
                QStringLiteral("Επιλέξτε Μισθολογική Περίοδο ' Εκκαθάριση ΦΜΥ ' για το Έτος ") +
                    year +
                    QStringLiteral(" και από την Ενημέρωση Μισθοδοσίας ενημερώστε αυτούς τους "
                                   "εργαζομένους κάνοντάς τους") +
                    QStringLiteral(" Ενημέρωση Μισθοδοσίας (για να δείτε ποιοί Εργαζόμενοι "
                                   "είναι, κάντε κλικ στο κουμπί Λεπτομέρειες..)"),
                QStringLiteral("Για τους Παρακάτω Εργαζομένους θα πρέπει να κάνετε Εκκαθάριση "
                               "ΦΜΥ για το Έτος ") +
                    year + QStringLiteral(" πριν συνεχίσετε.")};
    if (key == QLatin1String("frmTeachersTools"))
        return {WrongDataTitle(QStringLiteral(
                    "Τα Γενικά Στοιχεία Εργαζομένου (Επώνυμο,Όνομα,Όνομα Πατέρα,Όνομα Μητέρας) "
                    "δεν πρέπει να περιέχουν Αριθμούς και Ειδικούς χαρακτήρες(? . - \\ κλπ).")),
                kWrongDataDetails,
                QStringLiteral("Για τους Παρακάτω Εργαζομένους θα πρέπει να διορθώσετε τα Γενικά "
                               "Στοιχεία τους πριν συνεχίσετε.")};
    if (key == QLatin1String("OSYK_Codes"))
        return {
            WrongDataTitle(QStringLiteral("Στην σύμβαση του Εργαζομένου, ο συνδιασμός των κωδικών "
                                          "(ΚΑΔ-ΕΙΔΙΚΟΤΗΤΑΣ-ΚΠΚ) δεν είναι αποδεκτός.")),
            kWrongDataDetails,
            QStringLiteral("Για τους Παρακάτω Εργαζομένους θα πρέπει να διορθώσετε τους "
                           "Κωδικούς πριν συνεχίσετε.")};
    if (key == QLatin1String("AMKA"))
        return {WrongDataTitle(QStringLiteral(
                    "Πρέπει να συμπληρώσετε τον Α.Μ.Κ.Α Εργαζομένου απο τα στοιχεία Βιβλίαρίου")),
                kWrongDataDetails,
                QStringLiteral("Για τους Παρακάτω Εργαζομένους θα πρέπει να συμπληρώσετε τους "
                               "Α.Μ.Κ.Α. στην ιστοσελίδα ") +
                    WebAddress(QStringLiteral("AmkaRegistry")) +
                    QStringLiteral(" θα βρείτε σχετικές πληροφορίες.")};
    if (key == QLatin1String("OAED"))
        return {kMissingData,
                QStringLiteral("Θα πρέπει να συμπληρώσετε τα υποχρεωτικά στοιχεία που "
                               "εμφανίζονται στην κολώνα [Πεδίο Λάθους]:\n(Για να δείτε ποιοί "
                               "Εργαζόμενοι είναι, κάντε κλικ στο κουμπί Λεπτομέρειες..)"),
                kMissingDataFix};
    if (key.isEmpty())
        return {kMissingData,
                QStringLiteral("Για να δείτε ποιοί Εργαζόμενοι είναι, κάντε κλικ στο κουμπί "
                               "Λεπτομέρειες.."),
                kMissingDataFix};
    return {};
}

frmTeachersResults::frmTeachersResults(const WorkingContext &context, MessageService &messages,
                                       const QString &resultKey, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      context_(context), messages_(messages), resultKey_(resultKey)
{
    setObjectName(QStringLiteral("frmTeachersResults"));
    setWindowTitle(QStringLiteral("Αποτελέσματα Ελέγχου"));
    // Kept as a member so that ExportClicked asks for the path through it; it proposes the name
    // inside the export folder with a .txt filter.
    chooser_ = [](QWidget *parent, const QString &proposed) {
        return QFileDialog::getSaveFileName(parent, QString(),
                                            QDir(files::ExportFolder()).filePath(proposed),
                                            QStringLiteral("*.txt"));
    };

    Label1 = NewLabel(QStringLiteral("Label1"), this, QRect(10, 8, kWidth - 20, 44));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = NewLabel(QStringLiteral("Label2"), this, QRect(10, 56, kWidth - 20, 44));

    cmdExportFile =
        new QPushButton(QStringLiteral("Εξαγωγή Στοιχείων Ελέγχου σε αρχείο [.TXT]"), this);
    cmdExportFile->setObjectName(QStringLiteral("cmdExportFile"));
    cmdExportFile->setGeometry(10, 108, 320, 28);
    cmdExportFile->setAutoDefault(false);
    cmdDetails = new QPushButton(QStringLiteral("Λεπτομέρειες..."), this);
    cmdDetails->setObjectName(QStringLiteral("cmdDetails"));
    cmdDetails->setGeometry(340, 108, 140, 28);
    cmdDetails->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("Κλείσιμο"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(490, 108, 140, 28);
    // Close is the default button, so Enter closes the dialog.
    cmdClose->setDefault(true);

    Label3 = NewLabel(QStringLiteral("Label3"), this, QRect(10, 150, kWidth - 20, 44));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(10, 144, kWidth - 20, 4);

    lsvTeachersResults = new QTreeWidget(this);
    lsvTeachersResults->setObjectName(QStringLiteral("lsvTeachersResults"));
    lsvTeachersResults->setRootIsDecorated(false);
    lsvTeachersResults->setHeaderLabels({QStringLiteral("Επώνυμο"), QStringLiteral("Όνομα"),
                                         QStringLiteral("Όνομα Πατρός"),
                                         QStringLiteral("Πεδίο λάθους")});
    // The list starts at y 222, below the short height of 213, and with height 413 - 232 = 181 it
    // ends at 403, inside the tall height.
    lsvTeachersResults->setGeometry(10, 222, kWidth - 20, kTallHeight - 232);

    connect(cmdExportFile, &QPushButton::clicked, this, &frmTeachersResults::ExportClicked);
    connect(cmdDetails, &QPushButton::clicked, this, &frmTeachersResults::DetailsClicked);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // Callers run their checks under the hourglass.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The year comes from the context's selected report year.
    FillTexts(context_.SelectedReportYear);
    // Opens at the short height, so the list stays out of sight until Details is pressed.
    setFixedSize(kWidth, kShortHeight);
    CenterForm(*this);
}

frmTeachersResults::~frmTeachersResults()
{
    QApplication::restoreOverrideCursor();
}

void frmTeachersResults::FillTexts(const QString &year)
{
    const CheckResultTexts texts = CheckResultTextsFor(resultKey_, year);
    Label1->setText(texts.label1);
    Label2->setText(texts.label2);
    Label3->setText(texts.label3);
}

void frmTeachersResults::AddCheckResult(const QString &surname, const QString &name,
                                        const QString &fatherName, int lineCount,
                                        const QString &fieldText)
{
    auto *item = new QTreeWidgetItem({surname, name, fatherName, fieldText});
    // lineCount is a 1-based position clamped to the current rows: 0 or 1 inserts at the top, and
    // 10 with 3 rows inserts at position 3, the end.
    const int position = std::clamp(lineCount - 1, 0, lsvTeachersResults->topLevelItemCount());
    lsvTeachersResults->insertTopLevelItem(position, item);
}

int frmTeachersResults::LineCount() const
{
    // Counts the rows, so passing LineCount() + 1 to AddCheckResult appends a row.
    return lsvTeachersResults->topLevelItemCount();
}

void frmTeachersResults::DetailsClicked()
{
    // Toggles: the short height becomes tall, and any other height becomes short.
    setFixedSize(kWidth, height() == kShortHeight ? kTallHeight : kShortHeight);
}

QString frmTeachersResults::ProposedFileName(const QDateTime &now) const
{
    // Holds the caption, the key and a timestamp down to the second, so two exports in the same
    // second propose the same name.
    return QStringLiteral("errors_") + windowTitle() + QLatin1Char('_') + resultKey_ +
           QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral(".txt");
}

bool frmTeachersResults::ExportTo(const QString &path) const
{
    QFile file(path);
    // Append keeps any content already in the file and adds the rows after it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray text;
    for (int row = 0; row < lsvTeachersResults->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = lsvTeachersResults->topLevelItem(row);
        QStringList fields;
        for (int column = 0; column < 4; ++column)
            fields.append(item->text(column));
        // Each row becomes its four column texts joined by '|', encoded as UTF-8 and ended with CR
        // LF.
        text += fields.join(QLatin1Char('|')).toUtf8() + "\r\n";
    }
    // Success needs every byte written and the flush to succeed.
    return file.write(text) == text.size() && file.flush();
}

void frmTeachersResults::ExportClicked()
{
    // An empty path means the file dialog was cancelled, and nothing is written.
    const QString path = chooser_(this, ProposedFileName(QDateTime::currentDateTime()));
    if (path.isEmpty())
        return;
    if (!ExportTo(path)) {
        // The error names the path that could not be opened or written.
        ShowError(messages_, windowTitle(),
                  QStringLiteral("frmTeachersResults_cmdExportFile_Click"),
                  AppError(AppError::kFileAccessError,
                           QStringLiteral("Path/File access error: ") + path));
        return;
    }
    // The completion message is titled with the application title rather than the dialog caption.
    messages_.Plain(context_.AppTitle, QStringLiteral("Η εξαγωγή ολοκληρώθηκε"));
}

} // namespace shell
