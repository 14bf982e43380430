#pragma once

#include "deduction_fixture.h"
#include "pay/window/batch_run.h"
#include "pay/window/frm_teachers_pay.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/messages/message_service.h"
#include "testing/held_elsewhere.h"

#include <QDate>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using fixtures::HeldElsewhere;

// Answers the supervisor's code box with `code`.
shell::MessageService::DialogDriver TypeCode(const QString &code);

// The engine's monthly fixture (a salaried contract of 1.500,00 with a 10% allowance,
// contributions, levy and tax, and an advance of 300,00 to repay) seen from the pay window: the
// working context of company, May 2024, user 1 at station 1.
class PayWindowTest : public ::testing::Test {
protected:
    PayWindowTest();
    // Every stored pay a test leaves adds up to its lines, whatever path stored it.
    void TearDown() override;

    db::Database &db() { return context.AppDatabase; }
    // The window over the context, opened on its list.
    paywindow::frmTeachersPay &OpenWindow(shell::frmMdi *mdi = nullptr);
    // The window over the context, shown at a size that shows the whole card, and active.
    paywindow::frmTeachersPay &OpenShownWindow();
    // "Συνέχεια" of the filters, then of the list on the fixture's employee.
    void ShowPay(paywindow::frmTeachersPay &window);
    // The fixture's new pay on the card of a shown window, the tax and the levy unlocked as the
    // supervisor's code unlocks them.
    paywindow::frmTeachersPay &OpenUnlockedCard();
    // The stored pays as the files read them: the pay rows' figures and every line.
    QString StoredPays();
    void SetPeriod(int payTermId, const QDate &workDate, const QString &termName);
    // Departments of the company; the contract takes the first `count`.
    std::vector<std::int64_t> AddDepartments(int count);
    int PayCount(const QString &where = QStringLiteral("1 = 1"));
    // Another employee of the company with a copy of the fixture's contract, its items and its
    // departments.
    std::int64_t AddEmployeeLikeTheFirst(int n);
    // The employees of the company, by id.
    std::vector<std::int64_t> Masters();
    // The batch run over every employee of the company.
    paywindow::BatchResult Batch(const paywindow::BatchOptions &options = {});
    // What the employees still owe on their loans and advances.
    double LoanBalance();
    // A stored pay of `payTermId` for 1-5 July 2024 (3 insured days, the first leave type; for
    // leave taken the days 1-3 chosen), shown in a window opened for its correction.
    paywindow::frmTeachersPay &StoredPeriodPayCorrected(int payTermId, const QString &termName);
    // The clerk enters the date input, types `text` over its whole text and leaves it by Tab.
    static void TypeDate(shell::DateBox *date, const QString &text);
    // From now on each box takes the focus from the input the clerk is in, as a real modal box
    // does: the input is left as the box comes and entered again once it has gone.
    void BoxesTakeTheFocus();
    // Runs what the window left queued (the deferred recomputations of the grids).
    static void RunPosted();
    // The clerk enters the input, types `value` over its whole text and leaves it; its handling
    // runs.
    static void TypeOver(shell::NumberInput *input, double value);
    template <typename T> T *Find(const QString &name)
    {
        T *child = window ? window->findChild<T *>(name) : nullptr;
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }

    paytest::PayFixture fixture;
    std::int64_t s01 = 0;
    std::int64_t taxRule = 0;
    std::int64_t levyRule = 0;
    shell::WorkingContext context;
    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
    std::unique_ptr<paywindow::frmTeachersPay> window;
};
