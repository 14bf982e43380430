#include "platform/files/run_folder.h"

#include "platform/files/file_lock.h"
#include "testing/scoped_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A home, a system temporary folder and a session runtime folder of the test's own, the
// application-data and cache folders below the home.
struct Sandbox {
    explicit Sandbox(fixtures::ScopedEnvironment &environment)
    {
        home = dir.filePath(QStringLiteral("home"));
        temp = dir.filePath(QStringLiteral("tmp"));
        runtime = dir.filePath(QStringLiteral("runtime"));
        for (const QString &folder : {home, temp, runtime})
            QDir().mkpath(folder);
        environment.Set("HOME", home);
        environment.Set("TMPDIR", temp);
        environment.Set("XDG_RUNTIME_DIR", runtime);
        for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.Unset(name);
    }
    QTemporaryDir dir;
    QString home;
    QString temp;
    QString runtime;
};

bool Under(const QString &path, const QString &folder)
{
    const QString clean = QDir::cleanPath(path);
    const QString top = QDir::cleanPath(folder);
    return clean == top || clean.startsWith(top + QLatin1Char('/'));
}

// Every file and folder below `folder`, by its path inside it.
QStringList EntriesBelow(const QString &folder)
{
    QStringList entries;
    QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        entries << entry.fileName();
        if (entry.isDir() && !entry.isSymLink())
            for (const QString &inner : EntriesBelow(entry.filePath()))
                entries << entry.fileName() + QLatin1Char('/') + inner;
    }
    return entries;
}

// The run folders lie in the application-data folder below the home, whatever the session's
// runtime folder is and whatever Qt makes of it: never in it, never in the system's temporary
// folder, where Qt puts its stand-in for a runtime folder it refuses.
TEST(RunFolder, LiesInTheApplicationDataFolderWhateverTheRuntimeFolderIs)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char *name;
        bool set;
        int mode;            // of the runtime folder
        bool ownedByAnother; // only when the test runs as root
    } cases[] = {
        {"Unset", false, 0700, false},         {"Empty", true, -1, false},
        {"Private", true, 0700, false},        {"OpenToOthers", true, 0755, false},
        {"AnotherAccounts", true, 0700, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ownedByAnother && !root)
            continue;
        fixtures::ScopedEnvironment environment;
        Sandbox sandbox(environment);
        const QByteArray runtime = QFile::encodeName(sandbox.runtime);
        if (!c.set)
            environment.Unset("XDG_RUNTIME_DIR");
        else if (c.mode < 0)
            environment.Set("XDG_RUNTIME_DIR", QString());
        else
            EXPECT_EQ(::chmod(runtime.constData(), mode_t(c.mode)), 0);
        if (c.ownedByAnother) {
            ASSERT_EQ(::chown(runtime.constData(), 65534, 65534), 0);
        }
        // Whatever Qt makes of the variable, a folder of its own or its stand-in.
        const QString qtRuntime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        const QStringList runtimeBefore = EntriesBelow(sandbox.runtime);
        const QStringList tempBefore = EntriesBelow(sandbox.temp);

        const QString runs = files::RunFoldersRoot();
        auto run = std::make_unique<files::RunFolder>();

        ASSERT_TRUE(run->isValid()) << runs.toStdString();
        EXPECT_EQ(run->root(), runs);
        EXPECT_TRUE(Under(runs, sandbox.home)) << runs.toStdString();
        EXPECT_FALSE(Under(runs, QDir::tempPath())) << runs.toStdString();
        EXPECT_FALSE(Under(runs, sandbox.runtime)) << runs.toStdString();
        if (!qtRuntime.isEmpty()) {
            EXPECT_FALSE(Under(runs, qtRuntime)) << qtRuntime.toStdString();
        }
        EXPECT_EQ(Mode(runs), 0700u);
        EXPECT_EQ(Mode(run->path()), 0700u);
        EXPECT_EQ(EntriesBelow(sandbox.runtime), runtimeBefore);
        EXPECT_EQ(EntriesBelow(sandbox.temp), tempBefore);
        const QString path = run->path();
        run.reset();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

bool Present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void MakeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("letter");
}

