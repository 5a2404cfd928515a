/*
 * Sends a payload to the game server and hands the outcome to ConfirmSent; a missing remote frame
 * takes the same path as NotConnected.
 */
#include "players/GameSends.h"

#include "app/AppContext.h"
#include "app/InputFeedback.h"
#include "session/UAdmora.h"

bool SendToGameConfirmed(AppContext& context, QWidget* window, int id, std::string_view payload,
                         const QString& what) {
    const SendResult result =
        context.remoteFrame != nullptr ? context.remoteFrame->SendToGame(id, payload) : SendResult::NotConnected;
    return ConfirmSent(context.services, window, result, TargetServer::Game, what);
}
