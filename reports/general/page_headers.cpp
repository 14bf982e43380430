/*
 * Fills the report's page-header lines: the working company's details, a staff-table layout for
 * codes 404 and 405, and up to two lines describing the chosen filter options. FilterLineTexts
 * turns the filter slots into the texts of PH52 and PH53 for a report code. FillPageHeaders copies
 * the slots, shows only the lines that got text, and commits all lines once at the end. Company
 * lines with an empty value are hidden rather than printed blank.
 */
#include "reports/general/page_headers.h"

#include "common/lookups.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/values.h"
#include "pay/engine/pay_terms.h"
#include "platform/locale/regional.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

using namespace pay::terms;

namespace {

const QString kAmountFormat = QStringLiteral("#,###,##0.00");

QString SlotText(const db::Value &slot)
{
    return ValueText(slot);
}

// A non-numeric slot gives no value; numbers are truncated toward zero, so 2.9 gives 2.
std::optional<std::int64_t> SlotNumber(const db::Value &slot)
{
    const std::optional<double> number = NumericValue(slot);
    if (!number)
        return std::nullopt;
    return std::int64_t(*number);
}

QString AmountText(const db::Value &slot)
{
    // A blank slot prints nothing instead of a formatted zero.
    if (SlotText(slot).trimmed().isEmpty())
        return {};
    return regional::FormatNumber(ToDouble(slot), kAmountFormat);
}

// A slot without a number passes an empty optional to PayTermName.
QString TermName(db::Database &database, const db::Value &slot)
{
    return PayTermName(database, SlotNumber(slot));
}

// " - με/χωρίς εμφάνιση των Έξτρα αμοιβών" for -1 and 0; nothing for anything else.
QString ExtrasText(const db::Value &slot)
{
    const std::optional<std::int64_t> value = SlotNumber(slot);
    if (value == -1)
        return QStringLiteral(" - με εμφάνιση των Έξτρα αμοιβών");
    if (value == 0)
        return QStringLiteral(" - χωρίς εμφάνιση των Έξτρα αμοιβών");
    return {};
}

// Joins the department (slot 7) and category (slot 8) parts with " | ", leaving out either part
// when its slot is empty.
QString DepartmentText(const FilterSlots &filter)
{
    QString text;
    if (!SlotText(filter[7]).isEmpty())
        text = QStringLiteral("Τμήμα / Τομέας : ") + SlotText(filter[7]);
    if (!SlotText(filter[8]).isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral(" | ");
        text += QStringLiteral("Κατηγορία : ") + SlotText(filter[8]);
    }
    return text;
}

QString FundsText(db::Database &database, const db::Value &slot)
{
    QString text = QStringLiteral(" - Ταμεία: (");
    // The slot's codes are separated by '#'. Each code is looked up in SystemPayOut by Code, and
    // its description is added with a trailing comma; chop removes the last comma. Example: two
    // codes give " - Ταμεία: (first,second)".
    for (const QString &code : SlotText(slot).split(QLatin1Char('#')))
        text += GetFieldValues(database, QStringLiteral("SystemPayOut"), QStringLiteral("Code = ?"),
                               {db::Value(code)}, QStringLiteral("Description"), false, QString()) +
                QLatin1Char(',');
    text.chop(1);
    return text + QLatin1Char(')');
}

const QString kSplitTax = QStringLiteral(" , (με επιμερισμό ΦΜΥ ανα Τμήμα/Τομέα)");

} // namespace

