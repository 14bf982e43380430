/*
 * Tests the window's file exports: the month and file-name planning of the fund contribution
 * files, the staff table export (404), the annual leave export (517) and report 510's fund files.
 * The fixture seeds one company, one teacher with one contract and four monthly pay rows. It then
 * opens the reports window with a file-export provider that records each FileExportCall and,
 * unless withWriter was cleared first, a fund writer that forwards to StandInWriter. Each test
 * picks a report, sets its filters, queues answers to the window's questions and presses cmdFile.
 * It then checks the recorded calls, the writer's state, the files in the export folder and the
 * messages shown.
 */
#include "platform/files/files.h"
#include "reports/window/file_export_plan.h"
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/report_dispatch.h"
#include "reports/window/tests/report_choice.h"
#include "reports/window/windows.h"
#include "shell/controls/date_box.h"
#include "shell/window_registry.h"
#include "testing/shell/mdi_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

using shelltest::Find;

// FundFileMonths yields every year/month from the start to the end inclusive, across year ends,
// and nothing when the start lies after the end; 12/2021 to 1/2023 is 1 + 12 + 1 = 14 months.
TEST(FundFilePlan, MonthsAndNames)
{
    using Months = std::vector<std::pair<int, int>>;
    struct Case {
        int yearFrom, from, yearTo, to;
        Months months;
    };
    const Case cases[] = {
        {2022, 11, 2023, 2, {{2022, 11}, {2022, 12}, {2023, 1}, {2023, 2}}},
        {2023, 3, 2023, 3, {{2023, 3}}},
        {2023, 4, 2023, 3, {}},
        {2024, 1, 2023, 12, {}},
    };
    for (const Case &c : cases) {
        Months months;
        for (const reports::FundMonth &m :
             reports::FundFileMonths(c.yearFrom, c.from, c.yearTo, c.to))
            months.emplace_back(m.year, m.month);
        EXPECT_EQ(months, c.months) << c.yearFrom << "/" << c.from;
    }
    EXPECT_EQ(reports::FundFileMonths(2021, 12, 2023, 1).size(), 14u);

    // The name is K, two-digit year, two-digit month, 01, then the employer number zero-padded to
    // nine digits: 2023, 5, "12345" gives K 23 05 01 000012345.
    EXPECT_EQ(reports::FundFileName(2023, 5, QStringLiteral("12345")),
              QStringLiteral("K230501000012345"));
    // Surrounding spaces are trimmed before padding, so " 123456789 " keeps its nine digits
    // unchanged.
    EXPECT_EQ(reports::FundFileName(2030, 12, QStringLiteral(" 123456789 ")),
              QStringLiteral("K301201123456789"));
    // Refused: a slash, dots, ten digits, empty, blank, an inner space and digits outside ASCII.
    for (const char *refused : {"12/45", "..", "1234567890", "", "  ", "12 45", "١٢"})
        EXPECT_FALSE(reports::EmployerNumberFitsFileName(QString::fromUtf8(refused))) << refused;
    // Nine digits with leading zeros and surrounding spaces are accepted.
    EXPECT_TRUE(reports::EmployerNumberFitsFileName(QStringLiteral(" 000012345 ")));
    // The fund names double as the export folder names checked by the fund file tests.
    EXPECT_EQ(reports::FundName(QStringLiteral("F03")), QStringLiteral("ΤΕΑΧ"));
    EXPECT_EQ(reports::FundName(QStringLiteral("F04")), QStringLiteral("ΤΕΑΕΙΓΕ"));
}

// A writer that records its calls and writes a line per row; it fails in the month named.
struct StandInWriter {
    // Every file name asked for, in call order, including that of a month that then fails.
    std::vector<QString> names;
    QString folder;
    // Zero matches no month, so by default the writer never fails.
    int failInMonth = 0;
    // The clerk presses "Διακοπή" while this month is written.
    int stopInMonth = 0;
    // Set once any call asks for the employee amounts to be copied, and never cleared.
    bool copied = false;

