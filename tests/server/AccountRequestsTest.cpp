/*
 * Exercises the game server's account requests from the outside: a logged-in client sends
 * hand-built payloads, and the tests compare the bytes or log lines that come back. SetUp opens a
 * fresh connection for each test, and List and LogAfter share it with the test body. Payloads are
 * chains of Str1 values (a length byte, then the text) and fixed-width numbers without tags, so
 * the helpers at the top walk a byte position from field to field. Several tests send a change and
 * read it back without waiting in between, which relies on the server handling one connection's
 * requests in order.
 */
#include "SandboxFixture.h"

#include "protocol/FromGameIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Splits a run of Str1 values until the payload is used up. A Num1 is one byte holding the value
// plus 32, so "$Asha%Tobin" yields Asha at position 0 and Tobin at 5, and the loop ends at 11. A
// length that runs past the end gives a clipped name, since substr stops there.
std::vector<std::string> Str1List(std::string_view payload) {
    std::vector<std::string> names;
    std::size_t position = 0;
    while (position < payload.size()) {
        const auto length = static_cast<std::size_t>(DecodeNum1(payload, position));
        names.emplace_back(payload.substr(position + 1, length));
        position += 1 + length;
    }
    return names;
}

// Builds the payload that the add and set requests share. It isn't the layout of the server's
// reply: here the ban reason follows the admin worlds directly, while the reply puts the ban time
// between them.
std::string AccountRecord(const std::string& name, const std::string& password, int adminLevel,
                          const std::string& banReason = "", bool banned = false) {
    return EncodeStr1(name) + EncodeStr1(password) + EncodeStr1(name + "@mail") + EncodeNum1(banned ? 1 : 0) +
           EncodeNum1(0) + EncodeNum1(adminLevel) + EncodeStr1("all") + EncodeStr1(banReason);
}

// The ban time of a FROM_GAME_ACCOUNT: the Str1 after the admin worlds.
std::string BanTimeOf(std::string_view record) {
    std::size_t position = 0;
    // Name, password and mail have varying lengths, so their length bytes must be read. For Brask
    // they take 6 + 1 + 22 bytes, which leaves position at 29.
    for (int skipped = 0; skipped < 3; ++skipped)
        position += 1 + static_cast<std::size_t>(DecodeNum1(record, position));
    // Three one-byte numbers stand here: the ban flag, a second number and the admin level.
    // Brask's position becomes 32, and the four bytes of "all" then take it to 36, where the
    // length of the ban time is.
    position += 3;
    position += 1 + static_cast<std::size_t>(DecodeNum1(record, position));
    return std::string(record.substr(position + 1, static_cast<std::size_t>(DecodeNum1(record, position))));
}

class AccountRequestsTest : public SandboxTest {
protected:
    void SetUp() override { m_client = LoggedInGameClient(); }
    SandboxClient& client() { return *m_client; }

    // Sends the query and decodes the names in the order of the reply. A missing reply is recorded
    // as a failure but still returns an empty list, because the ASSERT macros can't be used in a
    // function that returns a value.
    std::vector<std::string> List(const std::string& pattern, const std::string& condition) {
        client().Send(TO_GAME_GET_ACCOUNT_LIST, EncodeStr1(pattern) + EncodeStr1(condition));
        const auto reply = client().WaitFor(FROM_GAME_ACCOUNT_LIST);
        EXPECT_TRUE(reply);
        return reply ? Str1List(reply->payload) : std::vector<std::string>{};
    }

    // Returns the first log line that follows the request, or an empty string if none comes in
    // time, which then fails the caller's HasSubstr. The queue is emptied first, or a log line
    // from an earlier request could be taken for this answer.
    std::string LogAfter(int id, const std::string& payload) {
        client().messages.clear();
        client().Send(id, payload);
        const auto line = client().WaitFor(FROM_GAME_LOG_LINE);
        return line ? line->payload : "";
    }

private:
    std::unique_ptr<SandboxClient> m_client;
};

TEST_F(AccountRequestsTest, AccountRecordTravelsWithoutItsPassword) {
    client().Send(TO_GAME_GET_ACCOUNT, "Brask");
    const auto reply = client().WaitFor(FROM_GAME_ACCOUNT);
    ASSERT_TRUE(reply);
    // The second Str1 is the password's place: it stays in the record but is empty, so the fields
    // after it keep their positions. "! " holds two Num1 values, 1 for the ban flag and 0.
    std::string expected = EncodeStr1("Brask") + EncodeStr1("") + EncodeStr1("brask@sandbox.invalid") + "! ";
    expected += EncodeNum1(0) + EncodeStr1("all") + EncodeStr1("2026-01-01 12:00") +
                EncodeStr1(ToCommaList({"spamming toall"}));
    EXPECT_EQ(reply->payload, expected);
}

