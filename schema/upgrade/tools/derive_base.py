#!/usr/bin/env python3
"""Derives data/schema/base.sql and base_rows.sql from the catalogue and its rows.

The base schema is the state that the first upgrade step expects: the catalogue without the
tables, columns and indexes that the upgrade steps create, plus what the steps remove again
(the Greek-lettered pay columns and the three legacy report tables). The base rows are the
catalogue's rows without the rows that the steps insert, and with the values that the steps change
put back as they were before. Run it from the repository root after a change of the catalogue or
its rows; the upgrade tests then tell whether base + chain still gives the catalogue.
"""
import re
import sqlite3
import sys

# Tables that steps create.
STEP_TABLES = {
    'CompanyBank', 'Osyk_Kad', 'Osyk_Eid', 'Osyk_Kpk', 'Osyk_All', 'Osyk_Spc', 'Osyk_Spcdesc',
    'Nationality', 'EducationLevel', 'Oaed', 'Sepe', 'KadDoy', 'Speciality', 'KalCommunity',
    'KalMunicipality', 'KalRegionalUnity', 'KalRegion', 'OaedProgram', 'MatchingKPK', 'WTOTypes',
    'TeachersPayDates',
}

# Indexes that steps create on tables and columns of the base.
STEP_INDEXES = {'ix_TeachersRelationsSchools_Contract_School', 'ix_TeachersPay_Contract_Period',
                'ix_TeachersPay_Employee_Period', 'ix_TeachersRelations_Employee_Company',
                'ix_TeachersPayOut_Pay_Rule', 'ix_TeachersPayHours_Contract_Period'}

# Indexes of the base that steps drop again: written before the named index of the catalogue.
LEGACY_INDEXES = {
    'ix_TeachersPay_Period': [
        'CREATE INDEX ix_TeachersPay_PayTeacherRelationId ON TeachersPay (PayTeacherRelationId);'],
    'ix_TeachersPay_NewRowForKorvane': [
        'CREATE INDEX ix_TeachersPay_PayMasterId ON TeachersPay (PayMasterId);'],
}