std::pair<QString, QString> FilterLineTexts(db::Database &database, int code,
                                            const FilterSlots &filter)
{
    // True only when the slot holds a number equal to value.
    const auto slotIs = [&](int n, int value) { return SlotNumber(filter[n]) == value; };
    // The first text goes to PH52 and the second to PH53; an empty text leaves its line hidden.
    switch (code) {
    case 300:
    case 301:
        return {QStringLiteral("Υπόλοιπο Δανείων/Προκαταβολών Από: ") + AmountText(filter[0]) +
                    QStringLiteral(" Έως ") + AmountText(filter[1]) + QStringLiteral(" ΕΥΡΩ"),
                {}};
    case 400:
    case 401:
        return {QStringLiteral("Ημερομηνία Ωρών Από: ") + SlotText(filter[0]) +
                    QStringLiteral(" Έως ") + SlotText(filter[1]),
                {}};
    case 402:
        return {QStringLiteral("Μήνας: ") + SlotText(filter[0]) + QStringLiteral(" Έτος: ") +
                    SlotText(filter[1]),
                {}};
    case 504:
    case 505:
    case 508:
    case 509:
    case 517: {
        QString text = QStringLiteral("Περίοδος Απο: ") + TermName(database, filter[0]) +
                       QLatin1Char(' ') + SlotText(filter[1]) + QStringLiteral(" Έως ") +
                       TermName(database, filter[2]) + QLatin1Char(' ') + SlotText(filter[3]) +
                       ExtrasText(filter[4]);
        // The split-tax note is added only for 504 when slot 6 is 1, although other codes share
        // this text.
        if (slotIs(6, 1) && code == 504)
            text += kSplitTax;
        return {text, DepartmentText(filter)};
    }
    case 506:
    case 507:
    case 510:
    case 512: {
        const std::optional<std::int64_t> month = SlotNumber(filter[4]);
        // For 506 and 512, a month above 0 in slot 4 adds its abbreviation; the extras come from
        // slot 2 on both paths.
        if ((code == 506 || code == 512) && month && *month > 0)
            return {QStringLiteral("Περίοδος / Έτος: ") + TermName(database, filter[0]) +
                        QLatin1Char(' ') + SlotText(filter[1]) + QStringLiteral(" (") +
                        MonthAbbrev(filter[4]) + QLatin1Char(')') + ExtrasText(filter[2]),
                    DepartmentText(filter)};
        QString text = QStringLiteral("Περίοδος / Έτος: ") + TermName(database, filter[0]) +
                       QLatin1Char(' ') + SlotText(filter[1]) + ExtrasText(filter[2]);
        if (slotIs(6, 1) && code == 506)
            text += kSplitTax;
        // Code 510 shows the chosen funds from slot 5 and has no second line.
        if (code == 510)
            return {text + FundsText(database, filter[5]), {}};
        return {text, DepartmentText(filter)};
    }
    case 513: {
        const std::optional<std::int64_t> term = SlotNumber(filter[0]);
        // A term above kDecember prints as a two-month number, the term minus 50; e.g. 52 prints
        // as 2.
        if (term && *term > kDecember)
            return {QStringLiteral("Δίμηνο / Έτος: ") + QString::number(*term - 50) +
                        QStringLiteral("ο Δίμηνο ") + SlotText(filter[1]),
                    {}};
        return {QStringLiteral("Περίοδος / Έτος: ") + TermName(database, filter[0]) +
                    QLatin1Char(' ') + SlotText(filter[1]),
                {}};
    }
    default:
        return {};
    }
}

// --- The provider's header lines ---------------------------------------------------------------

void cls_RptTeachersGeneral::SetPageHeaderLine(const db::Recordset &company, const QString &field,
                                               const QString &line)
{
    // A non-empty value fills column 2 of the line; an empty one hides the whole line.
    const QString value = company.Field(field).toString();
    if (!value.isEmpty())
        Engine().SetColumnValue(line, 2, value);
    else
        Engine().SetVisible(line, false);
}

