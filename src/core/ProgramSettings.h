#pragma once

// Settings that are not options of the login dialog: the credentials key and the
// list server. They live in the per-user settings file of the program folder, which
// also holds the stored credentials; the environment can override the key.

#include <QString>
#include <string>
#include <vector>

class QSettings;
struct ClientSettings;

inline constexpr char kSettingsFileName[] = "admora.ini";

// The settings file's path in the program folder, made owner-only from its first byte
// on and narrowed again when someone widened it; empty when it cannot be made so.
QString OwnerOnlySettingsFile(const QString& programFolder);

// "credentialskey" (exactly 8 bytes, else ignored), replaced by a valid
// ADMORA_CREDENTIALS_KEY; "listserver" as HOST[:PORT], ignored when malformed.
void LoadProgramSettings(ClientSettings& settings, const QString& programFolder);

// "lastserver": the caption of the server the last Connect went to, as the server list
// shows it; empty when none was stored.
std::string LoadLastServer(const QString& programFolder);
// File errors are ignored: the next start only selects the first row.
void SaveLastServer(const QString& programFolder, const std::string& caption);
// "listserver", as the login dialog took it; the next start begins with it.
void SaveListServer(const QString& programFolder, const std::string& address);

// "OpenServers": the captions of the servers open when the run ended, in the order of
// their tabs, for "Reopen the open servers at the next start".
std::vector<std::string> LoadOpenServers(const QString& programFolder);
// File errors are ignored: the next start opens no server by itself.
void SaveOpenServers(const QString& programFolder, const std::vector<std::string>& captions);

// The settings file at path made when missing and narrowed to its owner's rights; false
// when it cannot be made or opened. A settings write keeps those rights.
bool MakeOwnerOnly(const QString& path);
// A byte text of the file, taken as written even where a comma made a list of it.
std::string ReadSettingsText(const QSettings& file, const QString& key);
