#pragma once

// The warp dialog: moves a player of the game session, or an NPC of the NPC server,
// to a level and a position. Its edits keep what was typed from one use to the next.

#include <QDialog>

class GameSender;
class NpcRoster;
class NpcSender;
class Player;
class PlayerRoster;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class UiServices;
struct ServerNpc;

class WarpDialog final : public QDialog {
    Q_OBJECT

public:
    WarpDialog(UiServices& services, GameSender& game, NpcSender& npcServer, const PlayerRoster& players,
               const NpcRoster& npcs, QWidget* parent = nullptr);
    ~WarpDialog() override;

    void openForPlayer(Player& player);
    void openForNpc(ServerNpc& npc);

    // Kept while the dialog is open, and only compared with the session's lists.
    const Player* targetPlayer() const { return m_targetPlayer; }
    const ServerNpc* targetNpc() const { return m_targetNpc; }

    QGroupBox* destinationBox() const { return m_destinationBox; }
    QLabel* levelLabel() const { return m_levelLabel; }
    QLineEdit* levelLine() const { return m_levelLine; }
    QLabel* xLabel() const { return m_xLabel; }
    QLineEdit* xLine() const { return m_xLine; }
    QLabel* yLabel() const { return m_yLabel; }
    QLineEdit* yLine() const { return m_yLine; }
    QPushButton* warpButton() const { return m_warpButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showFor(Player* player, ServerNpc* npc);
    void onWarpClicked();

    UiServices& m_services;
    GameSender& m_game;
    NpcSender& m_npcServer;
    const PlayerRoster& m_players;
    const NpcRoster& m_npcs;
    QGroupBox* m_destinationBox;
    QLabel* m_levelLabel;
    QLineEdit* m_levelLine;
    QLabel* m_xLabel;
    QLineEdit* m_xLine;
    QLabel* m_yLabel;
    QLineEdit* m_yLine;
    QPushButton* m_warpButton;
    QPushButton* m_cancelButton;
    Player* m_targetPlayer = nullptr;
    ServerNpc* m_targetNpc = nullptr;
};
