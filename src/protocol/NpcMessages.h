#pragma once

// The NPC server's own messages as plain records, kept apart from their decoders.
// NPC numbers are already decoded from their Num3.

#include <string>
#include <variant>
#include <vector>

namespace FromNpc {

// The script already split into its lines.
struct Weapon final {
    std::string name;
    std::string image;
    std::vector<std::string> script;
};

// Sorted without regard to case, duplicates kept.
struct LevelList final {
    std::vector<std::string> levels;
};

struct NpcAttributes final {
    std::vector<std::string> lines;
};

// The property list as sent; ReadNpcProperties reads it into the NPC.
struct SetNpc final {
    int npcId = 0;
    std::string properties;
};

struct RemoveNpc final {
    int npcId = 0;
};

struct NpcScript final {
    int npcId = 0;
    std::vector<std::string> lines;
};

struct NpcFlags final {
    int npcId = 0;
    std::vector<std::string> lines;
};

struct Class final {
    std::string name;
    std::vector<std::string> lines;
};

struct AddClass final {
    std::string name;
};

struct LevelAttributes final {
    std::vector<std::string> lines;
};

// Sorted without regard to case, duplicates kept.
struct WeaponList final {
    std::vector<std::string> names;
};

using Message = std::variant<Weapon, LevelList, NpcAttributes, SetNpc, RemoveNpc, NpcScript, NpcFlags, Class,
                             AddClass, LevelAttributes, WeaponList>;

} // namespace FromNpc
