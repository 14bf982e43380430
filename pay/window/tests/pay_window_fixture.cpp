/*
 * Builds the test fixture for the teachers' pay window. The constructor seeds a data folder with
 * Greek regional settings, one employee contract, two earnings rules, three deduction rules and a
 * loan, then fills the engine context that the window and the batch run both read. Helpers open
 * the window (plain; shown and active; or with pay shown and two amount inputs unlocked). They
 * drive inputs through focus and key events, and add departments, employees or stored pays by SQL.
 * RunPosted flushes queued events after each simulated input, and TearDown checks stored pays and
 * department totals.
 */
#include "pay_window_fixture.h"

#include "pay/inputs/employee_panel.h"
#include "pay/inputs/engine_context_fill.h"
#include "platform/locale/regional.h"
#include "shell/controls/locale_inputs.h"
#include "testing/data_folder_fixture.h"
#include "testing/shell/shell_test_support.h"
#include "testing/stored_pay_sums.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

using deductiontest::AddDeductionRule;
using deductiontest::AddLoan;
using paytest::RuleFor;

// Greek settings go to both the shell and the regional module before ReadLocaleSettings copies
// them into the context, so numbers typed by TypeOver use the separators the context expects.
PayWindowTest::PayWindowTest()
{
    shelltest::UseGreekRegionalSettings();
    regional::SetCurrent(regional::Greek());
    shell::ReadLocaleSettings(context);
    db::Database &engineDb = fixture.db();
    engineDb.Execute(QStringLiteral("UPDATE Companies SET TaxNo = '094000001' WHERE Id = ?"),
                     {db::Value(static_cast<long long>(fixture.company))});
    fixture.SetEmployee(QStringLiteral("TaxNo"), QStringLiteral("123456789"));
    fixture.SetEmployee(QStringLiteral("RegNo"), QStringLiteral("7"));
    fixture.SetContract(QStringLiteral("BasicRelation"), db::kYes);
    fixture.SetContract(QStringLiteral("HaveFMY"), db::kYes);
    fixture.AddCeilings(QDate(2020, 1, 1), {}, 7500, 300);
    s01 = fixture.AddRuleWithItem(RuleFor("S01", 1), {1500});
    // The formula writes its decimal with a comma, matching the Greek regional settings set above.
    const std::int64_t s03 = fixture.AddRuleWithItem(RuleFor("S03", 2, 0, "S01*0,1"));
    // F01 and the tax rule are tied to both earnings rules; the levy rule gets no earnings list,
    // and the ids of the last two are kept so tests can reach them.
    AddDeductionRule(fixture,
                     {.code = QStringLiteral("F01"), .clientPrc = 13.87, .masterPrc = 22.29},
                     {s01, s03});
    levyRule = AddDeductionRule(fixture, {.code = QStringLiteral("F21"), .orderNo = 8});
    taxRule = AddDeductionRule(fixture, {.code = QStringLiteral("F06"), .orderNo = 9}, {s01, s03});
    AddLoan(fixture, fixture.company, 300, 0);

    context.AppTitle = QStringLiteral("TarvinoPro");
    // The checks of codes count their waits; no test sleeps.
    context.CodeChecks.SetWaiter([](int) {});
    // A second Database handle on the fixture's own file, so rows the window writes can be queried
    // through the fixture's data too.
    context.AppDatabase = db::Database::Open(fixture.folder.databasePath());
    context.CurrentCompanyId = std::int32_t(fixture.company);
    context.CurrentCompanyTaxNo = QStringLiteral("094000001");
    context.CurrentUserId = 1;
    context.StationCode = 1;
    SetPeriod(5, QDate(2024, 5, 31), QStringLiteral("Μάιος"));
}

// Only context fields change; stored rows are untouched, so pays kept under another term stay as
// they are.
void PayWindowTest::SetPeriod(int payTermId, const QDate &workDate, const QString &termName)
{
    context.CurrentPayTermId = std::int16_t(payTermId);
    context.CurrentPayTermName = termName;
    context.WorkDate = workDate;
}

