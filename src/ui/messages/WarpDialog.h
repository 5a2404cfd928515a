#pragma once

// The warp dialog: moves a player of the game session, or an NPC of the NPC server,
// to a level and a position. Its edits keep what was typed from one use to the next.

#include <QWidget>

struct AppContext;
struct ServerNpc;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class Player;

class WarpDialog final : public QWidget {
    Q_OBJECT

public:
    explicit WarpDialog(AppContext& context, QWidget* parent = nullptr);
    ~WarpDialog() override;

    void openForPlayer(Player& player);
    void openForNpc(ServerNpc& npc);

    void Button1Click();
    void Button2Click();

    // Kept while the dialog is open, and only compared with the session's lists.
    const Player* TargetPlayer() const { return targetPlayer; }
    const ServerNpc* TargetNpc() const { return targetNpc; }

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label3;
    QLineEdit* Edit3;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Open(Player* player, ServerNpc* npc);
    bool HoldsNpc(const ServerNpc* npc) const;

    AppContext& m_context;
    Player* targetPlayer = nullptr;
    ServerNpc* targetNpc = nullptr;
};
