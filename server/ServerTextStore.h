#pragma once

// The game server's and NPC server's editable texts, each kept as one comma list.

#include <string>

class TDatabase;

enum class ServerText { Flags, Options, FolderConfig, LevelList };

class TServerTextStore final {
public:
    explicit TServerTextStore(TDatabase& database) : m_database(database) {}
    std::string Get(ServerText text) const;
    void Set(ServerText text, const std::string& commaList);

private:
    TDatabase& m_database;
};
