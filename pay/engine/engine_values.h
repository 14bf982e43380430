#pragma once

#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <initializer_list>

namespace pay {

// Operator texts of the money routine.
inline const QString kPlus = QStringLiteral("+");
inline const QString kMinus = QStringLiteral("-");
inline const QString kTimes = QStringLiteral("*");
inline const QString kDivide = QStringLiteral("/");

// Codes and descriptions of the deduction rows the engine treats apart.
inline const QString kTaxCode = QStringLiteral("F06");
inline const QString kEligeCode = QStringLiteral("F10");
inline const QString kLevyCode = QStringLiteral("F21");
inline const QString kElige = QStringLiteral("ΕΛΙΓΕ");

// A key bound into a statement.
inline db::Value Id(std::int64_t id)
{
    return db::Value(static_cast<long long>(id));
}

// Whether a pay term is one of a group of terms.
inline bool IsOneOf(int term, std::initializer_list<int> terms)
{
    for (int t : terms)
        if (t == term)
            return true;
    return false;
}

} // namespace pay
