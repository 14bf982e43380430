/*
 * Tests the three staff exports against a fixture company with two employees and two contracts.
 * These are the annual leave file (CreateXML_517), the staff list (CreateXML_404) and the staff
 * table (CreateXML_E4). The Staff fixture adds company details and 2024 leave pays. Scenario runs
 * each case's data change and the export inside a savepoint and rolls it back, so every case
 * starts from the same data. Results are checked three ways: whole files against goldens, element
 * texts picked out by a regular expression, and check lines as "surname|field". Failures, refused
 * input, empty queries and stopped runs must leave the export folder empty.
 */
#include "files/registry/annual_leave.h"
#include "files/registry/staff_list.h"
#include "files/registry/staff_table.h"

#include "announcement_fixture.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

using registry_fixtures::Insert;

// The fixture's two contracts with what the staff files need besides, and leave pays of 2024:
// Αλεξίου 3 × 0,4 days of leave taken (1234,50), 2,5 days not taken (100) and an allowance
// (300); Βασιλείου 3,5 days taken (200) and 4 not taken.
class Staff : public ::testing::Test, protected registry_fixtures::AnnouncementData {
protected:
    Staff()
    {
        // The staff list and staff table exports take this context rather than a company id, so it
        // must name the fixture's company.
        context.CurrentCompanyId = kCompany;
        // Technician and doctor details are seven '#'-ended fields each. Their order is the one
        // whose labels the "seven empty fields" case lists: surname, name, tax number, annual
        // hours, protocol, valid-until date and working hours.
        db().Execute(QStringLiteral(
            "UPDATE Companies SET ProtocolDetails = '1234#15/03/2024#', ResponsibleTaxCode = "
            "'1104', ResponsiblePhone0 = '2101111111', TechnicianDetails = "
            "'Νικολάου#Κώστας#111222333#120#55#01/02/2024#Δε-Πα 09:00-11:00#', DoctorDetails = "
            "'Ιατρού#Άννα#444555666#0#56#abc#Τρ 10:00-12:00#'"));
        Set("TeachersMaster", maria,
            "Speciality = 'ΦΙΛΟΛΟΓΟΣ', DaysRight = 20, CompanyStartDate = '2020-09-01'");
        Set("TeachersMaster", petros,
            "Speciality = 'ΜΑΘΗΜΑΤΙΚΟΣ', CompanyStartDate = '2024-10-01'");
        Set("TeachersRelations", salaried, "EmploymentDate = '2024-08-30'");
        Set("TeachersRelations", daily,
            "EmploymentDate = '2024-09-28', ChangeDateForOAED = '2024-11-25'");
        // Only the first of the three term-34 pays carries an amount, so Αλεξίου's taken-leave
        // earnings are 1234,50 in all.
        for (int i = 0; i < 3; ++i)
            Pay(maria, salaried, 34, 0.4, i == 0 ? 1234.5 : 0);
        Pay(maria, salaried, 16, 2.5, 100);
        Pay(maria, salaried, 15, 0, 300);
        Pay(petros, daily, 34, 3.5, 200);
        Pay(petros, daily, 33, 4, 0);
    }

    // Table and assignments are pasted into the SQL text; only the id is bound.
    void Set(const char *table, std::int64_t id, const char *assignments)
    {
        db().Execute(QStringLiteral("UPDATE %1 SET %2 WHERE Id = ?")
                         .arg(QLatin1String(table), QString::fromUtf8(assignments)),
                     {db::Value(static_cast<long long>(id))});
    }

    // Every pay falls in July with school 0, because the leave query keeps only PaySchools_Id = 0.
    void Pay(std::int64_t master, std::int64_t contract, int term, double days, double amount,
             int year = 2024)
    {
        Insert(db(), "TeachersPay",
               {{"PayMasterId", master},
                {"PayTeacherRelationId", contract},
                {"PayTermId", term},
                {"PayYear", year},
                {"PayMonth", 7},
                {"PaySchools_ID", 0},
                {"PayIKADays", days},
                {"PayTotalBaseAmnt", amount}});
    }

    void Run(const char *sql) { db().Execute(QString::fromUtf8(sql)); }

    // The employees of the company with leave pays of 2024, as the report window selects them.
    static QString LeaveEmployeesSql(const char *terms = "34,16,33")
    {
        // Company 7 and year 2024 are fixed in the text; only the pay terms vary. "99" matches no
        // pay, which gives the no-employee case.
        return QStringLiteral(
                   " SELECT DISTINCT TeachersCompanies.TeachersCompaniesMasterId ,TeachersMaster.*"
                   " From TeachersMaster INNER JOIN TeachersCompanies ON TeachersMaster.ID = "
                   "TeachersCompanies.TeachersCompaniesMasterId Where "
                   "TeachersCompanies.TeachersCompaniesCompanyId = 7 AND TeachersMaster.ID IN ("
                   " SELECT PayMasterId From TeachersPay INNER JOIN TeachersRelations ON "
                   "TeachersRelations.Id = TeachersPay.PayTeacherRelationId WHERE payYear = 2024"
                   "  AND PayTermId in (") +
               QLatin1String(terms) +
               QStringLiteral(") And PaySchools_Id=0 And TeachersRelations.CompanyId In (7) )"
                              " ORDER BY TeachersMaster.SurName ,TeachersMaster.Name"
                              " ,TeachersMaster.FathersName");
    }

