#pragma once

// The NPC list window: every NPC the NPC server reported, with its name, type, level
// and number, and the requests for one NPC's attributes, script and flags. It only
// reads the session's records; the main window tells it of arrivals, changes and
// departures, and removes a row before it frees the NPC.

#include "core/NpcListModel.h"
#include "core/ServerNpc.h"

#include <QWidget>
#include <cstdint>
#include <string>

class NpcRoster;
class NpcSender;
class QKeyEvent;
class QMenu;
class QModelIndex;
class QPoint;
class QShowEvent;
class QTreeView;
class UiServices;

class NpcListWindow final : public QWidget, public NpcRows {
    Q_OBJECT

public:
    NpcListWindow(NpcSender& npcSender, const NpcRoster& npcs, UiServices& services, QWidget* parent = nullptr);
    ~NpcListWindow() override;

    void AddNpcRow(ServerNpc& npc) override;
    void UpdateNpcRow(const ServerNpc& npc, int column) override;
    // Tells of it by npcRemoved, so that a later NPC that gets its number is safe.
    void RemoveNpcRow(const ServerNpc& npc) override;
    // The NPC session ended: its rows go before its records are freed, and
    // npcRowsCleared tells of it, since the next session numbers its NPCs anew.
    void clearNpcRows();
    void SortNpcs();
    // The NPC of the first selected row, or none; never one the session no longer holds.
    ServerNpc* selectedNpc() const;

    // The context menu at a point of the list's area, on a row only.
    void showMenuAt(const QPoint& position);

    const NpcListModel& model() const { return m_model; }

signals:
    void addNpcRequested();
    // For the text editor, which must no longer send to that number.
    void npcRemoved(std::int32_t npcId);
    void npcRowsCleared();
    // The NPC is still in the session when this is emitted.
    void warpRequested(ServerNpc& npc);
    // The level's name, trimmed and not empty, for the game server to update.
    void levelUpdateRequested(const std::string& level);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createMenu();
    // Escape, wherever the focus is; true when the key was taken.
    bool hideOnEscape(const QKeyEvent& event);
    void onHeaderClicked(int column);
    void onRowDoubleClicked(const QModelIndex& index);
    void onViewAttributesTriggered();
    void onWarpTriggered();
    void onUpdateLevelTriggered();
    void onDeleteTriggered();
    // The selected NPC's number as a Num3 to the NPC server, or nothing without one.
    void sendForSelected(int id);

    NpcSender& m_npcSender;
    const NpcRoster& m_npcs;
    UiServices& m_services;
    NpcListModel m_model;
    QTreeView* m_npcView;
    QMenu* m_npcMenu;
};