# Columns that steps add, by table (names without regard to case).
STEP_COLUMNS = {
    'Schools': ['Companies_ID'],
    'TeachersPay': ['PayObligationIKADays', 'PayHours', 'PayMinusIKA', 'PayForYear', 'IsNotPayed',
                    'RemovedIkaDays', 'RemoveIkaDays', 'IsPregnancy', 'PayIsSendToAPD',
                    'PayIsSendToFMY', 'PayIsSendToBNK', 'PayFMYIsGlobal', 'PayWTOTypeId',
                    'PayMinusCleanAmnt', 'PayConstAmnt'],
    'SystemPayOut': ['Code'],
    'Companies': ['Bank', 'BankAccount', 'BankResponsible', 'UniqueNum', 'CRDBCode', 'BankStore',
                  'SEPECode', 'OAEDCode', 'KALCommunityCode', 'KADCodeTax', 'ResponsibleProperty',
                  'TechnicianDetails', 'DoctorDetails', 'ResponsibleTaxCode', 'ProtocolDetails'],
    'System': ['AU_Checked', 'AU_Date', 'AU_Schedule', 'AccountantText', 'CheckCoverPackCode',
               'SMTPServer', 'emailFrom', 'emailFromDisplayName', 'emailBcc', 'emailSendCopies',
               'SMTPServerAuthenticate', 'SMTPServerUsername', 'SMTPServerPassword',
               'SMTPServerPort', 'SMTPConnectTimeout', 'FMYIsGlobal', 'IncludeSuspend'],
    'TeachersMaster': ['ChildrenChecked', 'BankCode', 'IsNewInsurance', 'iban', 'MKlimUnified',
                       'MKlimDateUnified', 'NationalityCode', 'IdCardType', 'EducationLevelCode',
                       'TechnicalEducation', 'AdditionalSkills', 'DaysRight', 'MKlimUnifiedTwo',
                       'MKlimDateUnifiedTwo'],
    'TeachersRelations': [
        'HaveFMYDiscount', 'HaveExtraPRC', 'EmploymentDate', 'HaveMinusPRC', 'HasMaxLimit',
        'MaxLimit', 'HasMinusIKA', 'SupportOAEDCategory', 'HasTimetableFileForOAED',
        'CommentsForOAED', 'SpecialCaseForOAED', 'CharacterizationForOAED', 'WeekHoursForOAED',
        'HourAmntForOAED', 'ChangeDateForOAED', 'StartDateForOAED', 'HasHeavyInsurance',
        'IsGetting12Wages', 'SpecialityCodeOAED', 'RelationStatus', 'HasTermsForRelation',
        'RealEndDate', 'LastWorkingDate', 'RelationEndReason', 'StartTime', 'IsFirstTimeInsurance',
        'HasOaedReference', 'IsByOaed', 'OaedProgramCode', 'HasOaedEpidoma', 'EpidomaOaedCode',
        'HasRaisedAllowance', 'GetDaysFromTimetable', 'BoardMemberPRC', 'BonusBasedOnCalendarDays',
        'SupportIsForBaseAmnt', 'SupportFromDate', 'SupportToDate', 'SuspendDateFrom',
        'SuspendDateTo', 'SupportProgramType', 'TKAD2', 'TSpecialityCode2', 'TCoverPackCode2',
        'Apoxwrisitime', 'Working_time_digital_organization', 'Full_employment_hours', 'Week_days',
        'Euelikto_wrario_minutes', 'Working_card', 'Dialeimma_minutes', 'Dialeimma_entos_wrariou'],
    'MKlim': ['MonthFrom', 'MonthTo', 'klimType'],
    'RelationsPayIKAAmnts': ['MaxAmntIKANew', 'MaxDailyAmntIKANew'],
    'TeachersRelationsPayIn': ['isWholeAmnt'],
    'TeachersPayIn': ['PayInComments'],
    'WorkTypes': ['WorkTypeType'],
    'TeachersWorkingHours': ['WorkingHoursFrom%d' % i for i in range(5)] +
                            ['WorkingHoursTo%d' % i for i in range(5)],
    'RelationsPayOut': ['FictitiousSalaryAmount', 'RKad', 'RSpecialityCode', 'RCoverPackCode',
                        'ExtraRowAPD'],
}

# What the layout-4 database holds that the steps take away: added after the named column.
LEGACY_COLUMNS = {
    'TeachersPay': [('PayObligationHours', '"PayHοurs"              REAL,                      '
                     '-- Greek omicron; copied to PayHours and dropped'),
                    ('PayObligationHours', '"PayObligationΙΚΑDays"  REAL,                      '
                     '-- Greek iota, kappa, alpha; copied and dropped')],
}
LEGACY_TABLES = '''
-- Report set-up tables of the first layout, dropped by the upgrade.
CREATE TABLE ScriptsGrid (
    Id       INTEGER PRIMARY KEY AUTOINCREMENT,
    ScriptId INTEGER,
    GridText TEXT
);
CREATE TABLE ScriptsWhere (
    Id        INTEGER PRIMARY KEY AUTOINCREMENT,
    ScriptId  INTEGER,
    WhereText TEXT
);
CREATE TABLE ScriptsOrder (
    Id        INTEGER PRIMARY KEY AUTOINCREMENT,
    ScriptId  INTEGER,
    OrderText TEXT
);
'''

HEADER = '''-- The tables of a main database TarvinoPro.db of layout version 4 before its first upgrade step
-- (marker "A"): the state from which the upgrade chain builds the current schema.
--
-- Derived from catalogue.sql by schema/upgrade/tools/derive_base.py: the catalogue without what
-- the upgrade steps add (tables, columns and their indexes), with what the steps take away again
-- (the Greek-lettered pay columns PayHοurs and PayObligationΙΚΑDays, and the report set-up tables
-- ScriptsGrid, ScriptsWhere and ScriptsOrder, whose columns are authored). Conventions as in
-- catalogue.sql. Do not edit by hand.
'''


