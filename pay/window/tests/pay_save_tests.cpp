/*
 * Drives the pay window end to end against a test database: saving new and edited pays, splitting
 * a contract into total and department rows, refusals before and during a save, deleting a
 * protected pay, and batch runs. The batch tests cover success, failure, a stop, a killed child
 * process and work done by others while a batch runs. Faults come from temporary SQLite triggers
 * that abort inserts into TeachersLoans, and other workstations' holds come from HeldElsewhere and
 * HeldAfterCommit. Stored rows are checked with PayCount and BrokenPays, and clerk-facing messages
 * through the answers recorder, whose transcript is streamed on failure. PayCommitGap repeats one
 * case with one and with two departments inside a full MDI main window.
 */
#include "pay_window_fixture.h"

#include "shell/controls/date_box.h"

#include "pay/inputs/employee_panel.h"
#include "pay/inputs/engine_context_fill.h"
#include "pay/window/batch_run.h"
#include "pay/window/windows.h"
#include "shell/controls/locale_inputs.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/window_coordination.h"
#include "shell/window_registry.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include "common/money.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using paywindow::frmTeachersPay;

class PaySave : public PayWindowTest {
protected:
    double Column(const QString &sql) { return db().Scalar(sql).toDouble(); }
    // Pays whose earnings rows do not add up to their gross.
    int BrokenPays()
    {
        // A pay counts as broken when its gross, rounded to 2 decimals, differs from the sum of
        // its TeachersPayIn rows (IFNULL makes a pay with no earnings rows sum to 0), or when it
        // has no TeachersPayOut row. A result of 0 means every stored pay is whole.
        return int(
            db().Scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM TeachersPay p WHERE ROUND(p.PayTotalBaseAmnt, "
                            "2) <> ROUND((SELECT IFNULL(SUM(PayInAmnt), 0) FROM "
                            "TeachersPayIn i WHERE i.TeachersPay_PayID = p.PayId), 2) OR "
                            "NOT EXISTS (SELECT 1 FROM TeachersPayOut o WHERE "
                            "o.TeachersPay_PayID = p.PayId)"))
                .toInt());
    }
};

TEST_F(PaySave, AOneDepartmentContractIsStoredAsTotalAndDepartment)
{
    const std::vector<std::int64_t> departments = AddDepartments(1);
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    // Mode 4 is the new pay. After the compute click the window is expected in mode 1, the list.
    ASSERT_EQ(payWindow.Mode(), 4) << answers.Transcript().toStdString();
    EXPECT_EQ(PayCount(), 0);
    // With a single department, the schools combo is disabled.
    EXPECT_FALSE(Find<QComboBox>(QStringLiteral("cmbSchools"))->isEnabled());
    payWindow.cmdCompute_Click();
    ASSERT_EQ(PayCount(), 2) << answers.Transcript().toStdString();
    // Rows come back in PayId order: first the total (PaySchools_ID 0, PayAA 1), then the
    // department row (its id, PayAA 2) carrying the same gross and payable.
    db::Recordset rows = db().Query(QStringLiteral(
        "SELECT PaySchools_ID, PayAA, PayTotalBaseAmnt, PayFinalAmnt, PayTotalOutAmnt, "
        "PayOutAmnt, PayIsSendToAPD, PayFMYIsGlobal, PayId FROM TeachersPay ORDER BY PayId"));
    EXPECT_EQ(rows.Field(0).toInt(), 0);
    EXPECT_EQ(rows.Field(1).toInt(), 1);
    const double gross = rows.Field(2).toDouble(), payable = rows.Field(3).toDouble();
    const long long total = rows.Field(8).toInt();
    // The expected total out is PayOutAmnt + PayFMYAmnt + PayEEAAmnt, summed with ComputeDouble in
    // that order, and is then compared with exact equality.
    const double expectedOut =
        ComputeDouble(ComputeDouble(payWindow.State().PayOutAmnt, QStringLiteral("+"),
                                    payWindow.State().PayFMYAmnt),
                      QStringLiteral("+"), payWindow.State().PayEEAAmnt);
    EXPECT_EQ(rows.Field(4).toDouble(), expectedOut);
    EXPECT_EQ(rows.Field(6).toInt(), 0);
    rows.MoveNext();
    EXPECT_EQ(rows.Field(0).toInt(), departments[0]);
    EXPECT_EQ(rows.Field(1).toInt(), 2);
    EXPECT_EQ(rows.Field(2).toDouble(), gross);
    EXPECT_EQ(rows.Field(3).toDouble(), payable);
    // One repayment, on the total, with its link and pay.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersLoans WHERE LoanPayId IS "
                                         "NOT NULL"))
                  .toInt(),
              1);
    // The fixture's repayment of 300 must be linked to the total's PayId, not to the department
    // row.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT LoanPayId FROM TeachersLoans WHERE LoanOutAmnt "
                                         "= 300"))
                  .toInt(),
              total);
    EXPECT_EQ(BrokenPays(), 0);
    EXPECT_EQ(payWindow.Mode(), 1);
}

