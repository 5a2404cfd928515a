#pragma once

// What staff clients do with the players online: their own attributes, chat, toall
// lines, private and admin messages, warps, disconnects, level updates and locations.

#include <string_view>

class GameService;
struct StaffSession;
struct World;

class PlayerRequests final {
public:
    PlayerRequests(World& world, GameService& game) : m_world(world), m_game(game) {}
    // False when the identifier is not one of this group's.
    bool Handle(StaffSession& session, int id, std::string_view payload);

private:
    void SetOwnAttributes(StaffSession& session, std::string_view payload);
    void Toall(StaffSession& session, std::string_view payload);
    void PrivateMessage(StaffSession& session, std::string_view payload);
    void ChatLine(StaffSession& session, std::string_view payload);
    void AdminMessageAll(StaffSession& session, std::string_view payload);
    void AdminMessage(StaffSession& session, std::string_view payload);
    void Warp(StaffSession& session, std::string_view payload);
    void Disconnect(StaffSession& session, std::string_view payload);
    void UpdateLevels(StaffSession& session, std::string_view payload);
    void Location(StaffSession& session, std::string_view payload);

    World& m_world;
    GameService& m_game;
};
