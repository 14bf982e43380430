/*
 * Presents the employee window's record list as its current employee. Each getter reads one named
 * field of the current row and gives 0 or an empty string when there is no employee. Position and
 * moves pass straight to the list, and the list's repositioned signal is forwarded as changed. The
 * free functions find the open employee window's wrapper, and close child windows by name after
 * setting a property that ClosedByProgram reads back.
 */
#include "people/current_employee.h"

#include "people/frm_teachers.h"
#include "shell/controls/record_list.h"
#include "shell/main_window.h"

#include <QMdiSubWindow>

namespace people {

namespace {
// Dynamic property name, set by CloseWindowByProgram and read by ClosedByProgram.
const char *const kClosedByProgram = "closedByProgram";
}

CurrentEmployee::CurrentEmployee(shell::RecordList &list, QObject *parent)
    : QObject(parent), list_(list)
{
    // Qt calls slots in connection order, and frmTeachers connects its own handler before it
    // creates this object, so that handler runs before changed is emitted.
    connect(&list_, &shell::RecordList::repositioned, this, &CurrentEmployee::changed);
}

bool CurrentEmployee::HasEmployee() const
{
    // Both must hold: a non-empty list whose rows lack an "Id" field also counts as no employee.
    return !list_.IsEmpty() && list_.HasField(QStringLiteral("Id"));
}

QString CurrentEmployee::Text(const char *field) const
{
    return HasEmployee() ? list_.Field(QString::fromLatin1(field)).toString() : QString();
}

std::int64_t CurrentEmployee::Number(const char *field) const
{
    return HasEmployee() ? list_.Field(QString::fromLatin1(field)).toInt() : 0;
}

std::int64_t CurrentEmployee::Id() const
{
    return Number("Id");
}

QString CurrentEmployee::SurName() const
{
    return Text("SurName");
}

QString CurrentEmployee::Name() const
{
    return Text("Name");
}

QString CurrentEmployee::FathersName() const
{
    return Text("FathersName");
}

std::int64_t CurrentEmployee::LinkId() const
{
    return Number("TeachersCompaniesId");
}

std::int64_t CurrentEmployee::LinkMasterId() const
{
    return Number("TeachersCompaniesMasterId");
}

std::int64_t CurrentEmployee::LinkCompanyId() const
{
    return Number("TeachersCompaniesCompanyId");
}

int CurrentEmployee::Position() const
{
    return list_.CurrentRow();
}

int CurrentEmployee::Count() const
{
    return list_.RecordCount();
}

bool CurrentEmployee::IsFirst() const
{
    // A row of 0 or -1 counts as first.
    return list_.CurrentRow() <= 0;
}

bool CurrentEmployee::IsLast() const
{
    // Row 4 of 5 gives 4 + 1 >= 5, so it is last; a row of -1 is also last, so with no current row
    // both flags hold.
    return list_.CurrentRow() < 0 || list_.CurrentRow() + 1 >= list_.RecordCount();
}

void CurrentEmployee::MoveNext()
{
    list_.MoveNext();
}

void CurrentEmployee::MovePrevious()
{
    list_.MovePrevious();
}

CurrentEmployee *OpenEmployeeList(const shell::frmMdi &mdi)
{
    auto *window = qobject_cast<frmTeachers *>(mdi.ChildWindow(QStringLiteral("frmTeachers")));
    // The wrapper is created with the window as parent, so the pointer is valid only while that
    // window lives.
    return window ? &window->Employee() : nullptr;
}

void CloseWindowByProgram(shell::frmMdi &mdi, const QString &name)
{
    QWidget *window = mdi.ChildWindow(name);
    if (!window)
        return;
    // Set before closing so that the window's close handling sees it during this same close.
    window->setProperty(kClosedByProgram, true);
    // Inside the MDI area the widget sits in a QMdiSubWindow frame, and closing the frame removes
    // the whole child; a widget without such a frame is closed itself.
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    (frame ? static_cast<QWidget *>(frame) : window)->close();
}

bool ClosedByProgram(const QObject &window)
{
    // An unset property converts to false, so a window the user closes reads false.
    return window.property(kClosedByProgram).toBool();
}

} // namespace people
