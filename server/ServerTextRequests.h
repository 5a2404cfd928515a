#pragma once

// The game server's script flags, options and folder configuration.

#include <string_view>

struct TStaffSession;
struct TWorld;

class TServerTextRequests final {
public:
    explicit TServerTextRequests(TWorld& world) : m_world(world) {}
    bool Handle(TStaffSession& session, int id, std::string_view payload);

private:
    void SendFlags(TStaffSession& session);
    void SetFlags(TStaffSession& session, std::string_view payload);

    TWorld& m_world;
};
