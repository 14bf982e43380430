/*
 * Gives every report script an empty prefix, so each script reaches the engine as written.
 */
#include "platform/support/script_prefix.h"

namespace ScriptPrefix {

QString Text()
{
    return {};
}

} // namespace ScriptPrefix