paywindow::frmTeachersPay &PayWindowTest::OpenWindow(shell::frmMdi *mdi)
{
    // Assigning a new window destroys any window a previous call opened.
    window = std::make_unique<paywindow::frmTeachersPay>(context, messages, mdi);
    window->Activate();
    return *window;
}

void PayWindowTest::ShowPay(paywindow::frmTeachersPay &payWindow)
{
    // The answer transcript is printed on failure to show which message stopped the selection;
    // Continue is clicked even if the selection failed.
    EXPECT_TRUE(payWindow.Panel().ContinueSelect()) << answers.Transcript().toStdString();
    payWindow.cmdContinue_Click();
}

paywindow::frmTeachersPay &PayWindowTest::OpenShownWindow()
{
    paywindow::frmTeachersPay &payWindow = OpenWindow();
    // A fixed size and an active window let key clicks and focus changes reach the inputs as they
    // would for a user.
    payWindow.resize(980, 700);
    payWindow.show();
    QApplication::setActiveWindow(&payWindow);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&payWindow));
    return payWindow;
}

paywindow::frmTeachersPay &PayWindowTest::OpenUnlockedCard()
{
    paywindow::frmTeachersPay &payWindow = OpenShownWindow();
    ShowPay(payWindow);
    EXPECT_TRUE(payWindow.PayIsLive()) << answers.Transcript().toStdString();
    // The unlock shortcut asks for a code, so a supervisor answer is queued before each key click;
    // each input must end up writable.
    for (const char *name : {"mhFMYAmnt", "mhEEAAmnt"}) {
        answers.Drive(TypeCode(fixtures::kSupervisorCode));
        auto *input = Find<shell::NumberInput>(QLatin1String(name));
        QTest::keyClick(input, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_FALSE(input->isReadOnly()) << name;
    }
    // Lets handlers queued by the unlocks finish before the test continues.
    RunPosted();
    return payWindow;
}

// Builds one line per row, each as space-separated Field=value pairs, with lines joined by
// newlines, so a test can compare all stored sums as text.
QString PayWindowTest::StoredPays()
{
    QStringList out;
    const auto dump = [&](const QString &sql) {
        for (db::Recordset rows = db().Query(sql); !rows.Eof(); rows.MoveNext()) {
            QStringList fields;
            for (int field = 0; field < rows.FieldCount(); ++field)
                fields << rows.FieldName(field) + QLatin1Char('=') + rows.Field(field).toString();
            out << fields.join(QLatin1Char(' '));
        }
    };
    // Each query orders by id, so the text stays the same from run to run.
    dump(QStringLiteral("SELECT PaySchools_ID, PayIkaDays, PayHours, PayTotalBaseAmnt, PayOutAmnt, "
                        "PayCleanAmnt, PayTotalOutAmnt, PayTotalAmnt, PayLoanAmnt, PayFinalAmnt "
                        "FROM TeachersPay ORDER BY PayId"));
    dump(QStringLiteral("SELECT RelationsPayIn_ID, PayInAmnt FROM TeachersPayIn ORDER BY ID"));
    dump(QStringLiteral("SELECT RelationsPayOut_ID, ClientPayOutAmnt, ClientPayOutExtraAmnt, "
                        "MasterPayOutAmnt FROM TeachersPayOut ORDER BY ID"));
    // Only loan rows linked to a pay, that is repayments taken by a pay, are listed.
    dump(QStringLiteral("SELECT LoanOutAmnt FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
    return out.join(QLatin1Char('\n'));
}

std::vector<std::int64_t> PayWindowTest::AddDepartments(int count)
{
    std::vector<std::int64_t> ids;
    // All contract-department links are cleared first, so the contract ends with exactly the new
    // departments; Schools rows already present remain.
    fixture.db().Execute(QStringLiteral("DELETE FROM TeachersRelationsSchools"));
    // For count 2 this adds departments numbered 1 and 2, each linked with 20 of 20 hours and 25
    // of 25 days, and returns both ids in that order.
    for (int n = 1; n <= count; ++n) {
        fixture.db().Execute(QStringLiteral("INSERT INTO Schools (SchoolDescription, SchoolAA, "
                                            "Companies_ID) VALUES (?, ?, ?)"),
                             {QStringLiteral("Τμήμα %1").arg(n), n,
                              db::Value(static_cast<long long>(fixture.company))});
        const std::int64_t id = fixture.db().LastInsertId();
        fixture.db().Execute(
            QStringLiteral("INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, "
                           "Schools_ID, ObligationHours, RealHours, ObligationDays, RealDays, "
                           "Valid) VALUES (?, ?, 20, 20, 25, 25, -1)"),
            {db::Value(static_cast<long long>(fixture.contract)),
             db::Value(static_cast<long long>(id))});
        ids.push_back(id);
    }
    return ids;
}

int PayWindowTest::PayCount(const QString &where)
{
    // where is pasted after WHERE as raw SQL, so it must be a non-empty condition such as a column
    // comparison.
    return int(
        db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPay WHERE ") + where).toInt());
}

void PayWindowTest::TearDown()
{
    // With no open database there is nothing to check.
    if (!db().isOpen())
        return;
    // Rows a test wrote by hand (no earnings rows) are no stored pays of the window's.
    QStringList handMade;
    // Pays with no earnings rows are collected as "PayId N:" prefixes, matched below against the
    // first two words of each mismatch line.
    for (db::Recordset rows = db().Query(QStringLiteral(
             "SELECT PayId FROM TeachersPay p WHERE NOT EXISTS (SELECT 1 FROM TeachersPayIn i "
             "WHERE i.TeachersPay_PayID = p.PayId)"));
         !rows.Eof(); rows.MoveNext())
        handMade << QStringLiteral("PayId %1:").arg(rows.Field(0).toInt());
    for (const QString &mismatch : StoredPayMismatches(db()))
        if (!handMade.contains(mismatch.section(QLatin1Char(' '), 0, 1)))
            ADD_FAILURE() << mismatch.toStdString();
    // Department total mismatches are reported for every pay, hand-made or not.
    for (const QString &mismatch : DepartmentTotalMismatches(db()))
        ADD_FAILURE() << mismatch.toStdString();
}

// Adds a second employee under the fixture's company and contract type, with surname and registry
// number built from n (n = 2 gives surname "Υπάλληλος 2" and number "102"), and the same tax
// number as the first.
std::int64_t PayWindowTest::AddEmployeeLikeTheFirst(int n)
{
    db::Database &data = fixture.db();
    data.Execute(QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, RegNo, TaxNo, "
                                "DateOfBirth) VALUES (?, 'Νίκος', ?, '123456789', "
                                "'1980-01-01')"),
                 {QStringLiteral("Υπάλληλος %1").arg(n), QString::number(100 + n)});
    const long long master = data.LastInsertId();
    data.Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                "TeachersCompaniesCompanyId) VALUES (?, ?)"),
                 {master, static_cast<long long>(fixture.company)});
    data.Execute(
        QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, "
                       "RelationId, RelationType, PayWay, StartDate, "
                       "EnabledRelation, BasicRelation, HaveFMY, AverageAmnt) "
                       "VALUES (?, ?, ?, 2, 0, '2020-09-01', -1, -1, -1, 12.5)"),
        {master, static_cast<long long>(fixture.company), static_cast<long long>(fixture.type)});
    const long long contract = data.LastInsertId();
    const long long source = fixture.contract;
    // Earnings items and department rows are copied from the fixture's contract, so the new
    // contract is paid from the same inputs.
    data.Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                "RelationsPayIn_ID, Inactive, NewAmnt, isWholeAmnt) SELECT ?, "
                                "RelationsPayIn_ID, Inactive, NewAmnt, isWholeAmnt FROM "
                                "TeachersRelationsPayIn WHERE TeachersRelations_ID = ?"),
                 {contract, source});
    data.Execute(QStringLiteral("INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, "
                                "Schools_ID, ObligationHours, RealHours, ObligationDays, "
                                "RealDays, Valid) SELECT ?, Schools_ID, ObligationHours, "
                                "RealHours, ObligationDays, RealDays, Valid FROM "
                                "TeachersRelationsSchools WHERE TeachersRelations_Id = ?"),
                 {contract, source});
    // Returns the master id, not the new contract id.
    return master;
}

