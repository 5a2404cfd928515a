#pragma once

// The list server: a login, the list of game servers, and the end of the conversation.

#include "PeerConnection.h"

struct World;

class ListService final : public PeerHandler {
public:
    explicit ListService(World& world) : m_world(world) {}

    void HandleMessage(PeerConnection& peer, int id, std::string_view payload) override;
    void HandleRawMessage(PeerConnection& peer, std::string_view rawMessage) override;
    void PeerClosed(PeerConnection&) override {}

private:
    std::string ServerListPayload() const;

    World& m_world;
};
