#pragma once

// A recorder of what the player model tells the session; byte strings come from the
// shared test support.

#include "players/PlayerEvents.h"
#include "players/ServerPlayer.h"
#include "support/BytePrinting.h"

#include <string>
#include <vector>

class RecordingEvents final : public PlayerEvents {
public:
    void AddPlayer(TServerPlayer& player) override { calls.push_back("add " + std::to_string(player.id)); }
    void RefreshPlayer(TServerPlayer& player, int aspect) override {
        calls.push_back("refresh " + std::to_string(player.id) + " " + std::to_string(aspect));
    }
    void RemovePlayer(TServerPlayer& player) override {
        calls.push_back("remove " + std::to_string(player.id));
    }
    void UpdatePlayerCount() override { calls.push_back("count"); }
    void SendToGame(int id, std::string_view payload) override {
        calls.push_back("send " + std::to_string(id) + " " + std::string(payload));
    }

    std::vector<std::string> calls;
};
