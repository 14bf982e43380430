#pragma once

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace benchmeasures {

// The process's peak resident memory in kB, as the kernel counts it.
inline long PeakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(status.readAll());
    return QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+)")).match(text).captured(1).toLong();
}

// The pages of a PDF file.
inline int PdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Every page object says "/Type /Page" (and the page tree "/Type /Pages").
    const QByteArray bytes = file.readAll();
    return int(bytes.count("/Type /Page") - bytes.count("/Type /Pages"));
}

} // namespace benchmeasures
