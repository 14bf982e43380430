-- TReports.db: the master report catalogue, from which the report re-creation rewrites the system
-- rows of the main database's Scripts. Shipped empty until the report catalogue is authored.

CREATE TABLE Scripts (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    ScriptType      INTEGER,
    ScriptObject    TEXT COLLATE GREEK_NOCASE,
    ScriptMenu      INTEGER,
    ScriptNo        INTEGER,
    ScriptOrderNo   INTEGER,
    ScriptSystem    INTEGER NOT NULL DEFAULT 0,
    ScriptTitle     TEXT,
    ScriptStatistic INTEGER NOT NULL DEFAULT 0,
    ScriptFrm       INTEGER NOT NULL DEFAULT 0
);
