/*
 * Checks the regional symbols held in the working context against the formats the program needs.
 * When they fail, it shows a dialog that lists those formats, marks the failing groups and can
 * write a fixed set of values. IsWrongRegionalSettings and the constructor test the same
 * conditions separately, so a change to one test has to be repeated in the other for the marks to
 * match. The fix writes every pair from GreekRegionalValues through
 * regional::SetInternationalValue. Success emits settingsFixed after the window has closed; any
 * other close, a failed write included, emits programEnded(0) once.
 */
#include "shell/windows/regional_window.h"

#include "common/app_error.h"
#include "platform/locale/regional.h"
#include "platform/settings/settings.h"
#include "shell/context/working_context.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/error_box.h"
#include "shell/messages/message_service.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace shell {

namespace {

// Plain requirement lines are drawn in this style; Mark switches a line to kMarkStyle, which the
// title label also uses.
const QString kLineStyle = QStringLiteral("color: #000080; font-weight: bold;");
const QString kMarkStyle = QStringLiteral("color: #C00000; font-weight: bold;");

// VB's "path/file access error", the number support knows for a failed write.

} // namespace

// The clock test needs TimeFormat24 to read as the integer 1 after trimming: " 1 " passes, ""
// fails as non-numeric, and "0" or "24" fail as not 1. Any single failing condition is enough to
// make the result true.
bool IsWrongRegionalSettings(const WorkingContext &context)
{
    bool numeric = false;
    const int clock = context.TimeFormat24.trimmed().toInt(&numeric);
    return context.DecimalSymbol == context.ThousandSymbol ||
           context.TimeSymbol != QLatin1String(":") || context.DateSymbol != QLatin1String("/") ||
           context.LongDateOrder != QLatin1String("1") || !numeric || clock != 1;
}

