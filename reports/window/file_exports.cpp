// The file command's own runs: the staff table, the annual-leave declaration and the monthly
// contribution files of the auxiliary funds.

#include "reports/window/frm_teachers_reports0.h"

#include "pay/engine/pay_terms.h"
#include "platform/db/database.h"
#include "platform/files/files.h"
#include "reports/window/file_export_plan.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/run_progress.h"
#include "shell/messages/message_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace reports {

namespace {

const QString kFileNotYet =
    QStringLiteral("Η δημιουργία του αρχείου αυτού δεν είναι ακόμη διαθέσιμη.");
const QString kCorrect = QStringLiteral("\nΠαρακαλώ διορθώστε.");
const QString kNoCompany = QStringLiteral("Δεν βρέθηκαν τα στοιχεία της τρέχουσας εταιρίας. "
                                          "Επιλέξτε εταιρία και δοκιμάστε ξανά.");
const QString kFundTitle = QStringLiteral("Δημιουργία Αρχείων Εισφορών");

bool BoxTicked(const QWidget *window, const char *name)
{
    const auto *box = window->findChild<QCheckBox *>(QString::fromLatin1(name));
    return box && box->isChecked();
}

} // namespace

// Returns true only when an export provider is set and reports success. In every other case,
// including a provider that returns false after showing its own messages, it shows kFileNotYet and
// returns false.
bool frmTeachersReports0::HandToFileExport(const FileExportCall &call)
{
    // The provider is tested for emptiness before it is called, so an unset provider never gets
    // invoked.
    const FileExport &fileExport = providers_.FileExports();
    if (fileExport && fileExport(context_, messages_, call))
        return true;
    messages_.Info(windowTitle(), kFileNotYet);
    return false;
}

void frmTeachersReports0::ExportStaffTable()
{
    // This check runs before the company query and the confirmation, so the user is never asked to
    // confirm a run that cannot happen. HandToFileExport checks the provider again when handing
    // on.
    if (!providers_.FileExports()) {
        messages_.Info(windowTitle(), kFileNotYet);
        return;
    }
    db::Recordset company =
        context_.AppDatabase.Query(QStringLiteral("SELECT ProtocolDetails FROM Companies WHERE "
                                                  "Id = ?"),
                                   {context_.CurrentCompanyId});
    // Eof means no Companies row has the current company id, so nothing is shown or exported.
    if (company.Eof()) {
        messages_.Warning(windowTitle(), kNoCompany);
        return;
    }
    // The protocol of the first declaration, kept as "number#date".
    const QStringList parts =
        company.Field(0).toString().trimmed().split(QLatin1Char('#'), Qt::KeepEmptyParts);
    // Both parts are taken only when the split gives at least two. "12#AB" gives number "12" and
    // date "AB". A value without '#' leaves both empty, "12#" gives an empty date, and parts after
    // the second are ignored.
    const QString number = parts.size() > 1 ? parts.at(0) : QString();
    const QString date = parts.size() > 1 ? parts.at(1) : QString();
    const QString text =
        QStringLiteral("Δημιουργία αρχείου XML E4\n\nΣΗΜΕΙΩΣΗ: Αν το αρχείο προορίζεται για "
                       "τροποποιητική δήλωση Ε4 (Ωραρίου ή Αποδοχών), σιγουρευτείτε ότι έχετε "
                       "συμπληρώσει σωστά τα [Στοιχεία Αρχικής δήλωσης Ε4] στα στοιχεία "
                       "Εταιρίας\n\n[Στοιχεία Αρχικής δήλωσης Ε4]:\n- Αρ. Πρωτοκόλλου= ") +
        number + QStringLiteral("\n- Ημερομηνία Πρωτοκόλλου= ") + date +
        QStringLiteral("\n\nΣυνέχεια;");
    // No is the default answer, and any answer other than Yes ends the run quietly.
    if (messages_.Show({shell::MessageIcon::Information, shell::MessageButtons::YesNo,
                        windowTitle(), text, shell::Answer::No}) != shell::Answer::Yes)
        return;

    // The staff table reads the contracts of the contract listing, filtered by its own panels.
    const QString sql = FixBrowseSql(true, 200);
    // A blank query ends the run here without a message of its own.
    if (sql.trimmed().isEmpty())
        return;
    // Code 404 is one of the codes for which FillPayTermCombos offers months only.
    FileExportCall call{404, QString(), sql, {}};
    // Every filter slot is reset to an empty string, so the staff table hands on no panel filters
    // of its own.
    call.filters.fill(QString());
    // The result is ignored because HandToFileExport has already told the user of any failure.
    HandToFileExport(call);
}

