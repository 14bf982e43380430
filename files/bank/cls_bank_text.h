#pragma once

#include "files/bank/bank_text_writer.h"
#include "platform/support/line_converter.h"

#include <optional>

namespace bank {

// Piraeus Bank's older payroll file "BANK.TXT": a header line "M" of 169 characters and one
// line "D" of 196 characters per employee, each passed through the bank's line conversion.
class cls_BankPireos : public BankTextWriter {
public:
    explicit cls_BankPireos(BankWriterInputs inputs);
    BankWriteOutcome Main(const QString &pFileName, db::Recordset &pMrst,
                          db::Recordset &pMrstCompanyBank);

private:
    bool WriteHeaders() override;
    bool WriteEmployee() override;
    bool Complete(BankWriteOutcome &outcome) override;
    bool FillHeader();
    bool FillDetail();
    bool WriteConverted();

    std::optional<LineConverter> converter_;
    QString mLine;
};

// The National Bank of Greece's payroll file: one line per employee, "iban;amount;EUR;remark".
// The pays written are marked sent to the bank when the clerk asks.
class cls_BankEthniki : public BankTextWriter {
public:
    explicit cls_BankEthniki(BankWriterInputs inputs);
    BankWriteOutcome Main(const QString &pFileName, db::Recordset &pMrst,
                          db::Recordset &pMrstCompanyBank);

private:
    bool WriteHeaders() override { return true; }
    bool WriteEmployee() override;
    bool Complete(BankWriteOutcome &outcome) override;
    bool FillDetail();

    QStringList mFields;
};

// Eurobank's payroll file "F" + serial: a header line "H" of 137 characters and one line "D" of
// 113 characters per employee. The serial is stored once the file is complete; the file may then
// be copied to a medium as name + ".999".
class cls_BankEurobank : public BankTextWriter {
public:
    explicit cls_BankEurobank(BankWriterInputs inputs);
    BankWriteOutcome Main(const QString &pFileName, db::Recordset &pMrst,
                          db::Recordset &pMrstCompanyBank);

private:
    bool WriteHeaders() override;
    bool WriteEmployee() override;
    bool Complete(BankWriteOutcome &outcome) override;
    bool FillHeader();
    bool FillDetail();

    std::int64_t mSerial = 0;
    QString mSerialText;
    QString mSpecialCode;
    QString mLine;
};

// An employee's iban without "-" and blanks; empty when it does not then have 27 characters.
QString CleanedIban27(const QString &stored);
// The check message of an employee iban that is not 27 characters.
QString IbanWantedText();
QString IbanLengthText();

} // namespace bank