TEST_F(PaySave, SeveralDepartmentsAreStoredAtOnceAndDroppedWithoutTheirTotal)
{
    AddDepartments(2);
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    // With two departments, showing the pay already stores both department rows before any compute
    // click, and the gross shown is their sum.
    EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID <> 0")), 2)
        << answers.Transcript().toStdString();
    EXPECT_EQ(payWindow.Mode(), 4);
    EXPECT_EQ(payWindow.State().PayTotalBaseAmnt, 3300); // both departments added
    // Answering Yes to leaving drops those department rows, since no total was stored with them.
    answers.Answer(shell::Answer::Yes);
    payWindow.cmdReturn_Click();
    EXPECT_EQ(PayCount(), 0);

    ShowPay(payWindow);
    payWindow.cmdCompute_Click();
    EXPECT_EQ(PayCount(), 3) << answers.Transcript().toStdString();
    // The second attempt stores the two departments plus one total whose gross, 3300, is their
    // sum.
    EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID = 0 AND PayTotalBaseAmnt = 3300")), 1);
}

TEST_F(PaySave, AFailureLeavesNoPartOfThePay)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    // The TEMP trigger exists only on this connection and aborts every TeachersLoans insert. No
    // pay row and no earnings row may remain afterwards, so the save as a whole is rolled back and
    // reported with a critical message.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.TeachersLoans "
                                "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    payWindow.cmdCompute_Click();
    EXPECT_EQ(PayCount(), 0);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPayIn")).toInt(), 0);
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages().back().icon, shell::MessageIcon::Critical);
}

TEST_F(PaySave, AFailedEditSaveKeepsTheStoredPay)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    payWindow.cmdCompute_Click();
    ASSERT_EQ(PayCount(), 1);
    const long long payId = db().Scalar(QStringLiteral("SELECT PayId FROM TeachersPay")).toInt();
    ShowPay(payWindow);
    // Showing the saved pay again opens it in mode 2, the stored pay, and the edit click moves to
    // mode 3.
    ASSERT_EQ(payWindow.Mode(), 2);
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), 3);
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.TeachersLoans "
                                "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    payWindow.cmdSave_Click();
    // After the failed edit save, the same PayId survives, still whole, with its one linked
    // repayment.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PayId FROM TeachersPay")).toInt(), payId);
    EXPECT_EQ(BrokenPays(), 0);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersLoans WHERE LoanPayId = ?"),
                          {payId})
                  .toInt(),
              1);
}

TEST_F(PaySave, AnEditSaveOverAPeriodThatAnotherPayJoinedIsRefused)
{
    deductiontest::AddStoredPay(fixture, {fixture.contract, 5, 5, 2024, 1200});
    // All pays stored so far get payable and total 1000. The second pay, added later, keeps the
    // values AddStoredPay gives it.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayFinalAmnt = 1000, PayTotalAmnt = 1000"));
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    const long long shown =
        db().Scalar(QStringLiteral("SELECT MIN(PayId) FROM TeachersPay")).toInt();
    // Another total of the period, stored by another workstation meanwhile.
    deductiontest::AddStoredPay(fixture, {fixture.contract, 5, 5, 2024, 900});
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), 3) << answers.Transcript().toStdString();
    payWindow.cmdSave_Click();
    // Nothing written: the shown pay and the other stay as they were, the clerk told.
    EXPECT_EQ(PayCount(), 2) << answers.Transcript().toStdString();
    EXPECT_EQ(PayCount(QStringLiteral("PayId = %1").arg(shown)), 1);
    EXPECT_EQ(PayCount(QStringLiteral("PayCleanAmnt = 900")), 1);
    ASSERT_FALSE(answers.messages().empty());
    // The refusal must use the text for pays changed elsewhere on a save, and the window stays in
    // mode 3 so the clerk can act.
    EXPECT_EQ(answers.messages().back().text,
              paywindow::PaysChangedElsewhereText(paywindow::ChangedElsewhere::Stored,
                                                  paywindow::RefusedWrite::Save));
    EXPECT_EQ(payWindow.Mode(), 3);
}

