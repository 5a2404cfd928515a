#pragma once

// The list server: a login, the list of game servers, and the end of the conversation.

#include "PeerConnection.h"

struct TWorld;

class TListService final : public TPeerHandler {
public:
    explicit TListService(TWorld& world) : m_world(world) {}

    void HandleMessage(TPeerConnection& peer, int id, std::string_view payload) override;
    void HandleRawMessage(TPeerConnection& peer, std::string_view rawMessage) override;
    void PeerClosed(TPeerConnection&) override {}

private:
    std::string ServerListPayload() const;

    TWorld& m_world;
};
