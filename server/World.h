#pragma once

// What the three servers share: the stores of the world file, who is online, the served
// folder and the ports as they were bound.

#include "AccountStore.h"
#include "FileTree.h"
#include "NpcStore.h"
#include "OnlineRoster.h"
#include "ServerTextStore.h"

struct World {
    AccountStore& accounts;
    ServerTextStore& texts;
    NpcStore& npcs;
    OnlineRoster& roster;
    FileTree& files;
    int gamePort = 0;
    int npcPort = 0;
};
