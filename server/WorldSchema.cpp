/*
 * Creates the tables of the world file and fills a fresh world with sample accounts, texts, NPCs,
 * classes and weapons. The tables have to exist before IsWorldSeeded or SeedWorld is called, since
 * both use meta. SeedWorld runs the three seeding helpers over one database connection and in one
 * transaction, and ends by writing the row that IsWorldSeeded looks for.
 */
#include "WorldSchema.h"

#include "AccountStore.h"
#include "Database.h"
#include "NpcStore.h"
#include "ServerTextStore.h"
#include "StaffRights.h"
#include "protocol/WireCodec.h"

namespace {

// IF NOT EXISTS lets this run at every start without touching what is there. For the same reason a
// column added here does not reach a table that already exists; that needs a step of its own.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS accounts (
  name TEXT PRIMARY KEY,
  password_hash TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  banned INTEGER NOT NULL DEFAULT 0,
  load_only INTEGER NOT NULL DEFAULT 0,
  admin_level INTEGER NOT NULL DEFAULT 0,
  admin_worlds TEXT NOT NULL DEFAULT 'all',
  ban_time TEXT NOT NULL DEFAULT '',
  ban_reason TEXT NOT NULL DEFAULT '',
  rights INTEGER NOT NULL DEFAULT 0,
  ip_range TEXT NOT NULL DEFAULT '*.*.*.*',
  folder_rights TEXT NOT NULL DEFAULT '',
  comments TEXT NOT NULL DEFAULT '',
  local_banned INTEGER NOT NULL DEFAULT 0,
  local_ban_reasons TEXT NOT NULL DEFAULT '',
  second_text TEXT NOT NULL DEFAULT '',
  attributes TEXT NOT NULL DEFAULT '',
  script_flags TEXT NOT NULL DEFAULT '',
  opened_chests TEXT NOT NULL DEFAULT '',
  weapons TEXT NOT NULL DEFAULT '',
  trailing_text TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS server_texts (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS npcs (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL, type TEXT NOT NULL, scripter TEXT NOT NULL,
  level TEXT NOT NULL, x2 INTEGER NOT NULL, y2 INTEGER NOT NULL,
  start_level TEXT NOT NULL, start_x2 INTEGER NOT NULL, start_y2 INTEGER NOT NULL,
  script TEXT NOT NULL DEFAULT '', flags TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS classes (name TEXT PRIMARY KEY, script TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS weapons (name TEXT PRIMARY KEY, image TEXT NOT NULL, script TEXT NOT NULL);
)sql";

void SeedAccounts(AccountStore& accounts, const std::string& staffPassword) {
    StoredAccount super{"super", "super@sandbox.invalid", false, false, 4, "all", "", ""};
    accounts.Add(super, staffPassword);
    // kAllStaffRights is 0xFDFFF, which is kRightsMask without the bit 0x2000. The folder rights
    // are a comma list with one rule per item, an access word and then a path pattern.
    accounts.SetRights("super", {kAllStaffRights, "*.*.*.*",
                                 ToCommaList({"rw levels/*", "rw levels/caves/*", "rw scripts/*", "r logs/*",
                                              "rw images/*", "rw uploads/*"})});
    accounts.SetComments("super", ToCommaList({"Sandbox staff account."}));

    // Accounts without a password: they exist for the lists and the editors, nobody logs in with them.
    const struct {
        const char* name;
        const char* email;
        int adminLevel;
        bool banned;
    } players[] = {
        {"Varnel", "varnel@sandbox.invalid", 0, false}, {"Mirelle", "mirelle@sandbox.invalid", 0, false},
        {"Tobin", "tobin@sandbox.invalid", 1, false},   {"Quill", "quill@sandbox.invalid", 2, false},
        {"Brask", "brask@sandbox.invalid", 0, true},    {"Asha", "asha@sandbox.invalid", 0, false},
    };
    for (const auto& player : players) {
        StoredAccount record{player.name, player.email, player.banned, false, player.adminLevel, "all", "", ""};
        // Only a banned player gets a ban time and reason; the others keep the empty strings given
        // above.
        if (player.banned) {
            record.banTime = "2026-01-01 12:00";
            record.banReason = ToCommaList({"spamming toall"});
        }
        accounts.Add(record, "");
    }
    // 0x8B is 0x80 + 0x8 + 0x2 + 0x1. Of these StaffRights.h names only 0x8, UpdateLevel.
    accounts.SetRights("Tobin", {0x8B, "*.*.*.*", ToCommaList({"r levels/*"})});
    // 0x9BFF includes SetServerFlags (0x8000) but lacks ChangeRights (0x400), ChangeStaffAccounts
    // (0x4000) and everything from ChangeServerOptions (0x10000) up. With these bits HasRight lets
    // server flags be set and refuses to save server options.
    accounts.SetRights("Quill", {0x9BFF, "127.*.*.*", ToCommaList({"rw levels/*", "r scripts/*"})});
    accounts.SetComments("Brask", ToCommaList({"Warned twice for spam.", "Banned after the third time."}));
    // The local ban is kept apart from the account's own ban: local_banned and local_ban_reasons
    // are separate columns from banned and ban_reason.
    accounts.SetLocalBan("Brask", {true, ToCommaList({"spam in toall"})});
    // A \x escape takes in every hex digit that follows it. Here the V ends it; a name beginning
    // with A to F would be swallowed in part.
    accounts.SetAttributes("Varnel", {"", " \x26Varnel!%\"*", {"quest.started=1", "door.open"},
                                      {"JJcaves1.nw"}, {"Bow", "Bomb"}, ""});
}

void SeedTexts(ServerTextStore& texts) {
    texts.Set(ServerText::Flags, ToCommaList({"server.motd=Welcome to the sandbox", "event.active=0",
                                              "lottery.pot=120", "weather=rain"}));
    // The start level named here is also in the level list below and is the level the Guard stands
    // on, so rename it in all three places.
    texts.Set(ServerText::Options, ToCommaList({"name=Quarv Sandbox", "maxplayers=200", "startlevel=onlinestartlocal.quarv",
                                                "startx=30", "starty=30.5", "pkallowed=false"}));
    texts.Set(ServerText::FolderConfig, ToCommaList({"level levels/*.nw", "level levels/*.quarv",
                                                     "level levels/caves/*.nw", "image images/*.png",
                                                     "file scripts/*.txt"}));
    texts.Set(ServerText::LevelList, ToCommaList({"onlinestartlocal.quarv", "worldu-15.nw", "worldu-16.nw",
                                                  "cave1.nw"}));
}

void SeedNpcs(NpcStore& npcs) {
    const struct {
        int id;
        const char* name;
        const char* type;
        const char* level;
        int x2;
        int y2;
    } seeded[] = {
        {1000, "Guard", "POLICE", "onlinestartlocal.quarv", 60, 40},
        {1001, "Shopkeeper", "OBJECT", "worldu-15.nw", 50, 50},
        {1002, "Horse", "HORSE", "worldu-15.nw", 80, 70},
        {1003, "Ferry", "BOAT", "worldu-16.nw", 20, 90},
    };
    for (const auto& npc : seeded) {
        // Level and position are passed twice, first for where the NPC is and then for where it
        // starts, so a seeded NPC stands at its start.
        NpcRecord record{npc.id, npc.name, npc.type, "super", npc.level, npc.x2, npc.y2, npc.level, npc.x2, npc.y2,
                          ToCommaList({"if (playerenters) {", "  message Hello;", "}"}),
                          ToCommaList({"visits=0"})};
        npcs.Add(record);
    }
    npcs.SetClass("shop", ToCommaList({"function onBuy() {", "  // sells bombs", "}"}));
    npcs.SetClass("guard", ToCommaList({"function onPlayerTouches() {", "  say Halt;", "}"}));
    // Weapon scripts are written as plain text with line breaks and converted by
    // TextToSectionText, whereas the class scripts above are given as lists of lines.
    npcs.SetWeapon("Bow", "bow.png", TextToSectionText("if (weaponfired) {\n  shoot arrow;\n}\n"));
    npcs.SetWeapon("Bomb", "bomb.png", TextToSectionText("if (weaponfired) {\n  putbomb;\n}\n"));
}

}  // namespace

void CreateWorldSchema(Database& database) { database.Execute(kSchema); }

bool IsWorldSeeded(Database& database) {
    // Only the presence of the row counts; its value is not looked at.
    Statement select = database.Prepare("SELECT 1 FROM meta WHERE key = 'seeded'");
    return select.Step();
}

void SeedWorld(Database& database, const std::string& staffPassword) {
    // One transaction holds the whole seed, so a start that is cut short leaves neither half a
    // world nor the mark, and the next start seeds again. The stores must not begin a transaction
    // of their own inside it, because SQLite does not nest BEGIN.
    database.Execute("BEGIN");
    AccountStore accounts(database);
    SeedAccounts(accounts, staffPassword);
    ServerTextStore texts(database);
    SeedTexts(texts);
    NpcStore npcs(database);
    SeedNpcs(npcs);
    // A plain INSERT, so seeding a world twice runs into the primary key of meta.
    database.Execute("INSERT INTO meta (key, value) VALUES ('seeded', 1)");
    database.Execute("COMMIT");
}
