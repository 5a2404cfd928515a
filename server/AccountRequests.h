#pragma once

// Accounts and what is stored with them: records, the accounts query, stored player
// attributes, rights, comments and the local ban.

#include <string>
#include <string_view>

struct TStaffSession;
struct TWorld;

class TAccountRequests final {
public:
    explicit TAccountRequests(TWorld& world) : m_world(world) {}
    bool Handle(TStaffSession& session, int id, std::string_view payload);

private:
    void GetAccount(TStaffSession& session, const std::string& name);
    void SaveAccount(TStaffSession& session, std::string_view payload, bool isNew);
    void DeleteAccount(TStaffSession& session, const std::string& name);
    void ListAccounts(TStaffSession& session, std::string_view payload);
    void GetPlayerAttributes(TStaffSession& session, std::string_view payload);
    void GetAccountAttributes(TStaffSession& session, std::string_view payload);
    void SetAccountAttributes(TStaffSession& session, std::string_view payload);
    void ResetAttributes(TStaffSession& session, const std::string& name);
    void GetRights(TStaffSession& session, const std::string& name);
    void SetRights(TStaffSession& session, std::string_view payload);
    void GetComments(TStaffSession& session, const std::string& name);
    void SetComments(TStaffSession& session, std::string_view payload);
    void GetBan(TStaffSession& session, const std::string& name);
    void SetBan(TStaffSession& session, std::string_view payload);
    // Staff accounts need the right to change staff accounts; false says so in the log.
    bool MayChange(TStaffSession& session, const std::string& name);

    TWorld& m_world;
};
