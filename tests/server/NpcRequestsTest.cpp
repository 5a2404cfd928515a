/*
 * Exercises the NPC requests of a sandbox server over a real client connection. The fixture logs
 * in an NPC client for each test and empties its message store, so the tests start from their own
 * traffic. A test sends a request and takes the answer out of the store by its identifier, either
 * through Reply or with WaitFor. Since messages with other identifiers stay stored, a test has to
 * take or clear an answer it does not want a later wait to find.
 */
#include "Bytes.h"
#include "SandboxFixture.h"

#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"

#include <gmock/gmock.h>

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Each entry is one length character followed by that many characters, with nothing between
// entries. For "ab" and "c" the position goes 0, 3, 5 and the loop ends. An empty payload gives an
// empty list, and a length running past the end yields just the characters that are there.
std::vector<std::string> Str1List(std::string_view payload) {
    std::vector<std::string> names;
    for (std::size_t position = 0; position < payload.size();) {
        const auto length = static_cast<std::size_t>(DecodeNum1(payload, position));
        names.emplace_back(payload.substr(position + 1, length));
        position += 1 + length;
    }
    return names;
}

class NpcRequestsTest : public SandboxTest {
protected:
    void SetUp() override {
        m_client = LoggedInNpcClient();
        // The login brings messages of its own, such as log lines and NPC announcements, and a
        // later wait for the same identifier would take one of them for its answer.
        m_client->messages.clear();
    }
    SandboxClient& client() { return *m_client; }

    // WaitFor hands out the oldest stored message with the reply's identifier, so an unread one
    // from an earlier request would be returned in place of the new answer. A missing reply is
    // recorded as a failure but does not stop the test; the caller gets an empty text.
    std::string Reply(int request, const std::string& payload, int reply) {
        client().Send(request, payload);
        const auto message = client().WaitFor(reply);
        EXPECT_TRUE(message) << "no reply " << reply << " to " << request;
        return message ? message->payload : "";
    }

private:
    std::unique_ptr<SandboxClient> m_client;
};

TEST_F(NpcRequestsTest, ScriptsAndFlagsOfAnNpcRoundTrip) {
    const std::string id = EncodeNum3(1001);
    const std::string script = ToCommaList({"if (created) {", "  setshape 1;", "}"});
    client().Send(TO_NPC_SET_NPC_SCRIPT, id + script);
    // The reply repeats the id ahead of the script, so the text that was sent is also the text
    // expected back.
    EXPECT_EQ(Reply(TO_NPC_GET_NPC_SCRIPT, id, FROM_NPC_NPC_SCRIPT), id + script);
    const std::string flags = ToCommaList({"gold=5", "mood=grumpy"});
    client().Send(TO_NPC_SET_NPC_FLAGS, id + flags);
    EXPECT_EQ(Reply(TO_NPC_GET_NPC_FLAGS, id, FROM_NPC_NPC_FLAGS), id + flags);
    EXPECT_THAT(FromCommaList(Reply(TO_NPC_GET_NPC_ATTRIBUTES, id, FROM_NPC_NPC_ATTRIBUTES)),
                Contains("name=Shopkeeper"));
}

TEST_F(NpcRequestsTest, AddWarpResetAndDeleteAnNpc) {
    client().Send(TO_NPC_ADD_NPC, ToCommaList({"Lamp Post", "2000", "OBJECT", "super", "worldu-15.nw", "30.5", "30"}));
    const auto added = client().WaitFor(FROM_NPC_SET_NPC);
    ASSERT_TRUE(added);
    // Behind the encoded id come texts marked by a letter: R for the name, S for the third field
    // of the request and T for the level.
    EXPECT_EQ(added->payload, Cat(EncodeNum3(2000), "R", EncodeStr1("Lamp Post"), "S", EncodeStr1("OBJECT"), "T",
                                  EncodeStr1("worldu-15.nw")));
    // Adding an NPC also writes a log line. It has to be taken here, or the wait after the next
    // request would return it instead of the refusal.
    ASSERT_TRUE(client().WaitFor(FROM_GAME_LOG_LINE));

    // Another name under the number 2000 must be refused, as the number alone identifies an NPC.
    client().Send(TO_NPC_ADD_NPC, ToCommaList({"Twin", "2000", "OBJECT", "super", "a.nw", "1", "1"}));
    const auto taken = client().WaitFor(FROM_GAME_LOG_LINE);
    ASSERT_TRUE(taken);
    EXPECT_THAT(taken->payload, HasSubstr("taken"));

    // Positions are sent in half units: the 10 here shows up as x=5 in the level attributes below.
    client().Send(TO_NPC_WARP_NPC, Cat(EncodeNum3(2000), EncodeNum1(10), EncodeNum1(20), "cave1.nw"));
    const auto warped = client().WaitFor(FROM_NPC_SET_NPC);
    ASSERT_TRUE(warped);
    EXPECT_THAT(warped->payload, HasSubstr(Cat("T", EncodeStr1("cave1.nw"))));
    EXPECT_THAT(FromCommaList(Reply(TO_NPC_GET_LEVEL_ATTRIBUTES, "cave1.nw", FROM_NPC_LEVEL_ATTRIBUTES)),
                Contains("x=5"));

    // A reset brings the NPC back from cave1.nw to the level it was added with.
    client().Send(TO_NPC_RESET_NPC, EncodeNum3(2000));
    const auto reset = client().WaitFor(FROM_NPC_SET_NPC);
    ASSERT_TRUE(reset);
    EXPECT_THAT(reset->payload, HasSubstr(Cat("T", EncodeStr1("worldu-15.nw"))));

    EXPECT_EQ(Reply(TO_NPC_DELETE_NPC, EncodeNum3(2000), FROM_NPC_REMOVE_NPC), EncodeNum3(2000));
    client().messages.clear();
    client().Send(TO_NPC_GET_NPC_SCRIPT, EncodeNum3(2000));
    // The missing answer can only be shown by waiting, so this takes the full 200 milliseconds
    // when the test passes.
    EXPECT_FALSE(client().WaitFor(FROM_NPC_NPC_SCRIPT, 200ms));
}

