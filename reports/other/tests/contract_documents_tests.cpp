/*
 * Runs the contract document reports (codes 700 to 709) against a real data folder and checks the
 * lines of each recorded page. The suite opens one database with Greek regional settings and a
 * fixed work date. Each test inserts its rows through the Company, Employee, Contract and
 * Timetable helpers inside its own transaction, which is dropped in TearDown, so tests do not see
 * each other's rows. Run and RunOne build a provider whose layout records every page as a list of
 * "Dn|cell|cell" lines, and tests compare them whole, by index or by containment. The last tests
 * print to PDF files or preview in the main window and grab pictures.
 */
#include "payslip_fixture.h"

#include "common/texts.h"
#include "platform/locale/regional.h"
#include "platform/report/setups.h"
#include "platform/settings/settings.h"
#include "reports/other/contract_documents.h"

#include "platform/report/report_preview.h"
#include "shell/main_window.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

namespace payslipstest {

namespace {

using Fields = std::vector<std::pair<const char *, db::Value>>;

// A default db::Value, inserted wherever a column should be Null rather than an empty or blank
// text.
const db::Value kNull;

// One timetable slot: start, end and literal.
struct Slot {
    // Start time as stored text: both "0800" and "08:00" are used, and the expected lines show
    // both printed as "08:00"; nullptr makes the column Null.
    const char *from;
    // End time, stored and printed the same way as the start.
    const char *to;
    // Free text for the slot, such as "Ρεπό"; nullptr makes the column Null.
    const char *literal;
};

// A day of a contract's timetable.
struct Day {
    // Written to WorkingWeek; the tests use 1 and 2, and some layouts print only week 1.
    int week;
    // Written to WorkingOrderNo; the expected lines show 1 printed as Δευτέρα, 3 as Τετάρτη and 5
    // as Παρασκευή.
    int day;
    // Written to WorkingSumHours; a db::Value so that a day can carry 0 hours or Null.
    db::Value hours;
    std::vector<Slot> times; // from slot 0 on; an empty start stays Null
};

} // namespace

// A data folder made once by the creation routine; each test adds its company, employees and
// contracts in a transaction that is rolled back.
class ContractDocumentsTest : public ::testing::Test {
protected:
    // Order matters: the regional settings come first so that every number and date is formatted
    // the Greek way, then the data folder, then the context that opens that folder's database.
    static void SetUpTestSuite()
    {
        // Greek formatting gives a decimal comma and a thousands dot, so 1250 prints as "1.250,00"
        // and 25 weekly hours as "25,00".
        regional::SetCurrent(regional::Greek());
        data_ = new fixtures::DataFolder;
        context_ = new shell::WorkingContext;
        shell::SetDatabaseFolder(*context_, data_->databaseFolder());
        context_->AppDatabase = db::Database::Open(data_->databasePath());
        context_->CurrentUserId = 1;
        // The work date is printed on signature lines as "03/06/2024"; tests that change it put it
        // back, since the context outlives each test.
        context_->WorkDate = QDate(2024, 6, 3);
    }
    // Deletes in the reverse order of creation: the context, whose database was opened from the
    // folder's path, goes before the folder.
    static void TearDownTestSuite()
    {
        delete context_;
        delete data_;
    }
    // A fresh transaction per test on the shared database; the helpers' inserts live only inside
    // it.
    void SetUp() override { transaction_ = std::make_unique<db::Transaction>(db()); }
    void TearDown() override { transaction_.reset(); }

    static db::Database &db() { return context_->AppDatabase; }
    static shell::WorkingContext &context() { return *context_; }

    // Builds "INSERT INTO table (a,b) VALUES (?,?)" with one placeholder per field, in field
    // order, and binds the values by position. Table and column names are spliced in as text; only
    // the values are bound. For example {{"Name", x}, {"Sex", y}} on TeachersMaster gives "INSERT
    // INTO TeachersMaster (Name,Sex) VALUES (?,?)".
    static std::int64_t Insert(const QString &table, const Fields &fields)
    {
        QStringList columns;
        QStringList marks;
        db::Params params;
        for (const auto &[column, value] : fields) {
            columns << QString::fromUtf8(column);
            marks << QStringLiteral("?");
            params.push_back(value);
        }
        db().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     params);
        // Returning the new row's id lets calls nest, as in Contract(Employee(), Company()).
        return db().LastInsertId();
    }

    // A company with every employer field filled; `fields` override them.
    static std::int64_t Company(const Fields &fields = {})
    {
        // The name holds an apostrophe; the expected lines show the reports print it without one
        // ("Φροντιστήριο ΟΑλφα"). ProgramHours 0 gives the one-week working-time layout; the
        // working-time test sets -1 for two weeks.
        Fields all = {{"Company", QStringLiteral("Φροντιστήριο Ο'Αλφα")},
                      {"Job", QStringLiteral("Εκπαίδευση")},
                      {"Address", QStringLiteral("Σταδίου 1")},
                      {"Phone0", QStringLiteral("2101111111")},
                      {"Phone1", QStringLiteral("2102222222")},
                      {"TaxNo", QStringLiteral("099999999")},
                      {"IKANo", QStringLiteral("1234567")},
                      {"TEAXNo", QStringLiteral("T1")},
                      {"TEAIGENo", QStringLiteral("T2")},
                      {"Responsible", QStringLiteral("Κώστας Αλφας")},
                      {"ResponsibleAddress", QStringLiteral("Πανεπιστημίου 2")},
                      {"ResponsibleIdNo", QStringLiteral("AB123456")},
                      {"ProgramHours", 0}};
        // Overrides replace defaults by name; names that have no default, such as Phone2 or
        // TaxOffice, are appended.
        Override(all, fields);
        return Insert(QStringLiteral("Companies"), all);
    }

    // A teacher row with every field the documents print filled; expected lines across the tests
    // assume these defaults. ForeignNumber holds one blank unless a test overrides it.
    static std::int64_t Employee(const Fields &fields = {})
    {
        // DateOfBirth 1980-12-15 prints as "15/12/1980" and, with the dismissal test's work date
        // of 2024-01-10, as an age of 44: the year difference, although the birthday has not yet
        // come.
        Fields all = {{"SurName", QStringLiteral("Παπαδόπουλος")},
                      {"Name", QStringLiteral("Νίκος")},
                      {"FathersName", QStringLiteral("Γιώργος")},
                      {"MothersName", QStringLiteral("Μαρία")},
                      {"HusbandsName", QStringLiteral("Πέτρος")},
                      {"Sex", QStringLiteral("Άνδρας")},
                      {"DateOfBirth", QStringLiteral("1980-12-15")},
                      {"IdCardNo", QStringLiteral("ΑΚ111111")},
                      {"IdCardDate", QStringLiteral("2001-03-04")},
                      {"IdCardOffice", QStringLiteral("ΤΑ Αθηνών")},
                      {"TaxNo", QStringLiteral("111111111")},
                      {"AMKA", QStringLiteral("15128012345")},
                      {"IKANumber", QStringLiteral("7654321")},
                      {"Address", QStringLiteral("Οδός 1")},
                      {"ZipCode", QStringLiteral("11111")},
                      {"Area", QStringLiteral("Αθήνα")},
                      {"Speciality", QStringLiteral("Φιλόλογος")},
                      {"Nationality", QStringLiteral("Ελληνική")},
                      {"ForeignNumber", QStringLiteral(" ")}};
        Override(all, fields);
        return Insert(QStringLiteral("TeachersMaster"), all);
    }

    // A salaried contract from 01/09/2024 with no end, of 25 weekly hours.
    static std::int64_t Contract(std::int64_t master, std::int64_t company,
                                 const Fields &fields = {})
    {
        // PayWay 0 is the salaried way; 1 is hourly and 2 daily, as the pay lines of the part-time
        // contract show. The flags use -1 for set and 0 for unset. WeeklyHours and TWorkingHours
        // are what the documents print when the timetable flag is unset.
        Fields all = {{"MasterId", static_cast<long long>(master)},
                      {"CompanyId", static_cast<long long>(company)},
                      {"PayWay", 0},
                      {"StartDate", QStringLiteral("2024-09-01")},
                      {"EndDate", kNull},
                      {"EnabledRelation", -1},
                      {"ExistTimeTable", 0},
                      {"WeeklyHours", 25},
                      {"TWorkingHours", QStringLiteral("Δευτέρα έως Παρασκευή")}};
        Override(all, fields);
        return Insert(QStringLiteral("TeachersRelations"), all);
    }

    // Writes one TeachersWorkingHours row per Day. Slot s fills the columns WorkingHoursFrom{s},
    // WorkingHoursTo{s} and WorkingHoursLiteral{s}, so the third slot goes to WorkingHoursFrom2,
    // WorkingHoursTo2 and WorkingHoursLiteral2.
    static void Timetable(std::int64_t relation, const std::vector<Day> &days)
    {
        for (const Day &day : days) {
            Fields fields = {{"TeacherRelationId", static_cast<long long>(relation)},
                             {"WorkingWeek", day.week},
                             {"WorkingOrderNo", day.day},
                             {"WorkingSumHours", day.hours}};
            // All column names are built first and kept in this vector until Insert runs, because
            // Fields holds only raw pointers to their bytes.
            std::vector<QByteArray> names;
            for (std::size_t s = 0; s < day.times.size(); ++s)
                for (const char *part :
                     {"WorkingHoursFrom", "WorkingHoursTo", "WorkingHoursLiteral"})
                    names.push_back(QByteArray(part) + QByteArray::number(qulonglong(s)));
            for (std::size_t s = 0; s < day.times.size(); ++s) {
                const Slot &slot = day.times[s];
                const char *values[] = {slot.from, slot.to, slot.literal};
                // For slot s, part p takes its name from index s * 3 + p; a null part becomes
                // kNull, anything else its UTF-8 text.
                for (int p = 0; p < 3; ++p)
                    fields.push_back({names[s * 3 + std::size_t(p)].constData(),
                                      values[p] ? db::Value(QString::fromUtf8(values[p])) : kNull});
            }
            // A day with no slots still gets a row carrying only its sum of hours.
            Insert(QStringLiteral("TeachersWorkingHours"), fields);
        }
    }

