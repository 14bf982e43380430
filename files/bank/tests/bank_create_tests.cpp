/*
 * Tests the window step that builds a bank payment file. Each case opens the tool on an MDI test
 * frame, picks a bank, a file type, a date and inputs through the tool's named controls, and
 * presses the create button. It then checks what reached the writers, the messages shown, the
 * files under a temporary export folder and the PayIsSendToBNK marks. By default the writer
 * factory returns a RecordingWriter, so a run only stores the BankFileCall it would hand over;
 * cases that need real files install ProgramBankWriters instead. Tool() must run before any
 * Control, Choose, Type or ChooseBank helper, because they search the children of the tool it
 * builds.
 */
#include "files/bank/bank_create.h"
#include "files/bank/bank_windows.h"
#include "files/bank/frm_teachers_tools_bank.h"

#include "reports/window/report_dispatch.h"
#include "reports/window/windows.h"
#include "shell/controls/date_box.h"
#include "testing/held_elsewhere.h"
#include "testing/lock_places.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>
#include <sqlite3.h>

namespace banktest {

using bank::BankFileCall;
using bank::BankWriterKind;

// What the create step handed the writers.
struct Recorded {
    // Every accepted call, in order; cases clear it before each run, so a size of 1 means exactly
    // one writer was called exactly once.
    std::vector<BankFileCall> calls;
};

// Like every writer it makes the create step's check first and writes nothing when refused.
class RecordingWriter : public bank::BankFileWriter {
public:
    // Keeps a reference, so the Recorded it is given must outlive the writer; the fixture's own
    // member is used, which lives as long as the test.
    explicit RecordingWriter(Recorded &recorded) : recorded_(recorded) {}
    void Main(const BankFileCall &call, db::Recordset &, db::Recordset &) override
    {
        // An empty checkPays means there is nothing to check; a check that returns false is a
        // refused run, so nothing is stored and the tests see an empty list.
        if (call.inputs.checkPays && !call.inputs.checkPays())
            return;
        // The whole call is stored, inputs included, so a test can read the tool parameters the
        // step had set when it called the writer.
        recorded_.calls.push_back(call);
    }

private:
    Recorded &recorded_;
};

// The tool on a company with a row for every bank, one employee paid in March 2024, and 17 as
// the highest file serial of all companies.
class BankCreateTest : public shelltest::MdiTest {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        // The work date is set before any tool is opened, because Tool() hands this context to
        // each new window.
        context.WorkDate = QDate(2024, 3, 31);
        // Company 2 gets the higher serial so a run for company 1 shows which number it starts
        // from. Taking the highest of all companies gives 17 + 1 = 18 (F0000018, 24018); taking
        // company 1's own serial would give 4 + 1 = 5.
        db().Execute(QStringLiteral("UPDATE Companies SET UniqueNum = 17 WHERE Id = 2"));
        db().Execute(QStringLiteral("UPDATE Companies SET UniqueNum = 4 WHERE Id = 1"));
        // Company 1 gets a row for each bank code from 1 to 7, so whichever bank a case picks
        // finds its debit account and codes; the "no bank row" case deletes the row for code 7 to
        // get a refusal.
        for (int code : {1, 2, 3, 4, 5, 6, 7})
            db().Execute(QStringLiteral("INSERT INTO CompanyBank (CompanyId, BankCode, "
                                        "DebitAccount, SpecialCode, BankStore) VALUES (1, ?, "
                                        "'GR1601101250000000012300695', '1234567', '0789')"),
                         {code});
        // The relation row is made first because every contract inserted by Employee refers to it
        // by id.
        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES ('Τύπος')"));
        relation = db().LastInsertId();
        const std::int64_t contract =
            Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Νίκος"),
                     QStringLiteral("111111111"), QStringLiteral("GR1601101250000000012345675"));
        // One pay in term 3, month 3, and one in term 14, month 12; the remark test reaches the
        // second by picking position 13 of the term list.
        Pay(contract, 3, 3, 900);
        Pay(contract, 14, 12, 900);
    }

    // An employee of company 1 paid through Alpha Bank; the contract.
    std::int64_t Employee(const QString &surname, const QString &name, const QString &taxNo,
                          const QString &iban)
    {
        // Each employee starts with bank code 5; ChooseBank later overwrites the code of every
        // employee at once.
        db().Execute(QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, TaxNo, iban, "
                                    "BankCode) VALUES (?, ?, ?, ?, 5)"),
                     {surname, name, taxNo, iban});
        const std::int64_t id = db().LastInsertId();
        // Ties the employee to company 1, the company whose bank rows SetUp made.
        db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                    "TeachersCompaniesCompanyId) VALUES (?, 1)"),
                     {static_cast<long long>(id)});
        // LastInsertId is read right after this insert, so the id returned is the contract's id,
        // not the employee's.
        db().Execute(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, "
                                    "RelationId, PayWay, StartDate) VALUES (?, 1, ?, 0, "
                                    "'2023-09-01')"),
                     {static_cast<long long>(id), static_cast<long long>(relation)});
        return db().LastInsertId();
    }
    void Pay(std::int64_t contract, int term, int month, double amount)
    {
        // INSERT ... SELECT takes the employee id from the contract row itself, so a pay always
        // matches its contract; a contract id with no row inserts nothing.
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayMonth, PayYear, PaySchools_ID, PayFinalAmnt) "
                                    "SELECT MasterId, Id, ?, ?, 2024, 0, ? FROM "
                                    "TeachersRelations WHERE Id = ?"),
                     {term, month, amount, static_cast<long long>(contract)});
    }

    void TearDown() override
    {
        // The tool has the MDI frame as its Qt parent but is owned by the unique_ptr, so it is
        // deleted here while the frame that the base class tears down still exists.
        tool.reset();
        MdiTest::TearDown();
    }

