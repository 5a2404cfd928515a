/*
 * Checks how a BlockWriter turns messages into the byte stream of a connection. QueueMessage
 * collects lines in a line buffer, which is packed into a compressed block when it would grow too
 * large or when FlushLines is called; finished blocks wait in a send queue that pendingBytes shows
 * and Consume shortens. The tests inflate that queue again to see which lines went into which
 * block. They also cover what is refused, what happens when the queue overflows, and whether a
 * BlockReader gets back what was written.
 */
#include "protocol/BlockWriter.h"

#include "FramingTestSupport.h"
#include "protocol/BlockReader.h"
#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using RowPrinting::PrintTo;

std::vector<std::size_t> Sizes(const std::vector<std::string>& blocks) {
    std::vector<std::size_t> sizes;
    for (const std::string& block : blocks) {
        sizes.push_back(block.size());
    }
    return sizes;
}

struct BatchCase {
    const char* name;
    // Sizes of whole lines, identifier and line feed included, so the payload queued for one is
    // two bytes shorter and a size below 2 would wrap around.
    std::vector<std::size_t> lineSizes;
    std::vector<std::size_t> packedBlocks; // inflated sizes packed while queueing
    std::size_t leftInLineBuffer;
};

class WriterBatching : public testing::TestWithParam<BatchCase> {};

TEST_P(WriterBatching, PacksTheLineBufferByTheSizeRule) {
    const BatchCase& c = GetParam();
    BlockWriter writer;
    for (std::size_t size : c.lineSizes) {
        EXPECT_EQ(writer.QueueMessage(74, std::string(size - 2, 'x')), SendResult::Queued);
    }
    EXPECT_EQ(Sizes(InflateStream(writer.pendingBytes())), c.packedBlocks);
    EXPECT_EQ(writer.lineBufferSize(), c.leftInLineBuffer);
}

