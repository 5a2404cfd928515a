#pragma once

// Desktop notifications of what the user would otherwise miss while another program
// has the focus: a private message, or a toall line that names the own nickname.
// The throttle keeps a busy evening from becoming a storm; what it held back comes
// out later as one summary. A click on the latest notification opens what it told of.

#include "core/NotificationThrottle.h"

#include <QObject>
#include <QString>
#include <functional>

class Clock;
class QTimer;
struct ClientSettings;

class DesktopNotifier final : public QObject {
    Q_OBJECT

public:
    // clientActive: whether one of the client's windows has the focus now.
    DesktopNotifier(const ClientSettings& settings, const Clock& clock, std::function<bool()> clientActive,
                    QObject* parent = nullptr);

    // sender: whose messages a click opens, and what the throttle counts by; name: as
    // shown. Only the text's first line is shown.
    void offerPrivateMessage(const QString& sender, const QString& name, const QString& text);
    void offerToallLine(const QString& sender, const QString& name, const QString& text);
    // The summary of what was held back, once the throttle's window has passed.
    void flushHeldBack();
    void onNotificationClicked();

signals:
    // Plain text, for the desktop's notification service.
    void notificationShown(const QString& title, const QString& text);
    void privateMessagesRequested(const QString& sender);
    void toallWindowRequested();

private:
    enum class Source { PrivateMessage, Toall, Summary };

    void offer(Source source, const QString& sender, const QString& title, const QString& text);
    void show(const Notification& notification, Source source);

    const ClientSettings& m_settings;
    const Clock& m_clock;
    const std::function<bool()> m_clientActive;
    NotificationThrottle m_throttle;
    QTimer* m_flushTimer;
    Source m_lastSource = Source::Summary;
    QString m_lastSender;
};
