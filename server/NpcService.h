/*
 * Declares the handler that keeps one Session per connected peer and routes its messages to Login
 * or Dispatch, depending on loggedIn.
 */
#pragma once

// The NPC server: staff logins, then NPCs with their scripts and flags, classes,
// weapons and the level list.

#include "PeerConnection.h"

#include <map>
#include <string>

struct NpcRecord;
struct World;

class NpcService final : public PeerHandler {
public:
    explicit NpcService(World& world) : m_world(world) {}

    // Must run before the peer's first message, because HandleMessage ignores peers without a
    // session.
    void PeerOpened(PeerConnection& peer);
    void HandleMessage(PeerConnection& peer, int id, std::string_view payload) override;
    void HandleRawMessage(PeerConnection& peer, std::string_view rawMessage) override;
    // Removes the session and with it the stored peer pointer; SendToAll would otherwise use a
    // peer that is gone.
    void PeerClosed(PeerConnection& peer) override { m_sessions.erase(peer.sessionId); }

private:
    struct Session {
        // Not owned; set in PeerOpened.
        PeerConnection* peer = nullptr;
        bool loggedIn = false;
        std::string account;
    };

    void Login(Session& session, std::string_view payload);
    void Dispatch(Session& session, int id, std::string_view payload);
    void SendNpcProperties(const NpcRecord& npc);
    void SendToAll(int id, std::string_view payload);
    void Log(Session& session, const std::string& text);
    void AddNpc(Session& session, std::string_view payload);
    void WarpNpc(Session& session, std::string_view payload);
    void SetNpcText(Session& session, std::string_view payload, bool script);
    void SetWeapon(Session& session, std::string_view payload);
    void SendWeapon(Session& session, const std::string& name);

    World& m_world;
    // References to a Session stay valid while other sessions are added, as std::map does not move
    // its elements.
    std::map<int, Session> m_sessions;
    int m_nextSessionId = 1;
};
