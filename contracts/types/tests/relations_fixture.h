#pragma once

#include "contracts/types/relations_window.h"
#include "contracts/types/windows.h"
#include "testing/shell/mdi_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

namespace relationstest {

// Three contract types by name: "Α ΙΚΑ ΤΕΑΜ" with ceilings, deductions (F01 twice, the older row
// expired, and F06) and earnings (S01 and S02, with terms and a link); "Β Χωρίς Κανόνες" with
// ceilings only; "Γ Ληγμένα Όρια" whose only ceilings row has expired.
inline const char *const kThreeTypes =
    "INSERT INTO Relations (Id, Relation) VALUES (1, 'Α ΙΚΑ ΤΕΑΜ'), (2, 'Β Χωρίς Κανόνες'),"
    " (3, 'Γ Ληγμένα Όρια');"
    "INSERT INTO RelationsPayIKAAmnts (id, Relations_ID, MaxAmntIKA, MaxDailyAmntIKA, "
    " MaxAmntIKANew, MaxDailyAmntIKANew, ConstIKA, ConstIKAAmnt, ValidFrom, ValidTo, Expired) "
    "VALUES (10, 1, 6000, 240, 6500, 260, 0, NULL, '2019-01-01', '2024-12-31', -1),"
    " (11, 1, 7126.94, 285.08, 7126.94, 285.08, -1, 850, '2025-01-01', NULL, 0),"
    " (12, 2, 5000, 200, 5000, 200, 0, NULL, '2020-01-01', NULL, 0),"
    " (13, 3, 4000, 160, 4000, 160, 0, NULL, '2010-01-01', '2015-12-31', -1);"
    "INSERT INTO RelationsPayOut (ID, Relations_ID, SystemPayOut_ID, OrderNo, MasterPRC, "
    " ClientPRC, ClientAmnt, ValidFrom, ValidTo, Expired) VALUES "
    "(20, 1, 1, 1, 22.29, 13.87, 0, '2020-01-01', '2022-12-31', -1),"
    "(21, 1, 1, 1, 21.79, 13.37, 0, '2023-01-01', NULL, 0),"
    "(22, 1, 6, 2, 0, 0, 0, '2020-01-01', NULL, 0),"
    "(23, 3, 6, 1, 0, 0, 0, '2020-01-01', NULL, 0);"
    "INSERT INTO RelationsPayOutTerms (RelationsPayOut_ID, PayTerm_Id) VALUES (21, 1), (21, 13);"
    "INSERT INTO RelationsPayIn (ID, Relations_ID, SystemPayIn_ID, OrderNo, ValidFrom, ValidTo, "
    " Expired, Parser, ValueAmnt, SystemTableDef_ID) VALUES "
    "(31, 1, 1, 1, '2020-01-01', NULL, 0, ' ', 1250, 0),"
    "(32, 1, 2, 2, '2020-01-01', NULL, 0, 'S01/25*1,5', 0, 0);"
    "INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, PayTerm_Id) VALUES "
    "(31, 1), (31, 2), (31, 3), (31, 14), (32, 1);"
    "INSERT INTO RelationsPayInOut (RelationsPayIn_ID, RelationsPayOut_ID) VALUES "
    "(31, 21), (31, 22), (32, 21);";

// The employee-contracts window stands in as an empty window of its name.
inline void RegisterContractsStandIn(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmTeachersRelations"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &) {
                          auto *window = new QWidget;
                          window->setObjectName(QStringLiteral("frmTeachersRelations"));
                          return window;
                      });
}

class RelationsWindowTest : public shelltest::MdiTest {
protected:
    // The real main window with the program's windows; the window opened from its menu after
    // the windows named in `before`.
    contracts::frmRelations *OpenRelations(const QStringList &before = {})
    {
        shell::frmMdi &window = Open(shell::ProgramWindows(
            {contracts::RegisterContractTypeWindows, RegisterContractsStandIn}));
        window.resize(1200, 800);
        window.show();
        window.Activate();
        for (const QString &name : before)
            window.OpenWindow(name);
        answers.Clear();
        window.MenuEntry(QStringLiteral("mnuFile_7"))->trigger();
        QApplication::processEvents();
        relations = qobject_cast<contracts::frmRelations *>(
            window.ChildWindow(QStringLiteral("frmRelations")));
        // A window opened before may take the focus back once its own show comes through.
        if (auto *frame =
                relations ? qobject_cast<QMdiSubWindow *>(relations->parentWidget()) : nullptr) {
            window.MdiArea()->setActiveSubWindow(frame);
            QApplication::processEvents();
        }
        return relations;
    }
    void Rights(int userNew, int userEdit, int userDelete)
    {
        db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                    "UserNew, UserEdit, UserDelete) VALUES (1, 'frmRelations', "
                                    "-1, ?, ?, ?)"),
                     {userNew, userEdit, userDelete});
    }
    template <typename T> T *Get(const QString &name)
    {
        return shelltest::Find<T>(relations, name);
    }
    // The control's own state: the buttons of a tab not shown are off with their tab.
    bool Enabled(const QString &name)
    {
        return !Get<QWidget>(name)->testAttribute(Qt::WA_ForceDisabled);
    }
    QString Text(const QString &name) { return Get<QLabel>(name)->text(); }
    QStringList MessageTexts()
    {
        QStringList texts;
        for (const shell::Message &message : answers.messages())
            texts << message.text;
        return texts;
    }

    contracts::frmRelations *relations = nullptr;
};

} // namespace relationstest
