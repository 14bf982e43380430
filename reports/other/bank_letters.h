#pragma once

#include "reports/other/framed_provider.h"

#include <QDate>
#include <cstdint>

// The covering letters that go with a bank payment file: one page naming the employer, the bank
// and the transfer's figures. Filters (the bank tool's ToolParams): 0 the credit date, 4 the
// bank code.
namespace reports {

inline constexpr int kBankLetterCode = 515;      // every bank but Alpha Bank
inline constexpr int kAlphaBankLetterCode = 600; // Alpha Bank (bank code 5)
inline constexpr int kAlphaBankCode = 5;

// The value date of a credit date: the next weekday, Monday to Friday.
QDate BankValueDate(const QDate &creditDate);

// What both letters count over the pays of the transfer.
class BankLetterBase : public FramedProvider {
public:
    void CacheNextPage() override;
    virtual void PrintPage() = 0;

    double TransferTotal = 0;
    std::int16_t BeneficiaryCount = 0;

protected:
    BankLetterBase(shell::WorkingContext &context, report::ReportHost &host, QString dataDir);
    void ResetRun() override;
    virtual void PrintSenderBlock() = 0;
    void Blank(int count);
};

// The covering note "ΠΑΡΑΡΤΗΜΑ Α΄" (515).
class cls_RptTeachersBankDisk : public BankLetterBase {
public:
    cls_RptTeachersBankDisk(shell::WorkingContext &context, report::ReportHost &host,
                            QString dataDir);
    void PrintPage() override;
    static QString CacheName();

private:
    void PrintSenderBlock() override;
    void Line(const QString &key, const QString &text);
    QString companyName_;
    QString companyTaxNo_;
    QString companyAddress_;
};

// The payment order to Alpha Bank (600).
class cls_RptTeachersBankDskA : public BankLetterBase {
public:
    cls_RptTeachersBankDskA(shell::WorkingContext &context, report::ReportHost &host,
                            QString dataDir);
    void PrintPage() override;
    static QString CacheName();

private:
    void PrintSenderBlock() override;
    void Line(const QString &key, const QString &text);
    void Pair(const QString &key, const QString &left, const QString &right);
    QString companyName_;
    QString companyAddress_;
    QString companyPhone_;
    QString responsible_;
    QString specialCode_;
    QString bankStore_;
    QString debitAccount_;
};

// The letter of the bank tool's hand-over values, as the bank print dialog runs it: the second
// layout for bank code 5, the first for any other; BankPayDate goes into filter slot 0.
RunOutcome RunBankLetter(shell::WorkingContext &context, report::ReportHost &host,
                         const QString &dataDir, int pAction, bool silentPrint = false);

} // namespace reports
