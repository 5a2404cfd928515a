/*
 * Makes the text of each column of an NPC row and orders two rows by one of those texts without
 * regard to case. CompareNpcRows and NpcRowHead take the same padding for ids, so a caller may
 * order by heads first and needs the full comparison only where two heads are equal.
 */
#include "core/NpcListRules.h"

#include "core/ServerNpc.h"
#include "protocol/TextOrder.h"

namespace {

constexpr std::size_t kIdDigits = 5;

// "42" lacks three digits and gets 3, which keeps it below "1000"; texts of five digits or more
// get 0.
std::size_t IdPadding(const std::string& text) {
    return text.size() < kIdDigits ? kIdDigits - text.size() : 0;
}

} // namespace

std::string NpcColumnText(const ServerNpc& npc, int column) {
    switch (column) {
    case NpcColumn::Name:
        return npc.NpcName;
    case NpcColumn::Type:
        return npc.NpcType;
    case NpcColumn::Level:
        return npc.NpcLevel;
    case NpcColumn::Id:
        return std::to_string(npc.NpcId);
    default:
        return {};
    }
}

int CompareNpcRows(const NpcRow& a, const NpcRow& b, int column) {
    if (column < 0 || column >= NpcColumn::Count)
        return 0;
    const std::string& textA = a.texts[static_cast<std::size_t>(column)];
    const std::string& textB = b.texts[static_cast<std::size_t>(column)];
    if (column == NpcColumn::Id)
        return CompareLowered(textA, textB, IdPadding(textA), IdPadding(textB));
    return CompareLowered(textA, textB);
}

std::uint64_t NpcRowHead(const NpcRow& row, int column) {
    if (column < 0 || column >= NpcColumn::Count)
        return 0;
    const std::string& text = row.texts[static_cast<std::size_t>(column)];
    return LoweredHead(text, column == NpcColumn::Id ? IdPadding(text) : 0);
}
