// The list server's records: the input is the payload of FROM_LIST_SERVER_LIST and,
// as a second try, of FROM_LIST_ADD_SERVER. What is read must encode back to a payload
// that reads the same, and the row order must be a consistent comparison.

#include "FuzzCheck.h"
#include "protocol/ListServerConnection.h"
#include "protocol/WireCodec.h"

#include <string>

namespace {

std::string EncodeRecord(const ServerRecord& record) {
    std::string payload = EncodeNum1(static_cast<std::int64_t>(record.size()));
    for (const std::string& field : record) {
        Require(field.size() <= kMaxStr1Length);
        payload += EncodeStr1(field);
    }
    return payload;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

void CheckRow(const ServerRecord& record) {
    if (record.empty())
        return;
    const std::string_view name = record[kServerNameField];
    const std::string_view caption = ServerCaption(name);
    const std::string_view shown = SessionServerName(name);
    // Both are the tail of the name: a mark is dropped, nothing else changes.
    Require(name.substr(name.size() - caption.size()) == caption);
    Require(name.substr(name.size() - shown.size()) == shown);
    Require((ServerTypeOf(name) == ServerType::None) == (caption.size() == name.size()));
}

void CheckOrder(const std::vector<ServerRecord>& records) {
    const auto key = [](const ServerRecord& record) {
        return ServerRowKey{record.empty() ? std::string_view() : ServerCaption(record[kServerNameField]),
                            record.size() > kServerPlayersField
                                ? std::string_view(record[kServerPlayersField])
                                : std::string_view()};
    };
    for (std::size_t i = 1; i < records.size(); ++i) {
        const ServerRowKey a = key(records[i - 1]);
        const ServerRowKey b = key(records[i]);
        for (int column = 0; column < 2; ++column) {
            Require(Sign(CompareServerRows(a, b, column)) == -Sign(CompareServerRows(b, a, column)));
            Require(CompareServerRows(a, a, column) == 0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view payload = FuzzInput(data, size);

    const std::vector<ServerRecord> records = DecodeServerList(payload);
    Require(records.size() <= static_cast<std::size_t>(kMaxNum1));
    if (!records.empty()) {
        std::string encoded = EncodeNum1(static_cast<std::int64_t>(records.size()));
        for (const ServerRecord& record : records)
            encoded += EncodeRecord(record);
        Require(DecodeServerList(encoded) == records);
    }
    for (const ServerRecord& record : records)
        CheckRow(record);
    CheckOrder(records);

    const ServerRecord record = DecodeServerRecord(payload);
    Require(record.size() <= static_cast<std::size_t>(kMaxNum1));
    if (!record.empty())
        Require(DecodeServerRecord(EncodeRecord(record)) == record);
    CheckRow(record);
    return 0;
}
