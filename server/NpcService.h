#pragma once

// The NPC server: staff logins, then NPCs with their scripts and flags, classes,
// weapons and the level list.

#include "PeerConnection.h"

#include <map>
#include <string>

struct TNpcRecord;
struct TWorld;

class TNpcService final : public TPeerHandler {
public:
    explicit TNpcService(TWorld& world) : m_world(world) {}

    void PeerOpened(TPeerConnection& peer);
    void HandleMessage(TPeerConnection& peer, int id, std::string_view payload) override;
    void HandleRawMessage(TPeerConnection& peer, std::string_view rawMessage) override;
    void PeerClosed(TPeerConnection& peer) override { m_sessions.erase(peer.sessionId); }

private:
    struct Session {
        TPeerConnection* peer = nullptr;
        bool loggedIn = false;
        std::string account;
    };

    void Login(Session& session, std::string_view payload);
    void Dispatch(Session& session, int id, std::string_view payload);
    void SendNpcProperties(const TNpcRecord& npc);
    void SendToAll(int id, std::string_view payload);
    void Log(Session& session, const std::string& text);
    void AddNpc(Session& session, std::string_view payload);
    void WarpNpc(Session& session, std::string_view payload);
    void SetNpcText(Session& session, std::string_view payload, bool script);
    void SetWeapon(Session& session, std::string_view payload);
    void SendWeapon(Session& session, const std::string& name);

    TWorld& m_world;
    std::map<int, Session> m_sessions;
    int m_nextSessionId = 1;
};
