#include "pay/inputs/employee_panel.h"
#include "pay/inputs/engine_context_fill.h"
#include "shell/controls/record_list.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/mdi_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using payinputs::EmployeeSelectionPanel;
using payinputs::PanelVariant;

// Three employees of company 1 and one of company 2:
//   Αλεξίου (RegNo 3): active, an active hourly main contract subject to tax;
//   Βασιλείου (RegNo 1): paused, an inactive salaried contract;
//   Γεωργίου (RegNo 2): active, an active salaried contract without tax, an inactive hourly one;
//   Δημητρίου (RegNo 4): company 2 only.
class EmployeePanel : public shelltest::MdiTest {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        db().Execute(QStringLiteral("INSERT INTO Relations (Id, Relation) VALUES (100, 'Γενική')"));
        AddEmployee(1, QStringLiteral("3"), QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), 1,
                    false);
        AddEmployee(2, QStringLiteral("1"), QStringLiteral("Βασιλείου"), QStringLiteral("Βασίλης"),
                    1, true);
        AddEmployee(3, QStringLiteral("2"), QStringLiteral("Γεωργίου"), QStringLiteral("Γιώργος"),
                    1, false);
        AddEmployee(4, QStringLiteral("4"), QStringLiteral("Δημητρίου"), QStringLiteral("Δήμος"), 2,
                    false);
        AddContract(1, 1, 1, /*payWay*/ 1, /*enabled*/ true, /*haveFmy*/ true);
        AddContract(2, 2, 1, 0, false, true);
        AddContract(3, 3, 1, 0, true, false);
        AddContract(4, 3, 1, 1, false, false);
        AddContract(5, 4, 2, 1, true, true);
    }

    void AddEmployee(int id, const QString &regNo, const QString &surName, const QString &name,
                     int company, bool paused)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersMaster (Id, RegNo, SurName, Name, "
                                    "FathersName) VALUES (?, ?, ?, ?, '')"),
                     {id, regNo, surName, name});
        db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                    "TeachersCompaniesCompanyId, TeachersCompaniesPaused) VALUES "
                                    "(?, ?, ?)"),
                     {id, company, db::YesNo(paused)});
    }

    void AddContract(int id, int master, int company, int payWay, bool enabled, bool haveFmy)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersRelations (Id, MasterId, CompanyId, "
                                    "RelationId, PayWay, StartDate, EnabledRelation, HaveFMY) "
                                    "VALUES (?, ?, ?, 100, ?, '2024-01-01', ?, ?)"),
                     {id, master, company, payWay, db::YesNo(enabled), db::YesNo(haveFmy)});
    }

    std::unique_ptr<EmployeeSelectionPanel> Panel(PanelVariant variant)
    {
        return std::make_unique<EmployeeSelectionPanel>(variant, context, messages, nullptr,
                                                        QStringLiteral("frmTeachersPay"),
                                                        QStringLiteral("Ενημέρωση Μισθοδοσίας"));
    }

    static QStringList Listed(EmployeeSelectionPanel &panel)
    {
        QStringList names;
        for (int row = 0; row < panel.List().RecordCount(); ++row)
            names << panel.List().Value(row, QStringLiteral("SurName")).toString();
        return names;
    }
};

struct ListCase {
    PanelVariant variant;
    int payTerm;
    int kind;  // "Εμφάνιση"
    int order; // "Ταξινόμηση"
    QStringList expected;
};

TEST_F(EmployeePanel, ListsTheEmployeesOfEachVariantKindAndOrder)
{
    const QString a = QStringLiteral("Αλεξίου"), b = QStringLiteral("Βασιλείου"),
                  c = QStringLiteral("Γεωργίου");
    const std::vector<ListCase> cases = {
        {PanelVariant::Pay, 1, 0, 0, {b}},
        {PanelVariant::Pay, 1, 1, 0, {a, c}},
        {PanelVariant::Pay, 1, 2, 0, {a, b, c}},
        {PanelVariant::Pay, 1, 2, 1, {b, c, a}},
        {PanelVariant::Pay, 1, 1, 1, {c, a}},
        {PanelVariant::Loans, 1, 0, 1, {b}},
        {PanelVariant::Loans, 1, 2, 1, {b, c, a}},
        {PanelVariant::Hours, 1, 0, 0, {}},
        {PanelVariant::Hours, 1, 1, 0, {a}},
        {PanelVariant::Hours, 1, 2, 1, {c, a}},
        // The year-end settlement: only active main contracts subject to tax, whatever the kind.
        {PanelVariant::Pay, 17, 2, 0, {a}},
        {PanelVariant::Pay, 17, 0, 0, {}},
    };
    for (const ListCase &row : cases) {
        context.CurrentPayTermId = std::int16_t(row.payTerm);
        auto panel = Panel(row.variant);
        panel->findChild<QComboBox *>(QStringLiteral("cmbPause"))->setCurrentIndex(row.kind);
        panel->findChild<QComboBox *>(QStringLiteral("cmbOrder"))->setCurrentIndex(row.order);
        answers.Clear();
        EXPECT_EQ(panel->ContinueSelect(), !row.expected.isEmpty());
        EXPECT_EQ(Listed(*panel), row.expected)
            << int(row.variant) << " term " << row.payTerm << " kind " << row.kind;
        EXPECT_EQ(panel->PgPublicSql(), panel->BuildListSql());
    }
}

