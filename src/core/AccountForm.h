#pragma once

// The rules of the account editor, apart from its window: a new account's defaults,
// how the typed fields go into the record, and what the record cannot carry.

#include <optional>
#include <string>
#include <vector>

struct AccountRecord;

inline constexpr std::size_t kMaxBanReasonLength = 220;

// The fields of the form as typed.
struct AccountForm final {
    std::string name;
    std::string password;
    std::string email;
    std::string adminLevel;
    std::string adminWorlds;
    bool banned = false;
    bool loadOnly = false;
    std::vector<std::string> banReasonLines;
};

// What "&Add" of the accounts list starts from.
AccountRecord NewAccount();

// Texts trimmed; an admin level that does not read as an integer keeps the record's.
void TakeForm(AccountRecord& account, const AccountForm& form);

// Why the record cannot travel as it is, in the words shown to the user; nothing when it can.
std::optional<std::string> UnsendableAccount(const AccountRecord& account);
