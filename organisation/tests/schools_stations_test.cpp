/*
 * Tests the department window frmSchools and the workstation window frmStations against seeded
 * data. NextSortNumber is tested on its own in a fresh data folder per case. SchoolsTest seeds
 * four departments across two companies, a contract link and a pay row. It checks the title, code
 * checks across all companies, the proposed sort number, saves with no company or a vanished one,
 * and the delete rules. StationsTest registers frmStations with a two-printer list. It checks the
 * printer combo, code checks, the station bar and refusals to delete stations in use.
 */
#include "organisation/departments.h"
#include "organisation/stations.h"
#include "organisation/stations_window.h"
#include "organisation_fixture.h"
#include "shell/controls/record_list.h"
#include "shell/window_registry.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using organisation::RecordWindow;

// --- Departments ---------------------------------------------------------------------------

TEST(SortNumbers, ANewDepartmentIsProposedTheNextNumberUpTo99)
{
    // One NextSortNumber case: SQL value rows for company 1 and the number it should propose.
    struct Case {
        const char *name;
        const char *rows; // departments of company 1 as (code, number); company 2 has 50
        int proposed;
    };
    // Worked numbers: no rows gives 1. A highest number of 7 gives 8. A blank code ' ' does not
    // count, so 3 gives 4. Both 99 and 255 give 99. Company 2's 50 never counts, which is why
    // "None" gives 1 and not 51.
    const Case cases[] = {
        {"None", "", 1},
        {"ThreeAndSeven", "('Α', 3), ('Β', 7)", 8},
        {"BlankCodeNotCounted", "('Α', 3), (' ', 40)", 4},
        {"NinetyNine", "('Α', 99)", 99},
        {"TwoHundredFiftyFive", "('Α', 255)", 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own data folder, so the rows of one case never reach the next.
        fixtures::DataFolder data;
        data.db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company) VALUES (1, 'Α'), "
                                         "(2, 'Β')"));
        data.db().Execute(QStringLiteral("INSERT INTO Schools (SchoolCode, SchoolAA, Companies_ID) "
                                         "VALUES ('Ζ', 50, 2)"));
        // An empty rows string means company 1 gets no departments at all.
        if (*c.rows)
            data.db().Execute(QStringLiteral("INSERT INTO Schools (SchoolCode, SchoolAA) VALUES %1")
                                  .arg(QString::fromUtf8(c.rows)));
        // The case rows are inserted without a company and assigned to company 1 afterwards.
        // Company 2's 'Ζ' already has one, so it is not touched.
        data.db().Execute(QStringLiteral("UPDATE Schools SET Companies_ID = 1 "
                                         "WHERE Companies_ID IS NULL"));
        EXPECT_EQ(organisation::NextSortNumber(data.db(), 1), c.proposed);
    }
}

class SchoolsTest : public orgtest::OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        // Company 1: Α1 (no use), Β2 (in a contract), Γ3 (in a pay); company 2: Δ4.
        db().ExecuteScript(QStringLiteral(
            "INSERT INTO Schools (Id, SchoolCode, SchoolDescription, SchoolAA, Companies_ID) "
            "VALUES (1, 'Α1', 'Γυμνάσιο', 1, 1), (2, 'Β2', 'Λύκειο', 2, 1), "
            "(3, 'Γ3', 'Δημοτικό', 3, 1), (4, 'Δ4', 'Αποθήκη', 1, 2);"
            "INSERT INTO TeachersRelations (Id, CompanyId, RelationType) VALUES (1, 1, 0);"
            "INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, Schools_ID, "
            " ObligationHours) VALUES (1, 2, 10), (1, 0, 5);"
            "INSERT INTO TeachersPay (PayId, PayTeacherRelationId, PaySchools_ID) "
            "VALUES (1, 1, 3);"));
    }
    RecordWindow *OpenSchools()
    {
        // Opens through mnuParamPay_3, so the test also covers that menu entry.
        schools = OpenFromMenu(QStringLiteral("mnuParamPay_3"), QStringLiteral("frmSchools"));
        return schools;
    }
    // Runs a counting query and returns its single value as an int.
    int Count(const char *sql) { return int(db().Scalar(QString::fromUtf8(sql)).toInt()); }

    RecordWindow *schools = nullptr;
};