void cls_RptTeachersGeneral::FillCompanyLines()
{
    const db::Recordset company = ctx_.database.Query(
        QStringLiteral("SELECT * FROM Companies WHERE Id = ?"), {db::Value(ctx_.companyId)});
    // Without the company row, the header lines keep their earlier values and visibility.
    if (company.Eof())
        return;
    // The company name and job always set column 1, even when they are empty.
    Engine().SetColumnValue(QStringLiteral("PH2"), 1,
                            company.Field(QStringLiteral("Company")).toString());
    Engine().SetColumnValue(QStringLiteral("PH3"), 1,
                            company.Field(QStringLiteral("Job")).toString());
    SetPageHeaderLine(company, QStringLiteral("Address"), QStringLiteral("PH4"));
    // Empty phones are left out of the comma-separated list; when there are none, PH5 is hidden.
    const QString phones =
        JoinNonEmpty(QStringLiteral(", "), {company.Field(QStringLiteral("Phone0")),
                                            company.Field(QStringLiteral("Phone1")),
                                            company.Field(QStringLiteral("Phone2"))});
    if (!phones.isEmpty())
        Engine().SetColumnValue(QStringLiteral("PH5"), 2, phones);
    else
        Engine().SetVisible(QStringLiteral("PH5"), false);
    // Each entry pairs a company field with the header line it fills through SetPageHeaderLine.
    static const char *const lines[][2] = {
        {"FAX", "PH6"},
        {"email", "PH7"},
        {"TaxNo", "PH8"},
        {"TaxOffice", "PH9"},
        {"WorkingHours", "PH10"},
        {"IKANo", "PH11"},
        {"TEAXNo", "PH12"},
        {"TEAIGENo", "PH13"},
        {"Responsible", "PH14"},
        {"ResponsibleIdNo", "PH15"},
        {"ResponsibleTaxNo", "PH16"},
        {"ResponsibleTaxOffice", "PH17"},
        {"ResponsibleAddress", "PH18"},
        {"ResponsiblePhone0", "PH20"},
        {"DoctorName", "PH21"},
        {"DoctorWorkingHours", "PH22"},
        {"TecName", "PH23"},
        {"TecSpeciality", "PH24"},
        {"TecWorkingHours", "PH25"},
    };
    for (const auto &line : lines)
        SetPageHeaderLine(company, QString::fromLatin1(line[0]), QString::fromLatin1(line[1]));
}

void cls_RptTeachersGeneral::FillStaffTableLines()
{
    const db::Recordset company = ctx_.database.Query(
        QStringLiteral("SELECT * FROM Companies WHERE Id = ?"), {db::Value(ctx_.companyId)});
    if (company.Eof())
        return;
    const auto f = [&](const char *name) {
        return company.Field(QString::fromLatin1(name)).toString();
    };
    // PadRight fills each part to a fixed width with spaces, so the parts line up in columns.
    const QString blank = QStringLiteral(" ");
    ProviderEngine &engine = Engine();
    // Column 1 holds the company side and column 3 the responsible person's side; column 2 is left
    // empty.
    engine.SetColumnValue(QStringLiteral("PH27"), 1, QString());
    engine.SetColumnValue(QStringLiteral("PH27"), 2, QString());
    engine.SetColumnValue(QStringLiteral("PH27"), 3,
                          QStringLiteral("ΣΤΟΙΧΕΙΑ ΥΠΕΥΘΥΝΟΥ ΕΡΓΟΔΟΤΗ-ΝΟΜΙΜΟΥ ΕΚΠΡΟΣΩΠΟΥ"));
    engine.SetColumnValue(QStringLiteral("PH28"), 1,
                          QStringLiteral("Επωνυμία Επιχ/σης: ") + f("Company"));
    engine.SetColumnValue(QStringLiteral("PH28"), 2, QString());
    engine.SetColumnValue(QStringLiteral("PH28"), 3,
                          QStringLiteral("Ονοματεπώνυμο: ") + f("Responsible"));
    engine.SetColumnValue(QStringLiteral("PH29"), 1,
                          PadRight(QStringLiteral("Επάγγελμα: ") + f("Job"), 50, blank) +
                              PadRight(QStringLiteral(" Α.Φ.Μ.: ") + f("TaxNo"), 20, blank) +
                              PadRight(QStringLiteral(" Δ.Ο.Υ.: ") + f("TaxOffice"), 30, blank));
    engine.SetColumnValue(QStringLiteral("PH29"), 2, QString());
    engine.SetColumnValue(
        QStringLiteral("PH29"), 3,
        PadRight(QStringLiteral("Διεύθυνση: ") + f("ResponsibleAddress"), 70, blank) +
            PadRight(QStringLiteral(" Δ.Ο.Υ.: ") + f("ResponsibleTaxOffice"), 40, blank));
    engine.SetColumnValue(QStringLiteral("PH30"), 1,
                          PadRight(QStringLiteral("Διεύθυνση: ") + f("Address"), 70, blank) +
                              PadRight(QStringLiteral(" Τηλ./Fax: ") + f("Phone0"), 40, blank));
    engine.SetColumnValue(QStringLiteral("PH30"), 2, QString());
    engine.SetColumnValue(
        QStringLiteral("PH30"), 3,
        PadRight(QStringLiteral("Α.Φ.Μ: ") + f("ResponsibleTaxNo"), 70, blank) +
            PadRight(QStringLiteral(" Τηλ./Fax: ") + f("ResponsiblePhone0"), 40, blank));
}

