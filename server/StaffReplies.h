#pragma once

// Answers to one staff client.

#include <cstdint>
#include <string>
#include <string_view>

struct StaffSession;

void Reply(StaffSession& session, int id, std::string_view payload);
// A line in the client's log.
void LogLine(StaffSession& session, std::string_view text);
// Says so in the log when the account lacks the right.
bool HasRight(StaffSession& session, std::uint32_t right, std::string_view action);
// A private message as it reaches a client: a title item, then the comma list of its lines.
std::string PrivateMessageText(std::string_view commaListText);
