#include "files/insurance/apd_run.h"

#include "common/lookups.h"
#include "files/insurance/apd_records.h"
#include "pay/engine/run_lookups.h"
#include "platform/support/text_converter.h"

#include <optional>

namespace insurance {

namespace {

ApdCase CaseOf(const db::Recordset &row, const QString &key)
{
    const auto text = [&](const char *name) {
        const db::Value value = row.Field(QLatin1String(name));
        return value.isNull() ? QString() : value.toString().trimmed();
    };
    return {text("SurName"), text("Name"), text("FathersName"), key};
}

ApdRunResult Stopped()
{
    ApdRunResult result;
    result.kind = ApdRunResult::Kind::Stopped;
    return result;
}

ApdRunResult Refused(const QString &text, bool critical = false)
{
    ApdRunResult result;
    result.kind = ApdRunResult::Kind::Refused;
    result.message = text;
    result.critical = critical;
    return result;
}

// Every line through the capitals without accents, at its length.
void Write(files::AnsiLineFile &file, const QString &line, int length)
{
    file.WriteLine(TextConverter::UpperNoAccents(line), length);
}

} // namespace

QString ApdFileName(const QString &fundName)
{
    return fundName.isEmpty() ? QStringLiteral("CSL01")
                              : QStringLiteral("CSL01[") + fundName + QStringLiteral("]");
}

bool OsykListAvailable(db::Database &database)
{
    return database.TableExists(QStringLiteral("Osyk_all")) &&
           database.Scalar(QStringLiteral("SELECT COUNT(*) FROM Osyk_all")).toInt() > 0;
}

ApdRunResult WriteApdFile(db::Database &database, const ApdRunInput &input)
{
    // Both walks read one state of the file: record 1 sums the very pays the lines declare. A
    // save at another workstation waits for the end of the reading, not for the file. Inside a
    // transaction of the caller's, that one holds the state already.
    std::optional<db::ReadTransaction> snapshot;
    if (database.TransactionDepth() == 0)
        snapshot.emplace(database);
    // Read row by row, once for the totals and once for the lines: whatever the number of pays,
    // one row is in memory.
    db::Recordset rows = database.QueryForward(input.selectionSql);
    int total = 0;
    const auto keepGoing = [&](int done) { return !input.progress || input.progress(done, total); };
    // The rules' codes, read once for the run; the pays themselves are read row by row.
    pay::RunLookups lookups;
    try {
        const ApdTotals totals = GatherApdTotals(database, rows, input.params, &lookups);
        total = totals.rows;
        if (!keepGoing(0))
            return Stopped();
        ApdStop stop;
        const std::optional<QString> record1 = BuildRecord1(database, input.companyId, input.params,
                                                            totals, input.clock().date(), stop);
        if (!record1)
            return Refused(stop.text, stop.critical);

        files::AnsiLineFile file;
        if (!file.Open(input.folder, ApdFileName(input.fundName)))
            return Refused(file.error(), true);
        Write(file, *record1, kRecord1Length);

        ApdRunResult result;
        bool first = true;
        std::int64_t previousMaster = 0;
        int done = 0;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            if (!keepGoing(++done)) {
                file.Abandon();
                return Stopped();
            }
            if (!ApdPayRowRule(database, rows, input.params, &lookups))
                continue;
            const std::int64_t master = rows.Field(QStringLiteral("PayMasterId")).toInt();
            const bool newEmployee = first || master != previousMaster;
            previousMaster = master;
            first = false;
            if (newEmployee) {
                bool nameCase = false;
                const std::optional<QString> record2 = BuildRecord2(rows, nameCase, stop);
                if (nameCase) {
                    result.cases.push_back(CaseOf(rows, QStringLiteral("frmTeachersTools")));
                } else {
                    if (!record2)
                        return Refused(stop.text);
                    Write(file, *record2, kRecord2Length);
                }
                // Every case of the employee is listed at once, the AMKA beside the names.
                if (input.checkAmka && AmkaMissing(rows))
                    result.cases.push_back(CaseOf(rows, QStringLiteral("AMKA")));
            }
            const std::optional<ApdLine3> own =
                FillRow3(database, rows, input.params, 0, stop, &lookups);
            if (!own)
                return Refused(stop.text);
            Write(file, own->line, kRecord3Length);
            if (input.checkOsyk && own->period.specialInsurance == QLatin1String("00") &&
                !OsykCombinationExists(database, own->activity, own->speciality, own->coverChosen))
                result.cases.push_back(CaseOf(rows, QStringLiteral("OSYK_Codes")));
            result.payIds.push_back(rows.Field(QStringLiteral("PayId")).toInt());
            for (const int extra : ExtraLineNumbers(database, rows, &lookups)) {
                const std::optional<ApdLine3> line =
                    FillRow3(database, rows, input.params, extra, stop, &lookups);
                if (!line)
                    return Refused(stop.text);
                Write(file, line->line, kRecord3Length);
            }
        }
        if (!result.cases.empty()) {
            result.kind = ApdRunResult::Kind::CasesFound;
            result.payIds.clear();
            return result;
        }
        Write(file, QStringLiteral("EOF"), 3);
        result.lines = file.lines();
        if (!file.Commit())
            return Refused(file.error(), true);
        result.kind = ApdRunResult::Kind::Written;
        result.path = file.finalPath();
        return result;
    } catch (const files::FieldRefused &refused) {
        return Refused(refused.text());
    } catch (const files::LineRefused &refused) {
        return Refused(QStringLiteral("Δεν δημιουργήθηκε αρχείο.\r\n\r\n") + refused.text());
    }
}

} // namespace insurance
