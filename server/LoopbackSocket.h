#pragma once

// Listening and accepted sockets on 127.0.0.1, all non-blocking.

#include <string>

// Returns the listening socket, or -1 with the reason in error.
int ListenOnLoopback(int port, std::string& error);
int BoundPort(int socket);
// -1 when nothing is waiting.
int AcceptPeer(int listeningSocket);
