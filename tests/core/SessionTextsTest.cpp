/*
 * Pins down the short texts and the image number that tell the user about open server sessions:
 * tab captions, window titles, the tray tool tip and the tray image. Each is worked out from
 * SessionSummary values alone, so the tests need no connection and no window.
 */
#include "core/SessionTexts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Fills the summary by position, so the order here must match the order of its fields. The
// defaults let a row give just the values that matter to its phase.
SessionSummary Session(std::string name, SessionPhase phase, int players = 0, std::int64_t reconnectInMs = 0,
                       bool waiting = false) {
    return {std::move(name), phase, players, reconnectInMs, waiting};
}

struct CaptionCase {
    const char* name;
    SessionSummary session;
    const char* expected;
};

class TabCaption : public testing::TestWithParam<CaptionCase> {};

TEST_P(TabCaption, NamesTheServerAndWhatItsSessionIsDoing) {
    EXPECT_EQ(SessionTabCaption(GetParam().session).toStdString(), GetParam().expected);
}

// Waiting times are rounded up to whole seconds with a minimum of one: 3001 ms gives 4 s and 0 ms
// gives 1 s. An ended session leaves out its player count, even when it is 7. The server name
// comes in as Windows-1252 bytes, so 0xE9 must come out as é in the UTF-8 result.
INSTANTIATE_TEST_SUITE_P(
    Table, TabCaption,
    testing::Values(
        CaptionCase{"Connecting", Session("Classic", SessionPhase::Connecting), "Classic — connecting"},
        CaptionCase{"Online", Session("Classic", SessionPhase::Online, 12), "Classic — 12 players"},
        CaptionCase{"OnePlayer", Session("Classic", SessionPhase::Online, 1), "Classic — 1 player"},
        CaptionCase{"Empty", Session("Classic", SessionPhase::Online, 0), "Classic — 0 players"},
        CaptionCase{"Reconnecting", Session("Classic", SessionPhase::Reconnecting, 0, 4000),
                    "Classic — reconnecting in 4 s"},
        CaptionCase{"PartSecondRoundsUp", Session("Classic", SessionPhase::Reconnecting, 0, 3001),
                    "Classic — reconnecting in 4 s"},
        CaptionCase{"NeverZeroSeconds", Session("Classic", SessionPhase::Reconnecting, 0, 0),
                    "Classic — reconnecting in 1 s"},
        CaptionCase{"Ended", Session("Classic", SessionPhase::Ended, 7), "Classic — ended"},
        CaptionCase{"NameInWindows1252", Session("Caf\xE9", SessionPhase::Connecting), "Café — connecting"}),
    [](const auto& info) { return std::string(info.param.name); });

// The server is added only if the flag is set and the name is not empty; otherwise the dash would
// be left dangling.
TEST(SessionWindowTitle, NamesTheServerOnlyWhileSeveralAreOpen) {
    EXPECT_EQ(SessionWindowTitle("Player List", "Classic", true).toStdString(), "Player List — Classic");
    EXPECT_EQ(SessionWindowTitle("Player List", "Classic", false).toStdString(), "Player List");
    EXPECT_EQ(SessionWindowTitle("Player List", "", true).toStdString(), "Player List");
}

struct TrayCase {
    const char* name;
    std::vector<SessionSummary> sessions;
    const char* toolTip;
};

class TrayTip : public testing::TestWithParam<TrayCase> {};

TEST_P(TrayTip, ListsTheOpenServersAndTheirPlayers) {
    EXPECT_EQ(TrayToolTip(GetParam().sessions).toStdString(), GetParam().toolTip);
}

// With no session the tip is the program's name, and with one it adds the player count, which is 0
// while still connecting. With several, each session gets a line that starts with its server's
// name, and a reconnecting one shows its remaining time in place of players.
INSTANTIATE_TEST_SUITE_P(
    Table, TrayTip,
    testing::Values(
        TrayCase{"None", {}, "Quarv"},
        TrayCase{"OneAsEver", {Session("Classic", SessionPhase::Online, 12)}, "Quarv: 12 player(s)"},
        TrayCase{"OneStillConnecting", {Session("Classic", SessionPhase::Connecting)}, "Quarv: 0 player(s)"},
        TrayCase{"Several",
                 {Session("Quarv Sandbox", SessionPhase::Online, 8),
                  Session("Classic", SessionPhase::Online, 1000),
                  Session("Underground", SessionPhase::Reconnecting, 0, 2000)},
                 "Quarv Sandbox: 8 player(s)\nClassic: 1000 player(s)\nUnderground: reconnecting in 2 s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrayImage, BlinksWhileAMessageWaitsInAnySession) {
    const std::vector<SessionSummary> quiet = {Session("A", SessionPhase::Online, 3),
                                               Session("B", SessionPhase::Online, 4)};
    std::vector<SessionSummary> waiting = quiet;
    // The second session is marked, not the first, so looking at just the front of the list would
    // fail.
    waiting[1].messageWaiting = true;
    // The flag is the phase of the blinking: image 1 needs both a waiting message and the flag
    // set, and an empty list gives image 0.
    EXPECT_EQ(TrayImage(quiet, true), 0);
    EXPECT_EQ(TrayImage(waiting, true), 1);
    EXPECT_EQ(TrayImage(waiting, false), 0);
    EXPECT_EQ(TrayImage({}, true), 0);
}

} // namespace
