#include "pay/engine/pay_preparation.h"
#include "pay/engine/engine_values.h"

#include "common/lookups.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/values.h"
#include "pay/engine/day_hours_store.h"
#include "pay/engine/month_hours.h"
#include "pay/engine/pay_formula.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_terms.h"

#include <QStringList>
#include <initializer_list>

namespace pay {

using namespace pay::terms;

namespace {

using PrepareStatus = PrepareResult::Status;

// Terms whose earnings lines are the contract's items; every other term is a bonus-type term.
bool IsRegularTerm(int term)
{
    return IsMonthTerm(term) || IsOneOf(term, {kSickPay, kArrearsPaid, kBoardFees, kBenefitsInKind,
                                               kSuspension, kTraineeship});
}

QDate DateOf(const db::Value &value)
{
    // A null or unreadable value gives an invalid QDate, which the isValid checks below treat as
    // no date.
    return DateValue(value).value_or(QDate());
}

// PayInLastRow -1 marks the grid as holding no lines, so a failed preparation never leaves earlier
// lines looking current.
PrepareResult Fail(PayState &state, PrepareStatus status, const QString &message = {})
{
    state.PayInLastRow = -1;
    return {status, message};
}

// Term 38: the suspension clipped to the month of the working date.
void SetSuspensionPeriod(PayState &state, const db::Recordset &contract, const QDate &workDate)
{
    // Dates are compared by the first day of their month, so dates inside the working month stay
    // as they are. Example: working date 15 Mar 2024, suspension 10 Jan to 20 May gives 1 Mar to
    // 31 Mar. An invalid date stays invalid.
    const QDate monthFirst(workDate.year(), workDate.month(), 1);
    const QDate monthLast = monthFirst.addMonths(1).addDays(-1);
    QDate from = DateOf(contract.Field(QStringLiteral("SuspendDateFrom")));
    QDate to = DateOf(contract.Field(QStringLiteral("SuspendDateTo")));
    if (from.isValid() && QDate(from.year(), from.month(), 1) < monthFirst)
        from = monthFirst;
    if (to.isValid() && QDate(to.year(), to.month(), 1) > monthLast)
        to = monthLast;
    state.PaySuspendFrom = from;
    state.PaySuspendTo = to;
}

void CopyContract(PayState &state, const db::Recordset &contract)
{
    auto flag = [&](const char *column) { return contract.Field(QLatin1String(column)).toBool(); };
    auto number = [&](const char *column) {
        return contract.Field(QLatin1String(column)).toDouble();
    };
    state.PaySubRelation = flag("SubRelation");
    state.PayRelationType = int(contract.Field(QStringLiteral("RelationType")).toInt());
    // These copy whatever PayRealHours and PayRealDays hold when this is called, so PreparePay
    // must read the department hours before calling it.
    state.PayWeeklyHours = state.PayRealHours;
    state.PayIkaDays = state.PayRealDays;
    state.PayAverageAmnt = number("AverageAmnt");
    state.PayExistTimetable = flag("ExistTimeTable");
    state.PayWayOfRelation = int(contract.Field(QStringLiteral("PayWay")).toInt());
    state.PayComputeOtherTermsWithDays = flag("ComputeOtherPayTermsWithDays");
    state.PayContractTypeId = contract.Field(QStringLiteral("RelationId")).toInt();
    state.PayDateOfBirth = DateOf(contract.Field(QStringLiteral("DateOfBirth")));
    // A missing or non-numeric Children value counts as 0.
    state.PayChildren = int(NumericValue(contract.Field(QStringLiteral("Children"))).value_or(0));
    state.PayChildrenChecked = flag("ChildrenChecked");
    state.PayBasicRelation = flag("BasicRelation");
    state.PayFMYBaseOnPrc = flag("FMYBaseOnPrc");
    state.PayCoverPackCode = contract.Field(QStringLiteral("TCoverPackCode")).toString().trimmed();
    state.PayHaveFMYDiscount = flag("HaveFMYDiscount");
    state.PayHaveExtraPRC = flag("HaveExtraPRC");
    state.PayIsGetting12Wages = flag("IsGetting12Wages");
    state.PayHasRaisedAllowance = flag("HasRaisedAllowance");
    state.PayHaveMinusPRC = flag("HaveMinusPRC");
    state.PayBonusOnCalendarDays = flag("BonusBasedOnCalendarDays");
}

void CopyCeilings(PayState &state, const InsuranceCeilings &ceilings, bool isNewInsurance)
{
    state.PayIsNewInsurance = isNewInsurance;
    // The new pair is used only for a newly insured person whose new monthly ceiling is positive.
    // Otherwise the old pair is used, so the monthly and daily ceilings always come from the same
    // pair.
    if (ceilings.MaxAmntIKANew.toDouble() > 0 && isNewInsurance) {
        state.PayMaxAmntIKA = ceilings.MaxAmntIKANew.toDouble();
        state.PayMaxDailyAmntIKA = ceilings.MaxDailyAmntIKANew.toDouble();
    } else {
        state.PayMaxAmntIKA = ceilings.MaxAmntIKA.toDouble();
        state.PayMaxDailyAmntIKA = ceilings.MaxDailyAmntIKA.toDouble();
    }
    state.PayConstIKA = ceilings.ConstIKA.toBool();
    state.PayConstIKAAmnt = ceilings.ConstIKAAmnt.toDouble();
}

CeilingsFound ReadCeilings(db::Database &database, std::int64_t contractTypeId,
                           const QDate &workDate)
{
    // There are up to three tries. First comes a row whose ValidFrom to ValidTo range covers the
    // working date. Next comes an open-ended row that started on or before it. Last comes the
    // newest row by id, whatever its dates.
    const QString select = QStringLiteral(
        "SELECT MaxAmntIKA, MaxDailyAmntIKA, MaxAmntIKANew, MaxDailyAmntIKANew, ConstIKA, "
        "ConstIKAAmnt FROM RelationsPayIKAAmnts WHERE Relations_ID = ? ");
    // ISO text (yyyy-mm-dd) has the same form as the first 10 characters of the stored dates, so
    // comparing the texts orders the dates.
    const QString date = workDate.toString(Qt::ISODate);
    db::Recordset rows = database.Query(
        select +
            QStringLiteral("AND substr(ValidFrom, 1, 10) <= ? AND substr(ValidTo, 1, 10) >= ?"),
        {Id(contractTypeId), date, date});
    if (rows.IsEmpty())
        rows = database.Query(
            select + QStringLiteral("AND substr(ValidFrom, 1, 10) <= ? AND ValidTo IS NULL"),
            {Id(contractTypeId), date});
    CeilingsFound found;
    // More than one match from either dated query counts as Duplicate, before the undated fallback
    // is tried.
    if (rows.RecordCount() > 1) {
        found.lookup = CeilingLookup::Duplicate;
        return found;
    }
    if (rows.IsEmpty())
        rows = database.Query(select + QStringLiteral("ORDER BY id DESC LIMIT 1"),
                              {Id(contractTypeId)});
    // With no row at all, found is returned as constructed, without ceilings.
    if (rows.IsEmpty())
        return found;
    found.lookup = CeilingLookup::Found;
    // Values are taken by position, in the order of the SELECT list.
    found.ceilings = {rows.Field(0), rows.Field(1), rows.Field(2),
                      rows.Field(3), rows.Field(4), rows.Field(5)};
    return found;
}

std::vector<ContractPayInRow> ReadContractPayIns(PayEngine &engine, std::int64_t relationId,
                                                 bool regularTerm)
{
    const QString select =
        QStringLiteral("SELECT SystemPayIn.Code, TeachersRelationsPayIn.ID, "
                       "TeachersRelationsPayIn.RelationsPayIn_ID, TeachersRelationsPayIn.Inactive, "
                       "TeachersRelationsPayIn.NewAmnt, TeachersRelationsPayIn.isWholeAmnt "
                       "FROM (TeachersRelationsPayIn INNER JOIN RelationsPayIn "
                       "ON TeachersRelationsPayIn.RelationsPayIn_ID = RelationsPayIn.ID) "
                       "INNER JOIN SystemPayIn ON RelationsPayIn.SystemPayIn_ID = SystemPayIn.ID ");
    // Regular terms take active items by their order; bonus terms every item, open ones first.
    const QString filterAndOrder =
        regularTerm
            ? QStringLiteral("WHERE TeachersRelations_ID = ? AND Inactive = 0 "
                             "ORDER BY RelationsPayIn.OrderNo, RelationsPayIn.Expired "
                             "DESC, TeachersRelationsPayIn.RelationsPayIn_ID")
            : QStringLiteral("WHERE TeachersRelations_ID = ? "
                             "ORDER BY RelationsPayIn.Expired DESC, "
                             "RelationsPayIn.OrderNo, TeachersRelationsPayIn.RelationsPayIn_ID");
    db::Recordset rows = engine.db.Query(select + filterAndOrder, {Id(relationId)});
    std::vector<ContractPayInRow> result;
    for (; !rows.Eof(); rows.MoveNext()) {
        const db::Value newAmnt = rows.Field(4);
        ContractPayInRow row;
        row.Code = rows.Field(0).toString().trimmed();
        row.id = rows.Field(1).toInt();
        row.RelationsPayIn_Id = rows.Field(2).toInt();
        row.Inactive = rows.Field(3).toBool();
        row.HasNewAmnt = !newAmnt.isNull() && !newAmnt.toString().trimmed().isEmpty();
        row.NewAmnt = newAmnt.toDouble();
        row.isWholeAmnt = rows.Field(5).toBool();
        result.push_back(row);
    }
    return result;
}

// Term 15 counted after an earlier allowance: the period starts after the latest stored one.
void StartAfterEarlierAllowance(PayEngine &engine, std::int64_t relationId, int term,
                                BonusPeriod &period)
{
    // Months are compared as year × 12 + month (March 2024 is 24291), so the BETWEEN spans year
    // boundaries. Only the latest stored pay of this term for the contract and department is
    // taken.
    db::Recordset earlier = engine.db.Query(
        QStringLiteral("SELECT PayMonth, PayYear FROM TeachersPay WHERE PayTeacherRelationId = ? "
                       "AND PaySchools_ID = ? AND PayTermId = ? "
                       "AND PayYear * 12 + PayMonth BETWEEN ? AND ? "
                       "ORDER BY PayYear DESC, PayMonth DESC LIMIT 1"),
        {Id(relationId), Id(engine.state.PayDepartmentId), term,
         period.FromYear * 12 + period.FromMonth, period.ToYear * 12 + period.ToMonth});
    if (earlier.Eof())
        return;
    // The period then starts in the month after that pay. A December pay moves it to January of
    // the next year.
    const QDate next = QDate(int(earlier.Field(QStringLiteral("PayYear")).toInt()),
                             int(earlier.Field(QStringLiteral("PayMonth")).toInt()), 1)
                           .addMonths(1);
    // This guards against a stored month or year that does not form a valid date; the period is
    // then left as it was.
    if (!next.isValid())
        return;
    period.FromMonth = next.month();
    period.FromYear = next.year();
}

// Terms 14 and 41: calendar days from 1 May (or the later start of the contract) to the working
// date (or the earlier end of the contract), 0 to 237.5.
double BonusCalendarDays(const PayState &state, const QDate &workDate)
{
    const QDate firstOfMay(workDate.year(), 5, 1);
    // Dates are compared as DateKey texts, not as QDate values.
    const QString workKey = DateKey(db::Value(workDate));
    const QDate start =
        DateKey(db::Value(state.PayRelationStartDate)) > DateKey(db::Value(firstOfMay))
            ? state.PayRelationStartDate
            : firstOfMay;
    const QDate end =
        state.PayRelationEndDate.isValid() && DateKey(db::Value(state.PayRelationEndDate)) < workKey
            ? state.PayRelationEndDate
            : workDate;
    // daysTo does not count the end day. Example: start 1 May and working date 20 Dec give 233
    // days. A start after the end gives a negative count, which is returned as 0.
    const double days = double(start.daysTo(end));
    if (days > 237.5)
        return 237.5;
    return days < 0 ? 0 : days;
}

// The earnings lines of a bonus-type term: one line per code, that of its first row.
void BuildBonusLines(PayEngine &engine, const std::vector<ContractPayInRow> &rows,
                     std::int64_t relationId, bool useCurrentPayTerm, int term,
                     const QDate &workDate)
{
    PayState &state = engine.state;
    BonusPeriod period;
    // Without a bonus builder, the period stays as default-constructed.
    if (engine.bonus)
        period = engine.bonus->BonusReferencePeriod(engine, term);
    // The start is moved only when earlier allowances are counted and the period is not empty.
    if (term == kLeaveAllowance && state.PayCountEarlier && !period.isEmpty())
        StartAfterEarlierAllowance(engine, relationId, term, period);
    if (engine.bonus && IsOneOf(term, {kEasterBonus, kChristmasBonus, kLeaveAllowance,
                                       kUntakenLeave, kUntakenLeaveInsured, kLeaveTaken,
                                       kSuspensionEasterBonus, kSuspensionChristmasBonus})) {
        // For these terms the earlier paid days and hours are summed over the period with the
        // state's real days and hours, and then the term's fraction is set. Both happen before any
        // line is built.
        engine.bonus->SumEarlierPayDays(engine, period, state.PayRelationId, state.PayDepartmentId,
                                        state.PayRealDays, state.PayRealHours);
        engine.bonus->BonusFraction(engine, term);
    }
    if (IsChristmasBonusTerm(term))
        state.PayCalendarDays = BonusCalendarDays(state, workDate);

    // Only the first row of each code makes a line. Rows arrive with open items first, so that row
    // is the open one when there is one.
    QStringList codesDone;
    for (const ContractPayInRow &row : rows) {
        if (codesDone.contains(row.Code))
            continue;
        // The row is made PayInRuleRow before computing, so the amount computations read this
        // row's own values.
        state.PayInRuleRow.kind = PayInRuleRows::Kind::PayRun;
        state.PayInRuleRow.current = row;
        if (engine.bonus)
            engine.bonus->ComputeBonusLines(engine, row, relationId, useCurrentPayTerm, period);
        else
            SetPayInLine(state, row.Code, 0, row.RelationsPayIn_Id, row.id, QString(), 0);
        codesDone << row.Code;
        // This stops as soon as the grid would overflow. PreparePay then reports too many earnings
        // items.
        if (state.PayInLineCount > kPayInGridRows)
            return;
    }
}

QString TooManyPayInsText()
{
    // The message says that more than kPayInGridRows earnings items were found for the period and
    // that the pay cannot be computed.
    return QStringLiteral("Βρέθηκαν περισσότερες από %1 Αμοιβές για την Περίοδο. "
                          "Η Μισθοδοσία δεν μπορεί να υπολογιστεί.")
        .arg(kPayInGridRows);
}

} // namespace

CeilingLookup FindCeilings(PayEngine &engine, std::int64_t contractTypeId,
                           InsuranceCeilings &ceilings)
{
    const QDate workDate = engine.context.WorkDate;
    // The result is kept in engine.lookups under the contract type and the working date, with
    // ReadCeilings as its reader.
    const CeilingsFound found =
        LookUp(engine.lookups, &RunLookups::ceilings, {contractTypeId, workDate},
               [&] { return ReadCeilings(engine.db, contractTypeId, workDate); });
    ceilings = found.ceilings;
    return found.lookup;
}

PrepareResult PreparePay(PayEngine &engine, std::int64_t TeacherRelationId, bool TwoWeekFlag,
                         bool UseCurrentPayTerm, int ForMonth, int ForYear, int ForPayTerm)
{
    PayState &state = engine.state;
    // The context's term becomes ForPayTerm for this run and stays so after it returns.
    if (!UseCurrentPayTerm)
        engine.context.CurrentPayTermId = ForPayTerm;
    state.ResetPayState();
    // The day lines stand for the stored month only while this preparation runs.
    const struct ForgetWrittenMonth {
        PayState &state;
        ~ForgetWrittenMonth() { state.PayWrittenMonth.reset(); }
    } forgetWrittenMonth{state};
    state.PayInLastRow = -1;
    state.PayInRuleRow = PayInRuleRows{};
    state.PayInRuleId = 0;

    const int term = engine.context.CurrentPayTermId;
    const QDate workDate = engine.context.WorkDate;
    // Month terms and the tax settlement take their month from the term's month for the working
    // date. Other terms use the working date's month.
    state.PayCalcMonth = IsMonthTerm(term) || term == kTaxSettlement
                             ? LookUp(engine.lookups, &RunLookups::termMonths, {term, workDate},
                                      [&] { return PayTermMonth(engine.db, term, workDate); })
                             : workDate.month();
    state.PayCalcYear = workDate.year();
    // The term's percentage is looked up once per term in engine.lookups.
    state.PayCalcTermPrc = LookUp(engine.lookups, &RunLookups::termPercents, term,
                                  [&] { return PayTermPercent(engine.db, term); });

    db::Recordset contract = engine.db.Query(
        QStringLiteral("SELECT TeachersRelations.MasterId, TeachersRelations.RelationId, "
                       "TeachersRelations.RelationType, TeachersRelations.PayWay, "
                       "TeachersRelations.StartDate, TeachersRelations.EndDate, "
                       "TeachersRelations.SubRelation, TeachersRelations.BasicRelation, "
                       "TeachersRelations.SuspendDateFrom, TeachersRelations.SuspendDateTo, "
                       "TeachersRelations.AverageAmnt, TeachersRelations.ExistTimeTable, "
                       "TeachersRelations.GetDaysFromTimetable, TeachersRelations.FMYBaseOnPrc, "
                       "TeachersRelations.ComputeOtherPayTermsWithDays, "
                       "TeachersRelations.BonusBasedOnCalendarDays, "
                       "TeachersRelations.HaveFMYDiscount, TeachersRelations.HaveExtraPRC, "
                       "TeachersRelations.HaveMinusPRC, TeachersRelations.IsGetting12Wages, "
                       "TeachersRelations.HasRaisedAllowance, "
                       "TeachersRelations.ClientSupportAmnt, TeachersRelations.TCoverPackCode, "
                       "TeachersMaster.DateOfBirth, TeachersMaster.Children, "
                       "TeachersMaster.ChildrenChecked, TeachersMaster.IsNewInsurance "
                       "FROM TeachersRelations INNER JOIN TeachersMaster "
                       "ON TeachersRelations.MasterId = TeachersMaster.ID "
                       "WHERE TeachersRelations.Id = ?"),
        {Id(TeacherRelationId)});
    // The message says that the employee's contract was not found.
    if (contract.Eof())
        return Fail(state, PrepareStatus::NoContract,
                    QStringLiteral("Δεν βρέθηκε η Σύμβαση του Εργαζομένου."));

    state.PayDaysFromTimetable = contract.Field(QStringLiteral("GetDaysFromTimetable")).toBool();

    // The back-contributions term skips the department's hours. When the department has no row,
    // ReadObligationHours is given nullptr.
    if (term != kBackContributions) {
        db::Recordset department = engine.db.Query(
            QStringLiteral("SELECT ObligationHours, RealHours, ObligationDays, RealDays "
                           "FROM TeachersRelationsSchools "
                           "WHERE TeachersRelations_Id = ? AND Schools_ID = ?"),
            {Id(TeacherRelationId), Id(state.PayDepartmentId)});
        ReadObligationHours(engine.context, state, department.Eof() ? nullptr : &department, false);
    }

    state.PayMasterId = contract.Field(QStringLiteral("MasterId")).toInt();
    state.PayRelationId = TeacherRelationId;
    if (term == kSuspension)
        SetSuspensionPeriod(state, contract, workDate);

    // A leave allowance counted after an earlier one starts on the first of the month after that
    // earlier pay.
    if (term == kLeaveAllowance && state.PayEarlierFound)
        state.PayRelationStartDate =
            QDate(state.PayEarlierYear, state.PayEarlierMonth, 1).addMonths(1);
    else
        state.PayRelationStartDate = DateOf(contract.Field(QStringLiteral("StartDate")));
    state.PayRelationEndDate = DateOf(contract.Field(QStringLiteral("EndDate")));

    CopyContract(state, contract);
    // The leave dates are reset to a single empty entry.
    state.PayLeaveDates = {QString()};

    // Days are taken from the timetable only for terms up to kDecember.
    if (state.PayDaysFromTimetable && term <= kDecember)
        ComputeMonthHours(engine.db, engine.context, state, true, TeacherRelationId, TwoWeekFlag,
                          ForMonth, ForYear, ForPayTerm, true, true);

    // This is the list in IsRegularTerm without kTraineeship. Every other term gets a client
    // support amount of 0.
    if (IsMonthTerm(term) || term == kSickPay ||
        IsOneOf(term, {kArrearsPaid, kBoardFees, kBenefitsInKind, kSuspension}))
        state.PayClientSupportAmnt = contract.Field(QStringLiteral("ClientSupportAmnt")).toDouble();
    else
        state.PayClientSupportAmnt = 0;

    InsuranceCeilings ceilings;
    switch (FindCeilings(engine, state.PayContractTypeId, ceilings)) {
    // A Duplicate result returns with no message of its own; the notice, when there is a notice
    // sink, carries the text.
    case CeilingLookup::Duplicate:
        // Shown in a batch run as well: the contract type's data must be put right.
        if (engine.notices)
            engine.notices->Notice(QString(), kDuplicateCeilingsText);
        return Fail(state, PrepareStatus::DuplicateCeilings);
    case CeilingLookup::None:
        // The message asks the user to enter the maximum wage and daily wage for deductions for
        // the contract.
        return Fail(state, PrepareStatus::NoCeilings,
                    QStringLiteral("Δεν έχουν καταχωρηθεί Μέγιστος Μισθός και Ημερομίσθιο "
                                   "Κρατήσεων για τη Σύμβαση. Παρακαλώ συμπληρώστε."));
    case CeilingLookup::Found:
        break;
    }
    // IsNewInsurance comes from the master record and decides which ceiling pair is used.
    CopyCeilings(state, ceilings, contract.Field(QStringLiteral("IsNewInsurance")).toBool());

    ClearPayInLines(state, state.PayColumn);
    state.PayInRuleId = 0;

    // A pay is always computed for a stored contract.
    const bool payRun = true;
    const bool regularTerm = IsRegularTerm(term);
    const std::vector<ContractPayInRow> rows =
        ReadContractPayIns(engine, TeacherRelationId, regularTerm);
    // Only FormulaError is turned into a result here. Other exceptions, such as AppError 9 from a
    // line beyond the table, pass to the caller.
    try {
        if (regularTerm) {
            for (const ContractPayInRow &row : rows) {
                ComputePayInLine(engine, payRun, row, TeacherRelationId, TwoWeekFlag, ForMonth,
                                 ForYear, ForPayTerm, 0);
                // Stopping at the first overflow means the count is at most one over the limit
                // when it is checked below.
                if (state.PayInLineCount > kPayInGridRows)
                    break;
            }
        } else {
            BuildBonusLines(engine, rows, TeacherRelationId, UseCurrentPayTerm, term, workDate);
        }
    } catch (const FormulaError &error) {
        state.PayInLineCount = 0;
        return Fail(state, PrepareStatus::FormulaFailed, error.message());
    }

    // The line count is cleared so an overflowing column is not read as valid lines.
    if (state.PayInLineCount > kPayInGridRows) {
        state.PayInLineCount = 0;
        return Fail(state, PrepareStatus::TooManyPayIns, TooManyPayInsText());
    }

    const PayInLineColumn &column = state.PayInLineTable[state.PayColumn];
    state.PayTotalBaseAmnt = 0;
    // Line n goes to grid row n - 1. Adding through ComputeDouble puts each amount and the total
    // through the same arithmetic.
    for (int n = 1; n <= state.PayInLineCount; ++n) {
        const PayInLine &line = column[n];
        PayInGridLine &grid = state.PayInGridLines[n - 1];
        grid.Code = line.Code;
        // Descriptions are looked up from SystemPayIn by code, once per code, through
        // engine.lookups.
        grid.Description = LookUp(engine.lookups, &RunLookups::payInDescriptions, line.Code, [&] {
            return GetFieldValues(engine.db, QStringLiteral("SystemPayIn"),
                                  QStringLiteral("Code = ?"), {line.Code},
                                  QStringLiteral("Description"), false, QString());
        });
        grid.Amount = ComputeDouble(line.Amount, QStringLiteral("+"), 0);
        grid.RelationsPayInId = line.RelationsPayInId;
        grid.TeachersRelationsPayInId = line.TeachersRelationsPayInId;
        grid.Comment = line.Text;
        state.PayTotalBaseAmnt =
            ComputeDouble(state.PayTotalBaseAmnt, QStringLiteral("+"), line.Amount);
    }
    // PayInLastRow is the last grid index filled. PayInLineCount is cleared, so later writes start
    // a fresh column.
    state.PayInLastRow = state.PayInLineCount - 1;
    state.PayInLineCount = 0;

    // No lines gives PayInLastRow -1, the same as a failure. NoPayIns tells the two apart.
    if (state.PayInLastRow == -1)
        return {PrepareStatus::NoPayIns, {}};
    // The hours work table is cleared only when the run did not use the current term.
    if (!UseCurrentPayTerm)
        ClearHoursWorkTable(engine.db);
    return {};
}

void SumEarlierPayIns(PayEngine &engine, int FromMonth, int ToMonth, int FromYear, int ToYear,
                      const QString &CountedTerms, std::int64_t TeacherRelationId,
                      std::int64_t DepartmentId, const QString &Code, double &Sum)
{
    // The parameter order follows the SQL: contract, department, code, month range, the current
    // term for the EXISTS test, and then one id for each counted term.
    db::Params params{
        Id(TeacherRelationId),     Id(DepartmentId),      Code,
        FromYear * 12 + FromMonth, ToYear * 12 + ToMonth, engine.context.CurrentPayTermId};
    QStringList placeholders;
    // CountedTerms is a comma-separated list of term ids. An entry that is not a number is
    // skipped, so "1, 2,x" gives IN (?,?).
    for (const QString &term : CountedTerms.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const int id = term.trimmed().toInt(&isNumber);
        if (!isNumber)
            continue;
        placeholders << QStringLiteral("?");
        params.emplace_back(id);
    }
    // With no usable term id, nothing is queried and Sum is left as it was.
    if (placeholders.isEmpty())
        return;
    db::Recordset rows = engine.db.Query(
        QStringLiteral(
            "SELECT TeachersPayIn.PayInAmnt FROM (TeachersPay INNER JOIN TeachersPayIn "
            "ON TeachersPay.PayId = TeachersPayIn.TeachersPay_PayID) "
            "INNER JOIN (RelationsPayIn INNER JOIN SystemPayIn "
            "ON RelationsPayIn.SystemPayIn_ID = SystemPayIn.ID) "
            "ON TeachersPayIn.RelationsPayIn_ID = RelationsPayIn.ID "
            "WHERE PayTeacherRelationId = ? AND PaySchools_ID = ? AND SystemPayIn.Code = ? "
            "AND PayYear * 12 + PayMonth BETWEEN ? AND ? "
            // only lines whose earnings item counts for the bonus term being computed
            "AND EXISTS (SELECT 1 FROM RelationsPayInTerms WHERE "
            "RelationsPayInTerms.RelationsPayIn_ID = TeachersPayIn.RelationsPayIn_ID "
            "AND RelationsPayInTerms.PayTerm_Id = ?) "
            "AND PayTermId IN (%1) ORDER BY TeachersPayIn.ID")
            .arg(placeholders.join(QLatin1Char(','))),
        params);
    // The amounts are added to the Sum passed in, not to a fresh 0, so the caller's starting value
    // is kept.
    for (; !rows.Eof(); rows.MoveNext())
        Sum = ComputeDouble(Sum, QStringLiteral("+"),
                            rows.Field(QStringLiteral("PayInAmnt")).toDouble());
}

} // namespace pay
