#pragma once

// A session for the window benchmarks in which nothing is sent and nobody is online:
// the windows get the services they need, and the measured work stays theirs.

#include "core/PlayerEvents.h"

class NoSession final : public PlayerEvents {
public:
    SendResult SendToGame(int, std::string_view) override { return SendResult::NotConnected; }
    void AddPlayer(Player&) override {}
    void RefreshPlayer(Player&, int) override {}
    void RemovePlayer(Player&) override {}
    void UpdatePlayerCount() override {}
};
