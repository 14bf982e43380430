/*
 * GoogleTest cases for the employee card built on `PeopleTest`. Each case seeds TeachersMaster,
 * TeachersCompanies and parameter rows, opens the main window and the employee list, and then
 * moves to persons or clicks and types in the card. The cases check how stored values load into
 * lists and boxes, what New and Cancel reset, how parameter rows fill captions and lists, which
 * input rules apply only while editing, the list of same-surname persons, and the code pickers.
 * The last case only grabs window images, and only when grabs are wanted.
 */
#include "people/tests/people_fixture.h"

#include "people/current_employee.h"
#include "people/teacher_fields.h"
#include "shell/controls/array_grid.h"
#include "shell/window_coordination.h"
#include "testing/window_grab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using peopletest::PeopleTest;
using shelltest::Find;

// One stored column value and the state the named combo box must show after that person is loaded.
struct LoadCase {
    const char *column;
    db::Value stored;
    const char *control;
    QString shown; // the list's text after the load
    // -1 means no entry is selected.
    int index;     // the list's entry after the load
};

TEST_F(PeopleTest, TheCardLoadsListsByTheirRules)
{
    const QString latinIdCard = QStringLiteral("ΔAT - ΔΕΛΤΙΟ ΑΣΤΥΝΟΜΙΚΗΣ ΤΑΥΤΟΤΗΤΑΣ");
    const QString greekIdCard = QStringLiteral("ΔΑΤ - ΔΕΛΤΙΟ ΑΣΤΥΝΟΜΙΚΗΣ ΤΑΥΤΟΤΗΤΑΣ");
    // Each case becomes its own person with only that one column set. "7" selects entry 12, but
    // "07" selects nothing, so the match is on exact text. The two ID-card strings differ only in
    // letters that look alike: the first matches entry 5, the second falls back to entry 0. Bank
    // codes null, 0 and 1 all leave the first entry selected, while 7 selects entry 4.
    const LoadCase cases[] = {
        {"MKlim", QStringLiteral("7"), "cmbMKlim", QStringLiteral("7"), 12},
        {"MKlim", QStringLiteral("07"), "cmbMKlim", QString(), -1},
        {"IdCardType", latinIdCard, "cmbIdCardType", latinIdCard, 5},
        {"IdCardType", greekIdCard, "cmbIdCardType", QString(), 0},
        {"IdCardType", db::Value(), "cmbIdCardType", QString(), 0},
        {"BankCode", db::Value(), "cmbBankCode", QStringLiteral("- Επιλέξτε Τράπεζα Μισθοδοσίας -"),
         0},
        {"BankCode", 0, "cmbBankCode", QStringLiteral("- Επιλέξτε Τράπεζα Μισθοδοσίας -"), 0},
        {"BankCode", 1, "cmbBankCode", QStringLiteral("- Επιλέξτε Τράπεζα Μισθοδοσίας -"), 0},
        {"BankCode", 7, "cmbBankCode", QStringLiteral("Εθνική Τράπεζα της Ελλάδος"), 4},
        {"Sex", QStringLiteral(" "), "cmbSex", QString(), -1},
        {"Sex", QStringLiteral("Γυναίκα"), "cmbSex", QStringLiteral("Γυναίκα"), 2},
        {"Bank", QStringLiteral("Τράπεζα Χ"), "cmbBank", QStringLiteral("Τράπεζα Χ"), -1},
    };
    std::vector<std::int64_t> persons;
    for (const LoadCase &c : cases) {
        // Linked with the default paused flag; `OpenList`'s default pause entry still lists these
        // persons, since `Show` finds each one below.
        persons.push_back(AddPerson({{QString::fromLatin1(c.column), c.stored}}));
        Link(persons.back(), 1);
    }
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    // A person with every value before this one must show this one's alone.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const LoadCase &c = cases[i];
        SCOPED_TRACE(testing::Message() << c.column << " case " << i);
        // The cases are shown in order, so the combo box still holds the previous person's value
        // when this one loads and must replace it.
        Show(window, persons[i]);
        auto *list = Find<QComboBox>(window, QString::fromLatin1(c.control));
        EXPECT_EQ(list->currentText(), c.shown);
        // An editable combo box can show text that is not one of its entries, as with "Τράπεζα Χ"
        // at index -1, so only its text is checked.
        if (list->isEditable())
            continue;
        EXPECT_EQ(list->currentIndex(), c.index);
    }
}

