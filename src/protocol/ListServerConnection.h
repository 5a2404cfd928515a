#pragma once

// The list-server connection and the rules for the records it hands out. The
// connection knows no window: records go to its owner through ListServerEvents.

#include "protocol/FramedConnection.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The fields of one server as the list server sent them: 0 name (maybe behind a "P " or
// "U " type mark), 5 players, 6 host, 7 port; the others are kept but not used.
using ServerRecord = std::vector<std::string>;

inline constexpr std::size_t kServerFieldsToShow = 6;
inline constexpr std::size_t kServerFieldsToConnect = 8;
inline constexpr std::size_t kServerNameField = 0;
inline constexpr std::size_t kServerPlayersField = 5;
inline constexpr std::size_t kServerHostField = 6;
inline constexpr std::size_t kServerPortField = 7;

class ListServerEvents {
public:
    virtual ~ListServerEvents() = default;
    virtual void SetServerList(std::vector<ServerRecord> records) = 0;
    virtual void AddServer(ServerRecord record) = 0;
    // The owner shows "Decompression error!".
    virtual void DecompressionError() = 0;
};

class ListServerConnection final : public FramedConnection {
public:
    explicit ListServerConnection(ListServerEvents& owner);

    // What FROM_LIST_ERROR said; empty unless the server refused us.
    const std::string& errorText() const { return m_errorText; }

    // Public so that the list rules can be driven without a socket.
    void HandleLine(std::string_view line) override;

private:
    void DecompressionError() override;

    ListServerEvents& m_owner;
    std::string m_errorText;
};

// FROM_LIST_SERVER_LIST: a Num1 record count, then per record a Num1 field count and
// that many Str1 fields. Counts promise at most that many items; reading stops where the
// payload ends, and a record cut short keeps the fields it got.
std::vector<ServerRecord> DecodeServerList(std::string_view payload);
// FROM_LIST_ADD_SERVER: one record as above.
ServerRecord DecodeServerRecord(std::string_view payload);

enum class ServerType { None, P, U };
ServerType ServerTypeOf(std::string_view name);
// Field 0 without a leading "P " or "U ": the row caption, and what Connect looks for.
std::string_view ServerCaption(std::string_view name);
// The first record whose caption is exactly this, or null; Connect takes it only when it
// has kServerFieldsToConnect fields.
const ServerRecord* FindServerRecord(const std::vector<ServerRecord>& records, std::string_view caption);
// The name the session shows: any two-character mark ending in a space goes.
std::string_view SessionServerName(std::string_view name);

// Every shown row has its players text: a record needs field 5 to get a row.
struct ServerRowKey {
    std::string_view caption;
    std::string_view players;
};
// Negative when a comes before b. Column 0 orders by caption ignoring the case of
// "A".."Z"; column 1 puts more players first, comparing the counts zero-padded to five.
int CompareServerRows(const ServerRowKey& a, const ServerRowKey& b, int sortColumn);
