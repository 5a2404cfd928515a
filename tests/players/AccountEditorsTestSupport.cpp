#include "AccountEditorsTestSupport.h"

#include "protocol/ToGameIds.h"

#include <QTest>

namespace {

constexpr int kWaitMs = 5000;
// Nothing the account windows send: a line the test sends itself to know the
// window's lines before it are in.
constexpr int kMarkerId = TO_GAME_GET_SERVER_FLAGS;

} // namespace

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

AccountEditorsTest::AccountEditorsTest() {
    settings.Nickname = "Keeper";
    context.remoteFrame = &frame;
}

void AccountEditorsTest::StartSession() {
    frame.ConnectGameServer("127.0.0.1", game.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }, kWaitMs));
}

std::vector<std::string> AccountEditorsTest::SentSoFar(int id) {
    const std::string marker = "marker " + std::to_string(++m_markers);
    frame.SendToGame(kMarkerId, marker);
    const bool arrived = QTest::qWaitFor(
        [&] {
            for (const ReceivedLine& line : game.received)
                if (line.id == kMarkerId && line.payload == marker)
                    return true;
            return false;
        },
        kWaitMs);
    EXPECT_TRUE(arrived) << "the marker line never arrived";
    std::vector<std::string> payloads;
    for (const ReceivedLine& line : game.received)
        if (line.id == id)
            payloads.push_back(line.payload);
    return payloads;
}
