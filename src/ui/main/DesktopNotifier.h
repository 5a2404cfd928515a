#pragma once

// Desktop notifications of what the user would otherwise miss while another program
// has the focus: a private message, or a toall line that names the own nickname.
// The throttle keeps a busy evening from becoming a storm; what it held back comes
// out later as one summary. A click on the latest notification opens what it told of.

#include "core/NotificationThrottle.h"

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class Clock;
class MainWindow;
class Player;
class QTimer;
struct ClientSettings;

class DesktopNotifier final : public QObject {
    Q_OBJECT

public:
    // Listens to the window's session's private messages and toall lines; shows through
    // the window's tray icon. clientActive: whether one of the client's windows has the focus now.
    // titled: the title as shown, naming the server while several sessions are open.
    DesktopNotifier(const ClientSettings& settings, const Clock& clock, std::function<bool()> clientActive,
                    MainWindow& window, std::function<QString(const QString&)> titled = {});

    // The summary of what was held back, once the throttle's window has passed.
    void flushHeldBack();
    void onNotificationClicked();

signals:
    // Plain text, for the desktop's notification service.
    void notificationShown(const QString& title, const QString& text);
    // account: as the server sent it.
    void privateMessagesRequested(const std::string& account);
    void toallWindowRequested();

private:
    enum class Source { PrivateMessage, Toall, Summary };

    void onPrivateMessage(const Player& player, const std::string& text);
    void onToallLine(const std::string& sender, const std::string& text);
    // sender: whose messages a click opens, and what the throttle counts by.
    void offer(Source source, const std::string& sender, const QString& title, const QString& text);
    void show(const Notification& notification, Source source, const std::string& sender);

    const ClientSettings& m_settings;
    const Clock& m_clock;
    const std::function<bool()> m_clientActive;
    const std::function<QString(const QString&)> m_titled;
    NotificationThrottle m_throttle;
    QTimer* m_flushTimer;
    Source m_lastSource = Source::Summary;
    std::string m_lastSender;
};
