/*
 * Drives the four working-time exports over a small database that the fixture's constructor builds
 * afresh for each test: two contracts with weekly timetables and one leave pay. Each export is
 * called through Run with a list of eleven filter slots. The test then compares the outcome, path,
 * success text, record count and check lines with expected values. A written file is compared byte
 * for byte with a reference file and checked with xmllint. Failing runs are made inside a
 * savepoint that is rolled back, so every case starts from the same data; the last test covers the
 * date and slot-time text helpers alone.
 */
#include "files/registry/working_time.h"

#include "announcement_fixture.h"

#include <QDir>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {

using registry_fixtures::Columns;
using registry_fixtures::Insert;

// Work types of a new database: 1 work, 2 telework, 3 no work, 4 rest. WTOTypes 5: regular leave.
constexpr int kWork = 1, kTelework = 2, kNoWork = 3, kRest = 4;
constexpr int kRegularLeave = 5;

// One timetable slot as stored: a work type id and the from and to texts, where a null pointer
// stores a null column.
struct DaySlot {
    int type;
    const char *from;
    const char *to;
};

// One failing scenario: a change applied to the fixture's data, the export to run, its filters and
// the check lines expected in order.
struct WorkingTimeCase {
    const char *label;
    std::function<void()> change;
    registry::ExportResult (*run)(db::Database &, std::int64_t, const QString &, const QString &,
                                  const QVariantList &, const registry::RegistryProgress &);
    QVariantList filters;
    QStringList lines; // surname|label, in the window's order
};

// Two contracts with digital working time and full weekly timetables; a leave pay of the first.
class WorkingTime : public ::testing::Test, protected registry_fixtures::RegistryData {
protected:
    // Builds the data every test starts from: weekdays 1 to 7 are Monday to Sunday, and all rows
    // but one are in week 1, the only week the exports read.
    WorkingTime()
    {
        maria = Person("123456789", "Αλεξίου", "Μαρία", "Νικόλαος");
        petros = Person("987654321", "Βασιλείου", "Πέτρος", "Ιωάννης");
        // Week_days 0 is written as 5 by the status-change export, and with Working_card 0 the
        // stored 30 flexible minutes are written as 0.
        first = Contract(maria, {{"Working_time_digital_organization", -1},
                                 {"Full_employment_hours", 40},
                                 {"Week_days", 0},
                                 {"Working_card", 0},
                                 {"Euelikto_wrario_minutes", 30},
                                 {"Dialeimma_entos_wrariou", 0}});
        // Working_card -1 counts as set, so this contract's 30 flexible minutes are written; both
        // contracts hold -1 for digital organisation, which passes that check.
        second = Contract(petros, {{"Working_time_digital_organization", -1},
                                   {"Full_employment_hours", 37.5},
                                   {"Week_days", 6},
                                   {"Working_card", -1},
                                   {"Euelikto_wrario_minutes", 30},
                                   {"Dialeimma_minutes", 15},
                                   {"Dialeimma_entos_wrariou", -1}});
        // Stored Sunday first: the days still come in week order.
        Day(first, 7, {{kRest, nullptr, nullptr}});
        // Monday to Friday each get one work slot, which SlotTimeText writes as 08:00 to 14:00.
        for (int day = 1; day <= 5; ++day)
            Day(first, day, {{kWork, "0800", "1400"}});
        // A first slot of rest without times is the whole day, whatever follows it.
        Day(first, 6, {{kRest, nullptr, nullptr}, {kWork, "0900", "1000"}});
        // Slot 1 has kind 0 and no times, so it is skipped and the telework slot 2 still follows;
        // "08:30" is already in clock form and passes through unchanged.
        Day(second, 1,
            {{kWork, "08:30", "12:30"}, {0, nullptr, nullptr}, {kTelework, "1700", "1900"}});
        for (int day = 2; day <= 5; ++day)
            Day(second, day, {{kWork, "0900", "1300"}});
        // No work and rest carry no times, so these days end after their first slot.
        Day(second, 6, {{kNoWork, nullptr, nullptr}});
        Day(second, 7, {{kRest, nullptr, nullptr}});
        Day(second, 1, {{kWork, "1000", "1100"}}, 2); // the second week is not declared

        // A leave pay of term 34 for March 2024 on the first contract, absent 12 to 14 March;
        // LeaveSql selects term 34.
        leavePay = Insert(db(), "TeachersPay",
                          {{"PayMasterId", maria},
                           {"PayTeacherRelationId", first},
                           {"PayTermId", 34},
                           {"PayYear", 2024},
                           {"PayMonth", 3},
                           {"PaySchools_ID", 0},
                           {"PayAbsentStartDate", QStringLiteral("2024-03-12")},
                           {"PayAbsentEndDate", QStringLiteral("2024-03-14")},
                           {"PayWTOTypeId", kRegularLeave}});
        // The days are inserted out of order; the leave export reads them ordered by date, so the
        // file lists 12, 13 and 14 March.
        for (const char *day : {"2024-03-14", "2024-03-12", "2024-03-13"})
            Insert(db(), "TeachersPayDates",
                   {{"PayId", leavePay}, {"AbsentDate", QString::fromLatin1(day)}});
    }

