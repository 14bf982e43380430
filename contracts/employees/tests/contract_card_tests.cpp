/*
 * Drives the contract window through its fixture: a test adds an employee and a contract type,
 * opens the window, clicks its commands by name and reads controls back through Shown. Shown takes
 * a comma-separated list of controls and returns their values joined with commas, in the same
 * order. Rows are seeded and checked with SQL through db() and Count, so a test sees both what the
 * card shows and what the save wrote. Questions and messages go through answers: a queued Answer
 * settles the next question, and LastMessage and Transcript report what was said. Edit, New and
 * the re-insert commands put the window in edit mode, and Save or Cancel must take it out again
 * before the next step.
 */
#include "contracts/employees/contract_record.h"
#include "contracts/employees/tests/contract_fixture.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/locale_inputs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using contractstest::ContractWindowTest;
using shelltest::Find;

// Each case rewrites columns of the stored contract and then lets Edit reload it, so the check
// shows how the load maps stored values onto the forms. For Week_days, 6 is kept, while 0, 5, 7
// and NULL all show 5. A NULL TBranch shows "0", a NULL CharacterizationForOAED shows 1, and a
// NULL RelationStatus leaves its list without an entry (-1).
TEST_F(ContractWindowTest, TheLoadTurnsStoredValuesIntoTheCardsForms)
{
    struct Case {
        const char *set; // columns of the stored contract
        // One control, or several joined by commas; shown then lists their values in the same
        // order, so "0,1,0" means only the second subsidy box is ticked.
        const char *controls;
        const char *shown;
    };
    // For 20 weekly hours at 10 an hour, the earnings label shows " -> 833,2" with pay way 1 and "
    // -> 866" with pay way 2, with a decimal comma. It stays empty with pay way 0 or with zero
    // hours. An EndDate that is not a date shows empty, and a SubRelation of -1 shows 1.
    const Case cases[] = {
        {"Week_days = 6", "mhWeek_days", "6"},
        {"Week_days = 0", "mhWeek_days", "5"},
        {"Week_days = 5", "mhWeek_days", "5"},
        {"Week_days = 7", "mhWeek_days", "5"},
        {"Week_days = NULL", "mhWeek_days", "5"},
        {"TBranch = NULL", "tbTBranch", "0"},
        {"TBranch = '03'", "tbTBranch", "03"},
        {"CharacterizationForOAED = NULL", "cmbCharacterizationForOAED", "1"},
        {"CharacterizationForOAED = 0", "cmbCharacterizationForOAED", "0"},
        {"RelationStatus = NULL", "cmbRelationStatus", "-1"},
        {"SpecialCaseForOAED = NULL, RelationEndReason = NULL",
         "cmbSpecialCaseForOAED,cmbRelationEndReason", "0,0"},
        {"SupportOAEDCategory = 2",
         "chkSupportOAEDCategory1,chkSupportOAEDCategory2,chkSupportOAEDCategory3", "0,1,0"},
        {"SupportOAEDCategory = 0",
         "chkSupportOAEDCategory1,chkSupportOAEDCategory2,chkSupportOAEDCategory3", "0,0,0"},
        {"EndDate = 'no date', SubRelation = -1", "mhEndDate,cmbSubRelation", ",1"},
        {"PayWay = 1, WeekHoursForOAED = 20, HourAmntForOAED = 10", "lbApodoxes", " -> 833,2"},
        {"PayWay = 2, WeekHoursForOAED = 20, HourAmntForOAED = 10", "lbApodoxes", " -> 866"},
        {"PayWay = 0, WeekHoursForOAED = 20, HourAmntForOAED = 10", "lbApodoxes", ""},
        {"PayWay = 1, WeekHoursForOAED = 0, HourAmntForOAED = 10", "lbApodoxes", ""},
        {"RelationType = 2, PayWay = 2", "obRelationType2,obPayWay2", "1,1"},
    };
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t id = Savable(person, Type(QStringLiteral("Καθηγητές")));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // The same window serves every case, so each case must leave edit mode again; the ASSERTs stop
    // the loop rather than let a stale edit run into the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set);
        // Only the SET text is spliced into the statement; the contract id goes as a bound
        // parameter.
        db().Execute(QStringLiteral("UPDATE TeachersRelations SET %1 WHERE Id = ?")
                         .arg(QString::fromUtf8(c.set)),
                     {qlonglong(id)});
        // Edit reads the contract again; a cancel without changes asks nothing.
        Click(window, QStringLiteral("cmdEdit"));
        ASSERT_TRUE(window->EditMode());
        EXPECT_EQ(Shown(window, QString::fromUtf8(c.controls)), QString::fromUtf8(c.shown));
        Click(window, QStringLiteral("cmdCancel"));
        ASSERT_FALSE(window->EditMode());
    }
    // No case may raise a question or a message; the transcript printed on failure shows which one
    // came up.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

