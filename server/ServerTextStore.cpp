/*
 * Keeps each server text as one row of server_texts, under a fixed key for each ServerText value.
 */
#include "ServerTextStore.h"

#include "Database.h"

namespace {
const char* KeyOf(ServerText text) {
    switch (text) {
    case ServerText::Flags:
        return "flags";
    case ServerText::Options:
        return "options";
    case ServerText::FolderConfig:
        return "folderconfig";
    case ServerText::LevelList:
        return "levellist";
    }
    return "";
}
}  // namespace

std::string ServerTextStore::Get(ServerText text) const {
    Statement select = m_database.Prepare("SELECT value FROM server_texts WHERE key = ?");
    select.Bind(1, KeyOf(text));
    // A text that was never set has no row and reads as empty, just like one saved empty.
    return select.Step() ? select.Text(0) : std::string();
}

void ServerTextStore::Set(ServerText text, const std::string& commaList) {
    // Works because key is the table's primary key: a second Set replaces the value.
    Statement upsert = m_database.Prepare(
        "INSERT INTO server_texts (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    upsert.Bind(1, KeyOf(text)).Bind(2, commaList);
    upsert.Run();
}
