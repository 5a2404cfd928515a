#pragma once

// The options dialog: the four client options, the own nickname, and the desktop
// notifications and line stamps of this client. Close, Escape and the title bar
// all save them and tell the game server what changed of the own attributes; a
// change made while no game server is connected goes out with the next login.

#include <QDialog>

struct ClientSettings;
class GameSender;
class PlayerListLink;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QShowEvent;
class UiServices;

class OptionsDialog final : public QDialog {
    Q_OBJECT

public:
    // playerList: the own status that the away option moves.
    OptionsDialog(ClientSettings& settings, UiServices& services, GameSender& game, PlayerListLink& playerList,
                  QWidget* parent = nullptr);
    ~OptionsDialog() override;

signals:
    // The settings hold the new options; the options file is to be written.
    void optionsSaveRequested();

public slots:
    // Escape and the title bar: what was changed is kept, as Close keeps it.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onCloseClicked();
    // Puts the player list's status box where the away option now wants it; its index.
    int statusAfterAway(bool attachAway);

    ClientSettings& m_settings;
    UiServices& m_services;
    GameSender& m_game;
    PlayerListLink& m_playerList;
    QCheckBox* m_ignoreMassMessagesBox;
    QCheckBox* m_noHtmlBox;
    QCheckBox* m_noImagesBox;
    QLineEdit* m_nicknameEdit;
    QCheckBox* m_awayOnCloseBox;
    QCheckBox* m_notificationsBox;
    QCheckBox* m_timeStampsBox;
    QPushButton* m_closeButton;
};