    // The pages of document `code` for `relations`.
    std::vector<Page> Run(int code, const std::vector<std::int64_t> &relations,
                          const reports::ReportFilters &filters = reports::EmptyFilters())
    {
        // A new provider for each run; its recording layout collects the pages into this local
        // vector, which is then returned.
        std::vector<Page> pages;
        reports::PayslipProvider provider(*context_, host, QStringLiteral(RAVELT_DATA_DIR));
        provider.SetPageLayout(std::make_unique<RecordingLayout>(pages));
        // The outcome is kept in a member so that a test can check it after Run, as the
        // empty-selection checks do with NoRows.
        outcome = provider.Main(code, QStringLiteral("Έντυπα"),
                                reports::ContractSelectionOfRelations(relations), 0, 2, filters);
        return pages;
    }
    // For the documents that print one page per contract. On a wrong count it reports the host's
    // messages; with no page it returns an empty Page so that the later checks fail instead of
    // indexing past the end, and with several it returns the first.
    Page RunOne(int code, std::int64_t relation,
                const reports::ReportFilters &filters = reports::EmptyFilters())
    {
        const std::vector<Page> pages = Run(code, {relation}, filters);
        EXPECT_EQ(pages.size(), 1u) << Text(host.messages);
        return pages.empty() ? Page() : pages.front();
    }

    // Gathers the messages of every run in the test; failures print them, and one test expects
    // none at all.
    RecordingHost host;
    // The result of the latest Run, Done until a run sets it.
    reports::RunOutcome outcome = reports::RunOutcome::Done;

private:
    // For each override, every default of the same name takes its value; a name with no default is
    // appended. Company({{"Company", x}}) replaces the name, while Company({{"Phone2", kNull}})
    // adds a column the defaults lack.
    static void Override(Fields &all, const Fields &fields)
    {
        for (const auto &field : fields) {
            bool found = false;
            for (auto &existing : all)
                if (qstrcmp(existing.first, field.first) == 0) {
                    existing.second = field.second;
                    found = true;
                }
            if (!found)
                all.push_back(field);
        }
    }

    // Shared by all tests of the suite; created in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static fixtures::DataFolder *data_;
    static shell::WorkingContext *context_;
    // Reset in TearDown, which ends the test's changes before the next test starts.
    std::unique_ptr<db::Transaction> transaction_;
};

fixtures::DataFolder *ContractDocumentsTest::data_ = nullptr;
shell::WorkingContext *ContractDocumentsTest::context_ = nullptr;

namespace {

// Empty filters with only the first slot set; the part-time document reads it to choose its
// variant.
reports::ReportFilters Slot0(const db::Value &value)
{
    reports::ReportFilters filters = reports::EmptyFilters();
    filters[0] = value;
    return filters;
}

} // namespace

// --- 700 -------------------------------------------------------------------------------------

TEST_F(ContractDocumentsTest, TermsAnnouncementOfASalariedMan)
{
    // The whole page is compared line by line. It shows the company name without its apostrophe,
    // the birth date as dd/MM/yyyy, an open-ended contract as "01/09/2024 -", and the 25 weekly
    // hours of a salaried contract with no timetable as "25,00".
    const std::int64_t company = Company();
    const Page page = RunOne(700, Contract(Employee(), company));
    const QStringList expected = {
        "D0|ΑΝΑΓΓΕΛΙΑ ΟΡΩΝ ΑΤΟΜΙΚΗΣ ΣΥΜΒΑΣΗΣ ΕΡΓΑΣΙΑΣ",
        "D0|(Π.Δ. 156/94, ΦΕΚ 102, τεύχος Α της 5/7/94)",
        "D0|",
        "D0|(ΣΤΟΙΧΕΙΑ ΕΡΓΟΔΟΤΗ - ΦΟΡΕΑ)",
        "D0|",
        "D1|Επωνυμία Εταιρίας|: Φροντιστήριο ΟΑλφα",
        "D1|Είδος Επιχείρησης|: Εκπαίδευση",
        "D1|Διεύθυνση Εταιρίας|: Σταδίου 1",
        "D1|Αριθμός Φορολογικού Μητρώου|: 099999999",
        "D1|Αριθμός Μητρώου ΙΚΑ|: 1234567",
        "D1|Αριθμός Μητρώου ΤΕΑΧ|: T1",
        "D1|Αριθμός Μητρώου ΤΕΑΙΓΕ|: T2",
        "D1|Υπεύθυνος για τον Νόμο|: Κώστας Αλφας",
        "D1|Διεύθυνση Κατοικίας|: Πανεπιστημίου 2",
        "D1|Στοιχεία Ταυτότητας|: AB123456",
        "D0|",
        "D0|ΣΤΟΙΧΕΙΑ ΕΡΓAZOMENOY",
        "D0|",
        "D1|Oνοματεπώνυμο|: Παπαδόπουλος Νίκος",
        "D1|Όνομα Πατρός ή Συζύγου|: Γιώργος",
        "D1|Όνομα Μητρός|: Μαρία",
        "D1|Ημ/νία Γέννησης|: 15/12/1980",
        "D1|Αριθμός Δελτίου Ταυτότητας|: ΑΚ111111",
        "D1|Αριθμός Φορολογικού Μητρώου|: 111111111",
        "D1|Α.Μ.Κ.Α.|: 15128012345",
        "D1|Διεύθυνση Κατοικίας|: Οδός 1 - 11111 - Αθήνα",
        "D1|Ημ/νία Πρόσληψης/Διακοπής|: 01/09/2024 -",
        "D1|Διάρκεια σχέσης εργασίας|: ............................",
        "D1|Ειδικότητα|: Φιλόλογος",
        "D1|Βαθμός (αν υπάρχει)|: ................................",
        "D1|Τόπος Παροχής Εργασίας|: Έδρα της Εταιρίας",
        "D1|Συλλογική Σύμβαση Εργασίας|: Γ.Σ.Σ.Ε.",
        "D1|Μισθός, Ημερομίσθιο ή Ωρομίσθιο|: .......................................... Ευρώ",
        "D1|Πενθήμερο (Ναι, Όχι)|: .................................",
        "D1|Ωράριο Εργασίας|: Δευτέρα έως Παρασκευή",
        "D1|Συμφωνηθείσες Ωρες Εργασίας|: 25,00",
        "D0|",
        "D2|- Η πληρωμή των αποδοχών θα γίνεται την .......................... κάθε μήνα",
        "D0|",
        "D2|- Η άδεια θα χορηγήται σύμφωνα με το Α.Ν.539/1945,1346/1983  και την  ΕΓΣΣΕ",
        "D0|",
        "D2|- Η αποζημίωση θα χορηγήται σύμφωνα με τους Ν.2112/1920, 3198/1955,1845/1989 και  "
        "2224/1994",
        "D0|",
        "D2|- Η υπερεργασία και οι υπερωρίες θα γίνονται όταν παρίσταται ανάγκη και θα "
        "καταβάλλονται σύμφωνα με το Ν.435/1976 ΕΓΣΣΕ 26/2/1975",
        "D0|",
        "D2|- Κάθε μεταβολή των παραπάνω θα γίνεται εγγράφως και με ενημέρωση του  εργαζομένου "
        "το αργότερο ένα μήνα μετά την πραγματοποίηση της μεταβολής",
        "D0|",
        "D3||ΕΛΑΒΑ ΓΝΩΣΗ ΚΑΙ ΣΥΜΦΩΝΩ",
        "D3||ΜΕ ΤΑ ΠΑΡΑΠΑΝΩ",
        "D3|-Ο-|-Ο-",
        "D3|ΕΡΓΟΔΟΤΗΣ|ΕΡΓΑΖΟΜΕΝΟΣ",
    };
    EXPECT_EQ(Text(Joined(page)), Text(expected));
}

// The father-or-husband line shows the husband's name only for a woman with a non-blank husband's
// name; a husband's name of blanks, a man or a blank sex falls back to the father. The dates line
// joins start and end with " - ", and a missing or blank start leaves ":  -".
TEST_F(ContractDocumentsTest, TermsAnnouncementNamesAndDates)
{
    struct Case {
        const char *sex;
        db::Value husband;
        db::Value start;
        db::Value end;
        const char *fatherOrHusband;
        const char *dates;
    };
    const Case cases[] = {
        {"Γυναίκα", QStringLiteral("Πέτρος"), QStringLiteral("2024-09-01"),
         QStringLiteral("2025-06-30"), ": Πέτρος", ": 01/09/2024 - 30/06/2025"},
        {"Γυναίκα", QStringLiteral("   "), QStringLiteral("2024-09-01"), kNull, ": Γιώργος",
         ": 01/09/2024 -"},
        {"Άνδρας", QStringLiteral("Πέτρος"), kNull, kNull, ": Γιώργος", ":  -"},
        {" ", QStringLiteral("Πέτρος"), QStringLiteral(" "), kNull, ": Γιώργος", ":  -"},
    };
    // One company for every case; each case adds its own employee and contract.
    const std::int64_t company = Company();
    for (const Case &c : cases) {
        const std::int64_t employee =
            Employee({{"Sex", QString::fromUtf8(c.sex)}, {"HusbandsName", c.husband}});
        const Page page =
            RunOne(700, Contract(employee, company, {{"StartDate", c.start}, {"EndDate", c.end}}));
        EXPECT_EQ(ValueOf(page, QStringLiteral("Όνομα Πατρός ή Συζύγου")),
                  QString::fromUtf8(c.fatherOrHusband))
            << c.sex;
        EXPECT_EQ(ValueOf(page, QStringLiteral("Ημ/νία Πρόσληψης/Διακοπής")),
                  QString::fromUtf8(c.dates));
    }
}

