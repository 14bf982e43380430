/*
 * Adapts the report providers' notice interface to the program's message service, passing each
 * notice through.
 */
#pragma once

#include "reports/general/provider_notices.h"

namespace shell {
class MessageService;
}

namespace reports {

// The providers' notices through the program's message service.
class MessageNotices final : public ProviderNotices {
public:
    explicit MessageNotices(shell::MessageService &messages) : messages_(messages) {}

    void Info(const QString &title, const QString &text) override;
    void Warning(const QString &title, const QString &text) override;
    void Error(const QString &title, const QString &text) override;
    void Failure(const QString &title, const QString &location,
                 const std::exception &error) override;

private:
    // Held by reference, so the service must outlive this object.
    shell::MessageService &messages_;
};

} // namespace reports
