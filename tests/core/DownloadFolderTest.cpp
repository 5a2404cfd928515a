/*
 * Checks the download folder of a run, and the clearing of folders left by ended runs, on the real
 * file system. Folder names carry a user id and a process id, so the tests build names for living,
 * ended and foreign processes and see which ones RemoveEndedRunFolders takes. A second temporary
 * directory is reached by links from the first, and its keep.txt shows whether a removal followed
 * one. The code needs POSIX calls such as fork and chown.
 */
#include "core/DownloadFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A pid that belonged to a process of ours and is free now.
pid_t EndedPid() {
    const pid_t child = fork();
    // The child leaves through _exit so that it does not run the parent's exit handlers or write
    // its buffered output a second time.
    if (child == 0)
        _exit(0);
    // Without the wait the child would stay a zombie, and its pid would still count as taken.
    waitpid(child, nullptr, 0);
    return child;
}

// User 1000 and pid 4321 give "admora-1000-4321-AbC123". An empty tail gives the prefix up to the
// last dash.
QString RunFolderName(pid_t pid, const char* tail = "AbC123") {
    return QStringLiteral("admora-%1-%2-%3").arg(geteuid()).arg(pid).arg(QLatin1String(tail));
}

// A failed ASSERT leaves just this helper; the calling test goes on.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

class DownloadFolderTest : public ::testing::Test {
protected:
    QString MakeFolder(const QString& name) {
        const QString path = temp.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path + "/files"));
        Touch(path + "/files/a.nw");
        return path;
    }

    QTemporaryDir temp;
    // What a hostile link would reach.
    QTemporaryDir elsewhere;
};

TEST_F(DownloadFolderTest, EachRunHasAFolderNamedAfterItThatGoesWithIt) {
    QString path;
    {
        // The inner scope ends the folder's life, so the checks after it see what its destructor
        // left.
        DownloadFolder folder(temp.path());
        path = folder.path();
        ASSERT_FALSE(path.isEmpty());
        // The closing slash lets callers append a name directly.
        EXPECT_TRUE(path.endsWith('/'));
        EXPECT_TRUE(QFileInfo(path).fileName().isEmpty());
        EXPECT_TRUE(QDir(path).dirName().startsWith(RunFolderName(getpid(), "")));
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                  QFile::Permissions());
        ASSERT_TRUE(QDir().mkpath(path + "files/sub"));
        Touch(path + "files/sub/a.nw");
        // A link inside leads out; removing the folder must not follow it.
        Touch(elsewhere.filePath("keep.txt"));
        ASSERT_TRUE(QFile::link(elsewhere.path(), path + "files/out"));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("keep.txt")));
}

TEST_F(DownloadFolderTest, EachServerHasAFolderOfItsOwnInsideTheRunsThatNoLinkCanStandFor) {
    DownloadFolder folder(temp.path());
    const QString classic = folder.serverPath("Quarv Classic");
    const QString sandbox = folder.serverPath("Quarv Sandbox");
    ASSERT_FALSE(classic.isEmpty());
    // A replaced character becomes '%' and its code in three digits: a space is 32, a dot 46 and a
    // slash 47. So "../x" turns into one flat name that cannot climb out of the run's folder.
    EXPECT_EQ(classic, folder.path() + "Quarv%032Classic/");
    EXPECT_NE(classic, sandbox);
    EXPECT_TRUE(QFileInfo(sandbox).isDir());
    // The mask covers Qt's group and other bits.
    EXPECT_EQ(QFileInfo(QDir::cleanPath(classic)).permissions() & 0x0077, 0);
    EXPECT_EQ(folder.serverPath("Quarv Classic"), classic) << "asked again";
    EXPECT_EQ(folder.serverPath("../x"), folder.path() + "%046%046%047x/");

    ASSERT_TRUE(QFile::link(elsewhere.path(), folder.path() + "Trap"));
    EXPECT_TRUE(folder.serverPath("Trap").isEmpty());
}

TEST_F(DownloadFolderTest, AStartClearsAwayOnlyTheFoldersOfThisUsersEndedRuns) {
    const pid_t ended = EndedPid();
    const QString endedRun = MakeFolder(RunFolderName(ended));
    ASSERT_TRUE(QFile::link(elsewhere.path(), endedRun + "/files/out"));
    Touch(elsewhere.filePath("keep.txt"));
    const QStringList kept = {
        MakeFolder(RunFolderName(getppid())),
        MakeFolder(QStringLiteral("admora-%1-%2-AbC123").arg(geteuid() + 1).arg(ended)),
        MakeFolder(QStringLiteral("admora-%1-x%2-AbC123").arg(geteuid()).arg(ended)),
        MakeFolder(QStringLiteral("admora-sandbox-AbC123")),
    };
    // A link named as an ended run's folder: neither it nor what it points at is touched.
    const QString link = temp.filePath(RunFolderName(ended, "LiNk00"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), link));

    RemoveEndedRunFolders(temp.path());
    EXPECT_FALSE(QFileInfo::exists(endedRun));
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path + "/files/a.nw")) << path.toStdString();
    // isSymLink looks at the link itself, where exists would follow it.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("keep.txt")));
}

TEST_F(DownloadFolderTest, AFolderOfAnotherOwnerIsNeverRemoved) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const QString path = MakeFolder(RunFolderName(EndedPid()));
    // The name still carries this user's id and an ended pid, so the owner on disk is the one
    // thing that can save the folder.
    ASSERT_EQ(chown(QFile::encodeName(path).constData(), 4242, 4242), 0);
    RemoveEndedRunFolders(temp.path());
    EXPECT_TRUE(QFileInfo::exists(path + "/files/a.nw"));
    EXPECT_FALSE(RemoveFolderTree(path));
    EXPECT_TRUE(QFileInfo::exists(path + "/files/a.nw"));
}

} // namespace
