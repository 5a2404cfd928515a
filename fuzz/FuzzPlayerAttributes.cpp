// ApplyAttributes on a fresh player record, as for FROM_GAME_PLAYER_ATTRIBUTES: any list
// must be read without going past it. What the record then holds is encoded entry by
// entry; within a few passes the encoding must settle on a fixed point of reading and
// encoding. An image name can take three: its control bytes are trimmed only once ".gif"
// is cut off, and a trimmed built-in name then becomes its number.

#include "core/ClientSettings.h"
#include "core/Player.h"
#include "FuzzCheck.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The attributes that ApplyAttributes reads and EncodeAttribute writes; 14 is the id,
// which the list never carries.
constexpr int kEncodedAttributes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 17,
                                      18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 35};

constexpr int kPassesToSettle = 3;

std::string EncodeAll(const Player& player) {
    std::string list;
    for (const int index : kEncodedAttributes)
        list += static_cast<char>(index + 32) + player.EncodeAttribute(index);
    return list;
}

std::string ReadAndEncode(std::string_view list, const ClientSettings& settings) {
    Player player(7, 0, settings);
    player.ApplyAttributes(list, nullptr);
    return EncodeAll(player);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ClientSettings settings;
    std::string list = ReadAndEncode(FuzzInput(data, size), settings);
    for (int pass = 0; pass < kPassesToSettle; ++pass) {
        std::string again = ReadAndEncode(list, settings);
        if (again == list)
            return 0;
        list = std::move(again);
    }
    std::abort();
}
