-- The tables of the main database TarvinoPro.db at schema version "0036".
--
-- Conventions of every table below:
-- * Types are SQLite affinities: INTEGER (whole numbers, keys, yes/no), REAL (amounts, counts,
--   percentages), TEXT (texts, memos, and dates as ISO 'yyyy-mm-dd'), BLOB (pictures).
-- * Yes/no columns hold -1 (yes) and 0 (no); test them with "<> 0" / "= 0".
-- * Defaults: a yes/no or number column that an upgrade fills with one constant in every row that
--   exists defaults to that constant; any other yes/no column defaults to 0 (no), and
--   NewRowForKorvane to 0. Every other column has no default: its writers give every value (an
--   empty text is written as one blank).
-- * Auto-numbered keys are INTEGER PRIMARY KEY AUTOINCREMENT, so a deleted key is never reused.
-- * Column names are matched without regard to ASCII case; a few are spelt here as their writers
--   spell them. "PayHοursFromPrc" keeps its Greek omicron.
-- * Foreign keys exist only where a deletion must carry on to dependent rows (ON DELETE CASCADE);
--   every other reference is a plain column, where 0 means "none".
-- * GREEK_NOCASE (case- and accent-blind) on texts compared without regard to case; GREEK
--   (Greek alphabetical order) on texts that lists sort by.
--
-- wTeachersPayHours is not here: each connection makes its own TEMP copy of TeachersPayHours.

------------------------------------------------------------------------------------------------
-- Settings and organisation
------------------------------------------------------------------------------------------------