public:
    using MdiTest::answers;
    using MdiTest::context;
    using MdiTest::db;

    // Builds a new window each time, replacing any earlier one, with a fixed clock, the recording
    // writers and the temporary export folder; cases that loop call it again so that no choice
    // carries over from the last case.
    bank::frmTeachersTools_Bank &Tool()
    {
        shell::WindowRegistry windows = shelltest::StandInWindows();
        reports::RegisterPrintChoiceDialogs(windows, providers);
        bank::RegisterBankWindows(windows);
        shell::frmMdi &main = Open(std::move(windows));
        tool = std::make_unique<bank::frmTeachersTools_Bank>(context, messages, &main);
        // A fixed clock keeps anything the step stamps with the current time the same on every
        // run.
        tool->SetClock([] { return QDateTime(QDate(2024, 3, 8), QTime(10, 0)); });
        // The lambda captures this, so every writer the window makes appends to the fixture's
        // `recorded`, whatever kind it asks for.
        tool->SetWriterFactory(
            [this](BankWriterKind) { return std::make_unique<RecordingWriter>(recorded); });
        tool->SetExportFolder(exportDir.path());
        return *tool;
    }

    // Searches the current tool by object name; it needs Tool() first, since it passes tool.get()
    // as the place to search.
    template <typename T> T *Control(const char *name)
    {
        return shelltest::Find<T>(tool.get(), QString::fromLatin1(name));
    }
    // setCurrentIndex alone does not emit activated; emitting it by hand runs the handlers that a
    // clerk's own pick would run.
    void Choose(const char *combo, int position)
    {
        QComboBox *box = Control<QComboBox>(combo);
        box->setCurrentIndex(position);
        emit box->activated(position);
    }
    // The pays whose sent mark meets `test` ("<> 0": marked at all, "= -1": sent).
    int PaysMarked(const char *test)
    {
        return db()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPay WHERE PayIsSendToBNK ") +
                    QLatin1String(test))
            .toInt();
    }
    // The bank of the list, and the employee paid through it.
    void ChooseBank(int code)
    {
        // Every employee is moved to the chosen bank so the pays match the filter on the bank
        // code.
        db().Execute(QStringLiteral("UPDATE TeachersMaster SET BankCode = ?"), {code});
        QComboBox *banks = Control<QComboBox>("cmbBankCode");
        // The list stores its codes as qlonglong, so the code is looked up as that type.
        int position = banks->findData(QVariant::fromValue<qlonglong>(code));
        if (position < 0) {
            // The earlier banks are not offered by the list; the window still handles them.
            banks->addItem(QStringLiteral("Τράπεζα %1").arg(code),
                           QVariant::fromValue<qlonglong>(code));
            // The added item is the last one, so its position is count() - 1.
            position = banks->count() - 1;
        }
        Choose("cmbBankCode", position);
    }
    void SetDate(const QDate &date) { Control<shell::DateBox>("mhPayDate")->SetDate(date); }
    // The tool with the program's writers, set to Alpha Bank's text file of 11 March 2024, its
    // pays to be marked sent.
    void ChooseAlphaTextFile()
    {
        Tool();
        // Replaces the recording factory, so this run writes real files into the export folder.
        tool->SetWriterFactory(bank::ProgramBankWriters());
        ChooseBank(5);
        // File type position 1 is the text file; the tests answer Yes to the warning that this
        // choice raises.
        Choose("cmbBankFileType", 1);
        SetDate(QDate(2024, 3, 11));
        // The checked box is what makes a successful run mark its pays as sent.
        Control<QCheckBox>("chkLockRecords")->setChecked(true);
    }
    void Type(const char *box, const QString &text) { Control<QLineEdit>(box)->setText(text); }
    void Create() { Control<QPushButton>("cmdCreateDisk")->click(); }

    // Providers given to the print-choice dialogs registered in Tool().
    reports::ReportProviders providers;
    std::int64_t relation = 0;
    Recorded recorded;
    QTemporaryDir exportDir;
    // Empty until Tool() runs; Control and the helpers built on it need it to be set.
    std::unique_ptr<bank::frmTeachersTools_Bank> tool;
};

