#include "ui/common/GameSends.h"

#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/main/MainWindow.h"

bool SendToGameConfirmed(AppContext& context, QWidget* window, int id, std::string_view payload,
                         const QString& what) {
    const SendResult result =
        context.remoteFrame != nullptr ? context.remoteFrame->SendToGame(id, payload) : SendResult::NotConnected;
    return ConfirmSent(context.services, window, result, TargetServer::Game, what);
}
