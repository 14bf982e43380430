#include "organisation/companies_window.h"
#include "organisation/stations.h"
#include "organisation/stations_window.h"
#include "organisation_fixture.h"
#include "schema/tables/security_code.h"
#include "shell/controls/record_list.h"
#include "shell/windows/sort_window.h"
#include "testing/held_elsewhere.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using organisation::RecordWindow;

class HeldPrinters : public organisation::PrinterProvider {
public:
    QStringList PrinterNames() const override { return {QStringLiteral("Laser-1")}; }
};

void RegisterHeldStations(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmStations"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &request) {
                          static const HeldPrinters printers;
                          return new organisation::frmStations(request.context, request.messages,
                                                               request.mainWindow, printers);
                      });
}

// The record windows of the organisation, each with two rows of its own.
class HeldChoiceTest : public orgtest::OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        db().Execute(QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES "
                                    "(2, ?, 'Γραμματεία')"),
                     {schema::HashSecurityCode(QStringLiteral("2222"))});
        db().ExecuteScript(QStringLiteral(
            "UPDATE Companies SET CompanyCode = Id;"
            "INSERT INTO CompanyBank (CompanyId, BankCode, DebitAccount, BankResponsible, "
            " SpecialCode, BankStore) VALUES (2, 5, 'GR16011012500000000123', 'Παπάς Γ', "
            " 'CP1', 'K1'), (2, 7, '12345678', 'Παπάς Γ', ' ', ' ');"
            "INSERT INTO Schools (Id, SchoolCode, SchoolDescription, SchoolAA, Companies_ID) "
            " VALUES (1, 'Α1', 'Γυμνάσιο', 1, 1), (2, 'Β2', 'Λύκειο', 2, 1);"
            "INSERT INTO Stations (Id, Code, Description, DefaultPrinter, Used) VALUES "
            " (2, 2, 'Λογιστήριο', 'Laser-1', 0);"
            "INSERT INTO WorkTypes (Id, WorkTypeCode, WorkTypeDescription, WorkTypeAmnt, "
            " WorkTypeType) VALUES (10, 'εργ1', 'Διδασκαλία', 12.5, 'ΕΡΓ'), "
            " (11, 'εργ2', 'Εποπτεία', 8, 'ΕΡΓ');"
            "INSERT INTO Labels (Id, LabelDescription, LabelHeight, LabelWidth, LabelPerLine, "
            " LabelPerPage, LabelRows) VALUES (1, 'A4', 3.7, 7, 3, 8, 5), "
            " (2, 'Φάκελοι', 5, 10, 2, 5, 4);"
            "INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, UserNew, UserEdit, "
            " UserDelete) VALUES (2, 'frmTypes', -1, 0, -1, 0);"));
    }
    RecordWindow *OpenWindow(const QString &name)
    {
        mdi.reset();
        OpenMain(RegisterHeldStations);
        window = qobject_cast<RecordWindow *>(mdi->OpenWindow(name));
        QApplication::processEvents();
        answers.Clear();
        return window;
    }
    // Everything the card shows: its texts, its labels and the cells of its grids.
    QString Shown() const
    {
        QStringList shown;
        for (const QLineEdit *line : window->findChildren<QLineEdit *>())
            shown << line->objectName() + QLatin1Char('=') + line->text();
        for (const QLabel *label : window->findChildren<QLabel *>())
            shown << label->objectName() + QLatin1Char('=') + label->text();
        for (const QComboBox *list : window->findChildren<QComboBox *>())
            shown << list->objectName() + QLatin1Char('=') + list->currentText();
        for (const QTableView *grid : window->findChildren<QTableView *>()) {
            if (grid->objectName() == QLatin1String("tdbg"))
                continue;
            const QAbstractItemModel *model = grid->model();
            for (int row = 0; model && row < model->rowCount(); ++row)
                for (int column = 0; column < model->columnCount(); ++column)
                    shown << model->index(row, column).data().toString();
        }
        std::sort(shown.begin(), shown.end());
        return shown.join(QLatin1Char('|'));
    }
    std::int64_t Count(const QString &sql) { return db().Scalar(sql).toInt(); }

    RecordWindow *window = nullptr;
};

