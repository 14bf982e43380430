/*
 * Window tests of the tax file tool frmTeachersTools_2, driven through its named controls against
 * the seeded database of TaxTest. Each test sets the work date, adds employees, contracts and
 * pays, opens the tool with Tool and clicks buttons; dialogs the tool opens are answered by
 * handlers given to answers.Drive. Results are read from the context, the export folder, the
 * messages shown and the pays marked as sent. The cases cover the opening layout, the values
 * handed to the report dialog, the year-end refusal, the employee list, the written archive and
 * its marking, a pay changed elsewhere, a locked database, the menu entry and the layout of two
 * windows.
 */
#include "tax_fixture.h"

#include "files/common/pay_marks.h"
#include "files/common/run_progress.h"
#include "shell/controls/locale_inputs.h"
#include "shell/windows/check_results.h"
#include "testing/files_fixture.h"
#include "testing/held_elsewhere.h"
#include "testing/resave_pay.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>

namespace taxtest {

class TaxToolTest : public TaxTest {
protected:
    // Each call opens a fresh main window and replaces any earlier tool; the clock is fixed to one
    // moment so that times the tool reads do not depend on when the test runs.
    tax::frmTeachersTools_2 &Tool(int caller = 1, bool withPrintDialog = true)
    {
        shell::frmMdi &main = OpenMain(withPrintDialog);
        tool = std::make_unique<tax::frmTeachersTools_2>(context, messages, &main, caller);
        tool->SetClock([] { return QDateTime(QDate(2024, 4, 10), QTime(9, 0)); });
        return *tool;
    }
    // Finds a child of the tool by object name, so tests use the same names the window gives its
    // controls.
    template <typename T> T *Control(const char *name)
    {
        return shelltest::Find<T>(tool.get(), QString::fromLatin1(name));
    }
    void Click(const char *name) { Control<QAbstractButton>(name)->click(); }
    // obPeriod_0 is the yearly choice; the monthly one, obPeriod_1, is checked when the tool
    // opens.
    void Yearly() { Click("obPeriod_0"); }

    std::unique_ptr<tax::frmTeachersTools_2> tool;
};

TEST_F(TaxToolTest, TheWindowOpensOnTheMonthlyKind)
{
    context.WorkDate = QDate(2024, 3, 15);
    tax::frmTeachersTools_2 &window = Tool();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Δημιουργία αρχείου για την Εφορία"));
    // With the work date in 2024 the yearly box offers the year before and the monthly box the
    // work year itself.
    EXPECT_EQ(window.Year(0), 2023);
    EXPECT_EQ(window.Year(1), 2024);
    EXPECT_TRUE(Control<QRadioButton>("obPeriod_1")->isChecked());
    EXPECT_TRUE(Control<QWidget>("frPeriod_0")->isHidden());
    EXPECT_FALSE(Control<QWidget>("frPeriod_1")->isHidden());
    EXPECT_EQ(Control<QComboBox>("cmbAPD_Month")->count(), 12);
    EXPECT_EQ(window.PeriodIndex(), 2);
    EXPECT_EQ(Control<QPushButton>("cmdShow")->text(),
              QStringLiteral("Εκτύπωση Δήλωσης Μηνιαίας Απόδοσης Φόρου"));
    Yearly();
    EXPECT_FALSE(Control<QWidget>("frPeriod_0")->isHidden());
    EXPECT_TRUE(Control<QWidget>("frPeriod_1")->isHidden());
    EXPECT_EQ(Control<QPushButton>("cmdShow")->text(),
              QStringLiteral("Εκτύπωση Ετήσιας Δήλωσης Φόρου"));
    // Before 2019 the monthly year box starts at 2019.
    context.WorkDate = QDate(2018, 6, 1);
    EXPECT_EQ(Tool().Year(1), 2019);
}

TEST_F(TaxToolTest, TheExtraDataAndThePrintReachTheDialog)
{
    context.WorkDate = QDate(2024, 3, 15);
    const std::int64_t anna =
        Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QStringLiteral("111111111"));
    const std::int64_t contract = Contract(anna, 1);
    Pay(contract, 3, 3, 2024, 1000, {100});
    Pay(contract, 3, 3, 2023, 1000, {100});
    Pay(contract, 17, 12, 2023, 0);
    Tool();
    // The handler closes the extra data dialog through its own close button, after which the
    // context holds five values from it.
    answers.Drive([](QDialog &dialog) {
        shelltest::Find<QPushButton>(&dialog, QStringLiteral("cmdCloseOtherFilters513"))->click();
        return 0;
    });
    Click("cmdOtherFilters");
    ASSERT_EQ(context.OtherFilters513.size(), 5);
    EXPECT_EQ(context.OtherFilters513[1].toString(), QStringLiteral("######"));
    EXPECT_EQ(context.OtherFilters513[2].toString(), QStringLiteral("######"));
    EXPECT_EQ(context.OtherFilters513[3].toInt(), 0);

