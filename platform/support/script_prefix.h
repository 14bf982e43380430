#pragma once

#include <QString>

// The text put in front of every report script before the report engine reads it. Empty in this
// program: the scripts carry everything they need.
namespace ScriptPrefix {

QString Text();

} // namespace ScriptPrefix
