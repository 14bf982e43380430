/*
 * Describes the contract card's fields in one table and uses it to convert between stored rows and
 * the card's values. Each entry's kind decides the default in NewContractRecord, the reading in
 * RecordFromRow and the stored form in StoredValue, so these three must change together. Column
 * look-ups in the table and in rows are case-insensitive. CellFlag and EmptyWeek serve the card's
 * grids: one reads a yes/no cell, the other builds a blank week.
 */
#include "contracts/employees/contract_record.h"

namespace contracts {

namespace {

using K = FieldKind;

// Each entry gives the stored column, the control, the kind and the number of the group under
// whose heading it sits; Text entries carry a further number. NewContractRecord and RecordFromRow
// walk the table in this order, and FindCardField returns the first case-insensitive match, so a
// column name must appear once.
const std::vector<CardField> kFields = {
    // General data.
    {"RelationId", "cmbRelationType", K::Relation, 0},
    {"PayWay", "obPayWay", K::Options, 0},
    {"RelationType", "obRelationType", K::Options, 0},
    {"EnabledRelation", "cmbEnabledRelation", K::YesNoList, 0},
    {"HaveFMY", "cmbHaveFMY", K::YesNoList, 0},
    {"BoardMemberPRC", "mhBoardMemberPrc", K::Number, 0},
    {"HaveFMYDiscount", "chkFMYDiscount", K::YesNoBox, 0},
    {"HaveExtraPRC", "chkHaveExtraPRC", K::YesNoBox, 0},
    {"HaveMinusPRC", "chkHaveMinusPRC", K::YesNoBox, 0},
    {"IsGetting12Wages", "chkIsGetting12Wages", K::YesNoBox, 0},
    {"HasRaisedAllowance", "chkHasRaisedAllowance", K::YesNoBox, 0},
    {"SubRelation", "cmbSubRelation", K::YesNoList, 0},
    {"BasicRelation", "cmbBasicRelation", K::YesNoList, 0},
    {"StartDate", "mhStartDate", K::Date, 0},
    {"EndDate", "mhEndDate", K::Date, 0},
    {"SuspendDateFrom", "mhSuspendDateFrom", K::Date, 0},
    {"SuspendDateTo", "mhSuspendDateTo", K::Date, 0},
    {"IKABaseOnDay", "cmbIKABaseOnDay", K::YesNoList, 0},
    {"FMYBaseOnPrc", "cmbFMYBaseOnPrc", K::YesNoList, 0},
    {"ComputeOtherPayTermsWithDays", "cmbComputeOtherPayTermsWithDays", K::YesNoList, 0},
    {"BonusBasedOnCalendarDays", "chkBonusBasedOnCalendarDays", K::YesNoBox, 0},
    {"AverageAmnt", "mhAverageAmnt", K::Number, 0},
    // First week of the timetable.
    {"GetDaysFromTimetable", "chkGetDaysFromTimetable", K::YesNoBox, 2},
    // Social insurance.
    {"SupportProgramType", "cmbSupportProgramType", K::Code, 4},
    {"SupportOAEDCategory", "chkSupportOAEDCategory", K::Category, 4},
    {"SupportIsForBaseAmnt", "chkSupportIsForBaseAmnt", K::YesNoBox, 4},
    {"HasMaxLimit", "chkHasMaxLimit", K::YesNoBox, 4},
    {"MasterSupportPrc", "mhMasterSupportPrc", K::Number, 4},
    {"MaxLimit", "mhMaxLimit", K::Number, 4},
    {"SupportFromDate", "mhSupportFromDate", K::Date, 4},
    {"SupportToDate", "mhSupportToDate", K::Date, 4},
    {"ClientSupportAmnt", "mhClientSupportAmnt", K::Number, 4},
    {"TBranch", "tbTBranch", K::Text, 4, 2},
    {"TKAD", "tbTKAD", K::Text, 4, 4},
    {"TFullTime", "cmbTFullTime", K::YesNoList, 4},
    {"TAllWorkDays", "cmbTAllWorkDays", K::YesNoList, 4},
    {"TSpecialityCode", "tbTSpecialityCode", K::Text, 4, 6},
    {"TSpecialInsurance", "tbTSpecialInsurance", K::Text, 4, 2},
    {"TCoverPackCode", "tbTCoverPackCode", K::Text, 4, 4},
    {"SpecialityCodeOAED", "tbSpecialityCodeOAED", K::Text, 4, 6},
    {"HasMinusIKA", "chkHasMinusIKA", K::YesNoBox, 4},
    {"HasHeavyInsurance", "chkHasHeavyInsurance", K::YesNoBox, 4},
    {"TSpecialityCode2", "tbTSpecialityCode2", K::Text, 4, 6},
    {"TCoverPackCode2", "tbTCoverPackCode2", K::Text, 4, 4},
    {"TKAD2", "tbTKAD2", K::Text, 4, 4},
    // Employment service and labour registry.
    {"OAEDNumber", "tbOAEDNumber", K::Text, 5, 30},
    {"WeeklyHours", "mhWeeklyHours", K::Number, 5},
    {"IKADays", "mhIKADays", K::Number, 5},
    {"EmploymentDate", "tbEmploymentDate", K::Text, 5, 20},
    {"PrevService", "tbPrevService", K::Text, 5, 30},
    {"TWorkingHours", "tbTWorkingHours", K::Text, 5, 200},
    {"RestHours", "tbRestHours", K::Text, 5, 200},
    {"CommentsForOAED", "tbCommentsForOAED", K::Text, 5, 255},
    {"HasTimetableFileForOAED", "chkHasTimetableFileForOAED", K::YesNoBox, 5},
    {"SpecialCaseForOAED", "cmbSpecialCaseForOAED", K::Code, 5},
    {"CharacterizationForOAED", "cmbCharacterizationForOAED", K::Code, 5},
    {"RelationStatus", "cmbRelationStatus", K::Code, 5},
    {"HasTermsForRelation", "chkHasTermsForRelation", K::YesNoBox, 5},
    {"RelationEndReason", "cmbRelationEndReason", K::Code, 5},
    {"IsFirstTimeInsurance", "chkIsFirstTimeInsurance", K::YesNoBox, 5},
    {"HasOaedReference", "chkHasOaedReference", K::YesNoBox, 5},
    {"IsByOaed", "chkIsByOaed", K::YesNoBox, 5},
    {"HasOaedEpidoma", "chkHasOaedEpidoma", K::YesNoBox, 5},
    {"OaedProgramCode", "tbOaedProgramCode", K::Text, 5, 10},
    {"EpidomaOaedCode", "tbEpidomaOaedCode", K::Text, 5, 6},
    {"WeekHoursForOAED", "mhWeekHoursForOAED", K::Number, 5},
    {"HourAmntForOAED", "mhHourAmntForOAED", K::Number, 5},
    {"ChangeDateForOAED", "mhChangeDateForOAED", K::Date, 5},
    {"StartDateForOAED", "mhStartDateForOAED", K::Date, 5},
    {"RealEndDate", "mhRealEndDate", K::Date, 5},
    {"LastWorkingDate", "mhLastWorkingDate", K::Date, 5},
    {"StartTime", "mhStartTime", K::Time, 5},
    {"Apoxwrisitime", "mhApoxwrisitime", K::Time, 5},
    // Digital organisation of working time.
    {"Working_time_digital_organization", "chkWorking_time_digital_organization", K::YesNoBox, 6},
    {"Working_card", "chkWorking_card", K::YesNoBox, 6},
    {"Dialeimma_entos_wrariou", "chkDialeimma_entos_wrariou", K::YesNoBox, 6},
    {"Week_days", "mhWeek_days", K::Number, 6},
    {"Dialeimma_minutes", "mhDialeimma_minutes", K::Number, 6},
    {"Full_employment_hours", "mhFull_employment_hours", K::Number, 6},
    {"Euelikto_wrario_minutes", "mhEuelikto_wrario_minutes", K::Number, 6},
};

// The same Monday-first names as DayNames, written into the first cell of each row by EmptyWeek.
const QStringList kDayNames = {QStringLiteral("Δευτέρα"),   QStringLiteral("Τρίτη"),
                               QStringLiteral("Τετάρτη"),   QStringLiteral("Πέμπτη"),
                               QStringLiteral("Παρασκευή"), QStringLiteral("Σάββατο"),
                               QStringLiteral("Κυριακή")};

// Removes every CR and every LF on its own, unlike WithoutLineBreaks, which removes only CR LF
// pairs.
QString OneLine(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace

const std::vector<CardField> &CardFieldTable()
{
    return kFields;
}

// Linear, case-insensitive scan; the pointer points into the static table and stays valid, and
// nullptr means no column matched.
const CardField *FindCardField(const QString &column)
{
    for (const CardField &field : kFields)
        if (column.compare(QString::fromUtf8(field.column), Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

QVariant ContractRecord::Value(const char *column) const
{
    // Looks the name up exactly as given; an absent name gives a null QVariant.
    const auto found = values.find(QString::fromUtf8(column));
    return found == values.end() ? QVariant() : found->second;
}

ContractRecord NewContractRecord()
{
    ContractRecord record;
    for (const CardField &field : kFields) {
        QVariant value;
        // Defaults by kind: relation 0 as a 64-bit integer, options and codes -1, yes/no false,
        // category 0, texts and times empty, numbers 0.0, dates a null QDate.
        switch (field.kind) {
        case K::Relation:
            value = qlonglong(0);
            break;
        case K::Options:
        case K::Code:
            value = -1;
            break;
        case K::YesNoList:
        case K::YesNoBox:
            value = false;
            break;
        case K::Category:
            value = 0;
            break;
        case K::Text:
        case K::Time:
            value = QString();
            break;
        case K::Number:
            value = 0.0;
            break;
        case K::Date:
            value = QDate();
            break;
        }
        record.Set(field.column, value);
    }
    // These overrides must follow the loop, which would otherwise reset them.
    record.Set("HaveFMYDiscount", true);
    record.Set("HaveExtraPRC", true);
    record.Set("TBranch", QStringLiteral("00"));
    record.Set("TFullTime", false);
    record.Set("TAllWorkDays", false);
    record.Set("Week_days", 5.0);
    return record;
}

ContractRecord RecordFromRow(const std::map<QString, db::Value> &row)
{
    // A column the row lacks reads as a null value, the same as a stored null.
    const auto stored = [&](const CardField &field) {
        for (const auto &[name, value] : row)
            if (name.compare(QString::fromUtf8(field.column), Qt::CaseInsensitive) == 0)
                return value;
        return db::Value();
    };
    ContractRecord record;
    for (const CardField &field : kFields) {
        const db::Value value = stored(field);
        QVariant shown;
        // The readings differ from the defaults: a null code reads as 0 here but starts as -1 in a
        // new record, while a null option is -1 in both.
        switch (field.kind) {
        case K::Relation:
            shown = qlonglong(value.toInt());
            break;
        case K::Options:
            shown = value.isNull() ? -1 : int(value.toInt());
            break;
        case K::YesNoList:
        case K::YesNoBox:
            shown = value.toBool();
            break;
        case K::Code:
            shown = value.isNull() ? 0 : int(value.toInt());
            break;
        case K::Category:
            shown = int(value.toInt());
            break;
        case K::Text:
        case K::Time:
            shown = value.toString();
            break;
        case K::Number:
            shown = value.isNull() ? 0.0 : value.toDouble();
            break;
        case K::Date:
            shown = value.isNull() ? QDate() : value.toDate();
            break;
        }
        record.Set(field.column, shown);
    }
    // These look-ups dereference FindCardField's result, so the names must stay in kFields. A null
    // stored branch becomes "0", while a new record starts with "00".
    const db::Value branch = stored(*FindCardField(QStringLiteral("TBranch")));
    if (branch.isNull())
        record.Set("TBranch", QStringLiteral("0"));
    // Any number but 6 becomes 5, including a null read as 0.0, or a 7.
    record.Set("Week_days", record.Number("Week_days") == 6 ? 6.0 : 5.0);
    // Tests the stored value, not the read one: a null characterisation becomes 1 rather than the
    // 0 a null code reads as, and a null status becomes -1.
    if (stored(*FindCardField(QStringLiteral("CharacterizationForOAED"))).isNull())
        record.Set("CharacterizationForOAED", 1);
    if (stored(*FindCardField(QStringLiteral("RelationStatus"))).isNull())
        record.Set("RelationStatus", -1);
    // Without a capacity the contract's type is not shown either.
    if (record.Int("RelationType") < 0)
        record.Set("RelationId", qlonglong(0));
    // A category outside 1 to 3, such as 5, becomes 0.
    const int category = record.Int("SupportOAEDCategory");
    record.Set("SupportOAEDCategory", category >= 1 && category <= 3 ? category : 0);
    return record;
}

// The reverse of RecordFromRow's reading, chosen by the same kind.
db::Value StoredValue(const CardField &field, const QVariant &value)
{
    switch (field.kind) {
    case K::Relation:
    case K::Options:
    case K::Code:
    case K::Category:
        // A null QVariant stays null; anything else is stored as an integer.
        return value.isNull() ? db::Value() : db::Value(value.toInt());
    case K::YesNoList:
    case K::YesNoBox:
        return db::YesNo(value.toBool());
    case K::Number:
        // There is no null case here: a null QVariant is stored as 0.
        return value.toDouble();
    case K::Date:
        // An invalid or null date is stored as null.
        return value.toDate().isValid() ? db::Value(value.toDate()) : db::Value();
    case K::Text:
    case K::Time: {
        // As the other readers of the table expect: trimmed, one line, a blank for nothing.
        const QString text = OneLine(value.toString()).trimmed();
        return text.isEmpty() ? QStringLiteral(" ") : text;
    }
    }
    return {};
}

// A Bool cell gives its value; any other cell is set only when its trimmed text is "-1" or "true"
// in any case, so "1" reads as false.
bool CellFlag(const QVariant &cell)
{
    if (cell.typeId() == QMetaType::Bool)
        return cell.toBool();
    const QString text = cell.toString().trimmed();
    return text == QLatin1String("-1") ||
           text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Seven rows, Monday first, each of 32 empty strings with the day's name in cell 0.
CellRows EmptyWeek()
{
    CellRows week;
    for (int day = 0; day < 7; ++day) {
        QVariantList row;
        for (int cell = 0; cell < 32; ++cell)
            row << QString();
        row[0] = kDayNames.at(day);
        week.push_back(row);
    }
    return week;
}

} // namespace contracts