-- The one settings row; every reader takes the first row.
CREATE TABLE System (
    Id                      INTEGER PRIMARY KEY,
    UpdateVersion           INTEGER,               -- layout version; the program requires 4
    CheckVersion            TEXT,                  -- marker of the last upgrade step
    WhichApplication        TEXT,                  -- application title; no value keeps the default
    IsPrivateSchool         INTEGER NOT NULL DEFAULT 0,
    AppVersion              TEXT,                  -- "major.mm.revision" of the last program run
    ReceiptText             TEXT,                  -- text of the detailed receipts and payslips
    AccountantText          TEXT,                  -- seven fields, each followed by "#"
    AU_Checked              INTEGER NOT NULL DEFAULT -1,
    AU_Date                 TEXT,
    AU_Schedule             INTEGER DEFAULT 1,     -- 0 daily, 1 weekly, 2 monthly
    CheckCoverPackCode      INTEGER NOT NULL DEFAULT -1,
    FMYIsGlobal             INTEGER NOT NULL DEFAULT 0,
    IncludeSuspend          INTEGER NOT NULL DEFAULT 0,
    SMTPServer              TEXT,
    SMTPServerPort          INTEGER DEFAULT 25,
    SMTPConnectTimeout      INTEGER DEFAULT 60,    -- seconds
    SMTPServerAuthenticate  INTEGER NOT NULL DEFAULT 0,
    SMTPServerUsername      TEXT,
    SMTPServerPassword      TEXT,
    emailFrom               TEXT,
    emailFromDisplayName    TEXT,
    emailBcc                TEXT,
    emailSendCopies         INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Companies (
    Id                        INTEGER PRIMARY KEY AUTOINCREMENT,
    CompanyCode               INTEGER,
    Company                   TEXT,
    Job                       TEXT,
    TaxNo                     TEXT,
    TaxOffice                 TEXT,
    Address                   TEXT,
    Phone0                    TEXT,
    Phone1                    TEXT,
    Phone2                    TEXT,
    Fax                       TEXT,
    email                     TEXT,
    WorkingHours              TEXT,
    CompanyType               INTEGER,               -- 0 secondary tutoring, 1 languages, 2 other
    Responsible               TEXT,
    ResponsibleProperty       TEXT,
    ResponsibleAddress        TEXT,
    ResponsibleIdNo           TEXT,
    ResponsibleTaxNo          TEXT,
    ResponsibleTaxOffice      TEXT,
    ResponsibleTaxCode        TEXT,
    ResponsiblePhone0         TEXT,
    IKANo                     TEXT,
    CompanyBranch             TEXT,
    CompanyKAD1               TEXT,
    CompanyKAD2               TEXT,
    CompanyIKACode            TEXT,
    CompanyIKADescription     TEXT,
    CompanyIKAAddress         TEXT,
    CompanyIKAAddrNumber      TEXT,
    CompanyIKAZipCode         TEXT,
    CompanyIKAArea            TEXT,
    CompanyIKAName            TEXT,
    CompanyIKAFathersName     TEXT,
    TEAXNo                    TEXT,
    TEAIGENo                  TEXT,
    KADCodeTax                TEXT,                  -- KadDoy.Code
    SEPECode                  TEXT,                  -- Sepe.Code
    OAEDCode                  TEXT,                  -- Oaed.Code
    KALCommunityCode          TEXT,                  -- KalCommunity.Code
    TechnicianDetails         TEXT,                  -- seven fields, each followed by "#"
    DoctorDetails             TEXT,                  -- seven fields, each followed by "#"
    ProtocolDetails           TEXT,                  -- two fields, each followed by "#"
    TecName                   TEXT,
    TecWorkingHours           TEXT,
    TecSpeciality             TEXT,
    DoctorName                TEXT,
    DoctorWorkingHours        TEXT,
    ProgramHours              INTEGER NOT NULL DEFAULT 0,  -- two-week timetable
    CompOtherPayTermsWithDays INTEGER NOT NULL DEFAULT 0,
    AutoCalendar              INTEGER NOT NULL DEFAULT 0,
    UniqueNum                 INTEGER DEFAULT 0,     -- serial of the last bank file
    CheckIKA                  TEXT,
    Photo                     BLOB,
    PhotoExtension            TEXT,
    Bank                      INTEGER DEFAULT 0,     -- superseded by CompanyBank
    BankAccount               TEXT,
    BankResponsible           TEXT,
    CRDBCode                  TEXT,
    BankStore                 TEXT
);
CREATE UNIQUE INDEX ux_Companies_CompanyCode ON Companies (CompanyCode);

-- Payroll bank data of a company, one row per company and bank.
CREATE TABLE CompanyBank (
    CompanyId       INTEGER REFERENCES Companies (Id) ON DELETE CASCADE,
    BankCode        INTEGER,
    DebitAccount    TEXT,
    BankResponsible TEXT,
    SpecialCode     TEXT,
    BankStore       TEXT
);
CREATE INDEX ix_CompanyBank_CompanyId ON CompanyBank (CompanyId);

-- Departments of a company; 0 in a department column means the whole company.
CREATE TABLE Schools (
    Id                INTEGER PRIMARY KEY AUTOINCREMENT,
    SchoolCode        TEXT COLLATE GREEK_NOCASE,
    SchoolDescription TEXT,
    SchoolAA          INTEGER,                       -- sort position
    Companies_ID      INTEGER REFERENCES Companies (Id) ON DELETE CASCADE
);
CREATE INDEX ix_Schools_Companies_ID ON Schools (Companies_ID);

-- Workstations; Code is the StationCode of a run and the new-row marker value.
CREATE TABLE Stations (
    Id                INTEGER PRIMARY KEY AUTOINCREMENT,
    Code              INTEGER,
    Description       TEXT,
    DefaultPrinter    TEXT,
    Used              INTEGER NOT NULL DEFAULT 0,
    PreviousCompanyId INTEGER,
    PreviousUser      INTEGER,
    PreviousPayTermId INTEGER
);
CREATE UNIQUE INDEX ux_Stations_Code ON Stations (Code);

-- Users; Id 1 is the supervisor. Code holds the salted hash of the security code, never the code.
CREATE TABLE Users (
    Id               INTEGER PRIMARY KEY AUTOINCREMENT,
    Code             TEXT,
    Description      TEXT,
    NewRowForKorvane INTEGER NOT NULL DEFAULT 0
);

-- Rights of a user per protected window key; no row means every right.
CREATE TABLE UsersAuthorities (
    Userid     INTEGER REFERENCES Users (Id) ON DELETE CASCADE,
    UserObject TEXT COLLATE GREEK_NOCASE,
    UserUse    INTEGER NOT NULL DEFAULT 0,
    UserNew    INTEGER NOT NULL DEFAULT 0,
    UserEdit   INTEGER NOT NULL DEFAULT 0,
    UserDelete INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_UsersAuthorities_Userid ON UsersAuthorities (Userid);

-- Kinds of work of the timetables and day hours.
CREATE TABLE WorkTypes (
    Id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    WorkTypeCode        TEXT COLLATE GREEK_NOCASE,
    WorkTypeDescription TEXT,
    WorkTypeAmnt        REAL,
    WorkTypeType        TEXT                         -- "ΕΡΓ", "ΤΗΛ", "ΜΕ" or "ΑΝ"
);
CREATE UNIQUE INDEX ux_WorkTypes_WorkTypeCode ON WorkTypes (WorkTypeCode);

CREATE TABLE Labels (
    Id               INTEGER PRIMARY KEY AUTOINCREMENT,
    LabelDescription TEXT COLLATE GREEK_NOCASE,
    LabelHeight      REAL,                           -- centimetres
    LabelWidth       REAL,
    LabelPerLine     INTEGER,
    LabelPerPage     INTEGER,
    LabelRows        INTEGER
);
CREATE UNIQUE INDEX ux_Labels_LabelDescription ON Labels (LabelDescription);

-- Value lists and free-field captions of the employee card, read in Id order.
CREATE TABLE TeachersParameters (
    Id           INTEGER PRIMARY KEY AUTOINCREMENT,
    Speciality   TEXT,
    Education    TEXT,
    Banks        TEXT,
    TeachersFree TEXT
);

CREATE TABLE Calendar (
    CalendarDate TEXT,
    CalendarType INTEGER,                            -- 1 urgent, 2 ordinary
    CalendarTime TEXT,                               -- "hh:mm"
    CalendarMemo TEXT
);
CREATE INDEX ix_Calendar_CalendarDate ON Calendar (CalendarDate);

-- The report catalogue of the report window.
CREATE TABLE Scripts (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    ScriptType      INTEGER,
    ScriptObject    TEXT COLLATE GREEK_NOCASE,
    ScriptMenu      INTEGER,                         -- report code = ScriptMenu * 100 + ScriptNo
    ScriptNo        INTEGER,
    ScriptOrderNo   INTEGER,
    ScriptSystem    INTEGER NOT NULL DEFAULT 0,
    ScriptTitle     TEXT,
    ScriptStatistic INTEGER NOT NULL DEFAULT 0,
    ScriptFrm       INTEGER NOT NULL DEFAULT 0
);

------------------------------------------------------------------------------------------------
-- Code tables
------------------------------------------------------------------------------------------------

-- Earnings items "S01" onwards.
CREATE TABLE SystemPayIn (
    ID               INTEGER PRIMARY KEY AUTOINCREMENT,
    Code             TEXT COLLATE GREEK_NOCASE,
    Description      TEXT,
    ShortDescription TEXT,
    System           INTEGER                         -- 1 for the system's own items
);
CREATE UNIQUE INDEX ux_SystemPayIn_Code ON SystemPayIn (Code);

-- Deduction items "F01" onwards.
CREATE TABLE SystemPayOut (
    ID               INTEGER PRIMARY KEY AUTOINCREMENT,
    Description      TEXT,
    ShortDescription TEXT,
    IKA              INTEGER NOT NULL DEFAULT 0,     -- a social-security contribution
    FMY              INTEGER NOT NULL DEFAULT 0,     -- an income tax or levy
    InitialMasterPrc REAL,
    InitialClientPrc REAL,
    System           INTEGER,
    MaxAmntIKA       INTEGER NOT NULL DEFAULT 0,     -- the insurance ceiling applies
    Code             TEXT COLLATE GREEK_NOCASE
);
CREATE UNIQUE INDEX ux_SystemPayOut_Code ON SystemPayOut (Code);

-- Amount tables of the earnings rules; the engine chooses its look-up by ID (1, 2, 4, 5).
CREATE TABLE SystemTableDef (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    Code        TEXT COLLATE GREEK_NOCASE,
    Description TEXT
);
CREATE UNIQUE INDEX ux_SystemTableDef_Code ON SystemTableDef (Code);

-- Pay terms: 1 to 12 the months, higher ids the special terms; ids are set explicitly.
CREATE TABLE PayTerms (
    Id           INTEGER PRIMARY KEY,
    PayTerm      TEXT COLLATE GREEK,
    PayTermMonth INTEGER,
    PayTermPrc   REAL,
    PayTermShort TEXT
);

-- Salary scales of three generations (klimType "01", "02", "03").
CREATE TABLE MKlim (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Category    TEXT,
    Year        INTEGER,
    YearPrev    INTEGER,                             -- position of the step in the category
    Description TEXT,                                -- the step label the employee card holds
    MKAmnt      REAL,
    MonthFrom   INTEGER DEFAULT 1,
    MonthTo     INTEGER DEFAULT 12,
    klimType    TEXT                                 -- "01" old, "02" 2011, "03" 2016
);
CREATE INDEX ix_MKlim_Category_Year ON MKlim (Category, Year);

-- Family-allowance amounts, one row per year.
CREATE TABLE FamilyBonus (
    Year       INTEGER,
    Condition0 REAL,                                 -- married, no minor children
    Condition1 REAL,                                 -- first child
    Condition2 REAL,
    Condition3 REAL,
    Condition4 REAL,
    Condition5 REAL                                  -- each child from the fifth on
);
CREATE UNIQUE INDEX ux_FamilyBonus_Year ON FamilyBonus (Year);

-- Working-time and leave kinds of the labour-registry declarations; ids 1 to 40 are fixed.
CREATE TABLE WTOTypes (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Code        TEXT,
    Description TEXT,
    Category    TEXT COLLATE GREEK_NOCASE,           -- "Εργασίας" or "Αδειών"
    SubCategory TEXT
);

-- Code lists of the authorities, filled from tempDB.db.
CREATE TABLE Nationality (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Code        TEXT,
    Description TEXT COLLATE GREEK
);
CREATE TABLE EducationLevel (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Code        TEXT,
    Description TEXT COLLATE GREEK
);
CREATE TABLE Oaed (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Code        TEXT,
    Description TEXT COLLATE GREEK
);
CREATE TABLE OaedProgram (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Code        TEXT,                                -- up to ten characters
    Description TEXT COLLATE GREEK
);
CREATE TABLE Sepe (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Code        TEXT,
    Description TEXT COLLATE GREEK
);
CREATE TABLE KadDoy (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Code        TEXT,
    Description TEXT COLLATE GREEK
);
CREATE TABLE Speciality (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Code        TEXT,
    Description TEXT COLLATE GREEK
);
CREATE TABLE KalRegion (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Code        TEXT,
    Description TEXT COLLATE GREEK
);
CREATE TABLE KalRegionalUnity (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Code        TEXT,
    Description TEXT COLLATE GREEK,
    RegionCode  TEXT                                 -- KalRegion.Code
);
CREATE TABLE KalMunicipality (
    Id                INTEGER PRIMARY KEY AUTOINCREMENT,
    Code              TEXT,
    Description       TEXT COLLATE GREEK,
    RegionalUnityCode TEXT                           -- KalRegionalUnity.Code
);
CREATE TABLE KalCommunity (
    Id               INTEGER PRIMARY KEY AUTOINCREMENT,
    Code             TEXT,
    Description      TEXT COLLATE GREEK,
    MunicipalityCode TEXT                            -- KalMunicipality.Code
);

------------------------------------------------------------------------------------------------
-- Insurance code tables. Periods are "yyyymm" texts ("999912" open-ended); percentages are texts
-- with a decimal comma. No keys: the reload replaces whole tables.
------------------------------------------------------------------------------------------------

CREATE TABLE Osyk_Kad (
    Code        TEXT,
    Description TEXT COLLATE GREEK
);
CREATE TABLE Osyk_Eid (
    Code        TEXT,
    Description TEXT COLLATE GREEK
);
CREATE TABLE Osyk_Kpk (
    Code        TEXT,
    Description TEXT COLLATE GREEK,
    cPRC        TEXT,                                -- employee
    mPRC        TEXT,                                -- employer
    aPRC        TEXT,                                -- total
    DateFrom    TEXT
);
CREATE INDEX ix_Osyk_Kpk_Code ON Osyk_Kpk (Code);
CREATE TABLE Osyk_All (
    Kad_Code TEXT,
    Eid_Code TEXT,
    Kpk_Code TEXT,
    DateFrom TEXT,
    DateTo   TEXT
);
CREATE INDEX ix_Osyk_All_Codes ON Osyk_All (Kad_Code, Eid_Code, Kpk_Code);
CREATE TABLE Osyk_Spc (
    Eid_Code    TEXT,
    OldKpk_Code TEXT,
    NewKpk_Code TEXT,
    DateFrom    TEXT,
    DateTo      TEXT
);
CREATE TABLE Osyk_Spcdesc (
    Eid_Code    TEXT,
    Description TEXT
);
-- Old cover-package codes (as numbers without leading zeros) and their new four-digit codes.
CREATE TABLE MatchingKPK (
    kpk1 TEXT,
    kpk2 TEXT
);

------------------------------------------------------------------------------------------------
-- Contract types and pay rules. Dated rows: ValidFrom, ValidTo (none for the open row), Expired.
------------------------------------------------------------------------------------------------

CREATE TABLE Relations (
    Id               INTEGER PRIMARY KEY AUTOINCREMENT,
    Relation         TEXT COLLATE GREEK_NOCASE,      -- the contract type's name, unique
    RelationType     INTEGER,                        -- ordering number of the initial rows
    NewRowForKorvane INTEGER NOT NULL DEFAULT 0,
    ClientIKAPrc     REAL,                           -- legacy, no writer
    MasterIKAPrc     REAL,                           -- legacy, no writer
    MaxAmntIKA       REAL                            -- legacy, no writer
);
CREATE UNIQUE INDEX ux_Relations_Relation ON Relations (Relation);

-- Dated insurance ceilings of a contract type.
CREATE TABLE RelationsPayIKAAmnts (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    Relations_ID       INTEGER REFERENCES Relations (Id) ON DELETE CASCADE,
    MaxAmntIKA         REAL,
    MaxDailyAmntIKA    REAL,
    MaxAmntIKANew      REAL DEFAULT 0,
    MaxDailyAmntIKANew REAL DEFAULT 0,
    ConstIKA           INTEGER NOT NULL DEFAULT 0,
    ConstIKAAmnt       REAL,
    ValidFrom          TEXT,
    ValidTo            TEXT,
    Expired            INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_RelationsPayIKAAmnts_Relations_ID ON RelationsPayIKAAmnts (Relations_ID);

-- Dated earnings items of a contract type.
CREATE TABLE RelationsPayIn (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    Relations_ID        INTEGER REFERENCES Relations (Id) ON DELETE CASCADE,
    SystemPayIn_ID      INTEGER,                     -- SystemPayIn.ID
    OrderNo             INTEGER,
    ValidFrom           TEXT,
    ValidTo             TEXT,
    Expired             INTEGER NOT NULL DEFAULT 0,
    Parser              TEXT,                        -- formula; one blank for none
    ValueAmnt           REAL,
    SystemTableDef_ID   INTEGER,                     -- SystemTableDef.ID, 0 for none
    SystemTableDef_Code TEXT,                        -- reserved, one blank
    NewRowForKorvane    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_RelationsPayIn_Relations_ID ON RelationsPayIn (Relations_ID);
CREATE INDEX ix_RelationsPayIn_NewRowForKorvane ON RelationsPayIn (NewRowForKorvane);

-- The pay terms in which an earnings row applies.
CREATE TABLE RelationsPayInTerms (
    RelationsPayIn_ID INTEGER REFERENCES RelationsPayIn (ID) ON DELETE CASCADE,
    PayTerm_Id        INTEGER                        -- PayTerms.Id
);
CREATE UNIQUE INDEX ux_RelationsPayInTerms ON RelationsPayInTerms (RelationsPayIn_ID, PayTerm_Id);

-- Dated deduction items of a contract type.
CREATE TABLE RelationsPayOut (
    ID                     INTEGER PRIMARY KEY AUTOINCREMENT,
    Relations_ID           INTEGER REFERENCES Relations (Id) ON DELETE CASCADE,
    SystemPayOut_ID        INTEGER,                  -- SystemPayOut.ID
    OrderNo                INTEGER,
    MasterPRC              REAL,
    ClientPRC              REAL,
    ClientAmnt             REAL,
    ValidFrom              TEXT,
    ValidTo                TEXT,
    Expired                INTEGER NOT NULL DEFAULT 0,
    FictitiousSalaryAmount REAL DEFAULT 0,
    RKad                   TEXT,                     -- extra declaration row: activity code
    RSpecialityCode        TEXT,                     -- extra declaration row: speciality
    RCoverPackCode         TEXT,                     -- extra declaration row: cover package
    ExtraRowAPD            INTEGER DEFAULT 0,        -- 0: declared on the main row
    NewRowForKorvane       INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_RelationsPayOut_Relations_ID ON RelationsPayOut (Relations_ID);
CREATE INDEX ix_RelationsPayOut_NewRowForKorvane ON RelationsPayOut (NewRowForKorvane);

-- The pay terms in which a deduction row applies.
CREATE TABLE RelationsPayOutTerms (
    RelationsPayOut_ID INTEGER REFERENCES RelationsPayOut (ID) ON DELETE CASCADE,
    PayTerm_Id         INTEGER                       -- PayTerms.Id
);
CREATE UNIQUE INDEX ux_RelationsPayOutTerms
    ON RelationsPayOutTerms (RelationsPayOut_ID, PayTerm_Id);

-- Which deduction rows are taken from which earnings row; a pair exists at most once.
CREATE TABLE RelationsPayInOut (
    RelationsPayIn_ID  INTEGER REFERENCES RelationsPayIn (ID) ON DELETE CASCADE,
    RelationsPayOut_ID INTEGER REFERENCES RelationsPayOut (ID) ON DELETE CASCADE
);
CREATE UNIQUE INDEX ux_RelationsPayInOut ON RelationsPayInOut (RelationsPayIn_ID, RelationsPayOut_ID);
CREATE INDEX ix_RelationsPayInOut_RelationsPayOut_ID ON RelationsPayInOut (RelationsPayOut_ID);

------------------------------------------------------------------------------------------------
-- People and employment contracts
------------------------------------------------------------------------------------------------

-- One row per person, shared by every company.
CREATE TABLE TeachersMaster (
    Id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    RegNo               TEXT COLLATE GREEK_NOCASE,   -- unique among the persons of a company
    SurName             TEXT COLLATE GREEK,
    Name                TEXT COLLATE GREEK,
    FathersName         TEXT COLLATE GREEK,
    MothersSurName      TEXT,
    MothersName         TEXT,
    HusbandsSurName     TEXT,
    HusbandsName        TEXT,
    Sex                 TEXT,                        -- "Άνδρας", "Γυναίκα" or one blank
    DateOfBirth         TEXT,
    PlaceOfBirth        TEXT,
    TaxNo               TEXT,
    TaxOffice           TEXT,
    IdCardType          TEXT,
    IdCardNo            TEXT,
    IdCardDate          TEXT,
    IdCardOffice        TEXT,
    Address             TEXT,
    Area                TEXT,
    ZipCode             TEXT,
    Phone0              TEXT,
    Phone1              TEXT,
    Phone2              TEXT,
    Email               TEXT,
    Nationality         TEXT,
    NationalityCode     TEXT,                        -- Nationality.Code
    Passport            TEXT,
    ForeignNumber       TEXT,
    Bank                TEXT,
    BankCode            INTEGER,                     -- payroll bank: 0 none, 2, 3, 5, 7
    BankAccount         TEXT,
    iban                TEXT,
    BankResponsible     TEXT,
    FamilyStatus        TEXT,
    Children            INTEGER,
    ChildrenChecked     INTEGER NOT NULL DEFAULT -1,
    DaysRight           REAL DEFAULT 0,
    IKANumber           TEXT,
    IKAChildNumber      TEXT,
    TEAXNumber          TEXT,
    TEAXChildNumber     TEXT,
    TEAIGENumber        TEXT,
    TEAIGEChildNumber   TEXT,
    AMKA                TEXT,
    IsNewInsurance      INTEGER NOT NULL DEFAULT 0,
    Speciality          TEXT,
    Education           TEXT,
    EducationLevelCode  TEXT,                        -- EducationLevel.Code
    TechnicalEducation  TEXT,
    AdditionalSkills    TEXT,
    BaseStudies         TEXT,
    OtherStudies        TEXT,
    TeachersCategory    TEXT,
    TeachersLicense     TEXT,
    PECode              TEXT,
    DateOfDuty          TEXT,
    FEK                 TEXT,
    DateOfStartDuty     TEXT,
    CompanyStartDate    TEXT,
    MKlimCategory       TEXT,
    MKlim               TEXT,
    MKlimDate           TEXT,
    MKlimUnified        TEXT,
    MKlimDateUnified    TEXT,
    MKlimUnifiedTwo     TEXT,
    MKlimDateUnifiedTwo TEXT,
    CompanyExtraGrade   TEXT,
    CompanyExtraDate    TEXT,
    DutyGrade           TEXT,
    DutyGradeDate       TEXT,
    ExtraYearPercent    TEXT,                        -- a percentage as typed
    Free0               TEXT,
    Free1               TEXT,
    Free2               TEXT,
    Free3               TEXT,
    Free4               TEXT,
    Free5               TEXT,
    Free6               TEXT,
    Free7               TEXT,
    Free8               TEXT,
    Free9               TEXT,
    Free10              TEXT,
    Free11              TEXT,
    Free12              TEXT,
    Free13              TEXT,
    Free14              TEXT,
    Free15              TEXT,
    Free16              TEXT,
    Free17              TEXT,
    Free18              TEXT,
    Free19              TEXT,
    NewRowForKorvane    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_TeachersMaster_NewRowForKorvane ON TeachersMaster (NewRowForKorvane);

-- The link of a person to a company; the pair is unique.
CREATE TABLE TeachersCompanies (
    TeachersCompaniesId        INTEGER PRIMARY KEY AUTOINCREMENT,
    TeachersCompaniesMasterId  INTEGER,              -- TeachersMaster.Id
    TeachersCompaniesCompanyId INTEGER REFERENCES Companies (Id) ON DELETE CASCADE,
    TeachersCompaniesPaused    INTEGER NOT NULL DEFAULT 0  -- -1: no current contract
);
CREATE UNIQUE INDEX ux_TeachersCompanies
    ON TeachersCompanies (TeachersCompaniesMasterId, TeachersCompaniesCompanyId);
CREATE INDEX ix_TeachersCompanies_CompanyId ON TeachersCompanies (TeachersCompaniesCompanyId);

-- Personal notes, at most one row per person.
CREATE TABLE TeachersRest (
    MasterId   INTEGER REFERENCES TeachersMaster (Id) ON DELETE CASCADE,
    MasterMemo TEXT
);
CREATE INDEX ix_TeachersRest_MasterId ON TeachersRest (MasterId);

-- Employment contracts: one person, one company, one contract type.
CREATE TABLE TeachersRelations (
    Id                                INTEGER PRIMARY KEY AUTOINCREMENT,
    MasterId                          INTEGER,       -- TeachersMaster.Id
    CompanyId                         INTEGER REFERENCES Companies (Id) ON DELETE CASCADE,
    RelationId                        INTEGER REFERENCES Relations (Id) ON DELETE CASCADE,
    RelationType                      INTEGER,       -- 0 tutoring teacher, 1 other, 2 school teacher
    PayWay                            INTEGER,       -- 0 monthly, 1 by the hour, 2 by the day
    StartDate                         TEXT,
    EndDate                           TEXT,
    SubRelation                       INTEGER NOT NULL DEFAULT 0,
    BasicRelation                     INTEGER NOT NULL DEFAULT 0,
    EnabledRelation                   INTEGER NOT NULL DEFAULT 0,
    SuspendDateFrom                   TEXT,
    SuspendDateTo                     TEXT,
    NewRowForKorvane                  INTEGER NOT NULL DEFAULT 0,
    -- hours and days
    WeeklyHours                       REAL,
    IKADays                           REAL,
    AverageAmnt                       REAL,
    ExistTimeTable                    INTEGER NOT NULL DEFAULT 0,
    GetDaysFromTimetable              INTEGER NOT NULL DEFAULT 0,
    Full_employment_hours             REAL,
    Week_days                         INTEGER,       -- 5 or 6
    Dialeimma_minutes                 INTEGER,
    Dialeimma_entos_wrariou           INTEGER NOT NULL DEFAULT 0,
    Euelikto_wrario_minutes           INTEGER,
    Working_time_digital_organization INTEGER NOT NULL DEFAULT 0,
    Working_card                      INTEGER NOT NULL DEFAULT 0,
    -- how pays are computed
    IKABaseOnDay                      INTEGER NOT NULL DEFAULT 0,
    FMYBaseOnPrc                      INTEGER NOT NULL DEFAULT 0,
    HaveFMY                           INTEGER NOT NULL DEFAULT 0,
    ComputeOtherPayTermsWithDays      INTEGER NOT NULL DEFAULT 0,
    BonusBasedOnCalendarDays          INTEGER NOT NULL DEFAULT 0,
    HaveFMYDiscount                   INTEGER NOT NULL DEFAULT -1,
    HaveExtraPRC                      INTEGER NOT NULL DEFAULT 0,
    HaveMinusPRC                      INTEGER NOT NULL DEFAULT 0,
    HasMinusIKA                       INTEGER NOT NULL DEFAULT 0,
    IsGetting12Wages                  INTEGER NOT NULL DEFAULT 0,
    HasRaisedAllowance                INTEGER NOT NULL DEFAULT 0,
    HasHeavyInsurance                 INTEGER NOT NULL DEFAULT 0,
    BoardMemberPRC                    REAL DEFAULT 0,
    -- subsidies
    SupportOAEDCategory               INTEGER DEFAULT 0,  -- 0 none, 1 employer, 2 employee, 3 both
    MasterSupportPrc                  REAL,
    SupportIsForBaseAmnt              INTEGER NOT NULL DEFAULT 0,
    SupportFromDate                   TEXT,
    SupportToDate                     TEXT,
    HasMaxLimit                       INTEGER NOT NULL DEFAULT 0,
    MaxLimit                          REAL DEFAULT 0,
    SupportProgramType                INTEGER DEFAULT 0,
    ClientSupportAmnt                 REAL,
    -- insurance declaration codes
    TBranch                           TEXT,
    TKAD                              TEXT,          -- Osyk_Kad.Code
    TSpecialityCode                   TEXT,          -- Osyk_Eid.Code
    TCoverPackCode                    TEXT,          -- Osyk_Kpk.Code
    TSpecialInsurance                 TEXT,
    TFullTime                         INTEGER NOT NULL DEFAULT 0,
    TAllWorkDays                      INTEGER NOT NULL DEFAULT 0,
    TKAD2                             TEXT,
    TSpecialityCode2                  TEXT,
    TCoverPackCode2                   TEXT,
    -- labour-registry data
    EmploymentDate                    TEXT,          -- "dd/mm/yyyy" as typed
    PrevService                       TEXT,
    OAEDNumber                        TEXT,
    TWorkingHours                     TEXT,
    RestHours                         TEXT,
    CommentsForOAED                   TEXT,
    HasTimetableFileForOAED           INTEGER NOT NULL DEFAULT 0,
    SpecialCaseForOAED                INTEGER,
    CharacterizationForOAED           INTEGER DEFAULT 1,  -- 0 worker, 1 employee
    WeekHoursForOAED                  REAL,
    HourAmntForOAED                   REAL,
    ChangeDateForOAED                 TEXT,
    StartDateForOAED                  TEXT,
    RelationStatus                    INTEGER,       -- 0 full, 1 part-time, 2 rotating
    StartTime                         TEXT,          -- "hhmm"
    Apoxwrisitime                     TEXT,          -- "hhmm"
    RelationEndReason                 INTEGER DEFAULT 0,
    RealEndDate                       TEXT,
    LastWorkingDate                   TEXT,
    IsFirstTimeInsurance              INTEGER NOT NULL DEFAULT 0,
    HasTermsForRelation               INTEGER NOT NULL DEFAULT 0,
    HasOaedReference                  INTEGER NOT NULL DEFAULT 0,
    IsByOaed                          INTEGER NOT NULL DEFAULT 0,
    OaedProgramCode                   TEXT,          -- OaedProgram.Code
    HasOaedEpidoma                    INTEGER NOT NULL DEFAULT 0,
    EpidomaOaedCode                   TEXT,          -- Oaed.Code
    SpecialityCodeOAED                TEXT           -- Speciality.Code
);
CREATE INDEX ix_TeachersRelations_MasterId ON TeachersRelations (MasterId);
CREATE INDEX ix_TeachersRelations_CompanyId ON TeachersRelations (CompanyId);
CREATE INDEX ix_TeachersRelations_RelationId ON TeachersRelations (RelationId);
CREATE INDEX ix_TeachersRelations_NewRowForKorvane ON TeachersRelations (NewRowForKorvane);
CREATE INDEX ix_TeachersRelations_Employee_Company ON TeachersRelations (MasterId, CompanyId);

-- Hours and days of a contract per department (Schools_ID 0: the whole company).
CREATE TABLE TeachersRelationsSchools (
    ID                   INTEGER PRIMARY KEY AUTOINCREMENT,
    TeachersRelations_Id INTEGER REFERENCES TeachersRelations (Id) ON DELETE CASCADE,
    Schools_ID           INTEGER,
    ObligationHours      REAL,
    RealHours            REAL,
    ObligationDays       REAL,
    RealDays             REAL,
    Valid                INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_TeachersRelationsSchools_TeachersRelations_Id
    ON TeachersRelationsSchools (TeachersRelations_Id);
CREATE INDEX ix_TeachersRelationsSchools_Schools_ID ON TeachersRelationsSchools (Schools_ID);
CREATE INDEX ix_TeachersRelationsSchools_Contract_School
    ON TeachersRelationsSchools (TeachersRelations_Id, Schools_ID);

-- The earnings items of a contract, one per earnings row of its contract type.
CREATE TABLE TeachersRelationsPayIn (
    ID                   INTEGER PRIMARY KEY AUTOINCREMENT,
    TeachersRelations_ID INTEGER REFERENCES TeachersRelations (Id) ON DELETE CASCADE,
    RelationsPayIn_ID    INTEGER REFERENCES RelationsPayIn (ID) ON DELETE CASCADE,
    Inactive             INTEGER NOT NULL DEFAULT 0,
    NewAmnt              REAL,                       -- the employee's own amount, 0 for none
    isWholeAmnt          INTEGER NOT NULL DEFAULT 0,
    Expired              INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_TeachersRelationsPayIn_TeachersRelations_ID
    ON TeachersRelationsPayIn (TeachersRelations_ID);
CREATE INDEX ix_TeachersRelationsPayIn_RelationsPayIn_ID
    ON TeachersRelationsPayIn (RelationsPayIn_ID);

-- Weekly timetable: 14 rows per contract (week 1 and 2, days 1 Monday to 7 Sunday), 5 slots each.
-- Slot work types hold WorkTypes.Id, 0 for an empty slot.
CREATE TABLE TeachersWorkingHours (
    TeacherRelationId    INTEGER REFERENCES TeachersRelations (Id) ON DELETE CASCADE,
    WorkingOrderNo       INTEGER,
    WorkingWeek          INTEGER,
    WorkingTypeId0       INTEGER,
    WorkingTypeId1       INTEGER,
    WorkingTypeId2       INTEGER,
    WorkingTypeId3       INTEGER,
    WorkingTypeId4       INTEGER,
    WorkingHours0        REAL,
    WorkingHours1        REAL,
    WorkingHours2        REAL,
    WorkingHours3        REAL,
    WorkingHours4        REAL,
    WorkingAmnt0         REAL,
    WorkingAmnt1         REAL,
    WorkingAmnt2         REAL,
    WorkingAmnt3         REAL,
    WorkingAmnt4         REAL,
    WorkingHoursFrom0    TEXT,                       -- "hh:mm"
    WorkingHoursFrom1    TEXT,
    WorkingHoursFrom2    TEXT,
    WorkingHoursFrom3    TEXT,
    WorkingHoursFrom4    TEXT,
    WorkingHoursTo0      TEXT,
    WorkingHoursTo1      TEXT,
    WorkingHoursTo2      TEXT,
    WorkingHoursTo3      TEXT,
    WorkingHoursTo4      TEXT,
    WorkingHoursLiteral0 TEXT,
    WorkingHoursLiteral1 TEXT,
    WorkingHoursLiteral2 TEXT,
    WorkingHoursLiteral3 TEXT,
    WorkingHoursLiteral4 TEXT,
    WorkingSumHours      REAL
);
CREATE INDEX ix_TeachersWorkingHours_TeacherRelationId ON TeachersWorkingHours (TeacherRelationId);

------------------------------------------------------------------------------------------------
-- Pays, hours and loans
------------------------------------------------------------------------------------------------

-- A stored pay: one contract, pay term, month and department.
CREATE TABLE TeachersPay (
    PayId                  INTEGER PRIMARY KEY AUTOINCREMENT,
    PayMasterId            INTEGER,                  -- TeachersMaster.Id
    PayTeacherRelationId   INTEGER REFERENCES TeachersRelations (Id) ON DELETE CASCADE,
    PayTermId              INTEGER,                  -- PayTerms.Id
    PayAA                  INTEGER,
    PayMonth               INTEGER,
    PayYear                INTEGER,
    PayForYear             INTEGER,
    PaySchools_ID          INTEGER,                  -- Schools.Id, 0 for the whole contract
    PayWTOTypeId           INTEGER,                  -- WTOTypes.Id of a leave pay, else 0
    PayAbsentStartDate     TEXT,
    PayAbsentEndDate       TEXT,
    -- days, hours and wage bases
    PayIkaDays             REAL,
    RemovedIkaDays         REAL DEFAULT 0,
    RemoveIkaDays          INTEGER NOT NULL DEFAULT 0,
    PayHours               REAL,
    PayObligationHours     REAL,
    PayObligationIKADays   REAL,
    PayDayAmnt             REAL,
    BaseAmnt               REAL,
    PayConstAmnt           REAL DEFAULT 0,
    -- amounts
    PayTotalBaseAmnt       REAL,
    PayOutAmnt             REAL,
    PayCleanAmnt           REAL,
    PayMinusCleanAmnt      REAL,
    PayTotalOutAmnt        REAL,
    PayTotalAmnt           REAL,
    PayMinusIKA            REAL,
    PayClientSupportAmnt   REAL,
    PayLoanAmnt            REAL,
    PayFinalAmnt           REAL,
    -- flags
    IsNotPayed             INTEGER NOT NULL DEFAULT 0,
    IsPregnancy            INTEGER NOT NULL DEFAULT 0,
    PayIsSendToAPD         INTEGER NOT NULL DEFAULT 0,
    PayIsSendToFMY         INTEGER NOT NULL DEFAULT 0,
    PayIsSendToBNK         INTEGER NOT NULL DEFAULT 0,
    PayFMYIsGlobal         INTEGER NOT NULL DEFAULT 0,
    NewRowForKorvane       INTEGER NOT NULL DEFAULT 0,
    PaySundayWorked        INTEGER,                  -- read, never written
    -- pays of earlier versions
    PayMasterIKAAmnt       REAL,
    PayClientIKAAmnt       REAL,
    PayMasterTEAXAmnt      REAL,
    PayClientTEAXAmnt      REAL,
    PayMasterTEAIGEAmnt    REAL,
    PayClientTEAIGEAmnt    REAL,
    PayMasterXARTOSHMOAmnt REAL,
    PayClientXARTOSHMOAmnt REAL,
    PayClientFEEAmnt       REAL,
    PayFMYAmnt             REAL,
    PayOtherAmnt0          REAL,
    PayOtherAmnt1          REAL,
    PayOtherAmnt2          REAL,
    PayOtherNotes0         TEXT,
    PayOtherNotes1         TEXT,
    PayOtherNotes2         TEXT,
    PayTotalOtherAmnt      REAL,
    BaseAmnt0              REAL,
    BaseAmnt1              REAL,
    BaseAmnt2              REAL,
    BaseAmnt3              REAL,
    BaseAmnt4              REAL,
    BaseAmnt5              REAL,
    BaseAmnt6              REAL,
    BaseAmnt7              REAL,
    BaseAmnt8              REAL,
    BaseAmnt9              REAL,
    BaseAmnt10             REAL,
    BaseAmnt11             REAL,
    BaseAmnt12             REAL,
    BaseAmnt13             REAL,
    BaseAmnt14             REAL,
    BaseAmnt15             REAL,
    "PayHοursFromPrc"      REAL                      -- the "ο" is a Greek omicron
);
CREATE INDEX ix_TeachersPay_Period ON TeachersPay (PayYear, PayMonth, PayTermId);
CREATE INDEX ix_TeachersPay_NewRowForKorvane ON TeachersPay (NewRowForKorvane);
CREATE INDEX ix_TeachersPay_Contract_Period
    ON TeachersPay (PayTeacherRelationId, PayTermId, PayYear, PayMonth);
CREATE INDEX ix_TeachersPay_Employee_Period
    ON TeachersPay (PayMasterId, PayTermId, PayYear, PayMonth, PayAA);

-- Earnings lines of a pay, read in ID order.
CREATE TABLE TeachersPayIn (
    ID                INTEGER PRIMARY KEY AUTOINCREMENT,
    TeachersPay_PayID INTEGER REFERENCES TeachersPay (PayId) ON DELETE CASCADE,
    RelationsPayIn_ID INTEGER,                       -- RelationsPayIn.ID
    PayIn_ID          INTEGER,                       -- TeachersRelationsPayIn.ID
    PayInAmnt         REAL,
    PayInComments     TEXT
);
CREATE INDEX ix_TeachersPayIn_TeachersPay_PayID ON TeachersPayIn (TeachersPay_PayID);
CREATE INDEX ix_TeachersPayIn_RelationsPayIn_ID ON TeachersPayIn (RelationsPayIn_ID);

-- Deduction lines of a pay, read in ID order.
CREATE TABLE TeachersPayOut (
    ID                    INTEGER PRIMARY KEY AUTOINCREMENT,
    TeachersPay_PayID     INTEGER REFERENCES TeachersPay (PayId) ON DELETE CASCADE,
    ClientPayOutAmnt      REAL,
    ClientPayOutPRC       REAL,
    ClientPayOutExtraAmnt REAL,
    MasterPayOutAmnt      REAL,
    MasterPayOutPRC       REAL,
    RelationsPayOut_ID    INTEGER                    -- RelationsPayOut.ID
);
CREATE INDEX ix_TeachersPayOut_TeachersPay_PayID ON TeachersPayOut (TeachersPay_PayID);
CREATE INDEX ix_TeachersPayOut_RelationsPayOut_ID ON TeachersPayOut (RelationsPayOut_ID);
CREATE INDEX ix_TeachersPayOut_Pay_Rule ON TeachersPayOut (TeachersPay_PayID, RelationsPayOut_ID);

-- Absence days of a pay; they go with the pay, by whichever path it is deleted.
CREATE TABLE TeachersPayDates (
    Id         INTEGER PRIMARY KEY AUTOINCREMENT,
    PayId      INTEGER REFERENCES TeachersPay (PayId) ON DELETE CASCADE,
    AbsentDate TEXT
);
CREATE INDEX ix_TeachersPayDates_PayId ON TeachersPayDates (PayId);

-- Loans and advances of a person in a company. The link and the pay are NULL where there is none
-- (a row entered by hand has no pay), so that a repayment row goes with its pay.
CREATE TABLE TeachersLoans (
    LoanId                  INTEGER PRIMARY KEY AUTOINCREMENT,
    LoanTeachersCompaniesId INTEGER REFERENCES TeachersCompanies (TeachersCompaniesId)
                                ON DELETE CASCADE,
    LoanPayId               INTEGER REFERENCES TeachersPay (PayId) ON DELETE CASCADE,
    LoanDate                TEXT,
    LoanDescription         TEXT,
    LoanInAmnt              REAL,                    -- charged to the employee
    LoanOutAmnt             REAL                     -- repaid
);
CREATE INDEX ix_TeachersLoans_LoanTeachersCompaniesId ON TeachersLoans (LoanTeachersCompaniesId);
CREATE INDEX ix_TeachersLoans_LoanPayId ON TeachersLoans (LoanPayId);

-- Day-by-day hours of a contract, one row per contract and date.
CREATE TABLE TeachersPayHours (
    PayHoursId              INTEGER PRIMARY KEY AUTOINCREMENT,
    TeacherRelationId       INTEGER REFERENCES TeachersRelations (Id) ON DELETE CASCADE,
    PayDate                 TEXT,
    PayOrderNo              INTEGER,                 -- 1 Monday to 7 Sunday
    PayWeek                 INTEGER,                 -- 1 or 2
    PayChangeByUser         INTEGER NOT NULL DEFAULT 0,
    PayTypeId0              INTEGER,
    PayTypeId1              INTEGER,
    PayTypeId2              INTEGER,
    PayTypeId3              INTEGER,
    PayTypeId4              INTEGER,
    PayHours0               REAL,
    PayHours1               REAL,
    PayHours2               REAL,
    PayHours3               REAL,
    PayHours4               REAL,
    PayAmnt0                REAL,
    PayAmnt1                REAL,
    PayAmnt2                REAL,
    PayAmnt3                REAL,
    PayAmnt4                REAL,
    PayHoursLiteral0        TEXT,
    PayHoursLiteral1        TEXT,
    PayHoursLiteral2        TEXT,
    PayHoursLiteral3        TEXT,
    PayHoursLiteral4        TEXT,
    PayWorkingTypeId0       INTEGER,
    PayWorkingTypeId1       INTEGER,
    PayWorkingTypeId2       INTEGER,
    PayWorkingTypeId3       INTEGER,
    PayWorkingTypeId4       INTEGER,
    PayWorkingHours0        REAL,
    PayWorkingHours1        REAL,
    PayWorkingHours2        REAL,
    PayWorkingHours3        REAL,
    PayWorkingHours4        REAL,
    PayWorkingAmnt0         REAL,
    PayWorkingAmnt1         REAL,
    PayWorkingAmnt2         REAL,
    PayWorkingAmnt3         REAL,
    PayWorkingAmnt4         REAL,
    PayWorkingHoursLiteral0 TEXT,
    PayWorkingHoursLiteral1 TEXT,
    PayWorkingHoursLiteral2 TEXT,
    PayWorkingHoursLiteral3 TEXT,
    PayWorkingHoursLiteral4 TEXT,
    PayMonth                INTEGER,
    PayYear                 INTEGER,
    PayTermId               INTEGER
);
CREATE UNIQUE INDEX ux_TeachersPayHours ON TeachersPayHours (TeacherRelationId, PayDate);
CREATE INDEX ix_TeachersPayHours_Contract_Period
    ON TeachersPayHours (TeacherRelationId, PayYear, PayMonth, PayDate);
