#pragma once

// What the three servers share: the stores of the world file, who is online, the served
// folder and the ports as they were bound.

#include "AccountStore.h"
#include "FileTree.h"
#include "NpcStore.h"
#include "PlayerRoster.h"
#include "ServerTextStore.h"

struct TWorld {
    TAccountStore& accounts;
    TServerTextStore& texts;
    TNpcStore& npcs;
    TPlayerRoster& roster;
    TFileTree& files;
    int gamePort = 0;
    int npcPort = 0;
};
