// Writes the committed seed corpora under the folder given (fuzz/corpus): real messages,
// made with the client's and the sandbox server's own encoders, one file per seed.
// Run it again after a message layout changes: `build/release/fuzz/admora_fuzz_seeds fuzz/corpus`.

#include "AccountWire.h"
#include "core/MessageHistory.h"
#include "OnlinePlayer.h"
#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/WireCodec.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Writes each seed to root/target/name, where target is the folder of one fuzz target. Failures
// are gathered in one flag, so callers write all their seeds without checking and main asks once
// at the end.
class SeedWriter final {
public:
    explicit SeedWriter(std::filesystem::path root) : m_root(std::move(root)) {}

    void Write(const std::string& target, const std::string& name, std::string_view bytes) {
        const std::filesystem::path folder = m_root / target;
        // Does nothing if the folder exists, and throws if it can't be made; that failure does not
        // go through ok().
        std::filesystem::create_directories(folder);
        // Binary mode keeps line feeds and control bytes as they are, and trunc replaces the seed
        // of an earlier run. A seed that was renamed leaves its old file behind.
        std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Once false, the flag stays false, though later seeds are still written.
        m_ok = m_ok && file.good();
    }

    // A message line without its line feed: the identifier byte and the payload.
    void Message(const std::string& target, const std::string& name, int id, std::string_view payload) {
        // The message targets take the first byte as the identifier and all the rest as payload,
        // so a line feed left at the end would become part of the payload.
        std::string line = MakeMessageLine(id, payload);
        line.pop_back();
        Write(target, name, line);
    }

    bool ok() const { return m_ok; }

private:
    std::filesystem::path m_root;
    bool m_ok = true;
};

// Writes neither a count nor a separator. Where the layout has a count, the caller puts it in
// front and must keep it in step with the items.
std::string Str1List(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += EncodeStr1(item);
    return text;
}

// One file of a file list, in the same layout that EncodeFileList in FuzzGameMessages.cpp writes.
std::string FileEntry(const std::string& name, const std::string& rights, std::int64_t size,
                      std::int64_t modified) {
    // The fields are joined first because their total length goes in front of them.
    const std::string fields =
        EncodeStr1(name) + EncodeStr1(rights) + EncodeNum5(size) + EncodeNum5(modified);
    return EncodeNum2(static_cast<std::int64_t>(fields.size())) + fields;
}

// The folder comes first, then the entries without a count: the list simply ends with the payload.
// Both the game message seeds and the file browser seeds use it.
std::string FileList() {
    return EncodeStr1("levels/") + FileEntry("start.quarv", "rw", 18344, 1700000000) +
           FileEntry("house.nw", "r", 912, 1650000000) + FileEntry("big.png", "rw", 3000000, 1600000000);
}

// Shared by the rights, folder rights and file browser seeds. Its entries include a path with a
// backslash and one with no folder at all, "w *".
const std::string kFolderRights =
    ToCommaList({"rw levels/*", "r levels/*.nw", "rw images/heads/head*.png", "r scripts\\*.txt", "w *"});

// The order matters: GameSeeds takes players[1], the bot, and PlayerSeeds takes players[0], the
// staff member. Accounts become part of file names, so two players with the same account would
// overwrite each other's seeds.
std::vector<OnlinePlayer> Players() {
    OnlinePlayer staff;
    staff.id = 1;
    staff.kind = PlayerKind::Staff;
    staff.account = "super";
    staff.nickname = "Admin (staff)";
    OnlinePlayer bot;
    bot.id = 300;
    bot.account = "bot_17";
    bot.nickname = "Wanderer";
    bot.swordPower = 3;
    bot.shieldPower = 2;
    bot.headNumber = 140;
    bot.statusFlags = 0x31;
    bot.kills = 12;
    bot.rating = 1720;
    OnlinePlayer server;
    server.id = 2;
    server.kind = PlayerKind::NpcServer;
    server.account = "npcserver";
    server.nickname = "NPC-Server (Server)";
    return {staff, bot, server};
}

