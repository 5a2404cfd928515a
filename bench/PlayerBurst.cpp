/*
 * Makes player traffic whose content depends only on player number and round, so every run works
 * on the same bytes. Burst fills Player records, has them encode their own attributes and puts a
 * head before each list; BurstOf keeps the result for each count. ArrivalsOf and MessagesOf copy
 * from such lines for sending, while FloorSeconds uses attributesAt to skip the heads and time the
 * parsing alone.
 */
#include "PlayerBurst.h"

#include "core/ClientSettings.h"
#include "core/Player.h"
#include "protocol/FromGameIds.h"
#include "protocol/WireCodec.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

namespace {

constexpr int kStatusAttribute = 53;

// An entry is the index shifted by 32, then the encoded value: index 15 is written as byte 47.
std::string Entry(int index, const Player& player) {
    return static_cast<char>(index + 32) + player.EncodeAttribute(index);
}

// Every attribute the parser reads, with values that differ from player to player.
std::string FullAttributes(int number, const ClientSettings& settings) {
    Player player(number, 0, settings);
    player.nickname = (number % 50 == 0 ? "Staff (Tull" : "player") + std::to_string(number) + ")";
    player.level = "world/level" + std::to_string(number % 200) + ".quarv";
    // The two coordinates count through a 64 by 64 grid: player 130 stands at x = 2, y = 2.
    player.x = number % 64;
    player.y = (number / 64) % 64;
    player.kills = number % 1000;
    std::string list;
    for (int index = 0; index <= 35; ++index)
        if (index != 14 && index != 33 && index != 34)
            list += Entry(index, player);
    return list + static_cast<char>(kStatusAttribute + 32) + EncodeNum1(0);
}

// What a walking player sends most: its place; now and then a new level or status.
std::string UpdateAttributes(int number, int round, const ClientSettings& settings) {
    Player player(number, 0, settings);
    // In round 1 player 10 moves to x = 11 and y = 71 % 64 = 7.
    player.x = (number + round) % 64;
    player.y = (number * 7 + round) % 64;
    std::string list = Entry(15, player) + Entry(16, player);
    if (number % 10 == 0) {
        // One level further than in the arrival, so the update really changes it: player 10 goes
        // from level10 to level11.
        player.level = "world/level" + std::to_string((number + 1) % 200) + ".quarv";
        list += Entry(20, player);
    }
    // Player 25 gets status 1, player 50 status 2 and player 75 status 0; player 50 also gets a
    // new level, being a multiple of 10.
    if (number % 25 == 0)
        list += static_cast<char>(kStatusAttribute + 32) + EncodeNum1(number % 3);
    return list;
}

// All arrivals come before the first update, so the update for the player at index i is at i +
// players. ArrivalsOf and FloorSeconds rely on this layout.
std::vector<Line> Burst(int players) {
    const ClientSettings settings;
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(players) * 2);
    for (int number = 1; number <= players; ++number) {
        // An arrival's head holds number and account, an update's only the number, so the list's
        // start differs and is stored with each line.
        const std::string head = EncodeNum2(number) + EncodeStr1("account" + std::to_string(number));
        lines.push_back({FROM_GAME_ADD_PLAYER, head + FullAttributes(number, settings), head.size()});
    }
    for (int number = 1; number <= players; ++number) {
        const std::string head = EncodeNum2(number);
        lines.push_back(
            {FROM_GAME_PLAYER_ATTRIBUTES, head + UpdateAttributes(number, 1, settings), head.size()});
    }
    return lines;
}

} // namespace

const std::vector<Line>& BurstOf(int players) {
    // Adding to a map leaves its other elements in place, so references returned earlier stay
    // valid when another count is built.
    static std::map<int, std::vector<Line>> bursts;
    auto found = bursts.find(players);
    if (found == bursts.end())
        found = bursts.emplace(players, Burst(players)).first;
    return found->second;
}

std::vector<Line> ArrivalsOf(int players) {
    const std::vector<Line>& burst = BurstOf(players);
    // A copy, which callers may alter without touching the kept burst.
    return {burst.begin(), burst.begin() + players};
}

std::vector<std::pair<int, std::string>> MessagesOf(const std::vector<Line>& lines) {
    std::vector<std::pair<int, std::string>> messages;
    messages.reserve(lines.size());
    for (const Line& line : lines)
        messages.emplace_back(line.id, line.payload);
    return messages;
}

double FloorSeconds(const std::vector<Line>& lines) {
    const ClientSettings settings;
    // A full burst has two lines per player. At least two lines are needed, or there would be no
    // record to apply them to.
    const std::size_t players = lines.size() / 2;
    std::vector<std::unique_ptr<Player>> records;
    records.reserve(players);
    for (std::size_t number = 1; number <= players; ++number)
        records.push_back(std::make_unique<Player>(static_cast<int>(number), 0, settings));
    // The records are built before the clock starts, so their construction is not counted.
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view list = std::string_view(lines[i].payload).substr(lines[i].attributesAt);
        records[i % records.size()]->ApplyAttributes(list, nullptr);
    }
    // Reading a result keeps the compiler from dropping the parsing as unused work.
    benchmark::DoNotOptimize(records.front()->x);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count();
}
