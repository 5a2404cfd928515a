/*
 * Queues answers on a staff client's connection; log lines and refusals go out through the same
 * Reply.
 */
#include "StaffReplies.h"

#include "protocol/FromGameIds.h"
#include "PeerConnection.h"
#include "StaffSession.h"
#include "protocol/WireCodec.h"

#include <string>

void Reply(StaffSession& session, int id, std::string_view payload) { session.peer->QueueMessage(id, payload); }

void LogLine(StaffSession& session, std::string_view text) { Reply(session, FROM_GAME_LOG_LINE, text); }

bool HasRight(StaffSession& session, std::uint32_t right, std::string_view action) {
    // One shared bit is enough, so pass a single right, not several joined together.
    if ((session.rights & right) != 0)
        return true;
    LogLine(session, "Server: you have no right to " + std::string(action));
    return false;
}

std::string PrivateMessageText(std::string_view commaListText) {
    // Only the title is encoded here; the lines must already be a comma list.
    return ToCommaList({"Private message"}) + "," + std::string(commaListText);
}