def main(catalogue_path, base_path):
    text = open(catalogue_path, encoding='utf-8').read()
    lines = text.split('\n')
    # Drop the catalogue's own header comment (up to the first blank line).
    first_blank = lines.index('')
    lines = lines[first_blank + 1:]

    step_columns = {t.lower(): {c.lower() for c in cols} for t, cols in STEP_COLUMNS.items()}
    found = {t.lower(): set() for t in STEP_COLUMNS}
    out = []
    table = None
    skip_table = False
    i = 0
    while i < len(lines):
        line = lines[i]
        m = re.match(r'CREATE TABLE (\w+) \($', line)
        if m:
            table = m.group(1)
            skip_table = table in STEP_TABLES
            if skip_table:
                # Drop the comment lines that introduce the table, too.
                while out and out[-1].startswith('--') and not out[-1].startswith('-----'):
                    out.pop()
            if not skip_table:
                out.append(line)
            i += 1
            continue
        if table is not None and line.startswith(');'):
            if not skip_table:
                # The last column keeps no trailing comma.
                j = len(out) - 1
                while out[j].strip().startswith('--'):
                    j -= 1
                out[j] = re.sub(r',(\s*(--.*)?)$', r'\1', out[j], count=1)
                out.append(line)
            table = None
            i += 1
            continue
        if table is not None:
            if skip_table:
                i += 1
                continue
            m = re.match(r'\s+"?([^\s"]+)"?\s', line)
            if m and not line.strip().startswith('--'):
                name = m.group(1)
                if name.lower() in step_columns.get(table.lower(), ()):
                    found[table.lower()].add(name.lower())
                    i += 1
                    continue
                out.append(line)
                for after, legacy in LEGACY_COLUMNS.get(table, []):
                    if name == after:
                        out.append('    ' + legacy)
            else:
                out.append(line)
            i += 1
            continue
        statement = [line]
        if re.match(r'CREATE (UNIQUE )?INDEX \w+$', line):
            statement.append(lines[i + 1])
        m = re.match(r'CREATE (UNIQUE )?INDEX (\w+)\s+ON (\w+) \(([^)]*)\);$',
                     ' '.join(part.strip() for part in statement))
        if m:
            itable = m.group(3)
            icols = {c.strip().lower() for c in m.group(4).split(',')}
            out.extend(LEGACY_INDEXES.get(m.group(2), []))
            if not (itable in STEP_TABLES or m.group(2) in STEP_INDEXES or
                    icols & step_columns.get(itable.lower(), set())):
                out.extend(statement)
            i += len(statement)
            continue
        out.append(line)
        i += 1

    missing = {t: step_columns[t] - found[t] for t in found if step_columns[t] - found[t]}
    if missing:
        sys.exit('columns not in the catalogue: %r' % missing)
    body = '\n'.join(out)
    body = re.sub(r'\n{3,}', '\n\n', body).strip('\n')
    # Section banners left without tables.
    body = re.sub(r'(-{96}\n(?:--[^\n]*\n)+-{96}\n)\n(?=-{96})', '', body)
    with open(base_path, 'w', encoding='utf-8') as f:
        f.write(HEADER + '\n' + body + '\n' + LEGACY_TABLES)


ROWS_HEADER = '''-- The rows of a main database of layout version 4 before its first upgrade step (marker "A").
--
-- Derived from the catalogue's rows by schema/upgrade/tools/derive_base.py: without the rows that
-- the upgrade steps insert (earnings items S19 on, deduction items F10 on, amount tables R04 and
-- R05, pay terms 33 on, work types, report catalogue rows) and with the values that the steps
-- change as they were before: pay term 32 still numbered 99, deduction items without their codes
-- and with the names before the fund renamings, the family benefit S06 under its first name.
-- authored: the first names of S06 and F01 (renamed by the upgrade). Do not edit by hand.
'''

ROW_SOURCES = ['data/schema/rows/pay_items.sql', 'data/schema/rows/pay_terms.sql',
               'data/schema/rows/settings.sql']

