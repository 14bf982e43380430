/*
 * Checks the APD declaration file both end to end and record by record. ApdFileTest seeds two
 * employees on two contract types, with pays of January 2023 and December 2022. It then drives the
 * declaration tool's buttons and checks the written file against the golden CSL01, which pays are
 * marked through PayIsSendToAPD, and the boxes and dialogs the run shows. Other tests call
 * WriteApdFile directly, to stop a run or to re-save a pay while it reads. ApdLinesTest builds
 * single record 3 lines through FillRow3 and compares them field by field by width, then checks
 * that record 1 and the paper and covering declarations agree with them.
 */
#include "apd_fixture.h"

#include "files/common/pay_marks.h"
#include "files/common/run_progress.h"
#include "files/insurance/apd_records.h"
#include "files/insurance/apd_run.h"
#include "platform/files/files.h"
#include "reports/other/declaration_rows.h"
#include "shell/windows/check_results.h"
#include "testing/change_during_run.h"
#include "testing/files_fixture.h"
#include "testing/held_elsewhere.h"
#include "testing/resave_pay.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

namespace apdtest {

namespace {

// An unreadable file reads as "<missing>", unlike any file the run writes. The first test checks
// that the file exists before comparing, since two absent files would both read as this marker.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// January 2023 with the Christmas box: employee A of the first company with a monthly pay, a
// tax-settlement pay of January and the Christmas bonus of December 2022; employee B of the
// second company paid by the day on a contract from 10/1/2023, whose contract type declares two
// extra lines (2 and 4).
class ApdFileTest : public ApdTest {
public:
    using ApdTest::db;

protected:
    void SetUp() override
    {
        ApdTest::SetUp();
        // Sends exports into the fixture's own temporary folder, and fills every ΑΠΔ field of
        // company 1; several refusal cases then clear or spoil one of these fields.
        files::SetExportFolder(exports.path());
        db().Execute(QStringLiteral(
            "UPDATE Companies SET CompanyIKACode = '125', CompanyIKADescription = 'Αθηνών', "
            "CompanyIKAAddress = 'Πανεπιστημίου', CompanyIKAAddrNumber = '10', "
            "CompanyIKAZipCode = '10671', CompanyIKAArea = 'Αθήνα' WHERE Id = 1"));
        a = Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"),
                     QStringLiteral("111111111"));
        db().Execute(QStringLiteral("UPDATE TeachersMaster SET IKANumber = '123456789', AMKA = "
                                    "'01018012345', FathersName = 'Γεώργιος', MothersName = "
                                    "'Μαρία', DateOfBirth = '1980-01-01' WHERE Id = ?"),
                     {static_cast<long long>(a)});
        b = Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Βασίλης"),
                     QStringLiteral("222222222"));
        db().Execute(QStringLiteral("UPDATE TeachersMaster SET IKANumber = '987654321', AMKA = "
                                    "'02029023456', FathersName = 'Νίκος', MothersName = "
                                    "'Ελένη', DateOfBirth = '1990-02-02' WHERE Id = ?"),
                     {static_cast<long long>(b)});
        // A's contract is on the fixture's type: full time, all work days and status 0. The
        // ChristmasOfJanuary2023WithoutStatus case clears RelationStatus to see that refusal.
        a1 = Contract(a, 1);
        db().Execute(QStringLiteral("UPDATE TeachersRelations SET TKAD = '8559', "
                                    "TSpecialityCode = '913010', TCoverPackCode = '101', "
                                    "TFullTime = -1, TAllWorkDays = -1, RelationStatus = 0 "
                                    "WHERE Id = ?"),
                     {static_cast<long long>(a1)});

        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES ('Ημερομίσθιοι')"));
        dailyType = db().LastInsertId();
        db().Execute(QStringLiteral("INSERT INTO RelationsPayIKAAmnts (Relations_ID, Expired) "
                                    "VALUES (?, 0)"),
                     {static_cast<long long>(dailyType)});
        dailyF01 = TypeItem("F01", 0, "", "", "");
        dailyF03 = TypeItem("F03", 2, "620", "123456", "150");
        dailyF04 = TypeItem("F04", 4, "620", "123456", "150");
        // Contract builds on the fixture's current type, so the daily type is swapped in for B's
        // contract and swapped back. That leaves type as A's type for later items such as those of
        // F19Line.
        std::swap(type, dailyType);
        b2 = Contract(b, 2);
        std::swap(type, dailyType);
        // B's contract starts on 10/1/2023 with no end. The DailyPayFromTheTenth case expects this
        // start as 10012023 in field 12 and a blank field 13.
        db().Execute(QStringLiteral("UPDATE TeachersRelations SET TBranch = '12', TKAD = '8532', "
                                    "TSpecialityCode = '913020', TSpecialInsurance = '0', "
                                    "TCoverPackCode = '101', PayWay = 2, StartDate = "
                                    "'2023-01-10', EndDate = NULL WHERE Id = ?"),
                     {static_cast<long long>(b2)});