    // Records the call first, so failing and stopped months still show in names and folder.
    bool operator()(reports::FundFileCall &call)
    {
        names.push_back(call.fileName);
        folder = call.folder;
        copied = copied || call.copyAmnts;
        // Cancelling comes before writing, so the month being written is still completed; the
        // export is expected to stop only before the next month.
        if (call.month.toInt() == stopInMonth)
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<QProgressDialog *>(widget))
                    progress->cancel();
        // Returns before the folder and file are made, so a failing month leaves no file behind.
        if (call.month.toInt() == failInMonth)
            return false;
        QDir().mkpath(call.folder);
        QFile file(QDir(call.folder).filePath(call.fileName));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // Consumes call.rows in place, which is why the call is taken by non-const reference.
        for (; !call.rows.Eof(); call.rows.MoveNext())
            file.write(call.rows.Field(QStringLiteral("PayId")).toString().toUtf8() + "\n");
        return true;
    }
};

// Shares one database, one MDI window and one temporary export folder per test; exports and writer
// are filled by the provider closures that capture this.
class FileExportTest : public shelltest::MdiTest {
protected:
    void SetUp() override
    {
        shelltest::MdiTest::SetUp();
        // Points exports at the temporary folder, so FilesWritten sees only this test's files.
        files::SetExportFolder(exportDir.path());
        // The protocol number and date are split at '#' by the 404 question; TeaxNo is the F03
        // employer number behind the ...000012345 file names.
        db().Execute(QStringLiteral(
            "UPDATE Companies SET ProtocolDetails = '123#01/02/2020', TeaxNo = '12345' "
            "WHERE Id = 1"));
        db().Execute(QStringLiteral(
            "INSERT INTO Relations (Id, Relation, RelationType) VALUES (3, 'Αορίστου', 1)"));
        db().Execute(QStringLiteral("INSERT INTO TeachersMaster (Id, SurName, Name, FathersName) "
                                    "VALUES (1, 'Αλεξίου', 'Άννα', 'Γεώργιος')"));
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, TeachersCompaniesCompanyId, "
            "TeachersCompaniesPaused) VALUES (1, 1, 0)"));
        // The only contract; its Id 1 is what the staff table export must list.
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, StartDate, "
            "EnabledRelation) VALUES (1, 1, 1, 3, '2022-09-01', -1)"));
        // PayTermId equals the month, so the months 11/2022 to 2/2023 carry terms 11, 12, 1 and 2;
        // the annual leave test depends on these.
        for (const auto &[year, month] : {std::pair{2022, 11}, {2022, 12}, {2023, 1}, {2023, 2}})
            db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, "
                                        "PayTeacherRelationId, PayYear, PayMonth, PayTermId, "
                                        "PaySchools_ID) VALUES (1, 1, ?, ?, ?, 0)"),
                         {year, month, month});
    }

    // Builds the window registry and providers only on the first call of a test; later calls reuse
    // the same window and only pick another report, so withWriter must be set before the first
    // call.
    reports::frmTeachersReports0 *OpenCode(int code)
    {
        if (!mdi) {
            shell::WindowRegistry windows = shell::ProgramWindows({});
            reports::ReportProviders providers;
            providers.RegisterFileExport([this](shell::WorkingContext &, shell::MessageService &,
                                                const reports::FileExportCall &call) {
                exports.push_back(call);
                return true;
            });
            // Without this registration the window has no fund writer at all; the last test relies
            // on that.
            if (withWriter)
                providers.RegisterFundFileWriter(
                    [this](shell::WorkingContext &, shell::MessageService &,
                           reports::FundFileCall &call) { return writer(call); });
            reports::RegisterReportWindows(windows, providers);
            Open(std::move(windows));
            mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        }
        auto *window = qobject_cast<reports::frmTeachersReports0 *>(
            mdi->ChildWindow(QStringLiteral("frmTeachersReports0")));
        // Picks the report, closes the main filter panel and continues, as a clerk would before
        // pressing cmdFile.
        reportwintest::PickReport(db(), window, code);
        reportwintest::Click(window, QStringLiteral("cmdCloseMainFilters"));
        reportwintest::Click(window, QStringLiteral("cmdContinue"));
        return window;
    }

    // Report 510 over the months 11/2022 to 2/2023 with the funds of `codes`.
    reports::frmTeachersReports0 *OpenFunds(const QStringList &codes, int from = 11, int to = 2)
    {
        reports::frmTeachersReports0 *window = OpenCode(510);
        // The fund list sits on the other filters panel, which is opened only when hidden so a
        // second call does not toggle it shut.
        if (!Find<QWidget>(window, QStringLiteral("lstSystemPayOut"))->isVisible())
            reportwintest::Click(window, QStringLiteral("cmdOtherFilters"));
        auto *funds = Find<QListWidget>(window, QStringLiteral("lstSystemPayOut"));
        // Each item carries its SystemPayOut ID as UserRole data; every item is set, so checks
        // left by an earlier call never carry over.
        for (int i = 0; i < funds->count(); ++i) {
            const QString code =
                db().Query(QStringLiteral("SELECT Code FROM SystemPayOut WHERE ID = ?"),
                           {funds->item(i)->data(Qt::UserRole).toLongLong()})
                    .Field(0)
                    .toString();
            funds->item(i)->setCheckState(codes.contains(code) ? Qt::Checked : Qt::Unchecked);
        }
        Find<QSpinBox>(window, QStringLiteral("mhYearFrom"))->setValue(2022);
        auto *termFrom = Find<QComboBox>(window, QStringLiteral("cmbPayTermFrom"));
        // Terms are chosen by their data value, not by position.
        termFrom->setCurrentIndex(termFrom->findData(from));
        Find<QSpinBox>(window, QStringLiteral("mhYearTo"))->setValue(2023);
        auto *termTo = Find<QComboBox>(window, QStringLiteral("cmbPayTermTo"));
        termTo->setCurrentIndex(termTo->findData(to));
        // cmbViewExtra's second entry is chosen before closing the panel.
        Find<QComboBox>(window, QStringLiteral("cmbViewExtra"))->setCurrentIndex(1);
        reportwintest::Click(window, QStringLiteral("cmdCloseOtherFilters504"));
        return window;
    }

    // The text of each message shown since the last answers.Clear, in order.
    QStringList Texts() const
    {
        QStringList texts;
        for (const shell::Message &message : answers.messages())
            texts << message.text;
        return texts;
    }

    // Lists only the ΤΕΑΧ folder, sorted by name, so the F03 tests can compare whole lists.
    QStringList FilesWritten() const
    {
        return QDir(exportDir.path() + QStringLiteral("/ARXEIA_EISFORWN/ΤΕΑΧ"))
            .entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir exportDir;
    bool withWriter = true;
    StandInWriter writer;
    std::vector<reports::FileExportCall> exports;
};