    // Eleven slots, empty strings by default. Slot 1 is the year and slot 2 the reference term,
    // which the refused-input messages confirm. The cases below show what setting slots 5 to 9 to
    // 1 changes.
    static QVariantList Filters(std::initializer_list<std::pair<int, QVariant>> values)
    {
        QVariantList filters(11, QString());
        filters[1] = 2024;
        filters[2] = 34;
        for (const auto &[index, value] : values)
            filters[index] = value;
        return filters;
    }

    // Month and year of the staff list's wage; slot 2 chooses every item instead of S01.
    static QVariantList WageFilters(std::initializer_list<std::pair<int, QVariant>> values = {})
    {
        QVariantList filters(11, QString());
        filters[0] = 9;
        filters[1] = 2024;
        for (const auto &[index, value] : values)
            filters[index] = value;
        return filters;
    }

    enum class Form { EA, SK, E4 };

    // An empty sql means the form's own default query. The staff table export takes no filters.
    registry::ExportResult Export(Form form, const QVariantList &filters = Filters({}),
                                  const QString &sql = QString())
    {
        switch (form) {
        case Form::EA:
            return registry::CreateXML_517(db(), kCompany, exportFolder(),
                                           sql.isEmpty() ? LeaveEmployeesSql() : sql, filters);
        case Form::SK:
            return registry::CreateXML_404(db(), context, exportFolder(),
                                           sql.isEmpty() ? registry::StaffListSql(kCompany) : sql,
                                           filters);
        case Form::E4:
            // E4 falls out of the switch, so the function returns on every path.
            break;
        }
        return registry::CreateXML_E4(db(), context, exportFolder(),
                                      sql.isEmpty() ? ListingSql() : sql);
    }

    // The texts of every element `name` of a written file, in document order.
    static QStringList Elements(const registry::ExportResult &result, const char *name)
    {
        // Non-greedy, and dot matches newlines, so each element's text is caught even across
        // lines. The texts are raw, so entities such as &amp; stay escaped.
        const QString xml = QString::fromUtf8(registry_fixtures::ReadFile(result.path));
        const QRegularExpression element(QStringLiteral("<%1>(.*?)</%1>").arg(QLatin1String(name)),
                                         QRegularExpression::DotMatchesEverythingOption);
        QStringList texts;
        for (auto match = element.globalMatch(xml); match.hasNext();)
            texts << match.next().captured(1);
        return texts;
    }

    static QStringList Lines(const registry::ExportResult &result)
    {
        // Company-level faults carry no surname, so they show as "|label".
        QStringList lines;
        for (const registry::CheckLine &line : result.checks.lines)
            lines << line.surname + u'|' + line.fieldText;
        return lines;
    }

    // Runs `change` and the export in a savepoint, so that each case starts from the fixture.
    registry::ExportResult Scenario(const std::function<void()> &change, Form form,
                                    const QVariantList &filters = Filters({}),
                                    const QString &sql = QString())
    {
        // ROLLBACK TO undoes the change and anything the export wrote to the database. RELEASE
        // then ends the savepoint so the next case can open one of the same name.
        db().Execute(QStringLiteral("SAVEPOINT scenario"));
        // Cases pass nullptr to run the export on the fixture as it stands.
        if (change)
            change();
        registry::ExportResult result = Export(form, filters, sql);
        db().Execute(QStringLiteral("ROLLBACK TO scenario"));
        db().Execute(QStringLiteral("RELEASE scenario"));
        return result;
    }
};