TEST_F(NpcRequestsTest, RefusesNpcsWithBadNumbersOrPositions) {
    // One fault per row: a number that is not numeric, one that is too large, a negative position,
    // an empty name and missing fields.
    const std::vector<std::string> cases[] = {
        {"A", "abc", "OBJECT", "s", "a.nw", "1", "1"},
        {"A", "99999999", "OBJECT", "s", "a.nw", "1", "1"},
        {"A", "3000", "OBJECT", "s", "a.nw", "-1", "1"},
        {"", "3001", "OBJECT", "s", "a.nw", "1", "1"},
        {"A", "3002"},
    };
    for (const auto& fields : cases) {
        client().Send(TO_NPC_ADD_NPC, ToCommaList(fields));
        // Each pass takes one log line out of the store, so every row has to produce a refusal of
        // its own.
        const auto refused = client().WaitFor(FROM_GAME_LOG_LINE);
        ASSERT_TRUE(refused);
        EXPECT_THAT(refused->payload, HasSubstr("needs"));
    }
    EXPECT_FALSE(client().WaitFor(FROM_NPC_SET_NPC, 100ms));
}

TEST_F(NpcRequestsTest, ClassesRoundTripAndNewOnesAreAnnounced) {
    const std::string script = ToCommaList({"function onCreated() {", "}"});
    client().Send(TO_NPC_SET_CLASS, EncodeStr1("door") + script);
    const auto announced = client().WaitFor(FROM_NPC_ADD_CLASS);
    ASSERT_TRUE(announced);
    // The announcement carries the bare name, while the reply to TO_NPC_GET_CLASS puts a length
    // before the name because the script follows it.
    EXPECT_EQ(announced->payload, "door");
    EXPECT_EQ(Reply(TO_NPC_GET_CLASS, "door", FROM_NPC_CLASS), EncodeStr1("door") + script);
    client().Send(TO_NPC_SET_CLASS, EncodeStr1("door") + script);
    EXPECT_FALSE(client().WaitFor(FROM_NPC_ADD_CLASS, 200ms)) << "a known class is not announced again";
}

TEST_F(NpcRequestsTest, WeaponsRoundTripInTheirOwnLayout) {
    const std::string script = TextToSectionText("if (fired) {\n  shoot;\n}\n");
    client().Send(TO_NPC_SET_WEAPON, Cat(EncodeStr1("Crossbow"), EncodeStr1("crossbow.png"), script));
    // The reply is not an echo of the request: a blank follows the name and the image, and the
    // size of the script precedes the script.
    EXPECT_EQ(Reply(TO_NPC_GET_WEAPON, "Crossbow", FROM_NPC_WEAPON),
              Cat(EncodeStr1("Crossbow"), " ", EncodeStr1("crossbow.png"), " ",
                  EncodeNum2(static_cast<std::int64_t>(script.size())), script));
    EXPECT_THAT(Str1List(Reply(TO_NPC_GET_WEAPON_LIST, "", FROM_NPC_WEAPON_LIST)), Contains("Crossbow"));
    client().Send(TO_NPC_DELETE_WEAPON, "Crossbow");
    // The deletion goes out first on the same connection, so the list asked for after it must lack
    // the weapon.
    EXPECT_THAT(Str1List(Reply(TO_NPC_GET_WEAPON_LIST, "", FROM_NPC_WEAPON_LIST)),
                ::testing::Not(Contains("Crossbow")));
}

TEST_F(NpcRequestsTest, LevelListRoundTrips) {
    const std::string levels = ToCommaList({"a.nw", "b level.nw"});
    client().Send(TO_NPC_SET_LEVEL_LIST, levels);
    EXPECT_EQ(Reply(TO_NPC_GET_LEVEL_LIST, "", FROM_NPC_LEVEL_LIST), levels);
}

TEST_F(NpcRequestsTest, ChatLinesAreEchoedToTheLog) {
    EXPECT_THAT(Reply(TO_NPC_CHAT_LINE, "hello npcs", FROM_GAME_LOG_LINE), HasSubstr("hello npcs"));
}

}  // namespace