    // Adds an employee through the fixture's Employee helper, reading each text as UTF-8 so the
    // Greek letters survive, and returns the new id.
    std::int64_t Person(const char *taxNo, const char *surname, const char *name,
                        const char *father)
    {
        return Employee({{"TaxNo", QString::fromUtf8(taxNo)},
                         {"SurName", QString::fromUtf8(surname)},
                         {"Name", QString::fromUtf8(name)},
                         {"FathersName", QString::fromUtf8(father)}});
    }

    // Inserts one TeachersWorkingHours row for a contract's weekday and week; slot i fills the
    // columns ending in i, and slots not given stay unset. The name tables hold five entries,
    // matching the five slots the export reads.
    void Day(std::int64_t contract, int weekday, std::vector<DaySlot> daySlots, int week = 1)
    {
        Columns columns{
            {"TeacherRelationId", contract}, {"WorkingOrderNo", weekday}, {"WorkingWeek", week}};
        static const char *kTypes[] = {"WorkingTypeId0", "WorkingTypeId1", "WorkingTypeId2",
                                       "WorkingTypeId3", "WorkingTypeId4"};
        static const char *kFrom[] = {"WorkingHoursFrom0", "WorkingHoursFrom1", "WorkingHoursFrom2",
                                      "WorkingHoursFrom3", "WorkingHoursFrom4"};
        static const char *kTo[] = {"WorkingHoursTo0", "WorkingHoursTo1", "WorkingHoursTo2",
                                    "WorkingHoursTo3", "WorkingHoursTo4"};
        for (std::size_t i = 0; i < daySlots.size(); ++i) {
            columns.push_back({kTypes[i], daySlots[i].type});
            columns.push_back({kFrom[i], daySlots[i].from
                                             ? db::Value(QString::fromLatin1(daySlots[i].from))
                                             : db::Value()});
            columns.push_back({kTo[i], daySlots[i].to
                                           ? db::Value(QString::fromLatin1(daySlots[i].to))
                                           : db::Value()});
        }
        Insert(db(), "TeachersWorkingHours", columns);
    }

    // Changes week-1 columns of one weekday of a contract; the assignments are pasted into the SQL
    // as written, such as "WorkingHoursTo0 = NULL".
    void SetSlot(std::int64_t contract, int weekday, const char *assignments)
    {
        db().Execute(QStringLiteral("UPDATE TeachersWorkingHours SET %1 WHERE TeacherRelationId = "
                                    "? AND WorkingOrderNo = ? AND WorkingWeek = 1")
                         .arg(QString::fromLatin1(assignments)),
                     {db::Value(static_cast<long long>(contract)), weekday});
    }