void GameSeeds(SeedWriter& seeds, const std::vector<OnlinePlayer>& players) {
    const std::string target = "fuzz_game_messages";
    // The id of the bot in Players(), so that these messages speak of the same player as its
    // attribute seeds.
    const std::string id = EncodeNum2(300);
    for (const OnlinePlayer& player : players) {
        seeds.Message(target, "attributes_" + player.account, FROM_GAME_PLAYER_ATTRIBUTES,
                      EncodeNum2(player.id) + EncodeAllAttributes(player));
        // Unlike the seed above, this layout has the account between the id and the attributes.
        seeds.Message(target, "add_player_" + player.account, FROM_GAME_ADD_PLAYER,
                      EncodeNum2(player.id) + EncodeStr1(player.account) + EncodeAllAttributes(player));
    }
    seeds.Message(target, "set_attributes", FROM_GAME_SET_PLAYER_ATTRIBUTES,
                  id + EncodeAttributes(players[1], {0, 20}));
    seeds.Message(target, "toall", FROM_GAME_TOALL_MESSAGE, id + EncodeStr1("Hello everyone"));
    seeds.Message(target, "disconnect", FROM_GAME_DISCONNECT_MESSAGE, "You were kicked by super.");
    seeds.Message(target, "download_failed", FROM_GAME_DOWNLOAD_FAILED, "levels/missing.quarv");
    seeds.Message(target, "admin_message", FROM_GAME_ADMIN_MESSAGE,
                  TextToSectionText("Server restart\r\nin five minutes\r\n"));
    // The quoted heading and its comma are written by hand; ToCommaList only makes the two lines
    // that follow.
    seeds.Message(target, "private_message", FROM_GAME_PRIVATE_MESSAGE,
                  id + "\"Private message:\"," + ToCommaList({"Hi there", "<b>bold</b> line"}));
    seeds.Message(target, "remove_player", FROM_GAME_REMOVE_PLAYER, id);
    seeds.Message(target, "set_account", FROM_GAME_SET_PLAYER_ACCOUNT, id + "bot_17");
    // The count of 3 must match the strings in the list. The last flag has no equals sign.
    seeds.Message(target, "server_flags", FROM_GAME_SERVER_FLAGS,
                  EncodeNum2(3) + Str1List({"event=on", "Weather=rain", "b"}));
    // Here the folder rights follow their own length, while the folder_rights seed below carries
    // the same text bare.
    seeds.Message(target, "rights", FROM_GAME_RIGHTS,
                  EncodeStr1("super") + EncodeNum5(0x1FFFFF) + EncodeStr1("127.0.0.*") +
                      EncodeNum2(static_cast<std::int64_t>(kFolderRights.size())) + kFolderRights);
    // The literal is split after \xA7 because a hex escape takes every hex digit that follows, and
    // the "f" of "for" is one.
    seeds.Message(target, "comments", FROM_GAME_COMMENTS,
                  EncodeStr1("bot_17") + "Warned twice\xA7"
                                         "for spam");
    seeds.Message(target, "ban", FROM_GAME_BAN, EncodeStr1("bot_17") + EncodeNum1(1) + "Cheating");
    seeds.Message(target, "folder_rights", FROM_GAME_FOLDER_RIGHTS, kFolderRights);
    seeds.Message(target, "file_list", FROM_GAME_FILE_LIST, FileList());
    seeds.Message(target, "file_browser_message", FROM_GAME_FILE_BROWSER_MESSAGE,
                  "Uploaded levels/start.quarv");
    seeds.Message(target, "large_file_start", FROM_GAME_LARGE_FILE_START, "big.png");
    seeds.Message(target, "large_file_end", FROM_GAME_LARGE_FILE_END, "big.png");
    seeds.Message(target, "account_list", FROM_GAME_ACCOUNT_LIST, Str1List({"super", "bot_17", "Alice"}));
    // Each list follows its own count: 2 flags, 1 chest, 2 weapons. The attributes are cut to at
    // most 200 bytes before they go into one Str1, so the last of them may be incomplete.
    seeds.Message(target, "account_attributes", FROM_GAME_ACCOUNT_ATTRIBUTES,
                  EncodeNum2(7) + EncodeStr1("bot_17") + EncodeStr1("two") +
                      EncodeStr1(EncodeAllAttributes(players[1]).substr(0, 200)) + EncodeNum2(2) +
                      Str1List({"flag1", "quest=3"}) + EncodeNum2(1) + Str1List({"chest:1:2"}) +
                      EncodeNum1(2) + Str1List({"Bow", "sword"}) + EncodeStr1("tail"));
    StoredAccount account;
    account.name = "bot_17";
    account.email = "bot@example.org";
    account.banned = true;
    account.adminLevel = 2;
    account.banTime = "1 day";
    account.banReason = ToCommaList({"spam", "again"});
    seeds.Message(target, "account", FROM_GAME_ACCOUNT, EncodeAccountRecord(account));
    seeds.Message(target, "log_line", FROM_GAME_LOG_LINE, "super logged in from 127.0.0.1");
    seeds.Message(target, "server_options", FROM_GAME_SERVER_OPTIONS,
                  ToCommaList({"name = Sandbox", "maxplayers=64"}));
    seeds.Message(target, "folder_config", FROM_GAME_FOLDER_CONFIG,
                  ToCommaList({"file levels/*.quarv", "file images/*"}));
    seeds.Message(target, "player_location", FROM_GAME_PLAYER_LOCATION,
                  EncodeNum2(2) + ToCommaList({"127.0.0.1", "14900"}));
    seeds.Message(target, "status_list", FROM_GAME_STATUS_LIST, "Online,Away,DND,Eating");
}