// While the window is open its menu entry is disabled. The list shows only company 1's three
// departments. A new card proposes 4 because company 1's highest number is 3.
TEST_F(SchoolsTest, TheWindowListsTheCurrentCompanysDepartmentsUnderItsName)
{
    OpenMain();
    EXPECT_TRUE(mdi->MenuEntry(QStringLiteral("mnuParamPay_3"))->isEnabled());
    ASSERT_NE(OpenSchools(), nullptr);
    EXPECT_FALSE(mdi->MenuEntry(QStringLiteral("mnuParamPay_3"))->isEnabled());
    EXPECT_EQ(schools->windowTitle(),
              QStringLiteral("Τμήματα/Τομείς για την Εταιρία: Άλφα Φροντιστήριο"));
    EXPECT_EQ(schools->dDs().RecordCount(), 3);
    EXPECT_EQ(Get<QLabel>(schools, QStringLiteral("lbDescription_1"))->text(),
              QStringLiteral("Προσοχή! Το Τμήμα/Τομέας που θα εισάγετε θα ανήκει μόνο στην "
                             "Εταιρία:\nΆλφα Φροντιστήριο"));
    Click(schools, QStringLiteral("cmdNew"));
    EXPECT_EQ(Get<QLineEdit>(schools, QStringLiteral("mhSchoolAA"))->text(), QStringLiteral("4"));
}

struct SchoolSaveCase {
    const char *name;
    bool edit;        // Edit department Α1 (else New)
    const char *code; // nullptr leaves it
    const char *description;
    const char *message;
};

class SchoolSaveTest : public SchoolsTest, public ::testing::WithParamInterface<SchoolSaveCase> {};

// Writes are counted only from the save itself. A refused save must write nothing and leave the
// card editing, and its box takes the window's title.
TEST_P(SchoolSaveTest, ChecksTheCodeOverEveryCompany)
{
    const SchoolSaveCase c = GetParam();
    ASSERT_NE(OpenSchools(), nullptr);
    Click(schools, c.edit ? QStringLiteral("cmdEdit") : QStringLiteral("cmdNew"));
    if (c.code)
        Type(schools, QStringLiteral("tbSchoolCode"), QString::fromUtf8(c.code));
    if (c.description)
        Type(schools, QStringLiteral("tbSchoolDescription"), QString::fromUtf8(c.description));
    CountWrites(QStringLiteral("Schools"));
    Click(schools, QStringLiteral("cmdSave"));
    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(MessageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        EXPECT_EQ(answers.messages()[0].title,
                  QStringLiteral("Τμήματα/Τομείς για την Εταιρία: Άλφα Φροντιστήριο"));
        EXPECT_EQ(Writes(), 0);
    }
    EXPECT_EQ(schools->Editing(), !message.isEmpty());
}