// The call arrives by value from the caller. Only its sql is replaced here before it is handed on.
void frmTeachersReports0::ExportAnnualLeave(FileExportCall call)
{
    if (!providers_.FileExports()) {
        messages_.Info(windowTitle(), kFileNotYet);
        return;
    }
    // The year comes from the From year box, which always holds a value within 1990–2050.
    const int year = f_.mhYearFrom->value();
    QString text =
        QStringLiteral("Έχετε επιλέξει την δημιουργία αρχείου XML για το έτος ") +
        QString::number(year) +
        QStringLiteral("\n\nΣΗΜΕΙΩΣΗ: Για τους εργαζομένους πρέπει να έχετε συμπληρώσει το πεδίο "
                       "[Αρ. Ημερών Δικαιούμενης Κανονικής Άδειας]. Αν το έχετε αφήσει με 0 "
                       "(μηδέν) τιμή, τότε:\n\n- π.χ. Αν έχετε συμπληρώσει [ΑΗΔΚΑ] =  0 ημέρες, "
                       "και του έχει χορηγηθεί ΑΔΕΙΑ ΛΗΦΘΕΙΣΑ=5 και ΜΗ ΛΗΦΘΕΙΣΑ=4 ημέρες, τότε "
                       "στο XML θα αναφέρεται [ΑΗΔΚΑ]= 9, και [Ημέρες που Χορηγήθηκαν] = 5\n\n");
    // This box is found by name rather than through the filter controls. A missing box reads as
    // unticked, which selects the leave-records wording and passes no pay term to AnnualLeaveSql.
    const bool fromPay = BoxTicked(this, "chkUseValuesFromPay");
    if (fromPay) {
        text += QStringLiteral("Προσοχή! Έχετε επιλέξει στο αρχείο να βγούν στοιχεία απο την "
                               "επιλεγμένη Μισθολογική περίοδο, αντί για τα στοιχεία Αδειών.\n");
        // This second option only changes the prompt text. It is not passed to AnnualLeaveSql
        // here.
        if (BoxTicked(this, "chkUseDaysReceivedFromDaysRight"))
            text += QStringLiteral("Επίσης, έχετε επιλέξει στο πεδίο [ημέρες που χορηγήθηκαν] να "
                                   "βγούν οι [ημέρες που δικαιούται] απο τα γενικά στοιχεία "
                                   "εργαζομένου.\n");
    } else {
        text += QStringLiteral("Προσοχή! Στο Αρχείο θα εμφανιστούν μόνο οι εργαζόμενοι που έχουν "
                               "καταχωρημένη ΑΔΕΙΑ (ΛΗΦΘΕΙΣΑ ή ΜΗ ΛΗΦΘΕΙΣΑ ΑΔΕΙΑ) στο "
                               "παραπάνω έτος.\n");
    }
    text += QStringLiteral("\nΕίσαστε σίγουροι;");
    if (messages_.Show({shell::MessageIcon::Information, shell::MessageButtons::YesNo,
                        windowTitle(), text, shell::Answer::No}) != shell::Answer::Yes)
        return;
    // The item data of the chosen From term is passed only when values come from pay. Otherwise
    // nullopt tells AnnualLeaveSql to use no term.
    call.sql = AnnualLeaveSql(wTeacherIdList, context_.CurrentCompanyId, year,
                              fromPay ? std::optional<QVariant>(f_.cmbPayTermFrom->currentData())
                                      : std::nullopt);
    HandToFileExport(call);
}

// --- Contribution files -----------------------------------------------------------------------

