/*
 * Answers a single login with the list of game servers or with an error, and then ends the
 * connection. The account is checked against the first world, so the list of worlds must not be
 * empty. Nothing is remembered between messages; the list is put together anew for each login from
 * the worlds as they are at that moment.
 */
#include "ListService.h"

#include "protocol/FromListIds.h"
#include "RequestReader.h"
#include "protocol/ToListIds.h"
#include "protocol/WireCodec.h"
#include "World.h"

#include <vector>

namespace {

// The field count comes first, so a reader knows where the record ends: five fixed fields and
// three added per world make 8.
std::string EncodeRecord(const std::vector<std::string>& fields) {
    std::string record = EncodeNum1(static_cast<std::int64_t>(fields.size()));
    for (const std::string& field : fields)
        record += EncodeStr1(field);
    return record;
}

}  // namespace

void ListService::HandleMessage(PeerConnection& peer, int id, std::string_view payload) {
    // Left without an answer and with the connection open, so that the login can follow.
    if (id == TO_LIST_SET_CLIENT_KIND)
        return;
    if (id != TO_LIST_LOGIN) {
        peer.QueueMessage(FROM_LIST_ERROR, "The list server did not understand the request.");
        peer.CloseAfterSending();
        return;
    }
    RequestReader reader(payload);
    std::string account;
    std::string password;
    if (!reader.Str1(account) || !reader.Str1(password)) {
        peer.QueueMessage(FROM_LIST_ERROR, "The login could not be read.");
    } else {
        switch (m_worlds.front()->accounts.CheckLogin(account, password, false)) {
        case LoginCheck::Accepted:
        // Staff rights are not needed to see the list; the game server is the one that turns such
        // accounts away.
        case LoginCheck::NotStaff:
            peer.QueueMessage(FROM_LIST_SERVER_LIST, ServerListPayload());
            peer.QueueMessage(FROM_LIST_CLOSE, "");
            break;
        case LoginCheck::Banned:
            peer.QueueMessage(FROM_LIST_ERROR, "Your account is banned.");
            break;
        case LoginCheck::UnknownOrWrongPassword:
            peer.QueueMessage(FROM_LIST_ERROR, "Account name or password is wrong.");
            break;
        }
    }
    // Reached after success and failure alike, so a client gets one attempt per connection.
    peer.CloseAfterSending();
}

// No request here is followed by a raw block, so one that arrives ends the conversation.
void ListService::HandleRawMessage(PeerConnection& peer, std::string_view) { peer.CloseAfterSending(); }

// The k-th record leads to the k-th world, or to the first when there are fewer, so
// whichever one a user picks works.
std::string ListService::ServerListPayload() const {
    const std::vector<std::vector<std::string>> records = {
        {"P Quarv Sandbox", "English", "The sandbox world of this machine", "http://127.0.0.1/", "QSERV023"},
        {"Quarv Classic", "English", "A plain server record", "http://127.0.0.1/", "QSERV023"},
        {"U Quarv Underground", "English", "An underground server record", "http://127.0.0.1/", "QSERV023"},
    };
    std::string payload = EncodeNum1(static_cast<std::int64_t>(records.size()));
    for (std::size_t k = 0; k < records.size(); ++k) {
        // With two worlds, records 0, 1 and 2 lead to worlds 0, 1 and 0.
        const World& world = *m_worlds[k < m_worlds.size() ? k : 0];
        std::vector<std::string> record = records[k];
        record.push_back(std::to_string(world.roster.count()));
        record.push_back("127.0.0.1");
        record.push_back(std::to_string(world.gamePort));
        payload += EncodeRecord(record);
    }
    return payload;
}
