/*
 * Feeds framed, compressed blocks to a BlockReader and compares the ordered events that come out.
 * Feed buffers the stream until a block's announced length has arrived; the block is then inflated
 * and walked line by line, and RoutingSink passes the lines to a RecordingReceiver, which keeps
 * them as text such as "game 74 hello", followed by "block". The tables cover good streams cut at
 * different places and bad blocks that end in "error". The single tests settle incomplete blocks,
 * the inflate limit and handlers that throw.
 */
#include "protocol/BlockReader.h"

#include "FramingTestSupport.h"
#include "protocol/FromGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using RowPrinting::PrintTo;

// A line is one byte of identifier plus 32, the payload and a line feed, so it is two bytes longer
// than its payload; 74 starts with "j" (106).
std::string Line(int id, std::string_view payload) {
    return MakeMessageLine(id, payload);
}

// The payload is the byte count of the raw message as a Num3. The raw bytes are not included: a
// case appends them behind this line or puts them in a later block.
std::string RawAnnouncement(std::size_t length) {
    return Line(FROM_GAME_RAW_DATA, EncodeNum3(static_cast<std::int64_t>(length)));
}

// Members are built in declaration order, so the sink can take the receiver and the reader can
// take the sink. Attach then gives the sink its way back to the reader, which does not exist yet
// when the sink is constructed.
struct Harness {
    explicit Harness(bool npcServer) : sink(receiver, npcServer), reader(sink) { sink.Attach(reader); }
    RecordingReceiver receiver;
    RoutingSink sink;
    BlockReader reader;
};

// Cuts are ascending offsets into the whole stream: {3} feeds ten bytes as 0 to 2 and then 3 to 9,
// and an empty list feeds them at once. The fresh harness keeps buffered bytes and raw mode out of
// the next run.
std::vector<std::string> FeedInPieces(std::string_view stream, bool npcServer,
                                      const std::vector<std::size_t>& cuts) {
    Harness harness(npcServer);
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        harness.reader.Feed(stream.substr(from, cut - from));
        from = cut;
    }
    harness.reader.Feed(stream.substr(from));
    // Holds for streams of complete blocks. ASSERT would not compile here, as it returns without a
    // value.
    EXPECT_EQ(harness.reader.bufferedSize(), 0u);
    return harness.receiver.events;
}

// The name becomes part of the test name, so it needs to be unique and made of letters, digits and
// underscores.
struct ReaderCase {
    const char* name;
    bool npcServer;
    std::string stream;
    std::vector<std::string> expected;
};

class ReaderWalk : public testing::TestWithParam<ReaderCase> {};

// The same events whether the stream arrives whole, cut once anywhere, or byte by byte.
TEST_P(ReaderWalk, HandsOverTheSameItemsHoweverTheBytesArrive) {
    const ReaderCase& c = GetParam();
    EXPECT_EQ(FeedInPieces(c.stream, c.npcServer, {}), c.expected) << "whole";
    for (std::size_t cut = 1; cut < c.stream.size(); ++cut) {
        ASSERT_EQ(FeedInPieces(c.stream, c.npcServer, {cut}), c.expected) << "cut at " << cut;
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t cut = 1; cut < c.stream.size(); ++cut) {
        everyByte.push_back(cut);
    }
    EXPECT_EQ(FeedInPieces(c.stream, c.npcServer, everyByte), c.expected) << "byte by byte";
}

