/*
 * Builds the text of a numbered print script: the common prefix followed by one or more files from
 * the data folder's "reports" directory, read as UTF-8 in order; a missing file throws Error
 * naming its path.
 */
#include "platform/report/report_engine.h"
#include "platform/support/script_prefix.h"

#include <QDir>
#include <QFile>

namespace report {

namespace {

// Numbers whose script spans several files, in reading order; any other number is a single file of
// its own.
std::vector<int> TextsOf(int number)
{
    switch (number) {
    case 200:
        return {2001, 2002};
    case 504:
        return {5041, 5042};
    case 505:
        return {5051, 5052, 5053};
    default:
        return {number};
    }
}

} // namespace

QString ReportScriptText(int number, const QString &dataDir)
{
    QString script = ScriptPrefix::Text();
    for (const int text : TextsOf(number)) {
        QFile file(QDir(dataDir).filePath(QStringLiteral("reports/%1.txt").arg(text)));
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Δεν βρέθηκε το σενάριο εκτύπωσης %1 (%2).")
                            .arg(text)
                            .arg(QDir::toNativeSeparators(file.fileName())));
        script += QString::fromUtf8(file.readAll());
    }
    return script;
}

} // namespace report