# The reverse of what the steps do to rows that exist before them, newest change first.
UNDO_STEPS = [
    # Rows that steps insert.
    "DELETE FROM SystemPayIn WHERE Code BETWEEN 'S19' AND 'S31'",
    "DELETE FROM SystemPayOut WHERE Code BETWEEN 'F10' AND 'F30'",
    "DELETE FROM SystemTableDef WHERE Code IN ('R04', 'R05')",
    "DELETE FROM PayTerms WHERE Id BETWEEN 33 AND 42",
    "DELETE FROM WorkTypes WHERE WorkTypeCode IN "
    "('ΕΡΓΑΣΙΑ', 'ΤΗΛΕΡΓΑΣΙΑ', 'ΜΗ ΕΡΓΑΣΙΑ', 'ΑΝΑΠ./ΡΕΠ.')",
    "DELETE FROM Scripts WHERE ScriptObject = 'Teachers' AND ScriptMenu * 100 + ScriptNo "
    "IN (520, 517, 518, 709, 524)",
    # Renamings: the fund suffixes (as_at, bl_bm), F01 (ar_as, bl_bm), S06 (aa_ab), term 32 (H).
    "UPDATE SystemPayOut SET Description = replace(Description, ' (νυν Ε.Τ.Ε.Α.Ε.Π.)', ''), "
    "ShortDescription = replace(ShortDescription, ' (νυν Ε.Τ.Ε.Α.Ε.Π.)', '') "
    "WHERE Code IN ('F03', 'F04', 'F08')",
    "UPDATE SystemPayOut SET Description = 'ΙΚΑ', ShortDescription = 'ΙΚΑ' WHERE Code = 'F01'",
    "UPDATE SystemPayIn SET Description = 'Οικογενειακό Επίδομα', ShortDescription = 'Οικ. Επίδ.' "
    "WHERE Code = 'S06'",
    "UPDATE PayTerms SET Id = 99 WHERE Id = 32",
    # The marker of a database that no step has touched.
    "UPDATE System SET CheckVersion = 'A'",
]


def SqlLiteral(value):
    if value is None:
        return 'NULL'
    if isinstance(value, (int, float)):
        return repr(value)
    return "'" + str(value).replace("'", "''") + "'"


def Connect():
    connection = sqlite3.connect(':memory:')
    for name in ('GREEK', 'GREEK_NOCASE'):
        connection.create_collation(name, lambda a, b: (a > b) - (a < b))
    return connection


def derive_rows(catalogue_path, base_path, rows_path):
    full = Connect()
    full.executescript(open(catalogue_path, encoding='utf-8').read())
    for source in ROW_SOURCES:
        full.executescript(open(source, encoding='utf-8').read())
    for statement in UNDO_STEPS:
        full.execute(statement)
    base = Connect()
    base.executescript(open(base_path, encoding='utf-8').read())
    out = [ROWS_HEADER]
    tables = [r[0] for r in base.execute(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY rowid")]
    for table in tables:
        columns = [r[1] for r in base.execute('PRAGMA table_info("%s")' % table)]
        present = {r[1].lower() for r in full.execute('PRAGMA table_info("%s")' % table)}
        columns = [c for c in columns if c.lower() in present]
        if not columns:
            continue
        rows = full.execute('SELECT %s FROM "%s" ORDER BY rowid' % (
            ', '.join('"%s"' % c for c in columns), table)).fetchall()
        if not rows:
            continue
        out.append('INSERT INTO %s (%s) VALUES' % (table, ', '.join(columns)))
        out.append(',\n'.join('    (' + ', '.join(SqlLiteral(v) for v in row) + ')'
                              for row in rows) + ';\n')
    with open(rows_path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out))


if __name__ == '__main__':
    main('data/schema/catalogue.sql', 'data/schema/base.sql')
    derive_rows('data/schema/catalogue.sql', 'data/schema/base.sql', 'data/schema/base_rows.sql')
