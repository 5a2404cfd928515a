#pragma once

// The game server's and NPC server's editable texts, each kept as one comma list.

#include <string>

class Database;

enum class ServerText { Flags, Options, FolderConfig, LevelList };

class ServerTextStore final {
public:
    explicit ServerTextStore(Database& database) : m_database(database) {}
    std::string Get(ServerText text) const;
    void Set(ServerText text, const std::string& commaList);

private:
    Database& m_database;
};