// " δ4 " clashes with company 2's Δ4 after trimming and ignoring case, so codes are checked over
// every company. An untouched new card has no code. Keeping Α1's own code while editing is
// allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchoolSaveTest,
    ::testing::Values(SchoolSaveCase{"AnotherCompanysCode", false, " δ4 ", "Νέο",
                                     "Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ..."},
                      SchoolSaveCase{"EmptyCodeOnAnUnchangedCard", false, nullptr, nullptr,
                                     "Λανθασμένος Κωδικός! Παρακαλώ διορθώστε ..."},
                      SchoolSaveCase{"EmptyDescription", false, "Ε5", " ",
                                     "Λανθασμένη Περιγραφή! Παρακαλώ διορθώστε ..."},
                      SchoolSaveCase{"OwnCode", true, nullptr, "Γυμνάσιο Α", ""},
                      SchoolSaveCase{"NewCode", false, " Ε5 ", "Νέο", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The saved row holds the trimmed code, the proposed number 4 and company 1. The row label shows
// the list grew to 4.
TEST_F(SchoolsTest, ANewDepartmentBelongsToTheCurrentCompanyWithItsCodeTrimmed)
{
    ASSERT_NE(OpenSchools(), nullptr);
    Click(schools, QStringLiteral("cmdNew"));
    Type(schools, QStringLiteral("tbSchoolCode"), QStringLiteral(" Ε5 "));
    Type(schools, QStringLiteral("tbSchoolDescription"), QStringLiteral("Νέο"));
    Click(schools, QStringLiteral("cmdSave"));
    ASSERT_FALSE(schools->Editing()) << answers.Transcript().toStdString();
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT SchoolCode || '/' || SchoolAA || '/' || "
                                         "Companies_ID FROM Schools WHERE Id = ?"),
                          {qlonglong(schools->CurrentId())})
                  .toString(),
              QStringLiteral("Ε5/4/1"));
    EXPECT_EQ(Get<QLabel>(schools, QStringLiteral("lbRows"))->text(), QStringLiteral("Από:4"));
}

TEST_F(SchoolsTest, NoDepartmentIsTypedBeforeAWorkingCompanyIsChosen)
{
    // A company id of 0 means no working company, so cmdNew shows a box and never opens a card.
    context.CurrentCompanyId = 0;
    context.CurrentCompanyName.clear();
    ASSERT_NE(OpenSchools(), nullptr);
    Click(schools, QStringLiteral("cmdNew"));
    EXPECT_EQ(MessageTexts(),
              QStringList{QStringLiteral("Δεν έχει επιλεγεί εταιρία εργασίας. Επιλέξτε εταιρία "
                                         "από το μενού «Αρχεία → Εταιρίες → Αλλαγή Εταιρίας» "
                                         "πριν καταχωρήσετε νέα εγγραφή.")});
    EXPECT_FALSE(schools->Editing());
}

TEST_F(SchoolsTest, ASaveThatFindsTheWorkingCompanyGoneKeepsTheCard)
{
    ASSERT_NE(OpenSchools(), nullptr);
    Click(schools, QStringLiteral("cmdNew"));
    Type(schools, QStringLiteral("tbSchoolCode"), QStringLiteral("Ε5"));
    Type(schools, QStringLiteral("tbSchoolDescription"), QStringLiteral("Νέο"));
    // Another workstation deletes the company meanwhile.
    db().Execute(QStringLiteral("DELETE FROM Companies WHERE Id = 1"));
    Click(schools, QStringLiteral("cmdSave"));
    // The save is refused with one box. The card and its typed code stay, and no row is written.
    // After company 1 is inserted again, the same save goes through with no box.
    EXPECT_EQ(MessageTexts(),
              QStringList{QStringLiteral("Δεν υπάρχει επιλεγμένη εταιρία εργασίας και τα "
                                         "στοιχεία δεν αποθηκεύτηκαν. Τα στοιχεία που "
                                         "καταχωρήσατε παραμένουν στο παράθυρο.")});
    EXPECT_TRUE(schools->Editing());
    EXPECT_EQ(Get<QLineEdit>(schools, QStringLiteral("tbSchoolCode"))->text(),
              QStringLiteral("Ε5"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Schools WHERE SchoolCode = 'Ε5'"), 0);

    db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company) VALUES (1, 'Άλφα')"));
    answers.Clear();
    Click(schools, QStringLiteral("cmdSave"));
    EXPECT_EQ(MessageTexts(), QStringList());
    EXPECT_FALSE(schools->Editing());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Schools WHERE SchoolCode = 'Ε5' AND Companies_ID = 1"),
              1);
}