// The list stepped while another workstation holds the file, the hold taken before the step or
// at the read of what the card shows beside the row: the card keeps the row it shows, whole, the
// list goes back to it, the clerk is told once, and a delete after the hold deletes that row.
TEST_F(HeldChoiceTest, ARowChosenUnderAHoldLeavesTheCardOnTheRowShown)
{
    struct Case {
        const char *name;
        const char *window;
        const char *midway; // the statement the hold begins at; none: held before the step
        const char *table;  // of the row shown, which a delete after the hold deletes
        int questions;      // the delete's questions
    };
    const Case cases[] = {
        {"companies, held from the stored banks", "frmCompanies", "FROM CompanyBank", nullptr, 0},
        {"users, held from the rights", "frmUsers", "FROM UsersAuthorities", nullptr, 0},
        {"work types, held before", "frmTypes", nullptr, "WorkTypes", 1},
        {"companies, held before", "frmCompanies", nullptr, "Companies", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenWindow(QString::fromUtf8(c.window)), nullptr);
        shell::RecordList &list = window->dDs();
        list.MoveNext();
        ASSERT_EQ(list.CurrentRow(), 1);
        const std::int64_t id = list.Field(QStringLiteral("Id")).toInt();
        const QString shown = Shown();
        db().SetBusyTimeout(50);
        answers.Clear();
        {
            const fixtures::HeldBeforeOrAt held(db(),
                                                c.midway ? QString::fromUtf8(c.midway) : QString());
            list.MovePrevious();
            EXPECT_TRUE(held.taken());
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().text,
                  fixtures::BusyText(QStringLiteral("η επιλογή εγγραφής δεν άλλαξε")));
        EXPECT_EQ(list.Field(QStringLiteral("Id")).toInt(), id);
        EXPECT_EQ(Shown(), shown);
        if (!c.table)
            continue;
        answers.Clear();
        for (int question = 0; question < c.questions; ++question)
            answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdDelete"));
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM %1 WHERE Id = %2")
                            .arg(QLatin1String(c.table))
                            .arg(id)),
                  0)
            << answers.Transcript().toStdString();
    }
}

