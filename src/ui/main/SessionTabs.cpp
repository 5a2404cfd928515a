/*
 * Gathers the main windows of several game sessions as pages of one tabbed window. addSession
 * takes a page in and connects its session once; from then on a change of state, player count or
 * reconnect countdown renews that page's caption through refreshCaption. When a tab comes or goes,
 * updateKeys decides whether Alt and a digit belong to the tabs or to the pages. Pages are
 * borrowed: removeSession and the destructor hand them back without a parent, undeleted.
 */
#include "ui/main/SessionTabs.h"

#include "core/Clock.h"
#include "core/SessionTexts.h"
#include "session/GameSession.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Folds the session's states into the phases a caption knows. Idle counts as Ended, and a state
// not named here falls through to Connecting.
SessionPhase PhaseOf(const GameSession& session) {
    if (session.state() == SessionState::WaitingToReconnect)
        return SessionPhase::Reconnecting;
    if (session.state() == SessionState::LoggedIn)
        return SessionPhase::Online;
    if (session.state() == SessionState::Ended || session.state() == SessionState::Idle)
        return SessionPhase::Ended;
    return SessionPhase::Connecting;
}

} // namespace

SessionTabs::SessionTabs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sessionTabs"));
    setWindowTitle(QStringLiteral("QServer2 Admora 2002/05/02"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sessionTabWidget"));
    m_tabs->setAccessibleName(tr("Open servers"));
    m_tabs->setTabsClosable(true);
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setAutoHide(true);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // Only asks: QTabWidget removes no tab by itself on this signal, so the page stays until
    // removeSession is called.
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (MainWindow* closing = page(index))
            emit closeRequested(closing->session());
    });
    // The index is -1 once the last tab is gone; page(-1) then gives null, so currentChanged
    // carries a null page and the icon stays as it was.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        MainWindow* shown = page(index);
        if (shown != nullptr)
            setWindowIcon(shown->windowIcon());
        emit currentChanged(shown);
    });

    const auto shortcut = [this](const QKeySequence& keys, auto action) {
        auto* made = new QShortcut(keys, this);
        made->setContext(Qt::WindowShortcut);
        connect(made, &QShortcut::activated, this, action);
        return made;
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { moveBy(1); });
    // Qt usually reports Shift+Tab as Backtab, so the step back is bound to both forms.
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { moveBy(-1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), [this] { moveBy(-1); });
    // The digits' key codes are consecutive: number 3 makes Alt+3, which picks index 2 and does
    // nothing while fewer than three tabs are open.
    for (int number = 1; number <= 9; ++number)
        m_tabKeys.push_back(shortcut(QKeySequence(Qt::ALT | (Qt::Key_0 + number)), [this, number] {
            if (number <= m_tabs->count())
                m_tabs->setCurrentIndex(number - 1);
        }));
    updateKeys();
}

// Alt and a digit pick a tab while there are several; with one server they stay the
// NPC tools' keys of its main window, which give them up meanwhile.
void SessionTabs::updateKeys() {
    const bool several = m_tabs->count() > 1;
    for (QShortcut* key : m_tabKeys)
        key->setEnabled(several);
    for (int index = 0; index < m_tabs->count(); ++index)
        lendAltKeys(*page(index), several);
}

// Lending saves an action's Alt+digit shortcut in a property and clears it; taking back restores
// it and empties the property. Calling it again is harmless: a cleared shortcut no longer matches,
// so the saved one is not overwritten.
void SessionTabs::lendAltKeys(MainWindow& window, bool lend) {
    static const char kLent[] = "admoraLentKeys";
    for (QAction* action : window.findChildren<QAction*>()) {
        const QVariant lent = action->property(kLent);
        const QKeySequence keys = action->shortcut();
        const bool altDigit = keys.count() == 1 && keys[0].keyboardModifiers() == Qt::AltModifier &&
                              keys[0].key() >= Qt::Key_1 && keys[0].key() <= Qt::Key_9;
        if (lend && altDigit) {
            action->setProperty(kLent, keys);
            action->setShortcut(QKeySequence());
        } else if (!lend && lent.isValid()) {
            action->setShortcut(lent.value<QKeySequence>());
            action->setProperty(kLent, QVariant());
        }
    }
}

void SessionTabs::addSession(MainWindow& page) {
    // Grows to fit the page but never shrinks: a 500x200 window given a 400x300 page becomes
    // 500x300.
    resize(page.size().expandedTo(size()));
    setWindowIcon(page.windowIcon());
    m_tabs->addTab(&page, QString());
    page.show();
    updateKeys();
    // A page that was removed and comes back still has its connections; a second set would renew
    // the caption twice for each signal.
    if (m_wired.contains(&page)) {
        refreshCaption(page);
        return;
    }
    m_wired.insert(&page);
    GameSession& session = page.session();
    const auto refresh = [this, &page] { refreshCaption(page); };
    connect(&session, &GameSession::stateChanged, this, refresh);
    connect(&session, &GameSession::playerCountChanged, this, refresh);
    connect(&session, &GameSession::reconnectCountdown, this, refresh);
    connect(&page, &MainWindow::frontRequested, this, [this, &page] { m_tabs->setCurrentWidget(&page); });
    refreshCaption(page);
}

void SessionTabs::removeSession(MainWindow& page) {
    const int index = m_tabs->indexOf(&page);
    if (index < 0)
        return;
    m_tabs->removeTab(index);
    // The page has left the tabs, so updateKeys no longer reaches it and its own Alt keys must be
    // restored here.
    lendAltKeys(page, false);
    updateKeys();
    // Kept by its owner; out of the tabs it is a window of its own again, hidden.
    page.setParent(nullptr);
    page.hide();
}

SessionTabs::~SessionTabs() {
    // The pages belong to whoever made them, not to the tabs.
    while (MainWindow* left = page(0))
        removeSession(*left);
}

void SessionTabs::showSession(MainWindow& page) {
    m_tabs->setCurrentWidget(&page);
}

int SessionTabs::count() const {
    return m_tabs->count();
}

MainWindow* SessionTabs::currentPage() const {
    return qobject_cast<MainWindow*>(m_tabs->currentWidget());
}

MainWindow* SessionTabs::page(int index) const {
    return qobject_cast<MainWindow*>(m_tabs->widget(index));
}

void SessionTabs::refreshCaption(MainWindow& page) {
    const int index = m_tabs->indexOf(&page);
    // A removed page stays connected, so its signals can still arrive when it has no tab to
    // caption.
    if (index < 0)
        return;
    const GameSession& session = page.session();
    SessionSummary summary;
    summary.serverName = session.profile().serverName;
    summary.phase = PhaseOf(session);
    summary.players = static_cast<int>(session.players().Count());
    summary.reconnectInMs = session.reconnectAt() - session.clock().UtcMillisecondsNow();
    const QString caption = SessionTabCaption(summary);
    m_tabs->setTabText(index, caption);
    m_tabs->setTabToolTip(index, caption);
}

void SessionTabs::moveBy(int step) {
    // Adding count keeps the sum from going negative: with three tabs, one step back from index 0
    // gives (0 - 1 + 3) % 3 = 2.
    const int count = m_tabs->count();
    if (count > 1)
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
}

void SessionTabs::closeEvent(QCloseEvent* event) {
    // The sessions go on in the tray.
    event->ignore();
    if (MainWindow* shown = currentPage())
        shown->hideOrAskToLogOut();
    else
        hide();
}
