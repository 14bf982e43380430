#pragma once

#include "files/common/notice_sink.h"

#include <exception>

namespace shell {
class MessageService;
}

namespace filetools {

// The writers' notices through the program's message service.
class MessageNotices final : public files::NoticeSink {
public:
    explicit MessageNotices(shell::MessageService &messages) : messages_(messages) {}

    void Info(const QString &title, const QString &text) override;
    void Warning(const QString &title, const QString &text) override;
    void Plain(const QString &title, const QString &text) override;
    bool Question(const QString &title, const QString &text, bool yesByDefault) override;
    std::optional<QString> ChooseFolder(const QString &title, const QString &start,
                                        const QString &name) override;
    void Failure(const QString &title, const QString &location,
                 const std::exception &error) override;

private:
    shell::MessageService &messages_;
};

// After a file was written and the marking of its pays failed with `failure`: when that was
// another workstation's hold, says so (the file is there, no pay is marked) and returns true;
// otherwise false and shows nothing.
bool ToldBusyNotMarked(shell::MessageService &messages, const QString &title,
                       const std::exception_ptr &failure);

} // namespace filetools
