#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace shell {

// One entry of a column's value list: the value kept in the cell and the text shown for it.
struct GridValueItem {
    QVariant value;
    QString text;
};

// How a grid column shows the values of its cells: the record lists (RecordList) and the array
// grids (ArrayGridModel) share it.
struct GridColumn {
    enum class Kind {
        Text,      // the value's text
        Number,    // `format` when the value is a number, else its text
        Date,      // the regional short date when the value is a date, else its text
        Check,     // a check box, ticked when the cell's text is "-1" (true or -1)
        ValueList, // the text of the `items` entry whose value equals the cell's
        DatedDay,  // a day's date and weekday name kept run together, shown with a blank between
        Time,      // a time kept as four digits HHMM, shown and edited as "HH:MM"
    };

    QString caption{};
    // Record lists: the column of the statement's result shown. Array grids: unused (grid
    // column n shows cell n).
    QString field{};
    Kind kind = Kind::Text;
    QString format{}; // Number: a format of FormatNumber ("#,###,##0.00")
    bool hidden = false;
    // Array grids: the most characters a typed value may have; 0 for no limit.
    int maxLength = 0;
    std::vector<GridValueItem> items{};
};

// A cell's text as the grids compare it: "" for no value, "-1" and "0" for true and false, a
// number in its regional text, a date in its short form, any other value as text.
QString GridCellText(const QVariant &value);

// True when the cell's text is "-1": a ticked check cell (true, or -1 as stored).
bool IsTicked(const QVariant &value);

// The text a column shows for a value (empty for a check column, whose box shows the value).
QString GridShownText(const GridColumn &column, const QVariant &value);

} // namespace shell
