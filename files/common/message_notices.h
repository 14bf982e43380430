#pragma once

#include "files/common/notice_sink.h"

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

private:
    shell::MessageService &messages_;
};

} // namespace filetools