// Department 3 is used by a pay, so deleting it shows a critical box and keeps it. Department 2 is
// in a contract: one warning answered Yes removes it and its link row, leaving the (1, 0, 5) row.
// Department 1 is unused and gets only the confirmation.
TEST_F(SchoolsTest, ADepartmentInAPayStaysAndOneInContractsGoesWithTheirRows)
{
    ASSERT_NE(OpenSchools(), nullptr);
    ASSERT_TRUE(schools->dDs().FindByKey(QStringLiteral("Id"), 3));
    Click(schools, QStringLiteral("cmdDelete"));
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Δεν μπορείτε να Διαγράψετε το "
                                                         "Τμήμα/Τομέα γιατί έχει καταχωρηθεί σε "
                                                         "Μισθοδοσία Εργαζομένου.")});
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Critical);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Schools WHERE Id = 3"), 1);

    answers.Clear();
    ASSERT_TRUE(schools->dDs().FindByKey(QStringLiteral("Id"), 2));
    answers.Answer(shell::Answer::Yes);
    Click(schools, QStringLiteral("cmdDelete"));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Διαγραφή Τμήματος/Τομέα"));
    EXPECT_TRUE(answers.messages()[0].text.startsWith(
        QStringLiteral("Προσοχή! Βρέθηκαν Συμβάσεις Εργαζομένων")));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Schools WHERE Id = 2"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TeachersRelationsSchools"), 1);

    answers.Clear();
    ASSERT_TRUE(schools->dDs().FindByKey(QStringLiteral("Id"), 1));
    Click(schools, QStringLiteral("cmdDelete")); // the question's default is No
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Προσοχή η διαγραφή του Τμήματος/Τομέα "
                                                         ": 'Γυμνάσιο' είναι μόνιμη!\r\n\r\n"
                                                         "Είσαστε σίγουροι;")});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Schools WHERE Id = 1"), 1);
}

TEST_F(SchoolsTest, AFailingDeleteLeavesTheDepartmentAndItsContractRows)
{
    db().Execute(QStringLiteral("CREATE TRIGGER TestFailSchools BEFORE DELETE ON Schools "
                                "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    ASSERT_NE(OpenSchools(), nullptr);
    ASSERT_TRUE(schools->dDs().FindByKey(QStringLiteral("Id"), 2));
    answers.Answer(shell::Answer::Yes);
    Click(schools, QStringLiteral("cmdDelete"));
    // Two boxes appear: the question, then the error naming the company. Both link rows remain, so
    // removing the contract rows does not outlast the failed delete.
    ASSERT_EQ(answers.messages().size(), 2u);
    EXPECT_TRUE(answers.messages()[1].text.contains(
        QStringLiteral("Διαγραφή Τμήματος/Τομέα από την Εταιρία: Άλφα Φροντιστήριο")));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Schools WHERE Id = 2"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TeachersRelationsSchools"), 2);
}

TEST_F(SchoolsTest, ScreenshotOfTheDepartments)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    ASSERT_NE(OpenSchools(), nullptr);
    EXPECT_TRUE(fixtures::GrabWindow(schools, QStringLiteral("frmSchools_list")));
    Click(schools, QStringLiteral("cmdEdit"));
    EXPECT_TRUE(fixtures::GrabWindow(schools, QStringLiteral("frmSchools_card")));
}

// --- Workstations --------------------------------------------------------------------------

class TwoPrinters : public organisation::PrinterProvider {
public:
    // Always the same two names, so the combo's contents are known to the tests.
    QStringList PrinterNames() const override
    {
        return {QStringLiteral("Laser-1"), QStringLiteral("Inkjet-2")};
    }
};

// Registers frmStations as a child window built with the two fixed printers. The static provider
// outlives every window that holds a reference to it.
void RegisterTwoPrinterStations(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmStations"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &request) {
                          static const TwoPrinters printers;
                          return new organisation::frmStations(request.context, request.messages,
                                                               request.mainWindow, printers);
                      });
}

