#pragma once

#include "platform/db/value.h"

#include <QString>

// How a stored value becomes the text of an element of the labour-registry files. Numbers and
// dates follow the regional settings.
namespace registry {

// The value as text, blanks around it removed; Null gives "".
QString RegistryText(const db::Value &value);
// dd/mm/yyyy with the regional date symbol; "" when the value is not a date.
QString RegistryDateText(const db::Value &value);
// "1" for "Γυναίκα", "0" for anything else.
QString RegistrySexCode(const db::Value &sex);
// "0" to "3" for the four family statuses of the employee window; "" for anything else.
QString RegistryMaritalCode(const db::Value &familyStatus);
// The insurance number as stored, untrimmed; "0" when it is blank or not a number.
QString RegistryInsuranceNumber(const db::Value &value);
// RegistryText, "" when it is not a number.
QString RegistryNumericText(const db::Value &value);
// RegistryText, "" when the number it begins with is 0 (a text not beginning with one reads 0).
QString RegistryNonZeroText(const db::Value &value);
// The code in front of " - " of an identity-card type; the trimmed text when it has no "-".
QString RegistryIdTypeCode(const db::Value &idCardType);
// The first 20 characters of the minor's work-book number, then trimmed.
QString RegistryChildBookText(const db::Value &value);
// The number of children in digits; Null gives "0".
QString RegistryChildrenText(const db::Value &value);
// A stored branch number; Null gives "0".
QString RegistryBranchText(const db::Value &branch);
// Previous service in whole years, half to the even neighbour; Null or not a number gives "0".
QString RegistryPrevServiceText(const db::Value &value);
// The stored value as text, untrimmed; a number in the regional form; Null gives "".
QString RegistryFieldText(const db::Value &value);
// "1" when the yes/no value is true, else "0" (Null counts as false).
QString RegistryFlag(const db::Value &value);
bool RegistryTrue(const db::Value &value);
// A time stored as hhmm written hh:mm (830 gives 08:30); a text already hh:mm stays; "" stays
// "", any other text is given trimmed.
QString RegistryTimeText(const QString &stored);
// A number written "#0.0" or "#0.00" with the regional decimal symbol.
QString RegistryNumber1(double value);
QString RegistryNumber2(double value);

// Plain readings of a column the builders share.
namespace values {

inline QString Text(const db::Value &value)
{
    return value.isNull() ? QString() : value.toString();
}

inline double NumberOrZero(const db::Value &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

} // namespace values

} // namespace registry