std::vector<std::int64_t> PayWindowTest::Masters()
{
    std::vector<std::int64_t> ids;
    // Lists masters of every company, in ascending id order.
    for (db::Recordset rows = db().Query(
             QStringLiteral("SELECT TeachersCompaniesMasterId FROM TeachersCompanies ORDER BY 1"));
         !rows.Eof(); rows.MoveNext())
        ids.push_back(rows.Field(0).toInt());
    return ids;
}

paywindow::BatchResult PayWindowTest::Batch(const paywindow::BatchOptions &options)
{
    // Runs the batch over every master returned by Masters, with the same context the window uses.
    return paywindow::RunPayBatch(db(), pay::WorkingEngineContext(context), Masters(), nullptr,
                                  options);
}

double PayWindowTest::LoanBalance()
{
    // SQLite's TOTAL yields 0.0 rather than NULL when the table is empty.
    return db()
        .Scalar(QStringLiteral("SELECT TOTAL(LoanInAmnt - LoanOutAmnt) FROM TeachersLoans"))
        .toDouble();
}

paywindow::frmTeachersPay &PayWindowTest::StoredPeriodPayCorrected(int payTermId,
                                                                   const QString &termName)
{
    // With all pays deleted, the UPDATE below touches only the one stored pay added here.
    db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
    SetPeriod(payTermId, QDate(2024, 7, 31), termName);
    const long long payId =
        deductiontest::AddStoredPay(fixture, {fixture.contract, payTermId, 7, 2024, 500});
    // Marks three absent days with a leave-category absence type, taking the lowest matching id.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIkaDays = 3, PayAbsentStartDate = "
                                "'2024-07-01', PayAbsentEndDate = '2024-07-05', PayWTOTypeId = "
                                "(SELECT MIN(Id) FROM WTOTypes WHERE Category = 'Αδειών')"));
    // For term 34 the three absence days are also stored day by day, matching PayIkaDays.
    if (payTermId == 34)
        for (const char *day : {"2024-07-01", "2024-07-02", "2024-07-03"})
            db().Execute(QStringLiteral("INSERT INTO TeachersPayDates (PayId, AbsentDate) VALUES "
                                        "(?, ?)"),
                         {payId, QString::fromLatin1(day)});
    paywindow::frmTeachersPay &payWindow = OpenShownWindow();
    ShowPay(payWindow);
    // The window must reach edit mode for the test to correct the stored pay.
    payWindow.cmdEdit_Click();
    EXPECT_EQ(payWindow.Mode(), paywindow::kEditMode) << answers.Transcript().toStdString();
    return payWindow;
}

