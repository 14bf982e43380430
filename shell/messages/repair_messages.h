#pragma once

#include "schema/repairs/repair_reporter.h"
#include "shell/messages/message_service.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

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

// What a repair says while its transaction is open, kept to be shown once it has ended: a box
// left up would hold the database for every other workstation. A question the clerk has already
// answered Yes to is answered so again; any other stops the repair (answered No) and is kept, to
// be asked with no transaction open.
class KeptRepairMessages : public schema::RepairReporter {
public:
    struct Said {
        Icon icon;
        QString title;
        QString text;
    };
    void Message(Icon icon, const QString &title, const QString &text) override
    {
        said.push_back({icon, title, text});
    }
    bool Question(const QString &title, const QString &text) override
    {
        if (std::find(yes.begin(), yes.end(), text) != yes.end())
            return true;
        if (!asked)
            asked = Said{Icon::Information, title, text};
        return false;
    }
    // Shows what was said, in order, and forgets it.
    void ShowSaid(schema::RepairReporter &boxes)
    {
        for (const Said &s : said)
            boxes.Message(s.icon, s.title, s.text);
        said.clear();
    }

    std::vector<Said> said;
    std::optional<Said> asked;
    std::vector<QString> yes;
};

} // namespace shell