void cls_RptTeachersGeneral::FillPageHeaders()
{
    ProviderEngine &engine = Engine();
    // Codes 404 and 405 take the staff-table layout instead of the company lines and filter lines.
    const bool staffTable = mRptCode == 404 || mRptCode == 405;
    if (!staffTable) {
        FillCompanyLines();
        engine.SetColumnValue(QStringLiteral("PH50"), 1, mScriptTitle);
        // The lower lines start hidden and are shown only when they get text, so a line without
        // text stays hidden.
        for (const char *line : {"PH51", "PH52", "PH53"})
            engine.SetVisible(QString::fromLatin1(line), false);
        // For 200 in order 2, the header names the contract of the current row and records its id
        // in mHeaderRelationId; this needs an open recordset that is not at its end.
        if (mRptCode == 200 && mOrder == 2 && mRst && !mRst->Eof()) {
            mHeaderRelationId = Key(QStringLiteral("RelationId"));
            engine.SetColumnValue(QStringLiteral("PH51"), 1, QStringLiteral("Σύμβαση"));
            engine.SetColumnValue(QStringLiteral("PH51"), 2,
                                  RelationName(ctx_.database, mHeaderRelationId));
            engine.SetVisible(QStringLiteral("PH51"), true);
        }
    }
    if (staffTable) {
        FillStaffTableLines();
    } else {
        FilterSlots filter;
        // Copies every filter slot so that FilterLineTexts can work from the values alone.
        for (int i = 0; i < int(filter.size()); ++i)
            filter[i] = Slot(i);
        const auto [ph52, ph53] = FilterLineTexts(ctx_.database, mRptCode, filter);
        if (!ph52.isEmpty()) {
            engine.SetColumnValue(QStringLiteral("PH52"), 1, ph52);
            engine.SetVisible(QStringLiteral("PH52"), true);
        }
        if (!ph53.isEmpty()) {
            engine.SetColumnValue(QStringLiteral("PH53"), 1, ph53);
            engine.SetVisible(QStringLiteral("PH53"), true);
        }
    }
    // Only TeachersGeneral.rpt gets the 20 free-field captions, with pair i-46 filling column i of
    // PH61 and PH62 for columns 46 to 65.
    if (mRptName == QLatin1String("TeachersGeneral.rpt"))
        for (int i = 46; i <= 65; ++i) {
            engine.SetColumnValue(QStringLiteral("PH61"), i, mFreeFieldCaptions[i - 46].first);
            engine.SetColumnValue(QStringLiteral("PH62"), i, mFreeFieldCaptions[i - 46].second);
        }
    // Commits once, after every line has been set.
    engine.CommitHeaderLines();
}

} // namespace reports
