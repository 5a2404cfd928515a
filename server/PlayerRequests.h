#pragma once

// What staff clients do with the players online: their own attributes, chat, toall
// lines, private and admin messages, warps, disconnects, level updates and locations.

#include <string_view>

class TGameService;
struct TStaffSession;
struct TWorld;

class TPlayerRequests final {
public:
    TPlayerRequests(TWorld& world, TGameService& game) : m_world(world), m_game(game) {}
    // False when the identifier is not one of this group's.
    bool Handle(TStaffSession& session, int id, std::string_view payload);

private:
    void SetOwnAttributes(TStaffSession& session, std::string_view payload);
    void Toall(TStaffSession& session, std::string_view payload);
    void PrivateMessage(TStaffSession& session, std::string_view payload);
    void ChatLine(TStaffSession& session, std::string_view payload);
    void AdminMessageAll(TStaffSession& session, std::string_view payload);
    void AdminMessage(TStaffSession& session, std::string_view payload);
    void Warp(TStaffSession& session, std::string_view payload);
    void Disconnect(TStaffSession& session, std::string_view payload);
    void UpdateLevels(TStaffSession& session, std::string_view payload);
    void Location(TStaffSession& session, std::string_view payload);

    TWorld& m_world;
    TGameService& m_game;
};
