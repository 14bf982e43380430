#pragma once

#include "files/tax/tax_sums.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The records of the tax-office file: header 0, employer 1, totals 2 and the employee records 3.
// Each builder returns the line before the capitals without accents; the writer applies them.
namespace tax {

// The kind of file: the yearly income certificates or the monthly remittance.
enum class TaxPeriod { Yearly = 0, Monthly = 1 };

struct TaxFileKind {
    TaxPeriod period = TaxPeriod::Monthly;
    int year = 0;
    int month = 0;  // 1 to 12, monthly only
    int caller = 1; // 0: the [Ε7] name of the yearly file
};

// 148 characters from 2015; before, records 0, 2 and the yearly record 1 have 140.
int HeaderLength(const TaxFileKind &kind);
constexpr int kRecord3Length = 148;

// The employer row the file's name and record 1 come from.
struct TaxCompany {
    QString company;
    QString responsible;
    QString ikaName;
    QString ikaFathersName;
    QString taxNo;
    QString job;
    QString area;
    QString address;
    QString addrNumber;
    QString zipCode;
};

// The refusal of a company tax number that is not 1 to 9 digits; "" when it is sound.
QString CompanyTaxNoRefusal(const QString &taxNo);

// "012345678-FMY-APODOSI_FOROU-03-2024", "012345678-FMY-BEBAIOSEIS", "012345678-FMY-E7".
QString TaxFileName(const QString &companyTaxNo, const TaxFileKind &kind);

// An amount in cents, zero-filled to `width`; a negative one keeps its minus sign inside the
// zero fill ("00000-2000"). Throws files::FieldRefused naming employee and field when the
// figures do not fit.
QString SignedAmountText(double value, int width, const QString &employee, const QString &field);

QString Record0(const TaxFileKind &kind, const QDate &today);
QString Record1(const TaxFileKind &kind, const TaxCompany &company);
QString Record2(const TaxFileKind &kind, const FileTotals &totals);

// The person fields of records 3 come from the employee's last pay row.
// The records 3 of one employee, after the merge of negative amounts (which changes `m`).
QStringList Records3(const TaxFileKind &kind, EmployeeMatrices &m, const TaxPayRow &last);

} // namespace tax
