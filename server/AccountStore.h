#pragma once

// Accounts and what the game server keeps with them: rights, comments, the local ban
// and the stored player attributes. Passwords exist here only as libsodium hashes.

#include "AccountQuery.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Database;

struct StoredAccount {
    std::string name;
    std::string email;
    bool banned = false;
    bool loadOnly = false;
    int adminLevel = 0;
    std::string adminWorlds = "all";
    std::string banTime;
    std::string banReason;
};

struct AccountRights {
    std::uint32_t rights = 0;
    std::string ipRange = "*.*.*.*";
    std::string folderRights;
};

struct StoredBan {
    bool banned = false;
    std::string reasons;
};

struct StoredAttributes {
    std::string secondText;
    std::string attributeText;
    std::vector<std::string> scriptFlags;
    std::vector<std::string> openedChests;
    std::vector<std::string> weapons;
    std::string trailingText;
};

// CheckLogin tests the password first, then the ban, then the staff level, and returns the first
// failure.
enum class LoginCheck { Accepted, UnknownOrWrongPassword, Banned, NotStaff };

class AccountStore final {
public:
    explicit AccountStore(Database& database) : m_database(database) {}

    std::optional<StoredAccount> Find(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // False when the name is taken.
    bool Add(const StoredAccount& record, const std::string& password);
    // An empty password keeps the stored one.
    bool Update(const StoredAccount& record, const std::string& password);
    bool Delete(const std::string& name);
    void SetPassword(const std::string& name, const std::string& password);
    LoginCheck CheckLogin(const std::string& name, const std::string& password, bool staffOnly) const;
    std::vector<std::string> ListNames(const std::string& namePattern, const AccountCondition& condition,
                                       std::size_t limit) const;

    std::optional<AccountRights> Rights(const std::string& name) const;
    bool SetRights(const std::string& name, const AccountRights& rights);
    std::optional<std::string> Comments(const std::string& name) const;
    bool SetComments(const std::string& name, const std::string& comments);
    std::optional<StoredBan> LocalBan(const std::string& name) const;
    bool SetLocalBan(const std::string& name, const StoredBan& ban);
    std::optional<StoredAttributes> Attributes(const std::string& name) const;
    bool SetAttributes(const std::string& name, const StoredAttributes& attributes);
    bool ResetAttributes(const std::string& name);

private:
    Database& m_database;
};
