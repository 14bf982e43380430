#pragma once

#include "files/tax/frm_teachers_tools_2.h"
#include "files/tax/tax_windows.h"
#include "platform/files/files.h"
#include "reports/window/report_dispatch.h"
#include "reports/window/windows.h"
#include "testing/shell/mdi_fixture.h"

#include <QTemporaryDir>
#include <cstdint>

namespace taxtest {

// Companies 1 and 2 of one insurance number (company 1's tax number 12345678), a contract type
// whose deduction items are the tax codes, and employees with pays written by hand.
class TaxTest : public shelltest::MdiTest {
public:
    using MdiTest::answers;
    using MdiTest::context;
    using MdiTest::db;

protected:
    void SetUp() override
    {
        // The base SetUp runs first because every statement below goes through db().
        MdiTest::SetUp();
        // Exports land in the temporary folder, which tests list with FilesIn to see what the tool
        // wrote.
        files::SetExportFolder(exports.path());
        db().Execute(QStringLiteral("UPDATE Companies SET IKANo = '0123456', TaxNo = '12345678', "
                                    "Job = 'Φροντιστήριο', CompanyIKAArea = 'Αθήνα', "
                                    "CompanyIKAAddress = 'Πανεπιστημίου', CompanyIKAAddrNumber = "
                                    "'10', CompanyIKAZipCode = '10671' WHERE Id = 1"));
        db().Execute(QStringLiteral("UPDATE Companies SET IKANo = '0123456' WHERE Id = 2"));
        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES ('Μισθωτοί')"));
        // Every contract made by Contract points at this Relations row, and the four deduction
        // items below belong to it.
        type = db().LastInsertId();
        // Each code gets its own RelationsPayOut row for the type, picked by code from
        // SystemPayOut; items maps the code to that row's id for PayOut.
        for (const char *code : {"F06", "F21", "F25", "F26"}) {
            db().Execute(QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, "
                                        "SystemPayOut_ID, OrderNo, Expired) SELECT ?, ID, 1, 0 "
                                        "FROM SystemPayOut WHERE Code = ?"),
                         {static_cast<long long>(type), QString::fromLatin1(code)});
            items[QString::fromLatin1(code)] = db().LastInsertId();
        }
    }

public:
    std::int64_t Employee(const QString &surname, const QString &name, const QString &taxNo)
    {
        // Every employee gets the same AMKA and one child; an empty tax number is bound as a
        // default db::Value instead of an empty string.
        db().Execute(QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, TaxNo, AMKA, "
                                    "Children) VALUES (?, ?, ?, '01018012345', 1)"),
                     {surname, name, taxNo.isEmpty() ? db::Value() : db::Value(taxNo)});
        return db().LastInsertId();
    }

    std::int64_t Contract(std::int64_t employee, int company, const QString &start = "2018-09-01",
                          bool settlement = true)
    {
        // The employee is linked to the company only once: a second contract for the same pair
        // adds another TeachersRelations row but no second link.
        db().Execute(
            QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                           "TeachersCompaniesCompanyId) SELECT ?, ? WHERE NOT EXISTS "
                           "(SELECT 1 FROM TeachersCompanies WHERE "
                           "TeachersCompaniesMasterId = ? AND "
                           "TeachersCompaniesCompanyId = ?)"),
            {static_cast<long long>(employee), company, static_cast<long long>(employee), company});
        // HaveFMY is stored as -1 when settlement is true and 0 otherwise; the new relation id
        // returned here is what Pay takes.
        db().Execute(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, "
                                    "RelationId, PayWay, StartDate, HaveFMY) VALUES (?, ?, ?, 0, "
                                    "?, ?)"),
                     {static_cast<long long>(employee), company, static_cast<long long>(type),
                      start, settlement ? -1 : 0});
        return db().LastInsertId();
    }

    // A stored pay with its amounts and withheld tax (F06) lines.
    std::int64_t Pay(std::int64_t contract, int term, int month, int year, double gross,
                     std::initializer_list<double> taxLines = {})
    {
        // The employee id is copied from the relation, and the amounts follow from gross: gross
        // 1000 stores base 1000, deductions 100, and 900 as both the clean and the total amount.
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayMonth, PayYear, PaySchools_ID, "
                                    "PayTotalBaseAmnt, PayOutAmnt, PayCleanAmnt, PayTotalAmnt) "
                                    "SELECT MasterId, Id, ?, ?, ?, 0, ?, ?, ?, ? FROM "
                                    "TeachersRelations WHERE Id = ?"),
                     {term, month, year, gross, gross / 10, gross - gross / 10, gross - gross / 10,
                      static_cast<long long>(contract)});
        const std::int64_t pay = db().LastInsertId();
        // Each listed amount becomes its own F06 line on the new pay.
        for (const double amount : taxLines)
            PayOut(pay, QStringLiteral("F06"), amount);
        return pay;
    }

    void PayOut(std::int64_t pay, const QString &code, double amount)
    {
        // Only the client amount carries the value; items.at throws for any code other than the
        // four seeded in SetUp.
        db().Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                    "RelationsPayOut_ID, MasterPayOutAmnt, ClientPayOutAmnt, "
                                    "ClientPayOutExtraAmnt) VALUES (?, ?, 0, ?, 0)"),
                     {static_cast<long long>(pay), static_cast<long long>(items.at(code)), amount});
    }

    // The pays marked sent to the tax office.
    std::vector<std::int64_t> Marked()
    {
        std::vector<std::int64_t> ids;
        // Ordering by PayId lets tests compare the result with a vector of expected ids.
        for (db::Recordset r = db().Query(QStringLiteral(
                 "SELECT PayId FROM TeachersPay WHERE PayIsSendToFMY <> 0 ORDER BY PayId"));
             !r.Eof(); r.MoveNext())
            ids.push_back(r.Field(QStringLiteral("PayId")).toInt());
        return ids;
    }

public:
    shell::frmMdi &OpenMain(bool withPrintDialog = true)
    {
        shell::WindowRegistry windows = shelltest::StandInWindows();
        tax::RegisterTaxWindows(windows);
        // When withPrintDialog is false the registry holds no print choice dialogs at all.
        if (withPrintDialog)
            reports::RegisterPrintChoiceDialogs(windows, reports::ReportProviders{});
        return Open(std::move(windows));
    }

    // Lives as long as the fixture; its path is the export folder set in SetUp.
    QTemporaryDir exports;
    std::int64_t type = 0;
    std::map<QString, std::int64_t> items;
};

} // namespace taxtest