void frmTeachersReports0::ExportFundFiles()
{
    const FundFileWriter &writer = providers_.FundFileWriterOf();
    if (!writer) {
        messages_.Info(windowTitle(), kFileNotYet);
        return;
    }
    const FilterSnapshot filters = ReadFilters();
    // Every refusal is shown under the window title and ends the run before any file is written.
    const auto refuse = [this](const QString &text) { messages_.Info(windowTitle(), text); };
    if (!filters.funds.inForce) {
        refuse(QStringLiteral("Προσοχή! Πρέπει να έχετε επιλέξει ένα Ταμείο από τα Πρόσθετα "
                              "Φίλτρα για να συνεχίσετε.") +
               kCorrect);
        return;
    }
    // Codes are split on '#' with empty parts dropped, so "F03#" counts as one code. With no codes
    // at all, value(0) below gives an empty string, and the fund check refuses it.
    const QStringList codes =
        FundCodes(context_.AppDatabase, filters.funds).split(QLatin1Char('#'), Qt::SkipEmptyParts);
    if (codes.size() > 1) {
        refuse(QStringLiteral("Προσοχή! Πρέπει να έχετε επιλέξει ΜΟΝΟ ένα Ταμείο από τα Πρόσθετα "
                              "Φίλτρα.") +
               kCorrect);
        return;
    }
    const int from = f_.cmbPayTermFrom->currentData().toInt();
    const int to = f_.cmbPayTermTo->currentData().toInt();
    // Term ids above kDecember are the special terms. Files are written per calendar month, so
    // both ends must be month terms.
    if (from > pay::terms::kDecember || to > pay::terms::kDecember) {
        refuse(QStringLiteral("Προσοχή! Πρέπει να έχετε επιλέξει ΜΟΝΟ περιόδους ΜΗΝΑΣ-ΕΤΟΣ από τα "
                              "Πρόσθετα Φίλτρα.") +
               kCorrect);
        return;
    }
    const QString fund = codes.value(0);
    // Only F03 and F04 pass. Every later step assumes one of these two.
    if (fund != QLatin1String("F03") && fund != QLatin1String("F04")) {
        refuse(QStringLiteral("Μόνα τα ταμεία [ΤΕΑΕΙΓΕ] και [ΤΕΑΧ] μπορείτε να εξάγετε σε "
                              "αρχείο.") +
               kCorrect);
        return;
    }
    const QString fundName = FundName(fund);
    // The month list runs from the From year and term to the To year and term. An empty list stops
    // the run before any query or file is made.
    const std::vector<FundMonth> months =
        FundFileMonths(f_.mhYearFrom->value(), from, f_.mhYearTo->value(), to);
    if (months.empty()) {
        refuse(QStringLiteral("Η περίοδος από είναι μετά την περίοδο έως: δεν υπάρχει μήνας για "
                              "εξαγωγή. Δεν δημιουργήθηκε κανένα αρχείο.") +
               kCorrect);
        return;
    }
    // The whole row is read because it is handed to the writer for every month and fields are read
    // from it by name.
    db::Recordset company = context_.AppDatabase.Query(
        QStringLiteral("SELECT * FROM Companies WHERE Id = ?"), {context_.CurrentCompanyId});
    if (company.Eof()) {
        messages_.Warning(windowTitle(), kNoCompany);
        return;
    }
    // F03 takes the employer number from TeaxNo; F04 takes it from TeaigeNo.
    const bool teax = fund == QLatin1String("F03");
    const QString employer =
        company.Field(teax ? QStringLiteral("TeaxNo") : QStringLiteral("TeaigeNo"))
            .toString()
            .trimmed();
    if (employer.isEmpty()) {
        refuse(QStringLiteral("Η διαδικασία θα σταματήσει. Συμπληρώστε τον αρ. μητρώου Εργοδότη ") +
               fundName + QStringLiteral(" στα στοιχεία της Εταιρίας"));
        return;
    }
    // The number names the files: only digits keep them inside their folder.
    if (!EmployerNumberFitsFileName(employer)) {
        refuse(QStringLiteral("Ο αρ. μητρώου Εργοδότη ") + fundName +
               QStringLiteral(" στα στοιχεία της Εταιρίας πρέπει να έχει μόνο ψηφία, έως εννέα. "
                              "Διορθώστε τον και δοκιμάστε ξανά. Δεν δημιουργήθηκε κανένα "
                              "αρχείο."));
        return;
    }
    // The copy option applies only to F03. For F04 the tick is ignored, and the prompt reports
    // "Όχι".
    const bool copy = teax && f_.chkCopyAmnts->isChecked();
    const QString question =
        QStringLiteral("Έχετε επιλέξει την Δημιουργεία Αρχείου(ων) εισφορών\n\nΑπο τα πρόσθετα "
                       "φίλτρα έχετε επιλέξει προς εξαγωγή:\nΠερίοδο από: ") +
        f_.cmbPayTermFrom->currentText() + QLatin1Char(' ') +
        QString::number(f_.mhYearFrom->value()) + QStringLiteral("\nΠερίοδο έως: ") +
        f_.cmbPayTermTo->currentText() + QLatin1Char(' ') + QString::number(f_.mhYearTo->value()) +
        QStringLiteral("\nΜε εμφάνιση Extra Αμοιβών: ") + f_.cmbViewExtra->currentText() +
        QStringLiteral("\nΜε Αντιγραφή Ποσών Εργαζομένου σε Εργοδότη: ") +
        (copy ? QStringLiteral("Ναι") : QStringLiteral("Όχι")) +
        QStringLiteral("\n\nΤαμείο Εξαγωγής: ") + fundName +
        QStringLiteral("\n\nΗ επιλογή θα δημιουργήσει αυτόματα ένα αρχείο για κάθε περίοδο "
                       "Μήνα-Ετος. \nΗ διαδικασία ενδέχεται να καθυστερήσει ανάλογα με τον όγκο "
                       "των δεδομένων. Μην την διακόψετε πριν την ολοκλήρωσή της\n\nΝα ξεκινήσει "
                       "η διαδικασία εξαγωγής;\n\n");
    if (messages_.Show({shell::MessageIcon::Question, shell::MessageButtons::YesNo, kFundTitle,
                        question, shell::Answer::No}) != shell::Answer::Yes)
        return;

    // Without an export folder nothing is written and no progress window opens.
    const QString exportFolder = files::ExportFolder();
    if (exportFolder.isEmpty()) {
        messages_.Warning(windowTitle(), QStringLiteral("Ο φάκελος εξαγωγής δεν είναι διαθέσιμος. "
                                                        "Δεν γράφτηκε αρχείο."));
        return;
    }
    // Files go to <export folder>/ARXEIA_EISFORWN/<fund name>. The same path appears in the
    // closing messages.
    const QString folder =
        QDir(exportFolder).filePath(QStringLiteral("ARXEIA_EISFORWN/") + fundName);
    // The appended keys sort each month's rows by contract relation, then year, then month, after
    // the window's existing order.
    wSqlOrder += QStringLiteral(
        ", TeachersPay.PayTeacherRelationId,TeachersPay.PayYear,TeachersPay.PayMonth");

    // End stays Nothing while every month so far had no rows. It becomes Written after any
    // successful month. Stopped and Failed end the loop and replace an earlier Written.
    enum class End { Written, Failed, Stopped, Nothing };
    End end = End::Nothing;
    {
        // The wait cursor and progress window live only inside this block, so both are gone before
        // the closing message appears.
        const shell::WaitCursor wait;
        shell::RunProgress progress(kFundTitle, QStringLiteral("Δημιουργία αρχείων εισφορών..."),
                                    "fundFilesProgress");
        const auto report = progress.Reporter();
        for (std::size_t i = 0; i < months.size(); ++i) {
            // Progress is reported before each month; with three months the calls are (0,3), (1,3)
            // and (2,3). A false return means the user stopped the run, and the files already
            // written stay in place.
            if (!report(int(i), int(months.size()))) {
                end = End::Stopped;
                break;
            }
            const FundMonth &month = months[i];
            db::Recordset rows = context_.AppDatabase.Query(
                FundMonthSql(wSqlCondition, month.year, month.month, wSqlOrder));
            // A month with no rows writes no file and leaves End unchanged. An earlier Written
            // therefore survives empty months that follow it.
            if (rows.Eof())
                continue;
            // The shared company recordset is rewound so that every month's writer starts from its
            // first row.
            company.MoveFirst();
            FundFileCall call{rows,
                              company,
                              folder,
                              FundFileName(month.year, month.month, employer),
                              fund,
                              QString::number(month.year),
                              QString::number(month.month),
                              copy};
            // The first failing month stops the run, and later months are not attempted.
            if (!writer(context_, messages_, call)) {
                end = End::Failed;
                break;
            }
            end = End::Written;
        }
        // The progress window is closed explicitly before leaving the block.
        progress.Close();
    }
    switch (end) {
    case End::Written:
        // The folder is shown with the platform's native separators.
        messages_.Show({shell::MessageIcon::None, shell::MessageButtons::Ok, QString(),
                        QStringLiteral("Η διαδικασία δημιουργίας των αρχείου ολοκληρώθηκε "
                                       "επιτυχώς.\nΤα αρχεία βρίσκονται στο φάκελο: ") +
                            QDir::toNativeSeparators(folder)});
        return;
    case End::Stopped:
        messages_.Info(kFundTitle,
                       QStringLiteral("Η δημιουργία των αρχείων διακόπηκε. Τα αρχεία των μηνών "
                                      "που ολοκληρώθηκαν βρίσκονται στο φάκελο: ") +
                           QDir::toNativeSeparators(folder));
        return;
    case End::Nothing:
        messages_.Info(kFundTitle, QStringLiteral("Δεν βρέθηκαν μισθοδοσίες στους μήνες της "
                                                  "περιόδου. Δεν δημιουργήθηκε κανένα αρχείο."));
        return;
    case End::Failed:
        // The writer has told why.
        return;
    }
}

} // namespace reports