// Raw cases hinge on exact counts. RawAnnouncement(6) covers "fraw\nX", line feed included, and
// line reading resumes right behind the X. An announced 10 is not gathered across blocks: "short"
// has 5 bytes and is passed over, and the next block supplies all ten. Strings with a zero byte
// carry an explicit length, which the constructor needs to read past the zero. On an NPC
// connection 74, 156 and 165 still reach the game handler. A first byte of 1 gives identifier 1 -
// 32 = -31.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderWalk,
    testing::Values(
        ReaderCase{"TwoLinesOneBlock",
                   false,
                   FrameBlock(Line(74, "hello") + Line(16, "bye")),
                   {"game 74 hello", "game 16 bye", "block"}},
        ReaderCase{"TwoBlocksInOrder",
                   false,
                   FrameBlock(Line(74, "first")) + FrameBlock(Line(74, "second")),
                   {"game 74 first", "block", "game 74 second", "block"}},
        ReaderCase{"CarriageReturnBeforeTheLineFeedStays",
                   false,
                   FrameBlock(Line(74, "dos\r") + Line(74, "\rlead")),
                   {"game 74 dos\r", "game 74 \rlead", "block"}},
        ReaderCase{"LastLineWithoutLineFeedIsLost",
                   false,
                   FrameBlock(Line(74, "kept") + "jlost"),
                   {"game 74 kept", "block"}},
        ReaderCase{"EmptyLineLosesTheRestOfTheBlock",
                   false,
                   FrameBlock(Line(74, "kept") + "\n" + Line(74, "lost")) + FrameBlock(Line(74, "next")),
                   {"game 74 kept", "block", "game 74 next", "block"}},
        ReaderCase{"ZeroByteBeforeLineFeedEndsTheBlock",
                   false,
                   FrameBlock(Line(74, "kept") + std::string("jz\0ero\n", 7) + Line(74, "lost")),
                   {"game 74 kept", "block"}},
        ReaderCase{"ZeroByteBehindALineFeedSparesThatLine",
                   false,
                   FrameBlock(Line(74, "kept") + std::string("\0\n", 2)),
                   {"game 74 kept", "block"}},
        ReaderCase{"RawMessageInsideTheBlock",
                   false,
                   FrameBlock(RawAnnouncement(6) + std::string("fraw\nX") + Line(74, "after")),
                   {"raw fraw\nX", "game 74 after", "block"}},
        ReaderCase{"RawMessageStartsTheNextBlock",
                   false,
                   FrameBlock(Line(74, "before") + RawAnnouncement(4)) +
                       FrameBlock(std::string("f\0\0\n", 4) + Line(74, "after")),
                   {"game 74 before", "block", std::string("raw f\0\0\n", 8), "game 74 after", "block"}},
        ReaderCase{"RawLongerThanItsBlockWaitsForABlockThatHoldsIt",
                   false,
                   FrameBlock(RawAnnouncement(10)) + FrameBlock("short") +
                       FrameBlock(std::string("0123456789") + Line(74, "x")),
                   {"block", "block", "raw 0123456789", "game 74 x", "block"}},
        ReaderCase{"RawLengthZeroIsRefused",
                   false,
                   FrameBlock(RawAnnouncement(0) + Line(74, "still lines")),
                   {"game 74 still lines", "block"}},
        ReaderCase{"RawAnnouncementWithoutDigitsIsIgnored",
                   false,
                   FrameBlock(Line(FROM_GAME_RAW_DATA, "!") + Line(74, "x")),
                   {"game 74 x", "block"}},
        ReaderCase{"NpcConnectionRoutesItsOwnIdentifiers",
                   true,
                   FrameBlock(Line(158, "npc") + Line(74, "log") + Line(33, "w") + Line(80, "l") +
                              Line(157, "a") + Line(164, "b") + Line(165, "c") + Line(167, "d") +
                              Line(156, "e")),
                   {"npc 158 npc", "game 74 log", "npc 33 w", "npc 80 l", "npc 157 a", "npc 164 b",
                    "game 165 c", "npc 167 d", "game 156 e", "block"}},
        ReaderCase{"GameConnectionSendsEverythingToTheGameHandler",
                   false,
                   FrameBlock(Line(158, "npc") + Line(74, "log")),
                   {"game 158 npc", "game 74 log", "block"}},
        ReaderCase{"LowFirstByteGivesANegativeIdentifier",
                   false,
                   FrameBlock(std::string("\x01x\n")),
                   {"game -31 x", "block"}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(BlockReader, WaitsForABlockUntilItsLastByteArrives) {
    Harness harness(false);
    const std::string block = FrameBlock(Line(74, "complete"));
    harness.reader.Feed(block.substr(0, block.size() - 1));
    EXPECT_TRUE(harness.receiver.events.empty());
    EXPECT_EQ(harness.reader.bufferedSize(), block.size() - 1);
    harness.reader.Feed(block.substr(block.size() - 1));
    EXPECT_EQ(harness.receiver.events, (std::vector<std::string>{"game 74 complete", "block"}));
}

TEST(BlockReader, LengthLargerThanWhatArrivesHandsOverNothing) {
    Harness harness(false);
    // 65,535 is the largest value of the two-byte length. Only 16 bytes follow, so 18 stay
    // buffered, and the shortfall counts as data still to come, not as an error.
    const std::string stream = LengthPrefix(0xFFFF, "only a few bytes");
    EXPECT_EQ(harness.reader.Feed(stream), BlockReader::FeedResult::Ok);
    EXPECT_TRUE(harness.receiver.events.empty());
    EXPECT_EQ(harness.reader.bufferedSize(), stream.size());
}

// Zeros compress to very little, so content far past the inflate limit still fits behind a
// two-byte length.
std::string Zeros(std::size_t size) {
    return std::string(size, '\0');
}

struct BadBlockCase {
    const char* name;
    std::string block;
};

class ReaderBadBlock : public testing::TestWithParam<BadBlockCase> {};

// The failing block and everything buffered behind it are dropped; the next read starts afresh.
TEST_P(ReaderBadBlock, ReportsDecompressionErrorAndDiscardsTheBuffer) {
    Harness harness(false);
    const std::string stream =
        FrameBlock(Line(74, "before")) + GetParam().block + FrameBlock(Line(74, "discarded"));
    EXPECT_EQ(harness.reader.Feed(stream), BlockReader::FeedResult::DecompressionFailed);
    EXPECT_EQ(harness.reader.bufferedSize(), 0u);
    EXPECT_EQ(harness.receiver.events, (std::vector<std::string>{"game 74 before", "block", "error"}));

    harness.receiver.events.clear();
    EXPECT_EQ(harness.reader.Feed(FrameBlock(Line(74, "later"))), BlockReader::FeedResult::Ok);
    EXPECT_EQ(harness.receiver.events, (std::vector<std::string>{"game 74 later", "block"}));
}

// Garbage announces 12 of its 15 bytes; the "all" left behind would be taken for the next length
// if the buffer were kept. EmptyBlock fails because zero bytes are no zlib stream.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderBadBlock,
    testing::Values(BadBlockCase{"Garbage", LengthPrefix(12, "not zlib at all")},
                    BadBlockCase{"EmptyBlock", LengthPrefix(0, "")},
                    BadBlockCase{"StreamCutShort",
                                 [] {
                                     // Skips the two length bytes and leaves out the last four,
                                     // the checksum that ends a zlib stream. The new length
                                     // matches the shortened data, so the framing is complete and
                                     // inflating alone has to notice the missing end.
                                     const std::string whole = FrameBlock(Line(74, "a line that gets cut"));
                                     const std::string cut = whole.substr(2, whole.size() - 6);
                                     return LengthPrefix(cut.size(), cut);
                                 }()},
                    BadBlockCase{"BombOneBytePastTheLimit", FrameBlock(Zeros(kInflateLimit + 1))},
                    BadBlockCase{"BombFarPastTheLimit", FrameBlock(Zeros(20 * kInflateLimit))}),
    [](const testing::TestParamInfo<BadBlockCase>& info) { return std::string(info.param.name); });

TEST(BlockReader, BlockThatFillsTheInflateLimitExactlyIsWalked) {
    Harness harness(false);
    // Identifier and line feed bring the line to one byte below the limit, and the "j" added below
    // fills it. Having no line feed, that "j" is lost, which leaves the long line and "block" as
    // the two events.
    const std::string line = Line(74, std::string(kInflateLimit - 3, 'a'));
    ASSERT_EQ(line.size(), kInflateLimit - 1);
    EXPECT_EQ(harness.reader.Feed(FrameBlock(line + "j")), BlockReader::FeedResult::Ok);
    ASSERT_EQ(harness.receiver.events.size(), 2u);
    EXPECT_EQ(harness.receiver.events[0].size(), std::string("game 74 ").size() + kInflateLimit - 3);
}

TEST(BlockReader, RawMessageAsLargeAsTheLimitIsAccepted) {
    Harness harness(false);
    EXPECT_TRUE(harness.reader.EnterRawMode(static_cast<int>(kInflateLimit)));
    // A refused call leaves the length accepted before it in place, so the reader still waits for
    // exactly the limit.
    EXPECT_FALSE(harness.reader.EnterRawMode(static_cast<int>(kInflateLimit) + 1));
    EXPECT_EQ(harness.reader.rawLength(), static_cast<int>(kInflateLimit));
    harness.reader.Feed(FrameBlock(Zeros(kInflateLimit)));
    ASSERT_EQ(harness.receiver.events.size(), 2u);
    EXPECT_EQ(harness.receiver.events[0].size(), std::string("raw ").size() + kInflateLimit);
    EXPECT_FALSE(harness.reader.rawMode());
}

TEST(BlockReader, HandlerErrorAffectsOnlyItsOwnLine) {
    Harness harness(false);
    // The line is recorded before this hook runs, so the failing one is listed too. If the
    // exception left Feed, "b" and "block" would be missing.
    harness.receiver.onGameMessage = [](int id) {
        if (id == 13) {
            throw std::runtime_error("handler failed");
        }
    };
    harness.reader.Feed(FrameBlock(Line(74, "a") + Line(13, "fails") + Line(74, "b")));
    EXPECT_EQ(harness.receiver.events,
              (std::vector<std::string>{"game 74 a", "game 13 fails", "game 74 b", "block"}));
}

} // namespace
