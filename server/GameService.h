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

struct TOnlinePlayer;
struct TWorld;

class TGameService final : public TPeerHandler {
public:
    explicit TGameService(TWorld& world);

    void PeerOpened(TPeerConnection& peer);
    void HandleMessage(TPeerConnection& peer, int id, std::string_view payload) override;
    void HandleRawMessage(TPeerConnection& peer, std::string_view rawMessage) override;
    void PeerClosed(TPeerConnection& peer) override;
    // Moves downloads along while their clients keep up.
    void Tick();

    // Told to every logged-in staff client.
    void AnnounceArrival(const TOnlinePlayer& player);
    void AnnounceChange(const TOnlinePlayer& player, const std::vector<int>& indices);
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
    void Login(TStaffSession& session, std::string_view payload);
    void Refuse(TStaffSession& session, const std::string& message);

    TWorld& m_world;
    TAccountRequests m_accountRequests;
    TPlayerRequests m_playerRequests;
    TServerTextRequests m_textRequests;
    TFileRequests m_fileRequests;
    std::map<int, TStaffSession> m_sessions;
    int m_nextSessionId = 1;
};