TEST_F(PaySave, ASaveRefusedByAnotherWorkstationsHoldKeepsThePayForTheNextSave)
{
    // Four cases: a new pay or an edited pay, each under another workstation's writer hold or
    // reader hold on TeachersPay.
    const QString busyText =
        fixtures::BusySaveText(QStringLiteral("η μισθοδοσία δεν αποθηκεύτηκε"));
    const QStringList writer = fixtures::WritersHold();
    const QStringList reader = fixtures::ReadersHold(QStringLiteral("TeachersPay"));
    struct Case {
        const char *name;
        bool edit; // "Αποθήκευση" of a stored pay, else "Αποθήκευση Μισθοδοσίας"
        QStringList begin; // the other workstation's hold: refused at the start or the commit
    };
    const std::vector<Case> cases = {{"new pay, a writer's hold", false, writer},
                                     {"new pay, a reader's hold", false, reader},
                                     {"edited pay, a writer's hold", true, writer},
                                     {"edited pay, a reader's hold", true, reader}};
    const auto click = [](frmTeachersPay &payWindow, bool edit) {
        edit ? payWindow.cmdSave_Click() : payWindow.cmdCompute_Click();
    };
    const QString typedPay = QStringLiteral("PayHours = 17.5");
    // The other workstation's hold outlasts this short wait, not the program's own.
    db().SetBusyTimeout(50);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Linked repayments are deleted before the pays, so each case starts with no pays and no
        // linked repayments.
        db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        frmTeachersPay &payWindow = OpenWindow();
        payWindow.show();
        ShowPay(payWindow);
        if (c.edit) {
            payWindow.cmdCompute_Click();
            ShowPay(payWindow);
            payWindow.cmdEdit_Click();
        }
        ASSERT_EQ(payWindow.Mode(), c.edit ? 3 : 4) << answers.Transcript().toStdString();
        // The pay count, repayment count, live flag and enabled state of the three combos are
        // recorded before the refused click, to prove the refusal changes none of them.
        const int stored = PayCount();
        const int repayments =
            db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersLoans")).toInt();
        auto *hours = Find<shell::NumberInput>(QStringLiteral("mhWeeklyHours"));
        // Typed weekly hours of 17.5 identify a stored row as coming from this attempt, through
        // the PayHours filter.
        hours->SetValue(17.5);
        const bool live = payWindow.PayIsLive();
        std::vector<bool> enabled;
        for (const char *name : {"cmbTeachersRelations", "cmbComputedPay", "cmbSchools"})
            enabled.push_back(Find<QComboBox>(QString::fromLatin1(name))->isEnabled());
        answers.Clear();
        {
            // The hold lives only inside this block, so the second click below runs with the
            // database free.
            HeldElsewhere hold(db().path(), c.begin);
            click(payWindow, c.edit);
        }
        // Exactly one warning with the busy text, and the typed hours still in the input.
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning);
        EXPECT_EQ(answers.messages().front().text, busyText);
        // Nothing of the refused attempt is stored, and the window is as the clerk left it.
        EXPECT_EQ(PayCount(), stored);
        EXPECT_EQ(PayCount(typedPay), 0);
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersLoans")).toInt(),
                  repayments);
        EXPECT_TRUE(payWindow.isVisible());
        EXPECT_EQ(payWindow.Mode(), c.edit ? 3 : 4);
        EXPECT_EQ(hours->Value(), 17.5);
        EXPECT_EQ(payWindow.PayIsLive(), live);
        std::vector<bool> enabledAfter;
        for (const char *name : {"cmbTeachersRelations", "cmbComputedPay", "cmbSchools"})
            enabledAfter.push_back(Find<QComboBox>(QString::fromLatin1(name))->isEnabled());
        EXPECT_EQ(enabledAfter, enabled);

        answers.Clear();
        // The same click, repeated without the hold, must store exactly one pay carrying the typed
        // hours and one linked repayment, and return to the list.
        click(payWindow, c.edit);
        EXPECT_EQ(PayCount(typedPay), 1) << answers.Transcript().toStdString();
        EXPECT_EQ(PayCount(), 1);
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersLoans WHERE LoanPayId = "
                                             "(SELECT PayId FROM TeachersPay)"))
                      .toInt(),
                  1);
        EXPECT_EQ(payWindow.Mode(), 1);
        EXPECT_EQ(BrokenPays(), 0);
    }
}