TEST_F(FileExportTest, StaffTableQuotesTheFirstDeclarationAndReadsTheContracts)
{
    reports::frmTeachersReports0 *window = OpenCode(404);
    // The queued No declines the question, so no export may follow.
    answers.Answer(shell::Answer::No);
    reportwintest::Click(window, QStringLiteral("cmdFile"));
    ASSERT_EQ(answers.messages().size(), 1u);
    const shell::Message &question = answers.messages()[0];
    EXPECT_EQ(question.buttons, shell::MessageButtons::YesNo);
    EXPECT_EQ(question.defaultAnswer, shell::Answer::No);
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("Δημιουργία αρχείου XML E4\n\n")));
    EXPECT_TRUE(question.text.contains(QStringLiteral("\n- Αρ. Πρωτοκόλλου= 123\n")));
    EXPECT_TRUE(question.text.contains(QStringLiteral("\n- Ημερομηνία Πρωτοκόλλου= 01/02/2020\n")));
    EXPECT_TRUE(question.text.endsWith(QStringLiteral("\n\nΣυνέχεια;")));
    EXPECT_TRUE(exports.empty());

    // Clearing drops both the recorded messages and any answers still queued.
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    reportwintest::Click(window, QStringLiteral("cmdFile"));
    // The transcript is printed on failure to show which message stopped the export.
    ASSERT_EQ(exports.size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(exports[0].code, 404);
    // The contract listing's statement, the code back to the staff table.
    EXPECT_TRUE(exports[0].sql.startsWith(QStringLiteral(
        "SELECT DISTINCT TeachersCompanies.*, TeachersRelations.*, TeachersMaster.*, "
        "Relations.*")))
        << exports[0].sql.toStdString();
    // The window is back on report 404 after the export.
    EXPECT_EQ(window->ReportCode(), 404);

    // A company that cannot be read is told, nothing asked.
    context.CurrentCompanyId = 42;
    answers.Clear();
    reportwintest::Click(window, QStringLiteral("cmdFile"));
    EXPECT_EQ(exports.size(), 1u);
    EXPECT_EQ(window->ReportCode(), 404);
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].buttons, shell::MessageButtons::Ok);
}

