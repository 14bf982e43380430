#pragma once

#include "files/bank/bank_text_writer.h"

namespace bank {

// Alpha Bank's payroll text files in "AlphaBank_Files": "mist" (fixed lines of 247 characters:
// the company line, the totals line, one line per employee) and "mistWEB" (TAB-separated, for
// web banking). A complete file stores the file serial in the company's UniqueNum.
class cls_BankAlpha : public BankTextWriter {
public:
    explicit cls_BankAlpha(BankWriterInputs inputs);

    // `pCode`: two digits of the year and the three of the serial; `pFileName`: the pay date as
    // "ddmmyyyy"; `pFileType`: 1 "mist", 2 "mistWEB".
    BankWriteOutcome Main(const QString &pCode, db::Recordset &pMrst,
                          db::Recordset &pMrstCompanyBank, const QString &pFileName, int pFileType);

    void InitAll() override;

private:
    bool WriteHeaders() override;
    bool WriteEmployee() override;
    bool Complete(BankWriteOutcome &outcome) override;

    bool FillCompanyLine();
    bool FillHeader();
    bool FillDetail();
    bool FillWebHeader();
    bool FillWebDetail();
    bool DebitAccountIsSound(QString *debitAccount);
    bool EmployeeIban(QString *iban);
    // Writes a "mist" line of kind 1 to 3 after its length check.
    bool WriteMist(int kind);
    QString WebRemark() const;

    QString mCode;
    int mFileType = 1;
    QString mLine;
    QStringList mFields;
};

} // namespace bank
