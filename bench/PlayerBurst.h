#pragma once

// A busy server's player traffic, the same for every benchmark of the player path:
// N arrivals with full attribute lists, then N attribute updates (a walking player's
// place, now and then a new level or status). Beside it the floor those benchmarks are
// held to: ApplyAttributes alone on the same attribute lists.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct Line {
    int id;
    std::string payload;
    // Where the attribute list starts, for the floor.
    std::size_t attributesAt;
};

// Player numbers 1 to players; built once per count.
const std::vector<Line>& BurstOf(int players);
// The arrivals alone, the first half of the burst.
std::vector<Line> ArrivalsOf(int players);
// As the server sends them.
std::vector<std::pair<int, std::string>> MessagesOf(const std::vector<Line>& lines);
// Seconds that ApplyAttributes takes on the lines' attribute lists, one record per player.
double FloorSeconds(const std::vector<Line>& lines);
