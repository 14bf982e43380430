#pragma once

#include "shell/messages/message_service.h"

#include <QString>
#include <functional>
#include <vector>

namespace shell {

class WorkingContext;

// What the upgrade chain reports back to the login: whether the program may go on, and the boxes
// to show (the notices of the steps, then the failure).
struct UpgradeReport {
    bool ok = true;
    std::vector<Message> messages;
};

// Runs the upgrade chain on the open database; `programVersion` is the login's version text.
using UpgradeRunner =
    std::function<UpgradeReport(WorkingContext &context, const QString &programVersion)>;

// The program's own chain; `programFolder` holds the shipped side files the steps read.
UpgradeRunner ChainUpgradeRunner(const QString &programFolder);

} // namespace shell
