#pragma once

#include "platform/db/value.h"

#include <QString>
#include <cstdint>

// Amounts in figures and in words for payment documents. Currency codes: 0 and 1 the euro,
// 2 the Bulgarian lev ("BGN"), 3 the Romanian leu ("RON").
//
// The Greek writers put the feminine forms before the thousands ("ΜΙΑ", "ΤΡΕΙΣ", "ΤΕΣΣΕΡΙΣ",
// "ΔΙΑΚΟΣΙΕΣ" ... "ΧΙΛΙΑΔΕΣ") and spell the millions "ΕΚΑΤΟΜΜΥΡΙΟ"/"ΕΚΑΤΟΜΜΥΡΙΑ".

// An amount as grouped figures ("1.234,50" under the Greek settings), optionally followed by the
// currency code (" ΕΥΡΩ", " BGN", " RON"). No value or an empty text counts as 0; a zero amount
// gives "" unless showZero. Without `formatted`, the ordinary text of the number.
QString FormatAmount(const db::Value &value, bool showZero, bool formatted, bool withCurrency,
                     int currency);

// Greek in capitals, for payslips and employment documents: "ΧΙΛΙΑ ΔΙΑΚΟΣΙΑ ΤΡΙΑΝΤΑ ΤΕΣΣΕΡΑ ΕΥΡΩ
// και ΠΕΝΗΝΤΑ ΛΕΠΤΑ". Up to 9,999,999.99 in magnitude; a larger amount, or a value that is not
// a finite number, raises AppError 6. A currency above 1 is written in English.
QString AmountInWords(double amount, int currency = 0);

// Greek in title case, for the bank covering letters: "Είκοσι Μία Χιλιάδες Ευρώ". The sign is not
// written. "" for a value that is not a number or whose magnitude is above 999,999,999.99.
QString AmountInWordsGreek(const db::Value &amount);

// 0 to 999 in title-case Greek words, feminine when gender is 1, otherwise neuter
// ("Εκατό Είκοσι Πέντε"). A number outside 0 to 999 raises AppError 9.
QString GreekNumberWords(int number, int gender);

// English words with the currency code: "Twelve and fifty BGN". A whole part beyond the 32-bit
// range, or a value that is not a finite number, raises AppError 6.
QString AmountInWordsEnglish(double amount, int currency);

// English words of a whole number, each word after a blank: " one million two hundred
// thirty-four thousand five hundred sixty-seven".
QString NumberWordsEnglish(std::int64_t number);
