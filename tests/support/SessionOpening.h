#pragma once

// A session logged in as a Connect in the server list does it: the profile from the
// settings the login dialog and the list fill, the password from them too.

#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "session/GameSession.h"
#include "session/SessionProfile.h"
#include "support/SessionOpening.h"

#include <string>

inline void OpenSession(GameSession& session, const ClientSettings& settings, const std::string& host,
                        const std::string& port, const std::string& serverName = "Sandbox") {
    session.open(ProfileOfChosenServer(settings, serverName, host, port), settings.Password);
}