void Link(const QString &target, const QString &link)
{
    QDir().mkpath(QFileInfo(link).absolutePath());
    EXPECT_TRUE(QFile::link(target, link)) << link.toStdString();
}

// The places a cleaning looks at, and a folder of the account's own that a link points at.
struct Places {
    explicit Places(const Sandbox &sandbox)
        : documents(QDir(sandbox.home).filePath(QStringLiteral("Documents"))),
          runs(files::RunFoldersRoot()),
          runtimeFormer(QDir(sandbox.runtime).filePath(QStringLiteral("ravelt-runs"))),
          cacheFormer(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                          .filePath(QStringLiteral("ravelt-runs")))
    {
        const passwd *account = ::getpwuid(::geteuid());
        tempStandIn =
            QDir(sandbox.temp)
                .filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(account->pw_name));
        tempFormer = QDir(tempStandIn).filePath(QStringLiteral("ravelt-runs"));
        MakeFile(QDir(documents).filePath(QStringLiteral("letter.txt")));
        MakeFile(QDir(documents).filePath(QStringLiteral("2023/payroll.ods")));
    }
    QString documents;
    QString runs;
    QString runtimeFormer;
    QString cacheFormer;
    QString tempStandIn; // Qt's stand-in for a runtime folder, in the system's temporary folder
    QString tempFormer;
};

struct AfterCleaning {
    QStringList kept;
    QStringList gone;
};

// A killed run's folder in `root` with a link inside to the account's documents.
AfterCleaning AbandonedWithALink(const Places &p, const QString &root)
{
    const QString run = Abandoned(root, QStringLiteral("run-killed"), true);
    Link(p.documents, QDir(run).filePath(QStringLiteral("documents")));
    return {{}, {run}};
}

