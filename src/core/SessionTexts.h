#pragma once

// What the program says about its open game sessions where more than one may be open: the
// caption of a session's tab, the titles of its windows and notifications, and the one
// tray icon's tooltip and picture. With a single session everything reads as it always did.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

enum class SessionPhase {
    Connecting,
    Online,
    // Lost; the next attempt comes in reconnectInMs.
    Reconnecting,
    Ended,
};

struct SessionSummary final {
    std::string serverName;
    SessionPhase phase = SessionPhase::Connecting;
    int players = 0;
    std::int64_t reconnectInMs = 0;
    // A private message waits to be read.
    bool messageWaiting = false;
};

// "Classic — 12 players", "Classic — connecting", "Classic — reconnecting in 4 s", "Classic — ended".
QString SessionTabCaption(const SessionSummary& session);
// "Player List — Classic" while several sessions are open; the title alone otherwise.
QString SessionWindowTitle(const QString& title, const std::string& serverName, bool severalOpen);
// One session: "Quarv: 12 player(s)", as ever. Several: a line for each, in the given order.
QString TrayToolTip(const std::vector<SessionSummary>& sessions);
// 1 while a message waits in any session and the blink is on, else 0.
int TrayImage(const std::vector<SessionSummary>& sessions, bool blinkOn);
