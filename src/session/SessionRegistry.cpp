/*
 * Owns the sessions and lends them out as references and pointers, which dangle some time after
 * remove().
 */
#include "session/SessionRegistry.h"

#include "session/GameSession.h"

#include <algorithm>

SessionRegistry::SessionRegistry(const ClientSettings& settings, const Clock& clock,
                                 const QString& programFolder, QObject* parent)
    : QObject(parent), m_settings(settings), m_clock(clock), m_programFolder(programFolder) {}

SessionRegistry::~SessionRegistry() = default;

GameSession& SessionRegistry::add() {
    // Ids count up and removal gives none back, so an old id never finds a newer session.
    m_sessions.push_back(std::make_unique<GameSession>(m_nextId++, m_settings, m_clock, m_programFolder));
    GameSession& session = *m_sessions.back();
    emit sessionAdded(session);
    return session;
}

bool SessionRegistry::remove(int id) {
    const auto found =
        std::find_if(m_sessions.begin(), m_sessions.end(),
                     [id](const std::unique_ptr<GameSession>& session) { return session->id() == id; });
    if (found == m_sessions.end())
        return false;
    // Taken out before close(), so slots run by its signals no longer find it here.
    std::unique_ptr<GameSession> session = std::move(*found);
    m_sessions.erase(found);
    session->close();
    // Listeners must drop their pointers now; the event loop frees the session later.
    emit sessionRemoved(*session);
    // A handler of its own may still be on the stack.
    session.release()->deleteLater();
    return true;
}

GameSession* SessionRegistry::find(int id) const {
    for (const auto& session : m_sessions) {
        if (session->id() == id)
            return session.get();
    }
    return nullptr;
}

// A snapshot in order of adding, unchanged by a later add() or remove().
std::vector<GameSession*> SessionRegistry::sessions() const {
    std::vector<GameSession*> all;
    for (const auto& session : m_sessions)
        all.push_back(session.get());
    return all;
}