TEST_F(Staff, FilesEqualTheGoldenOnesAndAreWellFormed)
{
    const struct {
        Form form;
        std::function<void()> change;
        const char *file;
        const char *golden;
        const char *success;
    } cases[] = {
        {Form::EA, nullptr, "012345678-YearHolidaysEA.xml", "annual_leave_ea.xml",
         "Η Διαδικασία ολοκληρώθηκε επιτυχώς!\r\nΤο Αρχείο [Γνωστοποιήσεις Στοιχείων Ετήσιας "
         "Κανονικής Άδειας] αποθηκεύτηκε στο %1"},
        {Form::SK, nullptr, "012345678-Katastasi_Prosopikou.xml", "staff_list_sk.xml",
         "Η Διαδικασία ολοκληρώθηκε επιτυχώς!\r\nΤο Αρχείο Προσωπικού αποθηκεύτηκε στο %1"},
        // One man counted: the only contract with digital working time.
        {Form::E4,
         [this] { Set("TeachersRelations", daily, "Working_time_digital_organization = -1"); },
         "012345678-E4.xml", "staff_table_e4.xml",
         "Η Διαδικασία ολοκληρώθηκε επιτυχώς!\r\n\r\nΤο Αρχείο [Μεταβολών] αποθηκεύτηκε στο "
         "%1\r\n\r\nΣτο αρχείο περιέχονται 2 εγγραφές"},
    };
    // Slots 5, 6 and 7 set to 1 for the leave and staff table files. The staff list uses its wage
    // month and year instead.
    const QVariantList filters = Filters({{5, 1}, {6, 1}, {7, 1}});
    for (const auto &c : cases) {
        const registry::ExportResult result =
            Scenario(c.change, c.form, c.form == Form::SK ? WageFilters() : filters);
        ASSERT_EQ(result.outcome, registry::ExportOutcome::Written)
            << c.golden << result.message.toStdString() << Lines(result).join(u'\n').toStdString();
        EXPECT_EQ(result.path, QDir(exportFolder()).filePath(QLatin1String(c.file)));
        // Byte-for-byte comparison, so indentation, line endings and number formats must all match
        // the golden file.
        EXPECT_EQ(registry_fixtures::ReadFile(result.path),
                  registry_fixtures::ReadFile(registry_fixtures::GoldenPath(c.golden)))
            << c.golden;
        EXPECT_EQ(result.successText, QString::fromUtf8(c.success).arg(result.path)) << c.golden;
        EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {"--noout", result.path}), 0);
    }
}

struct Expected {
    const char *element;
    // The texts are joined with '|' before comparison, so the count and the order must match too.
    QStringList texts; // every occurrence, in document order
};

struct ValueCase {
    const char *label;
    std::function<void()> change;
    QVariantList filters;
    std::vector<Expected> expected;
    // Empty means the form's default query is used.
    QString sql = QString();
};

