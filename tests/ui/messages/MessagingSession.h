#pragma once

// The toall window's session with the history window, which the private-message
// windows and the toall window open.

#include "ChatWindowSession.h"
#include "ui/messages/HistoryViewer.h"

#include <QString>
#include <string>

class MessagingSession : public ChatWindowSession {
protected:
    MessagingSession();

    // The history file of an account as it is on disk; empty when there is none.
    std::string HistoryFileOf(const std::string& account) const;
    // FROM_GAME_PRIVATE_MESSAGE from a player, at the end of a block.
    void Receive(int senderId, const std::string& message);

    HistoryViewer history{settings, services, context.programFolder};
};