TEST_F(PeopleTest, ARowOfNullsLoadsAnEmptyCard)
{
    const std::int64_t full =
        AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"), QStringLiteral("5"));
    // Fills columns across the text, number, combo and date kinds, so showing the null row
    // afterwards must clear each kind.
    db().Execute(
        QStringLiteral("UPDATE TeachersMaster SET Sex = 'Άνδρας', Children = 2, "
                       "Free3 = 'x', BankCode = 7, IdCardDate = '2001-02-03' WHERE Id = ?"),
        {qlonglong(full)});
    const std::int64_t empty = AddPerson({{QStringLiteral("SurName"), db::Value()}});
    Link(empty, 1);
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    // The card shows nothing of the person shown before.
    Show(window, full);
    Show(window, empty);
    for (const char *box : {"tbSurName", "tbRegNo", "mhDateOfBirth", "mhIdCardDate"})
        EXPECT_EQ(Find<QLineEdit>(window, QString::fromLatin1(box))->text(), QString()) << box;
    // A null child count shows "0" rather than an empty box.
    EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("mhChildren"))->text(), QStringLiteral("0"));
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbSex"))->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbBankCode"))->currentIndex(), 0);
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbIdCardType"))->currentIndex(), 0);
    EXPECT_EQ(window->GetUserFree(QStringLiteral("3"), 1).toString(), QString());
    // The label joins surname, name and registration number as "surname name (regno)", which gives
    // "Βήτα Νίκος (12)" further down; with all three null it becomes " ()".
    EXPECT_EQ(Find<QLabel>(window, QStringLiteral("lbGeneral_4"))->text(), QStringLiteral(" ()"));
}

TEST_F(PeopleTest, NewClearsTheCardToItsDefaults)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    // This UPDATE has no WHERE clause, so it sets the seeded employee's values to the opposite of
    // each default that New must restore.
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET Sex = 'Άνδρας', IsNewInsurance = -1, "
                                "ChildrenChecked = 0, FamilyStatus = 'Έγγαμος/η'"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdNew"));
    ASSERT_TRUE(window->EditMode());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Εισαγωγή Νέου Εργαζόμενου"));
    // The children box comes back checked even though the stored row has it unchecked.
    EXPECT_TRUE(Find<QCheckBox>(window, QStringLiteral("chkChildren"))->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(window, QStringLiteral("chkIsNewInsurance"))->isChecked());
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbFamilyStatus"))->currentText(),
              QStringLiteral("Άγαμος/η"));
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbSex"))->currentIndex(), -1);
    EXPECT_EQ(Find<QTabWidget>(window, QStringLiteral("ssNewEdit"))->currentIndex(), 0);
    EXPECT_FALSE(Find<QLineEdit>(window, QStringLiteral("tbSurName"))->isReadOnly());

    // Nothing typed: Cancel asks nothing and the card shows the employee again, locked.
    Click(window, QStringLiteral("cmdCancel"));
    // With nothing typed, Cancel shows no dialog; on failure the recorded dialogs are printed.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("tbSurName"))->text(), QStringLiteral("Άλφα"));
    EXPECT_TRUE(Find<QLineEdit>(window, QStringLiteral("tbSurName"))->isReadOnly());
}