// The weekly hours keep and show up to four decimals, as typed and as stored.
TEST_F(ContractWindowTest, WeeklyHoursKeepFourDecimals)
{
    // Values are typed with a decimal comma, checked as parsed values once focus leaves the box,
    // then checked again in the database and in the boxes' text after the save.
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t id = Savable(person, Type(QStringLiteral("Καθηγητές")));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdEdit"));
    ASSERT_TRUE(window->EditMode());
    const std::pair<const char *, const char *> typed[] = {{"mhWeekHoursForOAED", "14,16666"},
                                                           {"mhFull_employment_hours", "37,5"}};
    for (const auto &[name, text] : typed) {
        auto *input = Find<shell::NumberInput>(window, QLatin1String(name));
        input->setFocus(Qt::TabFocusReason);
        // Ctrl+A selects what the box already holds, so the typed text replaces it instead of
        // being appended.
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(input, QString::fromUtf8(text));
    }
    // Moving focus to another control ends editing of the last box, and processEvents lets the
    // focus-out handling run before the values are read. By then 14,16666 has been rounded to four
    // decimals as 14.1667.
    Find<QWidget>(window, QStringLiteral("tbTBranch"))->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QString fields = QStringLiteral("mhWeekHoursForOAED,mhFull_employment_hours");
    // Shown reports the parsed numbers with a dot, while the boxes' own text, checked further
    // down, uses the comma.
    EXPECT_EQ(Shown(window, fields), QStringLiteral("14.1667,37.5"));
    Click(window, QStringLiteral("cmdSave"));
    ASSERT_FALSE(window->EditMode()) << answers.Transcript().toStdString();
    db::Recordset stored = db().Query(QStringLiteral("SELECT WeekHoursForOAED, "
                                                     "Full_employment_hours FROM "
                                                     "TeachersRelations WHERE Id = ?"),
                                      {qlonglong(id)});
    // An exact comparison holds because the column receives the rounded 14.1667, not the 14.16666
    // that was typed.
    EXPECT_EQ(stored.Field(0).toDouble(), 14.1667);
    EXPECT_EQ(stored.Field(1).toDouble(), 37.5);
    // After the save the text shows at least two decimals, so 37,5 reads 37,50 while 14,1667 keeps
    // its four.
    EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("mhWeekHoursForOAED"))->text(),
              QStringLiteral("14,1667"));
    EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("mhFull_employment_hours"))->text(),
              QStringLiteral("37,50"));
}