TEST_F(PaySave, RefusalsBeforeSaving)
{
    struct Case {
        int term;
        QDate workDate;
        double payable; // put into the payable input; -1 keeps it
        QString text;
    };
    // The payable -1 leaves the computed payable untouched. Term 4 with a May work date gives the
    // period mismatch text, and term 5 with a payable of 0 gives the zero-payable refusal.
    const std::vector<Case> cases = {
        {5, QDate(2024, 5, 31), 0,
         QStringLiteral("Δεν μπορείτε να Αποθηκεύσετε Μισθοδοσία με Πληρωτέο Ποσό = 0 (μηδέν).")},
        {4, QDate(2024, 5, 31), -1,
         QStringLiteral("Παρουσιάστηκε ασυμφωνία μεταξύ της Περιόδου Μισθοδοσίας και Ημ/νίας του "
                        "συστήματος. Προτείνεται να κλείσετε και να ξαναανοίξετε την εφαρμογή.")},
    };
    for (const Case &row : cases) {
        // Each row sets its period before opening a fresh window, and after the refusal the window
        // must still be in mode 4.
        SetPeriod(row.term, row.workDate, QStringLiteral("Μήνας"));
        frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        if (row.payable >= 0)
            Find<shell::NumberInput>(QStringLiteral("mhFinalAmnt"))->SetValue(row.payable);
        answers.Clear();
        payWindow.cmdCompute_Click();
        EXPECT_EQ(PayCount(), 0) << row.term;
        ASSERT_FALSE(answers.messages().empty()) << row.term;
        EXPECT_EQ(answers.messages().back().text, row.text);
        EXPECT_EQ(payWindow.Mode(), 4);
    }
}

TEST_F(PaySave, LeaveDaysThatDifferFromTheInsuredDaysAreAskedAbout)
{
    SetPeriod(34, QDate(2024, 7, 31), QStringLiteral("Άδεια Ληφθείσα"));
    deductiontest::AddStoredPay(fixture, {fixture.contract, 34, 7, 2024, 500});
    // The stored pay has 3 insured days, while the leave picked below has one day, so the save
    // asks about the difference.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIkaDays = 3, PayFinalAmnt = 400, "
                                "PayTotalAmnt = 400"));
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), 3) << answers.Transcript().toStdString();
    // A leave type, a period and one chosen day, so that the leave checks pass.
    Find<QComboBox>(QStringLiteral("cmbWTOType"))->setCurrentIndex(0);
    Find<shell::DateBox>(QStringLiteral("mhAbsentStartDate"))->SetDate(QDate(2024, 7, 1));
    Find<shell::DateBox>(QStringLiteral("mhAbsentEndDate"))->SetDate(QDate(2024, 7, 3));
    payWindow.picHolidays_Click();
    // Selecting item 1 in the holiday list makes one chosen day, the [1] in the expected text.
    Find<QListWidget>(QStringLiteral("lstHolidays"))->item(1)->setSelected(true);
    payWindow.cmdOKHolidays_Click();
    answers.Clear();
    // Answering No to the question must keep the window in mode 3 and leave the stored pay, with
    // clean amount 500, as it was.
    answers.Answer(shell::Answer::No);
    payWindow.cmdSave_Click();
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages()[0].text.startsWith(
        QStringLiteral("Προσοχή! Τα ασφαλιστικά ημερομίσθια:[3,00] διαφέρουν από τις "
                       "επιλεγμένες ημέρες αδείας:[1]")));
    EXPECT_EQ(payWindow.Mode(), 3);
    EXPECT_EQ(PayCount(QStringLiteral("PayCleanAmnt = 500")), 1);
}

