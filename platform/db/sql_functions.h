#pragma once

struct sqlite3;

namespace db {

// Registers on a connection the Jet functions that the program's SQL calls (Nz, Year, Month,
// DateSerial, Format, Val, Mid, ...) with Jet's meaning over ISO date texts. LEFT and
// RIGHT are keywords in SQLite's grammar: statements use substr() for them, and the Greek
// collations GREEK_NOCASE and GREEK. Returns SQLite's result code.
int RegisterSqlExtensions(sqlite3 *handle);

} // namespace db
