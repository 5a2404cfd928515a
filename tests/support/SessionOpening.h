#pragma once

// A session logged in as a Connect in the server list does it: the profile from the
// settings the login dialog and the list fill, the password from them too.

#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "session/GameSession.h"
#include "session/SessionProfile.h"

#include <string>

// serverName: the server list's name of the server; without one, the settings' as a Connect left it.
inline void OpenSession(GameSession& session, const ClientSettings& settings, const std::string& host,
                        const std::string& port, const std::string& serverName = {}) {
    session.open(ProfileOfChosenServer(settings, serverName.empty() ? settings.ServerName : serverName, host, port),
                 settings.Password);
}
