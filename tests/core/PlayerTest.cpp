/*
 * Checks how a player record reads and writes its attribute list, a byte format in which a code
 * byte, the attribute number plus 32, is followed by that attribute's value. Two tables drive most
 * of the checks: one applies a raw list to a fresh record and inspects its fields, the other sets
 * fields and compares the bytes written for one attribute. Further tests cover the defaults, a
 * full write and read back, the notifications sent while a list is applied, and random input. The
 * two directions are not mirror images: some attributes are read or skipped but written as
 * nothing, and value24 goes out as zero even when it is set.
 */
#include "core/ClientSettings.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/PlayerTestSupport.h"
#include "support/RowPrinting.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using RowPrinting::PrintTo;

// Must stay above kDefaultList, whose initialiser builds a player from these settings:
// namespace-scope objects in one source file are initialised from top to bottom.
const ClientSettings kSettings;

// The 1000 is the creation time, which the record takes as its first lastActivity.
Player NewPlayer(int id = 7) {
    return Player(id, 1000, kSettings);
}

// Every attribute that the encoder writes, as one list; 14 would stop a parse.
std::string EncodedList(const Player& player) {
    std::string list;
    // Attributes 33, 34 and 36 encode to nothing, so they add a bare code byte. The last one, 'D',
    // therefore ends the list without its three rating digits, and a reader stops there; the
    // rating is not carried by this list.
    for (int index = 0; index <= 36; ++index)
        if (index != 14)
            list += static_cast<char>(index + 32) + player.EncodeAttribute(index);
    return list;
}

TEST(Player, CreationHoldsTheDefaults) {
    const Player player = NewPlayer(300);
    EXPECT_EQ(player.id, 300);
    EXPECT_EQ(player.lastActivity, 1000);
    EXPECT_EQ(player.level, "onlinestartlocal.quarv");
    EXPECT_DOUBLE_EQ(player.x, 30.5);
    EXPECT_DOUBLE_EQ(player.y, 30.0);
    EXPECT_DOUBLE_EQ(player.hearts, 3.0);
    EXPECT_EQ(player.swordImage, "sword1.gif");
    EXPECT_EQ(player.shieldImage, "shield1.gif");
    EXPECT_EQ(player.headImage, "head0.gif");
    EXPECT_EQ(player.bodyImage, "body.png");
    EXPECT_EQ(player.statusFlags, 0x10u);
    // Other cases compare against these five values to show that a colour entry which is cut short
    // changed nothing.
    EXPECT_EQ(player.colors, (std::array<std::int32_t, 5>{2, 0, 10, 4, 18}));
    EXPECT_EQ(player.value24, -1);
    EXPECT_EQ(player.value25, -1);
    EXPECT_EQ(player.ap, 50);
    EXPECT_EQ(player.rating, 1500);
    EXPECT_EQ(player.ratingDeviation, 350);
    // 300 is 2 * 128 + 44, and each digit is sent plus 32: 34, 76.
    EXPECT_EQ(EscapeBytes(player.EncodeId()), EscapeBytes(Bytes({34, 76})));
}

struct ReadCase {
    // Becomes the last part of the test's name, for which GoogleTest accepts only letters, digits
    // and underscores and wants no duplicates within the table.
    const char* name;
    // Runs on the fresh record before the list is applied, for cases whose result depends on
    // earlier state or whose expected value equals the default.
    std::function<void(Player&)> before;
    // Raw entries, one after the other. Simple numbers are sent plus 32, so '!' (33) followed by
    // 37 sets attribute 1, the full hearts, to 5. Values have no common length field; how many
    // bytes belong to an entry follows from its code.
    std::string list;
    std::function<void(const Player&)> check;
};

// Stands in both tables for a case that needs no preparation.
void Nothing(Player&) {}

class ReadingAttributes : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingAttributes, AppliesTheList) {
    const ReadCase& c = GetParam();
    Player player = NewPlayer();
    c.before(player);
    // With nullptr no one is notified, so these cases look at the record alone.
    player.ApplyAttributes(c.list, nullptr);
    c.check(player);
}

// Holds the defaults as bytes, so that a whole record can be compared at once. Only what the
// encoder writes is covered: the rating and the status, for example, are not in it.
const std::string kDefaultList = EncodedList(NewPlayer());

