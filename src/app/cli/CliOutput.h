#pragma once

// What admora-cli prints on standard output, and nothing else goes there: the online
// list as aligned columns, one JSON array or CSV, and the watch's one line an event.
// Names and texts come from the server in Windows-1252 and leave as UTF-8; CSV follows
// the rules of the journal's export (RFC 4180, a formula-like cell defused with a "'").

#include "app/cli/CliCommandLine.h"

#include <QByteArray>
#include <QDateTime>
#include <string>
#include <vector>

struct PlayerLine final {
    int id = 0;
    std::string account;
    std::string nickname;
    std::string level;
    // The server's name for the status, or its number where the server named none.
    std::string status;
};

QByteArray FormatPlayers(const std::vector<PlayerLine>& players, OutputFormat format);

enum class WatchKind { Arrival, Departure, PrivateMessage, Toall };

struct WatchEvent final {
    WatchKind kind = WatchKind::Arrival;
    QDateTime time;
    int id = 0;
    std::string account;
    std::string nickname;
    // The private message or the toall line; empty for arrivals and departures.
    std::string text;
};

// One line, ending in a line feed.
QByteArray FormatWatchEvent(const WatchEvent& event, OutputFormat format);

// A text as a terminal may show it: control characters, which could move the cursor or
// retitle the window, become the visible symbols that stand for them.
QString Printable(const QString& text);