TEST_F(BankCreateTest, EachBankGetsItsWriterAndParameters)
{
    // An empty QString in a case means the step must pass an empty value; the check member, when
    // set, runs after the call to read context.ToolParams.
    const struct {
        const char *what;
        std::function<void(BankCreateTest &)> choose;
        BankWriterKind kind;
        QString fileName;
        QString pCode;
        QString pFileName;
        int pFileType;
        std::function<void(BankCreateTest &)> check;
    } cases[] = {
        {"Eurobank",
         [](BankCreateTest &t) {
             t.ChooseBank(2);
             t.SetDate(QDate(2024, 3, 11));
         },
         BankWriterKind::Eurobank,
         QStringLiteral("F0000018"),
         {},
         {},
         0,
         [](BankCreateTest &t) {
             // The remark is the month name and the year followed by two spaces when no display
             // month is in play.
             EXPECT_EQ(t.context.ToolParams[2].toString(), QStringLiteral("Μάρτιος 2024  "));
         }},
        {"Alpha mist",
         [](BankCreateTest &t) {
             t.ChooseBank(5);
             t.Choose("cmbBankFileType", 1);
             t.SetDate(QDate(2024, 3, 11));
             // Queues Yes for the warning about the text format; without it the run stops, as the
             // "No to the old format" refusal shows.
             t.answers.Answer(shell::Answer::Yes);
         },
         BankWriterKind::Alpha,
         {},
         QStringLiteral("24018"),
         QStringLiteral("11032024"),
         1,
         {}},
        {"Alpha mistWEB",
         [](BankCreateTest &t) {
             t.ChooseBank(5);
             t.Choose("cmbBankFileType", 2);
             t.SetDate(QDate(2024, 3, 11));
             t.answers.Answer(shell::Answer::Yes);
         },
         BankWriterKind::Alpha,
         {},
         QStringLiteral("24018"),
         QStringLiteral("11032024"),
         2,
         {}},
        {"Alpha SEPA",
         [](BankCreateTest &t) {
             t.ChooseBank(5);
             t.Choose("cmbBankFileType", 3);
             t.SetDate(QDate(2024, 3, 11));
             // For this file type the typed serial reaches the step as a number, ToolParams[3]
             // being read as 7.
             t.Type("tbDiskSerial", QStringLiteral("7"));
         },
         BankWriterKind::AlphaSepa,
         {},
         {},
         {},
         0,
         [](BankCreateTest &t) { EXPECT_EQ(t.context.ToolParams[3].toLongLong(), 7); }},
        {"Piraeus text",
         [](BankCreateTest &t) {
             t.ChooseBank(3);
             t.Choose("cmbBankFileType", 1);
             t.SetDate(QDate(2024, 3, 11));
             t.Type("tbDiskSerial", QStringLiteral("7"));
             t.answers.Answer(shell::Answer::Yes);
         },
         BankWriterKind::Pireos,
         QStringLiteral("BANK.TXT"),
         {},
         {},
         0,
         [](BankCreateTest &t) {
             EXPECT_EQ(t.context.ToolParams[3].toString(), QStringLiteral("7"));
             // For this bank the remark is a shortened month name joined to the year.
             EXPECT_EQ(t.context.ToolParams[2].toString(), QStringLiteral("Μάρτ2024"));
         }},
        {"Geniki on a Friday",
         [](BankCreateTest &t) {
             t.ChooseBank(1);
             t.SetDate(QDate(2024, 3, 8));
             // The name typed is passed unchanged, with no extension added.
             t.Type("tbFileName", QStringLiteral("ALPHASCHOOL"));
         },
         BankWriterKind::Geniki,
         QStringLiteral("ALPHASCHOOL"),
         {},
         {},
         0,
         [](BankCreateTest &t) {
             // A Friday pay date moves to the following Monday, three days later, in
             // ToolParams[1].
             EXPECT_EQ(t.context.ToolParams[1].toDate(), QDate(2024, 3, 11));
         }},
        {"Cyprus",
         [](BankCreateTest &t) {
             t.ChooseBank(4);
             t.SetDate(QDate(2024, 3, 11));
         },
         BankWriterKind::Kiprou,
         QStringLiteral("PAYROLL.TXT"),
         {},
         {},
         0,
         {}},
        {"Emporiki",
         [](BankCreateTest &t) {
             t.ChooseBank(6);
             t.SetDate(QDate(2024, 3, 11));
             // The ".txt" extension is added to the typed name, giving 12303241.txt.
             t.Type("tbFileName", QStringLiteral("12303241"));
         },
         BankWriterKind::Emporiki,
         QStringLiteral("12303241.txt"),
         {},
         {},
         0,
         {}},
        {"National",
         [](BankCreateTest &t) { t.ChooseBank(7); },
         BankWriterKind::Ethniki,
         QStringLiteral("094014201_ΜΙΣΘΟΔΟΣΙΑ_Μάρτιος_2024.csv"),
         {},
         {},
         0,
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        recorded.calls.clear();
        // A new window per case, so only this case's choices apply; recorded was cleared just
        // before.
        Tool();
        c.choose(*this);
        Create();
        // On a failure the transcript of every message shown is printed, which usually gives the
        // reason for a refusal.
        ASSERT_EQ(recorded.calls.size(), 1u) << answers.Transcript().toStdString();
        const BankFileCall &call = recorded.calls[0];
        EXPECT_EQ(call.kind, c.kind);
        EXPECT_EQ(call.fileName, c.fileName);
        EXPECT_EQ(call.pCode, c.pCode);
        EXPECT_EQ(call.pFileName, c.pFileName);
        EXPECT_EQ(call.pFileType, c.pFileType);
        EXPECT_EQ(call.inputs.windowCaption, QStringLiteral("Αρχείο Τράπεζας"));
        EXPECT_EQ(call.inputs.companyId, 1);
        // Only some cases carry a check; the others leave it empty.
        if (c.check)
            c.check(*this);
        // The step itself stores no serial.
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT MAX(UniqueNum) FROM Companies")).toInt(), 17);
    }
}

TEST_F(BankCreateTest, TheRemarkTakesTheDisplayMonthOnlyWhileItsListShows)
{
    // Banks 2 and 5 both build the remark from the term and display month lists while the month
    // list is shown.
    for (const int code : {2, 5}) {
        SCOPED_TRACE(code);
        recorded.calls.clear();
        Tool();
        Choose("cmbPayTerm", 13); // pay term 14
        // Position 12 is the month matching the term 14 pay inserted in SetUp.
        Choose("cmbPayMonths", 12);
        ChooseBank(code);
        if (code == 5) {
            Choose("cmbBankFileType", 1);
            answers.Answer(shell::Answer::Yes);
        }
        SetDate(QDate(2024, 3, 11));
        Create();
        ASSERT_EQ(recorded.calls.size(), 1u) << answers.Transcript().toStdString();
        // The expected remark is the first 13 characters of the term text, the year, the first 4
        // characters of the chosen month and a trailing space.
        const QString term = Control<QComboBox>("cmbPayTerm")->currentText().left(13);
        const QString month = Control<QComboBox>("cmbPayMonths")->itemText(12).left(4);
        EXPECT_EQ(recorded.calls[0].inputs.toolParams[2].toString(),
                  term + QStringLiteral(" 2024 ") + month + QStringLiteral(" "));
    }
    // Back to a month term: the month left in the hidden list is not the clerk's choice.
    recorded.calls.clear();
    Choose("cmbPayTerm", 2);
    // Tool() is not called again, so this is the bank 5 window from the last pass, and only the
    // term and file type are picked afresh.
    Choose("cmbBankFileType", 1);
    answers.Answer(shell::Answer::Yes);
    Create();
    ASSERT_EQ(recorded.calls.size(), 1u);
    // The remark goes back to the month name and year even though the hidden month list still
    // holds position 12.
    EXPECT_EQ(recorded.calls[0].inputs.toolParams[2].toString(), QStringLiteral("Μάρτιος 2024  "));
}

TEST_F(BankCreateTest, ARefusedRunCallsNoWriter)
{
    const QString noSerial =
        QStringLiteral("Δεν έχετε συμπληρώσει τον Α/Α Αρχείου. Παρακαλώ διορθώστε");
    const struct {
        const char *what;
        std::function<void(BankCreateTest &)> choose;
        QString text;
    } cases[] = {
        {"no pays",
         [](BankCreateTest &t) {
             t.ChooseBank(7);
             // Position 4 of the term list matches no pay in SetUp, so the filters find nothing.
             t.Choose("cmbPayTerm", 4);
         },
         QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ "
                        "διορθώστε...")},
        {"no bank row",
         [](BankCreateTest &t) {
             // The row is deleted before the bank is chosen, so the window never sees bank details
             // for code 7.
             t.db().Execute(QStringLiteral("DELETE FROM CompanyBank WHERE BankCode = 7"));
             t.ChooseBank(7);
         },
         QStringLiteral("Δεν υπάρχουν καταχωρημένα τα στοιχεία της Τράπεζας στην Εταιρία. "
                        "Παρακαλώ διορθώστε")},
        {"Piraeus serial 0",
         [](BankCreateTest &t) {
             t.ChooseBank(3);
             t.Choose("cmbBankFileType", 2);
             // A serial of 0 is refused just like a missing one.
             t.Type("tbDiskSerial", QStringLiteral("0"));
         },
         noSerial},
        {"Piraeus serial x",
         [](BankCreateTest &t) {
             t.ChooseBank(3);
             t.Choose("cmbBankFileType", 1);
             t.Type("tbDiskSerial", QStringLiteral("x"));
         },
         noSerial},
        {"Piraeus without serial", [](BankCreateTest &t) { t.ChooseBank(3); }, noSerial},
        {"Alpha SEPA without serial",
         [](BankCreateTest &t) {
             t.ChooseBank(5);
             t.Choose("cmbBankFileType", 3);
         },
         noSerial},
        {"no file type", [](BankCreateTest &t) { t.ChooseBank(5); },
         QStringLiteral("Πρέπει να επιλέξετε τον [Τύπο Αρχείου].")},
        {"empty file name", [](BankCreateTest &t) { t.ChooseBank(6); },
         QStringLiteral("Πρέπει να συμπληρώσετε το 'Όνομα Αρχείου'.")},
        {"a separator in the name",
         [](BankCreateTest &t) {
             t.ChooseBank(6);
             t.Type("tbFileName", QStringLiteral("a/b"));
         },
         QStringLiteral("Το όνομα αρχείου «a/b.txt» δεν επιτρέπεται")},
        {"No to the old format",
         [](BankCreateTest &t) {
             // No Yes is queued after answers.Clear(), so the warning about the text format ends
             // the run.
             t.ChooseBank(5);
             t.Choose("cmbBankFileType", 1);
         },
         QStringLiteral("Προσοχή! Έχετε επιλέξει δημιουργία Aρχείου [TXT]")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        recorded.calls.clear();
        // Clears both the queued answers and the message log, so the last message is this case's
        // own.
        answers.Clear();
        Tool();
        c.choose(*this);
        // The date is set after the case's choices and is the same for every case, so only the
        // choices decide the refusal.
        SetDate(QDate(2024, 3, 11));
        Create();
        EXPECT_TRUE(recorded.calls.empty());
        ASSERT_FALSE(answers.messages().empty());
        // Only the start of the message is compared, so text appended after the reason does not
        // break the check.
        EXPECT_TRUE(answers.messages().back().text.startsWith(c.text))
            << answers.messages().back().text.toStdString();
        // A refused run must leave the export folder empty and every pay unmarked.
        EXPECT_TRUE(QDir(exportDir.path()).isEmpty());
        EXPECT_EQ(PaysMarked("<> 0"), 0);
    }
}

TEST_F(BankCreateTest, TheProgramWritersMakeTheAlphaFile)
{
    ChooseAlphaTextFile();
    answers.Answer(shell::Answer::Yes);
    Create();
    // The writer makes a sub-folder for this bank and names the file after the pay date.
    EXPECT_TRUE(QFile::exists(QDir(exportDir.path()).filePath("AlphaBank_Files/mist11032024.txt")))
        << answers.Transcript().toStdString();
    // Company 1 goes from 4 to 18: the highest serial of all companies, 17, plus one.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT UniqueNum FROM Companies WHERE Id = 1")).toInt(),
              18);
    // Only the term 3 pay matches, so exactly one pay is marked sent (-1); the term 14 pay keeps
    // its mark of 0.
    EXPECT_EQ(PaysMarked("= -1"), 1);
}