// Nothing is made, locked or removed through a link, wherever it lies: a run folder's name, a
// root, the folder above a former root, a lock file, an entry inside a run folder; nor is
// another account's folder removed. The documents a link points at stay as they were, also
// when a run makes its own folder afterwards.
TEST(RunFolder, NothingIsMadeOrRemovedThroughALink)
{
    const struct {
        const char *name;
        std::function<AfterCleaning(const Places &)> arrange;
        bool asRootOnly = false;
    } cases[] = {
        {"RunLinkInTheRoot",
         [](const Places &p) -> AfterCleaning {
             const QString link = QDir(p.runs).filePath(QStringLiteral("run-old"));
             Link(p.documents, link);
             return {{link}, {}};
         }},
        {"RunLinkInAFormerRoot",
         [](const Places &p) -> AfterCleaning {
             QStringList links;
             for (const QString &former : {p.runtimeFormer, p.tempFormer, p.cacheFormer}) {
                 links << QDir(former).filePath(QStringLiteral("run-old"));
                 Link(p.documents, links.back());
             }
             return {links, {}};
         }},
        {"RunLinkInAFormerRootOpenToAll",
         [](const Places &p) -> AfterCleaning {
             const QString link = QDir(p.cacheFormer).filePath(QStringLiteral("run-old"));
             Link(p.documents, link);
             EXPECT_TRUE(QFile::setPermissions(p.cacheFormer, QFile::Permissions(0x7777)));
             return {{link}, {}};
         }},
        {"LinkInsideAKilledRun", [](const Places &p) { return AbandonedWithALink(p, p.runs); }},
        {"LinkInsideAKilledRunOfAFormerRoot",
         [](const Places &p) {
             AfterCleaning after = AbandonedWithALink(p, p.cacheFormer);
             after.gone << p.cacheFormer;
             return after;
         }},
        {"StandInAboveAFormerRootIsALink",
         [](const Places &p) -> AfterCleaning {
             Abandoned(QDir(p.documents).filePath(QStringLiteral("ravelt-runs")),
                       QStringLiteral("run-killed"), true);
             Link(p.documents, p.tempStandIn);
             return {{p.tempStandIn}, {}};
         }},
        {"FormerRootIsALink",
         [](const Places &p) -> AfterCleaning {
             Abandoned(p.documents, QStringLiteral("run-killed"), true);
             Link(p.documents, p.runtimeFormer);
             Link(p.documents, p.cacheFormer);
             return {{p.runtimeFormer, p.cacheFormer}, {}};
         }},
        {"RootIsALink",
         [](const Places &p) -> AfterCleaning {
             Abandoned(p.documents, QStringLiteral("run-killed"), true);
             Link(p.documents, p.runs);
             return {{p.runs}, {}};
         }},
        {"LockFilesAreLinks",
         [](const Places &p) -> AfterCleaning {
             const QString missing = QDir(p.documents).filePath(QStringLiteral("made.txt"));
             Link(missing, QDir(p.cacheFormer).filePath(QStringLiteral(".lock")));
             const QString run = Abandoned(p.runs, QStringLiteral("run-killed"), false);
             Link(missing, QDir(run).filePath(QStringLiteral(".run")));
             return {{run}, {}};
         }},
        {"AnotherAccountsRun",
         [](const Places &p) -> AfterCleaning {
             const QString run = Abandoned(p.runs, QStringLiteral("run-foreign"), true);
             EXPECT_EQ(::chown(QFile::encodeName(run).constData(), 65534, 65534), 0);
             return {{run}, {}};
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asRootOnly && ::geteuid() != 0)
            continue;
        fixtures::ScopedEnvironment environment;
        Sandbox sandbox(environment);
        const Places places(sandbox);
        const AfterCleaning expected = c.arrange(places);
        const QStringList documents = EntriesBelow(places.documents);

        files::RemoveAbandonedRunFolders();
        {
            const files::RunFolder run;
        }

        EXPECT_EQ(EntriesBelow(places.documents), documents);
        for (const QString &path : expected.kept)
            EXPECT_TRUE(Present(path)) << path.toStdString();
        for (const QString &path : expected.gone)
            EXPECT_FALSE(Present(path)) << path.toStdString();
    }
}

// What killed runs left where earlier versions kept the run folders (the session's runtime
// folder, Qt's stand-in for it in the system's temporary folder, the cache folder) goes at the
// next cleaning, and those places with it once empty; a run alive there keeps its folder.
TEST(RunFolder, TheCleaningAlsoEmptiesTheFormerPlaces)
{
    fixtures::ScopedEnvironment environment;
    Sandbox sandbox(environment);
    const passwd *account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    ASSERT_TRUE(Under(cache, sandbox.home)) << cache.toStdString();
    const QString former = QStringLiteral("ravelt-runs");
    const QString runtimeRoot = QDir(sandbox.runtime).filePath(former);
    const QString tempRoot =
        QDir(sandbox.temp)
            .filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(account->pw_name) +
                      QLatin1Char('/') + former);
    const QString cacheRoot = QDir(cache).filePath(former);
    for (const QString &folder : {runtimeRoot, tempRoot, cacheRoot}) {
        Abandoned(folder, QStringLiteral("run-killed"), true);
        Abandoned(folder, QStringLiteral("run-early"), false);
    }
    // A run of the earlier version still alive in the runtime folder.
    const QString alive = Abandoned(runtimeRoot, QStringLiteral("run-alive"), false);
    files::FileLock aliveLock(QDir(alive).filePath(QStringLiteral(".run")), 0600);
    ASSERT_TRUE(aliveLock.TryAlone());

    files::RemoveAbandonedRunFolders();

    EXPECT_EQ(RunsIn(runtimeRoot), QStringList{QStringLiteral("run-alive")});
    EXPECT_TRUE(QFileInfo::exists(QDir(alive).filePath(QStringLiteral("TarvinoPro.tpf"))));
    EXPECT_FALSE(QFileInfo::exists(tempRoot));
    EXPECT_FALSE(QFileInfo::exists(cacheRoot));

    aliveLock.Release();
    files::RemoveAbandonedRunFolders();
    EXPECT_FALSE(QFileInfo::exists(runtimeRoot));
}

} // namespace
