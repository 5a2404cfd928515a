#pragma once

// The whole program as the program start builds it (every window, the main window's own
// session's own poll), with the tests' scripted services standing in for the desktop, logged in to a
// game server of the benchmark's. On the offscreen platform unless told otherwise.

#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/StartOptions.h"
#include "session/GameSession.h"
#include <QWidget>
#include "support/FakeUiServices.h"
#include "support/SessionOpening.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>
#include <string>

class RealProgram final {
public:
    RealProgram() {
        settings.Nickname = "bench";
        settings.AccountName = "bench";
        settings.Password = "secret";
        CreateWindows(context, windows, {});
    }

    GameSession& session() { return *context.gameSession; }
    void Connect(const std::string& port) { OpenSession(session(), settings, "127.0.0.1", port); }

    // Runs the event loop until done() holds, asking after every pass that had events
    // (the peer's blocks wake it); a benchmark that waits longer is broken.
    template <typename Done> static void RunUntil(Done done, int timeoutMs = 120000) {
        const QDeadlineTimer deadline(timeoutMs);
        QTimer deadlineCheck;
        deadlineCheck.start(1000);
        while (!done()) {
            if (deadline.hasExpired())
                throw std::runtime_error("the program did not get there in time");
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    QTemporaryDir home;
    ClientSettings settings;
    FakeUiServices services;
    ProgramParts context{settings, services, home.path() + '/', {}};
    ProgramWindows windows;
};
