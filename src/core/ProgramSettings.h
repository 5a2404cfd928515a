#pragma once

// Settings that are not options of the login dialog: the credentials key and the
// list server. They live in the per-user settings file of the program folder, which
// also holds the stored credentials; the environment can override the key.

#include <QString>

struct ClientSettings;

inline constexpr char kSettingsFileName[] = "admora.ini";

// "credentialskey" (exactly 8 bytes, else ignored), replaced by a valid
// ADMORA_CREDENTIALS_KEY; "listserver" as HOST[:PORT], ignored when malformed.
void LoadProgramSettings(ClientSettings& settings, const QString& programFolder);
