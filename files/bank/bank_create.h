#pragma once

#include "files/bank/bank_text_writer.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

// The create step of the bank tool: which writer makes the chosen bank's file, with what.
namespace bank {

enum class BankWriterKind {
    Geniki,
    Eurobank,
    Pireos,
    PireosSepa,
    Kiprou,
    Alpha,
    AlphaSepa,
    Emporiki,
    Ethniki
};

// One call of a writer's Main, as the create step makes it.
struct BankFileCall {
    BankWriterKind kind = BankWriterKind::Alpha;
    QString fileName;  // without a folder; "" for Alpha and the SEPA writers
    QString pCode;     // Alpha text files
    QString pFileName; // Alpha text files: the pay date as "ddmmyyyy"
    int pFileType = 0; // Alpha text files: 1 "mist", 2 "mistWEB"
    BankWriterInputs inputs;
};

// A writer of one run: made new for each file, called once.
class BankFileWriter {
public:
    virtual ~BankFileWriter() = default;
    virtual void Main(const BankFileCall &call, db::Recordset &pays, db::Recordset &bankRow) = 0;
};

using BankWriterFactory = std::function<std::unique_ptr<BankFileWriter>(BankWriterKind)>;

// The program's writers.
BankWriterFactory ProgramBankWriters();

// The texts the remark and the file names are made of.
struct RemarkParts {
    QString payTerm;      // the pay term's text
    QString year;         // the year as typed
    QString displayMonth; // the display month's text; "" when none is chosen or shown
};

// The remark of a bank's file (ToolParams slot 2); "" for bank 1, which has none.
QString RemarkText(std::int64_t bankCode, const RemarkParts &parts);

// The next working day after a pay date: Friday gives Monday, Saturday Monday, any other day
// the day after.
QDate NextWorkingDay(const QDate &date);

// The whole number a text begins with; 0 when it begins with none.
std::int64_t LeadingNumber(const QString &text);

// True for a serial typed as a number whose whole part is above 0.
bool IsFileSerial(const QString &text);

} // namespace bank
