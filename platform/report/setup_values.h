#pragma once

#include "platform/report/script.h"

#include <QString>
#include <vector>

namespace report {

// What a print set-up changes of a report: the master columns shown and their widths, the
// orientation, the font size, the margins and the logo, date and page-number switches.
struct SetupValues {
    bool landscape = false;
    double fontSize = 8;
    double leftMargin = 10;
    double rightMargin = 10;
    double topMargin = 10;
    double bottomMargin = 10;
    bool logo = true;
    bool date = true;
    bool pageNumber = true;
    std::vector<MasterColumn> columns;

    bool operator==(const SetupValues &other) const;
};

SetupValues ValuesOf(const ReportScript &script);

// The script text a set-up stores: read after the report's scripts, it gives these values.
QString SetupDefText(const SetupValues &values);

} // namespace report
