/*
 * Builds the array models behind the contract-type window's grids and fills them from the
 * database. Each New*Array function creates a model with its captions, kinds and formats. The
 * Read* functions turn query rows into ArrayRows, plain lists of cell values, without touching a
 * model; the matching Load* and Show* functions pass those rows to ShowArrayRows. ShowArrayRows
 * clears the model, writes each cell, sets the row count and refreshes. History reads end with one
 * empty row, the row that the grid rules let the user fill, while the in-place read holds only the
 * list's current record. Term and link reads tick the rows whose ids the rule row already has, and
 * InsertDefaultPayOutTerms writes a new deduction row's default term links.
 */
#include "contracts/types/relation_stores.h"

#include "common/sql_literals.h"
#include "common/values.h"
#include "contracts/types/relation_lists.h"
#include "contracts/types/type_values.h"
#include "platform/locale/regional.h"
#include "shell/controls/record_list.h"

#include <QSet>

namespace contracts {

namespace {

using internal::Id;

using Kind = shell::GridColumn::Kind;

// Amount cells show grouped thousands with two decimals.
const QString kAmount = QStringLiteral("#,###,##0.00");
// Rate cells follow the regional rate format.
const QString kPercent = regional::kRateFormat.toString();

// Sets only the caption and the hidden flag; every other column setting keeps its default.
shell::GridColumn Hidden(const QString &caption)
{
    shell::GridColumn column{caption};
    column.hidden = true;
    return column;
}

shell::GridColumn Column(const QString &caption, Kind kind = Kind::Text,
                         const QString &format = QString(), int maxLength = 0)
{
    shell::GridColumn column{caption};
    column.kind = kind;
    column.format = format;
    column.maxLength = maxLength;
    return column;
}

// The empty text that is written into cells with no value, rather than a null variant.
const QString kEmpty = QStringLiteral("");

// The value as read, or `replacement` for no value.
QVariant OrElse(const db::Value &value, const QVariant &replacement)
{
    return value.isNull() ? replacement : value.toVariant();
}

// The date a value is, or the empty text.
QVariant DateOrEmpty(const db::Value &value)
{
    // A null value or one that is not a date both give the empty text.
    const auto date = DateValue(value);
    return date ? QVariant(*date) : QVariant(kEmpty);
}

} // namespace

// --- The arrays ------------------------------------------------------------------------------

shell::ArrayGridModel *NewCeilingsArray(QObject *parent)
{
    // Ten columns, with the row id hidden first.
    auto *array = new shell::ArrayGridModel(11, 10, parent);
    array->SetColumns({Hidden(QStringLiteral("ID")),
                       Column(QStringLiteral("Μεγ. μισθός κρατήσεων"), Kind::Number, kAmount, 10),
                       Column(QStringLiteral(">> [Νέος Ασφ.]"), Kind::Number, kAmount, 10),
                       Column(QStringLiteral("Μεγ. ημερομ. κρατήσεων"), Kind::Number, kAmount, 10),
                       Column(QStringLiteral(">> [Νέος Ασφ.]"), Kind::Number, kAmount, 10),
                       Column(QStringLiteral("Βάσει Τεκμαρτού"), Kind::Check),
                       Column(QStringLiteral("Τεκμαρτός Μισθός"), Kind::Number, kAmount, 10),
                       Column(QStringLiteral("Ημ/νία Έναρξης Ισχύος"), Kind::Date, {}, 10),
                       Column(QStringLiteral("Ημ/νία Λήξης Ισχύος"), Kind::Date, {}, 10),
                       Column(QStringLiteral("Έχει Λήξει"), Kind::Check)});
    return array;
}

shell::ArrayGridModel *NewPayOutHistoryArray(QObject *parent)
{
    // Fourteen columns, in the same order in which PayOutRow fills its cells.
    auto *array = new shell::ArrayGridModel(14, 13, parent);
    array->SetColumns({Hidden(QStringLiteral("ID")),
                       Column(QStringLiteral("Περιγραφή"), Kind::ValueList),
                       Column(QStringLiteral("Α/Α Ταξινόμ."), Kind::Text, {}, 2),
                       Column(QStringLiteral("Ποσοστό Εργοδότη"), Kind::Number, kPercent, 6),
                       Column(QStringLiteral("Ποσοστό Εργαζομ."), Kind::Number, kPercent, 6),
                       Column(QStringLiteral("Ποσό Εφάπαξ"), Kind::Number, kAmount, 10),
                       Column(QStringLiteral("Έναρξη Ισχύος"), Kind::Date, {}, 10),
                       Column(QStringLiteral("Λήξη Ισχύος"), Kind::Date, {}, 10),
                       Column(QStringLiteral("Έχει Λήξει"), Kind::Check),
                       Column(QStringLiteral("Πλασματικές Αποδοχές"), Kind::Number, kAmount),
                       Column(QStringLiteral("ΚΑΔ")), Column(QStringLiteral("Κωδ. Ειδικότητας")),
                       Column(QStringLiteral("Κ.Π.Κ.")),
                       Column(QStringLiteral("Γραμμή ΑΠΔ"), Kind::Number, QStringLiteral("##0"))});
    return array;
}

shell::ArrayGridModel *NewPayInHistoryArray(QObject *parent)
{
    // Seven columns, in the same order in which PayInRow fills its cells.
    auto *array = new shell::ArrayGridModel(7, 6, parent);
    array->SetColumns({Hidden(QStringLiteral("ID")), Column(QStringLiteral("Κωδικός")),
                       Column(QStringLiteral("Περιγραφή"), Kind::ValueList),
                       Column(QStringLiteral("Α/Α Ταξινόμ."), Kind::Text, {}, 2),
                       Column(QStringLiteral("Έναρξη Ισχύος"), Kind::Date, {}, 10),
                       Column(QStringLiteral("Λήξη Ισχύος"), Kind::Date, {}, 10),
                       Column(QStringLiteral("Έχει Λήξει"), Kind::Check)});
    return array;
}

shell::ArrayGridModel *NewTermsArray(QObject *parent)
{
    auto *array = new shell::ArrayGridModel(3, 1, parent);
    array->SetColumns({Column(QStringLiteral("Μισθολογική Περίοδος")),
                       Column(QStringLiteral("Ισχύει"), Kind::Check)});
    return array;
}

shell::ArrayGridModel *NewLinksArray(QObject *parent)
{
    // The hidden first column holds the deduction row id that a tick links to.
    auto *array = new shell::ArrayGridModel(3, 2, parent);
    array->SetColumns({Hidden(QStringLiteral("PayOutID")), Column(QStringLiteral("Κράτηση")),
                       Column(QStringLiteral("Ισχύει"), Kind::Check)});
    return array;
}

// --- Histories -------------------------------------------------------------------------------

ArrayRows ReadCeilingsHistory(db::Database &database, std::int64_t relationId)
{
    ArrayRows rows;
    // Rows come oldest first, as CeilingsGridRules expects.
    db::Recordset rs = database.Query(QStringLiteral("SELECT * FROM RelationsPayIKAAmnts "
                                                     "WHERE Relations_Id = ? ORDER BY ValidFrom"),
                                      {Id(relationId)});
    for (; !rs.Eof(); rs.MoveNext()) {
        // Each row is sized up to kCeilingExpired so every index written below exists.
        QVariantList &row = rows.emplace_back(kCeilingExpired + 1);
        row[kCeilingId] = rs.Field(QStringLiteral("id")).toVariant();
        // Missing monthly ceilings show as the text "0", while missing dailies and the imputed
        // amount show as empty text.
        row[kCeilingMaxAmnt] = OrElse(rs.Field(QStringLiteral("MaxAmntIKA")), QStringLiteral("0"));
        row[kCeilingMaxAmntNew] =
            OrElse(rs.Field(QStringLiteral("MaxAmntIKANew")), QStringLiteral("0"));
        row[kCeilingMaxDaily] = OrElse(rs.Field(QStringLiteral("MaxDailyAmntIKA")), kEmpty);
        row[kCeilingMaxDailyNew] = OrElse(rs.Field(QStringLiteral("MaxDailyAmntIKANew")), kEmpty);
        row[kCeilingConst] = rs.Field(QStringLiteral("ConstIKA")).toVariant();
        row[kCeilingConstAmnt] = OrElse(rs.Field(QStringLiteral("ConstIKAAmnt")), kEmpty);
        row[kCeilingValidFrom] = DateOrEmpty(rs.Field(QStringLiteral("ValidFrom")));
        row[kCeilingValidTo] = DateOrEmpty(rs.Field(QStringLiteral("ValidTo")));
        row[kCeilingExpired] = rs.Field(QStringLiteral("Expired")).toVariant();
    }
    // The empty trailing row is the new row; StoredRows counts every row before it.
    rows.emplace_back();
    return rows;
}

void LoadCeilingsHistory(db::Database &database, std::int64_t relationId,
                         shell::ArrayGridModel &array)
{
    ShowArrayRows(array, ReadCeilingsHistory(database, relationId));
}

namespace {

// One deduction row of the history; `zero` stands for a number without value.
QVariantList PayOutRow(const std::function<db::Value(const QString &)> &field, const QVariant &zero)
{
    // These four names fill cells 2 to 5 in order: order number, employer rate, employee rate and
    // lump sum.
    const char *const numbers[] = {"OrderNo", "MasterPRC", "ClientPRC", "ClientAmnt"};
    QVariantList row(14);
    row[0] = field(QStringLiteral("ID")).toVariant();
    // Holds the item id, which the value list on cell 1 shows as its description.
    row[1] = field(QStringLiteral("SystemPayOut_Id")).toVariant();
    for (int i = 0; i < 4; ++i)
        row[2 + i] = OrElse(field(QLatin1String(numbers[i])), zero);
    row[6] = DateOrEmpty(field(QStringLiteral("ValidFrom")));
    row[7] = DateOrEmpty(field(QStringLiteral("ValidTo")));
    row[8] = field(QStringLiteral("Expired")).toVariant();
    row[9] = OrElse(field(QStringLiteral("FictitiousSalaryAmount")), zero);
    row[10] = OrElse(field(QStringLiteral("RKAd")), kEmpty);
    row[11] = OrElse(field(QStringLiteral("RSpecialityCode")), kEmpty);
    row[12] = OrElse(field(QStringLiteral("RCoverPackCode")), kEmpty);
    row[13] = OrElse(field(QStringLiteral("ExtraRowAPD")), zero);
    return row;
}

QVariantList PayInRow(db::Database &database,
                      const std::function<db::Value(const QString &)> &field, const QVariant &zero)
{
    // Looks up the item's Code with its own query for each history row.
    const db::Value item = field(QStringLiteral("SystemPayIn_Id"));
    QVariantList row(7);
    row[0] = field(QStringLiteral("ID")).toVariant();
    row[1] = GetFieldValues(database, QStringLiteral("SystemPayIn"),
                            QStringLiteral("ID=") + SqlNumber(item), QStringLiteral("Code"), false,
                            QString());
    // Holds the item id, which the value list on cell 2 shows as its description.
    row[2] = item.toVariant();
    row[3] = OrElse(field(QStringLiteral("OrderNo")), zero);
    row[4] = DateOrEmpty(field(QStringLiteral("ValidFrom")));
    row[5] = DateOrEmpty(field(QStringLiteral("ValidTo")));
    row[6] = field(QStringLiteral("Expired")).toVariant();
    return row;
}

// The history, its description list in cell `descriptionCell`.
void ShowHistory(shell::ArrayGridModel &array, int descriptionCell, const HistoryRead &read)
{
    array.ClearCells();
    // Gives the description cell its value list, so the item ids stored there show as text.
    array.SetValueItems(descriptionCell, read.descriptions);
    ShowArrayRows(array, read.rows);
}

} // namespace

HistoryRead ReadPayOutHistory(db::Database &database, std::int64_t relationId,
                              const shell::RecordList &payOutList, bool inPlace)
{
    HistoryRead read;
    read.descriptions = PayOutDescriptions(database);
    // In place, the history is just the list's current record, with missing numbers as the text
    // "0" and no empty row to fill.
    if (inPlace) {
        read.rows.push_back(PayOutRow([&](const QString &name) { return payOutList.Field(name); },
                                      QStringLiteral("0")));
        return read;
    }
    // Otherwise, the history reads every row of this item for the contract type by ValidFrom, then
    // OrderNo, with missing numbers as the integer 0.
    db::Recordset rs =
        database.Query(QStringLiteral("SELECT * FROM RelationsPayOut WHERE Relations_Id = ? "
                                      "AND SystemPayOut_Id = ? ORDER BY ValidFrom, OrderNo"),
                       {Id(relationId), payOutList.Field(QStringLiteral("SystemPayOut_Id"))});
    for (; !rs.Eof(); rs.MoveNext())
        read.rows.push_back(PayOutRow([&](const QString &name) { return rs.Field(name); }, 0));
    // The trailing empty row is where a new validity is typed.
    read.rows.emplace_back();
    return read;
}

void ShowPayOutHistory(shell::ArrayGridModel &array, const HistoryRead &read)
{
    // Deduction descriptions live in cell 1.
    ShowHistory(array, 1, read);
}

void LoadPayOutHistory(db::Database &database, std::int64_t relationId,
                       const shell::RecordList &payOutList, bool inPlace,
                       shell::ArrayGridModel &array)
{
    ShowPayOutHistory(array, ReadPayOutHistory(database, relationId, payOutList, inPlace));
}

HistoryRead ReadPayInHistory(db::Database &database, std::int64_t relationId,
                             const shell::RecordList &payInList, bool inPlace)
{
    HistoryRead read;
    read.descriptions = PayInDescriptions(database);
    // In place, the history holds only the list's current record and missing numbers become the
    // text "0".
    if (inPlace) {
        read.rows.push_back(PayInRow(
            database, [&](const QString &name) { return payInList.Field(name); },
            QStringLiteral("0")));
        return read;
    }
    // Otherwise, it reads every row of this item for the contract type by ValidFrom, then OrderNo,
    // and ends with an empty row.
    db::Recordset rs =
        database.Query(QStringLiteral("SELECT * FROM RelationsPayIn WHERE Relations_Id = ? "
                                      "AND SystemPayIn_Id = ? ORDER BY ValidFrom, OrderNo"),
                       {Id(relationId), payInList.Field(QStringLiteral("SystemPayIn_Id"))});
    for (; !rs.Eof(); rs.MoveNext())
        read.rows.push_back(PayInRow(
            database, [&](const QString &name) { return rs.Field(name); }, 0));
    read.rows.emplace_back();
    return read;
}

void ShowPayInHistory(shell::ArrayGridModel &array, const HistoryRead &read)
{
    // Earnings descriptions live in cell 2, after the code.
    ShowHistory(array, 2, read);
}

void LoadPayInHistory(db::Database &database, std::int64_t relationId,
                      const shell::RecordList &payInList, bool inPlace,
                      shell::ArrayGridModel &array)
{
    ShowPayInHistory(array, ReadPayInHistory(database, relationId, payInList, inPlace));
}

// --- Pay terms and deduction links -----------------------------------------------------------

namespace {

// The ids of the rows of `sql`'s first column.
QSet<std::int64_t> IdsOf(db::Database &database, const QString &sql, const db::Params &params)
{
    // Ids are read from column 0 as integers, and any repeated id is kept once.
    QSet<std::int64_t> ids;
    db::Recordset rs = database.Query(sql, params);
    for (; !rs.Eof(); rs.MoveNext())
        ids.insert(rs.Field(0).toInt());
    return ids;
}

// Every pay term but `leftOut`, ticked where `ticked` holds its id; `none` in every tick when
// the rule row has no term at all.
ArrayRows TermRows(db::Database &database, const QSet<std::int64_t> &ticked, int leftOut,
                   const QVariant &none)
{
    ArrayRows rows;
    // Every pay term except the one whose Id equals `leftOut`, in Id order.
    db::Recordset rs = database.Query(
        QStringLiteral("SELECT * FROM PayTerms WHERE Id <> ? ORDER BY Id"), {leftOut});
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::int64_t id = rs.Field(QStringLiteral("Id")).toInt();
        QVariantList &row = rows.emplace_back(kTermId + 1);
        row[kTermName] = rs.Field(QStringLiteral("PayTerm")).toVariant();
        row[kTermId] = rs.Field(QStringLiteral("Id")).toVariant();
        // When nothing is ticked at all, every tick gets `none`; otherwise ticked terms get true
        // and the rest get empty text, so with {2, 5} term 2 is ticked and term 3 is blank.
        if (ticked.isEmpty())
            row[kTermTick] = none;
        else
            row[kTermTick] = ticked.contains(id) ? QVariant(true) : QVariant(kEmpty);
    }
    return rows;
}

// A date in the regional short form; any other value as text.
QString ShortDate(const db::Value &value)
{
    const auto date = DateValue(value);
    // Values that are not dates fall back to their plain text.
    return date ? regional::ShortDateText(*date) : value.toString();
}

} // namespace

