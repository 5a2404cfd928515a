#include "support/NpcListTestSupport.h"

#include "app/ProgramStart.h"
#include "protocol/FromNpcIds.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/SessionOpening.h"

#include <QTest>

namespace {

// An upper limit: a wait ends as soon as its condition holds.
constexpr int kWaitMs = 5000;
// Two polls of the main window.
constexpr int kPollWaitMs = 250;

} // namespace

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

NpcSessionTest::NpcSessionTest() {
    context.gameSession = &session;
    context.mainWindow = &frame;
    ConnectSession(context);
}

void NpcSessionTest::StartSessions() {
    OpenSession(session, settings, "127.0.0.1", game.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return game.Find(TO_GAME_LOGIN) != nullptr; }, kWaitMs));
    session.connectNpcServer("127.0.0.1", npc.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return npc.Find(TO_NPC_LOGIN) != nullptr; }, kWaitMs));
}

void NpcSessionTest::SetNpc(int id, const std::string& name, const std::string& type,
                            const std::string& level) {
    std::string payload = EncodeNum3(id);
    if (!name.empty())
        payload += 'R' + EncodeStr1(name);
    if (!type.empty())
        payload += 'S' + EncodeStr1(type);
    if (!level.empty())
        payload += 'T' + EncodeStr1(level);
    session.HandleNpcMessage(FROM_NPC_SET_NPC, payload);
}

std::vector<std::string> Received(const FakeServerPeer& peer, int id, std::size_t atLeast) {
    std::vector<std::string> payloads;
    (void)QTest::qWaitFor(
        [&] {
            // The check runs many times, so without this the same lines would be added again.
            payloads.clear();
            for (const ReceivedLine& line : peer.received)
                if (line.id == id)
                    payloads.push_back(line.payload);
            return payloads.size() >= atLeast;
        },
        kWaitMs);
    return payloads;
}

std::vector<std::string> NpcSessionTest::ReceivedAfterPoll(const FakeServerPeer& peer, int id) {
    QTest::qWait(kPollWaitMs);
    // Zero is met at the first check, so this returns what is there, even nothing, without a
    // second wait.
    return Received(peer, id, 0);
}