void PayWindowTest::TypeDate(shell::DateBox *date, const QString &text)
{
    date->setFocus(Qt::TabFocusReason);
    // Ctrl+A selects the old text so the typed text replaces it; the Tab afterwards leaves the box
    // so its exit handling runs.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, text);
    QTest::keyClick(date, Qt::Key_Tab);
    RunPosted();
}

void PayWindowTest::BoxesTakeTheFocus()
{
    // While a message is shown, the focused widget gets a FocusOut and then a FocusIn, as when a
    // dialog takes the focus and gives it back.
    answers.WhileShown([](const shell::Message &) {
        const QPointer<QWidget> input = QApplication::focusWidget();
        if (!input)
            return;
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(input, &out);
        // The QPointer turns null if the FocusOut handler deleted the widget, so no FocusIn is
        // sent to it.
        if (!input)
            return;
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(input, &in);
    });
}

void PayWindowTest::RunPosted()
{
    // Posted events are delivered first, then anything they queued is processed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void PayWindowTest::TypeOver(shell::NumberInput *input, double value)
{
    // Focus events are sent straight to the input, so its enter and leave handling runs even when
    // it does not hold the real focus.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(input, &in);
    input->selectAll();
    // The value is formatted with the current regional settings, with at least two and at most
    // four decimals, so it parses as a user's entry would.
    QTest::keyClicks(input, regional::FormatNumber(value, QStringLiteral("0.00##")));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(input, &out);
    RunPosted();
}

shell::MessageService::DialogDriver TypeCode(const QString &code)
{
    // The driver fills the code box and reports the dialog as accepted without running it.
    return [code](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("txtCode"))->setText(code);
        return int(QDialog::Accepted);
    };
}
