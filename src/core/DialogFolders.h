#pragma once

// Where a file dialog opens: in the folder last used for the same purpose, or in the
// user's home folder, never in the program folder, whose files (the enciphered password
// among them) are one click from an upload or an overwrite there. The folders are kept
// in the settings file from one run to the next.

#include <QString>

enum class DialogPurpose { Upload, SaveLog, SaveHistory, SaveText, SaveCopy };

QString DialogStartFolder(const QString& programFolder, DialogPurpose purpose);
// The folder of a path the user chose; one inside the program folder is not remembered.
void RememberDialogFolder(const QString& programFolder, DialogPurpose purpose, const QString& chosenPath);
