#pragma once

// What the warp dialog sends: the target, the position in half-tile steps, the level.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr double kDefaultWarpX = 30.5;
inline constexpr double kDefaultWarpY = 30.0;

// The text as a decimal number in the user's number format; fallback when it is none.
double ReadWarpNumber(const QString& text, double fallback);

// position × 2, a half going to the even neighbour, kept within what a Num1 carries:
// a position beyond 0 to 111.5 goes to the nearest end.
std::int64_t HalfTileSteps(double position);

// target: EncodeId of a player, or the Num3 number of an NPC.
std::string WarpPayload(std::string_view target, double x, double y, std::string_view level);
