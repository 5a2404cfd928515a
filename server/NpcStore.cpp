/*
 * Keeps NPCs, classes and weapons in three database tables, reached through prepared statements
 * with bound values. Nothing is cached: each call queries the database, and callers get copies
 * that they must pass back to a writing method. ReadNpc and BindEditable tie record fields to
 * column and parameter positions, so the SQL texts and these two helpers must change together.
 */
#include "NpcStore.h"

#include "Database.h"
#include "protocol/WireCodec.h"

namespace {

// ReadNpc reads these columns by position, 0 to 11, so a new column belongs at the end or every
// later index has to move.
constexpr const char* kNpcColumns =
    "id, name, type, scripter, level, x2, y2, start_level, start_x2, start_y2, script, flags";

// The statement must stand on a row, meaning its last Step returned true.
NpcRecord ReadNpc(const Statement& row) {
    NpcRecord npc;
    npc.id = static_cast<int>(row.Integer(0));
    npc.name = row.Text(1);
    npc.type = row.Text(2);
    npc.scripter = row.Text(3);
    npc.level = row.Text(4);
    npc.x2 = static_cast<int>(row.Integer(5));
    npc.y2 = static_cast<int>(row.Integer(6));
    npc.startLevel = row.Text(7);
    npc.startX2 = static_cast<int>(row.Integer(8));
    npc.startY2 = static_cast<int>(row.Integer(9));
    npc.script = row.Text(10);
    npc.flags = row.Text(11);
    return npc;
}

// Both the insert and the update take what may change first, then the id.
// The start position is set once, when the NPC is added.
constexpr int kIdParameter = 9;

// Parameters 1 to 8 are the editable fields and 9 is the id. In the update, 9 is the WHERE value;
// in the insert, the id is simply the ninth column named.
void BindEditable(Statement& statement, const NpcRecord& npc) {
    statement.Bind(1, npc.name)
        .Bind(2, npc.type)
        .Bind(3, npc.scripter)
        .Bind(4, npc.level)
        .Bind(5, std::int64_t{npc.x2})
        .Bind(6, std::int64_t{npc.y2})
        .Bind(7, npc.script)
        .Bind(8, npc.flags)
        .Bind(kIdParameter, std::int64_t{npc.id});
}

// Expects a query whose first column is the name; the order comes from the SQL text.
std::vector<std::string> Names(Database& database, const char* sql) {
    Statement select = database.Prepare(sql);
    std::vector<std::string> names;
    while (select.Step())
        names.push_back(select.Text(0));
    return names;
}

}  // namespace

std::vector<NpcRecord> NpcStore::AllNpcs() const {
    Statement select = m_database.Prepare(std::string("SELECT ") + kNpcColumns + " FROM npcs ORDER BY id");
    std::vector<NpcRecord> npcs;
    while (select.Step())
        npcs.push_back(ReadNpc(select));
    return npcs;
}

std::optional<NpcRecord> NpcStore::FindNpc(int id) const {
    Statement select = m_database.Prepare(std::string("SELECT ") + kNpcColumns + " FROM npcs WHERE id = ?");
    select.Bind(1, std::int64_t{id});
    if (!select.Step())
        return std::nullopt;
    return ReadNpc(select);
}

// Compares file names in lower case, so the caller must pass a name already treated with
// LowerFileNameOfPath. The comparison needs that function, so all NPCs are read and filtered here
// and not in SQL.
std::vector<NpcRecord> NpcStore::NpcsInLevel(const std::string& lowerLevel) const {
    std::vector<NpcRecord> found;
    // The temporary vector lives until the loop ends and is used by nobody else, so matching
    // records can be moved out of it.
    for (NpcRecord& npc : AllNpcs()) {
        if (LowerFileNameOfPath(npc.level) == lowerLevel)
            found.push_back(std::move(npc));
    }
    return found;
}

bool NpcStore::Add(const NpcRecord& npc) {
    // Lets the caller tell a taken id from a database error: false means taken.
    if (FindNpc(npc.id))
        return false;
    Statement insert = m_database.Prepare(
        "INSERT INTO npcs (name, type, scripter, level, x2, y2, script, flags, id, start_level, start_x2, start_y2) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    BindEditable(insert, npc);
    // The start values follow the shared nine parameters as 10, 11 and 12. This is the one
    // statement that writes them.
    insert.Bind(kIdParameter + 1, npc.startLevel)
        .Bind(kIdParameter + 2, std::int64_t{npc.startX2})
        .Bind(kIdParameter + 3, std::int64_t{npc.startY2});
    insert.Run();
    return true;
}

// Overwrites all editable columns, so pass a complete record, normally one from FindNpc. False
// means that no row was changed, as with an unknown id; start values in the record are ignored.
bool NpcStore::Update(const NpcRecord& npc) {
    Statement update = m_database.Prepare(
        "UPDATE npcs SET name = ?, type = ?, scripter = ?, level = ?, x2 = ?, y2 = ?, script = ?, flags = ? "
        "WHERE id = ?");
    BindEditable(update, npc);
    update.Run();
    return m_database.changes() > 0;
}

// False when there was no NPC with this id.
bool NpcStore::DeleteNpc(int id) {
    Statement remove = m_database.Prepare("DELETE FROM npcs WHERE id = ?");
    remove.Bind(1, std::int64_t{id});
    remove.Run();
    return m_database.changes() > 0;
}

std::vector<std::string> NpcStore::ClassNames() const {
    return Names(m_database, "SELECT name FROM classes ORDER BY name");
}

// No value means there is no such class; a class with an empty script gives an empty string
// instead.
std::optional<std::string> NpcStore::ClassScript(const std::string& name) const {
    Statement select = m_database.Prepare("SELECT script FROM classes WHERE name = ?");
    select.Bind(1, name);
    if (!select.Step())
        return std::nullopt;
    return select.Text(0);
}

bool NpcStore::SetClass(const std::string& name, const std::string& script) {
    // Must be asked before the upsert, since afterwards the name exists in either case.
    const bool isNew = !ClassScript(name);
    Statement upsert = m_database.Prepare(
        "INSERT INTO classes (name, script) VALUES (?, ?) ON CONFLICT(name) DO UPDATE SET script = excluded.script");
    upsert.Bind(1, name).Bind(2, script);
    upsert.Run();
    return isNew;
}

std::vector<std::string> NpcStore::WeaponNames() const {
    return Names(m_database, "SELECT name FROM weapons ORDER BY name");
}

std::optional<WeaponRecord> NpcStore::FindWeapon(const std::string& name) const {
    Statement select = m_database.Prepare("SELECT name, image, script FROM weapons WHERE name = ?");
    select.Bind(1, name);
    if (!select.Step())
        return std::nullopt;
    return WeaponRecord{select.Text(0), select.Text(1), select.Text(2)};
}

// An existing weapon keeps its row and gets the new image and script. Unlike SetClass, this does
// not tell whether the name was new.
void NpcStore::SetWeapon(const std::string& name, const std::string& image, const std::string& script) {
    Statement upsert = m_database.Prepare(
        "INSERT INTO weapons (name, image, script) VALUES (?, ?, ?) "
        "ON CONFLICT(name) DO UPDATE SET image = excluded.image, script = excluded.script");
    upsert.Bind(1, name).Bind(2, image).Bind(3, script);
    upsert.Run();
}

bool NpcStore::DeleteWeapon(const std::string& name) {
    Statement remove = m_database.Prepare("DELETE FROM weapons WHERE name = ?");
    remove.Bind(1, name);
    remove.Run();
    return m_database.changes() > 0;
}
