/*
 * Keeps prepared SQLite statements for reuse and maps result column names to indexes. ColumnNames
 * builds two hash tables once per statement so a look-up is a hash probe, with a scan only for
 * "Table.Column". StatementCache shares each KeptStatement with its users and stamps every use
 * from one counter, so eviction picks the least recently used entry while a user still holding it
 * keeps it unfinalized. ChangesSchema judges a statement by its first keyword alone.
 */
#include "platform/db/statement_cache.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>

namespace db::detail {

ColumnNames::ColumnNames(QStringList names, QStringList tables)
    : names_(std::move(names)), tables_(std::move(tables))
{
    for (int i = 0; i < int(names_.size()); ++i) {
        const QString folded = names_[i].toLower();
        // Each spelling maps to the first column of its folded name: for "Name", "NAME" both
        // tables give 0 for either spelling.
        const int column = folded_.contains(folded) ? folded_.value(folded) : i;
        folded_.insert(folded, column);
        if (!exact_.contains(names_[i]))
            exact_.insert(names_[i], column);
    }
}

int ColumnNames::Find(const QString &name) const
{
    if (const auto it = exact_.constFind(name); it != exact_.constEnd())
        return it.value();
    if (const auto it = folded_.constFind(name.toLower()); it != folded_.constEnd())
        return it.value();
    return FindQualified(name);
}

namespace {

// A join in brackets names the repeats of a column "ID:1", "ID:2"; the table tells them apart.
QStringView WithoutDuplicateMark(const QString &name)
{
    // Only a colon followed by digits alone is a mark: "ID:2" gives "ID", while "ID:" and ":2"
    // stay whole.
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0 || colon == name.size() - 1)
        return name;
    for (qsizetype i = colon + 1; i < name.size(); ++i)
        if (!name[i].isDigit())
            return name;
    return QStringView(name).left(colon);
}

} // namespace

int ColumnNames::FindQualified(const QString &name) const
{
    // The last dot splits, so "A.B.C" is column C of table "A.B"; no dot, or one at either end,
    // finds nothing.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return -1;
    const QString table = name.left(dot);
    const QString column = name.mid(dot + 1);
    for (int i = 0; i < int(names_.size()) && i < int(tables_.size()); ++i)
        if (WithoutDuplicateMark(names_[i]).compare(column, Qt::CaseInsensitive) == 0 &&
            tables_[i].compare(table, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

KeptStatement::~KeptStatement()
{
    sqlite3_finalize(stmt);
}

std::shared_ptr<KeptStatement> StatementCache::Find(const QString &sql)
{
    ++lookups_;
    const auto it = statements_.constFind(sql);
    if (it == statements_.constEnd())
        return nullptr;
    ++hits_;
    it.value()->lastUse = ++clock_;
    return it.value();
}

void StatementCache::Keep(const QString &sql, const std::shared_ptr<KeptStatement> &statement)
{
    if (capacity_ <= 0)
        return;
    // Each eviction scans every entry for the smallest lastUse, the latest tick given by Find or
    // Keep.
    while (int(statements_.size()) >= capacity_) {
        const auto oldest =
            std::min_element(statements_.begin(), statements_.end(),
                             [](const auto &a, const auto &b) { return a->lastUse < b->lastUse; });
        statements_.erase(oldest);
    }
    statement->lastUse = ++clock_;
    statements_.insert(sql, statement);
}

void StatementCache::Drop(const QString &sql, const KeptStatement *statement)
{
    const auto it = statements_.find(sql);
    // Comparing the object stops a holder of an older statement from dropping a newer one kept
    // since under the same SQL.
    if (it != statements_.end() && it.value().get() == statement)
        statements_.erase(it);
}

void StatementCache::Clear()
{
    statements_.clear();
}

void StatementCache::SetCapacity(int capacity)
{
    capacity_ = std::max(capacity, 0);
    // Shrinking below the number kept empties the cache at once.
    if (int(statements_.size()) > capacity_)
        Clear();
}

bool ChangesSchema(const QString &sql)
{
    // The first keyword, after blanks and comments.
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < n && (sql[end].isLetter() || sql[end] == QLatin1Char('_')))
        ++end;
    const QString keyword = sql.mid(i, end - i);
    static const std::array<QLatin1String, 8> kKeywords = {
        QLatin1String("CREATE"),  QLatin1String("DROP"),   QLatin1String("ALTER"),
        QLatin1String("ATTACH"),  QLatin1String("DETACH"), QLatin1String("VACUUM"),
        QLatin1String("REINDEX"), QLatin1String("ANALYZE")};
    return std::any_of(kKeywords.begin(), kKeywords.end(), [&](QLatin1String word) {
        return keyword.compare(word, Qt::CaseInsensitive) == 0;
    });
}

} // namespace db::detail