// Every field listed in CardFieldTable is compared with the empty value of its kind, so a field
// added to the table is covered by this test without changing it.
TEST_F(ContractWindowTest, ANewContractStartsFromTheDefaults)
{
    // What differs from the rule of its kind (boxes unticked, lists without an entry, texts,
    // times and dates empty, numbers 0, options unchosen).
    const QHash<QString, QString> differs = {
        {"chkFMYDiscount", "1"}, {"chkHaveExtraPRC", "1"}, {"tbTBranch", "00"},
        {"mhWeek_days", "5"},    {"cmbTFullTime", "0"},    {"cmbTAllWorkDays", "0"},
    };
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Savable(person, Type(QStringLiteral("Καθηγητές")));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // The stored contract fills the card first, so that nothing of it may stay.
    Click(window, QStringLiteral("cmdNew"));
    ASSERT_TRUE(window->EditMode());
    // The switch sets both the control list to read and the value expected for each kind of field.
    for (const contracts::CardField &field : contracts::CardFieldTable()) {
        using K = contracts::FieldKind;
        QString name = QString::fromUtf8(field.control);
        QString expected;
        switch (field.kind) {
        case K::Relation:
            expected = QStringLiteral("-1");
            break;
        case K::Options:
            // An option group is read as three controls, named after the field with the suffixes
            // 0, 1 and 2. Subsidy categories use the suffixes 1, 2 and 3 instead.
            name = QStringLiteral("%1%2,%1%3,%1%4").arg(name).arg(0).arg(1).arg(2);
            expected = QStringLiteral("0,0,0");
            break;
        case K::Category:
            name = QStringLiteral("%1%2,%1%3,%1%4").arg(name).arg(1).arg(2).arg(3);
            expected = QStringLiteral("0,0,0");
            break;
        case K::YesNoBox:
            expected = QStringLiteral("0");
            break;
        case K::YesNoList:
        case K::Code:
            expected = QStringLiteral("-1");
            break;
        case K::Number:
            expected = QStringLiteral("0");
            break;
        case K::Text:
        case K::Date:
            expected = QString();
            break;
        case K::Time:
            // An empty time still shows its separator, so the expected text is a lone colon.
            expected = QStringLiteral(":");
            break;
        }
        // The override is looked up by the possibly expanded name, so an override for a group
        // would have to be keyed by the whole joined list.
        expected = differs.value(name, expected);
        EXPECT_EQ(Shown(window, name), expected) << name.toStdString();
    }
    // Rows are the seven days and columns 1 to 31 the slot cells of a day, with Cell taking the
    // column first. Every slot of both weeks must be empty.
    for (int week = 1; week <= 2; ++week)
        for (int day = 0; day < 7; ++day)
            for (int cell = 1; cell < 32; ++cell)
                EXPECT_EQ(window->Week(week).Cell(cell, day).toString(), QString());
    // Column 0 holds the day labels, and these stay while the slots are cleared.
    EXPECT_EQ(window->Week(1).Cell(0, 2).toString(), QStringLiteral("Τετάρτη"));
    // Both grids start with no rows on a new card.
    EXPECT_EQ(window->Schools().RowCount(), 0);
    EXPECT_EQ(window->PayItems().RowCount(), 0);
}

