#pragma once

#include "files/bank/bank_text_writer.h"
#include "platform/support/line_converter.h"

#include <optional>

// The payroll files of the banks the list no longer offers; each may be copied to a medium.
namespace bank {

// Geniki Bank: lines of 90 characters, a header, one line per employee and two trailers.
class cls_BankGeniki : public BankTextWriter {
public:
    explicit cls_BankGeniki(BankWriterInputs inputs);
    BankWriteOutcome Main(const QString &pFileName, db::Recordset &pMrst);

private:
    bool WriteHeaders() override;
    bool WriteEmployee() override;
    bool WriteTrailers() override;
    bool Complete(BankWriteOutcome &outcome) override;
    bool FillDetail();

    db::Recordset noBankRow_;
    double mFileTotal = 0;
    QString mLine;
};

// Bank of Cyprus: "PAYROLL.TXT", one line of 60 characters per employee, converted.
class cls_BankKiprou : public BankTextWriter {
public:
    explicit cls_BankKiprou(BankWriterInputs inputs);
    BankWriteOutcome Main(const QString &pFileName, db::Recordset &pMrst,
                          db::Recordset &pMrstCompanyBank);

private:
    bool WriteHeaders() override { return true; }
    bool WriteEmployee() override;
    bool Complete(BankWriteOutcome &outcome) override;
    bool FillDetail();

    std::optional<LineConverter> converter_;
    QString mLine;
};

// Emporiki Bank: one line of 80 characters per employee, in "Emporiki_Files".
class cls_BankEmporiki : public BankTextWriter {
public:
    explicit cls_BankEmporiki(BankWriterInputs inputs);
    BankWriteOutcome Main(const QString &pFileName, db::Recordset &pMrst,
                          db::Recordset &pMrstCompanyBank);

private:
    bool WriteHeaders() override { return true; }
    bool WriteEmployee() override;
    bool Complete(BankWriteOutcome &outcome) override;
    bool FillDetail();

    QString mLine;
};

} // namespace bank
