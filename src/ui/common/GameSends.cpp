/*
 * Both functions send first and hand the outcome to ConfirmSent, which shows the box on failure.
 * True tells the caller that nothing is left to do.
 */
#include "ui/common/GameSends.h"

#include "core/GameRequests.h"
#include "core/ServerSenders.h"
#include "core/WireText.h"
#include "protocol/WireCodec.h"
#include "ui/common/InputFeedback.h"

#include <QCoreApplication>
#include <string>

bool SendToGameConfirmed(GameSender& sender, UiServices& services, QWidget* window, int id,
                         std::string_view payload, const QString& what) {
    return ConfirmSent(services, window, sender.SendToGame(id, payload), TargetServer::Game, what);
}

bool UpdateLevelConfirmed(GameSender& sender, UiServices& services, QWidget* window, std::string_view level) {
    const std::string_view trimmed = TrimControl(level);
    // Tested after trimming and before sending, so a blank level causes neither a message nor a
    // box.
    if (trimmed.empty())
        return true;
    // The sender takes a list of levels, so the single one goes as a list of one.
    return ConfirmSent(services, window, SendUpdateLevels(sender, {std::string(trimmed)}), TargetServer::Game,
                       QCoreApplication::translate("GameSends", "request"));
}
