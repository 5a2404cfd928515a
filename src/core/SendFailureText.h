#pragma once

// The user's words for a message that could not go out; each names the connection it is about.

#include "protocol/SendResult.h"

#include <QString>

enum class TargetServer { List, Game, Npc };

// what names the thing in the user's words ("script", "comments", "message"); empty for Queued.
QString SendFailureText(SendResult result, TargetServer server, const QString& what);
