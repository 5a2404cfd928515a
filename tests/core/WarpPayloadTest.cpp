/*
 * Checks the steps from typed text to a warp request: numbers are read with a fallback, positions
 * become half-tile steps, and the payload joins target, two step bytes and level name.
 */
#include "core/WarpPayload.h"
#include "protocol/WireCodec.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(WarpPayloadTest, PositionsGoInHalfTileStepsWithAHalfToTheEvenNeighbour) {
    struct Case {
        double position;
        std::int64_t steps;
    };
    // Twice the position is rounded, a tie going to the even step, then held to 0..223: 30.25
    // gives 60.5 and so 60, while 30.75 gives 61.5 and so 62.
    const Case cases[] = {
        {30.5, 61},  {30.0, 60},   {10.25, 20}, {10.75, 22}, {30.25, 60},  {30.75, 62},
        {0.0, 0},    {0.25, 0},    {0.75, 2},   {0.3, 1},    {111.5, 223}, {111.7, 223},
        {500.0, 223}, {-0.25, 0}, {-3.0, 0},
        {std::numeric_limits<double>::infinity(), 223},
        {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalfTileSteps(c.position), c.steps) << c.position;
}

TEST(WarpPayloadTest, ANumberThatCannotBeReadFallsBack) {
    struct Case {
        const char* text;
        double read;
    };
    const Case cases[] = {
        {"12.5", 12.5}, {" 7 ", 7.0}, {"-2", -2.0}, {"1e1", 10.0}, {"abc", 99.0}, {"", 99.0},
        {"12,5", 99.0}, {"1,000", 99.0}, {"nan", 99.0}, {"1.2.3", 99.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadWarpNumber(QString::fromLatin1(c.text), 99.0), c.read) << c.text;
}

TEST(WarpPayloadTest, ThePayloadIsTheTargetBothPositionsAndTheLevel) {
    // A step goes out as one byte with 32 added: 30.5 is step 61 and byte 93. The top step, 223,
    // therefore lands on 255, the last value a byte holds.
    EXPECT_EQ(WarpPayload("!\"", 30.5, 30.0, "cave.quarv"), std::string("!\"") + char(93) + char(92) + "cave.quarv");
    EXPECT_EQ(WarpPayload(EncodeNum3(1000), 10.25, 10.75, ""), EncodeNum3(1000) + char(52) + char(54));
}

} // namespace