// Each case breaks one thing on a contract that otherwise saves. The save must stop with that
// fault's message, switch to the tab that holds it and focus its control.
TEST_F(ContractWindowTest, TheSaveChecksAfterTheDatesStopAtTheirField)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t type = Type(QStringLiteral("Καθηγητές"));
    const std::int64_t rest = WorkType(QStringLiteral("ΑΝ1"), QStringLiteral("ΑΝ"), 0);
    Savable(person, type);
    struct Case {
        // Applies the fault to the window in edit mode, before Save is clicked.
        std::function<void(QWidget *)> fault;
        const char *message; // the start of it
        int tab;             // -1: the tab stays
        // Empty when the focus is not checked, as for the timetable faults.
        const char *focus;
    };
    // Sets a box's text and marks it modified as typing would, so the card takes the value as
    // entered.
    const auto type_ = [](const char *name, const char *text) {
        return [=](QWidget *w) {
            auto *box = Find<QLineEdit>(w, QString::fromUtf8(name));
            box->setText(QString::fromUtf8(text));
            box->setModified(true);
        };
    };
    // Ticks a button found by name; used where the fault is a box ticked without the data it
    // needs.
    const auto tick = [](const char *name) {
        return [=](QWidget *w) {
            Find<QAbstractButton>(w, QString::fromUtf8(name))->setChecked(true);
        };
    };
    const Case cases[] = {
        {[&](QWidget *w) {
             // A suspension that ends one day before it starts is reported on the end box.
             type_("mhSuspendDateFrom", "10/09/2024")(w);
             type_("mhSuspendDateTo", "09/09/2024")(w);
         },
         "Λανθασμένη Ημ/νία Λήξης Αναστολής Σύμβασης!", 0, "mhSuspendDateTo"},
        {[&](QWidget *w) {
             // With two subsidies ticked, the fault is reported on the first box even though the
             // third was ticked as well.
             Find<QCheckBox>(w, QStringLiteral("chkSupportOAEDCategory1"))->setChecked(true);
             Find<QCheckBox>(w, QStringLiteral("chkSupportOAEDCategory3"))->setChecked(true);
         },
         "Μπορείτε να επιλέξετε μόνο μια επιδότηση!", 4, "chkSupportOAEDCategory1"},
        {tick("chkSupportOAEDCategory2"), "Λανθασμένη δήλωση στα στοιχεία επιδότησης και Ποσοστού!",
         4, "mhMasterSupportPrc"},
        {type_("mhMasterSupportPrc", "10"),
         "Λανθασμένη δήλωση στα στοιχεία επιδότησης και Ποσοστού!", 4, "mhMasterSupportPrc"},
        {tick("chkHasMaxLimit"), "Λανθασμένη δήλωση στα στοιχεία επιδότησης!", 4, "chkHasMaxLimit"},
        {[](QWidget *w) {
             // Clears column 8 of the first department row, the column the other tests set to -1
             // so that a row counts. This leaves no department with hours.
             static_cast<contracts::frmTeachersRelations *>(w)->Schools().SetCell(8, 0, false);
         },
         "Προσοχή! Πρέπει να συμπληρώσετε Ωρες/Ημέρες Εργασίας", 0, "tdbgSchools"},
        {type_("tbEmploymentDate", "31/13/2024"),
         "Λανθασμένη μορφή ημερομηνίας Αναγγελίας Πρόσληψης.", 5, "tbEmploymentDate"},
        {tick("chkIsByOaed"), "Έχετε επιλέξει [Τοποθέτηση με πρόγραμμα απασχόλησης ΟΑΕΔ].", 5,
         "tbOaedProgramCode"},
        {tick("chkHasOaedEpidoma"), "Έχετε επιλέξει [Λήψη επιδόματος ανεργίας από ΟΑΕΔ].", 5,
         "tbEpidomaOaedCode"},
        {[](QWidget *w) {
             // No employment status chosen is reported on the service tab.
             Find<QComboBox>(w, QStringLiteral("cmbRelationStatus"))->setCurrentIndex(-1);
         },
         "Πρέπει να συμπληρώσετε το [Καθεστώς Απασχόλησης]!", 5, "cmbRelationStatus"},
        {[](QWidget *w) {
             // Gives row 3 of the first week only a start time in column 5, so the time pair is
             // incomplete. Timetable faults leave the tab and focus where they were.
             TypeCell(w, QStringLiteral("tdbg1stWeek"), 3, 5, QStringLiteral("0900"));
         },
         "Έχετε συμπληρώσει στο ωρολόγιο πρόγραμμα [Ώρα από] χωρίς [Ώρα έως]", -1, ""},
        // A rest slot with an hourly amount; "0,5" is half a euro.
        {[&](QWidget *w) {
             // Column 2 takes the slot's work type, here the rest type, and column 4 takes its
             // amount.
             TypeCell(w, QStringLiteral("tdbg1stWeek"), 1, 2, qlonglong(rest));
             TypeCell(w, QStringLiteral("tdbg1stWeek"), 1, 4, QStringLiteral("0,5"));
         },
         "Έχετε επιλέξει στο ωρολόγιο πρόγραμμα απασχόληση [ΜΗ ΕΡΓΑΣΙΑΣ] ή [ΑΝΑΠΑΥΣΗΣ]", -1, ""},
    };
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    auto *tabs = Find<QTabWidget>(window, QStringLiteral("ssNewEdit"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Click(window, QStringLiteral("cmdEdit"));
        ASSERT_TRUE(window->EditMode());
        // Starting from the last tab makes any tab switch the check performs visible; for a
        // timetable fault the tab must still be 6.
        tabs->setCurrentIndex(6);
        c.fault(window);
        Click(window, QStringLiteral("cmdSave"));
        // A refused save keeps the card in edit mode with the faulty values in place.
        EXPECT_TRUE(window->EditMode());
        EXPECT_TRUE(LastMessage().startsWith(QString::fromUtf8(c.message)))
            << LastMessage().toStdString();
        EXPECT_EQ(tabs->currentIndex(), c.tab < 0 ? 6 : c.tab);
        if (*c.focus) {
            EXPECT_EQ(window->focusWidget(), Find<QWidget>(window, QString::fromUtf8(c.focus)));
        }
        // The fault left changes in the card, so Cancel asks; the queued Yes discards them, and
        // the next case starts again from the stored contract.
        answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdCancel"));
        ASSERT_FALSE(window->EditMode());
    }
    // None of the refused saves may have written timetable rows.
    EXPECT_EQ(Count(QStringLiteral("TeachersWorkingHours")), 0);
}

