/*
 * Passes the session's player row calls on to the player list window, looking the window up in the
 * shared table at each call, so that a row change with no window there is dropped.
 */
#include "app/PlayerListAdapter.h"

#include "app/ProgramParts.h"
#include "ui/players/PlayerListWindow.h"

PlayerListAdapter::PlayerListAdapter(const ProgramParts& windows, QObject* owner)
    : QObject(owner), m_windows(windows) {}

void PlayerListAdapter::addRow(Player& player) {
    if (PlayerListWindow* window = m_windows.playerListWindow)
        window->AddPlayer(player);
}

void PlayerListAdapter::refreshRow(Player& player, int aspect) {
    if (PlayerListWindow* window = m_windows.playerListWindow)
        window->RefreshPlayer(player, aspect);
}

void PlayerListAdapter::removeRow(Player& player) {
    if (PlayerListWindow* window = m_windows.playerListWindow)
        window->RemovePlayer(player);
}

void PlayerListAdapter::clearRows() {
    if (PlayerListWindow* window = m_windows.playerListWindow)
        window->clearPlayers();
}

void PlayerListAdapter::sortIfMarked() {
    PlayerListWindow* window = m_windows.playerListWindow;
    // A hidden window is not sorted here; its mark is left for a call that finds it visible.
    if (window != nullptr && window->isVisible() && window->NeedsResort())
        window->SortPlayers();
}
