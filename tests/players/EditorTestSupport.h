#pragma once

// The two account editors beside a main window that is logged in to a fake game server.

#include "app/AppContext.h"
#include "app/ClientSettings.h"
#include "protocol/ToGameIds.h"
#include "session/FakeServerPeer.h"
#include "session/UAdmora.h"
#include "support/FakeUiServices.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class EditorSessionTest : public testing::Test {
protected:
    static constexpr int kWaitMs = 5000;

    EditorSessionTest() { context.remoteFrame = &frame; }

    void StartSession() {
        frame.ConnectGameServer("127.0.0.1", game.port());
        ASSERT_TRUE(QTest::qWaitFor([&] { return game.Find(TO_GAME_SET_OWN_ATTRIBUTES) != nullptr; }, kWaitMs));
    }

    // Every payload with this id that the fake server has got, once at least atLeast are there.
    std::vector<std::string> SentPayloads(int id, std::size_t atLeast = 1) {
        std::vector<std::string> payloads;
        // A timeout shows in the caller's check of what arrived.
        (void)QTest::qWaitFor(
            [&] {
                payloads.clear();
                for (const ReceivedLine& line : game.received)
                    if (line.id == id)
                        payloads.push_back(line.payload);
                return payloads.size() >= atLeast;
            },
            atLeast == 0 ? 300 : kWaitMs);
        return payloads;
    }

    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    AppContext context{settings, services, home.path() + "/", {}};
    TRemoteFrame frame{context};
    FakeServerPeer game;
};