void NpcSeeds(SeedWriter& seeds) {
    const std::string target = "fuzz_npc_messages";
    const std::string script = TextToSectionText("if (playertouchsnpc) {\r\n  say 1;\r\n}");
    // The script comes last, behind its length, which is taken after TextToSectionText and not
    // from the plain text.
    seeds.Message(target, "weapon", FROM_NPC_WEAPON,
                  EncodeStr1("Bow") + "x" + EncodeStr1("bow.png") + "y" +
                      EncodeNum2(static_cast<std::int64_t>(script.size())) + script);
    seeds.Message(target, "level_list", FROM_NPC_LEVEL_LIST,
                  ToCommaList({"start.quarv", "house.nw", "cave 1.nw"}));
    seeds.Message(target, "npc_attributes", FROM_NPC_NPC_ATTRIBUTES,
                  ToCommaList({"x=30", "y=12.5", "image=tree.png"}));
    // Each property is a letter followed by its string. FuzzNpcMessages.cpp hands this list on to
    // ReadNpcProperties, so the seed reaches that reader as well as the decoder.
    seeds.Message(target, "set_npc", FROM_NPC_SET_NPC,
                  EncodeNum3(1042) + "R" + EncodeStr1("Guard") + "S" + EncodeStr1("LOCALN") + "T" +
                      EncodeStr1("start.quarv"));
    seeds.Message(target, "remove_npc", FROM_NPC_REMOVE_NPC, EncodeNum3(1042));
    seeds.Message(target, "npc_script", FROM_NPC_NPC_SCRIPT,
                  EncodeNum3(1042) + ToCommaList({"// guard", "say \"halt\";"}));
    // The empty last item seeds the case of a list that ends in nothing.
    seeds.Message(target, "npc_flags", FROM_NPC_NPC_FLAGS, EncodeNum3(1042) + ToCommaList({"this.hp=3", ""}));
    seeds.Message(target, "class", FROM_NPC_CLASS,
                  EncodeStr1("door") + ToCommaList({"function onOpen() {", "}"}));
    seeds.Message(target, "add_class", FROM_NPC_ADD_CLASS, "door");
    seeds.Message(target, "level_attributes", FROM_NPC_LEVEL_ATTRIBUTES,
                  ToCommaList({"dark=1", "music=cave.mid"}));
    seeds.Message(target, "weapon_list", FROM_NPC_WEAPON_LIST, Str1List({"sword", "Bow", "bomb"}));
}

std::string ServerRecordBytes(const std::vector<std::string>& fields) {
    return EncodeNum1(static_cast<std::int64_t>(fields.size())) + Str1List(fields);
}

// The records have eight, nine and three fields, so reading meets both a longer and a much shorter
// record than the first.
void ServerListSeeds(SeedWriter& seeds) {
    const std::string target = "fuzz_server_list";
    const std::vector<std::string> sandbox = {"P Sandbox", "en", "A local sandbox", "127.0.0.1",
                                              "0.1",       "12", "127.0.0.1",       "14804"};
    const std::vector<std::string> other = {"U Other world", "de",    "",     "", "1.0", "3",
                                            "10.0.0.2",      "14805", "extra"};
    // Written without an identifier byte, since this target reads its input as the bare payload.
    // The leading 3 counts the records.
    seeds.Write(target, "list",
                EncodeNum1(3) + ServerRecordBytes(sandbox) + ServerRecordBytes(other) +
                    ServerRecordBytes({"Classic", "en", "old"}));
    // A single record without the count of records. The target tries every input both ways, as a
    // list and as one record.
    seeds.Write(target, "add_server", ServerRecordBytes(sandbox));
}

