/*
 * Builds the program's upgrade runner: a closure that fills the upgrade options from its folder,
 * the context's database folder and the login's version text, then runs the schema upgrade on the
 * open database. The result becomes a report of boxes for the login, except that a hold by another
 * workstation is thrown as a busy database error instead.
 */
#include "shell/startup/upgrade_runner.h"

#include "platform/db/error.h"
#include "schema/upgrade/upgrade.h"
#include "shell/context/working_context.h"

namespace shell {

namespace {

constexpr int kUpgradeBusy = 5;

Message BoxOf(const schema::UpgradeMessage &message)
{
    // Any icon other than Warning is shown as Critical.
    return {message.icon == schema::UpgradeMessage::Icon::Warning ? MessageIcon::Warning
                                                                  : MessageIcon::Critical,
            MessageButtons::Ok, message.title, message.text};
}

} // namespace

UpgradeRunner ChainUpgradeRunner(const QString &programFolder)
{
    // The program folder is captured by value, so the runner stays usable after the caller's
    // string is gone.
    return [programFolder](WorkingContext &context, const QString &programVersion) {
        schema::UpgradeOptions options;
        options.programFolder = programFolder;
        options.databaseFolder = context.DbFolder;
        options.programVersion = programVersion;
        const schema::UpgradeResult result = schema::UpgradeDatabase(context.AppDatabase, options);
        // A step refused by another workstation's hold rolled back whole: told as busy by the
        // login's one place for database errors, for another try.
        if (result.heldElsewhere)
            throw db::Error(db::Error::Kind::Busy, kUpgradeBusy, result.message.text);
        UpgradeReport report;
        report.ok = result.ok();
        for (const schema::UpgradeMessage &notice : result.notices)
            report.messages.push_back(BoxOf(notice));
        // The failure box follows the step notices, and is added only when the upgrade did not
        // succeed.
        if (!result.ok())
            report.messages.push_back(BoxOf(result.message));
        return report;
    };
}

} // namespace shell