class StationsTest : public orgtest::OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        // This copy works as workstation 1; another copy as 3.
        db().Execute(QStringLiteral(
            "INSERT INTO Stations (Id, Code, Description, DefaultPrinter, Used) VALUES "
            "(2, 2, 'Λογιστήριο', 'Inkjet-2', 0), (3, 3, 'Γραμματεία', 'Παλιός-HP', -1)"));
    }
    RecordWindow *OpenStations()
    {
        // Passes the registrar as `more`, so it is added after the organisation's windows.
        OpenMain(RegisterTwoPrinterStations);
        stations = OpenFromMenu(QStringLiteral("mnuStations_0"), QStringLiteral("frmStations"));
        return stations;
    }
    void Edit(std::int64_t id)
    {
        // Selects the station by key before cmdEdit, so the card edits that record.
        ASSERT_TRUE(stations->dDs().FindByKey(QStringLiteral("Id"), id));
        Click(stations, QStringLiteral("cmdEdit"));
        ASSERT_TRUE(stations->Editing());
    }
    // The combo the station's default printer is picked from.
    QComboBox *Printers() { return Get<QComboBox>(stations, QStringLiteral("cmbDefaultPrinter")); }

    RecordWindow *stations = nullptr;
};

// The combo holds an empty entry followed by the provider's names, in that order. Station 2's
// stored 'Inkjet-2' is selected. While the window is open, mnuStations_0 is disabled and
// mnuStations_2 stays enabled.
TEST_F(StationsTest, ThePrinterListIsTheEmptyEntryAndTheMachinesPrinters)
{
    ASSERT_NE(OpenStations(), nullptr);
    EXPECT_TRUE(mdi->MenuEntry(QStringLiteral("mnuStations_2"))->isEnabled());
    EXPECT_FALSE(mdi->MenuEntry(QStringLiteral("mnuStations_0"))->isEnabled());
    QStringList entries;
    for (int i = 0; i < Printers()->count(); ++i)
        entries << Printers()->itemText(i);
    EXPECT_EQ(entries,
              (QStringList{QString(), QStringLiteral("Laser-1"), QStringLiteral("Inkjet-2")}));
    ASSERT_TRUE(stations->dDs().FindByKey(QStringLiteral("Id"), 2));
    EXPECT_EQ(Printers()->currentText(), QStringLiteral("Inkjet-2"));
}

TEST_F(StationsTest, AnUnknownStoredPrinterSurvivesASaveOfTheDescription)
{
    ASSERT_NE(OpenStations(), nullptr);
    Edit(3);
    // Station 3's stored printer is not among the provider's names, so a fourth entry holds it.
    // After the save it is still stored, and moving to station 2 goes back to three entries.
    EXPECT_EQ(Printers()->count(), 4);
    Type(stations, QStringLiteral("tbDescription"), QStringLiteral("Γραμματεία Β"));
    Click(stations, QStringLiteral("cmdSave"));
    ASSERT_FALSE(stations->Editing()) << answers.Transcript().toStdString();
    EXPECT_EQ(
        db().Scalar(QStringLiteral("SELECT DefaultPrinter FROM Stations WHERE Id = 3")).toString(),
        QStringLiteral("Παλιός-HP"));
    ASSERT_TRUE(stations->dDs().FindByKey(QStringLiteral("Id"), 2));
    EXPECT_EQ(Printers()->count(), 3);
}

struct StationSaveCase {
    const char *name;
    std::int64_t edit; // 0: New
    const char *code;
    const char *description;
    const char *message;
};

class StationSaveTest : public StationsTest,
                        public ::testing::WithParamInterface<StationSaveCase> {};