// The working-time lines after the five-day line depend on the company's ProgramHours, the
// timetable flag and the rows, and the page grows by those lines.
TEST_F(ContractDocumentsTest, TermsAnnouncementWorkingTime)
{
    struct Case {
        const char *what;
        int programHours;
        Fields contract;
        std::vector<Day> days;
        QStringList lines; // the working-time lines and the agreed hours
    };
    // Fourteen days, five of 4 hours and two of 0 hours in each week, so the agreed hours add up
    // to 10 × 4 = 40, printed "40,00", while WeeklyHours says 25.
    std::vector<Day> twoWeeks;
    for (int week = 1; week <= 2; ++week)
        for (int day = 1; day <= 7; ++day)
            twoWeeks.push_back({week, day, day <= 5 ? db::Value(4.0) : db::Value(0.0), {}});
    // Monday of week 1 has a Null middle slot: the expected line shows three blanks before
    // "08:00-10:00" but six before "11:00-13:00". Both time forms print as HH:MM.
    twoWeeks[0].times = {
        {"0800", "1000", nullptr}, {nullptr, nullptr, nullptr}, {"11:00", "13:00", nullptr}};
    // Index 8 is week 2, day 2, carrying only the text "Ρεπό", printed after three blanks.
    twoWeeks[8].times = {{nullptr, nullptr, "Ρεπό"}};
    const Fields hourly = {{"PayWay", 1}, {"ExistTimeTable", -1}, {"WeeklyHours", 25}};
    QStringList twoWeekLines;
    // The two-week layout prints every day, even those with 0 hours, and no hour counts; the label
    // appears only on each week's Monday, as "Ωράριο Εργασίας 1ης Εβδομάδος" and "2ης".
    for (int week = 1; week <= 2; ++week)
        for (int day = 1; day <= 7; ++day) {
            QString label =
                day == 1 ? QStringLiteral("Ωράριο Εργασίας %1ης Εβδομάδος").arg(week) : QString();
            QString value = QStringLiteral(": ") + WeekdayName(day) + QLatin1Char(':');
            if (week == 1 && day == 1)
                value += QStringLiteral("   08:00-10:00      11:00-13:00");
            if (week == 2 && day == 2)
                value += QStringLiteral("   Ρεπό");
            twoWeekLines << QStringLiteral("D1|%1|%2").arg(label, value);
        }
    twoWeekLines << QStringLiteral("D1|Συμφωνηθείσες Ωρες Εργασίας|: 40,00");

    // In the one-week case only week 1 is read: Monday 5 hours and Tuesday 0 make 5,00, and week
    // 2's 7 hours are left out. A salaried contract prints WeeklyHours, 22.5 as "22,50". With the
    // flag unset the rows are ignored and a Null WeeklyHours prints "0,00". A flagged contract
    // with no rows prints only the agreed hours.
    const Case cases[] = {
        {"two weeks", -1, hourly, twoWeeks, twoWeekLines},
        {"one week",
         0,
         hourly,
         {{1, 1, 5.0, {{"08:00", "13:00", nullptr}}}, {1, 2, 0.0, {}}, {2, 1, 7.0, {}}},
         {"D1|Ωράριο Εργασίας|: Δευτέρα:5,00 Ώρες.     08:00-13:00", "D1||: Τρίτη:0,00 Ώρες.",
          "D1|Συμφωνηθείσες Ωρες Εργασίας|: 5,00"}},
        {"a null working-hours text",
         0,
         {{"TWorkingHours", kNull}, {"WeeklyHours", 22.5}},
         {},
         {"D1|Ωράριο Εργασίας|: 0", "D1|Συμφωνηθείσες Ωρες Εργασίας|: 22,50"}},
        {"hourly without a timetable flag",
         0,
         {{"PayWay", 1}, {"WeeklyHours", kNull}},
         {{1, 1, 5.0, {{"08:00", "13:00", nullptr}}}},
         {"D1|Ωράριο Εργασίας|: Δευτέρα έως Παρασκευή", "D1|Συμφωνηθείσες Ωρες Εργασίας|: 0,00"}},
        {"flagged without rows", 0, hourly, {}, {"D1|Συμφωνηθείσες Ωρες Εργασίας|: 0,00"}},
    };
    for (const Case &c : cases) {
        const std::int64_t relation =
            Contract(Employee(), Company({{"ProgramHours", c.programHours}}), c.contract);
        Timetable(relation, c.days);
        const Page page = RunOne(700, relation);
        QStringList lines = Joined(page);
        // The five-day line comes just before the working-time lines, so it anchors the slice
        // compared next.
        const qsizetype first = lines.indexOf(
            QStringLiteral("D1|Πενθήμερο (Ναι, Όχι)|: ................................."));
        ASSERT_GE(first, 0) << c.what;
        EXPECT_EQ(Text(lines.mid(first + 1, c.lines.size())), Text(c.lines)) << c.what;
        // Forty-nine fixed lines plus the case's lines: a salaried contract adds two, giving the
        // 51 lines checked elsewhere, and the two-week case adds 15, giving 64.
        EXPECT_EQ(page.size(), std::size_t(49 + c.lines.size())) << c.what;
    }
}

// --- 701 -------------------------------------------------------------------------------------

TEST_F(ContractDocumentsTest, ProofOfDelivery)
{
    // Placeholders of dots for the date written by hand; the same run appears three times on the
    // page.
    const QString date = QStringLiteral("......../......../................");
    const QString dots = QString(60, QLatin1Char('.'));
    const QStringList expected = {
        "D0|ΑΠΟΔΕΙΚΤΙΚΟ ΕΠΙΔΟΣΕΩΣ ΤΗΣ ΓΝΩΣΤΟΠΟΙΗΣΕΩΣ",
        "D0|ΤΩΝ ΩΡΩΝ ΤΗΣ ΑΤΟΜΙΚΗΣ ΣΥΜΒΑΣΗΣ ΕΡΓΑΣΙΑΣ",
        "D0|",
        "D0|ΣΤΟΙΧΕΙΑ ΕΡΓΟΔΟΤΗ - ΦΟΡΕΑ",
        "D0|",
        "D1|Επωνυμία Εταιρίας|: Φροντιστήριο ΟΑλφα",
        "D1|Είδος Επιχείρησης|: Εκπαίδευση",
        "D1|Έδρα Εταιρίας|: Σταδίου 1",
        "D1|Αριθμός Φορολογικού Μητρώου|: 099999999",
        "D1|Αριθμός Μητρώου ΙΚΑ|: 1234567",
        "D1|Αριθμός Μητρώου ΤΕΑΧ|: T1",
        "D1|Αριθμός Μητρώου ΤΕΑΙΓΕ|: T2",
        "D1|Υπεύθυνος για το Νόμο|: Κώστας Αλφας",
        "D1|Διεύθυνση Κατοικίας|: Πανεπιστημίου 2",
        "D1|Στοιχεία Ταυτότητας|: AB123456",
        "D0|",
        "D0|",
        "D2|Σήμερα " + date +
            " επιδίδεται  η  γνωστοποίηση  των  όρων της Ατομικής Σύμβασης Εργασίας παρά του "
            "κάτωθι υπογραφόντος εργοδότου ή νομίμου εκπροσώπου",
        "D1|της Επιχειρήσεως μας|: Κώστας Αλφας",
        "D1|στον εργαζόμενο αυτής|: Παπαδόπουλος Νίκος   Γιώργος",
        "D2|προκειμένου να λάβει γνώση, ως ορίζουν οι διατάξεις του Π.Δ. 156/94",
        "D0|",
        "D0|",
        "D3|" + date + "|" + date,
        "D0|",
        "D0|",
        "D3|Ο Επιδίδων Εργοδότης ή Εκπρόσωπος|Ο Παραλαμβάνων Εργαζόμενος",
        "D3|Επιχειρήσεως|",
        "D0|",
        "D0|",
        "D0|",
        "D3|" + dots + "|" + dots,
    };
    // The whole page is compared. The employee line is surname and name, three blanks, then the
    // father's name.
    const Page page = RunOne(701, Contract(Employee(), Company()));
    EXPECT_EQ(Text(Joined(page)), Text(expected));

    // No father's name and no responsible person.
    const Page bare = RunOne(
        701, Contract(Employee({{"FathersName", kNull}}), Company({{"Responsible", kNull}})));
    EXPECT_EQ(ValueOf(bare, QStringLiteral("στον εργαζόμενο αυτής")),
              QStringLiteral(": Παπαδόπουλος Νίκος"));
    EXPECT_EQ(ValueOf(bare, QStringLiteral("Υπεύθυνος για το Νόμο")), QStringLiteral(":"));
    EXPECT_EQ(ValueOf(bare, QStringLiteral("της Επιχειρήσεως μας")), QStringLiteral(":"));
}

// --- 705 -------------------------------------------------------------------------------------

TEST_F(ContractDocumentsTest, PartTimeOrFixedTermTitles)
{
    // Filter slot 0 chooses the title: 1 gives the part-time title followed by an empty line; 2 or
    // an empty value gives the fixed-term title with the decree line below it.
    struct Case {
        db::Value slot0;
        QStringList titles;
    };
    const Case cases[] = {
        {1, {"D0|ΟΡΟΙ ΑΤΟΜΙΚΗΣ ΣΥΜΒΑΣΗΣ ΕΡΓΑΣΙΑΣ ΜΕΡΙΚΗΣ ΑΠΑΣΧΟΛΗΣΗΣ", "D0|"}},
        {2,
         {"D0|ΣΥΜΒΑΣΗ ΕΡΓΑΣΙΑΣ ΟΡΙΣΜΕΝΟΥ ΧΡΟΝΟΥ",
          "D0|(Π.Δ. 156/94, ΦΕΚ 102, τεύχος Α της 5/7/94)"}},
        {QString(),
         {"D0|ΣΥΜΒΑΣΗ ΕΡΓΑΣΙΑΣ ΟΡΙΣΜΕΝΟΥ ΧΡΟΝΟΥ",
          "D0|(Π.Δ. 156/94, ΦΕΚ 102, τεύχος Α της 5/7/94)"}},
    };
    // The same contract serves every case, since only the filter changes.
    const std::int64_t relation = Contract(Employee(), Company());
    for (const Case &c : cases) {
        const Page page = RunOne(705, relation, Slot0(c.slot0));
        EXPECT_EQ(Text(Joined(page).mid(0, 2)), Text(c.titles));
    }
}

