#pragma once

#include "platform/locale/regional.h"

#include <QString>

// The user's regional settings as the program reads them at start-up.

// One locale item (14 decimal symbol, 15 grouping symbol, 29 date separator, 30 time separator,
// 34 long date order, 35 time format) as text; "" for an item that cannot be read.
QString GetLocaleValue(int lcType);

// Reads the six items again, each its first character (a blank for an empty one), makes them the
// symbols in use for numbers and dates, and returns them for the working context.
regional::Symbols ReadLocaleSettings();
