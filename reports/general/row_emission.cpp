/*
 * Writes the detail lines of the teachers' general report as bands, each given a comma-separated
 * list of column names and a matching list of SQL literals. AppendEmployeeColumns fills mColumns
 * and mValues from a fixed table of employee columns; it adds the relation name and the twenty
 * free fields only for the codes that take them. EmitRow picks, per report code, which header and
 * detail bands follow and in what order, then clears both lists. 504 and 508 also add a pay line
 * from the row values, with PeriodText naming the pay's period. In 506 Christmas-bonus runs,
 * EmitPersonLine merges a person's rows into one line.
 */
#include "common/lookups.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/values.h"
#include "pay/engine/pay_terms.h"
#include "platform/locale/regional.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

namespace {

// How a column's literal is built: field text, field date, the running serial number, always-empty
// notes, or yes/no text from a boolean field.
enum class Kind { Text, Date, Serial, Notes, NewInsurance };

struct EmployeeColumn {
    const char *column;
    Kind kind;
    const char *field = nullptr; // when it differs from the column
};

// The employee's columns of every detail row, in the order the cache rows name them; the free
// fields and SurName follow.
const EmployeeColumn kEmployeeColumns[] = {
    {"wAA", Kind::Serial},
    {"RegNo", Kind::Text},
    {"Name", Kind::Text},
    {"FathersName", Kind::Text},
    {"MothersName", Kind::Text},
    {"MothersSurName", Kind::Text},
    {"HusbandsName", Kind::Text},
    {"HusbandsSurName", Kind::Text},
    {"Sex", Kind::Text},
    {"DateOfBirth", Kind::Date},
    {"PlaceOfBirth", Kind::Text},
    {"FamilyStatus", Kind::Text},
    {"Children", Kind::Text},
    {"IdCardNo", Kind::Text},
    {"IdCardDate", Kind::Date},
    {"IdCardOffice", Kind::Text},
    {"TaxNo", Kind::Text},
    {"TaxOffice", Kind::Text},
    {"Passport", Kind::Text},
    {"Nationality", Kind::Text},
    {"Address", Kind::Text},
    {"ZipCode", Kind::Text},
    {"Area", Kind::Text},
    {"Phone0", Kind::Text},
    {"Phone1", Kind::Text},
    {"Phone2", Kind::Text},
    {"email", Kind::Text},
    {"Speciality", Kind::Text},
    {"Education", Kind::Text},
    {"BaseStudies", Kind::Text},
    {"OtherStudies", Kind::Text},
    {"Bank", Kind::Text},
    {"BankAccount", Kind::Text},
    {"BankResponsible", Kind::Text},
    {"ForeignNumber", Kind::Text},
    {"IKANumber", Kind::Text},
    {"IKAChildNumber", Kind::Text},
    {"TEAXNumber", Kind::Text},
    {"TEAXChildNumber", Kind::Text},
    {"TEAIGENumber", Kind::Text},
    {"TEAIGEChildNumber", Kind::Text},
    {"TeachersCategory", Kind::Text},
    {"TeachersLicense", Kind::Text},
    {"AMKA", Kind::Text},
    {"DateOfDuty", Kind::Date},
    {"FEK", Kind::Text},
    {"DateOfStartDuty", Kind::Date},
    {"CompanyStartDate", Kind::Date},
    {"MKlim", Kind::Text},
    {"MKlimCategory", Kind::Text},
    {"mKlimDate", Kind::Date, "MKlimDate"},
    {"CompanyExtraGrade", Kind::Text},
    {"CompanyExtraDate", Kind::Date},
    {"DutyGrade", Kind::Text},
    {"DutyGradeDate", Kind::Date},
    {"ExtraYearPercent", Kind::Text},
    {"PECode", Kind::Text},
    {"wNotes", Kind::Notes},
    {"iban", Kind::Text},
    {"MKlimUnified", Kind::Text},
    {"mKlimDateUnified", Kind::Date, "MKlimDateUnified"},
    {"MKlimUnifiedTwo", Kind::Text},
    {"mKlimDateUnifiedTwo", Kind::Date, "MKlimDateUnifiedTwo"},
    {"isNewInsurance", Kind::NewInsurance, "IsNewInsurance"},
};

// Codes whose rows begin with wRelationDescr, the relation's name looked up from RelationId.
bool DescribesContract(int code)
{
    switch (code) {
    case 401:
    case 402:
    case 403:
    case 504:
    case 505:
    case 506:
    case 508:
    case 509:
    case 510:
    case 512:
        return true;
    default:
        return false;
    }
}

// Codes whose rows carry the twenty fields Free0 to Free19 before SurName.
bool ListsFreeFields(int code)
{
    return (code >= 100 && code <= 102) || code == 200 || code == 300 || code == 301;
}

// The last character (the comma) off, blanks off both ends.
QString WithoutLastComma(QString list)
{
    // chop removes one character, whatever it is; on an empty string the result stays empty.
    list.chop(1);
    return list.trimmed();
}

QString Number(double value)
{
    return SqlNumber(db::Value(value));
}

} // namespace