TEST_F(ContractDocumentsTest, PartTimeContractTerms)
{
    // With no daily timetable to print, the daily-hours line is this label followed by 182 dots.
    const QString dotted =
        QStringLiteral("D3|-   ΩΡΑΡΙΟ ΗΜΕΡΗΣΙΑΣ ΑΠΑΣΧΟΛΗΣΗΣ :") + QString(182, QLatin1Char('.'));
    // A salaried contract prints both pay amounts as dot placeholders, 25 for the salary and 35
    // for the hourly wage.
    const QString salaried = QStringLiteral("D2|Ε. ΑΠΟΔΟΧΕΣ: 1.Μισθός ") +
                             QString(25, QLatin1Char('.')) + QStringLiteral("  2.Ωρομίσθιο ") +
                             QString(35, QLatin1Char('.'));
    struct Case {
        const char *what;
        Fields contract;
        std::vector<Day> days;
        QString days_;
        QString hours;
        QString daily; // the D6 line, or the first dotted D3 line
        QString pay;
        QString kind;
    };
    // Hourly pay with the timetable flag set; AverageAmnt 1234.5 prints as "1.234,50 Ευρώ".
    const Fields timetable = {{"PayWay", 1}, {"ExistTimeTable", -1}, {"AverageAmnt", 1234.5}};
    const QString noDays =
        QStringLiteral("D2|-   ΗΜΕΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ : ") + QString(71, QLatin1Char('.'));
    const QString hourlyPay = QStringLiteral("D2|Ε. ΑΠΟΔΟΧΕΣ: 1.Μισθός ") +
                              QString(25, QLatin1Char('.')) +
                              QStringLiteral("  2.Ωρομίσθιο 1.234,50 Ευρώ");
    const QString indefinite =
        QStringLiteral("D2|Α. ΕΙΔΟΣ ΣΥΜΒΑΣΗΣ : |___| Ορισμένου χρόνου   |_X_| Αορίστου χρόνου");
    // In "two days", days 1 and 3 of week 1 count: day 2 has 0 hours and day 4 is in week 2. That
    // gives 2 days and 5 + 4 = 9 hours, printed "9", while 22.5 prints "22,5". The D6 line
    // separates days by five blanks and a day's slots by one. PayWay 2 prints the daily wage, and
    // SubRelation -1 ticks the fixed-term box. Without the flag, days fall back to 71 dots and
    // hours to WeeklyHours. A Null PayWay leaves the pay line as just "D2|".
    const Case cases[] = {
        {"two days",
         timetable,
         {{1, 1, 5.0, {{"0800", "1300", nullptr}}},
          {1, 2, 0.0, {}},
          {1, 3, 4.0, {{"0900", "1100", nullptr}, {"12:00", "14:00", nullptr}}},
          {2, 4, 6.0, {{"08:00", "14:00", nullptr}}}},
         "D2|-   ΗΜΕΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ : 2",
         "D2|-   ΏΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ :9",
         "D6|-   ΩΡΑΡΙΟ ΗΜΕΡΗΣΙΑΣ ΑΠΑΣΧΟΛΗΣΗΣ :      Δευτέρα 08:00-13:00     Τετάρτη "
         "09:00-11:00 12:00-14:00",
         hourlyPay,
         indefinite},
        {"a first text in slot 1",
         timetable,
         {{1, 3, 2.5, {{nullptr, nullptr, nullptr}, {"10:00", "12:30", nullptr}}},
          {1, 5, 20.0, {{nullptr, nullptr, "Εκδρομή"}}}},
         "D2|-   ΗΜΕΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ : 2",
         "D2|-   ΏΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ :22,5",
         "D6|-   ΩΡΑΡΙΟ ΗΜΕΡΗΣΙΑΣ ΑΠΑΣΧΟΛΗΣΗΣ :      Τετάρτη 10:00-12:30     Παρασκευή Εκδρομή",
         hourlyPay,
         indefinite},
        {"a timetable without texts",
         {{"PayWay", 2}, {"ExistTimeTable", -1}, {"AverageAmnt", 50}, {"SubRelation", -1}},
         {{1, 1, 5.0, {}}},
         "D2|-   ΗΜΕΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ : 1",
         "D2|-   ΏΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ :5",
         dotted,
         QStringLiteral("D2|Ε. ΑΠΟΔΟΧΕΣ: 1.Μισθός ") + QString(25, QLatin1Char('.')) +
             QStringLiteral("  2.Ημερομίσθιο 50,00 Ευρώ"),
         "D2|Α. ΕΙΔΟΣ ΣΥΜΒΑΣΗΣ : |_X_| Ορισμένου χρόνου   |___| Αορίστου χρόνου"},
        {"flagged without rows",
         timetable,
         {},
         noDays,
         "D2|-   ΏΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ :0",
         dotted,
         hourlyPay,
         indefinite},
        {"salaried without timetable",
         {{"WeeklyHours", 22.5}, {"AverageAmnt", 900}},
         {{1, 1, 5.0, {{"08:00", "13:00", nullptr}}}},
         noDays,
         "D2|-   ΏΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ :22,5",
         dotted,
         salaried,
         indefinite},
        {"no way of pay",
         {{"PayWay", kNull}, {"WeeklyHours", kNull}},
         {},
         noDays,
         "D2|-   ΏΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ :0",
         dotted,
         "D2|",
         indefinite},
    };
    const std::int64_t company = Company();
    for (const Case &c : cases) {
        const std::int64_t relation = Contract(Employee(), company, c.contract);
        Timetable(relation, c.days);
        // Each case runs the part-time variant.
        const QStringList lines = Joined(RunOne(705, relation, Slot0(1)));
        EXPECT_TRUE(lines.contains(c.days_)) << c.what << "\n" << Text(lines);
        EXPECT_TRUE(lines.contains(c.hours)) << c.what << "\n" << Text(lines);
        EXPECT_TRUE(lines.contains(c.daily)) << c.what << "\n" << Text(lines);
        EXPECT_TRUE(lines.contains(c.pay)) << c.what << "\n" << Text(lines);
        EXPECT_TRUE(lines.contains(c.kind)) << c.what;
    }
}

TEST_F(ContractDocumentsTest, PartTimeContractPersonsAndSignatures)
{
    // The surname's apostrophe is dropped, and a responsible person of one blank leaves the
    // representative line empty after its colon.
    const std::int64_t relation = Contract(Employee({{"SurName", QStringLiteral("Ο'Νιλ")}}),
                                           Company({{"Responsible", QStringLiteral(" ")}}),
                                           {{"EndDate", QStringLiteral("2025-06-30")}});
    // Checks show the ID card date as dd/MM/yyyy, the end date filled from EndDate, and the work
    // date on the place-and-date line.
    const QStringList lines = Joined(RunOne(705, relation, Slot0(1)));
    for (const char *expected : {
             "D2|ΕΠΩΝΥΜΙΑ :Φροντιστήριο ΟΑλφα",
             "D2|ΟΝ/ΜΟ ΕΚΠΡΟΣΩΠΟΥ :",
             "D2|ΟΝ/ΜΟ :ΟΝιλ Νίκος        ΟΝΟΜΑ ΠΑΤΡΟΣ : Γιώργος",
             "D2|Δ/ΝΣΗ ΚΑΤΟΙΚΙΑΣ :Οδός 1  11111  Αθήνα",
             "D2|ΣΤΟΙΧΕΙΑ ΤΑΥΤΟΤΗΤΑΣ :ΑΚ111111  04/03/2001  ΤΑ Αθηνών",
             "D2|-   1.ΗΜΕΡΟΜΗΝΙΑ ΕΝΑΡΞΗΣ ΣΥΜΒΑΣΗΣ :01/09/2024",
             "D2|-   2.ΗΜΕΡΟΜΗΝΙΑ ΛΗΞΗΣ ΣΥΜΒΑΣΗΣ :30/06/2025",
             "D2|Δ. ΕΙΔΙΚΟΤΗΣ ΕΡΓΑΖΟΜΕΝΟΥ : Φιλόλογος",
             "D4|||.............................. 03/06/2024",
             "D4||ΟΙ ΣΥΜΒΑΛΛΟΜΕΝΟΙ|",
             "D4|Ο ΕΡΓΟΔΟΤΗΣ||Ο ΕΡΓΑΖΟΜΕΝΟΣ",
         })
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n" << Text(lines);
    EXPECT_EQ(lines.last(), QStringLiteral("D4|ΣΦΡΑΓΙΔΑ - ΥΠΟΓΡΑΦΗ||ΥΠΟΓΡΑΦΗ"));
    EXPECT_EQ(lines.size(), 55); // one title, 50 rows of the document, four rows of dots
}

// --- 702 -------------------------------------------------------------------------------------

