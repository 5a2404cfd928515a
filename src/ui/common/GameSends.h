#pragma once

// How the player and account windows send to the game server: the message is
// queued, or a "Warning" box tells the user why not and the window stays as it is.

#include <QString>
#include <string_view>

class GameSender;
class QWidget;
class UiServices;

// what names the message in the user's words ("comments", "request").
bool SendToGameConfirmed(GameSender& sender, UiServices& services, QWidget* window, int id,
                         std::string_view payload, const QString& what);