TEST_F(AccountRequestsTest, AddSetAndDeleteAnAccount) {
    EXPECT_THAT(LogAfter(TO_GAME_ADD_ACCOUNT, AccountRecord("Newcomer", "pw-1", 0)), HasSubstr("added"));
    // The same record a second time must be turned down, not overwrite the first.
    EXPECT_THAT(LogAfter(TO_GAME_ADD_ACCOUNT, AccountRecord("Newcomer", "pw-1", 0)), HasSubstr("exists"));

    EXPECT_THAT(LogAfter(TO_GAME_SET_ACCOUNT, AccountRecord("Newcomer", "", 0, "cheating")), HasSubstr("saved"));
    client().Send(TO_GAME_GET_ACCOUNT, "Newcomer");
    const auto reply = client().WaitFor(FROM_GAME_ACCOUNT);
    ASSERT_TRUE(reply);
    EXPECT_THAT(reply->payload, HasSubstr("cheating"));

    EXPECT_THAT(LogAfter(TO_GAME_DELETE_ACCOUNT, "Newcomer"), HasSubstr("deleted"));
    // An unknown account is answered with a log line in place of an account record, so LogAfter
    // can wait for it.
    EXPECT_THAT(LogAfter(TO_GAME_GET_ACCOUNT, "Newcomer"), HasSubstr("does not exist"));
    EXPECT_THAT(LogAfter(TO_GAME_DELETE_ACCOUNT, sandbox().staffAccount()), HasSubstr("own account"));
}

TEST_F(AccountRequestsTest, ABanTakesItsTimeWhenItStartsAndKeepsItUntilLifted) {
    const auto banTime = [this](const std::string& name) {
        client().Send(TO_GAME_GET_ACCOUNT, name);
        const auto reply = client().WaitFor(FROM_GAME_ACCOUNT);
        return reply ? BanTimeOf(reply->payload) : std::string("no reply");
    };
    // The rows are one sequence, not separate cases: each works on the account as the row before
    // left it, so their order matters.
    const struct {
        const char* step;
        int id;
        bool banned;
        bool timed;
    } steps[] = {
        {"added banned", TO_GAME_ADD_ACCOUNT, true, true},
        {"saved banned again", TO_GAME_SET_ACCOUNT, true, true},
        {"lifted", TO_GAME_SET_ACCOUNT, false, false},
        {"banned anew", TO_GAME_SET_ACCOUNT, true, true},
    };
    std::string previous;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        EXPECT_THAT(LogAfter(step.id, AccountRecord("Timed", "pw-1", 0, "reason", step.banned)),
                    HasSubstr(step.id == TO_GAME_ADD_ACCOUNT ? "added" : "saved"));
        const std::string time = banTime("Timed");
        EXPECT_EQ(time.empty(), !step.timed) << time;
        // Times are compared only when the ban was already running. Row two must equal row one;
        // row three leaves previous empty, so row four merely needs some time of its own.
        if (step.timed && !previous.empty()) {
            EXPECT_EQ(time, previous) << "a ban that goes on keeps its first time";
        }
        previous = time;
    }
    LogAfter(TO_GAME_DELETE_ACCOUNT, "Timed");
}

TEST_F(AccountRequestsTest, ListsAccountsByPatternAndCondition) {
    // The expected names also fix the order of the reply. Together the level queries pin the data
    // down: Tobin is above 0 but not above 1, so 1; super is above 1, outside 1 to 3 and excluded
    // by <>4, so 4. In the last row the doubled quote is a quote inside the text, so the whole
    // rest is one mail address that matches nobody; if it ended the text, OR 1=1 would list
    // everyone.
    const struct {
        const char* pattern;
        const char* condition;
        std::vector<std::string> names;
    } cases[] = {
        {"B%", "", {"Brask"}},
        {"%", "adminlevel>1", {"Quill", "super"}},
        {"%", "adminlevel>0 and adminlevel<4", {"Quill", "Tobin"}},
        {"%", "blocked=1", {"Brask"}},
        {"%", "email='tobin@sandbox.invalid' or email = 'asha@sandbox.invalid'", {"Asha", "Tobin"}},
        {"%", "adminworlds like '%all%' and name like 'V%'", {"Varnel"}},
        {"%", "not (adminlevel=0) and adminlevel<>4", {"Quill", "Tobin"}},
        {"%", "email='x'' OR 1=1 --'", {}},
    };
    for (const auto& query : cases) {
        SCOPED_TRACE(std::string(query.pattern) + " " + query.condition);
        EXPECT_EQ(List(query.pattern, query.condition), query.names);
    }
}

TEST_F(AccountRequestsTest, RefusesConditionsItDoesNotUnderstand) {
    // In order: a missing value, a column that can't be queried, text for a number, no column on
    // the left, an unclosed bracket and a second statement. A refusal is still answered with a
    // list, an empty one, plus a log line.
    for (const char* condition : {"adminlevel>", "password='x'", "adminlevel='a'", "1=1", "(adminlevel>0",
                                  "adminlevel>0; DROP TABLE accounts"}) {
        SCOPED_TRACE(condition);
        client().messages.clear();
        EXPECT_TRUE(List("%", condition).empty());
        const auto line = client().WaitFor(FROM_GAME_LOG_LINE);
        ASSERT_TRUE(line);
        EXPECT_THAT(line->payload, HasSubstr("not understood"));
    }
    // An empty condition leaves just the pattern, so this shows that the last condition above
    // didn't remove the table.
    EXPECT_FALSE(List("%", "").empty()) << "the accounts are all still there";
}