ArrayRows ReadPayOutTerms(db::Database &database, std::optional<std::int64_t> payOutRowId)
{
    // With no row id, the query asks for id 0.
    const QSet<std::int64_t> ticked =
        IdsOf(database,
              QStringLiteral("SELECT PayTerm_Id FROM RelationsPayOutTerms "
                             "WHERE RelationsPayOut_Id = ?"),
              {Id(payOutRowId.value_or(0))});
    // Leaves out term 999, and uses empty text when the row has no terms.
    return TermRows(database, ticked, 999, kEmpty);
}

void LoadPayOutTerms(db::Database &database, std::optional<std::int64_t> payOutRowId,
                     shell::ArrayGridModel &array)
{
    ShowArrayRows(array, ReadPayOutTerms(database, payOutRowId));
}

ArrayRows ReadPayInTerms(db::Database &database, std::optional<std::int64_t> payInRowId)
{
    const QSet<std::int64_t> ticked =
        IdsOf(database,
              QStringLiteral("SELECT PayTerm_Id FROM RelationsPayInTerms "
                             "WHERE RelationsPayIn_Id = ?"),
              {Id(payInRowId.value_or(0))});
    // Leaves out term 99, and uses 0 when the row has no terms.
    return TermRows(database, ticked, 99, 0);
}

