#pragma once

#include "schema/repairs/repair_reporter.h"
#include "shell/messages/message_service.h"

namespace shell {

// A data repair run from a window speaks through the program's message boxes.
class RepairMessages : public schema::RepairReporter {
public:
    explicit RepairMessages(MessageService &messages) : messages_(messages) {}
    void Message(Icon icon, const QString &title, const QString &text) override
    {
        if (icon == Icon::Information)
            messages_.Info(title, text);
        else
            messages_.Warning(title, text);
    }
    bool Question(const QString &title, const QString &text) override
    {
        return messages_.Question(title, text);
    }

private:
    MessageService &messages_;
};

} // namespace shell
