#pragma once

// How the editors read what staff type: the lines of a multi-line box and whole
// numbers in the fields.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry per line; a line feed at the very end opens no empty last line, and a
// carriage return before a line feed is not part of the line.
std::vector<std::string> LinesOfText(std::string_view text);

// A decimal integer with an optional sign, blanks around it allowed; nothing when the
// text is not one or lies outside 32 bits.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);
