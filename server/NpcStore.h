#pragma once

// The NPC server's world: NPCs with their scripts and flags, classes and weapons.

#include <optional>
#include <string>
#include <vector>

class Database;

struct NpcRecord {
    int id = 0;
    std::string name;
    std::string type;
    std::string scripter;
    std::string level;
    // Positions in half tiles, as they travel.
    int x2 = 0;
    int y2 = 0;
    std::string startLevel;
    int startX2 = 0;
    int startY2 = 0;
    std::string script;  // comma list of lines
    std::string flags;   // comma list of lines
};

struct WeaponRecord {
    std::string name;
    std::string image;
    std::string script;  // section text
};

class NpcStore final {
public:
    explicit NpcStore(Database& database) : m_database(database) {}

    std::vector<NpcRecord> AllNpcs() const;
    std::optional<NpcRecord> FindNpc(int id) const;
    std::vector<NpcRecord> NpcsInLevel(const std::string& lowerLevel) const;
    bool Add(const NpcRecord& npc);
    bool Update(const NpcRecord& npc);
    bool DeleteNpc(int id);

    std::vector<std::string> ClassNames() const;
    std::optional<std::string> ClassScript(const std::string& name) const;
    // True when the class is new.
    bool SetClass(const std::string& name, const std::string& script);

    std::vector<std::string> WeaponNames() const;
    std::optional<WeaponRecord> FindWeapon(const std::string& name) const;
    void SetWeapon(const std::string& name, const std::string& image, const std::string& script);
    bool DeleteWeapon(const std::string& name);

private:
    Database& m_database;
};
