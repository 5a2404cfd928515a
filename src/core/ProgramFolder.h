#pragma once

// Where the user's files live: the options file, the stored credentials and the
// private-message histories. An executable's folder is no place for them on Linux.
// They are the staff member's own: the folder and everything the client writes in it
// are owner-only, whatever the umask.

#include <QString>

class QSaveFile;

// homeOption (from --home), else $ADMORA_HOME, else $XDG_CONFIG_HOME/admora/, else
// ~/.config/admora/. Made absolute, created owner-only when missing, ending in "/".
QString ProgramFolder(const QString& homeOption);

// Takes away what other users may do in the folder and below it (left there by an
// older client or by hand). The line for the log when something was changed, else empty.
QString TightenProgramFolder(const QString& folder);

// Opens a file for writing whose content nobody but the owner may read, even for the
// moment between its creation and its first byte.
[[nodiscard]] bool OpenOwnerOnly(QSaveFile& file);
// Creates the folder, and every folder missing above it, owner-only.
bool MakeOwnerOnlyFolder(const QString& path);

// Whether path names the folder itself or anything beneath it, links resolved.
bool IsInsideFolder(const QString& path, const QString& folder);
