#pragma once

// The account-related payloads as they travel, in both directions.

#include "AccountStore.h"

#include <optional>
#include <string>
#include <string_view>

struct TIncomingAccount {
    TAccountRecord record;
    std::string password;
};

// The account record of TO_GAME_ADD_ACCOUNT and TO_GAME_SET_ACCOUNT.
std::optional<TIncomingAccount> ReadAccountRecord(std::string_view payload);
// FROM_GAME_ACCOUNT; the password field is always empty, the server only has its hash.
std::string EncodeAccountRecord(const TAccountRecord& record);

// TO_GAME_SET_ACCOUNT_ATTRIBUTES: the record without its leading number.
std::optional<std::pair<std::string, TStoredAttributes>> ReadStoredAttributes(std::string_view payload);
// FROM_GAME_ACCOUNT_ATTRIBUTES.
std::string EncodeStoredAttributes(int number, const std::string& account, const TStoredAttributes& stored);
