#pragma once

// How the editors read the whole numbers that staff type into their fields.

#include <cstdint>
#include <optional>
#include <string_view>

// A decimal integer with an optional sign, blanks around it allowed; nothing when the
// text is not one or lies outside 32 bits.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);
