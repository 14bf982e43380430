#pragma once

#include "platform/files/files.h"
#include "platform/files/medium.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

namespace fixtures {

// Every name in a folder, hidden ones too, sorted.
inline QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Runs an outside tool to its end; its exit code, or -1 when it did not end normally.
inline int RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// Folders that stand in for mounted volumes, below one temporary folder.
class Volumes {
public:
    files::Volume Add(const QString &name, files::VolumeKind kind)
    {
        QDir(dir_.path()).mkpath(name);
        return {dir_.filePath(name), QString(), kind, std::int64_t(1) << 30};
    }
    QString Path(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// A removable drive with a set of media, each a folder of a chosen capacity: the drive's folder
// holds the files of the medium put in, the others wait on a shelf beside it. Free room is the
// capacity less what the medium's files take.
class MediaDrive : public files::Medium {
public:
    // Media numbered from 1 with the given capacities, medium `inserted` in the drive (a drive
    // made again over the folders of an earlier one takes them as they are).
    MediaDrive(const QString &folder, std::vector<std::int64_t> capacities, int inserted = 1)
        : folder_(folder), capacities_(std::move(capacities)), inserted_(inserted)
    {
        QDir().mkpath(folder_);
        for (std::size_t i = 1; i <= capacities_.size(); ++i)
            QDir().mkpath(Shelf(int(i)));
    }

    // Takes the medium out (its files back to the shelf) and puts medium `number` in; 0 leaves
    // the drive empty.
    void Insert(int number)
    {
        if (inserted_ > 0)
            Move(folder_, Shelf(inserted_));
        inserted_ = number;
        if (inserted_ > 0)
            Move(Shelf(inserted_), folder_);
    }
    int Inserted() const { return inserted_; }
    // The folder that holds medium `number`'s files now.
    QString FolderOf(int number) const { return number == inserted_ ? folder_ : Shelf(number); }
    int Count() const { return int(capacities_.size()); }

    QString Path() const override { return folder_; }
    std::int64_t BytesTotal() const override
    {
        return inserted_ > 0 ? capacities_[std::size_t(inserted_ - 1)] : -1;
    }
    std::int64_t BytesFree() const override
    {
        if (inserted_ == 0)
            return -1;
        std::int64_t used = 0;
        for (const QFileInfo &file :
             QDir(folder_).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            used += file.size();
        return std::max<std::int64_t>(BytesTotal() - used, 0);
    }
    files::VolumeKind Kind() const override { return files::VolumeKind::Removable; }
    QString Label() const override { return QStringLiteral("TarvinoPro"); }

    files::Volume AsVolume() const
    {
        return {folder_, QString(), files::VolumeKind::Removable, BytesTotal()};
    }
    // A view the backup window can own; the drive stays the test's.
    std::unique_ptr<files::Medium> View() { return std::make_unique<Proxy>(*this); }

private:
    class Proxy : public files::Medium {
    public:
        explicit Proxy(const Medium &drive) : drive_(drive) {}
        QString Path() const override { return drive_.Path(); }
        std::int64_t BytesTotal() const override { return drive_.BytesTotal(); }
        std::int64_t BytesFree() const override { return drive_.BytesFree(); }
        files::VolumeKind Kind() const override { return drive_.Kind(); }
        QString Label() const override { return drive_.Label(); }

    private:
        const Medium &drive_;
    };

    QString Shelf(int number) const { return folder_ + QStringLiteral(".shelf/%1").arg(number); }
    static void Move(const QString &from, const QString &to)
    {
        for (const QString &name : QDir(from).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::rename(QDir(from).filePath(name), QDir(to).filePath(name));
    }

    QString folder_;
    std::vector<std::int64_t> capacities_;
    int inserted_ = 0;
};

} // namespace fixtures
