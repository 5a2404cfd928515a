#pragma once

// The one order of texts that lists use when they sort "without regard to case":
// "A".."Z" count as "a".."z", everything else byte by byte, and a text that is the
// beginning of another goes first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Negative when a goes first. padA and padB put that many "0" characters in front
// of a text without copying it.
int CompareLowered(std::string_view a, std::string_view b, std::size_t padA = 0, std::size_t padB = 0);

// The first eight bytes of the lowered, padded text, the first in the highest byte,
// zeros behind a shorter text. Where two heads differ they order as CompareLowered
// does; equal heads say nothing, and the texts must be compared.
std::uint64_t LoweredHead(std::string_view text, std::size_t pad = 0);

// Keeps every entry, duplicates and entries that differ only in case included, in
// their received order among equals.
void SortWithoutCase(std::vector<std::string>& texts);
