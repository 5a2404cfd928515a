#pragma once

// The options dialog: the four client options, the own nickname, and the desktop
// notifications and line stamps of this client. Close, Escape and the title bar
// all save them and tell the game server what changed of the own attributes; a
// change made while no game server is connected goes out with the next login.

#include <QDialog>
#include <functional>

struct ClientSettings;
class GameSession;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QShowEvent;
class UiServices;

class OptionsDialog final : public QDialog {
    Q_OBJECT

public:
    // session: the own status that the away option moves; playerListShown: whether the
    // player list is on screen, which keeps the status where it is.
    OptionsDialog(ClientSettings& settings, UiServices& services, GameSession& session,
                  std::function<bool()> playerListShown, QWidget* parent = nullptr);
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
    // Puts the own status where the away option now wants it; its index.
    int statusAfterAway(bool attachAway);

    ClientSettings& m_settings;
    UiServices& m_services;
    GameSession& m_session;
    const std::function<bool()> m_playerListShown;
    QCheckBox* m_ignoreMassMessagesBox;
    QCheckBox* m_noHtmlBox;
    QCheckBox* m_noImagesBox;
    QLineEdit* m_nicknameEdit;
    QCheckBox* m_awayOnCloseBox;
    QCheckBox* m_notificationsBox;
    QCheckBox* m_timeStampsBox;
    QCheckBox* m_reopenServersBox;
    QPushButton* m_closeButton;
};
