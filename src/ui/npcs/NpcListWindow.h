#pragma once

// The NPC list window: every NPC the NPC server reported, with its name, type, level
// and number, and the requests for one NPC's attributes, script and flags. It only
// reads the session's records; the main window tells it of arrivals, changes and
// departures, and removes a row before it frees the NPC.

#include "core/NpcListModel.h"

#include <QWidget>

struct AppContext;
struct ServerNpc;
class QKeyEvent;
class QMenu;
class QModelIndex;
class QPoint;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class QTreeView;

class NpcListWindow final : public QWidget, public NpcRows {
    Q_OBJECT

public:
    explicit NpcListWindow(AppContext& context, QWidget* parent = nullptr);
    ~NpcListWindow() override;

    void AddNpcRow(ServerNpc& npc) override;
    void UpdateNpcRow(const ServerNpc& npc, int column) override;
    // The text editor forgets the NPC too, so a later one that gets its number is safe.
    void RemoveNpcRow(const ServerNpc& npc) override;
    // The NPC session ended: its rows go before its records are freed, and the text
    // editor forgets its NPC, since the next session numbers its NPCs anew.
    void clearNpcRows();
    void SortNpcs();
    // The NPC of the first selected row, or none; never one the session no longer holds.
    ServerNpc* SelectedNpc() const;

    void ListView1ColumnClick(int column);
    void ListView1DblClick(const QModelIndex& index);
    void ListView1ContextPopup(const QPoint& position);
    void ViewAttributesClick();
    void EditScriptClick();
    void EditFlagsClick();
    void ResetClick();
    void WarpClick();
    void UpdateLevelClick();
    void DeleteClick();
    void Button1Click();
    void Button2Click();
    // Escape, wherever the focus is; true when the key was taken.
    bool FormKeyDown(QKeyEvent* event);

    const NpcListModel& model() const { return m_model; }

    QTreeView* ListView1;
    QPushButton* Button1;
    QPushButton* Button2;
    QMenu* PopupMenu1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreatePopupMenu();
    // The selected NPC's number as a Num3 to the NPC server, or nothing without one.
    void SendForSelected(int id);

    AppContext& m_context;
    NpcListModel m_model;
};