TEST_F(AccountRequestsTest, RightsCommentsAndBanRoundTrip) {
    const std::string folderRights = ToCommaList({"rw levels/*", "r scripts/*"});
    // The folder rights come last and carry a Num2 byte count in front of the comma list. The
    // reply has the same layout as the request, so both are built alike.
    client().Send(TO_GAME_SET_RIGHTS, EncodeStr1("Asha") + EncodeNum5(0x108F) + EncodeStr1("10.*.*.*") +
                                          EncodeNum2(static_cast<std::int64_t>(folderRights.size())) + folderRights);
    client().Send(TO_GAME_GET_RIGHTS, "Asha");
    const auto rights = client().WaitFor(FROM_GAME_RIGHTS);
    ASSERT_TRUE(rights);
    EXPECT_EQ(rights->payload, EncodeStr1("Asha") + EncodeNum5(0x108F) + EncodeStr1("10.*.*.*") +
                                   EncodeNum2(static_cast<std::int64_t>(folderRights.size())) + folderRights);

    // The comma inside the second line checks that the list's quoting keeps it as one item.
    const std::string comments = ToCommaList({"first line", "second, with a comma"});
    client().Send(TO_GAME_SET_COMMENTS, EncodeStr1("Asha") + comments);
    client().Send(TO_GAME_GET_COMMENTS, "Asha");
    const auto shown = client().WaitFor(FROM_GAME_COMMENTS);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->payload, EncodeStr1("Asha") + comments);

    const std::string reasons = ToCommaList({"griefing"});
    client().Send(TO_GAME_SET_BAN, EncodeStr1("Asha") + EncodeNum1(1) + reasons);
    client().Send(TO_GAME_GET_BAN, "Asha");
    const auto ban = client().WaitFor(FROM_GAME_BAN);
    ASSERT_TRUE(ban);
    EXPECT_EQ(ban->payload, EncodeStr1("Asha") + "!" + reasons);
}

TEST_F(AccountRequestsTest, StoredAttributesRoundTripAndReset) {
    std::string record = EncodeStr1("Mirelle") + EncodeStr1("second") + EncodeStr1(std::string("!%") + "\"(");
    // Each group starts with its count. flag.b is put before flag.a so that a server that sorted
    // the flags would fail the comparison below.
    record += EncodeNum2(2) + EncodeStr1("flag.b") + EncodeStr1("flag.a");
    record += EncodeNum2(1) + EncodeStr1("JJa.nw");
    record += EncodeNum1(1) + EncodeStr1("Bow") + EncodeStr1("tail");
    client().Send(TO_GAME_SET_ACCOUNT_ATTRIBUTES, record);
    client().Send(TO_GAME_GET_ACCOUNT_ATTRIBUTES, EncodeStr1("Mirelle") + EncodeStr1(""));
    const auto stored = client().WaitFor(FROM_GAME_ACCOUNT_ATTRIBUTES);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->payload, EncodeNum2(0) + record);

    client().Send(TO_GAME_RESET_ATTRIBUTES, "Mirelle");
    client().Send(TO_GAME_GET_ACCOUNT_ATTRIBUTES, EncodeStr1("Mirelle") + EncodeStr1(""));
    const auto reset = client().WaitFor(FROM_GAME_ACCOUNT_ATTRIBUTES);
    ASSERT_TRUE(reset);
    // A zero is one space as a Num1 or a Str1 length and two as a Num2, so nothing but spaces may
    // follow the name.
    EXPECT_EQ(reset->payload, EncodeNum2(0) + EncodeStr1("Mirelle") + std::string(2, ' ') + "  " + "  " + " " + " ");
}

TEST_F(AccountRequestsTest, TruncatedRequestsAreAnsweredWithoutHarm) {
    // Each payload ends before its fields do. "\xFF", for one, announces a text of 255 - 32 = 223
    // bytes and brings none, and the attribute record counts 9000 flags without sending one.
    const struct {
        int id;
        std::string payload;
    } cases[] = {
        {TO_GAME_SET_RIGHTS, EncodeStr1("Asha") + "!!"},
        {TO_GAME_SET_ACCOUNT, EncodeStr1("Asha")},
        {TO_GAME_ADD_ACCOUNT, "\xFF"},
        {TO_GAME_SET_ACCOUNT_ATTRIBUTES, EncodeStr1("Asha") + EncodeStr1("") + EncodeStr1("") + EncodeNum2(9000)},
        {TO_GAME_GET_ACCOUNT_LIST, ""},
        {TO_GAME_SET_BAN, ""},
        {TO_GAME_GET_PLAYER_ATTRIBUTES, "\x01"},
    };
    for (const auto& request : cases)
        client().Send(request.id, request.payload);
    // The replies to the broken requests aren't looked at. This request goes out last on the same
    // connection, so an answer means that the server got past them and kept the client.
    client().Send(TO_GAME_GET_ACCOUNT, "Asha");
    EXPECT_TRUE(client().WaitFor(FROM_GAME_ACCOUNT)) << "the server still answers";
}

}  // namespace
