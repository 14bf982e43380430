#pragma once

#include <QString>
#include <array>

// The small routines of the payslip e-mail run: file names, the tally of missing addresses, the
// end-of-run summary, the pause between mails and the failure log.
namespace mail {

// The title made usable as a file name: its length without the surrounding blanks taken from
// the start; \ / : ? < > | " ; become "-"; everything else, "*" included, stays.
QString SafeFileName(const QString &text);

struct EmptyAddressEntry {
    int count = 0;
    QString label;
};
// Employees skipped for want of an address: the run counts in the first entry.
using EmptyAddressTally = std::array<EmptyAddressEntry, 2>;

// True when the address is blank, and then counts it (in the first entry for "email").
bool TallyEmptyAddress(EmptyAddressTally &tally, const QString &address, const QString &fieldLabel);

// The summary after a run: failures with the log's path, then the blank addresses; "" when
// there is nothing to report.
QString EmailFailuresText(int failedCount, int sentCount, const EmptyAddressTally &tally,
                          const QString &logPath);

// The pause after each mail from the text of the setting: its leading number of
// milliseconds, rounded; 0 for a text that does not begin with one or a negative number.
int SendDelayInMills(const QString &text);
// The user's setting "SendDelayInMills" (3000 when absent).
int SendDelayInMills();

// Appends one record to <folder>/<logName>.log, a file only its owner may read: date and time,
// " - ", the tick count as ten digits, " - ", the text, CR LF. False when it cannot be written.
bool WriteLog(const QString &folder, const QString &text, const QString &logName);

// The user's own data folder, where the failure log is kept.
QString EmailLogFolder();

inline constexpr const char *kFailureLogName = "EmailFailures";

} // namespace mail
