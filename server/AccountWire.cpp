#include "AccountWire.h"

#include "RequestReader.h"
#include "protocol/WireCodec.h"

#include <algorithm>

namespace {

bool ReadList(RequestReader& reader, int count, std::vector<std::string>& list) {
    for (int i = 0; i < count; ++i) {
        std::string entry;
        if (!reader.Str1(entry))
            return false;
        list.push_back(std::move(entry));
    }
    return true;
}

// The count written is the cut one, so it matches the entries that follow. Entries beyond the
// limit are dropped.
std::string EncodeList(const std::vector<std::string>& list, std::size_t limit, bool oneByteCount) {
    const std::size_t count = std::min(list.size(), limit);
    std::string encoded = oneByteCount ? EncodeNum1(static_cast<std::int64_t>(count))
                                       : EncodeNum2(static_cast<std::int64_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        encoded += EncodeStr1(list[i]);
    return encoded;
}

}  // namespace

std::optional<IncomingAccount> ReadAccountRecord(std::string_view payload) {
    RequestReader reader(payload);
    IncomingAccount incoming;
    StoredAccount& record = incoming.record;
    int banned = 0;
    int loadOnly = 0;
    if (!reader.Str1(record.name) || !reader.Str1(incoming.password) || !reader.Str1(record.email) ||
        !reader.Num1(banned) || !reader.Num1(loadOnly) || !reader.Num1(record.adminLevel) ||
        !reader.Str1(record.adminWorlds))
        return std::nullopt;
    record.banned = banned == 1;
    record.loadOnly = loadOnly == 1;
    record.adminLevel = std::max(record.adminLevel, 0);
    reader.Str1(record.banReason);
    record.name = std::string(TrimControl(record.name));
    return incoming;
}

std::string EncodeAccountRecord(const StoredAccount& record) {
    return EncodeStr1(record.name) + EncodeStr1("") + EncodeStr1(record.email) + (record.banned ? "!" : " ") +
           (record.loadOnly ? "!" : " ") + EncodeNum1(record.adminLevel) + EncodeStr1(record.adminWorlds) +
           EncodeStr1(record.banTime) + EncodeStr1(record.banReason);
}

std::optional<std::pair<std::string, StoredAttributes>> ReadStoredAttributes(std::string_view payload) {
    RequestReader reader(payload);
    std::string account;
    StoredAttributes stored;
    int flags = 0;
    int chests = 0;
    int weapons = 0;
    if (!reader.Str1(account) || !reader.Str1(stored.secondText) || !reader.Str1(stored.attributeText) ||
        !reader.Num2(flags) || !ReadList(reader, flags, stored.scriptFlags) || !reader.Num2(chests) ||
        !ReadList(reader, chests, stored.openedChests) || !reader.Num1(weapons) ||
        !ReadList(reader, weapons, stored.weapons) || !reader.Str1(stored.trailingText))
        return std::nullopt;
    return std::make_pair(std::move(account), std::move(stored));
}

std::string EncodeStoredAttributes(int number, const std::string& account, const StoredAttributes& stored) {
    return EncodeNum2(number) + EncodeStr1(account) + EncodeStr1(stored.secondText) +
           EncodeStr1(stored.attributeText) + EncodeList(stored.scriptFlags, kMaxNum2, false) +
           EncodeList(stored.openedChests, kMaxNum2, false) + EncodeList(stored.weapons, kMaxNum1, true) +
           EncodeStr1(stored.trailingText);
}
