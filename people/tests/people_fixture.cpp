/*
 * Test fixture helpers that seed the employee tables through `db()`, open the main window and the
 * employees window, and drive that window the way a clerk would. The `Add*` and `Link` helpers
 * each run one or two INSERTs and return `LastInsertId()`. Tests seed rows before calling
 * `OpenMain` or `OpenList`, so the list reads them when it loads. After that, `Show`, `ListIds`,
 * `Type`, `Leave` and `Click` act on the window's controls, and `Count` and `LastMessage` check
 * the database and the dialogs that were shown.
 */
#include "people/tests/people_fixture.h"

#include "people/current_employee.h"
#include "people/windows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>

namespace peopletest {

std::int64_t PeopleTest::AddPerson(std::initializer_list<Column> columns)
{
    // Builds the column list and a matching list of placeholders, so that SurName, Name and RegNo
    // give "INSERT INTO TeachersMaster (SurName,Name,RegNo) VALUES (?,?,?)" with the values bound
    // in the same order.
    QStringList names;
    db::Params values;
    for (const Column &column : columns) {
        names << column.first;
        values.push_back(column.second);
    }
    db().Execute(QStringLiteral("INSERT INTO TeachersMaster (%1) VALUES (%2)")
                     .arg(names.join(QLatin1Char(',')),
                          QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                 values);
    return db().LastInsertId();
}

std::int64_t PeopleTest::Link(std::int64_t person, int company, bool paused)
{
    // The paused flag is stored as -1 for true and 0 for false, the same encoding the other flag
    // columns here use.
    db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                "TeachersCompaniesCompanyId, TeachersCompaniesPaused) "
                                "VALUES (?, ?, ?)"),
                 {qlonglong(person), company, paused ? -1 : 0});
    return db().LastInsertId();
}

std::int64_t PeopleTest::AddEmployee(const QString &surName, const QString &name,
                                     const QString &regNo, bool paused)
{
    // A null `regNo` becomes a database null rather than an empty string. Birth date and tax
    // number are fixed, so every employee made here has them filled.
    const std::int64_t person =
        AddPerson({{QStringLiteral("SurName"), surName},
                   {QStringLiteral("Name"), name},
                   {QStringLiteral("RegNo"), regNo.isNull() ? db::Value() : db::Value(regNo)},
                   {QStringLiteral("DateOfBirth"), QStringLiteral("1980-05-04")},
                   {QStringLiteral("TaxNo"), QStringLiteral("011111111")}});
    Link(person, 1, paused);
    return person;
}

std::int64_t PeopleTest::AddContract(std::int64_t person, int company, bool active)
{
    // Each contract gets a new contract type, named from the current row count of Relations plus
    // one. With no rows yet, the name ends in "1".
    db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES (?)"),
                 {QStringLiteral("Σύμβαση %1").arg(Count(QStringLiteral("Relations")) + 1)});
    const std::int64_t type = db().LastInsertId();
    db().Execute(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                                "EnabledRelation) VALUES (?, ?, ?, ?)"),
                 {qlonglong(person), company, qlonglong(type), active ? -1 : 0});
    return db().LastInsertId();
}

std::int64_t PeopleTest::AddPay(std::int64_t contract, std::int64_t person, bool sent)
{
    // The term, month and year are fixed, so every pay made here falls in the same period; only
    // the contract, the person and the sent flag vary.
    db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                "PayTermId, PayMonth, PayYear, PayIsSendToAPD) VALUES (?, ?, 1, 1, "
                                "2025, ?)"),
                 {qlonglong(person), qlonglong(contract), sent ? -1 : 0});
    return db().LastInsertId();
}

shell::frmMdi &PeopleTest::OpenMain()
{
    // The two windows named below get a factory only when the people registration has not supplied
    // one. The factory makes a plain QWidget carrying that name, so code that opens them and later
    // looks them up by name still finds a window.
    shell::WindowRegistry windows = shell::ProgramWindows({people::RegisterPeopleWindows});
    const auto standIn = [](const QString &name) {
        return [name](const shell::WindowRequest &) {
            auto *window = new QWidget;
            window->setObjectName(name);
            return window;
        };
    };
    for (const QString &name :
         {QStringLiteral("frmTeachersRelations"), QStringLiteral("frmTeachersPersonalNotes")})
        if (!windows.Contains(name))
            windows.Register(name, shell::WindowMode::Child, standIn(name));
    // `Open` hands the registry to the fixture's base, which the other helpers reach through
    // `mdi`.
    shell::frmMdi &main = Open(std::move(windows));
    main.show();
    main.Activate();
    return main;
}

