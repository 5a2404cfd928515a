#include "core/DownloadFolder.h"

#include "core/ServerFolderName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString OwnPrefix() {
    return QStringLiteral("admora-%1-").arg(geteuid());
}

// The pid of a folder name of ours, or 0.
pid_t RunOf(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix))
        return 0;
    const qsizetype dash = name.indexOf(u'-', prefix.size());
    if (dash <= prefix.size())
        return 0;
    bool ok = false;
    const qlonglong pid = name.mid(prefix.size(), dash - prefix.size()).toLongLong(&ok);
    return ok && pid > 0 && pid == static_cast<pid_t>(pid) ? static_cast<pid_t>(pid) : 0;
}

// A process of another user counts as alive: the folder waits for a later start.
bool IsAlive(pid_t pid) {
    return kill(pid, 0) == 0 || errno != ESRCH;
}

bool OpenedAsOwnFolder(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

// Empties the folder open as fd; closes fd.
bool EmptyFolder(int fd) {
    DIR* folder = fdopendir(fd);
    if (folder == nullptr) {
        close(fd);
        return false;
    }
    bool whole = true;
    while (const dirent* entry = readdir(folder)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        struct stat info {};
        if (fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            whole = false;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            const int child = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            whole = child >= 0 && EmptyFolder(child) && unlinkat(fd, name, AT_REMOVEDIR) == 0 && whole;
        } else {
            whole = unlinkat(fd, name, 0) == 0 && whole;
        }
    }
    closedir(folder);
    return whole;
}

} // namespace

bool RemoveFolderTree(const QString& path) {
    // Without a trailing "/", which would make the last name follow a link after all.
    const QByteArray local = QFile::encodeName(QDir::cleanPath(path));
    const int fd = open(local.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!OpenedAsOwnFolder(fd)) {
        close(fd);
        return false;
    }
    return EmptyFolder(fd) && rmdir(local.constData()) == 0;
}

void RemoveEndedRunFolders(const QString& tempPath) {
    const QString prefix = OwnPrefix();
    const QDir temp(tempPath);
    const QStringList names =
        temp.entryList({prefix + u'*'}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const pid_t pid = RunOf(name, prefix);
        if (pid == 0 || pid == getpid() || IsAlive(pid))
            continue;
        RemoveFolderTree(temp.filePath(name));
    }
}

DownloadFolder::DownloadFolder(const QString& tempPath) {
    RemoveEndedRunFolders(tempPath);
    // Never a fixed name in the shared temporary folder, which another user could have prepared.
    QTemporaryDir folder(
        QDir(tempPath).filePath(OwnPrefix() + QString::number(getpid()) + QStringLiteral("-XXXXXX")));
    if (!folder.isValid())
        return;
    folder.setAutoRemove(false);
    m_path = folder.path() + u'/';
}

DownloadFolder::~DownloadFolder() {
    if (!m_path.isEmpty())
        RemoveFolderTree(m_path);
}

QString DownloadFolder::serverPath(std::string_view serverName) const {
    if (m_path.isEmpty())
        return {};
    const QString folder = m_path + ServerFolderName(serverName) + u'/';
    const QByteArray local = QFile::encodeName(QDir::cleanPath(folder));
    if (mkdir(local.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    // An existing name must be a folder of ours, never a link someone put there.
    struct stat info {};
    if (lstat(local.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return {};
    return folder;
}
