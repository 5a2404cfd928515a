#pragma once

// The rules of the toall window's lines: how long a view gets, how a name is shown,
// and what of a typed line goes out.

#include <cstddef>
#include <string>
#include <string_view>

// The view keeps the newest this many lines; what a new entry pushes beyond goes at once.
inline constexpr int kChatLineLimit = 100;
inline constexpr std::size_t kChatNameLimit = 20;
inline constexpr std::size_t kToallTextLimit = 200;

// A name longer than 20 bytes keeps its first 19 and ends in ".".
std::string ChatLineName(std::string_view name);

// The typed line, already taken to its first line and trimmed, cut to 200 bytes.
std::string ToallText(std::string_view line);
