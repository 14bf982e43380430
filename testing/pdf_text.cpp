/*
 * Runs pdftotext -layout with its output sent to standard out and decodes that output as UTF-8.
 * Gives an empty string when the run takes longer than 60 seconds or exits with a non-zero code.
 */
#include "testing/pdf_text.h"

#include <QProcess>
#include <QStringList>

namespace fixtures {

QString PdfLayoutText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace fixtures
