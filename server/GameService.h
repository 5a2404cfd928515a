#pragma once

// The game server: staff logins, the players online, and the dispatch of every request
// to the group of handlers that answers it.

#include "AccountRequests.h"
#include "FileRequests.h"
#include "PeerConnection.h"
#include "PlayerRequests.h"
#include "ServerTextRequests.h"
#include "StaffSession.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct OnlinePlayer;
struct World;

class GameService final : public PeerHandler {
public:
    explicit GameService(World& world);

    void PeerOpened(PeerConnection& peer);
    void HandleMessage(PeerConnection& peer, int id, std::string_view payload) override;
    void HandleRawMessage(PeerConnection& peer, std::string_view rawMessage) override;
    void PeerClosed(PeerConnection& peer) override;
    // Moves downloads along while their clients keep up.
    void Tick();

    // Told to every logged-in staff client.
    void AnnounceArrival(const OnlinePlayer& player);
    void AnnounceChange(const OnlinePlayer& player, const std::vector<int>& indices);
    void AnnounceDeparture(int playerId);
    void SendToAll(int id, std::string_view payload);
    // A toall line to every staff client but its sender and those that ignore mass messages.
    void SendToallLine(int senderId, std::string_view text);
    // False when the player is not a logged-in staff client.
    bool SendToPlayer(int playerId, int id, std::string_view payload);
    void DisconnectPlayer(int playerId, const std::string& message);
    std::vector<int> StaffPlayerIds() const;

    // A bot got a private message; it may answer.
    std::function<void(int botId, int senderId)> onMessageToBot;
    // A staff client removed a bot.
    std::function<void(int botId)> onBotDisconnected;

private:
    void Login(StaffSession& session, std::string_view payload);
    void Refuse(StaffSession& session, const std::string& message);

    World& m_world;
    AccountRequests m_accountRequests;
    PlayerRequests m_playerRequests;
    ServerTextRequests m_textRequests;
    FileRequests m_fileRequests;
    std::map<int, StaffSession> m_sessions;
    int m_nextSessionId = 1;
};
