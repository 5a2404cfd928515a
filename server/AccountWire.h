#pragma once

// The account-related payloads as they travel, in both directions.

#include "AccountStore.h"

#include <optional>
#include <string>
#include <string_view>

struct IncomingAccount {
    StoredAccount record;
    std::string password;
};

// The account record of TO_GAME_ADD_ACCOUNT and TO_GAME_SET_ACCOUNT.
std::optional<IncomingAccount> ReadAccountRecord(std::string_view payload);
// FROM_GAME_ACCOUNT; the password field is always empty, the server only has its hash.
std::string EncodeAccountRecord(const StoredAccount& record);

// TO_GAME_SET_ACCOUNT_ATTRIBUTES: the record without its leading number.
std::optional<std::pair<std::string, StoredAttributes>> ReadStoredAttributes(std::string_view payload);
// FROM_GAME_ACCOUNT_ATTRIBUTES.
std::string EncodeStoredAttributes(int number, const std::string& account, const StoredAttributes& stored);
