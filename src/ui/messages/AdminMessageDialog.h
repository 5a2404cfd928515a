/*
 * Declares a reusable dialog that is opened for a target, holds that target until the next
 * opening, and sends on request.
 */
#pragma once

// The admin-message dialog: one text to one player or to every player online.

#include <QDialog>

class GameSender;
class Player;
class PlayerRoster;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class UiServices;

class AdminMessageDialog final : public QDialog {
    Q_OBJECT

public:
    AdminMessageDialog(UiServices& services, GameSender& game, const PlayerRoster& players,
                       QWidget* parent = nullptr);
    ~AdminMessageDialog() override;

    void openForPlayer(Player& player);
    void openForAll();

    // Kept while the dialog is open, and only compared with the session's players.
    const Player* targetPlayer() const { return m_targetPlayer; }
    // Tells a message to all from the state before the first opening, when the target is null as
    // well.
    bool toAll() const { return m_toAll; }

    QGroupBox* messageBox() const { return m_messageBox; }
    QLabel* hintLabel() const { return m_hintLabel; }
    QLineEdit* messageLine() const { return m_messageLine; }
    QPushButton* sendButton() const { return m_sendButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A null player means all players.
    void showFor(Player* player, const QString& caption);
    void onSendClicked();

    UiServices& m_services;
    GameSender& m_game;
    // Decides at send time whether the target is still there.
    const PlayerRoster& m_players;
    QGroupBox* m_messageBox;
    QLabel* m_hintLabel;
    QLineEdit* m_messageLine;
    QPushButton* m_sendButton;
    QPushButton* m_cancelButton;
    // Not owned, and not reset on hiding: it may point at a freed player, so check it against
    // m_players before use.
    Player* m_targetPlayer = nullptr;
    bool m_toAll = false;
};