    struct PrintCase {
        bool yearly;
        int code;
        int split;
    };
    // Both kinds are printed with the split box checked: the monthly report gets code 524 and
    // split 0, the yearly one code 514 and split 1, so the box only counts for the yearly kind.
    for (const PrintCase &c : {PrintCase{false, 524, 0}, PrintCase{true, 514, 1}}) {
        SCOPED_TRACE(c.code);
        Tool();
        if (c.yearly)
            Yearly();
        Control<QCheckBox>("chkSplitAnadromika")->setChecked(true);
        int code = 0;
        // Clearing first keeps the previous dialog out of the list checked below.
        answers.Clear();
        answers.Drive([&code](QDialog &dialog) {
            code = qobject_cast<reports::frmRptFMY *>(&dialog)->mrptCode;
            return 0;
        });
        Click("cmdShow");
        EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmRptFMY")})
            << answers.Transcript().toStdString();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(context.OtherFilters513[4].toInt(), c.split);
        // The report year is the yearly box's 2023 or the monthly box's 2024.
        EXPECT_EQ(context.SelectedReportYear,
                  c.yearly ? QStringLiteral("2023") : QStringLiteral("2024"));
        EXPECT_TRUE(context.TaxToolSql.contains(QStringLiteral("(PayYear=")));
        // The condition must be a complete where clause with no trailing And.
        EXPECT_TRUE(context.LastReportCondition.startsWith(QStringLiteral("where")));
        EXPECT_FALSE(context.LastReportCondition.endsWith(QStringLiteral("And")));
    }
}

TEST_F(TaxToolTest, TheYearEndCheckRefusesContractsWithoutSettlement)
{
    context.WorkDate = QDate(2024, 3, 15);
    struct CheckCase {
        const char *surname;
        const char *start;
        bool ended;
        bool settled;
        bool listed;
    };
    // Of the four contracts only the first is listed: the second starts one day later, the third
    // has an end date and the fourth has a term 17 pay in December.
    const CheckCase cases[] = {
        {"Αλεξίου", "2023-01-01", false, false, true},
        {"Βασιλείου", "2023-01-02", false, false, false},
        {"Γεωργίου", "2020-09-01", true, false, false},
        {"Δημητρίου", "2020-09-01", false, true, false},
    };
    for (const CheckCase &c : cases) {
        // Tax numbers are derived from a hash of the surname, prefixed with 1.
        const std::int64_t contract =
            Contract(Employee(QString::fromUtf8(c.surname), QStringLiteral("Όνομα"),
                              QStringLiteral("1") + QString::number(qHash(c.surname) % 100000000)),
                     1, QString::fromLatin1(c.start));
        if (c.ended)
            db().Execute(QStringLiteral("UPDATE TeachersRelations SET EndDate = '2023-06-30' "
                                        "WHERE Id = ?"),
                         {static_cast<long long>(contract)});
        Pay(contract, 3, 3, 2023, 1000, {100});
        if (c.settled)
            Pay(contract, 17, 12, 2023, 0);
    }
    Tool();
    Yearly();
    Control<QCheckBox>("chkLockRecords")->setChecked(true);
    QStringList listed;
    // The handler collects the first column of each top-level item in the results dialog.
    answers.Drive([&listed](QDialog &dialog) {
        auto *list = shelltest::Find<QTreeWidget>(&dialog, QStringLiteral("lsvTeachersResults"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(0);
        return 0;
    });
    Click("cmdCreateDisk");
    EXPECT_EQ(listed, QStringList{QStringLiteral("Αλεξίου")});
    // A refused check leaves no file in the export folder and no pay marked.
    EXPECT_TRUE(tool->Refused());
    EXPECT_TRUE(fixtures::FilesIn(exports.path()).isEmpty());
    EXPECT_TRUE(Marked().empty());
    // Nothing is printed either.
    answers.Clear();
    answers.Drive([](QDialog &) { return 0; });
    Click("cmdShow");
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmTeachersResults")});
}

TEST_F(TaxToolTest, TheListHoldsOneItemPerEmployee)
{
    context.WorkDate = QDate(2024, 3, 15);
    const std::int64_t first =
        Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QStringLiteral("111111111"));
    // Contracts with companies 1 and 2 for the same employee make one list item, not two.
    Pay(Contract(first, 1), 1, 1, 2024, 100);
    Pay(Contract(first, 2), 1, 1, 2024, 100);
    // Same surname and name but a different tax number is listed separately.
    const std::int64_t namesake =
        Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QStringLiteral("999999999"));
    Pay(Contract(namesake, 1), 1, 1, 2024, 100);
    // This employee's only pay is in 2022, and the employee is left out of the list.
    Pay(Contract(Employee(QStringLiteral("Χωρίς"), QStringLiteral("Πληρωμή"),
                          QStringLiteral("555555555")),
                 1),
        1, 1, 2022, 100);
    Tool();
    Click("cmdTeachers");
    auto *list = Control<QListWidget>("lstTeachers");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Αλεξίου Άννα - ΑΦΜ: 111111111"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Αλεξίου Άννα - ΑΦΜ: 999999999"));
    EXPECT_FALSE(Control<QWidget>("sspTeachers")->isHidden());
    // Checking the second item and closing the list makes the selection active: the button turns
    // bold and the browse query keeps only that employee's id.
    list->item(1)->setCheckState(Qt::Checked);
    Click("cmdCloseTeachers");
    EXPECT_TRUE(Control<QPushButton>("cmdTeachers")->font().bold());
    const QString sql = tool->FixBrowseSql(true);
    EXPECT_TRUE(sql.contains(QStringLiteral("TeachersCompaniesMasterId In (") +
                             QString::number(namesake) + QLatin1Char(')')));
}