// A file whose lock a FIFO or a folder takes is not written, and the clerk is told why with the
// lock named, never the system's "success" as the reason; nothing is marked sent and the FIFO is
// never opened.
TEST_F(BankCreateTest, ALockThatCannotBeHadIsToldWithItsReason)
{
    // The writer's sub-folder, made by hand below so the lock place can be put inside it.
    const QDir folder(QDir(exportDir.path()).filePath(QStringLiteral("AlphaBank_Files")));
    // The lock is a hidden file beside the target, named with a dot in front and ".lock" after.
    const QString lock = folder.filePath(QStringLiteral(".mist11032024.txt.lock"));
    for (const fixtures::LockPlaceKind kind :
         {fixtures::LockPlaceKind::Fifo, fixtures::LockPlaceKind::Folder}) {
        SCOPED_TRACE(int(kind));
        answers.Clear();
        ChooseAlphaTextFile();
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        // Puts a FIFO or a folder at the lock path, so that taking the lock there cannot succeed.
        fixtures::LockPlace place(kind, lock);
        answers.Answer(shell::Answer::Yes);
        QString skipped;
        // The run hands back an empty string; the reasons are read from the transcript afterwards.
        const auto run = [&] {
            Create();
            return QString();
        };
        // When Run returns false it fills `skipped` with why the place could not be used, and the
        // test is skipped with that text.
        if (!place.Run(run, &skipped))
            GTEST_SKIP() << skipped.toStdString();

        const QString told = answers.Transcript();
        EXPECT_TRUE(told.contains(QStringLiteral("«") + lock + QStringLiteral("»")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(place.ReasonWords())) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("Επιτυχία"))) << told.toStdString();
        // strerror(0) is the system's text for no error; seeing it would mean a stale errno was
        // reported as the reason.
        EXPECT_FALSE(told.contains(QString::fromLocal8Bit(std::strerror(0)))) << told.toStdString();
        EXPECT_FALSE(place.FifoOpened());
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("mist11032024.txt"))));
        EXPECT_EQ(PaysMarked("<> 0"), 0);
    }
}