void LoadPayInTerms(db::Database &database, std::optional<std::int64_t> payInRowId,
                    shell::ArrayGridModel &array)
{
    ShowArrayRows(array, ReadPayInTerms(database, payInRowId));
}

ArrayRows ReadPayInDeductionLinks(db::Database &database, std::int64_t relationId,
                                  std::optional<std::int64_t> payInRowId, bool changing)
{
    // The deduction rows already linked to this earnings row.
    const QSet<std::int64_t> linked =
        IdsOf(database,
              QStringLiteral("SELECT RelationsPayOut_ID FROM RelationsPayInOut "
                             "WHERE RelationsPayIn_Id = ?"),
              {Id(payInRowId.value_or(0))});
    // Expired rows are included only while changing; Expired DESC puts expired rows of an item
    // before its current one.
    db::Recordset rs = database.Query(
        QStringLiteral("SELECT SystemPayOut.Description, RelationsPayOut.* "
                       "FROM SystemPayOut INNER JOIN RelationsPayOut "
                       "ON SystemPayOut.ID = RelationsPayOut.SystemPayOut_Id "
                       "WHERE Relations_Id = ?%1 "
                       "ORDER BY OrderNo, SystemPayOut_Id, Expired DESC")
            .arg(changing ? QString() : QStringLiteral(" AND RelationsPayOut.Expired = 0")),
        {Id(relationId)});
    ArrayRows rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::int64_t id = rs.Field(QStringLiteral("ID")).toInt();
        QString label = rs.Field(QStringLiteral("Description")).toString();
        // Expired rows carry their validity span in short dates, as "Description (start - end)".
        if (rs.Field(QStringLiteral("Expired")).toBool())
            label += QStringLiteral(" (") + ShortDate(rs.Field(QStringLiteral("ValidFrom"))) +
                     QStringLiteral(" - ") + ShortDate(rs.Field(QStringLiteral("ValidTo"))) +
                     QStringLiteral(")");
        QVariantList &row = rows.emplace_back(kLinkTick + 1);
        row[kLinkPayOutId] = rs.Field(QStringLiteral("ID")).toVariant();
        row[kLinkLabel] = label;
        // With no links at all, every tick is 0; otherwise linked rows get true and the rest get
        // empty text.
        if (linked.isEmpty())
            row[kLinkTick] = 0;
        else
            row[kLinkTick] = linked.contains(id) ? QVariant(true) : QVariant(kEmpty);
    }
    return rows;
}

