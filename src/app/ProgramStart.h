#pragma once

// Program start: every window made once, in the fixed order of the window table,
// living until the process ends; only the login dialog is shown.

#include <memory>
#include <vector>

struct ProgramParts;
struct LoginOverrides;
class PlayerListLink;
class QWidget;

// Owns the windows for the life of the process and destroys them newest first, so
// that no window outlives one made before it.
class ProgramWindows final {
public:
    ProgramWindows() = default;
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;
    ~ProgramWindows();

    void Adopt(QWidget* window);
    std::vector<QWidget*> InCreationOrder() const;

private:
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

// Makes the windows this build has, in the table's order, filling the context's
// pointers as it goes.
void CreateWindows(ProgramParts& context, ProgramWindows& windows, const LoginOverrides& login);

// The main window's signals to the windows of the context, and the player list as
// the session sees it; right after the main window is made, before the others.
PlayerListLink& ConnectMainWindow(ProgramParts& windows);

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
