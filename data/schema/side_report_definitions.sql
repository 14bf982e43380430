-- RPTs.db and RPTsReports.db: report definitions of the report engine, one row per definition.
-- The rows are copied column by column between the two files; id is copied too.

CREATE TABLE RS (
    id      INTEGER,
    RptKey  TEXT,          -- cache-table prefix and report code, such as "rTB517"
    Title   TEXT,
    Status  INTEGER,
    Def     TEXT,          -- the definition, in the report engine's format
    OwnerId INTEGER,
    ModDate TEXT,
    Type    INTEGER
);
CREATE INDEX ix_RS_RptKey ON RS (RptKey);
