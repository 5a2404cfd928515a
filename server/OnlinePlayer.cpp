/*
 * Turns a player into the attribute list sent to clients and applies the attributes a client sends
 * about itself. Each entry is a code byte, index + 32, followed by a value whose form depends on
 * the index. Nothing separates the entries, so a reader must know the form of every index to find
 * the next one.
 */
#include "OnlinePlayer.h"

#include "protocol/WireCodec.h"

#include <algorithm>

namespace {

// Each index here needs its own case in EncodeValue, or its code byte would be sent without a
// value. Index 33 is absent because it is only accepted in ApplyOwnAttributes.
constexpr int kAllIndices[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18,
                               19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 35, 36, 53};

// Packs 12 bits of rating and 9 bits of deviation into three bytes of 7 bits, each raised by 32.
// For 1500 and 350: 1500 / 32 = 46 gives 78, the remainder 28 * 4 + 2 gives 146, and 350 % 128 =
// 94 gives 126. The clamps keep the parts from running into each other.
std::string RatingBytes(int rating, int deviation) {
    rating = std::clamp(rating, 0, 127 * 32 + 31);
    deviation = std::clamp(deviation, 0, 511);
    std::string bytes;
    bytes.push_back(static_cast<char>(rating / 32 + 32));
    bytes.push_back(static_cast<char>((rating % 32) * 4 + deviation / 128 + 32));
    bytes.push_back(static_cast<char>(deviation % 128 + 32));
    return bytes;
}

std::string EncodeValue(const OnlinePlayer& player, int index) {
    switch (index) {
    case 0: return EncodeStr1(player.nickname);
    case 1: return EncodeNum1(player.fullHearts);
    case 2: return EncodeNum1(player.hearts2);
    case 3: return EncodeNum3(player.quarvins);
    case 4: return EncodeNum1(player.arrows);
    case 5: return EncodeNum1(player.bombs);
    case 6: return EncodeNum1(1);
    case 7: return EncodeNum1(1);
    // Powers 1 to 4 and 1 to 3 travel as the built-in sword and shield images.
    case 8: return EncodeNum1(std::clamp(player.swordPower, 0, 4));
    case 9: return EncodeNum1(std::clamp(player.shieldPower, 0, 3));
    case 10: return EncodeStr1(player.animation);
    case 11: return EncodeNum1(std::clamp(player.headNumber, 0, 99));
    case 12: return EncodeStr1("");
    // Five values in a row without a count.
    case 13: {
        std::string colors;
        for (int color : player.colors)
            colors += EncodeNum1(color);
        return colors;
    }
    case 15: return EncodeNum1(player.x2);
    case 16: return EncodeNum1(player.y2);
    case 17: return EncodeNum1(2);
    case 18: return EncodeNum1(player.statusFlags);
    case 19: return EncodeNum1(0);
    case 20: return EncodeStr1(player.level);
    case 21: return EncodeStr1("");
    case 22: return EncodeNum1(0);
    case 23: return EncodeNum1(0);
    case 24: return EncodeNum3(0);
    case 25: return EncodeNum2(0);
    case 26: return EncodeNum1(player.mp);
    case 27: return EncodeNum3(player.kills);
    case 28: return EncodeNum3(player.deaths);
    case 29: return EncodeNum3(player.onlineSeconds);
    case 30: return EncodeNum5(player.lastIp);
    case 31: return EncodeNum3(0);
    case 32: return EncodeNum1(player.ap);
    case 35: return EncodeStr1(player.bodyImage);
    case 36: return RatingBytes(player.rating, player.ratingDeviation);
    case 53: return EncodeNum1(player.status);
    default: return {};
    }
}

}  // namespace

std::string EncodeAttributes(const OnlinePlayer& player, const std::vector<int>& indices) {
    std::string list;
    for (int index : indices) {
        list.push_back(static_cast<char>(index + 32));
        list += EncodeValue(player, index);
    }
    return list;
}

std::string EncodeAllAttributes(const OnlinePlayer& player) {
    return EncodeAttributes(player, std::vector<int>(std::begin(kAllIndices), std::end(kAllIndices)));
}

std::vector<int> ApplyOwnAttributes(OnlinePlayer& player, std::string_view list) {
    std::vector<int> changed;
    std::size_t position = 0;
    // Every entry needs a code byte and a value byte. This condition also keeps the start of the
    // substr below within the list.
    while (position + 2 <= list.size()) {
        const int index = static_cast<unsigned char>(list[position]) - 32;
        const int value = static_cast<unsigned char>(list[position + 1]) - 32;
        if (index == 0) {
            // For the nickname the value byte is its length: bytes 32, 35 and "Bob" give index 0
            // and length 3, and the next entry starts 5 bytes on. A length beyond the end takes
            // what is left and ends the loop.
            const std::size_t length = value > 0 ? static_cast<std::size_t>(value) : 0;
            const std::string nickname(TrimControl(list.substr(position + 2, length)));
            position += 2 + length;
            // Only the pseudo player may look like the NPC server, or clients would connect to it.
            if (!nickname.empty() && nickname != player.nickname &&
                nickname.find("(Server)") == std::string::npos) {
                player.nickname = nickname;
                changed.push_back(0);
            }
        } else if (index == 33) {
            // Any value but 1 switches it off; the index is not added to changed.
            player.ignoresMassMessages = value == 1;
            position += 2;
        } else if (index == 53) {
            position += 2;
            if (value >= 0 && value != player.status) {
                player.status = value;
                changed.push_back(53);
            }
        } else {
            // The length of an unknown entry is not known, so the next one cannot be found. What
            // was applied before stays applied.
            break;
        }
    }
    return changed;
}
