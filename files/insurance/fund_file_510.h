#pragma once

#include "platform/files/line_file.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace db {
class Recordset;
}
namespace files {
class NoticeSink;
}
namespace shell {
class WorkingContext;
}
namespace reports {
class ProviderNotices;
}

namespace insurance {

// What a pay gives to one auxiliary fund: the base and days it insures and the two contributions.
// All 0 when the pay carries nothing for the fund.
struct Fund510Amounts {
    double base = 0;
    double days = 0;
    double employer = 0;
    double employee = 0;
};

// Reads a pay row's amounts for the fund `fundCode` ("F03", "F04") from its stored deductions.
using Fund510Finder =
    std::function<Fund510Amounts(const db::Recordset &payRow, const QString &fundCode)>;

inline constexpr int kTeaxLineLength = 216;
inline constexpr int kTeaigeLineLength = 227;

// "01" for a month's pay, "03" for the Christmas bonus ...: the fund's code of a pay term.
QString FundPayTermCode(int payTermId);

// The monthly contribution file of the fund ΤΕΑΧ ("F03") or ΤΕΑΕΙΓΕ ("F04"): a line for each pay
// that carries contributions to the fund, then the month's totals. One object serves a run of
// several months; each Main writes one month's file whole, or leaves none.
class cls_FileExport510 {
public:
    cls_FileExport510(files::NoticeSink &messages, QString appTitle, Fund510Finder finder,
                      files::Clock clock = files::SystemClock());
    virtual ~cls_FileExport510();
    cls_FileExport510(const cls_FileExport510 &) = delete;
    cls_FileExport510 &operator=(const cls_FileExport510 &) = delete;

    // Writes `pFileName` in `folder` (made when missing) from the month's pay rows, read to the
    // end. True when the file is in place, empty for a month without contributions; false after
    // telling the clerk why, with no file of that name left.
    bool Main(db::Recordset &pMrst, db::Recordset &pMrstCompany, const QString &folder,
              const QString &pFileName, const QString &pPayOutCode, const QString &pYear,
              const QString &pMonth, bool pCopyAmnts);

    // Fills the type-1 fields from the current pay row and adds a written row to the totals;
    // false when the employee lacks the fund's member number (or, for "F04", the ΑΜΚΑ).
    bool FillRowType1(bool pCopyAmnts);
    bool FillRowType2();
    void InitAll();
    void InitWorker();

    QString Line1() const;
    QString Line2() const;

protected:
    // One line into the file; tests put a failing disk here.
    virtual void WriteLine(files::AnsiLineFile &file, const QString &line, int length);

private:
    bool IsTeax() const { return fundCode_ == QLatin1String("F03"); }
    QString FundName() const;
    QString EmployeeName() const;
    void ShowMissingNumber(bool amka);
    void ShowLengthError(int type);
    void ShowFailure(const QString &description);

    files::NoticeSink &messages_;
    QString appTitle_;
    Fund510Finder finder_;
    files::Clock clock_;

    QString fundCode_;
    int lineLength_ = 0;
    QString year_;
    QString month_;
    db::Recordset *rows_ = nullptr;
    db::Recordset *company_ = nullptr;
    std::array<QString, 31> row1_{}; // fields 1 to 30
    std::array<QString, 23> row2_{}; // fields 1 to 22
    QString lastTermCode_;
    // Running totals of the rows written, in cents through ComputeDouble.
    double daysTotal_ = 0;
    double baseTotal_ = 0;
    double employeeTotal_ = 0;
    double employerTotal_ = 0;
    // Amounts of the row being built, added to the totals once it is written.
    Fund510Amounts pending_;
    double pendingEmployer_ = 0;
    int step_ = 0;
};

// The amounts as the general report provider finds them for its fund list, a fresh provider a
// pay (its sums run over all the pays it is given).
Fund510Finder GeneralProviderFinder(shell::WorkingContext &context,
                                    reports::ProviderNotices &notices);

} // namespace insurance
