#pragma once

#include "platform/db/value.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace organisation {

// --- Packed columns ------------------------------------------------------------------------

// The technician's and the doctor's details hold seven parts, the E4 protocol two.
inline constexpr int kPersonDetailParts = 7;
inline constexpr int kProtocolDetailParts = 2;

// The parts, each followed by "#".
QString PackDetails(const QStringList &parts);
// `count` parts of a packed value: a value that is blank gives empty parts, parts beyond `count`
// are ignored and missing ones are empty.
QStringList UnpackDetails(const db::Value &stored, int count);

// The date part of a packed value: day/month/four-digit year with "/", or "" without a date.
QString DetailDateText(const std::optional<QDate> &date);
std::optional<QDate> DetailDate(const QString &part);

// --- Bank tab ------------------------------------------------------------------------------

// What the bank tab shows for a bank code. A caption without a value keeps what it shows.
struct BankTabSettings {
    bool accountFrame = false; // fcBank
    bool otherFrame = false;   // fcOtherInfo
    QString accountCaption;
    int accountLimit = 20;
    std::optional<QString> specialCaption, specialNote, storeCaption, storeNote;
};
BankTabSettings BankTabFor(int bankCode);

// The captions of the other-data frame before any bank was chosen.
BankTabSettings InitialBankCaptions();

// A character typed into the debit account: digits for every bank, and anything above "9"
// (letters) for codes 3 and 5; nothing below "0" (blanks, punctuation).
bool DebitAccountAccepts(QChar character, int bankCode);

// --- Leave rules ---------------------------------------------------------------------------

// What the responsible person's field becomes when the company's field is left: the company's
// text when the responsible one is blank (or, for the tax number, all zeros), else unchanged.
QString CopiedWhenBlank(const QString &responsible, const QString &company,
                        bool zerosCountAsBlank = false, const QString &copiedBefore = QString());

} // namespace organisation