// Many cases add a second entry as a marker: {'!', 37} gives 5 full hearts if the parser got that
// far, and {'$', 40} would give 8 arrows, so arrows still at the default 5 show that it stopped.
// For '+', a number below 100 picks headN.gif, and from 100 on it is the name's length plus 100:
// 140 - 32 - 100 = 8 for "king.png". The suffix ".gif" is added only to a name that is not empty
// and has no capital, dot or slash.
INSTANTIATE_TEST_SUITE_P(Table, ReadingAttributes,
                         testing::
                             Values(ReadCase{"EmptyListChangesNothing", Nothing, "",
                                             [](const Player& p) {
                                                 EXPECT_EQ(EncodedList(p), kDefaultList);
                                             }},
                                    ReadCase{"OneByteChangesNothing", Nothing, "!",
                                             [](const Player& p) {
                                                 // A code byte without a value is no entry, so the
                                                 // lone '!' must not set the full hearts to anything.
                                                 EXPECT_EQ(EncodedList(p), kDefaultList);
                                             }},
                                    ReadCase{"FullHeartsAbove20Become20", Nothing, Bytes({'!', 57}),
                                             [](const Player& p) { EXPECT_EQ(p.fullHearts, 20); }},
                                    ReadCase{"HeartsLoweredToFullHearts", Nothing, Bytes({34, 42}),
                                             [](const Player& p) { EXPECT_DOUBLE_EQ(p.hearts, 3.0); }},
                                    ReadCase{"HeartsInHalfSteps", Nothing, Bytes({'!', 37, 34, 41}),
                                             [](const Player& p) { EXPECT_DOUBLE_EQ(p.hearts, 4.5); }},
                                    ReadCase{"HeartsKeptWhileBit20IsSet",
                                             [](Player& p) {
                                                 // With bit 0x20 set and hearts above zero, an
                                                 // incoming hearts value is ignored: 34 stands for 2
                                                 // half steps, or 1.0, yet 2.0 stays.
                                                 p.statusFlags |= 0x20;
                                                 p.hearts = 2.0;
                                             },
                                             Bytes({34, 34}),
                                             [](const Player& p) { EXPECT_DOUBLE_EQ(p.hearts, 2.0); }},
                                    ReadCase{"HeartsAppliedWithBit20WhenZero",
                                             [](Player& p) {
                                                 // Zero hearts are the exception to the bit. The byte
                                                 // 36 gives 4 half steps, so 2.0 is taken over
                                                 // although 0x20 is set; otherwise a record with the
                                                 // bit could not rise from zero this way.
                                                 p.statusFlags |= 0x20;
                                                 p.hearts = 0;
                                             },
                                             Bytes({34, 36}),
                                             [](const Player& p) { EXPECT_DOUBLE_EQ(p.hearts, 2.0); }},
                                    ReadCase{"Value25OfZeroSetsBit20", Nothing, Bytes({'9', 32, 33}),
                                             [](const Player& p) {
                                                 // The value is sent plus one so that -1 fits: 0 *
                                                 // 128 + 1 - 1 = 0. Any change to the offset must be
                                                 // made in the reader and the writer together.
                                                 EXPECT_EQ(p.value25, 0);
                                                 // The default 0x10 stays and 0x20 joins it, so the
                                                 // bit is added and the flags are not overwritten.
                                                 EXPECT_EQ(p.statusFlags, 0x30u);
                                             }},
                                    ReadCase{"Value25BelowZeroLeavesTheBit", Nothing, Bytes({'9', 32, 32}),
                                             [](const Player& p) {
                                                 // Both digits are zero, and 0 - 1 = -1 marks no
                                                 // value, which must not set the bit.
                                                 EXPECT_EQ(p.value25, -1);
                                                 EXPECT_EQ(p.statusFlags, 0x10u);
                                             }},
                                    ReadCase{"Attribute14StopsTheParse", Nothing,
                                             Bytes({'!', 37, '.', 33, '$', 40}),
                                             [](const Player& p) {
                                                 // Entries read before the stop keep their effect;
                                                 // there is no rollback. '.' is 46 - 32 = 14, the
                                                 // attribute that EncodedList leaves out for this
                                                 // reason.
                                                 EXPECT_EQ(p.fullHearts, 5);
                                                 EXPECT_EQ(p.arrows, 5);
                                             }},
                                    ReadCase{"CodesWithoutMeaningStop", Nothing,
                                             Bytes({'!', 37, 'E', 33, '$', 40}),
                                             [](const Player& p) {
                                                 // 'E' is attribute 37. Since nothing in the list
                                                 // says how long its value is, the parser cannot step
                                                 // over it and has to give up the rest.
                                                 EXPECT_EQ(p.fullHearts, 5);
                                                 EXPECT_EQ(p.arrows, 5);
                                             }},
                                    ReadCase{"CodeAbove53Stops", Nothing, Bytes({'V', 33, '$', 40}),
                                             [](const Player& p) { EXPECT_EQ(p.arrows, 5); }},
                                    ReadCase{"CodeBelow32Stops", Nothing, Bytes({10, 33, '$', 40}),
                                             [](const Player& p) { EXPECT_EQ(p.arrows, 5); }},
                                    ReadCase{"LaterEntryOverrides", Nothing, Bytes({'$', 40, '$', 50}),
                                             [](const Player& p) { EXPECT_EQ(p.arrows, 18); }},
                                    ReadCase{"ArrowsAndBombsAtMost99", Nothing, Bytes({'$', 200, '%', 140}),
                                             [](const Player& p) {
                                                 // 200 - 32 = 168 and 140 - 32 = 108 are both cut to
                                                 // 99.
                                                 EXPECT_EQ(p.arrows, 99);
                                                 EXPECT_EQ(p.bombs, 99);
                                             }},
                                    ReadCase{"MpAndApLimitedTo0To100", Nothing, Bytes({':', 200, '@', 20}),
                                             [](const Player& p) {
                                                 // ':' brings 168, cut to 100, and '@' brings 20 - 32
                                                 // = -12, raised to 0. Bytes below 32 decode to
                                                 // negative numbers, which is why a lower limit is
                                                 // needed as well.
                                                 EXPECT_EQ(p.mp, 100);
                                                 EXPECT_EQ(p.ap, 0);
                                             }},
                                    ReadCase{"Str1PastTheEndTakesTheRest", Nothing,
                                             Bytes({' ', 37, 'a', 'b'}),
                                             [](const Player& p) { EXPECT_EQ(p.nickname, "ab"); }},
                                    ReadCase{"LengthByteBelow32CountsAsZero", Nothing,
                                             Bytes({' ', 10, '!', 37}),
                                             [](const Player& p) {
                                                 // The length 10 - 32 = -22 counts as zero, so the
                                                 // read position moves past the length byte only and
                                                 // '!' is taken as the next code.
                                                 EXPECT_EQ(p.nickname, "");
                                                 EXPECT_EQ(p.fullHearts, 5);
                                             }},
                                    ReadCase{"ShortNum3Stops", Nothing, Bytes({'!', 37, '#', 33, 33}),
                                             [](const Player& p) {
                                                 // Attribute 3 needs three digits and finds two, so
                                                 // it stores nothing, not even a part of the number.
                                                 EXPECT_EQ(p.fullHearts, 5);
                                                 EXPECT_EQ(p.quarvins, 0);
                                             }},
                                    ReadCase{
                                        "ShortColoursStop", Nothing, Bytes({'-', 33, 33, 33}),
                                        [](const Player& p) {
                                            // All five colours must be there before the first is
                                            // stored; with three the defaults remain untouched.
                                            EXPECT_EQ(p.colors,
                                                      (std::array<std::int32_t, 5>{2, 0, 10, 4, 18}));
                                        }},
                                    ReadCase{
                                        "FiveColours", Nothing, Bytes({'-', 33, 34, 35, 36, 37}),
                                        [](const Player& p) {
                                            EXPECT_EQ(p.colors, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
                                        }},
                                    ReadCase{"PositionInHalfSteps", Nothing, Bytes({'/', 57, '0', 32}),
                                             [](const Player& p) {
                                                 // Positions travel in half steps: 57 - 32 = 25,
                                                 // halved to 12.5.
                                                 EXPECT_DOUBLE_EQ(p.x, 12.5);
                                                 EXPECT_DOUBLE_EQ(p.y, 0.0);
                                             }},
                                    ReadCase{"StatusFlagsReplaceAllBits", Nothing, Bytes({'2', 36}),
                                             [](const Player& p) { EXPECT_EQ(p.statusFlags, 4u); }},
                                    ReadCase{
                                        "LastIpFromNum5", Nothing, std::string(">") + EncodeNum5(0x0100007F),
                                        [](const Player& p) { EXPECT_EQ(p.lastIp, 0x0100007Fu); }},
                                    ReadCase{"SwordBuiltIn", Nothing, Bytes({'(', 35}),
                                             [](const Player& p) {
                                                 // A small number means a built-in sword: it sets the
                                                 // power and also names the image.
                                                 EXPECT_EQ(p.swordPower, 3);
                                                 EXPECT_EQ(p.swordImage, "sword3.gif");
                                             }},
                                    ReadCase{"SwordPowerWithoutImage", Nothing, Bytes({'(', 37}),
                                             [](const Player& p) {
                                                 // There is no built-in image for power 5. The old
                                                 // name is cleared, so that sword1.gif does not stay
                                                 // on a sword it does not belong to.
                                                 EXPECT_EQ(p.swordPower, 5);
                                                 EXPECT_EQ(p.swordImage, "");
                                             }},
                                    ReadCase{"SwordWithImage", Nothing, Bytes({'(', 64, 35, 'b', 'i', 'g'}),
                                             [](const Player& p) {
                                                 // A sword with its own image is sent with 30 added
                                                 // to the power: 64 - 32 - 30 = 2. The name follows
                                                 // with its length, 35 - 32 = 3, and ".gif" is put
                                                 // back.
                                                 EXPECT_EQ(p.swordPower, 2);
                                                 EXPECT_EQ(p.swordImage, "big.gif");
                                             }},
                                    ReadCase{"NoSword", Nothing, Bytes({'(', 32}),
                                             [](const Player& p) {
                                                 // Power zero also clears the image, so that no sword
                                                 // leaves no name behind.
                                                 EXPECT_EQ(p.swordPower, 0);
                                                 EXPECT_EQ(p.swordImage, "");
                                             }},
                                    ReadCase{"SwordImageCutShortStops", Nothing, Bytes({'(', 64}),
                                             [](const Player& p) {
                                                 // The byte 64 announces power 2 and a name, but the
                                                 // length byte is missing. Power and image change
                                                 // together or not at all, so the default power 1
                                                 // remains.
                                                 EXPECT_EQ(p.swordPower, 1);
                                                 EXPECT_EQ(p.swordImage, "sword1.gif");
                                             }},
                                    ReadCase{"ShieldBuiltIn", Nothing, Bytes({')', 34}),
                                             [](const Player& p) {
                                                 // 34 - 32 = 2, a built-in shield that gives both
                                                 // power and image, as with swords.
                                                 EXPECT_EQ(p.shieldPower, 2);
                                                 EXPECT_EQ(p.shieldImage, "shield2.gif");
                                             }},
                                    ReadCase{"ShieldWithImage", Nothing, Bytes({')', 43, 33, 'x'}),
                                             [](const Player& p) {
                                                 // Shields use 10 where swords use 30: 43 - 32 - 10 =
                                                 // 1.
                                                 EXPECT_EQ(p.shieldPower, 1);
                                                 EXPECT_EQ(p.shieldImage, "x.gif");
                                             }},
                                    ReadCase{
                                        "HeadByNumber", Nothing, Bytes({'+', 39}),
                                        [](const Player& p) { EXPECT_EQ(p.headImage, "head7.gif"); }},
                                    ReadCase{
                                        "HeadBelowZero", [](Player& p) { p.headImage = "x"; },
                                        Bytes({'+', 31}),
                                        [](const Player& p) { EXPECT_EQ(p.headImage, "head0.gif"); }},
                                    ReadCase{
                                        "EmptyHeadReadsBackAsHead0", [](Player& p) { p.headImage = "x"; },
                                        Bytes({'+', 32}),
                                        [](const Player& p) { EXPECT_EQ(p.headImage, "head0.gif"); }},
                                    ReadCase{
                                        "HeadByName", Nothing, std::string("+") + Bytes({140}) + "king.png",
                                        [](const Player& p) { EXPECT_EQ(p.headImage, "king.png"); }},
                                    ReadCase{
                                        "HeadNameCutShortTakesTheRest", Nothing,
                                        std::string("+") + Bytes({140}) + "king",
                                        [](const Player& p) { EXPECT_EQ(p.headImage, "king.gif"); }},
                                    ReadCase{
                                        "GifAddedToPlainLowerName", Nothing,
                                        std::string("5") + EncodeStr1("knight"),
                                        [](const Player& p) { EXPECT_EQ(p.image21, "knight.gif"); }},
                                    ReadCase{"GifNotAddedToUpperCase", Nothing,
                                             std::string("5") + EncodeStr1("Knight"),
                                             [](const Player& p) { EXPECT_EQ(p.image21, "Knight"); }},
                                    ReadCase{
                                        "GifNotAddedWithExtension", Nothing,
                                        std::string("C") + EncodeStr1("knight.png"),
                                        [](const Player& p) { EXPECT_EQ(p.bodyImage, "knight.png"); }},
                                    ReadCase{
                                        "GifNotAddedWithFolder", Nothing,
                                        std::string("C") + EncodeStr1("dir/knight"),
                                        [](const Player& p) { EXPECT_EQ(p.bodyImage, "dir/knight"); }},
                                    ReadCase{"GifNotAddedToEmpty", Nothing, std::string("C") + EncodeStr1(""),
                                             [](const Player& p) { EXPECT_EQ(p.bodyImage, ""); }},
                                    ReadCase{"Packed23WithoutValueTakesOneByte",
                                             [](Player& p) { p.hasPacked23 = true; },
                                             Bytes({'7', 32, '!', 37}),
                                             [](const Player& p) {
                                                 // The first byte says whether a value follows. When
                                                 // it is zero the entry is one byte long, and reading
                                                 // four more would swallow the '!' entry behind it.
                                                 EXPECT_FALSE(p.hasPacked23);
                                                 EXPECT_EQ(p.fullHearts, 5);
                                             }},
                                    ReadCase{"Packed23WithValue", Nothing, Bytes({'7', 33, 33, 34, 35, 36}),
                                             [](const Player& p) {
                                                 EXPECT_TRUE(p.hasPacked23);
                                                 // After the flag come four digits of 6 bits, the
                                                 // highest first: 262144 + 8192 + 192 + 4 = 270532.
                                                 EXPECT_EQ(p.packed23, (1 << 18) | (2 << 12) | (3 << 6) | 4);
                                             }},
                                    ReadCase{"Packed23CutShortStops", Nothing, Bytes({'7', 33, 33, 34}),
                                             [](const Player& p) { EXPECT_FALSE(p.hasPacked23); }},
                                    ReadCase{"Rating",
                                             [](Player& p) {
                                                 // Cleared first because the list below carries
                                                 // exactly the default values; without this the case
                                                 // would pass even if nothing were read.
                                                 p.rating = 0;
                                                 p.ratingDeviation = 0;
                                             },
                                             Bytes({'D', 78, 146, 126}),
                                             [](const Player& p) {
                                                 // Three 7-bit digits form one number: 46 * 16384 +
                                                 // 114 * 128 + 94 = 768350. The rating is the part
                                                 // above the low 9 bits, 768350 / 512 = 1500, and the
                                                 // deviation is the remainder, 350.
                                                 EXPECT_EQ(p.rating, 1500);
                                                 EXPECT_EQ(p.ratingDeviation, 350);
                                             }},
                                    ReadCase{"RatingDigitsTakenModulo128",
                                             [](Player& p) {
                                                 p.rating = 0;
                                                 p.ratingDeviation = 0;
                                             },
                                             Bytes({'D', 78, 242, 254}),
                                             [](const Player& p) {
                                                 // 242 - 32 = 210 is reduced to 82 and 254 - 32 = 222
                                                 // to 94, so the number is 764254, which gives 1492
                                                 // and 350. Without the reduction the surplus would
                                                 // carry into the digit above and give 1524 and 478.
                                                 EXPECT_EQ(p.rating, 1492);
                                                 EXPECT_EQ(p.ratingDeviation, 350);
                                             }},
                                    ReadCase{"RatingCutShortStops", Nothing, Bytes({'D', 78, 146}),
                                             [](const Player& p) { EXPECT_EQ(p.rating, 1500); }},
                                    ReadCase{"LastIpDropsTheTopDigitsExcess", Nothing,
                                             Bytes({'>', 159, 159, 159, 159, 159}),
                                             [](const Player& p) { EXPECT_EQ(p.lastIp, 0xFFFFFFFFu); }},
                                    ReadCase{"LastIpCutShortStops", Nothing, Bytes({'>', 33, 33, 33, 33}),
                                             [](const Player& p) { EXPECT_EQ(p.lastIp, 0u); }},
                                    ReadCase{"ShortNum2Stops", Nothing, Bytes({'!', 37, '9', 33}),
                                             [](const Player& p) {
                                                 EXPECT_EQ(p.fullHearts, 5);
                                                 // One digit of two is missing, so value25 stays at
                                                 // -1 and the flag bit that goes with it is not set
                                                 // either.
                                                 EXPECT_EQ(p.value25, -1);
                                                 EXPECT_EQ(p.statusFlags, 0x10u);
                                             }},
                                    ReadCase{"ShieldImageCutShortStops", Nothing, Bytes({')', 43}),
                                             [](const Player& p) {
                                                 EXPECT_EQ(p.shieldPower, 1);
                                                 // The name's length byte is missing, so the default
                                                 // image has to survive.
                                                 EXPECT_EQ(p.shieldImage, "shield1.gif");
                                             }},
                                    ReadCase{"SwordImageLengthBelow32IsEmpty", Nothing, Bytes({'(', 64, 5, '!', 37}),
                                             [](const Player& p) {
                                                 // The length 5 - 32 is below zero and counts as an
                                                 // empty name. That is a complete entry, unlike a
                                                 // missing length byte, so the power is stored and
                                                 // the parse goes on to '!'.
                                                 EXPECT_EQ(p.swordPower, 2);
                                                 EXPECT_EQ(p.swordImage, "");
                                                 EXPECT_EQ(p.fullHearts, 5);
                                             }},
                                    ReadCase{"HeartsAboveFullHeartsLoweredWhileKept",
                                             [](Player& p) {
                                                 // The limit applies even when the incoming value is
                                                 // ignored: 1.0 is refused because of the bit, but
                                                 // the 5.0 already held is still lowered to the 3
                                                 // full hearts.
                                                 p.statusFlags |= 0x20;
                                                 p.hearts = 5.0;
                                             },
                                             Bytes({34, 34}),
                                             [](const Player& p) { EXPECT_DOUBLE_EQ(p.hearts, 3.0); }},
                                    ReadCase{"SkippedAttributes33And34", Nothing,
                                             Bytes({'A', 33, 'B', 35, 'a', 'b', 'c', '!', 37}),
                                             [](const Player& p) { EXPECT_EQ(p.fullHearts, 5); }},
                                    ReadCase{"Status", Nothing, Bytes({'U', 34}),
                                             [](const Player& p) { EXPECT_EQ(p.status, 2); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// One attribute to be written: set prepares a fresh record, and expected holds the value bytes
// alone, without the code byte that the caller puts in front.
struct WriteCase {
    const char* name;
    std::function<void(Player&)> set;
    // The attribute number itself, not the code byte; numbers without a written form, such as -1
    // or 53, must give an empty string.
    int index;
    std::string expected;
};

class WritingAttributes : public testing::TestWithParam<WriteCase> {};

TEST_P(WritingAttributes, EncodesTheValue) {
    const WriteCase& c = GetParam();
    // Id 300 needs both digits, so the case for attribute 14 would notice if they were swapped.
    Player player = NewPlayer(300);
    c.set(player);
    // Escaped on both sides so that a failure prints readable text for bytes outside ASCII.
    EXPECT_EQ(EscapeBytes(player.EncodeAttribute(c.index)), EscapeBytes(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WritingAttributes,
    testing::Values(
        WriteCase{"BuiltInSwordCarriesItsNumber",
                  [](Player& p) {
                      // A built-in image name decides the byte, and the power 7 is not used:
                      // sword3.gif gives 3 + 32 = 35.
                      p.swordPower = 7;
                      p.swordImage = "sword3.gif";
                  },
                  8, Bytes({35})},
        WriteCase{"SwordWithImage",
                  [](Player& p) {
                      // Written as 2 + 30 + 32 = 64. The name is put in lower case and loses its
                      // ".gif", which the reader adds again.
                      p.swordPower = 2;
                      p.swordImage = "Big.GIF";
                  },
                  8, Bytes({64, 35, 'b', 'i', 'g'})},
        WriteCase{"SwordOfPowerZeroIsNoSword",
                  [](Player& p) {
                      // Power zero ends the value after one byte, so the image name is not sent.
                      p.swordPower = 0;
                      p.swordImage = "big.gif";
                  },
                  8, Bytes({32})},
        WriteCase{"SwordPowerLimitedAbove",
                  [](Player& p) {
                      // The power is held to 20 before the offset is added: 20 + 30 + 32 = 82.
                      p.swordPower = 100;
                      p.swordImage = "a";
                  },
                  8, Bytes({82, 33, 'a'})},
        WriteCase{"SwordPowerLimitedBelow",
                  [](Player& p) {
                      // At the other end the limit is -20, sent as -20 + 30 + 32 = 42. The number
                      // 10 inside that byte is still apart from the small ones that mean built-in
                      // swords.
                      p.swordPower = -50;
                      p.swordImage = "a";
                  },
                  8, Bytes({42, 33, 'a'})},
        WriteCase{"BuiltInShield",
                  [](Player& p) {
                      // The built-in name is looked at before the power, so power 0 does not turn
                      // shield2.gif into no shield.
                      p.shieldPower = 0;
                      p.shieldImage = "shield2.gif";
                  },
                  9, Bytes({34})},
        WriteCase{"ShieldWithImage",
                  [](Player& p) {
                      // 2 + 10 + 32 = 44, then the length 33 for one character.
                      p.shieldPower = 2;
                      p.shieldImage = "x.gif";
                  },
                  9, Bytes({44, 33, 'x'})},
        WriteCase{"ShieldPowerLimited",
                  [](Player& p) {
                      // Shield powers are held to 3: 3 + 10 + 32 = 45.
                      p.shieldPower = 9;
                      p.shieldImage = "x";
                  },
                  9, Bytes({45, 33, 'x'})},
        WriteCase{"NoShield",
                  [](Player& p) {
                      // The name x is not built in, so here power zero decides and one byte is
                      // written.
                      p.shieldPower = 0;
                      p.shieldImage = "x";
                  },
                  9, Bytes({32})},
        WriteCase{"HeadByNumber", [](Player& p) { p.headImage = "Head15.GIF"; }, 11, Bytes({47})},
        WriteCase{"HeadByName", [](Player& p) { p.headImage = "king.png"; }, 11,
                  Bytes({140}) + "king.png"},
        WriteCase{"EmptyHead", [](Player& p) { p.headImage = ""; }, 11, " "},
        WriteCase{"LongHeadNameCutTo100", [](Player& p) { p.headImage = std::string(150, 'k'); }, 11,
                  Bytes({232}) + std::string(100, 'k')},
        WriteCase{"HeartsTruncated", [](Player& p) { p.hearts = 4.7; }, 2, Bytes({41})},
        WriteCase{"XInHalfSteps", [](Player& p) { p.x = 12.5; }, 15, Bytes({57})},
        WriteCase{"Image21WithoutGif", [](Player& p) { p.image21 = "Pic.GIF"; }, 21, "#pic"},
        WriteCase{"Packed23Absent", Nothing, 23, " "},
        WriteCase{"Packed23Present",
                  [](Player& p) {
                      // The flag, not the number, decides whether the digits are written; without
                      // it the value is a single space.
                      p.hasPacked23 = true;
                      p.packed23 = (1 << 18) | (2 << 12) | (3 << 6) | 4;
                  },
                  23, Bytes({33, 33, 34, 35, 36})},
        WriteCase{"Value24AlwaysZero", [](Player& p) { p.value24 = 99; }, 24, "   "},
        WriteCase{"Value25PlusOne", [](Player& p) { p.value25 = 0; }, 25, Bytes({32, 33})},
        WriteCase{"IdAsNum2", Nothing, 14, Bytes({34, 76})},
        WriteCase{"LastIpAsNum5", [](Player& p) { p.lastIp = 0xFFFFFFFF; }, 30,
                  Bytes({47, 159, 159, 159, 159})},
        WriteCase{"IgnoreMassMessagesIsEmpty", Nothing, 33, ""},
        WriteCase{"SkippedStringIsEmpty", Nothing, 34, ""}, WriteCase{"RatingIsEmpty", Nothing, 36, ""},
        WriteCase{"StatusIsEmpty", Nothing, 53, ""}, WriteCase{"NegativeIndexIsEmpty", Nothing, -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Fills a record with values that differ from the defaults, writes it and applies the bytes to a
// second record. The values are chosen to survive the trip, since some forms are lossy, such as a
// built-in image written without its power.
TEST(AttributeRoundTrip, WhatIsWrittenReadsBack) {
    Player source = NewPlayer();
    source.nickname = "Bob (Tull3)";
    // Attribute 1 precedes attribute 2 in the list. Read the other way round, 7.5 hearts would be
    // cut to the default 3 before the higher limit arrived.
    source.fullHearts = 10;
    source.hearts = 7.5;
    source.quarvins = 123456;
    source.swordPower = 4;
    // A name with another extension is written whole; the power 4 goes with it as 4 + 30 + 32 =
    // 66.
    source.swordImage = "blade.png";
    // Has to agree with the image below: shield3.gif is sent as the number 3 alone, and the reader
    // takes the power from it.
    source.shieldPower = 3;
    source.shieldImage = "shield3.gif";
    source.headImage = "head42.gif";
    source.colors = {1, 3, 5, 7, 9};
    source.x = 12.5;
    source.y = 63.0;
    source.level = "Levels/Start.quarv";
    source.hasPacked23 = true;
    // Uses all 24 bits, which split into the 6-bit digits 42, 60, 55 and 47.
    source.packed23 = 0xABCDEF;
    source.value25 = 3;
    source.kills = 12;
    // Five 7-bit digits hold 35 bits for a 32-bit value, so the top digit is at most 15. This
    // address becomes 0, 8, 0, 0, 127, each sent plus 32.
    source.lastIp = 0x0100007F;
    source.bodyImage = "body2.png";
    // value25 of 0 or more sets the bit again when read.
    source.statusFlags = 0x30;

    Player copy = NewPlayer();
    // Attributes 33 and 34 arrive as bare codes. Taking one byte for 33, the reader uses the 'B'
    // as its value and meets 'C' as the next code, which is how body2.png still gets through.
    // Changing what either of them writes or skips can break this.
    copy.ApplyAttributes(EncodedList(source), nullptr);
    // Comparing the encoded forms covers the written fields at once; the checks below name a few
    // directly so that an error shared by both encodings does not go unseen.
    EXPECT_EQ(EscapeBytes(EncodedList(copy)), EscapeBytes(EncodedList(source)));
    EXPECT_EQ(copy.swordImage, "blade.png");
    EXPECT_EQ(copy.headImage, "head42.gif");
    EXPECT_EQ(copy.packed23, 0xABCDEF);
}

TEST(AttributeSideEffects, OnlyASessionRecordNotifies) {
    RecordingEvents events;
    Player player = NewPlayer(300);
    // A server nickname, then a level, then the same status twice.
    const std::string list =
        std::string(" ") + EncodeStr1("Npc (Server)") + "4" + EncodeStr1("a.quarv") + "U!" + "U!";
    player.ApplyAttributes(list, &events);
    // The nickname gives the first refresh and the location request, the level gives the refresh
    // with 3, and the first status the one with 1. The second "U!" changes nothing and so adds no
    // call.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"refresh 300 1", "send 94 \"Llocation", "refresh 300 3",
                                                      "refresh 300 1"}));

    Player scratch = NewPlayer();
    // The same list without a listener still has to update the record.
    scratch.ApplyAttributes(list, nullptr);
    EXPECT_EQ(scratch.nickname, "Npc (Server)");
}

TEST(AttributeSideEffects, OrdinaryNicknameAsksForNoLocation) {
    RecordingEvents events;
    Player player = NewPlayer(5);
    // The word without its brackets does not make a server player, so only the refresh is
    // expected.
    player.ApplyAttributes(std::string(" ") + EncodeStr1("Server"), &events);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"refresh 5 1"}));
}

// With the sanitizers on this also proves that the parser stays inside the list.
TEST(AttributeRobustness, NoiseNeverStallsOrOverruns) {
    // A fixed seed repeats the same noise on every run, so a failure can be reproduced.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 60);
    // A real recorder is passed so that the notifying branches run on noise as well.
    RecordingEvents events;
    for (int round = 0; round < 3000; ++round) {
        std::string list;
        // The length is drawn once, when the loop starts; it can be 0, which also tries the empty
        // list.
        for (int i = length(random); i > 0; --i)
            list.push_back(static_cast<char>(byte(random)));
        // Fresh in each round, so a failure depends on one list and not on those before it.
        Player player = NewPlayer();
        player.ApplyAttributes(list, &events);
        // Runs one step past both ends of the range 0 to 53, on fields that the noise may have
        // left with unusual values.
        for (int index = -1; index <= 54; ++index)
            player.EncodeAttribute(index);
    }
    // There is no result to compare: returning from every call without a crash or a hang is the
    // whole check.
    SUCCEED();
}

} // namespace
