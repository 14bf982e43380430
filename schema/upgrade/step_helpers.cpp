/*
 * Helpers for the upgrade steps. They build table and column names with arg() and pass every value
 * as a bound parameter. The column helpers test ColumnExists first, and the item inserters test
 * for an existing code first, so a step meeting a table that already has the change leaves it as
 * it is. LinkRules first collects the rules with LinkedRules and then adds each missing term link.
 * The report helpers work on files attached through the StepContext, and NoticeReporter stores
 * messages in ctx.notices instead of showing them.
 */
#include "schema/upgrade/step_helpers.h"

namespace schema::upgrade_detail {

QString StoredText(const db::Value &value)
{
    // A null value is stored as one blank, like an empty text.
    if (value.isNull())
        return QStringLiteral(" ");
    QString text = value.toString();
    // Blanks only, as the literal builder trims them; other white space stays.
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only the ' ' character is trimmed. For example, "  a b  " becomes "a b", while a leading tab
    // is kept.
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    text = text.mid(first, last - first);
    // A text of blanks only, such as "   ", trims to empty and becomes " ".
    if (text.isEmpty())
        return QStringLiteral(" ");
    // Removal comes after trimming, so blanks freed by it stay: "' a" becomes " a". Only CR LF
    // pairs go; a lone CR or LF is kept.
    text.remove(QLatin1Char('\''));
    text.remove(QStringLiteral("\r\n"));
    return text;
}

bool AddColumn(db::Database &db, const QString &table, const QString &column,
               const QString &definition)
{
    // Returns false without changing anything when the column exists. AddColumnWithDefault relies
    // on this so that it never overwrites values already present.
    if (db.ColumnExists(table, column))
        return false;
    db.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, definition));
    return true;
}

void AddColumnWithDefault(db::Database &db, const QString &table, const QString &column,
                          const QString &definition, const db::Value &value)
{
    if (AddColumn(db, table, column, definition))
        db.Execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, column), {value});
}

void DropColumn(db::Database &db, const QString &table, const QString &column)
{
    db.Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
}

void RetypeColumn(db::Database &db, const QString &table, const QString &column,
                  const QString &definition)
{
    // Copies the values into "tempfield", drops the column, adds it again with the new definition
    // and copies them back. The column ends up last in the table. A table that already has
    // "tempfield" makes the first statement fail.
    const QString spare = QStringLiteral("tempfield");
    const QString &type = definition;
    db.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, spare, type));
    db.Execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, spare, column));
    db.Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
    db.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type));
    db.Execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, column, spare));
    db.Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, spare));
}

bool RecordExists(db::Database &db, const QString &table, const QString &condition,
                  const db::Params &params)
{
    // With no matching row the scalar is null, which gives false. LIMIT 1 stops at the first
    // match.
    return !db.Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(table, condition),
                      params)
                .isNull();
}

void InsertPayInItem(db::Database &db, const PayInItem &item)
{
    const QString code = QString::fromUtf8(item.code);
    // Only the code is compared, so an item with this code but another description stays
    // unchanged.
    if (RecordExists(db, QStringLiteral("SystemPayIn"), QStringLiteral("Code = ?"), {code}))
        return;
    db.Execute(QStringLiteral("INSERT INTO SystemPayIn (Code, Description, ShortDescription, "
                              "System) VALUES (?, ?, ?, 1)"),
               {code, item.description, item.shortDescription});
}

void InsertPayOutItem(db::Database &db, const PayOutItem &item)
{
    const QString code = QString::fromUtf8(item.code);
    if (RecordExists(db, QStringLiteral("SystemPayOut"), QStringLiteral("Code = ?"), {code}))
        return;
    // System is always 1. Each 1/0 flag goes through db::YesNo; for example, ika 1 gives
    // YesNo(true).
    db.Execute(QStringLiteral("INSERT INTO SystemPayOut (Description, ShortDescription, IKA, FMY, "
                              "InitialMasterPrc, InitialClientPrc, System, MaxAmntIKA, Code) "
                              "VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)"),
               {item.description, item.shortDescription, db::YesNo(item.ika != 0),
                db::YesNo(item.fmy != 0), item.initialMasterPrc, item.initialClientPrc,
                db::YesNo(item.maxAmntIKA != 0), code});
}

void InsertPayTerm(db::Database &db, const PayTermRow &term)
{
    // Unlike the item inserters, this checks nothing first. The Id is taken from the row as given.
    db.Execute(QStringLiteral("INSERT INTO PayTerms (Id, PayTerm, PayTermMonth, PayTermPrc, "
                              "PayTermShort) VALUES (?, ?, ?, ?, ?)"),
               {term.id, term.payTerm, term.payTermMonth, term.payTermPrc, term.payTermShort});
}

void InsertScript(db::Database &db, const ScriptRow &script)
{
    // ScriptObject is always 'Teachers' and ScriptSystem always db::kYes. Only the remaining
    // fields come from the row.
    db.Execute(
        QStringLiteral("INSERT INTO Scripts (ScriptObject, ScriptMenu, ScriptNo, "
                       "ScriptOrderNo, ScriptSystem, ScriptTitle) "
                       "VALUES ('Teachers', ?, ?, ?, ?, ?)"),
        {script.scriptMenu, script.scriptNo, script.scriptOrderNo, db::kYes, script.scriptTitle});
}