TEST_F(PeopleTest, ParameterRowsGiveTheFreeFieldCaptionsAndTheSuggestions)
{
    // Three rows fill different parameter columns, with nulls and a blank bank, so each list takes
    // only its own non-empty values.
    db().Execute(QStringLiteral(
        "INSERT INTO TeachersParameters (Banks, Speciality, Education, TeachersFree) VALUES "
        "('Πειραιώς', 'Φιλόλογος', NULL, 'Ώρες Γραφείου'), (' ', NULL, 'ΑΕΙ', NULL), "
        "(NULL, NULL, NULL, 'Όχημα')"));
    // Adds 22 more bank rows, numbered 4 to 25.
    for (int row = 4; row <= 25; ++row)
        db().Execute(QStringLiteral("INSERT INTO TeachersParameters (Banks) VALUES (?)"),
                     {QStringLiteral("Τράπεζα %1").arg(row)});
    OpenMain();
    people::frmTeachers *window = OpenTeachers();
    ASSERT_NE(window, nullptr);
    // Captions come from TeachersFree in row order. A null row gets "Ελ.Πεδίο-" plus its 1-based
    // position, so row 1 gives "Ελ.Πεδίο-2".
    const QString captions[] = {QStringLiteral("Ώρες Γραφείου"), QStringLiteral("Ελ.Πεδίο-2"),
                                QStringLiteral("Όχημα"), QStringLiteral("Ελ.Πεδίο-4")};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(window->GetUserFree(QString::number(row), 0).toString(), captions[row]);
    EXPECT_EQ(window->GetUserFree(QStringLiteral("19"), 0).toString(),
              QStringLiteral("Ελ.Πεδίο-20"));
    // Index 19 is the last caption, so 20 caption slots exist, and index 20 gives an invalid
    // value.
    EXPECT_FALSE(window->GetUserFree(QStringLiteral("20"), 0).isValid());
    auto *banks = Find<QComboBox>(window, QStringLiteral("cmbBank"));
    // The blank and null bank rows add no entries.
    EXPECT_EQ(banks->count(), 1 + 1 + 22); // the empty entry, "Πειραιώς", the 22 more
    EXPECT_EQ(banks->itemText(1), QStringLiteral("Πειραιώς"));
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbEducation"))->count(), 2);
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbIdCardType"))->count(), 12);
    // Reloading the system lists keeps the ID-card list at 12 entries instead of adding them
    // again.
    window->PlCombosSystem();
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbIdCardType"))->count(), 12);
}

TEST_F(PeopleTest, FieldRulesActOnlyInEditMode)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"), QStringLiteral("3"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    auto *taxNo = Find<QLineEdit>(window, QStringLiteral("tbTaxNo"));

    // Browse mode: leaving the tax box changes nothing.
    taxNo->setText(QStringLiteral("12345670"));
    Leave(window, QStringLiteral("tbTaxNo"));
    EXPECT_EQ(taxNo->text(), QStringLiteral("12345670"));

    Click(window, QStringLiteral("cmdNew"));
    const struct {
        const char *typed;
        const char *padded;
    } taxes[] = {{"12345670", "012345670"}, {"", "000000000"}, {"123", "000000123"}};
    for (const auto &tax : taxes) {
        Type(window, QStringLiteral("tbTaxNo"), QString::fromLatin1(tax.typed));
        Leave(window, QStringLiteral("tbTaxNo"));
        EXPECT_EQ(taxNo->text(), QString::fromLatin1(tax.padded));
    }
    // Only digits go into the tax, social-security and education-level boxes.
    taxNo->clear();
    // Real key presses are used because the digit filter acts on typed keys; "1a2-" keeps only
    // "12".
    QTest::keyClicks(taxNo, QStringLiteral("1a2-"));
    EXPECT_EQ(taxNo->text(), QStringLiteral("12"));

    const struct {
        const char *box;
        const char *text;
        bool warned;
    } names[] = {{"tbName", "ΓΙΩΡΓΟΣ", false},    {"tbName", "γιώργος", false},
                 {"tbName", "", false},           {"tbName", "Γιώργος-Ιωάννης", true},
                 {"tbFathersName", "Κ.", true},   {"tbMothersName", "Μαρία2", true},
                 {"tbHusbandsName", "Κ.", false}, {"tbMothersSurName", "Κ/Ν", false}};
    for (const auto &name : names) {
        // Cleared per case so the check on `answers` sees only this box's dialog.
        answers.Clear();
        Type(window, QString::fromLatin1(name.box), QString::fromUtf8(name.text));
        Leave(window, QString::fromLatin1(name.box));
        EXPECT_EQ(!answers.messages().empty(), name.warned) << name.box << " " << name.text;
        if (!name.warned)
            continue;
        EXPECT_EQ(LastMessage(), QStringLiteral("Προσοχή! Το πεδίο δεν μπορεί να περιέχει "
                                                "αριθμούς και ειδικούς χαρακτήρες (- , . / "
                                                "κλπ).\r\n\r\nΠαρακαλώ διορθώστε."));
        // The focus is back in the box: the clerk corrects it before going on.
        Find<QLineEdit>(window, QString::fromLatin1(name.box))->clear();
    }
    // These are typed without leaving, so only the registration number's focus-out builds the
    // header label from the current surname, name and number.
    Type(window, QStringLiteral("tbName"), QStringLiteral("Νίκος"));
    Type(window, QStringLiteral("tbFathersName"), QString());
    Type(window, QStringLiteral("tbSurName"), QStringLiteral("Βήτα"));
    Type(window, QStringLiteral("tbRegNo"), QStringLiteral("12"));
    Leave(window, QStringLiteral("tbRegNo"));
    EXPECT_EQ(Find<QLabel>(window, QStringLiteral("lbGeneral_2"))->text(),
              QStringLiteral("Βήτα Νίκος (12)"));
}

