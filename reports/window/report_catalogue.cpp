/*
 * Maps report menus, numbers and scripts to the codes, keys, titles, setup prefixes, order
 * choices, file captions and filter stacks that the report window uses. A report code is the menu
 * times 100 plus the number, and most functions switch on it. Node keys carry a kind prefix and
 * the script id after a dash, and IdFromKey and KeyAllowsPrintDetails read them back.
 * GetReportScript and AccountantParts read the database; the rest work on their arguments alone.
 */
#include "reports/window/report_catalogue.h"

#include "platform/db/database.h"

namespace reports {

namespace {

// A null field counts as no.
bool Yes(const db::Value &value)
{
    return !value.isNull() && value.toBool();
}

} // namespace

// Menu 5, number 4 gives 504. Numbers must stay below 100 to keep codes distinct, since menu 4
// with number 100 would also give 500.
int ReportCode(int menu, int number)
{
    return menu * 100 + number;
}

// Menu 5 gives "r5".
QString GroupKey(int menu)
{
    return QStringLiteral("r%1").arg(menu);
}

// A non-system row gives "r9-<id>". For a system row the form flag is tested before the statistic
// flag, so system statistic id 42 gives "SystemScriptStatisticr9-42".
QString NodeKey(const CatalogueRow &row)
{
    QString prefix = QStringLiteral("r9-");
    if (row.system) {
        prefix = row.form        ? QStringLiteral("SystemScriptFrmr9-")
                 : row.statistic ? QStringLiteral("SystemScriptStatisticr9-")
                                 : QStringLiteral("Systemr9-");
    }
    return prefix + QString::number(row.id);
}

// Reads up to 15 characters after the first dash, so "Systemr9-42" gives 42. A key with no dash
// gives 0, and so does text that is not a number, since QString::toInt returns 0 on failure.
std::int64_t IdFromKey(const QString &key)
{
    const int dash = key.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return 0;
    return key.mid(dash + 1, 15).toInt();
}

// False for the form and statistic script keys that NodeKey builds; plain and system keys allow
// print details.
bool KeyAllowsPrintDetails(const QString &key)
{
    return !key.contains(QStringLiteral("ScriptStatistic")) &&
           !key.contains(QStringLiteral("ScriptFrm"));
}

// Menus 1 to 5 and 7 have titles; any other menu, 6 included, gets an empty one.
QString GroupTitle(int menu)
{
    switch (menu) {
    case 1:
        return QStringLiteral("Γενικές Καταστάσεις");
    case 2:
        return QStringLiteral("Συμβάσεις");
    case 3:
        return QStringLiteral("Δάνεια/Προκαταβολές");
    case 4:
        return QStringLiteral("Ώρες");
    case 5:
        return QStringLiteral("Μισθοδοσία");
    case 7:
        return QStringLiteral("Έντυπα");
    default:
        return QString();
    }
}

// Only the first row for the id is read; no row gives no script.
std::optional<ReportScript> GetReportScript(db::Database &db, std::int64_t id)
{
    db::Recordset rs = db.Query(QStringLiteral("SELECT ScriptMenu, ScriptNo, ScriptTitle, "
                                               "ScriptStatistic, ScriptFrm FROM Scripts "
                                               "WHERE Id = ?"),
                                {id});
    if (rs.Eof())
        return std::nullopt;
    ReportScript script;
    script.code = ReportCode(rs.Field(QStringLiteral("ScriptMenu")).toInt(),
                             rs.Field(QStringLiteral("ScriptNo")).toInt());
    script.title = rs.Field(QStringLiteral("ScriptTitle")).toString();
    // The statistic flag is tested second, so it wins when both are set. With neither, kind keeps
    // the default of ReportScript.
    if (Yes(rs.Field(QStringLiteral("ScriptFrm"))))
        script.kind = kFormReport;
    if (Yes(rs.Field(QStringLiteral("ScriptStatistic"))))
        script.kind = kStatisticReport;
    return script;
}

// 703 depends on reportTypeIndex; every other code is looked up linearly in the table. Codes not
// listed get an empty prefix, and several codes share one prefix.
QString SetupPrefix(int code, int reportTypeIndex)
{
    struct Prefix {
        int code;
        const char *prefix;
    };
    static const Prefix kPrefixes[] = {
        {100, "rTG"},    {101, "rTG"},    {102, "rTG"},    {200, "rTR"},    {300, "rTLa"},
        {301, "rTL"},    {400, "rTH"},    {401, "rTHa"},   {402, "rTHm"},   {403, "rTHp"},
        {404, "rTC"},    {406, "rTMH"},   {504, "rTPa"},   {505, "rTP"},    {506, "rTP"},
        {507, "rTPII"},  {508, "rTS2"},   {509, "rTS3"},   {510, "rTS4"},   {512, "rTS1"},
        {513, "rTFMY"},  {514, "rTFMYA"}, {517, "rTB"},    {518, "rT518"},  {520, "rTLOG"},
        {524, "rTFMYM"}, {700, "rTF1"},   {701, "rTF2"},   {702, "rTF3"},   {704, "rTF5"},
        {705, "rTF6"},   {707, "rTF707"}, {708, "rTF708"}, {709, "rTF709"}, {710, "rTRC"},
        {711, "rTRC"},   {712, "rTSal"},  {720, "rTAPD"},  {722, "rT722"}};
    if (code == 703)
        return reportTypeIndex == 0 ? QStringLiteral("rTF4A") : QStringLiteral("rTF4");
    for (const Prefix &p : kPrefixes)
        if (p.code == code)
            return QString::fromLatin1(p.prefix);
    return QString();
}

std::optional<QStringList> OrderList(int code)
{
    // Each list extends an earlier one: e has one entry, a two, c three. b and d each add a
    // different fourth entry to c.
    const QStringList e = {QStringLiteral("Αλφαβητικά")};
    const QStringList a = e + QStringList{QStringLiteral("Ανα Μητρώο")};
    const QStringList c = a + QStringList{QStringLiteral("Ανα Σύμβαση")};
    const QStringList b = c + QStringList{QStringLiteral("Ανα Ημ/νία Σύμβασης")};
    const QStringList d = c + QStringList{QStringLiteral("Ανα Τράπεζα")};
    // Codes not listed get no list, which differs from an empty list.
    switch (code) {
    case 100:
    case 101:
    case 102:
    case 300:
    case 301:
    case 400:
    case 401:
    case 402:
    case 403:
    case 406:
    case 508:
    case 509:
    case 510:
        return a;
    case 200:
        return b;
    case 504:
    case 505:
    case 512:
        return c;
    case 506:
    case 507:
        return d;
    case 513:
    case 514:
    case 517:
    case 518:
    case 524:
    case 700:
    case 701:
    case 702:
    case 703:
    case 704:
    case 705:
    case 707:
    case 708:
    case 709:
    case 712:
    case 720:
        return e;
    default:
        return std::nullopt;
    }
}

// Checks run in order: 404 ignores both options, and 200 takes only XML options 0 to 4. Everything
// else gets the generic caption.
QString FileCaption(int code, int xmlOption, int leaveOption)
{
    static const char *const kXml[] = {"XML [E3]", "XML [E7]", "XML [WSC]", "XML [WTOW]",
                                       "XML [WTO]"};
    if (code == 404)
        return QStringLiteral("XML [Ε4]");
    if (code == 517 && leaveOption == 1)
        return QStringLiteral("XML [EΑ]");
    if (code == 517 && leaveOption == 2)
        return QStringLiteral("XML [Holiday]");
    if (code == 200 && xmlOption >= 0 && xmlOption < 5)
        return QString::fromLatin1(kXml[xmlOption]);
    return QStringLiteral("Αρχείο");
}

// The same choices as FileCaption except 404. Codes with no file kind get empty text.
QString FileText(int code, int xmlOption, int leaveOption)
{
    static const char *const kXml[] = {"E3", "E7", "WSC", "WTOW", "WTO"};
    if (code == 200 && xmlOption >= 0 && xmlOption < 5)
        return QString::fromLatin1(kXml[xmlOption]);
    if (code == 517 && leaveOption == 1)
        return QStringLiteral("EA");
    if (code == 517 && leaveOption == 2)
        return QStringLiteral("WTOHoliday");
    return QString();
}

// The names of the filter controls to show, in order. 504 and 506 add the schools control only
// when the company has departments, and unlisted codes take the default stack.
QStringList StackOf(int code, bool companyHasDepartments)
{
    const QString pause = QStringLiteral("cmbPause");
    const QString branch = QStringLiteral("cmbBranch");
    const QString schools = QStringLiteral("cmdSchools");
    const QString relations = QStringLiteral("cmdRelations");
    const QString categories = QStringLiteral("cmdCategories");
    const QString teachers = QStringLiteral("cmdTeachers");
    const QString other = QStringLiteral("cmdOtherFilters");
    const QString parameters = QStringLiteral("cmdPrintParameters");
    const QString setups = QStringLiteral("fcPParam");
    switch (code) {
    case 100:
    case 101:
    case 102:
        return {pause, categories, teachers, parameters, setups};
    case 200:
        return {branch, relations, categories, teachers, other, parameters, setups};
    case 300:
    case 301:
    case 400:
    case 401:
    case 402:
    case 404:
    case 406:
    case 509:
    case 513:
    case 514:
    case 517:
    case 520:
    case 524:
        return {pause, categories, teachers, other, parameters, setups};
    case 504:
    case 506:
        if (companyHasDepartments)
            return {pause, schools, relations, categories, teachers, other, parameters, setups};
        return {pause, relations, categories, teachers, other, parameters, setups};
    case 505:
    case 507:
    case 508:
    case 510:
    case 512:
        return {pause, relations, categories, teachers, other, parameters, setups};
    case 518:
        return {pause, relations, teachers, other, parameters, setups};
    case 700:
    case 701:
    case 702:
    case 707:
    case 708:
        return {pause, teachers, parameters};
    case 703:
    case 704:
    case 705:
    case 709:
    case 712:
    case 720:
    case 722:
        return {pause, teachers, other, parameters};
    case 710:
    case 711:
        return {pause, categories, relations, teachers, other, parameters};
    default:
        return {pause, relations, categories, teachers, parameters, setups};
    }
}

} // namespace reports

namespace reports {

// Blank or whitespace-only text gives seven empty parts. Otherwise the text is split on '#' and
// padded or cut to seven, so "a#b" gives a, b and five empty parts. The split uses the untrimmed
// text, so any outer blanks stay in the first and last parts.
QStringList SplitAccountantText(const QString &text)
{
    QStringList parts = text.trimmed().isEmpty() ? QStringList() : text.split(QLatin1Char('#'));
    while (parts.size() < 7)
        parts << QString();
    return parts.mid(0, 7);
}

// Reads only the first row of System, and no row gives no parts. An empty text still gives seven
// empty parts.
std::optional<QStringList> AccountantParts(db::Database &db)
{
    db::Recordset rs = db.Query(QStringLiteral("SELECT AccountantText FROM System"));
    if (rs.Eof())
        return std::nullopt;
    return SplitAccountantText(rs.Field(0).toString());
}

} // namespace reports