TEST_F(ContractDocumentsTest, HiringAnnouncement)
{
    // Lines are checked by index: 16 holds the foreign number then "IKA / AMKA", and 10 the
    // company address, four blanks and "Τηλ.: " with the phones three blanks apart.
    struct Case {
        const char *what;
        Fields employee;
        Fields company;
        QString insurance; // line 17
        QString phones;    // line 11
    };
    // An IKA number of blanks is replaced by the ID card number, while a Null one leaves "/ AMKA".
    // A Null address drops the address and its blanks, and a Null Phone1 drops the second phone.
    const Case cases[] = {
        {"an IKA number",
         {},
         {},
         "D8||ΚΑΝΕΝΑ|7654321 / 15128012345",
         "D7|Σταδίου 1    Τηλ.: 2101111111   2102222222|Ονοματεπώνυμο|Όνομα πατέρα"},
        {"blanks for an IKA number",
         {{"IKANumber", QStringLiteral("  ")}},
         {{"Address", kNull}},
         "D8||ΚΑΝΕΝΑ|ΑΚ111111 / 15128012345",
         "D7|Τηλ.: 2101111111   2102222222|Ονοματεπώνυμο|Όνομα πατέρα"},
        {"no IKA number",
         {{"IKANumber", kNull}},
         {{"Phone1", kNull}},
         "D8||ΚΑΝΕΝΑ|/ 15128012345",
         "D7|Σταδίου 1    Τηλ.: 2101111111|Ονοματεπώνυμο|Όνομα πατέρα"},
    };
    for (const Case &c : cases) {
        Fields employee = c.employee;
        // Pushed after the case's fields, so Override applies it last and every case prints
        // "ΚΑΝΕΝΑ".
        employee.push_back({"ForeignNumber", QStringLiteral("ΚΑΝΕΝΑ")});
        const Page page = RunOne(702, Contract(Employee(employee), Company(c.company)));
        const QStringList lines = Joined(page);
        // The count is asserted so that the indexed checks below never read past the end of a
        // shorter page.
        ASSERT_EQ(lines.size(), 55) << c.what;
        EXPECT_EQ(lines[16], c.insurance) << c.what;
        EXPECT_EQ(lines[10], c.phones) << c.what;
        EXPECT_EQ(lines[0], QStringLiteral("D1||ΑΝΑΓΓΕΛΙΑ ΠΡΟΣΛΗΨΗΣ (Ν.Δ. 2656/53 & 763/70)|"));
        EXPECT_EQ(lines[9], QStringLiteral("D24|Εκπαίδευση|Παπαδόπουλος Νίκος|Γιώργος"));
        EXPECT_EQ(lines[22], QStringLiteral("D11|1.Φύλο:||1 άνδρας||2 γυναίκα"));
        EXPECT_EQ(lines[26], QStringLiteral("D13|3.Γενική εκπαίδ.:||1 αγράμ.||2 δημοτ.||3 Γ΄ "
                                            "Γυμν.||4 Λύκειο||5 Ανωτέρα ή ΤΕΙ||6 Ανωτάτη||7 "
                                            "Μεταπτ."));
        EXPECT_EQ(lines[52], QStringLiteral("D23|Σφραγίδα - Υπογραφή|Σφραγίδα - Υπογραφή|"
                                            "Υπογραφή Μισθωτού:      ") +
                                 QString(74, QLatin1Char('.')));
        EXPECT_EQ(lines[54], QStringLiteral("D21|Τα στοιχεία που βρίσκονται μεταξυ δύο αστερίσκων "
                                            "(**) ΔΕΝ συμπληρώνονται απο τον εργοδότη."));
    }
}

// --- 704 -------------------------------------------------------------------------------------

TEST_F(ContractDocumentsTest, EmployerCertificateOfTheWholeSelection)
{
    // Two companies. The header shows the first company, which the first selected contract belongs
    // to, while "b" belongs to the other.
    const std::int64_t first = Company();
    const std::int64_t other = Company({{"Company", QStringLiteral("Άλλη Εταιρία")}});
    const std::int64_t a =
        Contract(Employee({{"SurName", QStringLiteral("Άλφα")}}), first,
                 {{"EndDate", QStringLiteral("2025-06-30")}, {"SubRelation", -1}});
    const std::int64_t b =
        Contract(Employee({{"SurName", QStringLiteral("Βήτα")}, {"IKANumber", kNull}}), other,
                 {{"StartDate", kNull}});
    const std::int64_t c = Contract(Employee({{"SurName", QStringLiteral("Γάμμα")}}), first);
    // Selection order c, a, b; the table keeps that order rather than the order of the ids.
    const std::vector<Page> pages = Run(704, {c, a, b});
    ASSERT_EQ(pages.size(), 1u) << Text(host.messages);
    const QStringList lines = Joined(pages.front());
    // Twenty fixed lines plus one table row per contract: three here make 23, and two make the 22
    // checked elsewhere.
    ASSERT_EQ(lines.size(), 23) << Text(lines);
    EXPECT_EQ(lines[0], QStringLiteral("D3|Προς: ΟΑΕΔ ") + QString(52, QLatin1Char('.')));
    EXPECT_EQ(lines[3], QStringLiteral("D0|ΒΕΒΑΙΩΣΗ ΕΡΓΟΔΟΤΗ"));
    EXPECT_EQ(lines[5], QStringLiteral("D1|Ο Εργοδότης|: Φροντιστήριο ΟΑλφα"));
    EXPECT_EQ(lines[8], QStringLiteral("D1|Τηλέφωνα|: 2101111111 2102222222"));
    // The company has no TaxOffice, so the tax office line is a bare colon.
    EXPECT_EQ(lines[13], QStringLiteral("D1|Δ.Ο.Υ.|:"));
    EXPECT_TRUE(lines[15].endsWith(QStringLiteral("επειδή έλειξε ο συμπεφωνημένος χρόνος.")));
    // A Null IKA number leaves its cell empty, and a Null start leaves the contract cell as "-".
    const QStringList table = {
        "D4|Επώνυμο|Όνομα|Όνομα Πατρός|Α.Μ. ΙΚΑ|Ειδικότητα|Σύμβαση Εργασίας",
        "D4|Γάμμα|Νίκος|Γιώργος|7654321|Φιλόλογος|01/09/2024 -",
        "D4|Άλφα|Νίκος|Γιώργος|7654321|Φιλόλογος|01/09/2024 - 30/06/2025",
        "D4|Βήτα|Νίκος|Γιώργος||Φιλόλογος|-",
    };
    EXPECT_EQ(Text(lines.mid(17, 4)), Text(table));
    EXPECT_EQ(lines[22], QStringLiteral("D3|Ο ΕΡΓΟΔΟΤΗΣ"));
}

// --- 703 -------------------------------------------------------------------------------------

namespace {

// Slot 0 is the wage kind (3 for monthly, 1 for hourly in these tests) and slot 1 the layout: 0
// for the common type, 1 for the other type.
reports::ReportFilters WageChoice(int kind, int layout)
{
    reports::ReportFilters filters = reports::EmptyFilters();
    filters[0] = kind;
    filters[1] = layout;
    return filters;
}

// Pads with dots up to 255 characters, the width the other type fills its dotted lines to.
QString DottedTo255(const QString &text)
{
    return text + QString(255 - text.size(), QLatin1Char('.'));
}

QString LineWith(const Page &page, const QString &prefix)
{
    for (const QString &line : Joined(page))
        if (line.startsWith(prefix))
            return line;
    return QStringLiteral("<none>");
}

} // namespace

// The wage of the common type by the chosen kind: the basic salary for the monthly choice, the
// contract's average for an hourly or daily one paid that way, else the dotted blank.
TEST_F(ContractDocumentsTest, CertificateDeclarationWage)
{
    const QString blank = QStringLiteral(":. . . . . . . . . . . . . . . . . . Ευρώ");
    // A relation type with one pay rule tied to the system pay-in whose code is S01; a contract
    // gets this type through RelationId, and its salary through a TeachersRelationsPayIn row for
    // that rule.
    const std::int64_t type =
        Insert(QStringLiteral("Relations"), {{"Relation", QStringLiteral("Τύπος")}});
    const std::int64_t rule =
        Insert(QStringLiteral("RelationsPayIn"),
               {{"Relations_ID", static_cast<long long>(type)},
                {"SystemPayIn_ID",
                 db().Scalar(QStringLiteral("SELECT ID FROM SystemPayIn WHERE Code = 'S01'"))},
                {"OrderNo", 1},
                {"Expired", 0},
                {"ValueAmnt", 0},
                {"Parser", QStringLiteral(" ")}});
    struct Case {
        const char *name;
        int kind;
        Fields contract;
        bool withSalary;
        QString expected;
    };
    // A contract salary of 1250 prints as "1.250,00 Ευρώ". Zero or an hourly choice on a daily
    // contract gives the dotted blank, while a Null average prints an empty amount, ":  Ευρώ". A
    // Null PayWay gives the blank even with a salary stored.
    const std::vector<Case> cases = {
        {"MonthlyWithSalary", 3, {{"PayWay", 0}}, true, QStringLiteral(": 1.250,00 Ευρώ")},
        {"MonthlyWithoutSalary", 3, {{"PayWay", 0}}, false, blank},
        {"HourlyAverage",
         1,
         {{"PayWay", 1}, {"AverageAmnt", 8.5}},
         false,
         QStringLiteral(": 8,50 Ευρώ")},
        {"HourlyChoiceDailyContract", 1, {{"PayWay", 2}, {"AverageAmnt", 8.5}}, false, blank},
        {"HourlyAverageZero", 1, {{"PayWay", 1}, {"AverageAmnt", 0}}, false, blank},
        {"HourlyAverageNull",
         1,
         {{"PayWay", 1}, {"AverageAmnt", kNull}},
         false,
         QStringLiteral(":  Ευρώ")},
        {"NoWayOfPayment", 3, {{"PayWay", kNull}}, true, blank},
    };
    const std::int64_t company = Company();
    for (const Case &c : cases) {
        // Names the case in every failure from this iteration.
        SCOPED_TRACE(c.name);
        Fields fields = c.contract;
        fields.push_back({"RelationId", static_cast<long long>(type)});
        const std::int64_t relation = Contract(Employee(), company, fields);
        if (c.withSalary)
            Insert(QStringLiteral("TeachersRelationsPayIn"),
                   {{"TeachersRelations_ID", static_cast<long long>(relation)},
                    {"RelationsPayIn_ID", static_cast<long long>(rule)},
                    {"NewAmnt", 1250}});
        const Page page = RunOne(703, relation, WageChoice(c.kind, 0));
        const QString line = LineWith(page, QStringLiteral("D1|Με Μέσο"));
        // Compares the text after the second '|', which is the value cell of the wage line.
        EXPECT_EQ(line.section(QLatin1Char('|'), 2), c.expected) << line.toStdString();
    }
}

