#include "ListService.h"

#include "protocol/FromListIds.h"
#include "RequestReader.h"
#include "protocol/ToListIds.h"
#include "protocol/WireCodec.h"
#include "World.h"

#include <vector>

namespace {

std::string EncodeRecord(const std::vector<std::string>& fields) {
    std::string record = EncodeNum1(static_cast<std::int64_t>(fields.size()));
    for (const std::string& field : fields)
        record += EncodeStr1(field);
    return record;
}

}  // namespace

void ListService::HandleMessage(PeerConnection& peer, int id, std::string_view payload) {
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
        switch (m_world.accounts.CheckLogin(account, password, false)) {
        case LoginCheck::Accepted:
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
    peer.CloseAfterSending();
}

void ListService::HandleRawMessage(PeerConnection& peer, std::string_view) { peer.CloseAfterSending(); }

// All three records lead to this sandbox's game server, so whichever one a user picks works.
std::string ListService::ServerListPayload() const {
    const std::string players = std::to_string(m_world.roster.count());
    const std::string port = std::to_string(m_world.gamePort);
    const std::vector<std::vector<std::string>> records = {
        {"P Quarv Sandbox", "English", "The sandbox world of this machine", "http://127.0.0.1/", "QSERV023", players,
         "127.0.0.1", port},
        {"Quarv Classic", "English", "A plain server record", "http://127.0.0.1/", "QSERV023", players, "127.0.0.1",
         port},
        {"U Quarv Underground", "English", "An underground server record", "http://127.0.0.1/", "QSERV023", players,
         "127.0.0.1", port},
    };
    std::string payload = EncodeNum1(static_cast<std::int64_t>(records.size()));
    for (const auto& record : records)
        payload += EncodeRecord(record);
    return payload;
}