    // The listing the leave export reads: each pay of term 34 joined to its employee and that
    // employee's link to company 7, ordered by surname, name, contract, year and month.
    static QString LeaveSql()
    {
        return QStringLiteral(
            "SELECT TeachersCompanies.*, TeachersMaster.*, TeachersPay.* FROM (TeachersPay "
            "INNER JOIN TeachersMaster ON TeachersPay.PayMasterId = TeachersMaster.Id) INNER JOIN "
            "TeachersCompanies ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.Id "
            "WHERE TeachersCompanies.TeachersCompaniesCompanyId = 7 AND PayTermId = 34 "
            "ORDER BY SurName, Name, PayTeacherRelationId, PayYear, PayMonth");
    }

    using Export = registry::ExportResult (*)(db::Database &, std::int64_t, const QString &,
                                              const QString &, const QVariantList &,
                                              const registry::RegistryProgress &);

    // Calls an export for the fixture's company into its export folder with an empty progress
    // callback, so EachRow never stops early.
    registry::ExportResult Run(Export run, const QVariantList &filters,
                               const QString &sql = ListingSql())
    {
        return run(db(), kCompany, exportFolder(), sql, filters, {});
    }

    // Builds the eleven filter slots as empty strings and sets only the given ones, so Filters({})
    // leaves every slot empty.
    static QVariantList Filters(std::initializer_list<std::pair<int, QVariant>> values)
    {
        QVariantList filters(11, QString());
        for (const auto &[index, value] : values)
            filters[index] = value;
        return filters;
    }

    // Flattens the check lines to "surname|text" so a whole list compares at once; company-level
    // lines have an empty surname.
    QStringList Lines(const registry::ExportResult &result) const
    {
        QStringList lines;
        for (const registry::CheckLine &line : result.checks.lines)
            lines << line.surname + u'|' + line.fieldText;
        return lines;
    }

