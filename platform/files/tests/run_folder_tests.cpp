#include "platform/files/run_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

mode_t Mode(const QString &path)
{
    struct stat info = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

QStringList RunsIn(const QString &root)
{
    return QDir(root).entryList({QStringLiteral("run-*")},
                                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder left as a killed run leaves it: its copy inside, its lock file there or not yet.
QString Abandoned(const QString &root, const QString &name, bool lockFile)
{
    const QDir folder(QDir(root).filePath(name));
    EXPECT_TRUE(folder.mkpath(QStringLiteral(".")));
    QFile copy(folder.filePath(QStringLiteral("TarvinoPro.tpf")));
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("payroll");
    if (lockFile) {
        QFile lock(folder.filePath(QStringLiteral(".run")));
        EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    return folder.path();
}

// The folders of killed runs go, whoever cleans (a start, or the next run as it makes its own);
// the folder of a run alive now stays, and goes with its run.
TEST(RunFolder, OnlyTheFoldersOfRunsThatAreGoneAreRemoved)
{
    const struct {
        const char *name;
        bool byNextRun; // the next run cleans as it makes its folder; else a start cleans
    } cases[] = {{"AtAStart", false}, {"ByTheNextRun", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString root = QDir(home.path()).filePath(QStringLiteral("runs"));
        auto live = std::make_unique<files::RunFolder>(root);
        ASSERT_TRUE(live->isValid());
        EXPECT_EQ(Mode(root), 0700u);
        EXPECT_EQ(Mode(live->path()), 0700u);
        QFile copy(live->filePath(QStringLiteral("TarvinoPro.tpf")));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        const QString killed = Abandoned(root, QStringLiteral("run-killed"), true);
        const QString killedEarly = Abandoned(root, QStringLiteral("run-early"), false);

        std::unique_ptr<files::RunFolder> next;
        if (c.byNextRun)
            next = std::make_unique<files::RunFolder>(root);
        else
            files::RemoveAbandonedRunFolders(root);

        EXPECT_FALSE(QFileInfo::exists(killed));
        EXPECT_FALSE(QFileInfo::exists(killedEarly));
        EXPECT_TRUE(QFileInfo::exists(copy.fileName()));
        EXPECT_EQ(RunsIn(root).size(), c.byNextRun ? 2 : 1);

        const QString livePath = live->path();
        live.reset();
        next.reset();
        EXPECT_FALSE(QFileInfo::exists(livePath));
        EXPECT_TRUE(RunsIn(root).isEmpty());
    }
}

TEST(RunFolder, NoRootNoFolder)
{
    QTemporaryDir home;
    QFile blocker(QDir(home.path()).filePath(QStringLiteral("runs")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const files::RunFolder run(blocker.fileName());
    EXPECT_FALSE(run.isValid());
    EXPECT_EQ(run.root(), blocker.fileName());
}

// A writer's scratch file lies in a run folder of its own, owner-only, and goes with its folder;
// without a root it does not open and says which folder it could not make.
TEST(RunFolder, AScratchFileLivesAndGoesWithItsRunFolder)
{
    QTemporaryDir home;
    const QString root = QDir(home.path()).filePath(QStringLiteral("runs"));
    QString path;
    {
        files::ScratchFile scratch(QStringLiteral("rows-XXXXXX"), root);
        ASSERT_TRUE(scratch.open());
        path = scratch.file().fileName();
        EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).absolutePath(), root);
        EXPECT_EQ(Mode(path), mode_t(0600));
        EXPECT_EQ(RunsIn(root).size(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(RunsIn(root).isEmpty());

    QFile blocker(QDir(home.path()).filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    files::ScratchFile none(QStringLiteral("rows-XXXXXX"), blocker.fileName());
    EXPECT_FALSE(none.open());
    EXPECT_TRUE(none.errorString().contains(blocker.fileName()));
}

} // namespace