void LoadPayInDeductionLinks(db::Database &database, std::int64_t relationId,
                             std::optional<std::int64_t> payInRowId, bool changing,
                             shell::ArrayGridModel &array)
{
    ShowArrayRows(array, ReadPayInDeductionLinks(database, relationId, payInRowId, changing));
}

void ShowArrayRows(shell::ArrayGridModel &array, const ArrayRows &rows)
{
    array.ClearCells();
    // Rows may hold fewer cells than the model, and the trailing empty history row writes none,
    // yet it still counts in the row count below.
    for (int row = 0; row < int(rows.size()); ++row)
        for (int cell = 0; cell < int(rows[row].size()); ++cell)
            array.SetCell(cell, row, rows[row][cell]);
    array.SetRowCount(int(rows.size()));
    array.Refresh();
}

void ClearArray(shell::ArrayGridModel &array)
{
    // Clears the cells but leaves the row count as it was.
    array.ClearCells();
    array.Refresh();
}

void InsertDefaultPayOutTerms(db::Database &database, bool wide, std::int64_t payOutRowId)
{
    // Of terms 1 to 41, the wide set skips 8 and the narrow set skips 3, so a wide row gets 33
    // links and a narrow row gets 38.
    static const QSet<int> kWideSkips = {16, 17, 20, 21, 24, 30, 32, 37};
    static const QSet<int> kNarrowSkips = {21, 30, 32};
    const QSet<int> &skips = wide ? kWideSkips : kNarrowSkips;
    for (int term = 1; term <= 41; ++term) {
        if (skips.contains(term))
            continue;
        // Each term gets its own INSERT, one at a time.
        database.Execute(QStringLiteral("INSERT INTO RelationsPayOutTerms "
                                        "(RelationsPayOut_ID, PayTerm_Id) VALUES (?, ?)"),
                         {Id(payOutRowId), term});
    }
}

} // namespace contracts
