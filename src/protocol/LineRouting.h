#pragma once

// Where a received line goes: identifier 100 switches the reader to raw mode, the NPC
// server's own identifiers go to the NPC handler on its connection, everything else to
// the game handler. Shared by the connection and the fuzz target.

#include <string_view>

class BlockReader;
class ConnectionReceiver;

// 33, 80, 157 to 164 and 167.
bool IsNpcServerMessage(int id);

// receiver may be null: the line is then only looked at for raw mode.
void RouteLine(std::string_view line, bool npcServer, BlockReader& reader, ConnectionReceiver* receiver);
