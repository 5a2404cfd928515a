#pragma once

// The session that the toall window and the admin-message, warp and options dialogs
// are tested in: the main window logged in to a fake game server (and, when asked,
// a fake NPC server), the messaging windows built on it as the program start builds
// them, and the other windows of these tests in its context.

#include "app/ProgramParts.h"
#include "core/ClientSettings.h"
#include "support/FakeServerPeer.h"
#include "support/FakeUiServices.h"
#include "ui/login/LoginDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OptionsDialog.h"
#include "ui/messages/AdminMessageDialog.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "ui/messages/ToallWindow.h"
#include "ui/messages/WarpDialog.h"
#include "ui/players/PlayerListWindow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

class ChatWindowSession : public testing::Test {
protected:
    ChatWindowSession();

    void StartSession();
    void StartNpcSession();
    // FROM_GAME_ADD_PLAYER with a nickname and a level.
    Player& Arrive(int id, const std::string& nickname, const std::string& account,
                          const std::string& level = "start.quarv");
    void Leave(int id);
    // FROM_NPC_SET_NPC with a name.
    ServerNpc& AddNpc(int number, const std::string& name);
    void RemoveNpc(int number);

    // The payloads with this id that a server got since its session started or since
    // the last call for this id, once everything queued so far has arrived there.
    std::vector<std::string> SentToGame(int id);
    std::vector<std::string> SentToNpc(int id);

    MessageEditors& editors() { return messageEditors; }

    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + "/", {}};
    GameSession session{1, settings, services.clock(), context.programFolder};
    MainWindow frame{session, settings, services};
    LoginDialog startFrame{settings, services, context.programFolder};
    PlayerListWindow playerStats{session, settings, services};
    MessageEditors messageEditors{settings, services, session, session.players(), context.programFolder};
    AdminMessageDialog sendFrame{services, session, session.players()};
    ToallWindow chatWindow{settings, services, session, session.players(), messageEditors};
    OptionsDialog optionsFrame{settings, services, session, [this] { return playerStats.isVisible(); }};
    WarpDialog warpFrame{services, session, session, session.players(), session.npcs()};
    FakeServerPeer game;
    FakeServerPeer npc;

private:
    // Where each id's next look at a server's lines begins.
    using Starts = std::map<int, std::size_t>;
    std::vector<std::string> SentSince(FakeServerPeer& peer, Starts& starts, std::size_t sessionStart, int id);

    std::size_t m_gameStart = 0;
    std::size_t m_npcStart = 0;
    Starts m_gameStarts;
    Starts m_npcStarts;
};
