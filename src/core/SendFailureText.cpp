/*
 * Turns the result of a send into a translated sentence for the user, naming the server and, for a
 * payload that was refused, the thing being sent. Queued gives an empty text, so callers can take
 * empty as nothing to report. Both functions switch over enums without a default and return an
 * empty text for a value outside them.
 */
#include "core/SendFailureText.h"

#include <QCoreApplication>

namespace {

QString ServerName(TargetServer server) {
    switch (server) {
    case TargetServer::List:
        return QCoreApplication::translate("SendFailureText", "list server");
    case TargetServer::Game:
        return QCoreApplication::translate("SendFailureText", "game server");
    case TargetServer::Npc:
        return QCoreApplication::translate("SendFailureText", "NPC server");
    }
    return {};
}

} // namespace

QString SendFailureText(SendResult result, TargetServer server, const QString& what) {
    switch (result) {
    case SendResult::Queued:
        return {};
    case SendResult::NotConnected:
        switch (server) {
        case TargetServer::List:
            return QCoreApplication::translate("SendFailureText", "The list server is not connected.");
        case TargetServer::Game:
            return QCoreApplication::translate("SendFailureText", "The game server is not connected.");
        case TargetServer::Npc:
            return QCoreApplication::translate("SendFailureText", "The NPC server is not connected.");
        }
        return {};
    case SendResult::LineBreakInPayload:
        // Both texts go in through a single arg call, so a "%2" inside what stays as it is and is
        // not replaced by the server's name.
        return QCoreApplication::translate("SendFailureText",
                                           "This %1 holds a line break, which the %2 would read as the start of "
                                           "another message; nothing was sent.")
            .arg(what, ServerName(server));
    case SendResult::TooLarge:
        return QCoreApplication::translate("SendFailureText", "This %1 is too large to send in one message (the limit is 64 KB after "
                              "compression).")
            .arg(what);
    }
    return {};
}
