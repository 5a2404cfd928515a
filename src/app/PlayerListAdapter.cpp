/*
 * Passes PlayerListLink calls on to the player list window. The window is looked up in the
 * program's table on each call and never kept, so the adapter can be handed out before the window
 * is made. Until then, calls that change something do nothing, and the queries answer false or 0.
 */
#include "app/PlayerListAdapter.h"

#include "app/ProgramParts.h"
#include "ui/players/PlayerListWindow.h"

PlayerListAdapter::PlayerListAdapter(const ProgramParts& windows, QObject* owner)
    : QObject(owner), m_windows(windows) {}

void PlayerListAdapter::addRow(Player& player) {
    if (PlayerListWindow* window = m_windows.playerStats)
        window->AddPlayer(player);
}

void PlayerListAdapter::refreshRow(Player& player, int aspect) {
    if (PlayerListWindow* window = m_windows.playerStats)
        window->RefreshPlayer(player, aspect);
}

void PlayerListAdapter::removeRow(Player& player) {
    if (PlayerListWindow* window = m_windows.playerStats)
        window->RemovePlayer(player);
}

void PlayerListAdapter::clearRows() {
    if (PlayerListWindow* window = m_windows.playerStats)
        window->clearPlayers();
}

void PlayerListAdapter::sortIfMarked() {
    // A hidden window is not sorted here even when it is marked, so sorting costs nothing while
    // nobody sees the rows.
    PlayerListWindow* window = m_windows.playerStats;
    if (window != nullptr && window->isVisible() && window->NeedsResort())
        window->SortPlayers();
}

bool PlayerListAdapter::isShown() const {
    return m_windows.playerStats != nullptr && m_windows.playerStats->isVisible();
}

void PlayerListAdapter::setAway(bool away) {
    if (PlayerListWindow* window = m_windows.playerStats)
        window->SetAway(away);
}

int PlayerListAdapter::ownStatus() const {
    return m_windows.playerStats != nullptr ? m_windows.playerStats->OwnStatus() : 0;
}

bool PlayerListAdapter::openFirstPendingMessages() {
    return m_windows.playerStats != nullptr && m_windows.playerStats->openFirstPendingMessages();
}
