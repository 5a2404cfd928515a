/*
 * Turns the list server's lines into server records and holds the rules for finding, captioning
 * and sorting them. HandleLine picks a case by the first byte; lists and single records are read
 * through one PayloadCursor, whose position carries over from record to record, and then go to the
 * owner. A close or error message ends the connection instead. The caption, search and compare
 * functions keep no state.
 */
#include "protocol/ListServerConnection.h"

#include "protocol/FromListIds.h"
#include "protocol/WireCodec.h"

#include <algorithm>
#include <utility>

namespace {

// Reads Num1 counts and Str1 fields front to back, never past the end. A length or
// count byte below 32 counts as 0, so a reader always moves forward.
class PayloadCursor final {
public:
    explicit PayloadCursor(std::string_view payload) : m_payload(payload) {}

    bool atEnd() const { return m_pos >= m_payload.size(); }

    // Call it only while atEnd() is false: it steps one byte on unconditionally, and a position
    // beyond the end would make the substr in ReadStr1 throw.
    int ReadCount() {
        const int value = DecodeNum1(m_payload, m_pos);
        ++m_pos;
        return std::max(value, 0);
    }

    std::string ReadStr1() {
        const auto length = static_cast<std::size_t>(ReadCount());
        // substr shortens the field to what is left, so a length of 10 with 4 bytes remaining
        // gives those 4 and ends the reading.
        const std::string_view field = m_payload.substr(m_pos, length);
        m_pos += field.size();
        return std::string(field);
    }

private:
    std::string_view m_payload;
    std::size_t m_pos = 0;
};

// A field count of 0 gives an empty record, which still takes its place in the list.
ServerRecord ReadRecord(PayloadCursor& cursor) {
    ServerRecord record;
    if (cursor.atEnd())
        return record;
    const int fieldCount = cursor.ReadCount();
    for (int i = 0; i < fieldCount && !cursor.atEnd(); ++i)
        record.push_back(cursor.ReadStr1());
    return record;
}

int CompareBytes(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Unsigned, so that bytes from 128 up sort after ASCII even where char is signed.
        const auto byteA = static_cast<unsigned char>(a[i]);
        const auto byteB = static_cast<unsigned char>(b[i]);
        if (byteA != byteB)
            return byteA < byteB ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) { return CompareBytes(LowerAscii(a), LowerAscii(b)); }

// Makes text order match number order: "7" and "12" become "00007" and "00012". Longer texts stay
// unpadded.
std::string PaddedPlayers(std::string_view players) {
    constexpr std::size_t kPaddedWidth = 5;
    std::string padded = LowerAscii(players);
    if (padded.size() < kPaddedWidth)
        padded.insert(0, kPaddedWidth - padded.size(), '0');
    return padded;
}

} // namespace

ListServerConnection::ListServerConnection(ListServerEvents& owner) : FramedConnection(nullptr), m_owner(owner) {}

void ListServerConnection::HandleLine(std::string_view line) {
    if (line.empty())
        return;
    const int id = static_cast<unsigned char>(line[0]) - 32;
    const std::string_view payload = line.substr(1);
    switch (id) {
    case FROM_LIST_SERVER_LIST:
        if (!payload.empty())
            m_owner.SetServerList(DecodeServerList(payload));
        break;
    case FROM_LIST_ADD_SERVER:
        if (!payload.empty())
            m_owner.AddServer(DecodeServerRecord(payload));
        break;
    case FROM_LIST_CLOSE:
        SetClosed();
        break;
    case FROM_LIST_ERROR:
        if (!payload.empty()) {
            // Stored before closing, so the reason is already there once the connection counts as
            // closed.
            m_errorText = std::string(payload);
            SetClosed();
        }
        break;
    default:
        break;
    }
}

void ListServerConnection::DecompressionError() { m_owner.DecompressionError(); }

std::vector<ServerRecord> DecodeServerList(std::string_view payload) {
    std::vector<ServerRecord> records;
    PayloadCursor cursor(payload);
    if (cursor.atEnd())
        return records;
    const int recordCount = cursor.ReadCount();
    for (int i = 0; i < recordCount && !cursor.atEnd(); ++i)
        records.push_back(ReadRecord(cursor));
    return records;
}

ServerRecord DecodeServerRecord(std::string_view payload) {
    PayloadCursor cursor(payload);
    return ReadRecord(cursor);
}

ServerType ServerTypeOf(std::string_view name) {
    if (HasPrefix("P ", name))
        return ServerType::P;
    if (HasPrefix("U ", name))
        return ServerType::U;
    return ServerType::None;
}

std::string_view ServerCaption(std::string_view name) {
    return ServerTypeOf(name) == ServerType::None ? name : name.substr(2);
}

// The result points into records and is valid only until that vector changes. Empty records are
// skipped because they have no name field to read.
const ServerRecord* FindServerRecord(const std::vector<ServerRecord>& records, std::string_view caption) {
    for (const ServerRecord& record : records)
        if (!record.empty() && ServerCaption(record[kServerNameField]) == caption)
            return &record;
    return nullptr;
}

// Broader than ServerCaption: "X Foo" becomes "Foo" here but stays whole there.
std::string_view SessionServerName(std::string_view name) {
    return name.size() > 1 && name[1] == ' ' ? name.substr(2) : name;
}

int CompareServerRows(const ServerRowKey& a, const ServerRowKey& b, int sortColumn) {
    // The swapped arguments put the larger count first.
    if (sortColumn == 1)
        return CompareBytes(PaddedPlayers(b.players), PaddedPlayers(a.players));
    return CompareIgnoringAsciiCase(a.caption, b.caption);
}
