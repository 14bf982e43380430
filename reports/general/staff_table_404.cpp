/*
 * Writes one "D1" line of the staff table for each employment relation, built from the current
 * record's fields. CacheStaffTableRow404 skips a record whose relation matches the record just
 * before it. It numbers the rest with mSerialNo and walks kStaffTableColumns, turning each
 * column's kind into an SQL literal. Names and literals are joined in the same order, so the
 * table's order is the band's column order. The month amount comes from StaffTableMonthAmount,
 * which either reads a stored rate or asks the pay engine; EngineContextOfRun fetches the engine's
 * context once and keeps it for later calls.
 */
#include "common/money.h"
#include "common/sql_literals.h"
#include "common/values.h"
#include "pay/engine/contract_month_amount.h"
#include "pay/engine/pay_state.h"
#include "platform/report/report_error.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

namespace {

// Picks how a column's literal is built: Text, Number, Date and Timetable read the entry's field,
// while the other kinds compute their value or read fixed fields of their own.
enum class StaffValue { Serial, Text, Number, Date, Age, StartDate, MonthAmount, Zero, Timetable };

// column is the band column; field is the record field it reads. field stays null for kinds that
// read none, and the loop then builds an empty name that no such case uses.
struct StaffTableColumn {
    const char *column;
    StaffValue value;
    const char *field = nullptr;
};

// The staff table's line, in the order the cache row names its columns.
const StaffTableColumn kStaffTableColumns[] = {
    {"wAA", StaffValue::Serial},
    {"SurName", StaffValue::Text, "surname"},
    {"Name", StaffValue::Text, "Name"},
    {"FathersName", StaffValue::Text, "FathersName"},
    {"MothersName", StaffValue::Text, "MothersName"},
    {"wAge", StaffValue::Age},
    {"Speciality", StaffValue::Text, "Speciality"},
    {"FamilyStatus", StaffValue::Text, "FamilyStatus"},
    {"Children", StaffValue::Text, "Children"},
    {"StartDate", StaffValue::StartDate},
    {"PrevService", StaffValue::Text, "PrevService"},
    {"OAEDNumber", StaffValue::Text, "OAEDNumber"},
    {"IKANumber", StaffValue::Text, "IKANumber"},
    {"IKAChildNumber", StaffValue::Text, "IKAChildNumber"},
    {"ForeignNumber", StaffValue::Text, "ForeignNumber"},
    {"BaseAmnt0", StaffValue::MonthAmount},
    {"PayTotalFreeAmnt", StaffValue::Zero},
    {"WeeklyHours", StaffValue::Number, "WeekHoursForOAED"},
    {"TWorkingHours", StaffValue::Timetable, "TWorkingHours"},
    {"RestHours", StaffValue::Text, "RestHours"},
    {"IKADays", StaffValue::Text, "Ikadays"},
    {"EmploymentDate", StaffValue::Text, "EmploymentDate"},
    {"SpecialCase", StaffValue::Text, "SpecialCaseForOAED"},
    {"Characterization", StaffValue::Text, "CharacterizationForOAED"},
    {"ChangeDate", StaffValue::Date, "ChangeDateForOAED"},
    {"HourAmnt", StaffValue::Number, "HourAmntForOAED"},
    {"wNotes", StaffValue::Text, "CommentsForOAED"},
};

} // namespace

// The provider is asked only while engineContext_ is empty, so once it has given a context every
// later call returns the cached one. With nothing cached and no provider, this throws
// report::Error instead of returning.
const pay::EngineContext &cls_RptTeachersGeneral::EngineContextOfRun()
{
    if (!engineContext_) {
        if (!ctx_.engineContext)
            throw report::Error(QStringLiteral("Δεν υπάρχουν τα στοιχεία της εργασίας για την "
                                               "κατάσταση προσωπικού."));
        engineContext_ = ctx_.engineContext();
    }
    return *engineContext_;
}

