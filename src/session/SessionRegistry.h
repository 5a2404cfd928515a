#pragma once

// The sessions open in this program, each found by its id. It owns them: a session
// lives from open() until remove(), whatever its connection does meanwhile.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class Clock;
class GameSession;
struct ClientSettings;

class SessionRegistry final : public QObject {
    Q_OBJECT

public:
    SessionRegistry(const ClientSettings& settings, const Clock& clock, const QString& programFolder,
                    QObject* parent = nullptr);
    ~SessionRegistry() override;

    // A new session, not yet logged in anywhere; its id is never given again.
    GameSession& add();
    // The session goes once the signal has told of it; false for an unknown id.
    bool remove(int id);
    GameSession* find(int id) const;
    // In the order they were added.
    std::vector<GameSession*> sessions() const;
    std::size_t count() const { return m_sessions.size(); }

signals:
    void sessionAdded(GameSession& session);
    // Still whole while the signal runs.
    void sessionRemoved(GameSession& session);

private:
    const ClientSettings& m_settings;
    const Clock& m_clock;
    const QString m_programFolder;
    std::vector<std::unique_ptr<GameSession>> m_sessions;
    int m_nextId = 1;
};