TEST_F(BankCreateTest, ATaxNumberOfTwoEmployeesIsRefusedBeforeAnyFile)
{
    // A second employee under the placeholder tax number, which the first now carries too.
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET TaxNo = '011111111'"));
    Pay(Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Ελένη"), QStringLiteral("011111111"),
                 QStringLiteral("GR2301402220000000022222222")),
        3, 3, 800);
    // Both the recording and the program writers must refuse before any writer writes a file or
    // marks a pay.
    for (const bool program : {false, true}) {
        SCOPED_TRACE(program ? "program writers" : "recording writers");
        recorded.calls.clear();
        answers.Clear();
        Tool();
        // With the program writers nothing reaches `recorded`, so for this pass the empty folder
        // and the pay marks carry the check.
        if (program)
            tool->SetWriterFactory(bank::ProgramBankWriters());
        ChooseBank(3);
        Choose("cmbBankFileType", 2);
        SetDate(QDate(2024, 3, 11));
        Type("tbDiskSerial", QStringLiteral("7"));
        Control<QCheckBox>("chkLockRecords")->setChecked(true);
        Create();
        EXPECT_TRUE(recorded.calls.empty());
        // Exactly one message: the refusal, with no progress or success box before it.
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        const shell::Message &refusal = answers.messages()[0];
        EXPECT_EQ(refusal.icon, shell::MessageIcon::Warning);
        EXPECT_EQ(refusal.title, QStringLiteral("Δημιουργία Αρχείου Τραπέζης"));
        EXPECT_TRUE(refusal.text.contains(QStringLiteral("Αλεξίου Νίκος")));
        EXPECT_TRUE(refusal.text.contains(QStringLiteral("Βασιλείου Ελένη")));
        // The shared number is shown in parentheses after the names of the employees who share it.
        EXPECT_TRUE(refusal.text.contains(QStringLiteral("(011111111)")));
        EXPECT_TRUE(QDir(exportDir.path()).isEmpty());
        EXPECT_EQ(PaysMarked("<> 0"), 0);
    }
}