    // Runs a case on the fixture's data with one fault: the lines it lists, no file, and the
    // files of earlier runs untouched.
    void ExpectFailures(const WorkingTimeCase &c)
    {
        // Every file a working-time run can write, filled beforehand so that an overwrite or a
        // deletion shows.
        const QStringList names = {"012345678-WorkingStatusChanges.xml", "012345678-WTOWEEKLY.xml",
                                   "012345678-WTODAILY.xml", "012345678-WTOHoliday.xml",
                                   "012345678-WTOHolidayCor.xml"};
        for (const QString &name : names) {
            QFile file(QDir(exportFolder()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        // The savepoint lets the change be undone after the run, so each case starts from the
        // constructor's data; the release then drops it.
        db().Execute(QStringLiteral("SAVEPOINT scenario"));
        c.change();
        // The leave export needs the pay listing instead of the contract listing.
        const bool leave = c.run == registry::CreateXML_WTOHoliday;
        const registry::ExportResult result =
            Run(c.run, c.filters, leave ? LeaveSql() : ListingSql());
        db().Execute(QStringLiteral("ROLLBACK TO scenario"));
        db().Execute(QStringLiteral("RELEASE scenario"));
        EXPECT_EQ(result.outcome, registry::ExportOutcome::Failures) << c.label;
        EXPECT_EQ(Lines(result), c.lines) << c.label;
        // The folder must hold exactly the five files written above, so a failing run has added no
        // file of its own.
        EXPECT_EQ(QDir(exportFolder()).entryList(QDir::Files).size(), names.size()) << c.label;
        for (const QString &name : names)
            EXPECT_EQ(registry_fixtures::ReadFile(QDir(exportFolder()).filePath(name)),
                      QByteArray("earlier"))
                << c.label;
    }

    // Ids of the fixture's rows, set by the constructor.
    std::int64_t maria = 0, petros = 0, first = 0, second = 0, leavePay = 0;
};

// Validates a file against an official schema shipped with the project.
void ExpectValid(const QString &path, const char *schema)
{
    const QString xsd = QStringLiteral(REGISTRY_SCHEMA_DIR "/") + QLatin1String(schema);
    ASSERT_TRUE(QFile::exists(xsd)) << "no official schema at " << xsd.toStdString();
    QProcess lint;
    // xmllint exits with 0 only when the file is well formed and matches the schema; its error
    // output is printed with a failure.
    lint.start(QStringLiteral("xmllint"), {"--noout", "--schema", xsd, path});
    // Also fails when xmllint cannot be started or does not finish within Qt's default wait.
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << path.toStdString()
                                  << lint.readAllStandardError().toStdString();
}

// Runs each export on the untouched data and expects a file at the expected name, equal to its
// reference, with a success text naming its path and count, and valid against its schema or at
// least well formed.
TEST_F(WorkingTime, FilesEqualTheGoldenOnesAndPassTheRegistrysSchemas)
{
    // Status changes take the effect date as the text "1/3/2024", written as 01/03/2024, and
    // branch 2 in slot 2. The leave case's slot 3 is 2, so it is no correction and its protocol
    // "999" is not used. The counts are two contracts, or one pay.
    const struct {
        const char *label;
        Export run;
        QVariantList filters;
        QString sql;
        const char *file;
        const char *golden;
        const char *schema; // nullptr: no public schema, well-formed only
        const char *success;
    } cases[] = {
        {"status changes", registry::CreateXML_WSC,
         Filters({{1, QStringLiteral("1/3/2024")}, {2, QStringLiteral("2")}}), ListingSql(),
         "012345678-WorkingStatusChanges.xml", "working_status_changes.xml", nullptr,
         "Το Αρχείο [Μεταβολών] αποθηκεύτηκε στο %1\r\n\r\nΣτο αρχείο περιέχονται 2 εγγραφές"},
        {"weekly", registry::CreateXML_WTOWEEKLY, Filters({{1, QDate(2024, 9, 5)}}), ListingSql(),
         "012345678-WTOWEEKLY.xml", "wto_weekly.xml", "ergani-WTO_Weekly_v1.xsd",
         "Το Αρχείο [Οργάνωση Χρόνου Εργασίας - Σταθερό Εβδομαδιαίο] αποθηκεύτηκε στο "
         "%1\r\n\r\nΣτο αρχείο περιέχονται 2 εγγραφές"},
        {"daily", registry::CreateXML_WTO,
         Filters({{1, QDate(2024, 9, 1)}, {2, QDate(2024, 9, 7)}}), ListingSql(),
         "012345678-WTODAILY.xml", "wto_daily.xml", "ergani-WTO_v1.xsd",
         "Το Αρχείο [Οργάνωση Χρόνου Εργασίας - Μεταβαλλόμενο ανά ημέρα] αποθηκεύτηκε στο "
         "%1\r\n\r\nΣτο αρχείο περιέχονται 2 εγγραφές"},
        {"leave days", registry::CreateXML_WTOHoliday,
         Filters({{1, 34}, {2, 2024}, {3, 2}, {4, QStringLiteral("999")}}), LeaveSql(),
         "012345678-WTOHoliday.xml", "wto_holiday.xml", "ergani-WTO_v1.xsd",
         "Το Αρχείο [Οργάνωση Χρόνου Εργασίας - Αδειών] αποθηκεύτηκε στο %1\r\n\r\nΣτο αρχείο "
         "περιέχονται 1 εγγραφές μισθοδοσίας [Άδειας Ληφθείσας]"},
    };
    for (const auto &c : cases) {
        const registry::ExportResult result = Run(c.run, c.filters, c.sql);
        ASSERT_EQ(result.outcome, registry::ExportOutcome::Written)
            << c.label << " " << result.message.toStdString()
            << Lines(result).join(u'\n').toStdString();
        // The path is the export folder joined with the expected file name.
        EXPECT_EQ(result.path, QDir(exportFolder()).filePath(QLatin1String(c.file))) << c.label;
        EXPECT_EQ(registry_fixtures::ReadFile(result.path),
                  registry_fixtures::ReadFile(registry_fixtures::GoldenPath(c.golden)))
            << c.label;
        EXPECT_EQ(result.successText,
                  QStringLiteral("Η Διαδικασία ολοκληρώθηκε επιτυχώς!\r\n\r\n") +
                      QString::fromUtf8(c.success).arg(result.path))
            << c.label;
        // A file without a public schema is only checked to be well-formed XML.
        if (c.schema)
            ExpectValid(result.path, c.schema);
        else
            EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {"--noout", result.path}), 0);
    }
}

// Applies one data fault per case and expects Failures, exactly the listed lines and the earlier
// files untouched; a faulty day gives one line even when it breaks several rules.
TEST_F(WorkingTime, FaultyDaysAreListedOnceEachAndNothingIsWritten)
{
    // The weekly run needs only a date in slot 1; the September period covers the whole month.
    const QVariantList week = Filters({{1, QDate(2024, 9, 5)}});
    const QVariantList september = Filters({{1, QDate(2024, 9, 1)}, {2, QDate(2024, 9, 30)}});
    // Each timetable fault names its weekday: Monday has no to time; Wednesday's three-digit "830"
    // is left as is by SlotTimeText and refused by the clock check; Sunday's rest has a time;
    // Tuesday's first slot is of kind 0; Thursday's slot 3 has a time but no kind.
    const WorkingTimeCase cases[] = {
        {"work without its to time",
         [this] { SetSlot(first, 1, "WorkingHoursTo0 = NULL"); },
         registry::CreateXML_WTOWEEKLY,
         week,
         {"Αλεξίου|ΩΡΑΡΙΟ ΕΡΓΑΣΙΑΣ ΣΤΟ ΩΡΟΛΟΓΙΟ: Δευτέρα"}},
        {"a time the registry cannot read",
         [this] { SetSlot(second, 3, "WorkingHoursFrom0 = '830'"); },
         registry::CreateXML_WTOWEEKLY,
         week,
         {"Βασιλείου|ΩΡΑΡΙΟ ΕΡΓΑΣΙΑΣ ΣΤΟ ΩΡΟΛΟΓΙΟ: Τετάρτη"}},
        {"rest with a time",
         [this] { SetSlot(second, 7, "WorkingHoursFrom0 = '1000'"); },
         registry::CreateXML_WTOWEEKLY,
         week,
         {"Βασιλείου|ΩΡΑΡΙΟ ΕΡΓΑΣΙΑΣ ΣΤΟ ΩΡΟΛΟΓΙΟ: Κυριακή"}},
        {"first slot without a kind",
         [this] { SetSlot(first, 2, "WorkingTypeId0 = 0"); },
         registry::CreateXML_WTOWEEKLY,
         week,
         {"Αλεξίου|ΛΕΙΠΕΙ Η ΑΠΑΣΧΟΛΗΣΗ: Τρίτη"}},
        {"later slot with times but no kind",
         [this] { SetSlot(first, 4, "WorkingHoursFrom3 = '1500'"); },
         registry::CreateXML_WTOWEEKLY,
         week,
         {"Αλεξίου|ΩΡΑΡΙΟ ΧΩΡΙΣ ΑΠΑΣΧΟΛΗΣΗ: Πέμπτη"}},
        {"no timetable",
         [this] {
             // With no rows at all the weekly export lists the contract once and writes none of
             // its days.
             db().Execute(QStringLiteral("DELETE FROM TeachersWorkingHours WHERE "
                                         "TeacherRelationId = ?"),
                          {db::Value(static_cast<long long>(second))});
         },
         registry::CreateXML_WTOWEEKLY,
         week,
         {"Βασιλείου|ΔΕΝ ΥΠΑΡΧΕΙ ΩΡΟΛΟΓΙΟ ΠΡΟΓΡΑΜΜΑ"}},
        {"no Saturday row in a month",
         [this] {
             // September 2024 has four Saturdays (7, 14, 21 and 28), each a day without a row, so
             // the same line comes four times.
             db().Execute(QStringLiteral("DELETE FROM TeachersWorkingHours WHERE "
                                         "TeacherRelationId = ? AND WorkingOrderNo = 6"),
                          {db::Value(static_cast<long long>(first))});
         },
         registry::CreateXML_WTO, september,
         QStringList(4, QStringLiteral("Αλεξίου|ΔΕΝ ΥΠΑΡΧΕΙ ΩΡΟΛΟΓΙΟ ΠΡΟΓΡΑΜΜΑ"))},
        {"no row on the period's last day",
         [this] {
             // 7 September 2024 is a Saturday, so removing the second contract's Saturday leaves
             // only the period's last day without a row.
             db().Execute(QStringLiteral("DELETE FROM TeachersWorkingHours WHERE "
                                         "TeacherRelationId = ? AND WorkingOrderNo = 6"),
                          {db::Value(static_cast<long long>(second))});
         },
         registry::CreateXML_WTO,
         Filters({{1, QDate(2024, 9, 1)}, {2, QDate(2024, 9, 7)}}),
         {"Βασιλείου|ΔΕΝ ΥΠΑΡΧΕΙ ΩΡΟΛΟΓΙΟ ΠΡΟΓΡΑΜΜΑ"}},
        {"two of ten without digital organisation, and no branch",
         [this] {
             // With every contract set to 0, both fixture contracts fail the digital check.
             db().Execute(QStringLiteral("UPDATE TeachersRelations SET "
                                         "Working_time_digital_organization = 0"));
             const std::int64_t other = Person("555666777", "Ζήσης", "Άρης", "Λευτέρης");
             // The eight added contracts hold -1 and full-time hours, so they pass and add no
             // lines.
             for (int i = 0; i < 8; ++i)
                 Contract(other, {{"Working_time_digital_organization", -1},
                                  {"Full_employment_hours", 20}});
             // A blank branch trims to empty, so the company-level branch check lists a line with
             // no surname, after the contract lines.
             db().Execute(QStringLiteral("UPDATE Companies SET CompanyBranch = ' '"));
         },
         registry::CreateXML_WSC,
         Filters({{1, QDate(2024, 3, 1)}}),
         {"Αλεξίου|[ΣΥΜΒΑΣΗ] - ΨΗΦΙΑΚΗ ΟΡΓΑΝΩΣΗ ΧΡΟΝΟΥ ΕΡΓΑΣΙΑΣ-(ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΝΑΙ)",
          "Βασιλείου|[ΣΥΜΒΑΣΗ] - ΨΗΦΙΑΚΗ ΟΡΓΑΝΩΣΗ ΧΡΟΝΟΥ ΕΡΓΑΣΙΑΣ-(ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΝΑΙ)",
          "|[ΕΤΑΙΡΙΑ] - ΑΑ ΠΑΡΑΡΤΗΜΑΤΟΣ"}},
        {"no full-time hours",
         [this] {
             // A null Full_employment_hours is read as 0 and written empty, which the check
             // refuses.
             db().Execute(QStringLiteral("UPDATE TeachersRelations SET Full_employment_hours = "
                                         "NULL WHERE Id = ?"),
                          {db::Value(static_cast<long long>(first))});
         },
         registry::CreateXML_WSC,
         Filters({{1, QDate(2024, 3, 1)}}),
         {"Αλεξίου|[ΣΥΜΒΑΣΗ] - ΣΥΜΒΑΤΙΚΕΣ ΕΒΔΟΜΑΔΙΑΙΕΣ ΩΡΕΣ ΠΛΗΡΟΥΣ ΑΠΑΣΧΟΛΗΣΗΣ"}},
        {"leave of kind 0",
         [this] { db().Execute(QStringLiteral("UPDATE TeachersPay SET PayWTOTypeId = 0")); },
         registry::CreateXML_WTOHoliday, Filters({}),
         QStringList(3, QStringLiteral("Αλεξίου|ΛΑΝΘΑΣΜΕΝΟΣ ΤΥΠΟΣ ΑΔΕΙΑΣ"))},
        {"leave of a kind the registry does not know",
         [this] { db().Execute(QStringLiteral("UPDATE TeachersPay SET PayWTOTypeId = 9999")); },
         registry::CreateXML_WTOHoliday, Filters({}),
         QStringList(3, QStringLiteral("Αλεξίου|ΛΑΝΘΑΣΜΕΝΟΣ ΤΥΠΟΣ ΑΔΕΙΑΣ"))},
        {"leave without absence dates",
         [this] { db().Execute(QStringLiteral("UPDATE TeachersPay SET PayAbsentEndDate = NULL")); },
         registry::CreateXML_WTOHoliday,
         Filters({}),
         {"Αλεξίου|ΛΑΝΘΑΣΜΕΝΕΣ ΗΜΕΡΟΜΗΝΙΕΣ ΑΔΕΙΩΝ [ΑΠΟ-ΕΩΣ]"}},
        {"leave without stored days",
         [this] { db().Execute(QStringLiteral("DELETE FROM TeachersPayDates")); },
         registry::CreateXML_WTOHoliday,
         Filters({}),
         {"Αλεξίου|ΔΕΝ ΒΡΕΘΗΚΑΝ ΕΠΙΛΕΓΜΕΝΕΣ ΗΜΕΡΕΣ ΣΤΗΝ ΜΙΣΘΟΔΟΣΙΑ"}},
        {"correction without a number",
         [] {},
         registry::CreateXML_WTOHoliday,
         Filters({{3, 1}, {5, QDate(2024, 3, 5)}}),
         {"|ΔΕΝ ΕΧΕΙ ΣΥΜΠΛΗΘΩΘΕΙ Ο ΑΡ. ΠΡΩΤΟΚΟΛΛΟΥ ΑΡΧΙΚΗΣ ΔΗΛΩΣΗΣ"}},
    };
    // The leave cases run on the pay listing. A kind of 0 or 9999 is listed once per stored day,
    // three times here. A missing end date, or no stored days, stops the pay with one line. A
    // correction without a protocol number gives one company-level line.
    for (const WorkingTimeCase &c : cases)
        ExpectFailures(c);
}

// Checks record counts, the correction file and its head, the refusal of bad daily periods, and
// the no-rows outcome.
TEST_F(WorkingTime, CountsCorrectionsAndPeriods)
{
    // Three contracts of seven days: 21 records, counted as three.
    const std::int64_t third = Contract(Person("111222333", "Γεωργίου", "Άννα", "Κώστας"),
                                        {{"Working_time_digital_organization", -1}});
    // Monday to Friday work from 0800 to 1200; Saturday and Sunday are rest without times.
    for (int day = 1; day <= 7; ++day)
        Day(third, day,
            {{day < 6 ? kWork : kRest, day < 6 ? "0800" : nullptr, day < 6 ? "1200" : nullptr}});
    const registry::ExportResult weekly =
        Run(registry::CreateXML_WTOWEEKLY, Filters({{1, QDate(2024, 9, 5)}}));
    ASSERT_EQ(weekly.outcome, registry::ExportOutcome::Written);
    EXPECT_EQ(weekly.recordCount, 3);
    // Each contract writes one ErgazomenoiWTO for each of its seven week-1 days, while the count
    // stays one per contract.
    EXPECT_EQ(registry_fixtures::ReadFile(weekly.path).count("<ErgazomenoiWTO "), 21);

    // A correction names the declaration it corrects and goes to a file of its own.
    const registry::ExportResult corrected =
        Run(registry::CreateXML_WTOHoliday,
            Filters({{3, 1}, {4, QStringLiteral(" 4711 ")}, {5, QDate(2024, 3, 5)}}), LeaveSql());
    ASSERT_EQ(corrected.outcome, registry::ExportOutcome::Written)
        << Lines(corrected).join(u'\n').toStdString();
    EXPECT_TRUE(corrected.path.endsWith(QStringLiteral("/012345678-WTOHolidayCor.xml")));
    const QByteArray correction = registry_fixtures::ReadFile(corrected.path);
    // The protocol is trimmed from " 4711 ", and the date is rewritten in day/month/year form.
    EXPECT_TRUE(correction.contains("<f_rel_protocol>4711</f_rel_protocol>"));
    EXPECT_TRUE(correction.contains("<f_rel_date>05/03/2024</f_rel_date>"));
    ExpectValid(corrected.path, "ergani-WTO_v1.xsd");

    // A daily period that is no period, runs backwards or leaves its month is refused whole.
    const struct {
        const char *label;
        QVariantList filters;
        const char *message;
    } periods[] = {
        {"not a date", Filters({{1, QStringLiteral("abc")}, {2, QDate(2024, 9, 7)}}),
         "ημερομηνίες"},
        {"backwards", Filters({{1, QDate(2024, 9, 7)}, {2, QDate(2024, 9, 1)}}), "είναι πριν από"},
        {"leaves the month", Filters({{1, QDate(2024, 9, 25)}, {2, QDate(2024, 10, 5)}}),
         "25/09/2024 - 05/10/2024"},
    };
    // Each period is refused before any file is written, with a message that contains the part
    // shown.
    for (const auto &p : periods) {
        const registry::ExportResult refused = Run(registry::CreateXML_WTO, p.filters);
        EXPECT_EQ(refused.outcome, registry::ExportOutcome::Error) << p.label;
        EXPECT_TRUE(refused.message.contains(QString::fromUtf8(p.message)))
            << p.label << refused.message.toStdString();
    }
    // None of the refused runs may have written the daily file.
    EXPECT_FALSE(QFile::exists(QDir(exportFolder()).filePath("012345678-WTODAILY.xml")));

    // An extra condition that no contract meets leaves the listing empty, which gives NoRows
    // instead of Failures.
    EXPECT_EQ(Run(registry::CreateXML_WSC, Filters({}),
                  ListingSql(QStringLiteral("AND TeachersRelations.Id < 0")))
                  .outcome,
              registry::ExportOutcome::NoRows);
}

// Dates in any accepted form come out as dd/MM/yyyy, unreadable text is kept, and only
// four-character times get a colon.
TEST(WorkingTimeValues, DatesAndSlotTimes)
{
    EXPECT_EQ(registry::FilterDateText(QDate(2024, 3, 1)), QStringLiteral("01/03/2024"));
    EXPECT_EQ(registry::FilterDateText(QStringLiteral("1/3/2024")), QStringLiteral("01/03/2024"));
    // A text that does not parse as a date is returned as entered.
    EXPECT_EQ(registry::FilterDateText(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(registry::FilterDateText(QVariant()), QString());
    EXPECT_EQ(registry::SlotTimeText(QStringLiteral("0800")), QStringLiteral("08:00"));
    EXPECT_EQ(registry::SlotTimeText(QStringLiteral("08:00")), QStringLiteral("08:00"));
    // A three-character time is returned unchanged, which is why the clock check later refuses
    // "830".
    EXPECT_EQ(registry::SlotTimeText(QStringLiteral("830")), QStringLiteral("830"));
    EXPECT_EQ(registry::SlotTimeText(QString()), QString());
}

} // namespace
