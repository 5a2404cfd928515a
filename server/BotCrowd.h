#pragma once

// Simulated players: they arrive, walk about and between levels, change their status,
// talk in toall, write to staff, answer private messages, and leave and come back.

#include <chrono>
#include <random>
#include <utility>
#include <vector>

class GameService;
struct World;

class BotCrowd final {
public:
    using Clock = std::chrono::steady_clock;

    // names: which list of nicknames the bots take, so two worlds' crowds look apart.
    BotCrowd(World& world, GameService& game, int count, std::chrono::milliseconds interval, int names = 0);
    void Tick(Clock::time_point now);
    void MessageFrom(int botId, int senderId) { m_pendingReplies.emplace_back(botId, senderId); }
    void Disconnected(int botId);

private:
    struct Bot {
        int number = 0;
        int playerId = 0;
        Clock::time_point nextAction;
    };

    void Arrive(Bot& bot);
    void Act(Bot& bot);
    void Leave(Bot& bot);
    void SendPrivateMessage(int botId, int staffId, const std::string& line);
    Clock::duration NextDelay();

    World& m_world;
    GameService& m_game;
    std::chrono::milliseconds m_interval;
    int m_names;
    std::vector<Bot> m_bots;
    std::vector<std::pair<int, int>> m_pendingReplies;
    std::mt19937 m_random{std::random_device{}()};
};
