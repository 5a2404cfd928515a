#pragma once

// Where the user's files live: the options file, the stored credentials and the
// private-message histories. An executable's folder is no place for them on Linux.

#include <QString>

// homeOption (from --home), else $ADMORA_HOME, else $XDG_CONFIG_HOME/admora/, else
// ~/.config/admora/. Made absolute, created when missing, ending in "/".
QString ProgramFolder(const QString& homeOption);
