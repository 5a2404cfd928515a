/*
 * Feeds hand-built payloads to DecodeGameMessage and checks the record that comes out, or that
 * nothing does when a required field is missing. Accepted payloads go through Decoded, which picks
 * the expected type out of the variant, while refused ones sit in the IgnoredPayloads table. In
 * the payloads a byte stands for its value minus 32, two such bytes for high * 128 + low, and a
 * text follows its length byte, so "!a" is the text a. Much of the checking concerns a bad length,
 * which is clipped, read as empty or ends the reading, depending on the message.
 */
#include "protocol/GameMessageDecoders.h"

#include "protocol/FromGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/PlayerTestSupport.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using RowPrinting::PrintTo;

// Failures are reported with ADD_FAILURE, which does not leave the function; a fatal assertion
// would need a function returning void.
template <typename Record> Record Decoded(int id, const std::string& payload) {
    const std::optional<FromGame::Message> message = DecodeGameMessage(id, payload);
    if (!message)
        ADD_FAILURE() << "no message for id " << id << " payload " << EscapeBytes(payload);
    else if (const Record* record = std::get_if<Record>(&*message))
        return *record;
    else
        ADD_FAILURE() << "another record for id " << id;
    // Reached only after a reported failure. The caller's checks then run against a default
    // record, so further messages from them follow from the first one.
    return Record{};
}

// The name becomes the last part of the test's name through the lambda at the end of the table, so
// it must be unique and made of letters, digits or underscores.
struct IgnoredCase {
    const char* name;
    int id;
    std::string payload;
};

class IgnoredPayloads : public testing::TestWithParam<IgnoredCase> {};

// The optional itself must be empty; a record with empty fields would fail here.
TEST_P(IgnoredPayloads, GiveNoMessage) {
    EXPECT_FALSE(DecodeGameMessage(GetParam().id, GetParam().payload).has_value());
}

