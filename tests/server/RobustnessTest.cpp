/*
 * Sends the servers input that does not follow the protocol and checks that they go on answering.
 * The tests move from random payloads under valid framing, through raw blocks with wrong headers
 * or sizes, to bytes that are no blocks at all. The first two end with an ordinary request on the
 * same connection, whose answer shows that the session is still alive. The last expects its
 * connection to be closed and another client to be served.
 */
#include "SandboxFixture.h"

#include "protocol/FromGameIds.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::string RandomBytes(std::mt19937& random, std::size_t size) {
    // A size of zero is allowed and gives an empty payload, which the servers must cope with too.
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        // No line feeds: each payload stays one message.
        do
            byte = static_cast<char>(random() & 0xFF);
        while (byte == '\n' || byte == '\0');
    }
    return bytes;
}

class RobustnessTest : public SandboxTest {};

TEST_F(RobustnessTest, EveryIdentifierWithGarbageLeavesTheServersAnswering) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    auto game = LoggedInGameClient();
    auto npc = LoggedInNpcClient();
    for (int round = 0; round < 3; ++round) {
        for (int id = 0; id < 224; ++id) {
            // Keep the sessions: a disconnect of oneself or an account deletion would end the test early.
            if (id == TO_GAME_DISCONNECT_PLAYER || id == TO_GAME_DELETE_ACCOUNT || id == TO_GAME_SET_RIGHTS ||
                id == TO_GAME_RAW_DATA)
                continue;
            // Payloads are 0 to 39 bytes long. Both clients send under the same number, although
            // it can mean a different request to each server, and the skipped numbers are skipped
            // for both.
            game->Send(id, RandomBytes(random, random() % 40));
            npc->Send(id, RandomBytes(random, random() % 40));
        }
        // Polling after each round sends what is still pending and reads the replies, so they do
        // not pile up unread.
        game->Poll();
        npc->Poll();
    }
    game->Send(TO_GAME_GET_ACCOUNT, "super");
    EXPECT_TRUE(game->WaitFor(FROM_GAME_ACCOUNT, 10s));
    npc->Send(TO_NPC_GET_WEAPON_LIST, "");
    EXPECT_TRUE(npc->WaitFor(FROM_NPC_WEAPON_LIST, 10s));
}

TEST_F(RobustnessTest, RawBlocksOfEveryKindAreSurvived) {
    auto game = LoggedInGameClient();
    game->Send(TO_GAME_GET_FILE_LIST, "uploads/");
    // The headers go wrong in different ways: no name at all, a name whose length exceeds the
    // block, and a request that takes no raw data. After them come an announced size with no data
    // behind it and an announcement without a size.
    game->SendRaw(TO_GAME_UPLOAD_FILE, "", "no name at all");
    game->SendRaw(TO_GAME_UPLOAD_FILE, "\xFF", "a name longer than the block");
    game->SendRaw(TO_GAME_GET_ACCOUNT, "super", "not an upload");
    game->Send(TO_GAME_RAW_DATA, EncodeNum3(2000000));
    game->Send(TO_GAME_RAW_DATA, "");
    game->Send(TO_GAME_GET_ACCOUNT, "super");
    EXPECT_TRUE(game->WaitFor(FROM_GAME_ACCOUNT));
}

TEST_F(RobustnessTest, BytesThatAreNotBlocksCloseOnlyThatConnection) {
    for (int port : {sandbox().listPort(), sandbox().gamePort(), sandbox().npcPort()}) {
        // A plain socket is used because SandboxClient would wrap the bytes in proper framing.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // The zero byte is made separately, since a string built from a literal would end at it.
        std::string garbage(1, '\0');
        garbage += "\x10not zlib at all, not at all....";
        ASSERT_GT(::send(fd, garbage.data(), garbage.size(), MSG_NOSIGNAL), 0);
        char buffer[64];
        // Without this limit a server that keeps the connection open would block the test for
        // good.
        timeval wait{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        // Zero is an orderly close by the server; running into the time limit gives -1 and fails.
        EXPECT_EQ(::recv(fd, buffer, sizeof buffer, 0), 0) << "the server closes the connection on port " << port;
        ::close(fd);
    }
    // A half-sent block that never completes just waits; the others are served meanwhile.
    SandboxClient stalled(sandbox().gamePort());
    auto game = LoggedInGameClient();
    game->Send(TO_GAME_GET_ACCOUNT, "super");
    EXPECT_TRUE(game->WaitFor(FROM_GAME_ACCOUNT));
}

}  // namespace
