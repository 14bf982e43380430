#pragma once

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

} // namespace pay::terms
