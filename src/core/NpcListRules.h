#pragma once

// What the NPC list shows of an NPC and the order of its rows. Pure rules, called by
// the list model and tested without a window.

#include <array>
#include <cstdint>
#include <string>

struct ServerNpc;

namespace NpcColumn {
inline constexpr int Name = 0;
inline constexpr int Type = 1;
inline constexpr int Level = 2;
inline constexpr int Id = 3;
inline constexpr int Count = 4;
} // namespace NpcColumn

// A row of the list: its NPC and the texts of the four columns, as they were made
// when the row was added or the column last updated.
struct NpcRow final {
    ServerNpc* npc = nullptr;
    std::array<std::string, NpcColumn::Count> texts;
};

// The NPC's text for a column; empty for a column the list does not have.
std::string NpcColumnText(const ServerNpc& npc, int column);

// Negative when a goes first: the column's texts without case, the ids padded to five
// digits so that numbers up to 99999 sort by value. Ascending only; equal rows are equal.
int CompareNpcRows(const NpcRow& a, const NpcRow& b, int column);
// The first eight bytes of the column's text as CompareNpcRows sees them: where two
// heads differ they order as the rows do; equal heads say nothing.
std::uint64_t NpcRowHead(const NpcRow& row, int column);