// The list read again without the row the card shows (deleted here, or by another workstation
// while the card was edited and then saved), or never shown at the window's opening, and the
// read of the list's row stopped by a hold: the card shows no row, Edit and Delete wait, and a
// delete pressed after the hold deletes nothing; a row chosen and read gives them back, the row
// the list stands on included (a press on it, the navigator's first), also when it is the only
// one.
TEST_F(HeldChoiceTest, ARowTheCardCouldNotReadIsNeitherEditedNorDeleted)
{
    enum class Way { DeletedHere, SavedAfterADeleteElsewhere, AtTheOpening };
    enum class Choice { Next, PressOnTheRow, First };
    struct Case {
        const char *name;
        const char *window;
        const char *table;
        const char *input; // the card's input that names the row, and its field
        const char *field;
        Way way;
        Choice choice; // after the hold
        bool oneRow;   // every row of the table but one deleted before the window opens
    };
    const Case cases[] = {
        {"work types, deleted here", "frmTypes", "WorkTypes", "tbTypeDescription",
         "WorkTypeDescription", Way::DeletedHere, Choice::Next, false},
        {"schools, deleted here", "frmSchools", "Schools", "tbSchoolDescription",
         "SchoolDescription", Way::DeletedHere, Choice::Next, false},
        {"labels, saved after a delete elsewhere", "frmLabels", "Labels", "tbLabelDescription",
         "LabelDescription", Way::SavedAfterADeleteElsewhere, Choice::Next, false},
        {"work types, at the opening", "frmTypes", "WorkTypes", "tbTypeDescription",
         "WorkTypeDescription", Way::AtTheOpening, Choice::Next, false},
        {"schools, deleted here, the navigator's first on the row left", "frmSchools", "Schools",
         "tbSchoolDescription", "SchoolDescription", Way::DeletedHere, Choice::First, false},
        {"work types, one row, at the opening, a press on it", "frmTypes", "WorkTypes",
         "tbTypeDescription", "WorkTypeDescription", Way::AtTheOpening, Choice::PressOnTheRow,
         true},
    };
    db().ExecuteScript(QStringLiteral(
        "INSERT INTO Schools (Id, SchoolCode, SchoolDescription, SchoolAA, Companies_ID) "
        " VALUES (3, 'Γ3', 'Δημοτικό', 3, 1);"
        "INSERT INTO WorkTypes (Id, WorkTypeCode, WorkTypeDescription, WorkTypeAmnt, "
        " WorkTypeType) VALUES (12, 'εργ3', 'Εφημερία', 5, 'ΕΡΓ');"
        "INSERT INTO Labels (Id, LabelDescription, LabelHeight, LabelWidth, LabelPerLine, "
        " LabelPerPage, LabelRows) VALUES (3, 'Ετικέτες', 4, 8, 2, 6, 3);"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QString::fromLatin1(c.table);
        const QString rowRead = QStringLiteral("SELECT * FROM %1 WHERE Id").arg(table);
        const QString input = QString::fromLatin1(c.input);
        const auto rowsWhere = [&](const QString &where) {
            return Count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where));
        };
        if (c.oneRow)
            db().Execute(
                QStringLiteral("DELETE FROM %1 WHERE Id <> (SELECT min(Id) FROM %1)").arg(table));
        if (c.way == Way::AtTheOpening) {
            db().SetBusyTimeout(50);
            const fixtures::HeldAtStatement held(db(), rowRead);
            ASSERT_NE(OpenWindow(QString::fromLatin1(c.window)), nullptr);
            EXPECT_TRUE(held.taken());
        } else {
            ASSERT_NE(OpenWindow(QString::fromLatin1(c.window)), nullptr);
            const std::int64_t shown = window->dDs().Field(QStringLiteral("Id")).toInt();
            if (c.way == Way::SavedAfterADeleteElsewhere) {
                Click(window, QStringLiteral("cmdEdit"));
                ASSERT_TRUE(window->Editing());
                Type(window, input, QStringLiteral("Πληκτρολογημένο"));
                db::Database::Open(db().path())
                    .Execute(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(table),
                             {qlonglong(shown)});
            }
            db().SetBusyTimeout(50);
            answers.Clear();
            for (int question = 0; question < 3; ++question)
                answers.Answer(shell::Answer::Yes);
            {
                const fixtures::HeldAtStatement held(db(), rowRead);
                Click(window, c.way == Way::DeletedHere ? QStringLiteral("cmdDelete")
                                                        : QStringLiteral("cmdSave"));
                EXPECT_TRUE(held.taken()) << answers.Transcript().toStdString();
            }
            ASSERT_EQ(rowsWhere(QStringLiteral("Id = %1").arg(shown)), 0);
        }
        db().SetBusyTimeout(5000);
        shell::RecordList &list = window->dDs();
        const std::int64_t listed = list.Field(QStringLiteral("Id")).toInt();
        const std::int64_t rows = rowsWhere(QStringLiteral("1"));
        EXPECT_TRUE(Get<QLineEdit>(window, input)->text().isEmpty());
        EXPECT_FALSE(Enabled(window, QStringLiteral("cmdEdit")));
        EXPECT_FALSE(Enabled(window, QStringLiteral("cmdDelete")));
        answers.Clear();
        for (int question = 0; question < 3; ++question)
            answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdDelete"));
        EXPECT_EQ(rowsWhere(QStringLiteral("1")), rows) << answers.Transcript().toStdString();
        EXPECT_EQ(rowsWhere(QStringLiteral("Id = %1").arg(listed)), 1);

        switch (c.choice) {
        case Choice::Next:
            list.MoveNext();
            break;
        case Choice::PressOnTheRow: {
            auto *grid = Get<QTableView>(window, QStringLiteral("tdbg"));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(list.index(list.CurrentRow(), 1)).center());
            break;
        }
        case Choice::First:
            Get<QWidget>(window, QStringLiteral("dDs"))
                ->findChild<QToolButton *>(QStringLiteral("cmdFirst"))
                ->click();
            break;
        }
        if (c.choice != Choice::Next) {
            EXPECT_EQ(list.Field(QStringLiteral("Id")).toInt(), listed);
        }
        EXPECT_EQ(Get<QLineEdit>(window, input)->text(),
                  list.Field(QString::fromLatin1(c.field)).toString());
        EXPECT_TRUE(Enabled(window, QStringLiteral("cmdEdit")));
        EXPECT_TRUE(Enabled(window, QStringLiteral("cmdDelete")));
    }
}