TEST_F(Staff, AnnualLeaveDaysAmountsAndComments)
{
    // Deletes only Αλεξίου's pays before adding the case's own, so the second text of each element
    // is always Βασιλείου's unchanged figure.
    const auto onlyMaria = [this](std::function<void()> pays) {
        return [this, pays] {
            Run("DELETE FROM TeachersPay WHERE PayMasterId IN "
                "(SELECT ID FROM TeachersMaster WHERE SurName = 'Αλεξίου')");
            pays();
        };
    };
    // The first case shows that each 0,4-day pay counts as one whole day, so three pays give 3
    // rather than a rounded 1,2. Single pays of 2,5 and 3,5 round half to even, giving 2 and 4;
    // Βασιλείου's 3,5 likewise gives 4.
    const ValueCase cases[] = {
        {"three pays of 0,4 days count a day each",
         nullptr,
         Filters({}),
         {{"f_days_received", {"3", "4"}}, {"f_aa", {"1", "2"}}}},
        {"2,5 days to the even 2",
         onlyMaria([this] { Pay(maria, salaried, 34, 2.5, 0); }),
         Filters({}),
         {{"f_days_received", {"2", "4"}}}},
        {"3,5 days to the even 4",
         onlyMaria([this] { Pay(maria, salaried, 34, 3.5, 0); }),
         Filters({}),
         {{"f_days_received", {"4", "4"}}}},
        {"no days due: taken and not taken",
         onlyMaria([this] {
             // With DaysRight 0 and slot 5 set, days due become taken plus not taken: 5 + 2 + 2 =
             // 9 for Αλεξίου, 4 + 4 = 8 for Βασιλείου.
             Set("TeachersMaster", maria, "DaysRight = 0");
             Pay(maria, salaried, 34, 5, 0);
             Pay(maria, salaried, 16, 2, 0);
             Pay(maria, salaried, 33, 2, 0);
         }),
         Filters({{5, 1}}),
         {{"f_days_right", {"9", "8"}}, {"f_days_received", {"5", "4"}}}},
        {"no days due: taken only",
         onlyMaria([this] {
             // Without slot 5 only the taken days count as due: 5 for Αλεξίου and 4 for Βασιλείου.
             Set("TeachersMaster", maria, "DaysRight = 0");
             Pay(maria, salaried, 34, 5, 0);
             Pay(maria, salaried, 16, 2, 0);
             Pay(maria, salaried, 33, 2, 0);
         }),
         Filters({}),
         {{"f_days_right", {"5", "4"}}, {"f_days_received", {"5", "4"}}}},
        {"granted from the days due",
         onlyMaria([this] {
             // With slot 9, days received are days due minus days not taken: 20 − (2 + 2) = 16 for
             // Αλεξίου and 8 − 4 = 4 for Βασιλείου.
             Set("TeachersMaster", petros, "DaysRight = 8");
             Pay(maria, salaried, 16, 2, 0);
             // Slot 6 adds the not-taken earnings and describes them: 1234,50 + 100 = 1334,50.
             // Term 15's 300 goes to the supplementary amount. Without slot 6, as in the next
             // case, the total stays 1234,50 and every comment is empty.
             Pay(maria, salaried, 33, 2, 0);
         }),
         Filters({{9, 1}}),
         {{"f_days_right", {"20", "8"}}, {"f_days_received", {"16", "4"}}}},
        {"earnings not taken added and described",
         nullptr,
         Filters({{6, 1}, {7, 1}}),
         {{"f_apodoxes", {"1334,50", "200,00"}},
          {"f_comments", {"", " - Χορηγήθηκαν 100 Ευρώ, σε Αποδοχές Μη Ληφθείσας Άδειας", ""}},
          {"f_apodoxes_sup", {"300,00", "0,00"}}}},
        {"comments without what to describe",
         nullptr,
         Filters({{7, 1}}),
         {{"f_comments", {"", "", ""}}, {"f_apodoxes", {"1234,50", "200,00"}}}},
        {"days and earnings of the reference term",
         [this] {
             // Slot 2 selects term 5, set together with slot 8 as in the refused-input case. Only
             // the 7,2-day pay of 10 falls in it, giving 7 days and 10,00, while Βασιλείου, with
             // no term-5 pay, gets 0 and 0,00.
             Set("TeachersMaster", petros, "DaysRight = 10");
             Pay(maria, salaried, 5, 7.2, 10);
         },
         Filters({{2, 5}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}),
         {{"f_days_received", {"7", "0"}},
          {"f_apodoxes", {"10,00", "0,00"}},
          {"f_comments", {"", "", ""}}}},
        {"three employees numbered in order",
         [this] {
             // The third employee sorts last by surname, so the numbering follows the query's
             // ORDER BY.
             const std::int64_t third =
                 Employee({{"SurName", QStringLiteral("Γεωργίου")},
                           {"Name", QStringLiteral("Άννα")},
                           {"TaxNo", QStringLiteral("111222333")},
                           {"AMKA", QStringLiteral("01018012345")},
                           {"DaysRight", 25},
                           {"CompanyStartDate", QStringLiteral("2019-01-07")}});
             Pay(third, Contract(third, {}), 34, 1, 50);
         },
         Filters({}),
         {{"f_aa", {"1", "2", "3"}}, {"f_eponymo", {"Αλεξίου", "Βασιλείου", "Γεωργίου"}}}},
    };
    for (const ValueCase &c : cases) {
        const registry::ExportResult result = Scenario(c.change, Form::EA, c.filters);
        ASSERT_EQ(result.outcome, registry::ExportOutcome::Written)
            << c.label << Lines(result).join(u'\n').toStdString();
        for (const Expected &e : c.expected)
            EXPECT_EQ(Elements(result, e.element).join(u'|').toStdString(),
                      e.texts.join(u'|').toStdString())
                << c.label << " " << e.element;
    }
}

TEST_F(Staff, StaffListWagesAndTimetables)
{
    // Rows of Αλεξίου, then Βασιλείου, then Αλεξίου again.
    const QString interrupted = registry::StaffListSql(kCompany).replace(
        QRegularExpression(QStringLiteral("ORDER BY .*$")),
        QStringLiteral("ORDER BY COALESCE(TeachersWorkingHours.WorkingOrderNo, 1.5)"));
    // Only Βασιλείου's figure moves with his hourly amount and pay way; Αλεξίου's stays 650,00.
    // Slot 2 set takes every current item, giving 700,00 and 433,00.
    const ValueCase cases[] = {
        {"by the day and by the hour",
         [this] { Set("TeachersRelations", daily, "HourAmntForOAED = 10"); },
         WageFilters(),
         {{"f_apodoxes", {"650,00", "866,00"}}}},
        {"by the hour",
         [this] { Set("TeachersRelations", daily, "HourAmntForOAED = 10, PayWay = 1"); },
         WageFilters(),
         {{"f_apodoxes", {"650,00", "833,20"}}}},
        {"every current item",
         nullptr,
         WageFilters({{2, 1}}),
         {{"f_apodoxes", {"700,00", "433,00"}}}},
        {"a contract interrupted by another",
         nullptr,
         WageFilters(),
         {{"f_aa", {"1", "2", "3"}},
          {"f_eponymo", {"Αλεξίου", "Βασιλείου", "Αλεξίου"}},
          {"f_wres_ergasias", {"Δευτέρα 0830-1430,  ", "", "Τρίτη 0830-1430,  "}}},
         interrupted},
        {"two equal weeks both written",
         [this] {
             // ProgramHours = -1 together with copied week-2 rows makes both weeks appear, one
             // after the other, in a single element.
             Run("UPDATE Companies SET ProgramHours = -1");
             Run("INSERT INTO TeachersWorkingHours (TeacherRelationId, WorkingOrderNo, "
                 "WorkingWeek, WorkingHoursFrom0, WorkingHoursTo0) SELECT TeacherRelationId, "
                 "WorkingOrderNo, 2, WorkingHoursFrom0, WorkingHoursTo0 FROM "
                 "TeachersWorkingHours");
         },
         WageFilters(),
         {{"f_wres_ergasias",
           {"Δευτέρα 0830-1430, Τρίτη 0830-1430,  Δευτέρα 0830-1430, Τρίτη 0830-1430, ", ""}}}},
    };
    for (const ValueCase &c : cases) {
        const registry::ExportResult result = Scenario(c.change, Form::SK, c.filters, c.sql);
        ASSERT_EQ(result.outcome, registry::ExportOutcome::Written)
            << c.label << Lines(result).join(u'\n').toStdString();
        for (const Expected &e : c.expected)
            EXPECT_EQ(Elements(result, e.element).join(u'|').toStdString(),
                      e.texts.join(u'|').toStdString())
                << c.label << " " << e.element;
    }
}

