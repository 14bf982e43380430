#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

// The pay terms (PayTerms.Id) whose meaning the code relies on. Ids 1 to 12 are the months of the
// year; there is no term 39.
namespace pay::terms {

enum PayTerm : int {
    kJanuary = 1,
    kDecember = 12,
    kEasterBonus = 13,
    kChristmasBonus = 14,
    kLeaveAllowance = 15,
    kUntakenLeave = 16,
    kTaxSettlement = 17,
    kExtraEarnings = 18,
    kBackPayWithDeductions = 19,
    kBackPayWithoutDeductions = 20,
    kSeverancePay = 21,
    kSickPay = 22,
    kBonusWithDeductions = 23,
    kBonusWithoutDeductions = 24,
    kFirstOtherPeriod = 25,
    kOtherPeriod2 = 26,
    kOtherPeriod3 = 27,
    kOtherPeriod4 = 28,
    kOtherPeriod5 = 29,
    kOtherPeriod6 = 30,
    kLastOtherPeriod = 31,
    kBackContributions = 32,
    kUntakenLeaveInsured = 33,
    kLeaveTaken = 34,
    kArrearsPaid = 35,
    kBoardFees = 36,
    kBenefitsInKind = 37,
    kSuspension = 38,
    kUnusedTerm = 39, // no row has it
    kSuspensionEasterBonus = 40,
    kSuspensionChristmasBonus = 41,
    kTraineeship = 42,
};

// A month's own pay (terms 1 to 12).
constexpr bool IsMonthTerm(int term)
{
    return term >= kJanuary && term <= kDecember;
}

// The Easter bonus, paid or under a suspended contract.
constexpr bool IsEasterBonusTerm(int term)
{
    return term == kEasterBonus || term == kSuspensionEasterBonus;
}

// The Christmas bonus, paid or under a suspended contract.
constexpr bool IsChristmasBonusTerm(int term)
{
    return term == kChristmasBonus || term == kSuspensionChristmasBonus;
}

// The bonuses and the leave allowance (terms 13 to 15, 40 and 41).
constexpr bool IsBonusOrAllowanceTerm(int term)
{
    return IsEasterBonusTerm(term) || IsChristmasBonusTerm(term) || term == kLeaveAllowance;
}

// The further periods (terms 25 to 31).
constexpr bool IsOtherPeriodTerm(int term)
{
    return term >= kFirstOtherPeriod && term <= kLastOtherPeriod;
}

// The terms as a SQL list writes them: "13,40", or with `separator` between them.
inline QString SqlTerms(std::initializer_list<int> terms,
                        const QString &separator = QStringLiteral(","))
{
    QStringList texts;
    for (int term : terms)
        texts << QString::number(term);
    return texts.join(separator);
}

} // namespace pay::terms
