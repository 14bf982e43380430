/*
 * Moves the system parameters between the database and the window's values: the 60 list rows of
 * TeachersParameters, and the System row's settings together with the mail settings. Nulls read
 * from the database become empty texts or false, and empty texts are written back as one blank or
 * as no value. RefusalOf checks a SystemValues before SaveSystemValues writes it. The seven
 * accountant texts share one column, joined and split on '#'.
 */
#include "maintenance/system_store.h"

#include "mail/smtp_settings.h"
#include "platform/db/database.h"

#include <QStringList>

namespace maintenance {

namespace {

QString TrimmedText(const db::Value &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

QString PlainText(const db::Value &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString NumberText(const db::Value &value)
{
    return value.isNull() ? QString() : QString::number(value.toInt());
}

bool Ticked(const db::Value &value)
{
    return !value.isNull() && value.toInt() != 0;
}

// An empty text is stored as one blank, as the lists have always been.
QString ListText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // For example, "  " is stored as " ", and " Bank A " is stored as "Bank A".
    return trimmed.isEmpty() ? QStringLiteral(" ") : trimmed;
}

db::Value WholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    // An empty box becomes a null value and " 25 " becomes 25; text that is not a number would
    // become 0.
    return trimmed.isEmpty() ? db::Value() : db::Value(trimmed.toInt());
}

} // namespace

std::vector<ParameterRow> LoadParameterRows(db::Database &database)
{
    // Sized to 60 default rows first, so every row the table lacks stays empty, with an empty id.
    std::vector<ParameterRow> rows(kParameterRows);
    db::Recordset stored =
        database.Query(QStringLiteral("SELECT Id, Speciality, Education, Banks, TeachersFree "
                                      "FROM TeachersParameters ORDER BY Id"));
    // Stops at 60 rows or at the end of the table, whichever comes first; stored rows beyond the
    // 60th are not read.
    for (int i = 0; i < kParameterRows && !stored.Eof(); ++i, stored.MoveNext())
        rows[i] = {QString::number(stored.Field(0).toInt()), TrimmedText(stored.Field(1)),
                   TrimmedText(stored.Field(2)), TrimmedText(stored.Field(3)),
                   TrimmedText(stored.Field(4))};
    return rows;
}

void SaveParameterRows(db::Database &database, const std::vector<ParameterRow> &rows)
{
    // Every row is deleted and 60 are inserted without an Id, so the ids read back later come from
    // the table.
    database.Execute(QStringLiteral("DELETE FROM TeachersParameters"));
    const QString insert =
        QStringLiteral("INSERT INTO TeachersParameters (Speciality, Education, Banks, "
                       "TeachersFree) VALUES (?, ?, ?, ?)");
    for (int i = 0; i < kParameterRows; ++i) {
        // A shorter vector is padded with empty rows, each stored as four blanks; entries past the
        // 60th are ignored.
        const ParameterRow row = i < int(rows.size()) ? rows[i] : ParameterRow{};
        database.Execute(insert, {ListText(row.speciality), ListText(row.education),
                                  ListText(row.bank), ListText(row.freeField)});
    }
}

SystemValues LoadSystemValues(db::Database &database)
{
    SystemValues values;
    db::Recordset row = database.Query(QStringLiteral(
        "SELECT ReceiptText, AccountantText, CheckCoverPackCode, FMYIsGlobal, IncludeSuspend, "
        "SMTPServer, SMTPServerPort, SMTPConnectTimeout, SMTPServerAuthenticate, "
        "SMTPServerUsername, emailFromDisplayName, emailFrom, emailSendCopies, emailBcc "
        "FROM System"));
    if (row.Eof())
        return values;
    values.receiptText = PlainText(row["ReceiptText"]);
    values.accountant = SplitAccountantText(PlainText(row["AccountantText"]));
    values.checkCoverPackCode = Ticked(row["CheckCoverPackCode"]);
    values.fmyIsGlobal = Ticked(row["FMYIsGlobal"]);
    values.includeSuspend = Ticked(row["IncludeSuspend"]);
    values.smtpServer = PlainText(row["SMTPServer"]);
    values.port = NumberText(row["SMTPServerPort"]);
    values.connectTimeout = NumberText(row["SMTPConnectTimeout"]);
    values.authenticate = Ticked(row["SMTPServerAuthenticate"]);
    values.userName = PlainText(row["SMTPServerUsername"]);
    values.fromDisplayName = PlainText(row["emailFromDisplayName"]);
    values.from = PlainText(row["emailFrom"]);
    values.sendCopies = Ticked(row["emailSendCopies"]);
    values.bcc = PlainText(row["emailBcc"]);
    // Shown (masked) whether or not authentication is ticked, so that a save keeps it.
    values.password = mail::LoadSmtpPassword().password;
    return values;
}

void SaveSystemValues(db::Database &database, const SystemValues &values)
{
    // The statement has no WHERE clause, so it sets these columns on every row of System.
    database.Execute(QStringLiteral("UPDATE System SET ReceiptText = ?, AccountantText = ?, "
                                    "CheckCoverPackCode = ?, FMYIsGlobal = ?, IncludeSuspend = ?"),
                     {values.receiptText, JoinAccountantText(values.accountant),
                      db::YesNo(values.checkCoverPackCode), db::YesNo(values.fmyIsGlobal),
                      db::YesNo(values.includeSuspend)});

    mail::SmtpSettings mailSettings;
    mailSettings.server.host = values.smtpServer.trimmed();
    // An empty or non-numeric box gives 0 here; the update after Save replaces that with the value
    // the box stands for.
    mailSettings.server.port = values.port.trimmed().toInt();
    mailSettings.server.timeoutSeconds = values.connectTimeout.trimmed().toInt();
    mailSettings.server.authenticate = values.authenticate;
    mailSettings.server.userName = values.userName.trimmed();
    mailSettings.fromDisplayName = values.fromDisplayName.trimmed();
    mailSettings.from = values.from.trimmed();
    mailSettings.sendCopies = values.sendCopies;
    mailSettings.bcc = values.bcc.trimmed();
    // Must come before the update below, which overwrites the port and time-out that Save has just
    // written.
    mailSettings.Save(database);
    // The mail settings write both numbers; an empty box stands for no value.
    database.Execute(QStringLiteral("UPDATE System SET SMTPServerPort = ?, SMTPConnectTimeout = ?"),
                     {WholeNumber(values.port), WholeNumber(values.connectTimeout)});
}

QString JoinAccountantText(const std::array<QString, kAccountantFields> &fields)
{
    QString text;
    for (const QString &field : fields)
        text += field + QLatin1Char('#');
    return text;
}

std::array<QString, kAccountantFields> SplitAccountantText(const QString &text)
{
    std::array<QString, kAccountantFields> fields;
    if (text.trimmed().isEmpty())
        return fields;
    // "A#B######" splits into eight parts, the last one empty after the final '#', and only the
    // first seven are used. The parts are not trimmed.
    const QStringList parts = text.split(QLatin1Char('#'));
    for (int i = 0; i < kAccountantFields && i < parts.size(); ++i)
        fields[i] = parts[i];
    return fields;
}

QString RefusalOf(const SystemValues &values)
{
    // A '#' inside a field would shift every later field when the text is split on reload.
    for (const QString &field : values.accountant)
        if (field.contains(QLatin1Char('#')))
            return QStringLiteral("Ο χαρακτήρας # δεν επιτρέπεται στα Στοιχεία Λογιστή.");
    // The joined length includes the seven '#', so the message states 255 - 7 = 248 as the user's
    // limit. Fields totalling 249 characters join to 256 and are refused.
    if (JoinAccountantText(values.accountant).size() > kAccountantTextLength)
        return QStringLiteral("Τα Στοιχεία Λογιστή μαζί ξεπερνούν τους %1 χαρακτήρες. "
                              "Παρακαλώ συντομεύστε τα.")
            .arg(kAccountantTextLength - kAccountantFields);
    // A server given must be one, with a sender (and, when copies are sent, a copies' address)
    // that the mails can carry.
    if (!values.smtpServer.trimmed().isEmpty()) {
        // Checked only when a server is given; with no server, the sender and the copies' address
        // are not checked here.
        const QString problem = mail::SmtpSettingsProblem(values.smtpServer, values.from,
                                                          values.sendCopies, values.bcc);
        if (!problem.isEmpty())
            return problem;
    }
    if (values.userName.trimmed().size() > kSmtpUserNameLength)
        return QStringLiteral("Το Όνομα Χρήστη του SMTP Server δεν μπορεί να ξεπερνά τους %1 "
                              "χαρακτήρες.")
            .arg(kSmtpUserNameLength);
    if (values.receiptText.size() > kReceiptTextLength)
        return QStringLiteral("Το Κείμενο Αναλυτικών Αποδείξεων δεν μπορεί να ξεπερνά τους %1 "
                              "χαρακτήρες.")
            .arg(kReceiptTextLength);
    const struct {
        const QString &text;
        int highest;
        const char *label;
    } numbers[] = {{values.port, kHighestPort, "Θύρα"},
                   {values.connectTimeout, 32767, "Χρονικό Όριο Σύνδεσης"}};
    for (const auto &number : numbers) {
        const QString trimmed = number.text.trimmed();
        bool ok = true;
        // An empty box counts as 0 and passes. "abc" fails to parse and "70000" is above the
        // port's 65535, so both are refused.
        const int value = trimmed.isEmpty() ? 0 : trimmed.toInt(&ok);
        if (!ok || value < 0 || value > number.highest)
            return QStringLiteral("Το πεδίο «%1» δέχεται ακέραιο αριθμό από 0 έως %2.")
                .arg(QString::fromUtf8(number.label))
                .arg(number.highest);
    }
    return {};
}

} // namespace maintenance