TEST_F(Staff, StaffTableCompanyAndRecords)
{
    // Order 1 becomes Monday and order 2 Tuesday, as the expected "Δε" and "Τρ" texts show.
    const auto timetable = [this] {
        Run("UPDATE TeachersWorkingHours SET WorkingHoursFrom0 = '08:00', WorkingHoursTo0 = "
            "'14:00' WHERE WorkingOrderNo = 1");
        Run("UPDATE TeachersWorkingHours SET WorkingHoursFrom0 = '09:00', WorkingHoursTo0 = "
            "'13:00' WHERE WorkingOrderNo = 2");
    };
    // The base item becomes 800 and Αλεξίου's item of 50 becomes 120,5. By the month and by the
    // day: 800 + 120,5 = 920,50. By the hour: 800 × 2 weekly hours + 120,5 = 1720,50. Βασιλείου's
    // contract is not at PayWay 0, so his 50,00 stays.
    const auto items = [this](const char *payWay) {
        return [this, payWay] {
            Run("UPDATE TeachersRelations SET WeeklyHours = 2");
            Run("UPDATE TeachersRelationsPayIn SET NewAmnt = 800 WHERE NewAmnt = 650");
            Run("UPDATE TeachersRelationsPayIn SET NewAmnt = 120.5 WHERE TeachersRelations_ID = "
                "(SELECT Id FROM TeachersRelations WHERE PayWay = 0) AND NewAmnt = 50");
            // Runs last, because the two updates before it find Αλεξίου's contract by PayWay = 0.
            db().Execute(QStringLiteral("UPDATE TeachersRelations SET PayWay = ? WHERE PayWay = 0"),
                         {QString::fromLatin1(payWay).toInt()});
        };
    };
    // Split on blanks: a double blank between two words still gives one surname and one name.
    const ValueCase cases[] = {
        {"two words",
         [this] { Run("UPDATE Companies SET Responsible = 'Παπαδόπουλος Γεώργιος'"); },
         {},
         {{"f_eponymo_idiotitas", {"Παπαδόπουλος"}}, {"f_onoma_idiotitas", {"Γεώργιος"}}}},
        {"two blanks between the words",
         [this] { Run("UPDATE Companies SET Responsible = 'Παπαδόπουλος  Γεώργιος'"); },
         {},
         {{"f_eponymo_idiotitas", {"Παπαδόπουλος"}}, {"f_onoma_idiotitas", {"Γεώργιος"}}}},
        {"digital contracts count their people once",
         [this] {
             // Αλεξίου's two digital contracts count her once. Ζήση's contract is not digital and,
             // being inserted last, is the one disabled, so the totals are 1 man, 1 woman and 2 in
             // all.
             Run("UPDATE TeachersRelations SET Working_time_digital_organization = -1");
             Contract(maria, {{"Working_time_digital_organization", -1}});
             Contract(Employee({{"SurName", QStringLiteral("Ζήση")},
                                {"Sex", QStringLiteral("Γυναίκα")}}),
                      {{"Working_time_digital_organization", 0}});
             Run("UPDATE TeachersRelations SET EnabledRelation = 0 WHERE Id = "
                 "(SELECT max(Id) FROM TeachersRelations)");
         },
         {},
         {{"f_men", {"1"}}, {"f_women", {"1"}}, {"f_total", {"2"}}, {"f_underage", {"0"}}},
         ListingSql(
             QStringLiteral("AND TeachersRelations.Id IN (%1, %2)").arg(salaried).arg(daily))},
        {"days of a weekly timetable",
         timetable,
         {},
         {{"f_wres_ergasias", {"Δε 08:00-14:00 Τρ 09:00-13:00  ", ""}}}},
        {"items by the month", items("0"), {}, {{"f_apodoxes", {"920,50", "50,00"}}}},
        // By the hour the base item is its rate times the contract's weekly hours.
        {"items by the hour", items("1"), {}, {{"f_apodoxes", {"1720,50", "50,00"}}}},
        {"items by the day", items("2"), {}, {{"f_apodoxes", {"920,50", "50,00"}}}},
    };
    for (const ValueCase &c : cases) {
        const registry::ExportResult result = Scenario(c.change, Form::E4, {}, c.sql);
        ASSERT_EQ(result.outcome, registry::ExportOutcome::Written)
            << c.label << Lines(result).join(u'\n').toStdString();
        for (const Expected &e : c.expected)
            EXPECT_EQ(Elements(result, e.element).join(u'|').toStdString(),
                      e.texts.join(u'|').toStdString())
                << c.label << " " << e.element;
    }

    // A second contract for Αλεξίου makes three records. The count appears both in recordCount and
    // at the end of the success text.
    const registry::ExportResult three = Scenario(
        [this] {
            Contract(maria, {{"EmploymentDate", QStringLiteral("2024-08-30")},
                             {"RelationStatus", 0},
                             {"TSpecialityCode", QStringLiteral("2341")}});
        },
        Form::E4);
    ASSERT_EQ(three.outcome, registry::ExportOutcome::Written)
        << Lines(three).join(u'\n').toStdString();
    EXPECT_EQ(three.recordCount, 3);
    EXPECT_TRUE(three.successText.endsWith(QStringLiteral("Στο αρχείο περιέχονται 3 εγγραφές")));
}

