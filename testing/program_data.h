#pragma once

#include "platform/settings/settings.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace fixtures {

// The per-user application-data folder as the programs see it, under the organisation and
// application names they set, in Qt's test locations below HOME: the same folder for a test
// program and the peer programs it starts.
inline void UseProgramDataFolder()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QString::fromLatin1(settings::kOrganisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(settings::kApplication));
}

} // namespace fixtures
