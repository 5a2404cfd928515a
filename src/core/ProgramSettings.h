#pragma once

// Settings that are not options of the login dialog: the credentials key and the
// list server. They live in the per-user settings file of the program folder, which
// also holds the stored credentials; the environment can override the key.

#include <QString>

struct ClientSettings;

inline constexpr char kSettingsFileName[] = "admora.ini";

// The settings file's path in the program folder, made owner-only from its first byte
// on and narrowed again when someone widened it; empty when it cannot be made so.
QString OwnerOnlySettingsFile(const QString& programFolder);
// After a write: the replacing write keeps the rights, but a widened file is narrowed again.
void KeepSettingsFileOwnerOnly(const QString& path);

// "credentialskey" (exactly 8 bytes, else ignored), replaced by a valid
// ADMORA_CREDENTIALS_KEY; "listserver" as HOST[:PORT], ignored when malformed.
void LoadProgramSettings(ClientSettings& settings, const QString& programFolder);