        // A's January pay has a base of 1000.00, contributions of 100.00 employer and 50.00
        // employee, and 25 days. The term 17 settlement pay is left as Pay creates it, and the
        // Christmas pay of December 2022 has no days.
        aJanuary = Pay("A-Jan23", a1, 1, 1, 2023);
        SetPay(aJanuary, 1000, 100, 50, "PayIkaDays = 25");
        aSettlement = Pay("A-Tax23", a1, 17, 1, 2023);
        aChristmas = Pay("A-Xmas22", a1, 14, 12, 2022);
        SetPay(aChristmas, 400, 40, 20, "PayIkaDays = 0");
        // B's pay lines: F01 carries 200.00 and 100.00, F03 10.00 and 5.00, and F04 6.00 and 3.00.
        // The base of 1075.00, the 21.5 days and the day amount of 50.00 follow, and PayDayAmnt =
        // 50 is how several refusal cases find this pay.
        bJanuary = PayWithLines(b2, {{dailyF01, 200, 100}, {dailyF03, 10, 5}, {dailyF04, 6, 3}});
        db().Execute(QStringLiteral("UPDATE TeachersPay SET PayTotalBaseAmnt = 1075, PayIkaDays "
                                    "= 21.5, PayDayAmnt = 50 WHERE PayId = ?"),
                     {static_cast<long long>(bJanuary)});
        // The working date puts the tool in January 2023.
        context.WorkDate = QDate(2023, 1, 31);
    }

public:
    // Copies one SystemPayOut item by code into the given type, or into the daily type when ofType
    // is 0. Empty strings go in as NULL, so F01 has no codes of its own. Returns the new
    // RelationsPayOut id.
    std::int64_t TypeItem(const char *code, int extraRow, const char *kad, const char *speciality,
                          const char *cover, std::int64_t ofType = 0)
    {
        const auto text = [](const char *value) {
            return *value ? db::Value(QString::fromUtf8(value)) : db::Value();
        };
        db().Execute(QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, "
                                    "OrderNo, Expired, ExtraRowAPD, RKAd, RSpecialityCode, "
                                    "RCoverPackCode) SELECT ?, ID, 1, 0, ?, ?, ?, ? FROM "
                                    "SystemPayOut WHERE Code = ?"),
                     {static_cast<long long>(ofType ? ofType : dailyType), extraRow, text(kad),
                      text(speciality), text(cover), QString::fromLatin1(code)});
        return db().LastInsertId();
    }

    struct Line {
        std::int64_t item;
        double employer;
        double employee;
    };
    // Makes a pay of term 1 in January 2023 for the contract's employee, with one contribution
    // line per entry and no extra employee amount. Every pay made here is labelled B-Jan23 for
    // Marked.
    std::int64_t PayWithLines(std::int64_t contract, const std::vector<Line> &lines)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayMonth, PayYear, PaySchools_ID) SELECT MasterId, "
                                    "Id, 1, 1, 2023, 0 FROM TeachersRelations WHERE Id = ?"),
                     {static_cast<long long>(contract)});
        const std::int64_t pay = db().LastInsertId();
        for (const Line &line : lines)
            db().Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                        "RelationsPayOut_ID, MasterPayOutAmnt, ClientPayOutAmnt, "
                                        "ClientPayOutExtraAmnt) VALUES (?, ?, ?, ?, 0)"),
                         {static_cast<long long>(pay), static_cast<long long>(line.item),
                          line.employer, line.employee});
        labels[pay] = "B-Jan23";
        return pay;
    }

    void AddLine(std::int64_t pay, std::int64_t item, double employer, double employee)
    {
        db().Execute(
            QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                           "RelationsPayOut_ID, MasterPayOutAmnt, ClientPayOutAmnt, "
                           "ClientPayOutExtraAmnt) VALUES (?, ?, ?, ?, 0)"),
            {static_cast<long long>(pay), static_cast<long long>(item), employer, employee});
    }

    // set is spliced into the statement as SQL text, and every contribution line of the pay gets
    // the same employer and employee amounts.
    void SetPay(std::int64_t pay, double base, double employer, double employee, const char *set)
    {
        db().Execute(
            QStringLiteral("UPDATE TeachersPay SET PayTotalBaseAmnt = ?, %1 WHERE PayId = ?")
                .arg(QString::fromUtf8(set)),
            {base, static_cast<long long>(pay)});
        db().Execute(QStringLiteral("UPDATE TeachersPayOut SET MasterPayOutAmnt = ?, "
                                    "ClientPayOutAmnt = ? WHERE TeachersPay_PayID = ?"),
                     {employer, employee, static_cast<long long>(pay)});
    }

    // The declaration tool of the fixture, its clock on 10/2/2023.
    insurance::frmTeachersTools &Window()
    {
        insurance::frmTeachersTools &window = Tools();
        window.SetClock([] { return QDateTime(QDate(2023, 2, 10), QTime(9, 30)); });
        return window;
    }

    // The default is the name the tests expect for the first choice of cmbAPDType; the second
    // choice writes CSL01[ΤΕΚΑ].
    QString FilePath(const char *name = "CSL01") const
    {
        return QDir(exports.path()).filePath(QString::fromUtf8(name));
    }

    // Names the marked pays by their labels. labels.at throws for a marked pay that has no label,
    // so an unexpected mark cannot pass unnoticed.
    std::set<std::string> Marked()
    {
        std::set<std::string> marked;
        db::Recordset rows =
            db().Query(QStringLiteral("SELECT PayId FROM TeachersPay WHERE PayIsSendToAPD <> 0"));
        for (; !rows.Eof(); rows.MoveNext())
            marked.insert(labels.at(rows.Field(QStringLiteral("PayId")).toInt()));
        return marked;
    }

    QTemporaryDir exports;
    std::int64_t a = 0, b = 0, a1 = 0, b2 = 0, dailyType = 0;
    std::int64_t dailyF01 = 0, dailyF03 = 0, dailyF04 = 0;
    std::int64_t aJanuary = 0, aSettlement = 0, aChristmas = 0, bJanuary = 0;
};

// With chkLockRecords ticked, the run marks what it declared: A's January and Christmas pays and
// B's pay, but not the tax-settlement pay.
TEST_F(ApdFileTest, TheFileEqualsTheGoldenFileAndItsPaysAreMarkedAfterIt)
{
    Window();
    Tick("chkLockRecords", true);
    Click("cmdCreateDisk");
    ASSERT_TRUE(QFileInfo::exists(FilePath())) << answers.Transcript().toStdString();
    ASSERT_EQ(Bytes(FilePath()), Bytes(QStringLiteral(APD_GOLDEN_DIR "/CSL01")))
        << answers.Transcript().toStdString();
    EXPECT_EQ(Marked(), (std::set<std::string>{"A-Jan23", "A-Xmas22", "B-Jan23"}));
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_TRUE(answers.messages().back().text.startsWith(
        QStringLiteral("Το αρχείο που θα πρέπει να υποβάλλετε μέσω διαδικτύου στο ΙΚΑ, βρίσκεται "
                       "στον Κατάλογο '") +
        QDir::toNativeSeparators(exports.path())))
        << answers.Transcript().toStdString();
    // The export folder holds the file alone, with nothing beside it.
    EXPECT_EQ(fixtures::FilesIn(exports.path()), QStringList{QStringLiteral("CSL01")});
}

