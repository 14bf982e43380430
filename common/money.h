#pragma once

#include "platform/db/value.h"

#include <QString>
#include <cstdint>

// Money arithmetic. Every amount is added, subtracted, multiplied and divided through
// ComputeDouble, which rounds both operands to cents and the result to cents again, so that no
// floating-point residue survives an operation.
//
// Inside the rounding, values are four-decimal fixed point: a whole number of ten-thousandths
// in a signed 64-bit integer (range about ±922,337,203,685,477.5807). A value outside that range
// raises AppError 6 (overflow). Rounding to cents is half-up by magnitude, judged on the third
// decimal: -2.675 gives -2.68, 9.995 gives 10.00.

// A double as four-decimal fixed point: the nearest ten-thousandth, ties to even, judged on the
// double's shortest decimal text (so 0.00005 is a tie and gives 0). Throws AppError 6 outside
// the range.
std::int64_t ToFixedPoint(double value);

// A value as a number: no value, or a value that is not a number by the regional rules, is 0
// ("12,5" and "1.234,56" are numbers under the Greek settings).
double ToDouble(const db::Value &value);

// A op B on cents: op is "+", "-", "*", "/" or "\" (the same real division), blanks around it
// ignored. Each operand is first rounded to cents. Division by zero, any other operator text,
// no value and non-numeric operands give 0. With roundUp, any remainder below the cent rounds
// away from zero (every ordinary caller passes false).
double ComputeDouble(double a, const QString &op, double b, bool roundUp = false);
double ComputeDouble(const db::Value &a, const QString &op, const db::Value &b,
                     bool roundUp = false);

// An amount in whole cents, rounded as ComputeDouble rounds each of its operands: 4.015 gives
// 402, -2.675 gives -268. A sum of such cents is the sum ComputeDouble "+" gives, term by term.
std::int64_t MoneyCents(double amount);
// An amount rounded to cents as the money routine rounds it (MoneyCents, each operand of
// ComputeDouble): 4.015 gives 4.02, -2.675 gives -2.68.
double RoundedToCents(double amount);

// value / divisor rounded to cents; 0 when either is 0 or has no value.
double RoundDivide2(double value, double divisor, bool roundUp = false);
double RoundDivide2(const db::Value &value, const db::Value &divisor, bool roundUp = false);

// a / b rounded to a whole number by its first decimal (2.5 gives 3, -0.5 gives -1, 2.49 gives
// 2); 0 when either is 0 or has no value.
double DivideRound(const db::Value &a, const db::Value &b);

// The digits, sign and "." of a number's ordinary text ("-0.5"); "0" for no value, an empty text
// or a text that is not a number. Pass numbers: a grouped text keeps its grouping as points.
QString CleanNumberText(const db::Value &value);