namespace {

// Rules of one kind ("In" or "Out") that some term link names and whose item exists.
std::vector<std::int64_t> LinkedRules(db::Database &db, const QString &kind,
                                      const QString &onlyCode)
{
    // `kind` fills every %1. For "Out" this joins SystemPayOut, RelationsPayOut and
    // RelationsPayOutTerms. The inner joins keep only rules whose item exists and that have at
    // least one term link. DISTINCT returns a rule with several links once.
    QString sql = QStringLiteral("SELECT DISTINCT RelationsPay%1.ID FROM SystemPay%1 "
                                 "INNER JOIN RelationsPay%1 "
                                 "ON SystemPay%1.ID = RelationsPay%1.SystemPay%1_ID "
                                 "INNER JOIN RelationsPay%1Terms "
                                 "ON RelationsPay%1.ID = RelationsPay%1Terms.RelationsPay%1_Id")
                      .arg(kind);
    db::Params params;
    // An empty onlyCode adds no filter, so rules of every item are returned.
    if (!onlyCode.isEmpty()) {
        sql += QStringLiteral(" WHERE SystemPay%1.Code = ?").arg(kind);
        params.push_back(onlyCode);
    }
    // Rule ids come back in ascending order, so links are added rule by rule in that order.
    sql += QStringLiteral(" ORDER BY RelationsPay%1.ID").arg(kind);
    std::vector<std::int64_t> ids;
    for (db::Recordset rs = db.Query(sql, params); !rs.Eof(); rs.MoveNext())
        ids.push_back(rs.Field(0).toInt());
    return ids;
}

} // namespace

void LinkRules(db::Database &db, const QString &kind, const std::vector<int> &payTerms,
               const QString &onlyCode)
{
    const QString links = QStringLiteral("RelationsPay%1Terms").arg(kind);
    const QString condition = QStringLiteral("RelationsPay%1_Id = ? AND PayTerm_Id = ?").arg(kind);
    const QString insert =
        QStringLiteral("INSERT INTO %1 (RelationsPay%2_Id, PayTerm_Id) VALUES (?, ?)")
            .arg(links, kind);
    // All rules are read before any insert, so links added here do not change the set being
    // walked.
    for (const std::int64_t rule : LinkedRules(db, kind, onlyCode)) {
        for (const int term : payTerms) {
            // Example: rule 7 is linked only to term 3 and payTerms is {35}. (7, 35) is absent, so
            // it is inserted; a second run finds it and adds nothing.
            if (!RecordExists(db, links, condition, {rule, term}))
                db.Execute(insert, {rule, term});
        }
    }
}

void LinkRulesToPayTerm(db::Database &db, int payTerm)
{
    // The braces give an empty QString, so rules of every item are linked, first earnings and then
    // deductions.
    LinkRules(db, QStringLiteral("In"), {payTerm}, {});
    LinkRules(db, QStringLiteral("Out"), {payTerm}, {});
}

void SetSystemValue(StepContext &ctx, const QString &column, const db::Value &value)
{
    // The row is chosen by ctx.systemId; other rows of System are untouched.
    ctx.db.Execute(QStringLiteral("UPDATE System SET %1 = ? WHERE Id = ?").arg(column),
                   {value, ctx.systemId});
}

void CopyReportDefinition(StepContext &ctx, const QString &reportKey)
{
    // AttachSide's result qualifies the RS table of each attached file, as in "<name>.RS".
    const QString master = ctx.AttachSide(ctx.ReportMastersPath(), QStringLiteral("rptmaster"));
    const QString reports = ctx.AttachSide(ctx.ReportsPath(), QStringLiteral("rpts"));
    // A definition that the file has already is kept: a second copy of a key (and of its id)
    // would only confuse the report engine.
    if (RecordExists(ctx.db, reports + QStringLiteral(".RS"), QStringLiteral("RptKey = ?"),
                     {reportKey}))
        return;
    // When the master has several rows with the key, the earliest by rowid is copied. When it has
    // none, nothing is inserted.
    ctx.db.Execute(QStringLiteral("INSERT INTO %1.RS (RptKey, id, Title, Status, Def, OwnerId, "
                                  "ModDate, Type) SELECT RptKey, id, Title, Status, Def, OwnerId, "
                                  "ModDate, Type FROM %2.RS WHERE RptKey = ? ORDER BY rowid "
                                  "LIMIT 1")
                       .arg(reports, master),
                   {reportKey});
}

void NoticeReporter::Message(Icon icon, const QString &title, const QString &text)
{
    // A Warning stays a warning; every other icon is stored as Information.
    ctx_.notices.push_back(
        {icon == Icon::Warning ? UpgradeMessage::Icon::Warning : UpgradeMessage::Icon::Information,
         title, text});
}

db::Database OpenTempDb(const StepContext &ctx)
{
    db::Database::OpenOptions options;
    options.readOnly = true;
    return db::Database::Open(ctx.TempDbPath(), options);
}

void InsertKpk(db::Database &db, const KpkRow &row)
{
    // Without a dateFrom the column is left out of the insert, so DateFrom takes the column's
    // default.
    if (row.dateFrom)
        Run(db,
            "INSERT INTO Osyk_Kpk (Code, Description, cPRC, mPRC, aPRC, DateFrom) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {row.code, row.description, row.cPRC, row.mPRC, row.aPRC, row.dateFrom});
    else
        Run(db, "INSERT INTO Osyk_Kpk (Code, Description, cPRC, mPRC, aPRC) VALUES (?, ?, ?, ?, ?)",
            {row.code, row.description, row.cPRC, row.mPRC, row.aPRC});
}

} // namespace schema::upgrade_detail
