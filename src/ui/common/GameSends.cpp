/*
 * Queues the message with the game server's sender and lets ConfirmSent turn the result into true
 * or a warning box.
 */
#include "ui/common/GameSends.h"

#include "core/ServerSenders.h"
#include "ui/common/InputFeedback.h"

bool SendToGameConfirmed(GameSender& sender, UiServices& services, QWidget* window, int id,
                         std::string_view payload, const QString& what) {
    return ConfirmSent(services, window, sender.SendToGame(id, payload), TargetServer::Game, what);
}