// Built once on the first call and kept for the program's life; UpdateRegClicked walks the pairs
// front to back, so their order is the order of the writes.
const std::vector<std::pair<QString, QString>> &GreekRegionalValues()
{
    static const std::vector<std::pair<QString, QString>> values = {
        {QStringLiteral("iTime"), QStringLiteral("1")},
        {QStringLiteral("iTLZero"), QStringLiteral("1")},
        {QStringLiteral("Locale"), QStringLiteral("00000408")},
        {QStringLiteral("s1159"), QStringLiteral("πμ")},
        {QStringLiteral("s2359"), QStringLiteral("μμ")},
        {QStringLiteral("sCountry"), QStringLiteral("Ελλάδα")},
        {QStringLiteral("sCurrency"), QStringLiteral("€")},
        {QStringLiteral("sDate"), QStringLiteral("/")},
        {QStringLiteral("sDecimal"), QStringLiteral(",")},
        {QStringLiteral("sLanguage"), QStringLiteral("ELL")},
        {QStringLiteral("sList"), QStringLiteral(";")},
        {QStringLiteral("sLongDate"), QStringLiteral("dddd, d MMMM yyyy")},
        {QStringLiteral("sShortDate"), QStringLiteral("dd/MM/yyyy")},
        {QStringLiteral("sThousand"), QStringLiteral(".")},
        {QStringLiteral("sTime"), QStringLiteral(":")},
        {QStringLiteral("sTimeFormat"), QStringLiteral("HH:mm:ss")},
        {QStringLiteral("sMonDecimalSep"), QStringLiteral(",")},
        {QStringLiteral("sMonThousandSep"), QStringLiteral(".")},
        {QStringLiteral("LocaleName"), QStringLiteral("el-GR")},
        {QStringLiteral("sYearMonth"), QStringLiteral("MMMM yyyy")},
        {QStringLiteral("sShortTime"), QStringLiteral("HH:mm")},
    };
    return values;
}

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the system close button,
// so the window is left through its own buttons or Esc.
frmWrongRegionalSettings::frmWrongRegionalSettings(const WorkingContext &context,
                                                   MessageService &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      context_(context), messages_(messages)
{
    setObjectName(QStringLiteral("frmWrongRegionalSettings"));
    setWindowTitle(QStringLiteral("Έλεγχος τοπικών ρυθμίσεων Η/Υ"));
    auto *layout = new QVBoxLayout(this);

    lbApplication = new QLabel(QString::fromLatin1(kDefaultAppTitle), this);
    lbApplication->setObjectName(QStringLiteral("lbApplication_0"));
    QFont titleFont = lbApplication->font();
    // The title is drawn six points larger than the dialog's own font.
    titleFont.setPointSize(titleFont.pointSize() + 6);
    lbApplication->setFont(titleFont);
    lbApplication->setStyleSheet(kMarkStyle);
    layout->addWidget(lbApplication);

    auto *notes = new QLabel(
        QStringLiteral("Μετά τον έλεγχο των τοπικών ρυθμίσεων διαπιστώθηκε ότι οι ρυθμίσεις του "
                       "υπολογιστή σας, είναι λανθασμένες και δεν θα μπορέσετε να χρησιμοποιήσετε "
                       "σωστά την εφαρμογή. Από την επιλογή Έναρξη, Ρυθμίσεις, Πίνακας Ελέγχου, "
                       "Τοπικές Ρυθμίσεις θα πρέπει να ορίσετε τα εξής:"),
        this);
    notes->setObjectName(QStringLiteral("lbNotes_0"));
    notes->setWordWrap(true);
    layout->addWidget(notes);

    // The lines are kept in three groups, numbers, dates and hours, because marking works a whole
    // group at a time.
    lbNumbers = {
        AddLine(QStringLiteral("lbNumbers_0"),
                QStringLiteral("Η μορφή των Αριθμών πρέπει να είναι η ακόλουθη: 123.456.789,00")),
        AddLine(QStringLiteral("lbNumbers_1"),
                QStringLiteral("Η μορφή της Νομισματικής Μονάδας πρέπει να είναι η ακόλουθη: "
                               "123.456.789,00")),
        AddLine(QStringLiteral("lbNumbers_2"),
                QStringLiteral("Το σύμβολο της υποδιαστολής πρέπει να είναι κόμμα")),
        AddLine(QStringLiteral("lbNumbers_3"),
                QStringLiteral("Το σύμβολο ομαδοποίησης ψηφίων πρέπει να είναι τελεία")),
    };
    lbDates = {
        AddLine(QStringLiteral("lbDates_0"),
                QStringLiteral("Η μορφή της Ημερομηνίας πρέπει να είναι η ακόλουθη: ηη/μμ/εεεε")),
        AddLine(QStringLiteral("lbDates_1"),
                QStringLiteral("Το διαχωριστικό ημερομηνίας πρέπει να είναι η κάθετος  /")),
    };
    lbHours = {
        AddLine(QStringLiteral("lbHours_0"),
                QStringLiteral("Η μορφή της Ώρας πρέπει να είναι η ακόλουθη: ΩΩ:λλ:δδ (24 ώρες)")),
        AddLine(QStringLiteral("lbHours_1"),
                QStringLiteral("Το διαχωριστικό ώρας πρέπει να είναι η άνω κάτω τελεία :")),
    };
    // The three lists are joined into one temporary list, so the lines appear in group order:
    // numbers, then dates, then hours.
    for (QLabel *line : lbNumbers + lbDates + lbHours)
        layout->addWidget(line);

    lbOSInfo = new QLabel(
        QStringLiteral("Λειτουργικό: ") + QLatin1Char(' ') + QSysInfo::prettyProductName(), this);
    lbOSInfo->setObjectName(QStringLiteral("lbOSInfo"));
    layout->addWidget(lbOSInfo);

    cmdUpdateReg = new QPushButton(QStringLiteral("Διόρθωση των ρυθμίσεων αυτόματα"), this);
    cmdUpdateReg->setObjectName(QStringLiteral("cmdUpdateReg"));
    // Neither button is auto-default, so Enter presses neither the fix nor the close button.
    cmdUpdateReg->setAutoDefault(false);
    connect(cmdUpdateReg, &QPushButton::clicked, this, &frmWrongRegionalSettings::UpdateRegClicked);
    cmdExit = new QPushButton(QStringLiteral("Κλείσιμο"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    connect(cmdExit, &QPushButton::clicked, this, &frmWrongRegionalSettings::ExitClicked);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdUpdateReg);
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);

    // The marks follow the test itself, so at least one group is marked whenever this shows.
    if (context_.DecimalSymbol == context_.ThousandSymbol)
        for (QLabel *line : lbNumbers)
            Mark(line);
    // A date failure is either the separator or the day-month-year order flag, the same pair
    // IsWrongRegionalSettings tests.
    if (context_.DateSymbol != QLatin1String("/") || context_.LongDateOrder != QLatin1String("1"))
        for (QLabel *line : lbDates)
            Mark(line);
    bool numeric = false;
    const int clock = context_.TimeFormat24.trimmed().toInt(&numeric);
    // The hours group covers both the time separator and the 24-hour clock flag, read exactly as
    // IsWrongRegionalSettings reads it.
    if (context_.TimeSymbol != QLatin1String(":") || !numeric || clock != 1)
        for (QLabel *line : lbHours)
            Mark(line);

    // The size is settled before centring, so CenterForm works with the final size.
    adjustSize();
    CenterForm(*this);
}

// Only creates and styles the label with the dialog as parent; the caller places it in the layout.
QLabel *frmWrongRegionalSettings::AddLine(const QString &name, const QString &text)
{
    auto *line = new QLabel(text, this);
    line->setObjectName(name);
    line->setStyleSheet(kLineStyle);
    return line;
}

// The constructor calls this at most once per line; a second call would wrap the text in another
// "ERROR [...]".
void frmWrongRegionalSettings::Mark(QLabel *line)
{
    line->setStyleSheet(kMarkStyle);
    line->setText(QStringLiteral("ERROR [") + line->text() + QStringLiteral("]"));
}

bool frmWrongRegionalSettings::SetRegStrValueControlPanel(const QString &keyParam,
                                                          const QString &paramValue)
{
    return regional::SetInternationalValue(keyParam, paramValue);
}

void frmWrongRegionalSettings::UpdateRegClicked()
{
    // The write comes before the && so every pair is attempted even after one fails. written ends
    // false when any write failed: results true, false, true give false, with all three written.
    bool written = true;
    for (const auto &[name, value] : GreekRegionalValues())
        written = SetRegStrValueControlPanel(name, value) && written;
    if (!written) {
        // A failed write reports the user settings file path, then closes through ExitClicked with
        // ended_ still false, so closeEvent emits programEnded(0).
        ShowError(
            messages_, windowTitle(), QStringLiteral("frmWrongRegionalSettings_cmdUpdateReg_Click"),
            AppError(AppError::kFileAccessError, QStringLiteral("Path/File access error: ") +
                                                     settings::FilePath(settings::Scope::User)));
        ExitClicked();
        return;
    }
    messages_.Plain(QStringLiteral("Tarvino Pro"),
                    QStringLiteral("Η διόρθωση των τοπικών ρυθμίσεων ολοκληρώθηκε επιτυχώς"));
    // ended_ is set before close() so closeEvent does not emit programEnded; settingsFixed follows
    // only once the window has closed.
    ended_ = true;
    close();
    emit settingsFixed();
}

void frmWrongRegionalSettings::ExitClicked()
{
    close();
}

// Esc closes without touching the settings.
void frmWrongRegionalSettings::reject()
{
    ExitClicked();
}

// ExitClicked, reject and the fix all close through here; ended_ keeps programEnded to one
// emission even if close runs more than once.
void frmWrongRegionalSettings::closeEvent(QCloseEvent *event)
{
    if (!ended_) {
        ended_ = true;
        emit programEnded(0);
    }
    event->accept();
}

} // namespace shell