// Each refusal of the run, on data changed for it: nothing is marked, and no file is left but
// the earlier one where the run refused before it opened its file.
struct Refusal {
    // The name is also the test's name, and it tells which two cases refuse before the file opens.
    const char *name;
    const char *sql;  // the change of data
    const char *said; // in the last box
    // Ticks chkOSYK; only the rejected-combination case needs the check.
    bool osyk = false;
};

const Refusal kRefusals[] = {
    {"RejectedOsykCombination",
     "INSERT INTO Osyk_all (Kad_Code, eid_Code, kpk_Code) VALUES ('8559', '913010', '101')", "",
     true},
    {"MissingAmka", "UPDATE TeachersMaster SET AMKA = NULL WHERE SurName = 'Αλεξίου'", ""},
    {"NameWithADigit", "UPDATE TeachersMaster SET Name = 'Γιάννης2' WHERE SurName = 'Αλεξίου'", ""},
    {"NoBranchCode", "UPDATE Companies SET CompanyIKACode = NULL WHERE Id = 1",
     "Πρέπει να συμπληρώσετε όλα τα πεδία που αφορούν την ΑΠΔ στα Στοιχεία Εταιρίας."},
    {"BlankRegistrationNumber",
     "UPDATE TeachersMaster SET IKANumber = ' ' WHERE SurName = 'Βασιλείου'",
     "τον Αριθμό Μητρώου Εργαζομένου."},
    {"EarningsTooLarge",
     "UPDATE TeachersPay SET PayTotalBaseAmnt = 100000000 WHERE PayMonth = 1 AND PayTermId = 1 "
     "AND PayDayAmnt = 50",
     "Πεδίο: Αποδοχές"},
    {"NegativeContribution",
     "UPDATE TeachersPayOut SET ClientPayOutAmnt = -5 WHERE MasterPayOutAmnt = 10", "Αρνητικό"},
    {"CompanyTownWithATab",
     "UPDATE Companies SET CompanyIKAArea = 'Αθή' || char(9) || 'να' WHERE Id = 1", "Πεδίο: Πόλη"},
    {"ExtraLineSix",
     "UPDATE RelationsPayOut SET ExtraRowAPD = 6 WHERE RKAd = '620' AND "
     "ExtraRowAPD = 4",
     "Επιπλέον Γραμμή ΑΠΔ"},
    {"LongSundayFlag", "UPDATE TeachersPay SET PaySundayWorked = '12' WHERE PayDayAmnt = 50",
     "Πεδίο: Κυριακές"},
    {"SuspensionWithoutDates", "UPDATE TeachersPay SET PayTermId = 38 WHERE PayDayAmnt = 50",
     " ΑΝΑΣΤΟΛΗΣ,"},
};

class ApdRefusalTest : public ApdFileTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ApdRefusalTest, LeavesNoFileAndMarksNothing)
{
    const Refusal &c = GetParam();
    // Each case on a fixture of its own: the change is committed, and no transaction is open
    // while the run's boxes are up.
    db().Execute(QString::fromUtf8(c.sql));
    // An earlier file in place shows whether the run removed it before refusing.
    QFile earlier(FilePath());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier run");
    earlier.close();
    Window();
    Tick("chkLockRecords", true);
    Tick("chkOSYK", c.osyk);
    answers.Clear();
    // Any dialog is accepted, but it must be the check results; the cases with a said text expect
    // none at all.
    answers.Drive([](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frmTeachersResults"));
        return int(QDialog::Accepted);
    });
    Click("cmdCreateDisk");
    if (*c.said) {
        ASSERT_FALSE(answers.messages().empty());
        EXPECT_TRUE(answers.messages().back().text.contains(QString::fromUtf8(c.said)))
            << answers.Transcript().toStdString();
    }
    // A refusal comes either as the results dialog or as a box, never both.
    EXPECT_EQ(answers.dialogs().size(), *c.said ? 0u : 1u);
    EXPECT_TRUE(Marked().empty());
    // Refused before the file opened: the earlier file stays as it was.
    const bool refusedBeforeTheFile =
        std::string(c.name) == "NoBranchCode" || std::string(c.name) == "CompanyTownWithATab";
    // Every other refusal comes after the file opened, and the run leaves no file at all, not even
    // the earlier one.
    EXPECT_EQ(QFileInfo::exists(FilePath()), refusedBeforeTheFile);
    EXPECT_EQ(fixtures::FilesIn(exports.path()).size(), refusedBeforeTheFile ? 1 : 0);
    QFile::remove(FilePath());
}

// Each case runs as a test of its own, named by its name field.
INSTANTIATE_TEST_SUITE_P(Cases, ApdRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ApdFileTest, ALockedDatabaseIsToldAsBusyAndKeepsTheWindow)
{
    insurance::frmTeachersTools &window = Window();
    window.show();
    Tick("chkLockRecords", true);
    // Another workstation holds the database past the busy time-out.
    auto other = std::make_unique<fixtures::HeldElsewhere>(data.databasePath(),
                                                           QStringLiteral("BEGIN EXCLUSIVE"));
    // A short time-out makes each attempt fail quickly as busy instead of waiting.
    db().SetBusyTimeout(50);
    // Each button must end in exactly one busy box, counting any error box too. The window must
    // stay open and the checkbox stay ticked.
    for (const char *button : {"cmdTeachers", "cmdTeachersCount", "cmdShow", "cmdCreateDisk"}) {
        SCOPED_TRACE(button);
        answers.Clear();
        Click(button);
        // The print first asks about the Christmas bonus of the options; then the warning.
        ASSERT_FALSE(answers.messages().empty());
        EXPECT_EQ(answers.messages().back().text, fixtures::BusyText())
            << answers.Transcript().toStdString();
        EXPECT_EQ(std::count_if(answers.messages().begin(), answers.messages().end(),
                                [](const shell::Message &m) {
                                    return m.text.contains(QStringLiteral("σφάλμα")) ||
                                           m.text == fixtures::BusyText();
                                }),
                  1)
            << answers.Transcript().toStdString();
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(Control<QCheckBox>("chkLockRecords")->isChecked());
    }
    // Releases the other connection before the checks read the database.
    other.reset();
    EXPECT_TRUE(fixtures::FilesIn(exports.path()).isEmpty());
    EXPECT_TRUE(Marked().empty());
}

