#pragma once

#include "platform/db/database.h"
#include "schema/repairs/repair_reporter.h"
#include "testing/data_folder_fixture.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// Records what a repair shows and answers its questions.
class RecordingReporter : public schema::RepairReporter {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
    };

    void Message(Icon icon, const QString &title, const QString &text) override
    {
        messages.push_back({icon, title, text});
    }
    bool Question(const QString &title, const QString &text) override
    {
        questions.push_back({Icon::Information, title, text});
        return answer;
    }

    bool answer = true;
    std::vector<Shown> messages;
    std::vector<Shown> questions;
};

// A new database made by the creation routine, with helpers that add the rows a repair works on.
class RepairsTest : public ::testing::Test {
protected:
    static QString Day(int offsetFromToday)
    {
        return QDate::currentDate().addDays(offsetFromToday).toString(Qt::ISODate);
    }

    std::int64_t Insert(const QString &sql, const db::Params &params = {})
    {
        database.Execute(sql, params);
        return database.LastInsertId();
    }
    db::Value Scalar(const QString &sql, const db::Params &params = {})
    {
        return database.Scalar(sql, params);
    }
    std::int64_t Count(const QString &table)
    {
        return database.Scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

    std::int64_t AddCompany();
    std::int64_t AddPerson();
    std::int64_t AddLink(std::int64_t person, std::int64_t company, int paused);
    std::int64_t AddRelation();
    std::int64_t AddContract(std::int64_t person, std::int64_t company, int enabled,
                             const std::optional<QString> &endDate);
    int Paused(std::int64_t link);
    int Enabled(std::int64_t contract);

    // Makes the matching statements fail: a trigger that raises on the event; returns its name.
    QString FailOn(const QString &event, const QString &table, const QString &when = {});

    fixtures::DataFolder folder;
    db::Database &database = folder.db();
    RecordingReporter reporter;
};
