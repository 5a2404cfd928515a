/*
 * Runs several server sessions side by side in one program: the first session's parts come from
 * outside, further ones are built here on demand and kept for reuse. A connect request goes to
 * connectTo, which picks or makes the parts, puts main windows into a tab window once a second
 * session joins, and opens the session. The sessions' signals, tied up in wire, then lead back
 * here to redraw the shared tray icon, save the list of open servers and put server names into
 * window titles. What counts as open is worked out from the session states at each call instead of
 * being stored.
 */
#include "app/SessionSet.h"

#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "core/Clock.h"
#include "core/ProgramSettings.h"
#include "core/SessionTexts.h"
#include "session/GameSession.h"
#include "session/SessionRegistry.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/AccountsListWindow.h"
#include "ui/accounts/AccountsQueryDialog.h"
#include "ui/accounts/BanEditor.h"
#include "ui/accounts/CommentsEditor.h"
#include "ui/accounts/PlayerAttributesEditor.h"
#include "ui/accounts/RightsEditor.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/ClassesWindow.h"
#include "ui/classes/WeaponsWindow.h"
#include "ui/files/FileBrowserWindow.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/login/LoginDialog.h"
#include "ui/login/ServerListWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OptionsDialog.h"
#include "ui/main/SessionTabs.h"
#include "ui/messages/AdminMessageDialog.h"
#include "ui/messages/HistoryViewer.h"
#include "ui/messages/ToallWindow.h"
#include "ui/messages/WarpDialog.h"
#include "ui/npcs/AddNpcDialog.h"
#include "ui/npcs/LocalNpcsDialog.h"
#include "ui/npcs/NpcListWindow.h"
#include "ui/players/PlayerListWindow.h"

#include <QChildEvent>
#include <QEvent>
#include <algorithm>

