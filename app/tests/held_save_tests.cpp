// The organisation's and the parameters' windows while another workstation holds the file: a
// save or a delete it refuses says so in a warning, writes nothing and keeps what the clerk typed;
// the same save or delete goes through once the hold is let go.
#include "maintenance/system_windows.h"
#include "organisation/organisation_windows.h"
#include "organisation/record_window.h"
#include "parameters/parameters_windows.h"
#include "parameters/salary_scale_rules.h"
#include "parameters/salary_scale_window.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/mdi_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <map>

namespace {

using shelltest::Find;

using fixtures::Hold;

QStringList HoldOf(Hold hold)
{
    return fixtures::HoldOf(hold, QStringLiteral("Companies"));
}

std::string HoldName(Hold hold)
{
    switch (hold) {
    case Hold::Writer:
        return "writer";
    case Hold::Reader:
        return "reader";
    case Hold::Exclusive:
        break;
    }
    return "exclusive";
}

// --- What the clerk does -------------------------------------------------------------------

void Click(QWidget &window, const char *name)
{
    // Clicks the button found by its object name, then runs pending events so that whatever the
    // click queued has run before the caller reads the database or the message log.
    Find<QAbstractButton>(&window, QLatin1String(name))->click();
    QApplication::processEvents();
}

// Types into a box as the clerk does: focus, the text, leave.
void Type(QWidget &window, const char *name, const QString &text)
{
    auto *box = Find<QLineEdit>(&window, QLatin1String(name));
    box->setFocus();
    box->setText(text);
    // QLineEdit::setText leaves the modified flag false, so it is set by hand here, as typing at
    // the keyboard would set it.
    box->setModified(true);
    // Losing focus last raises the focus-out a clerk raises by leaving the box, after the text is
    // already in place.
    box->clearFocus();
}

// Picks the entry with this exact text and emits activated itself, because setCurrentIndex alone
// does not fire activated, so handlers of the clerk's pick would not run.
void Choose(QWidget &window, const char *name, const QString &text)
{
    auto *list = Find<QComboBox>(&window, QLatin1String(name));
    const int index = list->findText(text);
    // An ASSERT in this void helper returns only from Choose and not from the test, so a missing
    // entry is reported with the list's name while the caller carries on.
    ASSERT_GE(index, 0) << name;
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// What the window shows in its boxes, lists and ticks.
std::map<QString, QString> Shown(const QWidget &window)
{
    // Keys each named child by its object name: boxes give their text, lists their current index,
    // and checkable buttons 1 or 0. Unnamed children are skipped, and a later kind with the same
    // name overwrites an earlier one.
    std::map<QString, QString> shown;
    for (const QLineEdit *box : window.findChildren<QLineEdit *>())
        if (!box->objectName().isEmpty())
            shown[box->objectName()] = box->text();
    for (const QComboBox *list : window.findChildren<QComboBox *>())
        if (!list->objectName().isEmpty())
            shown[list->objectName()] = QString::number(list->currentIndex());
    for (const QAbstractButton *box : window.findChildren<QAbstractButton *>())
        if (box->isCheckable() && !box->objectName().isEmpty())
            shown[box->objectName()] = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return shown;
}

// --- The windows' saves --------------------------------------------------------------------

const QString kRecordNotSaved = QStringLiteral("η εγγραφή δεν αποθηκεύτηκε");

// One row of the save suite. name labels the test, window is the window OpenWindow opens, type
// plays the clerk's edits, save names the button to press, and stored is a query whose single
// value must be 0 before the save and 1 after it.
struct SaveCase {
    QString name;
    QString window;
    QString rows; // what the edit starts from
    std::function<void(QWidget &)> type;
    const char *save;
    QString stored; // 1 once what was typed is stored, else 0
    // The window's own not-saved sentence, which BusySaveText wraps into the warning the refused
    // save must show.
    QString notSaved;
    int questions = 0; // asked before each save, answered Yes
};

// A stored set of the generation's scale for 1 to 12/2024, which the clerk narrows to 1 to 9, or
// deletes by a month 0 (the window then shows 0 to 0 and asks).
SaveCase ScaleCase(parameters::ScaleGeneration generation, bool deleted = false)
{
    // Every generation opens a window by its own name and stores its rows under its own klimType.
    // The deleted variant opens the same window, and only its test name gets the _deleted suffix.
    const QString type = parameters::KlimType(generation);
    const QString name = parameters::SalaryScaleWindow::WindowName(generation);
    // A month-from of 0 is what turns the save into a delete. Otherwise it is 1, giving the 1 to 9
    // range that the stored query looks for.
    const int from = deleted ? 0 : 1;
    return {deleted ? name + QStringLiteral("_deleted") : name,
            name,
            QStringLiteral("INSERT INTO MKlim (Category, Year, YearPrev, Description, MKAmnt, "
                           "MonthFrom, MonthTo, klimType) VALUES ('ΠΕ', 2024, 0, '1', 1000, 1, "
                           "12, '%1'), ('ΠΕ', 2024, 2, '2', 1010, 1, 12, '%1')")
                .arg(type),
            [from](QWidget &window) {
                // Picks category ΠΕ, which both inserted rows use, then presses cmdAction_1 and
                // sets the months directly on the NumberInput controls instead of typing into
                // them.
                Choose(window, "cmbMKCategory", QStringLiteral("ΠΕ"));
                Click(window, "cmdAction_1");
                Find<shell::NumberInput>(&window, QStringLiteral("mhMonthFrom"))->SetValue(from);
                Find<shell::NumberInput>(&window, QStringLiteral("mhMonthTo"))->SetValue(9);
            },
            "cmdAction_2",
            deleted
                ? QStringLiteral("SELECT count(*) = 0 FROM MKlim WHERE klimType = '%1'").arg(type)
                : QStringLiteral("SELECT count(*) > 0 FROM MKlim WHERE klimType = '%1' AND "
                                 "MonthFrom = 1 AND MonthTo = 9")
                      .arg(type),
            QStringLiteral("οι βασικοί μισθοί δεν αποθηκεύτηκαν"),
            deleted ? 1 : 0};
}

// Built afresh on each call. The suite indexes it by position, both in the test body and in the
// name generator, so its order and length must come out the same on every call.
std::vector<SaveCase> SaveCases()
{
    return {
        {QStringLiteral("frmTypes"), QStringLiteral("frmTypes"), QString(),
         [](QWidget &window) {
             Click(window, "cmdNew");
             Type(window, "tbTypeCode", QStringLiteral("ΞΕ"));
             Type(window, "tbTypeDescription", QStringLiteral("Απογευματινή"));
         },
         "cmdSave", QStringLiteral("SELECT count(*) FROM WorkTypes WHERE WorkTypeCode = 'ΞΕ'"),
         kRecordNotSaved},
        {QStringLiteral("frmSchools"), QStringLiteral("frmSchools"), QString(),
         [](QWidget &window) {
             Click(window, "cmdNew");
             Type(window, "tbSchoolCode", QStringLiteral("Ε5"));
             Type(window, "tbSchoolDescription", QStringLiteral("Νηπιαγωγείο"));
         },
         "cmdSave", QStringLiteral("SELECT count(*) FROM Schools WHERE SchoolCode = 'Ε5'"),
         kRecordNotSaved},
        {QStringLiteral("frmStations"), QStringLiteral("frmStations"), QString(),
         [](QWidget &window) {
             Click(window, "cmdNew");
             // The code is typed as text 7, and the stored query matches it as the integer Code =
             // 7.
             Type(window, "mhCode", QStringLiteral("7"));
             Type(window, "tbDescription", QStringLiteral("Γραφείο"));
         },
         "cmdSave", QStringLiteral("SELECT count(*) FROM Stations WHERE Code = 7"),
         kRecordNotSaved},
        {QStringLiteral("frmCompanies"), QStringLiteral("frmCompanies"), QString(),
         [](QWidget &window) {
             Click(window, "cmdNew");
             Type(window, "mhCompanyCode", QStringLiteral("9"));
             Type(window, "tbCompany", QStringLiteral("Γάμμα"));
         },
         "cmdSave", QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyCode = 9"),
         kRecordNotSaved},
        {QStringLiteral("frmUsers"), QStringLiteral("frmUsers"), QString(),
         [](QWidget &window) {
             Click(window, "cmdNew");
             // Password and confirmation are typed alike. The stored query finds the new user only
             // by its description.
             Type(window, "tbPassword", QStringLiteral("Ab9"));
             Type(window, "tbPasswordConfirm", QStringLiteral("Ab9"));
             Type(window, "tbDescription", QStringLiteral("Γραμματεία"));
         },
         "cmdSave", QStringLiteral("SELECT count(*) FROM Users WHERE Description = 'Γραμματεία'"),
         kRecordNotSaved},
        {QStringLiteral("frmLabels"), QStringLiteral("frmLabels"), QString(),
         [](QWidget &window) {
             Click(window, "cmdNew");
             Type(window, "tbLabelDescription", QStringLiteral("Α7"));
         },
         "cmdSave", QStringLiteral("SELECT count(*) FROM Labels WHERE LabelDescription = 'Α7'"),
         kRecordNotSaved},
        ScaleCase(parameters::ScaleGeneration::Old),
        ScaleCase(parameters::ScaleGeneration::Unified),
        ScaleCase(parameters::ScaleGeneration::UnifiedTwo),
        ScaleCase(parameters::ScaleGeneration::UnifiedTwo, true),
        {QStringLiteral("frmFamilyBonus"), QStringLiteral("frmFamilyBonus"),
         QStringLiteral("INSERT INTO FamilyBonus (Year, Condition0) VALUES (2025, 10)"),
         [](QWidget &window) {
             Click(window, "cmdAction_1");
             // The amount is typed with a comma as decimal mark, and the stored query looks for it
             // as 35.87.
             Type(window, "mhCondition_0", QStringLiteral("35,87"));
         },
         "cmdAction_2",
         QStringLiteral(
             "SELECT count(*) FROM FamilyBonus WHERE Year = 2025 AND Condition0 = 35.87"),
         QStringLiteral("οι τιμές της οικογενειακής παροχής δεν αποθηκεύτηκαν")},
        {QStringLiteral("frmSystem"), QStringLiteral("frmSystem"), QString(),
         [](QWidget &window) { Type(window, "mhSMTPConnectionTimeout", QStringLiteral("90")); },
         "cmdSave", QStringLiteral("SELECT count(*) FROM System WHERE SMTPConnectTimeout = 90"),
         QStringLiteral("οι παράμετροι του συστήματος δεν αποθηκεύτηκαν")},
    };
}

// --- The windows' deletes ------------------------------------------------------------------

struct DeleteCase {
    const char *window;
    const char *rows; // with the row of Id 900 that the clerk deletes, but for a company
    const char *table;
    // The Id the window is moved to before the delete, and the Id counted in table before and
    // after it.
    std::int64_t id;
};

// The company case inserts nothing and deletes Companies Id 2. The test asserts that the window
// reached that row, so the database the fixture opens must already hold it.
const DeleteCase kDeleteCases[] = {
    {"frmTypes",
     "INSERT INTO WorkTypes (Id, WorkTypeCode, WorkTypeDescription) VALUES (900, 'ΔΔ', 'Παλιά')",
     "WorkTypes", 900},
    {"frmSchools",
     "INSERT INTO Schools (Id, SchoolCode, SchoolDescription, SchoolAA, Companies_ID) VALUES "
     "(900, 'Ω9', 'Παλιό', 9, 1)",
     "Schools", 900},
    {"frmStations", "INSERT INTO Stations (Id, Code, Description) VALUES (900, 9, 'Παλιός')",
     "Stations", 900},
    {"frmCompanies", "", "Companies", 2},
    {"frmUsers", "INSERT INTO Users (Id, Code, Description) VALUES (900, 'x', 'Παλιός')", "Users",
     900},
    {"frmLabels", "INSERT INTO Labels (Id, LabelDescription) VALUES (900, 'Παλιά')", "Labels", 900},
};

// Fixture shared by both suites. It builds the main window from the organisation, parameters and
// system window registries, opens a single child by name, and forgets any messages raised while
// opening.
class HeldSaveTest : public shelltest::MdiTest {
protected:
    QWidget *OpenWindow(const QString &name)
    {
        shell::WindowRegistry windows = shell::ProgramWindows(
            {organisation::RegisterOrganisationWindows, parameters::RegisterParameterWindows});
        maintenance::RegisterSystemWindowsFrom(windows, data.programFolder());
        shell::frmMdi &main = Open(std::move(windows));
        // A fixed size and show() lay out the child so that its buttons report as visible, which
        // the save test checks after a refused save.
        main.resize(1100, 760);
        main.show();
        main.Activate();
        QWidget *window = main.OpenWindow(name);
        QApplication::processEvents();
        // Clearing here means the message counts below only see what the clerk's actions raise.
        answers.Clear();
        return window;
    }
    // The scalar is read through toInt, so both count(*) queries and boolean comparisons come back
    // as plain numbers.
    std::int64_t Count(const QString &sql) { return db().Scalar(sql).toInt(); }
    // A window counts as open while the MDI still has a child of that name. A refused save or
    // delete must not close it.
    bool IsOpen(const QString &name) { return mdi->ChildWindow(name) != nullptr; }
};

class HeldSaveTable : public HeldSaveTest,
                      public ::testing::WithParamInterface<std::tuple<int, Hold>> {};

TEST_P(HeldSaveTable, ASaveRefusedByAHoldKeepsTheTypingAndTheNextSaveStoresIt)
{
    // The parameter tuple holds the case's position in SaveCases and the kind of hold to take.
    const SaveCase c = SaveCases().at(std::get<0>(GetParam()));
    if (!c.rows.isEmpty())
        db().Execute(c.rows);
    QWidget *window = OpenWindow(c.window);
    ASSERT_NE(window, nullptr);
    c.type(*window);
    // Typing alone must raise no message, since one raised here would throw off the counts checked
    // after the save.
    ASSERT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    const auto answerYes = [&] {
        for (int i = 0; i < c.questions; ++i)
            answers.Answer(shell::Answer::Yes);
    };
    // The stored query must read 0 before the save, so a 1 afterwards can only come from the save
    // itself.
    ASSERT_EQ(Count(c.stored), 0);
    // A snapshot of every named control and of the title. Both are compared after the refused save
    // to show that nothing was reset or reloaded.
    const std::map<QString, QString> typed = Shown(*window);
    const QString title = window->windowTitle();
    // The other workstation's hold outlasts this short wait, not the program's own.
    db().SetBusyTimeout(50);
    // The Yes answers are queued before the click because the questions come during it. Only the
    // deleted scale case queues one.
    answerYes();
    {
        // The hold lives only inside this block. It is taken before the click and let go when the
        // block ends, before the checks and before the retry.
        fixtures::HeldElsewhere hold(db().path(), HoldOf(std::get<1>(GetParam())));
        Click(*window, c.save);
    }
    // The count is each question answered plus one warning, and the warning must be the last
    // message.
    ASSERT_EQ(answers.messages().size(), 1u + c.questions) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().back().icon, shell::MessageIcon::Warning);
    EXPECT_EQ(answers.messages().back().text, fixtures::BusySaveText(c.notSaved));
    EXPECT_EQ(Count(c.stored), 0);
    ASSERT_TRUE(IsOpen(c.window));
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_TRUE(Shown(*window) == typed);
    // The save button must still be visible, so the clerk can press it again.
    EXPECT_TRUE(Find<QAbstractButton>(window, QLatin1String(c.save))->isVisible());

    // The log is emptied before the retry, and the Yes answers are queued again for its questions.
    answers.Clear();
    answerYes();
    Click(*window, c.save);
    // Without the hold only the questions appear, and no warning.
    EXPECT_EQ(answers.messages().size(), std::size_t(c.questions))
        << answers.Transcript().toStdString();
    EXPECT_EQ(Count(c.stored), 1);
}

// Each save case is crossed with the three hold kinds. For example, the frmTypes case under a
// reader hold is named frmTypes_reader.
INSTANTIATE_TEST_SUITE_P(Windows, HeldSaveTable,
                         ::testing::Combine(::testing::Range(0, int(SaveCases().size())),
                                            ::testing::Values(Hold::Writer, Hold::Reader,
                                                              Hold::Exclusive)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Hold>> &info) {
                             return SaveCases().at(std::get<0>(info.param)).name.toStdString() +
                                    "_" + HoldName(std::get<1>(info.param));
                         });

class HeldDeleteTable : public HeldSaveTest,
                        public ::testing::WithParamInterface<std::tuple<int, Hold>> {};

TEST_P(HeldDeleteTable, ADeleteRefusedByAHoldDeletesNothingAndTheNextDeleteDoes)
{
    const DeleteCase &c = kDeleteCases[std::get<0>(GetParam())];
    // An empty rows string, as in the company case, runs no insert.
    if (*c.rows)
        db().Execute(QString::fromUtf8(c.rows));
    // Each delete window must be a RecordWindow. A failed cast gives nullptr and stops the test.
    auto *window = qobject_cast<organisation::RecordWindow *>(OpenWindow(QLatin1String(c.window)));
    ASSERT_NE(window, nullptr);
    // Moves the window's dataset to the row to delete. The assertion below confirms it landed
    // there, because the delete acts on whatever row is current.
    window->dDs().FindByKey(QStringLiteral("Id"), c.id);
    ASSERT_EQ(window->dDs().Field(QStringLiteral("Id")).toInt(), c.id);
    // Counts the target row by its Id, for example SELECT count(*) FROM WorkTypes WHERE Id = 900.
    const QString left = QStringLiteral("SELECT count(*) FROM %1 WHERE Id = %2")
                             .arg(QLatin1String(c.table))
                             .arg(c.id);
    db().SetBusyTimeout(50);
    // One Yes is queued for the question the delete may ask before acting.
    answers.Answer(shell::Answer::Yes);
    {
        fixtures::HeldElsewhere hold(db().path(), HoldOf(std::get<1>(GetParam())));
        Click(*window, "cmdDelete");
    }
    // Unlike the save test, the number of messages is not fixed. Only the last one must be the
    // busy warning.
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages().back().icon, shell::MessageIcon::Warning);
    EXPECT_EQ(answers.messages().back().text, fixtures::BusyDeleteText())
        << answers.Transcript().toStdString();
    // The refused delete must leave the row in place.
    EXPECT_EQ(Count(left), 1);
    ASSERT_TRUE(IsOpen(QLatin1String(c.window)));

    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    Click(*window, "cmdDelete");
    // With the hold let go, the same delete must remove the row.
    EXPECT_EQ(Count(left), 0) << answers.Transcript().toStdString();
}

// Each delete case is crossed with the three hold kinds and named by window and hold, for example
// frmCompanies_exclusive.
INSTANTIATE_TEST_SUITE_P(Windows, HeldDeleteTable,
                         ::testing::Combine(::testing::Range(0, int(std::size(kDeleteCases))),
                                            ::testing::Values(Hold::Writer, Hold::Reader,
                                                              Hold::Exclusive)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Hold>> &info) {
                             return std::string(kDeleteCases[std::get<0>(info.param)].window) +
                                    "_" + HoldName(std::get<1>(info.param));
                         });

} // namespace
