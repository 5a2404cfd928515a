#pragma once

// A session with a fake game server for the account editors' window tests: the
// windows send through a real main window, the fake server writes down the lines.

#include "core/ClientSettings.h"
#include "session/FakeServerPeer.h"
#include "support/FakeUiServices.h"
#include "ui/common/AppContext.h"
#include "ui/main/MainWindow.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

void PrintTo(const QString& text, std::ostream* out);

// Every caption shows whole, and every control lies inside the box or window that holds it.
void ExpectControlsFit(const QWidget& window);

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
    AppContext context{settings, services, home.path() + "/", {}};
    MainWindow frame{settings, services, context.programFolder};
    FakeServerPeer game;

private:
    int m_markers = 0;
};