TEST_F(EmployeePanel, DefaultsFollowThePayTerm)
{
    context.CurrentPayTermId = 32;
    EXPECT_EQ(Panel(PanelVariant::Pay)
                  ->findChild<QComboBox *>(QStringLiteral("cmbPause"))
                  ->currentIndex(),
              2);
    EXPECT_EQ(Panel(PanelVariant::Hours)
                  ->findChild<QComboBox *>(QStringLiteral("cmbPause"))
                  ->currentIndex(),
              1);
    context.CurrentPayTermId = 1;
    auto panel = Panel(PanelVariant::Pay);
    EXPECT_EQ(panel->findChild<QComboBox *>(QStringLiteral("cmbPause"))->currentIndex(), 1);
    EXPECT_TRUE(panel->PgPublicSql().isEmpty());
}

TEST_F(EmployeePanel, AnEmptyListWarnsAndKeepsTheFilters)
{
    db().Execute(QStringLiteral("UPDATE TeachersCompanies SET TeachersCompaniesPaused = -1"));
    auto panel = Panel(PanelVariant::Pay);
    panel->show();
    EXPECT_FALSE(panel->ContinueSelect());
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Ενημέρωση Μισθοδοσίας"));
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral(
                  "Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε..."));
    EXPECT_TRUE(panel->FiltersShown());
    EXPECT_EQ(panel->findChild<QLabel *>(QStringLiteral("lbRows"))->text(),
              QStringLiteral("Από:0"));
}

TEST_F(EmployeePanel, AnEmployeeDeletedMeanwhileIsReportedAndTheListReadAgain)
{
    auto panel = Panel(PanelVariant::Pay);
    QString heading;
    QObject::connect(panel.get(), &EmployeeSelectionPanel::headingChanged,
                     [&heading](const QString &text) { heading = text; });
    ASSERT_TRUE(panel->ContinueSelect());
    EXPECT_EQ(heading, QStringLiteral("Αλεξίου Άννα (3)"));
    db().Execute(
        QStringLiteral("DELETE FROM TeachersCompanies WHERE TeachersCompaniesMasterId = 3"));
    db().Execute(QStringLiteral("DELETE FROM TeachersMaster WHERE Id = 3"));
    answers.Clear();
    panel->List().MoveNext(); // onto Γεωργίου, whom another user deleted
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Ο Εργαζόμενος έχει διαγραφεί από άλλο Χρήστη!"));
    EXPECT_EQ(Listed(*panel), QStringList{QStringLiteral("Αλεξίου")});
    EXPECT_EQ(heading, QStringLiteral("Αλεξίου Άννα (3)"));
}

// The list stepped while another workstation holds the file: the list goes back to the employee
// the heading names, told once, so that the next command acts on that employee; a new list
// asked for under a hold that begins at the read of its first employee leaves the list and the
// heading as they were.
TEST_F(EmployeePanel, AChoiceUnderAHoldLeavesTheListOnTheEmployeeNamed)
{
    auto panel = Panel(PanelVariant::Pay);
    QString heading;
    QObject::connect(panel.get(), &EmployeeSelectionPanel::headingChanged,
                     [&heading](const QString &text) { heading = text; });
    ASSERT_TRUE(panel->ContinueSelect());
    ASSERT_EQ(heading, QStringLiteral("Αλεξίου Άννα (3)"));
    const QStringList listed = Listed(*panel);
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
        panel->List().MoveNext();
    }
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο "
                             "σταθμό εργασίας και η επιλογή Εργαζομένου δεν άλλαξε. Δοκιμάστε "
                             "ξανά σε λίγο."));
    EXPECT_EQ(heading, QStringLiteral("Αλεξίου Άννα (3)"));
    EXPECT_EQ(panel->MasterId(), 1);

    panel->findChild<QComboBox *>(QStringLiteral("cmbOrder"))->setCurrentIndex(1);
    {
        const fixtures::HeldAtStatement hold(db(), QStringLiteral("WHERE TeachersMaster.ID = ?"));
        EXPECT_THROW(panel->ContinueSelect(), std::exception);
        EXPECT_TRUE(hold.taken());
    }
    EXPECT_EQ(Listed(*panel), listed);
    EXPECT_EQ(heading, QStringLiteral("Αλεξίου Άννα (3)"));
    EXPECT_EQ(panel->MasterId(), 1);
}

