#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

// The owner's bits of a file or folder stay; nobody else's.
bool Tighten(const QFileInfo& entry) {
    const QFileDevice::Permissions now = QFile::permissions(entry.filePath());
    if ((now & kOthers) == 0)
        return false;
    const QFileDevice::Permissions owner = entry.isDir() ? kOwnerFolder : (now & ~kOthers) | kOwnerFile;
    return QFile::setPermissions(entry.filePath(), owner);
}

} // namespace

QString ProgramFolder(const QString& homeOption) {
    QString folder = homeOption;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("ADMORA_HOME");
    if (folder.isEmpty()) {
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // XDG says a relative XDG_CONFIG_HOME is to be ignored.
        if (config.isEmpty() || QDir::isRelativePath(config))
            config = QDir::homePath() + "/.config";
        folder = config + "/admora";
    }
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    // A folder we cannot make only means nothing gets saved; the run goes on.
    MakeOwnerOnlyFolder(folder);
    return folder.endsWith('/') ? folder : folder + '/';
}

QString TightenProgramFolder(const QString& folder) {
    const QFileInfo top(folder);
    if (!top.isDir() || top.isSymLink())
        return {};
    bool changed = Tighten(top);
    // Links are left alone: what they point at is not ours to change.
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (!entry.isSymLink() && Tighten(entry))
            changed = true;
    }
    if (!changed)
        return {};
    return QCoreApplication::translate("ProgramFolder",
                                       "Other users could read the program folder %1; it is now yours only.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)));
}

bool OpenOwnerOnly(QSaveFile& file) {
    // The new file is written under another name and renamed at commit; its modes go with it.
    return file.open(QIODevice::WriteOnly) && file.setPermissions(kOwnerFile);
}

bool MakeOwnerOnlyFolder(const QString& path) {
    // Each folder made here is the owner's only, not just the last: the umask decides nothing.
    QStringList missing;
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo(folder).isDir();
         folder = QFileInfo(folder).path()) {
        if (missing.contains(folder))
            return false;
        missing.prepend(folder);
    }
    for (const QString& folder : missing)
        if (!QDir().mkdir(folder) || !QFile::setPermissions(folder, kOwnerFolder))
            return false;
    return true;
}

bool IsInsideFolder(const QString& path, const QString& folder) {
    const QString inner = QFileInfo(path).canonicalFilePath();
    QString outer = QFileInfo(folder).canonicalFilePath();
    if (inner.isEmpty() || outer.isEmpty())
        return false;
    if (!outer.endsWith('/'))
        outer += '/';
    return inner == outer.chopped(1) || inner.startsWith(outer);
}