TEST_F(ContractDocumentsTest, CertificateDeclarationCommonType)
{
    // A woman whose default husband's name is Πέτρος, so the father-or-husband line shows Πέτρος.
    const std::int64_t woman = Employee({{"Sex", QStringLiteral("Γυναίκα")}});
    const Page page = RunOne(703, Contract(woman, Company()), WageChoice(3, 0));
    const QStringList lines = Joined(page);
    EXPECT_EQ(lines.size(), 43) << Text(lines);
    EXPECT_EQ(
        lines.front(),
        QStringLiteral("D0|ΒΕΒΑΙΩΣΗ - ΔΗΛΩΣΗ ΕΡΓΟΔΟΤΗ Για συμβάσεις Ορισμένου Χρόνου ή Έργου"));
    EXPECT_EQ(LineWith(page, QStringLiteral("D1|Όνομα Πατρός ή Συζύγου")),
              QStringLiteral("D1|Όνομα Πατρός ή Συζύγου|: Πέτρος"));
    // No end date is stored, so both the end line and the last-day line are a bare colon.
    EXPECT_EQ(LineWith(page, QStringLiteral("D1|Έως")), QStringLiteral("D1|Έως|:"));
    EXPECT_EQ(LineWith(page, QStringLiteral("D1|Τελευταία Ημέρα Εργασίας η")),
              QStringLiteral("D1|Τελευταία Ημέρα Εργασίας η|:"));
    // The place-and-date line is 30 dots and the work date.
    EXPECT_EQ(LineWith(page, QStringLiteral("D3||......")), QStringLiteral("D3||") +
                                                                QString(30, QLatin1Char('.')) +
                                                                QStringLiteral(" 03/06/2024"));
}

// The other type: each dotted line is 255 characters, placeholders of dots for what is missing,
// and a text too long for the line is cut to it.
TEST_F(ContractDocumentsTest, CertificateDeclarationOtherType)
{
    const std::int64_t company = Company({{"Company", QStringLiteral("Εταιρία ΑΕ")}});
    const Page page =
        RunOne(703, Contract(Employee({{"IKANumber", kNull}}), company), WageChoice(3, 1));
    const QStringList lines = Joined(page);
    ASSERT_EQ(lines.size(), 20) << Text(lines);
    // The employer line in the other type: its 34 characters of text followed by 255 − 34 = 221
    // dots.
    const QString first = lines[3].section(QLatin1Char('|'), 1);
    EXPECT_EQ(first.size(), 255);
    // Checks the text's length so that the dot count above comes from the real string rather than
    // from a guess.
    EXPECT_EQ(QStringLiteral("Ο πιο κάτω Εργοδότης    Εταιρία ΑΕ").size(), 34);
    EXPECT_TRUE(first.endsWith(QString(255 - 34, QLatin1Char('.'))));
    EXPECT_EQ(lines[11].section(QLatin1Char('|'), 1), QString(255, QLatin1Char('.')));
    const QString paragraph = lines[9];
    // A Null IKA number becomes 41 dots inside the paragraph, and the missing end date 25 dots.
    EXPECT_TRUE(paragraph.contains(QStringLiteral("   με Α.Μ. Ι.Κ.Α.   ") +
                                   QString(41, QLatin1Char('.')) + QStringLiteral("   ")));
    EXPECT_TRUE(paragraph.contains(QStringLiteral("   μέχρι   ") + QString(25, QLatin1Char('.')) +
                                   QStringLiteral("   οπότε")));
    // The missing last day is a run of dots, continued to the whole line.
    EXPECT_EQ(lines[13].section(QLatin1Char('|'), 1),
              DottedTo255(QStringLiteral("- Τελευταία μέρα εργασίας η   ") +
                          QString(30, QLatin1Char('.'))));

    // A 300-character company name is cut to 255 characters, leaving no room for any dots.
    const std::int64_t longName = Company({{"Company", QString(300, QChar(u'Α'))}});
    const Page cut = RunOne(703, Contract(Employee(), longName), WageChoice(3, 1));
    const QString line = Joined(cut).value(3).section(QLatin1Char('|'), 1);
    EXPECT_EQ(line.size(), 255);
    EXPECT_FALSE(line.contains(QLatin1Char('.')));
}

// --- 707 -------------------------------------------------------------------------------------

TEST_F(ContractDocumentsTest, NoticeOfVoluntaryDeparture)
{
    // Builds a run of n dots, the placeholder this notice prints for a missing value; its length
    // depends on the field.
    const auto dots = [](int n) { return QString(n, QLatin1Char('.')); };
    struct Case {
        const char *what;
        Fields company;
        Fields employee;
        QStringList expected; // lines that must be on the page
    };
    // Case one: a Null street becomes 58 dots before the number 12, and a Null zip code, city and
    // phone become 33, 41 and 41 dots. Case two: a blank street and number become 60 and 44 dots,
    // a blank first name 39 dots, and a residence with nothing usable 102 dots. Case three: a
    // blank address still prints "11111 - Αθήνα". The article follows the sex: "η" for a woman,
    // "ο" for a man, "ο/η" when it is Null.
    const Case cases[] = {
        {"a street of Null, number 12",
         {{"CompanyIKAAddress", kNull},
          {"CompanyIKAAddrNumber", QStringLiteral("12")},
          {"CompanyIKAZipCode", kNull},
          {"CompanyIKAArea", kNull},
          {"Phone0", kNull}},
         {{"Sex", QStringLiteral("Γυναίκα")}},
         {"D2|Δ/νση επιχείρησης: Οδός    " + dots(58) + "    Αριθ.    12",
          "D2|T.K.    " + dots(33) + "    Πόλη     " + dots(41) + "    Τηλ.     " + dots(41),
          "D2|ότι, η    Παπαδόπουλος    Νίκος    του    Γιώργος",
          "D2|δ/νση κατοικίας    Οδός 1 - 11111 - Αθήνα"}},
        {"a street of one blank",
         {{"CompanyIKAAddress", QStringLiteral(" ")},
          {"CompanyIKAAddrNumber", QStringLiteral(" ")},
          {"CompanyIKAZipCode", QStringLiteral("10564")},
          {"CompanyIKAArea", QStringLiteral("Αθήνα")},
          {"Phone0", QStringLiteral("210")}},
         {{"Sex", kNull},
          {"Name", QStringLiteral(" ")},
          {"Address", kNull},
          {"ZipCode", QStringLiteral(" ")},
          {"Area", kNull}},
         {"D2|Δ/νση επιχείρησης: Οδός    " + dots(60) + "    Αριθ.     " + dots(44),
          "D2|T.K.    10564    Πόλη    Αθήνα    Τηλ.    210",
          "D2|ότι, ο/η    Παπαδόπουλος    " + dots(39) + "    του    Γιώργος",
          "D2|δ/νση κατοικίας    " + dots(102)}},
        {"a man with his residence in part",
         {{"Company", QStringLiteral("Ο'Αλφα")}},
         {{"Address", QStringLiteral(" ")}, {"IKANumber", kNull}},
         {"D2|H επιχείρηση    ΟΑλφα", "D2|ότι, ο    Παπαδόπουλος    Νίκος    του    Γιώργος",
          "D2|με Αρ.Μ. ΙΚΑ    " + dots(39) + ",  Α.Μ.Κ.Α.    15128012345 και Α.Φ.Μ.    111111111",
          "D2|δ/νση κατοικίας    11111 - Αθήνα", "D2|Αριθμός Μητρώου Εργοδότη (A.M.E.)    1234567",
          "D2|Α.Φ.Μ. επιχείρησης    099999999"}},
    };
    // The notice reads the company from the context's current company, which the transaction does
    // not undo, so it is saved here and put back after the loop.
    const std::int32_t current = context().CurrentCompanyId;
    for (const Case &c : cases) {
        const std::int64_t company = Company(c.company);
        context().CurrentCompanyId = std::int32_t(company);
        const std::int64_t employee = Employee(c.employee);
        // This document selects an employee-company link rather than a contract; the link row ties
        // the new employee to the new company.
        const std::int64_t link =
            Insert(QStringLiteral("TeachersCompanies"),
                   {{"TeachersCompaniesMasterId", static_cast<long long>(employee)},
                    {"TeachersCompaniesCompanyId", static_cast<long long>(company)}});
        // The provider lives only in this block, and its layout records into this vector.
        std::vector<Page> pages;
        {
            reports::PayslipProvider provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
            provider.SetPageLayout(std::make_unique<RecordingLayout>(pages));
            // The link is selected twice, so two pages are expected with the same lines.
            outcome = provider.Main(707, QStringLiteral("Αποχώρηση"),
                                    reports::EmployeeSelectionOfLinks({link, link}), 0, 2,
                                    reports::EmptyFilters());
        }
        ASSERT_EQ(pages.size(), 2u) << c.what << Text(host.messages);
        const QStringList lines = Joined(pages.front());
        EXPECT_EQ(lines.size(), 37) << c.what;
        EXPECT_EQ(Joined(pages.back()), lines) << c.what;
        for (const QString &expected : c.expected)
            EXPECT_TRUE(lines.contains(expected)) << c.what << "\n"
                                                  << expected.toStdString() << "\n"
                                                  << Text(lines);
    }
    context().CurrentCompanyId = current;
}

// --- 708 -------------------------------------------------------------------------------------