TEST_F(PeopleTest, ASurnameOthersHaveListsThemAndStopsThere)
{
    const std::int64_t alpha = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    // No WHERE clause, but the only row so far is Άλφα's.
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET FathersName = 'Ιωάννης', Address = "
                                "'Οδός 1', Phone0 = '2100000000'"));
    // Persons of other companies count too.
    Link(AddPerson({{QStringLiteral("SurName"), QStringLiteral("Άλφα")},
                    {QStringLiteral("Name"), QStringLiteral("Βάσω")}}),
         2);
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    auto *panel = Find<QWidget>(window, QStringLiteral("sspSynonymous"));
    auto *rows = Find<QListWidget>(window, QStringLiteral("lstSynonymous"));

    // The person's own surname, unchanged or only theirs: no list.
    Show(window, alpha);
    // Editing the person's own surname, whether left unchanged or changed to one nobody else has,
    // opens no list.
    Click(window, QStringLiteral("cmdEdit"));
    Type(window, QStringLiteral("tbSurName"), QStringLiteral("Άλφα"));
    Leave(window, QStringLiteral("tbSurName"));
    EXPECT_TRUE(panel->isHidden());
    Type(window, QStringLiteral("tbSurName"), QStringLiteral("Ωμέγα"));
    Leave(window, QStringLiteral("tbSurName"));
    EXPECT_TRUE(panel->isHidden());
    // The surname was changed, so Cancel asks for confirmation. Yes is queued before the click so
    // the card closes without waiting.
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdCancel"));

    // A new person named Άλφα: both persons are listed, and the name rule waits.
    Click(window, QStringLiteral("cmdNew"));
    Type(window, QStringLiteral("tbSurName"), QStringLiteral("Άλφα"));
    Leave(window, QStringLiteral("tbSurName"));
    ASSERT_FALSE(panel->isHidden());
    ASSERT_EQ(rows->count(), 2);
    EXPECT_EQ(rows->item(0)->text(),
              QStringLiteral("Άλφα - ") + QString(26, QLatin1Char(' ')) +
                  QStringLiteral("Άννα - ") + QString(23, QLatin1Char(' ')) +
                  QStringLiteral("Ιωάννης - ") + QString(24, QLatin1Char(' ')) +
                  QStringLiteral("Οδός 1 - ") + QStringLiteral("  2100000000"));
    // Continue closes the list and lets the card go on.
    Click(window, QStringLiteral("cmdContinueSynonymous"));
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(PeopleTest, ThePickersWriteTheCodeOfTheChosenRow)
{
    // Inserted out of code order: the picker still lists "004" first.
    db().Execute(QStringLiteral("INSERT INTO Nationality (Code, Description) VALUES "
                                "('300', 'ΕΛΛΑΔΑ'), ('004', 'ΑΛΒΑΝΙΑ')"));
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    auto *frame = Find<QWidget>(window, QStringLiteral("fraCodes"));
    auto *codes = Find<QListWidget>(window, QStringLiteral("lstCodes"));
    // In browse mode the picker button does not open the code list.
    Click(window, QStringLiteral("picFindCodes_1"));
    EXPECT_TRUE(frame->isHidden()); // browse mode

    Click(window, QStringLiteral("cmdEdit"));
    Click(window, QStringLiteral("picFindCodes_0"));
    // No education-level rows exist, so that picker shows nothing.
    EXPECT_TRUE(frame->isHidden()); // no education levels
    Click(window, QStringLiteral("picFindCodes_1"));
    ASSERT_FALSE(frame->isHidden());
    ASSERT_EQ(codes->count(), 2);
    EXPECT_EQ(codes->item(0)->text(), QStringLiteral("004 : ΑΛΒΑΝΙΑ"));
    // A double-click on the second row writes its code into the nationality box and closes the
    // list.
    emit codes->itemDoubleClicked(codes->item(1));
    EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("tbNationalityCode"))->text(),
              QStringLiteral("300"));
    EXPECT_TRUE(frame->isHidden());
}

