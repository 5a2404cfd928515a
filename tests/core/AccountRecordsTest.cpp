/*
 * Pins down how account records and a player's stored attributes travel between wire bytes,
 * records in memory and the editor's forms. Encoders and decoders are run against each other and
 * also against bytes written out by hand, so that a mistake made on both sides still shows. In the
 * attribute tests bytes become a Player, the Player fills a form, an edit changes it, and the form
 * goes back over the same Player before it is encoded again. Further tables cover chest lists,
 * number parsing and the sizes beyond which a record cannot be sent.
 */
#include "core/AccountForm.h"
#include "core/ClientSettings.h"
#include "core/EditorTexts.h"
#include "core/Player.h"
#include "core/StoredAttributes.h"
#include "protocol/AccountAttributes.h"
#include "protocol/AccountRecord.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/PlayerTestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The index travels as one byte, raised by 32, in front of a value that is already encoded:
// Attribute(1, "%") gives "!%", where "%" is 37 and so stands for 5.
std::string Attribute(int index, const std::string& value) {
    return static_cast<char>(index + 32) + value;
}

// Compares field by field, so a field added to the record has to be added here too, or the round
// trips will not notice that it gets lost.
bool SameRecord(const AccountAttributes& a, const AccountAttributes& b) {
    return a.number == b.number && a.account == b.account && a.secondText == b.secondText &&
           a.attributeText == b.attributeText && a.scriptFlags == b.scriptFlags &&
           a.openedChests == b.openedChests && a.weapons == b.weapons && a.trailingText == b.trailingText;
}

// Includes the ban time, which the encoder leaves out; the round trip below has to supply it
// separately.
bool SameAccount(const AccountRecord& a, const AccountRecord& b) {
    return a.name == b.name && a.password == b.password && a.email == b.email && a.banned == b.banned &&
           a.loadOnly == b.loadOnly && a.adminLevel == b.adminLevel && a.adminWorlds == b.adminWorlds &&
           a.banTime == b.banTime && a.banReason == b.banReason;
}

