#include "protocol/NpcMessageDecoders.h"

#include "protocol/FromNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/PlayerTestSupport.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>

namespace {

using RowPrinting::PrintTo;

using Lines = std::vector<std::string>;

// A missing message or a record of another type is noted as a failure that does not end the test;
// the caller goes on with a default Record.
template <typename Record> Record Decoded(int id, const std::string& payload) {
    const std::optional<FromNpc::Message> message = DecodeNpcMessage(id, payload);
    if (!message)
        ADD_FAILURE() << "no message for id " << id << " payload " << EscapeBytes(payload);
    else if (const Record* record = std::get_if<Record>(&*message))
        return *record;
    else
        ADD_FAILURE() << "another record for id " << id;
    return Record{};
}

// Name, one unused byte, image, one unused byte, Num2 length, script.
std::string WeaponPayload(const std::string& name, const std::string& image, const std::string& script) {
    return EncodeStr1(name) + "x" + EncodeStr1(image) + "y" + EncodeNum2(static_cast<std::int64_t>(script.size())) +
           script;
}

struct IgnoredCase {
    const char* name;
    int id;
    std::string payload;
};

class IgnoredNpcPayloads : public testing::TestWithParam<IgnoredCase> {};

TEST_P(IgnoredNpcPayloads, GiveNoMessage) {
    EXPECT_FALSE(DecodeNpcMessage(GetParam().id, GetParam().payload).has_value())
        << EscapeBytes(GetParam().payload);
}

// The weapon rows break off one field later each time. In "abx$i, opening with a quote for length
// 2, the name is "ab", 'x' is the unused byte, and '$' announces 4 image bytes with one left. The
// row ending in a space has half of the two-byte script length, and the last weapon row announces
// 5 script bytes but brings 4. The numbered messages need three bytes for the number.
INSTANTIATE_TEST_SUITE_P(
    Table, IgnoredNpcPayloads,
    testing::Values(
        IgnoredCase{"EmptyWeapon", FROM_NPC_WEAPON, ""},
        IgnoredCase{"WeaponNamePastTheEnd", FROM_NPC_WEAPON, "%ab"},
        IgnoredCase{"WeaponWithoutImage", FROM_NPC_WEAPON, "\"ab"},
        IgnoredCase{"WeaponImageOneByteOnly", FROM_NPC_WEAPON, "\"abx"},
        IgnoredCase{"WeaponImagePastTheEnd", FROM_NPC_WEAPON, "\"abx$i"},
        IgnoredCase{"WeaponWithoutScriptLength", FROM_NPC_WEAPON, "\"abx!iy "},
        IgnoredCase{"WeaponScriptPastTheEnd", FROM_NPC_WEAPON, "\"abx!iy" + EncodeNum2(5) + "abcd"},
        IgnoredCase{"SetNpcBelowThree", FROM_NPC_SET_NPC, "  "},
        IgnoredCase{"RemoveNpcBelowThree", FROM_NPC_REMOVE_NPC, "!!"},
        IgnoredCase{"NpcScriptBelowThree", FROM_NPC_NPC_SCRIPT, "!"},
        IgnoredCase{"NpcFlagsBelowThree", FROM_NPC_NPC_FLAGS, ""},
        IgnoredCase{"EmptyClass", FROM_NPC_CLASS, ""},
        IgnoredCase{"LogLineIsNoNpcMessage", 74, "Server: up"},
        IgnoredCase{"UnknownIdentifier", 165, "anything"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WeaponMessage, GivesNameImageAndScriptLines) {
    // Byte 0xA7 ends a script line. The one at the very end closes "}" and does not add an empty
    // fourth line.
    const auto weapon =
        Decoded<FromNpc::Weapon>(FROM_NPC_WEAPON, WeaponPayload("bow", "bow.png", "if (x)\xA7{\xA7}\xA7"));
    EXPECT_EQ(weapon.name, "bow");
    EXPECT_EQ(weapon.image, "bow.png");
    EXPECT_EQ(weapon.script, (Lines{"if (x)", "{", "}"}));
}

TEST(WeaponMessage, WithAnEmptyScriptIsAWeaponWithoutLines) {
    const auto weapon = Decoded<FromNpc::Weapon>(FROM_NPC_WEAPON, WeaponPayload("axe", "axe.png", ""));
    EXPECT_EQ(weapon.name, "axe");
    EXPECT_EQ(weapon.image, "axe.png");
    EXPECT_TRUE(weapon.script.empty());
}

TEST(WeaponMessage, TakesExactlyTheAnnouncedScriptAndIgnoresWhatFollows) {
    // The script length of 3 covers "abc", so the line end and "tail" behind it stay outside the
    // script.
    const auto weapon =
        Decoded<FromNpc::Weapon>(FROM_NPC_WEAPON, "!ax!iy" + EncodeNum2(3) + "abc" + "\xA7tail");
    EXPECT_EQ(weapon.script, Lines{"abc"});
}

TEST(WeaponMessage, LengthBytesBelow32CountAsEmpty) {
    // 5 and 3 are length bytes for empty texts, each still followed by its unused byte. The pair
    // 10, 10 gives a script length of 0, so "rest" is ignored and the weapon is accepted.
    const auto weapon = Decoded<FromNpc::Weapon>(FROM_NPC_WEAPON, Bytes({5}) + "x" + Bytes({3}) + "y" +
                                                                      Bytes({10, 10}) + "rest");
    EXPECT_EQ(weapon.name, "");
    EXPECT_EQ(weapon.image, "");
    EXPECT_TRUE(weapon.script.empty());
}

TEST(WeaponMessage, ScriptAsLongAsANum2Allows) {
    // kMaxNum2 is the largest length the two bytes can announce. Without a 0xA7 in it the whole
    // script is one line.
    const std::string script(static_cast<std::size_t>(kMaxNum2), 's');
    const auto weapon = Decoded<FromNpc::Weapon>(FROM_NPC_WEAPON, WeaponPayload("w", "i", script));
    EXPECT_EQ(weapon.script, Lines{script});
}

TEST(SortedNameLists, AreSortedWithoutCaseAndKeepDuplicates) {
    EXPECT_EQ(Decoded<FromNpc::LevelList>(FROM_NPC_LEVEL_LIST, "b,A,c").levels, (Lines{"A", "b", "c"}));
    // Entries are kept as they came, apart from their order: "b.quarv" appears twice, and names
    // differing just in case are both there.
    EXPECT_EQ(Decoded<FromNpc::LevelList>(FROM_NPC_LEVEL_LIST, "b.quarv,A.quarv,a.quarv,b.quarv").levels,
              (Lines{"A.quarv", "a.quarv", "b.quarv", "b.quarv"}));
    EXPECT_TRUE(Decoded<FromNpc::LevelList>(FROM_NPC_LEVEL_LIST, "").levels.empty());
    EXPECT_EQ(Decoded<FromNpc::WeaponList>(FROM_NPC_WEAPON_LIST, EncodeStr1("sword") + EncodeStr1("Bow") +
                                                                     EncodeStr1("bow") + EncodeStr1("sword"))
                  .names,
              (Lines{"Bow", "bow", "sword", "sword"}));
}

TEST(WeaponListMessage, ReadsWhileTwoBytesRemain) {
    // name describes the row and is printed when its expectation fails.
    struct Case {
        const char* name;
        std::string payload;
        Lines names;
    };
    // In the third row '%' announces 5 bytes and gets "xy". In the fourth, byte 7 uses up nothing
    // but itself, so "gun" is read next. A single leftover byte cannot start an entry.
    const Case cases[] = {
        {"empty", "", {}},
        {"one byte is no entry", "%", {}},
        {"a length past the end takes the rest", EncodeStr1("ab") + "%xy", {"ab", "xy"}},
        {"a length below 32 is an empty entry and reading goes on", Bytes({7}) + EncodeStr1("gun"), {"", "gun"}},
        {"a single byte after an entry is left", EncodeStr1("gun") + "%", {"gun"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decoded<FromNpc::WeaponList>(FROM_NPC_WEAPON_LIST, c.payload).names, c.names) << c.name;
}

TEST(NumberedMessages, ReadTheNpcNumberFromTheFirstThreeBytes) {
    const std::string number = EncodeNum3(70000);
    const auto setNpc = Decoded<FromNpc::SetNpc>(FROM_NPC_SET_NPC, number + "R%Bob");
    EXPECT_EQ(setNpc.npcId, 70000);
    EXPECT_EQ(setNpc.properties, "R%Bob");
    // The three number bytes are enough; the properties are then empty. Two bytes are refused, as
    // the table of ignored payloads shows.
    EXPECT_EQ(Decoded<FromNpc::SetNpc>(FROM_NPC_SET_NPC, number).properties, "");
    EXPECT_EQ(Decoded<FromNpc::RemoveNpc>(FROM_NPC_REMOVE_NPC, number).npcId, 70000);

    const auto script = Decoded<FromNpc::NpcScript>(FROM_NPC_NPC_SCRIPT, number + "a,\"b,c\",");
    EXPECT_EQ(script.npcId, 70000);
    // The expected lines come from FromCommaList itself, so this pins that everything behind the
    // number is split by that function, not how it treats quotes or the comma at the end.
    EXPECT_EQ(script.lines, FromCommaList("a,\"b,c\","));
    const auto flags = Decoded<FromNpc::NpcFlags>(FROM_NPC_NPC_FLAGS, number);
    EXPECT_EQ(flags.npcId, 70000);
    EXPECT_TRUE(flags.lines.empty());
}

TEST(ClassMessage, GivesNameAndScript) {
    // The name has a length byte; the rest of the payload is the comma list of script lines.
    const auto named = Decoded<FromNpc::Class>(FROM_NPC_CLASS, EncodeStr1("door") + "open,close");
    EXPECT_EQ(named.name, "door");
    EXPECT_EQ(named.lines, (Lines{"open", "close"}));
    // A name longer than the payload takes what is there; a length below 32 is no name.
    EXPECT_EQ(Decoded<FromNpc::Class>(FROM_NPC_CLASS, "%do").name, "do");
    // Byte 9 uses up just itself, so "x,y" belongs entirely to the lines.
    const auto unnamed = Decoded<FromNpc::Class>(FROM_NPC_CLASS, Bytes({9}) + "x,y");
    EXPECT_EQ(unnamed.name, "");
    EXPECT_EQ(unnamed.lines, (Lines{"x", "y"}));
}

TEST(TextMessages, TakeThePayloadAsItIs) {
    EXPECT_EQ(Decoded<FromNpc::AddClass>(FROM_NPC_ADD_CLASS, "door").name, "door");
    // An empty payload is a message with an empty name here, while the class message refuses it.
    EXPECT_EQ(Decoded<FromNpc::AddClass>(FROM_NPC_ADD_CLASS, "").name, "");
    EXPECT_EQ(Decoded<FromNpc::NpcAttributes>(FROM_NPC_NPC_ATTRIBUTES, "\"name: Bob\",\"x: 3\"").lines,
              (Lines{"name: Bob", "x: 3"}));
    // Two commas in a row keep an empty line between them, so line positions are preserved.
    EXPECT_EQ(Decoded<FromNpc::LevelAttributes>(FROM_NPC_LEVEL_ATTRIBUTES, "a,,b").lines,
              (Lines{"a", "", "b"}));
}

} // namespace
