#pragma once

// The options file "controlconfig.txt": key=value lines (nickname, the four flags, notifications,
// time stamps, whether the password is remembered and whether the open servers are opened
// again) in the program folder.

#include <QString>
#include <string>
#include <string_view>
#include <vector>

struct ClientSettings;
class CredentialStore;

inline constexpr char kOptionsFileName[] = "controlconfig.txt";

// The value of the first line whose text before its first "=" equals key without
// regard to case; everything after that "=", untrimmed; empty when no line has it.
std::string OptionValue(const std::vector<std::string>& lines, std::string_view key);

// Nothing is read, not even the stored credentials, when the file does not exist.
// credentials may be null (no store this run).
void LoadOptions(ClientSettings& settings, const QString& programFolder, CredentialStore* credentials);

// Replaces the file as a whole, so a crash mid-write leaves the old one; write
// failures are ignored.
void SaveOptions(const ClientSettings& settings, const QString& programFolder, CredentialStore* credentials);
