#pragma once

// Every window of a program start, as a keyboard or screen-reader user meets it: the
// windows of the fixed table and one private-message writer, each shown in turn.

#include "support/TestHome.h"
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/ClientSettings.h"
#include "support/FakeUiServices.h"

#include <QString>
#include <QWidget>
#include <vector>

class WindowWalk final {
public:
    WindowWalk();

    // The table's windows in creation order, then the writer, then the dialogs they own.
    const std::vector<QWidget*>& windows() const { return m_windows; }
    // Class name, and the caption when two windows share a class.
    static QString NameOf(const QWidget& window);
    ProgramParts& parts() { return m_context; }
    QString folder() const { return m_home.folder(); }

    ClientSettings settings;
    FakeUiServices services;

private:
    TestHome m_home;
    ProgramParts m_context;
    ProgramWindows m_owned;
    std::vector<QWidget*> m_windows;
};

// Shows the window, makes it the active one and waits until it has the focus it starts with.
void ShowActive(QWidget& window);

// Controls a Tab can reach: visible, enabled, taking Tab focus, each counted once (a
// control that hands its focus to another counts as that one).
std::vector<QWidget*> TabStops(QWidget& window);
