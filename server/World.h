#pragma once

// What a game server and its NPC server share: the stores of the world file, who is
// online, the served folder, the ports as they were bound and the server's name.

#include "AccountStore.h"
#include "FileTree.h"
#include "NpcStore.h"
#include "OnlineRoster.h"
#include "ServerTextStore.h"

#include <string>

struct World {
    AccountStore& accounts;
    ServerTextStore& texts;
    NpcStore& npcs;
    OnlineRoster& roster;
    FileTree& files;
    int gamePort = 0;
    int npcPort = 0;
    // As its staff are welcomed: "the Quarv sandbox", "Quarv Classic".
    std::string welcomeName = "the Quarv sandbox";
};
