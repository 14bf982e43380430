#pragma once

#include <QLabel>
#include <QToolButton>

namespace people {

// The bar above the windows that follow the current employee: previous and next employee around
// the employee's name in bold.
struct EmployeeStepBar {
    QToolButton *cmdPrevious = nullptr;
    QToolButton *cmdNext = nullptr;
    QLabel *lbGeneral = nullptr;
};

EmployeeStepBar MakeEmployeeStepBar();

} // namespace people