TEST_F(PeopleTest, ScreenshotOfTheEmployeeCard)
{
    // Runs only when window grabs are wanted and otherwise is skipped, so normal runs take no
    // images.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    const std::int64_t person = AddEmployee(QStringLiteral("Παπαδόπουλος"),
                                            QStringLiteral("Γιάννης"), QStringLiteral("12"));
    db().Execute(
        QStringLiteral(
            "UPDATE TeachersMaster SET FathersName = 'Κωνσταντίνος', MothersName = 'Ελένη', "
            "Sex = 'Άνδρας', PlaceOfBirth = 'Αθήνα', TaxOffice = 'Α΄ Αθηνών', IdCardType = "
            "'ΔAT - ΔΕΛΤΙΟ ΑΣΤΥΝΟΜΙΚΗΣ ΤΑΥΤΟΤΗΤΑΣ', IdCardNo = 'ΑΒ123456', Address = "
            "'Πατησίων 10', Area = 'Αθήνα', ZipCode = '10434', Phone0 = '2101234567', "
            "BankCode = 7, iban = 'GR1601101250000000012300695', FamilyStatus = "
            "'Έγγαμος/η', Children = 2, Speciality = 'Φιλόλογος', AMKA = '04058012345', "
            "IKANumber = '001234567', DateOfDuty = '2010-09-01', MKlim = '7', "
            "MKlimCategory = 'ΠΕ', Free0 = 'πρωί' WHERE Id = ?"),
        {qlonglong(person)});
    AddEmployee(QStringLiteral("Αθανασίου"), QStringLiteral("Μαρία"), QStringLiteral("7"));
    db().Execute(QStringLiteral("INSERT INTO TeachersParameters (TeachersFree) VALUES "
                                "('Ωράριο'), (NULL), ('Όχημα')"));
    shell::frmMdi &main = OpenMain();
    // A fixed main-window size keeps the images the same size from run to run.
    main.resize(1100, 800);
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(fixtures::GrabWindow(window, QStringLiteral("frmTeachers_list")));
    Show(window, person);
    int key = 79;
    // The value is passed as is to the shell's global shortcut handling before the card's tabs are
    // grabbed.
    shell::GlobalShortcutKeys(main, key);
    auto *tabs = Find<QTabWidget>(window, QStringLiteral("ssNewEdit"));
    // One image for each tab of the card, taken by making each tab current in turn.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        EXPECT_TRUE(fixtures::GrabWindow(window, QStringLiteral("frmTeachers_card_%1").arg(tab)));
    }
    Click(window, QStringLiteral("cmdExit"));
    EXPECT_TRUE(fixtures::GrabWindow(window, QStringLiteral("frmTeachers_filters")));

    // A person of company 2 only, added after the list was built, so the list must be rebuilt
    // before the re-insert view can show them.
    Link(AddPerson({{QStringLiteral("SurName"), QStringLiteral("Γεωργίου")},
                    {QStringLiteral("Name"), QStringLiteral("Νίκος")},
                    {QStringLiteral("RegNo"), QStringLiteral("31")},
                    {QStringLiteral("Address"), QStringLiteral("Ερμού 5")},
                    {QStringLiteral("Area"), QStringLiteral("Πάτρα")}}),
         2);
    Click(window, QStringLiteral("cmdContinueSelect"));
    Click(window, QStringLiteral("cmdReInsert"));
    EXPECT_TRUE(fixtures::GrabWindow(window, QStringLiteral("frmTeachers_reinsert")));
}

} // namespace
