#pragma once

#include "files/insurance/apd_options.h"
#include "platform/db/database.h"
#include "platform/files/line_file.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The run that writes the declaration file CSL01 from the declaration's selection, and the
// protection of the pays it declared. Without widgets: the window shows what the run returns.
namespace insurance {

struct ApdRunInput {
    std::int64_t companyId = 0;
    QString selectionSql; // FixBrowseSql(true, true)
    ToolParameters params;
    QString fundName; // "ΤΕΚΑ" names the second fund's file CSL01[ΤΕΚΑ]; "" the first
    bool checkAmka = true;
    bool checkOsyk = false;
    QString folder;
    files::Clock clock = files::SystemClock();
    // Told the rows done and their number; false stops the run.
    std::function<bool(int done, int total)> progress;
};

// An employee listed in the check results, with the key of the list ("frmTeachersTools" names,
// "AMKA", "OSYK_Codes").
struct ApdCase {
    QString surname;
    QString name;
    QString fathersName;
    QString key;
};

struct ApdRunResult {
    enum class Kind { Written, Refused, CasesFound, Stopped };
    Kind kind = Kind::Refused;
    QString message;       // the refusal
    bool critical = false; // the refusal is a stop
    std::vector<ApdCase> cases;
    QString path;                     // the file, when written
    std::vector<std::int64_t> payIds; // the pays declared in it
    int lines = 0;
};

// "CSL01", or "CSL01[<fund>]" for the second fund.
QString ApdFileName(const QString &fundName);

// Writes the file. It appears only whole: a refusal, a listed case or a stop leaves no CSL01.
ApdRunResult WriteApdFile(db::Database &database, const ApdRunInput &input);

// The ΟΣΥΚ check needs the list of valid combinations; false when it is empty.
bool OsykListAvailable(db::Database &database);

} // namespace insurance
