/*
 * Gives the contract tests their seeds and probes, on top of the people fixture. It writes rows
 * straight into the database: contract types, contracts, user rights, departments, earnings rules
 * and work types. It opens the contracts window over the employees list, and it reads or sets
 * controls and grid cells by their object names. Savable builds on Contract, and OlderSavable
 * builds on Savable, so each adds its columns to a row the previous one has already inserted.
 */
#pragma once

#include "contracts/employees/frm_teachers_relations.h"
#include "contracts/employees/windows.h"
#include "people/tests/people_fixture.h"
#include "people/windows.h"
#include "shell/controls/locale_inputs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace contractstest {

using shelltest::Find;

// The employees window on a person, and the contracts window opened over it.
class ContractWindowTest : public peopletest::PeopleTest {
protected:
    using PeopleTest::Type;
    // Declaring Type here would hide every Type overload inherited from PeopleTest; the using
    // declaration above keeps them callable, as the tests do with Type(window, name, text). This
    // overload inserts one Relations row and returns its new id.
    std::int64_t Type(const QString &name)
    {
        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES (?)"), {name});
        return db().LastInsertId();
    }
    // Inserts a contract of company 1 and returns its id; `active` is stored as -1 and inactive as
    // 0, so Contract(p, t, 1, true, "2024-09-01") writes PayWay 1, EnabledRelation -1.
    std::int64_t Contract(std::int64_t person, std::int64_t type, int payWay, bool active,
                          const QString &start)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, "
                                    "RelationId, PayWay, EnabledRelation, StartDate) "
                                    "VALUES (?, 1, ?, ?, ?, ?)"),
                     {qlonglong(person), qlonglong(type), payWay, active ? -1 : 0, start});
        return db().LastInsertId();
    }
    // Grants user 1 use of frmTeachersRelations; characters 0, 1 and 2 of `rights` set new, edit
    // and delete, each -1 for 't' and 0 otherwise, so "tft" allows new and delete only. The string
    // needs at least three characters.
    void Rights(const QString &rights)
    {
        const auto yes = [&](int i) { return rights.at(i) == QLatin1Char('t') ? -1 : 0; };
        db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                    "UserNew, UserEdit, UserDelete) VALUES (1, "
                                    "'frmTeachersRelations', -1, ?, ?, ?)"),
                     {yes(0), yes(1), yes(2)});
    }
    // Opens the program only on the first call, with the people and contract windows registered,
    // then makes sure the employees list is open before triggering its contracts menu entry.
    // Returns null when the list can't open or when no frmTeachersRelations child appears.
    contracts::frmTeachersRelations *OpenContracts()
    {
        if (!mdi) {
            Open(shell::ProgramWindows(
                {people::RegisterPeopleWindows, contracts::RegisterEmployeeContractWindows}));
            mdi->show();
            mdi->Activate();
        }
        if (!mdi->ChildWindow(QStringLiteral("frmTeachers")) && !OpenList())
            return nullptr;
        mdi->MenuEntry(QStringLiteral("mnuTeachers_1"))->trigger();
        return qobject_cast<contracts::frmTeachersRelations *>(
            mdi->ChildWindow(QStringLiteral("frmTeachersRelations")));
    }
    QString Cell(QWidget *window, int row, int column)
    {
        // Reads the display text of the window's main grid "tdbg", not the stored value.
        QAbstractItemModel *model = Find<QTableView>(window, QStringLiteral("tdbg"))->model();
        return model->data(model->index(row, column)).toString();
    }
    // Sets a new contract's fields by their indices and texts: pay way 1, relation type option 1
    // and status index 0; an omitted `end` clears the end date.
    void Fill(QWidget *window, int type, const QString &start, const QString &end = QString())
    {
        Find<QComboBox>(window, QStringLiteral("cmbRelationType"))->setCurrentIndex(type);
        Find<QRadioButton>(window, QStringLiteral("obPayWay1"))->setChecked(true);
        Find<QRadioButton>(window, QStringLiteral("obRelationType1"))->setChecked(true);
        Find<QLineEdit>(window, QStringLiteral("mhStartDate"))->setText(start);
        Find<QLineEdit>(window, QStringLiteral("mhEndDate"))->setText(end);
        Find<QComboBox>(window, QStringLiteral("cmbRelationStatus"))->setCurrentIndex(0);
    }
    // What a control shows, in one text: a list its entry's index, a box or option "1" or "0",
    // a number input its value, a text box or label its text; several controls joined by ",".
    static QString Shown(QWidget *window, const QString &names)
    {
        QStringList shown;
        for (const QString &name : names.split(QLatin1Char(','))) {
            QWidget *control = Find<QWidget>(window, name);
            // The casts are tried in order and the first match wins; check boxes and radio buttons
            // both count as buttons. A control of none of these kinds adds no part, and an empty
            // number input shows -999.
            if (auto *list = qobject_cast<QComboBox *>(control))
                shown << QString::number(list->currentIndex());
            else if (auto *box = qobject_cast<QAbstractButton *>(control))
                shown << (box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            else if (auto *number = qobject_cast<shell::NumberInput *>(control))
                shown << QString::number(number->Value().value_or(-999));
            else if (auto *text = qobject_cast<QLineEdit *>(control))
                shown << text->text();
            else if (auto *label = qobject_cast<QLabel *>(control))
                shown << label->text();
        }
        return shown.join(QLatin1Char(','));
    }
    // A contract that passes every check of the save.
    std::int64_t Savable(std::int64_t person, std::int64_t type, int payWay = 0)
    {
        // Starts active on 2024-09-01, then adds RelationType 1 and RelationStatus 0 to the same
        // row.
        const std::int64_t id = Contract(person, type, payWay, true, QStringLiteral("2024-09-01"));
        db().Execute(QStringLiteral("UPDATE TeachersRelations SET RelationType = 1, "
                                    "RelationStatus = 0 WHERE Id = ?"),
                     {qlonglong(id)});
        return id;
    }
    // A savable contract of `person` of the type `type`, started on 1/9/2023, older than the
    // savable ones.
    std::int64_t OlderSavable(std::int64_t person, std::int64_t type, int payWay = 0)
    {
        // Moves a savable contract's start back to 2023-09-01; every other column stays as Savable
        // wrote it.
        const std::int64_t id = Savable(person, type, payWay);
        db().Execute(QStringLiteral("UPDATE TeachersRelations SET StartDate = '2023-09-01' WHERE "
                                    "Id = ?"),
                     {qlonglong(id)});
        return id;
    }
    // Departments of company 1; returns their ids.
    std::vector<std::int64_t> Departments(int count)
    {
        std::vector<std::int64_t> ids;
        // Codes run "1" to count and SchoolAA runs count - i, so with count 3 the ordering numbers
        // are 2, 1, 0, the reverse of insertion. The ids come back in insertion order.
        for (int i = 1; i <= count; ++i) {
            db().Execute(QStringLiteral("INSERT INTO Schools (SchoolCode, SchoolDescription, "
                                        "SchoolAA, Companies_ID) VALUES (?, ?, ?, 1)"),
                         {QString::number(i), QStringLiteral("Τμήμα %1").arg(i), count - i});
            ids.push_back(db().LastInsertId());
        }
        return ids;
    }
    // Earnings rules of a contract type, one per earnings code S01 onwards.
    void Items(std::int64_t type, int count)
    {
        // Rule i points at system item i with OrderNo i, a zero amount, a blank parser and no
        // table.
        for (int i = 1; i <= count; ++i)
            db().Execute(QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, "
                                        "OrderNo, ValueAmnt, Parser, SystemTableDef_ID) "
                                        "VALUES (?, ?, ?, 0, ' ', 0)"),
                         {qlonglong(type), i, i});
    }
    // Inserts a work type with its code, kind and hourly amount, and returns its id.
    std::int64_t WorkType(const QString &code, const QString &kind, double amount)
    {
        db().Execute(QStringLiteral("INSERT INTO WorkTypes (WorkTypeCode, WorkTypeType, "
                                    "WorkTypeAmnt) VALUES (?, ?, ?)"),
                     {code, kind, amount});
        return db().LastInsertId();
    }
    // Types a value into a cell of one of the card's grids.
    static bool TypeCell(QWidget *window, const QString &grid, int row, int column,
                         const QVariant &value)
    {
        // Goes through the view's model, so the window's own checks run; the result is false when
        // the model refuses the value.
        QAbstractItemModel *model = Find<QTableView>(window, grid)->model();
        return model->setData(model->index(row, column), value);
    }
    static QVariant CellOf(QWidget *window, const QString &grid, int row, int column)
    {
        // Reads the edit role, the stored value, rather than the text the cell shows.
        QAbstractItemModel *model = Find<QTableView>(window, grid)->model();
        return model->data(model->index(row, column), Qt::EditRole);
    }
};

} // namespace contractstest
