#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <map>
#include <vector>

namespace contracts {

// How a column of a contract is kept on the card.
enum class FieldKind {
    Relation,  // the contract type: Relations.Id, 0 when none is chosen
    Options,   // a row of three option buttons: the chosen index, -1 for none
    YesNoList, // a two-entry list, "no" first: a flag
    YesNoBox,  // a check box: a flag
    Code,      // a list stored by position: the index, -1 for none
    Category,  // three check boxes stored as the index of the ticked one (1 to 3), 0 for none
    Text,
    Number,
    Date, // an invalid date for none
    Time, // four digits HHMM, empty for none
};

// One column of TeachersRelations as the card holds it.
struct CardField {
    const char *column;
    const char *control; // the object name of the control (the first of a row of three)
    FieldKind kind;
    int tab;
    int maxLength = 0; // texts only
};

// Every column the card shows, tab by tab.
const std::vector<CardField> &CardFieldTable();
const CardField *FindCardField(const QString &column);

// The values of a contract's card by column name: flags as bool, positions and indexes as int,
// numbers as double, texts and times as text, dates as QDate (invalid for none).
struct ContractRecord {
    std::map<QString, QVariant> values;

    QVariant Value(const char *column) const;
    int Int(const char *column) const { return Value(column).toInt(); }
    bool Flag(const char *column) const { return Value(column).toBool(); }
    double Number(const char *column) const { return Value(column).toDouble(); }
    QString Text(const char *column) const { return Value(column).toString(); }
    QDate Date(const char *column) const { return Value(column).toDate(); }
    void Set(const char *column, const QVariant &value)
    {
        values[QString::fromUtf8(column)] = value;
    }

    bool operator==(const ContractRecord &) const = default;
};

// A new contract's card.
ContractRecord NewContractRecord();

// A stored row as the card shows it (odd and missing values turned into the card's forms).
ContractRecord RecordFromRow(const std::map<QString, db::Value> &row);

// The value a column is stored with.
db::Value StoredValue(const CardField &field, const QVariant &value);

// The arrays of a contract beside its row: rows of cells as the window's grids keep them.
namespace school {
constexpr int kCells = 9;
enum Cell {
    Id = 0,
    RelationId,
    SchoolId,
    Description,
    ObligationHours,
    RealHours,
    ObligationDays,
    RealDays,
    Valid
};
} // namespace school
namespace payitem {
constexpr int kCells = 9;
enum Cell { Id = 0, RuleId, Code, Description, RuleText, Result, Active, NewAmount, Whole };
} // namespace payitem

using CellRows = std::vector<QVariantList>;

struct ContractArrays {
    CellRows schools;
    CellRows payItems;
    CellRows week1; // 7 rows of 32 cells
    CellRows week2;

    bool operator==(const ContractArrays &) const = default;
};

// A flag cell as the grids keep it: a flag after a load, "-1" or "0" after an edit.
bool CellFlag(const QVariant &cell);

// Seven day rows of empty cells with the day names.
CellRows EmptyWeek();

} // namespace contracts