TEST_F(TaxToolTest, TheCreateButtonWritesTheArchiveAndProtects)
{
    context.WorkDate = QDate(2024, 3, 15);
    const std::int64_t pay =
        Pay(Contract(Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"),
                              QStringLiteral("111111111")),
                     1),
            3, 3, 2024, 1000, {100});
    Tool();
    Control<QCheckBox>("chkLockRecords")->setChecked(true);
    Click("cmdCreateDisk");
    // The archive name starts with company 1's tax number 12345678 written with nine digits,
    // followed by the month and year of the monthly kind.
    EXPECT_EQ(fixtures::FilesIn(exports.path()),
              QStringList{QStringLiteral("012345678-FMY-APODOSI_FOROU-03-2024.zip")});
    EXPECT_EQ(Marked(), std::vector<std::int64_t>{pay});
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_TRUE(answers.messages().back().text.startsWith(
        QStringLiteral("Η ΔΙΑΔΙΚΑΣΙΑ ΔΗΜΙΟΥΡΓΙΑΣ ΤΟΥ ΑΡΧΕΙΟΥ ΟΛΟΚΛΗΡΩΘΗΚΕ ΕΠΙΤΥΧΩΣ")));
    // ToolParams keeps the year and month of the run.
    EXPECT_EQ(context.ToolParams[0].toInt(), 2024);
    EXPECT_EQ(context.ToolParams[1].toInt(), 3);

    // A failing archive is reported; the text file is the result.
    tool->SetArchiver([](const QString &, const QString &, QString *error) {
        *error = QStringLiteral("δοκιμή");
        return false;
    });
    // After the failing archiver only the plain text file remains in the export folder, and a
    // single message carries the archiver's error text.
    answers.Clear();
    Click("cmdCreateDisk");
    EXPECT_EQ(fixtures::FilesIn(exports.path()),
              QStringList{QStringLiteral("012345678-FMY-APODOSI_FOROU-03-2024")});
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_TRUE(answers.messages()[0].text.contains(QStringLiteral("ΑΠΕΤΥΧΕ (δοκιμή)")));

    // The [Ε7] entry names the yearly file "-E7".
    Pay(Contract(Employee(QStringLiteral("Βήτα"), QStringLiteral("Β"), QStringLiteral("2")), 1), 3,
        3, 2023, 100);
    // HaveFMY is cleared on every contract before the yearly run, which is opened here with caller
    // 0.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET HaveFMY = 0"));
    Tool(0);
    Yearly();
    Click("cmdCreateDisk");
    EXPECT_TRUE(fixtures::FilesIn(exports.path()).contains(QStringLiteral("012345678-FMY-E7.zip")))
        << answers.Transcript().toStdString();
}

