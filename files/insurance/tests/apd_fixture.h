/*
 * Prepares a database and main window for the insurance declaration tool's tests, and offers
 * helpers that write rows and drive the tool. SetUp gives companies 1 and 2 one insurance number
 * and company 3 another, then stores a contract type with one contribution item and one current
 * ceiling row. Contract links an employee to that type, and Pay writes pays against the
 * contribution item. Each pay id is mapped to a label, so Selected turns any query's PayId column
 * into a set of labels. Tools must run before Control, Choose, Click or Tick, because those search
 * the tool that Tools stores.
 */
#pragma once

#include "files/insurance/frm_teachers_tools.h"
#include "files/insurance/insurance_windows.h"
#include "testing/shell/mdi_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace apdtest {

// Two companies of one employer insurance number (1 and 2) and a third of another (3), a contract
// type with one contribution item ("F01") and one current ceiling row, and employees with pays
// written by hand. Each pay gets a label, so that tests compare selections by label.
class ApdTest : public shelltest::MdiTest {
public:
    using MdiTest::answers;
    using MdiTest::context;

protected:
    void SetUp() override
    {
        // The base setup runs first, because every statement below works on the database it
        // prepares.
        MdiTest::SetUp();
        db().Execute(QStringLiteral("UPDATE Companies SET IKANo = '0123456' WHERE Id IN (1, 2)"));
        db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company, TaxNo, IKANo) VALUES "
                                    "(3, 'Γάμμα Σχολή', '088888888', '0999999')"));
        // The type's id is kept in type for Contract and for tests that add or expire ceiling
        // rows.
        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES ('Τύπος ΑΠΔ')"));
        type = db().LastInsertId();
        // This is the type's only ceiling row, and Expired 0 makes it current; tests add a second
        // current row or expire it to reach the refusals.
        db().Execute(QStringLiteral("INSERT INTO RelationsPayIKAAmnts (Relations_ID, Expired, "
                                    "ConstIKA, ConstIKAAmnt) VALUES (?, 0, 0, 0)"),
                     {static_cast<long long>(type)});
        // F01 is looked up by code, so its id comes from the database that the base setup
        // prepares.
        const db::Value f01 =
            db().Scalar(QStringLiteral("SELECT ID FROM SystemPayOut WHERE Code = 'F01'"));
        db().Execute(QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, "
                                    "OrderNo, Expired) VALUES (?, ?, 1, 0)"),
                     {static_cast<long long>(type), f01});
        // The id of the type's contribution row goes into every pay's contribution row that Pay
        // writes.
        contribution = db().LastInsertId();
    }