// The triplet 8510, 231010, 101 is the only row in Osyk_All, so 105 as the third code makes a
// mismatch the save asks about. Answering No keeps the edit; once the code is corrected, the save
// goes through.
TEST_F(ContractWindowTest, AWrongInsuranceCodeTripletIsAskedAndEmptyListsGetTheirEntry)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t id = Savable(person, Type(QStringLiteral("Καθηγητές")));
    db().Execute(QStringLiteral("INSERT INTO Osyk_All (Kad_Code, Eid_Code, Kpk_Code) "
                                "VALUES ('8510', '231010', '101')"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdEdit"));
    Type(window, QStringLiteral("tbTKAD"), QStringLiteral("8510"));
    Type(window, QStringLiteral("tbTSpecialityCode"), QStringLiteral("231010"));
    Type(window, QStringLiteral("tbTCoverPackCode"), QStringLiteral("105"));
    // Both lists are left without an entry; the save stores their defaults, 0 for the special case
    // and 1 for the characterization.
    Find<QComboBox>(window, QStringLiteral("cmbSpecialCaseForOAED"))->setCurrentIndex(-1);
    Find<QComboBox>(window, QStringLiteral("cmbCharacterizationForOAED"))->setCurrentIndex(-1);
    // The answer is queued before the click that raises the question.
    answers.Answer(shell::Answer::No);
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_TRUE(window->EditMode());
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Προσοχή! Παρουσιάστηκε λανθασμένος "
                                                        "συνδιασμός κωδικών")));
    Type(window, QStringLiteral("tbTCoverPackCode"), QStringLiteral("101"));
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations"),
                    QStringLiteral("Id = ? AND TCoverPackCode = '101' AND SpecialCaseForOAED = 0 "
                                   "AND CharacterizationForOAED = 1"),
                    {qlonglong(id)}),
              1);
}

