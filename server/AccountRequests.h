#pragma once

// Accounts and what is stored with them: records, the accounts query, stored player
// attributes, rights, comments and the local ban.

#include <string>
#include <string_view>

struct StaffSession;
struct World;

class AccountRequests final {
public:
    explicit AccountRequests(World& world) : m_world(world) {}
    bool Handle(StaffSession& session, int id, std::string_view payload);

private:
    void GetAccount(StaffSession& session, const std::string& name);
    void SaveAccount(StaffSession& session, std::string_view payload, bool isNew);
    void DeleteAccount(StaffSession& session, const std::string& name);
    void ListAccounts(StaffSession& session, std::string_view payload);
    void GetPlayerAttributes(StaffSession& session, std::string_view payload);
    void GetAccountAttributes(StaffSession& session, std::string_view payload);
    void SetAccountAttributes(StaffSession& session, std::string_view payload);
    void ResetAttributes(StaffSession& session, const std::string& name);
    void GetRights(StaffSession& session, const std::string& name);
    void SetRights(StaffSession& session, std::string_view payload);
    void GetComments(StaffSession& session, const std::string& name);
    void SetComments(StaffSession& session, std::string_view payload);
    void GetBan(StaffSession& session, const std::string& name);
    void SetBan(StaffSession& session, std::string_view payload);
    // Staff accounts need the right to change staff accounts; false says so in the log.
    bool MayChange(StaffSession& session, const std::string& name);

    World& m_world;
};
