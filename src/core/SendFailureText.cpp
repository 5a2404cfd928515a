#include "core/SendFailureText.h"

#include <QCoreApplication>

QString SendFailureText(SendResult result, TargetServer server, const QString& what) {
    switch (result) {
    case SendResult::Queued:
        return {};
    case SendResult::NotConnected:
        return server == TargetServer::Npc ? QCoreApplication::translate("SendFailureText", "The NPC server is not connected.")
                                 : QCoreApplication::translate("SendFailureText", "The game server is not connected.");
    case SendResult::LineBreakInPayload:
        return QCoreApplication::translate("SendFailureText", "This %1 holds a line break, which the server would read as the start of "
                              "another message; nothing was sent.")
            .arg(what);
    case SendResult::TooLarge:
        return QCoreApplication::translate("SendFailureText", "This %1 is too large to send in one message (the limit is 64 KB after "
                              "compression).")
            .arg(what);
    }
    return {};
}
