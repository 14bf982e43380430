#pragma once

#include "pay/engine/engine_context.h"
#include "testing/data_folder_fixture.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <utility>
#include <vector>

namespace registry_fixtures {

using Columns = std::vector<std::pair<const char *, db::Value>>;

// Inserts a row of named columns; returns its key.
inline std::int64_t Insert(db::Database &db, const char *table, const Columns &columns)
{
    QStringList names;
    QStringList marks;
    db::Params values;
    for (const auto &[name, value] : columns) {
        names << QString::fromUtf8(name);
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QString::fromUtf8(table), names.join(u','), marks.join(u',')),
               values);
    return db.LastInsertId();
}

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString GoldenPath(const char *name)
{
    return QStringLiteral(REGISTRY_GOLDEN_DIR "/") + QString::fromUtf8(name);
}

// A company (7, tax number 12345678) with its registry codes and responsible person, a contract
// type with the items S01 and S02, and an export folder.
class RegistryData {
public:
    static constexpr std::int64_t kCompany = 7;

    RegistryData()
    {
        context.CurrentCompanyId = kCompany;
        context.WorkDate = QDate(2024, 9, 15);
        Insert(db(), "Companies",
               {{"Id", kCompany},
                {"CompanyCode", 7},
                {"Company", QStringLiteral("Φροντιστήριο Αλφα")},
                {"TaxNo", QStringLiteral("12345678")},
                {"SEPECode", QStringLiteral("12345")},
                {"OAEDCode", QStringLiteral("123456")},
                {"KADCodeTax", QStringLiteral("8510")},
                {"KALCommunityCode", QStringLiteral("12345678")},
                {"Responsible", QStringLiteral("Παπαδόπουλος Ιωάννης")},
                {"ResponsibleProperty", QStringLiteral("ΔΙΑΧΕΙΡΙΣΤΗΣ")},
                {"ResponsibleAddress", QStringLiteral("Οδός 1, Αθήνα")},
                {"ResponsibleTaxNo", QStringLiteral("012345678")},
                {"ProgramHours", 0}});
        type = Insert(db(), "Relations", {{"Relation", QStringLiteral("Ιδιωτικοί εκπαιδευτικοί")}});
        salaryItem = Item(QStringLiteral("S01"), 1);
        allowanceItem = Item(QStringLiteral("S02"), 2);
    }

    db::Database &db() { return folder.db(); }
    QString exportFolder() const { return exportDir.path(); }

    std::int64_t Item(const QString &code, int order)
    {
        db::Value item =
            db().Scalar(QStringLiteral("SELECT ID FROM SystemPayIn WHERE Code = ?"), {code});
        if (item.isNull())
            item = Insert(db(), "SystemPayIn", {{"Code", code}, {"Description", code}});
        return Insert(db(), "RelationsPayIn",
                      {{"Relations_ID", type},
                       {"SystemPayIn_ID", item},
                       {"OrderNo", order},
                       {"Parser", QStringLiteral(" ")},
                       {"ValueAmnt", 0},
                       {"SystemTableDef_ID", 0}});
    }

    std::int64_t Employee(const Columns &columns)
    {
        const std::int64_t id = Insert(db(), "TeachersMaster", columns);
        Insert(db(), "TeachersCompanies",
               {{"TeachersCompaniesMasterId", id}, {"TeachersCompaniesCompanyId", kCompany}});
        return id;
    }

    std::int64_t Contract(std::int64_t master, Columns columns)
    {
        columns.push_back({"MasterId", master});
        columns.push_back({"CompanyId", kCompany});
        columns.push_back({"RelationId", type});
        columns.push_back({"EnabledRelation", -1});
        return Insert(db(), "TeachersRelations", columns);
    }

    void PayIn(std::int64_t contract, std::int64_t item, double amount)
    {
        Insert(db(), "TeachersRelationsPayIn",
               {{"TeachersRelations_ID", contract},
                {"RelationsPayIn_ID", item},
                {"NewAmnt", amount}});
    }

    // The contract listing of the current company as the report window builds it.
    static QString ListingSql(const QString &condition = QString())
    {
        return QStringLiteral(
                   "SELECT DISTINCT TeachersCompanies.*, TeachersRelations.*, TeachersMaster.*, "
                   "Relations.* FROM ((TeachersCompanies INNER JOIN TeachersRelations ON "
                   "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) "
                   "AND (TeachersCompanies.TeachersCompaniesMasterId = TeachersRelations.MasterId)) "
                   "INNER JOIN TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = "
                   "TeachersMaster.ID) INNER JOIN Relations ON TeachersRelations.RelationId = "
                   "Relations.Id WHERE TeachersCompaniesCompanyId = 7 ") +
               condition + QStringLiteral(" ORDER BY SurName, Name, TeachersRelations.Id");
    }

    fixtures::DataFolder folder;
    QTemporaryDir exportDir;
    pay::EngineContext context;
    std::int64_t type = 0;
    std::int64_t salaryItem = 0;
    std::int64_t allowanceItem = 0;
};

} // namespace registry_fixtures