TEST(AccountAttributeRecord, WhatIsEncodedDecodesToTheSameRecord) {
    // The rows sit at the edges of the encoding: empty lists, 223 weapons for a count of one byte,
    // and chest bytes below 32, which must pass through as raw bytes.
    const struct {
        const char* name;
        AccountAttributes record;
    } rows[] = {
        {"everything", {77, "Mirelle", "second", "!%\"(", {"Flag.A", "flag.a", "zeta"}, {"JJa.nw", "!"},
                        {"Bow", "sword"}, "tail"}},
        {"empty lists and texts", {0, "a", "", "", {}, {}, {}, ""}},
        {"chest bytes below 32", {16383, "b", "x", std::string(1, '\x05'), {}, {std::string("\x01\x02lvl", 5)},
                                  {}, ""}},
        {"223 weapons", {1, "c", "", "", {}, {}, std::vector<std::string>(223, "w"), "t"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The encoder leaves out the number but the decoder expects it in front, so it is added by
        // hand.
        const std::string payload = EncodeNum2(row.record.number) + EncodeAccountAttributes(row.record);
        const std::optional<AccountAttributes> decoded = DecodeAccountAttributes(payload);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(SameRecord(*decoded, row.record));
    }
}

TEST(AccountAttributeRecord, AReceivedPayloadGoesBackAsItCameWithoutTheNumber) {
    // Written out in wire order: account, second text, attributes, then flags and chests behind
    // two-byte counts, weapons behind a one-byte count, and the trailing text.
    const std::string rest = EncodeStr1("Mirelle") + EncodeStr1("2nd") + EncodeStr1(Attribute(1, "%")) +
                             EncodeNum2(2) + EncodeStr1("a.flag") + EncodeStr1("B.flag") + EncodeNum2(1) +
                             EncodeStr1("JJa.nw") + EncodeNum1(1) + EncodeStr1("Bow") + EncodeStr1("tail");
    const std::optional<AccountAttributes> decoded = DecodeAccountAttributes(EncodeNum2(9) + rest);
    ASSERT_TRUE(decoded);
    // Escaped on both sides so that a failure prints readable text in place of control bytes.
    EXPECT_EQ(EscapeBytes(EncodeAccountAttributes(*decoded)), EscapeBytes(rest));
}

TEST(AccountAttributeRecord, ARecordThatEndsAfterTheAttributesGoesBackWithEmptyLists) {
    const std::optional<AccountAttributes> decoded =
        DecodeAccountAttributes(EncodeNum2(0) + EncodeStr1("a") + EncodeStr1("") + EncodeStr1("!%"));
    ASSERT_TRUE(decoded);
    // The lists missing from the input are written as zero counts: two spaces for the flags, two
    // for the chests, one for the weapons, and one more for the length of the empty trailing text.
    EXPECT_EQ(EscapeBytes(EncodeAccountAttributes(*decoded)),
              EscapeBytes(EncodeStr1("a") + EncodeStr1("") + EncodeStr1("!%") + "  " + "  " + " " + " "));
}

TEST(AccountRecord, TheSentLayoutCarriesNoBanTime) {
    AccountRecord account;
    account.name = "Brask";
    account.password = "";
    account.email = "brask@mail";
    account.banned = true;
    account.adminLevel = 3;
    account.adminWorlds = "all";
    account.banTime = "2026-01-01 12:00";
    account.banReason = "spam";
    // In "! #" each byte is a number plus 32: banned is 1, load-only is 0 and the admin level is
    // 3. The ban time set above appears nowhere, and the reason follows the worlds directly.
    EXPECT_EQ(EscapeBytes(EncodeAccountRecord(account)),
              EscapeBytes(EncodeStr1("Brask") + EncodeStr1("") + EncodeStr1("brask@mail") + "! #" +
                          EncodeStr1("all") + EncodeStr1("spam")));
}

TEST(AccountRecord, WhatIsEncodedDecodesToTheSameRecordOnceTheServerAddsTheBanTime) {
    const struct {
        const char* name;
        AccountRecord account;
    } rows[] = {
        {"banned staff", {"Quill", "pw", "q@mail", true, true, 223, "all", "2026-01-01", "\"too long\",spam"}},
        {"plain", {"a", "", "", false, false, 0, "", "", ""}},
        {"load only", {"b", "x", "e", false, true, 1, "w1,w2", "t", "r"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The server's layout has the ban time where the sent one has the reason.
        AccountRecord timeInReasonPlace = row.account;
        timeInReasonPlace.banReason = row.account.banTime;
        // The encoder writes the ban time where it would put the reason, and the real reason is
        // appended. For the "load only" row the bytes end in "t" and then "r", which must decode
        // to the time and the reason in that order.
        const std::string received = EncodeAccountRecord(timeInReasonPlace) + EncodeStr1(row.account.banReason);
        const std::optional<AccountRecord> decoded = DecodeAccount(received);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(SameAccount(*decoded, row.account));
    }
}

// Holds the settings that every decoded Player is built with, and the two ways through the code
// that the attribute tests use.
class StoredAttributeRules : public testing::Test {
protected:
    // Starts from a new Player, so attributes missing from the text keep that player's defaults;
    // several expectations below rely on this.
    Player Decoded(const std::string& attributes) const {
        Player player(0, 0, settings);
        player.ApplyAttributes(attributes, nullptr);
        return player;
    }

    // The stored list after the form, changed by edit, went over it.
    std::string Edited(const std::string& attributes, void (*edit)(StoredAttributeForm&),
                       const QLocale& locale = QLocale::c()) const {
        // The player that filled the form also takes it back. Values without a form field survive
        // only because of that; a new Player would lose them.
        Player player = Decoded(attributes);
        StoredAttributeForm form = FormOfPlayer(player, locale);
        edit(form);
        TakeForm(player, form, locale);
        return EncodeStoredAttributes(player);
    }

    ClientSettings settings;
};

// Attributes 1 to 7 have fixed lengths, so the sword starts at this offset.
constexpr std::size_t kSwordOffset = 16;

TEST_F(StoredAttributeRules, HalfHeartsAreShownAndGoBackUnchanged) {
    const std::string stored = Attribute(1, "%") + Attribute(2, ")");
    // Hearts are sent as a count of halves: ")" is 41, less 32 gives 9, shown as 4.5. Full hearts
    // are whole, so "%" is 5.
    const StoredAttributeForm form = FormOfPlayer(Decoded(stored), QLocale::c());
    EXPECT_EQ(form.fullHearts, "5");
    EXPECT_EQ(form.hearts, "4.5");
    EXPECT_EQ(EscapeBytes(Edited(stored, [](StoredAttributeForm&) {}).substr(0, 4)), "!%\")");
}

TEST_F(StoredAttributeRules, TheSwordImageDecidesTheSwordByte) {
    // Each expected text starts with "(", the index byte of attribute 8, and ends with ")", that
    // of attribute 9, so a sword value that is too long or too short fails as well.
    const struct {
        const char* name;
        void (*edit)(StoredAttributeForm&);
        std::string expected;
    } rows[] = {
        {"cleared: no sword", [](StoredAttributeForm& f) { f.swordImage.clear(); }, "( )"},
        {"sword2.gif whatever the power",
         [](StoredAttributeForm& f) {
             // The name alone gives power 2, sent as the quote character (34 - 32); the 9 typed
             // next to it is ignored. An image of one's own is sent as power + 30: the default
             // power 1 gives 31, which is "?", followed by the name.
             f.swordImage = "sword2.gif";
             f.swordPower = "9";
         },
         "(\")"},
        {"own image behind power + 30", [](StoredAttributeForm& f) { f.swordImage = "big.png"; },
         "(?" + EncodeStr1("big.png") + ")"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string sent = Edited("", row.edit);
        EXPECT_EQ(EscapeBytes(sent.substr(kSwordOffset, row.expected.size())), EscapeBytes(row.expected));
    }
}

TEST_F(StoredAttributeRules, TypedValuesAreLimitedAsTheFieldsAllow) {
    // The starting values the "keeps" rows fall back on: 5 full hearts, 4.5 hearts, x at 4 because
    // "(" is 8 halves, and the colours 2, 0, 0, 4 and 18. Bombs and quarvins are not stored here,
    // so their rows fall back on a new player's 10 and 0.
    const std::string stored = Attribute(1, "%") + Attribute(2, ")") + Attribute(15, "(") + Attribute(16, "0") +
                               Attribute(13, "\"  $2");
    using Read = std::string (*)(const Player&);
    // The readers turn one field into text so that a single table can compare whole numbers,
    // fractions and names. std::to_string prints a double with six decimals, hence "5.000000".
    const Read fullHearts = [](const Player& p) { return std::to_string(p.fullHearts); };
    const Read hearts = [](const Player& p) { return std::to_string(p.hearts); };
    const Read x = [](const Player& p) { return std::to_string(p.x); };
    const Read y = [](const Player& p) { return std::to_string(p.y); };
    // Numbers outside a field's range are moved to its nearest limit, while text that is no usable
    // number leaves the old value. Both edits and readers are plain function pointers, so their
    // lambdas cannot capture anything.
    const struct {
        const char* name;
        void (*edit)(StoredAttributeForm&);
        Read read;
        std::string expected;
    } rows[] = {
        {"full hearts 30", [](StoredAttributeForm& f) { f.fullHearts = "30"; }, fullHearts, "20"},
        {"hearts 7 over 5 full", [](StoredAttributeForm& f) { f.hearts = std::string("7"); }, hearts, "5.000000"},
        {"hearts 2.7", [](StoredAttributeForm& f) { f.hearts = "2.7"; }, hearts, "2.500000"},
        {"hearts kept, full hearts lowered under them",
         [](StoredAttributeForm& f) {
             // The "x" is no number, so 4.5 hearts are kept, and the limit must then be applied to
             // the kept value too: with 3 full hearts they drop to 3.
             f.hearts = "x";
             f.fullHearts = "3";
         },
         hearts, "3.000000"},
        {"x 12.7", [](StoredAttributeForm& f) { f.x = "12.7"; }, x, "12.500000"},
        {"x -3", [](StoredAttributeForm& f) { f.x = "-3"; }, x, "0.000000"},
        {"x 80", [](StoredAttributeForm& f) { f.x = "80"; }, x, "63.000000"},
        {"x abc keeps", [](StoredAttributeForm& f) { f.x = "abc"; }, x, "4.000000"},
        {"x inf keeps", [](StoredAttributeForm& f) { f.x = "inf"; }, x, "4.000000"},
        {"y 1e300", [](StoredAttributeForm& f) { f.y = "1e300"; }, y, "63.000000"},
        {"AP 150", [](StoredAttributeForm& f) { f.ap = "150"; }, [](const Player& p) { return std::to_string(p.ap); }, "100"},
        {"MP -4", [](StoredAttributeForm& f) { f.mp = "-4"; }, [](const Player& p) { return std::to_string(p.mp); }, "0"},
        {"arrows 120", [](StoredAttributeForm& f) { f.arrows = "120"; },
         [](const Player& p) { return std::to_string(p.arrows); }, "99"},
        {"bombs with blanks", [](StoredAttributeForm& f) { f.bombs = " 12 "; },
         [](const Player& p) { return std::to_string(p.bombs); }, "12"},
        {"bombs 1.5 keeps", [](StoredAttributeForm& f) { f.bombs = "1.5"; },
         [](const Player& p) { return std::to_string(p.bombs); }, "10"},
        {"quarvins above the field's limit", [](StoredAttributeForm& f) { f.quarvins = "12000000"; },
         [](const Player& p) { return std::to_string(p.quarvins); }, std::to_string(kMaxNum3)},
        {"quarvins beyond 32 bits keep", [](StoredAttributeForm& f) { f.quarvins = "99999999999"; },
         [](const Player& p) { return std::to_string(p.quarvins); }, "0"},
        {"glove", [](StoredAttributeForm& f) { f.glovePower = "13"; },
         [](const Player& p) { return std::to_string(p.glovePower); }, "13"},
        {"shield image cleared", [](StoredAttributeForm& f) { f.shieldImage.clear(); },
         [](const Player& p) { return std::to_string(p.shieldPower) + p.shieldImage; }, "0"},
        {"shield3.gif", [](StoredAttributeForm& f) { f.shieldImage = "shield3.gif"; },
         [](const Player& p) { return std::to_string(p.shieldPower) + p.shieldImage; }, "3shield3.gif"},
        {"level trimmed", [](StoredAttributeForm& f) { f.level = "  town.quarv "; },
         [](const Player& p) { return p.level; }, "town.quarv"},
        {"head, body, animation as typed",
         [](StoredAttributeForm& f) {
             f.headImage = "head7.gif";
             f.bodyImage = "body2.png";
             f.animation = "walk";
         },
         [](const Player& p) { return p.headImage + p.bodyImage + p.animation; }, "head7.gifbody2.pngwalk"},
        {"male and spin, weapons off",
         [](StoredAttributeForm& f) {
             // The expected 0x44 has just two bits, for the two boxes ticked here; a bit left over
             // from the weapons would fail the row.
             f.male = f.spinAttack = true;
             f.weaponsEnabled = false;
         },
         [](const Player& p) { return std::to_string(p.statusFlags); }, std::to_string(0x44)},
        {"belt colour", [](StoredAttributeForm& f) { f.colors[4] = 19; },
         [](const Player& p) { return std::to_string(p.colors[0]) + std::to_string(p.colors[4]); }, "219"},
        {"a box without selection keeps its colour", [](StoredAttributeForm& f) { f.colors[4] = -1; },
         [](const Player& p) { return std::to_string(p.colors[4]); }, "18"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The value is read after encoding and decoding again, so it is what the wire can carry.
        // That is why 12.7 comes back as 12.5, and 12000000 quarvins as kMaxNum3.
        EXPECT_EQ(row.read(Decoded(Edited(stored, row.edit))), row.expected);
    }
}

TEST_F(StoredAttributeRules, AColourOutsideTheNamesLeavesItsBoxWithoutSelection) {
    const StoredAttributeForm form = FormOfPlayer(Decoded(Attribute(13, "! \x7F\"#")), QLocale::c());
    // The third byte, 0x7F, stands for 95, which has no colour name, so its box gets -1. On the
    // way back -1 means that the stored colour is kept, as the last row of the table above shows.
    EXPECT_EQ(form.colors, (std::array<int, 5>{1, 0, -1, 2, 3}));
}

TEST_F(StoredAttributeRules, NumbersFollowTheUsersDecimalSeparator) {
    const QLocale german(QLocale::German, QLocale::Germany);
    // "9" is 57, less 32 gives 25 halves, shown as 12,5 with the German comma.
    const std::string stored = Attribute(1, "%") + Attribute(2, ")") + Attribute(15, "9");
    EXPECT_EQ(FormOfPlayer(Decoded(stored), german).hearts, "4,5");
    EXPECT_EQ(FormOfPlayer(Decoded(stored), german).x, "12,5");
    // The same locale has to fill the form and read it. Exact comparison is fine here because 3.5
    // is a whole number of halves and has an exact double.
    EXPECT_EQ(Decoded(Edited(stored, [](StoredAttributeForm& f) { f.x = "3,5"; }, german)).x, 3.5);
}

TEST_F(StoredAttributeRules, AttributesWithoutAFieldGoBackWithTheirStoredValues) {
    // The order is deliberately not ascending: each value carries its own index, so 7 may follow
    // 29.
    const std::string stored = Attribute(27, EncodeNum3(12)) + Attribute(28, EncodeNum3(4)) +
                               Attribute(29, EncodeNum3(3600)) + Attribute(7, EncodeNum1(5)) +
                               Attribute(21, EncodeStr1("mark.gif")) + Attribute(22, EncodeNum1(9)) +
                               Attribute(23, EncodeNum1(1) + "!\"#$");
    const Player sent = Decoded(Edited(stored, [](StoredAttributeForm&) {}));
    EXPECT_EQ(sent.kills, 12);
    EXPECT_EQ(sent.deaths, 4);
    EXPECT_EQ(sent.onlineSeconds, 3600);
    EXPECT_EQ(sent.value7, 5);
    EXPECT_EQ(sent.image21, "mark.gif");
    EXPECT_EQ(sent.value22, 9);
    EXPECT_TRUE(sent.hasPacked23);
    // The four characters after the first byte stand for 1, 2, 3 and 4 and are joined as base-64
    // digits, which gives 270532.
    EXPECT_EQ(sent.packed23, ((1 * 64 + 2) * 64 + 3) * 64 + 4);
}

TEST_F(StoredAttributeRules, TheNicknameTheIdTheLastIpAndTheRatingAreNotWritten) {
    const std::string stored = Attribute(0, EncodeStr1("Nick")) + Attribute(12, EncodeStr1("note")) +
                               Attribute(30, EncodeNum5(0x0100007F)) + Attribute(36, "$!!");
    // The edit does nothing, so whatever is missing afterwards was left out by the encoder and not
    // by the form.
    const std::string sent = Edited(stored, [](StoredAttributeForm&) {});
    const Player reread = Decoded(sent);
    EXPECT_EQ(reread.nickname, "");
    EXPECT_EQ(reread.text12, "");
    EXPECT_EQ(reread.lastIp, 0u);
    // With no rating in the text, a new player's 1500 shows through.
    EXPECT_EQ(reread.rating, 1500);
    // Everything the editor writes is read back to its end.
    EXPECT_EQ(EncodeStoredAttributes(reread), sent);
}

TEST(Chests, CaptionsShowThePositionsAndTheLevel) {
    // Each position byte is lowered by 32, and by another 64 if the result is 64 or more: 110
    // gives 78 and then 14, 96 gives 64 and then 0. The 64 comes off only once, so 255 gives 223
    // and then 159. An entry shorter than two bytes has no positions and therefore no caption.
    const struct {
        std::string entry;
        std::optional<std::string> caption;
    } rows[] = {
        {std::string(1, char(42)) + char(52) + "a.nw", "(10, 20) in a.nw"},
        {std::string(1, char(110)) + char(96) + "b.nw", "(14, 0) in b.nw"},
        {std::string(1, char(20)) + char(255), "(-12, 159) in "},
        {"!", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(EscapeBytes(row.entry));
        EXPECT_EQ(ChestCaption(row.entry), row.caption);
    }
}

TEST(Chests, FillingTakesOutTheSelectedShownEntriesOnly) {
    // The "x" is too short for a caption, so it is not shown and the selection has three places
    // for four entries.
    const std::vector<std::string> chests = {"*4a.nw", "x", "#$b.nw", "%&c.nw"};
    const struct {
        const char* name;
        std::vector<bool> selected;
        std::vector<std::string> kept;
    } rows[] = {
        {"second row", {false, true, false}, {"*4a.nw", "x", "%&c.nw"}},
        {"first and last", {true, false, true}, {"x", "#$b.nw"}},
        {"none", {false, false, false}, chests},
        {"all", {true, true, true}, {"x"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Selections count shown rows: in "second row" place 1 means "#$b.nw", although that is
        // entry 2 of the list. Hidden entries are kept even when all rows are selected.
        EXPECT_EQ(WithoutSelectedChests(chests, row.selected), row.kept);
    }
}

TEST(StoredAttributeLimits, RecordsTheWireCannotCarryAreNamed) {
    // A length or count of one byte ends at 223, because 223 + 32 is 255. The flag count takes two
    // bytes and cannot hold 16384. The oversized weapon stands last and the oversized flag first,
    // so checking one end of a list is not enough.
    const struct {
        const char* name;
        AccountAttributes record;
        bool sendable;
    } rows[] = {
        {"223 bytes of attributes", {0, "a", "", std::string(223, '!'), {}, {}, {}, ""}, true},
        {"224 bytes of attributes", {0, "a", "", std::string(224, '!'), {}, {}, {}, ""}, false},
        {"223 weapons", {0, "a", "", "", {}, {}, std::vector<std::string>(223, "w"), ""}, true},
        {"224 weapons", {0, "a", "", "", {}, {}, std::vector<std::string>(224, "w"), ""}, false},
        {"16384 flags", {0, "a", "", "", std::vector<std::string>(16384, "f"), {}, {}, ""}, false},
        {"a weapon of 223 bytes", {0, "a", "", "", {}, {}, {std::string(223, 'w')}, ""}, true},
        {"a weapon of 224 bytes", {0, "a", "", "", {}, {}, {"w", std::string(224, 'w')}, ""}, false},
        {"a flag of 223 bytes", {0, "a", "", "", {std::string(223, 'f')}, {}, {}, ""}, true},
        {"a flag of 224 bytes", {0, "a", "", "", {std::string(224, 'f'), "f"}, {}, {}, ""}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty result means that the record can be sent; the wording of the complaint is not
        // checked.
        EXPECT_EQ(!UnsendableAttributes(row.record).has_value(), row.sendable);
    }
}

TEST(StoredAttributeLimits, NumbersBeyondTheirEncodingAreNamed) {
    // A Num3 ends at 2097151, which is 2^21 - 1, well below the 9999999 the field itself would
    // allow.
    const struct {
        const char* name;
        std::int32_t quarvins;
        std::int32_t glovePower;
        bool sendable;
    } rows[] = {
        {"the largest Num3 of Quarvins", 2'097'151, 1, true},
        {"one Quarvin more", 2'097'152, 1, false},
        {"the field's own limit", 9'999'999, 1, false},
        {"the largest Num1 of glove power", 0, 223, true},
        {"a glove one stronger", 0, 224, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Player player(0, 0, ClientSettings{});
        // Set directly on the player, since going through the form would cut the quarvins down to
        // kMaxNum3 first.
        player.quarvins = row.quarvins;
        player.glovePower = row.glovePower;
        EXPECT_EQ(!UnsendableValues(player).has_value(), row.sendable);
    }
}

TEST(StoredAttributeLimits, TheLastIpIsShownLowByteFirst) {
    // The lowest byte, 0x7F, comes first as 127, and the highest, 0x01, comes last.
    EXPECT_EQ(DottedAddress(0x0100007F), "127.0.0.1");
    EXPECT_EQ(DottedAddress(0), "0.0.0.0");
    EXPECT_EQ(DottedAddress(0xFFFFFFFF), "255.255.255.255");
}

TEST(AccountForm, TheFormGoesIntoTheRecord) {
    AccountRecord account = NewAccount();
    EXPECT_EQ(account.adminWorlds, "all");
    EXPECT_EQ(account.adminLevel, 0);
    // Differs from the new account's 0, so that a kept level cannot be mistaken for a reset one.
    account.adminLevel = 2;
    const struct {
        const char* name;
        std::string level;
        int expected;
    } levels[] = {{"abc keeps", "abc", 2}, {"blanks", " 7 ", 7}, {"empty keeps", "", 2}, {"sign", "+4", 4},
                  {"too big for 32 bits keeps", "99999999999", 2}, {"fraction keeps", "1.5", 2}};
    for (const auto& row : levels) {
        SCOPED_TRACE(row.name);
        // A copy for each row, so that a level accepted in one does not become the kept value of
        // the next.
        AccountRecord edited = account;
        TakeForm(edited, AccountForm{"n", "", "", row.level, "all", false, false, {}});
        EXPECT_EQ(edited.adminLevel, row.expected);
    }

    TakeForm(account, AccountForm{" Newcomer\t", " pw ", "a@b ", "1", " all ", true, true, {"too long", "spam"}});
    EXPECT_EQ(account.name, "Newcomer");
    EXPECT_EQ(account.password, "pw");
    EXPECT_EQ(account.email, "a@b");
    EXPECT_EQ(account.adminWorlds, "all");
    EXPECT_TRUE(account.banned);
    EXPECT_TRUE(account.loadOnly);
    // The chosen reasons are joined by commas, and an item with a blank in it is put in quotes.
    EXPECT_EQ(account.banReason, "\"too long\",spam");
}

TEST(AccountForm, ALongBanReasonIsCutTo220BytesEvenInsideAQuotedItem) {
    AccountRecord account = NewAccount();
    TakeForm(account, AccountForm{"n", "", "", "0", "all", false, false, {std::string(150, 'a'), "b c " + std::string(146, 'd')}});
    ASSERT_EQ(account.banReason.size(), kMaxBanReasonLength);
    // 150 letters, the comma, the opening quote and "b c " make 156 bytes, which leaves room for
    // 64 of the 146 d's. The closing quote is cut off along with the rest.
    EXPECT_EQ(account.banReason, std::string(150, 'a') + ",\"b c " + std::string(64, 'd'));
}

TEST(AccountForm, RecordsTheWireCannotCarryAreNamed) {
    // Starts from an account that can be sent, as the "plain" row proves, so each refusal comes
    // from the one field that was changed.
    const auto with = [](void (*change)(AccountRecord&)) {
        AccountRecord account = NewAccount();
        account.name = "n";
        change(account);
        return account;
    };
    const struct {
        const char* name;
        AccountRecord account;
        bool sendable;
    } rows[] = {
        {"plain", with([](AccountRecord&) {}), true},
        {"223 byte name", with([](AccountRecord& a) { a.name = std::string(223, 'n'); }), true},
        {"224 byte name", with([](AccountRecord& a) { a.name = std::string(224, 'n'); }), false},
        {"224 byte password", with([](AccountRecord& a) { a.password = std::string(224, 'p'); }), false},
        {"224 byte e-mail", with([](AccountRecord& a) { a.email = std::string(224, 'e'); }), false},
        {"224 byte worlds", with([](AccountRecord& a) { a.adminWorlds = std::string(224, 'w'); }), false},
        {"level 223", with([](AccountRecord& a) { a.adminLevel = 223; }), true},
        {"level 224", with([](AccountRecord& a) { a.adminLevel = 224; }), false},
        {"level -1", with([](AccountRecord& a) { a.adminLevel = -1; }), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(!UnsendableAccount(row.account).has_value(), row.sendable);
    }
}

TEST(EditorTexts, WholeNumbers) {
    // Blanks around the number and a single sign are accepted, but the whole text has to be a
    // number: "12a" is refused, not read as 12. One above the largest 32-bit value gives no number
    // instead of wrapping to a negative one.
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } rows[] = {
        {"12", 12},        {" -3 ", -3},           {"+5", 5},          {"", std::nullopt},
        {"+-5", std::nullopt}, {"1.5", std::nullopt}, {"abc", std::nullopt}, {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseWholeNumber(row.text), row.value);
    }
}

} // namespace