// A registration number of nine zeros is not refused. B's line still begins with 2, followed by
// the nine zeros and B's AMKA.
TEST_F(ApdFileTest, AnEmployeeWithoutARegistrationNumberYetPasses)
{
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET IKANumber = '000000000' WHERE Id = ?"),
                 {static_cast<long long>(b)});
    Window();
    Click("cmdCreateDisk");
    const QByteArray file = Bytes(FilePath());
    EXPECT_TRUE(file.contains("\r\n2000000000"
                              "02029023456"))
        << answers.Transcript().toStdString();
}

TEST_F(ApdFileTest, AStopWritesAndMarksNothing)
{
    QFile earlier(FilePath());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier run");
    earlier.close();
    insurance::ApdRunInput input;
    input.companyId = 1;
    insurance::ApdOptions options;
    options.periodPosition = 0;
    options.periodValue = 1;
    options.year = 2023;
    options.includeDX = true;
    input.selectionSql = insurance::FixBrowseSql(db(), options, {1, {}}, true, true);
    insurance::FillApdToolParams(options, input.params);
    input.folder = exports.path();
    std::vector<int> seen;
    // The callback is told 0 first and then each row done. It refuses at 2 of the 4 rows, and the
    // stop removes even the earlier file and marks nothing.
    input.progress = [&seen](int done, int total) {
        seen.push_back(done);
        EXPECT_EQ(total, 4);
        return done < 2;
    };
    const insurance::ApdRunResult result = insurance::WriteApdFile(db(), input);
    EXPECT_EQ(result.kind, insurance::ApdRunResult::Kind::Stopped);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(fixtures::FilesIn(exports.path()).isEmpty());
    EXPECT_TRUE(Marked().empty());
}

TEST_F(ApdFileTest, APaySavedElsewhereWhileTheRunReadsIsInNeitherOrBothPasses)
{
    insurance::ApdOptions options;
    options.periodPosition = 0;
    options.periodValue = 1;
    options.year = 2023;
    options.includeDX = true;
    insurance::ApdRunInput input;
    input.companyId = 1;
    input.selectionSql = insurance::FixBrowseSql(db(), options, {1, {}}, true, true);
    insurance::FillApdToolParams(options, input.params);
    input.folder = exports.path();
    // A fixed clock gives all three writes the same moment.
    input.clock = [] { return QDateTime(QDate(2023, 2, 10), QTime(10, 0)); };
    // The file is written before, during and after another connection re-saves B's pay. The file
    // from during the change must match one of the other two whole.
    const fixtures::FileAroundAChange file = fixtures::WriteAroundAChange(
        db(), input.selectionSql,
        [&] {
            EXPECT_EQ(insurance::WriteApdFile(db(), input).kind,
                      insurance::ApdRunResult::Kind::Written);
            return Bytes(FilePath());
        },
        [&](const std::function<void(db::Database &)> &opened) {
            fixtures::ResavePayElsewhere(db().path(), bJanuary, 5000, opened);
        });
    EXPECT_TRUE(file.tried);
    // The re-saved pay has no contribution lines: the change shows in the file.
    EXPECT_NE(file.before, file.after);
    EXPECT_TRUE(file.during == file.before || file.during == file.after) << file.during.data();
}

TEST_F(ApdFileTest, TheCheckResultsListTheCasesOfTheSelection)
{
    // All AMKAs are cleared and B's first name is given a digit.
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET AMKA = NULL"));
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET Name = 'Γιάννης2' WHERE Id = ?"),
                 {static_cast<long long>(b)});
    Window();
    QStringList listed;
    QString heading;
    answers.Drive([&](QDialog &dialog) {
        // Reads the surname and first-name columns of each listed case.
        auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lsvTeachersResults"));
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(0) + QLatin1Char('|') +
                          list->topLevelItem(i)->text(1);
        return int(QDialog::Accepted);
    });
    Click("cmdCreateDisk");
    // Every case of an employee at once: Βασιλείου's name and missing AMKA both.
    EXPECT_EQ(listed,
              (QStringList{QStringLiteral("Αλεξίου|Άννα"), QStringLiteral("Βασιλείου|Γιάννης2"),
                           QStringLiteral("Βασιλείου|Γιάννης2")}));
    // A run with listed cases leaves no file.
    EXPECT_FALSE(QFileInfo::exists(FilePath()));
}

TEST_F(ApdFileTest, ScreenshotOfTheCheckResults)
{
    // The test runs only when a screenshot folder is set; the details are opened before the grab.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET AMKA = NULL"));
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET Name = 'Γιάννης2' WHERE Id = ?"),
                 {static_cast<long long>(b)});
    Window();
    bool grabbed = false;
    answers.Drive([&](QDialog &dialog) {
        shelltest::Find<QPushButton>(&dialog, QStringLiteral("cmdDetails"))->click();
        grabbed = fixtures::GrabWindow(&dialog, QStringLiteral("frmTeachersResults_Apd"));
        return int(QDialog::Accepted);
    });
    Click("cmdCreateDisk");
    EXPECT_TRUE(grabbed);
}