// Hourly and daily contracts show their agreed rate; a salaried one its month's earnings as the
// pay engine works them out, nothing stored.
double cls_RptTeachersGeneral::StaffTableMonthAmount(std::int64_t relationId)
{
    // When NumericValue gives no value, the optional equals neither 1.0 nor 2.0, so the contract
    // goes to the engine with PayWayOfRelation 0.
    const std::optional<double> payWay = NumericValue(Field(QStringLiteral("PayWay")));
    if (payWay == 1.0 || payWay == 2.0)
        return Field(QStringLiteral("AverageAmnt")).toDouble();

    // ResetPayState has to come before the fields are set; otherwise the reset would wipe them.
    pay::PayState state;
    state.ResetPayState();
    state.PayRelationId = relationId;
    state.PayHoursFactor = 1.0;
    state.PayDaysFactor = 1.0;
    state.PayWayOfRelation = payWay ? int(*payWay) : 0;
    state.PayMasterId = Key(QStringLiteral("TeachersMaster.ID"));
    // Slots 0 and 1 go in as integers, and slot 2 as a flag that is true for any non-zero number;
    // an empty slot 2 counts as false.
    return pay::SalariedMonthAmount(ctx_.database, EngineContextOfRun(), state,
                                    int(Slot(0).toInt()), int(Slot(1).toInt()),
                                    NumericValue(Slot(2)).value_or(0) != 0);
}

// The rows come one per timetable line; only the first row of a contract writes, and a contract
// that goes on after a full page is not written again.
void cls_RptTeachersGeneral::CacheStaffTableRow404()
{
    const std::int64_t relationId = Key(QStringLiteral("TeachersRelations.id"));
    // Only a record that directly follows one of the same relation is skipped. A relation that
    // comes back after a different one gets a second line and a new serial.
    if (relationId == mPrevTeacherRelationId) {
        mSameGroup = true;
        return;
    }
    mPrevTeacherRelationId = relationId;
    mSameGroup = false;

    const std::optional<QDate> birth = DateValue(Field(QStringLiteral("Dateofbirth")));
    // Age is the difference of the years alone: someone born late in year Y, with a work date
    // early in year Y+44, gets 44. A missing birth date gives 0.
    const int age = birth ? EngineContextOfRun().WorkDate.year() - birth->year() : 0;
    // This is worked out before the serial goes up, so an exception from the engine leaves
    // mSerialNo unchanged.
    const double monthAmount = StaffTableMonthAmount(relationId);
    ++mSerialNo;

    QStringList columns;
    QStringList values;
    for (const StaffTableColumn &c : kStaffTableColumns) {
        const QString field = c.field ? QString::fromLatin1(c.field) : QString();
        QString literal;
        switch (c.value) {
        case StaffValue::Serial:
            literal = QString::number(mSerialNo);
            break;
        case StaffValue::Text:
            literal = SqlText(Field(field), true);
            break;
        case StaffValue::Number:
            literal = SqlNumber(Field(field));
            break;
        case StaffValue::Date:
            literal = SqlDate(Field(field));
            break;
        case StaffValue::Age:
            literal = SqlNumber(db::Value(age));
            break;
        case StaffValue::StartDate: {
            const db::Value office = Field(QStringLiteral("StartDateForOAED"));
            // StartDateForOAED wins when it holds a date; otherwise whatever startdate holds is
            // written.
            literal = SqlDate(IsDate(office) ? office : Field(QStringLiteral("startdate")));
            break;
        }
        case StaffValue::MonthAmount:
            literal = SqlNumber(db::Value(monthAmount));
            break;
        case StaffValue::Zero:
            literal = SqlNumber(db::Value(0));
            break;
        case StaffValue::Timetable: {
            const db::Value hours = Field(field);
            // A null timetable is written as the quoted text "0", not as a number.
            literal = SqlText(hours.isNull() ? db::Value(QStringLiteral("0")) : hours, true);
            break;
        }
        }
        columns << QString::fromLatin1(c.column);
        values << literal;
    }
    // Names and literals are collected in lockstep, so the n-th name always gets the n-th literal.
    AppendBand(QStringLiteral("D1"), columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

} // namespace reports
