/*
 * Encodes an account's attributes as one byte string without field names, so a reader depends on
 * the fixed order here.
 */
#include "protocol/AccountAttributes.h"

#include "protocol/WireCodec.h"

namespace {

// Writes the count, then each entry; an empty list is just its count. The caller picks the count's
// encoder, EncodeNum1 for weapons and EncodeNum2 for the others.
std::string EncodeList(const std::vector<std::string>& entries, std::string (*encodeCount)(std::int64_t)) {
    std::string list = encodeCount(static_cast<std::int64_t>(entries.size()));
    for (const std::string& entry : entries)
        list += EncodeStr1(entry);
    return list;
}

} // namespace

std::string EncodeAccountAttributes(const AccountAttributes& record) {
    return EncodeStr1(record.account) + EncodeStr1(record.secondText) + EncodeStr1(record.attributeText) +
           EncodeList(record.scriptFlags, EncodeNum2) + EncodeList(record.openedChests, EncodeNum2) +
           EncodeList(record.weapons, EncodeNum1) + EncodeStr1(record.trailingText);
}
