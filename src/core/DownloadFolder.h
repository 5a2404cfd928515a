#pragma once

// Each run downloads into a private folder of its own in the temporary folder, named
// after the user and the process ("admora-<uid>-<pid>-XXXXXX"), removed when the run
// ends. A run that was killed cannot remove its own, so every start clears away the
// folders of this user's runs that are no longer alive. Each game server downloads into
// a folder of its own inside it, so two servers' files of the same name never meet.

#include <QString>
#include <string_view>

class DownloadFolder final {
public:
    // Clears the folders of ended runs below tempPath, then makes this run's.
    explicit DownloadFolder(const QString& tempPath);
    ~DownloadFolder();
    DownloadFolder(const DownloadFolder&) = delete;
    DownloadFolder& operator=(const DownloadFolder&) = delete;

    // Ending in "/"; empty when the folder could not be made.
    const QString& path() const { return m_path; }
    // The server's folder inside it, made owner-only when missing; ending in "/", empty
    // when it could not be made.
    QString serverPath(std::string_view serverName) const;

private:
    QString m_path;
};

// The folders below tempPath that this user's ended runs left behind; a symbolic link,
// a folder of another user or of a live process is never touched.
void RemoveEndedRunFolders(const QString& tempPath);

// Removes the folder and everything in it without following a symbolic link anywhere;
// false when anything stayed.
bool RemoveFolderTree(const QString& path);
