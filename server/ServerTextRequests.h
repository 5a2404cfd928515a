#pragma once

// The game server's script flags, options and folder configuration.

#include <string_view>

struct StaffSession;
struct World;

class ServerTextRequests final {
public:
    explicit ServerTextRequests(World& world) : m_world(world) {}
    bool Handle(StaffSession& session, int id, std::string_view payload);

private:
    void SendFlags(StaffSession& session);
    void SetFlags(StaffSession& session, std::string_view payload);

    World& m_world;
};
