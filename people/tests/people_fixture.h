#pragma once

#include "people/frm_teachers.h"
#include "testing/shell/mdi_fixture.h"

#include <QAbstractButton>
#include <QPair>
#include <QString>
#include <initializer_list>

namespace peopletest {

using Column = QPair<QString, db::Value>;

// A logged-in session (company 1, with company 2 beside it) whose main window opens the
// employees' windows; the contracts window is a stand-in.
class PeopleTest : public shelltest::MdiTest {
protected:
    // A person row with the given columns; returns its id.
    std::int64_t AddPerson(std::initializer_list<Column> columns);
    // A link of the person to a company; returns the link id.
    std::int64_t Link(std::int64_t person, int company, bool paused = true);
    // A person linked to company 1.
    std::int64_t AddEmployee(const QString &surName, const QString &name,
                             const QString &regNo = QString(), bool paused = true);

    // A contract of the person in a company (of a contract type made for it); returns its id.
    std::int64_t AddContract(std::int64_t person, int company, bool active = true);
    // A stored pay of the contract, marked sent to the insurance when `sent`.
    std::int64_t AddPay(std::int64_t contract, std::int64_t person, bool sent = false);

    // The main window over the program's windows.
    shell::frmMdi &OpenMain();
    // Opens the employees window through its menu entry.
    people::frmTeachers *OpenTeachers();
    // Opens the window and runs "Συνέχεια" with the order and selection entries given.
    people::frmTeachers *OpenList(int order = 0, int pause = 2);

    QAbstractButton *ButtonOf(QWidget *window, const QString &name);
    void Click(QWidget *window, const QString &name);
    // The ids of the list's rows, in order.
    QList<std::int64_t> ListIds(people::frmTeachers *window);
    // Rows of a table meeting a condition.
    std::int64_t Count(const QString &table, const QString &where = QStringLiteral("1"),
                       const db::Params &params = {});
    // A text box or a date or number input of the card.
    void Type(QWidget *window, const QString &box, const QString &text);
    // Moves the focus out of a card input, as the user leaving it.
    void Leave(QWidget *window, const QString &box);
    QString LastMessage() const;
    // Moves the employee list to the person.
    void Show(people::frmTeachers *window, std::int64_t person);
    // True once the child window of that name has gone from the main window.
    bool Closed(const QString &name);
    // The links of the card's stored person to company 1.
    std::int64_t LinksToTheFirstCompany(people::frmTeachers &window);
};

} // namespace peopletest