TEST_F(PaySave, AProtectedPayNeedsTheSupervisorsCode)
{
    struct Case {
        QString sent;  // the column set on the stored pay
        QString typed; // what is typed into the code box; empty: no box expected
        bool wrongBox; // "Λανθασμένος κωδικός" is shown
        bool deleted;
    };
    // A blank code opens the box but neither deletes nor reports a wrong code. The supervisor code
    // with a trailing space is refused as wrong. A pay sent to APD is deleted with the right code.
    // A global FMY flag asks for no code at all and is deleted.
    const std::vector<Case> cases = {
        {QStringLiteral("PayIsSendToBNK"), QStringLiteral("   "), false, false},
        {QStringLiteral("PayIsSendToBNK"), fixtures::kSupervisorCode + QLatin1Char(' '), true,
         false},
        {QStringLiteral("PayIsSendToAPD"), fixtures::kSupervisorCode, false, true},
        {QStringLiteral("PayFMYIsGlobal"), QString(), false, true},
    };
    for (const Case &row : cases) {
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        deductiontest::AddStoredPay(fixture, {fixture.contract, 5, 5, 2024, 1200});
        // The chosen column is set to -1 on the freshly stored pay, which makes it protected.
        db().Execute(QStringLiteral("UPDATE TeachersPay SET %1 = -1").arg(row.sent));
        frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        ASSERT_EQ(payWindow.Mode(), 2) << answers.Transcript().toStdString();
        answers.Clear();
        if (!row.typed.isEmpty())
            answers.Drive(TypeCode(row.typed));
        answers.Answer(shell::Answer::Yes); // the confirmation of the delete
        payWindow.cmdDelete_Click();
        EXPECT_EQ(answers.dialogs().size(), row.typed.isEmpty() ? 0u : 1u)
            << row.sent.toStdString();
        bool wrong = false;
        for (const shell::Message &message : answers.messages())
            wrong = wrong || message.text == QStringLiteral("Λανθασμένος κωδικός");
        EXPECT_EQ(wrong, row.wrongBox) << row.typed.toStdString();
        EXPECT_EQ(PayCount(), row.deleted ? 0 : 1) << row.typed.toStdString();
    }
}

TEST_F(PaySave, BatchRefusesEmployeesWithTwoActiveContracts)
{
    // A second contract for the same company gives the employee two active contracts. The batch is
    // refused with a single message whose text ends with the employee's name, and nothing is
    // stored.
    deductiontest::AddContract(fixture, fixture.company);
    frmTeachersPay &payWindow = OpenWindow();
    ASSERT_TRUE(payWindow.Panel().ContinueSelect());
    answers.Clear();
    payWindow.cmdBatchCompute_Click();
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].title,
              QStringLiteral("Βρέθηκαν Εργαζόμενοι με πάνω απο μία Ενεργές Συμβάσεις"));
    EXPECT_TRUE(answers.messages()[0].text.endsWith(QStringLiteral("Παπαδοπούλου Ελένη")));
    EXPECT_EQ(PayCount(), 0);
}

TEST_F(PaySave, BatchStoresOnceAndShowsItsProgress)
{
    AddEmployeeLikeTheFirst(1);
    frmTeachersPay &payWindow = OpenWindow();
    ASSERT_TRUE(payWindow.Panel().ContinueSelect());
    bool grabbed = false;
    // At 50 percent the window is grabbed for a screenshot. A failed grab only skips the test at
    // its end, after every check has run.
    payWindow.batchProgressed = [&](int percent) {
        if (percent == 50)
            grabbed = fixtures::GrabWindow(&payWindow, QStringLiteral("frmTeachersPay_batch"));
    };
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    payWindow.cmdBatchCompute_Click();
    EXPECT_EQ(PayCount(), 2) << answers.Transcript().toStdString();
    // Two employees, two stored pays, none skipped or failed, and the progress bar at 100.
    EXPECT_EQ(answers.messages().back().text,
              QStringLiteral("Η αυτόματη ενημέρωση μισθοδοσίας για την Περίοδο: Μάιος / 2024, "
                             "τελείωσε επιτυχώς!\r\n\r\nΑποθηκεύτηκαν: 2\r\n"
                             "Παραλείφθηκαν: 0\r\nΑπέτυχαν: 0"));
    EXPECT_EQ(Find<QProgressBar>(QStringLiteral("ProgBarBatch"))->value(), 100);
    EXPECT_EQ(BrokenPays(), 0);

    // A second run stores nothing, so a batch never duplicates a pay it already stored.
    const paywindow::BatchResult again = Batch();
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(PayCount(), 2);
    if (!grabbed)
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
}