TEST_F(Staff, MissingValuesAreListedAndNothingIsWritten)
{
    const auto set = [this](const char *sql) { return [this, sql] { Run(sql); }; };
    const struct {
        const char *label;
        std::function<void()> change;
        Form form;
        QVariantList filters;
        // Employee lines come before company lines in every case. Within the company the order is
        // fixed: SEPE code before the responsible person's tax number.
        QStringList lines; // surname|label, in the window's order
    } cases[] = {
        {"days due none while granted from them",
         set("UPDATE TeachersMaster SET DaysRight = 0 WHERE SurName = 'Αλεξίου'"),
         Form::EA,
         Filters({{9, 1}}),
         {"Αλεξίου|ΑΡΙΘΜΟΣ ΗΜΕΡΩΝ ΔΙΚΑΙΟΥΜΕΝΗΣ ΚΑΝΟΝΙΚΗΣ ΑΔΕΙΑΣ",
          "Βασιλείου|ΑΡΙΘΜΟΣ ΗΜΕΡΩΝ ΔΙΚΑΙΟΥΜΕΝΗΣ ΚΑΝΟΝΙΚΗΣ ΑΔΕΙΑΣ"}},
        {"an AMKA of ten digits, employees before the company",
         [this] {
             // Ten digits fail the AMKA check. A responsible tax number of all zeros and a NULL
             // SEPE code each fail too.
             Run("UPDATE TeachersMaster SET AMKA = '0503851234' WHERE SurName = 'Αλεξίου'");
             Run("UPDATE Companies SET ResponsibleTaxNo = '000000000', SEPECode = NULL");
         },
         Form::EA,
         Filters({}),
         {"Αλεξίου|(Α.Μ.Κ.Α.)", "|[ΕΤΑΙΡΙΑ] - ΚΩΔΙΚΟΣ ΥΠΗΡΕΣΙΑΣ ΣΕΠΕ",
          "|[ΕΤΑΙΡΙΑ] - Α.Φ.Μ. ΥΠΕΥΘΥΝΟΥ"}},
        {"staff list: status, hourly amount and a date that is none",
         set("UPDATE TeachersRelations SET RelationStatus = -1, HourAmntForOAED = 0, "
             "EmploymentDate = 'κάποτε' WHERE PayWay = 0"),
         Form::SK,
         WageFilters(),
         {"Αλεξίου|ΗΜΕΡΟΜΗΝΙΑ ΑΝΑΓΓΕΛΙΑΣ ΠΡΟΣΛΗΨΗΣ", "Αλεξίου|ΩΡΟΜΙΣΘΙΟ",
          "Αλεξίου|[ΣΥΜΒΑΣΗ] - ΚΑΘΕΣΤΩΣ ΑΠΑΣΧΟΛΗΣΗΣ"}},
        {"three words",
         set("UPDATE Companies SET Responsible = 'Α Β Γ'"),
         Form::E4,
         {},
         {"|[ΕΤΑΙΡΙΑ] - Ονοματεπώνυμο ΥΠΕΥΘΥΝΟΥ"}},
        {"no responsible person",
         set("UPDATE Companies SET Responsible = NULL"),
         Form::E4,
         {},
         {"|[ΕΤΑΙΡΙΑ] - Ονοματεπώνυμο ΥΠΕΥΘΥΝΟΥ"}},
        {"one blank",
         set("UPDATE Companies SET Responsible = ' '"),
         Form::E4,
         {},
         {"|[ΕΤΑΙΡΙΑ] - Επώνυμο ΥΠΕΥΘΥΝΟΥ", "|[ΕΤΑΙΡΙΑ] - Ονομα ΥΠΕΥΘΥΝΟΥ"}},
        {"seven empty fields",
         set("UPDATE Companies SET TechnicianDetails = '#######', DoctorDetails = '#######'"),
         Form::E4,
         {},
         {"|[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ ΕΠΩΝΥΜΟ", "|[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ ΟΝΟΜΑ",
          "|[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ Α.Φ.Μ.", "|[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ ΕΤΗΣΙΕΣ ΩΡΕΣ",
          "|[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ Α.Π.  ΗΜΕΡΟΜΗΝΙΑ ΚΑΤΑΘΕΣΗΣ ΔΙΚ/ΚΩΝ",
          "|[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ ΗΜΕΡΟΜΗΝΙΑ ΚΑΤΑΘΕΣΗΣ ΔΙΚ/ΚΩΝ ΙΣΧΥΣ ΕΩΣ",
          "|[ΕΤΑΙΡΙΑ] - ΤΕΧΝΙΚΟΣ ΑΣΦΑΛΕΙΑΣ ΩΡΑΡΙΟ ΑΠΑΣΧΟΛΗΣΗΣ"}},
        {"no technician",
         set("UPDATE Companies SET TechnicianDetails = NULL"),
         Form::E4,
         {},
         {"|[ΕΤΑΙΡΙΑ] - ΣΤΟΙΧΕΙΑ ΤΕΧΝΙΚΟΥ ΑΣΦΑΛΕΙΑΣ"}},
        {"record faults before the company's",
         [this] {
             Run("UPDATE TeachersRelations SET RelationStatus = -1 WHERE PayWay = 0");
             Run("UPDATE Companies SET DoctorDetails = ' '");
         },
         Form::E4,
         {},
         {"Αλεξίου|[ΣΥΜΒΑΣΗ] - ΚΑΘΕΣΤΩΣ ΑΠΑΣΧΟΛΗΣΗΣ", "|[ΕΤΑΙΡΙΑ] - ΣΤΟΙΧΕΙΑ ΙΑΤΡΟΥ ΕΤΑΙΡΙΑΣ"}},
    };
    // A Failures outcome must write no file at all.
    for (const auto &c : cases) {
        const registry::ExportResult result = Scenario(c.change, c.form, c.filters);
        EXPECT_EQ(result.outcome, registry::ExportOutcome::Failures) << c.label;
        EXPECT_EQ(Lines(result), c.lines) << c.label;
        EXPECT_TRUE(QDir(exportFolder()).entryList(QDir::Files).isEmpty()) << c.label;
    }
}