TEST_F(ApdFileTest, AnEmptyOsykListRefusesItsCheckAtOnce)
{
    // With the ΟΣΥΚ check ticked, an empty combination list refuses the run before it writes
    // anything.
    db().Execute(QStringLiteral("DELETE FROM Osyk_all"));
    Window();
    Tick("chkOSYK", true);
    Click("cmdCreateDisk");
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_TRUE(answers.messages().back().text.contains(QStringLiteral("ΟΣΥΚ")));
    EXPECT_TRUE(fixtures::FilesIn(exports.path()).isEmpty());
}

TEST_F(ApdFileTest, AFailedMarkingMarksNoneAndLeavesTheFile)
{
    // The trigger aborts the mark of B's pay only. The test expects none of the three pays marked
    // and the file still equal to the golden one.
    db().Execute(
        QStringLiteral(
            "CREATE TRIGGER RefuseMark BEFORE UPDATE OF PayIsSendToAPD ON TeachersPay WHEN "
            "NEW.PayId = %1 BEGIN SELECT RAISE(ABORT, 'locked'); END")
            .arg(bJanuary));
    Window();
    Tick("chkLockRecords", true);
    Click("cmdCreateDisk");
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(Bytes(FilePath()), Bytes(QStringLiteral(APD_GOLDEN_DIR "/CSL01")));
    ASSERT_FALSE(answers.messages().empty());
    // The failure is the last word: no success follows it.
    EXPECT_TRUE(answers.messages().back().text.contains(
        QStringLiteral("η προστασία των εγγραφών απέτυχε")));
}

TEST_F(ApdFileTest, APaySavedAgainElsewhereBeforeTheMarkingLeavesEveryPayUnmarked)
{
    // Just before the marking, another connection saves B's pay again under a new PayId, labelled
    // so that Marked can name it if it is marked.
    Window().SetBeforeMarking([this] {
        const std::int64_t resaved = fixtures::ResavePayElsewhere(db().path(), bJanuary);
        labels[resaved] = "B-Jan23 again";
    });
    Tick("chkLockRecords", true);
    Click("cmdCreateDisk");
    EXPECT_TRUE(Marked().empty()) << answers.Transcript().toStdString();
    EXPECT_EQ(Bytes(FilePath()), Bytes(QStringLiteral(APD_GOLDEN_DIR "/CSL01")));
    ASSERT_FALSE(answers.messages().empty());
    // The box joins the protection-failure text and the changed-pays text, in that order.
    EXPECT_EQ(answers.messages().back().text,
              filetools::ProtectionFailedText() + filetools::PaysChangedText())
        << answers.Transcript().toStdString();
}

TEST_F(ApdFileTest, NoDeclaredRowGivesTotalsOfZeroAndEof)
{
    // With every contribution line at zero, no pay is declared.
    db().Execute(QStringLiteral("UPDATE TeachersPayOut SET MasterPayOutAmnt = 0, "
                                "ClientPayOutAmnt = 0"));
    Window();
    Tick("chkLockRecords", true);
    Click("cmdCreateDisk");
    const QByteArray file = Bytes(FilePath());
    // 414 characters of the first record, CRLF, EOF and CRLF make 421 bytes, with no employee
    // lines. The 32 characters from position 337, which include the contributions at 357 to 368,
    // are all zeros.
    ASSERT_EQ(file.size(), 414 + 2 + 3 + 2) << answers.Transcript().toStdString();
    EXPECT_EQ(file.mid(336, 32), QByteArray("00000000000000000000000000000000"));
    EXPECT_TRUE(file.endsWith("\r\nEOF\r\n"));
    // Nothing was declared, so nothing is marked despite chkLockRecords.
    EXPECT_TRUE(Marked().empty());
}

TEST_F(ApdFileTest, BothFundsStandSideBySideAndARerunReplaces)
{
    Window();
    Click("cmdCreateDisk");
    const QByteArray first = Bytes(FilePath());
    // The second fund type writes its own file beside the first rather than over it.
    Choose("cmbAPDType", 1);
    Click("cmdCreateDisk");
    EXPECT_EQ(fixtures::FilesIn(exports.path()),
              (QStringList{QStringLiteral("CSL01"), QStringLiteral("CSL01[ΤΕΚΑ]")}));
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIkaDays = 20 WHERE PayId = ?"),
                 {static_cast<long long>(aJanuary)});
    Choose("cmbAPDType", 0);
    Click("cmdCreateDisk");
    const QByteArray second = Bytes(FilePath());
    EXPECT_NE(first, second);
    // Positions 337 to 344 after A's days drop from 25 to 20: A's 20, the Christmas pay's 0 and
    // B's 22 make 42.
    EXPECT_EQ(second.mid(336, 8), QByteArray("00000042"));
}

} // namespace apdtest

