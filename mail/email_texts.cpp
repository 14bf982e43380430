/*
 * Text and file helpers of the e-mail run: file-name cleanup, the empty-address tally, the
 * end-of-run summary, the delay between mails read from the settings, and the timestamped failure
 * log. Each is a free function without state of its own; the tally lives with the caller.
 */
#include "mail/email_texts.h"

#include "platform/locale/regional.h"
#include "shell/program_files.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace mail {

QString SafeFileName(const QString &text)
{
    QString name = text.left(text.trimmed().size());
    for (QChar &c : name)
        if (QStringView(u"\\/:?<>|\";").contains(c))
            c = QLatin1Char('-');
    return name;
}

// True for a blank address; every blank goes into entry 0, whose label is always set but whose
// count rises only for the label "email".
bool TallyEmptyAddress(EmptyAddressTally &tally, const QString &address, const QString &fieldLabel)
{
    if (!address.trimmed().isEmpty())
        return false;
    if (fieldLabel == QLatin1String("email"))
        ++tally[0].count;
    tally[0].label = fieldLabel;
    return true;
}

QString EmailFailuresText(int failedCount, int sentCount, const EmptyAddressTally &tally,
                          const QString &logPath)
{
    QString status;
    if (failedCount > 0) {
        // With sent mails the failures read as a ratio, e.g. 2 of 5 gives "2/5"; otherwise only
        // the log path is given.
        if (sentCount > 0)
            status = QStringLiteral("Αποτυχία αποστολής %1/%2 ηλεκτρονικών μηνυμάτων\r\n\r\n"
                                    "Για λεπτομέρειες σχετικά με τις αποτυχημένες αποστολές\r\n"
                                    "ανατρέξτε στο αρχείο %3")
                         .arg(failedCount)
                         .arg(sentCount)
                         .arg(logPath);
        else
            status = QStringLiteral("Αποτυχία αποστολής ηλεκτρονικών μηνυμάτων.\r\n\r\n"
                                    "Για λεπτομέρειες σχετικά με τις αποτυχημένες αποστολές "
                                    "ανατρέξτε στο αρχείο %1")
                         .arg(logPath);
    }
    QString list;
    // One line per entry with a count, e.g. "email :3 Κενά", singular "Κενό" for a count of 1.
    for (const EmptyAddressEntry &entry : tally)
        if (entry.count > 0)
            list += QStringLiteral("%1 :%2%3\n")
                        .arg(entry.label)
                        .arg(entry.count)
                        .arg(entry.count > 1 ? QStringLiteral(" Κενά") : QStringLiteral(" Κενό"));
    if (!list.isEmpty())
        status += QStringLiteral("\r\nΟι κενές ηλεκτρονικές διευθύνσεις αγνοήθηκαν απο τη "
                                 "διαδικασία αποστολής μηνυμάτων ...\n\n") +
                  list;
    return status;
}

int SendDelayInMills(const QString &text)
{
    // Only a leading number is read and rounded: " 2.6s" gives 3, "1e3" gives 1, "-5" and "abc"
    // give 0, and anything above 3600000 is capped there.
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?\\d*\\.?\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return 0;
    const double value = std::round(match.captured(1).toDouble());
    return value > 0 ? int(std::min(value, 3600000.0)) : 0;
}

int SendDelayInMills()
{
    // The default "3000" applies when the setting is absent.
    return SendDelayInMills(shell::GetSettingString(true, QStringLiteral("\\TarvinoPro\\Emails"),
                                                    QStringLiteral("SendDelayInMills"),
                                                    QStringLiteral("3000")));
}

bool WriteLog(const QString &folder, const QString &text, const QString &logName)
{
    // False when the folder cannot be made, the file cannot be opened or nothing was written.
    if (!QDir().mkpath(folder))
        return false;
    QFile file(QDir(folder).filePath(logName + QStringLiteral(".log")));
    const bool created = !file.exists();
    if (!file.open(QIODevice::Append))
        return false;
    // A newly created log gets owner-only read and write permissions.
    if (created)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QDateTime now = QDateTime::currentDateTime();
    // The monotonic clock's deadline cut to 32 bits and printed zero-padded to 10 digits after the
    // date and time, so records within one second stay ordered.
    const auto ticks =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(QDeadlineTimer::current().deadline()));
    const QString record =
        QStringLiteral("%1 %2 - %3 - %4\r\n")
            .arg(regional::ShortDateText(now.date()), now.time().toString(u"HH:mm:ss"))
            .arg(QStringLiteral("%1").arg(ticks, 10, 10, QLatin1Char('0')))
            .arg(text);
    return file.write(record.toUtf8()) > 0;
}

QString EmailLogFolder()
{
    return shell::UserDataFolder();
}

} // namespace mail
