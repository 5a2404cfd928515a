#pragma once

// A main window with a game session and an NPC session to fake servers, for the
// windows of the NPC server: what they send arrives at the fake NPC server.

#include "app/ProgramParts.h"
#include "core/ClientSettings.h"
#include "support/FakeServerPeer.h"
#include "support/FakeUiServices.h"
#include "support/WidgetLookup.h"
#include "ui/main/MainWindow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

void PrintTo(const QString& text, std::ostream* out);

// The payloads with this id that the fake server got, once at least that many came
// or the wait gave up; what arrived is for the caller to check.
std::vector<std::string> Received(const FakeServerPeer& peer, int id, std::size_t atLeast);

class NpcSessionTest : public testing::Test {
protected:
    NpcSessionTest();

    // Both sessions up, the NPC server's login received.
    void StartSessions();
    // FROM_NPC_SET_NPC with the properties that are not empty.
    void SetNpc(int id, const std::string& name, const std::string& type = {}, const std::string& level = {});

    // Gives the next poll its chance to send, then what the fake server got with this id.
    std::vector<std::string> ReceivedAfterPoll(const FakeServerPeer& peer, int id);

    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + "/", {}};
    GameSession session{1, settings, services.clock(), context.programFolder};
    MainWindow frame{session, settings, services};
    FakeServerPeer game;
    FakeServerPeer npc;
};