TEST_F(ContractDocumentsTest, NoticeOfDismissal)
{
    // Pads a label with underscores up to 255 characters, which is how this notice prints a
    // missing value.
    const auto underscored = [](const QString &label) {
        return label + QString(255 - label.size(), QLatin1Char('_'));
    };
    // The surname is printed in capitals and padded with blanks to 60 characters, 12 letters and
    // 48 blanks.
    const QString surname = QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ") + QString(48, QLatin1Char(' '));
    struct Case {
        const char *what;
        Fields company;
        Fields employee;
        QStringList expected; // lines on the page, after their key
    };
    // Values are printed in capitals, except the book number "ab12", which keeps its case, and the
    // company name loses its apostrophe. Address lines are left-justified to 90 characters before
    // the zip code. A Null zip code prints "_____". A missing or blank value turns its line into
    // the underscored label, while a responsible person of one blank leaves just the label. A
    // 300-letter surname in lower case comes out as 255 capitals.
    const Case cases[] = {
        {"everything stored",
         {{"CompanyIKAAddress", QStringLiteral("Σταδίου")},
          {"CompanyIKAAddrNumber", QStringLiteral("10")},
          {"CompanyIKAZipCode", QStringLiteral("10564")},
          {"IKANo", QStringLiteral("ab12")}},
         {{"FamilyStatus", QStringLiteral("Έγγαμος/η")}},
         {"D1|Προς τ_____ Μισθωτό της επιχείρησής μας:   ΝΙΚΟΣ", "D1|" + surname + " του   ΓΙΩΡΓΟΣ",
          "D1|" + QStringLiteral("Δ/νση κατοικίας   ΟΔΟΣ 1").leftJustified(90, QLatin1Char(' ')) +
              " Τ.Κ.  11111",
          "D1|1) Επωνυμία ΦΡΟΝΤΙΣΤΗΡΙΟ ΟΑΛΦΑ",
          "D1|" + QStringLiteral("3) Διεύθυνση ΣΤΑΔΙΟΥ  10").leftJustified(90, QLatin1Char(' ')) +
              " Ταχ.Κωδ.  10564",
          "D1|4) Ονοματεπώνυμο εκπροσώπου ΚΩΣΤΑΣ ΑΛΦΑΣ",
          "D1|5) Αριθ. βιβλ. αγοράς ενσήμων (εργοδότη) ab12",
          "D1|2) Επάγγελμα, επακριβώς προσδιορισμένο (β): ΦΙΛΟΛΟΓΟΣ", "D1|3) Ηλικία: 44 ΕΤΩΝ",
          "D1|4) Οικογενειακή Κατάσταση: ΕΓΓΑΜΟΣ/Η"}},
        {"nothing stored",
         {{"CompanyIKAZipCode", kNull}, {"Responsible", kNull}, {"IKANo", QStringLiteral("  ")}},
         {{"FathersName", kNull},
          {"DateOfBirth", kNull},
          {"Speciality", QStringLiteral(" ")},
          {"FamilyStatus", kNull}},
         {"D1|" + surname + " του",
          "D1|" + QStringLiteral("3) Διεύθυνση").leftJustified(90, QLatin1Char(' ')) +
              " Ταχ.Κωδ.  _____",
          "D1|" + underscored("4) Ονοματεπώνυμο εκπροσώπου "),
          "D1|" + underscored("5) Αριθ. βιβλ. αγοράς ενσήμων (εργοδότη) "),
          "D1|" + underscored("2) Επάγγελμα, επακριβώς προσδιορισμένο (β): "),
          "D1|" + underscored("3) Ηλικία: "), "D1|" + underscored("4) Οικογενειακή Κατάσταση: ")}},
        {"blanks stored, born in the working year",
         {{"CompanyIKAZipCode", QStringLiteral(" ")}, {"Responsible", QStringLiteral(" ")}},
         {{"DateOfBirth", QStringLiteral("2024-01-01")}, {"SurName", QString(300, QChar(u'ά'))}},
         {"D1|" + QString(255, QChar(u'Α')), "D1|4) Ονοματεπώνυμο εκπροσώπου",
          "D1|" + underscored("3) Ηλικία: ")}},
    };
    // The work date is saved and set to 2024-01-10: a birth in 1980 gives 44 years, and a birth on
    // 2024-01-01 gives 0, which prints underscored like a missing age.
    const QDate workDate = context().WorkDate;
    context().WorkDate = QDate(2024, 1, 10);
    for (const Case &c : cases) {
        const QStringList lines =
            Joined(RunOne(708, Contract(Employee(c.employee), Company(c.company))));
        EXPECT_EQ(lines.size(), 48) << c.what;
        for (const QString &expected : c.expected)
            EXPECT_TRUE(lines.contains(expected)) << c.what << "\n"
                                                  << expected.toStdString() << "\n"
                                                  << Text(lines);
        // The third line is "Τ" and 254 underscores on every page, whatever is stored.
        EXPECT_EQ(lines[2], QStringLiteral("D1|Τ") + QString(254, QLatin1Char('_')));
        EXPECT_EQ(lines.last(), QStringLiteral("D4|(γ) Επί μεταβολών η χρονολογία της τελευταίας "
                                               "πρόσληψης.|(Υπογραφή - Σφραγίδα)"));
    }
    context().WorkDate = workDate;
}

// --- 709 -------------------------------------------------------------------------------------

TEST_F(ContractDocumentsTest, NotificationOfPartTimeContracts)
{
    // Phone2 and TaxOffice have no defaults, so Override appends them; the tax office prints after
    // the tax number.
    const std::int64_t company =
        Company({{"Phone2", kNull}, {"TaxOffice", QStringLiteral("Α΄ Αθηνών")}});
    const std::int64_t a = Contract(Employee({{"SurName", QStringLiteral("Άλφα")}}), company,
                                    {{"EndDate", QStringLiteral("2025-06-30")}});
    const std::int64_t b =
        Contract(Employee({{"SurName", QStringLiteral("Βήτα")}, {"FathersName", kNull}}), company,
                 {{"StartDate", kNull}});
    const std::int64_t c = Contract(Employee({{"SurName", QStringLiteral("Γάμμα")}}), company);
    struct Case {
        db::Value addressee;
        const char *line;
    };
    // Filter slot 2 is the addressee; an empty value leaves "Προς:" bare.
    const Case cases[] = {
        {QStringLiteral("Επιθεώρηση Εργασίας Αθηνών"), "D3|Προς: Επιθεώρηση Εργασίας Αθηνών"},
        {QString(), "D3|Προς:"},
        {QStringLiteral(" Κ'Ε "), "D3|Προς:  ΚΕ"}, // as typed, without the apostrophe
    };
    // Rows are numbered from 1 in selection order c, a, b; a Null father's name leaves its cell
    // empty, and a Null start leaves the contract cell as "-".
    const QStringList table = {
        "D5|Α/Α|Επώνυμο|Όνομα|Όνομα Πατρός|Α.Μ. ΙΚΑ|Ειδικότητα|Σύμβαση Εργασίας",
        "D5|1|Γάμμα|Νίκος|Γιώργος|7654321|Φιλόλογος|01/09/2024 -",
        "D5|2|Άλφα|Νίκος|Γιώργος|7654321|Φιλόλογος|01/09/2024 - 30/06/2025",
        "D5|3|Βήτα|Νίκος||7654321|Φιλόλογος|-",
    };
    // One provider for all runs: each run numbers from 1 again.
    std::vector<Page> pages;
    // One provider serves the three runs; each run gets a new recording layout on the same vector
    // and is expected to leave exactly one page there.
    reports::PayslipProvider provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
    for (const Case &k : cases) {
        reports::ReportFilters filters = reports::EmptyFilters();
        filters[2] = k.addressee;
        provider.SetPageLayout(std::make_unique<RecordingLayout>(pages));
        // Asserting the outcome stops the case before the page checks when the run fails.
        ASSERT_EQ(provider.Main(709, QStringLiteral("Γνωστοποίηση"),
                                reports::ContractSelectionOfRelations({c, a, b}), 0, 2, filters),
                  reports::RunOutcome::Done);
        ASSERT_EQ(pages.size(), 1u) << Text(host.messages);
        const QStringList lines = Joined(pages.front());
        ASSERT_EQ(lines.size(), 23) << Text(lines);
        EXPECT_EQ(lines[0], QString::fromUtf8(k.line));
        EXPECT_EQ(lines[9], QStringLiteral("D1|Τηλέφωνα|: 2101111111 2102222222"));
        EXPECT_EQ(lines[10], QStringLiteral("D1|Α.Φ.Μ. / Δ.Ο.Υ.|: 099999999 / Α΄ Αθηνών"));
        EXPECT_EQ(Text(lines.mid(14, 4)), Text(table));
        EXPECT_EQ(lines[19], QStringLiteral("D2|κατ εφαρμογή των διατάξεων του Ν. 2639/98 (ΦΕΚ 205 "
                                            "/ τ.Α. / 02/09/1998))"));
        EXPECT_EQ(lines[22], QStringLiteral("D2|ΚΑΤΑΘΕΤΗ - ΕΡΓΟΔΟΤΗ"));
    }
}

// --- All four --------------------------------------------------------------------------------

// A page per contract; the certificate and the notification one page for them all.
TEST_F(ContractDocumentsTest, EachContractOnItsOwnPages)
{
    // Two contracts of one employee and company; the second is hourly, to show that the way of pay
    // does not change the page count.
    const std::int64_t employee = Employee();
    const std::int64_t company = Company();
    const std::int64_t first = Contract(employee, company);
    const std::int64_t second = Contract(employee, company, {{"PayWay", 1}});
    // For each document, the expected page count and the line count of each page: one page per
    // contract, except 704 and 709, which put both contracts on one page whose table adds a row
    // for each.
    const struct {
        int code;
        std::size_t pages;
        std::size_t lines;
    } cases[] = {{700, 2, 51}, {701, 2, 32}, {702, 2, 55}, {705, 2, 56},
                 {708, 2, 48}, {704, 1, 22}, {709, 1, 22}};
    for (const auto &c : cases) {
        const std::vector<Page> pages = Run(c.code, {first, second});
        ASSERT_EQ(pages.size(), c.pages) << c.code << Text(host.messages);
        for (const Page &page : pages)
            EXPECT_EQ(page.size(), c.lines) << c.code;
    }
    EXPECT_TRUE(host.messages.isEmpty()) << Text(host.messages);
    // An empty selection gives no pages and NoRows, both for a per-contract document and for the
    // combined ones.
    for (const int code : {700, 704, 709}) {
        EXPECT_EQ(Run(code, {}).size(), 0u);
        EXPECT_EQ(outcome, reports::RunOutcome::NoRows);
    }
}

