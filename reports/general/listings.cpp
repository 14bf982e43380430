/*
 * Turns the current recordset row into column names and SQL literals for the contract, loan and
 * loan-balance listings. Each Detail method appends a name to mColumns and the matching literal to
 * mValues, each followed by a comma, so the two lists stay in step. The contract listing is
 * table-driven: kContractColumns gives the target column, the source field and a Kind.
 * ContractLiteral then writes the field as a number, date or text, turning codes and flags into
 * their captions.
 */
#include "common/lookups.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

namespace {

// How ContractLiteral writes a contract field as a literal.
enum class Kind {
    Id,
    Text,
    Number,
    Date,
    YesNo,
    PayWay,
    EndReason,
    PrcBasis,
    DayBasis,
    RelationType,
    WeekDays
};

// column is the listing's column name; field is the recordset field read for it.
struct ContractColumn {
    const char *column;
    const char *field;
    Kind kind;
};

// The contract listing's columns, in the order its rows name them.
const ContractColumn kContractColumns[] = {
    {"RelationId", "RelationId", Kind::Id},
    {"TeacherRelationId", "TeachersRelations.ID", Kind::Id},
    {"wRelationType", "Relation", Kind::Text},
    {"StartDate", "startdate", Kind::Date},
    {"EndDate", "enddate", Kind::Date},
    {"Relation", "Relation", Kind::Text},
    {"AverageAmnt", "AverageAmnt", Kind::Number},
    {"PayWay", "PayWay", Kind::PayWay},
    {"EnabledRelation", "EnabledRelation", Kind::YesNo},
    {"SubRelation", "SubRelation", Kind::YesNo},
    {"BasicRelation", "BasicRelation", Kind::YesNo},
    {"RelationType", "TeachersRelations.RelationType", Kind::RelationType},
    {"FMYBaseOnPRC", "FMYBaseOnPRC", Kind::PrcBasis},
    {"IKABaseOnDay", "IKABaseOnDay", Kind::DayBasis},
    {"WeeklyHours", "WeeklyHours", Kind::Number},
    {"IKADays", "Ikadays", Kind::Number},
    {"TWorkingHours", "TWorkingHours", Kind::Text},
    {"RestHours", "RestHours", Kind::Text},
    {"ExistTimetable", "ExistTimetable", Kind::YesNo},
    {"ComputeOtherPayTermsWithDays", "ComputeOtherPayTermsWithDays", Kind::DayBasis},
    {"OAEDNumber", "OAEDNumber", Kind::Text},
    {"PrevService", "PrevService", Kind::Text},
    {"TBranch", "TBranch", Kind::Number},
    {"TKAD", "TKAD", Kind::Text},
    {"TFullTime", "TFullTime", Kind::YesNo},
    {"TAllWorkDays", "TAllWorkDays", Kind::YesNo},
    {"TSpecialityCode", "TSpecialityCode", Kind::Text},
    {"TSpecialInsurance", "TSpecialInsurance", Kind::Text},
    {"TCoverPackCode", "TCoverPackCode", Kind::Text},
    {"MasterSupportPrc", "MasterSupportPrc", Kind::Number},
    {"ClientSupportAmnt", "ClientSupportAmnt", Kind::Number},
    {"HaveFMY", "HaveFMY", Kind::YesNo},
    {"EmploymentDate", "EmploymentDate", Kind::Text},
    {"CommentsForOAED", "CommentsForOAED", Kind::Text},
    {"SpecialCaseForOAED", "SpecialCaseForOAED", Kind::Text},
    {"CharacterizationForOAED", "CharacterizationForOAED", Kind::Text},
    {"WeekHoursForOAED", "WeekHoursForOAED", Kind::Number},
    {"HourAmntForOAED", "HourAmntForOAED", Kind::Number},
    {"ChangeDateForOAED", "ChangeDateForOAED", Kind::Date},
    {"StartDateForOAED", "StartDateForOAED", Kind::Date},
    {"NationalityCode", "NationalityCode", Kind::Text},
    {"IdCardType", "IdCardType", Kind::Text},
    {"EducationLevelCode", "EducationLevelCode", Kind::Text},
    {"RelationStatus", "relationstatus", Kind::Text},
    {"HasTermsForRelation", "HasTermsForRelation", Kind::YesNo},
    {"RealEndDate", "RealEndDate", Kind::Date},
    {"LastWorkingDate", "LastWorkingDate", Kind::Date},
    {"RelationEndReason", "RelationEndReason", Kind::EndReason},
    {"working_time_digital_organization", "working_time_digital_organization", Kind::YesNo},
    {"full_employment_hours", "full_employment_hours", Kind::Number},
    {"week_days", "week_days", Kind::WeekDays},
    {"euelikto_wrario_minutes", "euelikto_wrario_minutes", Kind::Number},
    {"working_card", "working_card", Kind::YesNo},
    {"dialeimma_minutes", "dialeimma_minutes", Kind::Number},
    {"dialeimma_entos_wrariou", "dialeimma_entos_wrariou", Kind::YesNo},
    {"MasterId", "MasterId", Kind::Id},
};

// The text of a stored code 0 to 2; a text-less code (none, or out of range) writes "".
QString CodeText(const db::Value &value, const char *const (&texts)[3])
{
    // Example: code 1 gives the second text, while 3 or -1 give an empty text.
    if (value.isNull())
        return {};
    const std::int64_t code = value.toInt();
    return code >= 0 && code <= 2 ? QString::fromUtf8(texts[code]) : QString();
}

QString ContractLiteral(const db::Value &value, Kind kind)
{
    // Captions for codes 0 to 2 of PayWay and RelationEndReason.
    static const char *const payWays[3] = {"Μισθωτός", "Ωρομίσθιος", "Ημερομίσθιος"};
    static const char *const endReasons[3] = {"(0) Λήξη Συμπεφωνημένου Χρόνου",
                                              "(1) Περατώθηκε το Έργο", "(2) Άλλο"};
    switch (kind) {
    case Kind::Id:
    case Kind::Number:
        return SqlNumber(value);
    case Kind::Text:
        return SqlText(value, true);
    case Kind::Date:
        return SqlDate(value);
    // A flag is written as the Yes or No text; a null flag reads as false and writes Όχι.
    case Kind::YesNo:
        return SqlText(value.toBool() ? QStringLiteral("Ναι") : QStringLiteral("Όχι"), true);
    case Kind::PayWay:
        return SqlText(CodeText(value, payWays), true);
    case Kind::EndReason:
        return SqlText(CodeText(value, endReasons), true);
    case Kind::PrcBasis:
        return SqlText(value.toBool() ? QStringLiteral("Βάσει Ποσοστού")
                                      : QStringLiteral("Βάσει Β.Μ. ΙΚΑ"),
                       true);
    case Kind::DayBasis:
        return SqlText(value.toBool() ? QStringLiteral("Βάσει Ημερομισθίων")
                                      : QStringLiteral("Βάσει Β.Μ. ΙΚΑ"),
                       true);
    case Kind::RelationType:
        // A null relation type passes an empty OptionalId instead of a number.
        return SqlText(RelationTypeText(value.isNull() ? OptionalId() : value.toInt()), true);
    case Kind::WeekDays:
        // A null week-days value writes the text 0.
        return SqlText(value.isNull() ? db::Value(QStringLiteral("0")) : value, true);
    }
    // Reached only for a Kind value outside the enumerators.
    return {};
}

} // namespace