// The files of the three kinds of writer, each from the program's writers: a text file read
// twice (its totals, then its lines), a text file read once, and a transfer file.
struct WrittenFile {
    const char *what;
    // Picks the bank and file type and queues any answer the run will ask for; the date and the
    // lock box are left to each test.
    std::function<void(BankCreateTest &)> choose;
    QString file; // below the export folder
};

// The three files, each with the path expected below the export folder.
const WrittenFile kWrittenFiles[] = {
    {"Alpha mist",
     [](BankCreateTest &t) {
         t.ChooseBank(5);
         t.Choose("cmbBankFileType", 1);
         t.answers.Answer(shell::Answer::Yes);
     },
     QStringLiteral("AlphaBank_Files/mist11032024.txt")},
    {"National", [](BankCreateTest &t) { t.ChooseBank(7); },
     QStringLiteral("094014201_ΜΙΣΘΟΔΟΣΙΑ_Μάρτιος_2024.csv")},
    {"Piraeus SEPA",
     [](BankCreateTest &t) {
         t.ChooseBank(3);
         t.Choose("cmbBankFileType", 2);
         t.Type("tbDiskSerial", QStringLiteral("7"));
     },
     QStringLiteral("PRS1234567240311007.xml")},
};

// Every file under the export folder, its sub-folders too.
QStringList FilesUnder(const QString &folder)
{
    // Paths relative to the folder; hidden files are listed, so a lock file left behind would
    // show, while empty folders are not listed.
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

TEST_F(BankCreateTest, TheFileAndTheCheckOfItsTaxNumbersComeFromTheWritersRead)
{
    // The bank account numbers of the two employees, searched for in the written file.
    const QString alexiouIban = QStringLiteral("GR1601101250000000012345675");
    const QString vasiliouIban = QStringLiteral("GR2301402220000000022222222");
    // The phrase the refusal uses when two employees share a tax number.
    const QString shared = QStringLiteral("Ίδιο Αριθμό Φορολογικού Μητρώου");
    // Βασιλείου carries Αλεξίου's tax number; paid in March unless `paid` is false.
    const auto secondHolder = [&](bool paid) {
        // Every current employee gets the shared number before the second employee is added with
        // it.
        db().Execute(QStringLiteral("UPDATE TeachersMaster SET TaxNo = '011111111'"));
        const std::int64_t contract = Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Ελένη"),
                                               QStringLiteral("011111111"), vasiliouIban);
        // Month 4 keeps the second pay out of the March selection until the "elsewhere" SQL moves
        // it in.
        Pay(contract, 3, paid ? 3 : 4, 800);
    };
    const struct {
        const char *what;
        bool paid;             // Βασιλείου's pay is in March when the clerk clicks
        const char *elsewhere; // what another workstation saves before the writer reads
        bool written;
        QString said; // in a box of the run
    } cases[] = {
        {"the second holder's pay deleted", true,
         "DELETE FROM TeachersPay WHERE PayMasterId = (SELECT Id FROM TeachersMaster WHERE "
         "SurName = 'Βασιλείου')",
         true, QStringLiteral("επιτυχώς")},
        {"a second holder paid", false,
         "UPDATE TeachersPay SET PayMonth = 3 WHERE PayMasterId = (SELECT Id FROM "
         "TeachersMaster WHERE SurName = 'Βασιλείου')",
         false, shared},
        {"every pay deleted", true, "DELETE FROM TeachersPay", false, bank::NoBankPaysText()},
    };
    for (const WrittenFile &file : kWrittenFiles) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(file.what) + ": " + c.what);
            // Each pass starts again from one pay of the first employee and no second employee.
            db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
            db().Execute(QStringLiteral("DELETE FROM TeachersMaster WHERE SurName = 'Βασιλείου'"));
            // Reads the first contract row, which is the first employee's, since the second
            // employee's contract was made later in each pass.
            const std::int64_t contract =
                db().Scalar(QStringLiteral("SELECT Id FROM TeachersRelations")).toInt();
            Pay(contract, 3, 3, 900);
            secondHolder(c.paid);
            // Emptied and made again, so FilesUnder sees only this pass's output.
            QDir(exportDir.path()).removeRecursively();
            QDir().mkpath(exportDir.path());
            answers.Clear();
            Tool();
            // Another workstation, which no box of the run may keep waiting.
            db::Database other = db::Database::Open(data.databasePath(), {.busyTimeoutMs = 0});
            QStringList keptOut;
            // Each time a message is shown, a write that changes nothing is tried from the other
            // connection; a failure records the text of the box that kept it out.
            answers.WhileShown([&](const shell::Message &message) {
                try {
                    other.Execute(QStringLiteral("UPDATE Companies SET UniqueNum = UniqueNum "
                                                 "WHERE Id = 2"));
                } catch (const db::Error &) {
                    keptOut << message.text;
                }
            });
            // Runs the other connection's SQL just before each writer is made, so the check and
            // the file must come from what the writer reads, not from what was true at the click.
            tool->SetWriterFactory(
                [&other, &c, program = bank::ProgramBankWriters()](BankWriterKind kind) {
                    other.Execute(QString::fromUtf8(c.elsewhere));
                    return program(kind);
                });
            file.choose(*this);
            SetDate(QDate(2024, 3, 11));
            Control<QCheckBox>("chkLockRecords")->setChecked(true);
            Create();
            // The callback holds `other` by reference, so it is cleared before `other` goes out of
            // scope.
            answers.WhileShown({});

            EXPECT_TRUE(keptOut.isEmpty()) << keptOut.join(QLatin1Char('\n')).toStdString();
            // The expected file when written, otherwise no file at all, lock files included.
            EXPECT_EQ(FilesUnder(exportDir.path()),
                      c.written ? QStringList{file.file} : QStringList())
                << answers.Transcript().toStdString();
            ASSERT_FALSE(answers.messages().empty());
            const shell::Message &last = answers.messages().back();
            EXPECT_TRUE(last.text.contains(c.said)) << answers.Transcript().toStdString();
            // "The file was not created" must appear exactly when no file was written.
            EXPECT_EQ(last.text.contains(QStringLiteral("Το αρχείο δεν δημιουργήθηκε.")),
                      !c.written);
            if (c.said == shared) {
                EXPECT_EQ(last.title, QStringLiteral("Δημιουργία Αρχείου Τραπέζης"));
            }
            EXPECT_EQ(answers.Transcript().contains(shared), c.said == shared);
            // Only a written file marks the pay it holds.
            EXPECT_EQ(PaysMarked("<> 0"), c.written ? 1 : 0);
            if (c.written) {
                QFile written(QDir(exportDir.path()).filePath(file.file));
                ASSERT_TRUE(written.open(QIODevice::ReadOnly));
                const QByteArray content = written.readAll();
                // The second employee's pay is gone, so only the first employee's account may
                // appear in the file.
                EXPECT_TRUE(content.contains(alexiouIban.toLatin1()));
                EXPECT_FALSE(content.contains(vasiliouIban.toLatin1()));
            }
        }
    }
}