TEST_F(PaySave, WhatIsSavedElsewhereDuringABatchStaysSavedWhateverTheBatchDoes)
{
    AddEmployeeLikeTheFirst(1);
    AddEmployeeLikeTheFirst(2);
    frmTeachersPay &payWindow = OpenWindow();
    ASSERT_TRUE(payWindow.Panel().ContinueSelect());
    // One pay per group commits each contract on its own and lets the event loop run between
    // groups.
    payWindow.batchGroupPays = 1; // a group per contract: the event loop runs mid-run
    // The third employee's repayment cannot be written: the run fails after the others' work.
    db().Execute(QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanInAmnt, "
                                "LoanOutAmnt) VALUES (3, 100, 0)"));
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.TeachersLoans "
                                "WHEN NEW.LoanTeachersCompaniesId = 3 AND NEW.LoanPayId IS NOT "
                                "NULL BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const db::Value company(static_cast<long long>(fixture.company));
    QStringList failures;
    bool modal = false;
    bool ran = false;
    // What the clerk and another workstation do while the run goes on: it reaches the event loop.
    const auto elsewhere = [&] {
        ran = true;
        const auto attempt = [&](const char *what, const std::function<void()> &work) {
            try {
                work();
            } catch (const std::exception &error) {
                failures << QString::fromLatin1(what) + QStringLiteral(": ") +
                                QString::fromUtf8(error.what());
            }
        };
        attempt("another window's save", [&] {
            db::Transaction save(db());
            db().Execute(QStringLiteral("UPDATE Companies SET Company = 'Νέα Επωνυμία' WHERE Id "
                                        "= ?"),
                         {company});
            save.Commit();
        });
        attempt("a read of its own", [&] { db::ReadTransaction read(db()); });
        attempt("another workstation's write", [&] {
            db::Database other =
                db::Database::Open(fixture.folder.databasePath(), {.busyTimeoutMs = 1000});
            other.Execute(QStringLiteral("UPDATE Companies SET Job = 'Άλλος σταθμός' WHERE Id = ?"),
                          {company});
        });
    };
    // While under 50 percent, the elsewhere work is queued on the event loop with a zero timer.
    // The callback also records whether the batch progress dialog is the active modal widget.
    payWindow.batchProgressed = [&](int percent) {
        auto *progress = QApplication::activeModalWidget();
        modal = modal || (progress && progress->objectName() == QStringLiteral("dlgBatchProgress"));
        if (percent < 50)
            QTimer::singleShot(0, &payWindow, elsewhere);
    };
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    payWindow.cmdBatchCompute_Click();
    // The trigger is dropped after the run so it cannot affect later statements.
    db().Execute(QStringLiteral("DROP TRIGGER temp.refuse"));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(answers.messages().back().text.contains(QStringLiteral("σταμάτησε λόγω λάθους")))
        << answers.Transcript().toStdString();
    // The first two contracts' pays stay committed although the run stopped on the third. Both
    // company edits made during the run stay too, and no modal dialog is left open.
    EXPECT_EQ(PayCount(), 2);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT Company || '/' || Job FROM Companies WHERE Id = "
                                         "?"),
                          {company})
                  .toString(),
              QStringLiteral("Νέα Επωνυμία/Άλλος σταθμός"));
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// A contract type with its insurance ceilings entered twice: the engine's notice of each contract
// waits for the group to commit, so that no box is up while the run holds the database.
TEST_F(PaySave, TheEnginesNoticesOfABatchWaitForItsGroup)
{
    AddEmployeeLikeTheFirst(1);
    // The second set of insurance ceilings makes the engine give a notice for each contract while
    // the batch computes.
    fixture.AddCeilings(QDate(2020, 1, 1), {}, 7500, 300);
    frmTeachersPay &payWindow = OpenWindow();
    ASSERT_TRUE(payWindow.Panel().ContinueSelect());
    const db::Value company(static_cast<long long>(fixture.company));
    QStringList saves;
    // Another workstation saves while each box is up.
    answers.WhileShown([&](const shell::Message &message) {
        if (message.text != QStringLiteral("Βρέθηκαν 2 Συμβάσεις."))
            return;
        try {
            db::Database other =
                db::Database::Open(fixture.folder.databasePath(), {.busyTimeoutMs = 1000});
            db::Transaction save(other);
            other.Execute(QStringLiteral("UPDATE Companies SET Job = ? WHERE Id = ?"),
                          {QStringLiteral("Σταθμός %1").arg(saves.size() + 1), company});
            save.Commit();
            saves << QStringLiteral("ok");
        } catch (const std::exception &error) {
            saves << QString::fromUtf8(error.what());
        }
    });
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    payWindow.cmdBatchCompute_Click();
    // The hook is cleared so later messages run no database work.
    answers.WhileShown({});
    // The question, one notice per contract as the engine gives it, the closing text.
    const std::vector<shell::Message> &shown = answers.messages();
    // Four messages: the confirmation, one information notice per contract titled like the window,
    // and the closing text with both contracts skipped, which is why nothing is stored.
    ASSERT_EQ(shown.size(), 4u) << answers.Transcript().toStdString();
    for (std::size_t n = 1; n <= 2; ++n) {
        EXPECT_EQ(shown[n].icon, shell::MessageIcon::Information);
        EXPECT_EQ(shown[n].title, payWindow.windowTitle());
        EXPECT_EQ(shown[n].text, QStringLiteral("Βρέθηκαν 2 Συμβάσεις."));
    }
    EXPECT_TRUE(shown[3].text.contains(QStringLiteral("Παραλείφθηκαν: 2")))
        << shown[3].text.toStdString();
    EXPECT_EQ(saves, QStringList({QStringLiteral("ok"), QStringLiteral("ok")}));
    EXPECT_EQ(
        db().Scalar(QStringLiteral("SELECT Job FROM Companies WHERE Id = ?"), {company}).toString(),
        QStringLiteral("Σταθμός 2"));
    EXPECT_EQ(PayCount(), 0);
}

