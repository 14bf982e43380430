#pragma once

#include <QString>

namespace filetools {

// The run was stopped before its file was complete.
QString RunStoppedText();
// The file is written but the marking of its pays failed; the reason follows.
QString ProtectionFailedText();

} // namespace filetools
