#pragma once

#include "platform/db/value.h"
#include "platform/locale/regional.h"
#include "platform/report/script.h"

#include <QDate>
#include <QString>

namespace report {

// A date written with a mask of d, dd, m, mm, yy and yyyy; "/" is the regional date symbol and
// other characters are copied ("dd/mm/yyyy" gives "05/03/2024").
QString DateText(const QDate &date, const QString &mask, const regional::Symbols &symbols);

// The text a cache value prints as in a column of `type`: numbers through their mask
// ("#,###,##0.00" gives "1.234,56" under the Greek settings) or in their plain text, dates
// through their mask (dd/mm/yyyy without one), no value as "".
QString ValueText(const db::Value &value, ColumnType type, const QString &format,
                  const regional::Symbols &symbols);

// A fixed text with the engine fields [date] and [PageNo] put in; [LPageNo] stays for the
// painter (`lastPageNo` tells whether it is there). Switched-off fields print as "".
struct FieldTexts {
    QString date;   // "" when the page prints no date
    QString pageNo; // "" when the page prints no page numbers
    bool pageNumbers = true;
};
QString FixedText(const QString &text, const FieldTexts &fields, bool *lastPageNo);

inline const QString kLastPageNoField = QStringLiteral("[LPageNo]");

} // namespace report
