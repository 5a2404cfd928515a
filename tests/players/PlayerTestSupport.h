#pragma once

// Byte strings and a recorder of what the player model tells the session.

#include "players/PlayerEvents.h"
#include "players/ServerPlayer.h"

#include <initializer_list>
#include <string>
#include <vector>

inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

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