namespace {

// Dynamic property on each watched window holding its title without the server's name, so the full
// title can be rebuilt from it at any time.
const char kBaseTitle[] = "admoraBaseTitle";

// A session that waits to reconnect counts as open: it keeps its tab, its place in the tray and
// its entry in the saved list.
bool IsOpen(const GameSession& session) {
    return session.state() != SessionState::Idle && session.state() != SessionState::Ended;
}

SessionPhase PhaseOf(const GameSession& session) {
    switch (session.state()) {
    case SessionState::LoggedIn:
        return SessionPhase::Online;
    case SessionState::WaitingToReconnect:
        return SessionPhase::Reconnecting;
    case SessionState::Idle:
    case SessionState::Ended:
        return SessionPhase::Ended;
    case SessionState::Connecting:
    case SessionState::LoggingIn:
        return SessionPhase::Connecting;
    }
    // Reached only by a value outside the listed states, since each case above returns.
    return SessionPhase::Connecting;
}

// Entries may be null; watchTitle skips those. The main window and the dialogs shared between
// sessions are left out, so their titles stay as they are.
std::vector<QWidget*> ToolWindowsOf(const ProgramParts& parts) {
    return {parts.playerListWindow,   parts.playerAttributesEditor,
            parts.adminMessageDialog, parts.toallWindow,
            parts.textEditorWindow,   parts.historyViewer,
            parts.accountsListWindow, parts.accountsQueryDialog,
            parts.accountEditor,      parts.optionsDialog,
            parts.warpDialog,         parts.rightsEditor,
            parts.commentsEditor,     parts.banEditor,
            parts.fileBrowserWindow,  parts.npcListWindow,
            parts.addNpcDialog,       parts.classesWindow,
            parts.addClassDialog,     parts.localNpcsDialog,
            parts.weaponsWindow};
}

void Show(QWidget* window) {
    if (window == nullptr)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

// Wires the first session at once, so its session and main window must already exist: wire
// dereferences both.
SessionSet::SessionSet(ProgramParts& first, ProgramWindows& windows, QObject* parent)
    : QObject(parent), m_first(first), m_windows(windows) {
    wire(first);
}

SessionSet::~SessionSet() = default;

// The first session leads, the others follow in the order they were made. The vector is a fresh
// copy of pointers, so a caller's loop is not disturbed when makeParts adds to m_extra.
std::vector<ProgramParts*> SessionSet::parts() const {
    std::vector<ProgramParts*> all = {&m_first};
    for (const auto& extra : m_extra)
        all.push_back(extra.get());
    return all;
}

// Wider than IsOpen: a session that still holds a game connection or is reconnecting counts too,
// whatever its state says.
bool SessionSet::anyOpen() const {
    const std::vector<ProgramParts*> all = parts();
    return std::any_of(all.begin(), all.end(), [](const ProgramParts* parts) {
        return parts->gameSession->hasGameConnection() || parts->gameSession->reconnecting() ||
               IsOpen(*parts->gameSession);
    });
}

bool SessionSet::severalOpen() const {
    const std::vector<ProgramParts*> all = parts();
    return std::count_if(all.begin(), all.end(),
                         [](const ProgramParts* parts) { return IsOpen(*parts->gameSession); }) > 1;
}

// With no tabs, or with at most one open session, there is nothing to be hidden behind, so the
// answer is true. Otherwise only the session on the current tab is in front.
bool SessionSet::inFront(const GameSession& session) const {
    if (m_tabs == nullptr || !severalOpen())
        return true;
    const MainWindow* shown = m_tabs->currentPage();
    return shown != nullptr && &shown->session() == &session;
}

ProgramParts* SessionSet::partsOf(const GameSession& session) const {
    for (ProgramParts* parts : parts())
        if (parts->gameSession == &session)
            return parts;
    return nullptr;
}

// Builds a further session around what the program has once: settings, services, registry, login
// dialog, server list and progress note are the first's own. The session must be set before
// CreateSessionWindows, which works from it, and wire comes last because it needs the finished
// windows.
ProgramParts& SessionSet::makeParts() {
    auto made = std::make_unique<ProgramParts>(
        ProgramParts{m_first.settings, m_first.services, m_first.programFolder, {}, m_first.keyring});
    ProgramParts& parts = *made;
    parts.sessionRegistry = m_first.sessionRegistry;
    parts.gameSession = &m_first.sessionRegistry->add();
    parts.loginDialog = m_first.loginDialog;
    parts.serverListWindow = m_first.serverListWindow;
    parts.progressNote = m_first.progressNote;
    parts.sessionSet = this;
    // Moving the pointer leaves the object where it is, so the reference stays valid here and in
    // the lambdas of wire, which capture it.
    m_extra.push_back(std::move(made));
    CreateSessionWindows(parts, m_windows, [] {});
    parts.mainWindow->useTrayOf(*m_first.mainWindow);
    if (parts.loginDialog != nullptr && parts.optionsDialog != nullptr)
        connect(parts.optionsDialog, &OptionsDialog::optionsSaveRequested, parts.loginDialog,
                &LoginDialog::SaveOptions);
    if (m_first.journal != nullptr)
        AttachSessionToJournal(parts, m_first);
    wire(parts);
    return parts;
}

void SessionSet::wire(ProgramParts& parts) {
    GameSession& session = *parts.gameSession;
    MainWindow* main = parts.mainWindow;
    // Asked at the time of the call, so sessions added later are seen as well. Sessions are told
    // apart by address, which lets two of them carry the same server name.
    main->setOtherSessionsOpen([this, &session] {
        for (const ProgramParts* other : this->parts())
            if (other->gameSession != &session && IsOpen(*other->gameSession))
                return true;
        return false;
    });
    connect(main, &MainWindow::endedAlone, this, [this, &parts] {
        endedAlone(parts);
        saveOpenServers();
    });
    // A reconnect starts a login too, but opens no server that was not open before, so it leaves
    // the saved list alone.
    connect(&session, &GameSession::loginStarted, this, [this, &session] {
        if (!session.reconnecting())
            saveOpenServers();
    });
    for (auto signal : {&GameSession::loginStarted, &GameSession::connectionEnded})
        connect(&session, signal, this, [this] {
            refreshTray();
            refreshTitles();
        });
    connect(&session, &GameSession::stateChanged, this, [this] {
        refreshTray();
        refreshTitles();
    });
    connect(&session, &GameSession::ended, this, [this] {
        refreshTray();
        refreshTitles();
    });
    connect(&session, &GameSession::playerCountChanged, this, &SessionSet::refreshTray);
    connect(&session, &GameSession::trayImageChanged, this, &SessionSet::refreshTray);
    for (QWidget* window : ToolWindowsOf(parts))
        watchTitle(window, parts);
}

// An open session with the same server name is brought forward instead of opened twice; host and
// port are not compared. Otherwise the first session that is not open is used again, and new parts
// are made only when all are open. With A open and B ended, connecting to C takes over B's parts.
void SessionSet::connectTo(const std::string& name, const std::string& host, const std::string& port) {
    const ClientSettings& settings = m_first.settings;
    for (ProgramParts* parts : parts()) {
        if (IsOpen(*parts->gameSession) && parts->gameSession->profile().serverName == name) {
            if (m_first.serverListWindow != nullptr)
                m_first.serverListWindow->hide();
            parts->mainWindow->bringToFront();
            return;
        }
    }
    ProgramParts* target = nullptr;
    for (ProgramParts* parts : parts())
        if (!IsOpen(*parts->gameSession)) {
            target = parts;
            break;
        }
    // Read before the target is opened, so its coming connection cannot count as another one. The
    // first connect of a run therefore gets a plain main window without tabs.
    const bool othersOpen = anyOpen();
    if (target == nullptr)
        target = &makeParts();
    if (othersOpen) {
        ensureTabs();
        // ensureTabs takes in only sessions already open; the target is not open yet and has to be
        // added by hand.
        m_tabs->addSession(*target->mainWindow);
    }
    target->gameSession->open(ProfileOfChosenServer(settings, name, host, port), settings.Password);
}

// Made once and then kept, hidden or shown, for later sessions. It takes the first main window's
// size and position, so the tabs appear where the user was working.
void SessionSet::ensureTabs() {
    if (m_tabs != nullptr)
        return;
    m_tabs = new SessionTabs();
    m_windows.Adopt(m_tabs);
    connect(m_tabs, &SessionTabs::closeRequested, this, &SessionSet::closeOne);
    MainWindow* first = m_first.mainWindow;
    m_tabs->resize(first->size());
    m_tabs->move(first->pos());
    for (ProgramParts* parts : parts())
        if (IsOpen(*parts->gameSession))
            m_tabs->addSession(*parts->mainWindow);
}

void SessionSet::endedAlone(ProgramParts& parts) {
    if (m_tabs != nullptr)
        m_tabs->removeSession(*parts.mainWindow);
    refreshTray();
    refreshTitles();
}

void SessionSet::closeOne(GameSession& session) {
    // Counted before the close, while this session is still included. With two open the tabs stay
    // for the other one; with one open they are hidden and the login dialog returns.
    const bool last = !severalOpen();
    session.close();
    if (!last)
        return;
    if (m_tabs != nullptr)
        m_tabs->hide();
    Show(m_first.loginDialog);
}

// For "Reopen the open servers at the next start": what is open when the user opens or
// closes one, so the end of the run, which closes them all, keeps the list as it was.
void SessionSet::saveOpenServers() {
    if (!m_first.settings.ReopenServers)
        return;
    std::vector<std::string> open;
    for (const ProgramParts* parts : parts())
        if (IsOpen(*parts->gameSession))
            open.push_back(parts->gameSession->profile().serverName);
    SaveOpenServers(m_first.programFolder, open);
}

void SessionSet::closeAll() {
    for (ProgramParts* parts : parts())
        parts->gameSession->close();
}

void SessionSet::hideMainWindows() {
    if (m_tabs != nullptr)
        m_tabs->hide();
    // A main window sitting inside another widget is not a window of its own; window() gives the
    // outermost one, which is what has to be hidden.
    for (ProgramParts* parts : parts())
        parts->mainWindow->window()->hide();
}

// The call on the player list does the opening and its result ends the search, so at most one
// session answers. If none does, the first main window comes forward.
void SessionSet::openFirstPendingMessages() {
    for (ProgramParts* parts : parts())
        if (IsOpen(*parts->gameSession) && parts->playerListWindow->openFirstPendingMessages())
            return;
    m_first.mainWindow->bringToFront();
}

// One icon for the program, whose tooltip and blink cover every open session; the first
// session's main window holds it.
void SessionSet::refreshTray() {
    // Built anew from every session each time, so no signal has to say what changed.
    std::vector<SessionSummary> open;
    for (const ProgramParts* parts : parts()) {
        const GameSession& session = *parts->gameSession;
        if (!IsOpen(session))
            continue;
        SessionSummary summary;
        summary.serverName = session.profile().serverName;
        summary.phase = PhaseOf(session);
        summary.players = static_cast<int>(session.players().Count());
        // Time left, not a point in time: a reconnect due at 10000 with the clock at 7500 gives
        // 2500.
        summary.reconnectInMs = session.reconnectAt() - session.clock().UtcMillisecondsNow();
        summary.messageWaiting = session.trayImage() == 1;
        open.push_back(summary);
    }
    m_first.mainWindow->showTrayState(TrayToolTip(open), TrayImage(open, true), !open.empty());
}

void SessionSet::watchTitle(QWidget* window, ProgramParts& parts) {
    if (window == nullptr)
        return;
    window->installEventFilter(this);
    // Taken before applyTitle first touches the window, so the stored title has no server name in
    // it.
    window->setProperty(kBaseTitle, window->windowTitle());
    m_watched.push_back({window, &parts});
}

// Always starts from the stored base, never from the title on screen, so repeated calls cannot
// pile up server names.
void SessionSet::applyTitle(QWidget* window) {
    for (const Watched& watched : m_watched) {
        if (watched.window != window)
            continue;
        const QString base = window->property(kBaseTitle).toString();
        const QString title =
            SessionWindowTitle(base, watched.parts->gameSession->profile().serverName, severalOpen());
        if (window->windowTitle() != title) {
            // setWindowTitle delivers its change event before it returns. Without the flag,
            // eventFilter would store the composed title as the new base.
            m_titling = true;
            window->setWindowTitle(title);
            m_titling = false;
        }
        return;
    }
}

void SessionSet::refreshTitles() {
    const bool several = severalOpen();
    if (several == m_severalTitled)
        return;
    m_severalTitled = several;
    // Windows destroyed since the last pass must go first: applyTitle would match a null entry and
    // then read a property through it.
    std::erase_if(m_watched, [](const Watched& watched) { return watched.window.isNull(); });
    for (const Watched& watched : std::vector<Watched>(m_watched))
        applyTitle(watched.window);
}

// A window's own title changes as it goes (a history names its player, a message window its
// mode); the server's name is put back behind it. Windows made later under a watched one
// (the private-message windows) are watched as they come.
bool SessionSet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange && !m_titling) {
        auto* window = static_cast<QWidget*>(watched);
        window->setProperty(kBaseTitle, window->windowTitle());
        applyTitle(window);
    } else if (event->type() == QEvent::ChildPolished) {
        // Polished before it is first shown, whole by then.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // A child can be polished under a watched window more than once; a second entry for it
        // would be redundant.
        const bool known = std::any_of(m_watched.begin(), m_watched.end(),
                                       [child](const Watched& entry) { return entry.window == child; });
        // Ordinary widgets inside a window arrive here too; only those that are windows themselves
        // have a title to show.
        if (!known && child->isWidgetType() && static_cast<QWidget*>(child)->isWindow()) {
            // Runs over a copy because watchTitle appends to m_watched. The new window takes its
            // owner's parts, and with them the same server's name.
            for (const Watched& owner : std::vector<Watched>(m_watched))
                if (owner.window == watched) {
                    watchTitle(static_cast<QWidget*>(child), *owner.parts);
                    applyTitle(static_cast<QWidget*>(child));
                    break;
                }
        }
    }
    // Events are only observed here; the window still receives them.
    return QObject::eventFilter(watched, event);
}
