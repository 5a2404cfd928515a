/*
 * Keeps accounts as rows of one table, found by name. Each method prepares its own statement and
 * binds the values to ? marks, so stored or typed text does not become SQL; the one piece of SQL
 * taken from outside is the condition in ListNames. Reads give an empty optional when Step finds
 * no row, and most writes use the change count of the statement they just ran to tell whether the
 * account exists. The overwriting methods replace whole groups of columns, so callers pass
 * complete values.
 */
#include "AccountStore.h"

#include "Database.h"
#include "PasswordHash.h"
#include "protocol/WireCodec.h"

namespace {

// The order is tied to ReadRecord, which fetches these columns by index from 0 to 7. A new column
// belongs at the end, or the indexes there must move too.
constexpr const char* kRecordColumns =
    "name, email, banned, load_only, admin_level, admin_worlds, ban_time, ban_reason";

// The statement must already stand on a row, so call this only after Step returned true.
StoredAccount ReadRecord(const Statement& row) {
    StoredAccount record;
    record.name = row.Text(0);
    record.email = row.Text(1);
    record.banned = row.Integer(2) != 0;
    record.loadOnly = row.Integer(3) != 0;
    record.adminLevel = static_cast<int>(row.Integer(4));
    record.adminWorlds = row.Text(5);
    record.banTime = row.Text(6);
    record.banReason = row.Text(7);
    return record;
}

// Both the insert and the update take the fields first, then the name.
constexpr int kNameParameter = 8;

// Parameters count from 1, unlike the columns in ReadRecord, which count from 0. Seven fields come
// first and the name is the eighth, which suits the WHERE at the end of the update; Add continues
// with the password hash as the ninth.
void BindRecord(Statement& statement, const StoredAccount& record) {
    statement.Bind(1, record.email)
        .Bind(2, std::int64_t{record.banned})
        .Bind(3, std::int64_t{record.loadOnly})
        .Bind(4, std::int64_t{record.adminLevel})
        .Bind(5, record.adminWorlds)
        .Bind(6, record.banTime)
        .Bind(7, record.banReason)
        .Bind(kNameParameter, record.name);
}

// Binds the value in its own type, so a number column is compared with a number and not with its
// text.
void BindValue(Statement& statement, int index, const QueryValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        statement.Bind(index, *text);
    else
        statement.Bind(index, std::get<std::int64_t>(value));
}

}  // namespace

std::optional<StoredAccount> AccountStore::Find(const std::string& name) const {
    Statement select = m_database.Prepare(std::string("SELECT ") + kRecordColumns + " FROM accounts WHERE name = ?");
    select.Bind(1, name);
    if (!select.Step())
        return std::nullopt;
    return ReadRecord(select);
}

bool AccountStore::Exists(const std::string& name) const {
    Statement select = m_database.Prepare("SELECT 1 FROM accounts WHERE name = ?");
    select.Bind(1, name);
    return select.Step();
}