void cls_RptTeachersGeneral::DetailContracts200()
{
    // Columns are appended in table order; wRelationType and Relation both read the Relation
    // field.
    for (const ContractColumn &c : kContractColumns) {
        mColumns += QString::fromLatin1(c.column) + QLatin1Char(',');
        mValues += ContractLiteral(Field(QString::fromLatin1(c.field)), c.kind) + QLatin1Char(',');
    }
}

void cls_RptTeachersGeneral::DetailLoans300()
{
    const db::Value in = Field(QStringLiteral("LoanInAmnt"));
    const db::Value out = Field(QStringLiteral("LoanOutAmnt"));
    // The printed movement is in minus out, or 0 when either side is null.
    const double movement =
        in.isNull() || out.isNull() ? 0 : ComputeDouble(in, QStringLiteral("-"), out);
    mColumns += QStringLiteral("LoanDate,LoanDescription,wLoanInOutAmnt,");
    mValues += SqlDate(Field(QStringLiteral("LoanDate"))) + QLatin1Char(',') +
               SqlText(Field(QStringLiteral("LoanDescription")), true) + QLatin1Char(',') +
               SqlNumber(db::Value(movement)) + QLatin1Char(',');
    // Running sum of the movements over the listed rows.
    mLoanBalanceSum = ComputeDouble(mLoanBalanceSum, QStringLiteral("+"),
                                    ComputeDouble(in, QStringLiteral("-"), out));
}

void cls_RptTeachersGeneral::DetailLoanBalance301()
{
    // Each balance row takes the next serial number and writes the balance that
    // IncludeRowAndFindAmnts found for codes 300 and 301.
    ++mSerialNo;
    mColumns += QStringLiteral("wSummaryLoansAmnt,");
    mValues += SqlNumber(db::Value(mLoanBalance)) + QLatin1Char(',');
}

} // namespace reports
