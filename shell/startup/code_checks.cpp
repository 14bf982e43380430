/*
 * Asks for the supervisor's security code through the shared masked prompt and checks it against
 * the hash stored in the Users row with Id 1. CheckSupervisorCode chains the two steps: a
 * cancelled prompt gives Blank, a match gives Passed, and anything else shows a plain message and
 * gives Wrong.
 */
#include "shell/startup/code_checks.h"

#include "schema/tables/security_code.h"
#include "shell/context/busy.h"
#include "shell/messages/message_service.h"
#include "shell/startup/login_data.h"

namespace shell {

std::optional<QString> AskSupervisorCode(MessageService &messages, QWidget *parent,
                                         const QString &title, const QString &prompt)
{
    return AskSecret(
        messages, parent,
        {QStringLiteral("frmSupervisorCode"), QStringLiteral("txtCode"), title, prompt});
}

bool VerifySupervisorCode(db::Database &database, CodeThrottle &throttle, const QString &code)
{
    // A blank or whitespace-only code is refused before the database is read and before the
    // throttle is touched, so it neither waits nor counts as a miss.
    if (code.trimmed().isEmpty())
        return false;
    const QString stored =
        database.Scalar(QStringLiteral("SELECT Code FROM Users WHERE Id = 1")).toString().trimmed();
    // The wait comes before the comparison, so each earlier miss slows this attempt; only a failed
    // comparison adds a miss.
    throttle.WaitTurn();
    if (schema::VerifySecurityCode(code, stored))
        return true;
    throttle.Missed();
    return false;
}

SupervisorCheck CheckSupervisorCode(MessageService &messages, QWidget *parent,
                                    db::Database &database, CodeThrottle &throttle,
                                    const QString &title, const QString &prompt)
{
    const std::optional<QString> code = AskSupervisorCode(messages, parent, title, prompt);
    if (!code)
        return SupervisorCheck::Blank;
    if (VerifySupervisorCode(database, throttle, *code))
        return SupervisorCheck::Passed;
    messages.Plain(title, QStringLiteral("Λανθασμένος κωδικός"));
    return SupervisorCheck::Wrong;
}

} // namespace shell