TEST_F(TaxToolTest, APaySavedAgainElsewhereBeforeTheMarkingLeavesEveryPayUnmarked)
{
    context.WorkDate = QDate(2024, 3, 15);
    Pay(Contract(Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"),
                          QStringLiteral("111111111")),
                 1),
        3, 3, 2024, 1000, {100});
    const std::int64_t other =
        Pay(Contract(Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Βασίλης"),
                              QStringLiteral("222222222")),
                     1),
            3, 3, 2024, 800, {80});
    // The hook runs between writing the file and marking the pays; it saves the second pay again
    // through another connection, so the marking meets a changed pay.
    Tool().SetBeforeMarking([this, other] { fixtures::ResavePayElsewhere(db().path(), other); });
    Control<QCheckBox>("chkLockRecords")->setChecked(true);
    Click("cmdCreateDisk");
    // The marking is all or nothing: no pay is marked, yet the archive is still written and the
    // last message joins the protection failure and changed-pays texts.
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(fixtures::FilesIn(exports.path()),
              QStringList{QStringLiteral("012345678-FMY-APODOSI_FOROU-03-2024.zip")});
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages().back().text,
              filetools::ProtectionFailedText() + filetools::PaysChangedText())
        << answers.Transcript().toStdString();
}

TEST_F(TaxToolTest, ALockedDatabaseIsToldAsBusyAndKeepsTheWindow)
{
    context.WorkDate = QDate(2024, 3, 15);
    Pay(Contract(Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"),
                          QStringLiteral("111111111")),
                 1),
        3, 3, 2024, 1000, {100});
    Tool();
    tool->show();
    Control<QCheckBox>("chkLockRecords")->setChecked(true);
    // Another workstation holds the database past the busy time-out.
    auto other = std::make_unique<fixtures::HeldElsewhere>(data.databasePath(),
                                                           QStringLiteral("BEGIN EXCLUSIVE"));
    // A 50 ms busy time-out makes each blocked statement give up quickly while the other
    // connection holds its exclusive transaction.
    db().SetBusyTimeout(50);
    // Each of the three buttons must report the busy text exactly once, keep the window open and
    // keep the lock box checked.
    for (const char *button : {"cmdTeachers", "cmdShow", "cmdCreateDisk"}) {
        SCOPED_TRACE(button);
        answers.Clear();
        Click(button);
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages()[0].text, fixtures::BusyText())
            << answers.Transcript().toStdString();
        EXPECT_TRUE(tool->isVisible());
        EXPECT_TRUE(Control<QCheckBox>("chkLockRecords")->isChecked());
    }
    // Releasing the other connection lets the checks read the database again; the blocked runs
    // wrote no file and marked no pay.
    other.reset();
    EXPECT_TRUE(fixtures::FilesIn(exports.path()).isEmpty());
    EXPECT_TRUE(Marked().empty());
}

TEST_F(TaxToolTest, TheMainWindowOpensTheToolFromItsEntry)
{
    shell::WindowRegistry windows = shell::ProgramWindows({tax::RegisterTaxWindows});
    shell::frmMdi &main = Open(std::move(windows));
    QAction *visible = main.MenuEntry(QStringLiteral("FMY2_Disk"));
    QAction *hidden = main.MenuEntry(QStringLiteral("FMY_Disk"));
    ASSERT_NE(visible, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(visible->isEnabled());
    // FMY2_Disk is the entry that opens the tool; FMY_Disk exists but is hidden.
    EXPECT_FALSE(hidden->isVisible());
    QString opened;
    // The tool opens as a dialog; the handler records its title and rejects it.
    answers.Drive([&opened](QDialog &dialog) {
        opened = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    visible->trigger();
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmTeachersTools_2")});
    EXPECT_EQ(opened, QStringLiteral("Δημιουργία αρχείου για την Εφορία"));
}

TEST_F(TaxToolTest, TheMonthlyKindShowsWholeGrab)
{
    context.WorkDate = QDate(2024, 3, 15);
    tax::frmTeachersTools_2 &window = Tool();
    // Both checks run on the window as it opens, on the monthly kind.
    EXPECT_TRUE(shelltest::ClippedTexts(window).isEmpty())
        << shelltest::ClippedTexts(window).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(fixtures::GrabIfWanted(&window, QStringLiteral("frmTeachersTools_2_monthly")));
}

TEST_F(TaxToolTest, TheExtraDataWindowShowsTheAccountantWholeGrab)
{
    // AccountantText holds '#'-separated fields; the fifth field, index 4, fills
    // tbAccountantText_4.
    db().Execute(QStringLiteral("UPDATE System SET AccountantText = 'Παπαδόπουλος#Νίκος#Σταδίου "
                                "5#123456789#Α Αθηνών#Α#1234'"));
    tax::frmTeachersTools_2_Filters window(context);
    EXPECT_EQ(shelltest::Find<QLineEdit>(&window, QStringLiteral("tbAccountantText_4"))->text(),
              QStringLiteral("Α Αθηνών"));
    EXPECT_TRUE(shelltest::ClippedTexts(window).isEmpty())
        << shelltest::ClippedTexts(window).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(fixtures::GrabIfWanted(&window, QStringLiteral("frmTeachersTools_2_Filters")));
}

} // namespace taxtest