// The staff table reads the contracts of its own panels, whatever report was opened before it
// and whatever that report left in the panels they share.
TEST_F(FileExportTest, StaffTableReadsTheSameContractsWhateverWasOpenedBefore)
{
    // Opens an earlier report first, unless before is 0, then opens 404, exports with Yes and runs
    // the exported SQL; with no single export it returns the transcript so the mismatch shows why.
    const auto exported = [this](int before) {
        if (before != 0) {
            reports::frmTeachersReports0 *window = OpenCode(before);
            // A contract start that no contract has, typed into the listing's panel.
            if (before == 200)
                Find<shell::DateBox>(window, QStringLiteral("mhStartDateFrom"))
                    ->SetDate(QDate(2030, 1, 1));
            reportwintest::Click(window, QStringLiteral("cmdCloseMainFilters"));
        }
        reports::frmTeachersReports0 *window = OpenCode(404);
        exports.clear();
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        reportwintest::Click(window, QStringLiteral("cmdFile"));
        QStringList contracts;
        if (exports.size() != 1)
            return QStringList{answers.Transcript()};
        for (db::Recordset rs = db().Query(exports[0].sql); !rs.Eof(); rs.MoveNext())
            contracts << rs.Field(QStringLiteral("TeachersRelations.Id")).toString();
        return contracts;
    };
    // Alone must list only the seeded contract; each earlier report must leave that result
    // unchanged.
    const QStringList alone = exported(0);
    ASSERT_EQ(alone, QStringList{QStringLiteral("1")});
    for (const int before : {704, 709, 200, 401, 720}) {
        SCOPED_TRACE(before);
        EXPECT_EQ(exported(before), alone);
    }
}

TEST_F(FileExportTest, AnnualLeaveBuildsItsOwnStatement)
{
    reports::frmTeachersReports0 *window = OpenCode(517);
    // Picks one of 517's XML choices, then the year in mhYearFrom.
    Find<QRadioButton>(window, QStringLiteral("ob517XML_1"))->setChecked(true);
    Find<QSpinBox>(window, QStringLiteral("mhYearFrom"))->setValue(2022);
    answers.Answer(shell::Answer::No);
    reportwintest::Click(window, QStringLiteral("cmdFile"));
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    const QString question = answers.messages()[0].text;
    EXPECT_TRUE(question.startsWith(
        QStringLiteral("Έχετε επιλέξει την δημιουργία αρχείου XML για το έτος 2022\n\n")));
    EXPECT_TRUE(question.contains(QStringLiteral("Προσοχή! Στο Αρχείο θα εμφανιστούν μόνο")));
    EXPECT_TRUE(question.endsWith(QStringLiteral(".\n\nΕίσαστε σίγουροι;")));
    EXPECT_TRUE(exports.empty());

    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    reportwintest::Click(window, QStringLiteral("cmdFile"));
    ASSERT_EQ(exports.size(), 1u);
    const reports::FileExportCall &call = exports[0];
    EXPECT_EQ(call.code, 517);
    EXPECT_EQ(call.reportText, QStringLiteral("EA"));
    // The export carries the filters as a list whose index 1 holds the year and index 8 zero.
    EXPECT_EQ(call.filters[1], QVariant(2022));
    EXPECT_EQ(call.filters[8], QVariant(0));
    // With no employees chosen the statement has no employee restriction and reads only terms 34,
    // 16 and 33.
    EXPECT_FALSE(call.sql.contains(QStringLiteral("TeachersMaster.Id In")));
    EXPECT_TRUE(call.sql.contains(QStringLiteral("AND PayTermId in (34,16,33)")));
    EXPECT_TRUE(call.sql.contains(QStringLiteral("WHERE payYear = 2022")));
    int rows = 0;
    for (db::Recordset rs = db().Query(call.sql); !rs.Eof(); rs.MoveNext())
        ++rows;
    // The seeded pay rows carry terms 11, 12, 1 and 2, so none match.
    EXPECT_EQ(rows, 0);

    // From the pay period, for chosen employees.
    const QString sql = reports::AnnualLeaveSql(QStringLiteral("1,2"), 1, 2022, QVariant(11));
    EXPECT_TRUE(sql.contains(QStringLiteral(" TeachersMaster.Id In (1,2) AND ")));
    EXPECT_TRUE(sql.contains(QStringLiteral("  AND PayTermId in (11)")));
    rows = 0;
    for (db::Recordset rs = db().Query(sql); !rs.Eof(); rs.MoveNext())
        ++rows;
    EXPECT_EQ(rows, 1);
}

