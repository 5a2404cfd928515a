// ApplyAttributes on a fresh player record, as for FROM_GAME_PLAYER_ATTRIBUTES: any list
// must be read without going past it. What the record then holds is encoded entry by
// entry; after one pass the encoding must be a fixed point of reading and encoding.

#include "FuzzCheck.h"

#include "app/ClientSettings.h"
#include "players/ServerPlayer.h"

#include <string>

namespace {

// The attributes that ApplyAttributes reads and EncodeAttribute writes; 14 is the id,
// which the list never carries.
constexpr int kEncodedAttributes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 17,
                                      18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 35};

std::string EncodeAll(const TServerPlayer& player) {
    std::string list;
    for (const int index : kEncodedAttributes)
        list += static_cast<char>(index + 32) + player.EncodeAttribute(index);
    return list;
}

std::string ReadAndEncode(std::string_view list, const ClientSettings& settings) {
    TServerPlayer player(7, 0, settings);
    player.ApplyAttributes(list, nullptr);
    return EncodeAll(player);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ClientSettings settings;
    const std::string once = ReadAndEncode(FuzzInput(data, size), settings);
    const std::string twice = ReadAndEncode(once, settings);
    Require(ReadAndEncode(twice, settings) == twice);
    return 0;
}
