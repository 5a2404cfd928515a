/*
 * Builds a fixed series of encoded messages and walks the same payloads back into one checksum.
 * Every value derives from a running number, so a variant gives the same bytes in each run, and
 * the next variant shifts those numbers by 41. The encoding and decoding halves share nothing but
 * the payload layout: a change of fields on one side needs the same offsets on the other. The line
 * builder only wraps finished messages and keeps their order.
 */
#include "MessageMix.h"

#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/WireCodec.h"

#include <array>

namespace {

constexpr std::array<const char*, 8> kWords = {"Alder", "brook", "Quarv", "tower",
                                               "ember", "Moss",  "vale",  "Rook"};

// Word and number repeat with different periods, 8 and 97, so a name comes back only after 776
// steps. 100 gives ember3, since 100 % 8 is 4 and 100 % 97 is 3.
std::string Word(std::size_t n) {
    return std::string(kWords[n % kWords.size()]) + std::to_string(n % 97);
}

// The remainders hold x and y at 0 to 127 and the status at 0 to 3: for n = 41, x is 41, y is 287
// % 128 = 31 and the status is 1.
std::string Attributes(std::size_t n) {
    // Nickname, level, x, y, status: code byte (index + 32) and value, as the player model has them.
    return std::string(1, static_cast<char>(0 + 32)) + EncodeStr1(Word(n) + " (" + Word(n + 3) + ")") +
           std::string(1, static_cast<char>(20 + 32)) + EncodeStr1(Word(n + 1) + ".level") +
           std::string(1, static_cast<char>(15 + 32)) + EncodeNum1(static_cast<std::int64_t>(n % 128)) +
           std::string(1, static_cast<char>(16 + 32)) + EncodeNum1(static_cast<std::int64_t>((n * 7) % 128)) +
           std::string(1, static_cast<char>(53 + 32)) + EncodeNum1(static_cast<std::int64_t>(n % 4));
}

std::string FileList(std::size_t n) {
    std::string payload = EncodeStr1("levels/" + Word(n) + "/");
    for (std::size_t i = 0; i < 30; ++i) {
        const std::string entry = EncodeStr1(Word(n + i) + ".nw") + EncodeStr1("rw") +
                                  EncodeNum5(static_cast<std::int64_t>(1000 + i * 731)) +
                                  EncodeNum5(static_cast<std::int64_t>(1700000000 + i * 60));
        // The entry's size goes in front, so that a reader can step to the next entry without
        // knowing its fields. An entry named brook41.nw takes 1 + 10 + 1 + 2 + 5 + 5 = 24 bytes.
        payload += EncodeNum2(static_cast<std::int64_t>(entry.size())) + entry;
    }
    return payload;
}

std::size_t SumStr1List(std::string_view payload, std::size_t pos) {
    std::size_t sum = 0;
    while (pos + 2 <= payload.size()) {
        // A negative length counts as 0, and substr cuts an overlong one at the payload's end.
        // Stepping by the size really taken moves at least one byte each turn and never past the
        // end.
        const int length = std::max(0, DecodeNum1(payload, pos));
        const std::string_view entry = payload.substr(pos + 1, static_cast<std::size_t>(length));
        sum += entry.size();
        pos += 1 + entry.size();
    }
    return sum;
}

} // namespace

std::vector<MixMessage> EncodeMessageMix(std::size_t variant) {
    std::vector<MixMessage> messages;
    // Variant 0 numbers its players 1 to 40; variant 1 starts at 41 and numbers them 42 to 81.
    const std::size_t first = variant * 41;
    for (std::size_t n = first; n < first + 40; ++n) {
        const std::string id = EncodeNum2(static_cast<std::int64_t>(n + 1));
        messages.push_back({FROM_GAME_PLAYER_ATTRIBUTES, id + Attributes(n)});
        if (n % 4 == 0) {
            messages.push_back({FROM_GAME_ADD_PLAYER, id + EncodeStr1(Word(n + 5)) + Attributes(n + 2)});
            messages.push_back(
                {FROM_GAME_TOALL_MESSAGE, id + EncodeStr1("anyone up for a round at the " + Word(n))});
        }
        if (n % 8 == 0) {
            messages.push_back(
                {FROM_GAME_PRIVATE_MESSAGE,
                 id + ToCommaList({"\"Re: " + Word(n) + "\"", "see you at the " + Word(n + 1), "bye"})});
            messages.push_back({74, "Player " + Word(n) + " warped to " + Word(n + 2) + ".level"});
        }
    }
    messages.push_back({FROM_GAME_FILE_LIST, FileList(first + 3)});
    messages.push_back({FROM_GAME_FILE_LIST, FileList(first + 11)});
    // The 50 in front is the number of flags that follow, so the loop below has to run just as
    // often.
    std::string flags = EncodeNum2(50);
    for (std::size_t i = 0; i < 50; ++i) {
        flags += EncodeStr1("server." + Word(first + i) + "=" + std::to_string(i * 13));
    }
    messages.push_back({FROM_GAME_SERVER_FLAGS, flags});
    std::vector<std::string> script;
    for (std::size_t i = 0; i < 40; ++i) {
        script.push_back("if (playerenters) { setplayerprop #c," + Word(first + i) + "; }");
    }
    messages.push_back({FROM_NPC_NPC_SCRIPT, EncodeNum3(1234) + ToCommaList(script)});
    return messages;
}

std::size_t DecodeMessageMix(const std::vector<MixMessage>& messages) {
    std::size_t sum = 0;
    for (const MixMessage& message : messages) {
        const std::string_view payload = message.payload;
        switch (message.id) {
        case FROM_GAME_PLAYER_ATTRIBUTES:
        case FROM_GAME_ADD_PLAYER:
        case FROM_GAME_TOALL_MESSAGE:
            sum += static_cast<std::size_t>(DecodeNum2(payload)) + SumStr1List(payload, 2);
            break;
        case FROM_GAME_PRIVATE_MESSAGE:
            sum += static_cast<std::size_t>(DecodeNum2(payload)) + FromCommaList(payload.substr(2)).size();
            break;
        case FROM_GAME_FILE_LIST: {
            std::size_t pos = 1 + static_cast<std::size_t>(std::max(0, DecodeNum1(payload)));
            while (pos + 2 <= payload.size()) {
                const auto length = static_cast<std::size_t>(DecodeNum2(payload, pos));
                const std::string_view entry = payload.substr(pos + 2, length);
                const std::size_t name = static_cast<std::size_t>(std::max(0, DecodeNum1(entry)));
                const std::size_t rights = static_cast<std::size_t>(std::max(0, DecodeNum1(entry, 1 + name)));
                // Two length bytes and both texts lie before the first number, and five bytes more
                // before the second: with a name of 10 characters and rights of 2 they start at 14
                // and 19.
                sum +=
                    DecodeNum5(entry.substr(2 + name + rights)) + DecodeNum5(entry.substr(7 + name + rights));
                pos += 2 + entry.size();
            }
            break;
        }
        case FROM_GAME_SERVER_FLAGS:
            sum += SumStr1List(payload, 2);
            break;
        case FROM_NPC_NPC_SCRIPT:
            sum += static_cast<std::size_t>(DecodeNum3(payload)) + FromCommaList(payload.substr(3)).size();
            break;
        default:
            sum += payload.size();
        }
    }
    return sum;
}

std::string MixLines(const std::vector<MixMessage>& messages) {
    std::string lines;
    for (const MixMessage& message : messages) {
        lines += MakeMessageLine(message.id, message.payload);
    }
    return lines;
}
