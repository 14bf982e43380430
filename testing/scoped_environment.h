/*
 * Records each variable's value, or the fact that it was unset, before this object first changes
 * it, and restores them all on destruction. Copying is deleted, so only one object restores.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <map>
#include <optional>
#include <string>

namespace fixtures {

// Environment variables set for as long as the object lives, then put back as they were.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;
    ~ScopedEnvironment()
    {
        for (const auto &[name, value] : kept_) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }
    void Set(const char *name, const QString &value)
    {
        Keep(name);
        qputenv(name, QFile::encodeName(value));
    }
    void Unset(const char *name)
    {
        Keep(name);
        qunsetenv(name);
    }

private:
    // Only a name's first change is recorded. After Set, Set again, the variable still gets the
    // value from before the first Set, and a variable that was unset is removed again.
    void Keep(const char *name)
    {
        if (kept_.count(name) == 0)
            kept_[name] =
                qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    std::map<std::string, std::optional<QByteArray>> kept_;
};

} // namespace fixtures
