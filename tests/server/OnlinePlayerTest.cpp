/*
 * Checks the sandbox's player attributes and its command line. A player encoded by the server side
 * is read back by the client's own Player parser, so the two must agree on the wire format. The
 * option tests pass argument lists to ParseSandboxOptions, which yields either options or an error
 * text, and the password file test writes real files for it to read.
 */
#include "core/ClientSettings.h"
#include "core/Player.h"
#include "OnlinePlayer.h"
#include "SandboxOptions.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

TEST(OnlinePlayerTest, TheClientsParserReadsBackEveryAttribute) {
    OnlinePlayer player;
    player.nickname = "Kiri (Away)";
    player.level = "worldu-15.nw";
    // Fields ending in 2 hold twice the value the client shows: 61 is read back as 30.5, 14 as
    // 7.0, and hearts2 of 5 as 2.5.
    player.x2 = 61;
    player.y2 = 14;
    player.status = 2;
    player.headNumber = 7;
    player.hearts2 = 5;
    player.fullHearts = 3;
    player.quarvins = 123456;
    player.kills = 9;
    player.lastIp = 0x0A00007F;
    player.rating = 1612;
    player.ratingDeviation = 77;
    const std::string list = EncodeAllAttributes(player);
    EXPECT_LE(list.size(), 223u) << "the whole list fits a stored attribute text";

    ClientSettings settings;
    Player read(5, 0, settings);
    read.ApplyAttributes(list, nullptr);
    EXPECT_EQ(read.nickname, player.nickname);
    EXPECT_EQ(read.level, player.level);
    EXPECT_DOUBLE_EQ(read.x, 30.5);
    EXPECT_DOUBLE_EQ(read.y, 7.0);
    EXPECT_DOUBLE_EQ(read.hearts, 2.5);
    EXPECT_EQ(read.quarvins, 123456);
    EXPECT_EQ(read.kills, 9);
    EXPECT_EQ(read.headImage, "head7.gif");
    // The sword and the body image are not set above, so these two expectations rest on default
    // values.
    EXPECT_EQ(read.swordImage, "sword1.gif");
    EXPECT_EQ(read.lastIp, 0x0A00007Fu);
    EXPECT_EQ(read.rating, 1612);
    EXPECT_EQ(read.ratingDeviation, 77);
    EXPECT_EQ(read.bodyImage, "body.png");
    EXPECT_EQ(read.status, 2) << "status is the last entry, so nothing stopped the parse before it";
    // D is entry 36, as 68 - 32. The other three bytes, each less 32, are 46, 114 and 94, and 46 *
    // 16384 + 114 * 128 + 94 = 768350, which is 1500 * 512 + 350. Rating and deviation thus share
    // one number, with the deviation in the low nine bits.
    EXPECT_EQ(EncodeAttributes(OnlinePlayer{}, {36}), "D\x4E\x92\x7E") << "rating 1500, deviation 350";
}

TEST(OnlinePlayerTest, ClientsSetOnlyTheirNicknameMassMessagesAndStatus) {
    OnlinePlayer player;
    player.nickname = "old";
    // The text holds three entries: A is 33 with the value 1, the space is 0 with a text of length
    // 4, and U is 53 with the value 2. Entry 33 takes effect but is not in the returned list.
    EXPECT_EQ(ApplyOwnAttributes(player, "A! $Kiri" "U\""), (std::vector<int>{0, 53}));
    EXPECT_EQ(player.nickname, "Kiri");
    EXPECT_TRUE(player.ignoresMassMessages);
    EXPECT_EQ(player.status, 2);
    EXPECT_TRUE(ApplyOwnAttributes(player, "4$evil").empty()) << "the level is the server's";
    EXPECT_EQ(player.level, "onlinestartlocal.quarv");
    // The byte 0xFF announces 223 characters where only four follow. Those four spell the nickname
    // the player already has, and the call reports nothing.
    EXPECT_TRUE(ApplyOwnAttributes(player, " \xFFKiri").empty()) << "a length past the end takes what is there";
    EXPECT_TRUE(ApplyOwnAttributes(player, "").empty());
}

TEST(SandboxOptionsTest, ReadsEveryOptionAndRefusesBadOnes) {
    const auto parsed = ParseSandboxOptions({"--list-port", "0", "--game-port", "1", "--npc-port", "65535", "--data",
                                             "d", "--files", "f", "--staff-password", "pw", "--bots", "7",
                                             "--bot-interval", "50"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->npcPort, 65535);
    EXPECT_EQ(parsed.options->filesDir, "f");
    EXPECT_EQ(parsed.options->bots, 7);
    EXPECT_EQ(parsed.options->botIntervalMilliseconds, 50);
    // Only the first list names its type, because the loop deduces the element type from it. The
    // rows are a port above 65535, a missing value, a value that is no number, an empty value and
    // an unknown option.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--list-port", "65536"}, {"--bots"}, {"--bots", "x"}, {"--data", ""}, {"--what"}}) {
        EXPECT_FALSE(ParseSandboxOptions(bad).options);
    }
    const std::string help = SandboxHelpText();
    // This list is kept by hand, so a new option is checked against the help text only once it is
    // added here.
    for (const char* option : {"--list-port", "--game-port", "--npc-port", "--data", "--files", "--staff-password",
                               "--staff-password-file", "--bots", "--bot-interval", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(SandboxOptionsTest, TakesTheStaffPasswordFromTheFirstLineOfAFile) {
    // The process id in the folder name keeps test runs at the same time out of each other's
    // files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("sandbox-options-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // An absent content means that the file is not created at all, and an absent password means
    // that parsing has to fail.
    struct Case {
        const char* name;
        std::optional<std::string> content;
        std::optional<std::string> password;
    };
    const Case cases[] = {
        {"one line", "secret\n", "secret"},
        {"no line feed", "secret", "secret"},
        {"carriage return", "secret\r\nsecond\n", "secret"},
        {"blanks kept", " pass word \n", " pass word "},
        {"empty first line", "\nsecret\n", std::nullopt},
        {"empty file", "", std::nullopt},
        {"missing file", std::nullopt, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::filesystem::path path = folder / test.name;
        if (test.content)
            std::ofstream(path, std::ios::binary) << *test.content;
        const auto parsed = ParseSandboxOptions({"--staff-password-file", path.string()});
        if (test.password) {
            // When parsing fails, the error text is compared instead, so the failure output shows
            // the reason and the empty options are not dereferenced.
            EXPECT_EQ(parsed.options ? parsed.options->staffPassword : parsed.error, *test.password);
        } else {
            EXPECT_FALSE(parsed.options);
            EXPECT_NE(parsed.error.find("--staff-password-file"), std::string::npos) << parsed.error;
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