// A row the card shows none of (the window opened under a hold at the read of its row), chosen
// while another workstation holds the file, in each record window: the opening, a step of the
// navigator onto the next row and a press on the row each read it once and tell the hold once.
TEST_F(HeldChoiceTest, ARowShownByNoneIsReadOnceAPressUnderAHold)
{
    struct Case {
        const char *window;
        const char *table; // of the row the card reads
    };
    const Case cases[] = {
        {"frmCompanies", "Companies"}, {"frmSchools", "Schools"}, {"frmStations", "Stations"},
        {"frmTypes", "WorkTypes"},     {"frmLabels", "Labels"},   {"frmUsers", "Users"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        mdi.reset();
        OpenMain(RegisterHeldStations);
        db().SetBusyTimeout(50);
        {
            const fixtures::HeldAtStatement held(
                db(), QStringLiteral("FROM %1 WHERE Id").arg(QLatin1String(c.table)));
            window = qobject_cast<RecordWindow *>(mdi->OpenWindow(QString::fromLatin1(c.window)));
            QApplication::processEvents();
            ASSERT_TRUE(held.taken());
        }
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        ASSERT_FALSE(Enabled(window, QStringLiteral("cmdEdit")));
        shell::RecordList &list = window->dDs();
        auto *grid = Get<QTableView>(window, QStringLiteral("tdbg"));
        const std::function<void()> presses[] = {
            [&] {
                Get<QWidget>(window, QStringLiteral("dDs"))
                    ->findChild<QToolButton *>(QStringLiteral("cmdNext"))
                    ->click();
            },
            [&] {
                int column = 0;
                while (grid->isColumnHidden(column))
                    ++column;
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(list.index(list.CurrentRow(), column)).center());
            },
        };
        const fixtures::HeldElsewhere other(db().path(), fixtures::ExclusiveHold());
        for (const auto &press : presses) {
            answers.Clear();
            press();
            QApplication::processEvents();
            EXPECT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        }
        EXPECT_EQ(list.CurrentRow(), 1);
        EXPECT_FALSE(Enabled(window, QStringLiteral("cmdEdit")));
    }
}

// A sort asked for while another workstation holds the file: the list keeps its rows, its order
// and its row, the card the row it shows, told once.
TEST_F(HeldChoiceTest, ASortUnderAHoldKeepsTheListAndTheCard)
{
    ASSERT_NE(OpenWindow(QStringLiteral("frmTypes")), nullptr);
    shell::RecordList &list = window->dDs();
    list.MoveNext();
    const std::int64_t id = list.Field(QStringLiteral("Id")).toInt();
    const auto listed = [&list] {
        QStringList ids;
        for (int row = 0; row < list.RecordCount(); ++row)
            ids << list.Value(row, QStringLiteral("Id")).toString();
        return ids.join(QLatin1Char(','));
    };
    const QString rows = listed();
    const QString source = window->ListRecordSource();
    const QString shown = Shown();
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const fixtures::HeldElsewhere other(db().path(), fixtures::ExclusiveHold());
        shell::frmSort sort(messages);
        sort.pSActiveFrm(window);
        Get<QComboBox>(&sort, QStringLiteral("cmbAscending"))->setCurrentIndex(1);
        Click(&sort, QStringLiteral("cmdSort"));
    }
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().text, fixtures::BusyText());
    EXPECT_EQ(window->ListRecordSource(), source);
    EXPECT_EQ(listed(), rows);
    EXPECT_EQ(list.Field(QStringLiteral("Id")).toInt(), id);
    EXPECT_EQ(Shown(), shown);
}

