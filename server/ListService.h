#pragma once

// The list server: a login, the list of game servers, and the end of the conversation.

#include "PeerConnection.h"

#include <vector>

struct World;

class ListService final : public PeerHandler {
public:
    // The logins are checked against the first world; records lead to the worlds in turn.
    explicit ListService(std::vector<World*> worlds) : m_worlds(std::move(worlds)) {}

    void HandleMessage(PeerConnection& peer, int id, std::string_view payload) override;
    void HandleRawMessage(PeerConnection& peer, std::string_view rawMessage) override;
    void PeerClosed(PeerConnection&) override {}

private:
    std::string ServerListPayload() const;

    std::vector<World*> m_worlds;
};