// A refused save leaves the card editing with exactly one box. An accepted save shows no box.
TEST_P(StationSaveTest, RefusesCodeZeroAndAnotherStationsCode)
{
    const StationSaveCase c = GetParam();
    ASSERT_NE(OpenStations(), nullptr);
    if (c.edit)
        Edit(c.edit);
    else
        Click(stations, QStringLiteral("cmdNew"));
    if (c.code)
        Type(stations, QStringLiteral("mhCode"), QString::fromUtf8(c.code));
    Type(stations, QStringLiteral("tbDescription"), QString::fromUtf8(c.description));
    Click(stations, QStringLiteral("cmdSave"));
    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(MessageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    EXPECT_EQ(stations->Editing(), !message.isEmpty());
}

// CodeZero never types a code, so the new card's own code is refused. Code 2 is station 2's.
// Station 2 keeping its own code is allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, StationSaveTest,
    ::testing::Values(StationSaveCase{"CodeZero", 0, nullptr, "Νέος",
                                      "Λανθασμένος Κωδικός! Παρακαλώ διορθώστε ..."},
                      StationSaveCase{"AnotherStationsCode", 0, "2", "Νέος",
                                      "Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ..."},
                      StationSaveCase{"OwnCode", 2, nullptr, "Λογιστήριο Β", ""},
                      StationSaveCase{"NewCode", 0, "7", "Νέος", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Station 1 is this copy's. Saving it with code 5 and a blank description updates the session's
// code, and the status panel falls back to "Σταθμός:5". A description then replaces that text.
// Saving station 2 leaves both values alone.
TEST_F(StationsTest, SavingThisCopysStationRewritesItsCodeAndTheStatusBar)
{
    ASSERT_NE(OpenStations(), nullptr);
    Edit(1);
    Type(stations, QStringLiteral("mhCode"), QStringLiteral("5"));
    Type(stations, QStringLiteral("tbDescription"), QStringLiteral("  "));
    Click(stations, QStringLiteral("cmdSave"));
    ASSERT_FALSE(stations->Editing()) << answers.Transcript().toStdString();
    EXPECT_EQ(context.StationCode, 5);
    EXPECT_EQ(mdi->Panel(shell::kStationPanel)->text(), QStringLiteral("Σταθμός:5"));

    Edit(1);
    Type(stations, QStringLiteral("tbDescription"), QStringLiteral("Κεντρικός"));
    Click(stations, QStringLiteral("cmdSave"));
    EXPECT_EQ(mdi->Panel(shell::kStationPanel)->text(), QStringLiteral("Κεντρικός"));

    Edit(2);
    Type(stations, QStringLiteral("tbDescription"), QStringLiteral("Άλλος"));
    Click(stations, QStringLiteral("cmdSave"));
    EXPECT_EQ(context.StationCode, 5);
    EXPECT_EQ(mdi->Panel(shell::kStationPanel)->text(), QStringLiteral("Κεντρικός"));
}

TEST_F(StationsTest, AStationInUseHereOrElsewhereCannotBeDeleted)
{
    ASSERT_NE(OpenStations(), nullptr);
    const QString inUse =
        QStringLiteral("Δεν μπορείτε να διαγράψετε τον σταθμό! Χρησιμοποιείται από άλλο Χρήστη!");
    // Station 1 is this copy's and station 3 has Used -1. Both are refused with the same box.
    for (const std::int64_t id : {1, 3}) {
        answers.Clear();
        ASSERT_TRUE(stations->dDs().FindByKey(QStringLiteral("Id"), id));
        Click(stations, QStringLiteral("cmdDelete"));
        EXPECT_EQ(MessageTexts(), QStringList{inUse}) << id;
    }
    answers.Clear();
    ASSERT_TRUE(stations->dDs().FindByKey(QStringLiteral("Id"), 2));
    // Station 2 has Used 0, so a Yes deletes it, leaving ids 1 and 3.
    answers.Answer(shell::Answer::Yes);
    Click(stations, QStringLiteral("cmdDelete"));
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT group_concat(Id) FROM Stations")).toString(),
              QStringLiteral("1,3"));
}

TEST_F(StationsTest, ScreenshotOfTheWorkstations)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    ASSERT_NE(OpenStations(), nullptr);
    EXPECT_TRUE(fixtures::GrabWindow(stations, QStringLiteral("frmStations_list")));
    Edit(3);
    EXPECT_TRUE(fixtures::GrabWindow(stations, QStringLiteral("frmStations_card")));
}

} // namespace