TEST_F(PaySave, BatchStoresAZeroPayableOnlyForTheTermsThatAllowIt)
{
    // The loan of 5000 takes the whole net, and with no client support the payable is zero.
    deductiontest::AddLoan(fixture, fixture.company, 5000, 0); // the repayment takes the net
    fixture.SetContract(QStringLiteral("ClientSupportAmnt"), 0);
    struct Case {
        int term;
        QDate workDate;
        int stored;
    };
    for (const Case &row :
         std::vector<Case>{{5, QDate(2024, 5, 31), 0}, {22, QDate(2024, 5, 31), 1}}) {
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        SetPeriod(row.term, row.workDate, QStringLiteral("Περίοδος"));
        const paywindow::BatchResult result = Batch();
        EXPECT_EQ(result.stored, row.stored) << row.term;
        EXPECT_EQ(PayCount(), row.stored) << row.term;
        EXPECT_TRUE(result.Complete());
    }
}

TEST_F(PaySave, AStoppedBatchKeepsWhatItStored)
{
    AddEmployeeLikeTheFirst(1);
    paywindow::BatchOptions options;
    // A progress callback that returns false stops the run after the first pay is stored. The next
    // run stores only the rest.
    options.progress = [](int) { return false; };
    const paywindow::BatchResult result = Batch(options);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.stored, 1);
    EXPECT_EQ(PayCount(), 1);
    EXPECT_EQ(Batch().stored, 1); // the rest
    EXPECT_EQ(PayCount(), 2);
}

TEST_F(PaySave, AFailedSaveStopsTheBatchWithoutTheSuccessText)
{
    AddEmployeeLikeTheFirst(1);
    frmTeachersPay &payWindow = OpenWindow();
    ASSERT_TRUE(payWindow.Panel().ContinueSelect());
    // The second employee's repayment cannot be written.
    db().Execute(QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanInAmnt, "
                                "LoanOutAmnt) VALUES (2, 100, 0)"));
    // The trigger aborts linked repayments of any company but 1, so the second employee's pay
    // fails after the first is stored.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.TeachersLoans "
                                "WHEN NEW.LoanTeachersCompaniesId <> 1 BEGIN SELECT "
                                "RAISE(ABORT, 'injected'); END"));
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    payWindow.cmdBatchCompute_Click();
    EXPECT_EQ(PayCount(), 1);
    EXPECT_EQ(BrokenPays(), 0);
    const QString closing = answers.messages().back().text;
    // The closing text must drop the success word and report 1 stored and 1 failed.
    EXPECT_FALSE(closing.contains(QStringLiteral("επιτυχώς"))) << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("Αποθηκεύτηκαν: 1"))) << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("Απέτυχαν: 1"))) << closing.toStdString();
}

