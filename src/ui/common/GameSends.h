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
// "&Update Level" of every list: TO_GAME_UPDATE_LEVELS for the level, trimmed; a blank
// level asks for nothing and counts as done.
bool UpdateLevelConfirmed(GameSender& sender, UiServices& services, QWidget* window, std::string_view level);
