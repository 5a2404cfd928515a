#pragma once

// The program's main window: one tab for each open game session, each tab that
// session's main window, captioned with its server and what it is doing. With a single
// session the tab bar hides and the window looks as the one session's always did.

#include <QSet>
#include <QWidget>
#include <vector>

class GameSession;
class MainWindow;
class QCloseEvent;
class QShortcut;
class QTabWidget;

class SessionTabs final : public QWidget {
    Q_OBJECT

public:
    explicit SessionTabs(QWidget* parent = nullptr);
    ~SessionTabs() override;

    // Takes the page into a tab of its own, after the others.
    void addSession(MainWindow& page);
    void removeSession(MainWindow& page);
    void showSession(MainWindow& page);
    int count() const;
    MainWindow* currentPage() const;
    MainWindow* page(int index) const;
    QTabWidget* tabs() const { return m_tabs; }

signals:
    // The tab's close button: log out of that server only.
    void closeRequested(GameSession& session);
    void currentChanged(MainWindow* page);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refreshCaption(MainWindow& page);
    void moveBy(int step);
    void updateKeys();
    void lendAltKeys(MainWindow& window, bool lend);

    QTabWidget* m_tabs;
    QSet<MainWindow*> m_wired;
    std::vector<QShortcut*> m_tabKeys;
};