// Many rows stop just short of what their decoder needs. In AccountAttributesTextCutShort the two
// spaces are the number 0, a and b follow, and % announces 5 bytes where 2 remain, so the record
// is refused, not clipped. AccountEndsBeforeTheSingleBytes has its three texts but two of the
// three single bytes. Bytes({5}) and Bytes({31}) are length bytes below 32, which refuse these
// messages, unlike the lists further down.
INSTANTIATE_TEST_SUITE_P(
    Table, IgnoredPayloads,
    testing::Values(IgnoredCase{"AttributesWithoutId", FROM_GAME_PLAYER_ATTRIBUTES, "!"},
                    IgnoredCase{"SetAttributesWithoutId", FROM_GAME_SET_PLAYER_ATTRIBUTES, "!"},
                    IgnoredCase{"ToallBelowFour", FROM_GAME_TOALL_MESSAGE, "  #"},
                    IgnoredCase{"ToallLengthBelow32", FROM_GAME_TOALL_MESSAGE, "  " + Bytes({5}) + "ab"},
                    IgnoredCase{"EmptyAdminMessage", FROM_GAME_ADMIN_MESSAGE, ""},
                    IgnoredCase{"PrivateMessageWithoutId", FROM_GAME_PRIVATE_MESSAGE, "!"},
                    IgnoredCase{"AddPlayerBelowThree", FROM_GAME_ADD_PLAYER, "  "},
                    IgnoredCase{"AddPlayerAccountLengthBelow32", FROM_GAME_ADD_PLAYER,
                                "  " + Bytes({31}) + "x"},
                    IgnoredCase{"RemovePlayerWithoutId", FROM_GAME_REMOVE_PLAYER, "!"},
                    IgnoredCase{"SetAccountWithoutId", FROM_GAME_SET_PLAYER_ACCOUNT, "!"},
                    IgnoredCase{"FlagsWithoutCount", FROM_GAME_SERVER_FLAGS, "!"},
                    IgnoredCase{"EmptyRights", FROM_GAME_RIGHTS, ""},
                    IgnoredCase{"RightsFiveBytesAfterAccount", FROM_GAME_RIGHTS, "!a" + EncodeNum5(3)},
                    IgnoredCase{"EmptyComments", FROM_GAME_COMMENTS, ""},
                    IgnoredCase{"BanWithoutFlag", FROM_GAME_BAN, "!a"},
                    IgnoredCase{"EmptyFileList", FROM_GAME_FILE_LIST, ""},
                    IgnoredCase{"AccountAttributesOneByte", FROM_GAME_ACCOUNT_ATTRIBUTES, "!"},
                    IgnoredCase{"AccountAttributesTextCutShort", FROM_GAME_ACCOUNT_ATTRIBUTES, "  !a!b%!%"},
                    IgnoredCase{"AccountEndsBeforeTheSingleBytes", FROM_GAME_ACCOUNT, "!a!b!c!!"},
                    IgnoredCase{"AccountWithoutEmail", FROM_GAME_ACCOUNT, "!a!b"},
                    IgnoredCase{"LocationWithoutId", FROM_GAME_PLAYER_LOCATION, "!"},
                    IgnoredCase{"LocationWithOneItem", FROM_GAME_PLAYER_LOCATION, "  host"},
                    IgnoredCase{"Identifier57", 57, "  anything"},
                    IgnoredCase{"UnknownIdentifier", 99, "  "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextMessages, TakeThePayloadAsItIs) {
    EXPECT_EQ(Decoded<FromGame::DisconnectMessage>(FROM_GAME_DISCONNECT_MESSAGE, "bye").text, "bye");
    // An empty payload is still a message here, whereas an empty admin message is in the ignored
    // table.
    EXPECT_EQ(Decoded<FromGame::DisconnectMessage>(FROM_GAME_DISCONNECT_MESSAGE, "").text, "");
    EXPECT_EQ(Decoded<FromGame::DownloadFailed>(FROM_GAME_DOWNLOAD_FAILED, "a.txt").fileName, "a.txt");
    EXPECT_EQ(Decoded<FromGame::FileBrowserMessage>(FROM_GAME_FILE_BROWSER_MESSAGE, "done").text, "done");
    EXPECT_EQ(Decoded<FromGame::LargeFileStart>(FROM_GAME_LARGE_FILE_START, "b").fileName, "b");
    EXPECT_EQ(Decoded<FromGame::LargeFileEnd>(FROM_GAME_LARGE_FILE_END, "b").fileName, "b");
    EXPECT_EQ(Decoded<FromGame::LogLine>(FROM_GAME_LOG_LINE, "Server: up").text, "Server: up");
    EXPECT_EQ(Decoded<FromGame::StatusList>(FROM_GAME_STATUS_LIST, "Online,Busy").text, "Online,Busy");
    // The byte 0xA7 comes out as a line break. The literal is split because a hex escape takes in
    // all hex digits that follow, so the b would otherwise become part of it.
    EXPECT_EQ(Decoded<FromGame::AdminMessage>(FROM_GAME_ADMIN_MESSAGE, "a\xA7"
                                                                       "b")
                  .text,
              "a\nb");
}

TEST(CommaListMessages, GiveTheItems) {
    // The quotes around b c are taken off.
    EXPECT_EQ(Decoded<FromGame::ServerOptions>(FROM_GAME_SERVER_OPTIONS, "a=1,\"b c\"").items,
              (std::vector<std::string>{"a=1", "b c"}));
    // An empty payload gives no items, not one empty item.
    EXPECT_EQ(Decoded<FromGame::FolderConfig>(FROM_GAME_FOLDER_CONFIG, "").items, std::vector<std::string>{});
    EXPECT_EQ(Decoded<FromGame::FolderRights>(FROM_GAME_FOLDER_RIGHTS, "\"rw levels/*.quarv\"").entries,
              (std::vector<std::string>{"rw levels/*.quarv"}));
}

TEST(PlayerMessages, CarryTheIdAndTheRest) {
    // 34 - 32 = 2 and 76 - 32 = 44, so the id is 2 * 128 + 44 = 300. The rest is handed on
    // undecoded.
    const auto attributes =
        Decoded<FromGame::PlayerAttributes>(FROM_GAME_SET_PLAYER_ATTRIBUTES, Bytes({34, 76}) + "$(");
    EXPECT_EQ(attributes.playerId, 300);
    EXPECT_EQ(attributes.attributes, "$(");
    EXPECT_EQ(Decoded<FromGame::PlayerAttributes>(FROM_GAME_PLAYER_ATTRIBUTES, "!!").attributes, "");

    // The id is 1 * 128 + 1 = 129, and # is 35 - 32 = 3, so three bytes are the account and what
    // follows goes to the attributes.
    const auto arrival = Decoded<FromGame::AddPlayer>(FROM_GAME_ADD_PLAYER, "!!#bob$(");
    EXPECT_EQ(arrival.playerId, 129);
    EXPECT_EQ(arrival.account, "bob");
    EXPECT_EQ(arrival.attributes, "$(");
    // The length byte ' announces 39 - 32 = 7 bytes but three remain: the account is clipped, not
    // refused.
    EXPECT_EQ(Decoded<FromGame::AddPlayer>(FROM_GAME_ADD_PLAYER, "!!'bob").account, "bob");

    EXPECT_EQ(Decoded<FromGame::RemovePlayer>(FROM_GAME_REMOVE_PLAYER, "!!").playerId, 129);
    const auto account = Decoded<FromGame::SetPlayerAccount>(FROM_GAME_SET_PLAYER_ACCOUNT, "  acc");
    EXPECT_EQ(account.playerId, 0);
    EXPECT_EQ(account.account, "acc");

    // Behind the id, # gives a length of 3, so hi! is the message and the x after it is left out.
    const auto toall = Decoded<FromGame::ToallMessage>(FROM_GAME_TOALL_MESSAGE, " !#hi!x");
    EXPECT_EQ(toall.playerId, 1);
    EXPECT_EQ(toall.message, "hi!");
    // Here ( announces 8 bytes and the message is clipped to the two that are there.
    EXPECT_EQ(Decoded<FromGame::ToallMessage>(FROM_GAME_TOALL_MESSAGE, " !(hi").message, "hi");

    // Host and port are the first two items; a third does no harm, while a single item is refused
    // in the table above.
    const auto location = Decoded<FromGame::PlayerLocation>(FROM_GAME_PLAYER_LOCATION, " \"10.0.0.2,14900,x");
    EXPECT_EQ(location.playerId, 2);
    EXPECT_EQ(location.host, "10.0.0.2");
    EXPECT_EQ(location.port, "14900");
}

struct QuotingCase {
    const char* name;
    std::string message;
    std::string stored;
};

class PrivateMessageQuoting : public testing::TestWithParam<QuotingCase> {};

// The leading !! is the sender id 129, so the quoted head is looked for behind it.
TEST_P(PrivateMessageQuoting, CutsTheQuotedHead) {
    const auto message =
        Decoded<FromGame::PrivateMessage>(FROM_GAME_PRIVATE_MESSAGE, "!!" + GetParam().message);
    EXPECT_EQ(message.senderId, 129);
    EXPECT_EQ(message.message, GetParam().stored);
}

// The head is cut only if the text starts with a quote, and then up to the first quote-comma pair
// behind that opening quote. For "a",b",c that pair begins at index 2, so b",c remains and the
// later pair is left alone. Without a pair the whole text stays, opening quote included.
INSTANTIATE_TEST_SUITE_P(Table, PrivateMessageQuoting,
                         testing::Values(QuotingCase{"TitleAndText", "\"Title\",Hello", "Hello"},
                                         QuotingCase{"QuoteWithoutPair", "\"Hello", "\"Hello"},
                                         QuotingCase{"NoLeadingQuote", "Hello \"x\",y", "Hello \"x\",y"},
                                         QuotingCase{"FirstPairOnly", "\"a\",b\",c", "b\",c"},
                                         QuotingCase{"PairRightAfterTheQuote", "\"\",x", "x"},
                                         QuotingCase{"LoneQuote", "\"", "\""}, QuotingCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServerFlags, TakeWhatArrivedSortedWithBothCases) {
    // The count is an upper bound: 5 are announced, three arrive, and those three are kept. A and
    // a stay separate entries.
    const auto flags = Decoded<FromGame::ServerFlags>(FROM_GAME_SERVER_FLAGS, EncodeNum2(5) + "!b!A!a");
    EXPECT_EQ(flags.flags, (std::vector<std::string>{"A", "a", "b"}));
    // With a count of 1 the reading ends after b, so the A behind it is not taken.
    const auto announcedFewer =
        Decoded<FromGame::ServerFlags>(FROM_GAME_SERVER_FLAGS, EncodeNum2(1) + "!b!A");
    EXPECT_EQ(announcedFewer.flags, (std::vector<std::string>{"b"}));
    // The two bytes below 32 each use up one of the three entries as an empty text; then % asks
    // for 5 bytes and gets the two that are left.
    const auto shortLengths =
        Decoded<FromGame::ServerFlags>(FROM_GAME_SERVER_FLAGS, EncodeNum2(3) + Bytes({5, 5}) + "%ab");
    EXPECT_EQ(shortLengths.flags, (std::vector<std::string>{"", "", "ab"}));
}

// This list has no count in front, so the remaining size alone decides when it ends.
TEST(AccountList, ReadsWhileTwoBytesRemainSorted) {
    EXPECT_EQ(Decoded<FromGame::AccountList>(FROM_GAME_ACCOUNT_LIST, "!b!A!c").names,
              (std::vector<std::string>{"A", "b", "c"}));
    // The lone space behind b is too short to start another entry, so no empty name is added.
    EXPECT_EQ(Decoded<FromGame::AccountList>(FROM_GAME_ACCOUNT_LIST, "!b ").names,
              (std::vector<std::string>{"b"}));
    EXPECT_EQ(Decoded<FromGame::AccountList>(FROM_GAME_ACCOUNT_LIST, "").names, std::vector<std::string>{});
    // A length byte below 32 is an empty entry, and the reading goes on behind it.
    EXPECT_EQ(Decoded<FromGame::AccountList>(FROM_GAME_ACCOUNT_LIST, "!b" + Bytes({5}) + "!c").names,
              (std::vector<std::string>{"", "b", "c"}));
}

TEST(Rights, FolderRightsOnlyBehindTwoMoreBytes) {
    const std::string head = EncodeStr1("super") + EncodeNum5(0x12345) + EncodeStr1("1.*");
    const auto bare = Decoded<FromGame::Rights>(FROM_GAME_RIGHTS, head);
    EXPECT_EQ(bare.account, "super");
    EXPECT_EQ(bare.rightBits, 0x12345u);
    EXPECT_EQ(bare.ipRange, "1.*");
    EXPECT_EQ(bare.folderRights, "");
    // One byte cannot hold the two-byte length, so the folder rights count as absent and the
    // record is still accepted.
    EXPECT_EQ(Decoded<FromGame::Rights>(FROM_GAME_RIGHTS, head + "!").folderRights, "");
    // A length of 3 takes "rw " with its space and leaves the x. The 300 in the next check is
    // clipped to the four bytes present.
    EXPECT_EQ(Decoded<FromGame::Rights>(FROM_GAME_RIGHTS, head + EncodeNum2(3) + "rw x").folderRights, "rw ");
    EXPECT_EQ(Decoded<FromGame::Rights>(FROM_GAME_RIGHTS, head + EncodeNum2(300) + "rw x").folderRights,
              "rw x");
}

TEST(CommentsAndBan, AccountThenTheRest) {
    const auto comments = Decoded<FromGame::Comments>(FROM_GAME_COMMENTS, "!anice");
    EXPECT_EQ(comments.account, "a");
    EXPECT_EQ(comments.comments, "nice");
    const auto banned = Decoded<FromGame::Ban>(FROM_GAME_BAN, "!a!cheating");
    EXPECT_TRUE(banned.banned);
    EXPECT_EQ(banned.reason, "cheating");
    // The quote character is 34 - 32 = 2 and does not count as banned, so the flag is not a plain
    // test for nonzero. An empty reason is accepted.
    EXPECT_FALSE(Decoded<FromGame::Ban>(FROM_GAME_BAN, "!a\"").banned);
    EXPECT_FALSE(Decoded<FromGame::Ban>(FROM_GAME_BAN, "!a ").banned);
}

// Builds one list entry. For a.quarv and rw the fields take 8 + 3 + 5 + 5 = 21 bytes, and the
// length in front does not count its own two bytes.
std::string FileEntry(const std::string& name, const std::string& rights, std::int64_t size,
                      std::int64_t modified) {
    const std::string fields =
        EncodeStr1(name) + EncodeStr1(rights) + EncodeNum5(size) + EncodeNum5(modified);
    return EncodeNum2(static_cast<std::int64_t>(fields.size())) + fields;
}

TEST(FileList, StopsAtTheFirstEntryThatDoesNotFit) {
    const std::string payload = EncodeStr1("levels/") + FileEntry("a.quarv", "rw", 1234, 1700000000) +
                                FileEntry("b.quarv", "r", 5, 6);
    const auto list = Decoded<FromGame::FileList>(FROM_GAME_FILE_LIST, payload);
    EXPECT_EQ(list.folder, "levels/");
    ASSERT_EQ(list.files.size(), 2u);
    EXPECT_EQ(list.files[0].Name, "a.quarv");
    EXPECT_EQ(list.files[0].Rights, "rw");
    EXPECT_EQ(list.files[0].Size, 1234);
    EXPECT_EQ(list.files[0].Modified, 1700000000u);

    // The length 8 matches the bytes present, but after the name and the rights only 4 remain for
    // two numbers of five bytes each. The entry is dropped and the two before it stay.
    const std::string cramped = EncodeNum2(8) + EncodeStr1("c") + EncodeStr1("r") + "    ";
    EXPECT_EQ(Decoded<FromGame::FileList>(FROM_GAME_FILE_LIST, payload + cramped).files.size(), 2u);
    // The name length 5 swallows !r and one more byte, which leaves 12 - 6 = 6 of the announced
    // bytes, too few for the two numbers. substr(8) removes the folder from the payload, so
    // complete entries follow, yet none is listed.
    const std::string nameTooLong = EncodeNum2(12) + "%ab" + "!r" + EncodeNum5(1).substr(0, 4);
    EXPECT_EQ(
        Decoded<FromGame::FileList>(FROM_GAME_FILE_LIST, EncodeStr1("") + nameTooLong + payload.substr(8))
            .files.size(),
        0u);
    EXPECT_EQ(Decoded<FromGame::FileList>(FROM_GAME_FILE_LIST, " ").files.size(), 0u);
    // A folder length below 32 reads as an empty folder; only a payload without any byte is
    // refused.
    EXPECT_EQ(Decoded<FromGame::FileList>(FROM_GAME_FILE_LIST, Bytes({5})).folder, "");
}

// A two-byte count, then the entries. The weapons have a one-byte count, so the test below writes
// that list out itself.
std::string Str1List2(const std::vector<std::string>& entries) {
    std::string text = EncodeNum2(static_cast<std::int64_t>(entries.size()));
    for (const std::string& entry : entries)
        text += EncodeStr1(entry);
    return text;
}

TEST(AccountAttributes, FieldsInOrderWithOptionalTail) {
    const std::string head = EncodeNum2(7) + EncodeStr1("acc") + EncodeStr1("two") + EncodeStr1("!%");
    const std::string payload = head + Str1List2({"b", "A", "a"}) + Str1List2({"*4a.nw", "#$b.nw"}) +
                                EncodeNum1(2) + EncodeStr1("sword") + EncodeStr1("Bow") + EncodeStr1("tail");
    const auto record = Decoded<AccountAttributes>(FROM_GAME_ACCOUNT_ATTRIBUTES, payload);
    EXPECT_EQ(record.number, 7);
    EXPECT_EQ(record.account, "acc");
    EXPECT_EQ(record.secondText, "two");
    EXPECT_EQ(record.attributeText, "!%");
    EXPECT_EQ(record.scriptFlags, (std::vector<std::string>{"A", "a", "b"}));
    // The chests keep their arrival order: sorted, # (35) would come before * (42). Flags and
    // weapons are sorted.
    EXPECT_EQ(record.openedChests, (std::vector<std::string>{"*4a.nw", "#$b.nw"}));
    EXPECT_EQ(record.weapons, (std::vector<std::string>{"Bow", "sword"}));
    EXPECT_EQ(record.trailingText, "tail");

    // The number and three texts are enough; the lists and the last text stay empty when the
    // payload ends there.
    const auto bare = Decoded<AccountAttributes>(FROM_GAME_ACCOUNT_ATTRIBUTES, head);
    EXPECT_TRUE(bare.scriptFlags.empty() && bare.openedChests.empty() && bare.weapons.empty());
    EXPECT_EQ(bare.trailingText, "");

    // A length byte below 32 ends the list and the reading of the record.
    const auto stopped = Decoded<AccountAttributes>(FROM_GAME_ACCOUNT_ATTRIBUTES,
                                                       head + EncodeNum2(3) + "!x" + Bytes({10}) + "!y");
    // In ServerFlags the same kind of byte gives an empty entry and the reading goes on; here y is
    // never reached.
    EXPECT_EQ(stopped.scriptFlags, (std::vector<std::string>{"x"}));
    EXPECT_TRUE(stopped.openedChests.empty());

    // Three flags are announced and two arrive. The second asks for 5 bytes and is clipped to ab,
    // which then sorts before x.
    const auto cut =
        Decoded<AccountAttributes>(FROM_GAME_ACCOUNT_ATTRIBUTES, head + EncodeNum2(3) + "!x%ab");
    EXPECT_EQ(cut.scriptFlags, (std::vector<std::string>{"ab", "x"}));
}

TEST(Account, SingleBytesAndOptionalBanFields) {
    const std::string head = EncodeStr1("bob") + EncodeStr1("pw") + EncodeStr1("b@x");
    // The three single bytes are 1 for banned, 0 for load only and 37 - 32 = 5 for the admin
    // level; the worlds follow as a text. The ban fields may be missing.
    const auto account = Decoded<AccountRecord>(FROM_GAME_ACCOUNT, head + "! %" + EncodeStr1("all"));
    EXPECT_EQ(account.name, "bob");
    EXPECT_EQ(account.password, "pw");
    EXPECT_EQ(account.email, "b@x");
    EXPECT_TRUE(account.banned);
    EXPECT_FALSE(account.loadOnly);
    EXPECT_EQ(account.adminLevel, 5);
    EXPECT_EQ(account.adminWorlds, "all");
    EXPECT_EQ(account.banTime, "");

    // 0xE0 is neither 0 nor 1 once 32 is taken off, yet it counts as banned, whereas Ban turns
    // down the value 2.
    const auto full = Decoded<AccountRecord>(FROM_GAME_ACCOUNT, head +
                                                                     "\xE0"
                                                                     "!%" +
                                                                     EncodeStr1("all") + EncodeStr1("1 day") +
                                                                     EncodeStr1("a,b"));
    EXPECT_TRUE(full.banned);
    EXPECT_TRUE(full.loadOnly);
    EXPECT_EQ(full.banTime, "1 day");
    EXPECT_EQ(full.banReason, "a,b");
}

// Whatever the bytes, a decoder returns; with the sanitizers on this also proves
// that nothing is read outside the payload.
TEST(Robustness, EveryPrefixAndNoiseDecodeWithoutHarm) {
    // The ids are written out by hand, so a new decoder is covered only once its id is added. 57
    // is left out; the ignored table has it.
    const std::vector<int> ids = {8,  13, 16, 30, 35, 37, 55, 56, 58, 59, 61, 62, 63, 64,
                                  65, 66, 67, 68, 69, 70, 72, 73, 74, 76, 77, 79, 180};
    // The fixed seed gives the same payloads on each run of a build, so a failure can be repeated.
    std::mt19937 random(6);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 40);
    for (int id : ids) {
        for (int round = 0; round < 300; ++round) {
            std::string payload;
            for (int i = length(random); i > 0; --i)
                payload.push_back(static_cast<char>(byte(random)));
            // The cut runs up to and including the full size, so a payload of 40 bytes gives 41
            // calls, from empty to whole. The result is dropped because noise has no expected
            // record.
            for (std::size_t cut = 0; cut <= payload.size(); ++cut)
                DecodeGameMessage(id, std::string_view(payload).substr(0, cut));
        }
    }
    // No value is checked; a crash or an escaping exception is what would fail this test.
    SUCCEED();
}

} // namespace
