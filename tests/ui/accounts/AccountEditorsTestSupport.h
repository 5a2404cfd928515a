#pragma once

// A session with a fake game server for the account editors' window tests: the
// windows send through a real main window, the fake server writes down the lines.

#include "FindControl.h"

#include "app/ProgramParts.h"
#include "core/ClientSettings.h"
#include "support/FakeServerPeer.h"
#include "support/FakeUiServices.h"
#include "ui/main/MainWindow.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class AccountEditor;
class AccountsListWindow;
class AccountsQueryDialog;
class PlayerListWindow;

void PrintTo(const QString& text, std::ostream* out);

// Shows the window and lets its layouts place the controls.
void ShowLaidOut(QWidget& window);
// Every caption shows whole, and every control lies inside the box or window that holds it.
void ExpectControlsFit(QWidget& window);
// The same with the window's font at 1.5 times its size, as a user's larger font would make it.
void ExpectControlsFitAtLargerFont(QWidget& window);
// The control gets taller and wider as its window does.
void ExpectGrowsWithWindow(QWidget& window, const QWidget& control);

// What the program start connects the accounts list to.
void ConnectAccountsList(AccountsListWindow& list, AccountsQueryDialog& query, AccountEditor& editor,
                         PlayerListWindow& players);

class AccountEditorsTest : public testing::Test {
protected:
    AccountEditorsTest();

    // Logs in to the fake server; the windows' sends reach it from then on.
    void StartSession();
    // The payloads of every line with this id once a marker sent after them has
    // arrived: what the window sent up to now, and nothing more.
    std::vector<std::string> SentSoFar(int id);

    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + "/", {}};
    GameSession session{1, settings, services.clock(), context.programFolder};
    MainWindow frame{session, settings, services};
    FakeServerPeer game;

private:
    int m_markers = 0;
};