// The list read again without the employee the heading names (deleted elsewhere), and the read of
// the employee it stands on then stopped by a hold: the heading names none and the commands find
// no employee to act on; after the hold a step of the navigator onto that row reads and names him.
TEST_F(EmployeePanel, AnEmployeeTheHeadingCouldNotNameIsNamedOnceRead)
{
    auto panel = Panel(PanelVariant::Pay);
    QString heading;
    QObject::connect(panel.get(), &EmployeeSelectionPanel::headingChanged,
                     [&heading](const QString &text) { heading = text; });
    ASSERT_TRUE(panel->ContinueSelect());
    ASSERT_EQ(panel->MasterId(), 1);
    db::Database::Open(db().path())
        .ExecuteScript(
            QStringLiteral("DELETE FROM TeachersCompanies WHERE TeachersCompaniesMasterId = 1;"
                           "DELETE FROM TeachersRelations WHERE MasterId = 1;"
                           "DELETE FROM TeachersMaster WHERE Id = 1;"));
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const fixtures::HeldAtStatement hold(db(), QStringLiteral("WHERE TeachersMaster.ID = ?"));
        panel->ReadListAgain();
        EXPECT_TRUE(hold.taken());
    }
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    ASSERT_EQ(panel->List().Field(QStringLiteral("ID")).toInt(), 3);
    EXPECT_EQ(heading, QString());
    EXPECT_EQ(panel->MasterId(), 0);

    panel->Navigator()->findChild<QToolButton *>(QStringLiteral("cmdFirst"))->click();
    EXPECT_EQ(heading, QStringLiteral("Γεωργίου Γιώργος (2)"));
    EXPECT_EQ(panel->MasterId(), 3);
}

// A list read again under another period that another workstation's hold stopped is read again
// at the next chance, never taken for read.
TEST_F(EmployeePanel, AListNotReadUnderANewPeriodIsReadAtTheNextChance)
{
    auto panel = Panel(PanelVariant::Pay);
    ASSERT_TRUE(panel->ContinueSelect());
    context.CurrentPayTermId = 6;
    context.WorkDate = QDate(2024, 6, 30);
    ASSERT_TRUE(panel->ListMayHaveChanged());
    db().SetBusyTimeout(50);
    {
        fixtures::HeldElsewhere hold(db().path(), QStringLiteral("BEGIN EXCLUSIVE"));
        EXPECT_THROW(panel->ReadListAgain(), std::exception);
    }
    EXPECT_TRUE(panel->ListMayHaveChanged());
    panel->ReadListAgain();
    EXPECT_FALSE(panel->ListMayHaveChanged());
    EXPECT_FALSE(Listed(*panel).isEmpty());
}

TEST_F(EmployeePanel, TheEngineContextTakesTheCompanysTimetableWeeks)
{
    context.TwoWeekTimetable = true; // left behind by another company
    context.CurrentPayTermId = 5;
    context.WorkDate = QDate(2025, 5, 31);
    pay::EngineContext engine = pay::WorkingEngineContext(context);
    EXPECT_FALSE(engine.TwoWeekTimetable);
    EXPECT_EQ(engine.CurrentCompanyId, 1);
    EXPECT_EQ(engine.CurrentPayTermId, 5);
    EXPECT_EQ(engine.WorkDate, QDate(2025, 5, 31));
    db().Execute(QStringLiteral("UPDATE Companies SET ProgramHours = -1 WHERE Id = 1"));
    EXPECT_TRUE(pay::WorkingEngineContext(context).TwoWeekTimetable);
}

} // namespace

namespace {

// The list read again stays where the clerk scrolled it, with the chosen row in sight or not:
// a turn of the wheel just before the read is kept.
TEST_F(EmployeePanel, AListReadAgainStaysWhereTheClerkScrolledIt)
{
    for (int n = 10; n < 70; ++n) {
        AddEmployee(n, QString::number(n), QStringLiteral("Υπάλληλος %1").arg(n, 2),
                    QStringLiteral("Νίκος"), 1, false);
        AddContract(n, n, 1, 0, true, true);
    }
    auto panel = Panel(PanelVariant::Pay);
    panel->resize(600, 300);
    panel->show();
    ASSERT_TRUE(panel->ContinueSelect());
    auto *list = panel->findChild<QTableView *>(QStringLiteral("tdbg"));
    QScrollBar *scroll = list->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 10);
    const struct {
        int chosen; // the row chosen, out of sight or in sight once scrolled
        QString name;
    } cases[] = {{0, QStringLiteral("Νίκη")}, {8, QStringLiteral("Νικόλαος")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        panel->List().MoveTo(c.chosen);
        const std::int64_t chosen = panel->MasterId();
        scroll->setValue(0);
        QApplication::processEvents();
        // A turn of the wheel: three rows down.
        QWheelEvent wheel(QPointF(50, 50), list->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
        const int scrolled = scroll->value();
        ASSERT_GT(scrolled, 0);
        // Another workstation renames someone: the list is read again.
        db::Database other = db::Database::Open(db().path());
        other.Execute(QStringLiteral("UPDATE TeachersMaster SET Name = ? WHERE Id = 40"), {c.name});
        ASSERT_TRUE(panel->ListMayHaveChanged());
        panel->ReadListAgain();
        QApplication::processEvents();
        EXPECT_EQ(scroll->value(), scrolled);
        EXPECT_EQ(panel->MasterId(), chosen);
    }
}

} // namespace
