#pragma once

// The open game sessions and their windows, one set of windows for each: a Connect opens
// another session beside the others or brings an open one to the front, each main window
// becomes a tab once there are two, one tray icon speaks for all, a session ends alone,
// and every window names its server while more than one is open.

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class GameSession;
class ProgramWindows;
class QWidget;
class SessionTabs;
struct ProgramParts;

class SessionSet final : public QObject {
    Q_OBJECT

public:
    // first: the parts the program start made, with the login dialog and the server list.
    SessionSet(ProgramParts& first, ProgramWindows& windows, QObject* parent = nullptr);
    ~SessionSet() override;

    bool anyOpen() const;
    bool severalOpen() const;
    // The session's tab is the one shown (or it is the only session).
    bool inFront(const GameSession& session) const;
    // Every session's parts, the first one's first.
    std::vector<ProgramParts*> parts() const;
    // Made once a second session opens.
    SessionTabs* tabs() const { return m_tabs; }

    // The server list's Connect, for the server its settings name now.
    void connectTo(const std::string& name, const std::string& host, const std::string& port);
    void closeAll();
    void hideMainWindows();
    // The tray's double click: the first waiting messages of any session, else the main window.
    void openFirstPendingMessages();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgramParts& makeParts();
    void wire(ProgramParts& parts);
    void ensureTabs();
    void endedAlone(ProgramParts& parts);
    void closeOne(GameSession& session);
    void refreshTray();
    void saveOpenServers();
    void refreshTitles();
    void watchTitle(QWidget* window, ProgramParts& parts);
    void applyTitle(QWidget* window);
    ProgramParts* partsOf(const GameSession& session) const;

    ProgramParts& m_first;
    ProgramWindows& m_windows;
    std::vector<std::unique_ptr<ProgramParts>> m_extra;
    SessionTabs* m_tabs = nullptr;
    struct Watched {
        QPointer<QWidget> window;
        ProgramParts* parts;
    };
    std::vector<Watched> m_watched;
    bool m_titling = false;
    bool m_severalTitled = false;
};