// Saving a new contract writes its contract row, one schools row per department, one pay row per
// item and the timetable rows, and the card then reads them back.
TEST_F(ContractWindowTest, ANewContractIsWrittenWithItsDepartmentsItemsAndTimetable)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t type = Type(QStringLiteral("Καθηγητές"));
    // More departments and items than the old fixed arrays held.
    Departments(12);
    // The 50 items from the fixture plus the 10 inserted below, with OrderNo 101 to 110, give the
    // 60 rows the grid must hold.
    Items(type, 60 - 10);
    for (int extra = 1; extra <= 10; ++extra)
        db().Execute(QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, "
                                    "OrderNo) VALUES (?, 1, ?)"),
                     {qlonglong(type), 100 + extra});
    const std::int64_t work = WorkType(QStringLiteral("ΔΙΔ"), QStringLiteral("ΕΡΓ"), 9.5);
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdNew"));
    Fill(window, 0, QStringLiteral("01/09/2024"));
    // Once the type list has an entry, the departments and pay items grids hold one row per
    // department and per item.
    Find<QComboBox>(window, QStringLiteral("cmbEnabledRelation"))->setCurrentIndex(1);
    ASSERT_EQ(window->Schools().RowCount(), 12);
    ASSERT_EQ(window->PayItems().RowCount(), 60);
    // Department 12 is the first by its position.
    EXPECT_EQ(window->Schools().Cell(3, 0).toString(), QStringLiteral("Τμήμα 12"));
    // TypeCell takes the row first, while Cell takes the column first. Row 0 gets 25 in column 4
    // and -1 in column 8, and the check below finds one valid row with ObligationHours 25.
    ASSERT_TRUE(TypeCell(window, QStringLiteral("tdbgSchools"), 0, 4, 25.0));
    ASSERT_TRUE(TypeCell(window, QStringLiteral("tdbgSchools"), 0, 8, QStringLiteral("-1")));
    // Pay item row 1 gets 0 in column 6, and row 2 gets 12,5 in column 7 and -1 in column 8. The
    // checks below find one inactive item and one with NewAmnt 12.5 and isWholeAmnt set.
    ASSERT_TRUE(
        TypeCell(window, QStringLiteral("tdbgTeachersRelationsPayIn"), 1, 6, QStringLiteral("0")));
    ASSERT_TRUE(TypeCell(window, QStringLiteral("tdbgTeachersRelationsPayIn"), 2, 7,
                         QStringLiteral("12,5")));
    ASSERT_TRUE(
        TypeCell(window, QStringLiteral("tdbgTeachersRelationsPayIn"), 2, 8, QStringLiteral("-1")));
    // Row 0 of the first week gets the work type in column 2 and 4 hours in column 3. These are
    // stored as WorkingOrderNo 1 with WorkingTypeId0 and WorkingHours0.
    ASSERT_TRUE(TypeCell(window, QStringLiteral("tdbg1stWeek"), 0, 2, qlonglong(work)));
    ASSERT_TRUE(TypeCell(window, QStringLiteral("tdbg1stWeek"), 0, 3, QStringLiteral("4")));
    Click(window, QStringLiteral("cmdSave"));
    ASSERT_FALSE(window->EditMode()) << LastMessage().toStdString();
    const std::int64_t id = window->ContractId();
    const db::Params contract = {qlonglong(id)};
    // The defaults of a new contract reach its row: TBranch '00', five week days, status 0 and the
    // timetable flag at -1.
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations"),
                    QStringLiteral("Id = ? AND NewRowForKorvane = 0 AND ExistTimeTable = -1 AND "
                                   "RelationStatus = 0 AND TBranch = '00' AND Week_days = 5"),
                    contract),
              1);
    EXPECT_EQ(Count(QStringLiteral("TeachersRelationsSchools"),
                    QStringLiteral("TeachersRelations_Id = ?"), contract),
              12);
    EXPECT_EQ(Count(QStringLiteral("TeachersRelationsSchools"),
                    QStringLiteral("TeachersRelations_Id = ? AND Valid <> 0 AND "
                                   "ObligationHours = 25"),
                    contract),
              1);
    EXPECT_EQ(Count(QStringLiteral("TeachersRelationsPayIn"),
                    QStringLiteral("TeachersRelations_ID = ?"), contract),
              60);
    // The items keep what the grid showed.
    EXPECT_EQ(Count(QStringLiteral("TeachersRelationsPayIn"),
                    QStringLiteral("TeachersRelations_ID = ? AND Inactive <> 0"), contract),
              1);
    EXPECT_EQ(Count(QStringLiteral("TeachersRelationsPayIn"),
                    QStringLiteral("TeachersRelations_ID = ? AND NewAmnt = 12.5 AND "
                                   "isWholeAmnt <> 0"),
                    contract),
              1);
    // Timetable rows are written for every day of both weeks, 2 × 7 = 14, although only one day
    // was filled.
    EXPECT_EQ(Count(QStringLiteral("TeachersWorkingHours"), QStringLiteral("TeacherRelationId = ?"),
                    contract),
              14);
    EXPECT_EQ(Count(QStringLiteral("TeachersWorkingHours"),
                    QStringLiteral("TeacherRelationId = ? AND WorkingWeek = 1 AND "
                                   "WorkingOrderNo = 1 AND WorkingTypeId0 = ? AND "
                                   "WorkingHours0 = 4 AND WorkingSumHours = 4"),
                    {qlonglong(id), qlonglong(work)}),
              1);
    // The one contract is active: the link is not paused.
    EXPECT_EQ(Count(QStringLiteral("TeachersCompanies"),
                    QStringLiteral("TeachersCompaniesMasterId = ? AND TeachersCompaniesPaused = 0"),
                    {qlonglong(person)}),
              1);
    // Read back, the card shows what was saved.
    EXPECT_EQ(window->PayItems().RowCount(), 60);
    EXPECT_EQ(window->Schools().RowCount(), 12);
    EXPECT_EQ(window->Week(1).Cell(3, 0).toDouble(), 4.0);
}

TEST_F(ContractWindowTest, AFailedTimetableWriteLeavesNothingAndClosesTheWindow)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Type(QStringLiteral("Καθηγητές"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // The temporary trigger aborts the first insert of a second-week timetable row. The contract,
    // its schools, its items and the first-week rows would already have been written by then, yet
    // all four tables must end empty and the window must close after reporting the failure.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER no_hours BEFORE INSERT ON "
                                "TeachersWorkingHours WHEN NEW.WorkingWeek = 2 BEGIN "
                                "SELECT RAISE(ABORT, 'failed'); END"));
    Click(window, QStringLiteral("cmdNew"));
    Fill(window, 0, QStringLiteral("01/09/2024"));
    Click(window, QStringLiteral("cmdSave"));
    for (const char *table : {"TeachersRelations", "TeachersRelationsSchools",
                              "TeachersRelationsPayIn", "TeachersWorkingHours"})
        EXPECT_EQ(Count(QString::fromUtf8(table)), 0) << table;
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("Αποθήκευση Σύμβασης Εργαζόμενου")));
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachersRelations")));
}

