/*
 * Remembers one folder per dialog purpose in the settings file and picks the folder a dialog opens
 * in. Both functions test against the program folder: one before storing, the other again when
 * reading, as the file may hold a path from elsewhere.
 */
#include "core/DialogFolders.h"

#include "core/ProgramFolder.h"
#include "core/ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// These keys are stored in the settings file; renaming one loses the folder remembered under it.
QString KeyOf(DialogPurpose purpose) {
    switch (purpose) {
    case DialogPurpose::Upload: return QStringLiteral("Folders/upload");
    case DialogPurpose::SaveLog: return QStringLiteral("Folders/savelog");
    case DialogPurpose::SaveHistory: return QStringLiteral("Folders/savehistory");
    case DialogPurpose::SaveText: return QStringLiteral("Folders/savetext");
    case DialogPurpose::SaveCopy: return QStringLiteral("Folders/savecopy");
    }
    return {};
}

} // namespace

QString DialogStartFolder(const QString& programFolder, DialogPurpose purpose) {
    const QSettings file(programFolder + kSettingsFileName, QSettings::IniFormat);
    const QString remembered = file.value(KeyOf(purpose)).toString();
    // A remembered folder may have been deleted since or be on a drive not mounted now; the home
    // folder then takes over.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir() && !IsInsideFolder(remembered, programFolder))
        return remembered;
    const QString home = QDir::homePath();
    // A home folder that is the program folder's own is as bad a start; its parent is not.
    return IsInsideFolder(home, programFolder) ? QFileInfo(programFolder + "..").canonicalFilePath() : home;
}

void RememberDialogFolder(const QString& programFolder, DialogPurpose purpose, const QString& chosenPath) {
    const QFileInfo chosen(chosenPath);
    // A chosen "/a/log.txt" gives "/a", even when the file does not exist yet; a chosen folder is
    // kept itself.
    const QString folder = chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath();
    if (folder.isEmpty() || IsInsideFolder(folder, programFolder))
        return;
    const QString path = OwnerOnlySettingsFile(programFolder);
    if (path.isEmpty())
        return;
    QSettings file(path, QSettings::IniFormat);
    file.setValue(KeyOf(purpose), folder);
    file.sync();
}