namespace apdtest {

// Declared here so that Line3Case's callback can take the fixture.
class ApdLinesTest;

namespace {

// The widths of record 3's fields 1 to 24.
constexpr int kWidths[] = {1, 4, 4, 1,  1,  1,  6,  2,  4,  2, 4,  8,
                           8, 3, 3, 10, 10, 10, 10, 11, 10, 5, 10, 11};

// Field numbers run from 1, and a field starts at the sum of the widths before it. Field 3 starts
// at 5 (1 + 4) and takes 4 characters; the widths add up to 139, the length every record 3 must
// have.
QString Field(const QString &line, int number)
{
    int start = 0;
    for (int i = 1; i < number; ++i)
        start += kWidths[i - 1];
    return line.mid(start, kWidths[number - 1]);
}

// Every slot starts as an empty string. Only slots 0 to 3 and 7 to 10 are set, with slot 0 always
// 1 and slot 9 always 0.
insurance::ToolParameters Params(int month, int year, int type = 1, int fund = 0, int aux = 0,
                                 int dx = 0)
{
    insurance::ToolParameters params;
    params.fill(QVariant(QString()));
    params[0] = 1;
    params[1] = month;
    params[2] = year;
    params[3] = type;
    params[7] = aux;
    params[8] = dx;
    params[9] = 0;
    params[10] = fund;
    return params;
}

struct Line3Case {
    const char *name;
    char pay;                // 'A' January, 'X' Christmas 2022, 'B' the daily pay
    const char *paySet;      // SET clause of TeachersPay, or ""
    const char *contractSet; // SET clause of the pay's contract, or ""
    // Further setup, run inside the case's transaction after the two SET clauses.
    std::function<void(ApdLinesTest &)> more;
    insurance::ToolParameters params;
    // The extra line asked of FillRow3; 0 asks for the pay's own line.
    int extraRow;
    std::vector<std::pair<int, const char *>> fields; // number, text
    const char *message;                              // the refusal, "" for none
};

} // namespace

class ApdLinesTest : public ApdFileTest {
public:
    // Any letter other than A or X gives B's pay.
    std::int64_t PayOf(char which) const
    {
        return which == 'A' ? aJanuary : which == 'X' ? aChristmas : bJanuary;
    }
    std::int64_t ContractOf(char which) const { return which == 'B' ? b2 : a1; }

    // The pay's row of the declaration's selection, and its record 3.
    QString Line(std::int64_t pay, const insurance::ToolParameters &params, int extraRow,
                 QString &message)
    {
        // Declares the pay in its own month and year, whatever the case's SET clauses moved them
        // to.
        const db::Value month =
            db().Scalar(QStringLiteral("SELECT PayMonth FROM TeachersPay WHERE PayId = ?"),
                        {static_cast<long long>(pay)});
        const db::Value year =
            db().Scalar(QStringLiteral("SELECT PayYear FROM TeachersPay WHERE PayId = ?"),
                        {static_cast<long long>(pay)});
        insurance::ApdOptions options;
        options.periodPosition = int(month.toInt()) - 1;
        options.periodValue = int(month.toInt());
        options.year = int(year.toInt());
        options.includeDX = true;
        db::Recordset rows =
            db().Query(insurance::FixBrowseSql(db(), options, {1, {}}, true, true));
        // Walks the selection to the pay. A pay the selection leaves out gives "<no row>", which
        // fails the length check.
        while (!rows.Eof() && rows.Field(QStringLiteral("PayId")).toInt() != pay)
            rows.MoveNext();
        if (rows.Eof())
            return QStringLiteral("<no row>");
        // A refusal comes either as an empty result with the stop's text or as a thrown
        // FieldRefused, and both end up in message.
        insurance::ApdStop stop;
        try {
            const std::optional<insurance::ApdLine3> line =
                insurance::FillRow3(db(), rows, params, extraRow, stop);
            message = stop.text;
            return line ? line->line : QString();
        } catch (const files::FieldRefused &refused) {
            message = refused.text();
            return QString();
        }
    }