// A re-insert copies a saved contract into a new card with its dates cleared, except the last
// working date. Saving it writes a new contract, while the old row stays as it was.
TEST_F(ContractWindowTest, AReInsertKeepsTheContractButItsDates)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t type = Type(QStringLiteral("Καθηγητές"));
    Departments(2);
    Items(type, 2);
    const std::int64_t work = WorkType(QStringLiteral("ΔΙΔ"), QStringLiteral("ΕΡΓ"), 9.5);
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdNew"));
    Fill(window, 0, QStringLiteral("01/09/2023"), QStringLiteral("30/06/2024"));
    Find<QRadioButton>(window, QStringLiteral("obPayWay2"))->setChecked(true);
    Type(window, QStringLiteral("mhSuspendDateFrom"), QStringLiteral("01/01/2024"));
    Type(window, QStringLiteral("mhLastWorkingDate"), QStringLiteral("30/06/2024"));
    TypeCell(window, QStringLiteral("tdbgSchools"), 1, 5, 20.0);
    TypeCell(window, QStringLiteral("tdbgSchools"), 1, 8, QStringLiteral("-1"));
    TypeCell(window, QStringLiteral("tdbgTeachersRelationsPayIn"), 1, 7, QStringLiteral("30"));
    TypeCell(window, QStringLiteral("tdbg1stWeek"), 4, 2, qlonglong(work));
    TypeCell(window, QStringLiteral("tdbg1stWeek"), 4, 3, QStringLiteral("6"));
    Click(window, QStringLiteral("cmdSave"));
    ASSERT_FALSE(window->EditMode()) << LastMessage().toStdString();
    const std::int64_t old = window->ContractId();

    // ReInsert only shows the panel with cmdNext disabled; cmdNewReInsert then starts the edit
    // under its own title.
    Click(window, QStringLiteral("cmdReInsert"));
    EXPECT_TRUE(Find<QWidget>(window, QStringLiteral("sspReInsert"))->isVisible());
    EXPECT_FALSE(Find<QWidget>(window, QStringLiteral("cmdNext"))->isEnabled());
    Click(window, QStringLiteral("cmdNewReInsert"));
    ASSERT_TRUE(window->EditMode());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Επανεγγραφή Σύμβασης Εργαζομένου"));
    // Every date of the card is emptied, while mhLastWorkingDate keeps 30/06/2024 and pay way 2
    // stays chosen.
    for (const char *date :
         {"mhStartDate", "mhEndDate", "mhSuspendDateFrom", "mhSuspendDateTo", "mhChangeDateForOAED",
          "mhStartDateForOAED", "mhSupportFromDate", "mhSupportToDate"})
        EXPECT_EQ(Shown(window, QString::fromUtf8(date)), QString()) << date;
    EXPECT_EQ(Shown(window, QStringLiteral("mhLastWorkingDate")), QStringLiteral("30/06/2024"));
    EXPECT_EQ(Shown(window, QStringLiteral("cmbRelationType,obPayWay2")), QStringLiteral("0,1"));
    // Cancel always asks after a re-insert; No keeps the edit.
    answers.Answer(shell::Answer::No);
    Click(window, QStringLiteral("cmdCancel"));
    EXPECT_TRUE(window->EditMode());
    Type(window, QStringLiteral("mhStartDate"), QStringLiteral("01/09/2024"));
    Type(window, QStringLiteral("mhEndDate"), QStringLiteral("30/06/2025"));
    Click(window, QStringLiteral("cmdSave"));
    ASSERT_FALSE(window->EditMode()) << LastMessage().toStdString();
    const std::int64_t made = window->ContractId();
    // The save made a new contract rather than overwriting the one it was copied from.
    ASSERT_NE(made, old);
    // The copy keeps the type and pay way 2 but not the suspension start typed on the old
    // contract.
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations"),
                    QStringLiteral("Id = ? AND RelationId = ? AND PayWay = 2 AND "
                                   "SuspendDateFrom IS NULL"),
                    {qlonglong(made), qlonglong(type)}),
              1);
    // The department hours typed on the old contract, 20 in column 5, come over as RealHours with
    // the row valid.
    EXPECT_EQ(Count(QStringLiteral("TeachersRelationsSchools"),
                    QStringLiteral("TeachersRelations_Id = ? AND RealHours = 20 AND Valid <> 0"),
                    {qlonglong(made)}),
              1);
    EXPECT_EQ(Count(QStringLiteral("TeachersRelationsPayIn"),
                    QStringLiteral("TeachersRelations_ID = ? AND NewAmnt = 30"), {qlonglong(made)}),
              1);
    // Row 4 of the first week, the fifth day, is stored as WorkingOrderNo 5, one more than its
    // row, with the 6 hours it had.
    EXPECT_EQ(Count(QStringLiteral("TeachersWorkingHours"),
                    QStringLiteral("TeacherRelationId = ? AND WorkingOrderNo = 5 AND "
                                   "WorkingHours0 = 6"),
                    {qlonglong(made)}),
              1);
    // The old contract is as it was.
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations"),
                    QStringLiteral("Id = ? AND StartDate = '2023-09-01'"), {qlonglong(old)}),
              1);

    // A second re-insert, left by "Ακύρωση", and the command is there again after it.
    ASSERT_TRUE(Find<QWidget>(window, QStringLiteral("cmdReInsert"))->isEnabled());
    Click(window, QStringLiteral("cmdReInsert"));
    ASSERT_TRUE(Find<QWidget>(window, QStringLiteral("sspReInsert"))->isVisible());
    Click(window, QStringLiteral("cmdNewReInsert"));
    ASSERT_TRUE(window->EditMode());
    // Yes discards this re-insert; the list grid and the command must come back enabled, and
    // leaving the panel by cmdExitReInsert must keep the command enabled too.
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(window->EditMode());
    EXPECT_TRUE(window->ListGrid()->isEnabled());
    EXPECT_TRUE(Find<QWidget>(window, QStringLiteral("cmdReInsert"))->isEnabled());
    Click(window, QStringLiteral("cmdReInsert"));
    EXPECT_TRUE(Find<QWidget>(window, QStringLiteral("sspReInsert"))->isVisible());
    Click(window, QStringLiteral("cmdExitReInsert"));
    EXPECT_TRUE(Find<QWidget>(window, QStringLiteral("cmdReInsert"))->isEnabled());
    // Only the one saved re-insert added a contract, so two remain.
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), 2);
}

