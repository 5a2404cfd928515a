#pragma once

// Program start: every window made once, in the fixed order of the window table,
// living until the process ends; only the login dialog is shown.

#include "session/SessionRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ClientSettings;
struct ProgramParts;
struct LoginOverrides;
struct SessionProfile;
class Clock;
class QString;
class QWidget;

// Owns the windows for the life of the process and destroys them newest first, so
// that no window outlives one made before it; the sessions they show go after them.
class ProgramWindows final {
public:
    ProgramWindows() = default;
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;
    ~ProgramWindows();

    // Made on first use.
    SessionRegistry& Sessions(const ClientSettings& settings, const Clock& clock,
                              const QString& programFolder);
    void Adopt(QWidget* window);
    std::vector<QWidget*> InCreationOrder() const;

private:
    std::unique_ptr<SessionRegistry> m_sessions;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

// Makes the windows this build has, in the table's order, filling the context's
// pointers as it goes; without a session in the context, one is opened for them.
void CreateWindows(ProgramParts& context, ProgramWindows& windows, const LoginOverrides& login);
// The windows of the context's session alone, from its main window to its weapons window;
// afterMainWindow runs right after the main window (the first session's login dialog).
void CreateSessionWindows(ProgramParts& context, ProgramWindows& windows,
                          const std::function<void()>& afterMainWindow);

// A further session's windows record into the first's journal, stamped with their own
// server, and open its window.
void AttachSessionToJournal(ProgramParts& parts, const ProgramParts& first);

// The session's and the main window's signals to the windows of the context, and the
// player and NPC lists as the session sees them; right after the main window is made,
// before the others.
void ConnectSession(ProgramParts& windows);

// The profile of a Connect in the server list, from what the login dialog and the list hold.
SessionProfile ProfileOfChosenServer(const ClientSettings& settings, const std::string& serverName,
                                     const std::string& host, const std::string& port);

// Windows, the login dialog shown, and OK pressed by itself when the command line
// named a server to connect to.
void StartProgram(ProgramParts& context, ProgramWindows& windows, const LoginOverrides& login);

// The application's icon, in the sizes the desktop asks for, on every window.
void UseApplicationIcon();

// "." as the decimal separator between numbers and text, whatever the locale says;
// after the application object, which takes the user's locale.
void UseDotDecimalSeparator();

// The whole run; the process's exit code.
int RunProgram(int argc, char** argv);