// The old buffer is packed when the new line would bring it to 4096 or more: 4090 + 6 = 4096 packs
// the 4090 and leaves 6, while 4089 + 6 = 4095 waits. A line that is itself 4096 or longer skips
// the buffer, after anything waiting in it has been packed, which keeps the order.
INSTANTIATE_TEST_SUITE_P(
    Table, WriterBatching,
    testing::Values(BatchCase{"SmallLinesWait", {10, 20}, {}, 30},
                    BatchCase{"HundredBytesBehindFourThousandStartTheNextBlock", {4000, 100}, {4000}, 100},
                    BatchCase{"ReachingExactly4096PacksTheOldBufferFirst", {4090, 6}, {4090}, 6},
                    BatchCase{"OneByteShortOf4096Waits", {4089, 6}, {}, 4095},
                    BatchCase{"LongLineTravelsAlone", {10, 5000}, {10, 5000}, 0},
                    BatchCase{"LineOfExactly4096TravelsAlone", {4096}, {4096}, 0}),
    [](const testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

TEST(BlockWriter, BlockIsLengthThenTheBareLevel9ZlibStream) {
    BlockWriter writer;
    const std::string content = MakeMessageLine(83, "account") + MakeMessageLine(79, "a chat line");
    ASSERT_TRUE(writer.QueueBlock(content));
    EXPECT_EQ(EscapeBytes(writer.pendingBytes()), EscapeBytes(FrameBlock(content)));
}

TEST(BlockWriter, EmptyBlockQueuesNothing) {
    BlockWriter writer;
    // Success without a block: one of length zero would reach the reader as a decompression error.
    EXPECT_TRUE(writer.QueueBlock(""));
    EXPECT_TRUE(writer.FlushLines());
    EXPECT_EQ(writer.queuedSize(), 0u);
}

TEST(BlockWriter, SendQueueReaching262144BytesIsDroppedAndMarksOverflow) {
    BlockWriter writer;
    std::size_t seed = 1;
    // The data hardly shrinks, so at about 40,000 bytes a block the loop stops after six, still
    // below the limit of 262,144. The changing seed makes the blocks differ.
    while (writer.queuedSize() + 40000 < kSendQueueLimit) {
        ASSERT_TRUE(writer.QueueBlock(Incompressible(40000, static_cast<unsigned>(seed++))));
    }
    EXPECT_FALSE(writer.overflowed());
    const std::size_t below = writer.queuedSize();
    // A block that takes the queue past the limit.
    ASSERT_TRUE(writer.QueueBlock(Incompressible(kSendQueueLimit - below + 100, 99)));
    // QueueBlock still returned true for the block that overflowed the queue, so a caller learns
    // of the loss from overflowed() and not from the result.
    EXPECT_TRUE(writer.overflowed());
    EXPECT_EQ(writer.queuedSize(), 0u);
    EXPECT_TRUE(writer.pendingBytes().empty());
}

TEST(BlockWriter, ConsumeInPiecesKeepsTheByteOrder) {
    BlockWriter writer;
    for (unsigned i = 0; i < 40; ++i) {
        writer.QueueBlock(Incompressible(3000, i) + "\n");
    }
    const std::string expected(writer.pendingBytes());
    std::string sent;
    while (writer.queuedSize() > 0) {
        const std::string_view piece = writer.pendingBytes().substr(0, 256);
        // Copied before Consume, which may drop or move the bytes that the view refers to.
        sent += piece;
        writer.Consume(piece.size());
    }
    EXPECT_EQ(sent, expected);
    // Consuming more than is queued has to stop at zero; an unchecked subtraction would wrap to a
    // huge size.
    writer.Consume(10);
    EXPECT_EQ(writer.queuedSize(), 0u);
}

std::string ManyLines(std::size_t count, std::size_t lineSize, unsigned seed) {
    std::string lines;
    for (std::size_t i = 0; i < count; ++i) {
        // A new seed for each line keeps the lines from repeating, which would let them compress
        // well and fit in one block.
        lines += MakeMessageLine(74, Incompressible(lineSize - 2, seed + static_cast<unsigned>(i)));
    }
    return lines;
}

TEST(BlockWriter, BlockTooBigForTheLengthFieldIsSplitBetweenLines) {
    BlockWriter writer;
    // 150,000 bytes that hardly shrink cannot go behind one length field, which ends at 65,535. A
    // cut inside a line would lose its first half, since the reader drops a last line without a
    // line feed.
    const std::string lines = ManyLines(50, 3000, 7);
    ASSERT_TRUE(writer.QueueBlock(lines));
    const std::vector<std::string> blocks = InflateStream(writer.pendingBytes());
    ASSERT_GT(blocks.size(), 1u);
    std::string joined;
    for (const std::string& block : blocks) {
        ASSERT_EQ(block.back(), '\n') << "a block must end with a whole line";
        joined += block;
    }
    EXPECT_EQ(joined, lines);
}

TEST(BlockWriter, SingleLineTooBigToFrameIsRefusedAndQueuesNothing) {
    BlockWriter writer;
    EXPECT_EQ(writer.QueueMessage(74, "earlier"), SendResult::Queued);
    EXPECT_EQ(writer.QueueMessage(74, Incompressible(70000, 3)), SendResult::TooLarge);
    // The long line made the writer pack "earlier" first, 7 + 2 = 9 bytes, before it was refused
    // itself. The earlier message therefore still goes out, and the writer stays usable.
    EXPECT_EQ(Sizes(InflateStream(writer.pendingBytes())), (std::vector<std::size_t>{9}));
    EXPECT_EQ(writer.lineBufferSize(), 0u);
    EXPECT_EQ(writer.QueueMessage(74, "later"), SendResult::Queued);
}

TEST(BlockWriter, PayloadWithALineFeedIsRefusedAndQueuesNothing) {
    BlockWriter writer;
    // Sent as it is, this would arrive as two messages: the "4" behind the line feed is 52, so the
    // reader would see identifier 20 with payload "second". The second payload is long enough to
    // bypass the line buffer and has to be checked as well.
    EXPECT_EQ(writer.QueueMessage(74, "first\n4second"), SendResult::LineBreakInPayload);
    EXPECT_EQ(writer.QueueMessage(74, std::string(5000, 'x') + "\n"), SendResult::LineBreakInPayload);
    EXPECT_EQ(writer.lineBufferSize(), 0u);
    writer.FlushLines();
    EXPECT_TRUE(writer.pendingBytes().empty());
}

TEST(BlockWriter, RawMessageIsAnnouncedInABlockOfItsOwnAndThenFollows) {
    BlockWriter writer;
    EXPECT_EQ(writer.QueueMessage(79, "queued before"), SendResult::Queued);
    const std::string data("file\nbytes\0", 11);
    ASSERT_TRUE(writer.QueueRawMessage(TO_GAME_UPLOAD_FILE, EncodeStr1("name.txt"), data));
    // A raw message has no closing line feed, and its announced length includes identifier and
    // header: 1 + 9 + 11 = 21 bytes here.
    const std::string raw =
        std::string(1, static_cast<char>(TO_GAME_UPLOAD_FILE + 32)) + EncodeStr1("name.txt") + data;
    const std::vector<std::string> blocks = InflateStream(writer.pendingBytes());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(
        EscapeBytes(blocks[0]),
        EscapeBytes(MakeMessageLine(79, "queued before") +
                    MakeMessageLine(TO_GAME_RAW_DATA, EncodeNum3(static_cast<std::int64_t>(raw.size())))));
    EXPECT_EQ(EscapeBytes(blocks[1]), EscapeBytes(raw));
}

TEST(BlockWriter, RawMessageTooBigToFrameIsNotAnnounced) {
    BlockWriter writer;
    EXPECT_FALSE(
        writer.QueueRawMessage(TO_GAME_UPLOAD_FILE, EncodeStr1("big.bin"), Incompressible(70000, 5)));
    // An announcement without its message would leave the reader in raw mode, taking later blocks
    // for raw data.
    EXPECT_EQ(writer.queuedSize(), 0u);
    EXPECT_EQ(writer.lineBufferSize(), 0u);
}

// What one side writes the other side reads back, item for item, whatever the read sizes.
TEST(BlockWriter, RoundTripThroughTheReader) {
    // The writer has to announce raw messages with the identifier this reader listens for; the
    // default is the one for the opposite direction.
    BlockWriter writer(FROM_GAME_RAW_DATA);
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string payload =
            "message " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), 'p');
        EXPECT_EQ(writer.QueueMessage(74, payload), SendResult::Queued);
        expected.push_back("game 74 " + payload);
        // Raw messages of 1, 501 and up to 2,501 bytes come between the lines, so lines still
        // buffered have to go out before them.
        if (i % 50 == 0) {
            const std::string data =
                Incompressible(static_cast<std::size_t>(i) * 10 + 1, static_cast<unsigned>(i));
            writer.QueueRawMessage(102, "h", data);
            expected.push_back("raw " + std::string(1, static_cast<char>(102 + 32)) + "h" + data);
        }
    }
    writer.FlushLines();
    const std::string stream(writer.pendingBytes());

    for (std::size_t readSize :
         {std::size_t{1}, std::size_t{7}, std::size_t{256}, std::size_t{1024}, stream.size()}) {
        RecordingReceiver receiver;
        RoutingSink sink(receiver, false);
        BlockReader reader(sink);
        sink.Attach(reader);
        for (std::size_t pos = 0; pos < stream.size(); pos += readSize) {
            reader.Feed(std::string_view(stream).substr(pos, readSize));
        }
        // Where blocks end depends on the batching, so only the order of the messages is compared.
        std::erase(receiver.events, "block");
        EXPECT_EQ(receiver.events, expected) << "read size " << readSize;
    }
}

} // namespace