// A cancel under a hold, in each record window: the stored row cannot be read to show again, so
// the card stays in edit mode with the clerk's typing, never shown as stored; once the hold is
// gone the cancel shows the stored row.
TEST_F(HeldChoiceTest, ACancelUnderAHoldKeepsTheTypingInEditMode)
{
    struct Case {
        const char *window;
        const char *input;
    };
    const Case cases[] = {
        {"frmCompanies", "tbCompany"},       {"frmSchools", "tbSchoolDescription"},
        {"frmStations", "tbDescription"},    {"frmTypes", "tbTypeDescription"},
        {"frmLabels", "tbLabelDescription"}, {"frmUsers", "tbDescription"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_NE(OpenWindow(QString::fromUtf8(c.window)), nullptr);
        const QString stored = Shown();
        Click(window, QStringLiteral("cmdEdit"));
        ASSERT_TRUE(window->Editing()) << answers.Transcript().toStdString();
        Type(window, QString::fromUtf8(c.input), QStringLiteral("Πληκτρολογημένο"));
        const QString typed = Shown();
        ASSERT_NE(typed, stored);
        db().SetBusyTimeout(50);
        answers.Clear();
        {
            const fixtures::HeldElsewhere other(db().path(), fixtures::ExclusiveHold());
            answers.Answer(shell::Answer::Yes);
            Click(window, QStringLiteral("cmdCancel"));
        }
        ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().back().text,
                  fixtures::BusyText(QStringLiteral("η ακύρωση δεν έγινε")));
        EXPECT_TRUE(window->Editing());
        EXPECT_EQ(Shown(), typed);

        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdCancel"));
        EXPECT_FALSE(window->Editing()) << answers.Transcript().toStdString();
        EXPECT_EQ(Shown(), stored);
    }
}

// Another bank chosen under a hold: the list goes back to the bank whose details the tab shows,
// told once, and the save after the hold writes the details shown as that bank's, never blanks
// over the other bank's row.
TEST_F(HeldChoiceTest, ABankChosenUnderAHoldKeepsTheBankShown)
{
    ASSERT_NE(OpenWindow(QStringLiteral("frmCompanies")), nullptr);
    auto *companies = qobject_cast<organisation::frmCompanies *>(window);
    ASSERT_TRUE(companies->dDs().FindByKey(QStringLiteral("Id"), 2));
    Click(window, QStringLiteral("cmdEdit"));
    ASSERT_TRUE(window->Editing());
    auto *banks = Get<QComboBox>(window, QStringLiteral("cmbBankCode"));
    banks->setCurrentIndex(banks->findData(qlonglong(5)));
    ASSERT_EQ(Get<QLineEdit>(window, QStringLiteral("tbDebitAccount"))->text(),
              QStringLiteral("GR16011012500000000123"));
    const QString shown = Shown();
    const auto stored = [this] {
        QStringList rows;
        for (db::Recordset rs = db().Query(QStringLiteral(
                 "SELECT BankCode, DebitAccount, BankResponsible, SpecialCode, BankStore FROM "
                 "CompanyBank WHERE CompanyId = 2 ORDER BY BankCode"));
             !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < 5; ++i)
                rows << rs.Field(i).toString();
        return rows.join(QLatin1Char('/'));
    };
    const QString rows = stored();
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const fixtures::HeldElsewhere other(db().path(), fixtures::ExclusiveHold());
        banks->setCurrentIndex(banks->findData(qlonglong(7)));
    }
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().text,
              fixtures::BusyText(QStringLiteral("η επιλογή Τράπεζας δεν άλλαξε")));
    EXPECT_EQ(banks->currentData().toLongLong(), 5);
    EXPECT_TRUE(companies->BankRowExists());
    EXPECT_EQ(Shown(), shown);

    answers.Clear();
    Type(window, QStringLiteral("tbJob"), QStringLiteral("Φροντιστήριο"));
    Click(window, QStringLiteral("cmdSave"));
    ASSERT_FALSE(window->Editing()) << answers.Transcript().toStdString();
    EXPECT_EQ(stored(), rows);
}

} // namespace
