#pragma once

// The toall window's session with the history window in its context, so that the
// private-message windows and their pool exist.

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

    MessageEditors& editors() { return history.editors(); }

    HistoryViewer history{context};
};