public:
    std::int64_t Employee(const QString &surname, const QString &name, const QString &taxNo,
                          const QString &regNo = {})
    {
        // An empty regNo is stored as null rather than as an empty string, so the employee list
        // shows no number for it.
        db().Execute(QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, TaxNo, RegNo) "
                                    "VALUES (?, ?, ?, ?)"),
                     {surname, name, taxNo, regNo.isEmpty() ? db::Value() : db::Value(regNo)});
        return db().LastInsertId();
    }

    // A contract of the employee with the company (the company link too).
    std::int64_t Contract(std::int64_t employee, int company)
    {
        // The company link is inserted only when it is missing, so a second contract with the same
        // company adds just a relation row.
        db().Execute(
            QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                           "TeachersCompaniesCompanyId) SELECT ?, ? WHERE NOT EXISTS "
                           "(SELECT 1 FROM TeachersCompanies WHERE "
                           "TeachersCompaniesMasterId = ? AND "
                           "TeachersCompaniesCompanyId = ?)"),
            {static_cast<long long>(employee), company, static_cast<long long>(employee), company});
        // Every contract gets the fixture's type, PayWay 0 and one start date; the returned
        // relation id is what Pay takes as contract.
        db().Execute(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, "
                                    "RelationId, PayWay, StartDate) VALUES (?, ?, ?, 0, "
                                    "'2018-09-01')"),
                     {static_cast<long long>(employee), company, static_cast<long long>(type)});
        return db().LastInsertId();
    }

    // A stored pay with an employer and employee contribution (or zero amounts).
    std::int64_t Pay(const std::string &label, std::int64_t contract, int term, int month, int year,
                     bool contributions = true, int school = 0)
    {
        // The pay's employee is copied from the relation row, so it always matches the contract's
        // employee.
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayMonth, PayYear, PaySchools_ID) SELECT MasterId, "
                                    "Id, ?, ?, ?, ? FROM TeachersRelations WHERE Id = ?"),
                     {term, month, year, school, static_cast<long long>(contract)});
        const std::int64_t pay = db().LastInsertId();
        // Employer and employee amounts are both 50, or both 0 when contributions is false (as for
        // C1-Jan25 in the selection tests).
        const double amount = contributions ? 50.0 : 0.0;
        db().Execute(
            QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                           "RelationsPayOut_ID, MasterPayOutAmnt, ClientPayOutAmnt, "
                           "ClientPayOutExtraAmnt) VALUES (?, ?, ?, ?, 0)"),
            {static_cast<long long>(pay), static_cast<long long>(contribution), amount, amount});
        labels[pay] = label;
        return pay;
    }

    // The labels of the pays a selection holds.
    std::set<std::string> Selected(const QString &sql)
    {
        std::set<std::string> selected;
        db::Recordset rows = db().Query(sql);
        for (; !rows.Eof(); rows.MoveNext())
            selected.insert(labels.at(rows.Field(QStringLiteral("PayId")).toInt()));
        return selected;
    }

public:
    // The main window over stand-ins, the tool and the covering-form stand-in.
    shell::frmMdi &OpenMain(bool withCoverForm = true)
    {
        shell::WindowRegistry windows = shelltest::StandInWindows();
        insurance::RegisterInsuranceWindows(windows);
        if (withCoverForm)
            windows.Register(QStringLiteral("frmRptIKA"), shell::WindowMode::Modal,
                             [](const shell::WindowRequest &) -> QWidget * {
                                 auto *dialog = new QDialog;
                                 dialog->setObjectName(QStringLiteral("frmRptIKA"));
                                 return dialog;
                             });
        return Open(std::move(windows));
    }

    insurance::frmTeachersTools &Tools(bool withCoverForm = true)
    {
        shell::frmMdi &main = OpenMain(withCoverForm);
        tools = std::make_unique<insurance::frmTeachersTools>(context, messages, &main);
        return *tools;
    }

    template <typename T> T *Control(const char *name)
    {
        // Searches by object name only within the stored tool, so Tools must have been called
        // first.
        return shelltest::Find<T>(tools.get(), QString::fromLatin1(name));
    }
    // A choice of the clerk in a list: the position, then the list's rule.
    void Choose(const char *combo, int position)
    {
        QComboBox *box = Control<QComboBox>(combo);
        // In Qt, setCurrentIndex alone does not emit activated, so the signal is emitted by hand
        // to run the handler a clerk's choice would run.
        box->setCurrentIndex(position);
        emit box->activated(position);
    }
    // click() emits clicked and also toggles check boxes, so one helper serves buttons and boxes.
    void Click(const char *name) { Control<QAbstractButton>(name)->click(); }
    void Tick(const char *name, bool ticked)
    {
        // Clicks only when the state differs, so a repeated call does nothing, and a change runs
        // the box's handlers as a user's click would.
        if (Control<QCheckBox>(name)->isChecked() != ticked)
            Click(name);
    }

    std::int64_t type = 0;
    std::int64_t contribution = 0;
    // Pay id to label, filled by Pay and read by Selected.
    std::map<std::int64_t, std::string> labels;
    std::unique_ptr<insurance::frmTeachersTools> tools;
};

} // namespace apdtest