void PlayerSeeds(SeedWriter& seeds, const std::vector<OnlinePlayer>& players) {
    for (const OnlinePlayer& player : players)
        seeds.Write("fuzz_player_attributes", player.account, EncodeAllAttributes(player));
    // Attribute 53 is not among those that FuzzPlayerAttributes.cpp encodes again, so it is read
    // there but does not come back.
    seeds.Write("fuzz_player_attributes", "nickname_and_level", EncodeAttributes(players[0], {0, 20, 53}));
}

void WireSeeds(SeedWriter& seeds) {
    const std::string target = "fuzz_wire_codec";
    seeds.Write(target, "comma_list", ToCommaList({"a b", "c", "", "\"quoted\"", "x,y"}));
    // Pieces split at 0xF5, with an empty one between the two separators in a row. The literals
    // are broken after the escapes because "c" and "d" are hex digits and would be taken into
    // them.
    seeds.Write(target, "items",
                "a b\xF5"
                "c\xF5\xF5"
                "d\"e");
    seeds.Write(target, "numbers", EncodeNum5(123456789) + EncodeNum3(2000) + EncodeNum2(300));
    seeds.Write(target, "section_text", TextToSectionText("line one  \r\nline two\r\n"));
    seeds.Write(target, "path", "levels\\sub/head12.gif");
    seeds.Write(target, "tokens", "a, 'b c',d \"e f\" ,,g");
}

void FileBrowserSeeds(SeedWriter& seeds) {
    // The target cuts its input at the first line feed, so the rights in front must not contain
    // one.
    seeds.Write("fuzz_file_browser", "rights_and_list", kFolderRights + "\n" + FileList());
    // Nested folders, with "a/b" and "A/B" differing only in case.
    seeds.Write("fuzz_file_browser", "nested_folders",
                ToCommaList({"rw a/b/c/*.txt", "r a/*", "rw A/B/*"}) + "\n" + EncodeStr1("a/b/c/") +
                    FileEntry("x.txt", "rw", 1, 2));
}

void HistorySeeds(SeedWriter& seeds) {
    const std::string target = "fuzz_message_history";
    // The first entry holds an empty line and a line of dashes; the second has a date without a
    // time and a line break inside an item.
    seeds.Write(target, "two_entries",
                FormatHistoryEntry(kHistorySent, "24.12.2002 18:03:11", ToCommaList({"Hello", "", "---"})) +
                    FormatHistoryEntry(kHistoryReceived, "25.12.2002", ToCommaList({"Hi\r\nback"})));
    seeds.Write(target, "message_text", ToCommaList({"first line", "second, with comma"}));
}

// The second byte sets the read size, 1 + byte % 64: 0x10 feeds the stream 17 bytes at a time,
// 0x07 feeds 8. Neither leading byte may be zero, as the std::string made from the literal would
// end there. Each 0xF5 starts a new compressed block, so these inputs make two blocks each.
void BlockReaderSeeds(SeedWriter& seeds) {
    // Flags 2: framed here, game server; 3: framed here, NPC server. Pieces split at 0xF5.
    seeds.Write("fuzz_block_reader", "game_lines",
                std::string("\x02\x10") + MakeMessageLine(FROM_GAME_LOG_LINE, "log line") +
                    MakeMessageLine(FROM_GAME_TOALL_MESSAGE, EncodeNum2(3) + EncodeStr1("hi")) + "\xF5" +
                    MakeMessageLine(FROM_GAME_ADMIN_MESSAGE, "restart"));
    seeds.Write("fuzz_block_reader", "npc_lines",
                std::string("\x03\x07") + MakeMessageLine(FROM_NPC_REMOVE_NPC, EncodeNum3(5)) + "\xF5" +
                    MakeMessageLine(FROM_NPC_ADD_CLASS, "door"));
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage; 1, at the end, means that some seed could not be written.
    if (argc != 2) {
        std::cerr << "usage: admora_fuzz_seeds <corpus folder>\n";
        return 2;
    }
    SeedWriter seeds{std::filesystem::path(argv[1])};
    // Made once, so that the game message seeds and the player attribute seeds describe the same
    // players.
    const std::vector<OnlinePlayer> players = Players();
    GameSeeds(seeds, players);
    NpcSeeds(seeds);
    ServerListSeeds(seeds);
    PlayerSeeds(seeds, players);
    WireSeeds(seeds);
    FileBrowserSeeds(seeds);
    HistorySeeds(seeds);
    BlockReaderSeeds(seeds);
    return seeds.ok() ? 0 : 1;
}
