#pragma once

// A recorder of what the player model tells the session, and the main window's
// hand-over of those events to the player list (also used by the benchmark).

#include "core/Player.h"
#include "core/PlayerEvents.h"
#include "core/PlayerListModel.h"
#include "support/BytePrinting.h"

#include <string>
#include <vector>

class RecordingEvents final : public PlayerEvents {
public:
    void AddPlayer(Player& player) override { calls.push_back("add " + std::to_string(player.id)); }
    void RefreshPlayer(Player& player, int aspect) override {
        calls.push_back("refresh " + std::to_string(player.id) + " " + std::to_string(aspect));
    }
    void RemovePlayer(Player& player) override {
        calls.push_back("remove " + std::to_string(player.id));
    }
    void UpdatePlayerCount() override { calls.push_back("count"); }
    SendResult SendToGame(int id, std::string_view payload) override {
        calls.push_back("send " + std::to_string(id) + " " + std::string(payload));
        return SendResult::Queued;
    }

    std::vector<std::string> calls;
};

// The session's events, passed on to the list as the main window does.
class ListEvents final : public PlayerEvents {
public:
    explicit ListEvents(PlayerListModel& model) : m_model(model) {}
    void AddPlayer(Player& player) override { m_model.AddPlayer(player); }
    void RefreshPlayer(Player& player, int aspect) override { m_model.RefreshPlayer(player, aspect); }
    void RemovePlayer(Player& player) override { m_model.RemovePlayer(player); }
    void UpdatePlayerCount() override {}
    SendResult SendToGame(int, std::string_view) override { return SendResult::Queued; }

private:
    PlayerListModel& m_model;
};