void cls_RptTeachersGeneral::AppendEmployeeColumns()
{
    if (DescribesContract(mRptCode)) {
        mColumns += QStringLiteral("wRelationDescr,");
        mValues += SqlText(RelationName(ctx_.database, Key(QStringLiteral("RelationId"))), true) +
                   QLatin1Char(',');
    }
    // Each column adds its name and literal, both followed by a comma, so the two lists stay in
    // step. The column name is written even when the field read differs, as mKlimDate is read from
    // MKlimDate.
    for (const EmployeeColumn &c : kEmployeeColumns) {
        const QString field = QString::fromLatin1(c.field ? c.field : c.column);
        QString literal;
        switch (c.kind) {
        case Kind::Text:
            literal = SqlText(Field(field), true);
            break;
        case Kind::Date:
            literal = SqlDate(Field(field));
            break;
        case Kind::Serial:
            literal = QString::number(mSerialNo);
            break;
        case Kind::Notes:
            literal = SqlText(QString(), true);
            break;
        case Kind::NewInsurance:
            // Written as the Greek word for yes or no.
            literal = SqlText(Field(field).toBool() ? QStringLiteral("Ναι") : QStringLiteral("Όχι"),
                              true);
            break;
        }
        mColumns += QString::fromLatin1(c.column) + QLatin1Char(',');
        mValues += literal + QLatin1Char(',');
    }
    if (ListsFreeFields(mRptCode))
        for (int i = 0; i < 20; ++i) {
            const QString name = QStringLiteral("Free") + QString::number(i);
            mColumns += name + QLatin1Char(',');
            mValues += SqlText(Field(name), true) + QLatin1Char(',');
        }
    // SurName closes both lists with no trailing comma, and its value is read from the field
    // surname.
    mColumns += QStringLiteral("SurName");
    mValues += SqlText(Field(QStringLiteral("surname")), true);
}

void cls_RptTeachersGeneral::EmitRow()
{
    // 504 and 508 are register layouts: the person's header and D1 go out once per group, and
    // every row then adds a pay line.
    const bool register504 = mRptCode == 504 || mRptCode == 508;
    if (!mSameGroup) {
        // A new register group writes the header bands, the person's D1, an LB band and the
        // pay-line headers, with PH64 only in 508, before any pay line.
        if (register504) {
            AppendBand(QStringLiteral("PH61"));
            AppendBand(QStringLiteral("PH62"));
        }
        AppendEmployeeColumns();
        if (register504) {
            AppendBand(QStringLiteral("D1"), mColumns, mValues);
            AppendBand(QStringLiteral("LB"));
            AppendBand(QStringLiteral("PH63"));
            if (mRptCode == 508)
                AppendBand(QStringLiteral("PH64"));
        }
    } else if (!register504) {
        // A row of the same group keeps the lists minus their last character, with blanks trimmed.
        mColumns = WithoutLastComma(mColumns);
        mValues = WithoutLastComma(mValues);
    }
    // A band of this row that filled the page does not cost the row its line: it opens the
    // next page.
    if (!register504) {
        // Outside the register the row's D1 is written here. The exception is 506 with the
        // Christmas bonus term in slot 0, where EmitPersonLine writes one line per person.
        if (mRptCode != 506 || Slot(0).toInt() != pay::terms::kChristmasBonus)
            AppendBand(QStringLiteral("D1"), mColumns, mValues);
        else
            EmitPersonLine();
    }
    // Both lists are cleared whichever branch ran, so the next row starts empty.
    mColumns.clear();
    mValues.clear();
    if (mRptCode == 504) {
        AppendPayLine504();
        // After AppendPayLine504 has written them, the pay-in sums at indices 1 to 32 move into
        // the report totals and are zeroed. Each register line thus shows only its own pay-ins.
        for (int i = 1; i <= 32; ++i) {
            mTotPayInAmnts[i] =
                ComputeDouble(mTotPayInAmnts[i], QStringLiteral("+"), mSumPayInAmnts[i]);
            mSumPayInAmnts[i] = 0;
        }
    } else if (mRptCode == 508) {
        AppendPayLine508();
    }
}

// One line per person in 506: only the person's last row writes it.
void cls_RptTeachersGeneral::EmitPersonLine()
{
    // A person is identified by surname, name and tax number joined together.
    const auto personKey = [this] {
        return Field(QStringLiteral("Surname")).toString() +
               Field(QStringLiteral("Name")).toString() + Field(QStringLiteral("TaxNo")).toString();
    };
    const QString person = personKey();
    // Steps one row ahead to see whether the next row is the same person. Every path moves back,
    // so the caller's position is unchanged.
    mRst->MoveNext();
    if (mRst->Eof()) {
        mRst->MovePrevious();
        // The serial advances and totals reset once per written line, that is once per person.
        ++mSerialNo;
        AppendBand(QStringLiteral("D1"), mColumns, mValues);
        ResetTotals();
        return;
    }
    if (personKey() != person) {
        ++mSerialNo;
        AppendBand(QStringLiteral("D1"), mColumns, mValues);
        ResetTotals();
    }
    mRst->MovePrevious();
}

