#pragma once

// The private-message history of one account on one game server: a text file in that
// server's folder below the folder "pms" of the program folder, one entry per message
// sent or received, appended as it goes.
// Entries are a header ("You (date time):" or "Opposite (...):"), an empty line,
// the message lines, an empty line and "---", each line ended by CR LF.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QDateTime;
class Player;

inline constexpr std::string_view kHistorySent = "You";
inline constexpr std::string_view kHistoryReceived = "Opposite";

// Letters, digits and "_" stay; every other byte becomes "%" and its three-digit
// decimal value, so no account name can leave the folder or name another file.
std::string EscapeHistoryName(std::string_view account);
// The folder of one game server's histories, "pms/<escaped server name>/" of the program
// folder, ending in "/"; two servers never share one, whatever their players are called.
QString ServerHistoryFolder(const QString& programFolder, std::string_view serverName);
// ServerHistoryFolder, made owner-only when missing. The first server to ask while no
// server has a folder yet takes over the histories kept when there was one for all.
QString OpenServerHistoryFolder(const QString& programFolder, std::string_view serverName);
// historyFolder: a server's, ending in "/".
QString HistoryFilePath(const QString& historyFolder, std::string_view account);

// "24.12.2002 18:03:11"; the time is left out at exactly midnight.
std::string HistoryTimeText(const QDateTime& localTime);
// The entry's bytes; text is the message as a comma list.
std::string FormatHistoryEntry(std::string_view who, std::string_view timeText, std::string_view text);
// For each of the newest 50 entries, newest first: its header, then its lines as a comma list.
std::vector<std::string> ParseHistory(std::string_view contents);

// Nothing is written for a text of blanks only. Empty when the entry was written or there
// was nothing to write; otherwise the system's reason, for the caller to report.
[[nodiscard]] QString AppendHistory(const QString& historyFolder, const Player& player, std::string_view who,
                                    std::string_view text, std::int64_t utcMilliseconds);
// The log's and the message window's words for an entry that AppendHistory could not write.
QString HistoryWriteFailureText(std::string_view nickname, const QString& reason);
// Empty when the account has no history yet. Reads from the end of the file only as far
// as the entries it returns.
std::vector<std::string> LoadHistory(const QString& historyFolder, const Player& player);