TEST_F(FileExportTest, FundFilesOneAMonthFromTheFirst)
{
    reports::frmTeachersReports0 *window = OpenFunds({QStringLiteral("F03")});
    // Checking copy makes the question say Ναι for copying the employee amounts.
    Find<QCheckBox>(window, QStringLiteral("chkCopyAmnts"))->setChecked(true);
    answers.Answer(shell::Answer::Yes);
    reportwintest::Click(window, QStringLiteral("cmdFile"));
    // One file per month in order, each named from TeaxNo 12345.
    EXPECT_EQ(writer.names, (std::vector<QString>{QStringLiteral("K221101000012345"),
                                                  QStringLiteral("K221201000012345"),
                                                  QStringLiteral("K230101000012345"),
                                                  QStringLiteral("K230201000012345")}));
    EXPECT_EQ(FilesWritten().size(), 4);
    // Exactly the question and the success message, the latter naming the folder in native
    // separators.
    ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
    const shell::Message &question = answers.messages()[0];
    EXPECT_EQ(question.title, QStringLiteral("Δημιουργία Αρχείων Εισφορών"));
    EXPECT_TRUE(question.text.contains(
        QStringLiteral("\nΜε Αντιγραφή Ποσών Εργαζομένου σε Εργοδότη: Ναι\n\nΤαμείο Εξαγωγής: "
                       "ΤΕΑΧ\n\n")));
    EXPECT_EQ(answers.messages()[1].text,
              QStringLiteral("Η διαδικασία δημιουργίας των αρχείου ολοκληρώθηκε επιτυχώς.\nΤα "
                             "αρχεία βρίσκονται στο φάκελο: ") +
                  QDir::toNativeSeparators(writer.folder));
    EXPECT_TRUE(writer.folder.endsWith(QStringLiteral("/ARXEIA_EISFORWN/ΤΕΑΧ")));
}

TEST_F(FileExportTest, FundFilesStopAtTheFirstFailure)
{
    // November succeeds; December fails after being recorded, so both are named but only
    // November's file exists.
    writer.failInMonth = 12;
    reports::frmTeachersReports0 *window = OpenFunds({QStringLiteral("F03")});
    answers.Answer(shell::Answer::Yes);
    reportwintest::Click(window, QStringLiteral("cmdFile"));
    EXPECT_EQ(writer.names.size(), 2u);
    EXPECT_EQ(FilesWritten(), QStringList{QStringLiteral("K221101000012345")});
    // The question only: the writer told its failure, no success.
    EXPECT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
}

TEST_F(FileExportTest, FundFilesStopBetweenMonths)
{
    // The cancel comes while November is written: November's file is finished and December is
    // never asked for.
    writer.stopInMonth = 11;
    reports::frmTeachersReports0 *window = OpenFunds({QStringLiteral("F03")});
    answers.Answer(shell::Answer::Yes);
    reportwintest::Click(window, QStringLiteral("cmdFile"));
    EXPECT_EQ(FilesWritten(), QStringList{QStringLiteral("K221101000012345")});
    ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages()[1].text.startsWith(
        QStringLiteral("Η δημιουργία των αρχείων διακόπηκε.")));
}

// The second fund never copies the employee's amounts, and its question says so.
TEST_F(FileExportTest, FundFilesOfTheSecondFundCopyNothing)
{
    // F04 reads its employer number from TeaigeNo, giving the ...000000777 name.
    db().Execute(QStringLiteral("UPDATE Companies SET TeaigeNo = '777' WHERE Id = 1"));
    reports::frmTeachersReports0 *window = OpenFunds({QStringLiteral("F04")});
    // Checked, yet the question says Όχι and no call asks for copying.
    Find<QCheckBox>(window, QStringLiteral("chkCopyAmnts"))->setChecked(true);
    answers.Answer(shell::Answer::Yes);
    reportwintest::Click(window, QStringLiteral("cmdFile"));
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_TRUE(answers.messages()[0].text.contains(
        QStringLiteral("Εργοδότη: Όχι\n\nΤαμείο Εξαγωγής: ΤΕΑΕΙΓΕ\n")));
    EXPECT_EQ(writer.names.front(), QStringLiteral("K221101000000777"));
    EXPECT_FALSE(writer.copied);
    EXPECT_TRUE(writer.folder.endsWith(QStringLiteral("/ARXEIA_EISFORWN/ΤΕΑΕΙΓΕ")));
}