// Under the rights set by Rights("ftt") the command is disabled, and calling its two slots
// directly neither shows the panel nor starts an edit.
TEST_F(ContractWindowTest, AReInsertNeedsTheRightToAdd)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Savable(person, Type(QStringLiteral("Καθηγητές")));
    Rights(QStringLiteral("ftt"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Find<QWidget>(window, QStringLiteral("cmdReInsert"))->isEnabled());
    window->ReInsertClicked();
    EXPECT_FALSE(Find<QWidget>(window, QStringLiteral("sspReInsert"))->isVisible());
    window->ReInsertContract();
    EXPECT_FALSE(window->EditMode());
}

TEST_F(ContractWindowTest, EscapeCancelsOrClosesAndPageKeysLeafThroughTheCard)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Savable(person, Type(QStringLiteral("Καθηγητές")));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdEdit"));
    auto *tabs = Find<QTabWidget>(window, QStringLiteral("ssNewEdit"));
    tabs->setCurrentIndex(4);
    QWidget *box = Find<QWidget>(window, QStringLiteral("tbTBranch"));
    box->setFocus();
    // PageDown in a box moves the card to the next tab, from 4 to 5.
    QTest::keyClick(box, Qt::Key_PageDown);
    EXPECT_EQ(tabs->currentIndex(), 5);
    // Escape in edit mode cancels the edit, and Escape on the list grid then closes the window.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(window->EditMode());
    QTest::keyClick(window->ListGrid(), Qt::Key_Escape);
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachersRelations")));
}

} // namespace