// The terms of a part-time or a fixed-term contract print on one page per contract, with the
// signatures at its foot; a picture of the first when RAVELT_SCREENSHOT_DIR is set.
TEST_F(ContractDocumentsTest, PartTimeContractOnOnePageEachToPdfGrab)
{
    const std::int64_t employee = Employee();
    const std::int64_t company = Company();
    // An hourly contract with its timetable flag set, so its page prints the daily hours; the
    // second, salaried contract prints the dotted form.
    const std::int64_t hourly =
        Contract(employee, company, {{"PayWay", 1}, {"ExistTimeTable", -1}});
    // Times as the contract window stores them, four digits.
    Timetable(hourly, {{1, 1, 4, {{"1600", "2000", nullptr}}},
                       {1, 3, 4, {{"1600", "2000", nullptr}}},
                       {1, 5, 3, {{"0900", "1030", nullptr}, {"1700", "1830", nullptr}}}});
    const std::vector<std::int64_t> contracts = {hourly, Contract(employee, company)};
    // Variants 1 and 2 are the part-time and fixed-term choices of filter slot 0.
    for (const int variant : {1, 2}) {
        SCOPED_TRACE(variant);
        // A new temporary folder for each variant, removed at the end of the iteration along with
        // its PDF.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("terms.pdf"));
        reports::ReportFilters filters = reports::EmptyFilters();
        filters[0] = db::Value(variant);
        const reports::RunOutcome result =
            PrintingToPdf(reports::PayslipProvider::CacheName(705), path, [&] {
                reports::PayslipProvider provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
                return provider.Main(705, QStringLiteral("Όροι σύμβασης"),
                                     reports::ContractSelectionOfRelations(contracts), 0, 3,
                                     filters, true);
            });
        ASSERT_EQ(result, reports::RunOutcome::Done) << Text(host.messages);
        GrabPdfPage(path, QStringLiteral("part_time_contract_705_%1").arg(variant));
        // Two contracts must give exactly two PDF pages, so neither contract's terms spill onto a
        // second page.
        const QStringList pages = PdfPages(path, true);
        ASSERT_EQ(pages.size(), 2) << Text(pages);
        // Four-digit stored times print as HH:MM, and two slots on one day are joined by a single
        // blank.
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Δευτέρα 16:00-20:00")))
            << pages[0].toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("09:00-10:30 17:00-18:30")))
            << pages[0].toStdString();
        for (const QString &page : pages) {
            EXPECT_TRUE(page.contains(QStringLiteral("ΑΠΟ ΤΟΝ ΕΡΓΟΔΟΤΗ"))) << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("ΣΦΡΑΓΙΔΑ - ΥΠΟΓΡΑΦΗ"))) << page.toStdString();
        }
    }
}

TEST_F(ContractDocumentsTest, AnnouncementsIntoOnePdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hire.pdf"));
    // The printer for this document is set in the user settings to "pdf:" and the file path, so
    // the run writes straight into that file.
    const QString key = report::PrinterNameKey(reports::PayslipProvider::CacheName(700));
    settings::SetValue(settings::Scope::User, key, QStringLiteral("pdf:") + path);
    const std::int64_t employee = Employee();
    const std::int64_t company = Company();
    {
        // The provider block ends before the file is read.
        reports::PayslipProvider provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
        EXPECT_EQ(provider.Main(700, QStringLiteral("Αναγγελία όρων"),
                                reports::ContractSelectionOfRelations(
                                    {Contract(employee, company), Contract(employee, company)}),
                                0, 3, reports::EmptyFilters(), true),
                  reports::RunOutcome::Done);
    }
    // The setting lives outside the database transaction, so it is removed here to keep later runs
    // off this file.
    settings::Remove(settings::Scope::User, key);
    EXPECT_TRUE(host.messages.isEmpty()) << Text(host.messages);

    QProcess process;
    // pdftotext with "-layout" writes the text to standard output ("-"), with a form feed between
    // pages; the wait allows up to 60 seconds.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QChar(u'\f'));
    // The output ends with a form feed, which leaves an empty last piece that is not a page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // Two contracts give two pages, each with the title, the employee's name and the signature
    // text.
    ASSERT_EQ(pages.size(), 2);
    for (const QString &page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("ΑΝΑΓΓΕΛΙΑ ΟΡΩΝ ΑΤΟΜΙΚΗΣ ΣΥΜΒΑΣΗΣ ΕΡΓΑΣΙΑΣ")));
        EXPECT_TRUE(page.contains(QStringLiteral("Παπαδόπουλος Νίκος")));
        EXPECT_TRUE(page.contains(QStringLiteral("ΕΛΑΒΑ ΓΝΩΣΗ ΚΑΙ ΣΥΜΦΩΝΩ")));
    }
}

// Uses the main-window fixture, with its own database, context and Open() in place of the contract
// fixture's helpers.
class ContractDocumentsWindowTest : public shelltest::MdiTest {};

// The announcement of terms (portrait) and the hiring announcement (landscape) previewed
// ("Οθόνη") among the main window's windows.
TEST_F(ContractDocumentsWindowTest, PreviewGrab)
{
    // Fills in company 1 of the fixture's data; ProgramHours -1 gives the two-week working-time
    // layout.
    db().Execute(QStringLiteral(
        "UPDATE Companies SET Job = 'Φροντιστήριο Μέσης Εκπαίδευσης', Address = 'Σταδίου 10, "
        "Αθήνα', Phone0 = '2101234567', IKANo = '1234567', Responsible = 'Κωνσταντίνος "
        "Αλφαδάκης', ResponsibleAddress = 'Πανεπιστημίου 2, Αθήνα', ResponsibleIdNo = "
        "'ΑΒ123456', ProgramHours = -1 WHERE Id = 1"));
    db().Execute(QStringLiteral(
        "INSERT INTO TeachersMaster (SurName, Name, FathersName, MothersName, Sex, DateOfBirth, "
        "IdCardNo, TaxNo, AMKA, IKANumber, Address, ZipCode, Area, Speciality, Nationality) "
        "VALUES ('Παπαδοπούλου', 'Ελένη', 'Γεώργιος', 'Μαρία', 'Γυναίκα', '1985-04-12', "
        "'ΑΚ111111', '111111111', '12048512345', '7654321', 'Οδός 1', '11111', 'Αθήνα', "
        "'Φιλόλογος', 'Ελληνική')"));
    const std::int64_t employee = db().LastInsertId();
    // An hourly contract with its timetable flag set and an average of 12.5.
    db().Execute(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, PayWay, "
                                "StartDate, EnabledRelation, ExistTimeTable, AverageAmnt) "
                                "VALUES (?, 1, 1, '2024-09-01', -1, -1, 12.5)"),
                 {static_cast<long long>(employee)});
    const std::int64_t relation = db().LastInsertId();
    // Two weeks: weekdays 4 hours from "1600" to "2000", weekends 0 hours with Null times.
    for (int week = 1; week <= 2; ++week)
        for (int day = 1; day <= 7; ++day)
            db().Execute(QStringLiteral("INSERT INTO TeachersWorkingHours (TeacherRelationId, "
                                        "WorkingWeek, WorkingOrderNo, WorkingSumHours, "
                                        "WorkingHoursFrom0, WorkingHoursTo0) VALUES (?, ?, ?, ?, "
                                        "?, ?)"),
                         {static_cast<long long>(relation), week, day, day <= 5 ? 4 : 0,
                          day <= 5 ? db::Value(QStringLiteral("1600")) : db::Value(),
                          day <= 5 ? db::Value(QStringLiteral("2000")) : db::Value()});
    shell::frmMdi &mdi = Open();
    mdi.resize(1100, 900);
    const struct {
        int code;
        const char *name;
    } cases[] = {{700, "contract_terms_700_preview"},
                 {702, "hiring_announcement_702_preview"},
                 {703, "certificate_703_preview"},
                 {708, "dismissal_notice_708_preview"}};
    // Each document is previewed, checked to be one page, maximized and grabbed when grabs are
    // wanted, once at the top and once scrolled to the end.
    for (const auto &c : cases) {
        reports::PayslipProvider provider(context, mdi.ReportHost(),
                                          QStringLiteral(RAVELT_DATA_DIR));
        ASSERT_EQ(provider.Main(c.code, QStringLiteral("Έντυπα"),
                                reports::ContractSelectionOfRelations({relation}), 0, 2,
                                reports::EmptyFilters()),
                  reports::RunOutcome::Done);
        // Found among the window's children, which is why each preview is deleted before the next
        // run.
        auto *preview = mdi.findChild<report::frmReportPreview *>();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->Pages().PageCount(), 1) << c.code;
        if (auto *frame = qobject_cast<QMdiSubWindow *>(preview->parentWidget()))
            frame->showMaximized();
        if (fixtures::GrabsWanted()) {
            EXPECT_TRUE(fixtures::GrabWindow(&mdi, QString::fromUtf8(c.name)));
            // Moves every scroll bar of the preview to its end so that the second picture shows
            // the foot of the page.
            for (QScrollBar *bar : preview->findChildren<QScrollBar *>())
                bar->setValue(bar->maximum());
            EXPECT_TRUE(
                fixtures::GrabWindow(&mdi, QString::fromUtf8(c.name) + QStringLiteral("_end")));
        }
        // Deleting the sub-window that holds the preview leaves a single preview for findChild to
        // find in the next iteration.
        delete preview->parentWidget();
    }
}

} // namespace payslipstest