// The statements of a connection that run the text `sql` from its start, counted.
class SelectionRuns {
public:
    // Traces each statement of the connection as it starts to run, storing its SQL text.
    explicit SelectionRuns(db::Database &database) : database_(database)
    {
        sqlite3_trace_v2(database_.handle(), SQLITE_TRACE_STMT, &SelectionRuns::Seen, this);
    }
    // Removes the trace, so nothing calls back into a destroyed object.
    ~SelectionRuns() { sqlite3_trace_v2(database_.handle(), 0, nullptr, nullptr); }
    // Counts runs whose stored text equals `sql` exactly; any other text does not count.
    int Of(const QString &sql) const { return int(std::count(run_.begin(), run_.end(), sql)); }

private:
    // The return value of a trace callback is ignored by SQLite; 0 is returned all the same.
    static int Seen(unsigned, void *self, void *statement, void *)
    {
        static_cast<SelectionRuns *>(self)->run_
            << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        return 0;
    }
    db::Database &database_;
    QStringList run_;
};

TEST_F(BankCreateTest, TheSelectionRunsOnceForEachPassOfTheWriter)
{
    // A second employee with a number of their own, so the check of shared tax numbers passes and
    // the file is written.
    Pay(Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Ελένη"), QStringLiteral("222222222"),
                 QStringLiteral("GR2301402220000000022222222")),
        3, 3, 800);
    // The first and third writers read the selection twice, once for totals and once for lines;
    // the second reads it once.
    const int passes[] = {2, 1, 2}; // of kWrittenFiles, in their order
    int i = 0;
    for (const WrittenFile &file : kWrittenFiles) {
        SCOPED_TRACE(file.what);
        answers.Clear();
        Tool();
        tool->SetWriterFactory(bank::ProgramBankWriters());
        file.choose(*this);
        SetDate(QDate(2024, 3, 11));
        int runs = 0;
        {
            // The block ends the trace before the file is checked, so only the statements of
            // Create are counted.
            const SelectionRuns selection(db());
            Create();
            // context.BankToolSql is the selection text the step runs, matched against each traced
            // statement.
            runs = selection.Of(context.BankToolSql);
        }
        EXPECT_TRUE(QFile::exists(QDir(exportDir.path()).filePath(file.file)))
            << answers.Transcript().toStdString();
        EXPECT_EQ(runs, passes[i++]);
    }
}

