#include "testing/shell/shell_test_support.h"

#include "platform/locale/regional.h"
#include "platform/settings/settings.h"
#include "shell/regional_window.h"

#include <QFile>
#include <gtest/gtest.h>

namespace shelltest {

void UseGreekRegionalSettings()
{
    for (const auto &[name, value] : shell::GreekRegionalValues())
        ASSERT_TRUE(regional::SetInternationalValue(name, value));
}

void UseSystemRegionalSettings()
{
    ASSERT_TRUE(settings::Remove(settings::Scope::User, QStringLiteral("International")));
}

void SetMachineValue(const QString &key, const QString &value)
{
    ASSERT_TRUE(settings::SetValue(settings::Scope::Machine, key, value));
}

void RemoveMachineValue(const QString &key)
{
    ASSERT_TRUE(settings::Remove(settings::Scope::Machine, key));
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace shelltest
