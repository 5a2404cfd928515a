#pragma once

// TO_GAME_UPDATE_LEVELS: asks the game server to reload level files, from any window
// that names a level.

#include "core/ServerSenders.h"

#include <string>
#include <vector>

// An empty list has nothing to send and counts as queued.
SendResult SendUpdateLevels(GameSender& game, const std::vector<std::string>& levels);
