#pragma once

// One player of the game session and the attribute list that describes it on the
// wire: one parser (ApplyAttributes) and one encoder (EncodeAttribute).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ClientSettings;
class PlayerEvents;

// The pseudo player whose location is the NPC server's address.
inline constexpr std::string_view kServerPlayerTag = "(Server)";

class Player final {
public:
    // now: the creation time, which is the first last activity.
    explicit Player(int playerId, std::int64_t now, const ClientSettings& settings);

    // events is the session's for a record of its player list; scratch records of
    // the editors pass none and so notify nobody.
    void ApplyAttributes(std::string_view list, PlayerEvents* events);
    // The value of one attribute without its code byte.
    std::string EncodeAttribute(int index) const;
    std::string EncodeId() const;
    bool IsServerPlayer() const { return nickname.find(kServerPlayerTag) != std::string::npos; }

    std::string account;
    std::string pendingMessages;
    // One of the waiting messages could not be written to the history; the read window says so.
    bool pendingNotInHistory = false;
    std::int64_t lastActivity;
    std::string nickname;
    double hearts = 3.0;
    std::int32_t fullHearts = 3;
    std::int32_t quarvins = 0;
    std::int32_t arrows = 5;
    std::int32_t bombs = 10;
    std::int32_t glovePower = 1;
    std::int32_t value7 = 1;
    std::int32_t swordPower = 1;
    std::string swordImage = "sword1.gif";
    std::int32_t shieldPower = 1;
    std::string shieldImage = "shield1.gif";
    std::string animation = "idle";
    std::string headImage = "head0.gif";
    std::string text12;
    std::array<std::int32_t, 5> colors = {2, 0, 10, 4, 18};
    std::int32_t id;
    double x;
    double y;
    std::int32_t value17 = 2;
    std::uint32_t statusFlags = 0x10;
    std::int32_t value19 = 0;
    std::string level;
    std::string image21;
    std::int32_t value22 = 0;
    bool hasPacked23 = false;
    std::int32_t packed23 = 0;
    std::int32_t value24 = -1;
    std::int32_t value25 = -1;
    std::int32_t mp = 0;
    std::int32_t kills = 0;
    std::int32_t deaths = 0;
    std::int32_t onlineSeconds = 0;
    std::uint32_t lastIp = 0;
    std::int32_t value31 = 0;
    std::int32_t ap = 50;
    std::string bodyImage = "body.png";
    std::int32_t rating = 1500;
    std::int32_t ratingDeviation = 350;
    std::int32_t status = 0;

private:
    // Applies the entry at the front of list and drops it; false ends the parse.
    bool ApplyEntry(std::string_view& list, PlayerEvents* events);
    void ReadSword(std::string_view& value);
    void ReadShield(std::string_view& value);
    void ReadHead(std::string_view& value);
};

// Asks the game server where the server pseudo player is, since its location is the
// NPC server's address; for any other player nothing is sent.
void RequestPlayerLocation(const Player& player, PlayerEvents& events);
