#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

// The options of a social-insurance declaration (ΑΠΔ) as the declaration window holds them, and
// what follows from them: the refusals, the warnings and the filter array handed to the covering
// form and the file.
namespace insurance {

inline constexpr int kFrequencyMonth = 1;
inline constexpr int kFrequencyPayPeriod = 3;
inline constexpr int kTypeNormal = 1;
inline constexpr int kTypeExtraordinary = 2;
inline constexpr int kTypeResubmission = 3;
inline constexpr int kTypeSupplementary = 4;

using ToolParameters = std::array<QVariant, 11>;

struct ApdOptions {
    int frequency = kFrequencyMonth; // value of cmbAPD_Freq
    int periodPosition = 0;          // list position of the chosen cmbAPD_Month entry
    int periodValue = 1;             // its value: the month, or the pay term of a pay period
    int year = 0;
    int type = kTypeNormal; // value of cmbAPD_Type
    int repeatType = 0;     // value of cmbAPD_Repeat_Type
    bool pauseDateShown = false;
    std::optional<QDate> pauseDate;
    bool displayMonthShown = false; // cmbPayMonths shown
    int displayMonth = 0;           // its position (the month), 0 or -1 for none
    bool onlyAlternatives = false;  // chkShowOnlyAlternatives
    bool includeDX = false;         // chkIncludeDX
    bool includeDXAnastolis = false;
    int fund = 0; // 0 e-ΕΦΚΑ, 1 ΤΕΚΑ
};

// An option the declaration cannot go on with: the message and the control to correct.
struct ApdRefusal {
    QString text;
    QString control;
};

// The first refusal of the options, in the window's order; none when they may go on.
std::optional<ApdRefusal> ApdOptionsRefusal(const ApdOptions &options);

// All eleven positions: cleared to empty texts, then filled from the options.
void FillApdToolParams(const ApdOptions &options, ToolParameters &params);

// The warning the options call for (at most one applies), its lines joined by CR LF; "" when
// none. The clerk's "No" stops the print or the file.
QString ApdWarning(const ApdOptions &options);

// A declaration of auxiliary-fund contributions only: the box ticked on a supplementary one.
bool OnlyAuxiliary(const ToolParameters &params);

} // namespace insurance
