#pragma once

// What a window is given to talk to the servers: it queues one message and learns
// whether it will go out. The main window, which owns the connections, implements both.

#include "protocol/SendResult.h"

#include <string_view>

class GameSender {
public:
    virtual ~GameSender() = default;
    virtual SendResult SendToGame(int id, std::string_view payload) = 0;
};

class NpcSender {
public:
    virtual ~NpcSender() = default;
    virtual SendResult SendToNpc(int id, std::string_view payload) = 0;
};
