#pragma once

#include "pay/engine/tests/synthetic_company.h"
#include "shell/context/working_context.h"

#include <QDate>
#include <cstdint>

// A synthetic school of two salaried employees, linked to their company, whose November 2024 the
// working context works in.
inline synthetic::SyntheticCompany WorkInNovember(db::Database &database,
                                                  shell::WorkingContext &context)
{
    synthetic::SyntheticCompany school(database, synthetic::Shape{.contracts = 2});
    school.LinkEmployees();
    context.CurrentCompanyId = std::int32_t(school.company);
    context.CurrentPayTermId = 11;
    context.CurrentPayTermName =
        database.Scalar(QStringLiteral("SELECT PayTerm FROM PayTerms WHERE Id = 11")).toString();
    context.WorkDate = QDate(2024, 11, 20);
    return school;
}
