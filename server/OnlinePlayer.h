#pragma once

// A player the game server reports as online: a staff client, a bot, or the "(Server)"
// pseudo player that stands for the NPC server. Encodes itself as a player attribute list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class PlayerKind { Staff, Bot, NpcServer };

struct OnlinePlayer {
    int id = 0;
    PlayerKind kind = PlayerKind::Bot;
    std::string account;
    std::string nickname;
    std::string level = "onlinestartlocal.quarv";
    int x2 = 61;
    int y2 = 60;
    int status = 0;
    int hearts2 = 6;
    int fullHearts = 3;
    int quarvins = 0;
    int arrows = 5;
    int bombs = 10;
    int swordPower = 1;
    int shieldPower = 1;
    int headNumber = 0;
    int colors[5] = {2, 0, 10, 4, 18};
    int statusFlags = 0x10;
    int ap = 50;
    int mp = 0;
    int kills = 0;
    int deaths = 0;
    int onlineSeconds = 0;
    std::uint32_t lastIp = 0x0100007F;
    int rating = 1500;
    int ratingDeviation = 350;
    std::string animation = "idle";
    std::string bodyImage = "body.png";
    bool ignoresMassMessages = false;
};

// Every attribute a client can read, in index order.
std::string EncodeAllAttributes(const OnlinePlayer& player);
// Only the given attribute indices, each behind its code byte.
std::string EncodeAttributes(const OnlinePlayer& player, const std::vector<int>& indices);

// Applies what a staff client may set about itself (nickname, mass-message switch,
// status) and returns the indices that changed. Parsing stops at anything else.
std::vector<int> ApplyOwnAttributes(OnlinePlayer& player, std::string_view list);