TEST_F(Staff, RefusedInputAndNoRowsWriteNothing)
{
    const struct {
        const char *label;
        Form form;
        QVariantList filters;
        QString sql;
        registry::ExportOutcome outcome;
        const char *message;
    } cases[] = {
        {"a year that is no whole number", Form::EA, Filters({{1, QStringLiteral("2024 OR 1=1")}}),
         QString(), registry::ExportOutcome::Error, "Το έτος της δήλωσης (2024 OR 1=1)"},
        {"a reference term that is no whole number", Form::EA,
         Filters({{2, QStringLiteral("5;")}, {8, 1}}), QString(), registry::ExportOutcome::Error,
         "Η μισθολογική περίοδος αναφοράς (5;)"},
        {"no employee", Form::EA, Filters({}), LeaveEmployeesSql("99"),
         registry::ExportOutcome::NoRows, ""},
        {"no contract",
         Form::E4,
         {},
         ListingSql(QStringLiteral("AND TeachersRelations.Id < 0")),
         registry::ExportOutcome::NoRows,
         ""},
        {"no staff", Form::SK, WageFilters(), registry::StaffListSql(kCompany + 1),
         registry::ExportOutcome::NoRows, ""},
    };
    for (const auto &c : cases) {
        const registry::ExportResult result = Export(c.form, c.filters, c.sql);
        EXPECT_EQ(result.outcome, c.outcome) << c.label;
        // An empty expected message means the result's message must be empty.
        EXPECT_TRUE(*c.message == 0 ? result.message.isEmpty()
                                    : result.message.startsWith(QString::fromUtf8(c.message)))
            << c.label << result.message.toStdString();
        EXPECT_TRUE(QDir(exportFolder()).entryList(QDir::Files).isEmpty()) << c.label;
    }
}

