#pragma once

// Requests to the game server that more than one window makes, each with what goes
// with it on this side.

#include "core/ServerSenders.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PlayerRoster;

// TO_GAME_PRIVATE_MESSAGE with the recipients head and the text; once it is queued, the
// message goes into the history of every recipient still online (historyFolder: the
// server's, ServerHistoryFolder). historyFailures, when given, gets a line for each
// history that could not be written.
SendResult SendPrivateMessage(GameSender& sender, const PlayerRoster& players, const QString& historyFolder,
                              std::string_view ignoredReply, std::string_view payload,
                              std::int64_t utcMilliseconds, QStringList* historyFailures = nullptr);
// TO_GAME_UPDATE_LEVELS; an empty list has nothing to ask for and sends nothing.
SendResult SendUpdateLevels(GameSender& sender, const std::vector<std::string>& levels);