TEST_F(PaySave, ABatchKilledMidRunLeavesWholePaysAndARerunCompletesTheMonth)
{
    for (int n = 1; n <= 5; ++n)
        AddEmployeeLikeTheFirst(n);
    // Five added employees give six contracts, and this list is handed to the child process.
    const std::vector<std::int64_t> masters = Masters();
    const QString path = fixture.folder.databasePath();
    const pay::EngineContext engineContext = pay::WorkingEngineContext(context);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The forked child opens its own connection and runs the batch in groups of two. The
    // millisecond limit, 1 << 30, is large enough that only the count closes a group. _exit leaves
    // the child without running the parent's exit handlers or test teardown.
    if (child == 0) {
        db::Database own = db::Database::Open(path);
        paywindow::BatchOptions options;
        options.groupPays = 2;
        options.groupMilliseconds = 1 << 30; // groups by count alone here
        int stored = 0;
        options.stored = [&stored](std::int64_t) {
            // SIGKILL at the third stored pay falls inside the second group, before its commit.
            if (++stored == 3)
                raise(SIGKILL); // inside a group, between two pays
        };
        paywindow::RunPayBatch(own, engineContext, masters, nullptr, options);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Only the first, committed group survives, and its pays are whole.
    EXPECT_EQ(PayCount(), 2); // the committed group; the third pay went with its group
    EXPECT_EQ(BrokenPays(), 0);
    const paywindow::BatchResult rerun = Batch();
    EXPECT_TRUE(rerun.Complete());
    // The rerun completes all six pays. The GROUP BY filter passed to PayCount checks that no
    // contract ends up with two pays.
    EXPECT_EQ(PayCount(), 6);
    EXPECT_EQ(PayCount(QStringLiteral("1 = 1 GROUP BY PayTeacherRelationId HAVING COUNT(*) > 1")),
              0);
    EXPECT_EQ(BrokenPays(), 0);
}

} // namespace

namespace {

// Another workstation's hold taken between the save's commit and the next statement of the same
// click (the rights read as the pay leaves the card, or the departments shown again): the pays
// are stored once and told so, never as work to do again; the list, the menus and the toolbar go
// on, and the pay opens again once the hold is gone.
class PayCommitGap : public PaySave, public ::testing::WithParamInterface<int> {};

TEST_P(PayCommitGap, AHoldAfterTheCommitIsToldOnceAsStored)
{
    // The parameter is the number of departments, 1 or 2. The pay window opens through a full
    // frmMdi with the pay windows registered, so the menus and toolbar can be checked.
    AddDepartments(GetParam());
    shell::frmMdi mdi(context, messages, shell::ProgramWindows({paywindow::RegisterPayWindows}));
    auto *payWindow =
        qobject_cast<frmTeachersPay *>(mdi.OpenWindow(QStringLiteral("frmTeachersPay")));
    ASSERT_NE(payWindow, nullptr);
    ShowPay(*payWindow);
    ASSERT_EQ(payWindow->Mode(), 4) << answers.Transcript().toStdString();
    // The short busy timeout lets the hold taken after the commit refuse the statements that
    // follow the save in the same click.
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const fixtures::HeldAfterCommit hold(db());
        payWindow->cmdCompute_Click();
        ASSERT_TRUE(hold.taken());
        // Queued events run while the hold is still taken, so whatever the click deferred meets
        // the hold too.
        QCoreApplication::processEvents();
    }
    // ToldOnceAsStored returns an empty string when the stored-not-refreshed text was shown once
    // and the pays were not reported as work to do again.
    EXPECT_EQ(shelltest::ToldOnceAsStored(answers.messages(), shell::StoredNotRefreshedText()), "");
    // One total and one row per department are stored, and the window is back in the list with no
    // edit hold. The Files menu stays enabled and the change-term button stays shown.
    EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID = 0")), 1);
    EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID <> 0")), GetParam());
    EXPECT_EQ(payWindow->Mode(), 1);
    EXPECT_FALSE(shell::EditHolds(mdi));
    EXPECT_TRUE(mdi.Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    EXPECT_TRUE(mdi.ButtonShown(shell::kChangePayTermButton));

    answers.Clear();
    // Once the hold is gone, the pay opens again without any message. The return click leaves it.
    ShowPay(*payWindow);
    EXPECT_NE(payWindow->Mode(), 1);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    payWindow->cmdReturn_Click();
}

// Instances are named by their department count, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Departments, PayCommitGap, ::testing::Values(1, 2),
                         [](const auto &info) { return std::to_string(info.param); });

} // namespace
