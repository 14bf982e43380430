#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

namespace shell {
class RecordList;
class frmMdi;
} // namespace shell

namespace people {

// The employee on which the employee window's list stands, for the windows that work on it (the
// contracts and the personal-notes windows): its ids and names, its place in the list, and moves
// to the next and previous employee. A move runs the employee window's own handling of a change
// of its current row (which loads its card) before `changed` reaches the other windows.
class CurrentEmployee : public QObject {
    Q_OBJECT
public:
    CurrentEmployee(shell::RecordList &list, QObject *parent);

    // False when the list is empty; the values below are then 0 or "".
    bool HasEmployee() const;
    // The person (TeachersMaster Id).
    std::int64_t Id() const;
    QString SurName() const;
    QString Name() const;
    QString FathersName() const;
    // The person's link to the current company (TeachersCompanies) and the link's two ids.
    std::int64_t LinkId() const;
    std::int64_t LinkMasterId() const;
    std::int64_t LinkCompanyId() const;

    // The 0-based position of the current row (-1 when the list is empty) and the row count.
    int Position() const;
    int Count() const;
    bool IsFirst() const;
    bool IsLast() const;

    // Moves that would leave the list stay where they are.
    void MoveNext();
    void MovePrevious();

signals:
    // The list moved or was read again.
    void changed();

private:
    QString Text(const char *field) const;
    std::int64_t Number(const char *field) const;

    shell::RecordList &list_;
};

// The current employee of the open employee window; nullptr when the window is not open.
CurrentEmployee *OpenEmployeeList(const shell::frmMdi &mdi);

// Closes a child window of the main window by name, as the program does (not the user): the
// window finds the property "closedByProgram" set and asks no question. Nothing when the window
// is not open.
void CloseWindowByProgram(shell::frmMdi &mdi, const QString &name);

// True when the program (not the user) closes the window: see CloseWindowByProgram.
bool ClosedByProgram(const QObject &window);

} // namespace people