TEST_F(FileExportTest, FundFileRefusals)
{
    // Each case expects exactly one message and no writer call.
    const QString correct = QStringLiteral("\nΠαρακαλώ διορθώστε.");
    struct Case {
        const char *name;
        QStringList funds;
        int from;
        const char *update;
        QString text;
    };
    const Case cases[] = {
        {"no fund",
         {},
         11,
         nullptr,
         QStringLiteral("Προσοχή! Πρέπει να έχετε επιλέξει ένα Ταμείο από τα Πρόσθετα Φίλτρα για "
                        "να συνεχίσετε.") +
             correct},
        {"two funds",
         {QStringLiteral("F03"), QStringLiteral("F04")},
         11,
         nullptr,
         QStringLiteral("Προσοχή! Πρέπει να έχετε επιλέξει ΜΟΝΟ ένα Ταμείο από τα Πρόσθετα "
                        "Φίλτρα.") +
             correct},
        {"a special term",
         {QStringLiteral("F03")},
         14,
         nullptr,
         QStringLiteral("Προσοχή! Πρέπει να έχετε επιλέξει ΜΟΝΟ περιόδους ΜΗΝΑΣ-ΕΤΟΣ από τα "
                        "Πρόσθετα Φίλτρα.") +
             correct},
        {"fund F05",
         {QStringLiteral("F05")},
         11,
         nullptr,
         QStringLiteral("Μόνα τα ταμεία [ΤΕΑΕΙΓΕ] και [ΤΕΑΧ] μπορείτε να εξάγετε σε αρχείο.") +
             correct},
        {"no employer number",
         {QStringLiteral("F04")},
         11,
         nullptr,
         QStringLiteral("Η διαδικασία θα σταματήσει. Συμπληρώστε τον αρ. μητρώου Εργοδότη "
                        "ΤΕΑΕΙΓΕ στα στοιχεία της Εταιρίας")},
        {"an employer number that is no number",
         {QStringLiteral("F03")},
         11,
         "UPDATE Companies SET TeaxNo = '12/45' WHERE Id = 1",
         QStringLiteral("Ο αρ. μητρώου Εργοδότη ΤΕΑΧ στα στοιχεία της Εταιρίας πρέπει να έχει "
                        "μόνο ψηφία, έως εννέα. Διορθώστε τον και δοκιμάστε ξανά. Δεν "
                        "δημιουργήθηκε κανένα αρχείο.")},
    };
    // The same window is reused across cases; OpenFunds resets every fund check each time.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.update)
            db().Execute(QString::fromUtf8(c.update));
        // A special term such as 14 is chosen for both ends; otherwise the period runs from the
        // case's month to February.
        reports::frmTeachersReports0 *window = OpenFunds(c.funds, c.from, c.from > 12 ? c.from : 2);
        answers.Clear();
        reportwintest::Click(window, QStringLiteral("cmdFile"));
        EXPECT_EQ(Texts(), QStringList{c.text});
        EXPECT_TRUE(writer.names.empty());
    }

    // From after to: told, nothing written.
    db().Execute(QStringLiteral("UPDATE Companies SET TeaxNo = '12345' WHERE Id = 1"));
    reports::frmTeachersReports0 *window = OpenFunds({QStringLiteral("F03")});
    // A start year of 2024 after the end year of 2023 stops the export before any question or
    // file.
    Find<QSpinBox>(window, QStringLiteral("mhYearFrom"))->setValue(2024);
    answers.Clear();
    reportwintest::Click(window, QStringLiteral("cmdFile"));
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages()[0].text.startsWith(QStringLiteral("Η περίοδος από")));
    EXPECT_TRUE(writer.names.empty());
    EXPECT_TRUE(FilesWritten().isEmpty());
}

TEST_F(FileExportTest, WithoutAWriterNothingIsWritten)
{
    // Must be cleared before OpenFunds first builds the window, since providers are registered
    // only then.
    withWriter = false;
    reports::frmTeachersReports0 *window = OpenFunds({QStringLiteral("F03")});
    answers.Clear();
    reportwintest::Click(window, QStringLiteral("cmdFile"));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral(
                           "Η δημιουργία του αρχείου αυτού δεν είναι ακόμη διαθέσιμη.")});
    EXPECT_TRUE(FilesWritten().isEmpty());
}

} // namespace
