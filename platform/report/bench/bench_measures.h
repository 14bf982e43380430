#pragma once

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <tuple>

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

// The processor seconds the process has used so far (all its threads): a rate per processor
// second does not move with the load that other programs put on the machine.
inline double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The pages of a PDF file, read a block at a time so that counting them does not add the file's
// size to the peak memory of the run.
inline int PdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Every page object says "/Type /Page" (and the page tree "/Type /Pages").
    const QByteArray page("/Type /Page");
    const QByteArray tree("/Type /Pages");
    int pages = 0;
    QByteArray block;
    while (!file.atEnd()) {
        block += file.read(1 << 20);
        // A match is judged once the block holds all of "/Type /Pages" from where it starts;
        // what may begin a match is carried to the next block.
        const qsizetype judged = file.atEnd() ? block.size() : block.size() - (tree.size() - 1);
        qsizetype at = block.indexOf(page);
        for (; at >= 0 && at < judged; at = block.indexOf(page, at + 1))
            if (block.mid(at, tree.size()) != tree)
                ++pages;
        block = block.mid(std::max<qsizetype>(judged, 0));
    }
    return pages;
}

// The one `T` made from `args` for the whole benchmark program (a school of each size): made at
// its first use, kept to the end, so that every benchmark of that size shares it.
template <typename T, typename... Args> T &Kept(Args... args)
{
    static std::map<std::tuple<Args...>, std::unique_ptr<T>> kept;
    std::unique_ptr<T> &made = kept[std::make_tuple(args...)];
    if (!made)
        made = std::make_unique<T>(args...);
    return *made;
}

} // namespace benchmeasures