people::frmTeachers *PeopleTest::OpenTeachers()
{
    // Opens the main window on first use, so tests can call this directly or after their own
    // `OpenMain`.
    if (!mdi)
        OpenMain();
    mdi->MenuEntry(QStringLiteral("mnuTeachers_0"))->trigger();
    // Returns null when no child window of that name exists or when it is not a `frmTeachers`.
    return qobject_cast<people::frmTeachers *>(mdi->ChildWindow(QStringLiteral("frmTeachers")));
}

people::frmTeachers *PeopleTest::OpenList(int order, int pause)
{
    people::frmTeachers *window = OpenTeachers();
    if (!window)
        return nullptr;
    // The order and pause entries must be set before "cmdContinueSelect" is clicked, because that
    // click builds the list from them.
    shelltest::Find<QComboBox>(window, QStringLiteral("cmbOrder"))->setCurrentIndex(order);
    shelltest::Find<QComboBox>(window, QStringLiteral("cmbPause"))->setCurrentIndex(pause);
    Click(window, QStringLiteral("cmdContinueSelect"));
    return window;
}

QAbstractButton *PeopleTest::ButtonOf(QWidget *window, const QString &name)
{
    return shelltest::Find<QAbstractButton>(window, name);
}

void PeopleTest::Click(QWidget *window, const QString &name)
{
    // A missing button is ignored, so a wrong name shows up as a later failed expectation, not a
    // crash here.
    if (QAbstractButton *button = ButtonOf(window, name))
        button->click();
}

QList<std::int64_t> PeopleTest::ListIds(people::frmTeachers *window)
{
    QList<std::int64_t> ids;
    // The list's current employee follows the grid's current row, so ids are read by moving the
    // grid row by row and asking `employee` each time.
    people::CurrentEmployee &employee = window->Employee();
    if (!employee.HasEmployee())
        return ids;
    // Read through the grid's model: one row per list row.
    QAbstractItemModel *model = window->ListGrid()->model();
    // The position is saved and restored afterwards, so reading the ids leaves the same person on
    // the card.
    const int saved = employee.Position();
    for (int row = 0; row < model->rowCount(); ++row) {
        window->ListGrid()->setCurrentIndex(model->index(row, 0));
        ids << employee.Id();
    }
    window->ListGrid()->setCurrentIndex(model->index(saved, 0));
    return ids;
}

std::int64_t PeopleTest::Count(const QString &table, const QString &where, const db::Params &params)
{
    // The default condition "1" counts every row. `table` and `where` are pasted into the SQL
    // text, while `params` are bound to its placeholders.
    return db()
        .Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), params)
        .toInt();
}

void PeopleTest::Type(QWidget *window, const QString &box, const QString &text)
{
    auto *edit = shelltest::Find<QLineEdit>(window, box);
    if (!edit)
        return;
    // A focus-in event is sent first, so the box's focus handlers run before the text changes, as
    // they would for a user.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    edit->setText(text);
    // `setText` clears the modified flag, so it is set again to look like typed input.
    edit->setModified(true);
}

void PeopleTest::Leave(QWidget *window, const QString &box)
{
    // Looked up as a plain QWidget, so this works for inputs that are not line edits as well.
    if (auto *edit = shelltest::Find<QWidget>(window, box)) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
}

QString PeopleTest::LastMessage() const
{
    // An empty QString when no dialog has been shown.
    return answers.messages().empty() ? QString() : answers.messages().back().text;
}

void PeopleTest::Show(people::frmTeachers *window, std::int64_t person)
{
    QAbstractItemModel *model = window->ListGrid()->model();
    // Stops on the first row whose employee id matches. If none matches, the grid is left on the
    // last row.
    for (int row = 0; row < model->rowCount(); ++row) {
        window->ListGrid()->setCurrentIndex(model->index(row, 0));
        if (window->Employee().Id() == person)
            return;
    }
    // A non-fatal failure, so the test goes on and its later expectations report against whichever
    // row is current.
    ADD_FAILURE() << "person " << person << " is not in the list";
}

bool PeopleTest::Closed(const QString &name)
{
    // Windows closed with `deleteLater` are only destroyed once deferred deletes run. Flushing
    // them first lets the lookup see the closed window as gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return mdi->ChildWindow(name) == nullptr;
}

std::int64_t PeopleTest::LinksToTheFirstCompany(people::frmTeachers &window)
{
    // Counts the links to company 1 for the employee currently on the window's card.
    return Count(QStringLiteral("TeachersCompanies"),
                 QStringLiteral("TeachersCompaniesCompanyId = 1 AND TeachersCompaniesMasterId = ?"),
                 {qlonglong(window.Employee().Id())});
}

} // namespace peopletest