TEST_F(Staff, AStoppedRunWritesNothing)
{
    // Returning false at the first report stops each export. The total must be at least 2, so the
    // stop comes before the last record.
    const registry::RegistryProgress stopAtFirst = [](int done, int total) {
        EXPECT_EQ(done, 1);
        EXPECT_GE(total, 2);
        return false;
    };
    const registry::ExportResult results[] = {
        registry::CreateXML_517(db(), kCompany, exportFolder(), LeaveEmployeesSql(), Filters({}),
                                stopAtFirst),
        registry::CreateXML_404(db(), context, exportFolder(), registry::StaffListSql(kCompany),
                                WageFilters(), stopAtFirst),
        registry::CreateXML_E4(db(), context, exportFolder(), ListingSql(), stopAtFirst),
    };
    for (const registry::ExportResult &result : results)
        EXPECT_EQ(result.outcome, registry::ExportOutcome::Stopped);
    EXPECT_TRUE(QDir(exportFolder()).entryList(QDir::Files).isEmpty());
}

} // namespace

namespace {

// Same data as Staff, under its own name for the text-handling cases.
class StaffTexts : public Staff {};

TEST_F(StaffTexts, CharactersXmlCannotHoldNameTheEmployeeAndFieldAndNothingIsWritten)
{
    for (const Form form : {Form::EA, Form::SK, Form::E4}) {
        const registry::ExportResult result = Scenario(
            [this] {
                // char(7) cannot appear in XML. Every form must report exactly one line, naming
                // Αλεξίου and a field starting "f_", and write nothing.
                Run("UPDATE TeachersMaster SET Name = 'Μα' || char(7) || 'ρία' "
                    "WHERE SurName = 'Αλεξίου'");
                // Βασιλείου's contract is made digital here as in the golden E4 case.
                Set("TeachersRelations", daily, "Working_time_digital_organization = -1");
            },
            form, form == Form::SK ? WageFilters() : Filters({{5, 1}, {6, 1}, {7, 1}}));
        SCOPED_TRACE(int(form));
        EXPECT_EQ(result.outcome, registry::ExportOutcome::Failures);
        ASSERT_EQ(result.checks.lines.size(), 1u) << Lines(result).join(u'\n').toStdString();
        const registry::CheckLine &line = result.checks.lines[0];
        EXPECT_EQ(line.surname, QStringLiteral("Αλεξίου"));
        EXPECT_TRUE(line.fieldText.startsWith(QStringLiteral("Χαρακτήρας (U+0007) που δεν "
                                                             "επιτρέπεται σε αρχείο XML στο "
                                                             "πεδίο f_")))
            << line.fieldText.toStdString();
        EXPECT_TRUE(QDir(exportFolder()).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(StaffTexts, LongTextsAreCutBetweenWholeCharacters)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString acute = QString::fromUtf8("\xCC\x81");
    const struct {
        const char *what;
        QString comments;
        QString foreign;
        QString expectedComments;
        QString expectedForeign;
    } cases[] = {
        {"emoji on the last place stays whole", QString(499, QChar(0x0391)) + emoji + emoji,
         QStringLiteral("Α-") + QString(17, u'1') + emoji + QStringLiteral("Β"),
         QString(499, QChar(0x0391)) + emoji, QStringLiteral("Α-") + QString(17, u'1') + emoji},
        {"a letter and its accent across the limit go together",
         QString(499, QChar(0x0391)) + QStringLiteral("ε") + acute,
         QString(19, QChar(0x03A9)) + QStringLiteral("ε") + acute, QString(499, QChar(0x0391)),
         QString(19, QChar(0x03A9))},
        {"Greek with accents up to the limit", QString(600, QChar(0x0386)),
         QStringLiteral("Άέήίόύώ"), QString(500, QChar(0x0386)), QStringLiteral("Άέήίόύώ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const registry::ExportResult result = Scenario(
            [&] {
                Set("TeachersRelations", daily, "Working_time_digital_organization = -1");
                db().Execute(QStringLiteral("UPDATE TeachersRelations SET CommentsForOAED = ?"),
                             {c.comments});
                db().Execute(QStringLiteral("UPDATE TeachersMaster SET ForeignNumber = ?"),
                             {c.foreign});
            },
            Form::E4);
        ASSERT_EQ(result.outcome, registry::ExportOutcome::Written)
            << result.message.toStdString() << Lines(result).join(u'\n').toStdString();
        // Each record writes these elements, so every occurrence is compared.
        for (const QString &text : Elements(result, "f_parathrhseis"))
            EXPECT_EQ(text, c.expectedComments);
        for (const QString &text : Elements(result, "f_arithmos_adeias_ergasias"))
            EXPECT_EQ(text, c.expectedForeign);
        // Guards against the loop above passing by finding no element at all.
        EXPECT_FALSE(Elements(result, "f_parathrhseis").isEmpty());
        EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {"--noout", result.path}), 0);
    }
}

} // namespace