TEST_F(BankCreateTest, ACompleteRunSaysItIsComplete)
{
    const QString stopped = QStringLiteral("διακόπηκε");
    for (const WrittenFile &c : kWrittenFiles) {
        SCOPED_TRACE(c.what);
        answers.Clear();
        // Unmarks the pays left by the last pass, so each pass must mark its own one pay again.
        db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIsSendToBNK = 0"));
        Tool();
        tool->SetWriterFactory(bank::ProgramBankWriters());
        c.choose(*this);
        SetDate(QDate(2024, 3, 11));
        Control<QCheckBox>("chkLockRecords")->setChecked(true);
        Create();
        EXPECT_TRUE(QFile::exists(QDir(exportDir.path()).filePath(c.file)))
            << answers.Transcript().toStdString();
        ASSERT_FALSE(answers.messages().empty());
        // No message of a complete run may say it was stopped, not only the last one.
        for (const shell::Message &message : answers.messages())
            EXPECT_FALSE(message.text.contains(stopped)) << message.text.toStdString();
        EXPECT_TRUE(answers.messages().back().text.contains(QStringLiteral("επιτυχώς")))
            << answers.Transcript().toStdString();
        EXPECT_EQ(PaysMarked("= -1"), 1);
        // Nothing of the run is left to open afterwards.
        for (const QWidget *progress :
             tool->findChildren<QWidget *>(QStringLiteral("bankProgress")))
            EXPECT_TRUE(progress->isHidden());
    }
}

TEST_F(BankCreateTest, ALockedDatabaseIsToldAsBusyAndKeepsTheWindow)
{
    const struct {
        const char *what;
        int bank;
        int fileType;
    } cases[] = {
        {"a text file", 3, 2},
        {"a SEPA file", 5, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Tool();
        tool->SetWriterFactory(bank::ProgramBankWriters());
        tool->show();
        ChooseBank(c.bank);
        Choose("cmbBankFileType", c.fileType);
        SetDate(QDate(2024, 3, 11));
        Type("tbDiskSerial", QStringLiteral("7"));
        Control<QCheckBox>("chkLockRecords")->setChecked(true);
        // Another workstation holds the database past the busy time-out.
        auto other = std::make_unique<fixtures::HeldElsewhere>(data.databasePath(),
                                                               QStringLiteral("BEGIN EXCLUSIVE"));
        // 50 ms keeps each wait for the busy database short.
        db().SetBusyTimeout(50);
        // The button that lists the employees and the button that creates the file must both
        // report the lock the same way.
        for (const char *button : {"cmdTeachers", "cmdCreateDisk"}) {
            SCOPED_TRACE(button);
            // Each press is an event of its own, after what the set-up and the last press left.
            QCoreApplication::processEvents();
            answers.Clear();
            Control<QPushButton>(button)->click();
            ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
            // Told as busy, never as a fault to report to the maker.
            EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
            EXPECT_EQ(answers.messages()[0].text, fixtures::BusyText());
            // The window stays open and keeps the clerk's choices, so the run can be tried again
            // once the lock is gone.
            EXPECT_TRUE(tool->isVisible());
            EXPECT_TRUE(Control<QCheckBox>("chkLockRecords")->isChecked());
            EXPECT_EQ(Control<QLineEdit>("tbDiskSerial")->text(), QStringLiteral("7"));
        }
        // The lock is released before the export folder and the pay marks are checked.
        other.reset();
        EXPECT_TRUE(QDir(exportDir.path()).isEmpty());
        EXPECT_EQ(PaysMarked("<> 0"), 0);
    }
}

TEST_F(BankCreateTest, EmporikiAndItsFileNameShowWholeGrab)
{
    Tool();
    ChooseBank(6);
    SetDate(QDate(2024, 3, 11));
    Type("tbFileName", QStringLiteral("12303241"));
    // With bank 6 chosen and its file name typed, no text of the window may be cut short; the list
    // of cut texts is printed if any are found.
    EXPECT_TRUE(shelltest::ClippedTexts(*tool).isEmpty())
        << shelltest::ClippedTexts(*tool).join(QLatin1Char(' ')).toStdString();
    // Saves a picture of the window under this name when one is wanted.
    EXPECT_TRUE(
        fixtures::GrabIfWanted(tool.get(), QStringLiteral("frmTeachersTools_Bank_Emporiki")));
}

} // namespace banktest