bool AccountStore::Add(const StoredAccount& record, const std::string& password) {
    if (Exists(record.name))
        return false;
    Statement insert = m_database.Prepare(
        "INSERT INTO accounts (email, banned, load_only, admin_level, admin_worlds, ban_time, ban_reason, name, "
        "password_hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    BindRecord(insert, record);
    // An empty password is stored as an empty string instead of the hash of an empty text.
    insert.Bind(kNameParameter + 1, password.empty() ? std::string() : HashPassword(password));
    insert.Run();
    return true;
}

bool AccountStore::Update(const StoredAccount& record, const std::string& password) {
    Statement update = m_database.Prepare(
        "UPDATE accounts SET email = ?, banned = ?, load_only = ?, admin_level = ?, admin_worlds = ?, "
        "ban_time = ?, ban_reason = ? WHERE name = ?");
    BindRecord(update, record);
    update.Run();
    // The count is read here, before SetPassword runs a statement of its own. Zero means no row
    // has this name, and then the password is left alone too.
    if (m_database.changes() == 0)
        return false;
    // An empty password means that the current one stays, so a record can be saved without knowing
    // it.
    if (!password.empty())
        SetPassword(record.name, password);
    return true;
}

bool AccountStore::Delete(const std::string& name) {
    Statement remove = m_database.Prepare("DELETE FROM accounts WHERE name = ?");
    remove.Bind(1, name);
    remove.Run();
    return m_database.changes() > 0;
}

// Hashes whatever it gets, even an empty text; Update does the test for that. A missing account is
// not reported.
void AccountStore::SetPassword(const std::string& name, const std::string& password) {
    Statement update = m_database.Prepare("UPDATE accounts SET password_hash = ? WHERE name = ?");
    update.Bind(1, HashPassword(password)).Bind(2, name);
    update.Run();
}

LoginCheck AccountStore::CheckLogin(const std::string& name, const std::string& password, bool staffOnly) const {
    Statement select =
        m_database.Prepare("SELECT password_hash, banned, admin_level FROM accounts WHERE name = ?");
    select.Bind(1, name);
    // Step has to succeed before the hash can be read. An unknown name and a wrong password give
    // the same answer, so the result does not reveal which names exist.
    if (!select.Step() || !VerifyPassword(select.Text(0), password))
        return LoginCheck::UnknownOrWrongPassword;
    // Tested only after the password, so a ban is told only to someone who knows it. A banned
    // account without staff level gets Banned, not NotStaff.
    if (select.Integer(1) != 0)
        return LoginCheck::Banned;
    if (staffOnly && select.Integer(2) <= 0)
        return LoginCheck::NotStaff;
    return LoginCheck::Accepted;
}

std::vector<std::string> AccountStore::ListNames(const std::string& namePattern, const AccountCondition& condition,
                                                  std::size_t limit) const {
    // The parentheses keep an OR inside the condition: without them, "name LIKE ? AND a OR b"
    // would return rows matching b whatever their name. The sql text is inserted as it is, so it
    // must come from ParseAccountCondition or be the default "1".
    Statement select = m_database.Prepare("SELECT name FROM accounts WHERE name LIKE ? AND (" + condition.sql +
                                           ") ORDER BY name LIMIT ?");
    // The index follows the ? marks from left to right: the pattern is 1, the condition's values
    // come next and the limit is last. With two values the limit is number 4.
    int index = 1;
    // An empty pattern would match only an empty name, so it is widened to "%", which matches any
    // name.
    select.Bind(index++, namePattern.empty() ? std::string("%") : namePattern);
    for (const QueryValue& value : condition.parameters)
        BindValue(select, index++, value);
    select.Bind(index, static_cast<std::int64_t>(limit));
    std::vector<std::string> names;
    while (select.Step())
        names.push_back(select.Text(0));
    return names;
}

std::optional<AccountRights> AccountStore::Rights(const std::string& name) const {
    Statement select = m_database.Prepare("SELECT rights, ip_range, folder_rights FROM accounts WHERE name = ?");
    select.Bind(1, name);
    if (!select.Step())
        return std::nullopt;
    // The braces fill the members by position, so the column order of the SELECT and the order in
    // AccountRights have to agree.
    return AccountRights{static_cast<std::uint32_t>(select.Integer(0)), select.Text(1), select.Text(2)};
}

bool AccountStore::SetRights(const std::string& name, const AccountRights& rights) {
    Statement update =
        m_database.Prepare("UPDATE accounts SET rights = ?, ip_range = ?, folder_rights = ? WHERE name = ?");
    // Widened to 64 bits from an unsigned type, so a set top bit does not turn the stored number
    // negative.
    update.Bind(1, std::int64_t{rights.rights}).Bind(2, rights.ipRange).Bind(3, rights.folderRights).Bind(4, name);
    update.Run();
    return m_database.changes() > 0;
}

std::optional<std::string> AccountStore::Comments(const std::string& name) const {
    Statement select = m_database.Prepare("SELECT comments FROM accounts WHERE name = ?");
    select.Bind(1, name);
    if (!select.Step())
        return std::nullopt;
    // An account without comments gives an empty string, which differs from the empty optional for
    // a missing account.
    return select.Text(0);
}

bool AccountStore::SetComments(const std::string& name, const std::string& comments) {
    Statement update = m_database.Prepare("UPDATE accounts SET comments = ? WHERE name = ?");
    update.Bind(1, comments).Bind(2, name);
    update.Run();
    return m_database.changes() > 0;
}

// These columns are separate from banned, the one CheckLogin tests, so a local ban alone does not
// change its result.
std::optional<StoredBan> AccountStore::LocalBan(const std::string& name) const {
    Statement select = m_database.Prepare("SELECT local_banned, local_ban_reasons FROM accounts WHERE name = ?");
    select.Bind(1, name);
    if (!select.Step())
        return std::nullopt;
    return StoredBan{select.Integer(0) != 0, select.Text(1)};
}

bool AccountStore::SetLocalBan(const std::string& name, const StoredBan& ban) {
    Statement update =
        m_database.Prepare("UPDATE accounts SET local_banned = ?, local_ban_reasons = ? WHERE name = ?");
    update.Bind(1, std::int64_t{ban.banned}).Bind(2, ban.reasons).Bind(3, name);
    update.Run();
    return m_database.changes() > 0;
}

std::optional<StoredAttributes> AccountStore::Attributes(const std::string& name) const {
    Statement select = m_database.Prepare(
        "SELECT second_text, attributes, script_flags, opened_chests, weapons, trailing_text FROM accounts "
        "WHERE name = ?");
    select.Bind(1, name);
    if (!select.Step())
        return std::nullopt;
    // The three lists are stored as comma-separated text. SetAttributes writes them with
    // ToCommaList, so both methods must keep to the same form for the same columns.
    StoredAttributes stored;
    stored.secondText = select.Text(0);
    stored.attributeText = select.Text(1);
    stored.scriptFlags = FromCommaList(select.Text(2));
    stored.openedChests = FromCommaList(select.Text(3));
    stored.weapons = FromCommaList(select.Text(4));
    stored.trailingText = select.Text(5);
    return stored;
}

// Overwrites all six columns; a field left at its default clears what was stored.
bool AccountStore::SetAttributes(const std::string& name, const StoredAttributes& attributes) {
    Statement update = m_database.Prepare(
        "UPDATE accounts SET second_text = ?, attributes = ?, script_flags = ?, opened_chests = ?, weapons = ?, "
        "trailing_text = ? WHERE name = ?");
    update.Bind(1, attributes.secondText)
        .Bind(2, attributes.attributeText)
        .Bind(3, ToCommaList(attributes.scriptFlags))
        .Bind(4, ToCommaList(attributes.openedChests))
        .Bind(5, ToCommaList(attributes.weapons))
        .Bind(6, attributes.trailingText)
        .Bind(7, name);
    update.Run();
    return m_database.changes() > 0;
}

// Writes a default-constructed set over the old one. The account row and its other columns stay,
// and a missing account gives false.
bool AccountStore::ResetAttributes(const std::string& name) {
    return SetAttributes(name, StoredAttributes{});
}