    // Adds the F19 reduction on A's contract type, with the amount as the employer amount and
    // nothing for the employee; the cases pass negative amounts.
    std::int64_t F19Line(std::int64_t pay, double amount)
    {
        const std::int64_t item = TypeItem("F19", 0, "", "", "", type);
        AddLine(pay, item, amount, 0);
        return item;
    }
};

TEST_F(ApdLinesTest, PeriodEarningsTypeDaysAndAmountsOfOneLine)
{
    // Amounts are in cents: A's base of 1000.00 gives field 17 0000100000, and its contributions
    // of 100.00 plus 50.00 give field 24 00000015000. PayClientSupportAmnt 500 exceeds those
    // 150.00, so field 24 is zero while field 21 shows 0000050000. In the Teka case the F28 line's
    // 10.00 and 30.00 fill fields 18 and 19, and their sum of 40.00 fills fields 20 and 24. B's
    // 21.5 days show as 022 and its day amount of 50.00 as 0000005000.
    const std::vector<Line3Case> cases = {
        {"MonthPayNoBranch",
         'A',
         "",
         "",
         {},
         Params(1, 2023),
         0,
         {{2, "0000"},
          {3, "8559"},
          {4, "1"},
          {14, "001"},
          {15, "025"},
          {12, "        "},
          {17, "0000100000"},
          {24, "00000015000"}},
         ""},
        {"Term40In2020",
         'A',
         "PayTermId = 40, PayMonth = 5, PayYear = 2020",
         "",
         {},
         Params(5, 2020),
         0,
         {{14, "019"}, {15, "000"}, {12, "        "}, {4, "0"}},
         ""},
        {"Term40In2021",
         'A',
         "PayTermId = 40, PayMonth = 5, PayYear = 2021",
         "",
         {},
         Params(5, 2021),
         0,
         {{14, "123"}, {15, "000"}},
         ""},
        {"Term38WithDates",
         'A',
         "PayTermId = 38, PayAbsentStartDate = '2023-01-05', PayAbsentEndDate = '2023-01-20', "
         "PayIkaDays = 12",
         "",
         {},
         Params(1, 2023),
         0,
         {{12, "05012023"}, {13, "20012023"}, {14, "018"}, {15, "012"}},
         ""},
        {"Term38WithoutItsEnd",
         'A',
         "PayTermId = 38, PayAbsentStartDate = '2023-01-05'",
         "",
         {},
         Params(1, 2023),
         0,
         {},
         "Μισθοδοσία ΑΝΑΣΤΟΛΗΣ,"},
        {"Term36With071",
         'A',
         "PayTermId = 36, PayAbsentStartDate = '2023-01-01', PayAbsentEndDate = '2023-01-31'",
         "TCoverPackCode = '071'",
         {},
         Params(1, 2023),
         0,
         {{14, "194"}, {15, "000"}, {12, "01012023"}, {13, "31012023"}, {9, "0071"}},
         ""},
        {"Package1111OverTheWholeMonth",
         'A',
         "",
         "TCoverPackCode = '1111'",
         {},
         Params(1, 2023),
         0,
         {{14, "094"}, {15, "000"}, {12, "01012023"}, {13, "31012023"}},
         ""},
        {"Package1720February2014",
         'A',
         "PayTermId = 2, PayMonth = 2, PayYear = 2014",
         "TCoverPackCode = '1720'",
         {},
         Params(2, 2014),
         0,
         {{12, "17092013"}, {13, "28022014"}, {14, "098"}, {15, "000"}},
         ""},
        {"AuxiliaryOnly",
         'A',
         "",
         "TKAD2 = '8559', TSpecialityCode2 = '913011', TCoverPackCode2 = '102', "
         "TSpecialInsurance = '5'",
         {},
         Params(1, 2023, 4, 0, 1),
         0,
         {{14, "014"}, {15, "000"}, {7, "913011"}, {8, "00"}, {9, "0102"}},
         ""},
        {"AuxiliaryOnlySubsidised",
         'A',
         "",
         "TKAD2 = '8559', TSpecialityCode2 = '913011', TCoverPackCode2 = '102', "
         "SupportProgramType = 1",
         [](ApdLinesTest &t) { t.F19Line(t.aJanuary, -12); },
         Params(1, 2023, 4, 0, 1),
         0,
         {{14, "913"}, {23, "0000001200"}},
         ""},
        {"Speciality000084",
         'A',
         "",
         "TSpecialityCode = '000084', StartDate = '2023-01-10'",
         {},
         Params(1, 2023),
         0,
         {{14, "601"}, {15, "000"}, {12, "        "}, {8, "00"}},
         ""},
        {"Speciality000084Retroactive",
         'A',
         "PayTermId = 19, PayAbsentStartDate = '2022-01-01', PayAbsentEndDate = '2022-12-31'",
         "TSpecialityCode = '000084'",
         {},
         Params(1, 2023),
         0,
         {{14, "609"}, {12, "01012022"}, {13, "31122022"}},
         ""},
        {"StartInTheMonth",
         'A',
         "",
         "StartDate = '2023-01-10'",
         {},
         Params(1, 2023),
         0,
         {{12, "10012023"}, {13, "        "}},
         ""},
        {"AnotherPayUnderAnotherSupportCategory",
         'A',
         "",
         "StartDate = '2023-01-10', SupportOAEDCategory = 1",
         [](ApdLinesTest &t) {
             // A second contract of A on the same type, under another support category and with
             // its own January pay.
             const std::int64_t other = t.Contract(t.a, 1);
             t.db().Execute(QStringLiteral("UPDATE TeachersRelations SET SupportOAEDCategory = 2 "
                                           "WHERE Id = ?"),
                            {static_cast<long long>(other)});
             t.Pay("A-Other", other, 1, 1, 2023);
         },
         Params(1, 2023),
         0,
         {{12, "        "}, {13, "        "}},
         ""},
        {"ChristmasOfJanuary2023",
         'X',
         "",
         "",
         {},
         Params(1, 2023, 1, 0, 0, 1),
         0,
         {{10, "01"}, {11, "2023"}, {12, "        "}, {14, "003"}, {15, "000"}},
         ""},
        {"ChristmasOfJanuary2023WithoutStatus",
         'X',
         "",
         "RelationStatus = NULL",
         {},
         Params(1, 2023, 1, 0, 0, 1),
         0,
         {},
         "[Καθεστώς Απασχόλησης]"},
        {"Teka",
         'A',
         "",
         "TKAD2 = '1234', TSpecialityCode2 = '654321', TCoverPackCode2 = '202', "
         "TSpecialInsurance = '5', MasterSupportPrc = 40",
         [](ApdLinesTest &t) {
             // Adds an F28 line of 30.00 employer and 10.00 employee to A's January pay.
             t.AddLine(t.aJanuary, t.TypeItem("F28", 0, "", "", "", t.type), 30, 10);
         },
         Params(1, 2023, 1, 1),
         0,
         {{3, "1234"},
          {7, "654321"},
          {8, "00"},
          {9, "0202"},
          {18, "0000001000"},
          {19, "0000003000"},
          {20, "00000004000"},
          {24, "00000004000"}},
         ""},
        {"FixedAmount800",
         'A',
         "PayConstAmnt = 800",
         "",
         {},
         Params(1, 2023),
         0,
         {{17, "0000080000"}, {14, "013"}, {4, "0"}},
         ""},
        {"SubsidyInsideItsProgramme",
         'A',
         "",
         "MasterSupportPrc = 40, SupportProgramType = 1, SupportOAEDCategory = 1, "
         "SupportFromDate = '2022-01-01', SupportToDate = '2024-12-31'",
         {},
         Params(1, 2023),
         0,
         {{22, "04000"}},
         ""},
        {"SubsidyOutsideItsProgramme",
         'A',
         "",
         "MasterSupportPrc = 40, SupportProgramType = 1, SupportOAEDCategory = 1, "
         "SupportFromDate = '2020-01-01', SupportToDate = '2021-12-31'",
         {},
         Params(1, 2023),
         0,
         {{22, "00000"}, {23, "0000000000"}},
         ""},
        {"PayableBelowZero",
         'A',
         "PayClientSupportAmnt = 500",
         "",
         {},
         Params(1, 2023),
         0,
         {{21, "0000050000"}, {24, "00000000000"}},
         ""},
        {"ZeroTotalWithAnF19Line",
         'A',
         "",
         "SupportProgramType = 1",
         [](ApdLinesTest &t) {
             // A's contribution lines go to zero and only an F19 reduction of 25.00 stays, so
             // every amount field of the line is zero.
             t.db().Execute(QStringLiteral("UPDATE TeachersPayOut SET MasterPayOutAmnt = 0, "
                                           "ClientPayOutAmnt = 0 WHERE TeachersPay_PayID = ?"),
                            {static_cast<long long>(t.aJanuary)});
             t.F19Line(t.aJanuary, -25);
         },
         Params(1, 2023),
         0,
         {{20, "00000000000"}, {22, "00000"}, {23, "0000000000"}, {24, "00000000000"}, {14, "001"}},
         ""},
        {"DailyPayFromTheTenth",
         'B',
         "",
         "",
         {},
         Params(1, 2023),
         0,
         {{12, "10012023"}, {13, "        "}, {15, "022"}, {16, "0000005000"}},
         ""},
        {"ExtraLineTakesTheTypeCodes",
         'B',
         "",
         "",
         {},
         Params(1, 2023),
         2,
         {{3, "0620"}, {7, "123456"}, {9, "0150"}, {18, "0000000500"}, {19, "0000001000"}},
         ""},
        {"ExtraLineTakesASecondCode",
         'B',
         "",
         "TKAD2 = '7777'",
         {},
         Params(1, 2023),
         2,
         {{3, "7777"}},
         ""},
        {"EarningsOfAHundredMillion",
         'A',
         "PayTotalBaseAmnt = 100000000",
         "",
         {},
         Params(1, 2023),
         0,
         {},
         "Πεδίο: Αποδοχές"},
    };
    // Each case runs in a transaction it never commits, so its changes go with the transaction at
    // the end of the iteration and the next case starts from the fixture.
    for (const Line3Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction change(db());
        const std::int64_t pay = PayOf(c.pay);
        if (*c.paySet)
            db().Execute(QStringLiteral("UPDATE TeachersPay SET %1 WHERE PayId = ?")
                             .arg(QString::fromUtf8(c.paySet)),
                         {static_cast<long long>(pay)});
        if (*c.contractSet)
            db().Execute(QStringLiteral("UPDATE TeachersRelations SET %1 WHERE Id = ?")
                             .arg(QString::fromUtf8(c.contractSet)),
                         {static_cast<long long>(ContractOf(c.pay))});
        if (c.more)
            c.more(*this);
        QString message;
        const QString line = Line(pay, c.params, c.extraRow, message);
        // A refusing case must give no line, and its message must name the field or the reason.
        if (*c.message) {
            EXPECT_TRUE(line.isEmpty()) << line.toStdString();
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
            continue;
        }
        // 139 is the sum of kWidths; a shorter line would make Field read past its end.
        ASSERT_EQ(line.size(), 139) << line.toStdString() << " " << message.toStdString();
        for (const auto &[number, text] : c.fields)
            EXPECT_EQ(Field(line, number), QString::fromUtf8(text)) << "field " << number;
    }
}

TEST_F(ApdLinesTest, RecordOneIsTheSumOfTheRecordsThreeWithTheShippedCodeRows)
{
    // The shipped code rows count the reduction F19 as an ΙΚΑ deduction; A's January pay has one.
    ASSERT_NE(
        db().Scalar(QStringLiteral("SELECT IKA FROM SystemPayOut WHERE Code = 'F19'")).toInt(), 0);
    // Adds a reduction of 10.00 to A's January pay.
    F19Line(aJanuary, -10);
    Window();
    Click("cmdCreateDisk");
    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << answers.Transcript().toStdString();
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    long long payable = 0;
    int records3 = 0;
    // Sums field 24 of every line beginning with 3, in cents.
    for (const QString &line : lines)
        if (line.startsWith(QLatin1Char('3'))) {
            payable += Field(line, 24).toLongLong();
            ++records3;
        }
    EXPECT_EQ(records3, 5); // A: January and Christmas; B: its own line and two extra lines
    // Record 1's contributions (positions 357-368), in cents.
    EXPECT_EQ(lines[0].mid(356, 12).toLongLong(), payable) << lines[0].toStdString();

    // A's January line: contributions 150.00, the reduction once, as the subsidy: 140.00 payable.
    QString message;
    const QString line = Line(aJanuary, Params(1, 2023), 0, message);
    EXPECT_EQ(Field(line, 19), QStringLiteral("0000010000"));
    EXPECT_EQ(Field(line, 20), QStringLiteral("00000015000"));
    EXPECT_EQ(Field(line, 23), QStringLiteral("0000001000"));
    EXPECT_EQ(Field(line, 24), QStringLiteral("00000014000"));

    // The paper declaration and the covering form say the same of that pay and of its month.
    db::Recordset pay = db().Query(reports::DeclarationSelectFrom() +
                                       QStringLiteral(" WHERE TeachersPay.PayId = ?"),
                                   {static_cast<long long>(aJanuary)});
    ASSERT_FALSE(pay.Eof());
    reports::CoveringOptions covering;
    covering.declaredMonth = 1;
    covering.declaredYear = 2023;
    covering.declarationType = 1;
    reports::DeclarationTotals totals;
    const reports::DeclarationRow paper = reports::BuildApdRows(db(), pay, totals);
    const reports::DeclarationRow form = reports::BuildCoveringRow(db(), pay, covering, 0, totals);
    // Columns 24, 27 and 28 hold the contributions, the reduction and the payable amount: 150, 10
    // and 140 in both reports.
    for (const reports::DeclarationRow *row : {&paper, &form}) {
        EXPECT_DOUBLE_EQ((*row)[24].toDouble(), 150.0);
        EXPECT_DOUBLE_EQ((*row)[27].toDouble(), 10.0);
        EXPECT_DOUBLE_EQ((*row)[28].toDouble(), 140.0);
    }
    reports::DeclarationMonthSums paperMonth;
    reports::DeclarationMonthSums formMonth;
    // The month sums of the paper declaration, without covering options, and of the covering form,
    // with them, both come to the 140.00 payable.
    reports::AddPayToMonthTotals(db(), pay, 0, nullptr, paperMonth);
    reports::AddPayToMonthTotals(db(), pay, 0, &covering, formMonth);
    EXPECT_DOUBLE_EQ(paperMonth.contributions[0], 140.0);
    EXPECT_DOUBLE_EQ(formMonth.contributions[0], 140.0);
}

} // namespace apdtest
