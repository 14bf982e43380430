/*
 * Forwards locale reads to the regional layer; ReadLocaleSettings reloads the settings before it
 * returns the current symbols.
 */
#include "common/locale_settings.h"

QString GetLocaleValue(int lcType)
{
    return regional::GetLocaleValue(lcType);
}

regional::Symbols ReadLocaleSettings()
{
    regional::Reload();
    return regional::Current();
}
