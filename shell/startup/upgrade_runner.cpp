#include "shell/startup/upgrade_runner.h"

#include "schema/upgrade/upgrade.h"
#include "shell/context/working_context.h"

namespace shell {

namespace {

Message BoxOf(const schema::UpgradeMessage &message)
{
    return {message.icon == schema::UpgradeMessage::Icon::Warning ? MessageIcon::Warning
                                                                  : MessageIcon::Critical,
            MessageButtons::Ok, message.title, message.text};
}

} // namespace

UpgradeRunner ChainUpgradeRunner(const QString &programFolder)
{
    return [programFolder](WorkingContext &context, const QString &programVersion) {
        schema::UpgradeOptions options;
        options.programFolder = programFolder;
        options.databaseFolder = context.DbFolder;
        options.programVersion = programVersion;
        const schema::UpgradeResult result = schema::UpgradeDatabase(context.AppDatabase, options);
        UpgradeReport report;
        report.ok = result.ok();
        for (const schema::UpgradeMessage &notice : result.notices)
            report.messages.push_back(BoxOf(notice));
        if (!result.ok())
            report.messages.push_back(BoxOf(result.message));
        return report;
    };
}

} // namespace shell