QString cls_RptTeachersGeneral::PeriodText() const
{
    // A null term reads as OptionalId() for the name and as -1 for the checks below.
    const db::Value term = Field(QStringLiteral("PayTermId"));
    const QString name = PayTermName(ctx_.database, term.isNull() ? OptionalId() : term.toInt()) +
                         QLatin1Char(' ') + ValueText(Field(QStringLiteral("payYear")));
    const std::int64_t id = term.isNull() ? -1 : term.toInt();
    // Month terms show only term name and year; other terms add the month abbreviation in
    // brackets.
    if (pay::terms::IsMonthTerm(int(id)))
        return name;
    QString text = name + QStringLiteral(" (") + MonthAbbrev(Field(QStringLiteral("payMonth"))) +
                   QLatin1Char(')');
    // Back pay, sick pay, bonus and suspension terms also add the absence dates as (start-end),
    // right after the month bracket with no space. A missing date is left blank.
    if (id == pay::terms::kBackPayWithDeductions || id == pay::terms::kBackPayWithoutDeductions ||
        id == pay::terms::kSickPay || id == pay::terms::kBonusWithDeductions ||
        id == pay::terms::kBonusWithoutDeductions || id == pay::terms::kSuspension) {
        const auto dateText = [this](const char *field) {
            const std::optional<QDate> date = DateValue(Field(QString::fromLatin1(field)));
            return date ? regional::ShortDateText(*date) : QString();
        };
        text += QLatin1Char('(') + dateText("PayAbsentStartDate") + QLatin1Char('-') +
                dateText("PayAbsentEndDate") + QLatin1Char(')');
    }
    return text;
}

void cls_RptTeachersGeneral::AppendPayLine504()
{
    // Values follow the column order: the period text, then nine row amounts (mRowTaxAmnt fills
    // wPayFMY_FEEAmnt, mRowLevyAmnt fills wPayEEAAmnt), then year / month for wYearMonth.
    QString columns =
        QStringLiteral("wPayTerm_Year,PayTotalBaseAmnt,PayIKADays,PayHours,PayOutAmnt,"
                       "PayCleanAmnt,wPayFMY_FEEAmnt,wPayEEAAmnt,PayLoanAmnt,"
                       "PayFinalAmnt,wYearMonth,");
    QString values = SqlText(PeriodText(), true) + QLatin1Char(',');
    for (const double amount :
         {mRowTotalBaseAmnt, mRowIkaDays, mRowHours, mRowPayOutAmnt, mRowCleanAmnt, mRowTaxAmnt,
          mRowLevyAmnt, mRowLoanAmnt, mRowFinalAmnt})
        values += Number(amount) + QLatin1Char(',');
    values += SqlText(ValueText(Field(QStringLiteral("payYear"))) + QStringLiteral(" / ") +
                          ValueText(Field(QStringLiteral("payMonth"))),
                      true) +
              QLatin1Char(',');
    for (int i = 1; i <= 32; ++i) {
        // Indices 1 to 31 map to PayIn_01 to PayIn_31 and index 32 to PayIn_50, zero-padded to two
        // digits, so mSumPayInAmnts must hold index 32.
        columns += QStringLiteral("PayIn_%1,").arg(i <= 31 ? i : 50, 2, 10, QLatin1Char('0'));
        values += Number(mSumPayInAmnts[i]) + QLatin1Char(',');
    }
    columns += QStringLiteral("wSchools");
    // wSchools closes both lists with no comma, named from the row's PaySchools_ID.
    values += SqlText(SchoolName(ctx_.database, Key(QStringLiteral("PaySchools_ID"))), true);
    AppendBand(QStringLiteral("D2"), columns, values);
}

void cls_RptTeachersGeneral::AppendPayLine508()
{
    // One D2 line per pay: the PayMasterIKAAmnt column receives mRowIkaTotalAmnt and
    // PayMasterIKAPrc receives mRowIkaPrc.
    AppendBand(QStringLiteral("D2"),
               QStringLiteral("wPayTerm_Year,PayIKADays,PayTotalBaseAmnt,PayMasterIKAAmnt,"
                              "PayMasterIKAPrc"),
               SqlText(PeriodText(), true) + QLatin1Char(',') + Number(mRowIkaDays) +
                   QLatin1Char(',') + Number(mRowTotalBaseAmnt) + QLatin1Char(',') +
                   Number(mRowIkaTotalAmnt) + QLatin1Char(',') + Number(mRowIkaPrc));
}

} // namespace reports
